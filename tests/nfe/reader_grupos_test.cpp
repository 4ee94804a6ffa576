// Edge cases of the groups, on small inline documents.

#include "nfe/nfe_conversao.h"
#include "nfe_fixtures.h"
#include "platform/errors.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace nfe;
using namespace nfetest;

namespace {
// Gives a reference into the list of c, so c must outlive it and its list must not change
// meanwhile. Use a new component for each call: loads add to the list, and a second call would
// still return the first document.
const TNFe& ler(TNFeComponente& c, const QString& corpo) {
    c.NotasFiscais.LoadFromString(documento(corpo));
    return c.NotasFiscais.GetItem(0)->NFe;
}
// Wraps the two fragments in a single item numbered 1, followed by an empty total.
QString item(const QString& prod, const QString& imposto) {
    return "<det nItem=\"1\"><prod>" + prod + "</prod><imposto>" + imposto + "</imposto></det><total/>";
}
} // namespace

TEST(ReaderGrupos, IdentificacaoEPartes) {
    TNFeComponente c;
    const TNFe& n = ler(c, "<ide><cNF>00000000</cNF><NFref><refNFe>K1</refNFe></NFref>"
                           "<NFref><refNFP><cUF>35</cUF><CPF>12345678909</CPF><mod>04</mod></refNFP></NFref></ide>"
                           "<emit><CNPJ>1</CNPJ><enderEmit><xLgr>R</xLgr></enderEmit></emit>"
                           "<dest><CNPJ></CNPJ><idEstrangeiro>EX99</idEstrangeiro><xNome>Foreign</xNome></dest>"
                           "<retirada><CNPJ>2</CNPJ><xMun>X</xMun></retirada>"
                           "<autXML><CNPJ>3</CNPJ></autXML><autXML><CPF>4</CPF></autXML>");
    // A cNF made only of zeros must read as -2, not as 0.
    EXPECT_EQ(n.Ide.cNF, -2);
    ASSERT_EQ(n.Ide.NFref.Count(), 2);
    EXPECT_EQ(n.Ide.NFref.Items(0)->refNFe, "K1");
    EXPECT_EQ(n.Ide.NFref.Items(0)->RefNF.modelo, 0);
    // The model of a refNFP is text without its leading zero, so 04 gives 4. In RefNF above it is
    // a number and stays 0 when only refNFe is present.
    EXPECT_EQ(n.Ide.NFref.Items(1)->RefNFP.modelo, "4");
    EXPECT_EQ(n.Ide.NFref.Items(1)->RefNFP.CNPJCPF, "12345678909");
    EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(n.Emit.EnderEmit.xPais, "BRASIL");
    // The country defaults belong to the issuer; a pickup place without a country stays at 0 and
    // empty.
    EXPECT_EQ(n.Retirada.cPais, 0);
    EXPECT_EQ(n.Retirada.xPais, "");
    // An empty CNPJ tag gives empty text and does not keep idEstrangeiro from being read.
    EXPECT_EQ(n.Dest.CNPJCPF, "");
    EXPECT_EQ(n.Dest.idEstrangeiro, "EX99");
    ASSERT_EQ(n.autXML.Count(), 2);
    EXPECT_EQ(n.autXML.Items(1)->CNPJCPF, "4");
}

TEST(ReaderGrupos, MarcasDoICMS) {
    // The enclosing tag counts as much as the code: 90 inside ICMSPart gives cstPart90, and 41
    // inside ICMSST gives cstRep41. A CSOSN leaves CST at cstVazio and loses its leading zero, so
    // 0102 becomes 102.
    struct Caso {
        QString icms;
        TpcnCSTIcms cst;
        QString csosn;
    } casos[] = {
        {"<ICMS00><CST>00</CST><vICMS>18.00</vICMS></ICMS00>", TpcnCSTIcms::cst00, ""},
        {"<ICMSSN102><CSOSN>0102</CSOSN></ICMSSN102>", TpcnCSTIcms::cstVazio, "102"},
        {"<ICMSPart><CST>90</CST></ICMSPart>", TpcnCSTIcms::cstPart90, ""},
        {"<ICMSST><CST>41</CST></ICMSST>", TpcnCSTIcms::cstRep41, ""},
        {"<ICMS60><CST>60</CST><vICMSSTRet>1.00</vICMSSTRet></ICMS60>", TpcnCSTIcms::cst60, ""},
    };
    for (const auto& caso : casos) {
        TNFeComponente c;
        const TNFe& n = ler(c, item("", "<ICMS>" + caso.icms + "</ICMS>"));
        ASSERT_EQ(n.Det.Count(), 1);
        EXPECT_EQ(n.Det.Items(0)->Imposto.ICMS.CST, caso.cst) << caso.icms.toStdString();
        EXPECT_EQ(CSOSNIcmsToStr(n.Det.Items(0)->Imposto.ICMS.CSOSN), caso.csosn);
    }
}

