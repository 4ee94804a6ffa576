// The main window refuses a period that is not one calendar month: the
// message of the check, the focus on its date box and no file.

#include "geracaoteste.h"

#include "app/apptest.h"
#include "app/inicializacao.h"
#include "app/tf_sped_fsical.h"

#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace app;
using testsupport::ScriptedUI;

namespace {

// Drives the real window over a database with one store and the fixture month of January 2024.
class JanelaPeriodo : public apptest::BancoFixture {
protected:
    void SetUp() override {
        // Comes first, because the steps below use the database and the configuration it prepares.
        apptest::BancoFixture::SetUp();
        criaCidades();
        criaLoja(QStringLiteral("001"), QStringLiteral("Loja Um"));
        apptest::escreve(
            config.IniRetaguarda,
            (QStringLiteral("[Web]\r\nServidor=\r\ndataBase=") + banco->path() + QStringLiteral("\r\n")).toUtf8());
        geracaoteste::PreparaMes(banco->db());
    }
    void TearDown() override {
        // The windows are released before the base class takes down what they work on.
        LiberaProgramaEJanelas();
        apptest::BancoFixture::TearDown();
    }
};

TEST_F(JanelaPeriodo, PeriodNotOneMonthIsRefusedWithItsDateBoxFocused) {
    // Has to stop on failure, since the window pointer is dereferenced next.
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    struct Caso {
        QDate inicio, fim;
        const char* mensagem;
        QDateEdit* foco;
    };
    const Caso casos[] = {
        {QDate(2024, 2, 1), QDate(2024, 1, 31), "A data inicial não pode ser posterior à data final!", w.DE_Inicio},
        {QDate(2024, 1, 15), QDate(2024, 1, 31), "A data inicial deve ser o primeiro dia do mês!", w.DE_Inicio},
        {QDate(2024, 1, 1), QDate(2024, 2, 29),
         "A data final deve ser o último dia do mês da data inicial (o arquivo é de um só mês)!", w.DE_Final},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        // Moves the focus away from the date boxes, so that finding it there later can only come
        // from the refusal.
        w.Button_Gerar->setFocus();
        w.DE_Inicio->setDate(c.inicio);
        w.DE_Final->setDate(c.fim);
        w.MemoLog->clear();
        ScriptedUI::current().reset();
        w.Button_Gerar->click();
        EXPECT_EQ(ScriptedUI::current().texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(w.focusWidget(), c.foco);
        // Splitting an empty text still gives one piece, so a size of 1 means the log has no
        // second line.
        EXPECT_EQ(w.MemoLog->toPlainText().split(QLatin1Char('\n')).size(), 1);
        // Not even the output folder may have been created.
        EXPECT_FALSE(QDir(pasta.filePath(QStringLiteral("SPED"))).exists());
    }
}

} // namespace
