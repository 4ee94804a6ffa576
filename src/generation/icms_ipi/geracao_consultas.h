#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>

namespace icms_ipi {

// Prepares and runs a forward-only query with its values bound by name
// (":NAME" -> value); `primeiraLinha` moves to the first row. A database
// error raises platform::Exception with the driver's text.
QSqlQuery AbreConsulta(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {},
                       bool primeiraLinha = false);

} // namespace icms_ipi
