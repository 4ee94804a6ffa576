// Block P: the P010 groups before the P200 groups, the contribution rate's
// decimals under the mask, the CNPJ finding and the empty block with data.

#include "contrib_support_test.h"

#include "sped/contrib/bloco_0.h"
#include "sped/contrib/bloco_p.h"

using namespace contrib;
using contribtest::Arquivo;
using contribtest::EsperaCampos;
using platform::Currency;
using platform::EncodeDate;

namespace {

// The prefix decides what is caught: "|P" takes the whole block, "|9900|P" its counters, and
// "|P100|" with the closing bar a single record.
QStringList ComPrefixo(const QList<QString>& ALinhas, const char* APrefixo) {
    QStringList r;
    for (const QString& l : ALinhas)
        if (l.startsWith(QLatin1String(APrefixo)))
            r.append(l);
    return r;
}

// Block P with data needs a 0145 in block 0.
TBloco_P* ComDadosE0145(Arquivo& A) {
    // The 0145 hangs on the last 0140, so the 0140 is built first. Without a 0145, saving a block
    // P that declares data raises an exception, as BlocoPComDadosSem0145Levanta shows.
    TBloco_0* b0 = A.sped.Bloco_0();
    b0->Registro0140New();
    TRegistro0145* r = b0->Registro0145New();
    r->COD_INC_TRIB = QStringLiteral("1");
    r->VL_REC_TOT = 100;
    TBloco_P* b = A.sped.Bloco_P();
    b->RegistroP001New()->IND_MOV = TIndMov::imComDados;
    return b;
}

} // namespace

// Builds the same records in both orders and expects the same file, so the order in the file comes
// from the writer and not from the calls.
TEST(ContribBlocoP, GruposP010AntesDosP200) {
    for (bool p200Primeiro : {false, true}) {
        SCOPED_TRACE(p200Primeiro);
        Arquivo a;
        TBloco_P* b = ComDadosE0145(a);
        // Kept in a lambda so that the same P200 group can be built either before or after the
        // P010 group.
        const auto p200 = [&] {
            TRegistroP200* r = b->RegistroP200New();
            r->PER_REF = QStringLiteral("032024");
            r->VL_TOT_CONT_APU = 15;
            r->VL_TOT_CONT_DEV = 15;
            r->COD_REC = QStringLiteral("298506");
            // Both P210 hang on the P200 just built; they can't be created before it.
            TRegistroP210* aj = b->RegistroP210New();
            aj->IND_AJ = QStringLiteral("0");
            aj->VL_AJ = 1;
            aj->COD_AJ = QStringLiteral("01");
            aj->DT_REF = EncodeDate(2024, 3, 31);
            // Only the indicator is set, to show the defaults: the amount comes out as 0,00 and
            // the texts and the date as blanks.
            b->RegistroP210New()->IND_AJ = QStringLiteral("1");
        };
        if (p200Primeiro)
            p200();
        b->RegistroP010New()->CNPJ = QStringLiteral("11222333000181");
        // P100 hangs on the P010 above, and the P110 and P199 below hang on this P100.
        TRegistroP100* r = b->RegistroP100New();
        r->DT_INI = EncodeDate(2024, 3, 1);
        r->DT_FIM = EncodeDate(2024, 3, 31);
        r->VL_REC_TOT_EST = 1000;
        r->COD_ATIV_ECON = QStringLiteral("47113020");
        r->VL_REC_ATIV_ESTAB = 1000;
        r->VL_BC_CONT = 1000;
        r->ALIQ_CONT = Currency::fromString("1.5");
        // 1000 x 1.5% = 15, the same 15 that the P200 carries as its total.
        r->VL_CONT_APU = 15;
        TRegistroP110* det = b->RegistroP110New();
        det->NUM_CAMPO = QStringLiteral("08");
        det->COD_DET = QStringLiteral("X1");
        det->DET_VALOR = Currency::fromString("2.5");
        TRegistroP199* proc = b->RegistroP199New();
        proc->NUM_PROC = QStringLiteral("123");
        proc->IND_PROC = QStringLiteral("1");
        if (!p200Primeiro)
            p200();
        const QList<QString> linhas = spedtest::Linhas(a.Grava());
        const QStringList p = ComPrefixo(linhas, "|P");
        // P001, P010, P100, P110, P199, P200, two P210 and P990: 9 lines, the number P990 must
        // show.
        ASSERT_EQ(p.size(), 9);
        EXPECT_EQ(p.at(0), "|P001|0|");
        EXPECT_EQ(p.at(1), "|P010|11222333000181|");
        EsperaCampos(p.at(2), {"P100", "01032024", "31032024", "1000,00", "47113020", "1000,00", "0,00", "1000,00",
                               "1,50", "15,00", "", ""});
        EsperaCampos(p.at(3), {"P110", "08", "X1", "2,50", ""});
        EsperaCampos(p.at(4), {"P199", "123", "1"});
        EsperaCampos(p.at(5), {"P200", "032024", "15,00", "0,00", "0,00", "15,00", "298506"});
        EsperaCampos(p.at(6), {"P210", "0", "1,00", "01", "", "", "31032024"});
        EsperaCampos(p.at(7), {"P210", "1", "0,00", "", "", "", ""});
        EXPECT_EQ(p.at(8), "|P990|9|");
        // The two P210 share one entry with the count 2.
        EXPECT_EQ(ComPrefixo(linhas, "|9900|P"),
                  QStringList({"|9900|P001|1|", "|9900|P010|1|", "|9900|P100|1|", "|9900|P110|1|", "|9900|P199|1|",
                               "|9900|P200|1|", "|9900|P210|2|", "|9900|P990|1|"}));
    }
}

