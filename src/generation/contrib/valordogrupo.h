#pragma once

// A group row's column written only when its value changes: the items of a
// group repeat the values the group's key already gives, and a column set
// again to the value it holds (same type, same text, same bits) is left as
// it is. Never for the table's key column.

#include "platform/worktable.h"

#include <QString>
#include <QVariant>

#include <cstring>

namespace pis_cofins {

inline void PoeSeMudou(platform::TWorkTable& t, int linha, int coluna, const QString& valor) {
    const QVariant& atual = t.Value(linha, coluna);
    if (atual.typeId() == QMetaType::QString) {
        const QString& texto = *static_cast<const QString*>(atual.constData());
        if (texto.isNull() == valor.isNull() && texto == valor)
            return;
    }
    t.SetValue(linha, coluna, valor);
}

inline void PoeSeMudou(platform::TWorkTable& t, int linha, int coluna, int valor) {
    const QVariant& atual = t.Value(linha, coluna);
    if (atual.typeId() == QMetaType::Int && *static_cast<const int*>(atual.constData()) == valor)
        return;
    t.SetValue(linha, coluna, valor);
}

inline void PoeSeMudou(platform::TWorkTable& t, int linha, int coluna, double valor) {
    const QVariant& atual = t.Value(linha, coluna);
    if (atual.typeId() == QMetaType::Double && std::memcmp(atual.constData(), &valor, sizeof valor) == 0)
        return;
    t.SetValue(linha, coluna, valor);
}

} // namespace pis_cofins
