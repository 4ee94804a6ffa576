#pragma once

// The code-table rule of the coded fields of both document models. Every
// table is an ordered array of (code, member) pairs and every conversion
// follows one rule:
// - code to member: the code is compared with every pair ignoring letter case
//   and without trimming; the last matching pair wins; when none matches, ok
//   is false and the result is the member of the first pair;
// - member to code: the code of the last pair that holds the member, or the
//   empty text when none does.
// The conversions never raise.

#include <QString>
#include <span>

namespace platform {

template <typename E> struct TCodigoMembro {
    const char* codigo;
    E membro;
};

template <typename E> E StrToEnumerado(bool& ok, const QString& s, std::span<const TCodigoMembro<E>> tabela) {
    ok = false;
    E resultado{};
    for (const auto& par : tabela) {
        if (s.compare(QLatin1String(par.codigo), Qt::CaseInsensitive) == 0) {
            resultado = par.membro;
            ok = true;
        }
    }
    if (!ok && !tabela.empty())
        resultado = tabela.front().membro;
    return resultado;
}

template <typename E> QString EnumeradoToStr(E t, std::span<const TCodigoMembro<E>> tabela) {
    const char* codigo = "";
    for (const auto& par : tabela) {
        if (par.membro == t)
            codigo = par.codigo;
    }
    return QString::fromLatin1(codigo);
}

} // namespace platform
