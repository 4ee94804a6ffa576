/*
 * Runs the main window from which the ICMS/IPI and PIS/COFINS SPED files are generated.
 * Construction builds the controls, menus, command connections and log; FormCreate then connects
 * the data module, fills the store list, applies the chosen store and sets the defaults that
 * depend on it. The store's data live in the shared DM, and the labels and lists are filled from
 * there, so a store must be applied before they are refreshed. The TSemDados constructor stops
 * before any data access, which lets the window be prepared and shown first and FormCreate be
 * called later.
 */
#include "tf_sped_fsical.h"

#include "abas_sped.h"
#include "aplicacao.h"
#include "conexaoretaguarda.h"
#include "datamodule.h"
#include "logjanela.h"
#include "lojas.h"
#include "periodo.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"
#include "platform/transacao.h"
#include "platform/ui.h"
#include "registers/saldos.h"
#include "sped/efd/efdblocos.h"
#include "tf_config_db.h"
#include "tf_sped_pis_cofins.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdio>
#include <exception>
#include <utility>

#ifndef QUORIX_FILE_VERSION
// Stands in when the build defines no version; DefineTitulo appends the value to the window title.
#define QUORIX_FILE_VERSION "1.0.0.0"
#endif

namespace app {

TF_sped_fsical* F_sped_fsical = nullptr;

namespace {
// Null until SetHoje is called; DefinePeriodoPadrao then falls back on the system date.
QDate g_hoje;
} // namespace

// Takes effect the next time DefinePeriodoPadrao runs, so it has to be called before the window is
// prepared. Date boxes that are already filled don't change.
void TF_sped_fsical::SetHoje(const QDate& hoje) {
    g_hoje = hoje;
}

// Returns a null date, not today's, when no day was set.
QDate TF_sped_fsical::Hoje() {
    return g_hoje;
}

QString VersaoArquivo() {
    return QStringLiteral(QUORIX_FILE_VERSION);
}

namespace {

// Creates a drop-down list with an initial choice. Adding items to an empty QComboBox selects the
// first one, so the choice is set afterwards; -1 leaves the box with nothing selected, as
// Combox_Inventario needs.
QComboBox* novaLista(QWidget* parent, const QString& name, const QStringList& itens, int selecao) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(itens);
    c->setCurrentIndex(selecao);
    return c;
}

QPushButton* novoBotao(QWidget* parent, const QString& name, const QString& legenda) {
    auto* b = new QPushButton(legenda, parent);
    b->setObjectName(name);
    b->setMinimumHeight(34);
    return b;
}

// Makes one of the coloured headings. QColor::name() gives the form a style sheet accepts, for
// example "#000080" for Qt::darkBlue.
QLabel* novoBanner(QWidget* parent, const QString& name, const QString& texto, const QColor& cor) {
    auto* l = new QLabel(texto, parent);
    l->setObjectName(name);
    l->setFixedHeight(86);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; font-size: 20pt; font-weight: bold; "
                                    "padding-left: 16px; }")
                         .arg(cor.name()));
    return l;
}

} // namespace

// Builds and loads in one go: nothing has been prepared yet, so FormCreate calls PreparaSemDados
// itself.
TF_sped_fsical::TF_sped_fsical(QWidget* parent) : TF_sped_fsical(TSemDados{}, parent) {
    FormCreate();
}

// Builds the whole window without touching the database. The caller may then run PreparaSemDados,
// and must call FormCreate to load the data.
TF_sped_fsical::TF_sped_fsical(TSemDados, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("F_sped_fsical"));
    setWindowTitle(QStringLiteral("Geração de SPED Fiscal"));
    // The flags are listed one by one to leave out the maximize button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The order matters: the log takes MemoLog, Gauge1 and PageControl1, which criaControles
    // creates, and the commands need controls and actions to connect to.
    criaControles();
    criaMenus();
    conectaComandos();
    m_log = std::make_unique<TLogJanela>(MemoLog, Gauge1, PageControl1);
    // The callback runs the same handler as a click on the button. It captures this, so it is
    // valid only as long as the window exists.
    ConectaGeracaoIcmsIpi([this] { Button_GerarClick(Button_Gerar); });
}

