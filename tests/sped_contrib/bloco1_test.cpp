// Block 1: the writers' marks and conditions, the twins, the builders'
// parent rule and the 9900 entries.

#include "contrib_support_test.h"

#include <functional>

using namespace contrib;
using contribtest::Arquivo;
using contribtest::EsperaCampos;
using platform::Currency;
using platform::EncodeDate;

namespace {

// As in block 0, the children are built beforehand and Registro1001New must return the register
// that holds them. Without data in IND_MOV the writer would put out 1001 alone. The closing 1990
// is left to the tests that need it.
QStringList Escreve1001(TSPEDPisCofins& ASped) {
    ASped.Bloco_1()->Registro1001New()->IND_MOV = TIndMov::imComDados;
    ASped.Bloco_1()->WriteRegistro1001();
    return ASped.Bloco_1()->Conteudo();
}

// Turns the entries into text such as "1100=1", in the order the block lists them, so one
// comparison checks registers, quantities and order.
QStringList Entradas(const TBloco_1& ABloco) {
    TEntradasBloco9 entradas;
    ABloco.EntradasBloco9(entradas);
    QStringList r;
    for (const TEntradaBloco9& e : entradas)
        r << QStringLiteral("%1=%2").arg(e.REG_BLC).arg(e.QTD_REG_BLC);
    return r;
}

} // namespace

// An apportionment register (1102 or 1502) is written only when the CST of its 1101 or 1501 calls
// for it: 53, 66 and 63 do, and 50 does not.
TEST(ContribBloco1, CreditosAnterioresComRateioSoParaOsCstDeRateio) {
    Arquivo a;
    TBloco_1* b = a.sped.Bloco_1();
    TRegistro1100* r1100 = b->Registro1100New();
    // Month and year as one integer, so January 2023 has lost its leading zero; the writer
    // restores it as "012023".
    r1100->PER_APU_CRED = 12023;
    r1100->ORIG_CRED = 1;
    r1100->COD_CRED = 101;
    r1100->VL_CRED_APU = 150;
    for (int cst : {53, 50, 66}) {
        TRegistro1101* r = b->Registro1101New();
        r->NUM_DOC = 77;
        r->DT_OPER = EncodeDate(2023, 12, 5);
        r->VL_OPER = 1000;
        r->CFOP = 1102;
        r->CST_PIS = cst;
        // Three decimal formats meet in this register: the base gets three places ("1000,500"),
        // the rate four ("1,6500") and the amounts two ("16,51").
        r->VL_BC_PIS = Currency::fromString("1000.5");
        r->ALIQ_PIS = Currency::fromString("1.65");
        r->VL_PIS = Currency::fromString("16.51");
        r->PER_ESCRIT = 122023;
        // A 1102 is built under all three documents, including the one with CST 50, so its absence
        // there comes from the writer and not from the test.
        b->Registro1102New()->VL_CRED_PIS_TRIB_MI = 10.0;
    }
    TRegistro1500* r1500 = b->Registro1500New();
    r1500->COD_CRED = 201;
    TRegistro1501* r1501 = b->Registro1501New();
    r1501->CST_COFINS = 63;
    r1501->VL_BC_COFINS = 200;
    r1501->ALIQ_COFINS = Currency::fromString("7.6");
    // An explicit zero is a value and is written as "0,00"; the two amounts left unset beside it
    // stay empty.
    b->Registro1502New()->VL_CRED_COFINS_EXP = 0.0;

    const QStringList linhas = Escreve1001(a.sped);
    // One 1001, one 1100, three 1101, two 1102, and one each of 1500, 1501 and 1502.
    ASSERT_EQ(linhas.size(), 10);
    EsperaCampos(linhas.at(1), {"1100", "012023", "01", "", "101", "150,00", "0,00", "0,00", "0,00", "0,00", "0,00",
                                "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00"});
    EsperaCampos(linhas.at(2),
                 {"1101", "",  "",   "",         "",       "",      "77", "05122023", "", "1000,00", "1102",
                  "",     "0", "53", "1000,500", "1,6500", "16,51", "",   "",         "", "122023",  ""});
    EsperaCampos(linhas.at(3), {"1102", "10,00", "", ""});
    EXPECT_TRUE(linhas.at(4).startsWith("|1101|")); // CST 50: no 1102
    EXPECT_TRUE(linhas.at(5).startsWith("|1101|"));
    EsperaCampos(linhas.at(6), {"1102", "10,00", "", ""});
    EsperaCampos(linhas.at(7), {"1500", "000000", "00", "", "201", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00",
                                "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00"});
    EXPECT_EQ(b->Registro1101Count, 3);
    EXPECT_EQ(b->Registro1102Count, 2);
    EXPECT_EQ(b->Registro1501Count, 1);
    EXPECT_EQ(b->Registro1502Count, 1);
    b->WriteRegistro1990();
    const QStringList todas = b->Conteudo();
    // With 1990 now at the end, the last three lines are 1501, 1502 and 1990.
    EsperaCampos(todas.at(todas.size() - 3),
                 {"1501", "",  "",   "",        "",       "",     "0", "", "", "0,00",   "0000",
                  "",     "0", "63", "200,000", "7,6000", "0,00", "",  "", "", "000000", ""});
    EsperaCampos(todas.at(todas.size() - 2), {"1502", "", "", "0,00"});
    // The total includes the closing line itself: ten lines before it make 11.
    EXPECT_EQ(todas.last(), "|1990|11|");
    EXPECT_EQ(Entradas(*b), QStringList({"1100=1", "1101=3", "1102=2", "1500=1", "1501=1", "1502=1"}));
}

