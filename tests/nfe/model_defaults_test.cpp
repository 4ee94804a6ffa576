/*
 * Pins what a TNFe holds when nothing has been read or set yet, so that a changed initial value
 * shows up here. Most fields start empty or at zero, but some start at a value with meaning of its
 * own, such as country 1058 or CRT text "3". Code that reads a document therefore can't take such
 * a value as proof that it was filled in.
 */
#include "nfe/nfe_conversao.h"
#include "nfe/nfe_model.h"

#include <gtest/gtest.h>

using namespace nfe;

TEST(NFeModelDefaults, NewDocument) {
    TNFe nfe;
    EXPECT_DOUBLE_EQ(nfe.infNFe.Versao, 0);
    // The stored version stays 0 and only the getter and the text built from it fall back to 2.00.
    EXPECT_DOUBLE_EQ(nfe.infNFe.GetVersao(), 2.0);
    EXPECT_EQ(nfe.infNFe.VersaoStr(), QStringLiteral("versao=\"2.00\""));
    EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(nfe.Emit.EnderEmit.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(nfe.Dest.EnderDest.xPais, QStringLiteral("BRASIL"));
    // Unlike the addresses of Emit and Dest, these two start without a country.
    EXPECT_EQ(nfe.Retirada.cPais, 0);
    EXPECT_TRUE(nfe.Retirada.xPais.isEmpty());
    EXPECT_EQ(nfe.Entrega.cPais, 0);
    EXPECT_TRUE(nfe.Entrega.xPais.isEmpty());
    EXPECT_EQ(nfe.Emit.CRT, TpcnCRT::crtRegimeNormal);
    EXPECT_EQ(CRTToStr(nfe.Emit.CRT), QStringLiteral("3"));
    EXPECT_EQ(nfe.Ide.tpNF, TpcnTipoNFe::tnEntrada);
    EXPECT_EQ(nfe.Ide.finNFe, TpcnFinalidadeNFe::fnNormal);
    EXPECT_EQ(nfe.Transp.modFrete, TpcnModalidadeFrete::mfContaEmitente);
    EXPECT_EQ(modFreteToStr(nfe.Transp.modFrete), QStringLiteral("0"));
    EXPECT_EQ(nfe.procNFe.cStat, 0);
    EXPECT_TRUE(nfe.procNFe.nProt.isEmpty());
    EXPECT_EQ(nfe.pag.vTroco, platform::Currency());
    EXPECT_TRUE(nfe.Avulsa.CNPJ.isEmpty());
    EXPECT_EQ(nfe.Avulsa.vDAR, platform::Currency());
    for (int count :
         {nfe.Det.Count(), nfe.autXML.Count(), nfe.pag.Count(), nfe.Ide.NFref.Count(), nfe.Cobr.Dup.Count(),
          nfe.Transp.Vol.Count(), nfe.Transp.Reboque.Count(), nfe.InfAdic.obsCont.Count(), nfe.InfAdic.obsFisco.Count(),
          nfe.InfAdic.procRef.Count(), nfe.cana.fordia.Count(), nfe.cana.deduc.Count()})
        EXPECT_EQ(count, 0);
}
