// The main window's "Gerar Arquivo SPED ICMS/IPI": what the button runs, the
// log lines, the message and focus of a failed check and the file under the
// program folder.

#include "geracaoteste.h"

#include "app/apptest.h"
#include "app/inicializacao.h"
#include "app/tf_sped_fsical.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace app;
using testsupport::ScriptedUI;

namespace {

// Drives the main window as a user would: a test creates the windows, sets dates and choices,
// clicks the button, and then compares the file, the boxes shown and the lines of MemoLog. The
// store, the seeded month and the previous balance must be in the database before the windows are
// created. The tests clear the log and reset the scripted interface just before the click, so that
// what they count belongs to that run alone.
class JanelaGeracao : public apptest::BancoFixture {
protected:
    // The base fixture comes first because the seeding calls below use the database it provides.
    void SetUp() override {
        apptest::BancoFixture::SetUp();
        criaLojaUmComRetaguarda();
        geracaoteste::PreparaMes(banco->db());
        // December 2023's balance, so that January 2024 logs no warning of its lack
        geracaoteste::InformaSaldoAnterior(banco->db(), QDate(2024, 1, 1));
    }
    // Releases the windows before the base fixture is taken down, the reverse of how they were
    // built.
    void TearDown() override {
        LiberaProgramaEJanelas();
        apptest::BancoFixture::TearDown();
    }
    // Splitting an empty text gives one empty string, so an empty log also has size 1; the text of
    // the lines tells the two apart.
    QStringList log() const { return F_sped_fsical->MemoLog->toPlainText().split(QLatin1Char('\n')); }
    // The warning of January 2024 in layout 017 (picked against the period's
    // 018), and the end box that shows it below the file's path.
    static QString avisoJaneiro() {
        // Takes the wording from the generator, so a reworded warning does not break these tests;
        // they check where it appears.
        return icms_ipi::TGeracaoICMSIPI::AvisoLeiaute(QStringLiteral("017 - A partir de 01/01/2023"),
                                                       QDate(2024, 1, 1));
    }
    // The parts must come in this order: path, warning, count of warnings, and the line about the
    // log.
    QString caixaComAviso(const QString& arquivo) const {
        return QStringLiteral("Arquivo gravado em: ") + arquivo + QStringLiteral("\n\n") + avisoJaneiro() +
               QStringLiteral("\n\nA geração registrou 1 aviso na aba Mensagens.") +
               apptest::LinhaDoLog(pasta.path(), QStringLiteral("\n\n"));
    }
};

// Covers the normal run from click to file. The layout is never set here: the dates alone must
// lead to 018.
TEST_F(JanelaGeracao, ButtonWritesTheMonthsFileAndLogs) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    EXPECT_TRUE(w.Button_Gerar->isEnabled());
    w.DE_Inicio->setDate(QDate(2024, 1, 1));
    w.DE_Final->setDate(QDate(2024, 1, 31));
    w.MemoLog->clear();
    ScriptedUI::current().reset();
    // The run must start from the first tab, or finding the log tab in front afterwards would
    // prove nothing.
    ASSERT_EQ(w.PageControl1->currentIndex(), 0);
    w.Button_Gerar->click();
    const QString arquivo = pasta.filePath(QStringLiteral("SPED/ICMS_IPI/SPED_ICMS_IPI_012024_Loja001.txt"));
    const QByteArray f = geracaoteste::LeArquivo(arquivo);
    // Prints the boxes shown on failure, since a refused check explains itself there.
    ASSERT_FALSE(f.isEmpty()) << ScriptedUI::current().texts().join('\n').toStdString();
    EXPECT_EQ(geracaoteste::Linhas(f, "|C100|").size(), 9);
    EXPECT_EQ(ScriptedUI::current().openedFolders.size(), 1);
    // January 2024 in the layout the window chose for it, 018: no warning,
    // and no box once the folder is shown.
    EXPECT_EQ(w.CB_Versao_Leiaute->currentText(), QStringLiteral("018 - A partir de 01/01/2024"));
    EXPECT_TRUE(geracaoteste::Linhas(f, "|0000|").value(0).startsWith(QStringLiteral("|0000|018|")));
    EXPECT_EQ(ScriptedUI::current().texts(), QStringList{});
    // the log comes forward after the run, as after an import
    EXPECT_EQ(w.PageControl1->currentIndex(), 2);
    const QStringList l = log();
    // Start, end and path are the three lines of a run without warnings; ASSERT protects the
    // indexes that follow.
    ASSERT_EQ(l.size(), 3);
    EXPECT_TRUE(l[0].endsWith(QStringLiteral("-Processo iniciado... SPED ICMS/IPI geração arquivo")));
    EXPECT_TRUE(l[1].endsWith(
        QStringLiteral("- Processo concluído... SPED ICMS/IPI geração arquivo (9 documentos no arquivo)")))
        << l[1].toStdString();
    EXPECT_TRUE(l[2].endsWith(QStringLiteral("- Arquivo gravado em: ") + arquivo)) << l[2].toStdString();
}

