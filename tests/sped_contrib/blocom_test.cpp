// Block M: the single M200 and M600, the layouts of M210/M610 by version,
// the cooperative's M211/M611, M350, the counters and 9900 entries, the
// builders' parent rule, the COD_AJ table, and a whole file of the
// consolidated regime against its golden copy.

#include "contrib_support_test.h"

#include <QDir>
#include <QFile>

#include <functional>

using namespace contrib;
using contribtest::Arquivo;
using contribtest::EsperaCampos;
using contribtest::Golden;
using contribtest::MensagemDe;
using platform::Currency;

namespace {

// Keeps file order, so the tests below can address a line by its position in the block. The 9900
// counters of block M start with "|9900" and don't match, which is why they have their own filter.
QStringList LinhasM(const QList<QString>& ALinhas) {
    QStringList r;
    for (const QString& l : ALinhas)
        if (l.startsWith(QLatin1String("|M")))
            r.append(l);
    return r;
}

// Same filter for the counters in block 9. The order of the entries is kept, because the tests
// compare the whole list and so check the order as well as the counts.
QStringList Entradas9900M(const QList<QString>& ALinhas) {
    QStringList r;
    for (const QString& l : ALinhas)
        if (l.startsWith(QLatin1String("|9900|M")))
            r.append(l);
    return r;
}

// M001 starts out as "no data", so a test that wants M records in its file has to switch the
// indicator before saving. The block returned is the one inside A.sped, and whatever is built on
// it goes into A's next save.
TBloco_M* ComDados(Arquivo& A) {
    TBloco_M* b = A.sped.Bloco_M();
    b->RegistroM001New()->IND_MOV = TIndMov::imComDados;
    return b;
}

// The calculation of the consolidated regime: a base of 10000.00 at the
// cumulative rates (0.65% and 3%) and 2000.00 of single-phase receipts (CST 04).
void PreencheConsolidado(TBloco_M* ABloco) {
    // The builders hang a child on the parent built last, so the order of the calls matters: M400
    // has to exist before M410, and M800 before M810. M200 is held once under M001, not in a list.
    TRegistroM200* m200 = ABloco->RegistroM200New();
    // 10000.00 x 0.65% = 65.00. All of it is cumulative, so the total, the amount to pay and the
    // final total are equal, and the seven non-cumulative amounts before them stay at 0,00.
    m200->VL_TOT_CONT_CUM_PER = 65;
    m200->VL_CONT_CUM_REC = 65;
    m200->VL_TOT_CONT_REC = 65;
    TRegistroM205* m205 = ABloco->RegistroM205New();
    m205->NUM_CAMPO = QStringLiteral("12");
    m205->COD_REC = QStringLiteral("810902");
    m205->VL_DEBITO = 65;
    TRegistroM210* m210 = ABloco->RegistroM210New();
    m210->COD_CONT = TCodCont::ccAcumAliqBasica;
    m210->VL_REC_BRT = 10000;
    m210->VL_BC_CONT = 10000;
    // No additions or reductions are assigned, so the adjusted base equals the original one: 10000
    // + 0 - 0.
    m210->VL_BC_CONT_AJUS = 10000;
    m210->ALIQ_PIS = 0.65;
    // A zero that was assigned is not the same as a value never assigned: this one is written as
    // "0,000", while the quantity rate, left alone here, comes out blank.
    m210->QUANT_BC_PIS = 0.0;
    m210->VL_CONT_APUR = 65;
    // Assigned for the same reason: the expected line has "0,00" in both deferral fields, and
    // M210EM610PorVersao shows them blank when nobody sets them.
    m210->VL_CONT_DIFER = 0.0;
    m210->VL_CONT_DIFER_ANT = 0.0;
    m210->VL_CONT_PER = 65;
    // The single-phase receipts carry no contribution, only their total. M410 splits that total by
    // nature of receipt, so its 2000 has to add up to the 2000 of the M400.
    TRegistroM400* m400 = ABloco->RegistroM400New();
    m400->CST_PIS = TCstPis::stpisMonofaticaAliquotaZero;
    m400->VL_TOT_REC = 2000;
    TRegistroM410* m410 = ABloco->RegistroM410New();
    m410->NAT_REC = QStringLiteral("403");
    m410->VL_REC = 2000;

    // The COFINS half mirrors the PIS half record by record. With the same base, 10000.00 x 3% =
    // 300.00.
    TRegistroM600* m600 = ABloco->RegistroM600New();
    m600->VL_TOT_CONT_CUM_PER = 300;
    m600->VL_CONT_CUM_REC = 300;
    m600->VL_TOT_CONT_REC = 300;
    TRegistroM605* m605 = ABloco->RegistroM605New();
    m605->NUM_CAMPO = QStringLiteral("12");
    m605->COD_REC = QStringLiteral("217201");
    m605->VL_DEBITO = 300;
    TRegistroM610* m610 = ABloco->RegistroM610New();
    m610->COD_CONT = TCodCont::ccAcumAliqBasica;
    m610->VL_REC_BRT = 10000;
    m610->VL_BC_CONT = 10000;
    m610->VL_BC_CONT_AJUS = 10000;
    m610->ALIQ_COFINS = 3.0;
    m610->QUANT_BC_COFINS = 0.0;
    m610->VL_CONT_APUR = 300;
    m610->VL_CONT_DIFER = 0.0;
    m610->VL_CONT_DIFER_ANT = 0.0;
    m610->VL_CONT_PER = 300;
    // M800 and M810 repeat the 2000.00 of M400 and M410, this time under the COFINS CST.
    TRegistroM800* m800 = ABloco->RegistroM800New();
    m800->CST_COFINS = TCstCofins::stcofinsMonofaticaAliquotaZero;
    m800->VL_TOT_REC = 2000;
    TRegistroM810* m810 = ABloco->RegistroM810New();
    m810->NAT_REC = QStringLiteral("403");
    m810->VL_REC = 2000;
}

// The twelve amounts that follow the record name in M200 and in M600 when nothing has been filled
// in.
const QStringList Doze = {"0,00", "0,00", "0,00", "0,00", "0,00", "0,00",
                          "0,00", "0,00", "0,00", "0,00", "0,00", "0,00"};

} // namespace

