#include "apptest.h"

#include "app/conexao.h"
#include "app/dbscripts.h"

#include <QSqlQuery>

using namespace app;

namespace {

// Accented text in a Windows-1252 column; XML text (with characters outside
// Windows-1252) in the XML column, bound as text and as UTF-8 bytes.
const QString kAcentos = QStringLiteral("AÇÚCAR ÁGUA ãõéêíóôü ÇÃO – “aspas” €");
const QString kXml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe><xProd>ÁGUA ÍNDICE "
                                    "\u2192 \u4E2D \U0001F600</xProd></NFe>");

template <typename Db> void verificaIdaEVolta(const Db& banco) {
    banco.exec(QStringLiteral("INSERT INTO sped_nfe_nfce_nfse_importada (Origem, Razao_Social, XML, Loja) VALUES "
                              "(:O, :R, :X, :L)"),
               {QStringLiteral("Entrada"), kAcentos, kXml, 1});
    banco.exec(QStringLiteral("INSERT INTO sped_nfe_nfce_nfse_importada (Origem, XML, Loja) VALUES (:O, :X, :L)"),
               {QStringLiteral("Bytes"), kXml.toUtf8(), 2});
    EXPECT_EQ(
        banco.scalar(QStringLiteral("SELECT Razao_Social FROM sped_nfe_nfce_nfse_importada WHERE Loja = 1")).toString(),
        kAcentos);
    for (int loja : {1, 2}) {
        const QVariant xml =
            banco.scalar(QStringLiteral("SELECT XML FROM sped_nfe_nfce_nfse_importada WHERE Loja = :L"), {loja});
        EXPECT_EQ(TextoDoCampo(xml), kXml) << loja;
        EXPECT_EQ(TextoDoCampo(xml).toUtf8(), kXml.toUtf8()) << loja;
    }
    // Accented names match in a parameterised search.
    EXPECT_EQ(banco
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada WHERE Razao_Social = :R"),
                          {kAcentos})
                  .toInt(),
              1);
}

} // namespace

TEST(Scripts, SeparaComandos) {
    const QStringList c = SeparaComandos(QStringLiteral("-- comentário\nCREATE TABLE a (\n  x INTEGER\n);\n\n"
                                                        "CREATE INDEX i ON a (x);\r\nINSERT INTO a VALUES (1)"));
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0], QStringLiteral("CREATE TABLE a (\n  x INTEGER\n)"));
    EXPECT_EQ(c[1], QStringLiteral("CREATE INDEX i ON a (x)"));
    EXPECT_EQ(c[2], QStringLiteral("INSERT INTO a VALUES (1)"));
}

TEST(Scripts, CriarBancoExistenteFalhaComMensagem) {
    testsupport::FirebirdTestDb banco;
    try {
        CriaBancoFirebird(banco.path(), QStringLiteral("SYSDBA"), QStringLiteral("x"));
        FAIL() << "created twice";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Não foi possível criar"))) << e.message().toStdString();
    }
}

TEST(IdaEVolta, Firebird) {
    testsupport::FirebirdTestDb banco;
    verificaIdaEVolta(banco);
    // Accented text is stored in Windows-1252: one byte per character.
    EXPECT_EQ(banco
                  .scalar(QStringLiteral("SELECT OCTET_LENGTH(Razao_Social) FROM sped_nfe_nfce_nfse_importada "
                                         "WHERE Loja = 1"))
                  .toInt(),
              kAcentos.size());
}

TEST(IdaEVolta, MySQL) {
    QUORIX_REQUIRE_MYSQL();
    testsupport::MySqlTestDb banco;
    verificaIdaEVolta(banco);
}

TEST(Conexao, ExecSQLEScalarComParametrosPosicionais) {
    testsupport::FirebirdTestDb banco;
    TConexao c(QStringLiteral("conexao_teste"));
    c.SetParam(QStringLiteral("DriverID"), QStringLiteral("FB"));
    c.SetParam(QStringLiteral("Database"), banco.path());
    c.SetParam(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    c.Open();
    EXPECT_TRUE(c.isFirebird());
    EXPECT_EQ(c.ExecSQL(QStringLiteral("INSERT INTO sped_unidade (TipoMedida, DescricaoMedida) VALUES (:UN, :D)"),
                        {QStringLiteral("CX"), QStringLiteral("Caixa")}),
              1);
    EXPECT_EQ(c.ExecSQLScalar(QStringLiteral("SELECT DescricaoMedida FROM sped_unidade WHERE TipoMedida = :UN"),
                              {QStringLiteral("CX")})
                  .toString(),
              QStringLiteral("Caixa"));
    EXPECT_FALSE(c.ExecSQLScalar(QStringLiteral("SELECT DescricaoMedida FROM sped_unidade WHERE TipoMedida = :UN"),
                                 {QStringLiteral("KG")})
                     .isValid());
    EXPECT_THROW(c.ExecSQL(QStringLiteral("SELECT * FROM tabela_que_nao_existe")), EDatabaseError);
    c.Close();
    EXPECT_FALSE(c.Connected());
    EXPECT_THROW(c.ExecSQL(QStringLiteral("SELECT 1 FROM RDB$DATABASE")), EDatabaseError);
}
