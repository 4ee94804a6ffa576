// The demo store put on a server database that no back office fills, by
// `quorix_demo_setup --firebird` and `--mysql`, and a station set up on it
// as the README's "Several stations" says.
//
// The Firebird server cases run on the tests' server (FB_SERVER_HOST and
// FB_SERVER_PORT) when FB_SERVER_DIR (a folder of it that the server's user
// may write) and FB_SERVER_PASSWORD (SYSDBA's) are set; the MySQL cases when
// the MYSQL_TEST_* variables are.

#include "demotest.h"

#include "app/configuracao.h"
#include "app/datamodule.h"
#include "app/dbscripts.h"
#include "app/inicializacao.h"
#include "app/tf_config_db.h"
#include "app/tf_sped_fsical.h"
#include "platform/programfolder.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>
#include <ibase.h>

using namespace app;
using testsupport::ScriptedUI;

namespace {

enum class Servidor { Firebird, MySQL };
using ServidorFb = testsupport::FirebirdServidorTestDb; // the tests' Firebird server

// Drops a database of the Firebird server (every attachment to it closed).
void ApagaBancoFirebird(const QString& caminho, const QString& senha) {
    QByteArray dpb(1, static_cast<char>(isc_dpb_version1));
    auto parametro = [&dpb](int codigo, const QByteArray& valor) {
        dpb.append(static_cast<char>(codigo));
        dpb.append(static_cast<char>(valor.size()));
        dpb.append(valor);
    };
    parametro(isc_dpb_user_name, QByteArrayLiteral("SYSDBA"));
    parametro(isc_dpb_password, senha.toUtf8());
    ISC_STATUS_ARRAY status{};
    isc_db_handle banco = 0;
    const QByteArray nome = caminho.toUtf8();
    if (isc_attach_database(status, 0, nome.constData(), &banco, static_cast<short>(dpb.size()), dpb.constData()) == 0)
        isc_drop_database(status, &banco);
}

// A database of a unique name on the server, empty as CREATE DATABASE leaves
// it, and a connection of the test to it. Gone at the end.
class DemoServidor : public ::testing::TestWithParam<Servidor> {
protected:
    void SetUp() override {
        ScriptedUI::current().reset();
        ASSERT_TRUE(pasta.isValid());
        const QString unico = QUuid::createUuid().toString(QUuid::Id128).left(16);
        QSqlDatabase d;
        if (GetParam() == Servidor::Firebird) {
            QUORIX_REQUIRE_FIREBIRD_SERVIDOR();
            senha = ServidorFb::password();
            arquivo = ServidorFb::folder() + QStringLiteral("/demo_") + unico + QStringLiteral(".fdb");
            CriaBancoFirebird(nomeFirebird(), QStringLiteral("SYSDBA"), senha);
            criado = true;
            d = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), kConexao);
            d.setDatabaseName(nomeFirebird());
            d.setUserName(QStringLiteral("SYSDBA"));
        } else {
            QUORIX_REQUIRE_MYSQL();
            senha = qEnvironmentVariable("MYSQL_TEST_PASSWORD");
            arquivo = QStringLiteral("quorix_demo_") + unico;
            d = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), kConexao);
            d.setHostName(qEnvironmentVariable("MYSQL_TEST_HOST"));
            d.setPort(qEnvironmentVariable("MYSQL_TEST_PORT", QStringLiteral("3306")).toInt());
            d.setUserName(qEnvironmentVariable("MYSQL_TEST_USER"));
        }
        d.setPassword(senha);
        ASSERT_TRUE(d.open()) << d.lastError().text().toStdString();
        if (GetParam() == Servidor::MySQL) {
            executa(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(arquivo));
            criado = true;
            d.close();
            d.setDatabaseName(arquivo);
            ASSERT_TRUE(d.open()) << d.lastError().text().toStdString();
        }
    }

    void TearDown() override {
        LiberaProgramaEJanelas();
        platform::SetProgramFolder(QString());
        {
            QSqlDatabase d = QSqlDatabase::database(kConexao, false);
            if (criado && GetParam() == Servidor::MySQL && d.isOpen())
                QSqlQuery(d).exec(QStringLiteral("DROP DATABASE %1").arg(arquivo));
            d.close();
        }
        QSqlDatabase::removeDatabase(kConexao);
        if (criado && GetParam() == Servidor::Firebird)
            ApagaBancoFirebird(nomeFirebird(), senha);
    }

    QString nomeFirebird() const { return ServidorFb::servidor() + QLatin1Char(':') + arquivo; }
    QSqlDatabase db() const { return QSqlDatabase::database(kConexao, false); }
    Motor motor() const { return GetParam() == Servidor::Firebird ? Motor::Firebird : Motor::MySQL; }

    void executa(const QString& sql) {
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " / " << sql.toStdString();
    }

    QStringList consulta(const QString& sql) { return demotest::Linhas(db(), sql); }

    // The rows of every table the demo store fills.
    QStringList contagens() {
        QStringList r;
        for (const char* t : {"bairro", "cidade", "loja", "sped_empresa", "sped_cfopconversao", "sped_cst_conversao",
                              "unidade", "movim", "mercad", "lancamovim"})
            r << QLatin1String(t) + QLatin1Char('=') +
                     consulta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).value(0);
        return r;
    }

    // The demo set-up on this database, the password on its standard input;
    // its exit code, with what it printed in `saida`.
    int demo(const QString& senhaDada) {
        QStringList argumentos;
        if (GetParam() == Servidor::Firebird)
            argumentos = {QStringLiteral("--firebird"), nomeFirebird()};
        else
            argumentos = {QStringLiteral("--mysql"), qEnvironmentVariable("MYSQL_TEST_HOST"),
                          qEnvironmentVariable("MYSQL_TEST_PORT", QStringLiteral("3306")), arquivo,
                          qEnvironmentVariable("MYSQL_TEST_USER")};
        QProcess p;
        p.start(QStringLiteral(QUORIX_DEMO_SETUP), argumentos);
        EXPECT_TRUE(p.waitForStarted(10000));
        p.write(senhaDada.toUtf8() + '\n');
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(120000));
        saida = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    const QString kConexao = QStringLiteral("demo_servidor_teste");
    QTemporaryDir pasta;
    QString senha;
    QString arquivo; // the file on the Firebird server, the database's name on MySQL
    bool criado = false;
    QString saida;
};

