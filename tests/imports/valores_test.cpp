// Column values of a stored row, the exact round trip of the XML text, and the
// same import against MariaDB.

#include "nfeteste.h"

#include "imports/importacaonfe.h"
#include "imports/limpezaxml.h"
#include "nfe/chavexml.h"
#include "nfe/notasfiscais.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace importacao;
using namespace nfeteste;
using testsupport::ScriptedUI;

namespace {

// The temporary directory is deleted along with this object, so a Pasta has to outlive every
// import or file read that uses the path it returned.
struct Pasta {
    QTemporaryDir dir;
    Modelos modelos{QStringLiteral(QUORIX_TEST_DIR "/fixtures")};

    // Files are named by position, zero-padded to three digits: index 0 becomes 000.xml and index
    // 1 becomes 001.xml. Numbering restarts on each call, so a second call on the same Pasta
    // reuses those names; use a separate Pasta for each set of documents.
    QString comDocumentos(const std::vector<Documento>& docs) {
        for (size_t i = 0; i < docs.size(); ++i)
            grava(dir.filePath(QStringLiteral("%1.xml").arg(i, 3, 10, QLatin1Char('0'))), modelos.monta(docs[i]));
        return dir.path();
    }
};

// Tests pick these by index and later find the second one by its number, 322. That one is a model
// 65 document issued by kLoja itself, which is why the tests import it as Saida, while the first
// goes in as Entrada.
std::vector<Documento> documentosMistos() {
    Documento a;
    a.nNF = 321;
    a.vNF = QStringLiteral("1234.56");
    Documento b;
    b.mod = 65;
    b.nNF = 322;
    b.emitente = kLoja;
    b.dest = QStringLiteral("12345678909");
    return {a, b};
}

// Every column of every row, as text, in insertion order.
QStringList colunas(QSqlDatabase db) {
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT Origem, Modelo, Numero, Data_Emissao, Valor, Situacao, CNPJ_CPF, "
                                      "Razao_Social, Loja, XML FROM sped_nfe_nfce_nfse_importada ORDER BY ID")));
    QStringList r;
    while (q.next()) {
        QStringList c;
        // The indexes follow the SELECT list, so adding or moving a column there means changing
        // the bound, the date position 3 and the XML position 9. The date gets a fixed ISO format
        // so that rows read through different database drivers can be compared as text.
        for (int i = 0; i < 9; ++i)
            c << (i == 3 ? q.value(i).toDateTime().toString(Qt::ISODate) : q.value(i).toString());
        // The XML is reduced to its key to keep the row readable. Equal rows therefore do not
        // prove equal XML, and tests that care compare the full text separately.
        c << nfe::ChaveDoXml(TextoDaColuna(q.value(9)));
        r << c.join(QLatin1Char('|'));
    }
    return r;
}

TEST(ImportacaoValores, ColunasDaLinhaGravada) {
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb banco;
    Pasta pasta;
    const auto docs = documentosMistos();
    LogMemoria log;
    TImportacaoNFe importacao(banco.db(), log);
    // Store number 7 is passed in here and has to come back in the Loja column of the expected row
    // below.
    ASSERT_EQ(importacao.ImportaPasta(TTipoImportacao::Entrada, {7, kLoja}, pasta.comDocumentos({docs[0]})),
              TResultadoImportacao::Sucesso);
    EXPECT_EQ(importacao.Gravados(), 1);
    EXPECT_EQ(colunas(banco.db()),
              QStringList{QStringLiteral("Entrada|55|321|2024-01-15T10:30:00|1234.56|AUTORIZADA|") + kFornecedorA +
                          QLatin1Char('|') + nomeDe(kFornecedorA) + QStringLiteral("|7|") + chave(docs[0])});
    // One file in the folder means a gauge maximum of 1, reached at the end.
    EXPECT_EQ(log.gaugeMaximo, 1);
    EXPECT_EQ(log.gaugePosicao, 1);
    EXPECT_EQ(log.eventos, 1);
}

TEST(ImportacaoValores, XmlVoltaIgualDoBanco) {
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb banco;
    Pasta pasta;
    const QString dir = pasta.comDocumentos({documentosMistos()[1]});
    LogMemoria log;
    ASSERT_EQ(TImportacaoNFe(banco.db(), log).ImportaPasta(TTipoImportacao::Saida, {1, kLoja}, dir),
              TResultadoImportacao::Sucesso);

    // The reference text comes from loading the same file through the component, not from its raw
    // bytes, so the comparison covers only what storage does to XMLOriginal.
    nfe::TNFeComponente doArquivo;
    ASSERT_TRUE(doArquivo.NotasFiscais.LoadFromFile(dir + QStringLiteral("/000.xml")));
    const QByteArray original = doArquivo.NotasFiscais.GetItem(0)->XMLOriginal;
    // A byte with the high bit set means non-ASCII text. With plain ASCII, a wrong character set
    // in the column could go unnoticed and the comparison below would prove little.
    ASSERT_TRUE(std::any_of(original.begin(), original.end(), [](char c) { return (c & 0x80) != 0; }))
        << "the accented item name is part of the text";

    const QString guardado = TextoDaColuna(
        banco.scalar(QStringLiteral("SELECT XML FROM sped_nfe_nfce_nfse_importada WHERE Numero = :N"), {"322"}));
    EXPECT_EQ(guardado.toUtf8(), original);
    // The stored text must also still parse, and give the same XMLOriginal and recipient as the
    // file did.
    nfe::TNFeComponente doBanco;
    ASSERT_TRUE(doBanco.NotasFiscais.LoadFromString(guardado.toUtf8()));
    EXPECT_EQ(doBanco.NotasFiscais.GetItem(0)->XMLOriginal, original);
    EXPECT_EQ(doBanco.NotasFiscais.GetItem(0)->NFe.Dest.CNPJCPF, QStringLiteral("12345678909"));
}

