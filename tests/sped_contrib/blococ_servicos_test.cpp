// Block C utility and communication documents (C500, C600) and SAT receipts
// (C860): number widths, the key field by layout version, counts written
// as integers, C870's rate under substitution, C880 with its discount, and
// C860 only from May 2015.

#include "contrib_support_test.h"

using namespace contrib;
using contribtest::Arquivo;
using contribtest::EsperaCampos;
using contribtest::LinhasC010;
using platform::Currency;
using platform::EncodeDate;

namespace {

// One layout version and the full C500 line expected for it. The same record is built for both
// cases, so a difference between the two expected lists can come only from the version.
struct CasoC500 {
    const char* nome;
    TCodVer versao;
    QStringList c500;
};

// GoogleTest finds this overload through the parameter's namespace and uses it in failure
// messages. Without it the parameter would be printed as a dump of its bytes.
void PrintTo(const CasoC500& c, std::ostream* os) {
    *os << c.nome;
}

class ContribBlocoCC500 : public ::testing::TestWithParam<CasoC500> {};

} // namespace

TEST_P(ContribBlocoCC500, LinhaPelaVersaoDoLeiaute) {
    // The period stays at March 2024 for both cases and only the layout version changes, which
    // ties the key field to the version and not to the date.
    Arquivo a(2024, 3, GetParam().versao);
    const QStringList l = LinhasC010(a, [](TBloco_C* b) {
        TRegistroC500* r = b->RegistroC500New();
        r->COD_PART = QStringLiteral("F200");
        r->COD_MOD = QStringLiteral("6");
        r->COD_SIT = TCodSit::sdfCancelado;
        // Padding differs from field to field: the series stays "1" as typed, while SUB 1 becomes
        // "001", NUM_DOC 12345 becomes "000012345" and the model "6" becomes "06".
        r->SER = QStringLiteral("1");
        r->SUB = 1;
        r->NUM_DOC = 12345;
        r->DT_DOC = EncodeDate(2024, 3, 5);
        r->DT_ENT = EncodeDate(2024, 3, 6);
        r->VL_DOC = 150;
        r->VL_ICMS = 27;
        r->VL_PIS = Currency::fromString("0.98");
        r->VL_COFINS = Currency::fromString("4.5");
        // Set for both versions on purpose: the 3.10 line must leave the key out although the
        // record has one, and the 3.20 line must end with it.
        r->CHV_DOCe = QStringLiteral("17240311444777000161660010000123451000123450");
        TRegistroC501* p = b->RegistroC501New();
        p->VL_ITEM = 150;
        // C501 sets the credit base and expects "01"; the C505 below leaves it unset and expects
        // an empty field. Neither sets a CST, and both lines still show "01" there.
        p->NAT_BC_CRED = TNatBcCred::bccAqBensRevenda;
        p->VL_BC_PIS = 150;
        p->ALIQ_PIS = Currency::fromString("0.65");
        p->VL_PIS = Currency::fromString("0.98");
        p->COD_CTA = QStringLiteral("4.1.2");
        TRegistroC505* c = b->RegistroC505New();
        c->VL_ITEM = 150;
        c->VL_BC_COFINS = 150;
        c->ALIQ_COFINS = 3;
        c->VL_COFINS = Currency::fromString("4.5");
        c->COD_CTA = QStringLiteral("4.1.2");
        TRegistroC509* proc = b->RegistroC509New();
        proc->NUM_PROC = QStringLiteral("123");
        // opNenhum is written as an empty field. It is not the default: the C609 further down
        // leaves IND_PROC unset and gets "1".
        proc->IND_PROC = TOrigemProcesso::opNenhum;
    });
    // LinhasC010 hands back the lines below the C010, so index 0 is already the C500 and its
    // children follow it. ASSERT stops the test here, before the indexed reads could run past a
    // shorter list.
    ASSERT_EQ(l.size(), 4);
    EsperaCampos(l.at(0), GetParam().c500);
    EsperaCampos(l.at(1), {"C501", "01", "150,00", "01", "150,00", "0,6500", "0,98", "4.1.2"});
    EsperaCampos(l.at(2), {"C505", "01", "150,00", "", "150,00", "3,0000", "4,50", "4.1.2"});
    EsperaCampos(l.at(3), {"C509", "123", ""});
    const TBloco_C* b = a.sped.Bloco_C();
    // The counters live on the block and not in the record lists, so they still hold their totals
    // after writing has emptied the tree.
    EXPECT_EQ(b->RegistroC500Count, 1);
    EXPECT_EQ(b->RegistroC501Count, 1);
    EXPECT_EQ(b->RegistroC505Count, 1);
    EXPECT_EQ(b->RegistroC509Count, 1);
    EXPECT_EQ(b->RegistroC001()->RegistroC010.Items(0)->RegistroC500.Count(), 0); // emptied once written
}

