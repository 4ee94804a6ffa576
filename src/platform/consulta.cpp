#include "consulta.h"

namespace platform {

bool PreparaEExecuta(QSqlQuery& q, const QSqlDatabase& db, const QString& sql, const TValoresSql& valores,
                     QSqlError& erro, bool somenteAvante) {
    QSqlQuery consulta(db);
    consulta.setForwardOnly(somenteAvante);
    if (!consulta.prepare(sql)) {
        erro = consulta.lastError();
        return false;
    }
    for (int i = 0; i < valores.PorPosicao.size(); ++i)
        consulta.bindValue(i, valores.PorPosicao.at(i));
    for (auto it = valores.PorNome.cbegin(); it != valores.PorNome.cend(); ++it)
        consulta.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(), it.value());
    if (!consulta.exec()) {
        erro = consulta.lastError();
        return false;
    }
    q = std::move(consulta);
    return true;
}

} // namespace platform
