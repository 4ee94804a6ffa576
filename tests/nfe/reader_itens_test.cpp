// Items: product fields, taxes and product groups of the fixtures, and the
// cutting of the items out of the text.

#include "nfe/nfe_conversao.h"
#include "nfe_fixtures.h"
#include "platform/errors.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace nfe;
using namespace nfetest;

namespace {

// Rows fill these fields by position, so a field moved or inserted here shifts the values of the
// rows in both tables unless they change with it. Amounts and rates stay as text and pass through
// C at comparison, tax codes stay in their written form, and vUnCom alone is a double because it
// is compared as one.
struct Item {
    const char* cProd;
    const char* cEAN;
    const char* xProd;
    const char* NCM;
    const char* CFOP;
    const char* uCom;
    const char* qCom;
    double vUnCom;
    const char* vProd;
    const char* vDesc;
    const char* CSTICMS;
    const char* CSOSN;
    const char* vBC;
    const char* pICMS;
    const char* vICMS;
    const char* vBCST;
    const char* pICMSST;
    const char* vICMSST;
    const char* CSTIPI;
    const char* vIPI;
    const char* CSTPIS;
    const char* vPIS;
    const char* CSTCOFINS;
    const char* vCOFINS;
};

// The checks are all non-fatal, so one run reports each field that differs instead of stopping at
// the first. No message here says which item is being compared; the callers put the index in a
// SCOPED_TRACE before the call.
void conferir(const TDetCollectionItem& d, const Item& e) {
    const TProd& p = d.Prod;
    EXPECT_EQ(p.cProd, e.cProd);
    EXPECT_EQ(p.cEAN, e.cEAN);
    EXPECT_EQ(p.xProd, e.xProd);
    EXPECT_EQ(p.NCM, e.NCM);
    EXPECT_EQ(p.CFOP, e.CFOP);
    EXPECT_EQ(p.uCom, e.uCom);
    EXPECT_EQ(p.qCom, C(e.qCom));
    // The unit price is a floating value, unlike the neighbouring amounts, so it is compared with
    // the few-ULP tolerance of EXPECT_DOUBLE_EQ rather than for exact equality.
    EXPECT_DOUBLE_EQ(p.vUnCom, e.vUnCom);
    EXPECT_EQ(p.vProd, C(e.vProd));
    EXPECT_EQ(p.vDesc, C(e.vDesc));
    const TICMS& i = d.Imposto.ICMS;
    // Codes are compared after conversion back to text, which can hide a difference between
    // enumerators: cstRep60 also turns into "60". Tests that care which one was read must compare
    // the enumerator, as DevolucaoInterestadualMarcaOsGrupos does.
    EXPECT_EQ(CSTICMSToStr(i.CST), e.CSTICMS);
    EXPECT_EQ(CSOSNIcmsToStr(i.CSOSN), e.CSOSN);
    EXPECT_EQ(i.vBC, C(e.vBC));
    EXPECT_EQ(i.pICMS, C(e.pICMS));
    EXPECT_EQ(i.vICMS, C(e.vICMS));
    EXPECT_EQ(i.vBCST, C(e.vBCST));
    EXPECT_EQ(i.pICMSST, C(e.pICMSST));
    EXPECT_EQ(i.vICMSST, C(e.vICMSST));
    EXPECT_EQ(CSTIPIToStr(d.Imposto.IPI.CST), e.CSTIPI);
    EXPECT_EQ(d.Imposto.IPI.vIPI, C(e.vIPI));
    EXPECT_EQ(CSTPISToStr(d.Imposto.PIS.CST), e.CSTPIS);
    EXPECT_EQ(d.Imposto.PIS.vPIS, C(e.vPIS));
    EXPECT_EQ(CSTCOFINSToStr(d.Imposto.COFINS.CST), e.CSTCOFINS);
    EXPECT_EQ(d.Imposto.COFINS.vCOFINS, C(e.vCOFINS));
}

// The returned reference points into the list held by c, which is why the caller supplies the
// component and must keep it alive while using the note. A failed load is recorded with
// EXPECT_TRUE because a fatal ASSERT can't be used in a function that returns a value.
TNFe& carregar(TNFeComponente& c, const char* arquivo) {
    EXPECT_TRUE(c.NotasFiscais.LoadFromFile(fixture(QString::fromLatin1(arquivo))));
    return c.NotasFiscais.GetItem(0)->NFe;
}

} // namespace

