// The main window's creation: caption, choice lists and defaults, the period
// from an injected date, the store data, menus and commands.

#include "apptest.h"

#include "app/inicializacao.h"
#include "app/tf_importainventario.h"
#include "app/tf_sped_fsical.h"
#include "app/tf_sped_pis_cofins.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace app;

namespace {

QStringList itens(const QComboBox* c) {
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

class JanelaPrincipal : public apptest::BancoFixture {
protected:
    void SetUp() override {
        apptest::BancoFixture::SetUp();
        criaCidades();
        criaLoja(QStringLiteral("001"), QStringLiteral("Loja Um"));
        banco->exec(QStringLiteral("INSERT INTO sped_empresa (CodLoja, LojaQuorix, TipoPerfil_SPED, "
                                   "Gerar_Registro_1601_SPED, Tributacao) VALUES (1, '001', 2, 1, 1)"));
        apptest::escreve(
            config.IniRetaguarda,
            (QStringLiteral("[Web]\r\nServidor=\r\ndataBase=") + banco->path() + QStringLiteral("\r\n")).toUtf8());
    }
    void TearDown() override {
        LiberaProgramaEJanelas();
        TF_sped_fsical::SetHoje(QDate());
        apptest::BancoFixture::TearDown();
    }
};

TEST_F(JanelaPrincipal, CriacaoMostraLojaListasEPeriodoDeJaneiro) {
    TF_sped_fsical::SetHoje(QDate(2024, 1, 17));
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Geração de SPED Fiscal - Versão: 1.0.0.0"));
    for (QDateEdit* d : {w.DE_Inicio, w.De_InicioPis})
        EXPECT_EQ(d->date(), QDate(2023, 12, 1));
    for (QDateEdit* d : {w.DE_Final, w.DE_FinalPis})
        EXPECT_EQ(d->date(), QDate(2023, 12, 31));
    EXPECT_EQ(w.CbEmpresa->currentText(), QStringLiteral("001 - Loja Um"));
    EXPECT_EQ(w.LB_CNPJ->text(), QStringLiteral("CNPJ: 11222333000181"));
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
    EXPECT_EQ(w.PageControl1->tabText(0), QStringLiteral("     SPED Fiscal ICMS/IPI         "));
    EXPECT_EQ(w.PageControl1->tabText(1), QStringLiteral("          SPED Fiscal PIS/COFINS          "));
    EXPECT_EQ(w.PageControl1->tabText(2), QStringLiteral("       Mensagens            "));

    // Lists with their stored or store-given selections; the layout is the
    // one of the default period, December 2023.
    EXPECT_EQ(
        itens(w.CB_Versao_Leiaute),
        (QStringList{"004 - A partir de 01/01/2011", "005 - A partir de 01/01/2012", "006 - A partir de 01/07/2012",
                     "007 - A partir de 01/01/2013", "008 - A partir de 01/01/2014", "009 - A partir de 01/01/2015",
                     "010 - A partir de 01/01/2016", "011 - A partir de 01/01/2017", "012 - A partir de 01/01/2018",
                     "013 - A partir de 01/01/2019", "014 - A partir de 01/01/2020", "015 - A partir de 01/01/2021",
                     "016 - A partir de 01/01/2022", "017 - A partir de 01/01/2023", "018 - A partir de 01/01/2024",
                     "019 - A partir de 01/01/2025", "020 - A partir de 01/01/2026"}));
    EXPECT_EQ(w.CB_Versao_Leiaute->currentText(), QStringLiteral("017 - A partir de 01/01/2023"));
    EXPECT_EQ(itens(w.CB_Perfil), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(w.CB_Perfil->currentText(), QStringLiteral("C"));
    EXPECT_EQ(w.CB_Finalidade->currentText(), QStringLiteral("0 - Arquivo Sped Fiscal Original"));
    EXPECT_EQ(w.txt_sped_zerado->currentText(), QStringLiteral("NAO"));
    EXPECT_EQ(w.txt_bloco_1601->currentText(), QStringLiteral("SIM"));
    EXPECT_EQ(w.Combox_Inventario->count(), 5);
    EXPECT_EQ(w.Combox_Inventario->currentIndex(), -1);
    EXPECT_EQ(w.cxData_Inventario->text().trimmed(), QString());
    EXPECT_EQ(itens(w.cb_Layout_Pis).last(), QStringLiteral("006 - A partir de 01/01/2020"));
    EXPECT_EQ(w.cb_Layout_Pis->currentText(), QStringLiteral("006 - A partir de 01/01/2020"));
    EXPECT_EQ(w.cb_FinalidadePis->currentText(), QStringLiteral("0 - Arquivo Sped Pis e Cofins Original"));
    EXPECT_EQ(w.txt_tipo_regime->currentText(), QStringLiteral("Escrituração Detalhada"));

    // Buttons and menus: captions, and every command enabled.
    const std::pair<QPushButton*, const char*> botoes[] = {{w.Button_Gerar, "Gerar Arquivo SPED ICMS/IPI"},
                                                           {w.cxButton2, "Importar XML NF-e/NFC-e Saída"},
                                                           {w.cxButton1, "Importar XML NF-e Entrada"},
                                                           {w.Btn_GeraSpedPis, "Gerar Arquivo SPED IPI/COFINS"},
                                                           {w.Btn_ImportaNfse, "Importar XML NFS-e"},
                                                           {w.Btn_ImportaSaidaPis, "Importar XML NF-e/NFC-e Saída"},
                                                           {w.Button_Sair, "Sair"}};
    for (const auto& [b, legenda] : botoes)
        EXPECT_EQ(b->text(), QString::fromUtf8(legenda));
    EXPECT_TRUE(w.Button_Gerar->isEnabled()); // the EFD ICMS/IPI generation is connected
    EXPECT_TRUE(w.Btn_GeraSpedPis->isEnabled());
    EXPECT_TRUE(w.Btn_ImportaNfse->isEnabled());
    EXPECT_TRUE(w.cxButton1->isEnabled());
    EXPECT_TRUE(w.cxButton2->isEnabled());
    EXPECT_TRUE(w.Btn_ImportaSaidaPis->isEnabled());
    QStringList popup;
    for (QAction* a : w.AcoesPopup)
        popup << a->text() + (a->isEnabled() ? "" : " (off)");
    EXPECT_EQ(popup, (QStringList{"Configurar Empresa", "Cadastrar Participanete no Bloco 1601", "Gerar Bloco 1601",
                                  "Importar Produtos para o Inventário", "Limpar XML de NF-e/NFCe Importado",
                                  "Configurar CST de IPI, PIS e COFINS", "Saldos entre Períodos"}));
    QStringList principal;
    for (QAction* a : w.menuBar()->actions())
        principal << a->text();
    EXPECT_EQ(principal, (QStringList{"Configurar Empresa", "Bloco 1601", "Importar Produtos para Inventário",
                                      "Limpar XML Importado", "Configurar Tributos"}));
    EXPECT_EQ(w.CdastrarParticipanetenoBloco16011->text(), QStringLiteral("Cadastrar Participantes"));

    // The generation hook enables its button.
    int geracoes = 0;
    w.ConectaGeracaoIcmsIpi([&] { ++geracoes; });
    EXPECT_TRUE(w.Button_Gerar->isEnabled());
    w.Button_Gerar->click();
    EXPECT_EQ(geracoes, 1);
}

TEST_F(JanelaPrincipal, EnterPassaAoProximoControleEBannerSegueAba) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    w.CB_Perfil->setFocus();
    QTest::keyClick(w.CB_Perfil, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.CB_Finalidade);
    EXPECT_TRUE(w.ImageIcms->isVisible());
    w.PageControl1->setCurrentIndex(1);
    EXPECT_FALSE(w.ImageIcms->isVisible());
    EXPECT_TRUE(w.ImagePis->isVisible());
    w.PageControl1->setCurrentIndex(2);
    EXPECT_TRUE(w.ImagePis->isVisible());
    EXPECT_EQ(w.ImageIcms->height(), 86);

    // Captions drawn in navy on tab 0 and in red on tabs 1 and 2.
    QTabBar* abas = w.PageControl1->findChild<QTabBar*>();
    ASSERT_NE(abas, nullptr);
    const QImage imagem = abas->grab().toImage();
    auto temCor = [&](int aba, QColor cor) {
        const QRect r = abas->tabRect(aba);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (imagem.pixelColor(x * imagem.width() / abas->width(), y * imagem.height() / abas->height()) == cor)
                    return true;
        return false;
    };
    EXPECT_TRUE(temCor(0, QColor(Qt::darkBlue)));
    EXPECT_FALSE(temCor(0, QColor(Qt::red)));
    EXPECT_TRUE(temCor(1, QColor(Qt::red)));
    EXPECT_TRUE(temCor(2, QColor(Qt::red)));
}

TEST_F(JanelaPrincipal, TelaPisCriadaQuandoFaltaERecebeEscolhas) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    delete F_sped_pis_cofins;
    F_sped_pis_cofins = nullptr;
    // the period first: its start selects its layout, which the user then changes
    w.De_InicioPis->setDate(QDate(2024, 3, 1));
    w.DE_FinalPis->setDate(QDate(2024, 3, 31));
    w.cb_Layout_Pis->setCurrentIndex(2);
    w.cb_FinalidadePis->setCurrentIndex(1);
    w.txt_tipo_regime->setCurrentIndex(0);
    w.ConfiguraTelaPis();
    ASSERT_NE(F_sped_pis_cofins, nullptr);
    EXPECT_FALSE(F_sped_pis_cofins->isVisible());
    EXPECT_EQ(F_sped_pis_cofins->windowTitle(), QStringLiteral("Geração de SPED CONTRIBUIÇÕES - PIS e COFINS"));
    EXPECT_EQ(F_sped_pis_cofins->CB_Versao_Leiaute->currentIndex(), 2);
    EXPECT_EQ(F_sped_pis_cofins->CB_Finalidade->currentIndex(), 1);
    EXPECT_EQ(F_sped_pis_cofins->txt_tipo_regime->currentIndex(), 0);
    EXPECT_EQ(F_sped_pis_cofins->DE_Inicio->date(), QDate(2024, 3, 1));
    EXPECT_EQ(F_sped_pis_cofins->DE_Final->date(), QDate(2024, 3, 31));
}

TEST_F(JanelaPrincipal, JanelaDeInventarioLiberadaAposCadaUso) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    for (int vez = 0; vez < 2; ++vez) {
        QTimer::singleShot(0, [] {
            ASSERT_NE(F_ImportaInventario, nullptr);
            EXPECT_TRUE(F_ImportaInventario->isVisible());
            F_ImportaInventario->reject();
        });
        F_sped_fsical->ImportarProdutosparaoInventrio1Click(nullptr);
        EXPECT_EQ(F_ImportaInventario, nullptr);
    }
}

} // namespace

