/*
 * Lists a store's month-end balances in a grid and lets the user add, change or delete them
 * through a form below it. Lista fills m_saldos and the grid with matching indexes, EscolheLinha
 * copies a row into the edits and puts its Id in m_id, and dasEdicoes turns the edits back into a
 * TSaldoPeriodo. m_id decides whether saving inserts (0) or changes a row. The kind chosen in
 * cb_tipo enables the edits that apply, and dasEdicoes relies on that enabled state, so
 * habilitaCampos must run after each change of kind.
 */
#include "tf_saldos.h"

#include "platform/errors.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace registers {

TF_saldos* F_saldos = nullptr;

namespace {

// The kinds of "Saldo de:": register and field, in the order of Tipos().
struct TTipo {
    QString Registro, Campo;
};
// The index here is the index in cb_tipo, and habilitaCampos tests the same positions: a new kind
// has to be placed in all three. E310 takes two entries that differ only by field.
const TTipo kTipos[] = {
    {TSaldosPeriodo::E110, TSaldosPeriodo::CampoE110},     {TSaldosPeriodo::E210, TSaldosPeriodo::CampoE210},
    {TSaldosPeriodo::E310, TSaldosPeriodo::CampoDifal},    {TSaldosPeriodo::E310, TSaldosPeriodo::CampoFcp},
    {TSaldosPeriodo::R1100, TSaldosPeriodo::CampoCredito}, {TSaldosPeriodo::R1500, TSaldosPeriodo::CampoCredito},
};

// Register and field both have to match, since E310 alone is ambiguous: E310 with CampoFcp gives
// 3, with CampoDifal 2. A pair outside the table gives -1, which the caller must handle before
// using it as an index.
int tipoDe(const TSaldoPeriodo& s) {
    for (int i = 0; i < static_cast<int>(std::size(kTipos)); ++i)
        if (kTipos[i].Registro == s.Registro && kTipos[i].Campo == s.Campo)
            return i;
    return -1;
}

// Formats for display in the Brazilian manner, so 1234.5 reads "1.234,50"; the text is not meant
// to be parsed back.
QString valor(platform::Currency v) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'f', 2);
}

// A month picker shown as "MM/yyyy".
QDateEdit* novoMes(QWidget* parent, const QString& nome) {
    QDateEdit* d = NovaData(parent, nome);
    // Only the display is cut to the month. The picker still holds a full date, and PeriodoDoMes
    // drops the day when the edits are read.
    d->setDisplayFormat(QStringLiteral("MM/yyyy"));
    return d;
}

QDoubleSpinBox* novoValor(QWidget* parent, const QString& nome) {
    auto* v = new QDoubleSpinBox(parent);
    v->setObjectName(nome);
    v->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    v->setDecimals(2);
    // The lower limit keeps negative amounts from being typed, which matches the refusal of
    // negative balances in TSaldosPeriodo::Valida.
    v->setRange(0, 999999999999.99);
    v->setGroupSeparatorShown(true);
    v->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return v;
}

// Lista builds its cells in this same order and right-aligns by position, so moving a column means
// changing both places.
const QStringList kColunas = {QStringLiteral("Período"),      QStringLiteral("Arquivo"),
                              QStringLiteral("Registro"),     QStringLiteral("Campo"),
                              QStringLiteral("UF"),           QStringLiteral("Origem do crédito"),
                              QStringLiteral("Cód. crédito"), QStringLiteral("Crédito apurado"),
                              QStringLiteral("Saldo"),        QStringLiteral("Situação")};

} // namespace

// Position matters more than text here: the chosen index selects the entry of kTipos.
QStringList TF_saldos::Tipos() {
    return {QStringLiteral("E110 - Saldo credor de ICMS"),
            QStringLiteral("E210 - Saldo credor de ICMS-ST (por UF)"),
            QStringLiteral("E310 - Saldo credor de DIFAL (por UF)"),
            QStringLiteral("E310 - Saldo credor de FCP (por UF)"),
            QStringLiteral("1100 - Crédito de PIS (por período de origem)"),
            QStringLiteral("1500 - Crédito de COFINS (por período de origem)")};
}

