/*
 * Carries a database from nothing to a full set of tables. CriaBancoFirebird makes an empty
 * Firebird file through the client API, since a Qt connection needs an existing database to open.
 * ScriptCriacao then reads the engine's script from the Qt resources, and ExecutaScript splits it
 * with SeparaComandos and runs the statements in script order on a connection the caller has
 * opened. Failures leave as EDatabaseError.
 */
#include "dbscripts.h"

#include "conexao.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <ibase.h>

namespace app {

QString ScriptCriacao(Motor motor) {
    QFile f(motor == Motor::Firebird ? QStringLiteral(":/db/firebird.sql") : QStringLiteral(":/db/mysql.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Script de criação do banco não encontrado: %1").arg(f.fileName()));
    return QString::fromUtf8(f.readAll());
}

QStringList SeparaComandos(const QString& script) {
    QStringList out;
    QString current;
    for (QString line : script.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString t = line.trimmed();
        // Blank lines are dropped only between statements; inside one they stay, as they may
        // belong to a text literal.
        if (t.startsWith(QLatin1String("--")) || (t.isEmpty() && current.isEmpty()))
            continue;
        // Only a ";" that ends the trimmed line closes a statement: "a; b;" on one line stays a
        // single statement, "a; b".
        if (t.endsWith(QLatin1Char(';'))) {
            current += line.left(line.lastIndexOf(QLatin1Char(';')));
            if (!current.trimmed().isEmpty())
                out << current.trimmed();
            current.clear();
        } else {
            current += line + QLatin1Char('\n');
        }
    }
    // The last statement may lack its ";".
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

void ExecutaScript(QSqlDatabase db, const QString& script) {
    // Stops at the first failure; no transaction is opened here, so undoing earlier statements is
    // up to the caller.
    for (const QString& stmt : SeparaComandos(script)) {
        QSqlQuery q(db);
        if (!q.exec(stmt))
            throw EDatabaseError(QStringLiteral("%1\n%2").arg(q.lastError().text(), stmt.left(200)));
    }
}

void CriaBancoFirebird(const QString& path, const QString& user, const QString& password) {
    // Doubles each apostrophe, so O'Neil becomes O''Neil and does not end the SQL literal early.
    auto quoted = [](QString s) { return s.replace(QLatin1Char('\''), QLatin1String("''")); };
    const QByteArray sql = QStringLiteral("CREATE DATABASE '%1' USER '%2' PASSWORD '%3' PAGE_SIZE 8192 "
                                          "DEFAULT CHARACTER SET WIN1252")
                               .arg(quoted(path), quoted(user), quoted(password))
                               .toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // Both handles start at 0 because CREATE DATABASE needs no attachment; on success it leaves db
    // attached to the new database.
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), SQL_DIALECT_V6, nullptr)) {
        QString msg;
        char buf[512];
        const ISC_STATUS* p = status;
        // Each call writes one message and advances p through the status vector, until it returns
        // 0.
        while (fb_interpret(buf, sizeof buf, &p)) {
            if (!msg.isEmpty())
                msg += QLatin1Char('\n');
            msg += QString::fromLocal8Bit(buf);
        }
        throw EDatabaseError(QStringLiteral("Não foi possível criar o banco de dados %1: %2").arg(path, msg));
    }
    isc_detach_database(status, &db);
}

} // namespace app