// Defined where TLogJanela is a complete type, which the unique_ptr in m_log needs in order to
// delete it.
TF_sped_fsical::~TF_sped_fsical() = default;

// Lays out banner, store line, tabs and footer from top to bottom. The order of the tabs is a
// contract: 0 is ICMS/IPI, 1 is PIS/COFINS and 2 the messages, and mostraBanner and the calls to
// setCurrentIndex(0) rely on these numbers.
void TF_sped_fsical::criaControles() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    ImageIcms =
        novoBanner(central, QStringLiteral("ImageIcms"), QStringLiteral("SPED Fiscal ICMS/IPI"), QColor(Qt::darkBlue));
    ImagePis =
        novoBanner(central, QStringLiteral("ImagePis"), QStringLiteral("SPED Fiscal PIS/COFINS"), QColor(Qt::darkRed));
    // Both banners share the same place in the layout and one shows at a time; the window starts
    // on tab 0, so this one is hidden.
    ImagePis->setVisible(false);
    layout->addWidget(ImageIcms);
    layout->addWidget(ImagePis);

    auto* topo = new QHBoxLayout;
    CbEmpresa = new QComboBox(central);
    CbEmpresa->setObjectName(QStringLiteral("CbEmpresa"));
    // The user can type a store as well as pick one; CbEmpresaChange settles what the text stands
    // for.
    CbEmpresa->setEditable(true);
    CbEmpresa->setMinimumWidth(320);
    LB_EMPRESA = new QLabel(central);
    LB_EMPRESA->setObjectName(QStringLiteral("LB_EMPRESA"));
    LB_EMPRESA->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    topo->addWidget(CbEmpresa);
    topo->addStretch();
    topo->addWidget(LB_EMPRESA);
    layout->addLayout(topo);

    PageControl1 = new TPageControlSped(central);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // Created without a parent, like the pages from criaAbaIcms and criaAbaPis; addTab hands them
    // to the tab widget, which then owns them.
    auto* tabLog = new QWidget;
    auto* logLayout = new QVBoxLayout(tabLog);
    MemoLog = new QPlainTextEdit(tabLog);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setReadOnly(true);
    logLayout->addWidget(MemoLog);

    PageControl1->addTab(criaAbaIcms(), QStringLiteral("     SPED Fiscal ICMS/IPI         "));
    PageControl1->addTab(criaAbaPis(), QStringLiteral("          SPED Fiscal PIS/COFINS          "));
    PageControl1->addTab(tabLog, QStringLiteral("       Mensagens            "));
    layout->addWidget(PageControl1, 1);

    auto* rodape = new QHBoxLayout;
    Gauge1 = new QProgressBar(central);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: navy; }"));
    Gauge1->setVisible(false);
    Button_Sair = novoBotao(central, QStringLiteral("Button_Sair"), QStringLiteral("Sair"));
    rodape->addWidget(Gauge1, 1);
    rodape->addWidget(Button_Sair);
    layout->addLayout(rodape);
    setCentralWidget(central);
}

