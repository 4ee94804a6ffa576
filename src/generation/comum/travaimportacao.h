#pragma once

// The import lock of a store: while one station imports XML files of a store,
// another import of the same store, from any station, is refused at once.

#include <QSqlDatabase>
#include <QString>

namespace geracao {

// True when the connection is a Firebird one (QIBASE); false for MySQL.
bool ConexaoFirebird(const QSqlDatabase& conexao);

// Held from its construction to its destruction by the connection it was
// taken on, and released with that connection when it closes or dies, so a
// station that crashes leaves no store locked. Nothing is written to any
// table. MySQL: the server's named lock of the database and store (GET_LOCK
// without waiting). Firebird: the attachment names the store in a session
// context variable, then looks in MON$CONTEXT_VARIABLES for another
// attachment that names it too (a user other than SYSDBA sees there only the
// attachments of its own user, so the stations must share it). A store
// already locked, by this connection or another, raises platform::Exception
// with MensagemOcupada; a database failure raises it with the driver's text.
class TTravaImportacao {
public:
    TTravaImportacao(QSqlDatabase conexao, int loja);
    ~TTravaImportacao();
    TTravaImportacao(const TTravaImportacao&) = delete;
    TTravaImportacao& operator=(const TTravaImportacao&) = delete;

    // Why an import of the store was refused.
    static QString MensagemOcupada(int loja);

private:
    bool tentaFirebird();
    void solta();
    QSqlDatabase m_db;
    QString m_nome; // the lock's name (MySQL) or the context variable's (Firebird)
    bool m_firebird = false;
};

} // namespace geracao
