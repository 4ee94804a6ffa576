// A whole file with every block filled: blocks 0, A and C of the detailed
// regime (block 0 with the establishment's 0145, block C with every group
// under its C010), D, F, I, M, P and 1, compared byte for byte with its
// hand-made golden copy.

#include "preenche_ac_test.h"

using namespace contrib;
using contribtest::Arquivo;
using contribtest::Golden;
using platform::Currency;
using platform::EncodeDate;

namespace {

// Builds an amount from decimal text with a point, so that a value such as 1.65 does not pass
// through binary floating point. Whole amounts are assigned directly, and some fields below are
// given floating literals instead.
Currency C(const char* AValor) {
    return Currency::fromString(QString::fromLatin1(AValor));
}

// Retail, fiscal printer, utility and SAT groups under the C010 that
// PreencheBlocoC left last.
void PreencheGruposVarejoEServicos(TBloco_C* b) {
    // One consolidated record for the notes 1 to 80 of the month. This helper opens no C001 or
    // C010 of its own, so it has to run after PreencheBlocoC.
    TRegistroC380* c380 = b->RegistroC380New();
    c380->COD_MOD = QStringLiteral("02");
    c380->DT_DOC_INI = EncodeDate(2024, 3, 1);
    c380->DT_DOC_FIN = EncodeDate(2024, 3, 31);
    c380->NUM_DOC_INI = 1;
    c380->NUM_DOC_FIN = 80;
    c380->VL_DOC = 500;
    // PIS/Pasep and COFINS are detailed in separate children, C381 and C385, which repeat the item
    // and its value: 500 x 1.65% = 8.25 and 500 x 7.6% = 38.00.
    TRegistroC381* c381 = b->RegistroC381New();
    c381->COD_ITEM = QStringLiteral("1001_C123");
    c381->VL_ITEM = 500;
    c381->VL_BC_PIS = 500.0;
    c381->ALIQ_PIS = 1.65;
    c381->VL_PIS = 8.25;
    c381->COD_CTA = QStringLiteral("3.1.1.01");
    TRegistroC385* c385 = b->RegistroC385New();
    c385->COD_ITEM = QStringLiteral("1001_C123");
    c385->VL_ITEM = 500;
    c385->VL_BC_COFINS = 500.0;
    c385->ALIQ_COFINS = 7.6;
    c385->VL_COFINS = 38.0;
    c385->COD_CTA = QStringLiteral("3.1.1.01");

    // A purchase, so its item names the nature of the credit, which the sales records around it do
    // not.
    TRegistroC395* c395 = b->RegistroC395New();
    c395->COD_MOD = QStringLiteral("01");
    c395->COD_PART = QStringLiteral("F100");
    c395->SER = QStringLiteral("1");
    c395->NUM_DOC = QStringLiteral("77");
    c395->DT_DOC = EncodeDate(2024, 3, 8);
    c395->VL_DOC = 60;
    // One record carries both contributions, unlike the pair C381 and C385: 60 x 1.65% = 0.99 and
    // 60 x 7.6% = 4.56.
    TRegistroC396* c396 = b->RegistroC396New();
    c396->COD_ITEM = QStringLiteral("1001_C123");
    c396->VL_ITEM = 60;
    c396->NAT_BC_CRED = TNatBcCred::bccAqBensRevenda;
    c396->VL_BC_PIS = 60;
    c396->ALIQ_PIS = C("1.65");
    c396->VL_PIS = C("0.99");
    c396->VL_BC_COFINS = 60;
    c396->ALIQ_COFINS = C("7.6");
    c396->VL_COFINS = C("4.56");
    c396->COD_CTA = QStringLiteral("1.1.3");

    // Starts a chain of three levels: the printer, its daily reduction in C405 and the details of
    // that day. Each level must exist before the next one is added.
    TRegistroC400* c400 = b->RegistroC400New();
    c400->COD_MOD = QStringLiteral("2D");
    c400->ECF_MOD = QStringLiteral("MP-4200 TH FI");
    c400->ECF_FAB = QStringLiteral("BE091010100011200001");
    c400->ECF_CX = 1;
    TRegistroC405* c405 = b->RegistroC405New();
    c405->DT_DOC = EncodeDate(2024, 3, 15);
    c405->CRO = 5;
    c405->CRZ = 120;
    c405->NUM_COO_FIN = 4567;
    c405->GT_FIN = C("123456.78");
    c405->VL_BRT = 350;
    // 350 x 1.65% is 5.775, entered already rounded as 5.78; the COFINS in C485 is exactly 26.60.
    TRegistroC481* c481 = b->RegistroC481New();
    c481->VL_ITEM = 350;
    c481->VL_BC_PIS = 350.0;
    c481->ALIQ_PIS = 1.65;
    c481->VL_PIS = 5.78;
    c481->COD_ITEM = QStringLiteral("1001_C123");
    c481->COD_CTA = QStringLiteral("3.1.1.01");
    TRegistroC485* c485 = b->RegistroC485New();
    c485->VL_ITEM = 350;
    c485->VL_BC_COFINS = 350.0;
    c485->ALIQ_COFINS = 7.6;
    c485->VL_COFINS = 26.6;
    c485->COD_ITEM = QStringLiteral("1001_C123");
    c485->COD_CTA = QStringLiteral("3.1.1.01");
    TRegistroC489* c489 = b->RegistroC489New();
    c489->NUM_PROC = QStringLiteral("0001234-56.2024.4.01.4300");
    c489->IND_PROC = TOrigemProcesso::opJusticaFederal;

    // Covers the same kind of sales as C400, but consolidated for the whole month instead of by
    // printer and day. The details are 200 x 1.65% = 3.30 and 200 x 7.6% = 15.20.
    TRegistroC490* c490 = b->RegistroC490New();
    c490->DT_DOC_INI = EncodeDate(2024, 3, 1);
    c490->DT_DOC_FIN = EncodeDate(2024, 3, 31);
    c490->COD_MOD = QStringLiteral("2D");
    TRegistroC491* c491 = b->RegistroC491New();
    c491->COD_ITEM = QStringLiteral("1001_C123");
    c491->CFOP = 5102;
    c491->VL_ITEM = 200;
    c491->VL_BC_PIS = 200.0;
    c491->ALIQ_PIS = 1.65;
    c491->VL_PIS = 3.3;
    c491->COD_CTA = QStringLiteral("3.1.1.01");
    TRegistroC495* c495 = b->RegistroC495New();
    c495->COD_ITEM = QStringLiteral("1001_C123");
    c495->CFOP = 5102;
    c495->VL_ITEM = 200;
    c495->VL_BC_COFINS = 200.0;
    c495->ALIQ_COFINS = 7.6;
    c495->VL_COFINS = 15.2;
    c495->COD_CTA = QStringLiteral("3.1.1.01");
    TRegistroC499* c499 = b->RegistroC499New();
    c499->NUM_PROC = QStringLiteral("99");
    c499->IND_PROC = TOrigemProcesso::opOutros;

    // An incoming bill, with the entry one day after the issue. Its PIS/Pasep and COFINS repeat
    // the amounts of the C501 and C505 below, so a change on one side needs the same change on the
    // other.
    TRegistroC500* c500 = b->RegistroC500New();
    c500->COD_PART = QStringLiteral("F100");
    c500->COD_MOD = QStringLiteral("06");
    c500->SER = QStringLiteral("1");
    c500->NUM_DOC = 4321;
    c500->DT_DOC = EncodeDate(2024, 3, 5);
    c500->DT_ENT = EncodeDate(2024, 3, 6);
    c500->VL_DOC = 250;
    c500->VL_ICMS = 45;
    c500->VL_PIS = C("4.13");
    c500->VL_COFINS = 19;
    // 250 x 1.65% is 4.125, entered as 4.13; the COFINS of C505 is 250 x 7.6% = 19.00.
    TRegistroC501* c501 = b->RegistroC501New();
    c501->VL_ITEM = 250;
    c501->NAT_BC_CRED = TNatBcCred::bccAqBensUtiComoInsumo;
    c501->VL_BC_PIS = 250;
    c501->ALIQ_PIS = C("1.65");
    c501->VL_PIS = C("4.13");
    c501->COD_CTA = QStringLiteral("1.1.3");
    TRegistroC505* c505 = b->RegistroC505New();
    c505->VL_ITEM = 250;
    c505->NAT_BC_CRED = TNatBcCred::bccAqBensUtiComoInsumo;
    c505->VL_BC_COFINS = 250;
    c505->ALIQ_COFINS = C("7.6");
    c505->VL_COFINS = 19;
    c505->COD_CTA = QStringLiteral("1.1.3");
    TRegistroC509* c509 = b->RegistroC509New();
    c509->NUM_PROC = QStringLiteral("123");
    c509->IND_PROC = TOrigemProcesso::opSecexRFB;

    // Bills issued to twelve consumers, taken together. The contributions use 0.65% and 3% where
    // the groups above use 1.65% and 7.6%: 1200 gives 7.80 and 36.00, the same amounts as in C601
    // and C605.
    TRegistroC600* c600 = b->RegistroC600New();
    c600->COD_MOD = QStringLiteral("06");
    c600->COD_MUN = 1702109;
    c600->SER = QStringLiteral("1");
    c600->COD_CONS = 1;
    c600->QTD_CONS = 12;
    c600->DT_DOC = EncodeDate(2024, 3, 31);
    c600->VL_DOC = 1200;
    c600->CONS = 3500;
    c600->VL_FORN = 1200;
    c600->VL_BC_ICMS = 1200;
    c600->VL_ICMS = 216;
    c600->VL_PIS = C("7.8");
    c600->VL_COFINS = 36;
    TRegistroC601* c601 = b->RegistroC601New();
    c601->VL_ITEM = 1200;
    c601->VL_BC_PIS = 1200;
    c601->ALIQ_PIS = C("0.65");
    c601->VL_PIS = C("7.8");
    TRegistroC605* c605 = b->RegistroC605New();
    c605->VL_ITEM = 1200;
    c605->VL_BC_COFINS = 1200;
    c605->ALIQ_COFINS = 3;
    c605->VL_COFINS = 36;
    // Takes opNenhum, which OrigemProcessoToStr turns into empty text, while the other process
    // references of this group name an origin.
    TRegistroC609* c609 = b->RegistroC609New();
    c609->NUM_PROC = QStringLiteral("77");
    c609->IND_PROC = TOrigemProcesso::opNenhum;

    // One record for a SAT device, a day and the receipts 1 to 250. Its items follow in C870 when
    // taxed by rate and in C880 when taxed per unit.
    TRegistroC860* c860 = b->RegistroC860New();
    c860->COD_MOD = QStringLiteral("59");
    c860->NR_SAT = 900001234;
    c860->DT_DOC = EncodeDate(2024, 3, 20);
    c860->DOC_INI = 1;
    c860->DOC_FIM = 250;
    // Both contributions sit in one record: 80 x 1.65% = 1.32 and 80 x 7.6% = 6.08.
    TRegistroC870* c870 = b->RegistroC870New();
    c870->COD_ITEM = QStringLiteral("1001_C123");
    c870->CFOP = QStringLiteral("5102");
    c870->VL_ITEM = 80.0;
    c870->VL_BC_PIS = 80.0;
    c870->ALIQ_PIS = 1.65;
    c870->VL_PIS = 1.32;
    c870->VL_BC_COFINS = 80.0;
    c870->ALIQ_COFINS = 7.6;
    c870->VL_COFINS = 6.08;
    c870->COD_CTA = QStringLiteral("3.1.1.01");
    // The contribution depends on the quantity: 20 x 0.05 = 1.00 and 20 x 0.25 = 5.00. The item
    // value of 40 and the discount of 2 do not enter into it.
    TRegistroC880* c880 = b->RegistroC880New();
    c880->COD_ITEM = QStringLiteral("1001_C123");
    c880->CFOP = QStringLiteral("5405");
    c880->VL_ITEM = 40.0;
    c880->VL_DESC = 2.0;
    c880->CST_PIS = TCstPis::stpisQtdeAliquotaUnidade;
    c880->QUANT_BC_PIS = 20.0;
    c880->ALIQ_PIS_QUANT = 0.05;
    c880->VL_PIS = 1.0;
    c880->CST_COFINS = TCstCofins::stcofinsQtdeAliquotaUnidade;
    c880->QUANT_BC_COFINS = 20.0;
    c880->ALIQ_COFINS_QUANT = 0.25;
    c880->VL_COFINS = 5.0;
    c880->COD_CTA = QStringLiteral("3.1.1.01");
    TRegistroC890* c890 = b->RegistroC890New();
    c890->NUM_PROC = QStringLiteral("55");
    c890->IND_PROC = TOrigemProcesso::opOutros;
}

// Fills freight bought, freight sold and a communication bill. D001 and D010 come first because
// the other records hang under the establishment.
void PreencheBlocoD(TBloco_D* b) {
    b->RegistroD001New()->IND_MOV = TIndMov::imComDados;
    b->RegistroD010New()->CNPJ = QStringLiteral("11222333000181");
    // Freight taken from a third party, dated one day before its entry. The operation is given as
    // text here, while D500 takes an enumeration member. The ICMS of 14.40 is 12% of 120.
    TRegistroD100* d100 = b->RegistroD100New();
    d100->IND_OPER = QStringLiteral("0");
    d100->IND_EMIT = TIndEmit::iedfTerceiro;
    d100->COD_PART = QStringLiteral("F100");
    d100->COD_MOD = QStringLiteral("57");
    d100->SER = QStringLiteral("1");
    d100->NUM_DOC = QStringLiteral("3001");
    d100->CHV_CTE = QStringLiteral("17240311444777000161570010000030011000030010");
    d100->DT_DOC = EncodeDate(2024, 3, 4);
    d100->DT_A_P = EncodeDate(2024, 3, 5);
    d100->TP_CT_e = QStringLiteral("0");
    d100->VL_DOC = 120;
    d100->IND_FRT = TIndFrt::tfPorContaDestinatario;
    d100->VL_SERV = 120;
    d100->VL_BC_ICMS = 120;
    d100->VL_ICMS = C("14.4");
    d100->COD_CTA = QStringLiteral("1.1.3");
    // D101 and D105 split the credit by contribution and must agree on the nature of the freight,
    // the value and the nature of the credit: 120 x 1.65% = 1.98 and 120 x 7.6% = 9.12.
    TRegistroD101* d101 = b->RegistroD101New();
    d101->IND_NAT_FRT = TNaturezaFrtContratado::nfcCompraGeraCred;
    d101->VL_ITEM = 120;
    d101->NAT_BC_CRED = TNatBcCred::bccAqServUtiComoInsumo;
    d101->VL_BC_PIS = 120;
    d101->ALIQ_PIS = C("1.65");
    d101->VL_PIS = C("1.98");
    d101->COD_CTA = QStringLiteral("1.1.3");
    TRegistroD105* d105 = b->RegistroD105New();
    d105->IND_NAT_FRT = TNaturezaFrtContratado::nfcCompraGeraCred;
    d105->VL_ITEM = 120;
    d105->NAT_BC_CRED = TNatBcCred::bccAqServUtiComoInsumo;
    d105->VL_BC_COFINS = 120;
    d105->ALIQ_COFINS = C("7.6");
    d105->VL_COFINS = C("9.12");
    d105->COD_CTA = QStringLiteral("1.1.3");

    // Freight sold, one record for the documents 10 to 20. It has no participant, and its children
    // carry no nature of credit: 1000 gives 16.50 in D201 and 76.00 in D205.
    TRegistroD200* d200 = b->RegistroD200New();
    d200->COD_MOD = QStringLiteral("57");
    d200->SER = QStringLiteral("1");
    d200->NUM_DOC_INI = 10;
    d200->NUM_DOC_FIN = 20;
    d200->CFOP = 5353;
    d200->DT_REF = EncodeDate(2024, 3, 31);
    d200->VL_DOC = 1000;
    TRegistroD201* d201 = b->RegistroD201New();
    d201->VL_ITEM = 1000;
    d201->VL_BC_PIS = 1000;
    d201->ALIQ_PIS = C("1.65");
    d201->VL_PIS = C("16.5");
    TRegistroD205* d205 = b->RegistroD205New();
    d205->VL_ITEM = 1000;
    d205->VL_BC_COFINS = 1000;
    d205->ALIQ_COFINS = C("7.6");
    d205->VL_COFINS = 76;

    // 99.90 is an amount whose products need rounding both ways: the ICMS at 25% is 24.975,
    // entered as 24.98, PIS/Pasep is 1.64835, entered as 1.65, and COFINS is 7.5924, entered as
    // 7.59.
    TRegistroD500* d500 = b->RegistroD500New();
    d500->IND_OPER = TIndOper::itoContratado;
    d500->IND_EMIT = TIndEmit::iedfTerceiro;
    d500->COD_PART = QStringLiteral("F100");
    d500->COD_MOD = QStringLiteral("22");
    d500->SER = QStringLiteral("U");
    d500->NUM_DOC = 555;
    d500->DT_DOC = EncodeDate(2024, 3, 10);
    d500->DT_A_P = EncodeDate(2024, 3, 11);
    d500->VL_DOC = C("99.9");
    d500->VL_SERV = C("99.9");
    d500->VL_BC_ICMS = C("99.9");
    d500->VL_ICMS = C("24.98");
    d500->VL_PIS = C("1.65");
    d500->VL_COFINS = C("7.59");
    // Repeats the contributions of the D500 above, one per child, as the electricity bill in C500
    // does.
    TRegistroD501* d501 = b->RegistroD501New();
    d501->VL_ITEM = C("99.9");
    d501->NAT_BC_CRED = TNatBcCred::bccAqServUtiComoInsumo;
    d501->VL_BC_PIS = C("99.9");
    d501->ALIQ_PIS = C("1.65");
    d501->VL_PIS = C("1.65");
    d501->COD_CTA = QStringLiteral("1.1.4");
    TRegistroD505* d505 = b->RegistroD505New();
    d505->VL_ITEM = C("99.9");
    d505->NAT_BC_CRED = TNatBcCred::bccAqServUtiComoInsumo;
    d505->VL_BC_COFINS = C("99.9");
    d505->ALIQ_COFINS = C("7.6");
    d505->VL_COFINS = C("7.59");
    d505->COD_CTA = QStringLiteral("1.1.4");
    TRegistroD509* d509 = b->RegistroD509New();
    d509->NUM_PROC = QStringLiteral("321");
    d509->IND_PROC = TOrigemProcesso::opNenhum;
}

void PreencheBlocoF(TBloco_F* b) {
    b->RegistroF001New()->IND_MOV = TIndMov::imComDados;
    b->RegistroF010New()->CNPJ = QStringLiteral("11222333000181");
    // Income from rent, which has no item or invoice and is described in words instead. 300 x
    // 1.65% = 4.95 and 300 x 7.6% = 22.80.
    TRegistroF100* f100 = b->RegistroF100New();
    f100->IND_OPER = TIndTpOperacaoReceita::indRepReceitaAuferida;
    f100->COD_PART = QStringLiteral("F100");
    f100->DT_OPER = EncodeDate(2024, 3, 15);
    f100->VL_OPER = 300;
    f100->VL_BC_PIS = 300;
    f100->ALIQ_PIS = C("1.65");
    f100->VL_PIS = C("4.95");
    f100->VL_BC_COFINS = 300;
    f100->ALIQ_COFINS = C("7.6");
    f100->VL_COFINS = C("22.8");
    f100->COD_CTA = QStringLiteral("3.1.1.02");
    f100->DESC_DOC_OPER = QStringLiteral("ALUGUEL DE SALA");
    // Added after F100 because it refers to the operation just created.
    TRegistroF111* f111 = b->RegistroF111New();
    f111->NUM_PROC = QStringLiteral("F-1");
    f111->IND_PROC = TOrigemProcesso::opJusticaFederal;
}

void PreencheBlocoI(TBloco_I* b) {
    b->RegistroI001New()->IND_MOV = TIndMov::imComDados;
    TRegistroI010* i010 = b->RegistroI010New();
    i010->CNPJ = QStringLiteral("11222333000181");
    i010->IND_ATIV = 1;
    // The base is the revenue less the general deductions, 1000 - 100 = 900, which gives 5.85 at
    // 0.65% and 36.00 at 4%. Nothing here calculates it, so a change to the deduction must be
    // carried through by hand.
    TRegistroI100* i100 = b->RegistroI100New();
    i100->VL_REC = 1000;
    i100->CST_PIS_COFINS = TCstPisCofins::stpiscofinsOperTribuComAliqBasica;
    i100->VL_TOT_DED_GER = 100;
    i100->VL_BC_PIS = 900;
    i100->ALIQ_PIS = 0.65;
    i100->VL_PIS = 5.85;
    i100->VL_BC_COFINS = 900;
    i100->ALIQ_COFINS = 4;
    i100->VL_COFINS = 36;
    TRegistroI199* i199 = b->RegistroI199New();
    i199->NUM_PROC = QStringLiteral("I-1");
    i199->IND_PROC = TOrigemProcesso::opNenhum;
    // Details one field of the I100, named by its number, and I300 details it further. Both carry
    // the same 100, and the I399 at the end belongs to the innermost level.
    TRegistroI200* i200 = b->RegistroI200New();
    i200->NUM_CAMPO = QStringLiteral("02");
    i200->COD_DET = QStringLiteral("10101");
    i200->DET_VALOR = 100;
    i200->COD_CTA = QStringLiteral("3.1.9");
    TRegistroI300* i300 = b->RegistroI300New();
    i300->COD_COMP = QStringLiteral("X1");
    i300->DET_VALOR = 100;
    TRegistroI399* i399 = b->RegistroI399New();
    i399->NUM_PROC = QStringLiteral("I-3");
    i399->IND_PROC = TOrigemProcesso::opOutros;
}

// The assessment is typed in, not added up from the documents of the other blocks. The figures
// agree only within this block, first for PIS/Pasep in M100 to M210 and then for COFINS in M500 to
// M610.
void PreencheBlocoM(TBloco_M* b) {
    b->RegistroM001New()->IND_MOV = TIndMov::imComDados;
    // The credit is 800 x 1.65% = 13.20. It is available in full and used in full, so the three
    // amounts are equal and nothing is left to carry over.
    TRegistroM100* m100 = b->RegistroM100New();
    m100->COD_CRED = QStringLiteral("101");
    m100->VL_BC_PIS = 800.0;
    m100->ALIQ_PIS = 1.65;
    m100->VL_CRED = C("13.2");
    m100->VL_CRED_DISP = C("13.2");
    m100->VL_CRED_DESC = 13.2;
    // The whole base belongs to the non-cumulative regime, so the total, that part and the final
    // base are all 800, the base of the M100.
    TRegistroM105* m105 = b->RegistroM105New();
    m105->NAT_BC_CRED = TNatBcCred::bccAqBensRevenda;
    m105->CST_PIS = TCstPis::stpisOperCredExcRecTribMercInt;
    m105->VL_BC_PIS_TOT = 800.0;
    m105->VL_BC_PIS_NC = 800.0;
    m105->VL_BC_PIS = 800.0;
    // The contribution less the credit taken from M100: 60.00 - 13.20 = 46.80. No other deduction
    // is set, so the same amount is repeated as due, to be paid and total.
    TRegistroM200* m200 = b->RegistroM200New();
    m200->VL_TOT_CONT_NC_PER = 60;
    m200->VL_TOT_CRED_DESC = C("13.2");
    m200->VL_TOT_CONT_NC_DEV = C("46.8");
    m200->VL_CONT_NC_REC = C("46.8");
    m200->VL_TOT_CONT_REC = C("46.8");
    // Explains the 60.00 of M200: 3636.36 x 1.65% is 59.99994, which rounds to 60.00. The base is
    // lower than the gross revenue of 4000, and the adjusted base equals it because no adjustment
    // is entered.
    TRegistroM210* m210 = b->RegistroM210New();
    m210->VL_REC_BRT = 4000;
    m210->VL_BC_CONT = C("3636.36");
    m210->VL_BC_CONT_AJUS = C("3636.36");
    m210->ALIQ_PIS = 1.65;
    m210->VL_CONT_APUR = 60;
    m210->VL_CONT_PER = 60;

    // Mirrors M100 for COFINS on the same base: 800 x 7.6% = 60.80, again used in full.
    TRegistroM500* m500 = b->RegistroM500New();
    m500->COD_CRED = QStringLiteral("101");
    m500->VL_BC_COFINS = 800.0;
    m500->ALIQ_COFINS = 7.6;
    m500->VL_CRED = C("60.8");
    m500->VL_CRED_DISP = C("60.8");
    m500->VL_CRED_DESC = 60.8;
    TRegistroM505* m505 = b->RegistroM505New();
    m505->NAT_BC_CRED = TNatBcCred::bccAqBensRevenda;
    m505->CST_COFINS = TCstCofins::stcofinsOperCredExcRecTribMercInt;
    m505->VL_BC_COFINS_TOT = 800.0;
    m505->VL_BC_COFINS_NC = 800.0;
    m505->VL_BC_COFINS = 800.0;
    // The same subtraction as in M200: 276.36 - 60.80 = 215.56.
    TRegistroM600* m600 = b->RegistroM600New();
    m600->VL_TOT_CONT_NC_PER = C("276.36");
    m600->VL_TOT_CRED_DESC = C("60.8");
    m600->VL_TOT_CONT_NC_DEV = C("215.56");
    m600->VL_CONT_NC_REC = C("215.56");
    m600->VL_TOT_CONT_REC = C("215.56");
    // 3636.36 x 7.6% is 276.36336, entered as 276.36 here and as the contribution of the period in
    // M600.
    TRegistroM610* m610 = b->RegistroM610New();
    m610->VL_REC_BRT = 4000;
    m610->VL_BC_CONT = C("3636.36");
    m610->VL_BC_CONT_AJUS = C("3636.36");
    m610->ALIQ_COFINS = 7.6;
    m610->VL_CONT_APUR = C("276.36");
    m610->VL_CONT_PER = C("276.36");
}

void PreencheBlocoP(TBloco_P* b) {
    b->RegistroP001New()->IND_MOV = TIndMov::imComDados;
    b->RegistroP010New()->CNPJ = QStringLiteral("11222333000181");
    // The contribution is charged on the revenue of the activity, not on the total of the
    // establishment: 4000 x 1.5% = 60.00. The two revenues are the 5000 and 4000 that the test
    // puts in 0145.
    TRegistroP100* p100 = b->RegistroP100New();
    p100->DT_INI = EncodeDate(2024, 3, 1);
    p100->DT_FIM = EncodeDate(2024, 3, 31);
    p100->VL_REC_TOT_EST = 5000;
    p100->COD_ATIV_ECON = QStringLiteral("47113000");
    p100->VL_REC_ATIV_ESTAB = 4000;
    p100->VL_BC_CONT = 4000;
    p100->ALIQ_CONT = C("1.5");
    p100->VL_CONT_APU = 60;
    p100->COD_CTA = QStringLiteral("3.1.9");
    TRegistroP110* p110 = b->RegistroP110New();
    p110->NUM_CAMPO = QStringLiteral("08");
    p110->COD_DET = QStringLiteral("01");
    p110->DET_VALOR = 10;
    // The origin of the process is plain text in this block, so the code is given directly and not
    // as a TOrigemProcesso member.
    TRegistroP199* p199 = b->RegistroP199New();
    p199->NUM_PROC = QStringLiteral("P-1");
    p199->IND_PROC = QStringLiteral("1");
    // Closes the month: the 60.00 of P100 plus an increase of 5.00 makes 65.00.
    TRegistroP200* p200 = b->RegistroP200New();
    p200->PER_REF = QStringLiteral("032024");
    p200->VL_TOT_CONT_APU = 60;
    p200->VL_TOT_AJ_ACRES = 5;
    p200->VL_TOT_CONT_DEV = 65;
    p200->COD_REC = QStringLiteral("298501");
    // Accounts for the increase in P200; its amount has to equal VL_TOT_AJ_ACRES.
    TRegistroP210* p210 = b->RegistroP210New();
    p210->IND_AJ = QStringLiteral("1");
    p210->VL_AJ = 5;
    p210->COD_AJ = QStringLiteral("05");
    p210->DESCR_AJ = QStringLiteral("AJUSTE");
    p210->DT_REF = EncodeDate(2024, 3, 31);
}

// A single consumer invoice summarised in a 1900, enough for block 1 to be written with data.
void PreencheBloco1(TBloco_1* b) {
    b->Registro1001New()->IND_MOV = TIndMov::imComDados;
    TRegistro1900* r = b->Registro1900New();
    r->CNPJ = QStringLiteral("11222333000181");
    r->COD_MOD = QStringLiteral("65");
    r->SER = QStringLiteral("1");
    r->VL_TOT_REC = C("49.9");
    r->QUANT_DOC = 1;
    r->CFOP = 5102;
    r->COD_CTA = QStringLiteral("3.1.1.01");
}

} // namespace

