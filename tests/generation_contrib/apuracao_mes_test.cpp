// The month's figures as block M declares them: a Lucro Real store's
// credits of codes 51 to 56 by credit type, shared by the month's gross
// receipts (0110/0111); receipts of code 05 under the contribution by
// substitution; an NF-e issued for an NFC-e's operation, which bears no
// receipt of its own.

#include "geracao_pis_cofins_detalhada_teste.h"

#include "support/testdb.h"

using namespace contribteste;
using geracaoteste::PastaPrograma;
using pis_cofins::TGeracaoPisCofins;
using pis_cofins::TResultadoGeracaoPisCofins;
using testsupport::ScriptedUI;

namespace {

const QDate kMarco2026(2026, 3, 1);

// The store's conversion of the supplier's codes in these months: the
// purchase of 03/2026 (fixtures/creditos_comuns) has items of the supplier's
// codes 07, 08 and 09, which the store books as 51, 52 and 53.
void ConversoesDosCreditos(QSqlDatabase db) {
    Executa(db, "INSERT INTO sped_cfopconversao (CfopSaida, CfopEntrada) VALUES ('5102', '1102')");
    const char* csts[][2] = {{"07", "51"}, {"08", "52"}, {"09", "53"}, {"01", "50"}};
    for (const auto& c : csts)
        Executa(db,
                "INSERT INTO sped_cst_conversao (CST_IPI_SAIDA, CST_IPI_ENTRADA, CST_PIS_SAIDA, CST_PIS_ENTRADA, "
                "CST_COFINS_SAIDA, CST_COFINS_ENTRADA) VALUES ('99', '49', ?, ?, ?, ?)",
                {c[0], c[1], c[0], c[1]});
}

class CreditosComuns : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUI::current().reset();
        Unidades(db.db());
        ConversoesDosCreditos(db.db());
    }

    QString Gera(const QDate& inicio = kMarco2026) {
        auto o = OpcoesDetalhadas();
        o.Inicio = inicio;
        o.Final = QDate(inicio.year(), inicio.month(), inicio.daysInMonth());
        log.linhas.clear();
        TGeracaoPisCofins g(db.db(), &log);
        EXPECT_EQ(g.Executa(o, LojaLucroReal()), TResultadoGeracaoPisCofins::Concluido)
            << ScriptedUI::current().texts().join('\n').toStdString();
        return g.CaminhoArquivo();
    }

    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
    geracaoteste::LogGeracao log;
};

// The month's purchase: 100,00 of code 51, 200,00 of code 52 and 800,00 of
// code 53, goods for resale without ICMS; its sales: 1 500,00 of code 01 and
// 500,00 of code 06. Code 51 is all of type 201, 52 of 301; 53 is shared by
// the taxed and non-taxed receipts: 800 x 1 500 / 2 000 = 600,00 to 101 and
// 200,00 to 201. At 1,65 % and 7,60 %: 101 9,90 / 45,60 (deducted from the
// contribution 24,75 / 114,00), 201 on 300,00 4,95 / 22,80 and 301 on
// 200,00 3,30 / 15,20 kept.
TEST_F(CreditosComuns, CodesFiftyOneToFiftyThreeReachTheirCreditTypes) {
    ImportaCaso(db.db(), Fixtures(QStringLiteral("creditos_comuns")));
    const QString caminho = Gera();
    const QByteArray f = LeArquivo(caminho);
    EXPECT_EQ(Registros(f, "0110"), QStringList{QStringLiteral("1|2|1|")});
    EXPECT_EQ(Registros(f, "0111"), QStringList{QStringLiteral("1500,00|500,00|0,00|0,00|2000,00")});

    EXPECT_EQ(Registros(f, "M100"),
              (QStringList{QStringLiteral("101|0|600,00|1,6500|||9,90|0,00|0,00|0,00|9,90|0|9,90|0,00"),
                           QStringLiteral("201|0|300,00|1,6500|||4,95|0,00|0,00|0,00|4,95|1|0,00|4,95"),
                           QStringLiteral("301|0|200,00|1,6500|||3,30|0,00|0,00|0,00|3,30|1|0,00|3,30")}));
    // under 101: 53's share; under 201: 51, then 53's share; under 301: 52
    const QStringList m105{QStringLiteral("01|53|800,00||800,00|600,00|||"), QStringLiteral("01|51|100,00|||100,00|||"),
                           QStringLiteral("01|53|800,00||800,00|200,00|||"),
                           QStringLiteral("01|52|200,00|||200,00|||")};
    EXPECT_EQ(Registros(f, "M105"), m105);
    EXPECT_EQ(Registros(f, "M505"), m105);
    EXPECT_EQ(Registros(f, "M500"),
              (QStringList{QStringLiteral("101|0|600,00|7,6000|||45,60|0,00|0,00|0,00|45,60|0|45,60|0,00"),
                           QStringLiteral("201|0|300,00|7,6000|||22,80|0,00|0,00|0,00|22,80|1|0,00|22,80"),
                           QStringLiteral("301|0|200,00|7,6000|||15,20|0,00|0,00|0,00|15,20|1|0,00|15,20")}));
    EXPECT_EQ(Registros(f, "M200"),
              QStringList{QStringLiteral("24,75|9,90|0,00|14,85|0,00|0,00|14,85|0,00|0,00|0,00|0,00|14,85")});
    EXPECT_EQ(Registros(f, "M600"),
              QStringList{QStringLiteral("114,00|45,60|0,00|68,40|0,00|0,00|68,40|0,00|0,00|0,00|0,00|68,40")});
    EXPECT_EQ(ConfereReferenciasEOrdem(f), QStringList{});
    ConfereNoVerificador(caminho);
}

