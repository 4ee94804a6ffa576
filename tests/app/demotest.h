#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <gtest/gtest.h>

namespace demotest {

// The rows of a query on a demo database, fields joined by "|" (NULL as
// "NULL"); a failing query fails the test.
inline QStringList Linhas(QSqlDatabase db, const QString& sql) {
    QStringList r;
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < q.record().count(); ++i)
            campos << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        r << campos.join(QLatin1Char('|'));
    }
    return r;
}

} // namespace demotest