// Builds the page of tab 0 and returns it without a parent; the caller has to put it into the tab
// widget.
QWidget* TF_sped_fsical::criaAbaIcms() {
    auto* aba = new QWidget;
    auto* grade = new QGridLayout(aba);
    auto* form = new QFormLayout;
    // The layouts from 004 to the last one the writer knows; 017 until the
    // period chooses (SelecionaLeiauteDoPeriodo).
    using efd::TVersaoLeiauteSPEDFiscal;
    QStringList leiautes;
    // The list starts at vlVersao103, so a row number is not the enum's ordinal: row 0 stands for
    // vlVersao103. Layouts are therefore found by their text, here and in
    // SelecionaLeiauteDoPeriodo.
    for (int i = efd::Ord(TVersaoLeiauteSPEDFiscal::vlVersao103); i <= efd::Ord(efd::UltimoLeiaute); ++i)
        leiautes << efd::TextoLeiaute(static_cast<TVersaoLeiauteSPEDFiscal>(i));
    CB_Versao_Leiaute =
        novaLista(aba, QStringLiteral("CB_Versao_Leiaute"), leiautes,
                  static_cast<int>(leiautes.indexOf(efd::TextoLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao116))));
    CB_Perfil =
        novaLista(aba, QStringLiteral("CB_Perfil"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 0);
    CB_Finalidade = novaLista(
        aba, QStringLiteral("CB_Finalidade"),
        {QStringLiteral("0 - Arquivo Sped Fiscal Original"), QStringLiteral("1 - Arquivo Sped Fiscal Substituto")}, 0);
    // In both yes/no lists row 0 is SIM and row 1 is NAO; AplicaPadroesDaLoja sets them by these
    // positions, so the order must not change.
    txt_sped_zerado =
        novaLista(aba, QStringLiteral("txt_sped_zerado"), {QStringLiteral("SIM"), QStringLiteral("NAO")}, 1);
    txt_bloco_1601 =
        novaLista(aba, QStringLiteral("txt_bloco_1601"), {QStringLiteral("SIM"), QStringLiteral("NAO")}, 1);
    form->addRow(QStringLiteral("Versão do Layout:"), CB_Versao_Leiaute);
    form->addRow(QStringLiteral("Perfil do Arquivo:"), CB_Perfil);
    form->addRow(QStringLiteral("Finalidade do Arquivo:"), CB_Finalidade);
    form->addRow(QStringLiteral("Gerar Sped Fiscal Zerado:"), txt_sped_zerado);
    form->addRow(QStringLiteral("Bloco 1601:"), txt_bloco_1601);
    grade->addLayout(form, 0, 0, 1, 2);

    auto* periodo = new QGroupBox(QStringLiteral("Período"), aba);
    auto* linhaPeriodo = new QHBoxLayout(periodo);
    DE_Inicio = registers::NovaData(periodo, QStringLiteral("DE_Inicio"));
    DE_Final = registers::NovaData(periodo, QStringLiteral("DE_Final"));
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("Periodo de:"), periodo));
    linhaPeriodo->addWidget(DE_Inicio);
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("à"), periodo));
    linhaPeriodo->addWidget(DE_Final);
    grade->addWidget(periodo, 1, 0);

    auto* inventario = new QGroupBox(QStringLiteral("Informações  do Inventário"), aba);
    auto* formInv = new QFormLayout(inventario);
    // Starts with no reason selected.
    Combox_Inventario =
        novaLista(inventario, QStringLiteral("Combox_Inventario"),
                  {QStringLiteral("01 - No final no período"),
                   QStringLiteral("02 - Na mudança de forma de tributação da mercadoria"),
                   QStringLiteral("03 - Na solicitação de baixa cadastral"),
                   QStringLiteral("04 - Na alteração de regime de pagamento – condição do contribuinte"),
                   QStringLiteral("05 - Por solicitação da fiscalização")},
                  -1);
    cxData_Inventario = registers::NovaData(inventario, QStringLiteral("cxData_Inventario"));
    // The minimum date doubles as "no date": QDateEdit shows the special text while it holds its
    // minimum, so 30/12/1899 appears blank. The text is a space because Qt takes an empty one as
    // no special text at all.
    cxData_Inventario->setMinimumDate(QDate(1899, 12, 30));
    cxData_Inventario->setSpecialValueText(QStringLiteral(" "));
    cxData_Inventario->setDate(cxData_Inventario->minimumDate());
    formInv->addRow(QStringLiteral("Finalidade:"), Combox_Inventario);
    formInv->addRow(QStringLiteral("Data:"), cxData_Inventario);
    grade->addWidget(inventario, 1, 1);

    // Stays hidden, though MostraCnpj still fills it.
    LB_CNPJ = new QLabel(aba);
    LB_CNPJ->setObjectName(QStringLiteral("LB_CNPJ"));
    LB_CNPJ->setVisible(false);
    grade->addWidget(LB_CNPJ, 2, 0);

    auto* botoes = new QHBoxLayout;
    Button_Gerar = novoBotao(aba, QStringLiteral("Button_Gerar"), QStringLiteral("Gerar Arquivo SPED ICMS/IPI"));
    cxButton2 = novoBotao(aba, QStringLiteral("cxButton2"), QStringLiteral("Importar XML NF-e/NFC-e Saída"));
    cxButton1 = novoBotao(aba, QStringLiteral("cxButton1"), QStringLiteral("Importar XML NF-e Entrada"));
    botoes->addWidget(Button_Gerar);
    botoes->addWidget(cxButton2);
    botoes->addWidget(cxButton1);
    grade->addLayout(botoes, 3, 0, 1, 2);
    grade->setRowStretch(4, 1);
    return aba;
}

