// One item: its own field, the product with its sub-groups, the taxes and
// the observations.

#include "nfe/nfe_conversao.h"
#include "nfe/nfe_reader.h"

namespace nfe {

// Reads one item of the document once lerItens has selected its det group. lerItem takes the
// item's own text first, then passes the product to lerProduto and the taxes to lerImpostos, and
// ends with the observations. Groups are nested by level: prod is 2, its sub-groups 3, and what
// lies inside those 4, with lerCombustivel covering the fuel group. Selecting a group changes
// where field reads come from, so a group's plain fields are read before its sub-groups are
// searched.
void TNFeR::lerItem(TDetCollectionItem& item, double versao) {
    item.infAdProd = str("infAdProd");
    lerProduto(item.Prod, versao);
    lerImpostos(item);
    if (Leitor.Extrai(2, QStringLiteral("obsItem"))) {
        if (Leitor.Extrai(3, QStringLiteral("obsCont"))) {
            // xCampo is an attribute of the selected group, while xTexto is an element inside it,
            // hence the two kinds of read.
            item.obsCont.xCampo = Leitor.rAtributo(QStringLiteral("xCampo"));
            item.obsCont.xTexto = str("xTexto");
        }
        if (Leitor.Extrai(3, QStringLiteral("obsFisco"))) {
            item.obsFisco.xCampo = Leitor.rAtributo(QStringLiteral("xCampo"));
            item.obsFisco.xTexto = str("xTexto");
        }
    }
}

// Plain product fields come first, while prod is the current group, and the sub-groups follow.
// Repeating sub-groups share one pattern: clear the list, then ask for occurrence 1, 2, 3 and so
// on until Extrai returns false, adding one entry for each hit. Without prod the method returns
// before touching the lists.
void TNFeR::lerProduto(TProd& p, double versao) {
    // The fields are read also without "prod" (they then read empty); its
    // sub-groups only inside this item's own "prod".
    const bool temProd = Leitor.Extrai(2, QStringLiteral("prod"));
    p.cProd = str("cProd");
    p.cEAN = str("cEAN");
    p.cBarra = str("cBarra");
    p.xProd = str("xProd");
    p.NCM = str("NCM");
    p.CEST = str("CEST");
    // For a version below 4.0, such as 3.1, these three fields are not read and keep the values
    // the model gave them.
    if (versao >= 4.0) {
        p.indEscala = cod(StrToIndEscala, "indEscala");
        p.CNPJFab = str("CNPJFab");
        p.cBenef = str("cBenef");
    }
    p.EXTIPI = str("EXTIPI");
    p.setCFOP(esp("CFOP"));
    p.uCom = str("uCom");
    p.qCom = dec("qCom", tcDe4);
    // Unit prices go through real, which gives a double read as tcDe10, while totals such as vProd
    // are Currency read as tcDe2. Reading a unit price with dec would put it through the narrower
    // type.
    p.vUnCom = real("vUnCom");
    p.vProd = dec("vProd");
    p.cEANTrib = str("cEANTrib");
    p.cBarraTrib = str("cBarraTrib");
    p.uTrib = str("uTrib");
    p.qTrib = dec("qTrib", tcDe4);
    p.vUnTrib = real("vUnTrib");
    p.vFrete = dec("vFrete");
    p.vSeg = dec("vSeg");
    p.vDesc = dec("vDesc");
    p.vOutro = dec("vOutro");
    p.IndTot = codTexto(StrToindTot, Leitor.rCampo(tcDe2, QStringLiteral("indTot")).AsString());
    p.xPed = str("xPed");
    p.nItemPed = str("nItemPed");
    p.nRECOPI = str("nRECOPI");
    p.nFCI = str("nFCI");
    if (!temProd)
        return;

    p.NVE.Clear();
    // The element is group and field at once: Extrai selects the i-th NVE and str then reads the
    // same tag within it. With two NVE elements, i = 1 and 2 add entries and i = 3 ends the loop.
    for (int i = 1; Leitor.Extrai(3, QStringLiteral("NVE"), QString(), i); ++i)
        p.NVE.New()->NVE = str("NVE");

    p.DI.Clear();
    for (int i = 1; Leitor.Extrai(3, QStringLiteral("DI"), QString(), i); ++i) {
        TDICollectionItem* di = p.DI.New();
        di->nDi = str("nDI");
        di->dDi = data("dDI");
        di->xLocDesemb = str("xLocDesemb");
        di->UFDesemb = str("UFDesemb");
        di->dDesemb = data("dDesemb");
        // Going through an integer drops leading zeros before the conversion, so "07" is looked up
        // as "7". tpIntermedio is handled alike.
        di->tpViaTransp = codTexto(StrToTipoViaTransp, QString::number(inteiro("tpViaTransp")));
        di->vAFRMM = dec("vAFRMM");
        di->tpIntermedio = codTexto(StrToTipoIntermedio, QString::number(inteiro("tpIntermedio")));
        di->CNPJ = Leitor.rCampoCNPJCPF();
        di->UFTerceiro = str("UFTerceiro");
        di->cExportador = str("cExportador");
        di->adi.Clear();
        // Level 4 searches stay inside the DI selected at level 3, so j starts again at 1 for each
        // DI. If the first DI has two adi and the second has one, the entries are split two and
        // one. The fields of the DI have to be read before this loop, because each adi found
        // becomes the current group.
        for (int j = 1; Leitor.Extrai(4, QStringLiteral("adi"), QString(), j); ++j) {
            TAdiCollectionItem* adi = di->adi.New();
            adi->nAdicao = inteiro("nAdicao");
            adi->nSeqAdi = inteiro("nSeqAdic");
            adi->cFabricante = str("cFabricante");
            adi->vDescDI = dec("vDescDI");
            adi->nDraw = str("nDraw");
        }
    }

    p.detExport.Clear();
    for (int i = 1; Leitor.Extrai(3, QStringLiteral("detExport"), QString(), i); ++i) {
        TdetExportCollectionItem* ex = p.detExport.New();
        ex->nDraw = str("nDraw");
        // The result is not tested: the three reads below are made either way. nDraw belongs to
        // detExport itself and is therefore read before this call.
        Leitor.Extrai(4, QStringLiteral("exportInd"));
        ex->nRE = str("nRE");
        ex->chNFe = str("chNFe");
        ex->qExport = dec("qExport", tcDe4);
    }

    p.rastro.Clear();
    for (int i = 1; Leitor.Extrai(3, QStringLiteral("rastro"), QString(), i); ++i) {
        TRastroCollectionItem* r = p.rastro.New();
        r->nLote = str("nLote");
        r->qLote = dec("qLote", tcDe3);
        r->dFab = data("dFab");
        r->dVal = data("dVal");
        r->cAgreg = str("cAgreg");
    }

    // Taken once, with no list behind it. Values such as pot, pesoL and pesoB stay as text, while
    // the years and some of the codes become integers.
    if (Leitor.Extrai(3, QStringLiteral("veicProd"))) {
        TveicProd& v = p.veicProd;
        v.tpOP = cod(StrTotpOP, "tpOp");
        v.chassi = str("chassi");
        v.cCor = str("cCor");
        v.xCor = str("xCor");
        v.pot = str("pot");
        v.Cilin = str("cilin");
        v.pesoL = str("pesoL");
        v.pesoB = str("pesoB");
        v.nSerie = str("nSerie");
        v.tpComb = str("tpComb");
        v.nMotor = str("nMotor");
        v.CMT = str("CMT");
        v.dist = str("dist");
        v.anoMod = inteiro("anoMod");
        v.anoFab = inteiro("anoFab");
        v.tpPint = str("tpPint");
        v.tpVeic = inteiro("tpVeic");
        v.espVeic = inteiro("espVeic");
        v.VIN = str("VIN");
        v.condVeic = cod(StrTocondVeic, "condVeic");
        v.cMod = str("cMod");
        v.cCorDENATRAN = str("cCorDENATRAN");
        v.lota = inteiro("lota");
        v.tpRest = inteiro("tpRest");
    }

    p.med.Clear();
    for (int i = 1; Leitor.Extrai(3, QStringLiteral("med"), QString(), i); ++i) {
        TmedCollectionItem* m = p.med.New();
        m->cProdANVISA = str("cProdANVISA");
        m->xMotivoIsencao = str("xMotivoIsencao");
        m->nLote = str("nLote");
        m->qLote = dec("qLote", tcDe3);
        m->dFab = data("dFab");
        m->dVal = data("dVal");
        m->vPMC = dec("vPMC");
    }

    p.arma.Clear();
    for (int i = 1; Leitor.Extrai(3, QStringLiteral("arma"), QString(), i); ++i) {
        TarmaCollectionItem* a = p.arma.New();
        a->tpArma = cod(StrTotpArma, "tpArma");
        a->nSerie = str("nSerie");
        a->nCano = str("nCano");
        a->descr = str("descr");
    }

    if (Leitor.Extrai(3, QStringLiteral("comb")))
        lerCombustivel(p.comb);
}

// Expects comb to be selected at level 3. Its plain fields are read first; the level 4 groups
// after them are independent of one another, and one that is absent leaves its part of the model
// untouched.
void TNFeR::lerCombustivel(TComb& c) {
    c.cProdANP = inteiro("cProdANP");
    c.pMixGN = dec("qMixGN", tcDe4);
    c.descANP = str("descANP");
    c.pGLP = dec("pGLP", tcDe4);
    c.pGNn = dec("pGNn", tcDe4);
    c.pGNi = dec("pGNi", tcDe4);
    c.vPart = dec("vPart");
    c.CODIF = esp("CODIF");
    c.qTemp = dec("qTemp", tcDe4);
    c.UFcons = str("UFCons");
    // This value lasts only when there is no ICMSCons group: the block at the end of the method
    // overwrites it with that group's UFCons. c.UFcons is a separate field and is not affected.
    c.ICMSCons.UFcons = str("UFcons");
    c.pBio = dec("pBio", tcDe4);

    c.origComb.Clear();
    for (int i = 1; Leitor.Extrai(4, QStringLiteral("origComb"), QString(), i); ++i) {
        TorigCombCollectionItem* o = c.origComb.New();
        o->indImport = cod(StrToindImport, "indImport");
        o->cUFOrig = inteiro("cUFOrig");
        o->pOrig = dec("pOrig", tcDe4);
    }
    if (Leitor.Extrai(4, QStringLiteral("CIDE"))) {
        // qBCProd and vAliqProd are also tag names in the PIS and COFINS groups; selecting CIDE
        // first is what ties these reads to the fuel.
        c.CIDE.qBCProd = dec("qBCProd", tcDe4);
        c.CIDE.vAliqProd = dec("vAliqProd", tcDe4);
        c.CIDE.vCIDE = dec("vCIDE");
    }
    if (Leitor.Extrai(4, QStringLiteral("encerrante"))) {
        c.encerrante.nBico = inteiro("nBico");
        c.encerrante.nBomba = inteiro("nBomba");
        c.encerrante.nTanque = inteiro("nTanque");
        c.encerrante.vEncIni = dec("vEncIni", tcDe3);
        c.encerrante.vEncFin = dec("vEncFin", tcDe3);
    }
    if (Leitor.Extrai(4, QStringLiteral("ICMSComb"))) {
        // Goes to the ICMS part of the fuel data, apart from the item's Imposto.ICMS that lerICMS
        // fills.
        c.ICMS.vBCICMS = dec("vBCICMS");
        c.ICMS.vICMS = dec("vICMS");
        c.ICMS.vBCICMSST = dec("vBCICMSST");
        c.ICMS.vICMSST = dec("vICMSST");
    }
    if (Leitor.Extrai(4, QStringLiteral("ICMSInter"))) {
        c.ICMSInter.vBCICMSSTDest = dec("vBCICMSSTDest");
        c.ICMSInter.vICMSSTDest = dec("vICMSSTDest");
    }
    if (Leitor.Extrai(4, QStringLiteral("ICMSCons"))) {
        c.ICMSCons.vBCICMSSTCons = dec("vBCICMSSTCons");
        c.ICMSCons.vICMSSTCons = dec("vICMSSTCons");
        c.ICMSCons.UFcons = str("UFCons");
    }
}

} // namespace nfe