TEST(ReaderItens, NFeRegimeNormal) {
    // The amounts agree with each other, so keep that when editing a row. In the first, 10 x 22.50
    // gives 225.00 and 18% of 237.50 gives 42.75; in the third, 5 x 48 gives 240.00, with the
    // discount of 12.50 held apart. CSOSN is empty in these rows because they are classified by
    // CST.
    const Item itens[] = {
        {"7891000100103",
         "7891000100103",
         "ARROZ TIPO 1 5KG",
         "10063021",
         "5102",
         "UN",
         "10",
         22.5,
         "225.00",
         "0",
         "00",
         "",
         "237.50",
         "18",
         "42.75",
         "0",
         "0",
         "0",
         "50",
         "12.50",
         "01",
         "3.71",
         "01",
         "17.10"},
        {"7891000200207",
         "7891000200207",
         "REFRIGERANTE COLA 2L",
         "22021000",
         "5405",
         "UN",
         "24",
         6.25,
         "150.00",
         "0",
         "10",
         "",
         "150.00",
         "18",
         "27.00",
         "210.00",
         "18",
         "10.80",
         "53",
         "0",
         "01",
         "2.48",
         "01",
         "11.40"},
        {"7891000300301",
         "7891000300301",
         "CERVEJA LATA 350ML",
         "22030000",
         "5405",
         "CX",
         "5",
         48,
         "240.00",
         "12.50",
         "60",
         "",
         "0",
         "0",
         "0",
         "0",
         "0",
         "0",
         "00",
         "0",
         "01",
         "3.75",
         "01",
         "17.29"},
    };
    TNFeComponente c;
    TNFe& n = carregar(c, "nfe55_normal.xml");
    // Fatal on purpose: the loop and the checks after it index items 0 to 2, so a wrong count must
    // end the test before they run.
    ASSERT_EQ(n.Det.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        conferir(*n.Det.Items(i), itens[i]);
    }
    // Substitution figures for the second item, which can be followed by hand: 150.00 raised by
    // 40% is 210.00, 18% of that is 37.80, and taking off the item's own 27.00 leaves the 10.80 of
    // the table. The 4.20 is 2% of 210.00.
    const TICMS& st = n.Det.Items(1)->Imposto.ICMS;
    EXPECT_EQ(st.pMVAST, C("40"));
    EXPECT_EQ(st.vFCPST, C("4.20"));
    EXPECT_EQ(st.pFCPST, C("2"));
    EXPECT_EQ(n.Det.Items(1)->Prod.CEST, "0300700");
    // Tax withheld earlier has its own field. The same item expects zero in vICMS and vICMSST, so
    // a reader that put the 36.00 in either of those would fail in the table above.
    EXPECT_EQ(n.Det.Items(2)->Imposto.ICMS.vICMSSTRet, C("36.00"));
    EXPECT_EQ(n.Det.Items(2)->infAdProd, "LOTE 2611-A");
    EXPECT_EQ(n.Det.Items(0)->Imposto.vTotTrib, C("45.90"));
    EXPECT_EQ(n.Det.Items(0)->Imposto.IPI.pIPI, C("5.56"));
    EXPECT_EQ(n.Det.Items(0)->Imposto.IPI.cEnq, "999");
    // An item without a prod group reads as itNaoSomaTotalNFe, as TextoDoItem shows, so this value
    // differs from what a skipped field would leave.
    EXPECT_EQ(n.Det.Items(0)->Prod.IndTot, TpcnIndicadorTotal::itSomaTotalNFe);
}

TEST(ReaderItens, NFCeSimplesNacional) {
    // Here CST is empty and CSOSN carries the classification, the reverse of the other table. The
    // first row has a fractional quantity: 0.75 x 14.90 is 11.175, and the expected total is
    // 11.18. In the last row 18% of 0.50 is 0.09, the one ICMS amount in the table that isn't
    // zero.
    const Item itens[] = {
        {"1001",     "SEM GTIN", "PAO FRANCES KG",
         "19059090", "5102",     "KG",
         "0.75",     14.9,       "11.18",
         "0",        "",         "102",
         "0",        "0",        "0",
         "0",        "0",        "0",
         "00",       "0",        "49",
         "0",        "49",       "0"},
        {"7891000200207",
         "7891000200207",
         "REFRIGERANTE COLA 2L",
         "22021000",
         "5405",
         "UN",
         "2",
         9.99,
         "19.98",
         "0",
         "",
         "500",
         "0",
         "0",
         "0",
         "0",
         "0",
         "0",
         "00",
         "0",
         "49",
         "0",
         "49",
         "0"},
        {"2002",     "SEM GTIN", "SACOLA PERSONALIZADA",
         "39232190", "5102",     "UN",
         "1",        0.5,        "0.50",
         "0",        "",         "900",
         "0.50",     "18",       "0.09",
         "0",        "0",        "0",
         "00",       "0",        "99",
         "0",        "99",       "0"},
    };
    TNFeComponente c;
    TNFe& n = carregar(c, "nfce65_simples.xml");
    ASSERT_EQ(n.Det.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        conferir(*n.Det.Items(i), itens[i]);
    }
    // The empty text in the table stands for this enumerator, a state of its own and not the same
    // as code "00".
    EXPECT_EQ(n.Det.Items(0)->Imposto.ICMS.CST, TpcnCSTIcms::cstVazio);
    // Change belongs to the payment list itself and not to one payment, so vTroco is checked on
    // pag while method, brand and value are checked on its entries.
    ASSERT_EQ(n.pag.Count(), 2);
    EXPECT_EQ(n.pag.vTroco, C("3.34"));
    EXPECT_EQ(n.pag.Items(0)->tPag, TpcnFormaPagamento::fpCartaoCredito);
    EXPECT_EQ(n.pag.Items(0)->tBand, TpcnBandeiraCartao::bcMasterCard);
    EXPECT_EQ(n.pag.Items(0)->cAut, "A1B2C3");
    EXPECT_EQ(n.pag.Items(0)->tpIntegra, TtpIntegra::tiPagNaoIntegrado);
    EXPECT_EQ(n.pag.Items(1)->tPag, TpcnFormaPagamento::fpDinheiro);
    EXPECT_EQ(n.pag.Items(1)->indPag, TpcnIndicadorPagamento::ipNenhum);
    EXPECT_EQ(n.pag.Items(1)->vPag, C("15"));
    // The prefix check shows the text starts directly with the address, and the next line that no
    // CDATA marker was kept as part of the value.
    EXPECT_TRUE(n.infNFeSupl.qrCode.startsWith("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p="));
    EXPECT_FALSE(n.infNFeSupl.qrCode.contains("CDATA"));
    EXPECT_EQ(n.infNFeSupl.urlChave, "www.nfce.fazenda.sp.gov.br/consulta");
    EXPECT_EQ(n.Ide.tpImp, TpcnTipoImpressao::tiNFCe);
    EXPECT_EQ(n.InfAdic.infCpl, u"Obrigado pela preferência"_qs);
}