// Where no file manager answers the folder, a box says where the file was
// written; the log's last line names it too.
TEST_F(JanelaGeracao, FolderThatCannotBeOpenedShowsWhereTheFileIs) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    w.DE_Inicio->setDate(QDate(2024, 1, 1));
    w.DE_Final->setDate(QDate(2024, 1, 31));
    w.MemoLog->clear();
    ScriptedUI::current().reset();
    // Set after the reset and before the click, so it holds for this run's attempt to open the
    // folder.
    ScriptedUI::current().folderOpens = false;
    w.Button_Gerar->click();
    const QString arquivo = pasta.filePath(QStringLiteral("SPED/ICMS_IPI/SPED_ICMS_IPI_012024_Loja001.txt"));
    ASSERT_FALSE(geracaoteste::LeArquivo(arquivo).isEmpty());
    // The attempt is recorded even though it fails, so this checks that the right folder was asked
    // for.
    EXPECT_EQ(ScriptedUI::current().openedFolders, QStringList{pasta.filePath(QStringLiteral("SPED/ICMS_IPI"))});
    EXPECT_EQ(ScriptedUI::current().texts(),
              QStringList{QStringLiteral("Arquivo gravado em: ") + arquivo +
                          QStringLiteral("\n\nO arquivo está na pasta ") +
                          pasta.filePath(QStringLiteral("SPED/ICMS_IPI")) + QStringLiteral(".") +
                          apptest::LinhaDoLog(pasta.path(), QStringLiteral("\n\n"))});
    // A folder that does not open is no warning: the log keeps the three lines of a normal run.
    ASSERT_EQ(log().size(), 3);
    EXPECT_TRUE(log().last().endsWith(QStringLiteral("- Arquivo gravado em: ") + arquivo))
        << log().last().toStdString();
}

// The period chose 018 for January 2024; the user picks 017 instead: the
// file is written in 017, and its log and end box say that the validator
// refuses it and which layout to pick. Back on 018 the next run has no warning.
TEST_F(JanelaGeracao, LayoutPickedAgainstThePeriodIsWrittenWithTheWarning) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    w.DE_Inicio->setDate(QDate(2024, 1, 1));
    w.DE_Final->setDate(QDate(2024, 1, 31));
    ASSERT_EQ(w.CB_Versao_Leiaute->count(), 17);
    // Position 14 is 018 and 13 is 017. Asserting it first shows that the period made its own
    // choice before the test overrides it.
    ASSERT_EQ(w.CB_Versao_Leiaute->currentIndex(), 14);
    w.CB_Versao_Leiaute->setCurrentIndex(13);
    ASSERT_EQ(w.CB_Versao_Leiaute->currentText(), QStringLiteral("017 - A partir de 01/01/2023"));
    w.MemoLog->clear();
    ScriptedUI::current().reset();
    w.Button_Gerar->click();
    const QString arquivo = pasta.filePath(QStringLiteral("SPED/ICMS_IPI/SPED_ICMS_IPI_012024_Loja001.txt"));
    const QByteArray f = geracaoteste::LeArquivo(arquivo);
    ASSERT_FALSE(f.isEmpty()) << ScriptedUI::current().texts().join('\n').toStdString();
    EXPECT_TRUE(geracaoteste::Linhas(f, "|0000|").value(0).startsWith(QStringLiteral("|0000|017|")));
    EXPECT_EQ(ScriptedUI::current().texts(), QStringList{caixaComAviso(arquivo)});
    EXPECT_EQ(w.CB_Versao_Leiaute->currentIndex(), 13); // the run leaves the choice alone
    const QStringList l = log();
    // One line more than a run without warnings: the warning stands between the start line and the
    // closing line, which also counts it.
    ASSERT_EQ(l.size(), 4);
    EXPECT_TRUE(l[1].endsWith(QStringLiteral("- ") + avisoJaneiro())) << l[1].toStdString();
    EXPECT_TRUE(l[2].endsWith(QStringLiteral("- Processo concluído... SPED ICMS/IPI geração arquivo (9 documentos no "
                                             "arquivo): 1 aviso (linhas \"Atenção!\" acima)")));

    // The same window runs again with the period's layout, so a warning kept from the first run
    // would show up here.
    w.CB_Versao_Leiaute->setCurrentIndex(14);
    w.MemoLog->clear();
    ScriptedUI::current().reset();
    w.Button_Gerar->click();
    EXPECT_TRUE(geracaoteste::Linhas(geracaoteste::LeArquivo(arquivo), "|0000|")
                    .value(0)
                    .startsWith(QStringLiteral("|0000|018|")));
    EXPECT_EQ(ScriptedUI::current().texts(), QStringList{});
    EXPECT_EQ(log().size(), 3);
}