TF_saldos::TF_saldos(const TContextoCadastro& contexto, QWidget* parent) : QDialog(parent), m_contexto(contexto) {
    setObjectName(QStringLiteral("F_saldos"));
    setWindowTitle(TSaldosPeriodo::NomeJanela);
    auto* layout = new QVBoxLayout(this);
    auto* explicacao = new QLabel(
        QStringLiteral("Saldos que cada período deixa ao seguinte. \"gerado\": gravado pela geração do arquivo do "
                       "período; \"informado\": digitado aqui (o saldo de abertura do primeiro mês gerado por este "
                       "programa, ou a correção de um mês alterado no validador), que nenhuma geração substitui."),
        this);
    explicacao->setWordWrap(true);
    layout->addWidget(explicacao);
    Grade = new QTableWidget(0, static_cast<int>(kColunas.size()), this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setHorizontalHeaderLabels(kColunas);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->verticalHeader()->setVisible(false);
    layout->addWidget(Grade, 1);

    auto* form = new QFormLayout;
    txt_periodo = novoMes(this, QStringLiteral("txt_periodo"));
    cb_tipo = new QComboBox(this);
    cb_tipo->setObjectName(QStringLiteral("cb_tipo"));
    cb_tipo->addItems(Tipos());
    txt_uf = NovaEdicao(this, QStringLiteral("txt_uf"), TCaixa::Maiuscula, 2);
    txt_origem = novoMes(this, QStringLiteral("txt_origem"));
    txt_credito = NovaEdicao(this, QStringLiteral("txt_credito"), TCaixa::Digitos, 3);
    txt_apurado = novoValor(this, QStringLiteral("txt_apurado"));
    txt_saldo = novoValor(this, QStringLiteral("txt_saldo"));
    form->addRow(QStringLiteral("Período do saldo (mês):"), txt_periodo);
    form->addRow(QStringLiteral("Saldo de:"), cb_tipo);
    form->addRow(QStringLiteral("UF:"), txt_uf);
    form->addRow(QStringLiteral("Período de origem do crédito:"), txt_origem);
    form->addRow(QStringLiteral("Código do crédito:"), txt_credito);
    form->addRow(QStringLiteral("Crédito apurado:"), txt_apurado);
    form->addRow(QStringLiteral("Saldo:"), txt_saldo);
    layout->addLayout(form);
    lb_editando = new QLabel(this);
    lb_editando->setObjectName(QStringLiteral("lb_editando"));
    layout->addWidget(lb_editando);

    auto* botoes = new QHBoxLayout;
    btn_novo = NovoBotao(this, QStringLiteral("btn_novo"), QStringLiteral("Novo"));
    btn_salvar = NovoBotao(this, QStringLiteral("btn_salvar"), QStringLiteral("Salvar"));
    btn_excluir = NovoBotao(this, QStringLiteral("btn_excluir"), QStringLiteral("Excluir"));
    btn_fechar = NovoBotao(this, QStringLiteral("btn_fechar"), QStringLiteral("Fechar"));
    for (QPushButton* b : {btn_novo, btn_salvar, btn_excluir, btn_fechar})
        botoes->addWidget(b);
    layout->addLayout(botoes);
    resize(900, 560);

    connect(btn_novo, &QPushButton::clicked, this, [this] { btn_novoClick(); });
    connect(btn_salvar, &QPushButton::clicked, this, [this] { Protegido([this] { btn_salvarClick(); }); });
    connect(btn_excluir, &QPushButton::clicked, this, [this] { Protegido([this] { btn_excluirClick(); }); });
    connect(btn_fechar, &QPushButton::clicked, this, [this] { close(); });
    // This signal comes only when the index really changes. Code that sets the kind therefore
    // calls habilitaCampos itself, in case the new index equals the old one.
    connect(cb_tipo, &QComboBox::currentIndexChanged, this, [this] { habilitaCampos(); });
    connect(Grade, &QTableWidget::cellClicked, this, [this](int linha, int) { EscolheLinha(linha); });
    InstalaFiltro(this, this);
    // Runs once all widgets exist, because it writes to the grid, the edits and the label.
    btn_novoClick();
    Protegido([this] { Lista(); });
}

TF_saldos::~TF_saldos() {
    // A window destroyed without passing through done still has to withdraw its global pointer,
    // but not that of another instance.
    if (F_saldos == this)
        F_saldos = nullptr;
}

void TF_saldos::Lista() {
    // Grid row i shows m_saldos.at(i), and the click and delete handlers depend on that. Turning
    // on sorting in the grid would break the match.
    m_saldos = TSaldosPeriodo(m_contexto.Banco()).Lista(m_contexto.COD_LOJA);
    Grade->setRowCount(static_cast<int>(m_saldos.size()));
    for (int i = 0; i < m_saldos.size(); ++i) {
        const TSaldoPeriodo& s = m_saldos.at(i);
        TArquivoSaldo arquivo{};
        TSaldosPeriodo::ArquivoDoRegistro(s.Registro, arquivo);
        // A month of origin other than 0 marks a credit row (1100 or 1500). For the others the
        // origin and the calculated credit stay blank instead of showing a zero that has no
        // meaning.
        const bool credito = s.PeriodoOrigem != 0;
        const QStringList celulas = {TextoPeriodo(s.Periodo),
                                     arquivo == TArquivoSaldo::IcmsIpi ? QStringLiteral("EFD ICMS/IPI")
                                                                       : QStringLiteral("EFD-Contribuições"),
                                     s.Registro,
                                     s.Campo,
                                     s.UF,
                                     credito ? TextoPeriodo(s.PeriodoOrigem) : QString(),
                                     s.CodCredito,
                                     credito ? valor(s.ValorApurado) : QString(),
                                     valor(s.Saldo),
                                     s.Informado ? QStringLiteral("informado") : QStringLiteral("gerado")};
        for (int c = 0; c < celulas.size(); ++c) {
            auto* item = new QTableWidgetItem(celulas.at(c));
            // Positions 7 and 8 are "Crédito apurado" and "Saldo", the two amounts.
            if (c == 7 || c == 8)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grade->setItem(i, c, item);
        }
    }
    Grade->resizeColumnsToContents();
}

// Derives the enabled edits from the position in kTipos: 0 (E110) needs neither UF nor credit
// data, 1 to 3 (E210 and both E310) need the UF, 4 and 5 (1100 and 1500) need origin, code and
// calculated credit. With no selection, index -1, all four stay disabled. The result is more than
// cosmetic, since dasEdicoes ignores the content of disabled edits.
void TF_saldos::habilitaCampos() {
    const int tipo = cb_tipo->currentIndex();
    const bool porUF = tipo >= 1 && tipo <= 3;
    const bool credito = tipo >= 4;
    txt_uf->setEnabled(porUF);
    txt_origem->setEnabled(credito);
    txt_credito->setEnabled(credito);
    txt_apurado->setEnabled(credito);
}

void TF_saldos::btn_novoClick() {
    // From here on "Salvar" inserts; leaving the old Id would make the next save overwrite the row
    // chosen before.
    m_id = 0;
    Grade->clearSelection();
    // the month before the proposed one: the opening balance of the first
    // month generated is the one its month before leaves
    const QDate hoje = m_contexto.HojeOuAtual();
    // Starting from day 1 keeps the step free of month lengths: 31/03/2026 becomes 01/03 and then
    // 01/02/2026. January leads to December of the year before.
    const QDate anterior = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
    txt_periodo->setDate(anterior);
    txt_origem->setDate(anterior);
    cb_tipo->setCurrentIndex(0);
    txt_uf->clear();
    // A starting value in the three-digit form Valida asks for. It may stand in the disabled edit
    // for other kinds, as dasEdicoes does not read it then.
    txt_credito->setText(QStringLiteral("101"));
    txt_apurado->setValue(0);
    txt_saldo->setValue(0);
    lb_editando->setText(QStringLiteral("Novo saldo informado."));
    // Needed even after setCurrentIndex(0): if the kind was already 0, no signal was sent.
    habilitaCampos();
}

void TF_saldos::EscolheLinha(int linha) {
    // The row number must be a valid index of m_saldos; anything else leaves the edits and m_id as
    // they are.
    if (linha < 0 || linha >= m_saldos.size())
        return;
    const TSaldoPeriodo& s = m_saldos.at(linha);
    // Makes "Salvar" change this row instead of inserting one.
    m_id = s.Id;
    txt_periodo->setDate(MesDoPeriodo(s.Periodo));
    // An unknown register and field pair gives -1 and is shown as the first kind, so that the
    // combo always has a selection.
    cb_tipo->setCurrentIndex(std::max(0, tipoDe(s)));
    txt_uf->setText(s.UF);
    // A row without origin leaves the picker's earlier date in place. That date is not saved,
    // because the picker is disabled for such a kind.
    if (s.PeriodoOrigem != 0)
        txt_origem->setDate(MesDoPeriodo(s.PeriodoOrigem));
    txt_credito->setText(s.CodCredito.isEmpty() ? QStringLiteral("101") : s.CodCredito);
    txt_apurado->setValue(s.ValorApurado.toDouble());
    txt_saldo->setValue(s.Saldo.toDouble());
    lb_editando->setText(QStringLiteral("Alterando o saldo %1 de %2 (%3): ao salvar, ele passa a ser informado.")
                             .arg(s.Registro, TextoPeriodo(s.Periodo),
                                  s.Informado ? QStringLiteral("informado") : QStringLiteral("gerado")));
    habilitaCampos();
}

// Builds the row that saving works on, with the store taken from the context and the Id from m_id.
// Texts left over in disabled edits are dropped: after switching from E210 with UF "SP" to E110,
// UF comes out empty, and without the credit branch the origin, code and calculated credit keep
// their defaults.
TSaldoPeriodo TF_saldos::dasEdicoes() const {
    TSaldoPeriodo s;
    s.Id = m_id;
    s.Loja = m_contexto.COD_LOJA;
    s.Periodo = PeriodoDoMes(txt_periodo->date());
    const TTipo& tipo = kTipos[std::max(0, cb_tipo->currentIndex())];
    s.Registro = tipo.Registro;
    s.Campo = tipo.Campo;
    s.UF = txt_uf->isEnabled() ? txt_uf->text() : QString();
    if (txt_origem->isEnabled()) {
        s.PeriodoOrigem = PeriodoDoMes(txt_origem->date());
        s.CodCredito = txt_credito->text();
        s.ValorApurado = platform::Currency::fromDouble(txt_apurado->value());
    }
    s.Saldo = platform::Currency::fromDouble(txt_saldo->value());
    // Set for changed rows too, so saving a generated balance turns it into an entered one, as
    // lb_editando announces.
    s.Informado = true;
    return s;
}

void TF_saldos::btn_salvarClick() {
    const TSaldoPeriodo s = dasEdicoes();
    // Checked here to show the message and keep the edits; Insere and Altera check again and
    // throw.
    const QString erro = TSaldosPeriodo::Valida(s);
    if (!erro.isEmpty()) {
        Aviso(QStringLiteral("Atenção! ") + erro);
        return;
    }
    const TSaldosPeriodo saldos(m_contexto.Banco());
    if (m_id == 0)
        saldos.Insere(s);
    else
        saldos.Altera(s);
    // Reached only when the write did not throw. After a failure the edits and m_id keep their
    // values, so the user can correct and save again. The form is reset after the reload, which
    // puts m_id back to 0.
    Lista();
    btn_novoClick();
    Aviso(QStringLiteral("Saldo informado gravado com sucesso."));
}

void TF_saldos::btn_excluirClick() {
    const int linha = Grade->currentRow();
    // The selection is tested as well as the current row, since clearSelection in btn_novoClick
    // leaves the current cell where it was. Without that test, "Excluir" after "Novo" would act on
    // a row that no longer looks chosen.
    if (linha < 0 || linha >= m_saldos.size() || Grade->selectedItems().isEmpty()) {
        Aviso(QStringLiteral("Atenção! Escolha na lista o saldo informado a excluir."));
        return;
    }
    // A reference into m_saldos, which Lista replaces below: it must not be used after that call.
    const TSaldoPeriodo& s = m_saldos.at(linha);
    if (!s.Informado) {
        Aviso(QStringLiteral("Atenção! Um saldo gerado não é excluído: a próxima geração do seu período o grava de "
                             "novo. Para corrigi-lo, altere-o (ele passa a ser informado)."));
        return;
    }
    // False means the statement found no such row, for instance when it was deleted elsewhere
    // after the list was read. The list is reloaded in both cases, so the grid shows the present
    // state before the message.
    const bool excluido = TSaldosPeriodo(m_contexto.Banco()).Exclui(s.Id, m_contexto.COD_LOJA);
    Lista();
    btn_novoClick();
    Aviso(excluido ? QStringLiteral("Saldo informado excluído com sucesso.")
                   : QStringLiteral("Atenção! O saldo não foi excluído: ele não está mais na lista desta loja."));
}

bool TF_saldos::eventFilter(QObject* watched, QEvent* event) {
    // When Enter has been handled, true stops the event there and QDialog's own filter is not
    // asked.
    return EnterPassaAoProximo(this, watched, event) || QDialog::eventFilter(watched, event);
}

void TF_saldos::done(int r) {
    // Clears the global as soon as the dialog ends, even if the object lives on for a while, so
    // that code using F_saldos does not find a closed window.
    if (F_saldos == this)
        F_saldos = nullptr;
    QDialog::done(r);
}

} // namespace registers
