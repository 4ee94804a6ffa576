#include "consultas.h"

#include "platform/errors.h"

#include <QSqlError>

namespace registers {

namespace {

template <typename Liga> QSqlQuery abre(const QSqlDatabase& db, const QString& sql, Liga liga) {
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw platform::Exception(q.lastError().text());
    liga(q);
    if (!q.exec())
        throw platform::Exception(q.lastError().text());
    return q;
}

} // namespace

QSqlQuery Abre(const QSqlDatabase& db, const QString& sql, const QVariantList& valores) {
    return abre(db, sql, [&](QSqlQuery& q) {
        for (int i = 0; i < valores.size(); ++i)
            q.bindValue(i, valores.at(i));
    });
}

QSqlQuery Abre(const QSqlDatabase& db, const QString& sql, const QVariantMap& valores) {
    return abre(db, sql, [&](QSqlQuery& q) {
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            q.bindValue(QLatin1Char(':') + it.key(), it.value());
    });
}

int Executa(const QSqlDatabase& db, const QString& sql, const QVariantList& valores) {
    return Abre(db, sql, valores).numRowsAffected();
}

} // namespace registers
