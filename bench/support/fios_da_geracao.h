#pragma once

// The threads a generation's walk over the month's rows takes on the cores
// this process may run on: the walk's own and the read-ahead's, as
// geracao::TLinhasAdiante decides them.

#include "generation/comum/leituraadiante.h"

#include <QList>
#include <QSqlQuery>
#include <QVariant>

namespace benchsupport {

inline int FiosDaGeracao() {
    QSqlQuery nenhuma; // no row is fetched: the threads start, and stop unused
    const geracao::TLinhasAdiante leitura(nenhuma, 0, [](const QList<QVariant>&) { return false; });
    return 1 + leitura.Trabalhadores();
}

} // namespace benchsupport
