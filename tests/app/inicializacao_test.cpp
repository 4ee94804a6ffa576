/*
 * Runs the program's start-up against a temporary database and checks what it leaves behind: the
 * global data module and windows, and the boxes recorded by the scripted user interface. Each test
 * prepares the database and the settings or INI files first, then calls the start, since the start
 * reads them as it runs. A back-office database that cannot be reached leads to the settings
 * dialog and the start goes on, while a default database that does not open ends it with one error
 * box and no window. Because the windows and the data module are globals, they are freed after
 * each test.
 */
#include "apptest.h"

#include "app/aplicacao.h"
#include "app/conexaoretaguarda.h"
#include "app/inicializacao.h"
#include "app/tf_config_db.h"
#include "app/tf_importainventario.h"
#include "app/tf_sped_fsical.h"
#include "app/tf_sped_pis_cofins.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QThread>
#include <QTimer>

using namespace app;

// Frees what the start made before the base fixture cleans up. The end action is cleared as well,
// because a test may have installed a lambda that refers to its own local variables, which are
// gone by then.
class InicializacaoTest : public apptest::BancoFixture {
protected:
    void TearDown() override {
        LiberaProgramaEJanelas();
        SetAcaoEncerra({});
        apptest::BancoFixture::TearDown();
    }
    // Writes the back office's INI file with just the database path filled in. Call it before the
    // start; a path to a file that does not exist is the way to provoke the settings dialog.
    void iniRetaguarda(const QString& banco) {
        apptest::escreve(
            config.IniRetaguarda,
            (QStringLiteral("[Web]\r\nServidor=\r\ndataBase=") + banco + QStringLiteral("\r\nPorta=\r\n")).toUtf8());
    }
};

// The start ended before any window, with one error box: its text (empty,
// with a failure, when there is no such box).
QString FimAntesDeQualquerJanela() {
    EXPECT_EQ(DM, nullptr);
    EXPECT_EQ(F_sped_fsical, nullptr);
    const auto& ui = testsupport::ScriptedUI::current();
    EXPECT_EQ(ui.messages.size(), 1u);
    // EXPECT_EQ records a failure and carries on, and ASSERT cannot be used in a function that
    // returns a value, so this check keeps the index below within bounds.
    if (ui.messages.size() != 1u)
        return {};
    EXPECT_EQ(ui.messages[0].icon, platform::UserInterface::Icon::Error);
    return ui.messages[0].text;
}

TEST_F(InicializacaoTest, BancoDaRetaguardaAcessivelAbreAJanelaPrincipal) {
    criaCidades();
    criaLoja(QStringLiteral("001"), QStringLiteral("Loja Um"));
    iniRetaguarda(banco->path());
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    ASSERT_NE(F_sped_fsical, nullptr);
    EXPECT_TRUE(testsupport::ScriptedUI::current().texts().isEmpty())
        << testsupport::ScriptedUI::current().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(F_sped_fsical->windowTitle(), QStringLiteral("Geração de SPED Fiscal - Versão: 1.0.0.0"));
    EXPECT_EQ(F_sped_fsical->CbEmpresa->currentText(), QStringLiteral("001 - Loja Um"));
    EXPECT_EQ(F_sped_fsical->LB_EMPRESA->text(), QStringLiteral("EMPRESA: 1 - CNPJ: 11222333000181"));
    EXPECT_EQ(F_sped_fsical->LB_CNPJ->text(), QStringLiteral("CNPJ: 11222333000181"));
    EXPECT_EQ(F_sped_fsical->DE_Inicio->date().day(), 1);
    // The day after the last day of a month is a 1st, so this holds whatever month the test runs
    // in.
    EXPECT_EQ(F_sped_fsical->DE_Final->date().addDays(1).day(), 1);
    EXPECT_EQ(F_sped_fsical->De_InicioPis->date(), F_sped_fsical->DE_Inicio->date());
    // With no NF-e settings file in place, the XML folder is the program's own folder;
    // LojaFixadaEPastaDasNFe covers the other case.
    EXPECT_EQ(F_sped_fsical->cCaminhoXml, pasta.path());
    EXPECT_EQ(DM->conecta.Param(QStringLiteral("Database")), banco->path());
    // the hidden EFD-Contribuições window, as the second tab's commands reach it
    F_sped_fsical->ConfiguraTelaPis();
    ASSERT_NE(F_sped_pis_cofins, nullptr);
    EXPECT_FALSE(F_sped_pis_cofins->isVisible());
    EXPECT_EQ(F_sped_pis_cofins->LB_EMPRESA->text(), QStringLiteral("EMPRESA: Fantasia 001"));
    EXPECT_EQ(F_sped_pis_cofins->txt_tipo_regime->currentText(), QStringLiteral("Escrituração Consolidada"));
    ASSERT_NE(F_ImportaInventario, nullptr);
    EXPECT_FALSE(F_ImportaInventario->isVisible());
    F_sped_fsical->show();
    EXPECT_TRUE(F_sped_fsical->isVisible());
}

