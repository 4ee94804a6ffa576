#pragma once

#include "generation/icms_ipi/geracao_icms_ipi.h"
#include "imports/importacaonfe.h"
#include "platform/ui.h"
#include "registers/janelas/controles.h"

#include <QDate>
#include <QMainWindow>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;

namespace app {

class TLogJanela;
class TF_sped_pis_cofins;

// The main window: the store selector, one tab per SPED file and the
// message log. Its creation sets the caption and the default period,
// connects to the back-office database (settings dialog on failure), reads
// the NF-e settings file and selects the Current store.
class TF_sped_fsical : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_sped_fsical(QWidget* parent = nullptr);
    // Its widgets, menus and commands only: the caller runs FormCreate, which
    // needs the data module, once that is there (the start-up makes them
    // while the data module opens its connection).
    struct TSemDados {};
    explicit TF_sped_fsical(TSemDados, QWidget* parent = nullptr);
    ~TF_sped_fsical() override;

    // Top panel
    QLabel* ImageIcms;
    QLabel* ImagePis;
    QLabel* LB_EMPRESA;
    QComboBox* CbEmpresa;
    // Tabs: 0 EFD ICMS/IPI, 1 EFD-Contribuições, 2 "Mensagens"
    QTabWidget* PageControl1;
    // Tab 0
    QComboBox* CB_Versao_Leiaute;
    QComboBox* CB_Perfil;
    QComboBox* CB_Finalidade;
    QComboBox* txt_sped_zerado;
    QComboBox* txt_bloco_1601;
    QComboBox* Combox_Inventario;
    QDateEdit* DE_Inicio;
    QDateEdit* DE_Final;
    QDateEdit* cxData_Inventario; // shows blank while no inventory date is chosen
    QLabel* LB_CNPJ;
    QPushButton* Button_Gerar;
    QPushButton* cxButton2;
    QPushButton* cxButton1;
    // Tab 1
    QComboBox* cb_Layout_Pis;
    QComboBox* cb_FinalidadePis;
    QComboBox* txt_tipo_regime;
    QDateEdit* De_InicioPis;
    QDateEdit* DE_FinalPis;
    QLabel* LB_CNPJ_Pis;
    QPushButton* Btn_GeraSpedPis;
    QPushButton* Btn_ImportaNfse;
    QPushButton* Btn_ImportaSaidaPis;
    // Tab 2
    QPlainTextEdit* MemoLog;
    // Bottom panel
    QProgressBar* Gauge1;
    QPushButton* Button_Sair;

    // Menus: the main menu and the pop-up menu share the handlers.
    QMenu* Pop_Manual;
    QAction* EnviarSPEDparaContabilidade1;
    QAction* CdastrarParticipanetenoBloco16011;
    QAction* GerarBloco16011;
    QAction* SaldosEntrePeriodos1; // "Saldos entre Períodos", in the menu "Bloco 1601"
    QAction* ImportarProdutosparaoInventrio1;
    QAction* LimpartabelasdeXMLdeNFeNFCe1;
    QAction* ConfigurarCSTdoPISeCOFINS1;
    QList<QAction*> AcoesPopup; // the same commands in the pop-up menu, in order

    // Initial folder of the NF-e import dialogs; the entry and the exit
    // dialogs open at their own folder when the NF-e settings file names one
    // ("PathEntrada", "PathSaida"), else at this one.
    QString cCaminhoXml;
    QString cCaminhoXmlEntrada;
    QString cCaminhoXmlSaida;

    // Creation handler: the steps below in order; an error is shown by the
    // default handler and skips the remaining steps.
    void FormCreate();
    // Its first steps, which need no data module (the caption, the banners,
    // the first tab, the default period): run before FormCreate, they are
    // not run again by it, and what they raise is shown by it, in their
    // place.
    void PreparaSemDados();
    // Shown before FormCreate filled its data in: the size its first showing
    // gives it with that data, and centred again when that changed it.
    void AjustaAosDados();
    void SelecionaEmpresa();
    void CbEmpresaChange(QObject* Sender);
    void Button_SairClick(QObject* Sender);

    // NF-e/NFC-e imports and the clear command.
    void cxButton1Click(QObject* Sender);
    void cxButton2Click(QObject* Sender);
    void Btn_ImportaSaidaPisClick(QObject* Sender);
    void LimpartabelasdeXMLdeNFeNFCe1Click(QObject* Sender);
    bool TemErro();
    // Makes sure the EFD-Contribuições window exists and copies tab 1's
    // choices into it.
    void ConfiguraTelaPis();
    // Tab 1's "Importar XML NFS-e" and "Gerar Arquivo SPED IPI/COFINS":
    // ConfiguraTelaPis, then the EFD-Contribuições window's handler, with
    // the other commands disabled while it runs.
    void Btn_ImportaNfseClick(QObject* Sender);
    void Btn_GeraSpedPisClick(QObject* Sender);
    // The message log and gauge that imports and generations report to.
    TLogJanela& LogJanela() const { return *m_log; }
    // Shows the inventory window modally, then frees it.
    void ImportarProdutosparaoInventrio1Click(QObject* Sender);
    // The register windows: created when their reference is empty and shown
    // modally; all but the CST window drop their reference when they close.
    void EnviarSPEDparaContabilidade1Click(QObject* Sender);      // TF_empresa
    void CdastrarParticipanetenoBloco16011Click(QObject* Sender); // TF_participante
    void GerarBloco16011Click(QObject* Sender);                   // TF_instituicao_financeira
    void SaldosEntrePeriodos1Click(QObject* Sender);              // TF_saldos
    void ConfigurarCSTdoPISeCOFINS1Click(QObject* Sender);        // TF_pis_cofins, kept for the run
    // What the register windows get: the connection, the Current store, the
    // settings reload after a save of its company row, and the date.
    registers::TContextoCadastro ContextoCadastro() const;
    // True while an import or a generation runs (its commands are then disabled).
    bool Importando() const { return m_importando; }