// The registers are built out of order, 1300 after 1620, and must come out in the layout's order,
// with the children right after their parent.
TEST(ContribBloco1, ContribuicoesAnterioresERetencoes) {
    Arquivo a;
    TBloco_1* b = a.sped.Bloco_1();
    TRegistro1200* r1200 = b->Registro1200New();
    r1200->PER_APUR_ANT = 112023;
    r1200->VL_CRED_PIS_DESC = 5;
    r1200->DT_RECOL = EncodeDate(2024, 3, 25);
    TRegistro1210* r1210 = b->Registro1210New();
    r1210->CST_PIS = TCstPis::stpisOperCredRecTribNaoTribMercInt;
    r1210->VL_BC_PIS = Currency::fromString("100.5");
    r1210->ALIQ_PIS = Currency::fromString("1.65");
    TRegistro1220* r1220 = b->Registro1220New();
    r1220->PER_APU_CRED = 102023;
    r1220->ORIG_CRED = 1;
    r1220->COD_CRED = 101;
    r1220->VL_CRED = 3;
    TRegistro1600* r1600 = b->Registro1600New();
    r1600->VL_CRED_COFINS_DESC = 7;
    TRegistro1610* r1610 = b->Registro1610New();
    // This member stands for no CST and leaves its field empty, while the one used for 1210 is
    // written as "53".
    r1610->CST_COFINS = TCstCofins::stcofinsNenhum;
    r1610->VL_BC_COFINS = Currency::fromString("100.5");
    r1610->ALIQ_COFINS = Currency::fromString("7.6");
    b->Registro1620New()->COD_CRED = 5;
    TRegistro1300* r1300 = b->Registro1300New();
    r1300->IND_NAT_RET = 3;
    // February 2024 as an integer has five digits and is written as "022024".
    r1300->PR_REC_RET = 22024;
    b->Registro1700New()->SLD_RET = 1;

    const QStringList linhas = Escreve1001(a.sped);
    // The 1001 and the eight registers built above.
    ASSERT_EQ(linhas.size(), 9);
    EsperaCampos(linhas.at(1),
                 {"1200", "112023", "", "0,00", "5,00", "0,00", "0,00", "0,00", "0,00", "0,00", "25032024"});
    // 1210 follows CurMascara where 1610 writes three and four decimals.
    EsperaCampos(linhas.at(2), {"1210", "", "53", "", "", "0,00", "100,50", "1,65", "0,00", "", ""});
    EsperaCampos(linhas.at(3), {"1220", "102023", "01", "101", "3,00"});
    EsperaCampos(linhas.at(4), {"1300", "03", "022024", "0,00", "0,00", "0,00", "0,00", "0,00"});
    EsperaCampos(linhas.at(5), {"1600", "000000", "", "0,00", "7,00", "0,00", "0,00", "0,00", "0,00", "0,00", ""});
    EsperaCampos(linhas.at(6), {"1610", "", "", "", "", "0,00", "100,500", "7,6000", "0,00", "", ""});
    // Codes are padded to the width of the field: 5 becomes "005", and the origin left at zero
    // becomes "00".
    EsperaCampos(linhas.at(7), {"1620", "000000", "00", "005", "0,00"});
    EsperaCampos(linhas.at(8), {"1700", "00", "000000", "0,00", "0,00", "0,00", "0,00", "1,00"});
    EXPECT_EQ(Entradas(*b),
              QStringList({"1200=1", "1210=1", "1220=1", "1300=1", "1600=1", "1610=1", "1620=1", "1700=1"}));
}

