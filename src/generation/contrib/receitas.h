#pragma once

// What makes a receipt of the EFD-Contribuições file, shared by every block
// that books one (F550, 1900, A100/A170, block C and block M): the figures of
// an NFS-e as read from its stored XML, the issued items that bear no
// revenue, the codes without a base or without incidence, the official
// nature-of-receipt table of each code and the rates and revenue codes of the
// store's regime.

#include <QString>

namespace nfe {
class TNFe;
}
namespace nfse {
class TNFSe;
}

namespace pis_cofins {

// The receipt of an authorised NFS-e: the service value, less only the
// unconditional discount for the base. The conditional discount, the ISS-base
// deductions, the withheld ISS and the withheld federal taxes lower neither.
struct TReceitaNFSe {
    double Servicos = 0;               // ValorServicos: the receipt
    double DescontoIncondicionado = 0; // DescontoIncondicionado
    double Base = 0;                   // Servicos - DescontoIncondicionado
    double PisRetido = 0;              // ValorPis withheld by the taker
    double CofinsRetido = 0;           // ValorCofins withheld by the taker
    bool Exportacao = false;           // an export of services: no taxed receipt
};
TReceitaNFSe ReceitaDaNFSe(const nfse::TNFSe& n);

// An NFS-e is an export of services when its ISS is not due for that reason
// (ExigibilidadeISS 4) or its taker has an address abroad.
bool ExportacaoDeServicos(const nfse::TNFSe& n);

// The CFOPs of returns and annulments, which bear no revenue.
bool CfopDevolucaoSemReceita(const QString& cfop);
// The CFOPs that blocks F and 1 have always left out of the receipts
// (remittances, transfers, returns received and the like), and those of
// CfopDeCupomFiscal.
bool CfopExcluido(const QString& cfop);
// An NF-e issued for an operation a fiscal coupon (the NFC-e) already
// documents, CFOP 5929 or 6929: its receipt is the NFC-e's, so no receipt of
// the file counts it (F550, 1900, C170, C180, block M), and the detailed file
// leaves out a document of such items only.
bool CfopDeCupomFiscal(const QString& cfop);
// An issued item that adds nothing to the receipts: every item of a document
// whose purpose is a return (finNFe 4), and any item of a CFOP above.
bool ItemSemReceita(const nfe::TNFe& NFe, const QString& cfop);

// PIS/COFINS codes whose receipt bears no contribution, so that F550 and the
// document lines (C170, C175, C181, C185, A170) carry base and amount zero
// alike: 04, 06, 07, 08, 09, 49 and 05, a retailer's sale of goods whose
// producer paid the contribution for the whole chain by substitution.
bool CodigoSemBase(const QString& codigo);
// Codes of receipts without incidence, each reaching M400/M800 with its own
// code: 04, 06, 07, 08, 09.
bool CodigoSemIncidencia(const QString& codigo);

// The nature-of-receipt code of an export of services (CST 08), from the
// official table 4.3.15 of operations without incidence.
inline const QString kNaturezaExportacaoServicos = QStringLiteral("402");

// The rates of the store's taxation, in percent: Lucro Real (1) is
// non-cumulative (1.65 / 7.60), every other one cumulative (0.65 / 3.00).
struct TAliquotasRegime {
    double Pis = 0;
    double Cofins = 0;
    bool NaoCumulativo = false;
};
TAliquotasRegime AliquotasDoRegime(int tributacao);

// The revenue codes (DARF) of a regime's contributions, M205 and M605: the
// cumulative 810902 / 217201, the non-cumulative 691201 / 585601.
struct TCodigosReceita {
    QString Pis;
    QString Cofins;
};
TCodigosReceita CodigosReceita(bool naoCumulativo);

} // namespace pis_cofins
