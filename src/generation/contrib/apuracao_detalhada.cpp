/*
 * Works out the PIS and COFINS base, rate and amount of single lines, gathers them into running
 * totals and splits credit bases by type of credit. An issued item passes through TributoEmitido
 * into TributoLinha, giving the figures that SomaReceita takes; received lines enter through
 * SomaCredito. RateiaCredito depends on the month's receipts, so its split is final only once the
 * last receipt has been added. Entries keep the order in which their key first appeared.
 */
#include "apuracao_detalhada.h"

#include "receitas.h"

#include "platform/currency.h"

#include <algorithm>

namespace pis_cofins {

namespace {

// Rounding after each addition keeps a total at whole cents, so binary error does not build up
// over many lines.
double Soma(double acumulado, double v) {
    return platform::RoundABNT(acumulado + v, 2);
}

} // namespace

TTributoLinha TributoLinha(const QString& cst, double base, double aliquota) {
    // Settled before CodigoSemBase is asked, so that the rate survives on the zero base.
    if (cst == QLatin1String("05"))
        return {0, aliquota, 0};
    if (CodigoSemBase(cst))
        return {};
    return {base, aliquota, platform::RoundABNT(base * aliquota / 100, 2)};
}

TRateioCredito RateiaCredito(const QString& cst, double base, const TApuracaoContribuicao::TReceitasDoMes& receitas) {
    // the credit types of each code, with the receipts of their kind
    const std::pair<const char*, double> tipos[] = {
        {"101", receitas.Tributadas}, {"201", receitas.NaoTributadas}, {"301", receitas.Exportacao}};
    // Positions in tipos; the last one listed absorbs the rounding difference below.
    std::vector<int> doCodigo;
    switch (cst.toInt()) {
    case 51:
        doCodigo = {1};
        break;
    case 52:
        doCodigo = {2};
        break;
    case 53:
        doCodigo = {0, 1};
        break;
    case 54:
        doCodigo = {0, 2};
        break;
    case 55:
        doCodigo = {1, 2};
        break;
    case 56:
        doCodigo = {0, 1, 2};
        break;
    default:
        doCodigo = {0};
        break;
    }
    TRateioCredito r;
    r.BaseNaoCumulativa = base;
    // A single type needs no receipts: the whole base goes to it, and BaseCumulativa stays zero
    // even in a month with cumulative receipts.
    if (doCodigo.size() == 1) {
        r.Parcelas.push_back({QString::fromLatin1(tipos[doCodigo[0]].first), base});
        return r;
    }
    const double total = receitas.Total();
    // With a base of 100.00 under code 53 and receipts of 200 taxed, 100 not taxed and 100
    // cumulative, 25.00 leaves here as cumulative; the other 75.00 splits over 300 into 50.00 for
    // 101 and 25.00 for 201.
    if (receitas.Cumulativas > 0 && total > 0) {
        r.BaseCumulativa = platform::RoundABNT(base * receitas.Cumulativas / total, 2);
        r.BaseNaoCumulativa = platform::RoundABNT(base - r.BaseCumulativa, 2);
    }
    double denominador = 0;
    for (const int t : doCodigo)
        denominador += tipos[t].second;
    // Reached, for example, by code 53 in a month of exports alone; it also keeps the division
    // below from a zero divisor.
    if (denominador <= 0) {
        r.SemReceitas = true;
        r.Parcelas.push_back({QStringLiteral("101"), r.BaseNaoCumulativa});
        return r;
    }
    r.Rateado = true;
    double restante = r.BaseNaoCumulativa;
    for (std::size_t i = 0; i < doCodigo.size(); ++i) {
        const auto& [tipo, receita] = tipos[doCodigo[i]];
        // Three equal receipts split 100.00 into 33.33, 33.33 and 33.34.
        const double parcela =
            i + 1 == doCodigo.size() ? restante : platform::RoundABNT(r.BaseNaoCumulativa * receita / denominador, 2);
        restante = platform::RoundABNT(restante - parcela, 2);
        r.Parcelas.push_back({QString::fromLatin1(tipo), parcela});
    }
    return r;
}

bool CodigoTributado(const QString& codigo) {
    const QString c = codigo.trimmed();
    return c == QLatin1String("01") || c == QLatin1String("02") || c == QLatin1String("03");
}

// Code 05 gives the same result under both regimes. Untaxed codes also fall through to the basic
// rate, so the caller must filter them first.
contrib::TCodCont CodigoContribuicao(const QString& cst, bool naoCumulativo) {
    if (cst == QLatin1String("05"))
        return contrib::TCodCont::ccApuradaPorST;
    if (cst == QLatin1String("02"))
        return naoCumulativo ? contrib::TCodCont::ccNaoAcumAliqDiferenciada : contrib::TCodCont::ccAcumAliqDiferenciada;
    if (cst == QLatin1String("03"))
        return naoCumulativo ? contrib::TCodCont::ccNaoAcumAliqUnidProduto : contrib::TCodCont::ccAcumAliqUnidProduto;
    return naoCumulativo ? contrib::TCodCont::ccNaoAcumAliqBasica : contrib::TCodCont::ccAcumAliqBasica;
}

double TApuracaoContribuicao::TReceitasDoMes::Total() const {
    return platform::RoundABNT(Tributadas + NaoTributadas + Exportacao + Cumulativas, 2);
}

void TApuracaoContribuicao::SomaReceita(const QString& cst, const TTributoLinha& t, double receita,
                                        const QString& natureza, bool exportacao) {
    const bool semIncidencia = CodigoSemIncidencia(cst) || cst == QLatin1String("05");
    // Export is tested first, so an exported receipt never counts as taxed or non-taxed too.
    if (exportacao || natureza == kNaturezaExportacaoServicos)
        Receitas.Exportacao = Soma(Receitas.Exportacao, receita);
    else if (CodigoTributado(cst))
        Receitas.Tributadas = Soma(Receitas.Tributadas, receita);
    else if (semIncidencia)
        Receitas.NaoTributadas = Soma(Receitas.NaoTributadas, receita);
    // Independent of the kind chosen above: an export under code 01 still enters Debitos.
    if (CodigoTributado(cst) || cst == QLatin1String("05")) {
        // Rates must match exactly; one code at two rates makes two entries.
        auto it = std::find_if(Debitos.begin(), Debitos.end(),
                               [&](const TDebito& d) { return d.Cst == cst && d.Aliquota == t.Aliquota; });
        if (it == Debitos.end())
            it = Debitos.insert(Debitos.end(), TDebito{cst, t.Aliquota, 0, 0});
        it->Receita = Soma(it->Receita, receita);
        it->Base = Soma(it->Base, t.Base);
    } else if (CodigoSemIncidencia(cst)) {
        auto it = std::find_if(SemIncidencia.begin(), SemIncidencia.end(),
                               [&](const TSemIncidencia& s) { return s.Cst == cst && s.Natureza == natureza; });
        if (it == SemIncidencia.end())
            it = SemIncidencia.insert(SemIncidencia.end(), TSemIncidencia{cst, natureza, 0});
        it->Receita = Soma(it->Receita, receita);
    }
}

void TApuracaoContribuicao::SomaCredito(const QString& cst, contrib::TNatBcCred natureza, double base) {
    auto it = std::find_if(Creditos.begin(), Creditos.end(),
                           [&](const TCredito& c) { return c.Cst == cst && c.Natureza == natureza; });
    if (it == Creditos.end())
        it = Creditos.insert(Creditos.end(), TCredito{cst, natureza, 0});
    it->Base = Soma(it->Base, base);
}

// These are the codes given several types in RateiaCredito; the two must change together.
bool TApuracaoContribuicao::TemCreditoComum() const {
    return std::any_of(Creditos.begin(), Creditos.end(), [](const TCredito& c) {
        const int n = c.Cst.toInt();
        return n >= 53 && n <= 56;
    });
}

TTributoLinha TributoEmitido(const QString& codigo, const platform::Currency& vBC, const platform::Currency& aliquota,
                             double valor, double aliquotaRegime, bool semReceita, double aliquotaSubstituicao) {
    if (semReceita)
        return {};
    if (codigo == QLatin1String("05"))
        return TributoLinha(codigo, 0, aliquotaSubstituicao);
    // Code 01 with a zero vBC, a value of 100.00 and a store rate of 1.65 yields a base of 100.00
    // and an amount of 1.65.
    if (CodigoTributado(codigo) && vBC.isZero())
        return TributoLinha(codigo, valor, aliquotaRegime);
    const bool basica = codigo == QLatin1String("01");
    return TributoLinha(codigo, vBC.toDouble(), basica ? aliquotaRegime : aliquota.toDouble());
}

} // namespace pis_cofins
