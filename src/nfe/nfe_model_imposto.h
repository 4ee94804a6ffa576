/*
 * Stores the taxes of one invoice item as plain values. TImposto holds its tax groups by value, so
 * they exist whether or not the item is subject to them, and their presence says nothing about the
 * item. Bases, rates and amounts are independent fields: no code here computes one from another,
 * so whoever changes a base must store the new amount too. The types hold no lists, so the
 * implicit copy assignment behind Assign is enough.
 */
#pragma once

// Taxes of one invoice item (group imposto).

#include "nfe/nfe_tipos.h"
#include "platform/currency.h"

#include <QString>

namespace nfe {

using platform::Currency;

// Whichever ICMS group the item carries, flattened into one object.
class TICMS {
public:
    void Assign(const TICMS& source) { *this = source; }

    TpcnOrigemMercadoria orig = TpcnOrigemMercadoria::oeNacional;
    // The two code systems are present side by side: a new object reads as cst00 with csosnVazio.
    // Storing a CSOSN leaves CST as it was, so CST alone does not tell which one applies.
    TpcnCSTIcms CST = TpcnCSTIcms::cst00;
    TpcnCSOSNIcms CSOSN = TpcnCSOSNIcms::csosnVazio;
    TpcnDeterminacaoBaseIcms modBC = TpcnDeterminacaoBaseIcms::dbiMargemValorAgregado;
    Currency pRedBC;
    Currency vBC;
    Currency pICMS;
    Currency vICMS;
    TpcnDeterminacaoBaseIcmsST modBCST = TpcnDeterminacaoBaseIcmsST::dbisPrecoTabelado;
    Currency pMVAST;
    Currency pRedBCST;
    Currency vBCST;
    Currency pICMSST;
    Currency vICMSST;
    QString UFST;
    Currency pBCOp;
    Currency vBCSTRet;
    Currency vICMSSTRet;
    // Starts at mdiTaxi, a real reason and not an empty marker, so this value alone does not show
    // that relief was granted. The same holds for motDesICMSST.
    TpcnMotivoDesoneracaoICMS motDesICMS = TpcnMotivoDesoneracaoICMS::mdiTaxi;
    Currency pCredSN;
    Currency vCredICMSSN;
    Currency vBCSTDest;
    Currency vICMSSTDest;
    Currency vICMSDeson;
    Currency vICMSOp;
    Currency pDif;
    Currency vICMSDif;
    // The FCP amounts have their own bases and rates; storing them does not change vICMS or
    // vICMSST.
    Currency vBCFCP;
    Currency pFCP;
    Currency vFCP;
    Currency vBCFCPST;
    Currency pFCPST;
    Currency vFCPST;
    Currency vBCFCPSTRet;
    Currency pFCPSTRet;
    Currency vFCPSTRet;
    Currency pST;
    Currency pRedBCEfet;
    Currency vBCEfet;
    Currency pICMSEfet;
    Currency vICMSEfet;
    Currency vICMSSubstituto;
    Currency vICMSSTDeson;
    TpcnMotivoDesoneracaoICMS motDesICMSST = TpcnMotivoDesoneracaoICMS::mdiTaxi;
    Currency pFCPDif;
    Currency vFCPDif;
    Currency vFCPEfet;
    // The Mono fields pair a quantity with an amount per unit instead of a percentage: 1000 units
    // at 1.50 make 1500.00, which the caller stores in vICMSMono.
    Currency adRemICMS;
    Currency vICMSMono;
    Currency qBCMono;
    Currency adRemICMSReten;
    Currency vICMSMonoReten;
    Currency qBCMonoReten;
    Currency pRedAdRem;
    TmotRedAdRem motRedAdRem = TmotRedAdRem::motTranspColetivo;
    Currency vICMSMonoOp;
    Currency vICMSMonoDif;
    Currency adRemICMSRet;
    Currency vICMSMonoRet;
    Currency qBCMonoRet;
};

// IPI with its IPITrib or IPINT subgroup flattened in.
class TIPI {
public:
    void Assign(const TIPI& source) { *this = source; }

