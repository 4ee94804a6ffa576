// The main window's commands: the NF-e/NFC-e imports, the clear command, the
// EFD-Contribuições tab's set-up and commands, and the windows that the menus
// open.

#include "aplicacao.h"
#include "datamodule.h"
#include "logjanela.h"
#include "tf_importainventario.h"
#include "tf_sped_fsical.h"
#include "tf_sped_pis_cofins.h"

#include "imports/limpezaxml.h"
#include "platform/ui.h"

#include "registers/janelas/tf_empresa.h"
#include "registers/janelas/tf_instituicao_financeira.h"
#include "registers/janelas/tf_participante.h"
#include "registers/janelas/tf_pis_cofins.h"
#include "registers/janelas/tf_saldos.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

#include <exception>
#include <utility>
#include <vector>

namespace app {

namespace {

// Runs a handler under the default handler: an exception shows its message.
// A connection the server dropped since the last command is opened again
// first.
template <typename F> void protegido(F&& f) {
    // Reopening the connection sits inside the try, so a failure there is shown just like an error
    // of the handler itself, and the handler is then skipped. Slots must not let exceptions escape
    // into Qt's event loop, which is why commands are connected through this wrapper.
    try {
        if (DM)
            DM->Restabelece();
        f();
    } catch (const std::exception& e) {
        MostraExcecao(e);
    }
}

} // namespace

void TF_sped_fsical::conectaComandos() {
    // Connected without protegido: leaving does not first try to reopen a dropped connection.
    connect(Button_Sair, &QPushButton::clicked, this, [this] { Button_SairClick(this); });
    // currentTextChanged also fires when code changes the selection, not only when the user does,
    // so selecting a store from the program runs CbEmpresaChange too.
    connect(CbEmpresa, &QComboBox::currentTextChanged, this,
            [this] { protegido([this] { CbEmpresaChange(CbEmpresa); }); });
    connect(cxButton1, &QPushButton::clicked, this, [this] { protegido([this] { cxButton1Click(cxButton1); }); });
    connect(cxButton2, &QPushButton::clicked, this, [this] { protegido([this] { cxButton2Click(cxButton2); }); });
    connect(Btn_ImportaSaidaPis, &QPushButton::clicked, this,
            [this] { protegido([this] { Btn_ImportaSaidaPisClick(Btn_ImportaSaidaPis); }); });
    connect(Btn_ImportaNfse, &QPushButton::clicked, this,
            [this] { protegido([this] { Btn_ImportaNfseClick(Btn_ImportaNfse); }); });
    connect(Btn_GeraSpedPis, &QPushButton::clicked, this,
            [this] { protegido([this] { Btn_GeraSpedPisClick(Btn_GeraSpedPis); }); });
    connect(LimpartabelasdeXMLdeNFeNFCe1, &QAction::triggered, this,
            [this] { protegido([this] { LimpartabelasdeXMLdeNFeNFCe1Click(LimpartabelasdeXMLdeNFeNFCe1); }); });
    connect(ImportarProdutosparaoInventrio1, &QAction::triggered, this,
            [this] { protegido([this] { ImportarProdutosparaoInventrio1Click(ImportarProdutosparaoInventrio1); }); });
    connect(EnviarSPEDparaContabilidade1, &QAction::triggered, this,
            [this] { protegido([this] { EnviarSPEDparaContabilidade1Click(EnviarSPEDparaContabilidade1); }); });
    connect(CdastrarParticipanetenoBloco16011, &QAction::triggered, this, [this] {
        protegido([this] { CdastrarParticipanetenoBloco16011Click(CdastrarParticipanetenoBloco16011); });
    });
    connect(GerarBloco16011, &QAction::triggered, this,
            [this] { protegido([this] { GerarBloco16011Click(GerarBloco16011); }); });
    connect(SaldosEntrePeriodos1, &QAction::triggered, this,
            [this] { protegido([this] { SaldosEntrePeriodos1Click(SaldosEntrePeriodos1); }); });
    connect(ConfigurarCSTdoPISeCOFINS1, &QAction::triggered, this,
            [this] { protegido([this] { ConfigurarCSTdoPISeCOFINS1Click(ConfigurarCSTdoPISeCOFINS1); }); });
    // The stored action is looked up at each press, so ConectaGeracaoIcmsIpi can set or replace it
    // later without a new connection; while it is empty a press does nothing.
    connect(Button_Gerar, &QPushButton::clicked, this, [this] {
        if (m_geracaoIcmsIpi)
            protegido(m_geracaoIcmsIpi);
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int aba) { mostraBanner(aba); });
    connect(DE_Inicio, &QDateEdit::dateChanged, this, [this] { SelecionaLeiauteDoPeriodo(); });
    connect(De_InicioPis, &QDateEdit::dateChanged, this,
            [this] { SelecionaLeiautePisCofins(cb_Layout_Pis, De_InicioPis->date()); });

    // The EFD ICMS/IPI generation's button waits for ConectaGeracaoIcmsIpi.
    Button_Gerar->setEnabled(false);

    // findChildren searches recursively but returns only widgets that exist now, so the controls
    // must be created before this runs; a widget added later gets no filter from here.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void TF_sped_fsical::ConectaGeracaoIcmsIpi(std::function<void()> acao) {
    m_geracaoIcmsIpi = std::move(acao);
    // Tests the member, since acao has been moved from. An empty function leaves the button
    // disabled, and so does a running import or generation.
    Button_Gerar->setEnabled(static_cast<bool>(m_geracaoIcmsIpi) && !m_importando);
}

// Holders must not overlap: a second one would record the commands as already disabled, and its
// end would clear m_importando while the first still works. Callers therefore test m_importando
// before making one.
TF_sped_fsical::TComandosOcupados::TComandosOcupados(TF_sped_fsical& janela, TTrabalho trabalho) : m_janela(janela) {
    // States are recorded before anything is disabled, so a button that was already off stays off
    // afterwards. Example: Button_Gerar without a connected action is stored as false and gets
    // false back.
    for (QPushButton* b : {janela.cxButton1, janela.cxButton2, janela.Btn_ImportaSaidaPis, janela.Btn_ImportaNfse,
                           janela.Button_Gerar, janela.Btn_GeraSpedPis})
        m_estados.emplace_back(b, b->isEnabled());
    for (QAction* a : {janela.LimpartabelasdeXMLdeNFeNFCe1, janela.ImportarProdutosparaoInventrio1,
                       janela.EnviarSPEDparaContabilidade1, janela.CdastrarParticipanetenoBloco16011,
                       janela.GerarBloco16011, janela.SaldosEntrePeriodos1, janela.ConfigurarCSTdoPISeCOFINS1})
        m_estados.emplace_back(a, a->isEnabled());
    m_estados.emplace_back(janela.CbEmpresa, janela.CbEmpresa->isEnabled());
    // Buttons, the combo box and menu actions share no class below QObject that has setEnabled,
    // but each has the Qt property "enabled", so one list can serve them all.
    for (auto& [objeto, ativo] : m_estados)
        objeto->setProperty("enabled", false);
    janela.m_caixaSair.reset();
    janela.m_importando = true;
    janela.m_trabalho = trabalho;
    // Clears what an earlier run may have left: a pending close or stop request would otherwise
    // end this run early or close the window after it.
    janela.m_fechaAoTerminar = false;
    janela.m_log->PedeParada(false);
}

TF_sped_fsical::TComandosOcupados::~TComandosOcupados() {
    // An unanswered question: the window stays, as after "Não".
    m_janela.m_caixaSair.reset();
    // Must come before the close() below: with the flag still set, closeEvent would refuse the
    // event again and the window would stay open.
    m_janela.m_importando = false;
    m_janela.m_log->PedeParada(false);
    for (auto& [objeto, ativo] : m_estados)
        objeto->setProperty("enabled", ativo);
    // Reads and clears the flag in one step, after the commands have their states back. This
    // close() takes the idle path of closeEvent.
    if (std::exchange(m_janela.m_fechaAoTerminar, false))
        m_janela.close();
}

QString TF_sped_fsical::PerguntaSairDuranteImportacao() {
    return QStringLiteral("Uma importação de XML está em andamento. Parar a importação depois do documento que está "
                          "sendo gravado e fechar o programa? Os documentos já gravados são mantidos.");
}

QString TF_sped_fsical::AvisoSairDuranteGeracao() {
    return QStringLiteral("Uma geração do arquivo SPED está em andamento: o programa fecha quando ela terminar.");
}

void TF_sped_fsical::closeEvent(QCloseEvent* event) {
    if (!m_importando) {
        QMainWindow::closeEvent(event);
        return;
    }
    // The answer arrives later through a callback, so the event is refused now; an accepted close
    // event would hide the window while the work still runs.
    event->ignore();
    // Already accepted (the window closes when the work ends), or its box is open.
    if (m_fechaAoTerminar || m_caixaSair)
        return;
    // The box does not stop the command: it goes on while the box is open.
    using UI = platform::UserInterface;
    if (m_trabalho == TTrabalho::Importacao) {
        m_caixaSair = platform::UI().openMessageBox(PerguntaSairDuranteImportacao(), TituloPrograma(),
                                                    UI::Icon::Question, UI::Buttons::YesNo, [this](UI::Answer r) {
                                                        m_caixaSair.reset();
                                                        // The run may have ended before the answer is
                                                        // handled. A "Sim" then has nothing to stop, and no
                                                        // TComandosOcupados is left whose end would act on
                                                        // m_fechaAoTerminar.
                                                        if (r != UI::Answer::Yes || !m_importando)
                                                            return;
                                                        // The stop request travels through m_log, the same
                                                        // object that importa hands to the import.
                                                        m_log->PedeParada();
                                                        m_fechaAoTerminar = true;
                                                    });
    } else {
        // Set before the box opens because nothing is asked here: the window closes at the end of
        // the generation whether or not the notice was dismissed.
        m_fechaAoTerminar = true;
        m_caixaSair = platform::UI().openMessageBox(AvisoSairDuranteGeracao(), TituloPrograma(), UI::Icon::None,
                                                    UI::Buttons::Ok, [this](UI::Answer) { m_caixaSair.reset(); });
    }
}

void TF_sped_fsical::importa(importacao::TTipoImportacao tipo, const QString& pastaInicial) {
    if (m_importando)
        return;
    // Declared before the import object, so it is destroyed after it: commands come back, and a
    // pending close happens, only once the import is gone. This also holds when Executa throws.
    const TComandosOcupados ocupados(*this, TTrabalho::Importacao);
    importacao::TImportacaoNFe importacao(DM->conecta.database(), *m_log);
    // The store code and CNPJ are those of the Current store; CbEmpresa is disabled meanwhile, so
    // the user cannot switch stores during the run.
    importacao.Executa(tipo, {DM->COD_LOJA, DM->CNPJ_COMPLETO}, pastaInicial);
}

void TF_sped_fsical::cxButton1Click(QObject*) {
    importa(importacao::TTipoImportacao::Entrada, cCaminhoXmlEntrada);
}

void TF_sped_fsical::cxButton2Click(QObject*) {
    importa(importacao::TTipoImportacao::Saida, cCaminhoXmlSaida);
}

// The issued-document import of the EFD-Contribuições tab: its own dialog
// with no initial folder, separator "- " and the log check at the end.
void TF_sped_fsical::Btn_ImportaSaidaPisClick(QObject*) {
    ConfiguraTelaPis();
    importa(importacao::TTipoImportacao::SaidaPis, QString());
}

void TF_sped_fsical::LimpartabelasdeXMLdeNFeNFCe1Click(QObject*) {
    // Also covers direct calls: the menu action is disabled during a run, but the handler is
    // public.
    if (m_importando)
        return;
    importacao::LimpaXmlImportado(DM->conecta.database(), TituloPrograma(), *m_log);
}

bool TF_sped_fsical::TemErro() {
    return importacao::TemErro(*m_log);
}

void TF_sped_fsical::ConfiguraTelaPis() {
    if (!F_sped_pis_cofins) {
        auto* janela = new TF_sped_pis_cofins(this);
        // Resets the global pointer when the window goes, so the next call creates a new one. The
        // lambda uses janela only as an address to compare, never to reach the object, and the
        // comparison keeps the end of an old window from clearing a newer one.
        connect(janela, &QObject::destroyed, [janela] {
            if (F_sped_pis_cofins == janela)
                F_sped_pis_cofins = nullptr;
        });
        F_sped_pis_cofins = janela;
    }
    TF_sped_pis_cofins& pis = *F_sped_pis_cofins;
    // The dates first: the layout the tab holds, which the user may have
    // picked against the period, stands over the one the date selects.
    pis.DE_Inicio->setDate(De_InicioPis->date());
    pis.DE_Final->setDate(DE_FinalPis->date());
    // Choices are copied by position, not by text, so both windows' lists must hold the same
    // entries in the same order: index 2 here selects the third entry there.
    pis.CB_Versao_Leiaute->setCurrentIndex(cb_Layout_Pis->currentIndex());
    pis.CB_Finalidade->setCurrentIndex(cb_FinalidadePis->currentIndex());
    pis.txt_tipo_regime->setCurrentIndex(txt_tipo_regime->currentIndex());
}

// A second start while a command lets window messages through is ignored.
void TF_sped_fsical::comandoPis(void (TF_sped_pis_cofins::*manipulador)(QObject*), QObject* Sender,
                                TTrabalho trabalho) {
    // Tested before ConfiguraTelaPis, so a second start cannot overwrite the dates and choices of
    // the window whose handler is still running.
    if (m_importando)
        return;
    ConfiguraTelaPis();
    // If the handler throws, unwinding ends this object first, so the commands are enabled again
    // by the time protegido shows the message.
    const TComandosOcupados ocupados(*this, trabalho);
    (F_sped_pis_cofins->*manipulador)(Sender);
}

void TF_sped_fsical::Btn_ImportaNfseClick(QObject* Sender) {
    // Counted as an import, so closing meanwhile asks the question and can request a stop; the
    // generation below only gets the notice.
    comandoPis(&TF_sped_pis_cofins::cxButton1Click, Sender, TTrabalho::Importacao);
}

void TF_sped_fsical::Btn_GeraSpedPisClick(QObject* Sender) {
    comandoPis(&TF_sped_pis_cofins::cxButton3Click, Sender, TTrabalho::Geracao);
}

void TF_sped_fsical::ImportarProdutosparaoInventrio1Click(QObject*) {
    if (!F_ImportaInventario)
        F_ImportaInventario = new TF_ImportaInventario(this);
    // exec returns once the dialog is closed. Deleting it and clearing the pointer makes the next
    // command start with a fresh window.
    F_ImportaInventario->exec();
    delete F_ImportaInventario;
    F_ImportaInventario = nullptr;
}

registers::TContextoCadastro TF_sped_fsical::ContextoCadastro() const {
    registers::TContextoCadastro c;
    // asked for at each action: the connection may be opened again meanwhile
    c.Banco = [] {
        DM->Restabelece();
        return DM->conecta.database();
    };
    c.COD_LOJA = DM->COD_LOJA;
    c.LOJAQUORIX = DM->LOJAQUORIX;
    // the next generation uses what was just saved; the tab's switches keep
    // the user's choices
    c.EmpresaAtualGravada = [] { DM->LeConfiguracaoSped(); };
    // Hoje() rather than the system date, so a date set through SetHoje reaches the register
    // windows as well.
    c.Hoje = Hoje();
    return c;
}

namespace {

// Takes the global pointer by reference so that MostraUnica can fill it in. The lambda defers
// building the context and the window until one is really needed.
template <typename J> void mostraCadastro(J*& referencia, TF_sped_fsical& principal) {
    registers::MostraUnica(referencia, [&] { return new J(principal.ContextoCadastro(), &principal); });
}

} // namespace

void TF_sped_fsical::EnviarSPEDparaContabilidade1Click(QObject*) {
    if (!m_importando)
        mostraCadastro(registers::F_empresa, *this);
}

void TF_sped_fsical::CdastrarParticipanetenoBloco16011Click(QObject*) {
    if (!m_importando)
        mostraCadastro(registers::F_participante, *this);
}

void TF_sped_fsical::GerarBloco16011Click(QObject*) {
    if (!m_importando)
        mostraCadastro(registers::F_instituicao_financeira, *this);
}

void TF_sped_fsical::SaldosEntrePeriodos1Click(QObject*) {
    if (!m_importando)
        mostraCadastro(registers::F_saldos, *this);
}

// The CST window is created once and kept: each command shows it again as
// it was left.
void TF_sped_fsical::ConfigurarCSTdoPISeCOFINS1Click(QObject*) {
    if (m_importando)
        return;
    // Not deleted after exec, unlike the inventory window; as a child of the main window it is
    // freed along with it.
    if (!registers::F_pis_cofins)
        registers::F_pis_cofins = new registers::TF_pis_cofins(ContextoCadastro(), this);
    registers::F_pis_cofins->exec();
}

} // namespace app