// Covers ICMS groups that share a code with another group, the interstate share, returned IPI and
// the two kinds of reference to earlier notes. Enumerators are compared here because the code text
// alone would not tell some of the groups apart.
TEST(ReaderItens, DevolucaoInterestadualMarcaOsGrupos) {
    TNFeComponente c;
    TNFe& n = carregar(c, "nfe55_devolucao_interestadual.xml");
    ASSERT_EQ(n.Det.Count(), 4);
    EXPECT_EQ(n.Det.Items(0)->Imposto.ICMS.CST, TpcnCSTIcms::cst20);
    EXPECT_EQ(n.Det.Items(0)->Imposto.ICMS.pRedBC, C("33.33"));
    EXPECT_EQ(n.Det.Items(1)->Imposto.ICMS.CST, TpcnCSTIcms::cst51);
    EXPECT_EQ(n.Det.Items(1)->Imposto.ICMS.vICMSDif, C("26.40"));
    EXPECT_EQ(n.Det.Items(1)->Imposto.ICMS.pDif, C("100"));
    // The shared-operation group has its own enumerator, separate from that of an ordinary code
    // 10, so code that switches on CST must handle both.
    EXPECT_EQ(n.Det.Items(2)->Imposto.ICMS.CST, TpcnCSTIcms::cstPart10);
    EXPECT_EQ(n.Det.Items(2)->Imposto.ICMS.UFST, "SP");
    EXPECT_EQ(n.Det.Items(2)->Imposto.ICMS.pBCOp, C("100"));
    EXPECT_EQ(n.Det.Items(3)->Imposto.ICMS.CST, TpcnCSTIcms::cstRep60);
    EXPECT_EQ(n.Det.Items(3)->Imposto.ICMS.vICMSSTDest, C("23.40"));
    EXPECT_EQ(CSTICMSToStr(n.Det.Items(3)->Imposto.ICMS.CST), "60");
    // With the base at 285, the 17.10 equals 6% of it and the 5.70 equals 2%. Distinct amounts
    // make a swap between the two fields show up.
    const TICMSUFDest& u = n.Det.Items(0)->Imposto.ICMSUFDest;
    EXPECT_EQ(u.vBCUFDest, C("285"));
    EXPECT_EQ(u.pICMSInterPart, C("100"));
    EXPECT_EQ(u.vICMSUFDest, C("17.10"));
    EXPECT_EQ(u.vFCPUFDest, C("5.70"));
    // Returned IPI is stored on the item itself, outside Imposto.IPI. That is why its value can be
    // 5 while the IPI code below stays at the value of an item with no IPI group; the note's total
    // further down repeats the same 5.
    EXPECT_EQ(n.Det.Items(3)->pDevol, C("100"));
    EXPECT_EQ(n.Det.Items(3)->vIPIDevol, C("5"));
    EXPECT_EQ(n.Det.Items(3)->Imposto.IPI.CST, TpcnCstIpi::ipi00); // no IPI group of its own
    EXPECT_EQ(n.Ide.idDest, TpcnDestinoOperacao::doInterestadual);
    // One entry type serves both kinds of reference. The first carries an access key and leaves
    // modelo at 0; the second describes an older note through RefNF. Code that walks the list can
    // tell them apart by which part is filled.
    ASSERT_EQ(n.Ide.NFref.Count(), 2);
    EXPECT_EQ(n.Ide.NFref.Items(0)->refNFe, "35261161234578000105550010000045211738291042");
    EXPECT_EQ(n.Ide.NFref.Items(0)->RefNF.modelo, 0);
    EXPECT_EQ(n.Ide.NFref.Items(1)->RefNF.modelo, 1);
    EXPECT_EQ(n.Ide.NFref.Items(1)->RefNF.nNF, 77);
    EXPECT_EQ(n.Ide.NFref.Items(1)->RefNF.AAMM, "2610");
    EXPECT_EQ(n.Ide.NFref.Items(1)->RefNF.CNPJ, "45678912000155");
    EXPECT_EQ(n.Total.ICMSTot.vIPIDevol, C("5"));
    EXPECT_EQ(n.InfAdic.infCpl, u"Devolução referente NF 4521"_qs);
}