// The data module opens its connection while the main window is made; once
// the start ends, the connection is this thread's: found by its name, it runs
// a transaction's statements, and a start after the windows are freed opens
// it again.
TEST_F(InicializacaoTest, ConexaoAbertaNaPartidaServeAoFioDasJanelas) {
    criaLojaUmComRetaguarda();
    // The second round shows that freeing the windows also gives up the connection's name, so that
    // a start in the same process can take it again.
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_TRUE(CriaProgramaEJanelas(config));
        // The false asks Qt not to open the connection by itself; otherwise isOpen would be true
        // even if the start had left it closed.
        const QSqlDatabase db = QSqlDatabase::database(QStringLiteral("conecta"), false);
        ASSERT_TRUE(db.isOpen());
        // Qt lets a connection be used only from the thread it belongs to, so a connection opened
        // elsewhere has to end up with this one.
        EXPECT_EQ(db.driver()->thread(), QThread::currentThread());
        {
            // The inner block makes sure the transaction object is gone before
            // LiberaProgramaEJanelas runs below.
            platform::TTransacao t(DM->conecta);
            EXPECT_EQ(DM->conecta.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM loja")).toInt(), 1);
            t.Commit();
        }
        LiberaProgramaEJanelas();
    }
}

TEST_F(InicializacaoTest, LojaFixadaEPastaDasNFe) {
    criaCidades();
    criaLoja(QStringLiteral("001"), QStringLiteral("Loja Um"));
    criaLoja(QStringLiteral("002"), QStringLiteral("Loja Dois"));
    // This row ties store '002' to code 2, which is where the COD_LOJA expected below comes from.
    // Its TRIBUTACAO of 1 selects "Escrituração Detalhada", while the first test, which adds no
    // such row, gets "Consolidada".
    banco->exec(QStringLiteral("INSERT INTO sped_empresa (CODLOJA, LOJAQUORIX, TRIBUTACAO) VALUES (2, '002', 1)"));
    iniRetaguarda(banco->path());
    // Pins the store: without this file the box would be free to stay on another store, and the
    // last checks of the test would not hold.
    apptest::escreve(pasta.filePath(QStringLiteral("lojaatual.txt")), "[Loja]\r\natual=002\r\n");
    QDir(pasta.path()).mkpath(QStringLiteral("dados/nf-e"));
    apptest::escreve(pasta.filePath(QStringLiteral("dados/nf-e/Nfe-000.ini")),
                     "[Geral]\r\nPathSalvar=/xml/entrada\r\n");
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    EXPECT_EQ(F_sped_fsical->CbEmpresa->currentText(), QStringLiteral("002 - Loja Dois"));
    EXPECT_EQ(DM->COD_LOJA, 2);
    EXPECT_EQ(F_sped_fsical->cCaminhoXml, QStringLiteral("/xml/entrada"));
    F_sped_fsical->ConfiguraTelaPis();
    EXPECT_EQ(F_sped_pis_cofins->txt_tipo_regime->currentText(), QStringLiteral("Escrituração Detalhada"));
    // Picking the other store snaps back to the pinned one.
    F_sped_fsical->CbEmpresa->setCurrentText(QStringLiteral("001 - Loja Um"));
    EXPECT_EQ(F_sped_fsical->CbEmpresa->currentText(), QStringLiteral("002 - Loja Dois"));
    EXPECT_EQ(DM->LOJAQUORIX, QStringLiteral("002"));
}

