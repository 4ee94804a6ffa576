#include "geracao_consultas.h"

#include "platform/errors.h"

#include <QSqlError>

namespace icms_ipi {

QSqlQuery AbreConsulta(const QSqlDatabase& db, const QString& sql, const QVariantMap& params, bool primeiraLinha) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw platform::Exception(q.lastError().text());
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bindValue(it.key(), it.value());
    if (!q.exec())
        throw platform::Exception(q.lastError().text());
    if (primeiraLinha)
        q.next();
    return q;
}

} // namespace icms_ipi
