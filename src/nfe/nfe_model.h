#pragma once

// In-memory NF-e / NFC-e document: root, identification and parties. Every
// group and list exists from creation; copying a document (Assign, copy
// construction or assignment) copies every group and every list item into new
// objects.

#include "nfe/nfe_model_det.h"
#include "nfe/nfe_model_imposto.h"
#include "nfe/nfe_model_lista.h"
#include "nfe/nfe_model_total.h"
#include "nfe/nfe_tipos.h"
#include "platform/currency.h"
#include "platform/datetime.h"

#include <QByteArray>
#include <QString>

namespace nfe {

using platform::Currency;
using platform::TDateTime;

// Identity attributes of the infNFe element.
class TInfNFe {
public:
    // Copies ID and stores the source's effective version, so a copy of a
    // document without a version holds 2.00.
    void Assign(const TInfNFe& source);

    // Effective layout version: Versao when greater than 0, else 2.0.
    double GetVersao() const;
    // The version as the text of an XML attribute, e.g. versao="4.00".
    QString GetVersaoStr() const;
    QString VersaoStr() const { return GetVersaoStr(); }

    QString ID;
    double Versao = 0;
};

// Referenced model 1/1A paper invoice.
class TRefNF {
public:
    void Assign(const TRefNF& source) { *this = source; }

    int cUF = 0;
    QString AAMM;
    QString CNPJ;
    int modelo = 0; // element mod
    int serie = 0;
    int nNF = 0;
};

// Referenced rural producer's invoice.
class TRefNFP {
public:
    void Assign(const TRefNFP& source) { *this = source; }

    int cUF = 0;
    QString AAMM;
    QString CNPJCPF;
    QString IE;
    QString modelo; // element mod
    int serie = 0;
    int nNF = 0;
};

// Referenced fiscal-printer coupon.
class TRefECF {
public:
    void Assign(const TRefECF& source) { *this = source; }

    TpcnECFModRef modelo = TpcnECFModRef::ECFModRefVazio; // element mod
    QString nECF;
    QString nCOO;
};

class TNFrefCollectionItem {
public:
    void Assign(const TNFrefCollectionItem& source) { *this = source; }

    QString refNFe;
    QString refNFeSig;
    QString refCTe;
    TRefNF RefNF;
    TRefNFP RefNFP;
    TRefECF RefECF;
};
class TNFrefCollection : public TNFeCollection<TNFrefCollectionItem> {};

class TIde {
public:
    void Assign(const TIde& source) { *this = source; }

    int cUF = 0;
    int cNF = 0;
    QString natOp;
    TpcnIndicadorPagamento indPag = TpcnIndicadorPagamento::ipVista;
    int modelo = 0; // element mod
    int serie = 0;
    int nNF = 0;
    TDateTime dEmi = 0;
    TDateTime dSaiEnt = 0;
    TDateTime hSaiEnt = 0;
    TpcnTipoNFe tpNF = TpcnTipoNFe::tnEntrada;
    TpcnDestinoOperacao idDest = TpcnDestinoOperacao::doInterna;
    int cMunFG = 0;
    TNFrefCollection NFref;
    TpcnTipoImpressao tpImp = TpcnTipoImpressao::tiSemGeracao;
    TpcnTipoEmissao tpEmis = TpcnTipoEmissao::teNormal;
    int cDV = 0;
    TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
    TpcnFinalidadeNFe finNFe = TpcnFinalidadeNFe::fnNormal;
    TpcnConsumidorFinal indFinal = TpcnConsumidorFinal::cfNao;
    TpcnPresencaComprador indPres = TpcnPresencaComprador::pcNao;
    TindIntermed indIntermed = TindIntermed::iiSemOperacao;
    TpcnProcessoEmissao procEmi = TpcnProcessoEmissao::peAplicativoContribuinte;
    QString verProc;
    TDateTime dhCont = 0;
    QString xJust;
};

// Address of the issuer (enderEmit) or of the recipient (enderDest).
class TEndereco {
public:
    void Assign(const TEndereco& source) { *this = source; }

    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    QString UF;
    int CEP = 0;
    int cPais = 0;
    QString xPais;
    QString fone;
};
class TenderEmit : public TEndereco {
public:
    void Assign(const TenderEmit& source) { *this = source; }
};
class TenderDest : public TEndereco {
public:
    void Assign(const TenderDest& source) { *this = source; }
};

class TEmit {
public:
    void Assign(const TEmit& source) { *this = source; }

