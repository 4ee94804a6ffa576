/*
 * Stores the data of the invoice lines: a TDetCollectionItem joins a product group, its taxes and
 * some extra texts, and the product group holds further lists for imports, exports, batches,
 * medicines and weapons. The types are storage and do not check their values or compute amounts.
 * Their Assign methods use the implicit copy assignment, under which a nested TNFeCollection
 * rebuilds its items as new objects. Copying a list calls the item's copy constructor and not its
 * Assign, so a copy rule placed only in an item's Assign would be missed there.
 */
#pragma once

// Items of a document (group det) and their product groups.

#include "nfe/nfe_model_imposto.h"
#include "nfe/nfe_model_lista.h"
#include "nfe/nfe_tipos.h"
#include "platform/currency.h"
#include "platform/datetime.h"

#include <QString>

namespace nfe {

using platform::Currency;
using platform::TDateTime;

class TNVECollectionItem {
public:
    void Assign(const TNVECollectionItem& source) { *this = source; }

    QString NVE;
};
class TNVECollection : public TNFeCollection<TNVECollectionItem> {};

class TAdiCollectionItem {
public:
    void Assign(const TAdiCollectionItem& source) { *this = source; }

    int nAdicao = 0;
    int nSeqAdi = 0; // element nSeqAdic
    QString cFabricante;
    Currency vDescDI;
    // Separate from nDraw in TdetExportCollectionItem; nothing here keeps the two equal.
    QString nDraw;
};
class TAdiCollection : public TNFeCollection<TAdiCollectionItem> {};

// One import declaration.
class TDICollectionItem {
public:
    void Assign(const TDICollectionItem& source) { *this = source; }

    QString nDi;       // element nDI
    TDateTime dDi = 0; // element dDI
    QString xLocDesemb;
    QString UFDesemb;
    TDateTime dDesemb = 0;
    // Starts at a real transport mode, so a new item cannot be told from one where tvMaritima was
    // stored on purpose.
    TpcnTipoViaTransp tpViaTransp = TpcnTipoViaTransp::tvMaritima;
    Currency vAFRMM;
    TpcnTipoIntermedio tpIntermedio = TpcnTipoIntermedio::tiContaPropria;
    QString CNPJ;
    QString UFTerceiro;
    QString cExportador;
    // Copied in depth with the declaration: the list's own assignment creates new
    // TAdiCollectionItem objects, so editing a copy leaves the source's entries alone.
    TAdiCollection adi;
};
class TDICollection : public TNFeCollection<TDICollectionItem> {};

class TdetExportCollectionItem {
public:
    void Assign(const TdetExportCollectionItem& source) { *this = source; }

    QString nDraw;
    QString nRE;
    QString chNFe;
    Currency qExport;
};
class TdetExportCollection : public TNFeCollection<TdetExportCollectionItem> {};

// One traceability batch.
class TRastroCollectionItem {
public:
    void Assign(const TRastroCollectionItem& source) { *this = source; }

    QString nLote;
    Currency qLote;
    // Both dates start at 0, and nothing here checks that dVal follows dFab.
    TDateTime dFab = 0;
    TDateTime dVal = 0;
    QString cAgreg;
};
class TRastroCollection : public TNFeCollection<TRastroCollectionItem> {};

class TmedCollectionItem {
public:
    void Assign(const TmedCollectionItem& source) { *this = source; }

    QString cProdANVISA;
    QString xMotivoIsencao;
    // Batch data can sit here as well as in TRastroCollectionItem; the two are independent, so a
    // change to one has to be repeated in the other where both are used.
    QString nLote;
    Currency qLote;
    TDateTime dFab = 0;
    TDateTime dVal = 0;
    Currency vPMC;
};
class TmedCollection : public TNFeCollection<TmedCollectionItem> {};

class TarmaCollectionItem {
public:
    void Assign(const TarmaCollectionItem& source) { *this = source; }

    TpcnTipoArma tpArma = TpcnTipoArma::taUsoPermitido;
    QString nSerie;
    QString nCano;
    QString descr;
};
class TarmaCollection : public TNFeCollection<TarmaCollectionItem> {};

// New-vehicle data.
class TveicProd {
public:
    void Assign(const TveicProd& source) { *this = source; }

    // Description of the fuel type held in tpComb.
    QString getCombDescricao() const;
    QString CombDescricao() const { return getCombDescricao(); }

    TpcnTipoOperacao tpOP = TpcnTipoOperacao::toVendaConcessionaria; // element tpOp
    QString chassi;
    QString cCor;
    QString xCor;
    QString pot;
    QString Cilin; // element cilin
    QString pesoL;
    QString pesoB;
    QString nSerie;
    // Kept as text, so a leading zero survives and a code outside the description table can still
    // be shown. getCombDescricao reads "2" and "02" alike.
    QString tpComb;
    QString nMotor;
    QString CMT;
    QString dist;
    int anoMod = 0;
    int anoFab = 0;
    QString tpPint;
    int tpVeic = 0;
    int espVeic = 0;
    QString VIN;
    TpcnCondicaoVeiculo condVeic = TpcnCondicaoVeiculo::cvAcabado;
    QString cMod;
    QString cCorDENATRAN;
    int lota = 0;
    int tpRest = 0;
};

class TCIDE {
public:
    void Assign(const TCIDE& source) { *this = source; }

