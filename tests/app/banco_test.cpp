/*
 * Runs the database layer against Firebird and MySQL test databases: text and XML read back as
 * written, script splitting, positional parameters, transactions, and sessions ended by the
 * server. The round-trip and transaction checks are shared functions, called once per engine, so
 * both engines answer to the same expectations. In the tests of lost sessions the TConexao is the
 * session under test and the test database object is a second, independent one that kills it;
 * Restabelece then brings the connection back.
 */
#include "apptest.h"

#include "app/conexao.h"
#include "app/dbscripts.h"

#include <QSqlQuery>

using namespace app;

namespace {

// Accented text in a Windows-1252 column; XML text (with characters outside
// Windows-1252) in the XML column, bound as text and as UTF-8 bytes.
const QString kAcentos = QStringLiteral("AÇÚCAR ÁGUA ãõéêíóôü ÇÃO – “aspas” €");
// U+1F600 lies outside the Basic Multilingual Plane: two UTF-16 units in the QString, four bytes
// in UTF-8. A column or connection limited to three-byte UTF-8 would lose it, which the arrow and
// U+4E2D, three bytes each, would not reveal.
const QString kXml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe><xProd>ÁGUA ÍNDICE "
                                    "\u2192 \u4E2D \U0001F600</xProd></NFe>");

// Works on either test database type, as it needs just exec and scalar. It expects no earlier rows
// with Loja 1 or 2, and leaves its own two behind.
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
    // The input mixes a comment before the first command, line breaks inside it, a blank line and
    // a CRLF between commands, and a last command with no semicolon. Inner breaks and indentation
    // are kept; the comment and the semicolons are not.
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
    // The shared check leaves the Loja 1 row that the byte count below reads. kAcentos has 36
    // characters, each one UTF-16 unit, so 36 bytes are expected; UTF-8 would take 57.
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
    // The names in the SQL don't appear in the value list: the first value goes to :UN, the second
    // to :D. ExecSQL returns the number of rows affected, here 1.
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
    // The statement itself is valid on Firebird, so the exception comes from the closed
    // connection: ExecSQL does not open it again by itself.
    EXPECT_THROW(c.ExecSQL(QStringLiteral("SELECT 1 FROM RDB$DATABASE")), EDatabaseError);
}

namespace {

// A connection of the data module's kind on a test database.
void abre(TConexao& c, const QString& driver, const QString& servidor, const QString& porta, const QString& banco,
          const QString& usuario, const QString& senha) {
    c.SetParam(QStringLiteral("DriverID"), driver);
    c.SetParam(QStringLiteral("Server"), servidor);
    c.SetParam(QStringLiteral("Port"), porta);
    c.SetParam(QStringLiteral("Database"), banco);
    c.SetParam(QStringLiteral("User_Name"), usuario);
    c.SetParam(QStringLiteral("Password"), senha);
    c.Open();
}

} // namespace

