#pragma once

// The company window "Cadastro de Empresa" (sped_empresa) and its search
// window "Buscar Empresa".

#include "controles.h"
#include "registers/empresa.h"

#include <QDialog>
#include <QHash>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace registers {

class TF_consultarempresa;

// The line above the back office's fields of each tab: where they are changed.
QString TextoDadosDaRetaguarda();

class TF_empresa : public QDialog {
    Q_OBJECT
public:
    TF_empresa(const TContextoCadastro& contexto, QWidget* parent = nullptr);
    ~TF_empresa() override;

    QTabWidget* PageControl1;
    QLineEdit* txt_codloja;             // "Cód." (disabled)
    QLineEdit* txt_lojaquorix;          // "Loja Quorix" (digits, skipped by Tab)
    QHash<QString, QLineEdit*> Edicoes; // by column, the text columns (the back office's read-only)
    QPlainTextEdit* memo_observacao;    // "Informações Adicionais"
    TGrupoOpcoes* rg_tributacao;
    TGrupoOpcoes* rg_tipoconta;
    TGrupoOpcoes* rg_registro1601;
    TGrupoOpcoes* rg_perfil;
    QPushButton* btn_confirmar; // "Salvar"
    QPushButton* BitBtn2;       // "Limpar"
    QPushButton* BitBtn1;       // "Buscar"
    QPushButton* BitBtn3;       // "Excluir"
    QPushButton* btn_fechar;    // "Fechar"

    QLineEdit* Edicao(const char* coluna) const { return Edicoes.value(QLatin1String(coluna)); }

    void FormCreate();
    void btn_confirmarClick();
    void BitBtn2Click();
    void BitBtn1Click();
    void BitBtn3Click();
    void btn_fecharClick();

    // What the controls hold, and a row shown in them (the search keeps
    // "Loja Quorix" as it is).
    TEmpresa LeControles() const;
    void MostraEmpresa(const TEmpresa& e, bool comLojaQuorix);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    QTabWidget* criaAbas();
    void limpaEdicoes();
    std::vector<TGrupoOpcoes*> grupos() const;
    TContextoCadastro m_contexto;
    QHash<QString, int> m_tamanhos; // by column, the length the user may type
    TEmpresa m_mostrada;            // the controls as the stored row left them
};

class TF_consultarempresa : public TJanelaBusca {
    Q_OBJECT
public:
    TF_consultarempresa(TF_empresa* empresa, const TContextoCadastro& contexto);
    ~TF_consultarempresa() override;

protected:
    QSqlQuery Consulta(const QString& texto) override;
    void CopiaLinha(const QSqlRecord* registro) override;
    void done(int r) override;

private:
    TF_empresa* m_empresa;
    TContextoCadastro m_contexto;
};

extern TF_empresa* F_empresa;
extern TF_consultarempresa* F_consultarempresa;

} // namespace registers
