/*
 * Stores the parts of an invoice that apply to the whole document, from totals and transport to
 * payment, protocol and signature. Nothing is added up or cross-checked here: totals, instalments
 * and payments are separate values that the code filling them has to keep consistent. TNFe::Assign
 * copies these groups through their Assign methods, and nested lists then rebuild their items as
 * new objects. TpagCollection carries an amount beside its items and so declares an Assign of its
 * own.
 */
#pragma once

// Document groups after the items: totals, transport, billing, payment,
// additional information, export, purchase, sugar cane, technical contact,
// supplementary data, authorisation protocol and signature.

#include "nfe/nfe_model_lista.h"
#include "nfe/nfe_tipos.h"
#include "platform/currency.h"
#include "platform/datetime.h"

#include <QString>

namespace nfe {

using platform::Currency;
using platform::TDateTime;

// ---- total ----------------------------------------------------------------

class TICMSTot {
public:
    void Assign(const TICMSTot& source) { *this = source; }

    // Editing or removing an item in Det does not change these figures; code that does so has to
    // store new totals as well.
    Currency vBC;
    Currency vICMS;
    Currency vICMSDeson;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;
    Currency vFCP;
    Currency vBCST;
    Currency vST;
    Currency vFCPST;
    Currency vFCPSTRet;
    Currency vProd;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vII;
    Currency vIPI;
    Currency vIPIDevol;
    Currency vPIS;
    Currency vCOFINS;
    Currency vOutro;
    // Not derived from the fields above: for vProd 100.00, vDesc 10.00 and vFrete 5.00 with no
    // other amounts, the caller stores 95.00.
    Currency vNF;
    Currency vTotTrib;
    Currency vICMSMono;
    Currency vICMSMonoReten;
    Currency vICMSMonoRet;
    Currency qBCMono;
    Currency qBCMonoReten;
    Currency qBCMonoRet;
};

class TISSQNtot {
public:
    void Assign(const TISSQNtot& source) { *this = source; }

    Currency vServ;
    Currency vBC;
    Currency vISS;
    Currency vPIS;
    Currency vCOFINS;
    TDateTime dCompet = 0;
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    Currency vISSRet;
    // Starts at a real regime, so a document without services also reads as having one.
    TpcnRegTribISSQN cRegTrib = TpcnRegTribISSQN::RTISSMicroempresaMunicipal;
};

// Withheld taxes.
class TretTrib {
public:
    void Assign(const TretTrib& source) { *this = source; }

    Currency vRetPIS;
    Currency vRetCOFINS;
    Currency vRetCSLL;
    Currency vBCIRRF;
    Currency vIRRF;
    Currency vBCRetPrev;
    Currency vRetPrev;
};

class TTotal {
public:
    void Assign(const TTotal& source) { *this = source; }

    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    // Kept apart from ICMSTot; storing a withheld tax does not reduce vNF.
    TretTrib retTrib;
};

// ---- transp ---------------------------------------------------------------

class TTransporta {
public:
    void Assign(const TTransporta& source) { *this = source; }

    QString CNPJCPF;
    QString xNome;
    QString IE;
    QString xEnder;
    QString xMun;
    QString UF;
};

// ICMS withheld on transport.
class TretTransp {
public:
    void Assign(const TretTransp& source) { *this = source; }

    Currency vServ;
    Currency vBCRet;
    Currency pICMSRet;
    Currency vICMSRet;
    QString CFOP;
    int cMunFG = 0;
};

class TveicTransp {
public:
    void Assign(const TveicTransp& source) { *this = source; }

    QString placa;
    QString UF;
    QString RNTC;
};

// Has the same three fields as TveicTransp but is an unrelated type, so data moves between the two
// field by field.
class TreboqueCollectionItem {
public:
    void Assign(const TreboqueCollectionItem& source) { *this = source; }

    QString placa;
    QString UF;
    QString RNTC;
};
class TreboqueCollection : public TNFeCollection<TreboqueCollectionItem> {};

class TLacresCollectionItem {
public:
    void Assign(const TLacresCollectionItem& source) { *this = source; }

