/*
 * Exercises the document model in memory, with no XML involved: values derived from fields, the
 * state of items newly added to its lists, index checks, and copying. The lists own their items;
 * New adds one and returns a plain pointer through which the tests fill it, while SetItem takes
 * over an item built elsewhere. Assign copies a whole tree of such lists, so the copy test fills
 * nested levels, destroys the source and only then reads the copy.
 */
#include "nfe/nfe_conversao.h"
#include "nfe/nfe_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace nfe;
using platform::Currency;

// Zero, negative and NaN versions all count as no version and give 2.0. Other values pass through
// unchanged, and only the text is rounded to two decimals: 3.999 stays 3.999 as a number but is
// written as "4.00". NaN needs its own case because it compares false with everything, so a plain
// "Versao <= 0" check would let it through.
TEST(NFeModel, VersaoEfetiva) {
    struct Caso {
        double versao;
        double efetiva;
        const char* texto;
    };
    const Caso casos[] = {
        {0, 2.0, "versao=\"2.00\""},  {3.1, 3.1, "versao=\"3.10\""},     {4, 4.0, "versao=\"4.00\""},
        {-1, 2.0, "versao=\"2.00\""}, {3.999, 3.999, "versao=\"4.00\""}, {std::nan(""), 2.0, "versao=\"2.00\""},
    };
    for (const auto& c : casos) {
        TInfNFe inf;
        inf.Versao = c.versao;
        SCOPED_TRACE(c.texto);
        EXPECT_DOUBLE_EQ(inf.GetVersao(), c.efetiva);
        EXPECT_EQ(inf.VersaoStr(), QString::fromLatin1(c.texto));
    }
    // A copy of a document without a version holds 2.00.
    TInfNFe origem, copia;
    // Only ID is set, so the source's Versao is still 0. Assign stores the effective version, not
    // the raw one, which is why the copy's field itself reads 2.0 and differs from the source's.
    origem.ID = QStringLiteral("NFe123");
    copia.Assign(origem);
    EXPECT_EQ(copia.ID, origem.ID);
    EXPECT_DOUBLE_EQ(copia.Versao, 2.0);
}

TEST(NFeModel, CombDescricao) {
    // A one-digit code is matched as if it had a leading zero, so "2" and "02" give the same text.
    // A code without a description comes back exactly as given: "0" is not padded to "00", and an
    // empty code stays empty.
    const std::pair<const char*, const char*> casos[] = {
        {"02", "02 - GASOLINA"},
        {"2", "02 - GASOLINA"},
        {"1", "01 - ALCOOL"},
        {"11", "11 - VIDE/CAMPO/OBSERVACAO"},
        {"18", "18 - GASOLINA/ELETRICO"},
        {"19", "19"},
        {"0", "0"},
        {"X", "X"},
        {"", ""},
    };
    for (const auto& [codigo, texto] : casos) {
        TveicProd veic;
        veic.tpComb = QString::fromLatin1(codigo);
        EXPECT_EQ(veic.CombDescricao(), QString::fromLatin1(texto)) << codigo;
    }
}

