#pragma once

// Statements of the register classes on the connection they are given; a
// database error raises platform::Exception with the driver's text.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace registers {

// Runs an insert, update or delete with its values bound in the order its
// parameters appear; returns the rows affected.
int Executa(const QSqlDatabase& db, const QString& sql, const QVariantList& valores = {});
// Prepares and runs a query with its values bound in order; positioned
// before the first row.
QSqlQuery Abre(const QSqlDatabase& db, const QString& sql, const QVariantList& valores = {});
// The same with values bound by name (":NAME" -> value); a name may appear
// more than once in the statement.
QSqlQuery Abre(const QSqlDatabase& db, const QString& sql, const QVariantMap& valores);

// A search text as a prefix pattern for LIKE: the text followed by "%".
inline QString Prefixo(const QString& texto) {
    return texto + QLatin1Char('%');
}

} // namespace registers
