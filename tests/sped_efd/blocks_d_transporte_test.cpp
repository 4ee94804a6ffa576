// Lines of block D for transport: the freight documents D100 to D197 and the
// passenger transport D300 to D420, with their counts and block 9 entries.

#include "blocks_d_support_test.h"

#include <gtest/gtest.h>

using namespace efd;
using blockstest::BlocoD;
using blockstest::C;
using blockstest::EsperaCampos;
using platform::EncodeDate;

namespace {

const char* const kChave = "35230511222333000181570010000012341000012340";

// A D100 with one register of every child type.
void PreencheD100(TBloco_D& d) {
    // The New calls hand back pointers into the block, which this helper fills and never deletes.
    // Fields not assigned here are left out on purpose of the listing, so their defaults show up
    // in the expected lines: "0,00" for amounts, empty for texts, "00" for the situation.
    TRegistroD100* r = d.RegistroD100New();
    r->IND_OPER = TIndOper::tpSaidaPrestacao;
    r->IND_EMIT = TIndEmit::edEmissaoPropria;
    r->COD_PART = QStringLiteral("P1");
    r->COD_MOD = QStringLiteral("57");
    r->SER = QStringLiteral("1");
    r->NUM_DOC = QStringLiteral("1234");
    r->CHV_CTE = QString::fromLatin1(kChave);
    r->DT_DOC = EncodeDate(2023, 5, 2);
    r->DT_A_P = EncodeDate(2023, 5, 3);
    r->TP_CT_e = QStringLiteral("0");
    r->VL_DOC = C(150);
    // Written as "1" here because the test's period, May 2023, comes after the change of codes;
    // the same value would give "2" for June 2012.
    r->IND_FRT = TIndFrt::tfPorContaDestinatario;
    r->VL_SERV = C(150);
    r->VL_BC_ICMS = C(150);
    r->VL_ICMS = C(18);
    r->COD_CTA = QStringLiteral("3.01");
    r->COD_MUN_ORIG = QStringLiteral("3550308");
    r->COD_MUN_DEST = QStringLiteral("3304557");

    TRegistroD101* d101 = d.RegistroD101New();
    d101->VL_FCP_UF_DEST = C(1.5);
    d101->VL_ICMS_UF_DEST = C(2.25);

    TRegistroD110* d110 = d.RegistroD110New();
    // A plain integer; the three-digit form "007" is made when the line is written.
    d110->NUN_ITEM = 7;
    d110->COD_ITEM = QStringLiteral("S1");
    d110->VL_SERV = C(150);
    TRegistroD120* d120 = d.RegistroD120New();
    d120->COD_MUN_ORIG = QStringLiteral("3550308");
    d120->COD_MUN_DEST = QStringLiteral("3304557");
    d120->VEIC_ID = QStringLiteral("ABC1234");
    d120->UF_ID = QStringLiteral("SP");

    TRegistroD130* d130 = d.RegistroD130New();
    d130->COD_PART_CONSG = QStringLiteral("C1");
    d130->COD_PART_RED = QStringLiteral("R1");
    // The "none" value of this enumeration is written as an empty field, not as a code.
    d130->IND_FRT_RED = TTipoFreteRedespacho::frNenhum;
    d130->COD_MUN_ORIG = QStringLiteral("3550308");
    d130->COD_MUN_DEST = QStringLiteral("3304557");
    d130->VEIC_ID = QStringLiteral("ABC1234");
    d130->VL_LIQ_FRT = C(100);
    d130->VL_PEDG = C(5.5);
    d130->VL_FRT = C(105.5);
    d130->UF_ID = QStringLiteral("SP");

    TRegistroD140* d140 = d.RegistroD140New();
    d140->COD_PART_CONSG = QStringLiteral("C1");
    d140->COD_MUN_ORIG = QStringLiteral("4205407");
    d140->COD_MUN_DEST = QStringLiteral("2927408");
    d140->IND_VEIC = TTipoVeiculo::tvEmpuradorRebocador;
    d140->VEIC_ID = QStringLiteral("BARCO1");
    d140->IND_NAV = TTipoNavegacao::tnCabotagem;
    d140->VIAGEM = QStringLiteral("V9");
    // The three parts add up to the gross freight, 10 + 1 + 2 = 13, and each differs from the
    // others, so amounts written in the wrong position would show.
    d140->VL_FRT_LIQ = C(10);
    d140->VL_DESP_PORT = C(1);
    d140->VL_DESP_CAR_DESC = C(2);
    d140->VL_FRT_BRT = C(13);

    TRegistroD150* d150 = d.RegistroD150New();
    d150->COD_MUN_ORIG = QStringLiteral("3550308");
    d150->COD_MUN_DEST = QStringLiteral("5300108");
    d150->VEIC_ID = QStringLiteral("PR-ABC");
    d150->VIAGEM = QStringLiteral("1020");
    d150->IND_TFA = TTipoTarifa::tipOutra;
    // Distinct amounts 1 to 4 fix the field order. The expected line has a "0,00" between the 3
    // and the 4, an amount that is not set here.
    d150->VL_PESO_TX = C(1);
    d150->VL_TX_TERR = C(2);
    d150->VL_TX_RED = C(3);
    d150->VL_TX_ADV = C(4);

    TRegistroD160* d160 = d.RegistroD160New();
    d160->DESPACHO = QStringLiteral("D1");
    d160->CNPJ_CPF_REM = QStringLiteral("11444777000161");
    d160->IE_REM = QStringLiteral("110042490114");
    d160->COD_MUN_ORI = QStringLiteral("3550308");
    // Eleven digits here against fourteen for the sender: the CNPJ_CPF fields take either kind of
    // number and are written exactly as given.
    d160->CNPJ_CPF_DEST = QStringLiteral("12345678909");
    d160->COD_MUN_DEST = QStringLiteral("3304557");
    // D161 and D162 are created right after the D160 they belong under, and their lines are
    // expected directly after it.
    TRegistroD161* d161 = d.RegistroD161New();
    d161->IND_CARGA = TTipoTransporte::ttOutros;
    d161->CNPJ_COL = QStringLiteral("11444777000161");
    d161->COD_MUN_COL = QStringLiteral("3550308");
    d161->COD_MUN_ENTG = QStringLiteral("3304557");
    TRegistroD162* d162 = d.RegistroD162New();
    d162->COD_MOD = QStringLiteral("55");
    d162->SER = QStringLiteral("1");
    d162->NUM_DOC = QStringLiteral("77");
    d162->VL_DOC = C(1000);
    d162->VL_MERC = C(900);
    d162->QTD_VOL = 12;
    d162->PESO_BRT = C(150.5);
    d162->PESO_LIQ = C(140);

    TRegistroD170* d170 = d.RegistroD170New();
    d170->COD_PART_CONSG = QStringLiteral("C1");
    d170->COD_MUN_ORIG = QStringLiteral("3550308");
    d170->COD_MUN_DEST = QStringLiteral("3304557");
    d170->OTM = QStringLiteral("OTM1");
    d170->IND_NAT_FRT = TNaturezaFrete::nfNaoNegociavel;
    d170->VL_LIQ_FRT = C(90);
    d170->VL_GRIS = C(5);
    d170->VL_PDG = C(5);
    d170->VL_FRT = C(100);
    d170->VEIC_ID = QStringLiteral("ABC1234");
    d170->UF_ID = QStringLiteral("SP");

    TRegistroD180* d180 = d.RegistroD180New();
    d180->NUM_SEQ = QStringLiteral("1");
    d180->IND_EMIT = TIndEmit::edTerceiros;
    d180->CNPJ_EMIT = QStringLiteral("11444777000161");
    d180->UF_EMIT = QStringLiteral("RJ");
    d180->COD_MUN_ORIG = QStringLiteral("3304557");
    d180->CNPJ_CPF_TOM = QStringLiteral("11222333000181");
    d180->UF_TOM = QStringLiteral("SP");
    d180->COD_MUN_DEST = QStringLiteral("3550308");
    d180->COD_MOD = QStringLiteral("57");
    d180->SER = QStringLiteral("2");
    d180->NUM_DOC = QStringLiteral("55");
    d180->DT_DOC = EncodeDate(2023, 5, 1);
    d180->VL_DOC = C(80);

    TRegistroD190* d190 = d.RegistroD190New();
    d190->CST_ICMS = QStringLiteral("000");
    // Goes through a setter, unlike the other fields, because the punctuation is dropped: "5.352"
    // reaches the line as "5352".
    d190->SetCFOP(QStringLiteral("5.352"));
    d190->ALIQ_ICMS = C(12);
    d190->VL_OPR = C(150);
    d190->VL_BC_ICMS = C(150);
    d190->VL_ICMS = C(18);

    TRegistroD195* d195 = d.RegistroD195New();
    d195->COD_OBS = QStringLiteral("OB1");
    d195->TXT_COMPL = QStringLiteral("Obs");
    TRegistroD197* d197 = d.RegistroD197New();
    d197->COD_AJ = QStringLiteral("SP90090001");
    d197->DESCR_COMPL_AJ = QStringLiteral("Ajuste");
    d197->VL_BC_ICMS = C(100);
    d197->ALIQ_ICMS = C(18);
    d197->VL_ICMS = C(18);
}

// The D100 line of a document with the given situation, freight and period.
QString LinhaD100(TCodSit ASit, TIndFrt AFrt, int AAno, int AMes) {
    // Each call builds a fresh component, so nothing carries over between cases. The layout
    // version stays the same even for 2012 dates, which leaves the period as the only cause of
    // differences between two calls with equal situation and freight.
    BlocoD b(TVersaoLeiauteSPEDFiscal::vlVersao116, AAno, AMes);
    TRegistroD100* r = b.d.RegistroD100New();
    r->COD_SIT = ASit;
    r->IND_FRT = AFrt;
    // A filled key is needed to tell a key that is suppressed for the situation from one that was
    // never set.
    r->CHV_CTE = QStringLiteral("K");
    // The one amount that is not zero; it shows that situations which blank the zero amounts still
    // write a real value.
    r->VL_DOC = C(150);
    // Index 1 is the D100, straight after D001. value() gives an empty string when the line is
    // missing, so the caller's comparison fails instead of the test running past the list.
    return b.Escreve().value(1);
}

} // namespace

