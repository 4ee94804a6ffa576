// Two months on one database through the EFD ICMS/IPI generation: the ICMS
// credit balance March leaves (E110 VL_SLD_CREDOR_TRANSPORTAR) reaches
// April's VL_SLD_CREDOR_ANT and lowers what April pays; an entered balance
// stays over the generated one; a month whose month before has no balance
// (never generated, a run that stopped) says so; and a DIFAL sale to a
// consumer of another state gets its C101 and its state's E300, E310 and
// E316, with the balance the month before left. The checker finds no error
// in the files.

#include "geracaoteste.h"

#include "registers/saldos.h"
#include "support/testdb.h"
#include "support/verificador.h"

using namespace geracaoteste;
using icms_ipi::TGeracaoICMSIPI;
using icms_ipi::TResultadoGeracao;
using platform::Currency;
using registers::TArquivoSaldo;
using registers::TSaldoPeriodo;
using registers::TSaldosPeriodo;
using testsupport::ScriptedUI;

namespace {

const QString kAvisoSemSaldo =
    QStringLiteral("Atenção! O período anterior (%1) não tem saldo credor de ICMS gravado: o arquivo desse mês não foi "
                   "gerado por este programa, nem o saldo foi informado. O E110 começa com VL_SLD_CREDOR_ANT 0,00. Se "
                   "a loja tinha saldo credor a transportar (de ICMS, de ICMS-ST ou de DIFAL), informe-o na janela "
                   "\"Saldos entre Períodos\" (menu \"Bloco 1601\") e gere o arquivo novamente.");

class SaldosPeriodos : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUI::current().reset();
        PreparaMes(db.db()); // the conversion tables (and a month of 2024)
        Importa("saldos");
    }

    void Importa(const char* pasta) {
        nfeteste::LogMemoria l;
        importacao::TImportacaoNFe imp(db.db(), l);
        const QString dir = QStringLiteral(QUORIX_TEST_DIR "/fixtures/") + QLatin1String(pasta);
        for (const auto tipo : {importacao::TTipoImportacao::Entrada, importacao::TTipoImportacao::Saida}) {
            const QString sub = dir + (tipo == importacao::TTipoImportacao::Entrada ? "/entrada" : "/saida");
            if (QDir(sub).exists()) {
                ASSERT_EQ(imp.ImportaPasta(tipo, {1, nfeteste::kLoja}, sub), importacao::TResultadoImportacao::Sucesso)
                    << l.linhas.join('\n').toStdString();
            }
        }
    }

    // The options of a month of 2026, in its layout.
    static icms_ipi::TOpcoesGeracaoICMSIPI DoMes(int mes) {
        auto o = Opcoes();
        o.VersaoLeiaute = QStringLiteral("020 - A partir de 01/01/2026");
        o.Inicio = QDate(2026, mes, 1);
        o.Final = QDate(2026, mes, o.Inicio.daysInMonth());
        o.Bloco1601 = false;
        return o;
    }

    // The month of 2026 in its own layout; the file's text, checked by the
    // layouts' checker, and the run's log in `linhas`.
    QByteArray Gera(int mes, TResultadoGeracao esperado = TResultadoGeracao::Concluido) {
        const auto o = DoMes(mes);
        LogGeracao log;
        TGeracaoICMSIPI g(db.db(), &log);
        EXPECT_EQ(g.Executa(o, Loja()), esperado);
        linhas = log.linhas;
        if (esperado != TResultadoGeracao::Concluido)
            return {};
        const QByteArray f = LeArquivo(g.CaminhoArquivo());
        const testsupport::TVerificador verificador;
        if (verificador.Presente()) {
            int codigo = -1;
            const QString achados = verificador.Verifica(g.CaminhoArquivo(), codigo);
            EXPECT_EQ(codigo, 0) << achados.toStdString();
        }
        return f;
    }

    // The log lines that end with `texto`.
    int linhasCom(const QString& texto) const {
        return static_cast<int>(
            std::count_if(linhas.cbegin(), linhas.cend(), [&](const QString& l) { return l.endsWith("- " + texto); }));
    }

    // A month's rows as "register|field|UF|balance|G or I".
    QStringList Saldos(int periodo) const {
        QStringList r;
        for (const TSaldoPeriodo& s : TSaldosPeriodo(db.db()).Le(1, periodo, TArquivoSaldo::IcmsIpi))
            r << QStringList{s.Registro, s.Campo, s.UF, QString::number(s.Saldo.toDouble(), 'f', 2),
                             s.Informado ? "I" : "G"}
                     .join('|');
        return r;
    }

    void Informa(const char* registro, const char* campo, const char* uf, int periodo, double valor) {
        TSaldoPeriodo s;
        s.Loja = 1;
        s.Periodo = periodo;
        s.Registro = registro;
        s.Campo = campo;
        s.UF = uf;
        s.Saldo = Currency(valor);
        TSaldosPeriodo(db.db()).Insere(s);
    }

    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
    QStringList linhas;
};

