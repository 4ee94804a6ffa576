#pragma once

#include <QString>

namespace sped {

// True when `ie` (only digits, or "P" and digits for the São Paulo rural
// producer) follows the format and check digits of the state `uf`.
bool InscricaoEstadualValida(const QString& ie, const QString& uf);

} // namespace sped