// Versions 3.10 and 3.20 sit on either side of the change: 14 fields with the code against 15, the
// last being the key. The lambda turns nome into the test's suffix, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Versoes, ContribBlocoCC500,
                         ::testing::Values(CasoC500{"versao310",
                                                    TCodVer::vlVersao310,
                                                    {"C500", "F200", "06", "02", "1", "001", "000012345", "05032024",
                                                     "06032024", "150,00", "27,00", "", "0,98", "4,50"}},
                                           CasoC500{"versao320",
                                                    TCodVer::vlVersao320,
                                                    {"C500", "F200", "06", "02", "1", "001", "000012345", "05032024",
                                                     "06032024", "150,00", "27,00", "", "0,98", "4,50",
                                                     "17240311444777000161660010000123451000123450"}}),
                         [](const auto& AInfo) { return std::string(AInfo.param.nome); });

TEST(ContribBlocoCServicos, C600ComContagensInteiras) {
    Arquivo a;
    const QStringList l = LinhasC010(a, [](TBloco_C* b) {
        TRegistroC600* r = b->RegistroC600New();
        r->COD_MOD = QStringLiteral("06");
        r->COD_MUN = 1702109;
        r->SER = QStringLiteral("1");
        // The consumption class is padded to two digits, "01", whereas QTD_CONS 12, QTD_CANC 1 and
        // CONS 350 are plain integers with neither padding nor decimals.
        r->COD_CONS = 1;
        r->QTD_CONS = 12;
        r->QTD_CANC = 1;
        r->DT_DOC = EncodeDate(2024, 3, 31);
        // The sums agree with each other: 1200 supplied plus 34.50 for third parties gives
        // 1234.50, 0.65% of 1200 is 7.80 and 3% of 1200 is 36.00.
        r->VL_DOC = Currency::fromString("1234.5");
        r->CONS = 350;
        r->VL_FORN = 1200;
        r->VL_TERC = Currency::fromString("34.5");
        r->VL_BC_ICMS = 1200;
        r->VL_ICMS = 216;
        r->VL_PIS = Currency::fromString("7.8");
        r->VL_COFINS = 36;
        TRegistroC601* p = b->RegistroC601New();
        p->VL_ITEM = 1200;
        p->VL_BC_PIS = 1200;
        p->ALIQ_PIS = Currency::fromString("0.65");
        p->VL_PIS = Currency::fromString("7.8");
        TRegistroC605* c = b->RegistroC605New();
        c->VL_ITEM = 1200;
        c->VL_BC_COFINS = 1200;
        c->ALIQ_COFINS = 3;
        c->VL_COFINS = 36;
        c->COD_CTA = QStringLiteral("4.1.3");
        // The process indicator is left alone here, and the expected "1" pins its default.
        b->RegistroC609New()->NUM_PROC = QStringLiteral("77");
        // A second C600 with nothing set. It must come out after the first one's C601, C605 and
        // C609, since children are written directly below their own parent.
        b->RegistroC600New();
    });
    ASSERT_EQ(l.size(), 5);
    EsperaCampos(l.at(0), {"C600",     "06",      "1702109", "0001", "000",     "01",   "12",    "1",
                           "31032024", "1234,50", "0,00",    "350",  "1200,00", "0,00", "34,50", "0,00",
                           "1200,00",  "216,00",  "0,00",    "0,00", "7,80",    "36,00"});
    EsperaCampos(l.at(1), {"C601", "01", "1200,00", "1200,00", "0,6500", "7,80", ""});
    EsperaCampos(l.at(2), {"C605", "01", "1200,00", "1200,00", "3,0000", "36,00", "4.1.3"});
    EsperaCampos(l.at(3), {"C609", "77", "1"});
    // Empty: the padded fields are zeros.
    EsperaCampos(l.at(4), {"C600", "00",   "0000000", "0000", "000",  "00",   "0",    "0",    "",     "0,00", "0,00",
                           "0",    "0,00", "0,00",    "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00"});
}

