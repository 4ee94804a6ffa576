/*
 * Creates throwaway databases for tests: an embedded Firebird file, a file on a Firebird server
 * and a MySQL schema. Each constructor makes the database, opens a named Qt connection to it and
 * runs the creation script; each destructor closes that connection, unregisters it and sees to the
 * removal of the database. The objects keep only the connection's name, and db() looks it up again
 * on each call. The exec and scalar methods share one helper that prepares, binds and runs a
 * statement, turning failures into app::EDatabaseError.
 */
#include "testdb.h"

#include "app/conexao.h"
#include "app/dbscripts.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <atomic>
#include <gtest/gtest.h>
#include <ibase.h>

namespace testsupport {
namespace {

// One counter serves all prefixes, so names differ within the process: "fbtest_1" may be followed
// by "mytest_2". Qt would replace an existing connection registered under the same name.
QString uniqueName(const char* prefix) {
    static std::atomic<int> n{0};
    return QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(++n);
}

QSqlQuery run(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    QSqlQuery q(db);
    // The statement is added to the driver's message, so a failed test shows which SQL was
    // refused.
    if (!q.prepare(sql))
        throw app::EDatabaseError(q.lastError().text() + QStringLiteral(" / ") + sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        throw app::EDatabaseError(q.lastError().text() + QStringLiteral(" / ") + sql);
    return q;
}

// An empty result, or a statement that returns no rows, gives an invalid QVariant.
QVariant first(QSqlQuery q) {
    return q.next() ? q.value(0) : QVariant();
}

} // namespace

FirebirdTestDb::FirebirdTestDb() : m_connection(uniqueName("fbtest")) {
    if (!m_dir.isValid())
        throw app::EDatabaseError(QStringLiteral("temporary folder not created"));
    m_path = m_dir.filePath(QStringLiteral("teste.fdb"));
    // The file has to exist before the connection below can open it.
    app::CriaBancoFirebird(m_path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connection);
    d.setDatabaseName(m_path);
    d.setUserName(QStringLiteral("SYSDBA"));
    d.setPassword(QStringLiteral("masterkey"));
    if (!d.open())
        throw app::EDatabaseError(d.lastError().text());
    app::ExecutaScript(d, app::ScriptCriacao(app::Motor::Firebird));
}

FirebirdTestDb::~FirebirdTestDb() {
    {
        // The inner scope ends this QSqlDatabase copy before removeDatabase, which warns and
        // leaves queries unusable while a copy is alive. The false argument keeps the lookup from
        // reopening a closed connection.
        QSqlDatabase d = QSqlDatabase::database(m_connection, false);
        d.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase FirebirdTestDb::db() const {
    return QSqlDatabase::database(m_connection, false);
}

void FirebirdTestDb::exec(const QString& sql, const QVariantList& values) const {
    run(db(), sql, values);
}

QVariant FirebirdTestDb::scalar(const QString& sql, const QVariantList& values) const {
    return first(run(db(), sql, values));
}

// Host and port have defaults, so only the folder and the password decide.
bool FirebirdServidorTestDb::Available() {
    return !qEnvironmentVariableIsEmpty("FB_SERVER_DIR") && !qEnvironmentVariableIsEmpty("FB_SERVER_PASSWORD");
}

QString FirebirdServidorTestDb::host() {
    return qEnvironmentVariable("FB_SERVER_HOST", QStringLiteral("127.0.0.1"));
}
int FirebirdServidorTestDb::port() {
    return qEnvironmentVariable("FB_SERVER_PORT", QStringLiteral("3050")).toInt();
}
QString FirebirdServidorTestDb::password() {
    return qEnvironmentVariable("FB_SERVER_PASSWORD");
}
QString FirebirdServidorTestDb::folder() {
    return qEnvironmentVariable("FB_SERVER_DIR");
}
QString FirebirdServidorTestDb::servidor() {
    return QStringLiteral("%1/%2").arg(host()).arg(port());
}

// The file name takes 16 hex digits of a random UUID, because uniqueName's counter restarts in
// each process and several runs may share one server folder.
FirebirdServidorTestDb::FirebirdServidorTestDb()
    : m_file(folder() + QStringLiteral("/quorix_t_") + QUuid::createUuid().toString(QUuid::Id128).left(16) +
             QStringLiteral(".fdb")),
      m_connection(uniqueName("fbserver")) {
    const QString nome = servidor() + QLatin1Char(':') + m_file;
    app::CriaBancoFirebird(nome, QStringLiteral("SYSDBA"), password());
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connection);
    d.setDatabaseName(nome);
    d.setUserName(QStringLiteral("SYSDBA"));
    d.setPassword(password());
    if (!d.open())
        throw app::EDatabaseError(d.lastError().text());
    app::ExecutaScript(d, app::ScriptCriacao(app::Motor::Firebird));
}

FirebirdServidorTestDb::~FirebirdServidorTestDb() {
    // Read while the connection is still registered, since its settings go away with
    // removeDatabase.
    const QString nome = db().databaseName();
    {
        QSqlDatabase d = QSqlDatabase::database(m_connection, false);
        d.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    // The server drops the file once no other attachment is left.
    const QByteArray usuario = "SYSDBA", senha = password().toUtf8(), caminho = nome.toUtf8();
    // The parameter block is a version byte followed by items of tag, one length byte and data:
    // the user name goes in as its tag, 6 and the six letters of SYSDBA. The single length byte
    // limits a value to 255 bytes.
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_user_name)).append(char(usuario.size())).append(usuario);
    dpb.append(char(isc_dpb_password)).append(char(senha.size())).append(senha);
    ISC_STATUS_ARRAY status{};
    // The client library expects a zero handle when attaching.
    isc_db_handle handle = 0;
    // Dropping needs an attachment of its own. A successful drop ends that attachment too, so
    // detaching is left for a drop that failed; if attaching fails, nothing more is tried. Errors
    // go unreported here.
    if (isc_attach_database(status, 0, caminho.constData(), &handle, static_cast<short>(dpb.size()), dpb.constData()) ==
            0 &&
        isc_drop_database(status, &handle) != 0)
        isc_detach_database(status, &handle);
}

QSqlDatabase FirebirdServidorTestDb::db() const {
    return QSqlDatabase::database(m_connection, false);
}

void FirebirdServidorTestDb::exec(const QString& sql, const QVariantList& values) const {
    run(db(), sql, values);
}

QVariant FirebirdServidorTestDb::scalar(const QString& sql, const QVariantList& values) const {
    return first(run(db(), sql, values));
}

// The port falls back to 3306 and the password may be empty, so neither is required.
bool MySqlTestDb::Available() {
    return !qEnvironmentVariableIsEmpty("MYSQL_TEST_HOST") && !qEnvironmentVariableIsEmpty("MYSQL_TEST_USER");
}

QString MySqlTestDb::host() const {
    return qEnvironmentVariable("MYSQL_TEST_HOST");
}
int MySqlTestDb::port() const {
    return qEnvironmentVariable("MYSQL_TEST_PORT", QStringLiteral("3306")).toInt();
}
QString MySqlTestDb::user() const {
    return qEnvironmentVariable("MYSQL_TEST_USER");
}
QString MySqlTestDb::password() const {
    return qEnvironmentVariable("MYSQL_TEST_PASSWORD");
}

MySqlTestDb::MySqlTestDb()
    : m_name(QStringLiteral("quorix_t_") + QUuid::createUuid().toString(QUuid::Id128).left(16)),
      m_connection(uniqueName("mytest")) {
    {
        // A first connection, with no database name, creates the schema, because the lasting one
        // below names a schema that must already exist.
        const QString admin = uniqueName("myadmin");
        {
            QSqlDatabase a = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), admin);
            a.setHostName(host());
            a.setPort(port());
            a.setUserName(user());
            a.setPassword(password());
            if (!a.open())
                throw app::EDatabaseError(a.lastError().text());
            // An identifier can't be a bound value, so the name is put into the text; its fixed
            // prefix and hex digits need no quoting.
            run(a, QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(m_name), {});
            a.close();
        }
        QSqlDatabase::removeDatabase(admin);
    }
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_connection);
    d.setHostName(host());
    d.setPort(port());
    d.setUserName(user());
    d.setPassword(password());
    d.setDatabaseName(m_name);
    if (!d.open())
        throw app::EDatabaseError(d.lastError().text());
    app::ExecutaScript(d, app::ScriptCriacao(app::Motor::MySQL));
}

MySqlTestDb::~MySqlTestDb() {
    {
        QSqlDatabase d = QSqlDatabase::database(m_connection, false);
        // The drop runs over the connection that uses the schema, so it must come before close;
        // the temporary query is gone by then as well.
        if (d.isOpen()) {
            QSqlQuery(d).exec(QStringLiteral("DROP DATABASE %1").arg(m_name));
            d.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase MySqlTestDb::db() const {
    return QSqlDatabase::database(m_connection, false);
}

void MySqlTestDb::exec(const QString& sql, const QVariantList& values) const {
    run(db(), sql, values);
}

QVariant MySqlTestDb::scalar(const QString& sql, const QVariantList& values) const {
    return first(run(db(), sql, values));
}

} // namespace testsupport
