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

namespace detalhe {

// A text of ASCII characters and a table's code compared, letters in any case.
inline bool MesmoCodigoAscii(const char* codigo, const char16_t* d, qsizetype n) {
    const auto minuscula = [](char16_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<char16_t>(c + 32) : c; };
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = static_cast<unsigned char>(codigo[k]);
        if (c == 0 || minuscula(c) != minuscula(d[k]))
            return false;
    }
    return codigo[n] == 0;
}

inline bool SoAscii(const QString& s) {
    const char16_t* d = QStringView(s).utf16();
    for (qsizetype k = 0, n = s.size(); k < n; ++k)
        if (d[k] >= 0x80)
            return false;
    return true;
}

} // namespace detalhe

// A code of ASCII characters is read from the last pair back, so that the
// first match is the last one; a code with any character beyond ASCII, whose
// case Qt folds as Unicode does, is compared with every pair.
template <typename E> E StrToEnumerado(bool& ok, const QString& s, std::span<const TCodigoMembro<E>> tabela) {
    if (detalhe::SoAscii(s)) {
        for (auto par = tabela.rbegin(); par != tabela.rend(); ++par) {
            if (detalhe::MesmoCodigoAscii(par->codigo, QStringView(s).utf16(), s.size())) {
                ok = true;
                return par->membro;
            }
        }
        ok = false;
        return tabela.empty() ? E{} : tabela.front().membro;
    }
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
