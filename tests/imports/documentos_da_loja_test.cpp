// Only the store's own documents through the three NF-e folder imports: an
// NF-e of another company or of the authority's test environment is named
// and passed over, the walk going on; the store's own entry NF-e is stored;
// a store without CNPJ reads no file; and each NF-e of a lot is stored as its
// own element, whatever stands between it and the one before.

#include "nfeteste.h"

#include "imports/importacaonfe.h"
#include "imports/tabelaimportada.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace importacao;
using namespace nfeteste;
using testsupport::ScriptedUI;

namespace {

const LadoDaImportacao kLados[] = {kLadoEntrada, kLadoSaida, kLadoSaidaPis};

const QString kErros = QStringLiteral("-Processo concluido com erros");
const QString kOutra = QStringLiteral("55666777000191"); // a client of the same accounting office
const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// number|situation|origin|party of each stored row, in the order stored.
QStringList Linhas(const QSqlDatabase& db) {
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(
        QStringLiteral("SELECT Numero, Situacao, Origem, CNPJ_CPF FROM sped_nfe_nfce_nfse_importada ORDER BY ID")));
    QStringList r;
    while (q.next())
        r << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}
                 .join(QLatin1Char('|'));
    return r;
}

// The document's own element as a file writes it, without its declaration.
QString elemento(const QByteArray& xml) {
    return QString::fromUtf8(xml.mid(xml.indexOf("?>") + 2).trimmed());
}

QByteArray deHomologacao(QByteArray xml) {
    return xml.replace("<tpAmb>1</tpAmb>", "<tpAmb>2</tpAmb>");
}

struct Caso {
    const char* nome;
    QString cnpjLoja;
    ArquivosDaPasta arquivos;
    TResultadoImportacao resultado;
    QStringList linhas;
    QStringList caixas;
    QStringList gravadas; // Linhas
};

std::vector<Caso> casos(const LadoDaImportacao& l, const Modelos& m) {
    const auto doc = [&](int n) { return m.monta(l.documento(n)); };
    const auto L = [&](const QString& texto) { return TImportacaoNFe::Separador(l.tipo) + texto; };
    const auto fim = [&](bool erros, const char* contagem) {
        return (erros ? l.fimErros : l.fim) + QString::fromUtf8(contagem);
    };
    // the party each import stores: the emitter of a received NF-e, the
    // recipient of an issued one
    const bool entrada = l.tipo == TTipoImportacao::Entrada;
    const auto linha = [&](int n) {
        const Documento d = l.documento(n);
        return QStringLiteral("%1|AUTORIZADA|%2|%3")
            .arg(n)
            .arg(entrada ? QStringLiteral("Entrada") : QStringLiteral("Saida"), entrada ? d.emitente : d.dest);
    };
    // another company's purchase and sale, neither naming the store
    const Documento compraAlheia{55, 1, 2, kFornecedorA, kOutra};
    const Documento vendaAlheia{55, 1, 4, kOutra, kCliente};
    const auto alheia = [](const Documento& d) {
        return QStringLiteral("a NF-e nº %1 (chave %2) é de outra empresa: emitente %3, destinatário %4, e a loja "
                              "(CNPJ 11222333000181) não é nenhum dos dois")
            .arg(d.nNF)
            .arg(chave(d), d.emitente, d.dest);
    };
    const Documento sozinha{55, 1, 6, kOutra, kFornecedorB};
    // of the test environment: an NF-e and an NFC-e of the import's side
    const Documento teste = l.documento(8);
    Documento testeNFCe = l.documento(9);
    testeNFCe.mod = 65;
    const auto homologacao = [](const char* tipo, const Documento& d) {
        return QStringLiteral("a %1 nº %2 (chave %3) é do ambiente de homologação da SEFAZ (tpAmb 2), um documento "
                              "de teste sem valor fiscal: não é compra nem venda da loja")
            .arg(QLatin1String(tipo))
            .arg(d.nNF)
            .arg(chave(d));
    };
    // the store's own entry NF-e (tpNF 0), of a purchase from a producer
    Documento propria{55, 1, 11, kLoja, kFornecedorA};
    propria.tpNF = 0;
    const QString semCNPJ = QStringLiteral(
        "Atenção! A loja 1 está sem CNPJ no cadastro da retaguarda (campo \"CGC\" da tabela \"loja\"): sem ele não se "
        "sabe quais NF-e são da loja, e nenhum arquivo foi lido. Informe o CNPJ da loja na retaguarda e importe de "
        "novo.");

    const char* lote = "1 arquivo na pasta (5 NF-e): 3 documentos gravados, 0 já gravados, 2 NF-e não importadas, 0 "
                       "arquivos não importados";
    const char* aoLado = "2 arquivos na pasta: 1 documento gravado, 0 já gravados, 1 arquivo não importado";
    const char* testes = "3 arquivos na pasta: 1 documento gravado, 0 já gravados, 2 arquivos não importados";
    const char* um = "1 arquivo na pasta: 1 documento gravado, 0 já gravados, 0 arquivos não importados";
    return {
        {"lote_com_duas_de_outra_empresa",
         kLoja,
         {{"lote.xml", emLote({doc(1), m.monta(compraAlheia), doc(3), m.monta(vendaAlheia), doc(5)})}},
         TResultadoImportacao::ComErros,
         {l.inicio, L(QStringLiteral("NF-e nº 2 do arquivo lote.xml não importada: ") + alheia(compraAlheia)),
          L(QStringLiteral("NF-e nº 4 do arquivo lote.xml não importada: ") + alheia(vendaAlheia)), kErros,
          L(fim(true, lote))},
         {fim(true, lote) +
          QStringLiteral("\n2 NF-e de arquivos com várias não foram importadas: veja os erros na aba Mensagens.")},
         {linha(1), linha(3), linha(5)}},
        {"arquivo_de_outra_empresa",
         kLoja,
         {{"a.xml", m.monta(sozinha)}, {"b.xml", doc(7)}},
         TResultadoImportacao::ComErros,
         {l.inicio, L(QStringLiteral("Arquivo a.xml não importado: ") + alheia(sozinha)), kErros, L(fim(true, aoLado))},
         {fim(true, aoLado) + QStringLiteral("\n1 arquivo não foi importado: veja os erros na aba Mensagens.")},
         {linha(7)}},
        {"ambiente_de_homologacao",
         kLoja,
         {{"a.xml", deHomologacao(m.monta(teste))}, {"b.xml", deHomologacao(m.monta(testeNFCe))}, {"c.xml", doc(10)}},
         TResultadoImportacao::ComErros,
         {l.inicio, L(QStringLiteral("Arquivo a.xml não importado: ") + homologacao("NF-e", teste)),
          L(QStringLiteral("Arquivo b.xml não importado: ") + homologacao("NFC-e", testeNFCe)), kErros,
          L(fim(true, testes))},
         {fim(true, testes) + QStringLiteral("\n2 arquivos não foram importados: veja os erros na aba Mensagens.")},
         {linha(10)}},
        // stored by every import as the store's entry, the producer as party
        {"entrada_propria",
         kLoja,
         {{"a.xml", m.monta(propria)}},
         TResultadoImportacao::Sucesso,
         {l.inicio, L(fim(false, um))},
         {fim(false, um)},
         {QStringLiteral("11|AUTORIZADA|Entrada|") + kFornecedorA}},
        // the back office's CNPJ as typed: its digits compared
        {"cnpj_da_loja_com_pontuacao",
         QStringLiteral("11.222.333/0001-81"),
         {{"a.xml", doc(12)}},
         TResultadoImportacao::Sucesso,
         {l.inicio, L(fim(false, um))},
         {fim(false, um)},
         {linha(12)}},
        {"loja_sem_cnpj",
         QString(),
         {{"a.xml", doc(13)}, {"b.xml", m.monta(sozinha)}},
         TResultadoImportacao::Recusada,
         {l.inicio, L(semCNPJ), kErros},
         {semCNPJ},
         {}},
    };
}