namespace {

// A store whose profile is not A, B or C keeps "A"; no register 1601 and a
// regime other than Lucro Real give "NAO" and the consolidated bookkeeping.
// Shown, the window stands in the middle of its screen.
TEST_F(JanelaPrincipal, PadroesDeOutraLojaEJanelaCentrada) {
    banco->exec(QStringLiteral("UPDATE sped_empresa SET TipoPerfil_SPED = 5, Gerar_Registro_1601_SPED = 0, "
                               "Tributacao = 2"));
    TF_sped_fsical::SetHoje(QDate(2024, 3, 31));
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    EXPECT_EQ(w.CB_Perfil->currentText(), QStringLiteral("A"));
    EXPECT_EQ(w.txt_bloco_1601->currentText(), QStringLiteral("NAO"));
    EXPECT_EQ(w.txt_tipo_regime->currentText(), QStringLiteral("Escrituração Consolidada"));
    EXPECT_EQ(w.DE_Inicio->date(), QDate(2024, 2, 1));
    EXPECT_EQ(w.DE_FinalPis->date(), QDate(2024, 2, 29));

    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QPoint meio = w.screen()->geometry().center();
    EXPECT_LE((w.frameGeometry().center() - meio).manhattanLength(), 2)
        << "janela em " << w.frameGeometry().x() << "," << w.frameGeometry().y();
}

} // namespace

