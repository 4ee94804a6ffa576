// Qt's own texts in Brazilian Portuguese: standard buttons, the file dialog
// and the context menu of an edit, once the start-up's translator is in.

#include "app/aplicacao.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks what Qt's own widgets show once the application's translator is installed. Each test
// builds a widget, collects its texts and looks for the Portuguese ones, mnemonic marks included.
// SetUp and TearDown install and remove the translator around each test, since it acts on the
// whole application.
class TraducaoQt : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(app::InstalaTraducaoQt(tradutor)); }
    void TearDown() override { QCoreApplication::removeTranslator(&tradutor); }
    QTranslator tradutor;
};

TEST_F(TraducaoQt, BotoesSimENao) {
    QMessageBox caixa;
    caixa.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(caixa.button(QMessageBox::Yes)->text(), QStringLiteral("&Sim"));
    EXPECT_EQ(caixa.button(QMessageBox::No)->text(), QStringLiteral("&Não"));
    EXPECT_EQ(caixa.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));
}

TEST_F(TraducaoQt, MenuDeContextoDoCampo) {
    QLineEdit campo;
    campo.setText(QStringLiteral("abc"));
    campo.selectAll();
    // The caller owns the menu that Qt creates here, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(campo.createStandardContextMenu());
    QStringList textos;
    // An action's text may carry its shortcut after a tab: "&Copiar\tCtrl+C" is kept as "&Copiar".
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            textos << a->text().section(QLatin1Char('\t'), 0, 0);
    for (const char* t : {"&Desfazer", "&Copiar", "C&olar", "Excluir", "Selecionar tudo"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
}

TEST_F(TraducaoQt, DialogoDeArquivo) {
    QFileDialog dialogo(nullptr, QStringLiteral("Abrir"));
    // The system's dialog would have no Qt children to search; Qt's own has labels and buttons
    // that findChildren reaches.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    QStringList textos;
    for (QLabel* l : dialogo.findChildren<QLabel*>())
        textos << l->text();
    for (QPushButton* b : dialogo.findChildren<QPushButton*>())
        textos << b->text();
    for (const char* t : {"&Nome do arquivo:", "Arquivos do tipo:", "&Abrir", "Cancelar"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
}

} // namespace
