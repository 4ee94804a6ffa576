#pragma once

#include <QDialog>

class QDateEdit;
class QProgressBar;
class QPushButton;

namespace app {

// The closing-inventory import window ("Importa Inventário Produtos"),
// created at start-up and shown modally by the inventory menu item.
class TF_ImportaInventario : public QDialog {
    Q_OBJECT
public:
    explicit TF_ImportaInventario(QWidget* parent = nullptr);

    QDateEdit* DE_Inicio;
    QPushButton* btn_bd;
    QPushButton* btn_excel;
    QPushButton* btn_buscar;
    QProgressBar* ProgressBar1;
};

extern TF_ImportaInventario* F_ImportaInventario;

} // namespace app