namespace {

// Enter in the pop-up menu runs the highlighted entry, and in an open
// drop-down list picks the highlighted item; elsewhere it moves the focus.
TEST_F(JanelaPrincipal, EnterNosPopupsEscolheOItem) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    int vezes = 0;
    QObject::connect(w.AcoesPopup.at(4), &QAction::triggered, [&] { ++vezes; });
    w.Pop_Manual->popup(w.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.Pop_Manual));
    w.Pop_Manual->setActiveAction(w.AcoesPopup.at(4));
    QTest::keyClick(w.Pop_Manual, Qt::Key_Return);
    EXPECT_EQ(vezes, 1);
    w.CB_Perfil->setFocus();
    w.CB_Perfil->showPopup();
    QWidget* lista = w.CB_Perfil->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lista->window()));
    w.CB_Perfil->view()->setCurrentIndex(w.CB_Perfil->model()->index(1, 0));
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_EQ(w.CB_Perfil->currentText(), QStringLiteral("B"));
}

} // namespace

namespace {

// The layout list follows the period: the default period of the window's
// creation (the month before the day set) selects its layout, and so does
// each later change of DE_Inicio, whatever the user picked in between. A
// period after 2026 selects 020, the last layout written (the generation
// warns that the period needs a later one); before 2011, the list's first
// layout, the choice stays (017, the list's own default, at creation, and
// 013 coming back from a period of 2019).
struct TCasoLeiauteJanela {
    const char* nome;
    QDate inicio;
    const char* leiaute;
    const char* deVolta = nullptr; // after a period of 2019, when not `leiaute`
};

void PrintTo(const TCasoLeiauteJanela& c, std::ostream* os) {
    *os << c.nome;
}

class LeiauteDaJanela : public JanelaPrincipal, public testing::WithParamInterface<TCasoLeiauteJanela> {};

TEST_P(LeiauteDaJanela, ChoiceFollowsThePeriod) {
    const TCasoLeiauteJanela& c = GetParam();
    const QString leiaute = QString::fromLatin1(c.leiaute);
    TF_sped_fsical::SetHoje(c.inicio.addMonths(1).addDays(9));
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    ASSERT_EQ(w.DE_Inicio->date(), c.inicio);
    EXPECT_EQ(w.CB_Versao_Leiaute->currentText(), leiaute);

    // the user picks another layout: it stays until the period changes
    w.CB_Versao_Leiaute->setCurrentIndex(0);
    w.DE_Final->setDate(w.DE_Final->date().addDays(-1));
    EXPECT_EQ(w.CB_Versao_Leiaute->currentText(), QStringLiteral("004 - A partir de 01/01/2011"));
    w.DE_Inicio->setDate(QDate(2019, 3, 1));
    EXPECT_EQ(w.CB_Versao_Leiaute->currentText(), QStringLiteral("013 - A partir de 01/01/2019"));
    w.DE_Inicio->setDate(c.inicio);
    EXPECT_EQ(w.CB_Versao_Leiaute->currentText(), c.deVolta ? QString::fromLatin1(c.deVolta) : leiaute);
}

INSTANTIATE_TEST_SUITE_P(
    Periodos, LeiauteDaJanela,
    testing::Values(TCasoLeiauteJanela{"dez_2023", QDate(2023, 12, 1), "017 - A partir de 01/01/2023"},
                    TCasoLeiauteJanela{"jan_2024", QDate(2024, 1, 1), "018 - A partir de 01/01/2024"},
                    TCasoLeiauteJanela{"dez_2024", QDate(2024, 12, 1), "018 - A partir de 01/01/2024"},
                    TCasoLeiauteJanela{"jun_2025", QDate(2025, 6, 1), "019 - A partir de 01/01/2025"},
                    TCasoLeiauteJanela{"nov_2026", QDate(2026, 11, 1), "020 - A partir de 01/01/2026"},
                    TCasoLeiauteJanela{"jan_2027", QDate(2027, 1, 1), "020 - A partir de 01/01/2026"},
                    TCasoLeiauteJanela{"jul_2012", QDate(2012, 7, 1), "006 - A partir de 01/07/2012"},
                    TCasoLeiauteJanela{"jan_2011", QDate(2011, 1, 1), "004 - A partir de 01/01/2011"},
                    TCasoLeiauteJanela{"mai_2010", QDate(2010, 5, 1), "017 - A partir de 01/01/2023",
                                       "013 - A partir de 01/01/2019"}),
    [](const testing::TestParamInfo<TCasoLeiauteJanela>& i) { return std::string(i.param.nome); });

} // namespace

