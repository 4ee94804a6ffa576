#pragma once

#include "generation/contrib/geracao_pis_cofins.h"

#include <QWidget>

class QComboBox;
class QDate;
class QDateEdit;
class QLabel;

namespace app {

// The EFD-Contribuições window: never shown, created by the main window's
// second tab when its first command runs (TF_sped_fsical::ConfiguraTelaPis),
// which copies the tab's choices into it and runs its handlers on the data
// module's connection and the main window's log.
class TF_sped_pis_cofins : public QWidget {
    Q_OBJECT
public:
    explicit TF_sped_pis_cofins(QWidget* parent = nullptr);

    QComboBox* CB_Versao_Leiaute;
    QComboBox* CB_Finalidade;
    QDateEdit* DE_Inicio;
    QDateEdit* DE_Final;
    QComboBox* txt_tipo_regime;
    QLabel* LB_EMPRESA;
    QLabel* LB_CNPJ;

    // Defaults: the previous calendar month and its layout, the store's
    // labels and its bookkeeping regime.
    void FormCreate();
    // "Importar XML NFS-e": a folder of NFS-e files into the imported
    // documents of the Current store, reported in the main window's log.
    void cxButton1Click(QObject* Sender);
    // "Gerar Arquivo SPED": the EFD-Contribuições file of the window's
    // period for the Current store's company (every active store of the
    // back office of its CNPJ root).
    void cxButton3Click(QObject* Sender);
    // The generation's choices as the controls hold them (an empty date box
    // gives a null date).
    pis_cofins::TOpcoesGeracaoPisCofins OpcoesGeracao() const;
};

extern TF_sped_pis_cofins* F_sped_pis_cofins;

// The EFD-Contribuições layouts of both windows' lists, oldest first: the
// entries (contrib::TextoLeiaute) of contrib::PrimeiroLeiaute to
// contrib::UltimoLeiaute.
QStringList LeiautesPisCofins();
// Both lists follow their period: selects in `lista` the layout of the
// period that starts on `inicio` (contrib::LeiauteDoPeriodo); before the
// list's first layout the choice stays. The user may pick another
// afterwards, and the generation warns of it (AvisoLeiaute).
void SelecionaLeiautePisCofins(QComboBox* lista, const QDate& inicio);

} // namespace app
