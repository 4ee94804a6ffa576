// A whole file with every block filled: the Federal District store of layout
// 017 with block B, block C from the document and its complements to C897,
// every block D family, and blocks E, G, H, K and 1 with a register of each
// family, written by the component and compared byte for byte with a
// hand-written copy.

#include "blocks_arquivo_support_test.h"

#include "sped/efd/bloco_1.h"
#include "sped/efd/bloco_e.h"
#include "sped/efd/bloco_g.h"
#include "sped/efd/bloco_h.h"
#include "sped/efd/bloco_k.h"

#include <gtest/gtest.h>

using namespace efd;
using blockstest::C;
using platform::EncodeDate;

namespace {

// Builds one May 2023 file with every block filled, collects the messages the component reports,
// and compares both the bytes and the messages with what is expected. Blocks 0, B and D and most
// of C come from the arquivotest helpers; the functions here add the C100 complements and fill E,
// G, H, K and 1. Records are opened without naming a parent, so a child must follow its own
// parent's call. The amounts are typed, not computed, and agree with each other by hand. This one
// access key serves all the document references.
const QString Chave = QStringLiteral("35230511444777000161550010000001231000001230");

// The document of an adjustment: the NF-e of block C's C100, item P1.
template <typename R> R* DocumentoAjuste(R* ADoc, double AValor) {
    // Fills the fields that the adjustment documents E113, E240, E313, E531 and 1923 have in
    // common. The access key is left to the caller through the returned pointer, because E313 and
    // 1923 name it CHV_DOCe and the others CHV_NFE.
    ADoc->COD_PART = QStringLiteral("F001");
    ADoc->COD_MOD = QStringLiteral("55");
    ADoc->SER = QStringLiteral("1");
    ADoc->NUM_DOC = QStringLiteral("123");
    ADoc->DT_DOC = EncodeDate(2023, 5, 2);
    ADoc->COD_ITEM = QStringLiteral("P1");
    ADoc->VL_AJ_ITEM = C(AValor);
    return ADoc;
}

// An obligation to pay of May 2023, due on 9 June.
template <typename R, typename P> void Obrigacao(R* AObr, const char* ACod, double AValor, const char* ARec, P AProc) {
    AObr->COD_OR = QString::fromLatin1(ACod);
    AObr->VL_OR = C(AValor);
    AObr->DT_VCTO = EncodeDate(2023, 6, 9);
    AObr->COD_REC = QString::fromLatin1(ARec);
    // The type of the process origin is a template parameter because the records of block E take a
    // TOrigemProcesso, while 1926 holds a string.
    AObr->IND_PROC = AProc;
    AObr->MES_REF = QStringLiteral("052023");
}

// The assessment of one other state (E200, E300) for May 2023.
template <typename R> void PorEstado(R* AReg) {
    // Only the fields shared by E200 and E300 are set; each caller then opens the balance record,
    // E210 or E310, with its own fields.
    AReg->UF = QStringLiteral("GO");
    AReg->DT_INI = EncodeDate(2023, 5, 1);
    AReg->DT_FIN = EncodeDate(2023, 5, 31);
}

// Complements of the C100 document: the destination state's share, a
// referenced document, the poverty fund of its total and an adjustment.
void ComplementosDocumento(TBloco_C& c) {
    // Neither the C100 nor its C190 total is opened here, so arquivotest::Documento has to run
    // first and no other document may be opened in between.
    TRegistroC101* difal = c.RegistroC101New();
    difal->VL_FCP_UF_DEST = C(1);
    difal->VL_ICMS_UF_DEST = C(2);
    TRegistroC110* inf = c.RegistroC110New();
    inf->COD_INF = QStringLiteral("INF1");
    inf->TXT_COMPL = QStringLiteral("Compl");
    TRegistroC113* ref = c.RegistroC113New();
    ref->IND_OPER = TIndOper::tpEntradaAquisicao;
    ref->IND_EMIT = TIndEmit::edTerceiros;
    ref->COD_PART = QStringLiteral("F001");
    ref->COD_MOD = QStringLiteral("55");
    ref->SER = QStringLiteral("1");
    ref->NUM_DOC = QStringLiteral("100");
    ref->DT_DOC = EncodeDate(2023, 5, 1);
    ref->CHV_DOCe = Chave;
    // The fund is 2% of the document's base: 100.50 x 0.02 = 2.01.
    c.RegistroC191New()->VL_FCP_OP = C(2.01);
    TRegistroC195* obs = c.RegistroC195New();
    obs->COD_OBS = QStringLiteral("O1");
    obs->TXT_COMPL = QStringLiteral("Obs");
    // The adjustment is filed under the C195 remark opened just before it, so the two calls must
    // stay in this order. Its tax is 18% of 100.50, or 18.09.
    TRegistroC197* aj = c.RegistroC197New();
    aj->COD_AJ = QStringLiteral("DF10000001");
    aj->COD_ITEM = QStringLiteral("P1");
    aj->VL_BC_ICMS = C(100.5);
    aj->ALIQ_ICMS = C(18);
    aj->VL_ICMS = C(18.09);
}

// Four assessments in turn: the store's own ICMS (E100), substitution (E200), the interstate
// difference (E300) and IPI (E500). Each one is finished down to its adjustments and obligations
// before the next is opened.
void PreencheBlocoE(TBloco_E& e) {
    e.RegistroE001New()->IND_MOV = TIndMov::imComDados;
    TRegistroE100* apur = e.RegistroE100New();
    apur->DT_INI = EncodeDate(2023, 5, 1);
    apur->DT_FIN = EncodeDate(2023, 5, 31);
    TRegistroE110* saldo = e.RegistroE110New();
    saldo->VL_TOT_DEBITOS = C(50);
    saldo->VL_TOT_CREDITOS = C(18.09);
    // Debits of 50 less credits of 18.09 leave 31.91, which the E116 obligation below repeats.
    saldo->VL_SLD_APURADO = saldo->VL_ICMS_RECOLHER = C(31.91);
    TRegistroE111* aj = e.RegistroE111New();
    aj->COD_AJ_APUR = QStringLiteral("DF020001");
    aj->DESCR_COMPL_AJ = QStringLiteral("Ajuste");
    aj->VL_AJ_APUR = C(1.5);
    TRegistroE112* proc = e.RegistroE112New();
    proc->NUM_DA = QStringLiteral("DA1");
    proc->IND_PROC = TOrigemProcesso::opOutros;
    // The document carries the same 1.50 as the E111 adjustment it explains; the same pairing
    // holds for E220 with E240, E311 with E313 and E530 with E531.
    DocumentoAjuste(e.RegistroE113New(), 1.5)->CHV_NFE = Chave;
    TRegistroE115* inf = e.RegistroE115New();
    inf->COD_INF_ADIC = QStringLiteral("DF000001");
    inf->VL_INF_ADIC = C(2);
    Obrigacao(e.RegistroE116New(), "000", 31.91, "110", TOrigemProcesso::opNenhum);

    PorEstado(e.RegistroE200New());
    TRegistroE210* saldoSt = e.RegistroE210New();
    saldoSt->IND_MOV_ST = TMovimentoST::mstComOperacaoST;
    // Withheld tax and tax to pay are both 10 because nothing is deducted, and the E250 obligation
    // asks for the same 10.
    saldoSt->VL_RETENCAO_ST = saldoSt->VL_ICMS_RECOL_ST = C(10);
    TRegistroE220* ajSt = e.RegistroE220New();
    ajSt->COD_AJ_APUR = QStringLiteral("GO100001");
    ajSt->VL_AJ_APUR = C(1);
    TRegistroE230* procSt = e.RegistroE230New();
    procSt->NUM_PROC = QStringLiteral("P1");
    procSt->IND_PROC = TOrigemProcesso::opSefaz;
    DocumentoAjuste(e.RegistroE240New(), 1)->CHV_NFE = Chave;
    Obrigacao(e.RegistroE250New(), "999", 10, "100099", TOrigemProcesso::opJusticaFederal);

    PorEstado(e.RegistroE300New());
    TRegistroE310* saldoDifal = e.RegistroE310New();
    saldoDifal->IND_MOV_DIFAL = TMovimentoDIFAL::mDifalComOperacaoICMS;
    // The interstate difference of 7 and the poverty fund of 2 are kept in separate fields. The
    // E316 obligation below covers the 7 only.
    saldoDifal->VL_TOT_DEBITOS_DIFAL = saldoDifal->VL_RECOL_DIFAL = C(7);
    saldoDifal->VL_TOT_DEB_FCP = saldoDifal->VL_RECOL_FCP = C(2);
    // The sum is 7 + 2 = 9. It is set although the period is 2023, so that writing it out would
    // break the comparison.
    saldoDifal->VL_RECOL = C(9); // a field of the periods before 2017 only
    TRegistroE311* ajDifal = e.RegistroE311New();
    ajDifal->COD_AJ_APUR = QStringLiteral("GO020001");
    ajDifal->DESCR_COMPL_AJ = QStringLiteral("D");
    ajDifal->VL_AJ_APUR = C(0.5);
    // All other fields are left unset, which puts an almost empty record through the writer.
    e.RegistroE312New()->IND_PROC = TOrigemProcesso::opNenhum;
    DocumentoAjuste(e.RegistroE313New(), 0.5)->CHV_DOCe = Chave;
    Obrigacao(e.RegistroE316New(), "000", 7, "100102", TOrigemProcesso::opOutros);

    TRegistroE500* ipi = e.RegistroE500New();
    ipi->IND_APUR = TApuracaoIPI::iaMensal;
    ipi->DT_INI = EncodeDate(2023, 5, 1);
    ipi->DT_FIN = EncodeDate(2023, 5, 31);
    TRegistroE510* cfop = e.RegistroE510New();
    cfop->CFOP = QStringLiteral("1102");
    cfop->CST_IPI = QStringLiteral("00");
    cfop->VL_CONT_IPI = cfop->VL_BC_IPI = C(100.5);
    // 5% of 100.50 is 5.025, rounded here to 5.03.
    cfop->VL_IPI = C(5.03);
    TRegistroE520* saldoIpi = e.RegistroE520New();
    // No debit is entered, so the credit of 5.03 is also the closing credit balance.
    saldoIpi->VL_CRED_IPI = saldoIpi->VL_SC_IPI = C(5.03);
    TRegistroE530* ajIpi = e.RegistroE530New();
    ajIpi->IND_AJ = TTipoAjuste::ajCredito;
    ajIpi->VL_AJ = C(1);
    ajIpi->COD_AJ = QStringLiteral("010");
    ajIpi->IND_DOC = TOrigemDocto::odOutros;
    ajIpi->DESCR_AJ = QStringLiteral("Estorno");
    DocumentoAjuste(e.RegistroE531New(), 1)->CHV_NFE = Chave;
}

// The figures follow the usual 48 monthly instalments for fixed assets: 1000 / 48 = 20.83. Taxed
// and exported sales of 800 out of 1000 give the factor 0.8, and 20.83 x 0.8 = 16.66 is the share
// that may be credited.
void PreencheBlocoG(TBloco_G& g) {
    g.RegistroG001New()->IND_MOV = TIndMov::imComDados;
    TRegistroG110* ciap = g.RegistroG110New();
    ciap->DT_INI = EncodeDate(2023, 5, 1);
    ciap->DT_FIN = EncodeDate(2023, 5, 31);
    ciap->SALDO_IN_ICMS = C(1000);
    ciap->SOM_PARC = C(20.83);
    ciap->VL_TRIB_EXP = C(800);
    ciap->VL_TOTAL = C(1000);
    ciap->IND_PER_SAI = 0.8;
    ciap->ICMS_APROP = C(16.66);
    TRegistroG125* bem = g.RegistroG125New();
    bem->COD_IND_BEM = QStringLiteral("B1");
    bem->DT_MOV = EncodeDate(2023, 5, 2);
    bem->TIPO_MOV = TMovimentoBens::mbcIM;
    bem->VL_IMOB_ICMS_OP = C(1000);
    bem->NUM_PARC = 1;
    bem->VL_PARC_PASS = C(20.83);
    bem->VL_PARC_APROP = C(16.66);            // a field of layout 003 only
    TRegistroG130* doc = g.RegistroG130New(); // built before G126, written after it
    doc->IND_EMIT = TIndEmit::edTerceiros;
    doc->COD_PART = QStringLiteral("F001");
    doc->COD_MOD = QStringLiteral("55");
    doc->SERIE = QStringLiteral("1");
    doc->NUM_DOC = QStringLiteral("123");
    doc->CHV_NFE_CTE = Chave;
    doc->DT_DOC = EncodeDate(2023, 5, 2);
    TRegistroG140* item = g.RegistroG140New();
    item->NUM_ITEM = QStringLiteral("1");
    item->COD_ITEM = QStringLiteral("P1");
    item->QTDE = 1;
    item->UNID = QStringLiteral("UN");
    // The item carries the asset's whole tax of 1000, the same amount as VL_IMOB_ICMS_OP in G125,
    // given here as a plain number and not as a Currency.
    item->VL_ICMS_OP_APLICADO = 1000;
    // This record goes with the G125 asset, not with the G130 or G140 opened after it. Moving the
    // call up would lose the case where the order of building and the order of writing differ.
    TRegistroG126* outro = g.RegistroG126New();
    outro->DT_INI = EncodeDate(2023, 5, 1);
    outro->DT_FIN = EncodeDate(2023, 5, 31);
    outro->NUM_PARC = 2;
    outro->VL_PARC_PASS = C(20.83);
    outro->VL_TRIB_OC = C(800);
    outro->VL_TOTAL = C(1000);
    outro->IND_PER_SAI = 0.8;
    outro->VL_PARC_APROP = C(16.66);
}

// One item makes up the whole inventory: 10 units at 10.05 are 100.50, the total in H005. H011,
// H020 and H030 all describe that item, so they have to come after H010.
void PreencheBlocoH(TBloco_H& h) {
    h.RegistroH001New()->IND_MOV = TIndMov::imComDados;
    TRegistroH005* inv = h.RegistroH005New();
    inv->DT_INV = EncodeDate(2023, 4, 30);
    inv->VL_INV = C(100.5);
    inv->MOT_INV = TMotInv::miFinalPeriodo;
    TRegistroH010* item = h.RegistroH010New();
    item->COD_ITEM = QStringLiteral("P1");
    item->UNID = QStringLiteral("UN");
    item->QTD = 10;
    item->VL_UNIT = 10.05;
    item->VL_ITEM = C(100.5);
    // The goods belong to the store but are held by someone else, so COD_PART has to name the
    // holder.
    item->IND_PROP = TIndProp::piInformanteNoTerceiro;
    item->COD_PART = QStringLiteral("F001");
    item->COD_CTA = QStringLiteral("1.1.3");
    item->VL_ITEM_IR = 100.5;
    h.RegistroH011New()->CNPJ = QStringLiteral("11444777000161");
    TRegistroH020* icms = h.RegistroH020New();
    icms->CST_ICMS = QStringLiteral("000");
    icms->BC_ICMS = C(100.5);
    icms->VL_ICMS = C(18.09);
    TRegistroH030* st = h.RegistroH030New();
    // H030 holds values per unit: the 18.09 of H020 over 10 units is 1.809, which needs three
    // decimals. The substitution tax is 18% of 0.50, or 0.09.
    st->VL_ICMS_OP = 1.809;
    st->VL_BC_ICMS_ST = 0.5;
    st->VL_ICMS_ST = 0.09;
    st->VL_FCP = 0.01;
}

// One record of each type, each passing the block's checks against the
// period of May 2023.
void PreencheBlocoK(TBloco_K& k) {
    // The dates matter more than the quantities here: production, movements and repairs fall
    // inside May, stock is taken on its last day, and corrections refer to April. The test expects
    // no message from this block, so a date moved out of its range may add one.
    k.RegistroK001New()->IND_MOV = TIndMov::imComDados;
    k.RegistroK010New()->IND_TIPO_LEIAUTE = TIndTipoLeiaute::itlCompleto;
    TRegistroK100* per = k.RegistroK100New();
    per->DT_INI = EncodeDate(2023, 5, 1);
    per->DT_FIN = EncodeDate(2023, 5, 31);
    TRegistroK200* est = k.RegistroK200New();
    // The stock date equals the closing date of the K100 period opened above.
    est->DT_EST = EncodeDate(2023, 5, 31);
    est->COD_ITEM = QStringLiteral("P1");
    est->QTD = 2.5;
    est->IND_EST = TIndEstoque::estPropInformanteTerceiros;
    est->COD_PART = QStringLiteral("F001");
    TRegistroK210* desm = k.RegistroK210New();
    desm->DT_INI_OS = EncodeDate(2023, 5, 2);
    desm->DT_FIN_OS = EncodeDate(2023, 5, 3);
    desm->COD_DOC_OS = QStringLiteral("OS1");
    desm->COD_ITEM_ORI = QStringLiteral("P1");
    desm->QTD_ORI = 1;
    TRegistroK215* des = k.RegistroK215New();
    des->COD_ITEM_DES = QStringLiteral("P1");
    des->QTD_DES = 0.5;
    TRegistroK220* mov = k.RegistroK220New();
    mov->DT_MOV = EncodeDate(2023, 5, 4);
    // Origin and destination are the same item, so the catalogue in block 0 needs no second
    // product for this record.
    mov->COD_ITEM_ORI = mov->COD_ITEM_DEST = QStringLiteral("P1");
    mov->QTD = mov->QTD_DEST = 1;
    TRegistroK230* op = k.RegistroK230New();
    op->DT_INI_OP = EncodeDate(2023, 5, 5);
    op->DT_FIN_OP = EncodeDate(2023, 5, 6);
    op->COD_DOC_OP = QStringLiteral("OP1");
    op->COD_ITEM = QStringLiteral("P1");
    op->QTD_ENC = 3;
    TRegistroK235* ins = k.RegistroK235New();
    ins->DT_SAIDA = EncodeDate(2023, 5, 5); // the day the order starts
    ins->COD_ITEM = QStringLiteral("P1");
    ins->QTD = 1.25;
    TRegistroK250* terc = k.RegistroK250New();
    terc->DT_PROD = EncodeDate(2023, 5, 7);
    terc->COD_ITEM = QStringLiteral("P1");
    terc->QTD = 2;
    TRegistroK255* cons = k.RegistroK255New();
    // Consumption falls on the same day as the production by the third party in K250, 7 May.
    cons->DT_CONS = EncodeDate(2023, 5, 7);
    cons->COD_ITEM = QStringLiteral("P1");
    cons->QTD = 1;
    TRegistroK260* rep = k.RegistroK260New();
    rep->COD_OP_OS = QStringLiteral("R1");
    rep->COD_ITEM = QStringLiteral("P1");
    rep->DT_SAIDA = EncodeDate(2023, 5, 8);
    rep->QTD_SAIDA = 1;
    // The product comes back the day after it left, with the same quantity, so nothing remains out
    // for repair.
    rep->DT_RET = EncodeDate(2023, 5, 9);
    rep->QTD_RET = 1;
    TRegistroK265* repIns = k.RegistroK265New();
    repIns->COD_ITEM = QStringLiteral("P1");
    repIns->QTD_CONS = 0.1;
    TRegistroK270* cor = k.RegistroK270New();
    // A correction concerns an earlier period, so these dates cover April and not the May of K100.
    // K275 corrects an input of the same order, and K280 the stock at the end of that month, 30
    // April.
    cor->DT_INI_AP = EncodeDate(2023, 4, 1);
    cor->DT_FIN_AP = EncodeDate(2023, 4, 30);
    cor->COD_OP_OS = QStringLiteral("OP0");
    cor->COD_ITEM = QStringLiteral("P1");
    cor->QTD_COR_NEG = 3;
    cor->ORIGEM = QStringLiteral("1");
    TRegistroK275* corIns = k.RegistroK275New();
    corIns->COD_ITEM = QStringLiteral("P1");
    corIns->QTD_COR_POS = 0.5;
    TRegistroK280* corEst = k.RegistroK280New();
    corEst->DT_EST = EncodeDate(2023, 4, 30);
    corEst->COD_ITEM = QStringLiteral("P1");
    corEst->QTD_COR_POS = 1.5;
    TRegistroK290* conj = k.RegistroK290New();
    conj->DT_INI_OP = EncodeDate(2023, 5, 10);
    conj->DT_FIN_OP = EncodeDate(2023, 5, 11);
    conj->COD_DOC_OP = QStringLiteral("OC1");
    // K291, what was produced, and K292, what was consumed, both belong to the joint production
    // order in K290, which therefore has to be opened first.
    TRegistroK291* prod = k.RegistroK291New();
    prod->COD_ITEM = QStringLiteral("P1");
    prod->QTD = 2;
    TRegistroK292* consConj = k.RegistroK292New();
    consConj->COD_ITEM = QStringLiteral("P1");
    consConj->QTD = 1;
    // K300 carries only a date; the products and inputs follow in K301 and K302.
    k.RegistroK300New()->DT_PROD = EncodeDate(2023, 5, 12);
    TRegistroK301* prodTerc = k.RegistroK301New();
    prodTerc->COD_ITEM = QStringLiteral("P1");
    prodTerc->QTD = 1;
    TRegistroK302* consTerc = k.RegistroK302New();
    consTerc->COD_ITEM = QStringLiteral("P1");
    consTerc->QTD = 0.75;
}

// Sets the indicators of 1010 and then fills exports, credits and refunds. The caller must have
// opened 1001 already.
void PreencheExportacaoECreditos(TBloco_1& b) {
    TRegistro1010* ind = b.Registro1010New();
    // These ten indicators answer yes because this function and the next two build records for
    // them.
    for (QString* s : {&ind->IND_EXP, &ind->IND_CCRF, &ind->IND_COMB, &ind->IND_USINA, &ind->IND_VA, &ind->IND_EE,
                       &ind->IND_CART, &ind->IND_FORM, &ind->IND_AER, &ind->IND_REST_RESSARC_COMPL_ICMS})
        *s = QStringLiteral("S");
    ind->IND_GIAF1 = ind->IND_GIAF3 = ind->IND_GIAF4 = QStringLiteral("N");
    TRegistro1100* exp = b.Registro1100New();
    exp->IND_DOC = TTipoDocto::docDeclaracaoUnicaExportacao;
    exp->NRO_DE = QStringLiteral("23BR0001");
    // The dates run in the order of an export: note on 9 May, declaration on the 10th, bill of
    // lading on the 11th and clearance on the 12th.
    exp->DT_DE = EncodeDate(2023, 5, 10);
    exp->NAT_EXP = TExportacao::exDireta;
    exp->CHC_EMB = QStringLiteral("CE1");
    exp->DT_CHC = EncodeDate(2023, 5, 11);
    exp->DT_AVB = EncodeDate(2023, 5, 12);
    exp->TP_CHC = TConhecEmbarque::ceBL;
    exp->PAIS = QStringLiteral("063");
    TRegistro1105* nota = b.Registro1105New();
    nota->COD_MOD = QStringLiteral("55");
    nota->SERIE = QStringLiteral("1");
    nota->NUM_DOC = QStringLiteral("200");
    nota->CHV_NFE = Chave;
    nota->DT_DOC = EncodeDate(2023, 5, 9);
    nota->COD_ITEM = QStringLiteral("P1");
    TRegistro1110* rem = b.Registro1110New();
    rem->COD_PART = QStringLiteral("F001");
    rem->COD_MOD = QStringLiteral("55");
    rem->SER = QStringLiteral("1");
    rem->NUM_DOC = QStringLiteral("77");
    rem->DT_DOC = EncodeDate(2023, 5, 8);
    rem->CHV_NFE = Chave;
    rem->NR_MEMO = QStringLiteral("M1");
    rem->QTD = 2.5;
    rem->UNID = QStringLiteral("UN");
    TRegistro1200* cred = b.Registro1200New();
    cred->COD_AJ_APUR = QStringLiteral("DF000001");
    // Of a credit of 10, 4 are used and 6 remain. The single 1210 accounts for the whole 4, so the
    // two records change together.
    cred->SLD_CRED = C(10);
    cred->CRED_UTIL = C(4);
    cred->SLD_CRED_FIM = C(6);
    TRegistro1210* uso = b.Registro1210New();
    uso->TIPO_UTIL = QStringLiteral("DF01");
    uso->NR_DOC = QStringLiteral("D1");
    uso->VL_CRED_UTIL = C(4);
    TRegistro1250* rest = b.Registro1250New();
    rest->VL_CREDITO_ICMS_OP = C(1);
    rest->VL_ICMS_ST_REST = C(2);
    // With only one reason given, 1255 repeats both amounts of 1250 in full.
    TRegistro1255* mot = b.Registro1255New();
    mot->COD_MOT_REST_COMPL = QStringLiteral("DF000");
    mot->VL_CREDITO_ICMS_OP_MOT = C(1);
    mot->VL_ICMS_ST_REST_MOT = C(2);
}

// The records nest by order of call: the day's movement, its tank and the tank's nozzle, then the
// pump with its seal and nozzle. The plant and municipality records at the end stand apart from
// the fuel ones.
void PreencheCombustiveis(TBloco_1& b) {
    TRegistro1300* mov = b.Registro1300New();
    mov->COD_ITEM = QStringLiteral("P1");
    mov->DT_FECH = EncodeDate(2023, 5, 31);
    TRegistro1310* tanque = b.Registro1310New();
    tanque->NUM_TANQUE = QStringLiteral("1");
    // Both records derive from TVolumesCombustivel and get identical volumes, as the product has a
    // single tank: 10000.5 less 500 sold leaves 9500.5. The casts are needed because a braced list
    // of two different pointer types has no common type to deduce.
    for (TVolumesCombustivel* v : {static_cast<TVolumesCombustivel*>(mov), static_cast<TVolumesCombustivel*>(tanque)}) {
        v->ESTQ_ABERT = v->VOL_DISP = 10000.5;
        v->VOL_SAIDAS = 500;
        v->ESTQ_ESCR = v->FECH_FISICO = 9500.5;
    }
    TRegistro1320* bico = b.Registro1320New();
    bico->NUM_BICO = QStringLiteral("1");
    // The meter went from 1000 to 1500, which is the 500 litres that left the tank.
    bico->VAL_FECHA = 1500;
    bico->VAL_ABERT = 1000;
    bico->VOL_VENDAS = 500;
    TRegistro1350* bomba = b.Registro1350New();
    bomba->SERIE = QStringLiteral("S1");
    bomba->FABRICANTE = QStringLiteral("F");
    bomba->MODELO = QStringLiteral("M");
    bomba->TIPO_MEDICAO = TMedicao::medDigital;
    TRegistro1360* lacre = b.Registro1360New();
    lacre->NUM_LACRE = QStringLiteral("L1");
    lacre->DT_APLICACAO = EncodeDate(2023, 5, 1);
    TRegistro1370* bico1370 = b.Registro1370New();
    // Nozzle 1 and tank 1 are the ones named in 1320 and 1310 above; keep the numbers equal.
    bico1370->NUM_BICO = QStringLiteral("1");
    bico1370->COD_ITEM = QStringLiteral("P1");
    bico1370->NUM_TANQUE = QStringLiteral("1");
    b.Registro1390New()->COD_PROD = QStringLiteral("01");
    TRegistro1391* usina = b.Registro1391New();
    usina->DT_REGISTRO = EncodeDate(2023, 5, 2);
    usina->QTD_MOID = C(100);
    usina->COD_ITEM = QStringLiteral("P1");
    usina->TP_RESIDUO = 2;
    TRegistro1400* va = b.Registro1400New();
    va->COD_ITEM = QStringLiteral("P1");
    // The municipality is Brasília, within the Federal District, where the store of this file is.
    va->MUN = QStringLiteral("5300108");
    va->VALOR = C(100);
}

void PreencheEnergiaEDispositivos(TBloco_1& b) {
    TRegistro1500* nf = b.Registro1500New();
    // Direction and issuer are plain strings in this record, unlike the enums used for the
    // documents of block C.
    nf->IND_OPER = QStringLiteral("1");
    nf->IND_EMIT = QStringLiteral("0");
    nf->COD_PART = QStringLiteral("F001");
    nf->COD_MOD = QStringLiteral("06");
    nf->COD_SIT = TCodSit::sdRegular;
    nf->SER = QStringLiteral("1");
    nf->COD_CONS = TClasseConsumo::ccComercial;
    nf->NUM_DOC = QStringLiteral("500");
    nf->DT_DOC = nf->DT_E_S = EncodeDate(2023, 5, 2);
    nf->VL_DOC = C(100);
    nf->VL_DESC = C(10);
    // 100 less a discount of 10 gives 90 as supply and base; at the 20% rate of the item below the
    // tax is 18. The note has one item, so 1510 repeats these amounts.
    nf->VL_FORN = nf->VL_BC_ICMS = C(90);
    nf->VL_ICMS = C(18);
    nf->TP_LIGACAO = TTpLigacao::tlTrifasico;
    nf->COD_GRUPO_TENSAO = TGrupoTensao::gtA2;
    TRegistro1510* item = b.Registro1510New();
    item->NUM_ITEM = QStringLiteral("1");
    item->COD_ITEM = QStringLiteral("P1");
    item->COD_CLASS = QStringLiteral("0101");
    item->QTD = 100;
    item->UNID = QStringLiteral("UN");
    item->VL_ITEM = C(100);
    item->VL_DESC = C(10);
    item->CST_ICMS = QStringLiteral("0");
    item->CFOP = QStringLiteral("5252");
    item->VL_BC_ICMS = C(90);
    item->ALIQ_ICMS = C(20);
    item->VL_ICMS = C(18);
    item->IND_REC = TIndRec::trPropria;
    TRegistro1600* cartao = b.Registro1600New();
    cartao->COD_PART = QStringLiteral("F001");
    cartao->TOT_CREDITO = C(50);
    cartao->TOT_DEBITO = C(20);
    TRegistro1601* ip = b.Registro1601New();
    ip->COD_PART_IP = QStringLiteral("F001");
    ip->TOT_VS = C(30);
    TRegistro1700* disp = b.Registro1700New();
    disp->COD_DISP = TDispositivo::cdaFormSeguranca;
    disp->COD_MOD = QStringLiteral("01");
    disp->SER = QStringLiteral("1");
    disp->NUM_DOC_INI = QStringLiteral("1");
    disp->NUM_DOC_FIN = QStringLiteral("50");
    disp->NUM_AUT = QStringLiteral("123456");
    TRegistro1710* canc = b.Registro1710New();
    // The cancelled forms 10 to 12 lie inside the range 1 to 50 of the 1700 record above.
    canc->NUM_DOC_INI = QStringLiteral("10");
    canc->NUM_DOC_FIN = QStringLiteral("12");
    TRegistro1800* aereo = b.Registro1800New();
    aereo->VL_CARGA = C(100);
    aereo->VL_PASS = C(50);
    aereo->VL_FAT = C(150);
    // Cargo is 100 of the 150 billed, or 66.67%. Applied to the tax of 10 it gives 6.67, applied
    // to the base of 100 it gives 66.67, and the difference in tax is 10 - 6.67 = 3.33.
    aereo->IND_RAT = C(66.67);
    aereo->VL_ICMS_ANT = C(10);
    aereo->VL_BC_ICMS = C(100);
    aereo->VL_ICMS_APUR = C(6.67);
    aereo->VL_BC_ICMS_APUR = C(66.67);
    aereo->VL_DIF = C(3.33);
}

void PreencheOutrasApuracoes(TBloco_1& b) {
    TRegistro1900* outra = b.Registro1900New();
    outra->IND_APUR_ICMS = QStringLiteral("3");
    outra->DESCR_COMPL_OUT_APUR = QStringLiteral("Outra");
    TRegistro1910* per = b.Registro1910New();
    per->DT_INI = EncodeDate(2023, 5, 1);
    per->DT_FIN = EncodeDate(2023, 5, 31);
    TRegistro1920* saldo = b.Registro1920New();
    // A transferred debit of 5 with nothing against it is also the balance and the tax to pay, and
    // the 1926 obligation below asks for the same 5.
    saldo->VL_TOT_TRANSF_DEBITOS_OA = saldo->VL_SLD_APURADO_OA = saldo->VL_ICMS_RECOLHER_OA = C(5);
    TRegistro1921* aj = b.Registro1921New();
    aj->COD_AJ_APUR = QStringLiteral("DF050001");
    aj->VL_AJ_APUR = C(1);
    TRegistro1922* proc = b.Registro1922New();
    proc->NUM_PROC = QStringLiteral("PR1");
    proc->IND_PROC = QStringLiteral("1");
    DocumentoAjuste(b.Registro1923New(), 1)->CHV_DOCe = Chave;
    TRegistro1925* inf = b.Registro1925New();
    inf->COD_INF_ADIC = QStringLiteral("DF001");
    inf->VL_INF_ADIC = C(2);
    // The empty QString makes the template parameter a string, as the field of 1926 requires, and
    // leaves the process origin blank.
    Obrigacao(b.Registro1926New(), "000", 5, "100", QString());
    // The Pernambuco table of a store of the Federal District stays out.
    b.Registro1960New()->IND_AP = QStringLiteral("01");
}

} // namespace

