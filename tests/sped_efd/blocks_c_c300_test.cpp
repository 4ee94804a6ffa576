// Block C consumer notes of model 02: C300 to C330 and C350 to C390, their
// lines, profile findings, counters and emptying.

#include "blocks_c_support_test.h"

#include <gtest/gtest.h>

using namespace efd;
using blockstest::BlocoC;
using blockstest::C;
using blockstest::EsperaCampos;
using platform::EncodeDate;

namespace {

// Layout 017 goes by the enumerator vlVersao116 in this code. The fixtures of this group are built
// with it and with May 2023 as the period.
constexpr auto v017 = TVersaoLeiauteSPEDFiscal::vlVersao116;

// Builds one C300 with a C310, a C320, its C321 and that one's C330. The New calls take no parent:
// each record hangs on the latest one created of its parent type, so the calls must run from
// parent to child. Several codes are deliberately raw, such as COD_MOD "2", which the writer turns
// into "02".
void Resumo(TBloco_C& c) {
    TRegistroC300* r = c.RegistroC300New();
    r->COD_MOD = QStringLiteral("2");
    r->SER = QStringLiteral("1");
    r->NUM_DOC_INI = QStringLiteral("1");
    r->NUM_DOC_FIN = QStringLiteral("9");
    r->VL_DOC = C(100.5);
    c.RegistroC310New()->NUM_DOC_CANC = QStringLiteral("5");
    TRegistroC320* t = c.RegistroC320New();
    t->CST_ICMS = QStringLiteral("60");
    // One digit too many on purpose: the written CFOP keeps the first four, 5102.
    t->CFOP = QStringLiteral("51020");
    t->ALIQ_ICMS = C(18);
    t->VL_OPR = C(100.5);
    TRegistroC321* i = c.RegistroC321New();
    i->COD_ITEM = QStringLiteral("P1");
    i->QTD = 2.5;
    i->UNID = QStringLiteral("UN");
    i->VL_ITEM = C(100.5);
    TRegistroC330* u = c.RegistroC330New();
    u->QUANT_CONV = C(2.5);
    u->UNID = QStringLiteral("UN");
    u->VL_UNIT_CONV = C(40.2);
    // Only these two of the optional unit values are set, with unset ones before and between them,
    // so a field written in the wrong place shows up in the golden line.
    u->VL_UNIT_FCP_ST_CONV_REST = 1.5;
    u->VL_UNIT_FCP_ST_CONV_COMPL = 0.25;
}

// Builds one C350 with a C370, that item's C380, and a C390 total. CST_ICMS is "060" in the C380
// but "60" in the C390; both come out as 060, which shows the padding at work in the total.
void Nota(TBloco_C& c) {
    TRegistroC350* r = c.RegistroC350New();
    r->SER = QStringLiteral("1");
    r->NUM_DOC = QStringLiteral("77");
    r->DT_DOC = EncodeDate(2023, 5, 4);
    r->CNPJ_CPF = QStringLiteral("12345678909");
    r->VL_MERC = r->VL_DOC = C(10.5);
    TRegistroC370* i = c.RegistroC370New();
    i->NUM_ITEM = QStringLiteral("1");
    i->COD_ITEM = QStringLiteral("P1");
    i->QTD = 3;
    i->UNID = QStringLiteral("UN");
    i->VL_ITEM = C(10.5);
    TRegistroC380* u = c.RegistroC380New();
    u->QUANT_CONV = C(1);
    u->UNID = QStringLiteral("UN");
    u->VL_UNIT_CONV = C(10.5);
    u->CST_ICMS = QStringLiteral("060");
    u->CFOP = QStringLiteral("5405");
    TRegistroC390* t = c.RegistroC390New();
    t->CST_ICMS = QStringLiteral("60");
    t->CFOP = QStringLiteral("5405");
    t->ALIQ_ICMS = C(18);
    t->VL_OPR = C(10.5);
}

} // namespace

