// Block M of the EFD-Contribuições file in the detailed regimes, from the
// sums of the lines blocks C and A wrote: one M210/M610 per taxed code and
// rate with the receipts, bases and contributions of the issued lines; for a
// non-cumulative store the credit of the received lines of codes 50 to 56 by
// credit type (M100/M105, M500/M505), that of taxed receipts deducted from
// the contribution up to its amount, the rest left as the type's balance;
// the receipts without incidence by code (M400/M410, M800/M810); the totals
// M200/M600 and the debits M205/M605.
// Codes 51 and 52 are of types 201 and 301; 53 to 56 are shared by the
// month's receipts (RateiaCredito, declared in 0110/0111). What a credit
// type leaves, and what earlier months left (sped_saldos, the month before's
// rows), reach 1100/1500; the earlier balances are deducted after the
// month's own credits (M200/M600 field 04).

#include "geracao_pis_cofins.h"
#include "receitas.h"
#include "saldos_creditos.h"

#include "registers/saldos.h"

#include "platform/currency.h"

#include <algorithm>
#include <tuple>

namespace pis_cofins {

namespace {

using platform::Currency;

// An amount of the block, to the cent.
Currency Centavos(double v) {
    return Currency::fromDouble(platform::RoundABNT(v, 2));
}

// One credit type's figures: M100 / M500 and, under it, one M105 / M505 per
// code and nature with that type's share of its base.
struct TCreditoDoTipo {
    struct TBase {
        QString Cst;
        contrib::TNatBcCred Natureza = contrib::TNatBcCred::bccVazio;
        Currency Total, Cumulativa, NaoCumulativa, Base;
        bool Rateada = false; // a share of a common credit: its cumulative and non-cumulative parts written
    };
    QString Tipo;
    std::vector<TBase> Bases;
    Currency Base, Credito, Descontado;
};

// One contribution's figures of the block, computed once for its registers.
struct TFigurasContribuicao {
    struct TLinha {
        contrib::TCodCont Codigo;
        double Aliquota = 0;
        Currency Receita, Base, Valor;
    };
    std::vector<TLinha> Contribuicoes;
    Currency Total; // the period's contribution
    // The period's credits by type (non-cumulative store only), in type order.
    std::vector<TCreditoDoTipo> Creditos;
    Currency CreditoDescontado;
    // The earlier months' balances this month took (1100 / 1500).
    TApuracaoSaldos Saldos;
    Currency APagar;
    QStringList Avisos; // the common credits the month's receipts could not split
};

const char* const kTiposDeCredito[] = {"101", "201", "301"};

TFigurasContribuicao Figuras(const TApuracaoContribuicao& a, bool naoCumulativo, double aliquotaCredito,
                             const TApuracaoContribuicao::TReceitasDoMes& receitas, const QString& tributo) {
    TFigurasContribuicao f;
    for (const auto& d : a.Debitos) {
        TFigurasContribuicao::TLinha l{CodigoContribuicao(d.Cst, naoCumulativo), d.Aliquota, Centavos(d.Receita),
                                       Centavos(d.Base), Centavos(d.Base * d.Aliquota / 100)};
        f.Total += l.Valor;
        f.Contribuicoes.push_back(l);
    }
    f.APagar = f.Total;
    if (!naoCumulativo)
        return f;
    for (const char* tipo : kTiposDeCredito) {
        TCreditoDoTipo t;
        t.Tipo = QString::fromLatin1(tipo);
        for (const auto& c : a.Creditos) {
            const TRateioCredito r = RateiaCredito(c.Cst, c.Base, receitas);
            for (const TParcelaCredito& p : r.Parcelas) {
                if (p.Tipo != t.Tipo)
                    continue;
                t.Bases.push_back({c.Cst, c.Natureza, Centavos(c.Base), Centavos(r.BaseCumulativa),
                                   Centavos(r.BaseNaoCumulativa), Centavos(p.Base), r.Rateado || r.SemReceitas});
                t.Base += Centavos(p.Base);
            }
            if (r.SemReceitas && t.Tipo == QLatin1String("101"))
                f.Avisos << QStringLiteral("Atenção! CST %1: o mês não tem receita dos tipos que o código reparte, e "
                                           "o crédito de %2 da base de %3 foi declarado todo no tipo 101 (receita "
                                           "tributada no mercado interno). Confira o rateio antes de transmitir o "
                                           "arquivo.")
                                .arg(c.Cst, tributo, geracao::TextoValor(Centavos(c.Base)));
        }
        if (t.Bases.empty())
            continue;
        t.Credito = Centavos(t.Base.toDouble() * aliquotaCredito / 100);
        // The credits of taxed receipts are deducted from the contribution up
        // to its amount; those of non-taxed receipts and exports are kept as
        // the type's balance.
        if (t.Tipo.startsWith(QLatin1Char('1')))
            t.Descontado = std::min(t.Credito, f.Total - f.CreditoDescontado);
        f.CreditoDescontado += t.Descontado;
        f.Creditos.push_back(std::move(t));
    }
    f.APagar = f.Total - f.CreditoDescontado;
    return f;
}

// M100 / M500 of a credit type.
void Credito(contrib::TCamposCredito& r, const TCreditoDoTipo& t) {
    const Currency zero;
    r.COD_CRED = t.Tipo;
    r.IND_CRED_ORI = contrib::TIndCredOri::icoOperProprias;
    r.VL_CRED = t.Credito;
    r.VL_AJUS_ACRES = zero;
    r.VL_AJUS_REDUC = zero;
    r.VL_CRED_DISP = t.Credito;
    r.IND_DESC_CRED = t.Descontado == t.Credito ? contrib::TIndDescCred::idcTotal : contrib::TIndDescCred::idcParcial;
    r.VL_CRED_DESC = QVariant::fromValue(t.Descontado);
    r.SLD_CRED = t.Credito - t.Descontado;
}

// M105 / M505 of one code and nature of a credit type.
template <typename R>
void BaseDoCredito(R& r, const TCreditoDoTipo::TBase& b, QVariant R::*total, QVariant R::*cumulativa,
                   QVariant R::*naoCumulativa, QVariant R::*base) {
    r.NAT_BC_CRED = b.Natureza;
    r.*total = QVariant::fromValue(b.Total);
    if (b.Rateada) {
        // the cumulative share only for a store of both regimes
        if (b.Cumulativa > Currency())
            r.*cumulativa = QVariant::fromValue(b.Cumulativa);
        r.*naoCumulativa = QVariant::fromValue(b.NaoCumulativa);
    }
    r.*base = QVariant::fromValue(b.Base);
}

// The balances of one contribution's register ("1100" or "1500") that the
// month before left.
std::vector<TSaldoAnterior> SaldosAnteriores(const QList<registers::TSaldoPeriodo>& linhas, const QString& registro) {
    std::vector<TSaldoAnterior> r;
    for (const registers::TSaldoPeriodo& l : linhas)
        if (l.Registro == registro)
            r.push_back({l.PeriodoOrigem, l.CodCredito, l.ValorApurado, l.Saldo, l.Informado});
    return r;
}

// The month's balances taken after its own credits, into `f`.
void TomaSaldos(TFigurasContribuicao& f, int periodo, std::vector<TSaldoAnterior> anteriores) {
    std::vector<TCreditoDoPeriodo> doPeriodo;
    for (const TCreditoDoTipo& t : f.Creditos)
        doPeriodo.push_back({t.Tipo, t.Credito, t.Descontado});
    f.Saldos = ApuraSaldos(periodo, std::move(anteriores), doPeriodo, f.APagar);
    f.APagar -= f.Saldos.DescontadoAnterior;
}

// 1100 / 1500 of one month of origin and code.
void ControleCredito(contrib::TCamposControleCredito& r, const TControleCredito& c) {
    r.PER_APU_CRED = (c.Origem % 100) * 10000 + c.Origem / 100; // MMAAAA
    r.ORIG_CRED = 1;                                            // the store's own operations
    r.COD_CRED = c.Codigo.toInt();
    r.VL_CRED_APU = c.Apurado;
    r.VL_TOT_CRED_APU = c.Apurado;
    r.VL_CRED_DESC_PA_ANT = c.UsadoAntes;
    r.SD_CRED_DISP_EFD = c.Disponivel;
    r.VL_CRED_DESC_EFD = c.Descontado;
    r.SLD_CRED_FIM = c.Final;
}

} // namespace

void TGeracaoPisCofins::Gera_Bloco_M_Detalhado() {
    contrib::TBloco_M& bloco = *m_sped->Bloco_M();
    const TAliquotasRegime regime = AliquotasDoRegime(m_loja.TRIBUTACAO_COMPLETO);
    const bool nc = regime.NaoCumulativo;
    // one table of the month's receipts apportions both contributions' credits (0111)
    const auto& receitas = ApuracaoDetalhada.Pis.Receitas;
    TFigurasContribuicao pis = Figuras(ApuracaoDetalhada.Pis, nc, regime.Pis, receitas, QStringLiteral("PIS/Pasep"));
    TFigurasContribuicao cofins =
        Figuras(ApuracaoDetalhada.Cofins, nc, regime.Cofins, receitas, QStringLiteral("COFINS"));
    for (const QString& aviso : pis.Avisos + cofins.Avisos)
        log(QStringLiteral("- "), aviso);
    // A non-cumulative store's balances of the month before, after the
    // month's own credits; what is left, once the file is written, for the next.
    m_saldosDoPeriodo.clear();
    const int periodo = registers::PeriodoDoMes(m_opcoes.Inicio);
    if (nc) {
        const registers::TSaldosPeriodo saldos(m_db);
        const QList<registers::TSaldoPeriodo> anteriores =
            saldos.Le(m_loja.COD_LOJA, registers::PeriodoAnterior(periodo), registers::TArquivoSaldo::Contribuicoes);
        for (auto [f, registro, tributo] : {std::tuple{&pis, registers::TSaldosPeriodo::R1100, "PIS/Pasep"},
                                            std::tuple{&cofins, registers::TSaldosPeriodo::R1500, "COFINS"}}) {
            TomaSaldos(*f, periodo, SaldosAnteriores(anteriores, registro));
            for (const TSaldoAnterior& v : f->Saldos.Vencidos)
                log(QStringLiteral("- "),
                    QStringLiteral("Atenção! Saldo de crédito de %1 de %2 (código %3, %4): com mais de cinco anos, não "
                                   "foi descontado neste período nem levado ao seguinte. Confira-o em \"%5\".")
                        .arg(QString::fromLatin1(tributo), registers::TextoPeriodo(v.Origem), v.Codigo,
                             geracao::TextoValor(v.Saldo), registers::TSaldosPeriodo::NomeJanela));
            for (const TControleCredito& c : f->Saldos.Controles) {
                // where an earlier month's balance came from, and what this month took
                if (c.Origem != periodo)
                    log(QStringLiteral("- "),
                        QStringLiteral("Saldo de crédito de %1 de %2 (código %3) do período anterior (%4, %5): %6; "
                                       "descontado neste período: %7.")
                            .arg(QString::fromLatin1(tributo), registers::TextoPeriodo(c.Origem), c.Codigo,
                                 registers::TextoPeriodo(registers::PeriodoAnterior(periodo)),
                                 c.Informado ? QStringLiteral("informado") : QStringLiteral("gerado"),
                                 geracao::TextoValor(c.Disponivel), geracao::TextoValor(c.Descontado)));
                if (!(c.Final > Currency()))
                    continue;
                registers::TSaldoPeriodo l;
                l.Loja = m_loja.COD_LOJA;
                l.Periodo = periodo;
                l.Registro = registro;
                l.Campo = registers::TSaldosPeriodo::CampoCredito;
                l.PeriodoOrigem = c.Origem;
                l.CodCredito = c.Codigo;
                l.ValorApurado = c.Apurado;
                l.Saldo = c.Final;
                m_saldosDoPeriodo.append(l);
            }
        }
        contrib::TBloco_1& bloco1 = *m_sped->Bloco_1();
        if (!pis.Saldos.Controles.empty() || !cofins.Saldos.Controles.empty())
            bloco1.Registro1001()->IND_MOV = contrib::TIndMov::imComDados;
        for (const TControleCredito& c : pis.Saldos.Controles)
            ControleCredito(*bloco1.Registro1100New(), c);
        for (const TControleCredito& c : cofins.Saldos.Controles)
            ControleCredito(*bloco1.Registro1500New(), c);
    }
    const auto valor = [](const Currency& v) { return QVariant::fromValue(v); };
    // M200 / M600: a cumulative store's contribution as in the consolidated
    // regime; a non-cumulative store's less the credit deducted.
    const auto totais = [&](contrib::TCamposTotalContribuicao& r, const TFigurasContribuicao& f) {
        TotaisCumulativos(r, f.APagar);
        if (!nc)
            return;
        r.VL_TOT_CONT_NC_PER = f.Total;
        r.VL_TOT_CRED_DESC = f.CreditoDescontado;
        r.VL_TOT_CRED_DESC_ANT = f.Saldos.DescontadoAnterior;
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

    for (const TCreditoDoTipo& t : pis.Creditos) {
        contrib::TRegistroM100* m100 = bloco.RegistroM100New();
        Credito(*m100, t);
        m100->VL_BC_PIS = valor(t.Base);
        m100->ALIQ_PIS = QVariant(regime.Pis);
        m100->VL_CRED_DIF = Currency();
        for (const auto& b : t.Bases) {
            contrib::TRegistroM105* m105 = bloco.RegistroM105New();
            m105->CST_PIS = CstPisDoCodigo(b.Cst);
            BaseDoCredito(*m105, b, &contrib::TRegistroM105::VL_BC_PIS_TOT, &contrib::TRegistroM105::VL_BC_PIS_CUM,
                          &contrib::TRegistroM105::VL_BC_PIS_NC, &contrib::TRegistroM105::VL_BC_PIS);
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

    for (const TCreditoDoTipo& t : cofins.Creditos) {
        contrib::TRegistroM500* m500 = bloco.RegistroM500New();
        Credito(*m500, t);
        m500->VL_BC_COFINS = valor(t.Base);
        m500->ALIQ_COFINS = QVariant(regime.Cofins);
        m500->VL_CRED_DIFER = Currency();
        for (const auto& b : t.Bases) {
            contrib::TRegistroM505* m505 = bloco.RegistroM505New();
            m505->CST_COFINS = CstCofinsDoCodigo(b.Cst);
            BaseDoCredito(*m505, b, &contrib::TRegistroM505::VL_BC_COFINS_TOT,
                          &contrib::TRegistroM505::VL_BC_COFINS_CUM, &contrib::TRegistroM505::VL_BC_COFINS_NC,
                          &contrib::TRegistroM505::VL_BC_COFINS);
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
