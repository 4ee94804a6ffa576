#include "apuracao_detalhada.h"

#include "receitas.h"

#include "platform/currency.h"

#include <algorithm>

namespace pis_cofins {

namespace {

double Soma(double acumulado, double v) {
    return platform::RoundABNT(acumulado + v, 2);
}

} // namespace

TTributoLinha TributoLinha(const QString& cst, double base, double aliquota) {
    if (CodigoSemBase(cst))
        return {};
    return {base, aliquota, platform::RoundABNT(base * aliquota / 100, 2)};
}

bool CodigoTributado(const QString& codigo) {
    const QString c = codigo.trimmed();
    return c == QLatin1String("01") || c == QLatin1String("02") || c == QLatin1String("03");
}

contrib::TCodCont CodigoContribuicao(const QString& cst, bool naoCumulativo) {
    if (cst == QLatin1String("02"))
        return naoCumulativo ? contrib::TCodCont::ccNaoAcumAliqDiferenciada : contrib::TCodCont::ccAcumAliqDiferenciada;
    if (cst == QLatin1String("03"))
        return naoCumulativo ? contrib::TCodCont::ccNaoAcumAliqUnidProduto : contrib::TCodCont::ccAcumAliqUnidProduto;
    return naoCumulativo ? contrib::TCodCont::ccNaoAcumAliqBasica : contrib::TCodCont::ccAcumAliqBasica;
}

void TApuracaoContribuicao::SomaReceita(const QString& cst, const TTributoLinha& t, double receita,
                                        const QString& natureza) {
    if (CodigoTributado(cst)) {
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

void TApuracaoContribuicao::SomaCredito(contrib::TNatBcCred natureza, double base) {
    auto it = std::find_if(Creditos.begin(), Creditos.end(), [&](const TCredito& c) { return c.Natureza == natureza; });
    if (it == Creditos.end())
        it = Creditos.insert(Creditos.end(), TCredito{natureza, 0});
    it->Base = Soma(it->Base, base);
}

} // namespace pis_cofins