// A month without receipts cannot share code 53's credit: it is all of type
// 101, with a line; 51 and 52 need no receipts. 0110 stays direct, without 0111.
TEST_F(CreditosComuns, MonthWithoutReceiptsKeepsTheCommonCreditUnderTheTaxedType) {
    ImportaCaso(db.db(), Fixtures(QStringLiteral("creditos_comuns")));
    Executa(db.db(), "DELETE FROM sped_nfe_nfce_nfse_importada WHERE Origem = 'Saida'");
    const QString caminho = Gera();
    const QByteArray f = LeArquivo(caminho);
    EXPECT_EQ(Registros(f, "0110"), QStringList{QStringLiteral("1|1|1|")});
    EXPECT_TRUE(Registros(f, "0111").isEmpty());
    EXPECT_EQ(Registros(f, "M100"),
              (QStringList{QStringLiteral("101|0|800,00|1,6500|||13,20|0,00|0,00|0,00|13,20|1|0,00|13,20"),
                           QStringLiteral("201|0|100,00|1,6500|||1,65|0,00|0,00|0,00|1,65|1|0,00|1,65"),
                           QStringLiteral("301|0|200,00|1,6500|||3,30|0,00|0,00|0,00|3,30|1|0,00|3,30")}));
    EXPECT_EQ(Registros(f, "M105").first(), QStringLiteral("01|53|800,00||800,00|800,00|||"));
    const QString aviso = QStringLiteral("- Atenção! CST 53: o mês não tem receita dos tipos que o código reparte, e o "
                                         "crédito de %1 da base de 800,00 foi declarado todo no tipo 101 (receita "
                                         "tributada no mercado interno). Confira o rateio antes de transmitir o "
                                         "arquivo.");
    const QStringList linhas = TextosLog(log);
    EXPECT_TRUE(linhas.contains(aviso.arg(QStringLiteral("PIS/Pasep")))) << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas.contains(aviso.arg(QStringLiteral("COFINS")))) << linhas.join('\n').toStdString();
    ConfereNoVerificador(caminho);
}

// A Lucro Real store's sale of code 05 (NFC-e 305 of 03/2024, 64,20):
// M210/M610 of contribution 31 at the rates of substitution, on no base and
// at zero, nothing to pay, and no M400/M800.
TEST_F(CreditosComuns, Code05ReceiptIsOfTheContributionBySubstitution) {
    ImportaCaso(db.db(), Fixtures(QStringLiteral("cst05")));
    const QString caminho = Gera(QDate(2024, 3, 1));
    const QByteArray f = LeArquivo(caminho);
    EXPECT_EQ(Registros(f, "M210"),
              QStringList{QStringLiteral("31|64,20|0,00|0,00|0,00|0,00|0,6500|0,000||0,00|0,00|0,00|0,00|0,00|0,00")});
    EXPECT_EQ(Registros(f, "M610"),
              QStringList{QStringLiteral("31|64,20|0,00|0,00|0,00|0,00|3,0000|0,000||0,00|0,00|0,00|0,00|0,00|0,00")});
    for (const char* reg : {"M200", "M600"})
        EXPECT_EQ(Registros(f, reg),
                  QStringList{QStringLiteral("0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00")})
            << reg;
    for (const char* reg : {"M400", "M410", "M800", "M810"})
        EXPECT_EQ(Registros(f, reg), QStringList{}) << reg;
    ConfereNoVerificador(caminho);
}

// NF-e 2004 (CFOP 5929, refNFe the NFC-e 3001 of the same coffee, 100,00)
// documents again what the NFC-e sold: a Lucro Presumido store's files of
// 03/2026 count the 100,00 once, the NFC-e's, in both regimes; the NF-e has
// no C100, C170 or C180 of its own, no F550 nor 1900.
TEST_F(CreditosComuns, NFeIssuedForAnNFCeBearsNoReceipt) {
    ImportaCaso(db.db(), Fixtures(QStringLiteral("nfe_do_cupom")));
    for (const int regime : {pis_cofins::RegimeDetalhado, pis_cofins::RegimeConsolidado}) {
        SCOPED_TRACE(regime);
        auto o = Opcoes(kMarco2026);
        o.RegimeIndice = regime;
        TGeracaoPisCofins g(db.db(), &log);
        ASSERT_EQ(g.Executa(o, Loja()), TResultadoGeracaoPisCofins::Concluido)
            << ScriptedUI::current().texts().join('\n').toStdString();
        const QByteArray f = LeArquivo(g.CaminhoArquivo());
        EXPECT_EQ(Linhas(f, "|5929|"), QStringList{});
        EXPECT_EQ(Registros(f, "C100").filter(QStringLiteral("|2004|")), QStringList{});
        EXPECT_EQ(Registros(f, "C180"), QStringList{});
        EXPECT_EQ(Registros(f, "M210"),
                  QStringList{
                      QStringLiteral("51|100,00|100,00|0,00|0,00|100,00|0,6500|0,000||0,65|0,00|0,00|0,00|0,00|0,65")});
        EXPECT_EQ(Registros(f, "M610"),
                  QStringList{
                      QStringLiteral("51|100,00|100,00|0,00|0,00|100,00|3,0000|0,000||3,00|0,00|0,00|0,00|0,00|3,00")});
        EXPECT_EQ(ConfereReferenciasEOrdem(f), QStringList{});
        ConfereNoVerificador(g.CaminhoArquivo());
    }
}

} // namespace