    QString nLacre;
};
class TLacresCollection : public TNFeCollection<TLacresCollectionItem> {};

class TVolCollectionItem {
public:
    void Assign(const TVolCollectionItem& source) { *this = source; }

    // A stored count, tied neither to the number of entries in TVolCollection nor to the number of
    // seals in Lacres.
    int qVol = 0;
    QString esp;
    QString marca;
    QString nVol;
    Currency pesoL;
    Currency pesoB;
    // A list inside a list: copying a TTransp copies Vol, and each new volume copies its own
    // Lacres, so no seal object is shared with the source.
    TLacresCollection Lacres; // element lacres
};
class TVolCollection : public TNFeCollection<TVolCollectionItem> {};

class TTransp {
public:
    void Assign(const TTransp& source) { *this = source; }

    // Starts at mfContaEmitente, so a document without freight needs its own value stored here.
    TpcnModalidadeFrete modFrete = TpcnModalidadeFrete::mfContaEmitente;
    TTransporta Transporta;
    TretTransp retTransp;
    TveicTransp veicTransp;
    TVolCollection Vol;         // element vol
    TreboqueCollection Reboque; // element reboque
    QString vagao;
    QString balsa;
};

// ---- cobr -----------------------------------------------------------------

class TFat {
public:
    void Assign(const TFat& source) { *this = source; }

    QString nFat;
    Currency vOrig;
    Currency vDesc;
    // Stored and not worked out: with vOrig 1000.00 and vDesc 50.00 the caller puts 950.00 here.
    Currency vLiq;
};

// One instalment.
class TDupCollectionItem {
public:
    void Assign(const TDupCollectionItem& source) { *this = source; }

    QString nDup;
    TDateTime dVenc = 0;
    Currency vDup;
};
class TDupCollection : public TNFeCollection<TDupCollectionItem> {};

class TCobr {
public:
    void Assign(const TCobr& source) { *this = source; }

    TFat Fat;           // element fat
    // The instalments are not compared with Fat.vLiq. Splitting 950.00 in three leaves the odd
    // cent to the caller, for example 316.67, 316.67 and 316.66.
    TDupCollection Dup; // element dup
};

// ---- pag ------------------------------------------------------------------

// One payment (detPag).
class TpagCollectionItem {
public:
    void Assign(const TpagCollectionItem& source) { *this = source; }

    // Starts at ipNenhum, while the field of the same type in TIde starts at ipVista, so here a
    // missing indicator can be told from a stored one.
    TpcnIndicadorPagamento indPag = TpcnIndicadorPagamento::ipNenhum;
    TpcnFormaPagamento tPag = TpcnFormaPagamento::fpDinheiro;
    QString xPag;
    Currency vPag;
    TtpIntegra tpIntegra = TtpIntegra::tiNaoInformado;
    QString CNPJ;
    // No brand: the byte 255, which is no member of the enumeration.
    TpcnBandeiraCartao tBand = static_cast<TpcnBandeiraCartao>(kValorNaoInformado);
    QString cAut;
};

// This Assign hides the one of TNFeCollection and is chosen by the static type: called through a
// TNFeCollection reference, the copy takes the items and leaves vTroco behind. The implicit copy
// assignment used inside runs the base operator, which calls the base Assign, so the two do not
// call each other in a loop. Clearing the items does not reset vTroco.
class TpagCollection : public TNFeCollection<TpagCollectionItem> {
public:
    // Copies vTroco and then the items.
    void Assign(const TpagCollection& source) { *this = source; }

    // One amount for the whole list, not one per payment: a sale of 80.00 paid with 100.00 in cash
    // has vPag 100.00 and vTroco 20.00.
    Currency vTroco; // change given
};

// ---- closing groups -------------------------------------------------------

class TinfIntermed {
public:
    void Assign(const TinfIntermed& source) { *this = source; }

    QString CNPJ;
    QString idCadIntTran;
};

class TobsContCollectionItem {
public:
    void Assign(const TobsContCollectionItem& source) { *this = source; }

    QString xCampo;
    QString xTexto;
};
class TobsContCollection : public TNFeCollection<TobsContCollectionItem> {};

class TobsFiscoCollectionItem {
public:
    void Assign(const TobsFiscoCollectionItem& source) { *this = source; }