    QString clEnq;
    QString CNPJProd;
    QString cSelo;
    int qSelo = 0;
    QString cEnq;
    // A new object reads as ipi00, so the code alone does not show that the item carried IPI.
    TpcnCstIpi CST = TpcnCstIpi::ipi00;
    Currency vBC;
    // Two ways of stating the tax share this object: vBC with the percentage pIPI, or qUnid with
    // vUnid. For 200 units at 0.25 the caller stores 50.00 in vIPI.
    Currency qUnid;
    Currency vUnid;
    Currency pIPI;
    Currency vIPI;
};

// Import tax.
class TII {
public:
    void Assign(const TII& source) { *this = source; }

    Currency vBc; // element vBC
    Currency vDespAdu;
    Currency vII;
    Currency vIOF;
};

class TPIS {
public:
    void Assign(const TPIS& source) { *this = source; }

    TpcnCstPis CST = TpcnCstPis::pis01;
    Currency vBC;
    Currency pPIS;
    Currency vPIS;
    // Used with vAliqProd when the tax is stated per unit, in place of vBC with pPIS. Nothing here
    // clears one pair when the other is filled.
    Currency qBCProd;
    Currency vAliqProd;
};

class TPISST {
public:
    void Assign(const TPISST& source) { *this = source; }

    Currency vBc;  // element vBC
    Currency pPis; // element pPIS
    Currency qBCProd;
    Currency vAliqProd;
    Currency vPIS;
    // Starts at ispNenhum, so a flag that was not given stays distinct from a stored answer.
    TIndSomaPISST indSomaPISST = TIndSomaPISST::ispNenhum;
};

class TCOFINS {
public:
    void Assign(const TCOFINS& source) { *this = source; }

    TpcnCstCofins CST = TpcnCstCofins::cof01;
    Currency vBC;
    Currency pCOFINS;
    Currency vCOFINS;
    Currency vBCProd; // no element fills it
    Currency vAliqProd;
    Currency qBCProd;
};

class TCOFINSST {
public:
    void Assign(const TCOFINSST& source) { *this = source; }

    Currency vBC;
    Currency pCOFINS;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCOFINS;
    TIndSomaCOFINSST indSomaCOFINSST = TIndSomaCOFINSST::iscNenhum;
};

// ISSQN of a service item.
class TISSQN {
public:
    void Assign(const TISSQN& source) { *this = source; }

    Currency vBC;
    Currency vAliq;
    Currency vISSQN;
    int cMunFG = 0;
    QString cListServ;
    TpcnISSQNcSitTrib cSitTrib = TpcnISSQNcSitTrib::ISSQNcSitTribVazio;
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    // Starts at yes, so code that builds a service item has to set this field when nothing is
    // withheld. indIncentivo also starts at yes.
    TpcnindISSRet indISSRet = TpcnindISSRet::iirSim;
    Currency vISSRet;
    TpcnindISS indISS = TpcnindISS::iiExigivel;
    QString cServico;
    int cMun = 0;
    int cPais = 0;
    QString nProcesso;
    TpcnindIncentivo indIncentivo = TpcnindIncentivo::iiSim;
};

// ICMS shared with the destination state on an interstate sale to a final consumer.
class TICMSUFDest {
public:
    void Assign(const TICMSUFDest& source) { *this = source; }

    Currency vBCUFDest;
    Currency vBCFCPUFDest;
    Currency pFCPUFDest;
    Currency pICMSUFDest;
    Currency pICMSInter;
    // Share of the rate difference that goes to the destination state. With a base of 1000.00,
    // rates of 18 and 12 and a share of 100, the difference of 60.00 belongs in vICMSUFDest and 0
    // in vICMSUFRemet; the caller works this out.
    Currency pICMSInterPart;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;
};

class TImposto {
public:
    void Assign(const TImposto& source) { *this = source; }

    Currency vTotTrib;
    TICMS ICMS;
    TIPI IPI;
    TII II;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
    TICMSUFDest ICMSUFDest;
};

} // namespace nfe