// Builds the page of tab 1 and, like criaAbaIcms, returns it without a parent.
QWidget* TF_sped_fsical::criaAbaPis() {
    auto* aba = new QWidget;
    auto* grade = new QGridLayout(aba);
    auto* form = new QFormLayout;
    // The last layout until the period chooses (SelecionaLeiautePisCofins).
    const QStringList leiautesPis = LeiautesPisCofins();
    // Selects the last row: a list of five layouts gives index 4.
    cb_Layout_Pis =
        novaLista(aba, QStringLiteral("cb_Layout_Pis"), leiautesPis, static_cast<int>(leiautesPis.size()) - 1);
    cb_FinalidadePis = novaLista(aba, QStringLiteral("cb_FinalidadePis"),
                                 {QStringLiteral("0 - Arquivo Sped Pis e Cofins Original"),
                                  QStringLiteral("1 - Arquivo Sped Pis e Cofins Substituto")},
                                 0);
    // AplicaPadroesDaLoja chooses rows 1 and 2 by position, so entries can't be reordered without
    // changing it too.
    txt_tipo_regime =
        novaLista(aba, QStringLiteral("txt_tipo_regime"),
                  {QStringLiteral("Regime de Caixa"), QStringLiteral("Escrituração Consolidada"),
                   QStringLiteral("Escrituração Detalhada"), QStringLiteral("Escrituração Não Informado")},
                  1);
    form->addRow(QStringLiteral("Versão do Layout:"), cb_Layout_Pis);
    form->addRow(QStringLiteral("Finalidade do Arquivo:"), cb_FinalidadePis);
    auto* linhaPeriodo = new QHBoxLayout;
    De_InicioPis = registers::NovaData(aba, QStringLiteral("De_InicioPis"));
    DE_FinalPis = registers::NovaData(aba, QStringLiteral("DE_FinalPis"));
    linhaPeriodo->addWidget(De_InicioPis);
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("á"), aba));
    linhaPeriodo->addWidget(DE_FinalPis);
    form->addRow(QStringLiteral("Periodo de:"), linhaPeriodo);
    form->addRow(QStringLiteral("Regime de Competência:"), txt_tipo_regime);
    grade->addLayout(form, 0, 0);
    // A label for the company's CNPJ, like the hidden one of tab 0; nothing fills it.
    LB_CNPJ_Pis = new QLabel(aba);
    LB_CNPJ_Pis->setObjectName(QStringLiteral("LB_CNPJ_Pis"));
    grade->addWidget(LB_CNPJ_Pis, 1, 0);

    auto* botoes = new QHBoxLayout;
    Btn_GeraSpedPis =
        novoBotao(aba, QStringLiteral("Btn_GeraSpedPis"), QStringLiteral("Gerar Arquivo SPED IPI/COFINS"));
    Btn_ImportaNfse = novoBotao(aba, QStringLiteral("Btn_ImportaNfse"), QStringLiteral("Importar XML NFS-e"));
    Btn_ImportaSaidaPis =
        novoBotao(aba, QStringLiteral("Btn_ImportaSaidaPis"), QStringLiteral("Importar XML NF-e/NFC-e Saída"));
    botoes->addWidget(Btn_GeraSpedPis);
    botoes->addWidget(Btn_ImportaNfse);
    botoes->addWidget(Btn_ImportaSaidaPis);
    grade->addLayout(botoes, 2, 0);
    grade->setRowStretch(3, 1);
    return aba;
}