// What the demo store fills, counted in demo_setup.cpp: 2 districts, 1 city,
// store 001, its company row, 18 CFOP conversions, 12 CST rows, 3 units, 2
// movement types, 6 products and 11 stock movements.
const QStringList kLinhasDaDemo = {QStringLiteral("bairro=2"),
                                   QStringLiteral("cidade=1"),
                                   QStringLiteral("loja=1"),
                                   QStringLiteral("sped_empresa=1"),
                                   QStringLiteral("sped_cfopconversao=18"),
                                   QStringLiteral("sped_cst_conversao=12"),
                                   QStringLiteral("unidade=3"),
                                   QStringLiteral("movim=2"),
                                   QStringLiteral("mercad=6"),
                                   QStringLiteral("lancamovim=11")};

// An empty database gets the create script's tables and the store; run again,
// the store is found and nothing is added twice.
TEST_P(DemoServidor, BancoVazioRecebeAsTabelasEALojaUmaVez) {
    ASSERT_EQ(demo(senha), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("Tabelas criadas"))) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("Loja de demonstração 001 incluída"))) << saida.toStdString();
    EXPECT_EQ(contagens(), kLinhasDaDemo);
    EXPECT_EQ(consulta(QStringLiteral("SELECT CdLoja, Razao, CGC FROM loja WHERE STATUS = 'A'")),
              QStringList{QStringLiteral("001|Comércio de Alimentos Demonstração Ltda|11.222.333/0001-81")});
    const QStringList empresa = {QStringLiteral("1|001|2|810902|217201|1|3.1.01.001.0001")};
    const QString sqlEmpresa = QStringLiteral("SELECT CODLOJA, LOJAQUORIX, TRIBUTACAO, CODIGO_RECEITA_REGISTRO_M205, "
                                              "CODIGO_RECEITA_REGISTRO_M605, TIPOCONTA_CONTABIL, CODCONTA_CONTABIL "
                                              "FROM sped_empresa");
    EXPECT_EQ(consulta(sqlEmpresa), empresa);

    ASSERT_EQ(demo(senha), 0) << saida.toStdString();
    EXPECT_FALSE(saida.contains(QStringLiteral("Tabelas criadas"))) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("A loja 001 já estava"))) << saida.toStdString();
    EXPECT_EQ(contagens(), kLinhasDaDemo);
    EXPECT_EQ(consulta(sqlEmpresa), empresa);
}