TEST(NFeModel, NovosItensDasListas) {
    TNFe nfe;
    TDetCollectionItem* det = nfe.Det.New();
    EXPECT_EQ(det->Prod.indEscala, TpcnIndEscala::ieNenhum);
    EXPECT_EQ(det->Prod.IndTot, TpcnIndicadorTotal::itSomaTotalNFe);
    // Counts can't be negative, so a sum of 0 shows that every one of these lists is empty.
    EXPECT_EQ(det->Prod.DI.Count() + det->Prod.NVE.Count() + det->Prod.detExport.Count() + det->Prod.rastro.Count() +
                  det->Prod.med.Count() + det->Prod.arma.Count() + det->Prod.comb.origComb.Count(),
              0);
    EXPECT_TRUE(det->Prod.veicProd.chassi.isEmpty());
    EXPECT_EQ(det->Prod.veicProd.anoFab, 0);
    EXPECT_EQ(det->Prod.comb.cProdANP, 0);
    EXPECT_EQ(det->Prod.comb.ICMSCons.vICMSSTCons, Currency());

    const TICMS& icms = det->Imposto.ICMS;
    EXPECT_EQ(icms.orig, TpcnOrigemMercadoria::oeNacional);
    // An untouched item already reads as CST "00", whereas CSOSN has a separate empty value whose
    // text is empty. CST alone can't tell whether it was set.
    EXPECT_EQ(icms.CST, TpcnCSTIcms::cst00);
    EXPECT_EQ(CSTICMSToStr(icms.CST), QStringLiteral("00"));
    EXPECT_EQ(icms.CSOSN, TpcnCSOSNIcms::csosnVazio);
    EXPECT_EQ(CSOSNIcmsToStr(icms.CSOSN), QString());
    EXPECT_EQ(icms.modBCST, TpcnDeterminacaoBaseIcmsST::dbisPrecoTabelado);
    EXPECT_EQ(icms.motDesICMS, TpcnMotivoDesoneracaoICMS::mdiTaxi);
    EXPECT_EQ(icms.motDesICMSST, TpcnMotivoDesoneracaoICMS::mdiTaxi);
    EXPECT_EQ(det->Imposto.IPI.CST, TpcnCstIpi::ipi00);
    EXPECT_EQ(det->Imposto.PIS.CST, TpcnCstPis::pis01);
    EXPECT_EQ(det->Imposto.COFINS.CST, TpcnCstCofins::cof01);
    EXPECT_EQ(det->Imposto.COFINS.vBCProd, Currency());
    EXPECT_EQ(det->Imposto.ISSQN.indISSRet, TpcnindISSRet::iirSim);

    TpagCollectionItem* pag = nfe.pag.New();
    EXPECT_EQ(pag->indPag, TpcnIndicadorPagamento::ipNenhum);
    EXPECT_EQ(IndpagToStr(pag->indPag), QString());
    // The initial value is checked by its number, 255, and the conversion has to turn it into
    // empty text rather than into a code.
    EXPECT_EQ(static_cast<int>(pag->tBand), 255);
    EXPECT_EQ(BandeiraCartaoToStr(pag->tBand), QString());

    EXPECT_EQ(nfe.Ide.NFref.New()->RefECF.modelo, TpcnECFModRef::ECFModRefVazio);
    // Lists inside a newly added item are ready for use at once and start empty.
    EXPECT_EQ(nfe.Transp.Vol.New()->Lacres.Count(), 0);
    EXPECT_EQ(det->Prod.DI.New()->adi.Count(), 0);
}