// Only the indicator of M001 is set. M200 and M600 must appear even though their builders were
// never called, with zeros rather than blanks.
TEST(ContribBlocoM, ComDadosENadaAdicionadoEscreveM200EM600) {
    Arquivo a;
    ComDados(a);
    const QList<QString> linhas = spedtest::Linhas(a.Grava());
    const QStringList m = LinhasM(linhas);
    ASSERT_EQ(m.size(), 4);
    EXPECT_EQ(m.at(0), "|M001|0|");
    EsperaCampos(m.at(1), QStringList{"M200"} + Doze);
    EsperaCampos(m.at(2), QStringList{"M600"} + Doze);
    // M990 counts itself: M001, M200, M600 and M990 make 4.
    EXPECT_EQ(m.at(3), "|M990|4|");
    EXPECT_EQ(Entradas9900M(linhas), QStringList({"|9900|M001|1|", "|9900|M200|1|", "|9900|M600|1|", "|9900|M990|1|"}));
}

// Each record is built once, so every line can be checked by its position: the PIS records come
// first, then the COFINS ones in the same order.
TEST(ContribBlocoM, RegimeConsolidado) {
    Arquivo a;
    PreencheConsolidado(ComDados(a));
    const QList<QString> linhas = spedtest::Linhas(a.Grava());
    const QStringList m = LinhasM(linhas);
    ASSERT_EQ(m.size(), 12);
    EXPECT_EQ(m.at(0), "|M001|0|");
    EXPECT_EQ(m.at(1), "|M200|0,00|0,00|0,00|0,00|0,00|0,00|0,00|65,00|0,00|0,00|65,00|65,00|");
    EXPECT_EQ(m.at(2), "|M205|12|810902|65,00|");
    // The number of decimals depends on the field: two for amounts, four for the rate (0.65 gives
    // 0,6500) and three for the quantity.
    EsperaCampos(m.at(3), {"M210", "51", "10000,00", "10000,00", "0,00", "0,00", "10000,00", "0,6500", "0,000", "",
                           "65,00", "0,00", "0,00", "0,00", "0,00", "65,00"});
    EXPECT_EQ(m.at(4), "|M400|04|2000,00|||");
    EXPECT_EQ(m.at(5), "|M410|403|2000,00|||");
    EXPECT_EQ(m.at(6), "|M600|0,00|0,00|0,00|0,00|0,00|0,00|0,00|300,00|0,00|0,00|300,00|300,00|");
    EXPECT_EQ(m.at(7), "|M605|12|217201|300,00|");
    EsperaCampos(m.at(8), {"M610", "51", "10000,00", "10000,00", "0,00", "0,00", "10000,00", "3,0000", "0,000", "",
                           "300,00", "0,00", "0,00", "0,00", "0,00", "300,00"});
    EXPECT_EQ(m.at(9), "|M800|04|2000,00|||");
    EXPECT_EQ(m.at(10), "|M810|403|2000,00|||");
    // M001, five PIS records, five COFINS records and M990 itself: 1 + 5 + 5 + 1 = 12.
    EXPECT_EQ(m.at(11), "|M990|12|");
    EXPECT_EQ(Entradas9900M(linhas), QStringList({"|9900|M001|1|", "|9900|M200|1|", "|9900|M205|1|", "|9900|M210|1|",
                                                  "|9900|M400|1|", "|9900|M410|1|", "|9900|M600|1|", "|9900|M605|1|",
                                                  "|9900|M610|1|", "|9900|M800|1|", "|9900|M810|1|", "|9900|M990|1|"}));
}