// Does the part of the start-up that needs no database: title, banners, first tab and default
// period. An error is kept, not shown, and FormCreate reports it later.
void TF_sped_fsical::PreparaSemDados() {
    // Set before the work starts, so FormCreate doesn't repeat a preparation that failed.
    m_preparada = true;
    try {
        DefineTitulo();
        ImageIcms->setFixedHeight(86);
        ImagePis->setFixedHeight(86);
        PageControl1->setCurrentIndex(0);
        DefinePeriodoPadrao();
    } catch (...) {
        m_falhaSemDados = std::current_exception();
    }
}

// Loads the data in a fixed order: connection, XML folders, stores, then what is derived from the
// chosen store. The first exception that reaches the handler below is shown and skips the
// remaining steps.
void TF_sped_fsical::FormCreate() {
    try {
        // Reading the mark also clears it, so one PreparaSemDados serves one FormCreate; a further
        // call prepares the window again.
        if (!std::exchange(m_preparada, false))
            PreparaSemDados();
        // Rethrown inside the try, a kept error takes the same path as one raised here. The
        // exchange empties the member, so it is reported once.
        if (m_falhaSemDados)
            std::rethrow_exception(std::exchange(m_falhaSemDados, nullptr));
        // A failed connection doesn't throw out of this call; it is handled there with the
        // settings dialog, and loading goes on when that returns.
        ConectaBancoRetaguarda();
        LeConfiguracaoNFe();
        {
            // The store list and the chosen store's reads in one transaction,
            // which the store's load ends before it writes.
            platform::TTransacao leitura(DM->conecta);
            SelecionaEmpresa();
            // Called by hand because SelecionaEmpresa fills the list with signals blocked, so no
            // change is announced.
            CbEmpresaChange(this);
            leitura.Commit();
        }
        // These two read what applying the store left in DM, so they can't move above the block.
        MostraCnpj();
        AplicaPadroesDaLoja();
        cxData_Inventario->setFocus();
    } catch (const std::exception& e) {
        MostraExcecao(e);
    }
}

void TF_sped_fsical::DefineTitulo() {
    setWindowTitle(TituloJanela() + VersaoArquivo());
}

// Gives both tabs the same default period. A day fixed by SetHoje takes precedence over the system
// date.
void TF_sped_fsical::DefinePeriodoPadrao() {
    const auto [inicio, fim] = MesAnterior(g_hoje.isNull() ? QDate::currentDate() : g_hoje);
    DE_Inicio->setDate(inicio);
    DE_Final->setDate(fim);
    De_InicioPis->setDate(inicio);
    DE_FinalPis->setDate(fim);
    // also when the date boxes held that day already
    SelecionaLeiauteDoPeriodo();
    SelecionaLeiautePisCofins(cb_Layout_Pis, inicio);
}

// Matches the ICMS/IPI layout to the start of the period; the end date isn't considered. When no
// layout applies to the date, or its text isn't in the list, the current choice stays.
void TF_sped_fsical::SelecionaLeiauteDoPeriodo() {
    const std::optional<efd::TVersaoLeiauteSPEDFiscal> leiaute = efd::LeiauteParaOPeriodo(DE_Inicio->date());
    if (!leiaute)
        return;
    const int i = CB_Versao_Leiaute->findText(efd::TextoLeiaute(*leiaute));
    if (i >= 0)
        CB_Versao_Leiaute->setCurrentIndex(i);
}