TEST_F(JanelaGeracao, SecondStartDuringARunIsIgnored) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    w.DE_Inicio->setDate(QDate(2024, 1, 1));
    w.DE_Final->setDate(QDate(2024, 1, 31));
    w.MemoLog->clear();
    ScriptedUI::current().reset();
    // runs while the first run lets window messages through
    bool segunda = false;
    // A zero timer fires only when events are processed. The click below returns after the whole
    // run, so the second start can only happen inside it, when the generator lets messages
    // through.
    QTimer::singleShot(0, &w, [&] {
        // Calls the handler directly, because a click on a disabled button does nothing and would
        // not test the handler's own guard.
        w.Button_GerarClick(nullptr);
        segunda = true;
    });
    w.Button_Gerar->click();
    // Shows that the second start did happen during the run; otherwise the counts below would pass
    // without testing anything.
    EXPECT_TRUE(segunda);
    const QByteArray f =
        geracaoteste::LeArquivo(pasta.filePath(QStringLiteral("SPED/ICMS_IPI/SPED_ICMS_IPI_012024_Loja001.txt")));
    EXPECT_EQ(geracaoteste::Linhas(f, "|C100|").size(), 9);
    EXPECT_EQ(ScriptedUI::current().openedFolders.size(), 1);
    // A second run would have doubled the lines and opened the folder twice.
    EXPECT_EQ(log().size(), 3); // start, end, the file's path
}

TEST_F(JanelaGeracao, FailedCheckShowsItsMessageAndWritesNothing) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    // Position -1 leaves the box without a selection. The dates need no setting, since the profile
    // is checked before them.
    w.CB_Perfil->setCurrentIndex(-1);
    w.MemoLog->clear();
    ScriptedUI::current().reset();
    w.Button_Gerar->click();
    EXPECT_EQ(ScriptedUI::current().texts(), QStringList{QStringLiteral("Escolha o Perfil!")});
    EXPECT_EQ(log().size(), 1);
    EXPECT_FALSE(QDir(pasta.filePath(QStringLiteral("SPED"))).exists());
}

// The file covers exactly one month, so both dates are tested against it, and focus must land on
// the date the user has to correct.
TEST_F(JanelaGeracao, PeriodNotOneMonthIsRefusedWithItsDateBoxFocused) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    struct Caso {
        QDate inicio, fim;
        const char* mensagem;
        QDateEdit* foco;
    };
    // In the first row the end also misses February's last day, yet the order of the dates is
    // reported first. In the last row 29 February does end a month, but not the month of the start
    // date.
    const Caso casos[] = {
        {QDate(2024, 2, 1), QDate(2024, 1, 31), "A data inicial não pode ser posterior à data final!", w.DE_Inicio},
        {QDate(2024, 1, 15), QDate(2024, 1, 31), "A data inicial deve ser o primeiro dia do mês!", w.DE_Inicio},
        {QDate(2024, 1, 1), QDate(2024, 2, 29),
         "A data final deve ser o último dia do mês da data inicial (o arquivo é de um só mês)!", w.DE_Final},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        // Moves the focus away before each case. The first two expect the same date box, so focus
        // left by one would satisfy the next.
        w.Button_Gerar->setFocus();
        w.DE_Inicio->setDate(c.inicio);
        w.DE_Final->setDate(c.fim);
        w.MemoLog->clear();
        ScriptedUI::current().reset();
        w.Button_Gerar->click();
        EXPECT_EQ(ScriptedUI::current().texts(), QStringList{QString::fromUtf8(c.mensagem)});
        // Asks the window for its focus widget, which also works when the window itself is not
        // active on the desktop.
        EXPECT_EQ(w.focusWidget(), c.foco);
        EXPECT_EQ(w.MemoLog->toPlainText().split(QLatin1Char('\n')).size(), 1);
        EXPECT_FALSE(QDir(pasta.filePath(QStringLiteral("SPED"))).exists());
    }
}