class DocumentosDaLoja : public ::testing::Test {
protected:
    void SetUp() override { ScriptedUI::current().reset(); }

    testsupport::FirebirdTestDb banco;
    const Modelos modelos{QStringLiteral(QUORIX_TEST_DIR "/fixtures")};
};

TEST_F(DocumentosDaLoja, SoOsDaLojaSaoGravados) {
    for (const LadoDaImportacao& l : kLados) {
        for (const Caso& c : casos(l, modelos)) {
            SCOPED_TRACE(std::string(l.nome) + " " + c.nome);
            QSqlQuery(banco.db()).exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
            ScriptedUI::current().messages.clear();
            LogMemoria log;
            EXPECT_EQ(ImportaArquivos(banco.db(), l.tipo, c.arquivos, log, 1, c.cnpjLoja), c.resultado);
            EXPECT_EQ(log.textos(), c.linhas);
            EXPECT_EQ(ScriptedUI::current().texts(), c.caixas);
            EXPECT_EQ(Linhas(banco.db()), c.gravadas);
            EXPECT_FALSE(log.gaugeVisivel);
        }
    }
}

// A's cancellation between A and B: B's stored text is B's nfeProc alone,
// and A's (stored cancelled by the issued imports) is A's alone.
TEST_F(DocumentosDaLoja, CadaNFeDoLoteGuardaSoOSeuTexto) {
    for (const LadoDaImportacao& l : kLados) {
        SCOPED_TRACE(l.nome);
        QSqlQuery(banco.db()).exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
        const QByteArray a = modelos.monta(l.documento(21)), b = modelos.monta(l.documento(22));
        LogMemoria log;
        ImportaArquivos(banco.db(), l.tipo, {{"lote.xml", emLote({a, eventoCancelamento(l.documento(21)), b})}}, log);
        QSqlQuery q(banco.db());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Numero, XML FROM sped_nfe_nfce_nfse_importada ORDER BY ID")));
        QStringList numeros;
        while (q.next()) {
            const QString numero = q.value(0).toString();
            numeros << numero;
            EXPECT_EQ(TextoDaColuna(q.value(1)), kDeclaracao + elemento(numero == QLatin1String("21") ? a : b))
                << numero.toStdString();
        }
        const QStringList esperados = l.tipo == TTipoImportacao::Entrada ? QStringList{"22"} : QStringList{"21", "22"};
        EXPECT_EQ(numeros, esperados);
    }
}

} // namespace