// A database whose rows stand in the store's way (district 1 of its own)
// keeps what it holds: the store is added whole or not at all.
TEST_P(DemoServidor, LinhaNoCaminhoNadaGrava) {
    ExecutaScript(db(), ScriptCriacao(motor()));
    executa(QStringLiteral("INSERT INTO bairro (codbai, bairro) VALUES (1, 'Bairro da casa')"));
    EXPECT_EQ(demo(senha), 1) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("Nada foi gravado no banco"))) << saida.toStdString();
    EXPECT_EQ(contagens(),
              (QStringList{QStringLiteral("bairro=1"), QStringLiteral("cidade=0"), QStringLiteral("loja=0"),
                           QStringLiteral("sped_empresa=0"), QStringLiteral("sped_cfopconversao=0"),
                           QStringLiteral("sped_cst_conversao=0"), QStringLiteral("unidade=0"),
                           QStringLiteral("movim=0"), QStringLiteral("mercad=0"), QStringLiteral("lancamovim=0")}));
    EXPECT_EQ(consulta(QStringLiteral("SELECT bairro FROM bairro")), QStringList{QStringLiteral("Bairro da casa")});
}

// A back office's database without the system's tables is not given them
// on a guess: the message names the script to run; a wrong password is
// refused with the engine's text. Neither writes anything.
TEST_P(DemoServidor, RetaguardaSemAsTabelasDoSistemaESenhaErradaRecusadas) {
    executa(QStringLiteral("CREATE TABLE loja (CdLoja VARCHAR(10) NOT NULL PRIMARY KEY)"));
    EXPECT_EQ(demo(senha), 1) << saida.toStdString();
    EXPECT_TRUE(saida.contains(
        QStringLiteral("tem as tabelas da retaguarda (loja) e não as do sistema (sped_empresa): rode nele o script %1")
            .arg(GetParam() == Servidor::Firebird ? QStringLiteral("db/firebird.sql")
                                                  : QStringLiteral("db/mysql.sql"))))
        << saida.toStdString();
    EXPECT_EQ(demo(senha + QStringLiteral("-errada")), 1) << saida.toStdString();
    EXPECT_TRUE(saida.startsWith(QStringLiteral("Falha na preparação da demonstração: "))) << saida.toStdString();
    EXPECT_TRUE(
        saida.contains(QStringLiteral(" recusou o usuário %1 e a senha dada: confira a senha. Nada foi gravado.")
                           .arg(GetParam() == Servidor::Firebird ? QStringLiteral("SYSDBA")
                                                                 : qEnvironmentVariable("MYSQL_TEST_USER"))))
        << saida.toStdString();
    EXPECT_EQ(consulta(QStringLiteral("SELECT COUNT(*) FROM loja")), QStringList{QStringLiteral("0")});
}

