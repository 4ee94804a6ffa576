#pragma once

// The CST conversion window "Configurações de CST IPI, PIS e COFINS": the
// incoming codes of eleven fixed rows of sped_cst_conversao.

#include "controles.h"
#include "registers/cstconversao.h"

#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;

namespace registers {

class TF_pis_cofins : public QDialog {
    Q_OBJECT
public:
    TF_pis_cofins(const TContextoCadastro& contexto, QWidget* parent = nullptr);
    ~TF_pis_cofins() override;

    // Row r (0 to 10), column c in TConversaoCst::Colunas() order; the
    // outgoing ("Saida") edits are disabled.
    std::array<std::array<QLineEdit*, 6>, 11> Edicoes;
    QPushButton* btn_salvar;
    QPushButton* btn_buscar; // "Fechar"

    void FormCreate();
    void btn_salvarClick();
    void btn_buscarClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TContextoCadastro m_contexto;
};

extern TF_pis_cofins* F_pis_cofins;

} // namespace registers