// The two items exercise optional groups nested under a product: fuel in the first, import
// declaration with its additions in the second. Each list is counted with ASSERT before an entry
// is taken from it.
TEST(ReaderItens, CombustivelEImportacao) {
    TNFeComponente c;
    TNFe& n = carregar(c, "nfe55_combustivel_importacao.xml");
    ASSERT_EQ(n.Det.Count(), 2);
    const TComb& comb = n.Det.Items(0)->Prod.comb;
    EXPECT_EQ(comb.cProdANP, 320102001);
    EXPECT_EQ(comb.descANP, "GASOLINA C COMUM");
    EXPECT_EQ(comb.CODIF, "12345");
    EXPECT_EQ(comb.qTemp, C("1000"));
    EXPECT_EQ(comb.UFcons, "SP");
    // UFcons exists both on the fuel group and on its ICMSCons part. Both expect "SP", so the pair
    // shows that each is filled, not that they are kept apart.
    EXPECT_EQ(comb.ICMSCons.UFcons, "SP");
    EXPECT_EQ(comb.CIDE.vCIDE, C("100"));
    EXPECT_EQ(comb.CIDE.vAliqProd, C("0.1"));
    EXPECT_EQ(comb.encerrante.nBico, 3);
    EXPECT_EQ(comb.encerrante.vEncFin, C("16000"));
    ASSERT_EQ(comb.origComb.Count(), 1);
    EXPECT_EQ(comb.origComb.Items(0)->cUFOrig, 35);
    EXPECT_EQ(n.Det.Items(0)->Imposto.PIS.CST, TpcnCstPis::pis03);
    // Tax by quantity instead of by percentage: the base is 1000 units and the rate an amount per
    // unit, 0.1109, which needs all four decimals. Rounded to two it would read 0.11 and fail.
    EXPECT_EQ(n.Det.Items(0)->Imposto.PIS.qBCProd, C("1000"));
    EXPECT_EQ(n.Det.Items(0)->Imposto.PIS.vAliqProd, C("0.1109"));
    EXPECT_EQ(n.Det.Items(0)->Imposto.COFINS.vCOFINS, C("511.50"));

    const TProd& imp = n.Det.Items(1)->Prod;
    ASSERT_EQ(imp.DI.Count(), 1);
    const TDICollectionItem& di = *imp.DI.Items(0);
    EXPECT_EQ(di.nDi, "2611234567");
    EXPECT_EQ(di.dDi, platform::EncodeDate(2026, 11, 2));
    EXPECT_EQ(di.tpViaTransp, TpcnTipoViaTransp::tvMaritima);
    EXPECT_EQ(di.tpIntermedio, TpcnTipoIntermedio::tiContaPropria);
    EXPECT_EQ(di.vAFRMM, C("80"));
    // Additions hang off their declaration. Positions count from 0 while nSeqAdi holds the number
    // written in the note, so position 1 is addition 2.
    ASSERT_EQ(di.adi.Count(), 2);
    EXPECT_EQ(di.adi.Items(1)->nSeqAdi, 2);
    EXPECT_EQ(di.adi.Items(1)->vDescDI, C("10"));
    // II has its own base: 260 is 10% of 2600, so reading one field into the other would be
    // noticed.
    EXPECT_EQ(n.Det.Items(1)->Imposto.II.vII, C("260"));
    EXPECT_EQ(n.Det.Items(1)->Imposto.II.vBc, C("2600"));
    EXPECT_EQ(n.Det.Items(1)->Imposto.ICMS.orig, TpcnOrigemMercadoria::oeEstrangeiraImportacaoDireta);
}