namespace {

// The EFD-Contribuições layout list of both windows (the tab and the hidden
// window the tab runs its commands in) is one list, 005 for 2019 and 006
// from 01/01/2020, and each follows its own period as tab 0's does: the
// default period selects its layout, a later period start too, whatever the
// user picked in between; the hidden window takes the tab's pick, not the
// one its period would select.
struct TCasoLeiautePis {
    const char* nome;
    QDate inicio;
    const char* leiaute;
};

void PrintTo(const TCasoLeiautePis& c, std::ostream* os) {
    *os << c.nome;
}

class LeiautePisDaJanela : public JanelaPrincipal, public testing::WithParamInterface<TCasoLeiautePis> {};

TEST_P(LeiautePisDaJanela, ListAndChoiceFollowThePeriod) {
    const TCasoLeiautePis& c = GetParam();
    const QString leiaute = QString::fromLatin1(c.leiaute);
    const QStringList lista{"002 - A partir de 01/01/2016", "003 - A partir de 01/01/2017",
                            "004 - A partir de 01/01/2018", "005 - A partir de 01/01/2019",
                            "006 - A partir de 01/01/2020"};
    TF_sped_fsical::SetHoje(c.inicio.addMonths(1).addDays(3));
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    ASSERT_EQ(w.De_InicioPis->date(), c.inicio);
    EXPECT_EQ(itens(w.cb_Layout_Pis), lista);
    EXPECT_EQ(w.cb_Layout_Pis->currentText(), leiaute);

    // the hidden window: the same list, and its own period's layout
    w.ConfiguraTelaPis();
    ASSERT_NE(F_sped_pis_cofins, nullptr);
    TF_sped_pis_cofins& pis = *F_sped_pis_cofins;
    EXPECT_EQ(itens(pis.CB_Versao_Leiaute), lista);
    EXPECT_EQ(pis.DE_Inicio->date(), c.inicio);
    EXPECT_EQ(pis.CB_Versao_Leiaute->currentText(), leiaute);
    pis.DE_Inicio->setDate(QDate(2019, 5, 1));
    EXPECT_EQ(pis.CB_Versao_Leiaute->currentText(), QStringLiteral("005 - A partir de 01/01/2019"));
    pis.DE_Inicio->setDate(QDate(2021, 5, 1));
    EXPECT_EQ(pis.CB_Versao_Leiaute->currentText(), QStringLiteral("006 - A partir de 01/01/2020"));

    // the user picks another on the tab: it stays while the period stays,
    // and the hidden window takes it
    w.cb_Layout_Pis->setCurrentIndex(0);
    w.DE_FinalPis->setDate(w.DE_FinalPis->date().addDays(-1));
    w.DE_Inicio->setDate(QDate(2024, 2, 1)); // tab 0's period is another one
    EXPECT_EQ(w.cb_Layout_Pis->currentText(), lista.first());
    w.ConfiguraTelaPis();
    EXPECT_EQ(pis.DE_Inicio->date(), c.inicio);
    EXPECT_EQ(pis.CB_Versao_Leiaute->currentText(), lista.first());
    // a new period start selects its layout again
    w.De_InicioPis->setDate(QDate(2019, 8, 1));
    EXPECT_EQ(w.cb_Layout_Pis->currentText(), QStringLiteral("005 - A partir de 01/01/2019"));
    w.De_InicioPis->setDate(c.inicio);
    EXPECT_EQ(w.cb_Layout_Pis->currentText(), leiaute);
    // before the list's first layout the choice stays
    w.De_InicioPis->setDate(QDate(2015, 6, 1));
    EXPECT_EQ(w.cb_Layout_Pis->currentText(), leiaute);
}

INSTANTIATE_TEST_SUITE_P(
    Periodos, LeiautePisDaJanela,
    testing::Values(TCasoLeiautePis{"mar_2019", QDate(2019, 3, 1), "005 - A partir de 01/01/2019"},
                    TCasoLeiautePis{"jan_2020", QDate(2020, 1, 1), "006 - A partir de 01/01/2020"},
                    TCasoLeiautePis{"dez_2022", QDate(2022, 12, 1), "006 - A partir de 01/01/2020"},
                    TCasoLeiautePis{"nov_2026", QDate(2026, 11, 1), "006 - A partir de 01/01/2020"}),
    [](const testing::TestParamInfo<TCasoLeiautePis>& i) { return std::string(i.param.nome); });

} // namespace