TEST(ReaderGrupos, SubgruposDoProduto) {
    TNFeComponente c;
    const TNFe& n =
        ler(c, item("<NVE>AA0001</NVE><NVE>BB0002</NVE><DI><nDI>1</nDI></DI>"
                    "<DI><nDI>2</nDI><adi><nAdicao>1</nAdicao></adi><adi><nAdicao>2</nAdicao></adi></DI>"
                    "<DI><nDI>3</nDI></DI><detExport><nDraw>D1</nDraw></detExport>"
                    "<comb><cProdANP>1</cProdANP><UFCons>SP</UFCons><ICMSCons><vBCICMSSTCons>1</vBCICMSSTCons>"
                    "<UFcons>RJ</UFcons></ICMSCons></comb>",
                    ""));
    const TProd& p = n.Det.Items(0)->Prod;
    ASSERT_EQ(p.NVE.Count(), 2);
    EXPECT_EQ(p.NVE.Items(1)->NVE, "BB0002");
    ASSERT_EQ(p.DI.Count(), 3);
    // Each adi belongs to the DI around it. The counts 0, 2, 0 fail if a DI takes those of its
    // neighbour.
    EXPECT_EQ(p.DI.Items(0)->adi.Count(), 0);
    EXPECT_EQ(p.DI.Items(1)->adi.Count(), 2);
    EXPECT_EQ(p.DI.Items(2)->adi.Count(), 0);
    ASSERT_EQ(p.detExport.Count(), 1);
    EXPECT_EQ(p.detExport.Items(0)->nDraw, "D1");
    // Tags missing from the group read as empty text and as zero.
    EXPECT_EQ(p.detExport.Items(0)->nRE, "");
    EXPECT_EQ(p.detExport.Items(0)->qExport, C("0"));
    // The two tags differ only in the case of one letter, so names must match exactly: UFCons
    // gives SP here, and UFcons inside ICMSCons gives RJ.
    EXPECT_EQ(p.comb.UFcons, "SP");
    EXPECT_EQ(p.comb.ICMSCons.UFcons, "RJ");
}

TEST(ReaderGrupos, TotaisTransporteECobranca) {
    TNFeComponente c;
    const TNFe& n = ler(c, "<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total><dup><nDup>X</nDup></dup>"
                           "<cana><forDia dia=\"5\"><qtde>1.23456</qtde></forDia></cana>");
    EXPECT_EQ(n.Total.ICMSTot.vNF, C("1"));
    EXPECT_EQ(n.Total.ISSQNtot.vServ, C("0"));
    EXPECT_EQ(n.Cobr.Dup.Count(), 0); // a dup counts only when a cobr exists
    ASSERT_EQ(n.cana.fordia.Count(), 1);
    EXPECT_EQ(n.cana.fordia.Items(0)->dia, 5);
    // Currency keeps four decimals, so 1.23456 is rounded up to 1.2346.
    EXPECT_EQ(n.cana.fordia.Items(0)->qtde, C("1.2346"));

    TNFeComponente d;
    // The cobr only has to exist: it is empty here, and the dup after it still counts.
    EXPECT_EQ(ler(d, "<cobr></cobr><dup><nDup>X</nDup></dup>").Cobr.Dup.Count(), 1);

    TNFeComponente e;
    // A retTransp holding only vServ must throw, whereas a missing qExport above simply reads as
    // zero.
    EXPECT_THROW(ler(e, "<transp><retTransp><vServ>1</vServ></retTransp></transp>"), platform::EConvertError);
    TNFeComponente f;
    // Without its dia attribute a forDia is an error, not day 0.
    EXPECT_THROW(ler(f, "<cana><forDia><qtde>1</qtde></forDia></cana>"), platform::EConvertError);
}

TEST(ReaderGrupos, TotaisDoICMSCadaUmDaSuaTag) {
    // Longer tags that begin with a shorter one stand first, so each field
    // must be found by its own tag.
    TNFeComponente c;
    // Every amount differs, so a wrong one tells which tag was taken: matching vBC by its first
    // letters would find vBCST and give 3.01 in place of 1.01. vICMSUFDest and vII are here as
    // neighbours only and are not compared below.
    const TNFe& n = ler(c, "<total><ICMSTot><vBCST>3.01</vBCST><vBC>1.01</vBC><vICMSDeson>9.09</vICMSDeson>"
                           "<vICMSUFDest>9.19</vICMSUFDest><vICMS>2.02</vICMS><vFCPST>9.29</vFCPST>"
                           "<vST>4.04</vST><vProd>5.05</vProd><vFrete>6.06</vFrete><vSeg>7.07</vSeg>"
                           "<vDesc>8.08</vDesc><vII>9.39</vII><vIPIDevol>9.49</vIPIDevol><vIPI>10.10</vIPI>"
                           "<vPIS>11.11</vPIS><vCOFINS>12.12</vCOFINS><vOutro>13.13</vOutro><vNF>14.14</vNF>"
                           "</ICMSTot></total>");
    const TICMSTot& t = n.Total.ICMSTot;
    const struct {
        const char* tag;
        platform::Currency lido;
        const char* esperado;
    } campos[] = {
        {"vBC", t.vBC, "1.01"},          {"vICMS", t.vICMS, "2.02"},
        {"vBCST", t.vBCST, "3.01"},      {"vST", t.vST, "4.04"},
        {"vProd", t.vProd, "5.05"},      {"vFrete", t.vFrete, "6.06"},
        {"vSeg", t.vSeg, "7.07"},        {"vDesc", t.vDesc, "8.08"},
        {"vIPI", t.vIPI, "10.10"},       {"vPIS", t.vPIS, "11.11"},
        {"vCOFINS", t.vCOFINS, "12.12"}, {"vOutro", t.vOutro, "13.13"},
        {"vNF", t.vNF, "14.14"},         {"vICMSDeson", t.vICMSDeson, "9.09"},
        {"vFCPST", t.vFCPST, "9.29"},    {"vIPIDevol", t.vIPIDevol, "9.49"},
    };
    // The tag is added to the message, since all the comparisons share this one line.
    for (const auto& f : campos)
        EXPECT_EQ(f.lido, C(f.esperado)) << f.tag;
}