// March: 150,00 of debits against 660,00 of credits leaves 510,00; April's
// 36,00 of debits are paid by it, nothing is due and 474,00 goes on.
TEST_F(SaldosPeriodos, SaldoCredorDeMarcoPagaAbril) {
    const QByteArray marco = Gera(3);
    EXPECT_EQ(Linhas(marco, "|E110|"),
              QStringList{"|E110|150,00|0,00|0,00|0,00|660,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|510,00|0,00|"});
    EXPECT_TRUE(Linhas(marco, "|E116|").isEmpty());
    EXPECT_EQ(linhasCom(kAvisoSemSaldo.arg("02/2026")), 1) << linhas.join('\n').toStdString();
    const QStringList saldosDeMarco{"E110|VL_SLD_CREDOR_TRANSPORTAR||510.00|G",
                                    "E210|VL_SLD_CRED_ST_TRANSPORTAR|TO|0.00|G"};
    EXPECT_EQ(Saldos(202603), saldosDeMarco);

    const QByteArray abril = Gera(4);
    EXPECT_EQ(Linhas(abril, "|E110|"),
              QStringList{"|E110|36,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|510,00|0,00|0,00|0,00|474,00|0,00|"});
    EXPECT_TRUE(Linhas(abril, "|E116|").isEmpty());
    EXPECT_EQ(linhasCom("Saldo credor do período anterior (03/2026, gerado): 510,00"), 1)
        << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas.filter("Atenção!").isEmpty()) << linhas.join('\n').toStdString();
    EXPECT_EQ(Saldos(202604),
              (QStringList{"E110|VL_SLD_CREDOR_TRANSPORTAR||474.00|G", "E210|VL_SLD_CRED_ST_TRANSPORTAR|TO|0.00|G"}));

    // March generated again replaces its rows
    Gera(3);
    EXPECT_EQ(Saldos(202603), saldosDeMarco);
    EXPECT_EQ(TSaldosPeriodo(db.db()).Lista(1).size(), 4);
}

// The balance March's file declared in the validator (600,00), entered by
// the user, stays when March is generated again, and April takes it:
// 600,00 - 36,00 = 564,00 carried. A balance too small for the debits
// leaves the rest due, with its E116.
TEST_F(SaldosPeriodos, SaldoInformadoFicaEAbrilOUsa) {
    Informa("E110", "", "", 202603, 600);
    Gera(3);
    EXPECT_EQ(Saldos(202603),
              (QStringList{"E110|VL_SLD_CREDOR_TRANSPORTAR||600.00|I", "E210|VL_SLD_CRED_ST_TRANSPORTAR|TO|0.00|G"}));
    const QByteArray abril = Gera(4);
    EXPECT_EQ(Linhas(abril, "|E110|"),
              QStringList{"|E110|36,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|600,00|0,00|0,00|0,00|564,00|0,00|"});
    EXPECT_EQ(linhasCom("Saldo credor do período anterior (03/2026, informado): 600,00"), 1)
        << linhas.join('\n').toStdString();

    registers::TSaldosPeriodo saldos(db.db());
    TSaldoPeriodo marco = saldos.Le(1, 202603, TArquivoSaldo::IcmsIpi).first();
    marco.Saldo = Currency(10);
    saldos.Altera(marco);
    const QByteArray corrigido = Gera(4);
    EXPECT_EQ(Linhas(corrigido, "|E110|"),
              QStringList{"|E110|36,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|10,00|26,00|0,00|26,00|0,00|0,00|"});
    EXPECT_EQ(Linhas(corrigido, "|E116|"), QStringList{"|E116|000|26,00|09052026|110|||||042026|"});
    EXPECT_EQ(Saldos(202604),
              (QStringList{"E110|VL_SLD_CREDOR_TRANSPORTAR||0.00|G", "E210|VL_SLD_CRED_ST_TRANSPORTAR|TO|0.00|G"}));
}

