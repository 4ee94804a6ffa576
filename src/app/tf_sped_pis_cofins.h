#pragma once

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;

namespace app {

// The EFD-Contribuições window: created at start-up and never shown; the
// main window's second tab copies its choices into it and runs its handlers.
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

    // Defaults: the previous calendar month, the store's labels and its
    // bookkeeping regime.
    void FormCreate();
};

extern TF_sped_pis_cofins* F_sped_pis_cofins;

} // namespace app
