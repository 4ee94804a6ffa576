/*
 * Groups the stores that share one CNPJ root into the company whose EFD-Contribuições is
 * generated, and picks the store whose data the declaration carries. EmpresaDaLoja builds that
 * grouping from the chosen store and the active ones; the two message functions then work on its
 * result, one wording the notice of a missing head office, the other comparing the stores'
 * settings, since they all share one block M. Nothing is kept between calls.
 */
#include "empresa.h"

#include "registers/empresa.h"

#include <QStringList>
#include <algorithm>
#include <functional>

namespace pis_cofins {

// The first eight characters, upper-cased so that roots with letters compare equal in either case.
// It expects a CNPJ without punctuation: "12345678000195" gives "12345678".
QString RaizCnpj(const QString& cnpj) {
    return cnpj.trimmed().left(8).toUpper();
}

// Characters 9 to 12 are the establishment's number: "12345678000195" has "0001" there,
// "12345678000276" has "0002".
bool CnpjDeMatriz(const QString& cnpj) {
    return cnpj.trimmed().mid(8, 4) == QLatin1String("0001");
}

// The code is padded with zeros to three digits, so store 7 reads "loja 007".
QString IdentificaLoja(const TLojaGeracaoPisCofins& loja) {
    return QStringLiteral("loja %1 (CNPJ %2)").arg(loja.COD_LOJA, 3, 10, QLatin1Char('0')).arg(loja.CNPJ_COMPLETO);
}

// The chosen store goes in first, from `atual`, so the result has at least one store even when
// `ativas` is empty or lacks it.
TEmpresaPisCofins EmpresaDaLoja(const TLojaGeracaoPisCofins& atual, const std::vector<TLojaGeracaoPisCofins>& ativas) {
    TEmpresaPisCofins e;
    e.Raiz = RaizCnpj(atual.CNPJ_COMPLETO);
    e.Lojas.push_back(atual);
    for (const TLojaGeracaoPisCofins& l : ativas) {
        // Already added above; a second copy would list the store twice.
        if (l.COD_LOJA == atual.COD_LOJA)
            continue;
        if (RaizCnpj(l.CNPJ_COMPLETO) != e.Raiz) {
            e.VariasEmpresas = true;
            continue;
        }
        e.Lojas.push_back(l);
    }
    // CNPJ order, then store code, whatever order `ativas` came in. The sort moves the chosen
    // store, so its index is looked up again below.
    std::stable_sort(e.Lojas.begin(), e.Lojas.end(), [](const auto& a, const auto& b) {
        return std::pair(a.CNPJ_COMPLETO.toUpper(), a.COD_LOJA) < std::pair(b.CNPJ_COMPLETO.toUpper(), b.COD_LOJA);
    });
    int doAtual = 0;
    e.Declarante = -1;
    for (std::size_t i = 0; i < e.Lojas.size(); ++i) {
        if (e.Lojas[i].COD_LOJA == atual.COD_LOJA)
            doAtual = static_cast<int>(i);
        if (e.Declarante < 0 && CnpjDeMatriz(e.Lojas[i].CNPJ_COMPLETO))
            e.Declarante = static_cast<int>(i);
    }
    // without the back office's stores nothing says the head office is missing
    e.SemMatriz = e.Declarante < 0 && !ativas.empty();
    // Must follow SemMatriz, which reads the -1 that this fallback to the chosen store overwrites.
    if (e.Declarante < 0)
        e.Declarante = doAtual;
    return e;
}

QString AvisoSemMatriz(const TEmpresaPisCofins& empresa) {
    return QStringLiteral("Atenção! A matriz da empresa (CNPJ %1/0001) não está entre as lojas ativas do Quorix "
                          "Retaguarda: o registro 0000 leva os dados da %2, a loja escolhida. A EFD-Contribuições "
                          "é entregue pela matriz: cadastre-a no Retaguarda, ou confira os dados do registro 0000, "
                          "antes de transmitir o arquivo.")
        .arg(empresa.Raiz, IdentificaLoja(empresa.DaDeclaracao()));
}

// Empty when the stores agree, as a single store always does. `Lojas` must not be empty, as its
// first store is the reference for each setting.
QString DivergenciasDaEmpresa(const TEmpresaPisCofins& empresa) {
    using L = TLojaGeracaoPisCofins;
    const struct {
        const char* nome;
        std::function<QString(const L&)> valor;
    } ajustes[] = {
        {"tipo de tributação (regime cumulativo ou não cumulativo)",
         [](const L& l) {
             // A code without a name is shown by its number, so two different unnamed codes still
             // count as a difference.
             const QString nome = registers::NomeTributacao(l.TRIBUTACAO_COMPLETO);
             return nome.isEmpty() ? QString::number(l.TRIBUTACAO_COMPLETO) : nome;
         }},
        {"código da conta contábil", [](const L& l) { return l.CODCONTA_CONTABIL_COMPLETO.trimmed(); }},
        {"código da receita do registro M205", [](const L& l) { return l.CODIGO_RECEITA_REGISTRO_M205.trimmed(); }},
        {"código da receita do registro M605", [](const L& l) { return l.CODIGO_RECEITA_REGISTRO_M605.trimmed(); }},
        {"natureza da receita do registro M410",
         [](const L& l) { return l.CODIGO_NATUREZA_RECEITA_REGISTRO_M410.trimmed(); }},
        {"natureza da receita do registro M810",
         [](const L& l) { return l.CODIGO_NATUREZA_RECEITA_REGISTRO_M810.trimmed(); }},
    };
    QStringList diferencas;
    for (const auto& a : ajustes) {
        const QString primeiro = a.valor(empresa.Lojas.front());
        const bool iguais =
            std::all_of(empresa.Lojas.begin(), empresa.Lojas.end(), [&](const L& l) { return a.valor(l) == primeiro; });
        if (iguais)
            continue;
        // Once one store differs, the value of every store is listed, including those equal to the
        // first, so the user sees which to change.
        QStringList porLoja;
        for (const L& l : empresa.Lojas) {
            const QString v = a.valor(l);
            porLoja << QStringLiteral("%1: %2").arg(IdentificaLoja(l), v.isEmpty() ? QStringLiteral("em branco")
                                                                                   : QStringLiteral("\"%1\"").arg(v));
        }
        diferencas << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(a.nome), porLoja.join(QStringLiteral("; ")));
    }
    if (diferencas.isEmpty())
        return {};
    return QStringLiteral("As lojas da empresa (CNPJ %1) entram num só arquivo da EFD-Contribuições, com uma só "
                          "apuração no bloco M, mas diferem em \"Configurar Empresa\" no %2. Deixe a configuração "
                          "igual em todas as lojas e gere o arquivo novamente.")
        .arg(empresa.Raiz, diferencas.join(QStringLiteral(", e no ")));
}

} // namespace pis_cofins
