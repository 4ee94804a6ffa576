/*
 * Fills the trees of a TSPEDPisCofins that the caller owns and later writes; nothing is written
 * here. One function serves each block, and two helpers add item lines to the block C document
 * made last, so a helper call must directly follow the document it belongs to. The blocks are tied
 * together by repeated codes: the establishment's CNPJ, participant F100, item 1001_C123 and unit
 * UN. Taxes and totals are typed in and not computed, so a changed amount has to be carried by
 * hand to its document, its items and the consolidated registers.
 */
#pragma once

// Blocks 0, A and C of a store of the detailed regime in March 2024, as the
// whole-file tests fill them: one establishment, one supplier, one item, a
// service invoice, goods invoices received, sold and cancelled, and the
// consolidated sales and purchases of the item.

#include "contrib_support_test.h"

namespace contribtest {

using namespace contrib;
using platform::Currency;
using platform::EncodeDate;

// Turns decimal text with a dot, such as "49.90", into Currency without going through a double.
inline Currency C(const char* AValor) {
    return Currency::fromString(QString::fromLatin1(AValor));
}

// Sets the opener and one establishment with its children; register 0000 is left to the caller.
inline void PreencheBloco0(TSPEDPisCofins& ASped) {
    TBloco_0* b = ASped.Bloco_0();
    b->Registro0001New()->IND_MOV = TIndMov::imComDados;
    TRegistro0140* matriz = b->Registro0140New();
    matriz->COD_EST = QStringLiteral("MATRIZ");
    matriz->NOME = QStringLiteral("LOJA MODELO LTDA");
    matriz->CNPJ = QStringLiteral("11222333000181");
    matriz->UF = QStringLiteral("TO");
    matriz->IE = QStringLiteral("290000000");
    matriz->COD_MUN = 1702109;
    // Blocks A and C refer to this participant by COD_PART, and C191 and C195 by its CNPJ.
    TRegistro0150* fornecedor = b->Registro0150New();
    fornecedor->COD_PART = QStringLiteral("F100");
    fornecedor->NOME = QStringLiteral("FORNECEDOR BRASIL");
    fornecedor->COD_PAIS = QStringLiteral("01058");
    fornecedor->CNPJ = QStringLiteral("11444777000161");
    fornecedor->COD_MUN = 1721000;
    fornecedor->ENDERECO = QStringLiteral("AV JK");
    fornecedor->NUM = QStringLiteral("10");
    fornecedor->BAIRRO = QStringLiteral("PLANO DIRETOR");
    TRegistro0190* un = b->Registro0190New();
    un->UNID = QStringLiteral("UN");
    un->DESCR = QStringLiteral("UNIDADE");
    TRegistro0200* item = b->Registro0200New();
    item->COD_ITEM = QStringLiteral("1001_C123");
    item->DESCR_ITEM = QStringLiteral("ACUCAR CRISTAL 1KG");
    item->COD_BARRA = QStringLiteral("7891234567895");
    item->UNID_INV = QStringLiteral("UN");
    item->TIPO_ITEM = TTipoItem::tiMercadoriaRevenda;
    item->COD_NCM = QStringLiteral("17019900");
    item->COD_GEN = QStringLiteral("17");
    item->ALIQ_ICMS = 18.0;
}

// The A010 has to come before the A100, and the A100 before its A170, since each New call hangs
// its register below the parent made last.
inline void PreencheBlocoA(TSPEDPisCofins& ASped) {
    TBloco_A* b = ASped.Bloco_A();
    b->RegistroA001New()->IND_MOV = TIndMov::imComDados;
    b->RegistroA010New()->CNPJ = QStringLiteral("11222333000181");
    TRegistroA100* nfse = b->RegistroA100New();
    nfse->IND_OPER = TIndOper::itoPrestado;
    nfse->COD_PART = QStringLiteral("F100");
    nfse->SER = QStringLiteral("1");
    nfse->NUM_DOC = QStringLiteral("123");
    nfse->CHV_NFSE = QStringLiteral("ABC");
    nfse->DT_DOC = EncodeDate(2024, 3, 5);
    nfse->DT_EXE_SERV = EncodeDate(2024, 3, 5);
    // Rates of the cumulative regime: 0.65% of 100 is 0.65 and 3% is 3.00. The single A170 below
    // repeats these amounts, so the document equals the sum of its items.
    nfse->VL_DOC = 100.0;
    nfse->VL_BC_PIS = 100.0;
    nfse->VL_PIS = 0.65;
    nfse->VL_BC_COFINS = 100.0;
    nfse->VL_COFINS = 3.0;
    TRegistroA170* servico = b->RegistroA170New();
    servico->NUM_ITEM = 1;
    servico->COD_ITEM = QStringLiteral("S1");
    servico->VL_ITEM = 100.0;
    servico->VL_BC_PIS = 100.0;
    servico->ALIQ_PIS = 0.65;
    servico->VL_PIS = 0.65;
    servico->VL_BC_COFINS = 100.0;
    servico->ALIQ_COFINS = 3.0;
    servico->VL_COFINS = 3.0;
}

// Adds a C170 to the C100 made last. The value comes as text because it fills Currency and double
// fields alike, and it is also the base of ICMS, PIS and COFINS. The caller supplies the taxes
// already worked out: for "150", ICMS at 18% is "27".
inline void ItemRecebido(TBloco_C* b, const char* ANum, double AQtd, const char* AValor, const char* AIcms, double APis,
                         double ACofins) {
    TRegistroC170* r = b->RegistroC170New();
    r->NUM_ITEM = QString::fromLatin1(ANum);
    r->COD_ITEM = QStringLiteral("1001_C123");
    r->QTD = AQtd;
    r->UNID = QStringLiteral("UN");
    r->VL_ITEM = C(AValor);
    r->CST_ICMS = TCstIcms::sticmsTributadaIntegralmente;
    r->CFOP = QStringLiteral("1102");
    r->VL_BC_ICMS = C(AValor);
    r->ALIQ_ICMS = 18;
    r->VL_ICMS = C(AIcms);
    // No IPI on these items: both fields are set to their empty value explicitly.
    r->IND_APUR = TApuracaoIPI::iaVazio;
    r->CST_IPI = TCstIpi::stipiVazio;
    r->VL_BC_PIS = C(AValor).toDouble();
    r->ALIQ_PIS_PERC = 1.65;
    r->VL_PIS = APis;
    r->VL_BC_COFINS = C(AValor).toDouble();
    r->ALIQ_COFINS_PERC = 7.6;
    r->VL_COFINS = ACofins;
    r->COD_CTA = QStringLiteral("1.1.3");
}

// Adds a C175 to the C100 made last. It sums a sale by CFOP, so it has no item code or quantity.
// Taxes come rounded from the caller: 1.65% of 29.90 is 0.49335, passed as 0.49.
inline void ItemVendido(TBloco_C* b, const char* ACfop, double AValor, double APis, double ACofins) {
    TRegistroC175* r = b->RegistroC175New();
    r->CFOP = QString::fromLatin1(ACfop);
    r->VL_OPR = AValor;
    r->VL_BC_PIS = AValor;
    r->ALIQ_PIS = 1.65;
    r->VL_PIS = APis;
    r->VL_BC_COFINS = AValor;
    r->ALIQ_COFINS = 7.6;
    r->VL_COFINS = ACofins;
    r->COD_CTA = QStringLiteral("3.1.1.01");
}

inline void PreencheBlocoC(TSPEDPisCofins& ASped) {
    TBloco_C* b = ASped.Bloco_C();
    b->RegistroC001New()->IND_MOV = TIndMov::imComDados;
    TRegistroC010* c010 = b->RegistroC010New();
    c010->CNPJ = QStringLiteral("11222333000181");
    c010->IND_ESCRI = TIndEscrituracao::IndEscriIndividualizado;

    TRegistroC100* recebida = b->RegistroC100New();
    recebida->IND_OPER = TIndTipoOper::tpEntradaAquisicao;
    recebida->IND_EMIT = TEmitente::edTerceiros;
    recebida->COD_PART = QStringLiteral("F100");
    recebida->COD_MOD = QStringLiteral("55");
    recebida->SER = QStringLiteral("1");
    recebida->NUM_DOC = QStringLiteral("501");
    // The key repeats fields of the document: after state and month (17, 2403) come the issuer's
    // CNPJ, here the supplier's, then model 55, series 001 and number 000000501. Change them
    // together.
    recebida->CHV_NFE = QStringLiteral("17240311444777000161550010000005011000005010");
    recebida->DT_DOC = EncodeDate(2024, 3, 2);
    recebida->DT_E_S = EncodeDate(2024, 3, 4);
    recebida->VL_DOC = 200;
    recebida->IND_PGTO = TIndPgto::tpPrazo;
    recebida->VL_MERC = 200;
    recebida->IND_FRT = TIndFrt::tfPorContaDestinatario;
    recebida->VL_BC_ICMS = 200;
    recebida->VL_ICMS = 36;
    // Sum of the rounded items, 2.48 + 0.83 = 3.31, and not 1.65% of 200, which would be 3.30.
    // COFINS agrees both ways: 11.40 + 3.80 = 15.20.
    recebida->VL_PIS = C("3.31");
    recebida->VL_COFINS = C("15.20");
    ItemRecebido(b, "1", 10, "150", "27", 2.48, 11.40);
    ItemRecebido(b, "2", 5, "50", "9", 0.83, 3.80);

    // A consumer sale without a participant. Its two C175 lines add up to the document: 29.90 +
    // 20.00 = 49.90, PIS 0.49 + 0.33 = 0.82 and COFINS 2.27 + 1.52 = 3.79.
    TRegistroC100* nfce = b->RegistroC100New();
    nfce->IND_OPER = TIndTipoOper::tpSaidaPrestacao;
    nfce->COD_MOD = QStringLiteral("65");
    nfce->SER = QStringLiteral("1");
    nfce->NUM_DOC = QStringLiteral("9001");
    nfce->CHV_NFE = QStringLiteral("17240311222333000181650010000090011000090011");
    nfce->DT_DOC = EncodeDate(2024, 3, 10);
    nfce->VL_DOC = C("49.90");
    nfce->VL_MERC = C("49.90");
    nfce->IND_FRT = TIndFrt::tfSemCobrancaFrete;
    nfce->VL_PIS = C("0.82");
    nfce->VL_COFINS = C("3.79");
    ItemVendido(b, "5102", 29.90, 0.49, 2.27);
    ItemVendido(b, "5405", 20.00, 0.33, 1.52);

    // Participant and amounts are filled in despite the cancelled status, but no tax or item line.
    // An item helper called after this point would add its line to this document.
    TRegistroC100* cancelada = b->RegistroC100New();
    cancelada->IND_OPER = TIndTipoOper::tpSaidaPrestacao;
    cancelada->COD_PART = QStringLiteral("F100");
    cancelada->COD_MOD = QStringLiteral("55");
    cancelada->COD_SIT = TCodSit::sdfCancelado;
    cancelada->SER = QStringLiteral("1");
    cancelada->NUM_DOC = QStringLiteral("502");
    cancelada->CHV_NFE = QStringLiteral("17240311222333000181550010000005021000005021");
    cancelada->DT_DOC = EncodeDate(2024, 3, 12);
    cancelada->VL_DOC = 80;
    cancelada->VL_MERC = 80;

    // The consolidated sale splits its taxes over two children, C181 for PIS and C185 for COFINS,
    // both on the same 49.90.
    TRegistroC180* vendas = b->RegistroC180New();
    vendas->COD_MOD = QStringLiteral("65");
    vendas->DT_DOC_INI = EncodeDate(2024, 3, 1);
    vendas->DT_DOC_FIN = EncodeDate(2024, 3, 31);
    vendas->COD_ITEM = QStringLiteral("1001_C123");
    vendas->COD_NCM = QStringLiteral("17019900");
    vendas->VL_TOT_ITEM = C("49.90");
    TRegistroC181* c181 = b->RegistroC181New();
    c181->CFOP = QStringLiteral("5102");
    c181->VL_ITEM = C("49.90");
    c181->VL_BC_PIS = 49.90;
    c181->ALIQ_PIS = 1.65;
    c181->VL_PIS = 0.82;
    c181->COD_CTA = QStringLiteral("3.1.1.01");
    TRegistroC185* c185 = b->RegistroC185New();
    c185->CFOP = QStringLiteral("5102");
    c185->VL_ITEM = C("49.90");
    c185->VL_BC_COFINS = 49.90;
    c185->ALIQ_COFINS = 7.6;
    c185->VL_COFINS = 3.79;
    c185->COD_CTA = QStringLiteral("3.1.1.01");

    // Purchases of the item in the month: 150 + 50 = 200 from the received invoice, with PIS in
    // C191 and COFINS in C195.
    TRegistroC190* compras = b->RegistroC190New();
    compras->COD_MOD = QStringLiteral("55");
    compras->DT_REF_INI = EncodeDate(2024, 3, 1);
    compras->DT_REF_FIN = EncodeDate(2024, 3, 31);
    compras->COD_ITEM = QStringLiteral("1001_C123");
    compras->COD_NCM = QStringLiteral("17019900");
    compras->VL_TOT_ITEM = 200;
    TRegistroC191* c191 = b->RegistroC191New();
    c191->CNPJ_CPF_PART = QStringLiteral("11444777000161");
    // A number here, whereas C170, C175, C181 and C185 take the CFOP as text.
    c191->CFOP = 1102;
    c191->VL_ITEM = 200;
    c191->VL_BC_PIS = 200.0;
    c191->ALIQ_PIS = 1.65;
    // Follows the rounded items of the received invoice, hence 3.31 and not 3.30.
    c191->VL_PIS = 3.31;
    c191->COD_CTA = QStringLiteral("1.1.3");
    TRegistroC195* c195 = b->RegistroC195New();
    c195->CNPJ_CPF_PART = QStringLiteral("11444777000161");
    c195->CFOP = 1102;
    c195->VL_ITEM = 200;
    c195->VL_BC_COFINS = 200.0;
    c195->ALIQ_COFINS = 7.6;
    c195->VL_COFINS = C("15.20");
    c195->COD_CTA = QStringLiteral("1.1.3");
}

} // namespace contribtest
