// The folder imports take an NF-e only under its own access key: a file with
// an NF-e whose key names another document (or carries a wrong check digit,
// or a protocol of another key) is a file not imported, and neither its NF-e
// nor its events touch the stored month; nor does an NF-e whose number the
// store holds under another key.

#include "generation_icms_ipi/geracaoteste.h"
#include "nfeteste.h"

#include "imports/importacaonfe.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace importacao;
using namespace nfeteste;
using testsupport::ScriptedUI;

namespace {

// One import, the document it takes, and a stored document of the fixture
// month (fixtures/geracao) whose key the forged files carry.
struct Lado {
    const char* nome;
    TTipoImportacao tipo;
    Documento documento; // NF-e 778 of this import
    QString propria;     // its key, check digit worked out by hand
    QString outra;       // the key of a stored NF-e of the month
    QString diferencas;  // what that key says that is not NF-e 778's
};

const Lado kLados[] = {
    // supplier A's NF-e 778 under supplier B's NF-e 202
    {"entrada", TTipoImportacao::Entrada, Documento{55, 1, 778, kFornecedorA, kLoja},
     QStringLiteral("17240133000167000101550010000007781000007786"),
     QStringLiteral("17240160746948000112550010000002021000002021"),
     QStringLiteral("o emitente da chave (60746948000112) não é o CNPJ/CPF do emitente do documento (33000167000101); "
                    "o número da chave (000000202) não é o nNF do documento (778)")},
    // the store's sale 778 under its own sale 1001
    {"saida", TTipoImportacao::Saida, Documento{55, 1, 778, kLoja, kCliente},
     QStringLiteral("17240111222333000181550010000007781000007786"),
     QStringLiteral("17240111222333000181550010000010011000010010"),
     QStringLiteral("o número da chave (000001001) não é o nNF do documento (778)")},
};

QByteArray trocaChave(QByteArray xml, const QString& de, const QString& para) {
    return xml.replace(de.toLatin1(), para.toLatin1());
}

// The authority's answer registering the cancellation of a key, inside the
// nfeProc after the NFe and its protocol.
QByteArray comCancelamento(QByteArray xml, const QString& chaveCancelada) {
    return xml.replace("</nfeProc>", "<retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><cStat>135</cStat>"
                                     "<chNFe>" +
                                         chaveCancelada.toLatin1() +
                                         "</chNFe><tpEvento>110111</tpEvento></infEvento></retEvento></nfeProc>");
}

struct Caso {
    const char* nome;
    QByteArray xml;
    QString motivo;
};

std::vector<Caso> casos(const Lado& l, const Modelos& m) {
    const QString& propria = l.propria;
    const QString& outra = l.outra;
    Documento cancelado = l.documento;
    cancelado.cStat = 101;
    const QString alheia = QStringLiteral("a chave de acesso ") + outra + QStringLiteral(" não é deste documento: ");
    // NF-e 778's own key with another check digit
    const QString errada = propria.left(43) + QStringLiteral("1");
    return {
        {"chave_de_outra_cancelada", trocaChave(m.monta(cancelado), propria, outra), alheia + l.diferencas},
        {"chave_de_outra_com_o_cancelamento_dela",
         comCancelamento(trocaChave(m.monta(l.documento), propria, outra), outra), alheia + l.diferencas},
        {"chave_de_outra_autorizada", trocaChave(m.monta(l.documento), propria, outra), alheia + l.diferencas},
        {"digito_errado", trocaChave(m.monta(l.documento), propria, errada),
         QStringLiteral("a chave de acesso ") + errada +
             QStringLiteral(" não é válida: o dígito verificador da chave (1) não confere com os demais algarismos (o "
                            "certo é 6)")},
        {"protocolo_de_outra_chave",
         m.monta(l.documento)
             .replace("<chNFe>" + propria.toLatin1() + "</chNFe>", "<chNFe>" + outra.toLatin1() + "</chNFe>"),
         QStringLiteral("a chave de acesso ") + propria +
             QStringLiteral(" não é deste documento: o protocolo de autorização (protNFe) é da chave ") + outra},
    };
}

class ChaveNaImportacao : public ::testing::Test {
protected:
    void SetUp() override { ScriptedUI::current().reset(); }

