/*
 * Shows eleven rows of CST codes as a grid of edits and writes them back as one block. The
 * constructor builds the edits into Edicoes and then calls FormCreate, which fills them from
 * TConversaoCst; saving collects the same array and hands it to Grava. Row and column indexes are
 * the only link between an edit and its code, so loading, saving and the captions have to keep one
 * order.
 */
#include "tf_pis_cofins.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace registers {

TF_pis_cofins* F_pis_cofins = nullptr;

TF_pis_cofins::TF_pis_cofins(const TContextoCadastro& contexto, QWidget* parent)
    : QDialog(parent), m_contexto(contexto) {
    setObjectName(QStringLiteral("F_pis_cofins"));
    setWindowTitle(QStringLiteral("Configurações de CST IPI, PIS e COFINS"));
    auto* layout = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    // The captions follow the order of TConversaoCst::Colunas(), because the same index c picks
    // the caption here and the column name below.
    const char* legendas[] = {"CST IPI Saida",   "CST IPI Entrada",  "CST PIS Saida",
                              "CST PIS Entrada", "CST COFINS Saida", "CST COFINS Entrada"};
    for (int c = 0; c < 6; ++c)
        grade->addWidget(new QLabel(QString::fromLatin1(legendas[c]), this), 0, c);
    for (int r = 0; r < 11; ++r) {
        for (int c = 0; c < 6; ++c) {
            // Columns alternate: c = 0, 2 and 4 are outgoing codes with disabled edits, c = 1, 3
            // and 5 are incoming codes the user can type.
            const bool saida = c % 2 == 0;
            QLineEdit* e = NovaEdicao(
                this,
                QStringLiteral("txt_%1_%2").arg(QString::fromLatin1(TConversaoCst::Colunas()[c]).toLower()).arg(r + 1),
                TCaixa::Digitos, saida ? 0 : 2);
            e->setEnabled(!saida);
            // Grid row 0 holds the captions, so array row r sits in grid row r + 1; the object
            // names count from 1 as well.
            grade->addWidget(e, r + 1, c);
            Edicoes[r][c] = e;
        }
    }
    layout->addLayout(grade);
    auto* botoes = new QHBoxLayout;
    btn_salvar = NovoBotao(this, QStringLiteral("btn_salvar"), QStringLiteral("Salvar"));
    btn_buscar = NovoBotao(this, QStringLiteral("btn_buscar"), QStringLiteral("Fechar"));
    botoes->addWidget(btn_salvar);
    botoes->addWidget(btn_buscar);
    layout->addLayout(botoes);
    connect(btn_salvar, &QPushButton::clicked, this, [this] { Protegido([this] { btn_salvarClick(); }); });
    connect(btn_buscar, &QPushButton::clicked, this, [this] { btn_buscarClick(); });
    InstalaFiltro(this, this);
    // Has to come after the loop above, since it writes through the pointers stored in Edicoes.
    FormCreate();
}

TF_pis_cofins::~TF_pis_cofins() {
    // Cleared only when it points to this window, so destroying another instance leaves the global
    // one reachable.
    if (F_pis_cofins == this)
        F_pis_cofins = nullptr;
}

void TF_pis_cofins::FormCreate() {
    Protegido([this] {
        const auto linhas = TConversaoCst(m_contexto.Banco()).Carrega();
        for (size_t r = 0; r < linhas.size(); ++r)
            for (size_t c = 0; c < 6; ++c)
                Edicoes[r][c]->setText(linhas[r].codigos[c]);
    });
}

void TF_pis_cofins::btn_salvarClick() {
    std::array<TLinhaCst, 11> linhas;
    // Disabled edits are read too: the outgoing codes go back as they were loaded, and Grava
    // receives complete rows.
    for (size_t r = 0; r < linhas.size(); ++r)
        for (size_t c = 0; c < 6; ++c)
            linhas[r].codigos[c] = Edicoes[r][c]->text();
    TConversaoCst(m_contexto.Banco()).Grava(linhas);
    platform::ShowMessage(QStringLiteral("Alteração no CST de IPI, PIS e COFINS realizada com sucesso"));
}

void TF_pis_cofins::btn_buscarClick() {
    close();
}

bool TF_pis_cofins::eventFilter(QObject* watched, QEvent* event) {
    return EnterPassaAoProximo(this, watched, event) || QDialog::eventFilter(watched, event);
}

} // namespace registers