// Connects the data module and, on failure, offers the settings dialog. The error ends here: the
// caller isn't told and continues with whatever connection the dialog left.
void TF_sped_fsical::ConectaBancoRetaguarda() {
    // Changes the working directory of the whole process, and it stays changed afterwards.
    QDir::setCurrent(platform::ProgramFolder());
    try {
        ConectaRetaguarda(*DM);
    } catch (const std::exception& e) {
        // what was read and answered, on screen and in the program's output
        const QString motivo = DiagnosticoRetaguarda(DM->Config.IniRetaguarda, QString::fromUtf8(e.what()));
        // The byte arrays from toLocal8Bit() are temporaries that last until the end of this
        // statement, so their pointers may be used inside the call but not kept in variables.
        std::fprintf(stderr, "%s\n%s\n", MensagemFalhaRetaguarda().toLocal8Bit().constData(),
                     motivo.toLocal8Bit().constData());
        platform::UI().messageBox(MensagemFalhaRetaguarda() + QStringLiteral("\n\n") + motivo, TituloPrograma(),
                                  platform::UserInterface::Icon::None, platform::UserInterface::Buttons::Ok);
        F_config_db = new TF_config_db;
        // Blocks until the dialog is accepted or rejected. It accepts once a connection is open;
        // closing it without one goes through EncerraPrograma.
        F_config_db->exec();
        delete F_config_db;
        F_config_db = nullptr;
    }
}

void TF_sped_fsical::LeConfiguracaoNFe() {
    // Read before any store is chosen: the file of store 0 ("Nfe-000.ini").
    try {
        cCaminhoXml = platform::ProgramPath(QStringLiteral("dados/nf-e/"));
        // All three folders get a default first, so they have a value even if reading the file
        // throws.
        cCaminhoXmlEntrada = cCaminhoXmlSaida = cCaminhoXml;
        const platform::IniFile ini(platform::ProgramPath(QStringLiteral("dados/nf-e/Nfe-00") +
                                                          QString::number(DM->COD_LOJA) + QStringLiteral(".ini")));
        // The fallbacks form a chain: PathSalvar falls back on the program's folder, and the other
        // two fall back on the value just read. With PathSalvar=/xml and no PathEntrada, incoming
        // files are looked for in /xml.
        cCaminhoXml = ini.ReadString(QStringLiteral("Geral"), QStringLiteral("PathSalvar"), platform::ProgramFolder());
        cCaminhoXmlEntrada = ini.ReadString(QStringLiteral("Geral"), QStringLiteral("PathEntrada"), cCaminhoXml);
        cCaminhoXmlSaida = ini.ReadString(QStringLiteral("Geral"), QStringLiteral("PathSaida"), cCaminhoXml);
    } catch (const std::exception&) {
        // The folders keep the last value they received.
    }
}

// Refills the store list and goes back to store 1. It doesn't load the store; CbEmpresaChange has
// to follow.
void TF_sped_fsical::SelecionaEmpresa() {
    // Read before the box is cleared, so a failing query leaves the old entries in place.
    const QStringList itens = ListaLojas(*DM);
    // Without the blocker, clear() and addItems() would announce changes while the list is only
    // half filled.
    const QSignalBlocker block(CbEmpresa);
    CbEmpresa->clear();
    CbEmpresa->addItems(itens);
    if (CbEmpresa->isVisible()) {
        // Shown before the stores were there (the start-up shows the window
        // while the connection opens), the box keeps the size hints it had
        // then: a change of style makes it compute them anew, with the
        // stores, as when it is first shown with them.
        QEvent estilo(QEvent::StyleChange);
        QCoreApplication::sendEvent(CbEmpresa, &estilo);
        CbEmpresa->updateGeometry();
    }
    // A starting value that also holds when the list is empty; the store really chosen is applied
    // by CbEmpresaChange.
    DM->COD_LOJA = 1;
    DM->LOJAQUORIX = QStringLiteral("001");
    // An empty list gets -1, no selection, as there is no row 0.
    CbEmpresa->setCurrentIndex(itens.isEmpty() ? -1 : 0);
}

// Settles which store is meant and loads it into DM. EscolheLoja receives the listed stores, the
// text in the box and the result of LojaFixada, and its answer may differ from what was typed.
void TF_sped_fsical::CbEmpresaChange(QObject*) {
    QStringList itens;
    for (int i = 0; i < CbEmpresa->count(); ++i)
        itens << CbEmpresa->itemText(i);
    const TEscolhaLoja escolha = EscolheLoja(itens, CbEmpresa->currentText(), LojaFixada());
    // Shows the store that was really chosen. Signals are blocked because changing the box from
    // its own handler could start the handler again. A text that isn't in the list goes into the
    // edit field instead.
    if (escolha.texto != CbEmpresa->currentText()) {
        const QSignalBlocker block(CbEmpresa);
        const int i = static_cast<int>(itens.indexOf(escolha.texto));
        if (i >= 0)
            CbEmpresa->setCurrentIndex(i);
        else
            CbEmpresa->setEditText(escolha.texto);
    }
    // Must come before the label is written, because the number and CNPJ shown are read back from
    // DM.
    AplicaLoja(*DM, escolha);
    LB_EMPRESA->setText(QStringLiteral("EMPRESA: ") + QString::number(DM->COD_LOJA) + QStringLiteral(" - CNPJ: ") +
                        DM->CNPJ_COMPLETO);
}

