// The watch of Firebird attachments (platform/vigia): its thread is woken
// only by a call whose limit comes before the one it sleeps until, and a
// call that passes its limit is ended, its attachment closed, while the
// calls of another attachment go on.

#include "platform/vigia.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <optional>

using platform::ChamadasQueAcordaramAVigia;
using platform::TChamadaVigiada;

TEST(Vigia, ChamadaArmadaComPrazoAnteriorPendenteNaoAcordaAVigia) {
    testsupport::FirebirdTestDb banco;
    QSqlDatabase db = banco.db();
    platform::VigiaAnexo(db, 60);
    ASSERT_EQ(platform::LimiteVigiado(db), 60);
    const TChamadaVigiada primeira(db);
    const unsigned long long acordadas = ChamadasQueAcordaramAVigia();
    for (int i = 0; i < 100; ++i) {
        const TChamadaVigiada outra(db);
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT 1 FROM RDB$DATABASE"))) << q.lastError().text().toStdString();
    }
    EXPECT_EQ(ChamadasQueAcordaramAVigia(), acordadas);
    platform::DeixaDeVigiar(db);
}

// Attachment A (limit 60 s) holds a row changed; attachment B (limit 1 s)
// waits for it: B's call is ended a little after its second, and only B's
// attachment is closed.
TEST(Vigia, AbortoCaiNaChamadaQuePassouDoPrazo) {
    testsupport::FirebirdTestDb banco;
    banco.exec(QStringLiteral("CREATE TABLE VIGIA_T (ID INTEGER)"));
    banco.exec(QStringLiteral("INSERT INTO VIGIA_T (ID) VALUES (1)"));
    QSqlDatabase a = banco.db();
    platform::VigiaAnexo(a, 60);
    ASSERT_TRUE(platform::IniciaVigiado(a));
    QSqlQuery trava(a);
    {
        const TChamadaVigiada vigia(trava);
        ASSERT_TRUE(trava.exec(QStringLiteral("UPDATE VIGIA_T SET ID = 2"))) << trava.lastError().text().toStdString();
    }
    {
        std::optional<TChamadaVigiada> pendente(std::in_place, a); // an earlier call of A still in progress
        platform::TSegundaConexao b(a, QStringLiteral("vigia_b_"));
        platform::VigiaAnexo(b.db(), 1);
        QSqlQuery espera(b.db());
        QElapsedTimer t;
        t.start();
        bool executou = true;
        {
            const TChamadaVigiada vigia(espera);
            executou = espera.exec(QStringLiteral("UPDATE VIGIA_T SET ID = 3"));
        }
        const qint64 ms = t.elapsed();
        EXPECT_FALSE(executou);
        EXPECT_GE(ms, 900);
        EXPECT_LT(ms, 10000) << "the call waited past its limit";
        espera = QSqlQuery();
        pendente.reset();
    }
    // A's attachment and its transaction were left as they were.
    {
        const TChamadaVigiada vigia(a);
        QSqlQuery q(a);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID FROM VIGIA_T"))) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 2);
    }
    trava = QSqlQuery();
    EXPECT_TRUE(platform::DesfazVigiado(a));
    platform::DeixaDeVigiar(a);
}