TEST(ImportacaoValores, LimpaTudoSoDepoisDeConfirmar) {
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb banco;
    Pasta pasta;
    LogMemoria log;
    TImportacaoNFe(banco.db(), log)
        .ImportaPasta(TTipoImportacao::Entrada, {1, kLoja}, pasta.comDocumentos({documentosMistos()[0]}));
    // A row with another origin, model and store, inserted directly, shows that the count in the
    // question and the deletion are not limited to the imported store.
    banco.exec(QStringLiteral("INSERT INTO sped_nfe_nfce_nfse_importada (Origem, Modelo, Loja) VALUES (:O, :M, :L)"),
               {QStringLiteral("Saida"), QStringLiteral("98"), 2});
    auto conta = [&] {
        return banco.scalar(QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada")).toInt();
    };
    const QString pergunta = QStringLiteral(
        "Serão excluídos 2 documentos importados (NF-e, NFC-e e NFS-e de todas as lojas). Deseja continuar?");
    ScriptedUI& ui = ScriptedUI::current();

    // "Não" deletes nothing.
    ui.reset();
    ui.answers = {platform::UserInterface::Answer::No};
    EXPECT_FALSE(LimpaXmlImportado(banco.db(), QStringLiteral("Título")));
    EXPECT_EQ(conta(), 2);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, pergunta);
    EXPECT_EQ(ui.messages[0].caption, QStringLiteral("Título"));
    EXPECT_EQ(ui.messages[0].buttons, platform::UserInterface::Buttons::YesNo);

    ui.reset();
    ui.answers = {platform::UserInterface::Answer::Yes};
    EXPECT_TRUE(LimpaXmlImportado(banco.db(), QStringLiteral("Título")));
    EXPECT_EQ(conta(), 0);
    // The order matters: the question comes first, and the success message only after the Yes.
    EXPECT_EQ(ui.texts(), (QStringList{pergunta, QStringLiteral("XML de NF-e/NFC-e foi limpo com sucesso")}));

    // Nothing left: no question, nothing to delete.
    ui.reset();
    EXPECT_FALSE(LimpaXmlImportado(banco.db(), QStringLiteral("Título")));
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Não há XML importado para limpar.")});
}

// With a count of 1 the verb, participle and noun all change: "Serão excluídos 2 documentos
// importados" becomes "Será excluído 1 documento importado".
TEST(ImportacaoValores, PerguntaDaLimpezaNoSingular) {
    EXPECT_EQ(PerguntaLimpeza(1), QStringLiteral("Será excluído 1 documento importado (NF-e, NFC-e e NFS-e de todas "
                                                 "as lojas). Deseja continuar?"));
}

TEST(ImportacaoValores, MariaDbGravaAsMesmasLinhas) {
    QUORIX_REQUIRE_MYSQL();
    ScriptedUI::current().reset();
    // An import takes a whole folder under a single type, so the Entrada and Saida documents need
    // separate folders.
    Pasta entrada, saida;
    const QString dirEntrada = entrada.comDocumentos({documentosMistos()[0]});
    const QString dirSaida = saida.comDocumentos({documentosMistos()[1]});
    // Runs the same imports on whichever database it is given and returns the resulting rows, so
    // both engines go through identical steps.
    auto importa = [&](QSqlDatabase db) {
        LogMemoria log;
        TImportacaoNFe importacao(db, log);
        for (int vez = 0; vez < 2; ++vez) {
            log.LimpaLog();
            EXPECT_EQ(importacao.ImportaPasta(TTipoImportacao::Entrada, {1, kLoja}, dirEntrada),
                      TResultadoImportacao::Sucesso);
            EXPECT_EQ(importacao.ImportaPasta(TTipoImportacao::Saida, {1, kLoja}, dirSaida),
                      TResultadoImportacao::Sucesso);
            // Round 0 expects 0 repeats and round 1 expects 1. Two documents repeat in round 1,
            // but the counter is read after the Saida import and covers only that call's single
            // file.
            EXPECT_EQ(importacao.Repetidos(), vez);
        }
        return colunas(db);
    };
    testsupport::FirebirdTestDb firebird;
    testsupport::MySqlTestDb mysql;
    const QStringList esperado = importa(firebird.db());
    // Four imports of two documents leave two rows, so the repeats were not stored again.
    EXPECT_EQ(esperado.size(), 2);
    EXPECT_EQ(importa(mysql.db()), esperado);
    const QString xml = TextoDaColuna(mysql.scalar(QStringLiteral("SELECT XML FROM sped_nfe_nfce_nfse_importada "
                                                                  "WHERE Numero = :N"),
                                                   {"322"}));
    const QString xmlFb = TextoDaColuna(
        firebird.scalar(QStringLiteral("SELECT XML FROM sped_nfe_nfce_nfse_importada WHERE Numero = :N"), {"322"}));
    EXPECT_EQ(xml, xmlFb);
}

} // namespace
