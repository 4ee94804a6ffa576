/*
 * Declares two cooperating dialogs: one edits a single financial institution, the other searches
 * for one and is built with a pointer to that editor. LeControles and MostraInstituicao are the
 * two directions between the editor's widgets and a TInstituicao value. Both dialogs have a global
 * pointer and override done, and each keeps its own TContextoCadastro.
 */
#pragma once

// The financial institutions window "Cadastro de Participante no Bloco 1601"
// (sped_instituicao_financeira) and its search window "Buscar Participante".

#include "controles.h"
#include "registers/instituicao.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace registers {

class TF_consultarparticipante;

class TF_participante : public QDialog {
    Q_OBJECT
public:
    TF_participante(const TContextoCadastro& contexto, QWidget* parent = nullptr);
    ~TF_participante() override;

    QLineEdit* txt_codigo; // "Código" (disabled)
    QLineEdit* txt_razao_social;
    QLineEdit* txt_cnpj_cpf;
    QComboBox* cb_situacao; // "ATIVA", "INATIVA"
    QLineEdit* txt_endereco;
    QLineEdit* txt_numero;
    QLineEdit* txt_bairro;
    QLineEdit* txt_cidade;
    QLineEdit* txt_uf;
    QLineEdit* txt_cod_municipio;
    QPushButton* btn_salvar;
    QPushButton* btn_excluir;
    QPushButton* btn_cancelar; // "Limpar"
    QPushButton* btn_buscar;
    QPushButton* BitBtn1; // "Fechar"

    void btn_salvarClick();
    void btn_excluirClick();
    void btn_cancelarClick();
    void btn_buscarClick();
    void BitBtn1Click();
    void txt_cnpj_cpfEnter();
    void txt_cnpj_cpfExit();

    // Returns the record by value and is const, so reading the edits cannot change the window's
    // own members.
    TInstituicao LeControles() const;
    void MostraInstituicao(const TInstituicao& i);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    void limpa();
    TContextoCadastro m_contexto;
    bool m_checandoDocumento = false; // the check's own box is taking the focus
};

class TF_consultarparticipante : public TJanelaBusca {
    Q_OBJECT
public:
    TF_consultarparticipante(TF_participante* participante, const TContextoCadastro& contexto);
    ~TF_consultarparticipante() override;

protected:
    QSqlQuery Consulta(const QString& texto) override;
    void CopiaLinha(const QSqlRecord* registro) override;
    void done(int r) override;

private:
    // A plain pointer, which expresses no ownership: the editor has to outlive every use this
    // search makes of it.
    TF_participante* m_participante;
    TContextoCadastro m_contexto;
};

extern TF_participante* F_participante;
extern TF_consultarparticipante* F_consultarparticipante;

} // namespace registers