// ALIQ_CONT: 4 decimals under "#", the mask's own decimals otherwise.
TEST(ContribBlocoP, AliquotaDaContribuicaoSegueAMascara) {
    // The expected texts for one mask: an amount never assigned, the rate 1.5 and the contribution
    // of 15.
    struct Caso {
        const char* mascara;
        const char* zero;
        const char* aliquota;
        const char* valor;
    };
    // "#" writes the digits without a separator.
    for (const Caso& c : {Caso{"#", "000", "15000", "1500"}, Caso{"#0.00", "0,00", "1,50", "15,00"}}) {
        // Under "#" the rate 1.5 has four decimals, 1,5000, and is written as 15000. The 15 has
        // two, 15,00, and is written as 1500. An unassigned amount gives 000.
        SCOPED_TRACE(c.mascara);
        Arquivo a;
        a.sped.SetCurMascara(QString::fromLatin1(c.mascara));
        TBloco_P* b = ComDadosE0145(a);
        b->RegistroP010New()->CNPJ = QStringLiteral("11222333000181");
        TRegistroP100* r = b->RegistroP100New();
        r->ALIQ_CONT = Currency::fromString("1.5");
        r->VL_CONT_APU = 15;
        const QStringList p = ComPrefixo(spedtest::Linhas(a.Grava()), "|P100|");
        ASSERT_EQ(p.size(), 1);
        // The dates and the activity code are blank under both masks, since a mask only shapes
        // numbers.
        EsperaCampos(p.at(0), {"P100", "", "", c.zero, "", c.zero, c.zero, c.zero, c.aliquota, c.valor, "", ""});
    }
}

TEST(ContribBlocoP, ComDadosSemRegistrosEAchadoDoCnpj) {
    // M200 and M600 have no equivalent here: a block P declared with data but given no P010 has
    // just its opening and closing lines.
    Arquivo vazio;
    ComDadosE0145(vazio);
    EXPECT_EQ(ComPrefixo(spedtest::Linhas(vazio.Grava()), "|P"), QStringList({"|P001|0|", "|P990|2|"}));

    Arquivo a;
    QStringList achados;
    // The callback writes to the local list, which therefore has to live until the save has run.
    a.sped.SetOnError([&](const QString& m) { achados.append(m); });
    // The number used in the other tests ends in 81; with 00 the check digits don't match. That is
    // a finding and not an exception, so the line is still written with the number as given.
    ComDadosE0145(a)->RegistroP010New()->CNPJ = QStringLiteral("11222333000100");
    EXPECT_EQ(ComPrefixo(spedtest::Linhas(a.Grava()), "|P"),
              QStringList({"|P001|0|", "|P010|11222333000100|", "|P990|3|"}));
    // Filtered by the record's mark, because the sparse block 0 may report findings of its own.
    EXPECT_EQ(achados.filter("P-010"),
              QStringList({"(P-010) ESTABELECIMENTO: O CNPJ \"11222333000100\" digitado é inválido!"}));
}

// P100 needs a P010, P210 needs a P200 and P110 needs a P100. Each builder looks at its direct
// parent.
TEST(ContribBlocoP, ConstrutoresSemPaiFalham) {
    Arquivo a;
    TBloco_P* b = a.sped.Bloco_P();
    EXPECT_EQ(contribtest::MensagemDe([&] { b->RegistroP100New(); }), "List index out of bounds (-1)");
    EXPECT_EQ(contribtest::MensagemDe([&] { b->RegistroP210New(); }), "List index out of bounds (-1)");
    // With a P010 in place P110 still fails, because there is no P100 under it, and the failed
    // call must not create one.
    b->RegistroP010New();
    EXPECT_EQ(contribtest::MensagemDe([&] { b->RegistroP110New(); }), "List index out of bounds (-1)");
    EXPECT_EQ(b->RegistroP001()->RegistroP010.Items(0)->RegistroP100.Count(), 0);
}