    Currency qBCProd;
    Currency vAliqProd;
    Currency vCIDE;
};

// Fuel ICMS group (ICMSComb).
class TICMSComb {
public:
    void Assign(const TICMSComb& source) { *this = source; }

    Currency vBCICMS;
    Currency vICMS;
    Currency vBCICMSST;
    Currency vICMSST;
};

class TICMSInter {
public:
    void Assign(const TICMSInter& source) { *this = source; }

    Currency vBCICMSSTDest;
    Currency vICMSSTDest;
};

class TICMSCons {
public:
    void Assign(const TICMSCons& source) { *this = source; }

    Currency vBCICMSSTCons;
    Currency vICMSSTCons;
    QString UFcons;
};

// Pump meter readings.
class Tencerrante {
public:
    void Assign(const Tencerrante& source) { *this = source; }

    int nBico = 0;
    int nBomba = 0;
    int nTanque = 0;
    // The readings are stored as given: no check that vEncFin is at least vEncIni, and no volume
    // is derived from them.
    Currency vEncIni;
    Currency vEncFin;
};

class TorigCombCollectionItem {
public:
    void Assign(const TorigCombCollectionItem& source) { *this = source; }

    TindImport indImport = TindImport::iiNacional;
    int cUFOrig = 0;
    Currency pOrig;
};
class TorigCombCollection : public TNFeCollection<TorigCombCollectionItem> {};

// Fuel data.
class TComb {
public:
    void Assign(const TComb& source) { *this = source; }

    int cProdANP = 0;
    Currency pMixGN; // element qMixGN
    QString descANP;
    Currency pGLP;
    Currency pGNn;
    Currency pGNi;
    Currency vPart;
    QString CODIF;
    Currency qTemp;
    // Independent of ICMSCons.UFcons, the field of the same name one level down.
    QString UFcons; // element UFCons
    TCIDE CIDE;
    // Amounts of the fuel group only, in a different type from the TICMS inside TImposto; filling
    // one leaves the other untouched.
    TICMSComb ICMS;
    TICMSInter ICMSInter;
    TICMSCons ICMSCons;
    Tencerrante encerrante;
    Currency pBio;
    TorigCombCollection origComb;
};

// Product group of an item.
class TProd {
public:
    void Assign(const TProd& source) { *this = source; }

    // Stores the fiscal operation code unchanged.
    void setCFOP(const QString& value) { CFOP = value; }

    QString cProd;
    // A stored number, not the item's place in TDetCollection. GetItem counts from zero, and
    // nothing here renumbers the lines when the list changes.
    int nItem = 0;
    QString cEAN;
    QString cBarra;
    QString xProd;
    QString NCM;
    TNVECollection NVE;
    QString EXTIPI;
    QString CFOP;
    QString uCom;
    Currency qCom;
    // A double, unlike the Currency amounts around it, as the NF-e layout allows a unit price up
    // to ten decimals.
    double vUnCom = 0;
    // Not recalculated when qCom or vUnCom changes: for 3 units at 2.50 the caller has to store
    // 7.50 itself.
    Currency vProd;
    QString cEANTrib;
    QString cBarraTrib;
    QString uTrib;
    Currency qTrib;
    double vUnTrib = 0;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vOutro;
    TpcnIndicadorTotal IndTot = TpcnIndicadorTotal::itSomaTotalNFe; // element indTot
    TDICollection DI;
    QString xPed;
    QString nItemPed;
    TdetExportCollection detExport;
    TRastroCollection rastro;
    // Held by value, so it exists for goods that are not vehicles too. Whether the line carries
    // vehicle data has to be judged from the content, for example from an empty chassi. The same
    // goes for comb.
    TveicProd veicProd;
    TmedCollection med;
    TarmaCollection arma;
    TComb comb;
    QString nRECOPI;
    QString nFCI;
    QString CEST;
    TpcnIndEscala indEscala = TpcnIndEscala::ieNenhum;
    QString CNPJFab;
    QString cBenef;
};

// obsCont / obsFisco of an item's obsItem group.
class TobsItem {
public:
    void Assign(const TobsItem& source) { *this = source; }

    QString xCampo;
    QString xTexto;
};

// One invoice line.
class TDetCollectionItem {
public:
    void Assign(const TDetCollectionItem& source) { *this = source; }

    TProd Prod;
    TImposto Imposto;
    // This and vIPIDevol sit beside Imposto, so copying or replacing only Imposto leaves them as
    // they were.
    Currency pDevol;    // impostoDevol
    Currency vIPIDevol; // impostoDevol
    QString infAdProd;
    // One object each for obsCont and obsFisco, while the document-level groups of the same names
    // in TInfAdic are lists.
    TobsItem obsCont;
    TobsItem obsFisco;
};
class TDetCollection : public TNFeCollection<TDetCollectionItem> {};

} // namespace nfe
