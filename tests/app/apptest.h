/*
 * Gives application tests an isolated environment: a temporary program folder, a Firebird test
 * database and a configuration pointing at it. SetUp prepares these but opens no data module, so a
 * test first inserts its rows and adjusts config, then calls abreDM. TearDown undoes the
 * process-wide settings, namely the app::DM pointer and the program folder, so that they don't
 * reach the next test.
 */
#pragma once

#include "app/configuracao.h"
#include "app/datamodule.h"
#include "platform/programfolder.h"
#include "support/scriptedui.h"
#include "support/testdb.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace apptest {

// The end box's sentence of where the program keeps its log files (the
// folder "Log" of `pastaDoPrograma`), after `antes`.
inline QString LinhaDoLog(const QString& pastaDoPrograma, const QString& antes = QStringLiteral("\n")) {
    return antes + QStringLiteral("As mensagens ficam guardadas também no log do programa, na pasta ") +
           QDir::toNativeSeparators(pastaDoPrograma + QStringLiteral("/Log")) +
           QStringLiteral(" (um arquivo por dia).");
}

// A throwaway back-office database, a program folder of its own and the
// settings that point the data module at that database.
class BancoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The scripted UI is shared through current(), so what an earlier test left in it is
        // cleared first.
        testsupport::ScriptedUI::current().reset();
        ASSERT_TRUE(pasta.isValid());
        platform::SetProgramFolder(pasta.path());
        banco = std::make_unique<testsupport::FirebirdTestDb>();
        config.BancoPadrao = banco->path();
        config.SenhaAdministrador = QStringLiteral("masterkey");
        config.ChaveSenha = QStringLiteral("YQ2TRX8ZC0K1WV3 MEHN5L4PS6JD7AUG9BFO");
        // Only the path is set here; the file appears when criaLojaUmComRetaguarda or the test
        // itself writes it.
        config.IniRetaguarda = pasta.filePath(QStringLiteral("QuorixWeb.ini"));
    }
    void TearDown() override {
        // The global is cleared only while it points at this fixture's module, and before that
        // module is destroyed, so it is not left dangling. The module then goes before the
        // database it was configured for. GoogleTest also runs TearDown after a failed SetUp;
        // resetting empty pointers does no harm.
        if (app::DM == dm.get())
            app::DM = nullptr;
        dm.reset();
        banco.reset();
        platform::SetProgramFolder(QString());
    }
    app::TDM& abreDM() {
        // The fixture owns the module and app::DM merely borrows it. A second call destroys the
        // previous module, so references returned earlier become invalid.
        dm = std::make_unique<app::TDM>(config);
        app::DM = dm.get();
        return *dm;
    }
    // A store of the back office: code "00" + number, its city and district,
    // and an accountant (empty name when `contador` is empty).
    void criaLoja(const QString& cdLoja, const QString& razao,
                  const QString& contador = QStringLiteral("Ana Contadora"),
                  const QString& status = QStringLiteral("A")) {
        // Values are bound by position: the 26 columns, the placeholders and the list below must
        // stay in the same order. The store refers to district and city 1 and the accountant to 2,
        // the codes criaCidades inserts. An empty contador blanks only the name; the accountant's
        // other columns are still filled. The street is stored with blanks around it, which
        // matters to a test comparing addresses.
        banco->exec(QStringLiteral("INSERT INTO loja (CdLoja, Razao, Fantasia, CGC, InscEst, Endereco, Numero, CEP, "
                                   "Estado, Telefone, Email, STATUS, codbai, codcid, Cont_nome, cont_cnpj, Cont_CPF, "
                                   "Cont_CRC, cont_email, cont_endereco, cont_numero, Cont_cep, cont_fone, cont_UF, "
                                   "cont_codbai, cont_codcid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {cdLoja,
                     razao,
                     QStringLiteral("Fantasia ") + cdLoja,
                     QStringLiteral("11.222.333/0001-81"),
                     QStringLiteral("29456789"),
                     QStringLiteral("  Rua São João "),
                     QStringLiteral("12"),
                     QStringLiteral("77803-010"),
                     QStringLiteral("TO"),
                     QStringLiteral("(63) 3411-0000"),
                     QStringLiteral("loja@x.com"),
                     status,
                     1,
                     1,
                     contador,
                     QStringLiteral("11.444.777/0001-61"),
                     QStringLiteral("123.456.789-09"),
                     QStringLiteral("CRC-TO 1"),
                     QStringLiteral("c@x.com"),
                     QStringLiteral("Rua Ipê"),
                     QStringLiteral("45"),
                     QStringLiteral("77804-020"),
                     QStringLiteral("6334120000"),
                     QStringLiteral("TO"),
                     2,
                     2});
    }
    void criaCidades() {
        banco->exec(QStringLiteral("INSERT INTO bairro (codbai, bairro) VALUES (1, 'Centro')"));
        banco->exec(QStringLiteral("INSERT INTO bairro (codbai, bairro) VALUES (2, 'Setor Água Fria')"));
        banco->exec(QStringLiteral("INSERT INTO cidade (codcid, cidade, codnfe) VALUES (1, 'Araguaína', '1702109')"));
        banco->exec(QStringLiteral("INSERT INTO cidade (codcid, cidade, codnfe) VALUES (2, 'Palmas', '1721000')"));
    }

    // Store "001 - Loja Um" with its cities, and the back-office INI file
    // naming this database.
    void criaLojaUmComRetaguarda() {
        criaCidades();
        criaLoja(QStringLiteral("001"), QStringLiteral("Loja Um"));
        QFile f(config.IniRetaguarda);
        // A failed ASSERT returns from this helper only; the calling test goes on unless it checks
        // for a fatal failure.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The database path is written as UTF-8, and the file is closed when f leaves scope, so it
        // is complete once the helper returns.
        f.write((QStringLiteral("[Web]\r\nServidor=\r\ndataBase=") + banco->path() + QStringLiteral("\r\n")).toUtf8());
    }

    // Declared first and therefore destroyed last: the folder is removed after the other members
    // are gone.
    QTemporaryDir pasta;
    std::unique_ptr<testsupport::FirebirdTestDb> banco;
    app::TConfiguracao config;
    std::unique_ptr<app::TDM> dm;
};

inline void escreve(const QString& arquivo, const QByteArray& conteudo) {
    // Existing content is replaced and the bytes go out unchanged, so the caller chooses encoding
    // and line ends. The parent folder must already exist, since QFile does not create it.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

} // namespace apptest
