// A Lucro Real store's PIS/COFINS credit from one month to the next on one
// database: the month that leaves credit writes its 1100/1500 and stores
// what it leaves; the next month takes it after its own credits (M200/M600
// field 04) and writes the 1100/1500 of the earlier month; a balance older
// than five years is not taken.

#include "geracao_pis_cofins_detalhada_teste.h"

#include "registers/saldos.h"
#include "support/testdb.h"

using namespace contribteste;
using geracaoteste::PastaPrograma;
using pis_cofins::TGeracaoPisCofins;
using pis_cofins::TResultadoGeracaoPisCofins;
using testsupport::ScriptedUI;

namespace {

// fixtures/saldos_credito: NF-e 901 of 03/2026 buys 840,00 of goods for
// resale (supplier's code 01, booked 50, no ICMS); NFC-e 902 of 04/2026
// sells 200,00 of code 01.
class SaldosDeCredito : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUI::current().reset();
        Unidades(db.db());
        Executa(db.db(), "INSERT INTO sped_cfopconversao (CfopSaida, CfopEntrada) VALUES ('5102', '1102')");
        Executa(db.db(),
                "INSERT INTO sped_cst_conversao (CST_IPI_SAIDA, CST_IPI_ENTRADA, CST_PIS_SAIDA, CST_PIS_ENTRADA, "
                "CST_COFINS_SAIDA, CST_COFINS_ENTRADA) VALUES ('99', '49', '01', '50', '01', '50')");
        ImportaCaso(db.db(), Fixtures(QStringLiteral("saldos_credito")));
    }

    QByteArray Gera(const QDate& inicio) {
        auto o = OpcoesDetalhadas();
        o.Inicio = inicio;
        o.Final = QDate(inicio.year(), inicio.month(), inicio.daysInMonth());
        log.linhas.clear();
        TGeracaoPisCofins g(db.db(), &log);
        EXPECT_EQ(g.Executa(o, LojaLucroReal()), TResultadoGeracaoPisCofins::Concluido)
            << ScriptedUI::current().texts().join('\n').toStdString();
        ConfereNoVerificador(g.CaminhoArquivo());
        return LeArquivo(g.CaminhoArquivo());
    }

    // The store's rows of a month: "register origin code apurado saldo".
    QStringList Linhas(int periodo) {
        QStringList r;
        for (const auto& s : registers::TSaldosPeriodo(db.db()).Le(1, periodo, registers::TArquivoSaldo::Contribuicoes))
            r << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(s.Registro)
                     .arg(s.PeriodoOrigem)
                     .arg(s.CodCredito, QString::number(s.ValorApurado.toDouble(), 'f', 2),
                          QString::number(s.Saldo.toDouble(), 'f', 2));
        return r;
    }

    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
    geracaoteste::LogGeracao log;
};

const QString kZeros = QStringLiteral("0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00");

// March has no sale: its credit (840,00 x 1,65 % = 13,86 and x 7,60 % =
// 63,84) is all left, in 1100/1500 of 032026 and the table. April owes 3,30
// and 15,20 (200,00 x 1,65 % and 7,60 %), has no credit of its own and takes
// them from March: M200/M600 field 04, nothing to pay, and March's 1100/1500
// with 10,56 and 48,64 left, which the table keeps for May.
TEST_F(SaldosDeCredito, MarchLeavesCreditAndAprilTakesPartOfIt) {
    const QByteArray marco = Gera(QDate(2026, 3, 1));
    EXPECT_EQ(Registros(marco, "M100"),
              QStringList{QStringLiteral("101|0|840,00|1,6500|||13,86|0,00|0,00|0,00|13,86|1|0,00|13,86")});
    EXPECT_EQ(Registros(marco, "M200"), QStringList{kZeros});
    EXPECT_EQ(Registros(marco, "1001"), QStringList{QStringLiteral("0")});
    EXPECT_EQ(
        Registros(marco, "1100"),
        QStringList{QStringLiteral("032026|01||101|13,86|0,00|13,86|0,00|0,00|0,00|13,86|0,00|0,00|0,00|0,00|0,00|"
                                   "13,86")});
    EXPECT_EQ(
        Registros(marco, "1500"),
        QStringList{QStringLiteral("032026|01||101|63,84|0,00|63,84|0,00|0,00|0,00|63,84|0,00|0,00|0,00|0,00|0,00|"
                                   "63,84")});
    EXPECT_EQ(Linhas(202603), (QStringList{QStringLiteral("1100 202603 101 13.86 13.86"),
                                           QStringLiteral("1500 202603 101 63.84 63.84")}));

    const QByteArray abril = Gera(QDate(2026, 4, 1));
    EXPECT_EQ(Registros(abril, "M100"), QStringList{});
    EXPECT_EQ(Registros(abril, "M200"),
              QStringList{QStringLiteral("3,30|0,00|3,30|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00")});
    EXPECT_EQ(Registros(abril, "M600"),
              QStringList{QStringLiteral("15,20|0,00|15,20|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00")});
    EXPECT_EQ(Registros(abril, "M205"), QStringList{QStringLiteral("08|691201|0,00")});
    EXPECT_EQ(
        Registros(abril, "1100"),
        QStringList{QStringLiteral("032026|01||101|13,86|0,00|13,86|0,00|0,00|0,00|13,86|3,30|0,00|0,00|0,00|0,00|"
                                   "10,56")});
    EXPECT_EQ(
        Registros(abril, "1500"),
        QStringList{QStringLiteral("032026|01||101|63,84|0,00|63,84|0,00|0,00|0,00|63,84|15,20|0,00|0,00|0,00|0,00|"
                                   "48,64")});
    EXPECT_EQ(Linhas(202604), (QStringList{QStringLiteral("1100 202603 101 13.86 10.56"),
                                           QStringLiteral("1500 202603 101 63.84 48.64")}));
    // the log says where each balance came from
    EXPECT_EQ(TextosLog(log).filter(QStringLiteral("do período anterior")),
              (QStringList{QStringLiteral("- Saldo de crédito de PIS/Pasep de 03/2026 (código 101) do período anterior "
                                          "(03/2026, gerado): 13,86; descontado neste período: 3,30."),
                           QStringLiteral("- Saldo de crédito de COFINS de 03/2026 (código 101) do período anterior "
                                          "(03/2026, gerado): 63,84; descontado neste período: 15,20.")}));
    // March generated again writes the same and leaves its rows as they were
    EXPECT_EQ(Gera(QDate(2026, 3, 1)), marco);
    EXPECT_EQ(Linhas(202603).size(), 2);
}

