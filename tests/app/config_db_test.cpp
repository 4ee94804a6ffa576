/*
 * Checks the connection dialog TF_config_db and the settings class TConfiguracao through their
 * effects: the files they write, the permission bits on those files, the messages shown and the
 * state of DM->conecta. The dialog reads db.ini when it is constructed; its save button checks the
 * input, writes db.ini and then reconnects, so a test can tell from the file and the connection
 * how far a save went. ConfigDbTest supplies an open data module for the dialog tests, while the
 * Configuracao tests use a temporary folder of their own.
 */
#include "apptest.h"

#include "app/aplicacao.h"
#include "app/crypt.h"
#include "app/tf_config_db.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTest>

using namespace app;

namespace {

// A settings file as another tool leaves it: readable by everyone.
void arquivoAberto(const QString& arquivo, const QByteArray& conteudo) {
    apptest::escreve(arquivo, conteudo);
    // Setting the bits explicitly makes the start mode 644 whatever the umask. A failing ASSERT
    // here returns from this helper alone, and the calling test goes on.
    ASSERT_TRUE(QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                   QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther));
}

// The permission bits a file is left with, as rwx octal digits.
QString modo(const QString& arquivo) {
    const QFile::Permissions p = QFile::permissions(arquivo);
    // Adds up the nine owner, group and other bits: owner read and write with read for the rest is
    // 0400+0200+040+04, printed as "644". The ReadUser family is left out, and there are no
    // leading zeros: group read alone would be "40".
    int m = 0;
    for (auto [bit, valor] : {std::pair{QFile::ReadOwner, 0400},
                              {QFile::WriteOwner, 0200},
                              {QFile::ExeOwner, 0100},
                              {QFile::ReadGroup, 040},
                              {QFile::WriteGroup, 020},
                              {QFile::ExeGroup, 010},
                              {QFile::ReadOther, 04},
                              {QFile::WriteOther, 02},
                              {QFile::ExeOther, 01}})
        if (p.testFlag(bit))
            m |= valor;
    return QString::number(m, 8);
}

} // namespace