// Checks a whole block field by field: opening line, five lines of the summary, four of the note,
// closing line. Since the records come out parent first, the index in l follows the order of the
// calls in Resumo and Nota.
TEST(BlocksC300, GoldenLines) {
    BlocoC b(v017, 2023, 5);
    Resumo(*b.c);
    Nota(*b.c);
    const QStringList l = b.Escreve();
    // An assertion, not an expectation, because the lines below index into l and would run past
    // its end in a short block.
    ASSERT_EQ(l.size(), 11);
    EsperaCampos(l[1], {"C300", "02", "1", "", "1", "9", "", "100,50", "0,00", "0,00", ""});
    EsperaCampos(l[2], {"C310", "5"});
    EsperaCampos(l[3], {"C320", "060", "5102", "18,00", "100,50", "0,00", "0,00", "0,00", ""});
    EsperaCampos(l[4], {"C321", "P1", "2,500", "UN", "100,50", "0,00", "0,00", "0,00", "0,00", "0,00"});
    // QUANT_CONV keeps the mask's two decimals; the optional values are empty
    // while unset and have six decimals when set.
    EsperaCampos(l[5], {"C330", "", "2,50", "UN", "40,20", "0,00", "0,00", "0,00", "0,00", "0,00", "", "1,500000", "",
                        "0,250000"});
    EsperaCampos(l[6],
                 {"C350", "1", "", "77", "04052023", "12345678909", "10,50", "10,50", "0,00", "0,00", "0,00", ""});
    EsperaCampos(l[7], {"C370", "001", "P1", "3,000", "UN", "10,50", "0,00"});
    EsperaCampos(l[8], {"C380", "", "1,00", "UN", "10,50", "0,00", "0,00", "0,00", "0,00", "0,00", "", "", "", "",
                        "060", "5405"});
    EsperaCampos(l[9], {"C390", "060", "5405", "18,00", "10,50", "0,00", "0,00", "0,00", ""});
    // The closing line counts itself and the opening one: 1 + 9 records + 1 = 11.
    EXPECT_EQ(l[10], QStringLiteral("|C990|11|"));
    EXPECT_EQ(blockstest::Entradas(*b.c),
              (QStringList{"C300=1", "C310=1", "C320=1", "C321=1", "C330=1", "C350=1", "C370=1", "C380=1", "C390=1"}));
    // Writing also empties the lists under C001, so a second write would not repeat these records.
    EXPECT_EQ(b.c->RegistroC001()->RegistroC300.Count(), 0);
    EXPECT_EQ(b.c->RegistroC001()->RegistroC350.Count(), 0);
}

// With the mask "#" a number loses its separator and its decimals become plain digits, so the
// decimals and minimum size passed for each field decide the text. Under the default mask those
// arguments leave no trace: the C370 value 10,50 shows two decimals there although three are asked
// for.
TEST(BlocksC300, SizesAndDecimalsActOnlyUnmasked) {
    BlocoC b(v017, 2023, 5);
    b.sped.SetCurMascara(QStringLiteral("#"));
    Resumo(*b.c);
    Nota(*b.c);
    b.Escreve();
    // Splitting on the delimiter leaves an empty piece 0 and the register code in piece 1, so
    // piece 4 is ALIQ_ICMS. The rate 18 with two decimals gives 1800, then zeros fill it up to six
    // digits.
    EXPECT_EQ(b.Linhas("C320").value(0).split(u'|').value(4), QStringLiteral("001800")); // size 6
    EXPECT_EQ(b.Linhas("C390").value(0).split(u'|').value(4), QStringLiteral("1800"));   // no size
    const QStringList c370 = b.Linhas("C370").value(0).split(u'|');
    EXPECT_EQ(c370.value(6), QStringLiteral("10500")); // three decimals
    EXPECT_EQ(c370.value(4), QStringLiteral("3,000")); // DFill keeps its comma
    const QStringList c330 = b.Linhas("C330").value(0).split(u'|');
    EXPECT_EQ(c330.value(3), QStringLiteral("2500000")); // six decimals
    // The optional unit values do not follow the mask either: the separator stays, as in the
    // golden line.
    EXPECT_EQ(c330.value(12), QStringLiteral("1,500000"));
}

// A finding is raised per parent that has records of the type, not per record. Two C320 under one
// C300 give one finding, while the C321 under two different C320 give two. C330 and C380 add none,
// and profile C has no findings at all.
TEST(BlocksC300, ProfileFindingsOncePerParentWithRecords) {
    struct Caso {
        const char* nome;
        TIndPerfil perfil;
        QStringList achados;
    };
    // The %1 is filled by each expected message with the profile's name. Texts and their order are
    // compared exactly.
    const QString fim =
        QStringLiteral(", não deve ser gerado em movimentações de saída, no %1, conforme ATO COTEPE 09/08");
    const Caso casos[] = {
        {"perfil A",
         TIndPerfil::pfPerfilA,
         {"O RegistroC300" + fim.arg("PerfilA"), "O RegistroC310" + fim.arg("PerfilA"),
          "O RegistroC320" + fim.arg("PerfilA"), "O RegistroC321" + fim.arg("PerfilA"),
          "O RegistroC321" + fim.arg("PerfilA")}},
        {"perfil B",
         TIndPerfil::pfPerfilB,
         {"O RegistroC350" + fim.arg("PerfilB"), "O RegistroC370" + fim.arg("PerfilB"),
          "O RegistroC390" + fim.arg("PerfilB")}},
        {"perfil C", TIndPerfil::pfPerfilC, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        BlocoC b(v017, 2023, 5, QStringLiteral("SP"), caso.perfil);
        // One C300 with two C320, each with one C321 (C330 reports nothing).
        Resumo(*b.c);
        // This second C320 becomes the current parent, so the C321 created next goes under it and
        // not under the one from Resumo.
        b.c->RegistroC320New();
        b.c->RegistroC321New();
        b.c->RegistroC330New();
        Nota(*b.c);
        b.Escreve();
        EXPECT_EQ(b.achados, caso.achados);
        EXPECT_EQ(b.Linhas("C320").size(), 2); // written all the same
        // The counter follows the records written, whatever the profile says about them.
        EXPECT_EQ(b.c->RegistroC321Count, 2);
        EXPECT_EQ(b.c->RegistroC330Count, 2);
    }
}