// Fills the blocks in file order and compares the result as a whole. A change to a value, a format
// or the order of records in a helper needs the same change in the golden copy.
TEST(ContribGolden, TodosOsBlocosPreenchidos) {
    Arquivo a;
    contribtest::PreencheBloco0(a.sped);
    // Added after PreencheBloco0, since it belongs under the establishment created there. The
    // total of 5000 is split into 4000 of the activity and 1000 of the others.
    TRegistro0145* r0145 = a.sped.Bloco_0()->Registro0145New();
    r0145->COD_INC_TRIB = QStringLiteral("1");
    r0145->VL_REC_TOT = 5000;
    r0145->VL_REC_ATIV = 4000;
    r0145->VL_REC_DEMAIS_ATIV = 1000;
    contribtest::PreencheBlocoA(a.sped);
    contribtest::PreencheBlocoC(a.sped);
    // Continues the C010 opened by the call before it, so these two calls cannot trade places.
    PreencheGruposVarejoEServicos(a.sped.Bloco_C());
    PreencheBlocoD(a.sped.Bloco_D());
    PreencheBlocoF(a.sped.Bloco_F());
    PreencheBlocoI(a.sped.Bloco_I());
    PreencheBlocoM(a.sped.Bloco_M());
    PreencheBlocoP(a.sped.Bloco_P());
    PreencheBloco1(a.sped.Bloco_1());
    QStringList erros;
    // Has to be set before the file is written. Messages reported while writing are collected
    // here, so the test can require that there were none and list them if it fails.
    a.sped.SetOnError([&](const QString& AMensagem) { erros.append(AMensagem); });

    const QByteArray bytes = a.Grava();
    // Compares bytes and not decoded lines, so line endings and character encoding count as well.
    EXPECT_EQ(bytes, spedtest::LerArquivo(Golden("todos_os_blocos_2024_03.txt")));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    spedtest::ConfereBloco9(bytes);
    const QList<QString> linhas = spedtest::Linhas(bytes);
    EXPECT_EQ(linhas.last(), QStringLiteral("|9999|%1|").arg(linhas.size()));
}
