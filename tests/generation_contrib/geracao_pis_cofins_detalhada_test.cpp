// The month's EFD-Contribuições file of the detailed regimes (blocks C and
// A) from documents stored by the real imports into a real embedded Firebird
// database: the whole file against a hand-checked copy, the fields the rules
// derive one by one, a presumed-profit store, and the runs a document stops.

#include "geracao_pis_cofins_detalhada_teste.h"

#include "support/testdb.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

using namespace contribteste;
using geracaoteste::LogGeracao;
using geracaoteste::PastaPrograma;
using pis_cofins::TGeracaoPisCofins;
using pis_cofins::TResultadoGeracaoPisCofins;
using testsupport::ScriptedUI;

namespace {

const QStringList kC100C180{QStringLiteral("|C100|"), QStringLiteral("|C180|")};

class GeracaoDetalhada : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUI::current().reset();
        PreparaMesDetalhado(db.db());
    }

    QString Arquivo() const {
        return TGeracaoPisCofins::PastaSaida() + QStringLiteral("/") +
               TGeracaoPisCofins::NomeArquivo(QDate(2024, 1, 1));
    }

    QByteArray Gera(TGeracaoPisCofins& g, const pis_cofins::TLojaGeracaoPisCofins& loja = LojaLucroReal(),
                    TResultadoGeracaoPisCofins esperado = TResultadoGeracaoPisCofins::Concluido) {
        EXPECT_EQ(g.Executa(OpcoesDetalhadas(), loja), esperado)
            << ScriptedUI::current().texts().join('\n').toStdString();
        return LeArquivo(Arquivo());
    }
    QByteArray Gera(const pis_cofins::TLojaGeracaoPisCofins& loja = LojaLucroReal()) {
        TGeracaoPisCofins g(db.db(), &log);
        return Gera(g, loja);
    }

    QStringList TextosLog() const { return contribteste::TextosLog(log); }

    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
    LogGeracao log;
};

// Field n (1-based after the record code) of the first line starting with `inicio`.
QString Campo(const QByteArray& arquivo, const QString& inicio, int n) {
    const QStringList l = Linhas(arquivo, inicio);
    return l.isEmpty() ? QStringLiteral("<sem linha>") : l.first().split(QLatin1Char('|')).value(n + 1);
}

// The lines that follow the first line starting with `inicio`, up to the next
// line of a register of `ate` ("|C100|", "|C180|"...).
QStringList Seguintes(const QByteArray& arquivo, const QString& inicio, const QStringList& ate) {
    const QStringList todas = Linhas(arquivo);
    QStringList r;
    int i = 0;
    while (i < todas.size() && !todas[i].startsWith(inicio))
        ++i;
    const auto fim = [&](const QString& l) {
        return std::any_of(ate.cbegin(), ate.cend(), [&](const QString& a) { return l.startsWith(a); });
    };
    for (++i; i < todas.size() && !fim(todas[i]); ++i)
        r << todas[i];
    return r;
}

TEST_F(GeracaoDetalhada, LucroRealMonthMatchesTheHandCheckedFile) {
    const QByteArray arquivo = Gera();
    ASSERT_FALSE(arquivo.isEmpty());
    const QByteArray esperado = LeArquivo(Fixtures("detalhada/esperado_012024.txt"));
    EXPECT_EQ(platform::fromWin1252(arquivo).toStdString(), platform::fromWin1252(esperado).toStdString());
    EXPECT_EQ(ScriptedUI::current().openedFolders, QStringList{TGeracaoPisCofins::PastaSaida()});
    // The taker 99.888.777/0001-66 of the month's NFS-e: its check digits
    // should be 00, and the file carries it as the document gives it.
    EXPECT_EQ(TextosLog(),
              (QStringList{kInicio,
                           QStringLiteral("- Atenção! CNPJ 99888777000166 do registro 0150 (o participante "
                                          "99888777000166, Tomador 99888777000166) com dígitos verificadores que não "
                                          "conferem: o validador recusa o arquivo. O CNPJ vem do XML importado: "
                                          "confira o documento desse participante."),
                           kFim + QStringLiteral(" (16 documentos no arquivo): 1 aviso (linhas \"Atenção!\" acima)"),
                           Gravado(OpcoesDetalhadas().Inicio)}));
}