// An inventory motive and a day without inventory rows: the run asks before
// declaring that the store had no stock. "No" stops it as any stopped run
// ends, names the inventory import and keeps the month's earlier file; "yes"
// writes H005 with the day.
TEST_F(JanelaGeracao, InventoryDayWithoutRowsAsksBeforeDeclaringNoStock) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    w.DE_Inicio->setDate(QDate(2024, 1, 1));
    w.DE_Final->setDate(QDate(2024, 1, 31));
    ScriptedUI& ui = ScriptedUI::current();
    ui.reset();
    // A plain run first leaves a complete file, against which the stopped run is compared.
    w.Button_Gerar->click();
    const QString arquivo = pasta.filePath(QStringLiteral("SPED/ICMS_IPI/SPED_ICMS_IPI_012024_Loja001.txt"));
    const QByteArray anterior = geracaoteste::LeArquivo(arquivo);
    ASSERT_EQ(geracaoteste::Linhas(anterior, "|C100|").size(), 9);

    // Position 0 is written as motive 01 in H005. The seeded stock is on 31 January, so the 30th
    // has no rows.
    w.Combox_Inventario->setCurrentIndex(0);
    w.cxData_Inventario->setDate(QDate(2024, 1, 30));
    const QString pergunta = QStringLiteral("Nenhum item de inventário em 30/01/2024. Gerar o bloco H sem estoque?");

    w.MemoLog->clear();
    // Goes back to the first tab, so that the change to the log after a stopped run can be seen.
    w.PageControl1->setCurrentIndex(0);
    ui.reset();
    // The answer is queued after the reset and before the click, ready for the one question this
    // run asks.
    ui.answers.push_back(platform::UserInterface::Answer::No);
    w.Button_Gerar->click();
    // The question comes first and the notice after the refusal second; ASSERT protects both
    // indexes.
    ASSERT_EQ(ui.messages.size(), 2u) << ui.texts().join('\n').toStdString();
    EXPECT_EQ(ui.messages[0].text, pergunta);
    EXPECT_EQ(ui.messages[0].caption, QStringLiteral("QUORIX SPED"));
    EXPECT_EQ(ui.messages[0].icon, platform::UserInterface::Icon::Question);
    EXPECT_EQ(ui.messages[0].buttons, platform::UserInterface::Buttons::YesNo);
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("Arquivo não gerado. Importe o inventário de 30/01/2024 em "
                                                  "\"Importar Produtos para Inventário\" e gere o arquivo novamente."));
    EXPECT_EQ(geracaoteste::LeArquivo(arquivo), anterior);
    EXPECT_TRUE(ui.openedFolders.isEmpty());
    // A stopped run logs its start and its closing error line, but no path, because nothing was
    // written.
    ASSERT_EQ(log().size(), 2);
    EXPECT_TRUE(log()[0].endsWith(QStringLiteral("-Processo iniciado... SPED ICMS/IPI geração arquivo")));
    EXPECT_TRUE(log()[1].endsWith(QStringLiteral("- Processo encerrado com erros... SPED ICMS/IPI geração arquivo")))
        << log()[1].toStdString();
    EXPECT_EQ(w.PageControl1->currentIndex(), 2);

    w.MemoLog->clear();
    ui.reset();
    ui.answers.push_back(platform::UserInterface::Answer::Yes);
    w.Button_Gerar->click();
    // After a "yes" the question is the only box, as the folder opens and there is no warning to
    // show.
    EXPECT_EQ(ui.texts(), (QStringList{pergunta}));
    const QByteArray f = geracaoteste::LeArquivo(arquivo);
    EXPECT_EQ(geracaoteste::Linhas(f, "|H005|"), QStringList{QStringLiteral("|H005|30012024|0,00|01|")});
    // No stock is declared by an H005 of 0,00 without any H010 item below it.
    EXPECT_TRUE(geracaoteste::Linhas(f, "|H010|").isEmpty());
    EXPECT_EQ(geracaoteste::Linhas(f, "|C100|").size(), 9);
    ASSERT_EQ(log().size(), 3);
    EXPECT_TRUE(log().last().endsWith(QStringLiteral("- Arquivo gravado em: ") + arquivo))
        << log().last().toStdString();
}

} // namespace
