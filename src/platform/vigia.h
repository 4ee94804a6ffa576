#pragma once

// The time limit of a Firebird server attachment. The Firebird client waits
// for the server's answer with no limit of its own: a station whose network
// is cut would wait for ever inside a statement. Each call that may wait for
// the server (prepare, execute, fetch, transaction, close) runs under a
// TChamadaVigiada; when one of them lasts longer than the attachment's limit,
// a thread of the program closes the attachment's side of the connection
// (fb_cancel_operation with fb_cancel_abort). The waiting call then fails
// with "Error reading data from the connection", and every later call on the
// attachment fails at once with a lost connection (platform::ConexaoPerdida):
// nothing of the failed statement can be counted on as done or undone.
//
// The limit counts only while a call is in progress: an attachment left idle,
// or a command busy with its own work between statements, is never closed,
// and a call that ends within the limit leaves the attachment as it was.
// Embedded attachments, and connections of other engines, are not watched.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

class QSqlDriver;

namespace platform {

// Watches the open Firebird attachment `db` with a limit of `segundos`
// (> 0): from then on, every TChamadaVigiada on its connection is limited.
// The watch ends when the connection's driver goes away (close and
// removeDatabase) or with DeixaDeVigiar. Nothing for another driver.
void VigiaAnexo(const QSqlDatabase& db, int segundos);
// The same limit for `copia` (a clone of `original`, opened) as `original`
// has; nothing when `original` is not watched.
void VigiaComo(const QSqlDatabase& copia, const QSqlDatabase& original);
void DeixaDeVigiar(const QSqlDatabase& db);
// The limit of the attachment in seconds; 0 when it is not watched.
int LimiteVigiado(const QSqlDatabase& db);
int LimiteVigiado(const QSqlDriver* driver);
// How many armed calls (and limited waits) have woken the watch's thread
// since the program started: only one whose limit comes before the time the
// thread sleeps until does.
unsigned long long ChamadasQueAcordaramAVigia();

// True when the database name names a server ("host:file", "host/port:file",
// "inet://..."), false for a file of the embedded engine ("/x/y.fdb",
// "C:\x\y.fdb").
bool FirebirdEmServidor(const QString& nomeDoBanco);

// One call that may wait for the server: limited from construction to
// destruction when its connection is watched, nothing otherwise. Once the
// destructor has returned, the watch can no longer close the attachment on
// account of this call.
class TChamadaVigiada {
public:
    explicit TChamadaVigiada(const QSqlDriver* driver);
    explicit TChamadaVigiada(const QSqlDatabase& db) : TChamadaVigiada(db.driver()) {}
    explicit TChamadaVigiada(const QSqlQuery& q) : TChamadaVigiada(q.driver()) {}
    ~TChamadaVigiada();
    TChamadaVigiada(const TChamadaVigiada&) = delete;
    TChamadaVigiada& operator=(const TChamadaVigiada&) = delete;

private:
    unsigned long long m_id = 0; // 0: not watched
};

// A second connection to the database of an open one (QSqlDatabase's clone
// of it), opened at construction with the same limit (VigiaComo), and
// closed, its open work undone, and removed at destruction, under the limit.
// A failure to open raises platform::EErroSql with the driver's error.
class TSegundaConexao {
public:
    TSegundaConexao(const QSqlDatabase& original, const QString& prefixo);
    ~TSegundaConexao();
    TSegundaConexao(const TSegundaConexao&) = delete;
    TSegundaConexao& operator=(const TSegundaConexao&) = delete;
    const QString& Nome() const { return m_nome; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_nome, false); }

private:
    QString m_nome;
};

// A wait for a lock of another transaction (a row it changed, a table it
// holds), limited to `segundos` whatever the connection's own limit, on any
// Firebird attachment (embedded too): past it the statement waiting is
// cancelled (fb_cancel_raise) and fails with EsperaCancelada; the attachment
// and its transaction stay usable. Nothing for another driver: MySQL limits
// such waits itself (lock_wait_timeout, innodb_lock_wait_timeout, GET_LOCK).
class TEsperaLimitada {
public:
    TEsperaLimitada(const QSqlDatabase& db, int segundos);
    ~TEsperaLimitada();
    TEsperaLimitada(const TEsperaLimitada&) = delete;
    TEsperaLimitada& operator=(const TEsperaLimitada&) = delete;

private:
    unsigned long long m_id = 0; // 0: not limited
};

// True when the statement failed because its limited wait (TEsperaLimitada)
// passed.
bool EsperaCancelada(const QSqlError& erro);

// The transaction calls of a connection under its limit: begin, commit,
// rollback; false with the driver's error in db.lastError().
bool IniciaVigiado(QSqlDatabase& db);
bool ConfirmaVigiado(QSqlDatabase& db);
bool DesfazVigiado(QSqlDatabase& db);
// Ends the statement of `q` under the limit: on Firebird a query that was
// not read to its end still holds its own transaction, whose commit waits
// for the server (the driver would otherwise end it when `q` goes away), and
// `q` is cleared; on another driver it is finished, to run again.
void TerminaVigiado(QSqlQuery& q);

} // namespace platform
