// Block M of the EFD-Contribuições file in the detailed regimes, from the
// sums of the lines blocks C and A wrote: one M210/M610 per taxed code and
// rate with the receipts, bases and contributions of the issued lines; for a
// non-cumulative store the credit of the received lines of code 50 (M100/
// M105, M500/M505) deducted from the contribution up to its amount, the rest
// left as the credit's balance; the receipts without incidence by code
// (M400/M410, M800/M810); the totals M200/M600 and the debits M205/M605.
// Codes 51 to 56 (credits that need the receipts' apportionment) and credit
// balances carried to later months are not declared.

#include "geracao_pis_cofins.h"
#include "receitas.h"

#include "platform/currency.h"

#include <algorithm>

namespace pis_cofins {

namespace {

using platform::Currency;

// An amount of the block, to the cent.
Currency Centavos(double v) {
    return Currency::fromDouble(platform::RoundABNT(v, 2));
}

// One contribution's figures of the block, computed once for its registers.
struct TFigurasContribuicao {
    struct TLinha {
        contrib::TCodCont Codigo;
        double Aliquota = 0;
        Currency Receita, Base, Valor;
    };
    std::vector<TLinha> Contribuicoes;
    Currency Total; // the period's contribution
    // The credit of code 50 (non-cumulative store only).
    bool TemCredito = false;
    Currency BaseCredito, Credito, CreditoDescontado;
    Currency APagar;
};

TFigurasContribuicao Figuras(const TApuracaoContribuicao& a, bool naoCumulativo, double aliquotaCredito) {
    TFigurasContribuicao f;
    for (const auto& d : a.Debitos) {
        TFigurasContribuicao::TLinha l{CodigoContribuicao(d.Cst, naoCumulativo), d.Aliquota, Centavos(d.Receita),
                                       Centavos(d.Base), Centavos(d.Base * d.Aliquota / 100)};
        f.Total += l.Valor;
        f.Contribuicoes.push_back(l);
    }
    double base = 0;
    for (const auto& c : a.Creditos)
        base = TGeracaoPisCofins::Soma(base, c.Base);
    f.TemCredito = naoCumulativo && !a.Creditos.empty();
    if (f.TemCredito) {
        f.BaseCredito = Centavos(base);
        f.Credito = Centavos(base * aliquotaCredito / 100);
        f.CreditoDescontado = std::min(f.Credito, f.Total);
    }
    f.APagar = f.Total - f.CreditoDescontado;
    return f;
}

// M100 / M500 of the credit of code 50 on acquisitions in the internal market.
void Credito(contrib::TCamposCredito& r, const TFigurasContribuicao& f) {
    const Currency zero;
    r.COD_CRED = QStringLiteral("101");
    r.IND_CRED_ORI = contrib::TIndCredOri::icoOperProprias;
    r.VL_CRED = f.Credito;
    r.VL_AJUS_ACRES = zero;
    r.VL_AJUS_REDUC = zero;
    r.VL_CRED_DISP = f.Credito;
    r.IND_DESC_CRED =
        f.CreditoDescontado == f.Credito ? contrib::TIndDescCred::idcTotal : contrib::TIndDescCred::idcParcial;
    r.VL_CRED_DESC = QVariant::fromValue(f.CreditoDescontado);
    r.SLD_CRED = f.Credito - f.CreditoDescontado;
}

} // namespace

void TGeracaoPisCofins::Gera_Bloco_M_Detalhado() {
    contrib::TBloco_M& bloco = *m_sped->Bloco_M();
    const TAliquotasRegime regime = AliquotasDoRegime(m_loja.TRIBUTACAO_COMPLETO);
    const bool nc = regime.NaoCumulativo;
    const TFigurasContribuicao pis = Figuras(ApuracaoDetalhada.Pis, nc, regime.Pis);
    const TFigurasContribuicao cofins = Figuras(ApuracaoDetalhada.Cofins, nc, regime.Cofins);
    const auto valor = [](const Currency& v) { return QVariant::fromValue(v); };
    // M200 / M600: a cumulative store's contribution as in the consolidated
    // regime; a non-cumulative store's less the credit deducted.
    const auto totais = [&](contrib::TCamposTotalContribuicao& r, const TFigurasContribuicao& f) {
        TotaisCumulativos(r, f.APagar);
        if (!nc)
            return;
        r.VL_TOT_CONT_NC_PER = f.Total;
        r.VL_TOT_CRED_DESC = f.CreditoDescontado;
        r.VL_TOT_CONT_NC_DEV = f.APagar;
        r.VL_CONT_NC_REC = f.APagar;
        r.VL_TOT_CONT_CUM_PER = Currency();
        r.VL_CONT_CUM_REC = Currency();
    };
    const auto contribuicao = [&](contrib::TCamposContribuicao& r, const TFigurasContribuicao::TLinha& l) {
        ContribuicaoCumulativa(r, l.Receita, l.Base, l.Valor);
        r.COD_CONT = l.Codigo;
    };

    bloco.RegistroM001New()->IND_MOV = contrib::TIndMov::imComDados;

    if (pis.TemCredito) {
        contrib::TRegistroM100* m100 = bloco.RegistroM100New();
        Credito(*m100, pis);
        m100->VL_BC_PIS = valor(pis.BaseCredito);
        m100->ALIQ_PIS = QVariant(regime.Pis);
        m100->VL_CRED_DIF = Currency();
        for (const auto& c : ApuracaoDetalhada.Pis.Creditos) {
            contrib::TRegistroM105* m105 = bloco.RegistroM105New();
            m105->NAT_BC_CRED = c.Natureza;
            m105->CST_PIS = contrib::TCstPis::stpisOperCredExcRecTribMercInt;
            m105->VL_BC_PIS_TOT = valor(Centavos(c.Base));
            m105->VL_BC_PIS = valor(Centavos(c.Base));
        }
    }
    contrib::TRegistroM200* m200 = bloco.RegistroM200New();
    totais(*m200, pis);
    for (const auto& l : pis.Contribuicoes) {
        contrib::TRegistroM210* m210 = bloco.RegistroM210New();
        contribuicao(*m210, l);
        m210->ALIQ_PIS = QVariant(l.Aliquota);
        m210->QUANT_BC_PIS = QVariant(0.0);
        m210->VL_AJUS_REDUC_BC_PIS = Currency();
    }
    // The receipts without incidence, a goods code's nature by its table.
    const auto semIncidencia = [&](const TApuracaoContribuicao& a, bool deCofins) {
        QList<TReceitaSemIncidencia> r;
        for (const auto& s : a.SemIncidencia)
            r.append({s.Cst, s.Natureza.isEmpty() ? NaturezaDaReceita(s.Cst, deCofins, false) : s.Natureza, s.Receita});
        return r;
    };
    Gera_Receitas_Sem_Incidencia(semIncidencia(ApuracaoDetalhada.Pis, false),
                                 semIncidencia(ApuracaoDetalhada.Cofins, true));

    if (cofins.TemCredito) {
        contrib::TRegistroM500* m500 = bloco.RegistroM500New();
        Credito(*m500, cofins);
        m500->VL_BC_COFINS = valor(cofins.BaseCredito);
        m500->ALIQ_COFINS = QVariant(regime.Cofins);
        m500->VL_CRED_DIFER = Currency();
        for (const auto& c : ApuracaoDetalhada.Cofins.Creditos) {
            contrib::TRegistroM505* m505 = bloco.RegistroM505New();
            m505->NAT_BC_CRED = c.Natureza;
            m505->CST_COFINS = contrib::TCstCofins::stcofinsOperCredExcRecTribMercInt;
            m505->VL_BC_COFINS_TOT = valor(Centavos(c.Base));
            m505->VL_BC_COFINS = valor(Centavos(c.Base));
        }
    }
    contrib::TRegistroM600* m600 = bloco.RegistroM600New();
    totais(*m600, cofins);
    for (const auto& l : cofins.Contribuicoes) {
        contrib::TRegistroM610* m610 = bloco.RegistroM610New();
        contribuicao(*m610, l);
        m610->ALIQ_COFINS = QVariant(l.Aliquota);
        m610->QUANT_BC_COFINS = QVariant(0.0);
        m610->VL_AJUS_REDUC_BC_COFINS = Currency();
    }
    // the debit belongs to the field of M200/M600 that holds the amount to pay
    Gera_Receitas_M205_M605(nc ? QStringLiteral("08") : QStringLiteral("12"), pis.APagar, cofins.APagar);
}

} // namespace pis_cofins
