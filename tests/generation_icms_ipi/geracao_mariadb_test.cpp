// The same stored month on MariaDB gives the same file as on Firebird.

#include "geracaoteste.h"

#include "support/testdb.h"

using namespace geracaoteste;
using icms_ipi::TGeracaoICMSIPI;
using icms_ipi::TResultadoGeracao;

namespace {

// Seeds the month into the given database and returns the file's bytes. The inventory options
// match the seeded day, so block H is compared too.
QByteArray GeraMes(QSqlDatabase db) {
    PreparaMes(db);
    PastaPrograma pasta;
    auto o = Opcoes();
    o.MotivoInventario = 0;
    o.DataInventario = QDate(2024, 1, 31);
    TGeracaoICMSIPI g(db);
    EXPECT_EQ(g.Executa(o, Loja()), TResultadoGeracao::Concluido);
    return LeArquivo(g.CaminhoArquivo());
}

} // namespace

TEST(GeracaoMariaDB, SameFileAsFirebird) {
    QUORIX_REQUIRE_MYSQL();
    testsupport::ScriptedUI::current().reset();
    QByteArray firebird;
    {
        testsupport::FirebirdTestDb fb;
        firebird = GeraMes(fb.db());
    }
    testsupport::MySqlTestDb my;
    const QByteArray mariadb = GeraMes(my.db());
    ASSERT_FALSE(firebird.isEmpty());
    // Latin-1 maps each byte to one character, so this compares every byte yet prints readable
    // text.
    EXPECT_EQ(QString::fromLatin1(mariadb).toStdString(), QString::fromLatin1(firebird).toStdString());
}