// Before 3.1.0 M210 and M610 leave out the three base adjustment fields.
TEST(ContribBlocoM, M210EM610PorVersao) {
    // The field count includes the record name: 13 in the older layout, and 13 + 3 = 16 from 3.1.0
    // on.
    struct Caso {
        TCodVer versao;
        int campos;
    };
    for (const Caso& c : {Caso{TCodVer::vlVersao202, 13}, Caso{TCodVer::vlVersao310, 16}}) {
        SCOPED_TRACE(c.campos);
        Arquivo a(2024, 3, c.versao);
        TBloco_M* b = ComDados(a);
        TRegistroM210* m210 = b->RegistroM210New();
        m210->VL_REC_BRT = 100;
        // A marker value: 7,00 has to show up in the newer layout and vanish from the older one,
        // which proves that the right fields were left out and not merely three of them.
        m210->VL_BC_CONT_AJUS = 7;
        m210->VL_CONT_PER = 1;
        b->RegistroM610New()->VL_REC_BRT = 100;
        const QStringList m = LinhasM(spedtest::Linhas(a.Grava()));
        // M001, M200, M210, M600, M610 and M990. This puts M210 at index 2 and M610 at index 4.
        ASSERT_EQ(m.size(), 6);
        // Rate, quantity and quantity rate were never assigned, so both layouts write them blank,
        // as they do the two deferral fields. The plain amounts are written as 0,00.
        if (c.campos == 13)
            EsperaCampos(m.at(2), {"M210", "01", "100,00", "0,00", "", "", "", "0,00", "0,00", "0,00", "", "", "1,00"});
        else
            EsperaCampos(m.at(2), {"M210", "01", "100,00", "0,00", "0,00", "0,00", "7,00", "", "", "", "0,00", "0,00",
                                   "0,00", "", "", "1,00"});
        // A line opens and closes with a bar, so it has one bar more than it has fields: 17 bars
        // mean 16 fields.
        EXPECT_EQ(m.at(4).count(u'|') - 1, c.campos) << m.at(4).toStdString();
    }
}

