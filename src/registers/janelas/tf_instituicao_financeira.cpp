/*
 * Two dialogs that enter and list the launches of register 1601. The entry dialog gathers
 * institution, operation, value and date from its controls into one TLancamento, hands it to
 * TLancamentos and closes; the list dialog, opened from the entry dialog, queries a date range and
 * deletes the selected launch. Each database step builds a fresh TLancamentos from the context's
 * database and COD_LOJA, so no query state is kept between clicks. A constructor has to create its
 * controls before calling FormCreate, which writes the starting values into them.
 */
#include "tf_instituicao_financeira.h"

#include "registers/instituicao.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace registers {

// The code here only sets these back to null, and each is reset only by the window it points to.
TF_instituicao_financeira* F_instituicao_financeira = nullptr;
TF_consultarlancamento* F_consultarlancamento = nullptr;

TF_instituicao_financeira::TF_instituicao_financeira(const TContextoCadastro& contexto, QWidget* parent)
    : QDialog(parent), m_contexto(contexto) {
    setObjectName(QStringLiteral("F_instituicao_financeira"));
    setWindowTitle(QStringLiteral("Sistema de Vendas KOVRAN - [ Instituição Financeira ]"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cb_instituicao = new QComboBox(this);
    cb_instituicao->setObjectName(QStringLiteral("cb_instituicao"));
    txt_valor = new QDoubleSpinBox(this);
    txt_valor->setObjectName(QStringLiteral("txt_valor"));
    // Brazilian format with group separators: 1234.5 is shown as 1.234,50.
    txt_valor->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    txt_valor->setDecimals(2);
    // Without an explicit range the spin box would keep Qt's default of 0 to 99.99 and clamp
    // larger values. Negative values are accepted too.
    txt_valor->setRange(-999999999999.99, 999999999999.99);
    txt_valor->setGroupSeparatorShown(true);
    txt_valor->setButtonSymbols(QAbstractSpinBox::NoButtons);
    txt_data = NovaData(this, QStringLiteral("txt_data"));
    form->addRow(QStringLiteral("Instituição Financeira "), cb_instituicao);
    form->addRow(QStringLiteral("Valor:"), txt_valor);
    form->addRow(QStringLiteral("Data:"), txt_data);
    layout->addLayout(form);
    auto* operacoes = new QHBoxLayout;
    rb_produto = new QRadioButton(QStringLiteral("Produto"), this);
    rb_servico = new QRadioButton(QStringLiteral("Serviço"), this);
    rb_outros = new QRadioButton(QStringLiteral("Outros"), this);
    // The group makes the three choices exclusive, and desmarcaOperacoes reaches it again through
    // rb_produto->group().
    auto* grupo = new QButtonGroup(this);
    grupo->setObjectName(QStringLiteral("grupo_operacao"));
    for (QRadioButton* r : {rb_produto, rb_servico, rb_outros}) {
        grupo->addButton(r);
        operacoes->addWidget(r);
    }
    rb_produto->setObjectName(QStringLiteral("rb_produto"));
    rb_servico->setObjectName(QStringLiteral("rb_servico"));
    rb_outros->setObjectName(QStringLiteral("rb_outros"));
    layout->addLayout(operacoes);
    auto* botoes = new QHBoxLayout;
    btn_salvar = NovoBotao(this, QStringLiteral("btn_salvar"), QStringLiteral("Salvar"));
    btn_buscar = NovoBotao(this, QStringLiteral("btn_buscar"), QStringLiteral("Buscar"));
    // Despite its name this button deletes nothing: its handler resets the value and the operation
    // on the form.
    btn_excluir = NovoBotao(this, QStringLiteral("btn_excluir"), QStringLiteral("Limpar"));
    for (QPushButton* b : {btn_salvar, btn_buscar, btn_excluir})
        botoes->addWidget(b);
    layout->addLayout(botoes);

    connect(btn_salvar, &QPushButton::clicked, this, [this] { Protegido([this] { btn_salvarClick(); }); });
    connect(btn_buscar, &QPushButton::clicked, this, [this] { Protegido([this] { btn_buscarClick(); }); });
    connect(btn_excluir, &QPushButton::clicked, this, [this] { btn_excluirClick(); });
    InstalaFiltro(this, this);
    // Last, because it fills cb_instituicao and txt_data, which must exist by then.
    FormCreate();
}

// The comparison with this keeps the destruction of one window from clearing a pointer that
// already refers to another.
TF_instituicao_financeira::~TF_instituicao_financeira() {
    if (F_instituicao_financeira == this)
        F_instituicao_financeira = nullptr;
}

void TF_instituicao_financeira::FormCreate() {
    Protegido([this] {
        const TCadastroInstituicao cadastro(m_contexto.Banco());
        cb_instituicao->clear();
        // The CNPJ travels as item data, so saving takes name and CNPJ from the same chosen item,
        // even when two institutions share a name.
        for (const TInstituicaoAtiva& i : cadastro.Ativas())
            cb_instituicao->addItem(i.Nome, i.CNPJ);
        // The drop-down gets one visible row per counted institution, so a count of 14 gives 14
        // rows instead of Qt's default 10. The floor of 1 covers a count of zero.
        cb_instituicao->setMaxVisibleItems(std::max(1, cadastro.ContaAtivas()));
        // Must follow the loop: adding the first item to an empty combo box selects it. Index -1
        // leaves currentText empty, which is what btn_salvarClick tests for.
        cb_instituicao->setCurrentIndex(-1); // none chosen at first
    });
    txt_data->setDate(m_contexto.HojeOuAtual());
}

// An exclusive group does not let its checked button be unchecked, so exclusivity is switched off
// around the loop and restored afterwards. Without that the last choice would stay marked.
void TF_instituicao_financeira::desmarcaOperacoes() {
    auto* grupo = rb_produto->group();
    grupo->setExclusive(false);
    for (QRadioButton* r : {rb_produto, rb_servico, rb_outros})
        r->setChecked(false);
    grupo->setExclusive(true);
}

// Institution and date stay as they are, so several launches for the same institution can be typed
// without choosing it again.
void TF_instituicao_financeira::btn_excluirClick() {
    txt_valor->setValue(0);
    desmarcaOperacoes();
}

void TF_instituicao_financeira::btn_buscarClick() {
    MostraUnica(F_consultarlancamento, [this] { return new TF_consultarlancamento(m_contexto, this); });
}

// Institution first, then operation: each missing choice shows its own warning and returns with
// the window open and the typed data intact. Only a complete launch reaches Grava.
void TF_instituicao_financeira::btn_salvarClick() {
    if (cb_instituicao->currentText().isEmpty()) {
        Aviso(QStringLiteral("Atenção! você deve escolher uma instituição financeira"));
        return;
    }
    TLancamento l;
    if (rb_produto->isChecked())
        l.Operacao = TOperacao1601::Produto;
    else if (rb_servico->isChecked())
        l.Operacao = TOperacao1601::Servico;
    else if (rb_outros->isChecked())
        l.Operacao = TOperacao1601::Outros;
    else {
        Aviso(QStringLiteral("Você deve escolher um tipo de operação para a instituição"), QStringLiteral("KOVRAN"));
        return;
    }
    l.Data = txt_data->date();
    l.Nome = cb_instituicao->currentText();
    l.CNPJ = cb_instituicao->currentData().toString();
    l.Valor = txt_valor->value();
    // Grava comes before the message and close(). If it throws, neither is reached, so success is
    // not announced and the window keeps what was typed.
    TLancamentos(m_contexto.Banco(), m_contexto.COD_LOJA).Grava(l);
    platform::ShowMessage(QStringLiteral("Lançamento do registro 1601 realizado com sucesso"));
    close();
}

bool TF_instituicao_financeira::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        auto* w = qobject_cast<QWidget*>(watched);
        // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter.
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        // Enter in the lookup or in "Valor:" (or its inner edit) goes to "Salvar"
        if (enter && w && (w == cb_instituicao || w == txt_valor || w->parentWidget() == txt_valor)) {
            // Handled before EnterPassaAoProximo gets the event, since these two fields jump to
            // the save button. Returning true consumes the key.
            btn_salvar->setFocus();
            return true;
        }
    }
    return EnterPassaAoProximo(this, watched, event) || QDialog::eventFilter(watched, event);
}

