// The import lock of a store on the two engines: MySQL's named locks, and on
// Firebird a session context variable that the other attachments see through
// the monitoring tables. Neither writes a row nor needs a table of its own.

#include "travaimportacao.h"
#include "consultas.h"

#include "platform/errors.h"

#include <QRandomGenerator>
#include <QThread>

namespace geracao {

namespace {

// Two stations that name the store at the same moment both see the other and
// step back; each tries again after a pause of its own.
constexpr int kTentativasFirebird = 4;

QVariant valorUnico(const QSqlDatabase& db, const QString& sql, const QVariantMap& params) {
    return AbreConsulta(db, sql, params, true).value(0);
}

} // namespace

bool ConexaoFirebird(const QSqlDatabase& conexao) {
    return conexao.driverName() == QLatin1String("QIBASE");
}

QString TTravaImportacao::MensagemOcupada(int loja) {
    return QStringLiteral("Já há uma importação de XML da loja %1 em andamento (nesta ou em outra estação): aguarde "
                          "o fim dela e importe de novo. Nenhum documento foi gravado.")
        .arg(loja);
}

TTravaImportacao::TTravaImportacao(QSqlDatabase conexao, int loja)
    : m_db(std::move(conexao)), m_firebird(ConexaoFirebird(m_db)) {
    bool obtida = false;
    if (m_firebird) {
        m_nome = QStringLiteral("QUORIX_IMPORTACAO_LOJA_%1").arg(loja);
        obtida = tentaFirebird();
    } else {
        // A lock name is server-wide and at most 64 characters: the
        // database's name and the store go in as their digest.
        m_nome = valorUnico(m_db,
                            QStringLiteral("SELECT CONCAT('quorix_importacao_', MD5(CONCAT(COALESCE(DATABASE(), ''), "
                                           "'/', :LOJA)))"),
                            {{QStringLiteral(":LOJA"), loja}})
                     .toString();
        // GET_LOCK would take again a lock this connection holds.
        const QVariant r = valorUnico(
            m_db, QStringLiteral("SELECT IF(IS_USED_LOCK(:NOME) <=> CONNECTION_ID(), 0, GET_LOCK(:NOME, 0))"),
            {{QStringLiteral(":NOME"), m_nome}});
        if (r.isNull())
            throw platform::Exception(QStringLiteral("o servidor não deu a trava de importação da loja %1").arg(loja));
        obtida = r.toInt() == 1;
    }
    if (!obtida)
        throw platform::Exception(MensagemOcupada(loja));
}

bool TTravaImportacao::tentaFirebird() {
    const QVariantMap nome{{QStringLiteral(":NOME"), m_nome}};
    for (int tentativa = 1;; ++tentativa) {
        // 1 when this attachment named the store already: another import of it runs here.
        if (valorUnico(m_db, QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', :NOME, '1') FROM RDB$DATABASE"),
                       nome)
                .toInt() == 1)
            return false;
        int outras = 0;
        try {
            outras = valorUnico(m_db,
                                QStringLiteral("SELECT COUNT(*) FROM MON$CONTEXT_VARIABLES WHERE MON$VARIABLE_NAME = "
                                               ":NOME AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"),
                                nome)
                         .toInt();
        } catch (const platform::Exception&) {
            solta();
            throw;
        }
        if (outras == 0)
            return true;
        solta();
        if (tentativa == kTentativasFirebird)
            return false;
        QThread::msleep(QRandomGenerator::global()->bounded(20, 80));
    }
}

void TTravaImportacao::solta() {
    if (m_firebird)
        valorUnico(m_db, QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', :NOME, NULL) FROM RDB$DATABASE"),
                   {{QStringLiteral(":NOME"), m_nome}});
    else
        valorUnico(m_db, QStringLiteral("SELECT RELEASE_LOCK(:NOME)"), {{QStringLiteral(":NOME"), m_nome}});
}

TTravaImportacao::~TTravaImportacao() {
    try {
        solta();
    } catch (const platform::Exception&) {
        // A connection that is gone took the lock with it.
    }
}

} // namespace geracao
