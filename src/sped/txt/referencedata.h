#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace sped {

// Reference tables of the validators, read once from the program's resources.
struct FaixaCEP {
    int inicio;
    int fim;
};

// Seven-digit IBGE codes of every municipality.
const QSet<int>& MunicipiosIBGE();
// Postal-code ranges (inclusive, 8 digits as numbers) per state.
const QHash<QString, QList<FaixaCEP>>& FaixasCEP();

} // namespace sped