TEST(ReaderItens, TransporteCobrancaEFechamento) {
    TNFeComponente c;
    TNFe& n = carregar(c, "nfe55_normal.xml");
    // CNPJCPF takes either kind of taxpayer number. A CNPJ has 14 characters and a CPF 11, so the
    // length is enough to show which was read.
    EXPECT_EQ(n.Transp.Transporta.CNPJCPF.size(), 14);
    EXPECT_EQ(n.Transp.Transporta.xNome, "TRANSPORTES RAPIDO LTDA");
    EXPECT_EQ(n.Transp.veicTransp.placa, "ABC1D23");
    ASSERT_EQ(n.Transp.Vol.Count(), 2);
    EXPECT_EQ(n.Transp.Vol.Items(0)->qVol, 12);
    EXPECT_EQ(n.Transp.Vol.Items(0)->pesoB, C("195.25"));
    // Seals belong to the volume that contains them. The zero on the next line would fail if the
    // search for them ran past the end of one volume, or if the first volume's seals were carried
    // over.
    EXPECT_EQ(n.Transp.Vol.Items(0)->Lacres.Count(), 2);
    EXPECT_EQ(n.Transp.Vol.Items(1)->Lacres.Count(), 0);
    EXPECT_EQ(n.Cobr.Fat.vLiq, C("642.50"));
    ASSERT_EQ(n.Cobr.Dup.Count(), 3);
    EXPECT_EQ(n.Cobr.Dup.Items(2)->nDup, "003");
    EXPECT_EQ(n.Cobr.Dup.Items(2)->dVenc, platform::EncodeDate(2027, 2, 3));
    // A third of 642.50 is 214.1666..., and this instalment expects 214.16, so the value must come
    // from the text and not from a rounded division, which would give 214.17.
    EXPECT_EQ(n.Cobr.Dup.Items(0)->vDup, C("214.16"));
    ASSERT_EQ(n.pag.Count(), 1);
    EXPECT_EQ(n.pag.Items(0)->tPag, TpcnFormaPagamento::fpBoletoBancario);
    // The ampersand, angle brackets and quotes must come back as plain characters, and the
    // accented letter must survive the decoding of the file's bytes.
    EXPECT_EQ(n.InfAdic.infCpl, u"Pedido 778 & entrega <manhã> Cliente \"QUORIX\""_qs);
    ASSERT_EQ(n.InfAdic.obsCont.Count(), 1);
    EXPECT_EQ(n.InfAdic.obsCont.Items(0)->xCampo, "Vendedor");
    EXPECT_EQ(n.InfAdic.obsCont.Items(0)->xTexto, "CARLOS");
    EXPECT_EQ(n.infRespTec.xContato, "SUPORTE ERP");
    // The signature refers to the signed element by "#" followed by its Id; the reader keeps the
    // "#".
    EXPECT_EQ(n.signature.URI, "#NFe35261161234578000105550010000045211738291042");
    EXPECT_EQ(n.signature.DigestValue, "q1w2e3r4t5y6u7i8o9p0asdfghj=");
    EXPECT_EQ(n.signature.X509Certificate, "TUlJQ2VydGlmaWNhZG9EZVRlc3Rl");
    EXPECT_EQ(n.procNFe.nProt, "135260000045210");
    EXPECT_EQ(n.procNFe.xMotivo, "Autorizado o uso da NF-e");
    EXPECT_EQ(n.procNFe.tpAmb, TpcnTipoAmbiente::taProducao);
    // Date and time are one number counted in days, so the tolerance of 1e-9 is under a tenth of a
    // millisecond: it absorbs rounding of the time fraction but not a second of difference.
    EXPECT_NEAR(n.procNFe.dhRecbto, platform::EncodeDateTime(2026, 11, 5, 9, 16, 30), 1e-9);
}

// ---- cutting the items ---------------------------------------------------------

namespace {
// Loads a body wrapped by documento and takes the last entry, so it would also return the newest
// note for a component that already holds others. As in carregar, the reference lives only as long
// as c does.
TNFe& lerCorpo(TNFeComponente& c, const QString& corpo) {
    EXPECT_TRUE(c.NotasFiscais.LoadFromString(documento(corpo)));
    return c.NotasFiscais.GetItem(c.NotasFiscais.Count() - 1)->NFe;
}
// A template: arg returns a filled copy and leaves this text unchanged, so the cases can use it
// repeatedly.
const QString kProd = QStringLiteral("<prod><cProd>%1</cProd></prod>");
} // namespace

TEST(ReaderItens, CorteDosItens) {
    struct Caso {
        QString corpo;
        // Expected product codes and, at the same positions in numeros, the item numbers. Both
        // lists must have equal length, since one index walks the two.
        QStringList codigos;
        QList<int> numeros;
    } casos[] = {
        // numbered "01": found by its number as written
        {"<det nItem=\"01\">" + kProd.arg("A") + "</det><total/>", {"A"}, {1}},
        // document order, whatever the numbers; separated by line feeds and blanks
        {"<det nItem=\"3\">" + kProd.arg("C") + "</det>\n  <det nItem=\"1\">" + kProd.arg("A") +
             "</det> <det nItem=\"2\">" + kProd.arg("B") + "</det>\n<total/>",
         {"C", "A", "B"},
         {3, 1, 2}},
        // without "<total" no item is read
        {"<det nItem=\"1\">" + kProd.arg("A") + "</det>", {}, {}},
        // another attribute before nItem: not an item
        {"<det x=\"1\" nItem=\"1\">" + kProd.arg("A") + "</det><total/>", {}, {}},
        // a comment between items takes part in the search
        {"<det nItem=\"1\">" + kProd.arg("A") + "</det><!-- x --><det nItem=\"2\">" + kProd.arg("B") + "</det><total/>",
         {"A", "B"},
         {1, 2}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.corpo.toStdString());
        // A new component for each case, so Det.Count() reflects this body alone.
        TNFeComponente c;
        TNFe& n = lerCorpo(c, caso.corpo);
        // Two cases expect no items at all, and lerCorpo still expects their load to return true:
        // a body whose items can't be cut is not an error. The fatal check also keeps the loop
        // below within the expected lists.
        ASSERT_EQ(n.Det.Count(), caso.codigos.size());
        for (int i = 0; i < n.Det.Count(); ++i) {
            EXPECT_EQ(n.Det.Items(i)->Prod.cProd, caso.codigos[i]);
            EXPECT_EQ(n.Det.Items(i)->Prod.nItem, caso.numeros[i]);
        }
    }
}