// April's run stops (a purchase whose CFOP has no conversion row): it writes
// no balance. May, after that gap, starts from 0,00 and says so; a file of
// no movement ("Zerado") writes what it wrote before and stores nothing.
TEST_F(SaldosPeriodos, MesDepoisDeUmaFalhaAvisaESemSaldo) {
    Gera(3);
    Importa("saldos_falha");
    Gera(4, TResultadoGeracao::ErroBlocoC);
    EXPECT_TRUE(Saldos(202604).isEmpty());
    const QByteArray maio = Gera(5);
    EXPECT_EQ(Linhas(maio, "|E110|"),
              QStringList{"|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"});
    EXPECT_EQ(linhasCom(kAvisoSemSaldo.arg("04/2026")), 1) << linhas.join('\n').toStdString();

    auto o = DoMes(6);
    o.Zerado = true;
    LogGeracao log;
    TGeracaoICMSIPI g(db.db(), &log);
    ASSERT_EQ(g.Executa(o, Loja()), TResultadoGeracao::Concluido);
    EXPECT_EQ(Linhas(LeArquivo(g.CaminhoArquivo()), "|E110|"),
              QStringList{"|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"});
    EXPECT_TRUE(log.linhas.filter("Atenção!").isEmpty()) << log.linhas.join('\n').toStdString();
    EXPECT_TRUE(Saldos(202606).isEmpty());
}

// NF-e 2001, CFOP 6108 to a consumer in GO: C101 with its FCP (10,00) and
// DIFAL (35,00); E300 of GO with the 50,00 of DIFAL credit March left,
// which pays April's 35,00 and carries 15,00; the FCP is due, its E316 with
// code 006 and the store's revenue code. May, without sales to GO, writes
// GO's E300 for the balance that goes on.
TEST_F(SaldosPeriodos, DifalDeVendaAConsumidorDeOutroEstado) {
    Importa("difal");
    Informa("E310", "VL_SLD_CRED_TRANSPORTAR_DIFAL", "GO", 202603, 50);
    const QByteArray abril = Gera(4);
    const QStringList todas = Linhas(abril);
    const auto c100 = std::find_if(todas.cbegin(), todas.cend(), [](const QString& l) {
        return l.startsWith("|C100|1|0|") && l.contains("|55|00|1|2001|");
    });
    ASSERT_NE(c100, todas.cend()) << Linhas(abril, "|C100|").join('\n').toStdString();
    EXPECT_EQ(*(c100 + 1), "|C101|10,00|35,00|0,00|");
    EXPECT_EQ(Linhas(abril, "|C101|").size(), 1);
    EXPECT_EQ(Linhas(abril, "|E300|"), QStringList{"|E300|GO|01042026|30042026|"});
    EXPECT_EQ(Linhas(abril, "|E310|"),
              QStringList{"|E310|1|50,00|35,00|0,00|0,00|0,00|0,00|0,00|0,00|15,00|0,00|0,00|10,00|0,00|0,00|0,00|"
                          "10,00|0,00|10,00|0,00|0,00|"});
    EXPECT_EQ(Linhas(abril, "|E316|"), QStringList{"|E316|006|10,00|09052026|110|||||042026|"});
    EXPECT_EQ(Linhas(abril, "|E300|TO|"), QStringList{});
    EXPECT_EQ(linhasCom("Saldo credor de DIFAL de GO do período anterior (03/2026, informado): 50,00"), 1)
        << linhas.join('\n').toStdString();
    EXPECT_EQ(Saldos(202604),
              (QStringList{"E110|VL_SLD_CREDOR_TRANSPORTAR||0.00|G", "E210|VL_SLD_CRED_ST_TRANSPORTAR|GO|0.00|G",
                           "E210|VL_SLD_CRED_ST_TRANSPORTAR|TO|0.00|G", "E310|VL_SLD_CRED_TRANSPORTAR_DIFAL|GO|15.00|G",
                           "E310|VL_SLD_CRED_TRANSPORTAR_FCP|GO|0.00|G"}));

    const QByteArray maio = Gera(5);
    EXPECT_EQ(Linhas(maio, "|E300|"), QStringList{"|E300|GO|01052026|31052026|"});
    EXPECT_EQ(Linhas(maio, "|E310|"),
              QStringList{"|E310|0|15,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|15,00|0,00|0,00|0,00|0,00|0,00|0,00|"
                          "0,00|0,00|0,00|0,00|0,00|"});
    EXPECT_TRUE(Linhas(maio, "|E316|").isEmpty());
}

