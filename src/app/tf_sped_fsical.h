#pragma once

#include <QMainWindow>
#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace app {

// The main window: the store selector, one tab per SPED file and the
// message log. Its creation sets the caption and the default period,
// connects to the back-office database (settings dialog on failure), reads
// the NF-e settings file and selects the Current store.
class TF_sped_fsical : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_sped_fsical(QWidget* parent = nullptr);

    // Top panel
    QLabel* LB_EMPRESA;
    QComboBox* CbEmpresa;
    // Tabs: 0 EFD ICMS/IPI, 1 EFD-Contribuições, 2 "Mensagens"
    QTabWidget* PageControl1;
    QDateEdit* DE_Inicio;
    QDateEdit* DE_Final;
    QDateEdit* De_InicioPis;
    QDateEdit* DE_FinalPis;
    QLabel* LB_CNPJ;
    QPlainTextEdit* MemoLog;
    // Bottom panel
    QProgressBar* Gauge1;
    QPushButton* Button_Sair;

    // Initial folder of the NF-e import dialogs.
    QString cCaminhoXml;

    // Creation handler: the steps below in order; an error is shown by the
    // default handler and skips the remaining steps.
    void FormCreate();
    void SelecionaEmpresa();
    void CbEmpresaChange(QObject* Sender);
    void Button_SairClick(QObject* Sender);

    // Caption prefix before the file version.
    static QString TituloJanela() { return QStringLiteral("Geração de SPED Fiscal - Versão: "); }

protected:
    void DefineTitulo();
    void DefinePeriodoPadrao();
    void ConectaBancoRetaguarda();
    void LeConfiguracaoNFe();
    void MostraCnpj();

private:
    void criaControles();
};

extern TF_sped_fsical* F_sped_fsical;

// The program's file version: four numbers separated by points.
QString VersaoArquivo();

} // namespace app