// Covers how unset, zero and out-of-width values are written, which differs from field to field
// even inside one register.
TEST(ContribBloco1, ProcessosAjustesEImobiliaria) {
    Arquivo a;
    TBloco_1* b = a.sped.Bloco_1();
    TRegistro1010* r1010 = b->Registro1010New();
    // A process number is text, so its leading zeros are kept as they are.
    r1010->NUM_PROC = QStringLiteral("0001234");
    r1010->IND_NAT_ACAO = 2;
    r1010->DT_SENT_JUD = EncodeDate(2023, 5, 2);
    b->Registro1011New(); // optional numbers unset: empty fields
    TRegistro1011* zeros = b->Registro1011New();
    zeros->CST_PIS = 1;
    // Set to zero on purpose: base and rate then appear as "0,0000" and the amount as "0,00",
    // where the register above, left unset, has empty fields.
    zeros->VL_BC_PIS = 0.0;
    zeros->ALIQ_PIS = 0.0;
    zeros->VL_PIS = 0.0;
    TRegistro1020* r1020 = b->Registro1020New();
    r1020->IND_NAT_ACAO = 123; // i:2 keeps the first two digits
    r1020->DT_DEC_ADM = EncodeDate(2022, 1, 31);
    TRegistro1050* r1050 = b->Registro1050New();
    r1050->IND_AJ_BC = TTabCodAjBaseCalcContrib::tcaICMSaRecolher;
    // Thirteen digits, so the writer adds the leading zero and puts out "01222333000181".
    r1050->CNPJ = QStringLiteral("1222333000181");
    r1050->IND_APROP = TIndicadorApropAjuste::iaaUnicaPISPasep;
    TRegistro1800* r1800 = b->Registro1800New();
    r1800->INC_IMOB = QStringLiteral("OBRA 1");
    TRegistro1809* r1809 = b->Registro1809New();
    r1809->NUM_PROC = QStringLiteral("P9");
    r1809->IND_PROC = TOrigemProcesso::opSecexRFB;
    b->Registro1809New()->IND_PROC = TOrigemProcesso::opNenhum;
    TRegistro1900* r1900 = b->Registro1900New();
    // A CFOP of zero leaves the field empty here, whereas an unset one in 1501 is written as
    // "0000".
    r1900->CFOP = 0;
    r1900->COD_SIT = TCodSitF::csfOutros;

    const QStringList linhas = Escreve1001(a.sped);
    // The 1001, two lines each for 1011 and 1809, and one for each of the other five registers.
    ASSERT_EQ(linhas.size(), 10);
    EsperaCampos(linhas.at(1), {"1010", "0001234", "", "", "02", "", "02052023"});
    EsperaCampos(linhas.at(2), {"1011", "", "",   "", "", "", "0,00", "00", "", "", "", "00", "",
                                "",     "", "00", "", "", "", "00",   "",   "", "", "", "",   ""});
    EsperaCampos(linhas.at(3), {"1011", "", "",   "", "", "", "0,00", "01", "0,0000", "0,0000", "0,00", "00", "",
                                "",     "", "00", "", "", "", "00",   "",   "",       "",       "",     "",   ""});
    EsperaCampos(linhas.at(4), {"1020", "", "12", "31012022"});
    EsperaCampos(linhas.at(5), {"1050", "", "21", "01222333000181", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00",
                                "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "02", "", ""});
    EsperaCampos(linhas.at(6), {"1800", "OBRA 1", "0,00", "0,00", "0,00", "0,00", "0,00", "", ""});
    EsperaCampos(linhas.at(7), {"1809", "P9", "3"});
    // opNenhum and the missing process number both give empty fields, yet the line is still
    // written and counted.
    EsperaCampos(linhas.at(8), {"1809", "", ""});
    EsperaCampos(linhas.at(9), {"1900", "", "", "", "", "99", "0,00", "0", "01", "01", "", "", ""});
    EXPECT_EQ(Entradas(*b), QStringList({"1010=1", "1011=2", "1020=1", "1050=1", "1800=1", "1809=2", "1900=1"}));
}

TEST(ContribBloco1, Entrada1011SoCom1010) {
    Arquivo a;
    TBloco_1* b = a.sped.Bloco_1();
    b->Registro1001New()->IND_MOV = TIndMov::imComDados;
    // The counter is set by hand to separate it from the writing: the entry for 1011 depends on a
    // 1010 having been written, so even a count of 3 yields no entry.
    b->Registro1011Count = 3; // no 1010 written
    EXPECT_EQ(Entradas(*b), QStringList());
}

TEST(ContribBloco1, SemDadosDuasLinhasQualquerQueSejaAArvore) {
    Arquivo a;
    TBloco_1* b = a.sped.Bloco_1();
    // Built so that the tree isn't empty; with 1001 marked as having no data, it must reach
    // neither the lines nor the counter.
    b->Registro1900New();
    b->WriteRegistro1001(); // the component left 1001 without data
    b->WriteRegistro1990();
    // The "1" in 1001 marks a block without data, and the 2 in 1990 counts these two lines.
    EXPECT_EQ(b->Conteudo(), QStringList({"|1001|1|", "|1990|2|"}));
    EXPECT_EQ(b->Registro1900Count, 0);
}

TEST(ContribBloco1, ConstrutoresSemPaiFalhamComOErroDaLista) {
    // None of these builders checks for a parent with a message of its own, unlike some in block
    // 0, so the list's index error is what the caller gets.
    const std::function<void(TBloco_1&)> construtores[] = {
        [](TBloco_1& b) { b.Registro1011New(); }, [](TBloco_1& b) { b.Registro1101New(); },
        [](TBloco_1& b) { b.Registro1102New(); }, [](TBloco_1& b) { b.Registro1210New(); },
        [](TBloco_1& b) { b.Registro1220New(); }, [](TBloco_1& b) { b.Registro1501New(); },
        [](TBloco_1& b) { b.Registro1502New(); }, [](TBloco_1& b) { b.Registro1610New(); },
        [](TBloco_1& b) { b.Registro1620New(); }, [](TBloco_1& b) { b.Registro1809New(); },
    };
    for (const auto& constroi : construtores) {
        Arquivo a;
        TBloco_1& b = *a.sped.Bloco_1();
        try {
            constroi(b);
            ADD_FAILURE() << "no exception";
        } catch (const platform::EArgumentOutOfRange& e) {
            // The parent is looked up as the last item of its list, and for an empty list that
            // index is -1.
            EXPECT_EQ(e.message(), "List index out of bounds (-1)");
        }
        // A failed builder must not create the missing parent either: a stray one would be written
        // to the file as an empty register.
        EXPECT_EQ(b.Registro1001()->Registro1010.Count() + b.Registro1001()->Registro1100.Count() +
                      b.Registro1001()->Registro1200.Count() + b.Registro1001()->Registro1500.Count() +
                      b.Registro1001()->Registro1600.Count() + b.Registro1001()->Registro1800.Count(),
                  0);
    }
    // A 1100 without 1101: 1102 still has no parent.
    Arquivo a;
    // With a 1100 present the lookup fails one level further down, in the empty list of 1101, and
    // must leave that list empty.
    a.sped.Bloco_1()->Registro1100New();
    EXPECT_THROW(a.sped.Bloco_1()->Registro1102New(), platform::EArgumentOutOfRange);
    EXPECT_EQ(a.sped.Bloco_1()->Registro1001()->Registro1100.Items(0)->Registro1101.Count(), 0);
}
