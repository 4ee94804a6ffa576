#pragma once

#include <QDate>
#include <utility>

namespace app {

// The previous calendar month of `hoje`: its first and last day.
inline std::pair<QDate, QDate> MesAnterior(const QDate& hoje) {
    const QDate inicio = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
    return {inicio, inicio.addMonths(1).addDays(-1)};
}

} // namespace app
