// Sale returns of a Lucro Real month (March 2024, "Escrituração Detalhada"),
// each case its own database with one sale of the store and the NF-e that
// return it (the customer's, or the store's own entry): the credit of a
// returned item is the returned share of the base its sale item was taxed
// on, found by the sale's product code, description, GTIN or NCM, and among
// the lines these name, by the return's unit price; in another unit, the
// share of the taxable quantity or of the value; for a product on several
// lines, or a sale whose items agree, the share of them together, and of
// the whole sale's value when nothing names an item, and never more than
// the sale's base. The returns take no more than each sale item's base
// together, by their date of issue, and with those of earlier months (the
// months of a sale returned in March and again in April, each file by
// itself). Each case checks the returns' C170, their purchases by item
// (C191/C195), the credit in M100/M105 and M500/M505, what the month owes in
// M200/M600, the warning and the official layouts' checker. Every figure is
// worked out by hand from the fixtures
// (tests/generation_contrib/fixtures/devolucao_*):
// PIS 1.65 %, COFINS 7.60 %, amounts rounded to the cent, half to even.

#include "geracao_pis_cofins_detalhada_teste.h"

#include "support/testdb.h"

#include <QMap>
#include <QPair>

using namespace contribteste;
using geracaoteste::PastaPrograma;
using pis_cofins::TGeracaoPisCofins;
using pis_cofins::TResultadoGeracaoPisCofins;
using testsupport::ScriptedUI;