// Also brings the ICMS/IPI tab to the front.
void TF_sped_fsical::MostraCnpj() {
    LB_CNPJ->setText(QStringLiteral("CNPJ: ") + DM->CNPJ_COMPLETO);
    PageControl1->setCurrentIndex(0);
}

// Turns the store's numeric settings in DM into list positions; it has to run after AplicaLoja.
void TF_sped_fsical::AplicaPadroesDaLoja() {
    const int perfil = DM->TIPO_PERFIL_SPED_COMPLETO;
    // 0, 1 and 2 are the rows A, B and C, so 1 selects B. A value outside that range keeps the
    // current profile.
    if (perfil >= 0 && perfil <= 2)
        CB_Perfil->setCurrentIndex(perfil);
    // Any value but zero selects SIM, which is row 0.
    txt_bloco_1601->setCurrentIndex(DM->REGISTRO_1601_SPED_COMPLETO != 0 ? 0 : 1);
    // A value of 1 selects "Escrituração Detalhada" (row 2); all others select "Escrituração
    // Consolidada" (row 1).
    txt_tipo_regime->setCurrentIndex(DM->TRIBUTACAO_COMPLETO == 1 ? 2 : 1);
    // Reset to NAO whatever the store holds, so a zeroed file has to be asked for by hand.
    txt_sped_zerado->setCurrentIndex(1);
}

void TF_sped_fsical::Button_SairClick(QObject*) {
    close();
}

void TF_sped_fsical::criaMenus() {
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(menuBar);
    auto acao = [this](const QString& nome, const QString& legenda) {
        auto* a = new QAction(legenda, this);
        a->setObjectName(nome);
        return a;
    };
    EnviarSPEDparaContabilidade1 =
        acao(QStringLiteral("EnviarSPEDparaContabilidade1"), QStringLiteral("Configurar Empresa"));
    CdastrarParticipanetenoBloco16011 =
        acao(QStringLiteral("CdastrarParticipanetenoBloco16011"), QStringLiteral("Cadastrar Participantes"));
    GerarBloco16011 = acao(QStringLiteral("GerarBloco16011"), QStringLiteral("Gerar Bloco 1601"));
    SaldosEntrePeriodos1 = acao(QStringLiteral("SaldosEntrePeriodos1"), registers::TSaldosPeriodo::NomeJanela);
    ImportarProdutosparaoInventrio1 =
        acao(QStringLiteral("ImportarProdutosparaoInventrio1"), QStringLiteral("Importar Produtos para Inventário"));
    LimpartabelasdeXMLdeNFeNFCe1 =
        acao(QStringLiteral("LimpartabelasdeXMLdeNFeNFCe1"), QStringLiteral("Limpar XML Importado"));
    ConfigurarCSTdoPISeCOFINS1 =
        acao(QStringLiteral("ConfigurarCSTdoPISeCOFINS1"), QStringLiteral("Configurar Tributos"));
    menuBar->addAction(EnviarSPEDparaContabilidade1);
    QMenu* bloco1601 = menuBar->addMenu(QStringLiteral("Bloco 1601"));
    bloco1601->addAction(CdastrarParticipanetenoBloco16011);
    bloco1601->addAction(GerarBloco16011);
    bloco1601->addAction(SaldosEntrePeriodos1);
    menuBar->addAction(ImportarProdutosparaoInventrio1);
    menuBar->addAction(LimpartabelasdeXMLdeNFeNFCe1);
    menuBar->addAction(ConfigurarCSTdoPISeCOFINS1);

    Pop_Manual = new QMenu(this);
    Pop_Manual->setObjectName(QStringLiteral("Pop_Manual"));
    // Pairs each main action with its caption in the context menu. Separate entries are needed
    // because several captions and the order differ from the menu bar.
    const std::pair<QAction*, QString> popup[] = {
        {EnviarSPEDparaContabilidade1, QStringLiteral("Configurar Empresa")},
        {CdastrarParticipanetenoBloco16011, QStringLiteral("Cadastrar Participanete no Bloco 1601")},
        {GerarBloco16011, QStringLiteral("Gerar Bloco 1601")},
        {ImportarProdutosparaoInventrio1, QStringLiteral("Importar Produtos para o Inventário")},
        {LimpartabelasdeXMLdeNFeNFCe1, QStringLiteral("Limpar XML de NF-e/NFCe Importado")},
        {ConfigurarCSTdoPISeCOFINS1, QStringLiteral("Configurar CST de IPI, PIS e COFINS")},
        {SaldosEntrePeriodos1, registers::TSaldosPeriodo::NomeJanela},
    };
    // Each entry carries no work of its own: a click triggers the main action, and disabling that
    // action disables the entry as well. A command therefore has to be connected and disabled in
    // one place only.
    for (const auto& [principal, legenda] : popup) {
        QAction* item = Pop_Manual->addAction(legenda);
        // Gives names such as "GerarBloco16011_popup", so an entry can be told from its main
        // action.
        item->setObjectName(principal->objectName() + QStringLiteral("_popup"));
        connect(item, &QAction::triggered, principal, &QAction::trigger);
        connect(principal, &QAction::enabledChanged, item, &QAction::setEnabled);
        AcoesPopup << item;
    }
}