TEST_F(InicializacaoTest, BancoDaRetaguardaInacessivelAvisaEAbreODialogo) {
    // No back-office INI file: its keys read as empty.
    std::vector<int> codigos;
    // Records the exit code in place of ending the program. As the action returns, the start
    // carries on after the dialog is closed, which is why it still gives true and makes the main
    // window.
    SetAcaoEncerra([&](int c) { codigos.push_back(c); });
    bool dialogoAberto = false;
    // The start does not return while the dialog is open, so the answer has to be queued
    // beforehand. The timer fires once the dialog's event loop runs, and what it sees is stored
    // because F_config_db is null again by the time the start returns.
    QTimer::singleShot(0, [&] {
        dialogoAberto = F_config_db != nullptr && F_config_db->isVisible();
        if (F_config_db)
            F_config_db->btn_fechar->click();
    });
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    EXPECT_TRUE(dialogoAberto);
    EXPECT_EQ(F_config_db, nullptr);
    EXPECT_EQ(codigos, std::vector<int>{0});
    const auto& ui = testsupport::ScriptedUI::current();
    ASSERT_GE(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(MensagemFalhaRetaguarda() + QStringLiteral("\n\nArquivo lido: ") +
                                               QDir::toNativeSeparators(config.IniRetaguarda) +
                                               QStringLiteral(" (o arquivo não existe).\nResposta da conexão: ")))
        << ui.messages[0].text.toStdString();
    EXPECT_EQ(ui.messages[0].caption, QStringLiteral("QUORIX SPED"));
    EXPECT_EQ(ui.messages[0].buttons, platform::UserInterface::Buttons::Ok);
    // Without a connection the store list fails and the main window still exists.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_NE(F_sped_fsical, nullptr);
    EXPECT_EQ(F_sped_fsical->windowTitle(), QStringLiteral("Geração de SPED Fiscal - Versão: 1.0.0.0"));
}

// A misspelt key of the back office's INI file: before the settings dialog
// the box names the file, the section, each key read (the misspelt one
// absent, the one written in its place among those not read) and what the
// connection answered.
TEST_F(InicializacaoTest, ChaveErradaDoIniDaRetaguardaDitaAntesDoDialogo) {
    criaLoja(QStringLiteral("001"), QStringLiteral("Loja Um"));
    apptest::escreve(config.IniRetaguarda, (QStringLiteral("[Web]\r\nServidor=\r\ndataBse=") + banco->path() +
                                            QStringLiteral("\r\nPorta=3050\r\n"))
                                               .toUtf8());
    // Closing the dialog calls the end action; an empty one lets the test go on.
    SetAcaoEncerra([](int) {});
    QString vistaNoDialogo;
    QTimer::singleShot(0, [&] {
        if (!F_config_db)
            return;
        // The text is taken while the dialog is still open, which proves that the box came first.
        // value(0) gives an empty text when there was no box, and the ASSERT after the start then
        // fails.
        vistaNoDialogo = testsupport::ScriptedUI::current().texts().value(0);
        F_config_db->btn_fechar->click();
    });
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    const QString texto = vistaNoDialogo;
    ASSERT_FALSE(texto.isEmpty()) << "the box came before the dialog";
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    // Nine lines at least: the message, a blank, the file with its section, the four keys read,
    // the unknown keys, and the connection's answer at index 8. The fixed indexes need
    // MensagemFalhaRetaguarda to stay on a single line.
    ASSERT_GE(linhas.size(), 9) << texto.toStdString();
    // Servidor is present but empty and shows as "", whereas dataBase is missing and shows as
    // absent; the two must stay distinguishable. Porta shows that a value is quoted as it was
    // read.
    EXPECT_EQ(linhas.mid(0, 8),
              (QStringList{MensagemFalhaRetaguarda(), QString(),
                           QStringLiteral("Arquivo lido: ") + QDir::toNativeSeparators(config.IniRetaguarda) +
                               QStringLiteral(", seção [Web]:"),
                           QStringLiteral("  Servidor = \"\""), QStringLiteral("  dataBase (ausente)"),
                           QStringLiteral("  Porta = \"3050\""), QStringLiteral("  protocolo (ausente)"),
                           QStringLiteral("Chaves da seção [Web] que o programa não lê (confira a grafia): dataBse.")}))
        << texto.toStdString();
    EXPECT_TRUE(linhas.at(8).startsWith(QStringLiteral("Resposta da conexão: ")));
    // The answer must hold at least six characters after its label, so a label with nothing useful
    // behind it fails.
    EXPECT_GT(linhas.at(8).size(), QStringLiteral("Resposta da conexão: ").size() + 5) << texto.toStdString();
}