namespace {

// The line of a returned item: its C170 (by NUM_ITEM and COD_ITEM, under the
// C100 of its document when one is named) and, for a customer's return (a
// purchase by item), its C191 and C195 under the C190 of its product; empty
// where none is expected. The items of one product expect their C191s, then
// their C195s, in order.
struct TItemDevolvido {
    const char* c170;           // "1|OL9_C"
    const char* credito;        // C170 fields CFOP, then CST_PIS ... VL_COFINS
    const char* c191;           // C191 fields CNPJ_CPF_PART ... VL_PIS
    const char* c195;           // C195 fields CNPJ_CPF_PART ... VL_COFINS
    const char* documento = ""; // the return's NUM_DOC; empty: the month's only return
};

struct TCasoDevolucao {
    const char* nome; // the test's name
    const char* pasta;
    std::vector<TItemDevolvido> itens;
    // M100/M500 (empty: no credit), M105/M505, M200 and M600
    const char* m100;
    const char* m500;
    const char* m105;
    const char* m200;
    const char* m600;
    const char* aviso;      // a part of the one warning of the run; empty: none
    const char* ordem = ""; // the NUM_DOC of the file's C100s, in order; empty: not checked
};

void PrintTo(const TCasoDevolucao& c, std::ostream* os) {
    *os << c.nome;
}

const TCasoDevolucao kCasos[] = {
    // Sale 505: 1 unit of 100.00 with 18.00 of ICMS, PIS/COFINS taxed on
    // 100.00 - 18.00 = 82.00: debit PIS 82.00 x 1.65 % = 1.353 -> 1.35,
    // COFINS 82.00 x 7.60 % = 6.232 -> 6.23. The customer's 506 returns the
    // unit (100.00): credit on 82.00 x 1 / 1 = 82.00, PIS 1.35, COFINS 6.23,
    // and nothing is left to pay.
    {"BaseDaVendaSemIcms",
     "devolucao_base_sem_icms",
     {{"1|OL9_C", "1202 50|82,00|1,6500|||1,35|50|82,00|7,6000|||6,23",
       "45678901000175|50|1202|100,00|0,00|82,00|1,6500|||1,35",
       "45678901000175|50|1202|100,00|0,00|82,00|7,6000|||6,23"}},
     "101|0|82,00|1,6500|||1,35|0,00|0,00|0,00|1,35|0|1,35|0,00",
     "101|0|82,00|7,6000|||6,23|0,00|0,00|0,00|6,23|0|6,23|0,00",
     "12|50|82,00|||82,00|||",
     "1,35|1,35|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
     "6,23|6,23|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
     ""},
    // Sale 510: 5 units of 19.99 = 99.95, ICMS 99.95 x 18 % = 17.991 ->
    // 17.99, taxed on 99.95 - 17.99 = 81.96: PIS 1.35234 -> 1.35, COFINS
    // 6.22896 -> 6.23. The store's own entry 511 takes 2 units back (39.98):
    // credit on 81.96 x 2 / 5 = 32.784 -> 32.78, PIS 32.78 x 1.65 % =
    // 0.54087 -> 0.54, COFINS 32.78 x 7.60 % = 2.49128 -> 2.49; to pay PIS
    // 1.35 - 0.54 = 0.81, COFINS 6.23 - 2.49 = 3.74. An entry of the store is
    // no purchase: no C191/C195.
    {"ParcialNaEntradaDaPropriaLoja",
     "devolucao_parcial_propria",
     {{"1|FA5_C", "1202 50|32,78|1,6500|||0,54|50|32,78|7,6000|||2,49", "", ""}},
     "101|0|32,78|1,6500|||0,54|0,00|0,00|0,00|0,54|0|0,54|0,00",
     "101|0|32,78|7,6000|||2,49|0,00|0,00|0,00|2,49|0|2,49|0,00",
     "12|50|32,78|||32,78|||",
     "1,35|0,54|0,00|0,81|0,00|0,00|0,81|0,00|0,00|0,00|0,00|0,81",
     "6,23|2,49|0,00|3,74|0,00|0,00|3,74|0,00|0,00|0,00|0,00|3,74",
     ""},
    // Sale 520: sugar AC1 (3 x 20.00, code 01, taxed on 60.00 with the ICMS
    // in: PIS 0.99, COFINS 4.56) and rice AR2 (2 x 20.00, code 06). The
    // customer's 521 writes its own codes, descriptions and, for the sugar,
    // another NCM: the sugar is found by its GTIN 7891234567895, credit on
    // 60.00 x 3 / 3 = 60.00, PIS 0.99, COFINS 4.56; the rice (SEM GTIN) by
    // its NCM 10063021: sold under 06, 98 without credit and no warning.
    {"CodigoDoClienteAchadoPeloGtin",
     "devolucao_gtin",
     {{"1|CLI-77_C", "1202 50|60,00|1,6500|||0,99|50|60,00|7,6000|||4,56",
       "45678901000175|50|1202|60,00|0,00|60,00|1,6500|||0,99",
       "45678901000175|50|1202|60,00|0,00|60,00|7,6000|||4,56"},
      {"2|CLI-78_C", "1202 98|0,00|0,0000|||0,00|98|0,00|0,0000|||0,00",
       "45678901000175|98|1202|40,00|0,00|0,00|0,0000|||0,00", "45678901000175|98|1202|40,00|0,00|0,00|0,0000|||0,00"}},
     "101|0|60,00|1,6500|||0,99|0,00|0,00|0,00|0,99|0|0,99|0,00",
     "101|0|60,00|7,6000|||4,56|0,00|0,00|0,00|4,56|0|4,56|0,00",
     "12|50|60,00|||60,00|||",
     "0,99|0,99|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
     "4,56|4,56|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
     ""},
    // Sale 540: 4 units of 25.00 = 100.00 less 4.00 of discount, taxed on
    // 96.00: PIS 1.584 -> 1.58, COFINS 7.296 -> 7.30. The customer's 541
    // returns 1 unit, 25.00 less 1.00: credit on 96.00 x 1 / 4 = 24.00, PIS
    // 0.396 -> 0.40, COFINS 1.824 -> 1.82; C191/C195 carry the item's 25.00
    // and the 1.00 of discount apart, as C170 does. To pay: PIS 1.58 - 0.40
    // = 1.18, COFINS 7.30 - 1.82 = 5.48.
    {"ParcialComDesconto",
     "devolucao_desconto",
     {{"1|CF3_C", "1202 50|24,00|1,6500|||0,40|50|24,00|7,6000|||1,82",
       "45678901000175|50|1202|25,00|1,00|24,00|1,6500|||0,40",
       "45678901000175|50|1202|25,00|1,00|24,00|7,6000|||1,82"}},
     "101|0|24,00|1,6500|||0,40|0,00|0,00|0,00|0,40|0|0,40|0,00",
     "101|0|24,00|7,6000|||1,82|0,00|0,00|0,00|1,82|0|1,82|0,00",
     "12|50|24,00|||24,00|||",
     "1,58|0,40|0,00|1,18|0,00|0,00|1,18|0,00|0,00|0,00|0,00|1,18",
     "7,30|1,82|0,00|5,48|0,00|0,00|5,48|0,00|0,00|0,00|0,00|5,48",
     ""},
    // Sale 513: 12 UN of 10.00 = 120.00, no ICMS, taxed on 120.00: debit
    // PIS 120.00 x 1.65 % = 1.98, COFINS 120.00 x 7.60 % = 9.12. The
    // customer's 514 returns them as 1 CX (120.00) whose taxable unit is the
    // sale's UN, 12 of them: credit on 120.00 x 12 / 12 = 120.00 (not on the
    // quantities of two units, 120.00 x 1 / 12 = 10.00), PIS 1.98, COFINS
    // 9.12, and nothing is left to pay.
    {"OutraUnidadeNaUnidadeTributavelDaVenda",
     "devolucao_outra_unidade",
     {{"1|AC4_C", "1202 50|120,00|1,6500|||1,98|50|120,00|7,6000|||9,12",
       "45678901000175|50|1202|120,00|0,00|120,00|1,6500|||1,98",
       "45678901000175|50|1202|120,00|0,00|120,00|7,6000|||9,12"}},
     "101|0|120,00|1,6500|||1,98|0,00|0,00|0,00|1,98|0|1,98|0,00",
     "101|0|120,00|7,6000|||9,12|0,00|0,00|0,00|9,12|0|9,12|0,00",
     "12|50|120,00|||120,00|||",
     "1,98|1,98|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
     "9,12|9,12|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
     ""},
    // Sale 515: 12 UN of 10.00 = 120.00 less 12.00, taxed on 108.00: debit
    // PIS 1.782 -> 1.78, COFINS 8.208 -> 8.21. The customer's 516 returns
    // 1 CX of 6 UN (taxable unit UN, 6) at 60.00, without the sale's
    // discount: credit on the taxable quantity, 108.00 x 6 / 12 = 54.00
    // (under 108.00 and 60.00; on the value it would be 108.00 x 60.00 /
    // 108.00 = 60.00), PIS 0.891 -> 0.89, COFINS 4.104 -> 4.10. To pay: PIS
    // 1.78 - 0.89 = 0.89, COFINS 8.21 - 4.10 = 4.11.
    {"OutraUnidadeParcialNaUnidadeTributavel",
     "devolucao_outra_unidade_parcial",
     {{"1|AC4_C", "1202 50|54,00|1,6500|||0,89|50|54,00|7,6000|||4,10",
       "45678901000175|50|1202|60,00|0,00|54,00|1,6500|||0,89",
       "45678901000175|50|1202|60,00|0,00|54,00|7,6000|||4,10"}},
     "101|0|54,00|1,6500|||0,89|0,00|0,00|0,00|0,89|0|0,89|0,00",
     "101|0|54,00|7,6000|||4,10|0,00|0,00|0,00|4,10|0|4,10|0,00",
     "12|50|54,00|||54,00|||",
     "1,78|0,89|0,00|0,89|0,00|0,00|0,89|0,00|0,00|0,00|0,00|0,89",
     "8,21|4,10|0,00|4,11|0,00|0,00|4,11|0,00|0,00|0,00|0,00|4,11",
     ""},
    // Sale 517: 12 UN of 10.00 = 120.00 with 21.60 of ICMS, taxed on 98.40:
    // debit PIS 1.6236 -> 1.62, COFINS 7.4784 -> 7.48. The store's own entry
    // 518 takes back 1 CX at 60.00 whose taxable unit is CX too: no quantity
    // compares, so the share is the value's, 98.40 x 60.00 / 120.00 = 49.20
    // (by the quantities it would be 98.40 x 1 / 12 = 8.20), PIS 0.8118 ->
    // 0.81, COFINS 3.7392 -> 3.74. To pay: PIS 1.62 - 0.81 = 0.81, COFINS
    // 7.48 - 3.74 = 3.74.
    {"OutraUnidadePeloValorNaEntradaDaPropriaLoja",
     "devolucao_outra_unidade_valor",
     {{"1|AC4_C", "1202 50|49,20|1,6500|||0,81|50|49,20|7,6000|||3,74", "", ""}},
     "101|0|49,20|1,6500|||0,81|0,00|0,00|0,00|0,81|0|0,81|0,00",
     "101|0|49,20|7,6000|||3,74|0,00|0,00|0,00|3,74|0|3,74|0,00",
     "12|50|49,20|||49,20|||",
     "1,62|0,81|0,00|0,81|0,00|0,00|0,81|0,00|0,00|0,00|0,00|0,81",
     "7,48|3,74|0,00|3,74|0,00|0,00|3,74|0,00|0,00|0,00|0,00|3,74",
     ""},
    // Sale 550: the product MC1 on two lines, 1 x 100.00 with 18.00 of ICMS
    // taxed on 82.00, and 1 x 100.00 less 10.00 with 16.20 of ICMS taxed on
    // 73.80; one group of base 155.80: debit PIS 2.5707 -> 2.57, COFINS
    // 11.8408 -> 11.84. The customer's 551 returns 1 x 100.00; its code,
    // description and NCM name both lines: credit on them together,
    // 155.80 x 1 / 2 = 77.90, PIS 1.28535 -> 1.29, COFINS 5.9204 -> 5.92.
    // To pay: PIS 2.57 - 1.29 = 1.28, COFINS 11.84 - 5.92 = 5.92.
    {"ProdutoEmDuasLinhasDaVenda",
     "devolucao_duas_linhas",
     {{"1|MC1_C", "1202 50|77,90|1,6500|||1,29|50|77,90|7,6000|||5,92",
       "45678901000175|50|1202|100,00|0,00|77,90|1,6500|||1,29",
       "45678901000175|50|1202|100,00|0,00|77,90|7,6000|||5,92"}},
     "101|0|77,90|1,6500|||1,29|0,00|0,00|0,00|1,29|0|1,29|0,00",
     "101|0|77,90|7,6000|||5,92|0,00|0,00|0,00|5,92|0|5,92|0,00",
     "12|50|77,90|||77,90|||",
     "2,57|1,29|0,00|1,28|0,00|0,00|1,28|0,00|0,00|0,00|0,00|1,28",
     "11,84|5,92|0,00|5,92|0,00|0,00|5,92|0,00|0,00|0,00|0,00|5,92",
     ""},
    // Sale 560: one item, 2 x 50.00 with 18.00 of ICMS, taxed on 82.00:
    // debit PIS 1.35, COFINS 6.23. The customer's 561 returns 1 x 50.00
    // under its own code, description and NCM, without GTIN: nothing names
    // the item, the sale's one item is it, credit on 82.00 x 1 / 2 = 41.00,
    // PIS 0.6765 -> 0.68, COFINS 3.116 -> 3.12. To pay: PIS 1.35 - 0.68 =
    // 0.67, COFINS 6.23 - 3.12 = 3.11.
    {"ItemUnicoSobOsCodigosDoCliente",
     "devolucao_codigos_do_cliente",
     {{"1|C-9087_C", "1202 50|41,00|1,6500|||0,68|50|41,00|7,6000|||3,12",
       "45678901000175|50|1202|50,00|0,00|41,00|1,6500|||0,68",
       "45678901000175|50|1202|50,00|0,00|41,00|7,6000|||3,12"}},
     "101|0|41,00|1,6500|||0,68|0,00|0,00|0,00|0,68|0|0,68|0,00",
     "101|0|41,00|7,6000|||3,12|0,00|0,00|0,00|3,12|0|3,12|0,00",
     "12|50|41,00|||41,00|||",
     "1,35|0,68|0,00|0,67|0,00|0,00|0,67|0,00|0,00|0,00|0,00|0,67",
     "6,23|3,12|0,00|3,11|0,00|0,00|3,11|0,00|0,00|0,00|0,00|3,11",
     ""},
    // Sale 530 is stored cancelled: it bore no debit, so the customer's 531
    // returning it takes no credit (98), and the warning says the sale is
    // cancelled. The month owes nothing.
    {"VendaCancelada",
     "devolucao_venda_cancelada",
     {{"1|OL9_C", "1202 98|0,00|0,0000|||0,00|98|0,00|0,0000|||0,00",
       "45678901000175|98|1202|100,00|0,00|0,00|0,0000|||0,00",
       "45678901000175|98|1202|100,00|0,00|0,00|0,0000|||0,00"}},
     "",
     "",
     "",
     "0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
     "0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
     "17240311222333000181550010000005301000005301) está cancelada"},
    // Sale 530: sugar AC1, 1 x 100.00, and salt SL2, 49 x 2.00 = 98.00, no
    // ICMS, both taxed on their value: one group of base 198.00, debit PIS
    // 198.00 x 1.65 % = 3.267 -> 3.27, COFINS 198.00 x 7.60 % = 15.048 ->
    // 15.05. The customer's 532 returns the sugar, 1 x 100.00, under its own
    // code K-1, description and NCM, without GTIN: nothing names a sale item,
    // so the whole sale shares by value, 198.00 x 100.00 / 198.00 = 100.00
    // (by the quantities of two products it would be 198.00 x 1 / 50 =
    // 3.96), PIS 1.65, COFINS 7.60. To pay: PIS 3.27 - 1.65 = 1.62, COFINS
    // 15.05 - 7.60 = 7.45.
    {"DoisProdutosSobOsCodigosDoCliente",
     "devolucao_dois_produtos",
     {{"1|K-1_C", "1202 50|100,00|1,6500|||1,65|50|100,00|7,6000|||7,60",
       "45678901000175|50|1202|100,00|0,00|100,00|1,6500|||1,65",
       "45678901000175|50|1202|100,00|0,00|100,00|7,6000|||7,60"}},
     "101|0|100,00|1,6500|||1,65|0,00|0,00|0,00|1,65|0|1,65|0,00",
     "101|0|100,00|7,6000|||7,60|0,00|0,00|0,00|7,60|0|7,60|0,00",
     "12|50|100,00|||100,00|||",
     "3,27|1,65|0,00|1,62|0,00|0,00|1,62|0,00|0,00|0,00|0,00|1,62",
     "15,05|7,60|0,00|7,45|0,00|0,00|7,45|0,00|0,00|0,00|0,00|7,45",
     ""},
    // Sale 537: 1 x 100.00 with 18.00 of ICMS, taxed on 82.00: debit PIS
    // 1.353 -> 1.35, COFINS 6.232 -> 6.23. The customer's 947 and 948 each
    // return that one unit. 947, read first, takes 82.00 x 1 / 1 = 82.00,
    // PIS 1.35, COFINS 6.23; 948 finds 82.00 - 82.00 = 0.00 left: 98 without
    // credit and its warning (twice it would be 164.00 against one debit of
    // 82.00). Under OL9 one C191/C195 of code 50 and one of 98. The month
    // owes nothing.
    {"UnidadeDevolvidaDuasVezes",
     "devolucao_duas_vezes",
     {{"1|OL9_C", "1202 50|82,00|1,6500|||1,35|50|82,00|7,6000|||6,23",
       "45678901000175|50|1202|100,00|0,00|82,00|1,6500|||1,35",
       "45678901000175|50|1202|100,00|0,00|82,00|7,6000|||6,23", "947"},
      {"1|OL9_C", "1202 98|0,00|0,0000|||0,00|98|0,00|0,0000|||0,00",
       "45678901000175|98|1202|100,00|0,00|0,00|0,0000|||0,00", "45678901000175|98|1202|100,00|0,00|0,00|0,0000|||0,00",
       "948"}},
     "101|0|82,00|1,6500|||1,35|0,00|0,00|0,00|1,35|0|1,35|0,00",
     "101|0|82,00|7,6000|||6,23|0,00|0,00|0,00|6,23|0|6,23|0,00",
     "12|50|82,00|||82,00|||",
     "1,35|1,35|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
     "6,23|6,23|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
     "item 1 (OL9 - OLEO DE SOJA 900ML): a base do item 1 da NF-e de venda que ela devolve (chave "
     "17240311222333000181550010000005371000005370), 82,00, já foi creditada à devolução 947"},
    // Sale 536: the product MC1 on two lines, 1 x 100.00 and 1 x 50.00, no
    // ICMS, taxed on their values: one group of base 150.00, debit PIS
    // 2.475 -> 2.48 (half to even), COFINS 11.40. The customer's 546
    // returns 1 x 100.00; code, description and NCM name both lines, and
    // the unit price 100.00 names the first: credit on 100.00 x 1 / 1 =
    // 100.00 (the two lines together would give 150.00 x 1 / 2 = 75.00),
    // PIS 1.65, COFINS 7.60. To pay: PIS 2.48 - 1.65 = 0.83, COFINS
    // 11.40 - 7.60 = 3.80.
    {"ProdutoEmDuasLinhasADoisPrecos",
     "devolucao_dois_precos",
     {{"1|MC1_C", "1202 50|100,00|1,6500|||1,65|50|100,00|7,6000|||7,60",
       "45678901000175|50|1202|100,00|0,00|100,00|1,6500|||1,65",
       "45678901000175|50|1202|100,00|0,00|100,00|7,6000|||7,60"}},
     "101|0|100,00|1,6500|||1,65|0,00|0,00|0,00|1,65|0|1,65|0,00",
     "101|0|100,00|7,6000|||7,60|0,00|0,00|0,00|7,60|0|7,60|0,00",
     "12|50|100,00|||100,00|||",
     "2,48|1,65|0,00|0,83|0,00|0,00|0,83|0,00|0,00|0,00|0,00|0,83",
     "11,40|7,60|0,00|3,80|0,00|0,00|3,80|0,00|0,00|0,00|0,00|3,80",
     ""},
    // Sale 555: MC1 on two lines as sale 550's, bases 82.00 and 73.80 at
    // one price, one group of 155.80: debit PIS 2.5707 -> 2.57, COFINS
    // 11.8408 -> 11.84. Its customer returns 1 x 100.00 three times. 956
    // takes 155.80 x 1 / 2 = 77.90 of the two lines together (41.00 of the
    // first, 82.00 x 77.90 / 155.80, and 36.90 of the second), PIS 1.28535
    // -> 1.29, COFINS 5.9204 -> 5.92; 957 the same 77.90, all that is left;
    // 958 finds 0.00 left: 98 and its warning. C191/C195 sum 956's and 957's
    // lines: 200.00 of items, base 155.80, PIS 2.57, COFINS 11.84, and 958's
    // apart. Credit 155.80, the sale's debit: nothing to pay.
    {"DuasLinhasDevolvidasTresVezes",
     "devolucao_duas_linhas_tres_vezes",
     {{"1|MC1_C", "1202 50|77,90|1,6500|||1,29|50|77,90|7,6000|||5,92",
       "45678901000175|50|1202|200,00|0,00|155,80|1,6500|||2,57",
       "45678901000175|50|1202|200,00|0,00|155,80|7,6000|||11,84", "956"},
      {"1|MC1_C", "1202 50|77,90|1,6500|||1,29|50|77,90|7,6000|||5,92", "", "", "957"},
      {"1|MC1_C", "1202 98|0,00|0,0000|||0,00|98|0,00|0,0000|||0,00",
       "45678901000175|98|1202|100,00|0,00|0,00|0,0000|||0,00", "45678901000175|98|1202|100,00|0,00|0,00|0,0000|||0,00",
       "958"}},
     "101|0|155,80|1,6500|||2,57|0,00|0,00|0,00|2,57|0|2,57|0,00",
     "101|0|155,80|7,6000|||11,84|0,00|0,00|0,00|11,84|0|11,84|0,00",
     "12|50|155,80|||155,80|||",
     "2,57|2,57|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
     "11,84|11,84|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
     "a base dos itens 1, 2 da NF-e de venda que ela devolve (chave "
     "17240311222333000181550010000005551000005556), 155,80, já foi creditada às devoluções 956, 957, lidas antes"},
    // Sale 538 to 44555666000181: 1 x 100.00, no ICMS, taxed on 100.00:
    // debit PIS 1.65, COFINS 7.60. Its return 949 is issued by
    // 77888999000181: the credit stays, 100.00 x 1 / 1 = 100.00, PIS 1.65,
    // COFINS 7.60, with the other party in C191/C195, and a warning names
    // both. The month owes nothing.
    {"DevolucaoPorOutroParticipante",
     "devolucao_outro_participante",
     {{"1|FJ4_C", "1202 50|100,00|1,6500|||1,65|50|100,00|7,6000|||7,60",
       "77888999000181|50|1202|100,00|0,00|100,00|1,6500|||1,65",
       "77888999000181|50|1202|100,00|0,00|100,00|7,6000|||7,60"}},
     "101|0|100,00|1,6500|||1,65|0,00|0,00|0,00|1,65|0|1,65|0,00",
     "101|0|100,00|7,6000|||7,60|0,00|0,00|0,00|7,60|0|7,60|0,00",
     "12|50|100,00|||100,00|||",
     "1,65|1,65|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
     "7,60|7,60|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
     "(emitente 77888999000181): a NF-e de venda que ela devolve (chave "
     "17240311222333000181550010000005381000005385) foi emitida para o cliente 44555666000181"},
    // Sale 580: 1 x 100.00 with 18.00 of ICMS, taxed on 82.00: debit PIS
    // 1.35, COFINS 6.23. The customer's 982 (25/03) is imported before its
    // 981 (10/03), each returning that unit: 981, issued first, takes 82.00,
    // PIS 1.35, COFINS 6.23; 982 finds nothing left, 98 and its warning. The
    // C100s stay in the order of the rows. Under OL9 one C191/C195 of code 98
    // (982, read first) and one of 50. The month owes nothing.
    {"DevolucoesPelaDataDeEmissao",
     "devolucao_ordem_por_data",
     {{"1|OL9_C", "1202 98|0,00|0,0000|||0,00|98|0,00|0,0000|||0,00",
       "45678901000175|98|1202|100,00|0,00|0,00|0,0000|||0,00", "45678901000175|98|1202|100,00|0,00|0,00|0,0000|||0,00",
       "982"},
      {"1|OL9_C", "1202 50|82,00|1,6500|||1,35|50|82,00|7,6000|||6,23",
       "45678901000175|50|1202|100,00|0,00|82,00|1,6500|||1,35",
       "45678901000175|50|1202|100,00|0,00|82,00|7,6000|||6,23", "981"}},
     "101|0|82,00|1,6500|||1,35|0,00|0,00|0,00|1,35|0|1,35|0,00",
     "101|0|82,00|7,6000|||6,23|0,00|0,00|0,00|6,23|0|6,23|0,00",
     "12|50|82,00|||82,00|||",
     "1,35|1,35|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
     "6,23|6,23|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
     "sem crédito: documento modelo 55, série 1, número 982, chave 17240345678901000175550010000009821000009829 "
     "(emitente 45678901000175), item 1 (OL9 - OLEO DE SOJA 900ML): a base do item 1 da NF-e de venda que ela "
     "devolve (chave 17240311222333000181550010000005801000005800), 82,00, já foi creditada à devolução 981, lida "
     "antes nesta geração",
     "982 981 580"},
    // Sale 590: 1 x 100.00 with 18.00 of ICMS, taxed on 82.00: debit PIS
    // 1.35, COFINS 6.23. The customer's 991 returns 3 units (300.00): the
    // share 82.00 x 3 / 1 = 246.00 is held to the sale's base, 82.00, PIS
    // 1.35, COFINS 6.23, and a warning names the return and its sale. The
    // month owes nothing.
    {"DevolucaoAcimaDaVenda",
     "devolucao_acima_da_venda",
     {{"1|OL9_C", "1202 50|82,00|1,6500|||1,35|50|82,00|7,6000|||6,23",
       "45678901000175|50|1202|300,00|0,00|82,00|1,6500|||1,35",
       "45678901000175|50|1202|300,00|0,00|82,00|7,6000|||6,23"}},
     "101|0|82,00|1,6500|||1,35|0,00|0,00|0,00|1,35|0|1,35|0,00",
     "101|0|82,00|7,6000|||6,23|0,00|0,00|0,00|6,23|0|6,23|0,00",
     "12|50|82,00|||82,00|||",
     "1,35|1,35|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
     "6,23|6,23|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
     "acima do vendido: documento modelo 55, série 1, número 991, chave 17240345678901000175550010000009911000009917 "
     "(emitente 45678901000175), item 1 (OL9 - OLEO DE SOJA 900ML): a devolução é de 3 UN, mais do que a NF-e de "
     "venda que ela devolve (chave 17240311222333000181550010000005901000005903) vendeu do item 1 (1 UN): o crédito "
     "foi limitado à base da venda, 82,00"},
};

class DevolucaoPelaBaseDaVenda : public ::testing::TestWithParam<TCasoDevolucao> {};

// The lines under the C190 of a product: its C191s then its C195s, each as "C191 fields".
QStringList ComprasDoProduto(const QByteArray& f, const QString& item) {
    QStringList r;
    const QStringList linhas = Linhas(f);
    for (int i = 0; i < linhas.size(); ++i) {
        if (!linhas[i].startsWith(QLatin1String("|C190|")) || Campos(linhas[i]).value(3) != item)
            continue;
        for (int j = i + 1; j < linhas.size() && !linhas[j].startsWith(QLatin1String("|C190|")) &&
                            !linhas[j].startsWith(QLatin1String("|C990|"));
             ++j)
            r << linhas[j].mid(1, 4) + QLatin1Char(' ') + Campos(linhas[j]).mid(0, 10).join(QLatin1Char('|'));
    }
    return r;
}

// The C170 lines of the C100 whose NUM_DOC is `numero`; every C170 line of the file when `numero` is empty.
QStringList C170DoDocumento(const QByteArray& f, const QString& numero) {
    QStringList r;
    bool doDocumento = numero.isEmpty();
    for (const QString& l : Linhas(f)) {
        if (l.startsWith(QLatin1String("|C100|")))
            doDocumento = numero.isEmpty() || Campos(l).value(6) == numero;
        else if (doDocumento && l.startsWith(QLatin1String("|C170|")))
            r << l;
    }
    return r;
}

TEST_P(DevolucaoPelaBaseDaVenda, CreditIsTheReturnedShareOfTheSalesBase) {
    const TCasoDevolucao& c = GetParam();
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
    geracaoteste::LogGeracao log;
    Unidades(db.db());
    Conversoes(db.db());
    Executa(db.db(), "INSERT INTO sped_cfopconversao (CfopSaida, CfopEntrada) VALUES (?, ?)", {"5202", "1202"});
    ImportaCaso(db.db(), Fixtures(QString::fromLatin1(c.pasta)));
    auto o = Opcoes(kMesPresumido);
    o.RegimeIndice = pis_cofins::RegimeDetalhado;
    TGeracaoPisCofins g(db.db(), &log);
    ASSERT_EQ(g.Executa(o, LojaLucroReal()), TResultadoGeracaoPisCofins::Concluido)
        << ScriptedUI::current().texts().join('\n').toStdString();
    const QByteArray f = LeArquivo(g.CaminhoArquivo());

    // the purchases expected under each product, in the order of its items
    QMap<QString, QPair<QStringList, QStringList>> compras;
    for (const TItemDevolvido& item : c.itens) {
        SCOPED_TRACE(item.c170);
        // the return's line, not the sale's group of the same item code
        QStringList l;
        for (const QString& linha : C170DoDocumento(f, QString::fromLatin1(item.documento)))
            if (linha.startsWith(QStringLiteral("|C170|") + QLatin1String(item.c170)) &&
                linha.contains(QStringLiteral("|1202|")))
                l << linha;
        ASSERT_EQ(l.size(), 1);
        const QStringList campos = Campos(l[0]);
        EXPECT_EQ(campos.value(9) + QLatin1Char(' ') + campos.mid(23, 12).join('|'), QLatin1String(item.credito));
        auto& doProduto = compras[campos.value(1)];
        if (*item.c191) {
            doProduto.first << QStringLiteral("C191 ") + QLatin1String(item.c191);
            doProduto.second << QStringLiteral("C195 ") + QLatin1String(item.c195);
        }
    }
    for (auto p = compras.cbegin(); p != compras.cend(); ++p)
        EXPECT_EQ(ComprasDoProduto(f, p.key()), p->first + p->second) << p.key().toStdString();
    const auto um = [](const char* linha) { return *linha ? QStringList{QString::fromUtf8(linha)} : QStringList{}; };
    EXPECT_EQ(Registros(f, "M100"), um(c.m100));
    EXPECT_EQ(Registros(f, "M500"), um(c.m500));
    EXPECT_EQ(Registros(f, "M105"), um(c.m105));
    EXPECT_EQ(Registros(f, "M505"), um(c.m105));
    EXPECT_EQ(Registros(f, "M200"), um(c.m200));
    EXPECT_EQ(Registros(f, "M600"), um(c.m600));

    const QStringList avisos = TextosLog(log).filter(QStringLiteral("Atenção! Devolução de venda"));
    if (*c.aviso) {
        ASSERT_EQ(avisos.size(), 1) << TextosLog(log).join('\n').toStdString();
        EXPECT_TRUE(avisos[0].contains(QString::fromUtf8(c.aviso))) << avisos[0].toStdString();
        EXPECT_FALSE(avisos[0].contains(QStringLiteral("Importe o XML da venda"))) << avisos[0].toStdString();
    } else {
        EXPECT_EQ(avisos, QStringList{});
    }
    if (*c.ordem) {
        QStringList numeros;
        for (const QString& l : Registros(f, "C100"))
            numeros << l.split(QLatin1Char('|')).value(6);
        EXPECT_EQ(numeros.join(QLatin1Char(' ')), QLatin1String(c.ordem));
    }
    EXPECT_EQ(LinhasForaDaAliquota(f), QStringList{});
    EXPECT_EQ(ConfereReferenciasEOrdem(f), QStringList{});
    ConfereNoVerificador(g.CaminhoArquivo());
}

INSTANTIATE_TEST_SUITE_P(Casos, DevolucaoPelaBaseDaVenda, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<TCasoDevolucao>& i) { return std::string(i.param.nome); });

} // namespace

