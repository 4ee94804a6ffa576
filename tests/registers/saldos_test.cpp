// The balances one month leaves to the next (sped_saldos): a period's rows
// written and read back, an entered row kept over the generated one of its
// key, a period generated again replacing its generated rows, the entered
// rows inserted, changed and deleted, and the checks of a row.

#include "cadastroteste.h"

#include "platform/errors.h"
#include "registers/saldos.h"

using namespace registers;
using platform::Currency;

namespace {

// The store and period stay unset here: SubstituiGerados supplies them from its own arguments, and
// a test that calls Insere must set them itself. The balance comes before the origin and the
// earned amount last, so saldo("1500", "", "", 48.64, 202602, "101", 63.84) means 48.64 left of a
// credit of 63.84.
TSaldoPeriodo saldo(const char* registro, const char* campo, const char* uf, double valor, int origem = 0,
                    const char* credito = "", double apurado = 0) {
    TSaldoPeriodo s;
    s.Registro = QString::fromLatin1(registro);
    s.Campo = QString::fromLatin1(campo);
    s.UF = QString::fromLatin1(uf);
    s.Saldo = Currency(valor);
    s.PeriodoOrigem = origem;
    s.CodCredito = QString::fromLatin1(credito);
    s.ValorApurado = Currency(apurado);
    return s;
}

// A row as "period|register|field|UF|origin|code|apurado|balance|G or I".
QString texto(const TSaldoPeriodo& s) {
    // Loja and Id are left out of the text, so a test that cares about them checks them
    // separately. An empty UF or credit code leaves an empty field, as in
    // "202603|E110|VL_SLD_CREDOR_TRANSPORTAR||0||0.00|510.00|G".
    return QStringList{QString::number(s.Periodo),
                       s.Registro,
                       s.Campo,
                       s.UF,
                       QString::number(s.PeriodoOrigem),
                       s.CodCredito,
                       QString::number(s.ValorApurado.toDouble(), 'f', 2),
                       QString::number(s.Saldo.toDouble(), 'f', 2),
                       s.Informado ? QStringLiteral("I") : QStringLiteral("G")}
        .join(QLatin1Char('|'));
}

// Keeps the order of the list, so comparing the result also checks how the rows were sorted.
QStringList textos(const QList<TSaldoPeriodo>& l) {
    QStringList r;
    for (const TSaldoPeriodo& s : l)
        r << texto(s);
    return r;
}

class Saldos : public cadastroteste::Cadastro {
protected:
    // The base class is constructed before this member, so its banco is already there when the
    // initializer asks for the connection.
    TSaldosPeriodo saldos{banco.db()};
};

// The rows go in unsorted, with a lower-case UF and without the field name where the register has
// a single one; what comes back shows the sorting and the completion done on the way.
TEST_F(Saldos, PeriodoGravadoELidoDeVolta) {
    // March of store 1, both files, and a row of store 2 and one of April
    saldos.SubstituiGerados(1, 202603, TArquivoSaldo::IcmsIpi,
                            {saldo("E310", "VL_SLD_CRED_TRANSPORTAR_FCP", "go", 7), saldo("E110", "", "", 510),
                             saldo("E210", "", "SP", 12.34), saldo("E310", "VL_SLD_CRED_TRANSPORTAR_DIFAL", "GO", 35)});
    // Same store and month as the call above but the other file: the four ICMS/IPI rows must
    // survive this replacement.
    saldos.SubstituiGerados(
        1, 202603, TArquivoSaldo::Contribuicoes,
        {saldo("1100", "", "", 13.86, 202603, "101", 13.86), saldo("1500", "", "", 48.64, 202602, "101", 63.84)});
    saldos.SubstituiGerados(2, 202603, TArquivoSaldo::IcmsIpi, {saldo("E110", "", "", 1)});
    saldos.SubstituiGerados(1, 202604, TArquivoSaldo::IcmsIpi, {saldo("E110", "", "", 474)});

    // Rows come back by register, then field, so DIFAL precedes FCP although FCP was given first.
    // The empty field of E110 and E210 has become the register's own field name, and "go" has
    // become "GO".
    EXPECT_EQ(textos(saldos.Le(1, 202603, TArquivoSaldo::IcmsIpi)),
              (QStringList{"202603|E110|VL_SLD_CREDOR_TRANSPORTAR||0||0.00|510.00|G",
                           "202603|E210|VL_SLD_CRED_ST_TRANSPORTAR|SP|0||0.00|12.34|G",
                           "202603|E310|VL_SLD_CRED_TRANSPORTAR_DIFAL|GO|0||0.00|35.00|G",
                           "202603|E310|VL_SLD_CRED_TRANSPORTAR_FCP|GO|0||0.00|7.00|G"}));
    EXPECT_EQ(textos(saldos.Le(1, 202603, TArquivoSaldo::Contribuicoes)),
              (QStringList{"202603|1100|SLD_CRED_FIM||202603|101|13.86|13.86|G",
                           "202603|1500|SLD_CRED_FIM||202602|101|63.84|48.64|G"}));
    // A month with nothing stored gives an empty list, not an error.
    EXPECT_TRUE(saldos.Le(1, 202602, TArquivoSaldo::IcmsIpi).isEmpty());
    // the store's list: the latest month first, EFD ICMS/IPI before EFD-Contribuições
    const QList<TSaldoPeriodo> lista = saldos.Lista(1);
    // Four ICMS/IPI and two contribution rows of March plus one of April; the row of store 2 must
    // not appear.
    ASSERT_EQ(lista.size(), 7);
    EXPECT_EQ(texto(lista[0]), "202604|E110|VL_SLD_CREDOR_TRANSPORTAR||0||0.00|474.00|G");
    EXPECT_EQ(lista[1].Registro, "E110");
    // Index 0 is April and 1 to 4 are March's ICMS/IPI rows, so the contribution rows begin at 5.
    EXPECT_EQ(lista[5].Registro, "1100");
    EXPECT_EQ(lista[6].Registro, "1500");
    for (const TSaldoPeriodo& s : lista)
        EXPECT_EQ(s.Loja, 1);
    // Counts the whole table: the seven rows of store 1 and the one of store 2.
    EXPECT_EQ(conta("sped_saldos"), 8);
}

// An entered balance stays over the generated one of its key; generating
// the month again replaces only its generated rows of that file.
TEST_F(Saldos, InformadoFicaEGeracaoNovaSubstituiGerados) {
    TSaldoPeriodo aberto = saldo("E110", "", "", 600);
    aberto.Loja = 1;
    aberto.Periodo = 202603;
    // Nothing here marks the row as entered; going in through Insere is what makes it read back as
    // "I" below.
    const int id = saldos.Insere(aberto);
    EXPECT_GT(id, 0);
    saldos.SubstituiGerados(1, 202603, TArquivoSaldo::Contribuicoes, {saldo("1100", "", "", 5, 202603, "101", 5)});
    // The generated 510.00 has the key of the entered 600.00 and must give way to it, while the SP
    // row has a free key and is stored.
    saldos.SubstituiGerados(1, 202603, TArquivoSaldo::IcmsIpi,
                            {saldo("E110", "", "", 510), saldo("E210", "", "SP", 10)});
    EXPECT_EQ(textos(saldos.Le(1, 202603, TArquivoSaldo::IcmsIpi)),
              (QStringList{"202603|E110|VL_SLD_CREDOR_TRANSPORTAR||0||0.00|600.00|I",
                           "202603|E210|VL_SLD_CRED_ST_TRANSPORTAR|SP|0||0.00|10.00|G"}));
    // The same Id shows that the entered row was left in place, not deleted and written again.
    EXPECT_EQ(saldos.Le(1, 202603, TArquivoSaldo::IcmsIpi).first().Id, id);

    // generated again: SP is gone, RJ is new, the entered row and the other file stay
    saldos.SubstituiGerados(1, 202603, TArquivoSaldo::IcmsIpi,
                            {saldo("E110", "", "", 480), saldo("E210", "", "RJ", 5)});
    EXPECT_EQ(textos(saldos.Le(1, 202603, TArquivoSaldo::IcmsIpi)),
              (QStringList{"202603|E110|VL_SLD_CREDOR_TRANSPORTAR||0||0.00|600.00|I",
                           "202603|E210|VL_SLD_CRED_ST_TRANSPORTAR|RJ|0||0.00|5.00|G"}));
    EXPECT_EQ(textos(saldos.Le(1, 202603, TArquivoSaldo::Contribuicoes)),
              QStringList{"202603|1100|SLD_CRED_FIM||202603|101|5.00|5.00|G"});

    // a refused row stores nothing of the set
    EXPECT_THROW(saldos.SubstituiGerados(1, 202603, TArquivoSaldo::IcmsIpi,
                                         {saldo("E210", "", "SP", 1), saldo("1100", "", "", 1, 202603, "101", 1)}),
                 platform::Exception);
    // The 1100 row belongs to the other file, so the call fails. Finding two rows with RJ still
    // there proves both halves undone: the valid SP row was not added and the old generated row
    // was not lost.
    EXPECT_EQ(textos(saldos.Le(1, 202603, TArquivoSaldo::IcmsIpi)).size(), 2);
    EXPECT_EQ(saldos.Le(1, 202603, TArquivoSaldo::IcmsIpi)[1].UF, "RJ");
}

// The window's operations: an entered row over a generated one takes its
// place, a second entered row of a key is refused, a change makes a row
// entered, and only the store's entered rows are deleted.
TEST_F(Saldos, InformadosInseridosAlteradosEExcluidos) {
    saldos.SubstituiGerados(1, 202603, TArquivoSaldo::IcmsIpi,
                            {saldo("E110", "", "", 510), saldo("E210", "", "SP", 10)});
    const QList<TSaldoPeriodo> gerados = saldos.Le(1, 202603, TArquivoSaldo::IcmsIpi);
    // The lower-case "sp" must still match the stored key "SP"; otherwise a second row would
    // appear and the Id returned would be a new one.
    TSaldoPeriodo novo = saldo("E210", "", "sp", 12);
    novo.Loja = 1;
    novo.Periodo = 202603;
    EXPECT_EQ(saldos.Insere(novo), gerados[1].Id);
    try {
        // The first call turned the generated row into an entered one, so the same key now meets
        // an entered row and is refused.
        saldos.Insere(novo);
        ADD_FAILURE() << "entered twice";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), "O saldo E210 VL_SLD_CRED_ST_TRANSPORTAR de SP do período 03/2026 já foi informado: "
                               "altere-o na lista dos saldos.");
    }
    // A copy of the stored row, so it carries the Id by which Altera finds what to change.
    TSaldoPeriodo corrigido = gerados[0];
    corrigido.Saldo = Currency(505.5);
    saldos.Altera(corrigido);
    EXPECT_EQ(textos(saldos.Le(1, 202603, TArquivoSaldo::IcmsIpi)),
              (QStringList{"202603|E110|VL_SLD_CREDOR_TRANSPORTAR||0||0.00|505.50|I",
                           "202603|E210|VL_SLD_CRED_ST_TRANSPORTAR|SP|0||0.00|12.00|I"}));
    // a change to the key of another row is refused
    corrigido.Registro = "E210";
    // The copy still holds the field name of E110. Clearing it leaves the clash with the stored
    // E210 row of SP as the reason for the refusal, and not a field that doesn't fit the register.
    corrigido.Campo.clear();
    corrigido.UF = "SP";
    EXPECT_THROW(saldos.Altera(corrigido), platform::Exception);

    // Both stored rows are entered by now, so this generation removes nothing and adds RJ, which
    // sorts between E110 and SP.
    saldos.SubstituiGerados(1, 202603, TArquivoSaldo::IcmsIpi, {saldo("E210", "", "RJ", 3)});
    const QList<TSaldoPeriodo> agora = saldos.Lista(1);
    ASSERT_EQ(agora.size(), 3);
    EXPECT_EQ(agora[1].UF, "RJ");
    // Exclui answers false when it deletes nothing, without throwing. The two refusals come first
    // so that the final count of 2 accounts for a single deletion.
    EXPECT_FALSE(saldos.Exclui(agora[1].Id, 1)); // generated
    EXPECT_FALSE(saldos.Exclui(agora[0].Id, 2)); // another store's
    EXPECT_TRUE(saldos.Exclui(agora[0].Id, 1));
    EXPECT_EQ(saldos.Lista(1).size(), 2);
}

