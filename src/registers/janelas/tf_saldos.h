#pragma once

// The window "Saldos entre Períodos": the current store's balances that one
// month leaves to the next (registers::TSaldosPeriodo), by month and file,
// each marked "gerado" (by a generation) or "informado" (by the user); the
// user enters the opening balances of the first month the program generates
// or corrects a month, as entered rows that no generation overwrites.

#include "controles.h"
#include "registers/saldos.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace registers {

class TF_saldos : public QDialog {
    Q_OBJECT
public:
    TF_saldos(const TContextoCadastro& contexto, QWidget* parent = nullptr);
    ~TF_saldos() override;

    // The kinds of balance of "Saldo de:", in order: E110, E210, E310 DIFAL,
    // E310 FCP, 1100, 1500.
    static QStringList Tipos();

    QTableWidget* Grade;         // the store's balances (Lista), one row each
    QDateEdit* txt_periodo;      // "Período do saldo:" (the month whose end it is)
    QComboBox* cb_tipo;          // "Saldo de:"
    QLineEdit* txt_uf;           // "UF:"
    QDateEdit* txt_origem;       // "Período de origem do crédito:"
    QLineEdit* txt_credito;      // "Código do crédito:"
    QDoubleSpinBox* txt_apurado; // "Crédito apurado:"
    QDoubleSpinBox* txt_saldo;   // "Saldo:"
    QLabel* lb_editando;         // which row "Salvar" changes, or that it adds one
    QPushButton* btn_novo;
    QPushButton* btn_salvar;
    QPushButton* btn_excluir;
    QPushButton* btn_fechar;

    // Reads the store's balances into the grid.
    void Lista();
    // The grid's row into the edits: "Salvar" then changes that row.
    void EscolheLinha(int linha);
    // Empties the edits for a new entered balance.
    void btn_novoClick();
    // Inserts the edits as an entered balance, or changes the chosen row.
    void btn_salvarClick();
    // Deletes the chosen row when it is entered.
    void btn_excluirClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    TSaldoPeriodo dasEdicoes() const;
    void habilitaCampos();
    TContextoCadastro m_contexto;
    QList<TSaldoPeriodo> m_saldos;
    int m_id = 0; // the row being changed (0: a new one)
};

extern TF_saldos* F_saldos;

} // namespace registers
