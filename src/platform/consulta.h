#pragma once

// The one way the program prepares, binds and runs a statement. Each layer
// wraps it with its own error: the generations and imports raise the driver's
// text, the registers their Portuguese reasons, the data module's connection
// its database error.

#include "errors.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <exception>

namespace platform {

// True when the driver's error says that the connection to the server is
// gone: the server or the network stopped answering within the connection's
// time limits (on Firebird the watch of platform/vigia.h), the server ended
// the session, was killed (MariaDB's KILL) or is shutting down, or
// (Firebird) another attachment deleted it from MON$ATTACHMENTS. Every later
// statement on that
// connection fails the same way; nothing of the failed one can be counted
// on as done or undone.
bool ConexaoPerdida(const QSqlError& erro);

// A statement the database refused or could not run, with the driver's text;
// tells a lost connection apart.
class EErroSql : public Exception {
public:
    explicit EErroSql(const QSqlError& erro) : Exception(erro.text()), m_perdida(platform::ConexaoPerdida(erro)) {}
    bool ConexaoPerdida() const { return m_perdida; }

private:
    bool m_perdida;
};

// The values of a statement: by position, in the order its parameters
// appear, or by name (":NOME", or "NOME" without the colon; a name may appear
// more than once in the statement).
struct TValoresSql {
    QVariantList PorPosicao;
    QVariantMap PorNome;
};

// Prepares `sql` on a new query of `db` (forward-only when `somenteAvante`),
// binds `valores` and runs it; the result is positioned before the first
// row. Returns false, with the driver's error in `erro` and `q` left as it
// is, when the statement cannot be prepared or run.
bool PreparaEExecuta(QSqlQuery& q, const QSqlDatabase& db, const QString& sql, const TValoresSql& valores,
                     QSqlError& erro, bool somenteAvante = false);

// Prepares and runs `q` under the time limit of its connection (a watched
// Firebird attachment, platform/vigia.h); false with the driver's error in
// q.lastError().
bool Prepara(QSqlQuery& q, const QString& sql);
bool Executa(QSqlQuery& q);
// The rows the statement run last on `q` changed (on Firebird asked of the
// server, under the limit).
int LinhasAfetadas(const QSqlQuery& q);

// Moves to the next row: true on a row, false past the last one. On
// Firebird the rows come from the server as they are read: a fetch that
// fails midway (a lost connection, say), also in the read of a row's blob,
// raises EErroSql, never ends the rows early nor gives a row without its
// blob. On a watched attachment the end of the rows also ends the
// statement's own transaction under the limit (`q` is then cleared), which
// the driver would otherwise do when `q` goes away.
bool ProximaLinha(QSqlQuery& q);

// The same, throwing what `falha` makes of the driver's error.
template <typename Falha>
QSqlQuery PreparaEExecuta(const QSqlDatabase& db, const QString& sql, const TValoresSql& valores, bool somenteAvante,
                          Falha&& falha) {
    QSqlQuery q(db);
    QSqlError erro;
    if (!PreparaEExecuta(q, db, sql, valores, erro, somenteAvante))
        throw falha(erro);
    return q;
}

// Prepares and runs a forward-only query with its values bound by name
// (":NAME" -> value); `primeiraLinha` moves to the first row. A database
// error raises EErroSql with the driver's text.
QSqlQuery AbreConsulta(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {},
                       bool primeiraLinha = false);

// Whether the catalogue of the connection's database holds the column
// `coluna` of `tabela` (Firebird keeps both names in capitals).
bool TemColuna(const QSqlDatabase& db, const QString& tabela, const QString& coluna);

// The LIKE pattern, escape character "!", of `texto` anywhere in a column:
// its own "%", "_" and "!" match only themselves.
QString PadraoQueContem(const QString& texto);

// True when the failure is a lost connection to the database server
// (EErroSql::ConexaoPerdida). A handler that turns failures into a
// document's message lets such a one go on (throw;): it is no document's.
bool EhConexaoPerdida(const std::exception& e);

} // namespace platform
