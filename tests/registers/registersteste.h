#pragma once

// Shared pieces of the register tests: the regional settings of a test, a
// data-module connection on a test database, and the store's inventory rows
// read back.

#include "app/conexao.h"
#include "support/planilhateste.h"
#include "support/scriptedui.h"
#include "support/testdb.h"
#include "support/testsupport.h"

#include <QLocale>
#include <QSqlQuery>
#include <QStringList>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace registersteste {

// The regional settings for the scope of a test.
class Regional {
public:
    explicit Regional(const QLocale& local) : m_antes(QLocale()) { QLocale::setDefault(local); }
    ~Regional() { QLocale::setDefault(m_antes); }

private:
    QLocale m_antes;
};

inline QLocale PtBr() {
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}
inline QLocale EnUs() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

inline QString NovoNome() {
    static std::atomic<int> n{0};
    return QStringLiteral("registers_%1").arg(++n);
}

// A data-module connection (transactions included) on a Firebird test file.
inline std::unique_ptr<app::TConexao> ConexaoFirebird(const testsupport::FirebirdTestDb& banco) {
    auto c = std::make_unique<app::TConexao>(NovoNome());
    c->SetParam(QStringLiteral("DriverID"), QStringLiteral("FB"));
    c->SetParam(QStringLiteral("Database"), banco.path());
    c->SetParam(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    c->SetParam(QStringLiteral("Password"), QStringLiteral("masterkey"));
    c->Open();
    return c;
}

inline std::unique_ptr<app::TConexao> ConexaoMySql(const testsupport::MySqlTestDb& banco) {
    auto c = std::make_unique<app::TConexao>(NovoNome());
    c->SetParam(QStringLiteral("DriverID"), QStringLiteral("MySQL"));
    c->SetParam(QStringLiteral("Server"), banco.host());
    c->SetParam(QStringLiteral("Port"), QString::number(banco.port()));
    c->SetParam(QStringLiteral("Database"), banco.databaseName());
    c->SetParam(QStringLiteral("User_Name"), banco.user());
    c->SetParam(QStringLiteral("Password"), banco.password());
    c->Open();
    return c;
}

// The stored inventory in insertion order, one line per row:
// "date|code|description|cost|quantity|store|unit".
inline QStringList Inventario(QSqlDatabase db) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT Datainventario, CodProduto, Descricao, CAST(Valorcusto AS "
                                      "DECIMAL(15,4)), Proestoque, CodLoja_Inventario, UNIDADE FROM "
                                      "sped_inventariofiscal ORDER BY ID")));
    QStringList linhas;
    while (q.next())
        linhas << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                      .arg(q.value(0).toDate().toString(Qt::ISODate), q.value(1).toString(), q.value(2).toString(),
                           QString::number(q.value(3).toDouble(), 'f', 4),
                           QString::number(q.value(4).toDouble(), 'g', 15), q.value(5).toString(),
                           q.value(6).toString());
    return linhas;
}

// Every column of every stored row as the database writes it as text, in
// the order of their keys.
inline QStringList InventarioBruto(QSqlDatabase db) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    EXPECT_TRUE(
        q.exec(QStringLiteral("SELECT CAST(ID AS VARCHAR(20)), CAST(Datainventario AS VARCHAR(20)), CodProduto, "
                              "Descricao, CAST(Valorcusto AS VARCHAR(40)), CAST(Proestoque AS VARCHAR(40)), "
                              "CAST(CodLoja_Inventario AS VARCHAR(20)), UNIDADE FROM sped_inventariofiscal "
                              "ORDER BY ID")));
    QStringList linhas;
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < 8; ++i)
            campos << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        linhas << campos.join(QLatin1Char('|'));
    }
    return linhas;
}

} // namespace registersteste
