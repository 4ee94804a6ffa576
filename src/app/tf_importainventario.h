#pragma once

#include <QDialog>
#include <QPixmap>

class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;

namespace app {

// The closing-inventory import window ("Importa Inventário Produtos"),
// created at start-up and shown modally by the inventory menu item. Its two
// import buttons run registers::TImportacaoInventario on the data module's
// connection for the current store; while one runs the buttons are disabled
// and the window cannot be closed.
class TF_ImportaInventario : public QDialog {
    Q_OBJECT
public:
    explicit TF_ImportaInventario(QWidget* parent = nullptr);

    QDateEdit* DE_Inicio;
    QPushButton* btn_bd;
    QPushButton* btn_excel;
    QPushButton* btn_buscar;
    QProgressBar* ProgressBar1;
    QLabel* ImagemExemplo; // the example workbook's picture, drawn when the window first shows

    void btn_excelClick(QObject* Sender);
    void btn_bdClick(QObject* Sender);
    bool Importando() const { return m_importando; }

    void reject() override;
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    template <typename F> void importa(F&& comando);

    bool m_importando = false;
};

extern TF_ImportaInventario* F_ImportaInventario;

// The picture under "Exemplo inventário planilha de Excel": a sheet with the
// six columns in their order and one example row.
QPixmap ExemploPlanilhaInventario();

} // namespace app