// M211 and M611 follow every M210 and M610 of a cooperative only (its SCP excluded).
TEST(ContribBlocoM, CooperativaEscreveM211EM611) {
    struct Caso {
        TIndNatPJ natureza;
        bool cooperativa;
    };
    for (const Caso& c :
         {Caso{TIndNatPJ::indNatPJSocCooperativa, true}, Caso{TIndNatPJ::indNatPJSocCooperativaSCP, false}}) {
        SCOPED_TRACE(c.cooperativa);
        Arquivo a;
        // The legal nature in record 0000 of block 0 is what decides whether block M writes M211
        // and M611, so it has to be set before the save.
        a.sped.Bloco_0()->Registro0000New()->IND_NAT_PJ = c.natureza;
        TBloco_M* b = ComDados(a);
        // Only the first M210 gets an M211 from the test. The second M210 and the M610 get none,
        // so the lines found below them in the cooperative's file are supplied by the writer.
        b->RegistroM210New();
        b->RegistroM211New()->IND_TIP_COOP = TIndTipCoop::itcOutras;
        b->RegistroM210New();
        b->RegistroM610New();
        const QList<QString> linhas = spedtest::Linhas(a.Grava());
        QStringList regs;
        // The text before the first bar is section 0 and empty, so section 1 is the record name.
        for (const QString& l : LinhasM(linhas))
            regs.append(l.section(u'|', 1, 1));
        if (c.cooperativa) {
            EXPECT_EQ(regs,
                      QStringList({"M001", "M200", "M210", "M211", "M210", "M211", "M600", "M610", "M611", "M990"}));
            const QStringList m = LinhasM(linhas);
            // The M211 built by the test keeps its type, 99. The one at index 5 was never built
            // and shows the default type, 01.
            EXPECT_EQ(m.at(3), "|M211|99|0,00|0,00|0,00|0,00|");
            EXPECT_EQ(m.at(5), "|M211|01|0,00|0,00|0,00|0,00|");
            // The counter includes the supplied record: one M211 built plus one written by default
            // gives 2.
            EXPECT_TRUE(linhas.contains("|9900|M211|2|"));
            EXPECT_TRUE(linhas.contains("|9900|M611|1|"));
        } else {
            // Here the M211 that was built is left out as well: the legal nature decides, not the
            // presence of the record.
            EXPECT_EQ(regs, QStringList({"M001", "M200", "M210", "M210", "M600", "M610", "M990"}));
        }
    }
}

// M350 is built in all three cases. A payroll of zero or below keeps it out of the lines and out
// of the counters.
TEST(ContribBlocoM, M350SoComFolhaAcimaDeZero) {
    struct Caso {
        const char* folha;
        bool escrito;
    };
    for (const Caso& c : {Caso{"0", false}, Caso{"-1", false}, Caso{"1000", true}}) {
        SCOPED_TRACE(c.folha);
        Arquivo a;
        TRegistroM350* m350 = ComDados(a)->RegistroM350New();
        m350->VL_TOT_FOL = Currency::fromString(c.folha);
        m350->ALIQ_PIS_FOL = 1;
        m350->VL_TOT_CONT_FOL = 10;
        const QList<QString> linhas = spedtest::Linhas(a.Grava());
        // The two 0,00 fields are amounts the test doesn't assign. The whole line is compared, so
        // the case with a payroll also checks the format.
        EXPECT_EQ(linhas.contains("|M350|1000,00|0,00|0,00|1,00|10,00|"), c.escrito);
        EXPECT_EQ(linhas.contains("|9900|M350|1|"), c.escrito);
        // With the record the block has M001, M200, M350, M600 and M990, so 5 lines; without it,
        // 4.
        EXPECT_EQ(linhas.contains(c.escrito ? "|M990|5|" : "|M990|4|"), true);
    }
}