TEST_F(InicializacaoTest, DialogoConectaAoMySqlEAJanelaPrincipalUsaEsseBanco) {
    QUORIX_REQUIRE_MYSQL();
    testsupport::MySqlTestDb my;
    my.exec(
        QStringLiteral("INSERT INTO loja (CdLoja, Razao, STATUS, Cont_nome) VALUES ('001', 'Loja MySQL', 'A', 'C')"));
    iniRetaguarda(pasta.filePath(QStringLiteral("nao-existe.fdb")));
    QTimer::singleShot(0, [&] {
        // An ASSERT in a lambda leaves the lambda alone, not the test: it guards the lines below
        // from a null dialog while the start continues.
        ASSERT_NE(F_config_db, nullptr);
        F_config_db->EditServidorLocal->setText(my.host());
        F_config_db->EditUsuarioLocal->setText(my.user());
        F_config_db->EditSenhaLocal->setText(my.password());
        F_config_db->EditPortaLocal->setText(QString::number(my.port()));
        F_config_db->EditBancoLocal->setText(my.databaseName());
        F_config_db->btn_gravar->click();
    });
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    ASSERT_EQ(testsupport::ScriptedUI::current().texts().size(), 1);
    EXPECT_TRUE(testsupport::ScriptedUI::current().texts().at(0).startsWith(MensagemFalhaRetaguarda()));
    EXPECT_EQ(F_sped_fsical->CbEmpresa->currentText(), QStringLiteral("001 - Loja MySQL"));
    // The start itself registered the store in sped_empresa, with code 1, and did so in the MySQL
    // database chosen in the dialog.
    EXPECT_EQ(my.scalar(QStringLiteral("SELECT NOMERAZAOSOCIAL FROM sped_empresa WHERE CODLOJA = 1")).toString(),
              QStringLiteral("Loja MySQL"));
    // The MySQL test database is a local variable and is destroyed before TearDown runs, so the
    // windows that use it have to be freed here.
    LiberaProgramaEJanelas();
}

TEST_F(InicializacaoTest, BancoPadraoAusenteEncerraAntesDeQualquerJanela) {
    iniRetaguarda(banco->path()); // whatever the back-office INI file says
    // A missing file named here ends the start, unlike one named in the back office's INI file,
    // which brings up the settings dialog.
    config.BancoPadrao = pasta.filePath(QStringLiteral("nao-existe.fdb"));
    EXPECT_FALSE(CriaProgramaEJanelas(config));
    // The returned text is ignored because BancoPadraoQueNaoAbre checks the wording; the call is
    // made for the checks inside it.
    FimAntesDeQualquerJanela();
}

// A back-office default database that does not open, a wrong path (on the
// embedded engine and on the tests' Firebird server) or a wrong SYSDBA
// password (only a server checks it): the start says in Portuguese which key
// of which settings file to check, the engine's text after it, and opens no
// window.
enum class TFalhaBancoPadrao { CaminhoEmbutido, CaminhoNoServidor, SenhaNoServidor };

// One way of failing and the engine text it should bring. The name becomes part of the test's
// name, so it must be unique and made of letters and digits.
struct TCasoBancoPadrao {
    const char* nome;
    TFalhaBancoPadrao falha;
    const char* textoDoMotor; // the start of the engine's text
};

// GoogleTest finds this function through the argument's type and prints the case's name instead of
// its raw bytes.
void PrintTo(const TCasoBancoPadrao& c, std::ostream* os) {
    *os << c.nome;
}

class BancoPadraoQueNaoAbre : public apptest::BancoFixture, public ::testing::WithParamInterface<TCasoBancoPadrao> {
protected:
    void TearDown() override {
        LiberaProgramaEJanelas();
        apptest::BancoFixture::TearDown();
    }
};

