// What the NF-e reading gives the folder imports around events: a
// cancellation that names two authors cancels nothing, and an NF-e written
// with a prefix is the file's own NF-e (stored), so that a cancellation of
// another key beside it acts on nothing.

#include "nfeteste.h"

#include "generation/icms_ipi/importacaonfe.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace icms_ipi;
using namespace nfeteste;
using testsupport::ScriptedUI;

namespace {

// One side of the imports: the emitter of its documents and one of its
// documents by number.
struct Lado {
    const char* nome;
    TTipoImportacao tipo;
    QString emitente, dest, outroAutor;
};

const Lado kLados[] = {
    {"entrada", TTipoImportacao::Entrada, kFornecedorA, kLoja, kFornecedorB},
    {"saida", TTipoImportacao::Saida, kLoja, kCliente, kCliente},
    {"saida_pis", TTipoImportacao::SaidaPis, kLoja, kCliente, kCliente},
};

Documento documento(const Lado& l, int nNF) {
    Documento d;
    d.nNF = nNF;
    d.emitente = l.emitente;
    d.dest = l.dest;
    return d;
}

QString sep(const Lado& l) {
    return l.tipo == TTipoImportacao::SaidaPis ? QStringLiteral("- ") : QStringLiteral(": ");
}

QByteArray semDeclaracao(const QByteArray& x) {
    return x.mid(x.indexOf("?>") + 2);
}

// The cancellation of `d` whose infEvento names `autores` as its CNPJ or
// CPF elements (each "CNPJ:digits" or "CPF:digits"), in this order.
QByteArray cancelamentoComAutores(const Documento& d, const QStringList& autores) {
    QByteArray elementos;
    for (const QString& a : autores) {
        const QByteArray tag = a.section(QLatin1Char(':'), 0, 0).toLatin1();
        elementos += "<" + tag + ">" + a.section(QLatin1Char(':'), 1).toLatin1() + "</" + tag + ">";
    }
    return eventoCancelamento(d).replace("<CNPJ>" + d.emitente.toLatin1() + "</CNPJ>", elementos);
}

// The document with its NFe element and everything inside it written under
// `prefixo`, declared on the NFe element for `uri` (the nfeProc and the
// protocol as they are).
QByteArray comNFePrefixada(QByteArray xml, const QByteArray& prefixo,
                           const QByteArray& uri = "http://www.portalfiscal.inf.br/nfe") {
    const qsizetype inicio = xml.indexOf("<NFe ");
    const qsizetype fim = xml.indexOf("</NFe>") + 6;
    QByteArray nfe = xml.mid(inicio, fim - inicio);
    nfe.replace("<", "<" + prefixo + ":").replace("<" + prefixo + ":/", "</" + prefixo + ":");
    nfe.replace("xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "xmlns:" + prefixo + "=\"" + uri + "\"");
    return xml.replace(inicio, fim - inicio, nfe);
}

class EventosNaLeitura : public ::testing::Test {
protected:
    void SetUp() override { ScriptedUI::current().reset(); }

    // number|situation of each stored row, in the order stored.
    QStringList gravadas() const { return nfeteste::Gravadas(banco.db()); }

    // The log lines of the import of `arquivos` (without date and time).
    QStringList importa(const Lado& l, const std::vector<std::pair<const char*, QByteArray>>& arquivos) {
        QTemporaryDir dir;
        for (const auto& [nome, dados] : arquivos)
            grava(dir.filePath(QLatin1String(nome)), dados);
        LogMemoria log;
        Registra(log, sep(l), TImportacaoNFe::LinhaInicial(l.tipo));
        TImportacaoNFe importacao(banco.db(), log);
        importacao.ImportaPasta(l.tipo, {1, kLoja}, dir.path());
        return log.textos();
    }

    testsupport::FirebirdTestDb banco;
    const Modelos modelos{QStringLiteral(QUORIX_TEST_DIR "/fixtures")};
};

// A cancellation whose infEvento names two authors, the emitter among them,
// in a file of events alone: nothing is cancelled, the event is named with
// why.
TEST_F(EventosNaLeitura, CancelamentoComDoisAutoresNaoCancela) {
    for (const Lado& l : kLados) {
        const Documento a = documento(l, 14);
        struct C {
            const char* nome;
            QStringList autores;
            QString nomeados; // as the log names them
        };
        const C casos[] = {
            {"outro_e_depois_o_emitente",
             {QStringLiteral("CNPJ:") + l.outroAutor, QStringLiteral("CNPJ:") + a.emitente},
             l.outroAutor + QStringLiteral(" e ") + a.emitente},
            {"emitente_e_depois_outro",
             {QStringLiteral("CNPJ:") + a.emitente, QStringLiteral("CPF:12345678909")},
             a.emitente + QStringLiteral(" e 12345678909")},
        };
        for (const C& c : casos) {
            SCOPED_TRACE(std::string(l.nome) + " " + c.nome);
            banco.exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
            importa(l, {{"a.xml", modelos.monta(a)}});
            const QStringList linhas = importa(l, {{"c.xml", cancelamentoComAutores(a, c.autores)}});
            EXPECT_TRUE(linhas.contains(
                sep(l) + QStringLiteral("Evento do arquivo c.xml não aplicado - Chave: %1: o cancelamento traz dois "
                                        "autores (CNPJ/CPF %2): não se sabe quem o fez")
                             .arg(chave(a), c.nomeados)))
                << linhas.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(gravadas(), QStringList{QStringLiteral("14|AUTORIZADA")});
        }
    }
}

// A file whose NF-e is written with a prefix, beside the cancellation of
// another stored NF-e by that one's emitter: the file's NF-e is stored, the
// other stays authorised. Under a prefix of another namespace the file is
// named as not imported, and the other NF-e stays authorised too.
TEST_F(EventosNaLeitura, NFePrefixadaAoLadoDoCancelamentoDeOutraChave) {
    for (const Lado& l : kLados) {
        const Documento b = documento(l, 16), outro = documento(l, 3);
        const QByteArray evento = "\n" + semDeclaracao(eventoCancelamento(outro));
        struct C {
            const char* nome;
            QByteArray arquivo;
            QString linha;        // the log line that names the file or the event
            QStringList gravadas; // after the import
        };
        const C casos[] = {
            {"prefixo_da_nfe",
             comNFePrefixada(modelos.monta(b), "p") + evento,
             QStringLiteral("Evento do arquivo b.xml não aplicado - Chave: %1: a chave não é de nenhuma NF-e do "
                            "arquivo (um evento ao lado de uma NF-e só vale para ela)")
                 .arg(chave(outro)),
             {QStringLiteral("3|AUTORIZADA"), QStringLiteral("16|AUTORIZADA")}},
            {"prefixo_de_outro_namespace",
             comNFePrefixada(modelos.monta(b), "p", "urn:outro") + evento,
             QStringLiteral("Erro na leitura do arquivo b.xml: a NF-e está escrita com o prefixo \"p\" (<p:NFe>), que "
                            "é do namespace urn:outro e não do da NF-e (http://www.portalfiscal.inf.br/nfe): o "
                            "arquivo não foi lido"),
             {QStringLiteral("3|AUTORIZADA")}},
        };
        for (const C& c : casos) {
            SCOPED_TRACE(std::string(l.nome) + " " + c.nome);
            banco.exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
            importa(l, {{"o.xml", modelos.monta(outro)}});
            const QStringList linhas = importa(l, {{"b.xml", c.arquivo}});
            EXPECT_TRUE(linhas.contains(sep(l) + c.linha)) << linhas.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(gravadas(), c.gravadas);
        }
    }
}

} // namespace