// The first item packs several text rules into one body, including an attribute in apostrophes;
// the second has no prod, to show what its fields hold when nothing is read.
TEST(ReaderItens, TextoDoItem) {
    TNFeComponente c;
    TNFe& n = lerCorpo(c, "<det nItem=\"1\"><prod><xProd>A\r\nB</xProd><qCom>1.23456</qCom>"
                          "<vUnCom>10.1234567891</vUnCom><CFOP> 5102 </CFOP></prod>"
                          "<obsItem><obsCont xCampo='Lote'><xTexto>12</xTexto></obsCont></obsItem></det>"
                          "<det nItem=\"2\"><infAdProd>sem prod</infAdProd></det><total/>");
    ASSERT_EQ(n.Det.Count(), 2);
    EXPECT_EQ(n.Det.Items(0)->Prod.xProd, "AB"); // CR LF inside an item is lost
    // Quantities keep four decimals, so 1.23456 becomes 1.2346, while the unit price on the next
    // line keeps all ten of its decimals.
    EXPECT_EQ(n.Det.Items(0)->Prod.qCom, C("1.2346"));
    EXPECT_DOUBLE_EQ(n.Det.Items(0)->Prod.vUnCom, 10.1234567891);
    // The blanks around the code in the input are trimmed.
    EXPECT_EQ(n.Det.Items(0)->Prod.CFOP, "5102");
    EXPECT_EQ(n.Det.Items(0)->obsCont.xCampo, "Lote");
    EXPECT_EQ(n.Det.Items(0)->obsCont.xTexto, "12");
    // An item is created for the det element even without a prod group. Text fields are then
    // empty, lists have no entries and amounts are zero, so callers can read them without testing
    // for the group first.
    const TDetCollectionItem& semProd = *n.Det.Items(1);
    EXPECT_EQ(semProd.infAdProd, "sem prod");
    EXPECT_EQ(semProd.Prod.cProd, "");
    EXPECT_EQ(semProd.Prod.IndTot, TpcnIndicadorTotal::itNaoSomaTotalNFe);
    EXPECT_EQ(semProd.Prod.DI.Count(), 0);
    EXPECT_EQ(semProd.Imposto.vTotTrib, C("0"));
}

TEST(ReaderItens, NumeroDeItemInvalido) {
    TNFeComponente c;
    // An nItem that isn't a number is not skipped like an item whose tag has another shape; the
    // conversion error leaves the load. The list is not rolled back, so a caller that catches the
    // error finds one more entry in it.
    EXPECT_THROW(c.NotasFiscais.LoadFromString(documento("<det nItem=\"x\"><prod/></det><total/>")),
                 platform::EConvertError);
    EXPECT_EQ(c.NotasFiscais.Count(), 1); // the entry stays with what was read
}

// When an IPI group has no subgroup, its code is derived from the direction of the note: tpNF 0
// gives ipi53 and tpNF 1 gives ipi03. A code written in a subgroup wins, so 52 stays 52 despite
// tpNF 1, and without any IPI group the field stays at ipi00.
TEST(ReaderItens, IPISemSubgrupoEImpostoDevol) {
    struct Caso {
        const char* tpNF;
        const char* ipi;
        TpcnCstIpi esperado;
    } casos[] = {
        {"0", "<IPI><cEnq>999</cEnq></IPI>", TpcnCstIpi::ipi53},
        {"1", "<IPI><cEnq>999</cEnq></IPI>", TpcnCstIpi::ipi03},
        {"1", "<IPI><cEnq>999</cEnq><IPINT><CST>52</CST></IPINT></IPI>", TpcnCstIpi::ipi52},
        {"1", "", TpcnCstIpi::ipi00},
    };
    for (const auto& caso : casos) {
        TNFeComponente c;
        // Both placeholders are filled by a single arg call; the direction goes in the ide group
        // and the IPI text, possibly empty, inside imposto.
        TNFe& n = lerCorpo(c, QStringLiteral("<ide><tpNF>%1</tpNF></ide><det nItem=\"1\"><prod/><imposto>%2</imposto>"
                                             "</det><total/>")
                                  .arg(caso.tpNF, caso.ipi));
        ASSERT_EQ(n.Det.Count(), 1);
        EXPECT_EQ(n.Det.Items(0)->Imposto.IPI.CST, caso.esperado) << caso.ipi;
    }
}

