#include "conexao.h"

#include "platform/vigia.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QTimer>

namespace app {
namespace {

QString errorText(const QSqlError& e) {
    QString t = e.text().trimmed();
    return t.isEmpty() ? QStringLiteral("Erro no banco de dados") : t;
}

// MySQL: a station cut off from the network keeps its named locks (the lock
// of the imported documents) until the server ends its idle connection. The
// session's idle limit is five minutes instead of the server's eight hours,
// and a living station's connection is used once a minute from the event
// loop (also while a dialog or a message is open), so only a dead station's
// reaches that limit.
constexpr int kOciosaMySqlSegundos = 300;
constexpr int kPulsoMySqlMs = 60 * 1000;

// MySQL: how long the client waits for the server to answer a statement,
// or to take what it sends, before it gives the connection up as lost
// (without it a station whose network is cut waits for ever). It is longer
// than the longest statement the program runs, the clear command's DELETE
// of the whole table, which gives no answer until it ends: about 13 s for
// 128,000 rows of 6 KB on a busy test server, so ten minutes take some six
// million; a generation's read of its month sends its first row in well
// under a second on such a table. Ten minutes is also twice the idle limit
// after which the server ends a silent station's session and its locks
// (kOciosaMySqlSegundos). The client library (MariaDB Connector/C) waits
// once, with no retry. Past it the statement fails, the connection is
// closed and every later statement on it fails at once.
//
// A Firebird server attachment gets the same limit from the program's watch
// (platform::VigiaAnexo): the Firebird client has none of its own and would
// wait for ever, and the longest statements are the same ones.
constexpr int kRespostaSegundos = 600;

} // namespace

TConexao::TConexao(QString connectionName) : m_name(std::move(connectionName)) {}

TConexao::~TConexao() {
    Close();
}

void TConexao::ClearParams() {
    m_params.clear();
}

void TConexao::SetParam(const QString& name, const QString& value) {
    for (auto& p : m_params) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    m_params.emplace_back(name, value);
}

QString TConexao::Param(const QString& name) const {
    for (const auto& p : m_params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

void TConexao::Open() {
    Close();
    const QString driver = Param(QStringLiteral("DriverID"));
    QSqlDatabase db;
    if (driver.compare(QLatin1String("FB"), Qt::CaseInsensitive) == 0) {
        const QString file = Param(QStringLiteral("Database"));
        if (file.trimmed().isEmpty())
            throw EDatabaseError(QStringLiteral("Banco de dados Firebird não informado"));
        db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
        m_added = true;
        const QString server = Param(QStringLiteral("Server")).trimmed();
        const QString port = Param(QStringLiteral("Port")).trimmed();
        QString name = file;
        if (!server.isEmpty())
            name = server + (port.isEmpty() ? QString() : QLatin1Char('/') + port) + QLatin1Char(':') + file;
        db.setDatabaseName(name);
    } else if (driver.compare(QLatin1String("MySQL"), Qt::CaseInsensitive) == 0) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
        m_added = true;
        db.setHostName(Param(QStringLiteral("Server")));
        const QString port = Param(QStringLiteral("Port")).trimmed();
        if (!port.isEmpty()) {
            bool ok = false;
            const int p = port.toInt(&ok);
            if (!ok)
                throw EDatabaseError(QStringLiteral("Porta inválida: \"%1\"").arg(port));
            db.setPort(p);
        }
        db.setDatabaseName(Param(QStringLiteral("Database")));
        const int resposta = limiteResposta();
        db.setConnectOptions(
            QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5;MYSQL_OPT_READ_TIMEOUT=%1;MYSQL_OPT_WRITE_TIMEOUT=%1")
                .arg(resposta));
    } else {
        throw EDatabaseError(QStringLiteral("Driver de banco de dados desconhecido: \"%1\"").arg(driver));
    }
    db.setUserName(Param(QStringLiteral("User_Name")));
    db.setPassword(Param(QStringLiteral("Password")));
    if (!db.open()) {
        QString msg = errorText(db.lastError());
        // The embedded engine lets one process at a time open a database file.
        if (db.driverName() == QLatin1String("QIBASE") &&
            msg.contains(QLatin1String("Database already opened with engine instance")))
            msg = QStringLiteral("O banco de dados %1 está aberto em outro programa neste computador (outra cópia "
                                 "deste programa, por exemplo): feche-o e abra este programa de novo.\n\n")
                      .arg(Param(QStringLiteral("Database"))) +
                  msg;
        db = QSqlDatabase();
        Close();
        throw EDatabaseError(msg);
    }
    if (db.driverName() == QLatin1String("QIBASE") && platform::FirebirdEmServidor(db.databaseName()))
        platform::VigiaAnexo(db, limiteResposta());
    if (db.driverName() == QLatin1String("QMYSQL")) {
        try {
            executa(QStringLiteral("SET SESSION wait_timeout = ?, interactive_timeout = ?"),
                    {{kOciosaMySqlSegundos, kOciosaMySqlSegundos}, {}}, true);
        } catch (const EDatabaseError&) {
            db = QSqlDatabase();
            Close();
            throw;
        }
        m_pulso = std::make_unique<QTimer>();
        QObject::connect(m_pulso.get(), &QTimer::timeout, m_pulso.get(), [this] { Responde(); });
        m_pulso->start(kPulsoMySqlMs);
    }
}

int TConexao::limiteResposta() const {
    return m_limiteResposta > 0 ? m_limiteResposta : kRespostaSegundos;
}

void TConexao::Close() {
    m_transacao = false; // closing the connection drops the open work
    m_pulso.reset();
    if (!m_added)
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen()) {
            // Firebird's detach waits for the server's answer.
            const platform::TChamadaVigiada vigia(db);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_name);
    m_added = false;
}

bool TConexao::Connected() const {
    return m_added && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase TConexao::database() const {
    if (!m_added)
        return QSqlDatabase();
    return QSqlDatabase::database(m_name, false);
}

bool TConexao::isFirebird() const {
    return Connected() && database().driverName() == QLatin1String("QIBASE");
}

bool TConexao::Responde() const {
    if (!Connected())
        return false;
    QSqlQuery q(database());
    q.setForwardOnly(true);
    const QString sql = isFirebird() ? QStringLiteral("SELECT 1 FROM RDB$DATABASE") : QStringLiteral("SELECT 1");
    try {
        return platform::Prepara(q, sql) && platform::Executa(q) && platform::ProximaLinha(q);
    } catch (const platform::EErroSql&) {
        return false;
    }
}

bool TConexao::Restabelece() {
    if (Param(QStringLiteral("DriverID")).isEmpty() || Responde())
        return false;
    Open();
    return true;
}

void TConexao::Prepare(QSqlQuery& q, const QString& sql) {
    if (!Connected())
        throw EDatabaseError(QStringLiteral("Sem conexão com o banco de dados"));
    q = QSqlQuery(database());
    if (!platform::Prepara(q, sql))
        throw EDatabaseError(errorText(q.lastError()));
}

QSqlQuery TConexao::executa(const QString& sql, const platform::TValoresSql& valores, bool somenteAvante) {
    if (!Connected())
        throw EDatabaseError(QStringLiteral("Sem conexão com o banco de dados"));
    return platform::PreparaEExecuta(database(), sql, valores, somenteAvante,
                                     [](const QSqlError& erro) { return EDatabaseError(errorText(erro)); });
}

int TConexao::ExecSQL(const QString& sql, const QVariantList& values) {
    return platform::LinhasAfetadas(executa(sql, {values, {}}, false));
}

QVariant TConexao::ExecSQLScalar(const QString& sql, const QVariantList& values) {
    QSqlQuery q = executa(sql, {values, {}}, true);
    try {
        if (!platform::ProximaLinha(q))
            return QVariant();
    } catch (const platform::EErroSql& e) {
        throw EDatabaseError(e.message());
    }
    const QVariant valor = q.value(0);
    // the statement's own transaction ends here, under the limit
    const platform::TChamadaVigiada vigia(q);
    q.clear();
    return valor;
}

QSqlQuery TConexao::OpenQuery(const QString& sql, const QVariantMap& params) {
    return executa(sql, {{}, params}, false);
}

void TConexao::StartTransaction() {
    if (!Connected())
        throw EDatabaseError(QStringLiteral("Sem conexão com o banco de dados"));
    if (m_transacao)
        throw EDatabaseError(QStringLiteral("Já existe uma transação aberta nesta conexão"));
    QSqlDatabase db = database();
    const platform::TChamadaVigiada vigia(db);
    if (!db.transaction())
        throw EDatabaseError(errorText(db.lastError()));
    m_transacao = true;
}

void TConexao::Commit() {
    if (!Connected())
        throw EDatabaseError(QStringLiteral("Sem conexão com o banco de dados"));
    // Without an open transaction both drivers committed each statement on
    // its own: nothing is left to commit.
    if (!m_transacao)
        return;
    m_transacao = false;
    QSqlDatabase db = database();
    const platform::TChamadaVigiada vigia(db);
    if (!db.commit()) {
        const QString msg = errorText(db.lastError());
        db.rollback();
        throw EDatabaseError(msg);
    }
}

void TConexao::Rollback() {
    if (!m_transacao)
        return;
    m_transacao = false;
    if (!Connected())
        return;
    QSqlDatabase db = database();
    const platform::TChamadaVigiada vigia(db);
    if (!db.rollback())
        throw EDatabaseError(errorText(db.lastError()));
}

void ExecOrThrow(QSqlQuery& q) {
    if (!platform::Executa(q))
        throw EDatabaseError(errorText(q.lastError()));
}

} // namespace app
