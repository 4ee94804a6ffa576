#include "consulta.h"
#include "vigia.h"

namespace platform {

bool ConexaoPerdida(const QSqlError& erro) {
    bool numero = false;
    switch (erro.nativeErrorCode().trimmed().toInt(&numero)) {
    case 2006: // MySQL client: the server has gone away (the connection was lost before)
    case 2013: // lost during the statement (its read or write time limit passed)
    case 2055: // lost, with the system's error
    case 4031: // the server ended the idle session
    case 1927: // the session was killed (KILL of its connection)
    case 1053: // the server is shutting down
        return true;
    default:
        break;
    }
    // Firebird reports these under SQLCODE -902, which also covers faults of
    // the database file itself: the engine's own text tells them apart.
    const QString texto = erro.databaseText();
    for (const char* perda :
         {"connection shutdown", "connection lost to database", "Error reading data from the connection",
          "Error writing data to the connection", "Unable to complete network request"})
        if (texto.contains(QLatin1String(perda), Qt::CaseInsensitive))
            return true;
    return false;
}

bool PreparaEExecuta(QSqlQuery& q, const QSqlDatabase& db, const QString& sql, const TValoresSql& valores,
                     QSqlError& erro, bool somenteAvante) {
    QSqlQuery consulta(db);
    consulta.setForwardOnly(somenteAvante);
    if (!Prepara(consulta, sql)) {
        erro = consulta.lastError();
        return false;
    }
    for (int i = 0; i < valores.PorPosicao.size(); ++i)
        consulta.bindValue(i, valores.PorPosicao.at(i));
    for (auto it = valores.PorNome.cbegin(); it != valores.PorNome.cend(); ++it)
        consulta.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(), it.value());
    if (!Executa(consulta)) {
        erro = consulta.lastError();
        return false;
    }
    q = std::move(consulta);
    return true;
}

bool Prepara(QSqlQuery& q, const QString& sql) {
    const TChamadaVigiada vigia(q);
    return q.prepare(sql);
}

bool Executa(QSqlQuery& q) {
    const TChamadaVigiada vigia(q);
    return q.exec();
}

int LinhasAfetadas(const QSqlQuery& q) {
    const TChamadaVigiada vigia(q);
    return q.numRowsAffected();
}

bool ProximaLinha(QSqlQuery& q) {
    const TChamadaVigiada vigia(q);
    const bool erroAntes = q.lastError().type() != QSqlError::NoError;
    if (q.next()) {
        // QIBASE reads a row's blobs as it moves to the row: a blob whose
        // read fails (its connection lost midway, say) leaves the row with
        // the column null and the error in lastError(), and next() true.
        if (!erroAntes && q.lastError().type() != QSqlError::NoError)
            throw EErroSql(q.lastError());
        return true;
    }
    const QSqlError erro = q.lastError();
    if (erro.type() != QSqlError::NoError)
        throw EErroSql(erro);
    if (LimiteVigiado(q.driver()) > 0)
        q.clear();
    return false;
}

QSqlQuery AbreConsulta(const QSqlDatabase& db, const QString& sql, const QVariantMap& params, bool primeiraLinha) {
    QSqlQuery q = PreparaEExecuta(db, sql, {{}, params}, true, [](const QSqlError& erro) { return EErroSql(erro); });
    if (primeiraLinha)
        ProximaLinha(q);
    return q;
}

bool TemColuna(const QSqlDatabase& db, const QString& tabela, const QString& coluna) {
    const bool firebird = db.driverName() == QLatin1String("QIBASE");
    const QString sql = firebird
                            ? QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                                             ":TABELA AND RDB$FIELD_NAME = :COLUNA")
                            : QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                             "DATABASE() AND TABLE_NAME = :TABELA AND COLUMN_NAME = :COLUNA");
    QSqlQuery q = AbreConsulta(db, sql,
                               {{QStringLiteral(":TABELA"), firebird ? tabela.toUpper() : tabela},
                                {QStringLiteral(":COLUNA"), firebird ? coluna.toUpper() : coluna}},
                               true);
    const bool tem = q.isValid() && q.value(0).toInt() > 0;
    TerminaVigiado(q);
    return tem;
}

QString PadraoQueContem(const QString& texto) {
    QString padrao = texto;
    padrao.replace(QLatin1Char('!'), QLatin1String("!!"));
    padrao.replace(QLatin1Char('%'), QLatin1String("!%"));
    padrao.replace(QLatin1Char('_'), QLatin1String("!_"));
    return QLatin1Char('%') + padrao + QLatin1Char('%');
}

bool EhConexaoPerdida(const std::exception& e) {
    const auto* sql = dynamic_cast<const EErroSql*>(&e);
    return sql && sql->ConexaoPerdida();
}

} // namespace platform