namespace {
// A piece of a fixture's text, what it becomes and what the reader reads.
struct Troca {
    // Matched byte for byte against the file, so it must be plain ASCII as written there, entities
    // included, and must occur exactly once.
    const char* antes;
    const char* depois;
    // Expected value after decoding. For the infCpl row it covers just the changed tail, and the
    // test puts the unchanged beginning in front.
    const char* lido;
};
} // namespace

// Loads the clean note and the changed one side by side. The changed descriptions must read as
// their literal text, and the remaining compared fields must match the clean note, which proves
// that the escaped tags didn't move the limits of an item or of the totals.
TEST(ReaderItens, TagEscapadaNoTextoNaoCortaODocumento) {
    // nfe55_normal.xml with only its descriptions changed: escaped tags
    // inside them, and what each one must read as
    const Troca trocas[] = {
        {"<xProd>ARROZ TIPO 1 5KG</xProd>", "<xProd>ARROZ &lt;/det&gt; TIPO 1 5KG</xProd>", "ARROZ </det> TIPO 1 5KG"},
        {"<xProd>REFRIGERANTE COLA 2L</xProd>", "<xProd>REFRIGERANTE &lt;total&gt; COLA 2L</xProd>",
         "REFRIGERANTE <total> COLA 2L"},
        {"<xProd>CERVEJA LATA 350ML</xProd>", "<xProd>CERVEJA &lt;det nItem=\"9\"&gt; LATA 350ML</xProd>",
         "CERVEJA <det nItem=\"9\"> LATA 350ML"},
        {"<infAdProd>LOTE 2611-A</infAdProd>", "<infAdProd>LOTE &lt;/det&gt;&#60;total&#62; 2611-A</infAdProd>",
         "LOTE </det><total> 2611-A"},
        {"Cliente &quot;QUORIX&quot;</infCpl>", "Cliente &lt;det nItem=\"9\"&gt;&lt;/infCpl&gt;</infCpl>",
         "Cliente <det nItem=\"9\"></infCpl>"},
    };
    const QByteArray limpo = bytesDe(QStringLiteral("nfe55_normal.xml"));
    QByteArray escapado = limpo;
    for (const Troca& t : trocas) {
        // A count of 0 would let replace do nothing and the test would run on unchanged text; a
        // count above 1 would change other places too. It is taken on the text as already altered,
        // so a pattern introduced by an earlier row is caught as well.
        ASSERT_EQ(escapado.count(t.antes), 1) << t.antes;
        escapado.replace(t.antes, t.depois);
    }
    // Two components, because both notes must stay loaded while their fields are compared by
    // reference.
    TNFeComponente ca, cb;
    ASSERT_TRUE(ca.NotasFiscais.LoadFromString(limpo));
    ASSERT_TRUE(cb.NotasFiscais.LoadFromString(escapado));
    ASSERT_EQ(cb.NotasFiscais.Count(), 1);
    const TNFe& a = ca.NotasFiscais.GetItem(0)->NFe;
    const TNFe& b = cb.NotasFiscais.GetItem(0)->NFe;

    ASSERT_EQ(a.Det.Count(), 3);
    ASSERT_EQ(b.Det.Count(), 3);
    EXPECT_EQ(b.Det.Items(0)->Prod.xProd, trocas[0].lido);
    EXPECT_EQ(b.Det.Items(1)->Prod.xProd, trocas[1].lido);
    EXPECT_EQ(b.Det.Items(2)->Prod.xProd, trocas[2].lido);
    EXPECT_EQ(b.Det.Items(2)->infAdProd, trocas[3].lido);
    // The tail contains an escaped closing tag of this very element, so a value cut at the decoded
    // tag would lose its end.
    EXPECT_EQ(b.InfAdic.infCpl, QStringLiteral("Pedido 778 & entrega <manh\u00e3> ") + trocas[4].lido);
    // Compares what must not have changed. xProd and infAdProd are left out because the
    // replacements alter them, and they were checked above.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TDetCollectionItem& x = *a.Det.Items(i);
        const TDetCollectionItem& y = *b.Det.Items(i);
        const TProd& p = x.Prod;
        EXPECT_EQ(y.Prod.nItem, p.nItem);
        EXPECT_EQ(y.Prod.cProd, p.cProd);
        EXPECT_EQ(y.Prod.cEAN, p.cEAN);
        EXPECT_EQ(y.Prod.NCM, p.NCM);
        EXPECT_EQ(y.Prod.CEST, p.CEST);
        EXPECT_EQ(y.Prod.CFOP, p.CFOP);
        EXPECT_EQ(y.Prod.uCom, p.uCom);
        EXPECT_EQ(y.Prod.qCom, p.qCom);
        EXPECT_DOUBLE_EQ(y.Prod.vUnCom, p.vUnCom);
        EXPECT_EQ(y.Prod.vProd, p.vProd);
        EXPECT_EQ(y.Prod.vDesc, p.vDesc);
        EXPECT_EQ(y.Prod.IndTot, p.IndTot);
        const TICMS& i1 = x.Imposto.ICMS;
        const TICMS& i2 = y.Imposto.ICMS;
        EXPECT_EQ(CSTICMSToStr(i2.CST), CSTICMSToStr(i1.CST));
        EXPECT_EQ(i2.vBC, i1.vBC);
        EXPECT_EQ(i2.pICMS, i1.pICMS);
        EXPECT_EQ(i2.vICMS, i1.vICMS);
        EXPECT_EQ(i2.pMVAST, i1.pMVAST);
        EXPECT_EQ(i2.vBCST, i1.vBCST);
        EXPECT_EQ(i2.pICMSST, i1.pICMSST);
        EXPECT_EQ(i2.vICMSST, i1.vICMSST);
        EXPECT_EQ(i2.vFCPST, i1.vFCPST);
        EXPECT_EQ(i2.vICMSSTRet, i1.vICMSSTRet);
        EXPECT_EQ(CSTIPIToStr(y.Imposto.IPI.CST), CSTIPIToStr(x.Imposto.IPI.CST));
        EXPECT_EQ(y.Imposto.IPI.vIPI, x.Imposto.IPI.vIPI);
        EXPECT_EQ(CSTPISToStr(y.Imposto.PIS.CST), CSTPISToStr(x.Imposto.PIS.CST));
        EXPECT_EQ(y.Imposto.PIS.vPIS, x.Imposto.PIS.vPIS);
        EXPECT_EQ(CSTCOFINSToStr(y.Imposto.COFINS.CST), CSTCOFINSToStr(x.Imposto.COFINS.CST));
        EXPECT_EQ(y.Imposto.COFINS.vCOFINS, x.Imposto.COFINS.vCOFINS);
        EXPECT_EQ(y.Imposto.vTotTrib, x.Imposto.vTotTrib);
    }
    const TICMSTot& t1 = a.Total.ICMSTot;
    const TICMSTot& t2 = b.Total.ICMSTot;
    // Each entry is a pointer to a Currency member, so one expression reads the same field from
    // both totals. A further total joins the comparison by being added to this list.
    for (platform::Currency TICMSTot::*campo :
         {&TICMSTot::vBC, &TICMSTot::vICMS, &TICMSTot::vBCST, &TICMSTot::vST, &TICMSTot::vFCPST, &TICMSTot::vProd,
          &TICMSTot::vFrete, &TICMSTot::vDesc, &TICMSTot::vIPI, &TICMSTot::vPIS, &TICMSTot::vCOFINS, &TICMSTot::vNF,
          &TICMSTot::vTotTrib})
        EXPECT_EQ(t2.*campo, t1.*campo);
    // Equality alone would also hold if both notes read their totals as zero; a literal value
    // rules that out for vNF.
    EXPECT_EQ(t1.vNF, C("642.50")); // the clean document's own total, as written
}