TEST_F(GeracaoDetalhada, LucroRealMonthFieldByField) {
    const QByteArray f = Gera();
    struct Caso {
        const char* linha;
        int campo;
        const char* valor;
    };
    const Caso casos[] = {
        {"|C010|", 2, "2"}, // the documents one by one
        // issued NF-e 2001 of two CFOPs: the 5102 group sums items 1 and 3 and takes the last one's code
        {"|C100|1|0|07526557000100|55|00|1|2001|", 11, "175,00"}, // VL_DOC = vProd - vDesc
        {"|C170|1|PRODUTO0123456789ABC_C", 4, "3,00000"},
        {"|C170|1|PRODUTO0123456789ABC_C", 6, "145,00"}, // 100.00 - 5.00 + 50.00
        {"|C170|1|PRODUTO0123456789ABC_C", 10, "5102"},
        {"|C170|1|PRODUTO0123456789ABC_C", 25, "145,00"},
        {"|C170|1|PRODUTO0123456789ABC_C", 29, "2,39"},  // 145.00 x 1.65 %
        {"|C170|1|PRODUTO0123456789ABC_C", 35, "11,02"}, // 7.22 + 3.80
        {"|C170|2|B2_C", 10, "5405"},
        {"|C170|2|B2_C", 6, "30,00"},
        // NFC-e 6001 of three items: one C175 of 10.00 + 19.00 + 30.00 at 1.65 % and 7.60 %
        {"|C175|5102|59,00|", 5, "59,00"},
        {"|C175|5102|59,00|", 9, "0,97"},
        {"|C175|5102|59,00|", 11, "59,00"},
        {"|C175|5102|59,00|", 15, "4,48"},
        {"|C175|5102|59,00|", 17, "6001"},
        {"|C100|1|0||65|00|1|6001|", 3, ""}, // no participant
        // NF-e 1005 ends with a return (1202): entry operation, the return's own CFOP
        {"|C100|0|0|07526557000100|55|00|1|1005|", 1, "0"},
        {"|C170|2|A2_C659|FEIJAO|", 10, "1202"},
        // received: Simples Nacional supplier's CSOSN, "50" kept with its credit base, the first
        // conversion row wins
        {"|C170|1|789_C133|", 9, "102"},
        {"|C170|1|789_C133|", 24, "50"},
        {"|C170|1|789_C133|", 25, "30,00"},
        {"|C170|1|789_C133|", 29, "0,50"},
        // 100.00 less the 18.00 of ICMS shown: base 82.00
        {"|C170|1|123_C188|ARROZ TIPO 1|", 25, "82,00"},
        {"|C170|1|123_C188|ARROZ TIPO 1|", 35, "6,23"},
        // the store's own return (1202) takes no credit
        {"|C170|2|A2_C659|FEIJAO|", 24, "70"},
        {"|C170|2|A2_C659|FEIJAO|", 25, "0,00"},
        // NF-e 1004 is complementary (finNFe 2)
        {"|C100|1|0|07526557000100|55|06|", 7, "1004"},
        {"|C170|1|123_C188|ARROZ TIPO 1|", 10, "1102"},
        {"|C170|1|123_C188|ARROZ TIPO 1|", 19, "49"},
        {"|C170|2|900_C289|", 10, "1556"},
        {"|C170|2|900_C289|", 24, "70"}, // "06" converted to "70"
        {"|C100|1|0||55|02|1|1003|", 8, "17240111222333000181550010000010031000010030"},
        // participants
        {"|0150|12345678909|", 4, ""},
        {"|0150|12345678909|", 5, "12345678909"},
        {"|0150|12345678909|", 6, ""},
        {"|0150|07526557000100|", 2, "Cliente Tocantins Filial Ltda"}, // the later document's data
        {"|0150|07526557000100|", 7, "1721000"},
        {"|0150|07526557000100|", 10, "1234567"},
        // sales by item: 3 x 10.00 gives 30.00 in all three registers
        {"|C180|55|01012024|31012024|B2_C171|", 7, "30,00"},
        {"|C181|01|5405|", 3, "30,00"},
        {"|C185|01|5405|", 3, "30,00"},
        {"|C181|01|5102|100,00|5,00|", 9, "1,57"},
        {"|C181|01|1202|", 5, "0,00"}, // a return bears no receipt
        // purchases by product: two suppliers of product 123, discounts 2.00 + 1.00 of one supplier's 456
        {"|C190|55|01012024|31012024|123_C188|", 7, "300,00"},
        {"|C191|33000167000101|50|1403|", 4, "70,00"}, // the items' 50.00 + 20.00, as in C170
        {"|C191|33000167000101|50|1403|", 5, "3,00"},
        {"|C191|33000167000101|50|1403|", 6, "67,00"}, // 50.00 + 20.00 less the discounts 2.00 + 1.00
        {"|C191|33000167000101|50|1403|", 10, "1,11"},
        {"|C195|33000167000101|50|1403|", 5, "3,00"},
        {"|C195|33000167000101|50|1403|", 11, "3.1.01.001.0001.RECEITA-VENDAS"}, // the whole account
        {"|C191|33000167000101|99|1556|", 4, "15,00"},
        // services at their service value, at the store's rates
        {"|A100|1|0|99888777000166|00|||101|", 11, "1000,00"},
        {"|A100|1|0|99888777000166|00|||101|", 15, "16,50"},
        {"|A100|1|0|99888777000166|00|||101|", 20, "50,00"},
        {"|A170|1|S0999888777000166|", 4, "1000,00"},
        {"|A170|1|S0999888777000166|", 9, "1000,00"},
        {"|A170|1|S0999888777000166|", 10, "1,65"},
        {"|A170|1|S0999888777000166|", 14, "7,60"},
        {"|A100|1|0|12345678909|00|||102|", 11, "1000,00"},
        {"|A100|1|0|99888777000166|02|||103|", 11, ""},
        // block M adds up the lines: 2634.00 of code 01 at 1.65 %, less the credit of the
        // code-50 purchases 82.00 + 48.00 + 176.00 + 30.00 + 12.00 + 4.10 + 19.00
        {"|M100|", 3, "371,10"},
        {"|M100|", 7, "6,12"},
        {"|M200|", 1, "43,46"},
        {"|M200|", 2, "6,12"},
        {"|M200|", 12, "37,34"},
        {"|M210|", 2, "2634,00"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Campo(f, QString::fromUtf8(c.linha), c.campo), QString::fromUtf8(c.valor))
            << c.linha << " campo " << c.campo;

    EXPECT_EQ(Seguintes(f, "|C100|1|0||55|02|1|1003|", kC100C180).size(), 0); // cancelled: no items
    EXPECT_EQ(Seguintes(f, "|C100|0|0|07526557000100|55|00|1|1005|", kC100C180).size(), 1);
    EXPECT_EQ(Seguintes(f, "|C100|1|0||65|00|1|6001|", kC100C180).size(), 1);
    // three suppliers, three recipients, one taker of a service only; none for NFC-e
    EXPECT_EQ(Linhas(f, "|0150|").size(), 7);
    EXPECT_EQ(Linhas(f, "|0150|07526557000100|").size(), 1);
    // one C180 per item of the six authorised issued NF-e; none for cancelled, NFC-e or received ones
    EXPECT_EQ(Linhas(f, "|C180|").size(), 11);
    EXPECT_EQ(Linhas(f, "|C180|55|01012024|31012024|PRODUTO0123456789ABC_C525|").size(), 1);
    EXPECT_EQ(Linhas(f, "|C180|55|01012024|31012024|789|").size(), 0);
    EXPECT_EQ(Seguintes(f, "|C190|55|01012024|31012024|123_C188|", {"|C190|", "|C990|"}),
              (QStringList{
                  "|C191|33000167000101|50|1102|100,00|0,00|82,00|1,6500|||1,35|3.1.01.001.0001.RECEITA-VENDAS|",
                  "|C191|60746948000112|50|2403|200,00|0,00|176,00|1,6500|||2,90|3.1.01.001.0001.RECEITA-VENDAS|",
                  "|C195|33000167000101|50|1102|100,00|0,00|82,00|7,6000|||6,23|3.1.01.001.0001.RECEITA-VENDAS|",
                  "|C195|60746948000112|50|2403|200,00|0,00|176,00|7,6000|||13,38|3.1.01.001.0001.RECEITA-VENDAS|"}));
    EXPECT_EQ(Linhas(f, "|C190|55|01012024|31012024|456_C659|").size(), 1);
    EXPECT_EQ(Linhas(f, "|A170|").size(), 2);
    EXPECT_EQ(Linhas(f, "|F").join(' '), QStringLiteral("|F001|1| |F990|2|"));
    EXPECT_EQ(Linhas(f, "|1").join(' '), QStringLiteral("|1001|1| |1990|2|"));
}

// A presumed-profit store with "Escrituração Detalhada" and a month without NFS-e.
TEST(GeracaoDetalhadaPresumido, NoPurchasesByItemAndOnlyTheOpenersOfBlockA) {
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
    ImportaCaso(db.db(), kMesIcmsIpi);
    Conversoes(db.db());
    Unidades(db.db());
    TGeracaoPisCofins g(db.db());
    ASSERT_EQ(g.Executa(OpcoesDetalhadas(), Loja()), TResultadoGeracaoPisCofins::Concluido);
    const QByteArray f = LeArquivo(g.CaminhoArquivo());
    EXPECT_EQ(Campo(f, "|0110|", 1), QStringLiteral("2"));
    EXPECT_EQ(Campo(f, "|0110|", 4), QStringLiteral("9")); // accrual basis, detailed bookkeeping
    EXPECT_EQ(Linhas(f, "|C190|").size(), 0);
    EXPECT_EQ(Linhas(f, "|C180|").size(), 7);
    EXPECT_EQ(Linhas(f, "|A").join(' '), QStringLiteral("|A001|0| |A010|11222333000181| |A990|3|"));
    // the received NF-e bear neither a receipt nor a credit: none is written,
    // nor a supplier that only they name
    EXPECT_EQ(Linhas(f, "|C100|0|1|"), QStringList{});
    EXPECT_EQ(Linhas(f, "|0150|60746948000112|"), QStringList{});
    // the store's own entry NF-e 1005 is written for information: code 98, zero figures
    EXPECT_EQ(Campos(Linhas(f, "|C170|2|A2_C659|FEIJAO|").value(0)).mid(23, 12).join('|'),
              QStringLiteral("98|0,00|0,0000|||0,00|98|0,00|0,0000|||0,00"));
    EXPECT_TRUE(Linhas(f, "|M100|").isEmpty());
    EXPECT_TRUE(Linhas(f, "|M500|").isEmpty());
    EXPECT_EQ(ConfereReferenciasEOrdem(f), QStringList{});
}

// A document that cannot enter the file stops the run with its message and no
// file; the earlier file stays; once it is mended, the run's file equals a fresh one.
TEST_F(GeracaoDetalhada, FailingDocumentStopsThenAGoodRunEqualsAFreshOne) {
    const QByteArray bom = Gera();
    ASSERT_FALSE(bom.isEmpty());
    struct Caso {
        const char* pasta;
        const char* numero;
        const char* mensagem; // the start of the message box
    };
    const Caso casos[] = {
        {"detalhada_grupo_sem_codigo", "9101", "Erro na NF-e/NFC-e - ORGEM:  Saida - Número:  9101"},
        {"detalhada_cfop_sem_conversao", "9201",
         "O CFOP 5910 do item 1 do documento modelo 55, série 1, número 9201, chave "
         "17240133000167000101550010000092011000092013 (emitente 33000167000101) não tem conversão"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pasta);
        ImportaCaso(db.db(), Fixtures(QString::fromLatin1(c.pasta)));
        ScriptedUI::current().reset();
        log.linhas.clear();
        TGeracaoPisCofins g(db.db(), &log);
        EXPECT_TRUE(Gera(g, LojaLucroReal(), TResultadoGeracaoPisCofins::ErroDocumento) == bom);
        ASSERT_EQ(ScriptedUI::current().texts().size(), 1);
        EXPECT_TRUE(ScriptedUI::current().texts()[0].startsWith(QString::fromUtf8(c.mensagem)))
            << ScriptedUI::current().texts()[0].toStdString();
        EXPECT_EQ(TextosLog().first(), kInicio);
        EXPECT_EQ(TextosLog().last(), kComErros);
        EXPECT_EQ(QDir(TGeracaoPisCofins::PastaSaida()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{TGeracaoPisCofins::NomeArquivo(QDate(2024, 1, 1))});
        EXPECT_EQ(g.cds_0150.RecordCount(), 0);

        db.exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada WHERE Numero = '%1'")
                    .arg(QLatin1String(c.numero)));
        EXPECT_TRUE(Gera(g) == bom);
    }
}

// Two received CFOPs without their conversion rows, in two documents (5949
// of NF-e 404's item 2 once its row is gone, 5910 of NF-e 9201): one message
// names both, in the order the month is read, and the run stops before any file.
TEST_F(GeracaoDetalhada, DuasConversoesAusentesNumaSoMensagem) {
    ImportaCaso(db.db(), Fixtures("detalhada_cfop_sem_conversao"));
    Executa(db.db(), "DELETE FROM sped_cfopconversao WHERE CfopSaida = '5949'");
    ScriptedUI::current().reset();
    TGeracaoPisCofins g(db.db(), &log);
    EXPECT_TRUE(Gera(g, LojaLucroReal(), TResultadoGeracaoPisCofins::ErroDocumento).isEmpty());
    const QString mensagem = QStringLiteral(
        "Os CFOP abaixo, de documentos recebidos do período, não têm conversão para CFOP de entrada na tabela "
        "sped_cfopconversao:\n"
        "- CFOP 5949:\n"
        "    item 2 do documento modelo 55, série 1, número 404, chave 17240133000167000101550010000004041000004043 "
        "(emitente 33000167000101)\n"
        "- CFOP 5910:\n"
        "    item 1 do documento modelo 55, série 1, número 9201, chave "
        "17240133000167000101550010000092011000092013 (emitente 33000167000101)\n"
        "Cadastre a conversão de cada CFOP (5949, 5910) e gere o arquivo novamente.");
    EXPECT_EQ(ScriptedUI::current().texts(), QStringList{mensagem});
    EXPECT_EQ(TextosLog().last(), kComErros);
    EXPECT_FALSE(QFileInfo::exists(Arquivo()));
}

// The cause of a failing document goes to the log beside the run's end line.
TEST_F(GeracaoDetalhada, FailingGroupNamesItsCodesInTheLog) {
    ImportaCaso(db.db(), Fixtures("detalhada_grupo_sem_codigo"));
    TGeracaoPisCofins g(db.db(), &log);
    Gera(g, LojaLucroReal(), TResultadoGeracaoPisCofins::ErroDocumento);
    EXPECT_EQ(TextosLog(),
              (QStringList{kInicio,
                           QStringLiteral("- o grupo do CFOP 5102 tem os códigos PIS 50 e COFINS 50, que não "
                                          "formam grupo no bloco C"),
                           kComErros}))
        << log.linhas.join('\n').toStdString();
}

TEST(GeracaoDetalhadaMariaDB, SameFileAsFirebird) {
    QUORIX_REQUIRE_MYSQL();
    ScriptedUI::current().reset();
    const auto gera = [](QSqlDatabase db) {
        PreparaMesDetalhado(db);
        PastaPrograma pasta;
        TGeracaoPisCofins g(db);
        EXPECT_EQ(g.Executa(OpcoesDetalhadas(), LojaLucroReal()), TResultadoGeracaoPisCofins::Concluido);
        return LeArquivo(g.CaminhoArquivo());
    };
    QByteArray firebird;
    {
        testsupport::FirebirdTestDb fb;
        firebird = gera(fb.db());
    }
    testsupport::MySqlTestDb my;
    const QByteArray mariadb = gera(my.db());
    ASSERT_FALSE(firebird.isEmpty());
    EXPECT_EQ(platform::fromWin1252(mariadb).toStdString(), platform::fromWin1252(firebird).toStdString());
}

} // namespace