    QString xCampo;
    QString xTexto;
};
class TobsFiscoCollection : public TNFeCollection<TobsFiscoCollectionItem> {};

class TprocRefCollectionItem {
public:
    void Assign(const TprocRefCollectionItem& source) { *this = source; }

    QString nProc;
    TpcnIndicadorProcesso indProc = TpcnIndicadorProcesso::ipSEFAZ;
    // Has an explicit empty value, unlike indProc above, which starts at ipSEFAZ.
    TtpAto tpAto = TtpAto::taNenhum;
};
class TprocRefCollection : public TNFeCollection<TprocRefCollectionItem> {};

class TInfAdic {
public:
    void Assign(const TInfAdic& source) { *this = source; }

    QString infAdFisco;
    QString infCpl;
    TobsContCollection obsCont;
    TobsFiscoCollection obsFisco;
    TprocRefCollection procRef;
};

class TExporta {
public:
    void Assign(const TExporta& source) { *this = source; }

    QString UFembarq; // element UFEmbarq
    QString xLocEmbarq;
    QString UFSaidaPais;
    QString xLocExporta;
    QString xLocDespacho;
};

class TCompra {
public:
    void Assign(const TCompra& source) { *this = source; }

    QString xNEmp;
    QString xPed;
    QString xCont;
};

class TForDiaCollectionItem {
public:
    void Assign(const TForDiaCollectionItem& source) { *this = source; }

    // Stays 0 until a day is stored; the list accepts two entries for the same day.
    int dia = 0;
    Currency qtde;
};
class TForDiaCollection : public TNFeCollection<TForDiaCollectionItem> {};

class TDeducCollectionItem {
public:
    void Assign(const TDeducCollectionItem& source) { *this = source; }

    QString xDed;
    Currency vDed;
};
class TDeducCollection : public TNFeCollection<TDeducCollectionItem> {};

// Sugar-cane supply.
class TCana {
public:
    void Assign(const TCana& source) { *this = source; }

    QString safra;
    QString ref;
    TForDiaCollection fordia; // element forDia
    double qTotMes = 0;
    double qTotAnt = 0;
    // Not updated from the two fields above: with qTotMes 120 and qTotAnt 380 the caller stores
    // 500.
    double qTotGer = 0;
    TDeducCollection deduc;
    Currency vFor;
    Currency vTotDed;
    // For vFor 1000.00 and deductions of 30.00 and 20.00, the caller stores 50.00 in vTotDed and
    // 950.00 here. Adding an entry to deduc changes neither.
    Currency vLiqFor;
};

// Technical person responsible for the issuing software.
class TinfRespTec {
public:
    void Assign(const TinfRespTec& source) { *this = source; }

    QString CNPJ;
    QString xContato;
    QString email;
    QString fone;
    // Held as a number, so leading zeros are not kept: 01 becomes 1, and code that needs a fixed
    // width has to pad it.
    int idCSRT = 0;
    QString hashCSRT;
};

// NFC-e supplement.
class TinfNFeSupl {
public:
    void Assign(const TinfNFeSupl& source) { *this = source; }

    // Code that writes this text inside a CDATA section has to add the markers itself.
    QString qrCode; // without its CDATA markers
    QString urlChave;
};

// Authorisation protocol (protNFe).
class TProcNFe {
public:
    void Assign(const TProcNFe& source) { *this = source; }

    // Separate from Ide.tpAmb, and reads as taProducao even when the document has no protocol.
    TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
    QString verAplic;
    QString chNFe;
    TDateTime dhRecbto = 0;
    QString nProt;
    QString digVal;
    // StatusNFe returns this value unless the document has a nonzero cStatCancelamento. It stays 0
    // until a protocol status is stored.
    int cStat = 0;
    QString xMotivo;
    int cMsg = 0;
    QString xMsg;
};

// Enveloped XML signature.
class TSignature {
public:
    void Assign(const TSignature& source) { *this = source; }
    // Empties the texts in place and keeps the object. A field added to this class has to be
    // cleared there too, while Assign picks it up by itself.
    void Clear();

    QString URI;
    QString DigestValue;
    QString SignatureValue;
    QString X509Certificate;
};

} // namespace nfe