// The server ends the connection (KILL from another session): it still looks
// open, no longer answers, and the next command opens it again.
TEST(Conexao, MariaDbDerrubadaPeloServidorReabre) {
    QUORIX_REQUIRE_MYSQL();
    testsupport::MySqlTestDb my;
    TConexao c(QStringLiteral("conexao_derrubada"));
    abre(c, QStringLiteral("MySQL"), my.host(), QString::number(my.port()), my.databaseName(), my.user(),
         my.password());
    // CONNECTION_ID() identifies the server session: the same number later means the same session,
    // another number means a new one.
    const qlonglong antes = c.ExecSQLScalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    EXPECT_TRUE(c.Responde());
    // Restabelece returns false when it left a working connection alone and true when it opened
    // one.
    EXPECT_FALSE(c.Restabelece()) << "a live connection is kept";
    EXPECT_EQ(c.ExecSQLScalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong(), antes);

    my.exec(QStringLiteral("KILL CONNECTION ?"), {antes});
    EXPECT_TRUE(c.Connected()) << "the driver does not notice by itself";
    EXPECT_THROW(c.ExecSQLScalar(QStringLiteral("SELECT CONNECTION_ID()")), EDatabaseError);
    EXPECT_FALSE(c.Responde());
    EXPECT_TRUE(c.Restabelece());
    const qlonglong depois = c.ExecSQLScalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    EXPECT_NE(depois, antes);
    EXPECT_EQ(c.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada")).toInt(), 0);
    c.Close();
}

// A station cut off from the network: the server ends its idle session
// after five minutes instead of eight hours, and with it the station's
// locks; the session the next command opens again has the same limit.
TEST(Conexao, MariaDbSessaoOciosaAcabaEmCincoMinutos) {
    QUORIX_REQUIRE_MYSQL();
    testsupport::MySqlTestDb my;
    TConexao c(QStringLiteral("conexao_ociosa"));
    abre(c, QStringLiteral("MySQL"), my.host(), QString::number(my.port()), my.databaseName(), my.user(),
         my.password());
    const auto confere = [&c] {
        // Reads the SESSION values through c, because the limit belongs to that one session; 300
        // seconds are the five minutes.
        EXPECT_EQ(c.ExecSQLScalar(QStringLiteral("SELECT @@SESSION.wait_timeout")).toInt(), 300);
        EXPECT_EQ(c.ExecSQLScalar(QStringLiteral("SELECT @@SESSION.interactive_timeout")).toInt(), 300);
    };
    confere();
    my.exec(QStringLiteral("KILL CONNECTION ?"), {c.ExecSQLScalar(QStringLiteral("SELECT CONNECTION_ID()"))});
    EXPECT_TRUE(c.Restabelece());
    // Session variables end with their session, so a limit set just on the first opening would be
    // missing here.
    confere();
    c.Close();
}

// The same on Firebird: another attachment ends this one through the
// monitoring tables, as a server's administrator would.
TEST(Conexao, FirebirdDerrubadaReabre) {
    testsupport::FirebirdTestDb banco;
    TConexao c(QStringLiteral("conexao_fb_derrubada"));
    abre(c, QStringLiteral("FB"), QString(), QString(), banco.path(), QStringLiteral("SYSDBA"), QString());
    // CURRENT_CONNECTION is the same number as MON$ATTACHMENT_ID, which lets the DELETE below pick
    // out this attachment. RDB$DATABASE has a single row, so the query yields one value.
    const QString atual = QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    const qlonglong antes = c.ExecSQLScalar(atual).toLongLong();
    EXPECT_FALSE(c.Restabelece());
    // In Firebird, deleting a row of MON$ATTACHMENTS closes that attachment; the statement runs on
    // banco's own attachment.
    banco.exec(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"), {antes});
    EXPECT_THROW(c.ExecSQLScalar(atual), EDatabaseError);
    EXPECT_TRUE(c.Restabelece());
    EXPECT_NE(c.ExecSQLScalar(atual).toLongLong(), antes);
    c.Close();
    // Closed: the next command opens it again too.
    EXPECT_TRUE(c.Restabelece());
    EXPECT_TRUE(c.Responde());
    c.Close();
}

namespace {

// In a transaction the rows wait for Commit; leaving the scope without it
// undoes them, and the connection commits each statement on its own again.
void verificaTransacao(TConexao& c) {
    // Starts from an empty sped_unidade and ends with two rows, UN and KG, which the callers count
    // from another session.
    const QString insere = QStringLiteral("INSERT INTO sped_unidade (TipoMedida, DescricaoMedida) VALUES (:UN, :D)");
    const QString conta = QStringLiteral("SELECT COUNT(*) FROM sped_unidade");
    c.ExecSQL(insere, {QStringLiteral("UN"), QStringLiteral("Unidade")});
    {
        platform::TTransacao t(c);
        EXPECT_TRUE(c.InTransaction());
        EXPECT_THROW(c.StartTransaction(), EDatabaseError) << "one transaction at a time";
        // Swapping UN for CX keeps the count at 1 both inside and after the block, so the rollback
        // is proved by reading TipoMedida, not by counting.
        c.ExecSQL(QStringLiteral("DELETE FROM sped_unidade"));
        c.ExecSQL(insere, {QStringLiteral("CX"), QStringLiteral("Caixa")});
        EXPECT_EQ(c.ExecSQLScalar(conta).toInt(), 1);
    }
    EXPECT_FALSE(c.InTransaction());
    EXPECT_EQ(c.ExecSQLScalar(QStringLiteral("SELECT TipoMedida FROM sped_unidade")).toString(), QStringLiteral("UN"));
    try {
        // The exception leaves the block before Commit, so t's destructor undoes KG before the
        // handler runs and the count is still 1, not 2.
        platform::TTransacao t(c);
        c.ExecSQL(insere, {QStringLiteral("KG"), QStringLiteral("Quilo")});
        c.ExecSQL(QStringLiteral("INSERT INTO tabela_que_nao_existe (x) VALUES (1)"));
        t.Commit();
        ADD_FAILURE() << "the failed statement must throw";
    } catch (const EDatabaseError&) {
    }
    EXPECT_EQ(c.ExecSQLScalar(conta).toInt(), 1);
    {
        platform::TTransacao t(c);
        c.ExecSQL(insere, {QStringLiteral("KG"), QStringLiteral("Quilo")});
        t.Commit();
    }
    EXPECT_EQ(c.ExecSQLScalar(conta).toInt(), 2);
    c.Commit(); // nothing open: each statement was committed on its own
    // With no transaction open, Rollback must neither throw nor undo the rows committed before, so
    // both are still there.
    c.Rollback();
    EXPECT_EQ(c.ExecSQLScalar(conta).toInt(), 2);
}

} // namespace

TEST(Conexao, TransacaoFirebirdDesfeitaAoSairSemCommit) {
    testsupport::FirebirdTestDb banco;
    TConexao c(QStringLiteral("conexao_fb_transacao"));
    abre(c, QStringLiteral("FB"), QString(), QString(), banco.path(), QStringLiteral("SYSDBA"), QString());
    verificaTransacao(c);
    c.Close();
    // Counted by banco after c has closed: UN and KG were really committed, not just visible
    // inside their own session.
    EXPECT_EQ(banco.scalar(QStringLiteral("SELECT COUNT(*) FROM sped_unidade")).toInt(), 2);
}

TEST(Conexao, TransacaoMariaDbDesfeitaAoSairSemCommit) {
    QUORIX_REQUIRE_MYSQL();
    testsupport::MySqlTestDb my;
    TConexao c(QStringLiteral("conexao_my_transacao"));
    abre(c, QStringLiteral("MySQL"), my.host(), QString::number(my.port()), my.databaseName(), my.user(),
         my.password());
    // Needs a transactional storage engine for sped_unidade: with MyISAM the DELETE could not be
    // undone.
    verificaTransacao(c);
    c.Close();
    EXPECT_EQ(my.scalar(QStringLiteral("SELECT COUNT(*) FROM sped_unidade")).toInt(), 2);
}
