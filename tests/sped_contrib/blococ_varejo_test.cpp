// Block C retail and fiscal-printer registers: the number forms, the line
// order of a printer's group, the C396 rates and the unhooked C481/C491.

#include "contrib_support_test.h"

using namespace contrib;
using contribtest::Arquivo;
using contribtest::EsperaCampos;
using platform::Currency;
using platform::EncodeDate;

using contribtest::LinhasC010;

// Optional numbers and plain amounts differ when unset. NUM_DOC_INI is left alone and gives an
// empty field, while NUM_DOC_FIN 123 becomes 000123. In C381 the untouched item value prints 0,00,
// but its optional tax fields stay empty until assigned, as VL_BC_PIS is here.
TEST(ContribBlocoCVarejo, C380NumerosOpcionaisEItens) {
    Arquivo a;
    const QStringList l = LinhasC010(a, [](TBloco_C* b) {
        TRegistroC380* r = b->RegistroC380New();
        // A one-character model is padded to two on writing, so "2" is expected back as 02.
        r->COD_MOD = QStringLiteral("2");
        r->DT_DOC_INI = EncodeDate(2024, 3, 1);
        r->DT_DOC_FIN = EncodeDate(2024, 3, 31);
        r->NUM_DOC_FIN = 123;
        r->VL_DOC = 50;
        b->RegistroC381New()->VL_BC_PIS = 50;
        // Setting the second tax situation gives 02 in C385. C381 leaves its own at the default
        // and gives 01, so an unset situation is not an empty field.
        b->RegistroC385New()->CST_COFINS = TCstCofins::stcofinsValorAliquotaDiferenciada;
    });
    ASSERT_EQ(l.size(), 3);
    EsperaCampos(l.at(0), {"C380", "02", "01032024", "31032024", "", "000123", "50,00", "0,00"});
    EsperaCampos(l.at(1), {"C381", "01", "", "0,00", "50,00", "", "", "", "", ""});
    EsperaCampos(l.at(2), {"C385", "02", "", "0,00", "", "", "", "", "", ""});
    EXPECT_EQ(a.sped.Bloco_C()->RegistroC001()->RegistroC010.Items(0)->RegistroC380.Count(), 0); // emptied
}

// Rates print with four decimals and amounts with two: 1.65 becomes 1,6500 and 7.6 becomes 7,6000,
// while the bases and contributions beside them are 0,00.
TEST(ContribBlocoCVarejo, C396AliquotasComQuatroDecimais) {
    Arquivo a;
    const QStringList l = LinhasC010(a, [](TBloco_C* b) {
        b->RegistroC395New()->COD_MOD = QStringLiteral("01");
        TRegistroC396* g = b->RegistroC396New();
        g->NAT_BC_CRED = TNatBcCred::bccAqBensRevenda;
        g->ALIQ_PIS = Currency::fromString("1.65");
        g->ALIQ_COFINS = Currency::fromString("7.6");
        // An untouched second item under the same C395 shows the defaults. Its rates are 0,0000
        // rather than empty, but its credit nature is empty, where the first item has 01.
        b->RegistroC396New();
    });
    ASSERT_EQ(l.size(), 3);
    EsperaCampos(l.at(0), {"C395", "01", "", "", "", "", "", "0,00"});
    EsperaCampos(l.at(1), {"C396", "", "0,00", "0,00", "01", "01", "0,00", "1,6500", "0,00", "01", "0,00", "7,6000",
                           "0,00", ""});
    EsperaCampos(l.at(2),
                 {"C396", "", "0,00", "0,00", "", "01", "0,00", "0,0000", "0,00", "01", "0,00", "0,0000", "0,00", ""});
}