void TF_sped_fsical::showEvent(QShowEvent* event) {
    // Centres the window on its first showing only, so a position the user chose survives hiding
    // and showing again. Spontaneous events come from the window system, for example on restoring
    // a minimized window, and are left out.
    if (!m_centrada && !event->spontaneous()) {
        m_centrada = true;
        centra();
    }
    QMainWindow::showEvent(event);
}

void TF_sped_fsical::centra() {
    if (const QScreen* tela = screen()) {
        // The frame is included, since move() places the frame's corner and not the contents'. On
        // a 1920 x 1080 screen at the origin, a 1000 x 700 frame lands at (460, 190).
        QRect r = frameGeometry();
        r.moveCenter(tela->geometry().center());
        move(r.topLeft());
    }
}

// Fits the window again after data have changed the size its controls ask for. The layout is
// activated first because adjustSize() works from its size hint.
void TF_sped_fsical::AjustaAosDados() {
    const QSize antes = size();
    centralWidget()->layout()->activate(); // its size hint from its widgets' hints, as they are now
    adjustSize();
    setAttribute(Qt::WA_Resized, false); // as showing leaves it
    // An unchanged size means the window stays where the user put it.
    if (size() != antes)
        centra();
}

void TF_sped_fsical::contextMenuEvent(QContextMenuEvent* event) {
    // The menu is a window of its own, hence the screen position. popup() returns at once, without
    // waiting for a choice.
    Pop_Manual->popup(event->globalPos());
}

// Enter moves the focus to the next control, as Tab does (the register
// windows' rule). Buttons, the menu bar and pop-ups (the pop-up menu,
// drop-down lists) keep their own Enter.
bool TF_sped_fsical::eventFilter(QObject* watched, QEvent* event) {
    // When the helper returns true the event is consumed and the base class doesn't see it.
    return registers::EnterPassaAoProximo(this, watched, event) || QMainWindow::eventFilter(watched, event);
}

// Shows the heading that belongs to the tab. Any other index, such as 2 for the messages, keeps
// the last banner, so the log stays under the heading of the tab the user came from.
void TF_sped_fsical::mostraBanner(int aba) {
    if (aba == 0 || aba == 1) {
        ImageIcms->setVisible(aba == 0);
        ImagePis->setVisible(aba == 1);
    }
}

} // namespace app
