#pragma once

#include "platform/consulta.h"
#include "platform/errors.h"
#include "platform/strings.h"
#include "platform/transacao.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <utility>
#include <vector>

class QTimer;

namespace app {

// A failure reported by the database or its driver; carries the driver's text.
class EDatabaseError : public platform::Exception {
public:
    using Exception::Exception;
};

// The data module's database connection: set up by named parameters
// ("DriverID", "Server", "Database", "User_Name", "Password", "Port",
// "Protocol", ...), opened, closed and reconfigured at run time, and the
// statements every part of the program runs on it.
//
// "DriverID" "FB" opens Firebird through QIBASE: "Server" (and "Port") when a
// server is named, the database file alone for the embedded engine. "MySQL"
// opens MySQL/MariaDB through QMYSQL. Every statement binds its values.
//
// Statements commit on their own, unless a transaction is open
// (StartTransaction, or a platform::TTransacao scope on the connection): then
// they wait for Commit, and Rollback or the scope's end undoes them.
class TConexao : public platform::TBancoTransacional {
public:
    explicit TConexao(QString connectionName);
    ~TConexao() override;
    TConexao(const TConexao&) = delete;
    TConexao& operator=(const TConexao&) = delete;

    // Parameters, kept in the order they were set; names ignore letter case.
    void ClearParams();
    void SetParam(const QString& name, const QString& value);
    QString Param(const QString& name) const;
    const std::vector<std::pair<QString, QString>>& Params() const { return m_params; }

    // Opens with the parameters; throws EDatabaseError with the driver's text.
    void Open();
    // The seconds a statement may wait for the server from the next Open on
    // (0: the program's own limit, ten minutes): MySQL's read and write
    // limits, and on a Firebird server the watch of platform/vigia.h (the
    // embedded engine has no network to wait for). Tests shorten it; the
    // program never sets it.
    void DefineLimiteResposta(int segundos) { m_limiteResposta = segundos; }
    void Close();
    bool Connected() const;
    QString connectionName() const { return m_name; }
    QSqlDatabase database() const; // invalid while closed

    // True when the open connection is Firebird (QIBASE).
    bool isFirebird() const;

    // True when the connection is open and the server still answers a
    // trivial statement (a server may drop it while it looks open).
    bool Responde() const;
    // Before a command: when the connection does not answer (dropped by the
    // server, or lost before), opens it again with the same parameters.
    // Returns true when it opened it again; throws EDatabaseError when that
    // fails. Nothing is done without parameters.
    bool Restabelece();

    // Runs an insert, update, delete or DDL statement with values bound in
    // the order in which its parameters appear; returns the rows affected.
    int ExecSQL(const QString& sql, const QVariantList& values = {});
    // The first column of the first row, or an invalid QVariant without rows.
    QVariant ExecSQLScalar(const QString& sql, const QVariantList& values = {});
    // Prepares and runs a query with named parameters (":NAME" -> value);
    // the result is positioned before the first row.
    QSqlQuery OpenQuery(const QString& sql, const QVariantMap& params = {});

    // Begins a transaction on the open connection (one at a time); queries
    // prepared afterwards run inside it. Throws EDatabaseError.
    void StartTransaction() override;
    // Commits the open transaction (nothing to do without one: each statement
    // was committed on its own). A failed commit rolls back and throws.
    void Commit() override;
    // Undoes the open transaction; nothing without one.
    void Rollback() override;
    bool InTransaction() const { return m_transacao; }

    // Prepares `q` on this connection; throws on a preparation error.
    void Prepare(QSqlQuery& q, const QString& sql);

private:
    QSqlQuery executa(const QString& sql, const platform::TValoresSql& valores, bool somenteAvante);
    int limiteResposta() const;

    QString m_name;
    std::vector<std::pair<QString, QString>> m_params;
    bool m_added = false;
    bool m_transacao = false;
    int m_limiteResposta = 0;
    std::unique_ptr<QTimer> m_pulso; // MySQL: keeps the open connection in use
};

// Runs a prepared query, throwing EDatabaseError with the driver's text.
void ExecOrThrow(QSqlQuery& q);

using platform::TextoDoCampo;

} // namespace app