// Closing a QDialog by button, Esc or title bar ends up here. The global pointer is cleared before
// the base class finishes, so it no longer names a window that is closing.
void TF_instituicao_financeira::done(int r) {
    for (QRadioButton* b : {rb_produto, rb_servico, rb_outros})
        b->setVisible(false);
    if (F_instituicao_financeira == this)
        F_instituicao_financeira = nullptr;
    QDialog::done(r);
}

TF_consultarlancamento::TF_consultarlancamento(const TContextoCadastro& contexto, QWidget* parent)
    : QDialog(parent), m_contexto(contexto) {
    setObjectName(QStringLiteral("F_consultarlancamento"));
    setWindowTitle(QStringLiteral("Buscar Lançamento no Registro 1601"));
    auto* layout = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    DataInicial = NovaData(this, QStringLiteral("DataInicial"));
    DataFinal = NovaData(this, QStringLiteral("DataFinal"));
    btn_buscar = NovoBotao(this, QStringLiteral("btn_buscar"), QStringLiteral("Buscar"));
    linha->addWidget(new QLabel(QStringLiteral("Data Inicial:"), this));
    linha->addWidget(DataInicial);
    linha->addWidget(new QLabel(QStringLiteral("Data Final:"), this));
    linha->addWidget(DataFinal);
    linha->addWidget(btn_buscar);
    layout->addLayout(linha);
    Modelo = new TModeloConsulta(this);
    // This must match the column name in the query behind Lista, the same one that lista() shows.
    Modelo->CamposMoeda = {QStringLiteral("Valor")};
    DBGrid1 = NovaGrade(this, Modelo);
    // With this policy the grid builds its context menu from its own actions, so the delete action
    // has to be added to DBGrid1 itself.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    EnviarSPEDparaContabilidade1 = new QAction(QStringLiteral("Excluir Lançamento"), DBGrid1);
    EnviarSPEDparaContabilidade1->setObjectName(QStringLiteral("EnviarSPEDparaContabilidade1"));
    DBGrid1->addAction(EnviarSPEDparaContabilidade1);
    layout->addWidget(DBGrid1, 1);
    resize(640, 420);

    connect(btn_buscar, &QPushButton::clicked, this, [this] { Protegido([this] { btn_buscarClick(); }); });
    connect(EnviarSPEDparaContabilidade1, &QAction::triggered, this,
            [this] { Protegido([this] { EnviarSPEDparaContabilidade1Click(); }); });
    FormCreate();
}