// Seventeen lines are D001, fifteen registers and D990. Adding a child type to PreencheD100
// changes this size, the indexes after it, the D990 count and the block 9 entries, so all four
// must be updated together.
TEST(BlocksD, D100WithEveryChild) {
    BlocoD b(TVersaoLeiauteSPEDFiscal::vlVersao116);
    PreencheD100(b.d);
    const QStringList l = b.Escreve();
    ASSERT_EQ(l.size(), 17);
    EXPECT_EQ(l[0], QStringLiteral("|D001|0|"));
    // Twenty-five entries, the register name included. Dates come out as day, month, year without
    // separators (2 May 2023 is "02052023") and amounts with a decimal comma and two places.
    EsperaCampos(l[1], {"D100",   "1",        "0",        "P1", "57",   "00",      "1",      "",  "1234",
                        kChave,   "02052023", "03052023", "0",  "",     "150,00",  "0,00",   "1", "150,00",
                        "150,00", "18,00",    "0,00",     "",   "3.01", "3550308", "3304557"});
    EsperaCampos(l[2], {"D101", "1,50", "2,25", "0,00"});
    EsperaCampos(l[3], {"D110", "007", "S1", "150,00", "0,00"});
    EsperaCampos(l[4], {"D120", "3550308", "3304557", "ABC1234", "SP"});
    EsperaCampos(l[5], {"D130", "C1", "R1", "", "3550308", "3304557", "ABC1234", "100,00", "0,00", "0,00", "5,50",
                        "0,00", "105,50", "SP"});
    // Both "1" entries come from enumerations, the vehicle type and the navigation type, so they
    // must not be read as counts.
    EsperaCampos(l[6], {"D140", "C1", "4205407", "2927408", "1", "BARCO1", "1", "V9", "10,00", "1,00", "2,00", "0,00",
                        "13,00", "0,00"});
    EsperaCampos(l[7], {"D150", "3550308", "5300108", "PR-ABC", "1020", "9", "1,00", "2,00", "3,00", "0,00", "4,00"});
    // The empty entry between the recipient's CPF and the municipality is a field PreencheD100
    // leaves unset; it keeps its place so that later fields do not shift.
    EsperaCampos(l[8], {"D160", "D1", "11444777000161", "110042490114", "3550308", "12345678909", "", "3304557"});
    EsperaCampos(l[9], {"D161", "9", "11444777000161", "", "3550308", "", "", "3304557"});
    // The volume count is a plain integer, "12", while the weights are formatted like amounts with
    // two decimals, so 150.5 becomes "150,50".
    EsperaCampos(l[10], {"D162", "55", "1", "77", "", "1000,00", "900,00", "12", "150,50", "140,00"});
    EsperaCampos(l[11], {"D170", "C1", "", "3550308", "3304557", "OTM1", "1", "90,00", "5,00", "5,00", "0,00", "100,00",
                         "ABC1234", "SP"});
    EsperaCampos(l[12], {"D180", "1", "1", "11444777000161", "RJ", "", "3304557", "11222333000181", "SP", "", "3550308",
                         "57", "2", "", "55", "01052023", "80,00"});
    EsperaCampos(l[13], {"D190", "000", "5352", "12,00", "150,00", "150,00", "18,00", "0,00", ""});
    EsperaCampos(l[14], {"D195", "OB1", "Obs"});
    EsperaCampos(l[15], {"D197", "SP90090001", "Ajuste", "", "100,00", "18,00", "18,00", "0,00"});
    EXPECT_EQ(l[16], QStringLiteral("|D990|17|"));
    // D001 and D990 do not appear among these entries, although D990 counts both in its total of
    // 17.
    EXPECT_EQ(blockstest::Entradas(b.d),
              (QStringList{"D100=1", "D101=1", "D110=1", "D120=1", "D130=1", "D140=1", "D150=1", "D160=1", "D161=1",
                           "D162=1", "D170=1", "D180=1", "D190=1", "D195=1", "D197=1"}));
    // Nothing is emptied after writing.
    EXPECT_EQ(b.d.RegistroD001()->RegistroD100.Count(), 1);
}