namespace {

// A sale of March 2024 returned in March and again in April: each month's
// file by itself, April's after March's was written or not.
struct TCasoDoisMeses {
    const char* nome;
    const char* pasta;
    const char* marco;     // March's return, number and C170 fields CFOP, then CST_PIS ... VL_COFINS
    const char* m105Marco; // March's M105
    const char* abril;     // April's return, as March's
    const char* m105Abril; // empty: April takes no credit
    const char* aviso;     // a part of April's one warning; empty: none
};

void PrintTo(const TCasoDoisMeses& c, std::ostream* os) {
    *os << c.nome;
}

const TCasoDoisMeses kDoisMeses[] = {
    // Sale 570: 1 x 100.00 with 18.00 of ICMS, taxed on 82.00 (PIS 1.35,
    // COFINS 6.23). The customer's 971 (20/03) returns the unit: March
    // credits 82.00. Its 972 (10/04) returns the same unit: 82.00 was
    // credited in March, so April writes 98 without credit and says which
    // return of which date took the base.
    {"DevolucaoDoClienteNosDoisMeses", "devolucao_dois_meses", "971 1202 50|82,00|1,6500|||1,35|50|82,00|7,6000|||6,23",
     "12|50|82,00|||82,00|||", "972 1202 98|0,00|0,0000|||0,00|98|0,00|0,0000|||0,00", "",
     "a base do item 1 da NF-e de venda que ela devolve (chave 17240311222333000181550010000005701000005706), 82,00, "
     "já foi creditada à devolução 971 (20/03/2024), de um período anterior, e a devolução não estorna mais"},
    // Sale 573 as 570. The store's own entry 574 (finNFe 4, 20/03) takes the
    // unit back in March, 82.00; the customer's 975 (10/04) returns it
    // again: 98 in April, naming 574.
    {"EntradaPropriaEmMarcoDevolucaoDoClienteEmAbril", "devolucao_dois_meses_propria",
     "574 1202 50|82,00|1,6500|||1,35|50|82,00|7,6000|||6,23", "12|50|82,00|||82,00|||",
     "975 1202 98|0,00|0,0000|||0,00|98|0,00|0,0000|||0,00", "",
     "a base do item 1 da NF-e de venda que ela devolve (chave 17240311222333000181550010000005731000005732), 82,00, "
     "já foi creditada à devolução 574 (20/03/2024), de um período anterior"},
    // Sale 576: 2 x 50.00 with 18.00 of ICMS, taxed on 82.00. The
    // customer's 977 (20/03) returns 1 unit: 82.00 x 1 / 2 = 41.00, PIS
    // 0.6765 -> 0.68, COFINS 3.116 -> 3.12. Its 978 (10/04) returns both
    // units, 82.00 x 2 / 2 = 82.00: April gets the 41.00 that March left,
    // the same credit, without a warning (a later return gets what is left).
    {"OQueMarcoDeixou", "devolucao_dois_meses_parcial", "977 1202 50|41,00|1,6500|||0,68|50|41,00|7,6000|||3,12",
     "12|50|41,00|||41,00|||", "978 1202 50|41,00|1,6500|||0,68|50|41,00|7,6000|||3,12", "12|50|41,00|||41,00|||", ""},
    // Sales 583 and 584: 1 x 100.00 each with 18.00 of ICMS, taxed on 82.00
    // each. In March the customer's 985 (10/03) returns 584's unit, 82.00;
    // its 986 (20/03) names both sales and returns one unit of the product
    // both sold: 164.00 x 1 / 2 = 82.00, all of it from 583, since 584 has
    // nothing left. April's 987 (10/04) returns 583's unit: March took its
    // base through 986 (and 986 took it from 583 because 985 had taken 584's),
    // so 98 without credit.
    {"DevolucaoDeDuasVendasNoMesAnterior", "devolucao_duas_vendas",
     "985 1202 50|82,00|1,6500|||1,35|50|82,00|7,6000|||6,23\n"
     "986 1202 50|82,00|1,6500|||1,35|50|82,00|7,6000|||6,23",
     "12|50|164,00|||164,00|||", "987 1202 98|0,00|0,0000|||0,00|98|0,00|0,0000|||0,00", "",
     "a base do item 1 da NF-e de venda que ela devolve (chave 17240311222333000181550010000005831000005836), "
     "82,00, já foi creditada à devolução 986 (20/03/2024), de um período anterior"},
};

// How the months are written: April alone, March then April, or April
// alone on rows stored by an earlier version (no Referencias: the look-up
// reads their XML).
enum class TComoGera { SoAbril, MarcoAntes, LinhasDeVersaoAnterior };

void PrintTo(TComoGera como, std::ostream* os) {
    static const char* const nomes[] = {"SoAbril", "MarcoAntes", "LinhasDeVersaoAnterior"};
    *os << nomes[static_cast<int>(como)];
}

class DevolucaoEmDoisMeses : public ::testing::TestWithParam<std::tuple<TCasoDoisMeses, TComoGera>> {};

// The return's credit in the month's file: "NUM_DOC CFOP CST_PIS|...|VL_COFINS" of its one C170 of CFOP 1202.
QString CreditoDaDevolucao(const QByteArray& f) {
    QStringList r;
    QString numero;
    for (const QString& l : Linhas(f)) {
        if (l.startsWith(QLatin1String("|C100|")))
            numero = Campos(l).value(6);
        else if (l.startsWith(QLatin1String("|C170|")) && l.contains(QLatin1String("|1202|"))) {
            const QStringList campos = Campos(l);
            r << numero + QLatin1Char(' ') + campos.value(9) + QLatin1Char(' ') + campos.mid(23, 12).join('|');
        }
    }
    return r.join(QLatin1Char('\n'));
}

// Stores the case in `db` and checks March's file (when `como` asks for it) and April's.
void ConfereDoisMeses(QSqlDatabase db, const TCasoDoisMeses& c, TComoGera como) {
    ScriptedUI::current().reset();
    PastaPrograma pasta;
    Unidades(db);
    Conversoes(db);
    Executa(db, "INSERT INTO sped_cfopconversao (CfopSaida, CfopEntrada) VALUES (?, ?)", {"5202", "1202"});
    ImportaCaso(db, Fixtures(QString::fromLatin1(c.pasta)));
    if (como == TComoGera::LinhasDeVersaoAnterior)
        Executa(db, "UPDATE sped_nfe_nfce_nfse_importada SET Referencias = NULL");
    const auto gera = [&](const QDate& inicio, geracaoteste::LogGeracao& log) {
        auto o = Opcoes(inicio);
        o.RegimeIndice = pis_cofins::RegimeDetalhado;
        TGeracaoPisCofins g(db, &log);
        EXPECT_EQ(g.Executa(o, LojaLucroReal()), TResultadoGeracaoPisCofins::Concluido)
            << ScriptedUI::current().texts().join('\n').toStdString();
        ConfereNoVerificador(g.CaminhoArquivo());
        return LeArquivo(g.CaminhoArquivo());
    };
    const auto avisos = [](const geracaoteste::LogGeracao& log) {
        return TextosLog(log).filter(QStringLiteral("Atenção! Devolução de venda"));
    };
    if (como == TComoGera::MarcoAntes) {
        geracaoteste::LogGeracao log;
        const QByteArray f = gera(kMesPresumido, log);
        EXPECT_EQ(CreditoDaDevolucao(f), QLatin1String(c.marco));
        EXPECT_EQ(Registros(f, "M105"), QStringList{QString::fromLatin1(c.m105Marco)});
        EXPECT_EQ(avisos(log), QStringList{});
    }
    geracaoteste::LogGeracao log;
    const QByteArray f = gera(QDate(2024, 4, 1), log);
    EXPECT_EQ(CreditoDaDevolucao(f), QLatin1String(c.abril));
    const auto um = [](const char* linha) { return *linha ? QStringList{QString::fromUtf8(linha)} : QStringList{}; };
    EXPECT_EQ(Registros(f, "M105"), um(c.m105Abril));
    EXPECT_EQ(Registros(f, "M505"), um(c.m105Abril));
    if (!*c.m105Abril) {
        EXPECT_EQ(Registros(f, "M100"), QStringList{});
        EXPECT_EQ(Registros(f, "M500"), QStringList{});
    }
    const QStringList a = avisos(log);
    if (*c.aviso) {
        ASSERT_EQ(a.size(), 1) << TextosLog(log).join('\n').toStdString();
        EXPECT_TRUE(a[0].contains(QString::fromUtf8(c.aviso))) << a[0].toStdString();
    } else {
        EXPECT_EQ(a, QStringList{});
    }
    EXPECT_EQ(LinhasForaDaAliquota(f), QStringList{});
}

TEST_P(DevolucaoEmDoisMeses, ReturnIsCreditedOnceAcrossMonths) {
    const auto& [c, como] = GetParam();
    testsupport::FirebirdTestDb db;
    ConfereDoisMeses(db.db(), c, como);
}

std::string NomeDoisMeses(const ::testing::TestParamInfo<std::tuple<TCasoDoisMeses, TComoGera>>& i) {
    return std::string(std::get<0>(i.param).nome) + '_' + ::testing::PrintToString(std::get<1>(i.param));
}

INSTANTIATE_TEST_SUITE_P(Casos, DevolucaoEmDoisMeses,
                         ::testing::Combine(::testing::ValuesIn(kDoisMeses),
                                            ::testing::Values(TComoGera::SoAbril, TComoGera::MarcoAntes,
                                                              TComoGera::LinhasDeVersaoAnterior)),
                         NomeDoisMeses);

// The look-up of the earlier returns in MariaDB's dialect, by the column and by the XML.
TEST(DevolucaoEmDoisMesesMariaDB, ReturnIsCreditedOnceAcrossMonths) {
    QUORIX_REQUIRE_MYSQL();
    for (const TComoGera como : {TComoGera::SoAbril, TComoGera::LinhasDeVersaoAnterior}) {
        SCOPED_TRACE(static_cast<int>(como));
        testsupport::MySqlTestDb db;
        ConfereDoisMeses(db.db(), kDoisMeses[0], como);
    }
}

} // namespace