TF_consultarlancamento::~TF_consultarlancamento() {
    if (F_consultarlancamento == this)
        F_consultarlancamento = nullptr;
}

// PeriodoPadrao derives both ends of the starting period from the context's date. The list stays
// empty until the user searches.
void TF_consultarlancamento::FormCreate() {
    const auto [inicio, fim] = TLancamentos::PeriodoPadrao(m_contexto.HojeOuAtual());
    DataInicial->setDate(inicio);
    DataFinal->setDate(fim);
}

// Runs the query for the two dates, shows four of its columns under their titles and returns the
// number of rows. Both the search and the refresh after a deletion go through here.
int TF_consultarlancamento::lista() {
    MostraConsulta(DBGrid1, Modelo,
                   TLancamentos(m_contexto.Banco(), m_contexto.COD_LOJA).Lista(DataInicial->date(), DataFinal->date()),
                   {{QStringLiteral("IdLancamento"), QStringLiteral("Código")},
                    {QStringLiteral("Lanc_Nome_Instituicao_Financ"), QStringLiteral("Nome Razão Social")},
                    {QStringLiteral("Lancamentos_data"), QStringLiteral("Data")},
                    {QStringLiteral("Valor"), QStringLiteral("Valor")}});
    // Selecting the first row also makes it current, so the delete action has a target without a
    // click.
    if (Modelo->rowCount() > 0)
        DBGrid1->selectRow(0);
    return Modelo->rowCount();
}

void TF_consultarlancamento::btn_buscarClick() {
    if (lista() == 0)
        platform::ShowMessage(QStringLiteral("Atenção! não existe registro nesse período"));
}

// Deletes the launch in the current row. With an empty grid it returns at once, which also
// guarantees that the fallback to row 0 exists.
void TF_consultarlancamento::EnviarSPEDparaContabilidade1Click() {
    if (Modelo->rowCount() == 0)
        return;
    const int linha = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
    // The id is read before lista() below replaces the rows it comes from.
    const int id = Modelo->record(linha).value(QStringLiteral("IdLancamento")).toInt();
    const bool excluido = TLancamentos(m_contexto.Banco(), m_contexto.COD_LOJA).Exclui(id);
    // The list is refreshed whether or not the row was deleted, and before the message, so the
    // grid behind the box is already up to date.
    lista();
    platform::ShowMessage(excluido
                              ? QStringLiteral("Lançamento excluido com sucesso")
                              : QStringLiteral("Atenção! lançamento não foi excluido: ele não pertence à loja atual"));
}

// Same order as in the entry window: pointer first, then the base class.
void TF_consultarlancamento::done(int r) {
    if (F_consultarlancamento == this)
        F_consultarlancamento = nullptr;
    QDialog::done(r);
}

} // namespace registers