// The credit groups: optional numbers, the children's counters summed over
// their parents, the COFINS side in the same pattern.
TEST(ContribBlocoM, CreditosEContadoresDosFilhos) {
    Arquivo a;
    TBloco_M* b = ComDados(a);
    // Two parents with two children each. A counter that started again at every parent would end
    // at 2 for M105 instead of 4.
    for (int n = 0; n < 2; ++n) {
        TRegistroM100* m100 = b->RegistroM100New();
        m100->COD_CRED = QStringLiteral("101");
        m100->VL_BC_PIS = 1000.0;
        m100->ALIQ_PIS = 1.65;
        m100->QUANT_BC_PIS = 2.5;
        m100->VL_CRED = Currency::fromString("16.5");
        m100->IND_DESC_CRED = TIndDescCred::idcParcial;
        for (int k = 0; k < 2; ++k) {
            TRegistroM105* m105 = b->RegistroM105New();
            // bccVazio must come out as a blank field, so the two M105 of a parent differ only
            // there.
            m105->NAT_BC_CRED = k == 0 ? TNatBcCred::bccAqBensRevenda : TNatBcCred::bccVazio;
            // The same kind of quantity has three decimals in M105 (1,500) but two in M100 (2,50),
            // so the two formats can't be shared.
            m105->QUANT_BC_PIS = 1.5;
        }
    }
    // Built after the loop, so it hangs on the second M100 and is written after that parent's M105
    // lines, at index 7.
    TRegistroM110* m110 = b->RegistroM110New();
    m110->IND_AJ = TIndAJ::indAjAcressimo;
    m110->COD_AJ = TCodAj::codAjEstorno;
    // stpisNenhum is another member whose field stays blank. M115 hangs on the M110 just built.
    b->RegistroM115New()->CST_PIS = TCstPis::stpisNenhum;
    TRegistroM500* m500 = b->RegistroM500New();
    // Only the deferred credit is set, so the expected M500 shows the defaults of all the others:
    // blanks for the optional numbers and 0,00 for the amounts.
    m500->VL_CRED_DIFER = 3;
    b->RegistroM505New()->CST_COFINS = TCstCofins::stcofinsOperCredExcRecTribMercInt;
    TRegistroM700* m700 = b->RegistroM700New();
    m700->NAT_CRED_DESC = TNatCredDesc::ncdPresAgroindustria;
    m700->PER_APUR = QStringLiteral("022024");

    const QList<QString> linhas = spedtest::Linhas(a.Grava());
    const QStringList m = LinhasM(linhas);
    // M001, two groups of M100 with two M105 (6 lines), M110, M115, M200, M500, M505, M600, M700
    // and M990: 15 lines.
    ASSERT_EQ(m.size(), 15);
    EsperaCampos(m.at(1), {"M100", "101", "0", "1000,00", "1,6500", "2,50", "", "16,50", "0,00", "0,00", "0,00", "0,00",
                           "1", "", "0,00"});
    EsperaCampos(m.at(2), {"M105", "01", "01", "", "", "", "", "", "1,500", ""});
    EsperaCampos(m.at(3), {"M105", "", "01", "", "", "", "", "", "1,500", ""});
    EXPECT_TRUE(m.at(4).startsWith("|M100|101|"));
    EXPECT_EQ(m.at(7), "|M110|1|0,00|06||||");
    EXPECT_EQ(m.at(8), "|M115|0,00||0,00|0,00|||||");
    // Only the start of the line is checked. The point is that M200 closes the PIS credits here,
    // at index 9.
    EXPECT_EQ(m.at(9).left(7), "|M200|0");
    EsperaCampos(m.at(10), {"M500", "", "0", "", "", "", "", "0,00", "0,00", "0,00", "3,00", "0,00", "0", "", "0,00"});
    EXPECT_EQ(m.at(11), "|M505||50||||||||");
    EXPECT_EQ(m.at(13), "|M700|01|0,00|04|0,00|0,00|022024||");
    // Skips the entry of M001 and takes the six that follow, where the summed counters are.
    EXPECT_EQ(Entradas9900M(linhas).mid(1, 6), QStringList({"|9900|M100|2|", "|9900|M105|4|", "|9900|M110|1|",
                                                            "|9900|M115|1|", "|9900|M200|1|", "|9900|M500|1|"}));
}

// The searches must return the very record that was built, so the pointers are compared and not
// the contents.
TEST(ContribBlocoM, LocalizaM400EM800) {
    Arquivo a;
    TBloco_M* b = ComDados(a);
    TRegistroM400* m400 = b->RegistroM400New();
    m400->CST_PIS = TCstPis::stpisAliquotaZero;
    m400->COD_CTA = QStringLiteral("3.1");
    TRegistroM410* m410 = b->RegistroM410New();
    m410->NAT_REC = QStringLiteral("401");
    TRegistroM001* m001 = b->RegistroM001();
    EXPECT_EQ(m001->LocalizaRegistroM400(TCstPis::stpisAliquotaZero, "3.1", ""), m400);
    // The account is compared as it stands: "3.1 " with a trailing space is not "3.1".
    EXPECT_EQ(m001->LocalizaRegistroM400(TCstPis::stpisAliquotaZero, "3.1 ", ""), nullptr);
    EXPECT_EQ(m400->LocalizaRegistroM410("401", "", ""), m410);
    EXPECT_EQ(m400->LocalizaRegistroM410("402", "", ""), nullptr);
    // The M400 has the matching CST and account on the PIS side, but M800 is a separate list and
    // stays empty.
    EXPECT_EQ(m001->LocalizaRegistroM800(TCstCofins::stcofinsAliquotaZero, "3.1", ""), nullptr);
}

