#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <memory>

namespace testsupport {

// A throwaway embedded Firebird database with every table of db/firebird.sql,
// in its own temporary folder. The connection and the file go away with the
// object (every query on it must be gone by then).
class FirebirdTestDb {
public:
    FirebirdTestDb(); // throws app::EDatabaseError when it can't be created
    ~FirebirdTestDb();
    FirebirdTestDb(const FirebirdTestDb&) = delete;
    FirebirdTestDb& operator=(const FirebirdTestDb&) = delete;

    const QString& path() const { return m_path; }  // the .fdb file
    QString folder() const { return m_dir.path(); } // its temporary folder
    QSqlDatabase db() const;                        // an open QIBASE connection
    // Runs a statement with values bound in order; fails the test on error.
    void exec(const QString& sql, const QVariantList& values = {}) const;
    QVariant scalar(const QString& sql, const QVariantList& values = {}) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_connection;
};

// A throwaway database with every table of db/firebird.sql on the Firebird
// server of the tests named by FB_SERVER_HOST (127.0.0.1 when unset),
// FB_SERVER_PORT (3050 when unset), FB_SERVER_PASSWORD (SYSDBA's) and
// FB_SERVER_DIR (a folder the server's user may write, where the file is
// made); dropped at the end.
class FirebirdServidorTestDb {
public:
    static bool Available(); // FB_SERVER_DIR and FB_SERVER_PASSWORD are set
    FirebirdServidorTestDb();
    ~FirebirdServidorTestDb();
    FirebirdServidorTestDb(const FirebirdServidorTestDb&) = delete;
    FirebirdServidorTestDb& operator=(const FirebirdServidorTestDb&) = delete;

    static QString host();
    static int port();
    static QString password();
    static QString folder();                       // FB_SERVER_DIR
    static QString servidor();                     // "host/port", as a database name starts
    const QString& file() const { return m_file; } // the file's path on the server
    QSqlDatabase db() const;                       // an open QIBASE connection to it
    void exec(const QString& sql, const QVariantList& values = {}) const;
    QVariant scalar(const QString& sql, const QVariantList& values = {}) const;

private:
    QString m_file;
    QString m_connection;
};

// A fresh MySQL/MariaDB database of a unique name on the test server named by
// MYSQL_TEST_HOST/PORT/USER/PASSWORD, with every table of db/mysql.sql;
// dropped at the end.
class MySqlTestDb {
public:
    static bool Available(); // the MYSQL_TEST_* variables are set
    MySqlTestDb();
    ~MySqlTestDb();
    MySqlTestDb(const MySqlTestDb&) = delete;
    MySqlTestDb& operator=(const MySqlTestDb&) = delete;

    QString host() const;
    int port() const;
    QString user() const;
    QString password() const;
    const QString& databaseName() const { return m_name; }
    QSqlDatabase db() const;
    void exec(const QString& sql, const QVariantList& values = {}) const;
    QVariant scalar(const QString& sql, const QVariantList& values = {}) const;

private:
    QString m_name;
    QString m_connection;
};

} // namespace testsupport

// Skips the calling test when no Firebird test server is configured.
#define QUORIX_REQUIRE_FIREBIRD_SERVIDOR()                                                                             \
    do {                                                                                                               \
        if (!testsupport::FirebirdServidorTestDb::Available())                                                         \
            GTEST_SKIP() << "FB_SERVER_DIR/FB_SERVER_PASSWORD not set";                                                \
    } while (0)

// Skips the calling test when no MySQL test server is configured.
#define QUORIX_REQUIRE_MYSQL()                                                                                         \
    do {                                                                                                               \
        if (!testsupport::MySqlTestDb::Available())                                                                    \
            GTEST_SKIP() << "MYSQL_TEST_HOST/PORT/USER/PASSWORD not set";                                              \
    } while (0)