// The ICMS-ST balance of each state: March's entered 50,00 of SP and 25,00
// of GO open April's E210 of those states (E200 for them though April has
// no document of theirs), each carried whole; the rows April stores open
// May's E210 in turn. TO, the state of April's sale, brings nothing.
TEST_F(SaldosPeriodos, SaldoDeIcmsStDeCadaEstadoPassaAoMesSeguinte) {
    Informa("E110", "VL_SLD_CREDOR_TRANSPORTAR", "", 202603, 0);
    Informa("E210", "VL_SLD_CRED_ST_TRANSPORTAR", "SP", 202603, 50);
    Informa("E210", "VL_SLD_CRED_ST_TRANSPORTAR", "GO", 202603, 25);
    const QByteArray abril = Gera(4);
    const QStringList e200Abril{
        "|E200|TO|01042026|30042026|", "|E210|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
        "|E200|GO|01042026|30042026|", "|E210|0|25,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|25,00|0,00|",
        "|E200|SP|01042026|30042026|", "|E210|0|50,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|50,00|0,00|"};
    EXPECT_EQ(Linhas(abril, "|E2"), e200Abril);
    EXPECT_EQ(linhasCom("Saldo credor de ICMS-ST de SP do período anterior (03/2026, informado): 50,00"), 1)
        << linhas.join('\n').toStdString();
    EXPECT_EQ(linhasCom("Saldo credor de ICMS-ST de GO do período anterior (03/2026, informado): 25,00"), 1)
        << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas.filter("Atenção!").isEmpty()) << linhas.join('\n').toStdString();
    EXPECT_EQ(Saldos(202604),
              (QStringList{"E110|VL_SLD_CREDOR_TRANSPORTAR||0.00|G", "E210|VL_SLD_CRED_ST_TRANSPORTAR|GO|25.00|G",
                           "E210|VL_SLD_CRED_ST_TRANSPORTAR|SP|50.00|G", "E210|VL_SLD_CRED_ST_TRANSPORTAR|TO|0.00|G"}));

    const QByteArray maio = Gera(5);
    EXPECT_EQ(Linhas(maio, "|E210|"),
              (QStringList{"|E210|0|25,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|25,00|0,00|",
                           "|E210|0|50,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|50,00|0,00|"}));
    EXPECT_EQ(linhasCom("Saldo credor de ICMS-ST de SP do período anterior (04/2026, gerado): 50,00"), 1)
        << linhas.join('\n').toStdString();
}

} // namespace