// A child builder takes the last item of its parent's list. With an empty list that index is 0 - 1
// = -1, the number in the expected message.
TEST(ContribBlocoM, ConstrutoresSemPaiFalhamComOErroDaLista) {
    const std::function<void(TBloco_M&)> construtores[] = {
        [](TBloco_M& b) { b.RegistroM105New(); }, [](TBloco_M& b) { b.RegistroM115New(); },
        [](TBloco_M& b) { b.RegistroM211New(); }, [](TBloco_M& b) { b.RegistroM225New(); },
        [](TBloco_M& b) { b.RegistroM410New(); }, [](TBloco_M& b) { b.RegistroM505New(); },
        [](TBloco_M& b) { b.RegistroM611New(); }, [](TBloco_M& b) { b.RegistroM810New(); },
    };
    for (const auto& constroi : construtores) {
        // A new component for each builder, so that no parent left by an earlier turn can hide the
        // error.
        Arquivo a;
        TBloco_M& b = *a.sped.Bloco_M();
        try {
            constroi(b);
            // Reached only when the builder returned normally, which makes the case fail.
            ADD_FAILURE() << "no exception";
        } catch (const platform::EArgumentOutOfRange& e) {
            EXPECT_EQ(e.message(), "List index out of bounds (-1)");
        }
        // A failed builder must not leave a parent behind. Counts can't be negative, so a sum of 0
        // means that each of the six lists is empty.
        const TRegistroM001* m001 = b.RegistroM001();
        EXPECT_EQ(m001->RegistroM100.Count() + m001->RegistroM200.RegistroM210.Count() + m001->RegistroM400.Count() +
                      m001->RegistroM500.Count() + m001->RegistroM600.RegistroM610.Count() + m001->RegistroM800.Count(),
                  0);
    }
    // An M610 without M620: M625 still has no parent.
    Arquivo a;
    // M610 needs no call to RegistroM600New, since M600 is a single record held by M001.
    a.sped.Bloco_M()->RegistroM610New();
    EXPECT_THROW(a.sped.Bloco_M()->RegistroM625New(), platform::EArgumentOutOfRange);
    EXPECT_EQ(a.sped.Bloco_M()->RegistroM001()->RegistroM600.RegistroM610.Items(0)->RegistroM620.Count(), 0);
}

// The block P members of TCodAj have no code in block M: the save fails and
// leaves no file.
TEST(ContribBlocoM, CodAjDoBlocoPFalhaSemArquivo) {
    for (TCodAj cod :
         {TCodAj::codAjCPRBAdocaoRegCaixa, TCodAj::codAjCPRBDiferValRecPer, TCodAj::codAjCPRBAdicValDifPerAnt}) {
        SCOPED_TRACE(Ord(cod));
        Arquivo a;
        TBloco_M* b = ComDados(a);
        // M620 is a child of M610, so without this line the test would stop at the builder and
        // never reach the conversion of COD_AJ.
        b->RegistroM610New();
        b->RegistroM620New()->COD_AJ = cod;
        // The builder accepts the value; the error only comes when the save turns it into text.
        EXPECT_EQ(MensagemDe([&] { a.sped.SaveFileTXT(); }), "Valor informado inválido para ser convertido em TCodAj");
        EXPECT_FALSE(QFile::exists(a.Final()));
        // The empty listing covers the temporary file too, not just the final one.
        EXPECT_EQ(QDir(a.pasta.path()).entryList(QDir::Files), QStringList());
    }
}