    // Every stored row, in order: number, party, situation and the key of its XML.
    QStringList guardadas() const {
        QSqlQuery q(db.db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT Numero, CNPJ_CPF, Origem, Situacao, XML FROM "
                                          "sped_nfe_nfce_nfse_importada ORDER BY ID")));
        QStringList r;
        while (q.next()) {
            const QString xml = q.value(4).toString();
            const qsizetype id = xml.indexOf(QLatin1String("Id=\"NFe"));
            r << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                             xml.mid(id + 7, 44)}
                     .join(QLatin1Char('|'));
        }
        return r;
    }

    // What a run gave and counted.
    struct Contagem {
        TResultadoImportacao resultado;
        int gravados, repetidos, ignorados, cancelados, naoAplicados;
    };

    // Imports a folder holding the file a.xml alone into store 1.
    Contagem importa(TTipoImportacao tipo, const QByteArray& xml, LogMemoria& log, const QString& cnpjLoja = kLoja) {
        QTemporaryDir dir;
        grava(dir.filePath(QStringLiteral("a.xml")), xml);
        Registra(log, QStringLiteral(": "), TImportacaoNFe::LinhaInicial(tipo));
        TImportacaoNFe importacao(db.db(), log);
        const TResultadoImportacao r = importacao.ImportaPasta(tipo, {1, cnpjLoja}, dir.path());
        return {r,
                importacao.Gravados(),
                importacao.Repetidos(),
                importacao.Ignorados(),
                importacao.Cancelados(),
                importacao.EventosNaoAplicados()};
    }

    testsupport::FirebirdTestDb db;
    geracaoteste::PastaPrograma pasta;
    const Modelos modelos{QStringLiteral(QUORIX_TEST_DIR "/fixtures")};
};

// Each forged file is named with why, counted once among the files not
// imported; the stored NF-e whose key it carries stays as it was, and so do
// every stored row and the month's EFD ICMS/IPI file, its E110 among them.
TEST_F(ChaveNaImportacao, ChaveQueNaoNomeiaODocumentoRecusaOArquivo) {
    geracaoteste::PreparaMes(db.db());
    const QStringList linhasAntes = guardadas();
    const QByteArray antes = geracaoteste::ArquivoDoMes(db.db());
    ASSERT_EQ(geracaoteste::Linhas(antes, "|E110|").size(), 1);
    for (const Lado& l : kLados) {
        // the key the files carry is that of a stored NF-e of the month
        ASSERT_EQ(geracaoteste::Linhas(antes, "|C100|").filter(l.outra).size(), 1) << l.nome;
        ASSERT_EQ(chave(l.documento), l.propria) << l.nome;
        for (const Caso& c : casos(l, modelos)) {
            SCOPED_TRACE(std::string(l.nome) + " " + c.nome);
            LogMemoria log;
            const Contagem r = importa(l.tipo, c.xml, log);
            EXPECT_EQ(r.resultado, TResultadoImportacao::ComErros);
            EXPECT_EQ(log.textos().filter(QStringLiteral("a.xml")),
                      QStringList{QStringLiteral(": Erro na leitura do arquivo a.xml: ") + c.motivo});
            EXPECT_EQ(r.ignorados, 1);
            EXPECT_EQ(r.gravados, 0);
            EXPECT_EQ(r.repetidos, 0);
            EXPECT_EQ(r.cancelados, 0);
            EXPECT_EQ(r.naoAplicados, 0);
            EXPECT_EQ(guardadas(), linhasAntes);
            const QByteArray depois = geracaoteste::ArquivoDoMes(db.db());
            EXPECT_EQ(geracaoteste::Linhas(depois, "|E110|"), geracaoteste::Linhas(antes, "|E110|"));
            EXPECT_EQ(geracaoteste::Linhas(depois), geracaoteste::Linhas(antes));
        }
    }
}