TEST_P(BancoPadraoQueNaoAbre, NomeiaAChaveEOArquivoDeConfiguracao) {
    const TCasoBancoPadrao& c = GetParam();
    // Declared outside the switch so that the server's database still exists when the start tries
    // to open it.
    std::unique_ptr<testsupport::FirebirdServidorTestDb> servidor;
    switch (c.falha) {
    case TFalhaBancoPadrao::CaminhoEmbutido:
        config.BancoPadrao = pasta.filePath(QStringLiteral("nao-existe.fdb"));
        break;
    case TFalhaBancoPadrao::CaminhoNoServidor:
        QUORIX_REQUIRE_FIREBIRD_SERVIDOR();
        config.BancoPadrao = testsupport::FirebirdServidorTestDb::servidor() + QLatin1Char(':') +
                             testsupport::FirebirdServidorTestDb::folder() + QStringLiteral("/nao-existe.fdb");
        config.SenhaAdministrador = testsupport::FirebirdServidorTestDb::password();
        break;
    case TFalhaBancoPadrao::SenhaNoServidor:
        QUORIX_REQUIRE_FIREBIRD_SERVIDOR();
        servidor = std::make_unique<testsupport::FirebirdServidorTestDb>();
        config.BancoPadrao = servidor->servidor() + QLatin1Char(':') + servidor->file();
        // Adding to the real password guarantees a wrong one whatever the server's password is.
        config.SenhaAdministrador = servidor->password() + QStringLiteral("-errada");
        break;
    }
    EXPECT_FALSE(CriaProgramaEJanelas(config));
    const QString texto = FimAntesDeQualquerJanela();
    const QString arquivo = pasta.filePath(QStringLiteral("quorix_sped.ini"));
    // A refused password points to SenhaAdministrador, a wrong path to BancoPadrao. Both values go
    // into a single arg call, so a percent sign inside the path is not taken for the second
    // placeholder.
    const QString frase =
        c.falha == TFalhaBancoPadrao::SenhaNoServidor
            ? QStringLiteral("O banco de dados %1 recusou o usuário SYSDBA e a sua senha: confira SenhaAdministrador, "
                             "na seção [Configuracao] do arquivo %2.\n\n")
                  .arg(config.BancoPadrao, arquivo)
            : QStringLiteral(
                  "O banco de dados %1 não pôde ser aberto: confira BancoPadrao, na seção [Configuracao] "
                  "do arquivo %2 (o caminho do banco de dados; num servidor Firebird, servidor/porta:caminho "
                  "no servidor).\n\n")
                  .arg(config.BancoPadrao, arquivo);
    EXPECT_TRUE(texto.startsWith(frase + QString::fromUtf8(c.textoDoMotor))) << texto.toStdString();
    // An empty text counts as contained in any text, so this check needs a password to be set in
    // the case's settings.
    EXPECT_FALSE(texto.contains(config.SenhaAdministrador)) << "the password is shown";
}

const TCasoBancoPadrao kCasosBancoPadrao[] = {
    {"CaminhoErradoEmbutido", TFalhaBancoPadrao::CaminhoEmbutido, "I/O error during \"open\" operation"},
    {"CaminhoErradoNoServidor", TFalhaBancoPadrao::CaminhoNoServidor, "I/O error during \"open\" operation"},
    {"SenhaErradaNoServidor", TFalhaBancoPadrao::SenhaNoServidor, "Your user name and password are not defined"},
};

INSTANTIATE_TEST_SUITE_P(Casos, BancoPadraoQueNaoAbre, ::testing::ValuesIn(kCasosBancoPadrao),
                         [](const ::testing::TestParamInfo<TCasoBancoPadrao>& i) { return std::string(i.param.nome); });

// A second copy of the program on the embedded database: the engine lets
// one process at a time open the file. Another process (isql-fb) holds it;
// the start says in Portuguese what to do, the engine's text after it, and
// opens no window.
TEST_F(InicializacaoTest, BancoAbertoEmOutroProgramaDizQueFecheEAbraDeNovo) {
    iniRetaguarda(banco->path());
    const QString arquivo = banco->path();
    {
        // This handle is a copy that shares the connection with the fixture's own, so closing it
        // closes that one too.
        QSqlDatabase propria = banco->db();
        propria.close(); // this process lets go of the file
    }
    QProcess outro;
    outro.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                            QStringLiteral("-password"), QStringLiteral("masterkey"), arquivo});
    ASSERT_TRUE(outro.waitForStarted(10000)) << outro.errorString().toStdString();
    // A started process has not necessarily opened the file yet. Once the query's answer is read
    // back, the other program is known to hold the database; starting ours sooner would be a race.
    // The loop gives up after ten seconds without output or when the process ends.
    outro.write("SELECT 'ABERTO' FROM RDB$DATABASE;\n");
    QByteArray saida;
    while (!saida.contains("ABERTO") && outro.waitForReadyRead(10000))
        saida += outro.readAllStandardOutput();
    ASSERT_TRUE(saida.contains("ABERTO")) << saida.toStdString() << outro.readAllStandardError().toStdString();

    EXPECT_FALSE(CriaProgramaEJanelas(config));
    EXPECT_EQ(F_sped_fsical, nullptr);
    const auto& ui = testsupport::ScriptedUI::current();
    ASSERT_EQ(ui.messages.size(), 1u);
    const QString esperado = QStringLiteral("O banco de dados %1 está aberto em outro programa neste computador (outra "
                                            "cópia deste programa, por exemplo): feche-o e abra este programa de "
                                            "novo.\n\n")
                                 .arg(arquivo);
    EXPECT_TRUE(ui.messages[0].text.startsWith(esperado)) << ui.messages[0].text.toStdString();
    // The engine's own text must follow the Portuguese advice, so that the cause is not hidden by
    // it.
    EXPECT_TRUE(ui.messages[0].text.contains(
        QStringLiteral("Database already opened with engine instance, incompatible with current")))
        << ui.messages[0].text.toStdString();

    // Lets isql-fb leave by itself and release the file before the fixture cleans up; it is killed
    // if it takes more than ten seconds, and the last wait collects the ended process.
    outro.write("QUIT;\n");
    outro.closeWriteChannel();
    if (!outro.waitForFinished(10000))
        outro.kill();
    outro.waitForFinished(10000);
}

