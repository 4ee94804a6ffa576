#pragma once

// A throwaway embedded Firebird database for the register classes and
// windows, the context a window gets from the main window, and helpers to
// read rows back.

#include "platform/strings.h"
#include "registers/janelas/controles.h"
#include "support/scriptedui.h"
#include "support/testdb.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace cadastroteste {

class Cadastro : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ScriptedUI::current().reset(); }

    registers::TContextoCadastro contexto(int codLoja = 1, const QString& lojaQuorix = QStringLiteral("001")) {
        registers::TContextoCadastro c;
        c.Banco = [this] { return banco.db(); };
        c.COD_LOJA = codLoja;
        c.LOJAQUORIX = lojaQuorix;
        return c;
    }
    // The values of one row, by column name (upper case), as text.
    QHash<QString, QString> linha(const QString& sql, const QVariantList& valores = {}) const {
        QSqlQuery q(banco.db());
        EXPECT_TRUE(q.prepare(sql));
        for (int i = 0; i < valores.size(); ++i)
            q.bindValue(i, valores.at(i));
        EXPECT_TRUE(q.exec());
        QHash<QString, QString> r;
        if (!q.next())
            return r;
        for (int i = 0; i < q.record().count(); ++i)
            r[q.record().fieldName(i).toUpper()] =
                q.value(i).isNull() ? QStringLiteral("<null>") : platform::TextoDoCampo(q.value(i));
        return r;
    }
    int conta(const QString& tabela) const {
        return banco.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
    }
    static QStringList mensagens() { return testsupport::ScriptedUI::current().texts(); }
    static void mostraAtiva(QWidget* w) {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    testsupport::FirebirdTestDb banco;
};

// Runs `acao` on the next turn of the event loop (inside a modal window
// that the caller opens next).
template <typename F> void Depois(F acao) {
    QTimer::singleShot(0, qApp, acao);
}

} // namespace cadastroteste