// Short numbers are padded with zeros on the left and long ones lose their last digits: 7 gives
// "007" and 1234 gives "123", not "234". The value is shortened without being refused, so items
// above 999 can share a number with others.
TEST(BlocksD, D110ItemNumberFittedToThreeDigits) {
    BlocoD b(TVersaoLeiauteSPEDFiscal::vlVersao116);
    b.d.RegistroD100New();
    b.d.RegistroD110New()->NUN_ITEM = 7;
    b.d.RegistroD110New()->NUN_ITEM = 1234;
    // Keeps just the D110 lines, so the test does not depend on how many lines come before them.
    const QStringList l = b.Escreve().filter(QStringLiteral("|D110|"));
    ASSERT_EQ(l.size(), 2);
    EsperaCampos(l[0], {"D110", "007", "", "0,00", "0,00"});
    EsperaCampos(l[1], {"D110", "123", "", "0,00", "0,00"});
    EXPECT_EQ(b.d.RegistroD110Count, 2);
}

// June and July 2012 are the months on either side of the change. Own transport shares the code of
// the matching payer in both periods, so five of the seven values collapse into three codes.
TEST(BlocksD, D100FreightIndicatorByPeriod) {
    // The codes changed on 2012-07-01; "9" and the empty field stay.
    struct Caso {
        TIndFrt frt;
        const char* antes;
        const char* depois;
    };
    using enum TIndFrt;
    // Codes 0, 1 and 2 exist in both periods but name different payers: "1" is the issuer before
    // the change and the recipient after it. Choosing the wrong period would therefore give a
    // valid-looking line with another meaning.
    const Caso casos[] = {
        {tfPorContaEmitente, "1", "0"},
        {tfPorContaDestinatario, "2", "1"},
        {tfPorContaTerceiros, "0", "2"},
        {tfProprioPorContaRemetente, "1", "0"},
        {tfProprioPorContaDestinatario, "2", "1"},
        {tfSemCobrancaFrete, "9", "9"},
        {tfNenhum, "", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(Ord(caso.frt));
        const QStringList antes = LinhaD100(TCodSit::sdRegular, caso.frt, 2012, 6).split(u'|');
        const QStringList depois = LinhaD100(TCodSit::sdRegular, caso.frt, 2012, 7).split(u'|');
        // The line begins with a separator, so split puts an empty string at index 0 and the
        // register name at index 1; the freight indicator, the seventeenth field, is then at index
        // 17.
        EXPECT_EQ(antes.value(17), QString::fromLatin1(caso.antes));
        EXPECT_EQ(depois.value(17), QString::fromLatin1(caso.depois));
    }
}

TEST(BlocksD, D100MunicipalitiesFrom2018) {
    // 22 fields up to COD_CTA before 2018; COD_MUN_ORIG and COD_MUN_DEST
    // follow from 2018-01-01, empty ones included.
    struct Caso {
        int ano, mes;
        int campos;
    };
    // December 2017 and January 2018 are the last month of the shorter line and the first month of
    // the longer one.
    for (const Caso& caso : {Caso{2017, 12, 22}, Caso{2018, 1, 24}}) {
        SCOPED_TRACE(caso.ano);
        const QString l = LinhaD100(TCodSit::sdRegular, TIndFrt::tfNenhum, caso.ano, caso.mes);
        // A line of n fields has n + 1 separators, and taking off one more leaves the register
        // name out of the count: 26 separators give 24 fields, 24 give 22.
        EXPECT_EQ(l.count(u'|') - 2, caso.campos) << l.toStdString();
        // After the last amount come two empty fields before 2018 and four from then on. Checking
        // the end of the line as well as the count shows that the two new fields are added at the
        // end.
        EXPECT_TRUE(l.endsWith(caso.campos == 24 ? QStringLiteral("|0,00|||||") : QStringLiteral("|0,00|||")))
            << l.toStdString();
    }
}

TEST(BlocksD, D100AmountsAndKeyBySituation) {
    // "02" to "05" leave the zero amounts empty (VL_DOC 150 is still
    // written); "05" has no key.
    for (int s = 0; s <= Ord(TCodSit::sdRegimeEspecNEsp); ++s) {
        const auto sit = static_cast<TCodSit>(s);
        SCOPED_TRACE(s);
        // The ordinals match the numeric codes in this range, so 2 to 5 stand for "02" to "05";
        // reordering the enumeration would break this condition.
        const bool vazios = s >= 2 && s <= 5;
        // Stands in for the five amounts that LinhaD100 leaves at zero. VL_DOC is spelled out
        // below because it is 150 in every case.
        const QString z = vazios ? QString() : QStringLiteral("0,00");
        // The expected situation text comes from CodSitToStr itself, so this checks that the right
        // situation lands in the field, not the spelling of the codes; literal "00" and "02" are
        // compared in the D100WithEveryChild and D400 tests.
        EsperaCampos(LinhaD100(sit, TIndFrt::tfNenhum, 2023, 5), {"D100",   "0",
                                                                  "0",      "",
                                                                  "",       CodSitToStr(sit),
                                                                  "",       "",
                                                                  "",       s == 5 ? "" : "K",
                                                                  "",       "",
                                                                  "",       "",
                                                                  "150,00", z,
                                                                  "",       z,
                                                                  z,        z,
                                                                  z,        "",
                                                                  "",       "",
                                                                  ""});
    }
}

// The setter drops dots, spaces, hyphens, slashes, brackets and commas wherever they stand:
// "(5/352)," is read back as "5352". Input that is already bare digits passes unchanged.
TEST(BlocksD, D190CfopKeepsTheDigits) {
    struct Caso {
        const char* dado;
        const char* lido;
    };
    for (const Caso& caso : {Caso{"5.352", "5352"}, Caso{"5 352", "5352"}, Caso{"5-352", "5352"},
                             Caso{"(5/352),", "5352"}, Caso{"5352", "5352"}}) {
        SCOPED_TRACE(caso.dado);
        // The register is used on its own here, with no block, because the cleaning happens in the
        // setter and not when the line is written.
        TRegistroD190 r;
        r.SetCFOP(QString::fromLatin1(caso.dado));
        EXPECT_EQ(r.CFOP(), QString::fromLatin1(caso.lido));
        // The same value again changes nothing.
        r.SetCFOP(QString::fromLatin1(caso.dado));
        EXPECT_EQ(r.CFOP(), QString::fromLatin1(caso.lido));
    }
}

TEST(BlocksD, D300WithCancelledNumbersAndMunicipalities) {
    BlocoD b(TVersaoLeiauteSPEDFiscal::vlVersao116);
    TRegistroD300* r = b.d.RegistroD300New();
    r->COD_MOD = QStringLiteral("13");
    r->SER = QStringLiteral("A");
    r->NUM_DOC_INI = QStringLiteral("100");
    r->NUM_DOC_FIN = QStringLiteral("199");
    r->CST_ICMS = QStringLiteral("000");
    // A plain field in this register, unlike the SetCFOP of D190, so the test assigns bare digits.
    r->CFOP = QStringLiteral("5357");
    r->ALIQ_ICMS = C(12);
    r->DT_DOC = EncodeDate(2023, 5, 4);
    // The figures agree with each other: 1000 of service less 20 of discount is 980, and 12% of
    // 980 is 117.60. They are all assigned by hand, none is derived in the test.
    r->VL_OPR = C(980);
    r->VL_DESC = C(20);
    r->VL_SERV = C(1000);
    r->VL_SEG = C(3.5);
    r->VL_BC_ICMS = C(980);
    r->VL_ICMS = C(117.6);
    r->COD_CTA = QStringLiteral("3.02");
    // Two D301 under the same D300, each giving its own line in the order of creation. Both
    // numbers lie within the document range 100 to 199.
    b.d.RegistroD301New()->NUM_DOC_CANC = QStringLiteral("150");
    b.d.RegistroD301New()->NUM_DOC_CANC = QStringLiteral("151");
    TRegistroD310* m = b.d.RegistroD310New();
    m->COD_MUN_ORIG = QStringLiteral("3550308");
    m->VL_SERV = C(1000);
    m->VL_BC_ICMS = C(980);
    m->VL_ICMS = C(117.6);
    const QStringList l = b.Escreve();
    ASSERT_EQ(l.size(), 6);
    EsperaCampos(l[1], {"D300",   "13",    "A",       "",     "100",  "199",    "000",    "5357", "12,00", "04052023",
                        "980,00", "20,00", "1000,00", "3,50", "0,00", "980,00", "117,60", "0,00", "",      "3.02"});
    EsperaCampos(l[2], {"D301", "150"});
    EsperaCampos(l[3], {"D301", "151"});
    EsperaCampos(l[4], {"D310", "3550308", "1000,00", "980,00", "117,60"});
    // Counts lines, not register types: D001, D300, two D301, D310 and D990 make 6.
    EXPECT_EQ(l[5], QStringLiteral("|D990|6|"));
    EXPECT_EQ(b.d.RegistroD301Count, 2);
    EXPECT_EQ(blockstest::Entradas(b.d), (QStringList{"D300=1", "D301=2", "D310=1"}));
}

// Covers the tree under one D350: the D355 reduction, then its D360, D365, D370 and D390. The
// registers are created in the order in which the lines are expected.
TEST(BlocksD, D350PrinterReductionInOrder) {
    BlocoD b(TVersaoLeiauteSPEDFiscal::vlVersao116);
    TRegistroD350* ecf = b.d.RegistroD350New();
    ecf->COD_MOD = QStringLiteral("2E");
    ecf->ECF_MOD = QStringLiteral("MOD-X");
    ecf->ECF_FAB = QStringLiteral("FAB123");
    ecf->ECF_CX = QStringLiteral("1");
    TRegistroD355* z = b.d.RegistroD355New();
    z->DT_DOC = EncodeDate(2023, 5, 8);
    z->CRO = 5;
    z->CRZ = 123;
    z->NUM_COO_FIN = 4567;
    z->GT_FIN = C(250000);
    z->VL_BRT = C(1500);
    TRegistroD360* pc = b.d.RegistroD360New();
    pc->VL_PIS = C(9.75);
    pc->VL_COFINS = C(45);
    TRegistroD365* tot = b.d.RegistroD365New();
    tot->COD_TOT_PAR = QStringLiteral("T1200");
    tot->VLR_ACUM_TOT = C(1500);
    tot->NR_TOT = QStringLiteral("01");
    tot->DESCR_NR_TOT = QStringLiteral("ICMS 12");
    // The two municipalities split the totals of the D390 below: 1000 + 500 = 1500 of service and
    // 120 + 60 = 180 of tax.
    TRegistroD370* m1 = b.d.RegistroD370New();
    m1->COD_MUN_ORIG = QStringLiteral("3550308");
    m1->VL_SERV = C(1000);
    m1->QTD_BILH = 40;
    m1->VL_BC_ICMS = C(1000);
    m1->VL_ICMS = C(120);
    TRegistroD370* m2 = b.d.RegistroD370New();
    m2->COD_MUN_ORIG = QStringLiteral("3509502");
    m2->VL_SERV = C(500);
    m2->QTD_BILH = 20;
    m2->VL_BC_ICMS = C(500);
    m2->VL_ICMS = C(60);
    TRegistroD390* a = b.d.RegistroD390New();
    a->CST_ICMS = QStringLiteral("000");
    a->CFOP = QStringLiteral("5357");
    a->ALIQ_ICMS = C(12);
    a->VL_OPR = C(1500);
    a->VL_BC_ICMS = C(1500);
    a->VL_ICMS = C(180);
    const QStringList l = b.Escreve();
    ASSERT_EQ(l.size(), 9);
    EsperaCampos(l[1], {"D350", "2E", "MOD-X", "FAB123", "1"});
    // The counters are padded to fixed widths of three, six and six digits, so 5, 123 and 4567
    // become "005", "000123" and "004567".
    EsperaCampos(l[2], {"D355", "08052023", "005", "000123", "004567", "250000,00", "1500,00"});
    EsperaCampos(l[3], {"D360", "9,75", "45,00"});
    EsperaCampos(l[4], {"D365", "T1200", "1500,00", "01", "ICMS 12"});
    // The ticket quantity is written without padding, unlike the counters of D355.
    EsperaCampos(l[5], {"D370", "3550308", "1000,00", "40", "1000,00", "120,00"});
    EsperaCampos(l[6], {"D370", "3509502", "500,00", "20", "500,00", "60,00"});
    EsperaCampos(l[7], {"D390", "000", "5357", "12,00", "1500,00", "0,00", "0,00", "0,00", "1500,00", "180,00", ""});
    EXPECT_EQ(l[8], QStringLiteral("|D990|9|"));
    EXPECT_EQ(blockstest::Entradas(b.d), (QStringList{"D350=1", "D355=1", "D360=1", "D365=1", "D370=2", "D390=1"}));
}

// Counters that are too long keep their leading digits: 1234 becomes "123" and 1234567 becomes
// "123456". A zero still fills the whole width as "000000", whereas the date left unset gives an
// empty field.
TEST(BlocksD, D355CountersCutToTheirSize) {
    BlocoD b(TVersaoLeiauteSPEDFiscal::vlVersao116);
    b.d.RegistroD350New();
    TRegistroD355* z = b.d.RegistroD355New();
    z->CRO = 1234;
    z->CRZ = 1234567;
    z->NUM_COO_FIN = 0;
    // Index 2, because D001 and D350 come before the D355.
    EsperaCampos(b.Escreve().value(2), {"D355", "", "123", "123456", "000000", "0,00", "0,00"});
}

TEST(BlocksD, D400MovementSummary) {
    BlocoD b(TVersaoLeiauteSPEDFiscal::vlVersao116);
    TRegistroD400* r = b.d.RegistroD400New();
    r->COD_PART = QStringLiteral("AG1");
    r->COD_MOD = QStringLiteral("18");
    // In a D100 this situation would empty the zero amounts; here they are still expected as
    // "0,00".
    r->COD_SIT = TCodSit::sdCancelado; // changes no other field
    r->SER = QStringLiteral("1");
    r->NUM_DOC = QStringLiteral("300");
    r->DT_DOC = EncodeDate(2023, 5, 9);
    TRegistroD410* f = b.d.RegistroD410New();
    f->COD_MOD = QStringLiteral("13");
    f->SER = QStringLiteral("A");
    f->NUM_DOC_INI = QStringLiteral("1");
    f->NUM_DOC_FIN = QStringLiteral("50");
    f->CST_ICMS = QStringLiteral("090");
    f->CFOP = QStringLiteral("5357");
    f->VL_OPR = C(400);
    f->VL_SERV = C(400);
    // Placed below the D410 and expected right after it, ahead of the D420.
    b.d.RegistroD411New()->NUM_DOC_CANC = QStringLiteral("17");
    TRegistroD420* m = b.d.RegistroD420New();
    m->COD_MUN_ORIG = QStringLiteral("3550308");
    m->VL_SERV = C(400);
    const QStringList l = b.Escreve();
    ASSERT_EQ(l.size(), 6);
    // The amounts stay at zero although the D410 and D420 below carry 400, so the summary is not
    // added up from its children: a caller has to fill its totals.
    EsperaCampos(l[1], {"D400", "AG1", "18", "02", "1", "", "300", "09052023", "0,00", "0,00", "0,00", "0,00", "0,00",
                        "0,00", "0,00", ""});
    EsperaCampos(l[2], {"D410", "13", "A", "", "1", "50", "", "090", "5357", "0,00", "400,00", "0,00", "400,00", "0,00",
                        "0,00"});
    EsperaCampos(l[3], {"D411", "17"});
    EsperaCampos(l[4], {"D420", "3550308", "400,00", "0,00", "0,00"});
    EXPECT_EQ(l[5], QStringLiteral("|D990|6|"));
    EXPECT_EQ(blockstest::Entradas(b.d), (QStringList{"D400=1", "D410=1", "D411=1", "D420=1"}));
}