// Balances entered for the month before April: 5,00 of 03/2021 (61 months
// before: not taken, a line, not carried), 2,00 left of 20,00 of 04/2021
// (60 months: taken first, all) and 10,00 of 12/2025 (1,30 taken, 8,70
// left). April's PIS of 3,30 is paid by them; its COFINS has none.
TEST_F(SaldosDeCredito, OldestBalanceFirstAndNoneOlderThanFiveYears) {
    const registers::TSaldosPeriodo saldos(db.db());
    const struct {
        int origem;
        double apurado, saldo;
    } informados[] = {{202103, 40, 5}, {202104, 20, 2}, {202512, 10, 10}};
    for (const auto& i : informados) {
        registers::TSaldoPeriodo s;
        s.Loja = 1;
        s.Periodo = 202603;
        s.Registro = registers::TSaldosPeriodo::R1100;
        s.Campo = registers::TSaldosPeriodo::CampoCredito;
        s.PeriodoOrigem = i.origem;
        s.CodCredito = QStringLiteral("101");
        s.ValorApurado = platform::Currency::fromDouble(i.apurado);
        s.Saldo = platform::Currency::fromDouble(i.saldo);
        saldos.Insere(s);
    }
    const QByteArray abril = Gera(QDate(2026, 4, 1));
    EXPECT_EQ(
        Registros(abril, "1100"),
        (QStringList{QStringLiteral("042021|01||101|20,00|0,00|20,00|18,00|0,00|0,00|2,00|2,00|0,00|0,00|0,00|0,00|"
                                    "0,00"),
                     QStringLiteral("122025|01||101|10,00|0,00|10,00|0,00|0,00|0,00|10,00|1,30|0,00|0,00|0,00|0,00|"
                                    "8,70")}));
    EXPECT_EQ(Registros(abril, "1500"), QStringList{});
    EXPECT_EQ(Registros(abril, "M200"),
              QStringList{QStringLiteral("3,30|0,00|3,30|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00")});
    EXPECT_EQ(Registros(abril, "M600"),
              QStringList{QStringLiteral("15,20|0,00|0,00|15,20|0,00|0,00|15,20|0,00|0,00|0,00|0,00|15,20")});
    EXPECT_TRUE(TextosLog(log).contains(
        QStringLiteral("- Atenção! Saldo de crédito de PIS/Pasep de 03/2021 (código 101, 5,00): com mais de cinco "
                       "anos, não foi descontado neste período nem levado ao seguinte. Confira-o em \"%1\".")
            .arg(registers::TSaldosPeriodo::NomeJanela)))
        << TextosLog(log).join('\n').toStdString();
    EXPECT_EQ(Linhas(202604), QStringList{QStringLiteral("1100 202512 101 10.00 8.70")});
    EXPECT_EQ(TextosLog(log).filter(QStringLiteral("(03/2026, informado)")).size(), 2);
}

} // namespace
