// Taxes of one item and its returned-goods group.

#include "nfe/nfe_conversao.h"
#include "nfe/nfe_reader.h"

namespace nfe {

// Fills the tax part of one item, working through the scanner's groups from the outside in.
// lerImpostos selects the imposto group at level 2 and the taxes at level 3, and hands the ICMS
// group to lerICMS, which reads one flat list of fields whatever variant the group holds and then
// adjusts CST by the variant's name. Field reads come from the group selected last, so each block
// of reads has to stay right behind its own Leitor.Extrai. The IPI part also needs NFe->Ide.tpNF,
// which LerXml has filled earlier through lerIdentificacao.
void TNFeR::lerICMS(TICMS& i) {
    i.orig = cod(StrToOrig, "orig");
    i.CST = cod(StrToCSTICMS, "CST");
    // The code passes through an integer before conversion, so the converter receives plain
    // decimal digits: "0102" would reach it as "102".
    i.CSOSN = codTexto(StrToCSOSNIcms, QString::number(inteiro("CSOSN")));
    i.modBC = cod(StrTomodBC, "modBC");
    i.pRedBC = dec("pRedBC");
    i.vBC = dec("vBC");
    i.pICMS = dec("pICMS");
    i.vICMSOp = dec("vICMSOp");
    // The explicit tcDe4 replaces dec's default tcDe2, which the reads without a second argument
    // use; the type belongs to the tag and has to move with it.
    i.pDif = dec("pDif", tcDe4);
    i.vICMSDif = dec("vICMSDif");
    i.vICMS = dec("vICMS");
    i.vBCFCP = dec("vBCFCP");
    i.pFCP = dec("pFCP", tcDe4);
    i.vFCP = dec("vFCP");
    i.modBCST = cod(StrTomodBCST, "modBCST");
    i.pMVAST = dec("pMVAST");
    i.pRedBCST = dec("pRedBCST");
    i.vBCST = dec("vBCST");
    i.pICMSST = dec("pICMSST");
    i.vICMSST = dec("vICMSST");
    i.vBCFCPST = dec("vBCFCPST");
    i.pFCPST = dec("pFCPST", tcDe4);
    i.vFCPST = dec("vFCPST");
    i.UFST = str("UFST");
    i.pBCOp = dec("pBCOp");
    i.vBCSTRet = dec("vBCSTRet");
    i.vICMSSTRet = dec("vICMSSTRet");
    i.vICMSDeson = dec("vICMSDeson");
    i.vBCFCPSTRet = dec("vBCFCPSTRet");
    i.pFCPSTRet = dec("pFCPSTRet", tcDe4);
    i.vFCPSTRet = dec("vFCPSTRet");
    i.pST = dec("pST", tcDe4);
    i.motDesICMS = cod(StrTomotDesICMS, "motDesICMS");
    i.pCredSN = dec("pCredSN");
    i.vCredICMSSN = dec("vCredICMSSN");
    i.vBCSTDest = dec("vBCSTDest");
    i.vICMSSTDest = dec("vICMSSTDest");
    i.pRedBCEfet = dec("pRedBCEfet", tcDe4);
    i.vBCEfet = dec("vBCEfet");
    i.pICMSEfet = dec("pICMSEfet", tcDe4);
    i.vICMSEfet = dec("vICMSEfet");
    i.vICMSSTDeson = dec("vICMSSTDeson");
    // Shares the converter and the enum of motDesICMS, so a change to StrTomotDesICMS affects both
    // fields.
    i.motDesICMSST = cod(StrTomotDesICMS, "motDesICMSST");
    i.pFCPDif = dec("pFCPDif", tcDe4);
    i.vFCPDif = dec("vFCPDif");
    i.vFCPEfet = dec("vFCPEfet");
    i.adRemICMS = dec("adRemICMS", tcDe4);
    i.vICMSMono = dec("vICMSMono");
    i.adRemICMSReten = dec("adRemICMSReten", tcDe4);
    i.vICMSMonoReten = dec("vICMSMonoReten");
    i.vICMSMonoDif = dec("vICMSMonoDif");
    i.adRemICMSRet = dec("adRemICMSRet", tcDe4);
    i.vICMSMonoRet = dec("vICMSMonoRet");
    i.qBCMono = dec("qBCMono", tcDe4);
    i.qBCMonoReten = dec("qBCMonoReten", tcDe4);
    i.pRedAdRem = dec("pRedAdRem", tcDe4);
    i.motRedAdRem = cod(StrTomotRedAdRem, "motRedAdRem");
    i.qBCMonoRet = dec("qBCMonoRet", tcDe4);
    i.vICMSMonoOp = dec("vICMSMonoOp");
    i.vICMSSubstituto = dec("vICMSSubstituto");

    // The group an item came in marks its situation.
    if (Leitor.Extrai(4, QStringLiteral("ICMSPart"))) {
        // The CST text alone cannot tell this group from an ordinary one, so the group's name
        // decides: CST 10 inside ICMSPart ends as cstPart10, and 90 as cstPart90. Another CST
        // stays as converted. The test comes after the field reads because it selects a level 4
        // group, and later reads would come from there.
        if (i.CST == TpcnCSTIcms::cst10)
            i.CST = TpcnCSTIcms::cstPart10;
        else if (i.CST == TpcnCSTIcms::cst90)
            i.CST = TpcnCSTIcms::cstPart90;
    } else if (Leitor.Extrai(4, QStringLiteral("ICMSST"))) {
        // Same idea for ICMSST: 41 becomes cstRep41 and 60 becomes cstRep60. It is tried only when
        // there is no ICMSPart.
        if (i.CST == TpcnCSTIcms::cst41)
            i.CST = TpcnCSTIcms::cstRep41;
        else if (i.CST == TpcnCSTIcms::cst60)
            i.CST = TpcnCSTIcms::cstRep60;
    }
}

// Expects the item's det group to be selected at level 1, as lerItens leaves it. The taxes are
// tested one by one with independent ifs, so an item may carry several of them, and a tax whose
// group is absent is left as it was in the model.
void TNFeR::lerImpostos(TDetCollectionItem& item) {
    TImposto& imp = item.Imposto;
    const bool temImposto = Leitor.Extrai(2, QStringLiteral("imposto"));
    // Read while imposto itself is the current group, before a level 3 search narrows the reads to
    // a single tax.
    imp.vTotTrib = dec("vTotTrib");
    if (temImposto) {
        if (Leitor.Extrai(3, QStringLiteral("ICMS")))
            lerICMS(imp.ICMS);

        if (Leitor.Extrai(3, QStringLiteral("ICMSUFDest"))) {
            TICMSUFDest& u = imp.ICMSUFDest;
            u.vBCUFDest = dec("vBCUFDest");
            u.vBCFCPUFDest = dec("vBCFCPUFDest");
            u.pFCPUFDest = dec("pFCPUFDest");
            u.pICMSUFDest = dec("pICMSUFDest");
            u.pICMSInter = dec("pICMSInter");
            u.pICMSInterPart = dec("pICMSInterPart");
            u.vFCPUFDest = dec("vFCPUFDest");
            u.vICMSUFDest = dec("vICMSUFDest");
            u.vICMSUFRemet = dec("vICMSUFRemet");
        }

        if (Leitor.Extrai(3, QStringLiteral("IPI"))) {
            TIPI& ipi = imp.IPI;
            ipi.clEnq = str("clEnq");
            ipi.CNPJProd = str("CNPJProd");
            ipi.cSelo = str("cSelo");
            ipi.qSelo = inteiro("qSelo");
            ipi.cEnq = str("cEnq");
            // Starting CST for an IPI group that has neither IPITrib nor IPINT: 53 for an incoming
            // document, 03 for an outgoing one. Either inner group, when present, overwrites it
            // below, so this choice has to come first.
            if (NFe->Ide.tpNF == TpcnTipoNFe::tnEntrada)
                ipi.CST = TpcnCstIpi::ipi53;
            else if (NFe->Ide.tpNF == TpcnTipoNFe::tnSaida)
                ipi.CST = TpcnCstIpi::ipi03;
            // IPITrib and IPINT are selected at level 3, the level of IPI itself, and so take its
            // place as the current group. That is why clEnq, cEnq and the other common fields are
            // read beforehand.
            if (Leitor.Extrai(3, QStringLiteral("IPITrib"))) {
                ipi.CST = cod(StrToCSTIPI, "CST");
                ipi.vBC = dec("vBC");
                ipi.qUnid = dec("qUnid", tcDe4);
                ipi.vUnid = dec("vUnid", tcDe4);
                ipi.pIPI = dec("pIPI");
                ipi.vIPI = dec("vIPI");
            }
            if (Leitor.Extrai(3, QStringLiteral("IPINT")))
                ipi.CST = cod(StrToCSTIPI, "CST");
        }

        if (Leitor.Extrai(3, QStringLiteral("II"))) {
            imp.II.vBc = dec("vBC");
            imp.II.vDespAdu = dec("vDespAdu");
            imp.II.vII = dec("vII");
            imp.II.vIOF = dec("vIOF");
        }

        if (Leitor.Extrai(3, QStringLiteral("PIS"))) {
            // Read straight from the PIS group without selecting the variant inside it, so the
            // percentage field and the quantity fields are both tried. COFINS below works the same
            // way.
            imp.PIS.CST = cod(StrToCSTPIS, "CST");
            imp.PIS.vBC = dec("vBC");
            imp.PIS.pPIS = dec("pPIS");
            imp.PIS.vPIS = dec("vPIS");
            imp.PIS.qBCProd = dec("qBCProd", tcDe4);
            imp.PIS.vAliqProd = dec("vAliqProd", tcDe4);
        }

        if (Leitor.Extrai(3, QStringLiteral("PISST"))) {
            imp.PISST.vBc = dec("vBC");
            imp.PISST.pPis = dec("pPIS");
            imp.PISST.qBCProd = dec("qBCProd", tcDe4);
            imp.PISST.vAliqProd = dec("vAliqProd", tcDe4);
            imp.PISST.vPIS = dec("vPIS");
            imp.PISST.indSomaPISST = cod(StrToindSomaPISST, "indSomaPISST");
        }

        if (Leitor.Extrai(3, QStringLiteral("COFINS"))) {
            imp.COFINS.CST = cod(StrToCSTCOFINS, "CST");
            imp.COFINS.vBC = dec("vBC");
            imp.COFINS.pCOFINS = dec("pCOFINS");
            imp.COFINS.qBCProd = dec("qBCProd", tcDe4);
            imp.COFINS.vAliqProd = dec("vAliqProd", tcDe4);
            imp.COFINS.vCOFINS = dec("vCOFINS");
        }

        if (Leitor.Extrai(3, QStringLiteral("COFINSST"))) {
            imp.COFINSST.vBC = dec("vBC");
            imp.COFINSST.pCOFINS = dec("pCOFINS");
            imp.COFINSST.qBCProd = dec("qBCProd", tcDe4);
            imp.COFINSST.vAliqProd = dec("vAliqProd", tcDe4);
            imp.COFINSST.vCOFINS = dec("vCOFINS");
            imp.COFINSST.indSomaCOFINSST = cod(StrToindSomaCOFINSST, "indSomaCOFINSST");
        }

        if (Leitor.Extrai(3, QStringLiteral("ISSQN"))) {
            TISSQN& s = imp.ISSQN;
            s.vBC = dec("vBC");
            s.vAliq = dec("vAliq");
            s.vISSQN = dec("vISSQN");
            s.cMunFG = inteiro("cMunFG");
            // Kept as text, unlike the municipality codes around it: an entry such as "01.07" has
            // a dot and a leading zero that an integer would lose.
            s.cListServ = str("cListServ");
            s.cSitTrib = cod(StrToISSQNcSitTrib, "cSitTrib");
            s.vDeducao = dec("vDeducao");
            s.vOutro = dec("vOutro");
            s.vDescIncond = dec("vDescIncond");
            s.vDescCond = dec("vDescCond");
            s.vISSRet = dec("vISSRet");
            s.indISS = cod(StrToindISS, "indISS");
            s.cServico = str("cServico");
            s.cMun = inteiro("cMun");
            s.cPais = inteiro("cPais");
            s.nProcesso = str("nProcesso");
            s.indIncentivo = cod(StrToindIncentivo, "indIncentivo");
        }
    }

    if (Leitor.Extrai(2, QStringLiteral("impostoDevol"))) {
        // impostoDevol is a level 2 group beside imposto, so it is handled even when the item has
        // no imposto. pDevol is taken before the search for IPI, which here runs inside
        // impostoDevol and so does not touch the IPI tax read above. Both values go to the item,
        // not to its Imposto.
        item.pDevol = dec("pDevol");
        if (Leitor.Extrai(3, QStringLiteral("IPI")))
            item.vIPIDevol = dec("vIPIDevol");
    }
}

} // namespace nfe
