/*
 * Decides what counts as a receipt and at which rates, as functions that keep no state between
 * calls beyond constant code sets built on first use. ReceitaDaNFSe reads an NFS-e's figures and
 * asks ExportacaoDeServicos for its export flag. For NF-e items, ItemSemReceita joins the
 * document's purpose with the two CFOP lists. The remaining functions map a tax code or a regime
 * to its treatment.
 */
#include "receitas.h"

#include "nfe/nfe_model.h"
#include "nfse/nfse_model.h"
#include "platform/funcoes.h"

#include <QSet>

namespace pis_cofins {

TReceitaNFSe ReceitaDaNFSe(const nfse::TNFSe& n) {
    const nfse::TValores& v = n.Servico.Valores;
    TReceitaNFSe r;
    r.Servicos = v.ValorServicos;
    r.DescontoIncondicionado = v.DescontoIncondicionado;
    // Rounded to cents because a difference of doubles can carry a binary residue: 0.30 - 0.10 is
    // not exactly 0.20.
    r.Base = platform::RoundABNT(r.Servicos - r.DescontoIncondicionado, 2);
    r.PisRetido = v.ValorPis;
    r.CofinsRetido = v.ValorCofins;
    r.Exportacao = ExportacaoDeServicos(n);
    return r;
}

bool ExportacaoDeServicos(const nfse::TNFSe& n) {
    if (n.Servico.ExigibilidadeISS == nfse::TnfseExigibilidadeISS::exiExportacao)
        return true;
    const nfse::TEndereco& e = n.Tomador.Endereco;
    // A country code of zero or less does not make the taker foreign; of the positive codes only
    // 1058 counts as domestic. The UF must be exactly "EX".
    return e.UF == QLatin1String("EX") || (e.CodigoPais > 0 && e.CodigoPais != 1058);
}

bool CfopDevolucaoSemReceita(const QString& cfop) {
    // Built once, on the first call, by the lambda invoked at the end of its own definition.
    static const QSet<QString> codigos = [] {
        QSet<QString> s;
        const auto faixa = [&](int de, int ate) {
            for (int c = de; c <= ate; ++c) {
                s.insert(QString::number(c));
                // 5201 also enters as 6201, so the lists below name only the codes starting with
                // 5.
                s.insert(QString::number(c + 1000)); // the same in another state
            }
        };
        for (const int c : {5201, 5202, 5503, 5553, 5555, 5556, 5918, 5919})
            faixa(c, c);
        // Both ends are included: this adds 5205 to 5210 and 6205 to 6210.
        faixa(5205, 5210);
        faixa(5410, 5413);
        faixa(5660, 5662);
        // Inserted directly, since faixa would also add codes starting with 8.
        for (const int c : {7201, 7202, 7210, 7211, 7553, 7556})
            s.insert(QString::number(c));
        return s;
    }();
    return codigos.contains(cfop.trimmed());
}

bool CfopExcluido(const QString& cfop) {
    static const QSet<QString> excluidos{
        QStringLiteral("1202"), QStringLiteral("2202"), QStringLiteral("2201"), QStringLiteral("1411"),
        QStringLiteral("2411"), QStringLiteral("6949"), QStringLiteral("5949"), QStringLiteral("6915"),
        QStringLiteral("5915"), QStringLiteral("5916"), QStringLiteral("6916"), QStringLiteral("1916"),
        QStringLiteral("2916"), QStringLiteral("5904"), QStringLiteral("6904"), QStringLiteral("6909"),
        QStringLiteral("5909"), QStringLiteral("6151"), QStringLiteral("5161"), QStringLiteral("1904"),
        QStringLiteral("5152"), QStringLiteral("6152"), QStringLiteral("1949"), QStringLiteral("5920"),
        QStringLiteral("5921")};
    return excluidos.contains(cfop.trimmed()) || CfopDeCupomFiscal(cfop);
}

bool CfopDeCupomFiscal(const QString& cfop) {
    const QString c = cfop.trimmed();
    return c == QLatin1String("5929") || c == QLatin1String("6929");
}

bool ItemSemReceita(const nfe::TNFe& NFe, const QString& cfop) {
    // The purpose is a property of the document, so a return excludes its items whatever their
    // CFOP.
    return NFe.Ide.finNFe == nfe::TpcnFinalidadeNFe::fnDevolucao || CfopExcluido(cfop) || CfopDevolucaoSemReceita(cfop);
}

bool CodigoSemBase(const QString& codigo) {
    // Codes are compared as two-digit text after trimming, so "4" does not match "04". "05" and
    // "49" are here but not in CodigoSemIncidencia.
    static const QSet<QString> codigos{QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("06"),
                                       QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("09"),
                                       QStringLiteral("49")};
    return codigos.contains(codigo.trimmed());
}

bool CodigoSemIncidencia(const QString& codigo) {
    static const QSet<QString> codigos{QStringLiteral("04"), QStringLiteral("06"), QStringLiteral("07"),
                                       QStringLiteral("08"), QStringLiteral("09")};
    return codigos.contains(codigo.trimmed());
}

TAliquotasRegime AliquotasDoRegime(int tributacao) {
    // Any value other than 1, zero included, gets the cumulative rates.
    if (tributacao == 1)
        return {1.65, 7.6, true};
    return {0.65, 3.0, false};
}

TCodigosReceita CodigosReceita(bool naoCumulativo) {
    // The order follows the struct's fields, Pis before Cofins; swapping them would still compile.
    if (naoCumulativo)
        return {QStringLiteral("691201"), QStringLiteral("585601")};
    return {QStringLiteral("810902"), QStringLiteral("217201")};
}

} // namespace pis_cofins
