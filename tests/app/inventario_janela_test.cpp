// The inventory window offscreen on a real database: its controls and
// picture, what its buttons run, and the buttons disabled while an import
// runs, with the window kept open.

#include "apptest.h"

#include "app/qtui.h"
#include "app/tf_importainventario.h"
#include "registers/inventarioimportacao.h"
#include "support/planilhateste.h"

#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>

using namespace app;
using Answer = platform::UserInterface::Answer;
using registers::TImportacaoInventario;
using testsupport::ScriptedUI;

namespace {

// Each test works in three steps: it queues the answers the scripted interface will give, clicks a
// button, and then compares the rows left in sped_inventariofiscal with the expected ones. A click
// runs its handler before returning, so the results can be read on the next line.
class JanelaInventario : public apptest::BancoFixture {
protected:
    void SetUp() override {
        apptest::BancoFixture::SetUp();
        // The store is set directly in the data module, as no store is chosen through a window
        // here. Movements with lojaorg '001' belong to it.
        abreDM().COD_LOJA = 1;
        janela = std::make_unique<TF_ImportaInventario>();
        janela->show();
    }
    void TearDown() override {
        // The window goes first, so that it never outlives the database that the base fixture
        // tears down.
        janela.reset();
        apptest::BancoFixture::TearDown();
    }
    // Gives each row as code=stock in insertion order. The stock passes through a double, so 40 is
    // written "40" whatever the column's scale; beyond six significant digits the text would be
    // rounded.
    QStringList codigos() const {
        QSqlQuery q(banco->db());
        q.exec(QStringLiteral("SELECT CodProduto, Proestoque FROM sped_inventariofiscal ORDER BY ID"));
        QStringList r;
        while (q.next())
            r << q.value(0).toString() + QLatin1Char('=') + QString::number(q.value(1).toDouble());
        return r;
    }
    std::unique_ptr<TF_ImportaInventario> janela;
};

TEST_F(JanelaInventario, ControlesEImagemDoExemplo) {
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Importa Inventário Produtos"));
    EXPECT_EQ(janela->btn_bd->text(), QStringLiteral("Importar via BD"));
    EXPECT_EQ(janela->btn_excel->text(), QStringLiteral("Importar via Excel"));
    EXPECT_EQ(janela->btn_buscar->text(), QStringLiteral("Fechar"));
    // This check means something only because SetUp showed the window: in a hidden window every
    // child reports itself as not visible.
    EXPECT_FALSE(janela->ProgressBar1->isVisible());
    ASSERT_FALSE(janela->ImagemExemplo->pixmap().isNull());
    EXPECT_GT(janela->ImagemExemplo->pixmap().width(), janela->ImagemExemplo->pixmap().height());
    // The dialog's filter as Qt writes it.
    EXPECT_EQ(FiltroQt(TImportacaoInventario::FiltroArquivo), QStringLiteral("Arquivo EXCEL (*.xlsx);;*.*"));
}

// While the workbook import runs (pending events run per row), the three
// buttons are disabled and the window refuses to close; afterwards the rows
// are stored, the buttons enabled again and the bar hidden.
TEST_F(JanelaInventario, ImportacaoExcelBloqueiaOsBotoesEMantemAJanela) {
    QTemporaryDir xls;
    const QString arquivo = xls.filePath(QStringLiteral("inventario.xlsx"));
    ASSERT_TRUE(testsupport::EscreveInventario(
        arquivo, {{2024, 1, 31, "1001", "Arroz", 18.9, 40, "UN"}, {2024, 1, 31, "1002", "Feijão", 7.25, 12, "KG"}}));
    ScriptedUI& ui = ScriptedUI::current();
    // The answer and the path must be queued before the click, because the import asks for both
    // while the click is still running.
    ui.answers.push_back(Answer::Yes);
    ui.files.push_back(arquivo);
    bool visto = false;
    // A zero timer fires only when events are processed, and the click does not return until the
    // import ends, so this body runs in the middle of the import.
    QTimer::singleShot(0, janela.get(), [&] {
        visto = true;
        EXPECT_TRUE(janela->Importando());
        EXPECT_FALSE(janela->btn_bd->isEnabled());
        EXPECT_FALSE(janela->btn_excel->isEnabled());
        EXPECT_FALSE(janela->btn_buscar->isEnabled());
        EXPECT_TRUE(janela->ProgressBar1->isVisible());
        janela->close();
        // Both ways out are tried, since reject() is also what the Escape key calls on a dialog.
        janela->reject();
        EXPECT_TRUE(janela->isVisible());
    });
    janela->btn_excel->click();
    // Without this check, an import that processed no events would pass with the expectations
    // above never run.
    EXPECT_TRUE(visto);
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("1001=40"), QStringLiteral("1002=12")}));
    EXPECT_EQ(ui.texts(), (QStringList{TImportacaoInventario::Pergunta, TImportacaoInventario::MensagemSucesso}));
    EXPECT_TRUE(janela->btn_bd->isEnabled() && janela->btn_excel->isEnabled() && janela->btn_buscar->isEnabled());
    EXPECT_FALSE(janela->ProgressBar1->isVisible());
    EXPECT_TRUE(janela->isVisible());
    // The same button that was disabled now closes the window, so the refusal lasts only as long
    // as the import.
    janela->btn_buscar->click();
    EXPECT_FALSE(janela->isVisible());
}

// "Importar via BD" computes the stock of the window's day for the data
// module's store.
TEST_F(JanelaInventario, ImportacaoBancoUsaODiaDaJanela) {
    banco->exec(QStringLiteral("INSERT INTO movim (cdmovim, e_s) VALUES (1, 'E')"));
    banco->exec(QStringLiteral("INSERT INTO mercad (cdmrc, descrmerc, custo, cdund, status, tipoproduto) VALUES "
                               "('7', 'Sal', 2, NULL, 'A', 'P')"));
    banco->exec(QStringLiteral("INSERT INTO lancamovim (cdmovim, cdmrc, quantidade, lojaorg, DtMvMrc) VALUES (1, "
                               "'7', 5, '001', CAST('2024-01-10' AS DATE))"));
    banco->exec(QStringLiteral("INSERT INTO lancamovim (cdmovim, cdmrc, quantidade, lojaorg, DtMvMrc) VALUES (1, "
                               "'7', 4, '001', CAST('2024-01-20' AS DATE))"));
    ScriptedUI& ui = ScriptedUI::current();
    ui.answers.push_back(Answer::Yes);
    // The day falls between the two entries: the 5 of 10 January count and the 4 of 20 January do
    // not, giving 7=5. Without the date limit the result would be 7=9.
    janela->DE_Inicio->setDate(QDate(2024, 1, 15));
    janela->btn_bd->click();
    EXPECT_EQ(codigos(), QStringList{QStringLiteral("7=5")});
    EXPECT_EQ(banco->scalar(QStringLiteral("SELECT Datainventario FROM sped_inventariofiscal")).toDate(),
              QDate(2024, 1, 15));
    EXPECT_EQ(ui.texts().last(), TImportacaoInventario::MensagemSucesso);
}

} // namespace