// The second station as the README sets it up, on the store the demo set-up
// put there: the main window opens on store 001, and the store selection
// writes its company row on the server.
TEST_P(DemoServidor, EstacaoComoOReadmeDizAbreALojaDoServidor) {
    // README: the database made, its script run, then the store's rows.
    ExecutaScript(db(), ScriptCriacao(motor()));
    ASSERT_EQ(demo(senha), 0) << saida.toStdString();

    const QString programa = pasta.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(programa));
    platform::SetProgramFolder(programa);
    TConfiguracao config;
    config.ChaveSenha = QStringLiteral("K7 QX2MZ9RW4BTN8");
    config.IniRetaguarda = programa + QStringLiteral("/QuorixWeb.ini");
    if (GetParam() == Servidor::Firebird) {
        // BancoPadrao names the database as the server sees it, and the
        // back-office INI the same one in [Web].
        config.BancoPadrao = nomeFirebird();
        config.SenhaAdministrador = senha;
        QFile ini(config.IniRetaguarda);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Web]\r\nServidor=%1\r\nPorta=%2\r\ndataBase=%3\r\nprotocolo=TCPIP\r\n")
                      .arg(ServidorFb::host(), QString::number(ServidorFb::port()), arquivo)
                      .toUtf8());
    } else {
        // BancoPadrao an empty Firebird database, only opened; no
        // back-office INI: the connection dialog, "Gravar".
        config.BancoPadrao = pasta.filePath(QStringLiteral("vazio.fdb"));
        config.SenhaAdministrador = QStringLiteral("masterkey");
        CriaBancoFirebird(config.BancoPadrao, QStringLiteral("SYSDBA"), config.SenhaAdministrador);
        QTimer::singleShot(0, [&] {
            ASSERT_NE(F_config_db, nullptr);
            F_config_db->EditServidorLocal->setText(qEnvironmentVariable("MYSQL_TEST_HOST"));
            F_config_db->EditUsuarioLocal->setText(qEnvironmentVariable("MYSQL_TEST_USER"));
            F_config_db->EditSenhaLocal->setText(senha);
            F_config_db->EditPortaLocal->setText(qEnvironmentVariable("MYSQL_TEST_PORT", QStringLiteral("3306")));
            F_config_db->EditBancoLocal->setText(arquivo);
            F_config_db->btn_gravar->click();
        });
    }
    config.Grava(programa + QStringLiteral("/quorix_sped.ini"));

    ASSERT_TRUE(CriaProgramaEJanelas(TConfiguracao::Carrega(programa + QStringLiteral("/quorix_sped.ini"))));
    const QStringList avisos = ScriptedUI::current().texts();
    if (GetParam() == Servidor::Firebird) {
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(DM->conecta.isFirebird());
        EXPECT_EQ(DM->conecta.Param(QStringLiteral("Server")), ServidorFb::host());
        EXPECT_EQ(DM->conecta.Param(QStringLiteral("Port")), QString::number(ServidorFb::port()));
    } else {
        // the sentence, then what was read and what the connection answered
        ASSERT_EQ(avisos.size(), 1) << avisos.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("Atenção...ocorreu uma erro ao conectar com servidor local!")));
        EXPECT_TRUE(avisos[0].contains(QStringLiteral("QuorixWeb.ini (o arquivo não existe)")))
            << avisos[0].toStdString();
        EXPECT_TRUE(avisos[0].contains(QStringLiteral("Resposta da conexão: "))) << avisos[0].toStdString();
        EXPECT_EQ(DM->conecta.database().driverName(), QStringLiteral("QMYSQL"));
    }
    EXPECT_EQ(F_sped_fsical->CbEmpresa->currentText(), QStringLiteral("001 - Comércio de Alimentos Demonstração Ltda"));
    EXPECT_EQ(F_sped_fsical->LB_CNPJ->text(), QStringLiteral("CNPJ: 11222333000181"));
    EXPECT_EQ(consulta(QStringLiteral("SELECT NOMERAZAOSOCIAL, TRIBUTACAO FROM sped_empresa WHERE CODLOJA = 1")),
              QStringList{QStringLiteral("Comércio de Alimentos Demonstração Ltda|2")});
}

INSTANTIATE_TEST_SUITE_P(Servidores, DemoServidor, ::testing::Values(Servidor::Firebird, Servidor::MySQL),
                         [](const ::testing::TestParamInfo<Servidor>& i) {
                             return i.param == Servidor::Firebird ? "Firebird" : "MySQL";
                         });

// The server options with their arguments missing: the usage, and nothing
// is opened.
TEST(DemoServidorUso, OpcaoSemSeusArgumentosMostraOUso) {
    for (const QStringList& argumentos : {QStringList{QStringLiteral("--firebird")},
                                          QStringList{QStringLiteral("--mysql"), QStringLiteral("127.0.0.1"),
                                                      QStringLiteral("3306"), QStringLiteral("quorix")},
                                          QStringList{QStringLiteral("--outra"), QStringLiteral("x")}}) {
        SCOPED_TRACE(argumentos.join(QLatin1Char(' ')).toStdString());
        QProcess p;
        p.start(QStringLiteral(QUORIX_DEMO_SETUP), argumentos);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 2);
        const QString erro = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(erro.contains(QStringLiteral("quorix_demo_setup --mysql <servidor> <porta> <banco> <usuário>")))
            << erro.toStdString();
    }
}

} // namespace