class ConfigDbTest : public apptest::BancoFixture {
protected:
    void SetUp() override {
        apptest::BancoFixture::SetUp();
        abreDM();
    }
    // Host and user come from my, which must have been created by then; password, port and
    // database are parameters so that a test can spoil one of them.
    void preenche(TF_config_db& f, const QString& senha, const QString& porta, const QString& banco) {
        f.EditServidorLocal->setText(my->host());
        f.EditUsuarioLocal->setText(my->user());
        f.EditSenhaLocal->setText(senha);
        f.EditPortaLocal->setText(porta);
        f.EditBancoLocal->setText(banco);
    }
    QStringList linhasIni() const {
        // A missing file gives an empty list. Splitting on CRLF means a file with bare LF would
        // come back as one line, so the size checks also cover the line endings.
        QFile f(pasta.filePath(QStringLiteral("db.ini")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    std::unique_ptr<testsupport::MySqlTestDb> my;
};

TEST_F(ConfigDbTest, GravaDbIniReconectaAoMySqlEConsulta) {
    QUORIX_REQUIRE_MYSQL();
    my = std::make_unique<testsupport::MySqlTestDb>();
    my->exec(QStringLiteral("INSERT INTO loja (CdLoja, Razao, STATUS) VALUES ('001', 'Loja MySQL', 'A')"));
    TF_config_db f;
    preenche(f, my->password(), QString::number(my->port()), my->databaseName());
    QTest::mouseClick(f.btn_gravar, Qt::LeftButton);

    EXPECT_TRUE(testsupport::ScriptedUI::current().texts().isEmpty())
        << testsupport::ScriptedUI::current().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    const QStringList linhas = linhasIni();
    ASSERT_EQ(linhas.size(), 9);
    EXPECT_EQ(linhas[0], QStringLiteral("[SISTEMA]"));
    const QStringList esperadas = {QStringLiteral("Servidor=") + my->host(),
                                   QStringLiteral("Usuario=") + my->user(),
                                   QStringLiteral("Senha="),
                                   QStringLiteral("Banco=") + my->databaseName(),
                                   QStringLiteral("Porta=") + QString::number(my->port()),
                                   QStringLiteral("DriverID=MySQL"),
                                   QStringLiteral("DriverName=MySQL"),
                                   QStringLiteral("VendorLib=libmysql.dll")};
    // Offset by one for the section header. A prefix is compared because the stored password
    // differs from the typed one; "Senha=" therefore accepts any value here and is checked below.
    for (int i = 0; i < esperadas.size(); ++i)
        EXPECT_TRUE(linhas[i + 1].startsWith(esperadas[i])) << linhas[i + 1].toStdString();
    // Entry 3 is the "Senha=" line and mid(6) cuts those six characters, leaving the stored form.
    // It has to be upper case and, with Crypt's "D" and the configured key, give the typed
    // password back.
    const QString senha = linhas[3].mid(6);
    EXPECT_NE(senha, my->password());
    EXPECT_EQ(senha, senha.toUpper());
    EXPECT_EQ(Crypt(QStringLiteral("D"), senha, config.ChaveSenha), my->password());
    const QFile::Permissions p = QFile::permissions(pasta.filePath(QStringLiteral("db.ini")));
    EXPECT_TRUE(p.testFlag(QFile::ReadOwner) && p.testFlag(QFile::WriteOwner));
    EXPECT_FALSE(p & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

    ASSERT_TRUE(DM->conecta.Connected());
    EXPECT_EQ(DM->conecta.database().driverName(), QStringLiteral("QMYSQL"));
    EXPECT_EQ(
        DM->conecta.ExecSQLScalar(QStringLiteral("SELECT razao FROM loja WHERE CdLoja = :C"), {QStringLiteral("001")})
            .toString(),
        QStringLiteral("Loja MySQL"));

    // A new dialog shows what was stored, the password restored.
    TF_config_db outro;
    EXPECT_EQ(outro.EditSenhaLocal->text(), my->password());
    EXPECT_EQ(outro.EditBancoLocal->text(), my->databaseName());
    EXPECT_EQ(outro.EditPortaLocal->text(), QString::number(my->port()));
    // Disconnects while my still exists: it is destroyed with the fixture, after the test.
    DM->Desconecta();
}

TEST_F(ConfigDbTest, FalhaNaConexaoAvisaEMantemODialogo) {
    QUORIX_REQUIRE_MYSQL();
    my = std::make_unique<testsupport::MySqlTestDb>();
    TF_config_db f;
    // Host, port and database are right, so the password is the one thing the server can refuse.
    preenche(f, QStringLiteral("senha-errada"), QString::number(my->port()), my->databaseName());
    f.btn_gravar->click();
    const auto& ui = testsupport::ScriptedUI::current();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(
        ui.messages[0].text,
        QStringLiteral("Atenção! Erro na conexão com Banco de Dados\rlocal verifique os dados e tente novamente."));
    EXPECT_EQ(ui.messages[0].caption, QStringLiteral("Lustrave"));
    EXPECT_EQ(ui.messages[0].icon, platform::UserInterface::Icon::Warning);
    EXPECT_NE(f.result(), QDialog::Accepted);
    // The earlier connection is gone by now, unlike after an invalid port, where the save stops
    // before touching it.
    EXPECT_FALSE(DM->conecta.Connected());
    // The values stay as typed, and "db.ini" keeps them.
    EXPECT_EQ(f.EditSenhaLocal->text(), QStringLiteral("senha-errada"));
    EXPECT_EQ(linhasIni().size(), 9);
}

TEST_F(ConfigDbTest, PortaInvalidaNaoGravaNada) {
    TF_config_db f;
    f.EditServidorLocal->setText(QStringLiteral("127.0.0.1"));
    // A letter o in place of the zero. The number is checked before the file is written and before
    // the connection is dropped, hence no db.ini and a connection still open.
    f.EditPortaLocal->setText(QStringLiteral("33o6"));
    f.btn_gravar->click();
    const auto& ui = testsupport::ScriptedUI::current();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("\"33o6\""))) << ui.messages[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("db.ini"))));
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_TRUE(DM->conecta.Connected()); // the connection is untouched
}

// A "db.ini" that was readable by everyone is owner-only once the dialog
// writes it (here the connection then fails: the file is written first).
TEST_F(ConfigDbTest, DbIniExistenteFicaSoParaODono) {
    const QString arquivo = pasta.filePath(QStringLiteral("db.ini"));
    arquivoAberto(arquivo, "[SISTEMA]\r\nServidor=antigo\r\n");
    ASSERT_EQ(modo(arquivo), QStringLiteral("644"));
    TF_config_db f;
    f.EditServidorLocal->setText(QStringLiteral("127.0.0.1"));
    f.EditSenhaLocal->setText(QStringLiteral("segredo"));
    // Port 1 is a valid number, so the save gets past the port check and writes the file, with no
    // MySQL server needed for the test.
    f.EditPortaLocal->setText(QStringLiteral("1"));
    f.btn_gravar->click();
    EXPECT_EQ(modo(arquivo), QStringLiteral("600"));
    EXPECT_TRUE(linhasIni().contains(QStringLiteral("Servidor=127.0.0.1")));
}

TEST_F(ConfigDbTest, ChaveAusenteFalhaClaramenteSemGravar) {
    DM->Config.ChaveSenha.clear();
    TF_config_db f;
    f.EditSenhaLocal->setText(QStringLiteral("x"));
    f.EditPortaLocal->setText(QStringLiteral("3306"));
    f.btn_gravar->click();
    const auto& ui = testsupport::ScriptedUI::current();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("ChaveCriptografia")));
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("db.ini"))));
}

