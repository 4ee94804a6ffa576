// Groups after the items: totals, transport, billing, payment, additional
// information and the closing groups, read from the whole text.

#include "nfe/nfe_conversao.h"
#include "nfe/nfe_reader.h"

namespace nfe {

// Reads the three optional groups under total. Extrai at level 1 makes total the current group and
// level 2 then picks a group inside it; the dec, data and cod calls read from the group picked
// last, so each block's reads must stay inside its own if. A missing group leaves its part of
// NFe->Total as it was.
void TNFeR::lerTotais(double versao) {
    if (!Leitor.Extrai(1, QStringLiteral("total")))
        return;
    if (Leitor.Extrai(2, QStringLiteral("ICMSTot"))) {
        TICMSTot& t = NFe->Total.ICMSTot;
        t.vBC = dec("vBC");
        t.vICMS = dec("vICMS");
        t.vICMSDeson = dec("vICMSDeson");
        t.vFCPUFDest = dec("vFCPUFDest");
        t.vICMSUFDest = dec("vICMSUFDest");
        t.vICMSUFRemet = dec("vICMSUFRemet");
        t.vFCP = dec("vFCP");
        t.vBCST = dec("vBCST");
        t.vST = dec("vST");
        t.vFCPST = dec("vFCPST");
        t.vFCPSTRet = dec("vFCPSTRet");
        t.qBCMono = dec("qBCMono");
        t.vICMSMono = dec("vICMSMono");
        t.qBCMonoReten = dec("qBCMonoReten");
        t.vICMSMonoReten = dec("vICMSMonoReten");
        t.qBCMonoRet = dec("qBCMonoRet");
        t.vICMSMonoRet = dec("vICMSMonoRet");
        t.vProd = dec("vProd");
        t.vFrete = dec("vFrete");
        t.vSeg = dec("vSeg");
        t.vDesc = dec("vDesc");
        t.vII = dec("vII");
        t.vIPI = dec("vIPI");
        t.vIPIDevol = dec("vIPIDevol");
        t.vPIS = dec("vPIS");
        t.vCOFINS = dec("vCOFINS");
        t.vOutro = dec("vOutro");
        t.vNF = dec("vNF");
        t.vTotTrib = dec("vTotTrib");
    }
    // vBC, vPIS, vCOFINS and vOutro are tag names in ICMSTot as well; it is this Extrai that makes
    // the reads below take the ISSQN amounts.
    if (Leitor.Extrai(2, QStringLiteral("ISSQNtot"))) {
        TISSQNtot& t = NFe->Total.ISSQNtot;
        t.vServ = dec("vServ");
        t.vBC = dec("vBC");
        t.vISS = dec("vISS");
        t.vPIS = dec("vPIS");
        t.vCOFINS = dec("vCOFINS");
        // A version 2.0 document fills just the five amounts above; 3.10 and 4.00 also fill these
        // seven fields, which otherwise keep the values they had.
        if (versao >= 3.0) {
            t.dCompet = data("dCompet");
            t.vDeducao = dec("vDeducao");
            t.vOutro = dec("vOutro");
            t.vDescIncond = dec("vDescIncond");
            t.vDescCond = dec("vDescCond");
            t.vISSRet = dec("vISSRet");
            t.cRegTrib = cod(StrToRegTribISSQN, "cRegTrib");
        }
    }
    if (Leitor.Extrai(2, QStringLiteral("retTrib"))) {
        TretTrib& t = NFe->Total.retTrib;
        t.vRetPIS = dec("vRetPIS");
        t.vRetCOFINS = dec("vRetCOFINS");
        t.vRetCSLL = dec("vRetCSLL");
        t.vBCIRRF = dec("vBCIRRF");
        t.vIRRF = dec("vIRRF");
        t.vBCRetPrev = dec("vBCRetPrev");
        t.vRetPrev = dec("vRetPrev");
    }
}

// Without a transp group it returns before the Clear calls, so Reboque and Vol keep whatever items
// they held.
void TNFeR::lerTransporte() {
    if (!Leitor.Extrai(1, QStringLiteral("transp")))
        return;
    TTransp& t = NFe->Transp;
    // These three fields sit directly under transp and are read first, because the level 2 calls
    // below move the current group into a subgroup.
    t.modFrete = cod(StrTomodFrete, "modFrete");
    t.vagao = str("vagao");
    t.balsa = str("balsa");
    if (Leitor.Extrai(2, QStringLiteral("transporta"))) {
        t.Transporta.CNPJCPF = Leitor.rCampoCNPJCPF();
        t.Transporta.xNome = str("xNome");
        t.Transporta.IE = str("IE");
        t.Transporta.xEnder = str("xEnder");
        t.Transporta.xMun = str("xMun");
        t.Transporta.UF = str("UF");
    }
    if (Leitor.Extrai(2, QStringLiteral("retTransp"))) {
        t.retTransp.vServ = dec("vServ");
        t.retTransp.vBCRet = dec("vBCRet");
        t.retTransp.pICMSRet = dec("pICMSRet");
        t.retTransp.vICMSRet = dec("vICMSRet");
        t.retTransp.CFOP = esp("CFOP");
        t.retTransp.cMunFG = Leitor.rCampo(tcStr, QStringLiteral("cMunFG")).AsInteger();
    }
    if (Leitor.Extrai(2, QStringLiteral("veicTransp"))) {
        t.veicTransp.placa = str("placa");
        t.veicTransp.UF = str("UF");
        t.veicTransp.RNTC = str("RNTC");
    }
    // Emptied first so that reading into the same NFe again does not append to the earlier items;
    // the other lists here follow the same rule.
    t.Reboque.Clear();
    // The fourth argument is the occurrence, counted from 1, and the loop ends at the first one
    // not found: with two reboque groups, i = 1 and i = 2 each add an item and i = 3 stops it.
    for (int i = 1; Leitor.Extrai(2, QStringLiteral("reboque"), QString(), i); ++i) {
        TreboqueCollectionItem* r = t.Reboque.New();
        r->placa = str("placa");
        r->UF = str("UF");
        r->RNTC = str("RNTC");
    }
    t.Vol.Clear();
    for (int i = 1; Leitor.Extrai(2, QStringLiteral("vol"), QString(), i); ++i) {
        TVolCollectionItem* v = t.Vol.New();
        v->qVol = inteiro("qVol");
        v->esp = str("esp");
        v->marca = str("marca");
        v->nVol = str("nVol");
        v->pesoL = dec("pesoL", tcDe3);
        v->pesoB = dec("pesoB", tcDe3);
        v->Lacres.Clear();
        // Level 3 searches inside the current vol and leaves level 1 in place for the next one. It
        // runs after the volume's own fields are read, since it moves the current group, and j
        // restarts at 1 for each volume.
        for (int j = 1; Leitor.Extrai(3, QStringLiteral("lacres"), QString(), j); ++j)
            v->Lacres.New()->nLacre = str("nLacre");
    }
}

// The cobr group is the gate for everything here: without it neither Fat nor Dup is touched, and
// old Dup items are not cleared.
void TNFeR::lerCobranca() {
    if (!Leitor.Extrai(1, QStringLiteral("cobr")))
        return;
    // fat and dup are extracted at level 1, like cobr itself, so they are not looked up as level 2
    // subgroups of it.
    if (Leitor.Extrai(1, QStringLiteral("fat"))) {
        TFat& f = NFe->Cobr.Fat;
        f.nFat = str("nFat");
        f.vOrig = dec("vOrig");
        f.vDesc = dec("vDesc");
        f.vLiq = dec("vLiq");
    }
    NFe->Cobr.Dup.Clear();
    for (int i = 1; Leitor.Extrai(1, QStringLiteral("dup"), QString(), i); ++i) {
        TDupCollectionItem* d = NFe->Cobr.Dup.New();
        d->nDup = str("nDup");
        d->dVenc = data("dVenc");
        d->vDup = dec("vDup");
    }
}

// Picks the repeating payment group by version. Below 3.0 nothing is read or cleared; from 3.0 up
// to 4.0 each pag group is one payment; from 4.0 on each detPag is one, and pag itself supplies
// the change amount. Thus two pag groups in a 3.10 text and two detPag groups in a 4.00 text both
// give two items.
void TNFeR::lerPagamento(double versao) {
    if (versao < 3.0)
        return;
    NFe->pag.Clear();
    QString grupo = QStringLiteral("pag");
    if (versao >= 4.0) {
        // vTroco belongs to the payment list as a whole, not to an item, so it is read once here
        // before the loop selects other groups.
        if (Leitor.Extrai(1, QStringLiteral("pag")))
            NFe->pag.vTroco = dec("vTroco");
        grupo = QStringLiteral("detPag");
    }
    for (int i = 1; Leitor.Extrai(1, grupo, QString(), i); ++i) {
        TpagCollectionItem* p = NFe->pag.New();
        p->indPag = cod(StrToIndpag, "indPag");
        p->tPag = cod(StrToFormaPagamento, "tPag");
        p->xPag = str("xPag");
        p->vPag = dec("vPag");
        // Read last because it moves the current group into card, where this CNPJ is found. A
        // payment without card leaves these four fields as New() made them.
        if (Leitor.Extrai(2, QStringLiteral("card"))) {
            p->tpIntegra = cod(StrTotpIntegra, "tpIntegra");
            p->CNPJ = str("CNPJ");
            p->tBand = cod(StrToBandeiraCartao, "tBand");
            p->cAut = str("cAut");
        }
    }
}

// Each group is optional and handled on its own, and a list is cleared only when its parent group
// is present. The signature needs the whole text as current group, so the step that restores it
// must stay ahead of those reads.
void TNFeR::lerGruposFinais() {
    if (Leitor.Extrai(1, QStringLiteral("infIntermed"))) {
        NFe->infIntermed.CNPJ = str("CNPJ");
        NFe->infIntermed.idCadIntTran = str("idCadIntTran");
    }
    if (Leitor.Extrai(1, QStringLiteral("infAdic"))) {
        TInfAdic& a = NFe->InfAdic;
        a.infAdFisco = str("infAdFisco");
        a.infCpl = str("infCpl");
        a.obsCont.Clear();
        for (int i = 1; Leitor.Extrai(2, QStringLiteral("obsCont"), QString(), i); ++i) {
            TobsContCollectionItem* o = a.obsCont.New();
            // xCampo is an attribute of the obsCont tag, while xTexto is an element inside it,
            // hence the two different calls.
            o->xCampo = Leitor.rAtributo(QStringLiteral("xCampo"));
            o->xTexto = str("xTexto");
        }
        a.obsFisco.Clear();
        for (int i = 1; Leitor.Extrai(2, QStringLiteral("obsFisco"), QString(), i); ++i) {
            TobsFiscoCollectionItem* o = a.obsFisco.New();
            o->xCampo = Leitor.rAtributo(QStringLiteral("xCampo"));
            o->xTexto = str("xTexto");
        }
        a.procRef.Clear();
        for (int i = 1; Leitor.Extrai(2, QStringLiteral("procRef"), QString(), i); ++i) {
            TprocRefCollectionItem* p = a.procRef.New();
            p->nProc = str("nProc");
            p->indProc = cod(StrToindProc, "indProc");
            p->tpAto = cod(StrTotpAto, "tpAto");
        }
    }
    if (Leitor.Extrai(1, QStringLiteral("exporta"))) {
        TExporta& e = NFe->exporta;
        e.UFembarq = str("UFEmbarq");
        e.xLocEmbarq = str("xLocEmbarq");
        e.UFSaidaPais = str("UFSaidaPais");
        e.xLocExporta = str("xLocExporta");
        e.xLocDespacho = str("xLocDespacho");
    }
    if (Leitor.Extrai(1, QStringLiteral("compra"))) {
        NFe->compra.xNEmp = str("xNEmp");
        NFe->compra.xPed = str("xPed");
        NFe->compra.xCont = str("xCont");
    }
    if (Leitor.Extrai(1, QStringLiteral("cana"))) {
        TCana& c = NFe->cana;
        c.safra = str("safra");
        c.ref = str("ref");
        c.qTotMes = real("qTotMes");
        c.qTotAnt = real("qTotAnt");
        c.qTotGer = real("qTotGer");
        c.vFor = dec("vFor");
        c.vTotDed = dec("vTotDed");
        c.vLiqFor = dec("vLiqFor");
        c.fordia.Clear();
        // The day is an attribute of forDia and the quantity an element in it. The fields directly
        // under cana were read above, before this loop moves the current group.
        for (int i = 1; Leitor.Extrai(2, QStringLiteral("forDia"), QString(), i); ++i) {
            TForDiaCollectionItem* f = c.fordia.New();
            f->dia = StrToInt(Leitor.rAtributo(QStringLiteral("dia")));
            f->qtde = dec("qtde", tcDe10);
        }
        c.deduc.Clear();
        for (int i = 1; Leitor.Extrai(2, QStringLiteral("deduc"), QString(), i); ++i) {
            TDeducCollectionItem* d = c.deduc.New();
            d->xDed = str("xDed");
            d->vDed = dec("vDed");
        }
    }
    if (Leitor.Extrai(1, QStringLiteral("infRespTec"))) {
        TinfRespTec& r = NFe->infRespTec;
        r.CNPJ = str("CNPJ");
        r.xContato = str("xContato");
        r.email = str("email");
        r.fone = str("fone");
        r.idCSRT = inteiro("idCSRT");
        r.hashCSRT = str("hashCSRT");
    }

    // Makes the whole text the current group again. Without this the signature would be searched
    // for in the group extracted last, such as infRespTec.
    Leitor.DefineGrupo(Leitor.Arquivo);
    NFe->signature.URI = Leitor.rAtributo(QStringLiteral("Reference URI="));
    NFe->signature.DigestValue = str("DigestValue");
    NFe->signature.SignatureValue = str("SignatureValue");
    NFe->signature.X509Certificate = str("X509Certificate");

    if (Leitor.Extrai(1, QStringLiteral("infNFeSupl"))) {
        QString qr = str("qrCode");
        // Strips the CDATA wrapper if the value has one: 9 and 3 are the lengths of its opening
        // and closing marks. "<![CDATA[abc]]>" becomes "abc]]>" and then "abc"; a value without
        // the marks is stored unchanged.
        const qsizetype a = qr.indexOf(QLatin1String("<![CDATA["));
        if (a >= 0)
            qr.remove(a, 9);
        // Searched after the first removal, so the position is valid in the shortened text.
        const qsizetype b = qr.indexOf(QLatin1String("]]>"));
        if (b >= 0)
            qr.remove(b, 3);
        NFe->infNFeSupl.qrCode = qr;
        NFe->infNFeSupl.urlChave = str("urlChave");
    }
    // Present only when the text carries the authorization protocol along with the NF-e; otherwise
    // procNFe is left as it was.
    if (Leitor.Extrai(1, QStringLiteral("protNFe"))) {
        TProcNFe& p = NFe->procNFe;
        p.tpAmb = cod(StrToTpAmb, "tpAmb");
        p.verAplic = str("verAplic");
        p.chNFe = str("chNFe");
        // Asks for tcDatHor because the receipt carries a time as well, unlike the due dates read
        // with the default format.
        p.dhRecbto = data("dhRecbto", tcDatHor);
        p.nProt = str("nProt");
        p.digVal = str("digVal");
        p.cStat = inteiro("cStat");
        p.xMotivo = str("xMotivo");
        p.cMsg = inteiro("cMsg");
        p.xMsg = str("xMsg");
    }
}

} // namespace nfe