TEST_F(InicializacaoTest, ErroNaCriacaoMostraMensagemEAJanelaAbre) {
    iniRetaguarda(banco->path());
    // The connection opens but the store list cannot be read. Such an error costs one box and not
    // the start, which still gives true and a main window.
    banco->exec(QStringLiteral("DROP TABLE loja"));
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    const auto& ui = testsupport::ScriptedUI::current();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, QStringLiteral("QUORIX SPED"));
    // Case is ignored because Firebird turns unquoted names into capitals in its messages.
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("LOJA"), Qt::CaseInsensitive))
        << ui.messages[0].text.toStdString();
    ASSERT_NE(F_sped_fsical, nullptr);
}

// Without a readable "quorix_sped.ini" the start says which file and what it
// must hold, and tries no database.
TEST_F(InicializacaoTest, ConfiguracaoAusenteOuIlegivelNomeiaOArquivo) {
    // The database and the back office's INI file are both in order, so the settings file alone
    // can be what stops the start.
    iniRetaguarda(banco->path());
    const QString arquivo = pasta.filePath(QStringLiteral("quorix_sped.ini"));
    // The first round has no file at all. The second puts a folder under the same name, which
    // exists but cannot be read as a file, and must give the same message.
    for (const bool pastaNoLugar : {false, true}) {
        if (pastaNoLugar) {
            ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("quorix_sped.ini")));
        }
        // Drops the box of the round before, so that each round finds exactly one.
        testsupport::ScriptedUI::current().reset();
        EXPECT_FALSE(CriaProgramaComConfiguracao(arquivo));
        EXPECT_EQ(DM, nullptr);
        EXPECT_EQ(F_sped_fsical, nullptr);
        const auto& ui = testsupport::ScriptedUI::current();
        ASSERT_EQ(ui.messages.size(), 1u);
        const QString& texto = ui.messages[0].text;
        EXPECT_EQ(texto, TConfiguracao::MensagemArquivoAusente(arquivo));
        EXPECT_TRUE(texto.startsWith(QStringLiteral("O arquivo de configuração ") + arquivo +
                                     QStringLiteral(" não existe ou não pode ser lido.")))
            << texto.toStdString();
        for (const char* chave :
             {"[Configuracao]", "SenhaAdministrador", "ChaveCriptografia", "BancoPadrao", "IniRetaguarda"})
            EXPECT_TRUE(texto.contains(QLatin1String(chave))) << chave;
        EXPECT_EQ(ui.messages[0].caption, QStringLiteral("QUORIX SPED"));
    }
}

TEST_F(InicializacaoTest, ConfiguracaoPresenteAbreOPrograma) {
    criaCidades();
    criaLoja(QStringLiteral("001"), QStringLiteral("Loja Um"));
    iniRetaguarda(banco->path());
    const QString arquivo = pasta.filePath(QStringLiteral("quorix_sped.ini"));
    // Writes the fixture's settings to the file that the start then reads; the key compared below
    // shows that they come back unchanged through it.
    config.Grava(arquivo);
    ASSERT_TRUE(CriaProgramaComConfiguracao(arquivo));
    ASSERT_NE(DM, nullptr);
    EXPECT_EQ(DM->Config.ChaveSenha, config.ChaveSenha);
    EXPECT_TRUE(testsupport::ScriptedUI::current().texts().isEmpty());
}