    // What runs while the commands are disabled.
    enum class TTrabalho { Importacao, Geracao };

    // While one lives, the commands that start an import, a generation, the
    // clear command, the register windows and the store change are disabled; each gets its own
    // state back afterwards. Imports and generations hold one while they run.
    // As it ends, the box of "Sair" goes if it is still open, and when "Sair"
    // was accepted meanwhile (closeEvent), the window closes.
    class TComandosOcupados {
    public:
        TComandosOcupados(TF_sped_fsical& janela, TTrabalho trabalho);
        ~TComandosOcupados();
        TComandosOcupados(const TComandosOcupados&) = delete;
        TComandosOcupados& operator=(const TComandosOcupados&) = delete;

    private:
        TF_sped_fsical& m_janela;
        std::vector<std::pair<QObject*, bool>> m_estados;
    };

    // "Sair" (or the window's close) while an import runs asks this; "Sim"
    // stops the import after the document it is storing, then the program
    // ends. While a generation runs the user is told this, and the window
    // closes when the generation ends. Neither box stops the command: it goes
    // on (and keeps its lock only as long as it works) while the box is open.
    static QString PerguntaSairDuranteImportacao();
    static QString AvisoSairDuranteGeracao();

    // EFD ICMS/IPI generation ("Gerar Arquivo SPED ICMS/IPI"): the run is
    // icms_ipi::TGeracaoICMSIPI, fed with the tab's choices and the store.
    void Button_GerarClick(QObject* Sender);
    // Shows the first failed check's message and focuses its control.
    bool Valida_Campos();
    // The writer's folder, file name, period and buffer for the tab's choices.
    void Configura_SPED();
    icms_ipi::TOpcoesGeracaoICMSIPI OpcoesGeracaoIcmsIpi() const;
    icms_ipi::TGeracaoICMSIPI* GeracaoIcmsIpi() const { return m_geracao.get(); }

    // Hook of the EFD ICMS/IPI generation: enables "Gerar Arquivo SPED
    // ICMS/IPI" and runs `acao` when it is pressed.
    void ConectaGeracaoIcmsIpi(std::function<void()> acao);

    // Caption prefix before the file version.
    static QString TituloJanela() { return QStringLiteral("Geração de SPED Fiscal - Versão: "); }
    // Tab 0's layout list follows the period: each change of DE_Inicio (and
    // the default period) selects the layout of the period that starts on it
    // (efd::LeiauteDoPeriodo), and the last one the program writes for a
    // period after the known layouts; before the list's first layout the
    // choice stays. The user may pick another afterwards. Tab 1's list
    // follows De_InicioPis in the same way (SelecionaLeiautePisCofins).
    void SelecionaLeiauteDoPeriodo();
    // The date the default period is computed from; a null date (the
    // default) means today. Tests set it before creating the window.
    static void SetHoje(const QDate& hoje);
    static QDate Hoje(); // as set (null: today)

protected:
    void DefineTitulo();
    void DefinePeriodoPadrao();
    void ConectaBancoRetaguarda();
    void LeConfiguracaoNFe();
    void MostraCnpj();
    void AplicaPadroesDaLoja();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The window opens centred on its screen.
    void showEvent(QShowEvent* event) override;
    // While an import or a generation runs the window stays (see
    // PerguntaSairDuranteImportacao).
    void closeEvent(QCloseEvent* event) override;

private:
    void criaControles();
    QWidget* criaAbaIcms();
    QWidget* criaAbaPis();
    void criaMenus();
    void conectaComandos();
    void importa(importacao::TTipoImportacao tipo, const QString& pastaInicial);
    void comandoPis(void (TF_sped_pis_cofins::*manipulador)(QObject*), QObject* Sender, TTrabalho trabalho);
    void mostraBanner(int aba);
    void centra(); // on its screen

    std::unique_ptr<TLogJanela> m_log;
    std::function<void()> m_geracaoIcmsIpi;
    std::unique_ptr<icms_ipi::TGeracaoICMSIPI> m_geracao;
    void focaCampoGeracao(geracao::TCampoGeracao campo);
    bool m_importando = false;
    TTrabalho m_trabalho = TTrabalho::Importacao;                  // what runs while m_importando
    bool m_fechaAoTerminar = false;                                // "Sair" accepted while it runs
    std::unique_ptr<platform::UserInterface::OpenBox> m_caixaSair; // the box of "Sair" while it is open
    bool m_centrada = false;
    bool m_preparada = false;           // PreparaSemDados ran, FormCreate not yet
    std::exception_ptr m_falhaSemDados; // what PreparaSemDados raised, for FormCreate
};

extern TF_sped_fsical* F_sped_fsical;

// The program's file version: four numbers separated by points.
QString VersaoArquivo();

} // namespace app