// The rows mix named, decimal and hexadecimal forms of the ampersand. "&amp;#x41;" must stop at
// "&#x41;", where a second pass would give "A", and "&#38;lt;" must stop at "&lt;", where a second
// pass would give "<".
TEST(ReaderItens, TagEscapadaDuasVezesLidaComoTexto) {
    // A tag escaped twice in a description is the text of the tag escaped
    // once: the value is decoded once, never again.
    const Troca trocas[] = {
        {"<xProd>ARROZ TIPO 1 5KG</xProd>", "<xProd>ARROZ &amp;lt;/det&amp;gt; TIPO 1 5KG</xProd>",
         "ARROZ &lt;/det&gt; TIPO 1 5KG"},
        {"<xProd>REFRIGERANTE COLA 2L</xProd>", "<xProd>REFRIGERANTE &amp;amp; &#38;lt;total&#38;gt; COLA 2L</xProd>",
         "REFRIGERANTE &amp; &lt;total&gt; COLA 2L"},
        {"<xProd>CERVEJA LATA 350ML</xProd>", "<xProd>CERVEJA &amp;#x41; A&#x26;lt;B LATA 350ML</xProd>",
         "CERVEJA &#x41; A&lt;B LATA 350ML"},
    };
    QByteArray texto = bytesDe(QStringLiteral("nfe55_normal.xml"));
    for (const Troca& t : trocas) {
        // Same guard as in the previous test: exactly one match, or the replacement would not test
        // what the row says.
        ASSERT_EQ(texto.count(t.antes), 1) << t.antes;
        texto.replace(t.antes, t.depois);
    }
    TNFeComponente c;
    ASSERT_TRUE(c.NotasFiscais.LoadFromString(texto));
    const TNFe& n = c.NotasFiscais.GetItem(0)->NFe;
    ASSERT_EQ(n.Det.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(n.Det.Items(i)->Prod.xProd, trocas[i].lido);
    // The untouched text still loses its single level of escaping, so decoding once is not the
    // same as leaving entities alone.
    EXPECT_EQ(n.InfAdic.infCpl, QStringLiteral("Pedido 778 & entrega <manh\u00e3> Cliente \"QUORIX\""));
    EXPECT_EQ(n.Total.ICMSTot.vNF, C("642.50"));
}
