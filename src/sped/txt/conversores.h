#pragma once

// The by-position reading both SPED files' text-to-member converters share.

#include <QString>
#include <optional>

namespace sped {

// The text read as a decimal integer, when it is one.
inline std::optional<int> LerInteiro(const QString& AValue) {
    bool ok = false;
    const int n = AValue.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return n;
}

// The member at position n of a type with `Count` members; the first member
// when the text is no number or its number lies outside the type.
template <typename E, int Count> E PorPosicao(const QString& AValue) {
    const std::optional<int> n = LerInteiro(AValue);
    if (!n || *n < 0 || *n >= Count)
        return static_cast<E>(0);
    return static_cast<E>(*n);
}

} // namespace sped
