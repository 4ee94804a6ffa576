#pragma once

// The register 1601 launch window "Sistema de Vendas KOVRAN - [ Instituição
// Financeira ]" (one launch into sped_lancamentos at a time) and its list
// window "Buscar Lançamento no Registro 1601".

#include "controles.h"
#include "registers/lancamento.h"

#include <QDialog>

class QAction;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;
class QTableView;

namespace registers {

class TF_consultarlancamento;

class TF_instituicao_financeira : public QDialog {
    Q_OBJECT
public:
    TF_instituicao_financeira(const TContextoCadastro& contexto, QWidget* parent = nullptr);
    ~TF_instituicao_financeira() override;

    QComboBox* cb_instituicao; // the active institutions: text Nome, data CNPJ
    QDoubleSpinBox* txt_valor; // "Valor:"
    QDateEdit* txt_data;       // "Data:"
    QRadioButton* rb_produto;
    QRadioButton* rb_servico;
    QRadioButton* rb_outros;
    QPushButton* btn_salvar;
    QPushButton* btn_buscar;
    QPushButton* btn_excluir; // "Limpar"

    void FormCreate();
    void btn_salvarClick();
    void btn_buscarClick();
    void btn_excluirClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    void desmarcaOperacoes();
    TContextoCadastro m_contexto;
};

class TF_consultarlancamento : public QDialog {
    Q_OBJECT
public:
    TF_consultarlancamento(const TContextoCadastro& contexto, QWidget* parent = nullptr);
    ~TF_consultarlancamento() override;

    QDateEdit* DataInicial;
    QDateEdit* DataFinal;
    QPushButton* btn_buscar;
    QTableView* DBGrid1;
    TModeloConsulta* Modelo;
    QAction* EnviarSPEDparaContabilidade1; // "Excluir Lançamento"

    void FormCreate();
    void btn_buscarClick();
    void EnviarSPEDparaContabilidade1Click();

protected:
    void done(int r) override;

private:
    int lista();
    TContextoCadastro m_contexto;
};

extern TF_instituicao_financeira* F_instituicao_financeira;
extern TF_consultarlancamento* F_consultarlancamento;

} // namespace registers
