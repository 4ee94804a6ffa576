#pragma once

// The sums that block M of the detailed regimes declares: blocks C and A add
// every line of a contribution as they write it (issued lines by code and
// rate, received lines of code 50 by the nature of their credit, receipts
// without incidence by code), and block M reads them. The consolidations
// (C180, C190) repeat documents already written one by one and add nothing.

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
// A line of `base` at `aliquota`; zero when the code has no base.
TTributoLinha TributoLinha(const QString& cst, double base, double aliquota);

struct TApuracaoContribuicao {
    // The issued lines of one taxed code (01, 02, 03) and rate: M210 / M610.
    struct TDebito {
        QString Cst;
        double Aliquota = 0;
        double Receita = 0;
        double Base = 0;
    };
    // The credit base of the received lines of code 50 of one nature: M105 / M505.
    struct TCredito {
        contrib::TNatBcCred Natureza = contrib::TNatBcCred::bccVazio;
        double Base = 0;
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

    // An issued line: its receipt and base under `cst`; a code neither taxed
    // nor without incidence adds nothing.
    void SomaReceita(const QString& cst, const TTributoLinha& t, double receita, const QString& natureza = {});
    // A received line of code 50 with its credit base.
    void SomaCredito(contrib::TNatBcCred natureza, double base);
};

struct TApuracaoDetalhada {
    TApuracaoContribuicao Pis;
    TApuracaoContribuicao Cofins;
    void Zera() { *this = {}; }
};

// PIS/COFINS codes of issued lines that carry a contribution.
bool CodigoTributado(const QString& codigo);

// The contribution code (COD_CONT of M210/M610) of a taxed code under the
// store's regime: "02" a differentiated rate, "03" a rate per unit, any
// other the basic rate.
contrib::TCodCont CodigoContribuicao(const QString& cst, bool naoCumulativo);

} // namespace pis_cofins