namespace {

// One C010 with a C600 and a C860 group (two C870, one C880, one C890).
void PreencheC600eC860(TSPEDPisCofins& ASped) {
    TBloco_C* b = ASped.Bloco_C();
    b->RegistroC001New()->IND_MOV = TIndMov::imComDados;
    b->RegistroC010New()->CNPJ = QStringLiteral("11222333000181");
    // The C600 carries nothing but its model. It is the control record: it must appear in both
    // months, while the C860 group depends on the period.
    b->RegistroC600New()->COD_MOD = QStringLiteral("06");
    TRegistroC860* sat = b->RegistroC860New();
    sat->COD_MOD = QStringLiteral("59");
    sat->NR_SAT = 900001234;
    sat->DT_DOC = EncodeDate(2015, 5, 2);
    sat->DOC_INI = 1;
    sat->DOC_FIM = 250;
    // Substitution item: base, rate and value are left unset for both taxes. The line shows "0,00"
    // for base and value but an empty rate.
    TRegistroC870* st = b->RegistroC870New();
    st->COD_ITEM = QStringLiteral("1001");
    st->CFOP = QStringLiteral("5405");
    st->VL_ITEM = 100.0;
    st->CST_PIS = TCstPis::stpisValorAliquotaPorST;
    st->CST_COFINS = TCstCofins::stcofinsValorAliquotaPorST;
    st->COD_CTA = QStringLiteral("3.1");
    TRegistroC870* normal = b->RegistroC870New();
    normal->COD_ITEM = QStringLiteral("1002");
    normal->CFOP = QStringLiteral("5102");
    normal->VL_ITEM = 50.0;
    normal->VL_DESC = 2.5;
    normal->VL_BC_PIS = 47.5;
    // A rate explicitly set to zero is written as "0,0000", unlike the unset rate of the
    // substitution item, which stays empty. The other figures follow from the discount: 50 less
    // 2.50 is 47.50, and 7.6% of that is 3.61.
    normal->ALIQ_PIS = 0.0;
    normal->VL_BC_COFINS = 47.5;
    normal->ALIQ_COFINS = 7.6;
    normal->VL_COFINS = 3.61;
    TRegistroC880* qtd = b->RegistroC880New();
    qtd->COD_ITEM = QStringLiteral("2001");
    qtd->CFOP = QStringLiteral("5102");
    qtd->VL_ITEM = 30.0;
    qtd->VL_DESC = 1.5;
    qtd->CST_PIS = TCstPis::stpisQtdeAliquotaUnidade;
    // Tax by quantity: 10 units at 0.10 give 1.00 and 10 units at 0.47 give 4.70. These unit rates
    // are written with two decimals, "0,10", while C870's percentage rates have four.
    qtd->QUANT_BC_PIS = 10.0;
    qtd->ALIQ_PIS_QUANT = 0.1;
    qtd->VL_PIS = 1.0;
    qtd->CST_COFINS = TCstCofins::stcofinsQtdeAliquotaUnidade;
    qtd->QUANT_BC_COFINS = 10.0;
    qtd->ALIQ_COFINS_QUANT = 0.47;
    qtd->VL_COFINS = 4.7;
    qtd->COD_CTA = QStringLiteral("3.1");
    TRegistroC890* proc = b->RegistroC890New();
    proc->NUM_PROC = QStringLiteral("55");
    proc->IND_PROC = TOrigemProcesso::opOutros;
}

// Keeps the block's own lines and the 9900 totals that refer to them, in file order, so one list
// comparison covers both the records and their counts.
QStringList LinhasDoBlocoC(const QList<QString>& ALinhas) {
    QStringList r;
    for (const QString& l : ALinhas)
        if (l.startsWith(QLatin1String("|C")) || l.startsWith(QLatin1String("|9900|C")))
            r.append(l);
    return r;
}

} // namespace