// A month of the consolidated regime: block 0, the F550 receipts, block M
// and the 1900 consolidation.
TEST(ContribGolden, RegimeConsolidadoMarco2024) {
    Arquivo a;
    TBloco_0* b0 = a.sped.Bloco_0();
    b0->Registro0001New()->IND_MOV = TIndMov::imComDados;
    TRegistro0110* r0110 = b0->Registro0110New();
    r0110->COD_INC_TRIB = TCodIncTrib::codEscrOpIncCumulativo;
    r0110->IND_REG_CUM = TIndRegCum::codRegimeCompetEscritConsolidada;
    // The CNPJ of this establishment is repeated in F010 and in both 1900 records, so the blocks
    // speak of the same one.
    TRegistro0140* matriz = b0->Registro0140New();
    matriz->COD_EST = QStringLiteral("MATRIZ");
    matriz->NOME = QStringLiteral("LOJA MODELO LTDA");
    matriz->CNPJ = QStringLiteral("11222333000181");
    matriz->UF = QStringLiteral("TO");
    matriz->IE = QStringLiteral("290000000");
    matriz->COD_MUN = 1702109;

    TBloco_F* bf = a.sped.Bloco_F();
    bf->RegistroF001New()->IND_MOV = TIndMov::imComDados;
    bf->RegistroF010New()->CNPJ = QStringLiteral("11222333000181");
    // The taxed receipts: 10000 x 0.65% = 65 and 10000 x 3% = 300, the same figures that
    // PreencheConsolidado puts in M210 and M610.
    TRegistroF550* tributada = bf->RegistroF550New();
    tributada->VL_REC_COMP = 10000;
    tributada->VL_BC_PIS = 10000;
    tributada->ALIQ_PIS = Currency::fromString("0.65");
    tributada->VL_PIS = 65;
    tributada->VL_BC_COFINS = 10000;
    tributada->ALIQ_COFINS = 3;
    tributada->VL_COFINS = 300;
    tributada->COD_MOD = QStringLiteral("65");
    tributada->CFOP = 5102;
    // The single-phase receipts have no base and no rate. Their 2000 is the total found in M400
    // and M800.
    TRegistroF550* monofasica = bf->RegistroF550New();
    monofasica->VL_REC_COMP = 2000;
    monofasica->CST_PIS = TCstPis::stpisMonofaticaAliquotaZero;
    monofasica->CST_COFINS = TCstCofins::stcofinsMonofaticaAliquotaZero;
    monofasica->COD_MOD = QStringLiteral("65");
    monofasica->CFOP = 5405;

    PreencheConsolidado(ComDados(a));

    TBloco_1* b1 = a.sped.Bloco_1();
    b1->Registro1001New()->IND_MOV = TIndMov::imComDados;
    struct Consolidacao {
        int vl, quant;
        TCstPis pis;
        TCstCofins cofins;
        int cfop;
    };
    // One 1900 for each F550, with the same receipts and CFOP: 10000 under 5102 and 2000 under
    // 5405.
    for (const Consolidacao& c :
         {Consolidacao{10000, 300, TCstPis::stpisValorAliquotaNormal, TCstCofins::stcofinsValorAliquotaNormal, 5102},
          Consolidacao{2000, 40, TCstPis::stpisMonofaticaAliquotaZero, TCstCofins::stcofinsMonofaticaAliquotaZero,
                       5405}}) {
        TRegistro1900* r = b1->Registro1900New();
        r->CNPJ = QStringLiteral("11222333000181");
        r->COD_MOD = QStringLiteral("65");
        r->SER = QStringLiteral("1");
        r->VL_TOT_REC = c.vl;
        r->QUANT_DOC = c.quant;
        r->CST_PIS = c.pis;
        r->CST_COFINS = c.cofins;
        r->CFOP = c.cfop;
    }

    const QByteArray bytes = a.Grava();
    // Compared as bytes, so the encoding and the line ends count as much as the text.
    EXPECT_EQ(bytes, spedtest::LerArquivo(Golden("consolidado_2024_03.txt")));
    spedtest::ConfereBloco9(bytes);
    // The comparison above already covers this line, but the total by itself shows quickly whether
    // a record was gained or lost.
    EXPECT_EQ(spedtest::Linhas(bytes).last(), "|9999|77|");
}
