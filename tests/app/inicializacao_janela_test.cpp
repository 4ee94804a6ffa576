#include "apptest.h"

#include "app/inicializacao.h"
#include "app/tf_sped_fsical.h"

#include <QApplication>
#include <QDebug>
#include <QTest>
#include <QWidget>
#include <vector>

using namespace app;

namespace {

// Every widget of the window, in the order they were made: its class, name,
// place, size hints, visibility and font; the window's own place first.
QStringList Disposicao(QWidget& janela) {
    QStringList linhas;
    QString s;
    QDebug(&s) << janela.geometry() << janela.frameGeometry();
    linhas << s;
    const QList<QWidget*> filhos = janela.findChildren<QWidget*>();
    for (QWidget* w : filhos) {
        s.clear();
        QDebug(&s) << w->metaObject()->className() << w->objectName() << w->geometry() << w->sizeHint()
                   << w->minimumSizeHint() << w->isVisible() << w->font().toString();
        linhas << s;
    }
    return linhas;
}

// The window shown and its events run, as the message loop would run them.
void MostraEExpoe(QWidget& janela) {
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The boxes of the test program, each with whether a window was on screen
// as it opened.
class UIQueVeAsJanelas : public testsupport::ScriptedUI {
public:
    Answer messageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons) override {
        veAsJanelas();
        return ScriptedUI::messageBox(text, caption, icon, buttons);
    }
    void showMessage(const QString& text) override {
        veAsJanelas();
        ScriptedUI::showMessage(text);
    }
    std::vector<bool> janelaVisivel;

private:
    void veAsJanelas() {
        bool alguma = false;
        for (const QWidget* w : QApplication::topLevelWidgets())
            alguma = alguma || w->isVisible();
        janelaVisivel.push_back(alguma);
    }
};

// Whether a window of that name was shown.
class VeMostrar : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        mostrada = mostrada || (e->type() == QEvent::Show && o->objectName() == QLatin1String("F_sped_fsical"));
        return false;
    }
    bool mostrada = false;
};

struct TCasoJanela {
    const char* nome;
    int letrasDaRazao; // the store's name, that many W's: wide ones make the store box wider than its minimum
    bool comContador;  // without one, the store's load says so in a box
};

void PrintTo(const TCasoJanela& c, std::ostream* os) {
    *os << c.nome;
}

class Partida : public apptest::BancoFixture {
protected:
    void TearDown() override {
        LiberaProgramaEJanelas();
        apptest::BancoFixture::TearDown();
    }
    // CriaProgramaEJanelas with its boxes answered by `ui`; `mostrada` says
    // whether it showed the main window.
    bool criaVendo(UIQueVeAsJanelas& ui, bool& mostrada) {
        platform::UserInterface& doPrograma = platform::UI();
        platform::SetUI(&ui);
        VeMostrar ve;
        qApp->installEventFilter(&ve);
        const bool criou = CriaProgramaEJanelas(config);
        qApp->removeEventFilter(&ve);
        platform::SetUI(&doPrograma);
        mostrada = ve.mostrada;
        return criou;
    }
};

class JanelaDaPartida : public Partida, public ::testing::WithParamInterface<TCasoJanela> {};

// The start-up shows the main window while its connection opens and fills
// its data in afterwards; once shown and painted, every widget stands where,
// and as, it stands when the window is made with its data and only then
// shown.
TEST_P(JanelaDaPartida, DispostaComoAJanelaFeitaComOsDados) {
    criaLojaUmComRetaguarda();
    banco->exec(
        QStringLiteral("UPDATE loja SET Razao = '%1'").arg(QString(GetParam().letrasDaRazao, QLatin1Char('W'))));
    if (!GetParam().comContador)
        banco->exec(QStringLiteral("UPDATE loja SET Cont_nome = ''"));
    TF_sped_fsical::SetHoje(QDate(2024, 3, 31));

    QStringList comOsDados;
    abreDM();
    {
        TF_sped_fsical janela;
        MostraEExpoe(janela);
        comOsDados = Disposicao(janela);
    }
    DM = nullptr;
    dm.reset();

    UIQueVeAsJanelas ui;
    bool mostrada = false;
    const bool criou = criaVendo(ui, mostrada);
    ASSERT_TRUE(criou);
    EXPECT_TRUE(mostrada && F_sped_fsical->isVisible()) << "shown by the start-up already";
    // a box of the store's load opens with no window on screen, as when the window is shown after its data
    const QString aviso = QStringLiteral("Atenção...você precisa informar os dados do contador no Quorix Retaguarda");
    EXPECT_EQ(ui.texts(), GetParam().comContador ? QStringList() : QStringList{aviso});
    EXPECT_EQ(ui.janelaVisivel, std::vector<bool>(GetParam().comContador ? 0 : 1, false));
    MostraEExpoe(*F_sped_fsical);
    const QStringList daPartida = Disposicao(*F_sped_fsical);
    TF_sped_fsical::SetHoje(QDate());

    ASSERT_EQ(daPartida.size(), comOsDados.size());
    for (qsizetype i = 0; i < daPartida.size(); ++i)
        EXPECT_EQ(daPartida.at(i).toStdString(), comOsDados.at(i).toStdString());
}

const TCasoJanela kCasosJanela[] = {
    {"NomeCurto", 7, true},
    {"NomeMaisLargoQueACaixa", 60, true},
    {"SemContador", 7, false},
};

INSTANTIATE_TEST_SUITE_P(Casos, JanelaDaPartida, ::testing::ValuesIn(kCasosJanela),
                         [](const auto& info) { return std::string(info.param.nome); });

// A default database that is a file but not a database, named by the back
// office's INI file too: the main window, shown while the connection was
// being opened, is gone before the message, which is the one of any default
// database that does not open.
TEST_F(Partida, ConexaoQueFalhaTiraAJanelaAntesDaMensagem) {
    const QString arquivo = pasta.filePath(QStringLiteral("nao-e-banco.fdb"));
    apptest::escreve(arquivo, QByteArray(8192, 'x'));
    config.BancoPadrao = arquivo;
    apptest::escreve(config.IniRetaguarda,
                     (QStringLiteral("[Web]\r\nServidor=\r\ndataBase=") + arquivo + QStringLiteral("\r\n")).toUtf8());
    UIQueVeAsJanelas ui;
    bool mostrada = false;
    const bool criou = criaVendo(ui, mostrada);

    EXPECT_FALSE(criou);
    EXPECT_TRUE(mostrada);
    EXPECT_EQ(F_sped_fsical, nullptr);
    EXPECT_EQ(DM, nullptr);
    EXPECT_EQ(ui.janelaVisivel, std::vector<bool>{false});
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, platform::UserInterface::Icon::Error);
    EXPECT_TRUE(ui.messages[0].text.startsWith(
        QStringLiteral("O banco de dados %1 não pôde ser aberto: confira BancoPadrao, na seção [Configuracao] do "
                       "arquivo ")
            .arg(arquivo)))
        << ui.messages[0].text.toStdString();
    for (const QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

} // namespace