TEST(ContribBlocoCServicos, C860SoDeMaioDe2015) {
    Arquivo abril(2015, 4);
    PreencheC600eC860(abril.sped);
    abril.Grava();
    spedtest::ConfereBloco9(abril.Bytes());
    // The C860 was added to the tree, but before May 2015 it vanishes together with its C870, C880
    // and C890, and no 9900 entry is left for them. C990 counts 4: C001, C010, C600 and itself.
    EXPECT_EQ(LinhasDoBlocoC(abril.Linhas()),
              QStringList({"|C001|0|", "|C010|11222333000181|1|",
                           "|C600|06|0000000|0000|000|00|0|0||0,00|0,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,"
                           "00|0,00|",
                           "|C990|4|", "|9900|C001|1|", "|9900|C010|1|", "|9900|C600|1|", "|9900|C990|1|"}));

    Arquivo maio(2015, 5);
    PreencheC600eC860(maio.sped);
    maio.Grava();
    spedtest::ConfereBloco9(maio.Bytes());
    const QStringList l = LinhasDoBlocoC(maio.Linhas());
    // Nine lines from C001 to C990, then eight 9900 entries. The two C870 lines share one entry
    // with a total of 2, hence one fewer.
    ASSERT_EQ(l.size(), 9 + 8);
    EXPECT_TRUE(l.at(2).startsWith(QLatin1String("|C600|")));
    EsperaCampos(l.at(3), {"C860", "59", "900001234", "02052015", "000001", "000250"});
    EsperaCampos(l.at(4),
                 {"C870", "1001", "5405", "100,00", "0,00", "05", "0,00", "", "0,00", "05", "0,00", "", "0,00", "3.1"});
    EsperaCampos(l.at(5), {"C870", "1002", "5102", "50,00", "2,50", "01", "47,50", "0,0000", "0,00", "01", "47,50",
                           "7,6000", "3,61", ""});
    // VL_DESC between VL_ITEM and CST_PIS: 13 fields after the code.
    EsperaCampos(l.at(6), {"C880", "2001", "5102", "30,00", "1,50", "03", "10,00", "0,10", "1,00", "03", "10,00",
                           "0,47", "4,70", "3.1"});
    EsperaCampos(l.at(7), {"C890", "55", "9"});
    EXPECT_EQ(l.at(8), "|C990|9|");
    EXPECT_EQ(l.mid(9), QStringList({"|9900|C001|1|", "|9900|C010|1|", "|9900|C600|1|", "|9900|C860|1|",
                                     "|9900|C870|2|", "|9900|C880|1|", "|9900|C890|1|", "|9900|C990|1|"}));
}

TEST(ContribBlocoCServicos, ConstrutoresSemPaiFalham) {
    Arquivo a;
    TBloco_C* b = a.sped.Bloco_C();
    // A C010 exists but no document below it, so what fails is the lookup of the direct parent.
    // The index -1 in the message is the last position of an empty list.
    b->RegistroC010New();
    for (const auto& construtor : std::initializer_list<std::function<void()>>{
             [&] { b->RegistroC501New(); }, [&] { b->RegistroC609New(); }, [&] { b->RegistroC810New(); },
             [&] { b->RegistroC820New(); }, [&] { b->RegistroC830New(); }, [&] { b->RegistroC880New(); }})
        EXPECT_EQ(contribtest::MensagemDe(construtor), "List index out of bounds (-1)");
}