// Each builder hangs its record below the latest parent, so the order of calls decides the
// grouping. The lines come out depth first: one C400, then C405, C481 and C485 for each of two
// days, then C489, which makes 1 + 2 x 3 + 1 = 8.
TEST(ContribBlocoCVarejo, GrupoDaImpressoraFiscalNaOrdemDasLinhas) {
    Arquivo a;
    const QStringList l = LinhasC010(a, [](TBloco_C* b) {
        TRegistroC400* ecf = b->RegistroC400New();
        ecf->COD_MOD = QStringLiteral("2D");
        ecf->ECF_CX = 1;
        for (int dia : {1, 2}) {
            TRegistroC405* z = b->RegistroC405New();
            z->DT_DOC = EncodeDate(2024, 3, dia);
            z->CRO = 5;
            z->CRZ = 120;
            z->NUM_COO_FIN = 4567;
            z->GT_FIN = 1000;
            TRegistroC481* p = b->RegistroC481New();
            p->VL_ITEM = 10;
            // Only the second day gets a base. The first C481 must therefore show an empty field
            // and the second 10,00, which tells an unset value from a given one.
            if (dia == 2)
                p->VL_BC_PIS = 10;
            b->RegistroC485New()->COD_ITEM = QStringLiteral("A1");
        }
        // Built after the loop and belonging to the printer rather than to a day, so it is written
        // once, behind the last C485. Its untouched process origin gives 1.
        b->RegistroC489New()->NUM_PROC = QStringLiteral("9");
    });
    ASSERT_EQ(l.size(), 8);
    EsperaCampos(l.at(0), {"C400", "2D", "", "", "001"});
    EsperaCampos(l.at(1), {"C405", "01032024", "005", "000120", "004567", "1000,00", "0,00"});
    EsperaCampos(l.at(2), {"C481", "01", "10,00", "", "", "", "", "", "", ""});
    EsperaCampos(l.at(3), {"C485", "01", "0,00", "", "", "", "", "", "A1", ""});
    EsperaCampos(l.at(4), {"C405", "02032024", "005", "000120", "004567", "1000,00", "0,00"});
    EsperaCampos(l.at(5), {"C481", "01", "10,00", "10,00", "", "", "", "", "", ""});
    EXPECT_TRUE(l.at(6).startsWith("|C485|"));
    EsperaCampos(l.at(7), {"C489", "9", "1"});
    // The counters are read after the lines were produced and still hold one for each line
    // written: two C405, two C481 and one C489.
    const TBloco_C* b = a.sped.Bloco_C();
    EXPECT_EQ(b->RegistroC405Count, 2);
    EXPECT_EQ(b->RegistroC481Count, 2);
    EXPECT_EQ(b->RegistroC489Count, 1);
}

// CFOP is an integer here and its digits are written as they are. The two item registers under one
// C490 also differ in what is filled: C491 shows the rate 0,6500, while C495 leaves that optional
// field empty. opNenhum gives an empty origin in C499.
TEST(ContribBlocoCVarejo, C490ComCfopInteiro) {
    Arquivo a;
    const QStringList l = LinhasC010(a, [](TBloco_C* b) {
        TRegistroC490* r = b->RegistroC490New();
        r->COD_MOD = QStringLiteral("2D");
        TRegistroC491* p = b->RegistroC491New();
        p->CFOP = 5102;
        p->ALIQ_PIS = 0.65;
        b->RegistroC495New()->CFOP = 5405;
        b->RegistroC499New()->IND_PROC = TOrigemProcesso::opNenhum;
    });
    ASSERT_EQ(l.size(), 4);
    EsperaCampos(l.at(0), {"C490", "", "", "2D"});
    EsperaCampos(l.at(1), {"C491", "", "01", "5102", "0,00", "", "0,6500", "", "", "", ""});
    EsperaCampos(l.at(2), {"C495", "", "01", "5405", "0,00", "", "", "", "", "", ""});
    EsperaCampos(l.at(3), {"C499", "", ""});
}

TEST(ContribBlocoCVarejo, ConstrutoresSemPaiFalham) {
    Arquivo a;
    TBloco_C* b = a.sped.Bloco_C();
    b->RegistroC010New();
    // A builder looks for the last record of the parent list. With no records that index is 0 - 1
    // = -1, which is the number in the message. The C010 alone is not enough for C481 or C499.
    EXPECT_EQ(contribtest::MensagemDe([&] { b->RegistroC481New(); }), "List index out of bounds (-1)");
    EXPECT_EQ(contribtest::MensagemDe([&] { b->RegistroC499New(); }), "List index out of bounds (-1)");
    // A printer without a daily C405 still gives C485 no parent, so the same error has to come one
    // level further down.
    b->RegistroC400New();
    EXPECT_EQ(contribtest::MensagemDe([&] { b->RegistroC485New(); }), "List index out of bounds (-1)");
}