// Valida returns the message of the fault it finds, or an empty string for a good row, so it needs
// no database and this test uses no fixture.
TEST(SaldosValida, CadaFalhaComSuaMensagem) {
    struct Caso {
        TSaldoPeriodo saldo;
        const char* mensagem;
    };
    // Completes a row with a valid store and period by default, so that each bad case departs from
    // a good row in the one point its message names.
    const auto com = [](TSaldoPeriodo s, int loja = 1, int periodo = 202603) {
        s.Loja = loja;
        s.Periodo = periodo;
        return s;
    };
    // The first two rows are good: E110 may omit its field because it has just one, and a credit
    // of 12 from 202512 may have 10 left in 202603. E310 has two possible fields, so there the
    // omission is a fault. Month 13 in 202613 and a balance of 13 over a credit of 12 are the
    // range cases.
    const Caso casos[] = {
        {com(saldo("E110", "", "", 10)), ""},
        {com(saldo("1100", "", "", 10, 202512, "101", 12)), ""},
        {com(saldo("E111", "", "", 10)), "Registro \"E111\" desconhecido: os saldos são dos registros E110, E210 e "
                                         "E310 (EFD ICMS/IPI), 1100 e 1500 (EFD-Contribuições)."},
        {com(saldo("E310", "", "GO", 10)),
         "O saldo do registro E310 é o campo VL_SLD_CRED_TRANSPORTAR_DIFAL ou o campo VL_SLD_CRED_TRANSPORTAR_FCP."},
        {com(saldo("E110", "SALDO", "", 10)), "O saldo do registro E110 é o campo VL_SLD_CREDOR_TRANSPORTAR."},
        {com(saldo("E110", "", "", 10), 0), "Escolha a loja do saldo."},
        {com(saldo("E110", "", "", 10), 1, 202613), "Informe o período do saldo (mês e ano)."},
        {com(saldo("E210", "", "XX", 10)), "Informe a UF do saldo do registro E210 (a sigla de um estado)."},
        {com(saldo("E210", "", "EX", 10)), "Informe a UF do saldo do registro E210 (a sigla de um estado)."},
        {com(saldo("1500", "", "", 1, 0, "101", 1)), "Informe o período de apuração do crédito (mês e ano de origem)."},
        {com(saldo("1500", "", "", 1, 202604, "101", 1)),
         "O período de origem do crédito (04/2026) não pode ser posterior ao período do saldo (03/2026)."},
        {com(saldo("1500", "", "", 1, 202603, "1A1", 1)),
         "Informe o código do crédito, de três dígitos (101, por exemplo)."},
        {com(saldo("1100", "", "", 13, 202603, "101", 12)),
         "O saldo do crédito (13.00) não pode ser maior que o crédito apurado (12.00)."},
        {com(saldo("E110", "", "", -1)), "O saldo não pode ser negativo."},
    };
    for (const Caso& c : casos) {
        // All cases share one assertion, so the trace is what tells which of them failed.
        SCOPED_TRACE(c.mensagem);
        EXPECT_EQ(TSaldosPeriodo::Valida(c.saldo), QString::fromUtf8(c.mensagem));
    }
    // January must step back to December of the year before; plain subtraction would give 202600.
    // A period is year times 100 plus month, so 2026 and 3 make 202603.
    EXPECT_EQ(PeriodoAnterior(202601), 202512);
    EXPECT_EQ(PeriodoDoMes(QDate(2026, 3, 31)), 202603);
    EXPECT_EQ(TextoPeriodo(202603), "03/2026");
}

} // namespace