// Fills all blocks, writes once and checks two results: the bytes and the messages. Blocks C, D
// and 1 are filled by several functions, so their opening records are created here, once, before
// the first of them runs.
TEST(BlocksArquivoTodos, EveryBlockFilledByteForByte) {
    arquivotest::ArquivoMaio2023 arquivo;
    TSPEDFiscal& sped = arquivo.sped;
    QStringList achados;
    // Installed before any block is filled, so that whatever is reported from here on lands in the
    // list, in the order of reporting.
    sped.SetOnError([&achados](const QString& AMsg) { achados << AMsg; });
    arquivotest::PreencheBloco0(*sped.Bloco_0());
    // Profile B: under profile A a D600 stops the file. A state registration
    // whose check digits are right, so that block 0 reports nothing.
    sped.Bloco_0()->Registro0000()->IND_PERFIL = TIndPerfil::pfPerfilB;
    sped.Bloco_0()->Registro0000()->IE = QStringLiteral("0734567800120");
    arquivotest::PreencheBlocoB(*sped.Bloco_B());
    TBloco_C& c = *sped.Bloco_C();
    c.RegistroC001New()->IND_MOV = TIndMov::imComDados;
    arquivotest::Documento(c);
    // This has to stay between the other two calls: the complements need the C100 from Documento,
    // and Familias goes on to other records of the block.
    ComplementosDocumento(c);
    arquivotest::Familias(c);
    TBloco_D& d = *sped.Bloco_D();
    d.RegistroD001New()->IND_MOV = TIndMov::imComDados;
    arquivotest::PreencheTransporte(d);
    arquivotest::PreencheComunicacao(d);
    PreencheBlocoE(*sped.Bloco_E());
    PreencheBlocoG(*sped.Bloco_G());
    PreencheBlocoH(*sped.Bloco_H());
    PreencheBlocoK(*sped.Bloco_K());
    TBloco_1& b1 = *sped.Bloco_1();
    b1.Registro1001New()->IND_MOV = TIndMov::imComDados;
    PreencheExportacaoECreditos(b1);
    PreencheCombustiveis(b1);
    PreencheEnergiaEDispositivos(b1);
    PreencheOutrasApuracoes(b1);

    const QByteArray bytes = arquivo.Grava();
    arquivotest::ConfereGolden(bytes, "arquivo_todos_blocos.txt");
    efdtest::ConfereBloco9(bytes);
    // The item codes of G140 are in 0200 and the numbers of 1700 and 1710
    // are digits; only the families that profile B leaves out are reported,
    // and their lines are written all the same.
    const QString saida = QStringLiteral("O Registro%1, não deve ser gerado em movimentações de saída, no PerfilB, "
                                         "conforme ATO COTEPE 09/08");
    // The list is compared whole, so a message that is missing, extra or out of order fails the
    // test. Seven are expected; the one for C510 is spelled out because its wording differs, down
    // to the space before the comma.
    EXPECT_EQ(achados, QStringList({saida.arg(u"C350"), saida.arg(u"C370"), saida.arg(u"C390"), saida.arg(u"C460"),
                                    saida.arg(u"C465"), saida.arg(u"C470"),
                                    QStringLiteral("O RegistroC510, não deve ser gerado em movimentações de entrada "
                                                   "nem saída, no PerfilB , conforme ATO COTEPE 09/08")}));
}
