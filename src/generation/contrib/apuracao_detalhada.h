#pragma once

// The sums that block M of the detailed regimes declares: blocks C and A add
// every line of a contribution as they write it (issued lines by code and
// rate, received lines of codes 50 to 56 by code and the nature of their
// credit, receipts without incidence by code, the month's receipts by kind
// for the apportionment of common credits), and block M reads them. The consolidations
// (C180, C190) repeat documents already written one by one and add nothing.

#include "platform/currency.h"
#include "sped/contrib/spedpiscofins.h"

#include <QString>
#include <vector>

namespace pis_cofins {

// The base, rate (percent) and amount of one line's contribution; the amount
// is base x rate / 100 to the cent.
struct TTributoLinha {
    double Base = 0;
    double Aliquota = 0;
    double Valor = 0;
};
// A line of `base` at `aliquota`; zero when the code has no base, but for
// code 05, which states its rate on a base of zero.
TTributoLinha TributoLinha(const QString& cst, double base, double aliquota);

// The rates (percent) a receipt of code 05 states, the goods' contribution
// withheld by substitution when they were bought: the retailer's line has
// no base and no amount, and block M totals it under the contribution code
// of substitution (31), never among the receipts without incidence.
inline constexpr double kAliquotaPisSubstituicao = 0.65;
inline constexpr double kAliquotaCofinsSubstituicao = 3.0;

// The base and rate an issued item brings to its line under `codigo`: its
// own group in the XML; a taxed code (01, 02, 03) with a zero base takes
// the item's value less discount at the store's rate, and code 01 (the basic
// rate) is always at the basic rate of the store's regime; code 05 states
// `aliquotaSubstituicao` on no base. An item that bears no receipt brings
// none.
TTributoLinha TributoEmitido(const QString& codigo, const platform::Currency& vBC, const platform::Currency& aliquota,
                             double valor, double aliquotaRegime, bool semReceita, double aliquotaSubstituicao);

struct TApuracaoContribuicao {
    // The issued lines of one taxed code (01, 02, 03) or of code 05 and one
    // rate: M210 / M610.
    struct TDebito {
        QString Cst;
        double Aliquota = 0;
        double Receita = 0;
        double Base = 0;
    };
    // The credit base of the received lines of one credit code (50 to 56)
    // and one nature: M105 / M505.
    struct TCredito {
        QString Cst;
        contrib::TNatBcCred Natureza = contrib::TNatBcCred::bccVazio;
        double Base = 0;
    };
    // The month's gross receipts by kind (0111): taxed and not taxed in the
    // internal market, exports, all of the non-cumulative regime; receipts
    // of codes 49 and 99 are of none.
    struct TReceitasDoMes {
        double Tributadas = 0;
        double NaoTributadas = 0;
        double Exportacao = 0;
        double Cumulativas = 0;
        double Total() const;
    };
    // The receipts of one code without incidence (04, 06, 07, 08, 09) and one
    // nature (empty: the store's or the code's own): M400/M410, M800/M810.
    struct TSemIncidencia {
        QString Cst;
        QString Natureza;
        double Receita = 0;
    };
    std::vector<TDebito> Debitos;
    std::vector<TCredito> Creditos;
    std::vector<TSemIncidencia> SemIncidencia;
    TReceitasDoMes Receitas;

    // An issued line: its receipt and base under `cst`; a code neither taxed
    // nor without incidence adds nothing. `exportacao`: an export (an
    // export of services is also known by its nature), a receipt of that
    // kind for the apportionment whatever its code.
    void SomaReceita(const QString& cst, const TTributoLinha& t, double receita, const QString& natureza = {},
                     bool exportacao = false);
    // A received line of a credit code (50 to 56) with its credit base.
    void SomaCredito(const QString& cst, contrib::TNatBcCred natureza, double base);
    // Whether a credit of a code that needs the receipts' apportionment (53 to 56) was added.
    bool TemCreditoComum() const;
};

struct TApuracaoDetalhada {
    TApuracaoContribuicao Pis;
    TApuracaoContribuicao Cofins;
    void Zera() { *this = {}; }
};

// A credit code's base split among the credit types its code names (Tabela
// 4.3.6: 101 taxed receipts, 201 non-taxed receipts, 301 exports, all of the
// internal market at the basic rate): 50 all to 101, 51 to 201, 52 to 301;
// 53 101/201, 54 101/301, 55 201/301, 56 all three, by the month's gross
// receipts of those kinds (the share of the cumulative receipts taken out
// first). Each share is rounded to the cent, the last one taking what is
// left, so that the shares add up to the base.
struct TParcelaCredito {
    QString Tipo; // "101", "201", "301"
    double Base = 0;
};
struct TRateioCredito {
    double BaseCumulativa = 0;    // the cumulative receipts' share (M105 VL_BC_PIS_CUM)
    double BaseNaoCumulativa = 0; // what is shared (M105 VL_BC_PIS_NC)
    bool Rateado = false;         // the code needed the receipts and they split it
    bool SemReceitas = false;     // the code needed the receipts and none split it: all to 101
    std::vector<TParcelaCredito> Parcelas;
};
TRateioCredito RateiaCredito(const QString& cst, double base, const TApuracaoContribuicao::TReceitasDoMes& receitas);

// PIS/COFINS codes of issued lines that carry a contribution.
bool CodigoTributado(const QString& codigo);

// The contribution code (COD_CONT of M210/M610) of a taxed code under the
// store's regime: "02" a differentiated rate, "03" a rate per unit, "05" the
// contribution by substitution (31), any other the basic rate.
contrib::TCodCont CodigoContribuicao(const QString& cst, bool naoCumulativo);

} // namespace pis_cofins
