#include "testdb.h"

#include "app/conexao.h"
#include "app/dbscripts.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <atomic>
#include <gtest/gtest.h>

namespace testsupport {
namespace {

QString uniqueName(const char* prefix) {
    static std::atomic<int> n{0};
    return QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(++n);
}

QSqlQuery run(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw app::EDatabaseError(q.lastError().text() + QStringLiteral(" / ") + sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        throw app::EDatabaseError(q.lastError().text() + QStringLiteral(" / ") + sql);
    return q;
}

QVariant first(QSqlQuery q) {
    return q.next() ? q.value(0) : QVariant();
}

} // namespace

FirebirdTestDb::FirebirdTestDb() : m_connection(uniqueName("fbtest")) {
    if (!m_dir.isValid())
        throw app::EDatabaseError(QStringLiteral("temporary folder not created"));
    m_path = m_dir.filePath(QStringLiteral("teste.fdb"));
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
        const QString admin = uniqueName("myadmin");
        {
            QSqlDatabase a = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), admin);
            a.setHostName(host());
            a.setPort(port());
            a.setUserName(user());
            a.setPassword(password());
            if (!a.open())
                throw app::EDatabaseError(a.lastError().text());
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