// A stored NF-e of the month under another code (cNF 00009999, its check
// digit worked out by hand), as the authority never authorises: every import
// refuses it as a conflict with the stored key, authorised or cancelled,
// counted once among the files not imported; every stored row and the
// month's EFD ICMS/IPI file stay as they were (one C100 of the number, its
// ICMS once in E110).
TEST_F(ChaveNaImportacao, MesmoNumeroSobOutraChaveEConflito) {
    geracaoteste::PreparaMes(db.db());
    const QStringList linhasAntes = guardadas();
    const QByteArray antes = geracaoteste::ArquivoDoMes(db.db());
    const struct {
        const char* nome;
        TTipoImportacao tipo;
        const char* arquivo; // of the fixture month
        QString guardada;    // its key
        QString outra;       // the same with cNF 00009999
        QString sep;
    } lados[] = {
        {"entrada", TTipoImportacao::Entrada, "entrada/e101.xml",
         QStringLiteral("17240133000167000101550010000001011000001011"),
         QStringLiteral("17240133000167000101550010000001011000099992"), QStringLiteral(": ")},
        {"saida", TTipoImportacao::Saida, "saida/s1001.xml",
         QStringLiteral("17240111222333000181550010000010011000010010"),
         QStringLiteral("17240111222333000181550010000010011000099991"), QStringLiteral(": ")},
        {"saida_pis", TTipoImportacao::SaidaPis, "saida/s1001.xml",
         QStringLiteral("17240111222333000181550010000010011000010010"),
         QStringLiteral("17240111222333000181550010000010011000099991"), QStringLiteral("- ")},
    };
    for (const auto& l : lados) {
        const QString numero = QString::number(l.guardada.mid(25, 9).toInt());
        ASSERT_EQ(geracaoteste::Linhas(antes, "|C100|").filter(QLatin1Char('|') + numero + QLatin1Char('|')).size(), 1);
        QByteArray xml = leFixture(geracaoteste::PastaFixtures(), l.arquivo);
        xml = trocaChave(xml, l.guardada, l.outra);
        xml.replace("<cNF>" + l.guardada.mid(35, 8).toLatin1() + "</cNF>", "<cNF>00009999</cNF>");
        xml.replace("<cDV>" + l.guardada.right(1).toLatin1() + "</cDV>",
                    "<cDV>" + l.outra.right(1).toLatin1() + "</cDV>");
        for (const char* cStat : {"100", "101"}) {
            SCOPED_TRACE(std::string(l.nome) + " cStat " + cStat);
            QByteArray arquivo = xml;
            arquivo.replace("<cStat>100</cStat>", QByteArray("<cStat>") + cStat + "</cStat>");
            LogMemoria log;
            const Contagem r = importa(l.tipo, arquivo, log);
            EXPECT_EQ(r.resultado, TResultadoImportacao::ComErros);
            EXPECT_EQ(log.textos().filter(QStringLiteral("a.xml")),
                      QStringList{l.sep + QStringLiteral("Arquivo a.xml não importado: a NF-e de chave ") + l.outra +
                                  QStringLiteral(" tem o emitente, o modelo, a série e o número (modelo 55, série 1, "
                                                 "número ") +
                                  numero + QStringLiteral(") da NF-e já gravada nesta loja com a chave ") + l.guardada +
                                  QStringLiteral("; a SEFAZ não autoriza duas chaves para o mesmo documento, e a "
                                                 "gravada foi mantida")});
            EXPECT_EQ(r.ignorados, 1);
            EXPECT_EQ(r.gravados, 0);
            EXPECT_EQ(r.repetidos, 0);
            EXPECT_EQ(r.cancelados, 0);
            EXPECT_EQ(guardadas(), linhasAntes);
            EXPECT_EQ(geracaoteste::Linhas(geracaoteste::ArquivoDoMes(db.db())), geracaoteste::Linhas(antes));
        }
        // The stored file itself is still stored already.
        SCOPED_TRACE(l.nome);
        LogMemoria log;
        EXPECT_EQ(importa(l.tipo, leFixture(geracaoteste::PastaFixtures(), l.arquivo), log).repetidos, 1);
        EXPECT_EQ(guardadas(), linhasAntes);
    }
}

// A key whose CNPJ part is the new alphanumeric CNPJ is stored when its
// fields are the document's and its check digit is the one its characters
// give, each worth its code minus 48; under another digit, even the one its
// digits alone would give, the file is not imported: a supplier's purchase,
// and a sale of a store with such a CNPJ.
TEST_F(ChaveNaImportacao, CnpjAlfanumericoComOsCamposDoDocumento) {
    const QString alfanumerico = QStringLiteral("1A2B3C4D5E6F78");
    const struct {
        const char* nome;
        TTipoImportacao tipo;
        Documento doc;
        QString loja;
        QString propria;  // the key, check digit worked out by hand
        QString errada;   // the digit the key's digits alone give (the letters as 0)
        QString guardada; // number|party|origin|situation
    } casos[] = {
        // 1118 (the letters 621), remainder 7: 4; without the letters 497, remainder 2: 9
        {"entrada", TTipoImportacao::Entrada, Documento{55, 1, 778, alfanumerico, kLoja}, kLoja,
         QStringLiteral("1724011A2B3C4D5E6F78550010000007781000007784"), QStringLiteral("9"),
         QStringLiteral("778|1A2B3C4D5E6F78|Entrada|AUTORIZADA")},
        // 1123, remainder 1: 0; without the letters 502, remainder 7: 4
        {"saida", TTipoImportacao::Saida, Documento{55, 1, 779, alfanumerico, kCliente}, alfanumerico,
         QStringLiteral("1724011A2B3C4D5E6F78550010000007791000007790"), QStringLiteral("4"),
         QStringLiteral("779|07526557000100|Saida|AUTORIZADA")},
    };
    QStringList esperadas;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_EQ(chave(c.doc), c.propria);
        const QString errada = c.propria.left(43) + c.errada;
        LogMemoria log;
        Contagem r = importa(c.tipo, trocaChave(modelos.monta(c.doc), c.propria, errada), log, c.loja);
        EXPECT_EQ(r.resultado, TResultadoImportacao::ComErros);
        EXPECT_EQ(log.textos().filter(QStringLiteral("a.xml")),
                  QStringList{QStringLiteral(": Erro na leitura do arquivo a.xml: a chave de acesso %1 não é válida: o "
                                             "dígito verificador da chave (%2) não confere com os demais algarismos "
                                             "(o certo é %3)")
                                  .arg(errada, c.errada, c.propria.right(1))});
        EXPECT_EQ(guardadas(), esperadas);

        log.LimpaLog();
        r = importa(c.tipo, modelos.monta(c.doc), log, c.loja);
        EXPECT_EQ(r.resultado, TResultadoImportacao::Sucesso) << log.linhas.join('\n').toStdString();
        EXPECT_EQ(r.gravados, 1);
        esperadas << c.guardada + QLatin1Char('|') + c.propria;
        EXPECT_EQ(guardadas(), esperadas);
    }
}

} // namespace