TEST(NFeModel, IndiceForaDaLista) {
    TNFe nfe;
    EXPECT_THROW(nfe.Det.Items(0), platform::EArgumentOutOfRange);
    nfe.Det.New();
    nfe.Det.New();
    // With two items the valid indices are 0 and 1, so -1 and 2 are the nearest ones outside on
    // either side.
    for (int indice : {-1, 2}) {
        EXPECT_THROW(nfe.Det.Items(indice), platform::EArgumentOutOfRange) << indice;
        // An index equal to Count is refused too: SetItem only replaces and never appends, which
        // the count of 2 after the loop confirms.
        EXPECT_THROW(nfe.Det.SetItem(indice, std::make_unique<TDetCollectionItem>()), platform::EArgumentOutOfRange);
        EXPECT_THROW(nfe.Det.GetItem(indice), platform::EArgumentOutOfRange);
        // The pag list is empty, and indice - 2 gives -3 and 0, so even index 0 must throw.
        EXPECT_THROW(nfe.pag.Items(indice - 2), platform::EArgumentOutOfRange);
    }
    EXPECT_EQ(nfe.Det.Count(), 2);
    // The exception is caught by hand to look at its message; that index 2 throws at all is
    // already checked in the loop above.
    try {
        nfe.Det.Items(2);
    } catch (const platform::EArgumentOutOfRange& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
}

TEST(NFeModel, SetItemTrocaOItem) {
    TDetCollection lista;
    lista.New()->Prod.cProd = QStringLiteral("A");
    auto novo = std::make_unique<TDetCollectionItem>();
    novo->Prod.cProd = QStringLiteral("B");
    // The address is taken before the move, since novo is null afterwards. Finding the same
    // address in the list shows that it took over this very object instead of copying it; from
    // then on the list owns it, and bruto must not be deleted.
    TDetCollectionItem* bruto = novo.get();
    lista.SetItem(0, std::move(novo));
    EXPECT_EQ(lista.Count(), 1);
    EXPECT_EQ(lista.Items(0), bruto);
    EXPECT_EQ(lista.Items(0)->Prod.cProd, QStringLiteral("B"));
}

// The source lives on the heap so that it can be destroyed before the copy is read. Anything the
// copy still shared with it, at whatever depth, would then be a dangling access.
TEST(NFeModel, CopiaProfundaSobreviveAOrigem) {
    auto origem = std::make_unique<TNFe>();
    origem->infNFe.ID = QStringLiteral("NFe35230512345678000199550010000001231000001234");
    origem->infNFe.Versao = 4.0;
    origem->Ide.nNF = 123;
    origem->Ide.NFref.New()->refNFe = QStringLiteral("ref");
    origem->Emit.xNome = QStringLiteral("Emitente Ltda");
    origem->autXML.New()->CNPJCPF = QStringLiteral("111");
    TDetCollectionItem* det = origem->Det.New();
    det->Prod.cProd = QStringLiteral("P1");
    det->Prod.vUnCom = 10.1234567891;
    // Currency keeps four decimals as a scaled integer, so 1.2346 is expected back as raw 12346,
    // while the double vUnCom keeps all ten of its decimals.
    det->Prod.qCom = Currency::fromString(QStringLiteral("1.2346"));
    // A list within a list within an item: a copy that stopped at the first level would lose this
    // value.
    det->Prod.DI.New()->adi.New()->nAdicao = 7;
    det->Prod.comb.origComb.New()->cUFOrig = 35;
    det->Imposto.ICMS.CST = TpcnCSTIcms::cstPart10;
    det->Imposto.ICMS.vICMS = Currency::fromInt(18);
    origem->Transp.Vol.New()->Lacres.New()->nLacre = QStringLiteral("L1");
    origem->Cobr.Dup.New()->nDup = QStringLiteral("001");
    origem->pag.vTroco = Currency::fromInt(5);
    origem->pag.New()->tPag = TpcnFormaPagamento::fpCheque;
    origem->InfAdic.procRef.New()->nProc = QStringLiteral("proc");
    origem->cana.fordia.New()->dia = 3;
    origem->signature.DigestValue = QStringLiteral("dig");
    origem->procNFe.cStat = 100;
    origem->procNFe.nProt = QStringLiteral("135");

    TNFe copia;
    copia.Det.New(); // replaced by the copy
    // Assign replaces the contents of the list, not the list itself, so a pointer to it stays
    // good. The item added above does not survive: the count afterwards is 1, not 2.
    TDetCollection* listaDaCopia = &copia.Det;
    copia.Assign(*origem);
    // Has to come before the reset, after which origem is null.
    EXPECT_NE(copia.Det.Items(0), origem->Det.Items(0));
    origem.reset();

    EXPECT_EQ(&copia.Det, listaDaCopia);
    EXPECT_DOUBLE_EQ(copia.infNFe.Versao, 4.0);
    EXPECT_EQ(copia.Ide.nNF, 123);
    EXPECT_EQ(copia.Ide.NFref.Items(0)->refNFe, QStringLiteral("ref"));
    EXPECT_EQ(copia.Emit.xNome, QStringLiteral("Emitente Ltda"));
    EXPECT_EQ(copia.autXML.Items(0)->CNPJCPF, QStringLiteral("111"));
    ASSERT_EQ(copia.Det.Count(), 1);
    const TDetCollectionItem* d = copia.Det.Items(0);
    EXPECT_EQ(d->Prod.cProd, QStringLiteral("P1"));
    EXPECT_DOUBLE_EQ(d->Prod.vUnCom, 10.1234567891);
    EXPECT_EQ(d->Prod.qCom.raw(), 12346);
    EXPECT_EQ(d->Prod.DI.Items(0)->adi.Items(0)->nAdicao, 7);
    EXPECT_EQ(d->Prod.comb.origComb.Items(0)->cUFOrig, 35);
    EXPECT_EQ(d->Imposto.ICMS.CST, TpcnCSTIcms::cstPart10);
    EXPECT_EQ(d->Imposto.ICMS.vICMS, Currency::fromInt(18));
    EXPECT_EQ(copia.Transp.Vol.Items(0)->Lacres.Items(0)->nLacre, QStringLiteral("L1"));
    EXPECT_EQ(copia.Cobr.Dup.Items(0)->nDup, QStringLiteral("001"));
    EXPECT_EQ(copia.pag.vTroco, Currency::fromInt(5));
    EXPECT_EQ(copia.pag.Items(0)->tPag, TpcnFormaPagamento::fpCheque);
    EXPECT_EQ(copia.InfAdic.procRef.Items(0)->nProc, QStringLiteral("proc"));
    EXPECT_EQ(copia.cana.fordia.Items(0)->dia, 3);
    EXPECT_EQ(copia.signature.DigestValue, QStringLiteral("dig"));
    EXPECT_EQ(copia.procNFe.cStat, 100);
    EXPECT_EQ(copia.procNFe.nProt, QStringLiteral("135"));

    // Assigning a document to itself changes nothing.
    copia.Assign(copia);
    // An Assign that emptied its own lists before reading the source would leave 0 here.
    EXPECT_EQ(copia.Det.Count(), 1);

    // The signature is copied by value, so clearing the local one leaves the document's digest in
    // place.
    TSignature assinatura = copia.signature;
    assinatura.Clear();
    EXPECT_TRUE(assinatura.DigestValue.isEmpty());
    EXPECT_EQ(copia.signature.DigestValue, QStringLiteral("dig"));
}