    QString CNPJCPF;
    QString xNome;
    QString xFant;
    TenderEmit EnderEmit;
    QString IE;
    QString IEST;
    QString IM;
    QString CNAE;
    TpcnCRT CRT = TpcnCRT::crtRegimeNormal;
};

// Tax office that issued the invoice on a taxpayer's behalf.
class TAvulsa {
public:
    void Assign(const TAvulsa& source) { *this = source; }

    QString CNPJ;
    QString xOrgao;
    QString matr;
    QString xAgente;
    QString fone;
    QString UF;
    QString nDAR;
    TDateTime dEmi = 0;
    Currency vDAR;
    QString repEmi;
    TDateTime dPag = 0;
};

class TDest {
public:
    void Assign(const TDest& source) { *this = source; }

    QString CNPJCPF;
    QString idEstrangeiro;
    QString xNome;
    TenderDest EnderDest;
    TpcnindIEDest indIEDest = TpcnindIEDest::inContribuinte;
    QString IE;
    QString ISUF;
    QString IM;
    QString Email; // element email
};

// Pickup (retirada) or delivery (entrega) place.
class TLocal {
public:
    void Assign(const TLocal& source) { *this = source; }

    QString CNPJCPF;
    QString xNome;
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    QString UF;
    int CEP = 0;
    int cPais = 0;
    QString xPais;
    QString fone;
    QString Email; // element email
    QString IE;
};
class TRetirada : public TLocal {
public:
    void Assign(const TRetirada& source) { *this = source; }
};
class TEntrega : public TLocal {
public:
    void Assign(const TEntrega& source) { *this = source; }
};

class TautXMLCollectionItem {
public:
    void Assign(const TautXMLCollectionItem& source) { *this = source; }

    QString CNPJCPF;
};
class TautXMLCollection : public TNFeCollection<TautXMLCollectionItem> {};

// One NF-e (model 55) or NFC-e (model 65) document.
class TNFe {
public:
    // Builds every group; the issuer's and the recipient's addresses get the
    // country 1058 "BRASIL".
    TNFe();
    TNFe(const TNFe& source);
    TNFe& operator=(const TNFe& source);
    ~TNFe();

    void Assign(const TNFe& source);

    // Reads the document from its XML text (bytes in Windows-1252). An error
    // of the reading reaches the caller; the document keeps what was read.
    void SetXMLString(const QByteArray& value);

    TInfNFe infNFe;
    TIde Ide;
    TEmit Emit;
    TAvulsa Avulsa;
    TDest Dest;
    TRetirada Retirada;
    TEntrega Entrega;
    TautXMLCollection autXML;
    TDetCollection Det;
    TTotal Total;
    TTransp Transp;
    TCobr Cobr;
    TpagCollection pag;
    TinfIntermed infIntermed;
    TInfAdic InfAdic;
    TExporta exporta;
    TCompra compra;
    TCana cana;
    TinfNFeSupl infNFeSupl;
    TSignature signature;
    TProcNFe procNFe;
    TinfRespTec infRespTec;
    // cStat (135 or 155) of this document's own cancellation event (tpEvento
    // 110111 or 110112 for its access key) when the loaded text carries one, else 0.
    int cStatCancelamento = 0;
};

// The document's status code: 101 (cancellation accepted) when the loaded
// text carries its cancellation event, else its protocol's cStat (0 without
// a protocol).
int StatusNFe(const TNFe& NFe);

} // namespace nfe