TEST_F(ConfigDbTest, SenhaGravadaDeFormaErradaApareceComoEsta) {
    // Neither value is a whole run of hex digit pairs: "ZZ12" has letters outside A to F, "A1B2C"
    // has five digits. The dialog must still open and show the text unchanged.
    for (const QString& senha : {QStringLiteral("ZZ12"), QStringLiteral("A1B2C")}) {
        apptest::escreve(pasta.filePath(QStringLiteral("db.ini")),
                         (QStringLiteral("[SISTEMA]\r\nServidor=srv\r\nUsuario=u\r\nSenha=") + senha +
                          QStringLiteral("\r\nBanco=base\r\nPorta=3306\r\n"))
                             .toLatin1());
        TF_config_db f;
        EXPECT_EQ(f.EditServidorLocal->text(), QStringLiteral("srv"));
        EXPECT_EQ(f.EditSenhaLocal->text(), senha);
        EXPECT_EQ(f.EditPortaLocal->text(), QStringLiteral("3306"));
        EXPECT_EQ(f.EditBancoLocal->text(), QString());
    }
}

TEST_F(ConfigDbTest, FecharSemConexaoEncerraOPrograma) {
    std::vector<int> codigos;
    // Records exit codes in place of ending the test process. The lambda refers to codigos, so the
    // action is reset below before that vector goes out of scope.
    SetAcaoEncerra([&](int c) { codigos.push_back(c); });
    {
        TF_config_db f;
        f.btn_fechar->click(); // connected: just closes
        EXPECT_TRUE(codigos.empty());
        // The same button on the same dialog: the closed connection alone makes the second click
        // ask for the program's exit, with code 0.
        DM->Desconecta();
        f.btn_fechar->click();
    }
    SetAcaoEncerra({});
    EXPECT_EQ(codigos, std::vector<int>{0});
    EXPECT_TRUE(testsupport::ScriptedUI::current().texts().isEmpty());
}

TEST_F(ConfigDbTest, EnterPassaParaOProximoCampo) {
    TF_config_db f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.EditServidorLocal->setFocus();
    QTest::keyClick(f.EditServidorLocal, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.EditUsuarioLocal);
    // Return in a QDialog can trigger its default button; a dialog still visible shows that the
    // key just moved the focus.
    EXPECT_TRUE(f.isVisible());
}

TEST(Configuracao, GravaSoParaODonoELeDeVolta) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("quorix_sped.ini"));
    // The file doesn't exist yet: Carrega gives defaults instead of failing. The missing key is
    // reported later, by Chave(), when it is asked for.
    const TConfiguracao vazia = TConfiguracao::Carrega(arquivo);
    EXPECT_EQ(vazia.SenhaAdministrador, QString());
    EXPECT_EQ(vazia.IniRetaguarda, TConfiguracao::IniRetaguardaPadrao());
    EXPECT_EQ(vazia.BancoPadrao, TConfiguracao::BancoPadraoPadrao());
    EXPECT_THROW(vazia.Chave(), EConfiguracao);

    TConfiguracao c;
    c.SenhaAdministrador = QStringLiteral("s3nha");
    c.ChaveSenha = QStringLiteral("CHAVE 123");
    c.IniRetaguarda = QStringLiteral("/srv/quorix/QuorixWeb.ini");
    c.BancoPadrao = QStringLiteral("/srv/quorix/ESTOQUE.FDB");
    c.Grava(arquivo);
    const QFile::Permissions p = QFile::permissions(arquivo);
    EXPECT_FALSE(p & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    const TConfiguracao lida = TConfiguracao::Carrega(arquivo);
    EXPECT_EQ(lida.SenhaAdministrador, c.SenhaAdministrador);
    EXPECT_EQ(lida.Chave(), c.ChaveSenha);
    EXPECT_EQ(lida.IniRetaguarda, c.IniRetaguarda);
    EXPECT_EQ(lida.BancoPadrao, c.BancoPadrao);
    EXPECT_EQ(modo(arquivo), QStringLiteral("600"));

    // A file left readable by everyone is narrowed when written again.
    ASSERT_TRUE(QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                   QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_EQ(modo(arquivo), QStringLiteral("644"));
    // Overwrites an existing file, where the old mode could survive; the first Grava created it
    // anew.
    c.Grava(arquivo);
    EXPECT_EQ(modo(arquivo), QStringLiteral("600"));
    EXPECT_EQ(TConfiguracao::Carrega(arquivo).Chave(), c.ChaveSenha);
}

TEST(Configuracao, ArquivoExistenteDeOutraFerramentaFicaSoParaODono) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("quorix_sped.ini"));
    // Just one key and a leading comment line: loading, changing another setting and writing must
    // carry BancoPadrao over.
    arquivoAberto(arquivo, "; escrito a mao\r\n[Configuracao]\r\nBancoPadrao=/srv/ESTOQUE.FDB\r\n");
    TConfiguracao c = TConfiguracao::Carrega(arquivo);
    c.SenhaAdministrador = QStringLiteral("s3nha");
    c.Grava(arquivo);
    EXPECT_EQ(modo(arquivo), QStringLiteral("600"));
    const TConfiguracao lida = TConfiguracao::Carrega(arquivo);
    EXPECT_EQ(lida.BancoPadrao, QStringLiteral("/srv/ESTOQUE.FDB"));
    EXPECT_EQ(lida.SenhaAdministrador, QStringLiteral("s3nha"));
}
