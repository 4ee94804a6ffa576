/*
 * Builds the shared widgets of the register windows and the query grid behind their searches. A
 * window's event filter passes keys to EnterPassaAoProximo, which takes Enter and hands the focus
 * on through FocaProximo. In a search window a text change, Enter and the button end in Pesquisa:
 * the derived class supplies the query, MostraConsulta loads it into the TModeloConsulta under the
 * grid, and a row is made current. A key in the grid then gives the current record to CopiaLinha
 * and closes the window.
 */
#include "controles.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace registers {

void Aviso(const QString& texto, const QString& legenda) {
    platform::UI().messageBox(texto, legenda, platform::UserInterface::Icon::None,
                              platform::UserInterface::Buttons::Ok);
}

// The focus chain is circular, so the walk ends when it comes back to `atual`; with no other
// candidate the focus stays where it was.
void FocaProximo(QWidget* atual) {
    QWidget* janela = atual->window();
    for (QWidget* w = atual->nextInFocusChain(); w && w != atual; w = w->nextInFocusChain()) {
        // Controls on a hidden tab page fail isVisibleTo and are passed over, as are those that
        // take focus by click only: ClickFocus (2) & TabFocus (1) is 0.
        if (w->window() == janela && w->isEnabled() && w->isVisibleTo(janela) && !w->focusProxy() &&
            (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool EnterPassaAoProximo(QWidget* janela, QObject* controle, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress)
        return false;
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    auto* w = qobject_cast<QWidget*>(controle);
    // An open pop-up is a window of its own, so its window() differs from `janela` and its Enter
    // is left alone.
    if ((tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) || !w || w->window() != janela ||
        qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QMenuBar*>(w))
        return false;
    FocaProximo(w);
    return true;
}

// findChildren goes down through all levels but finds only the widgets that exist now, so this has
// to run after the window is built.
void InstalaFiltro(QWidget* janela, QObject* filtro) {
    for (QWidget* w : janela->findChildren<QWidget*>())
        w->installEventFilter(filtro);
}

QDateEdit* NovaData(QWidget* parent, const QString& nome) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

QPushButton* NovoBotao(QWidget* parent, const QString& nome, const QString& legenda) {
    auto* b = new QPushButton(legenda, parent);
    b->setObjectName(nome);
    b->setAutoDefault(true);
    return b;
}

QTableView* NovaGrade(QWidget* parent, TModeloConsulta* modelo) {
    auto* g = new QTableView(parent);
    g->setObjectName(QStringLiteral("DBGrid1"));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setModel(modelo);
    return g;
}

QLineEdit* NovaEdicao(QWidget* parent, const QString& nome, TCaixa caixa, int tamanhoMaximo) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(nome);
    // Zero leaves QLineEdit's own default limit in place.
    if (tamanhoMaximo > 0)
        e->setMaxLength(tamanhoMaximo);
    // The validator stops typed characters only; setText still shows a stored value that holds
    // other characters. Digits have no letter case, so the conversion below is not connected.
    if (caixa == TCaixa::Digitos) {
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        return e;
    }
    // The setText inside raises textChanged again; the second pass finds c == t and stops there.
    // setText also sends the cursor to the end, hence the saved position: a "b" typed between "A"
    // and "C" leaves the cursor at 2, and it is put back at 2 instead of 3.
    QObject::connect(e, &QLineEdit::textChanged, e, [e, caixa](const QString& t) {
        const QString c = caixa == TCaixa::Maiuscula ? t.toUpper() : t.toLower();
        if (c == t)
            return;
        const int pos = e->cursorPosition();
        e->setText(c);
        e->setCursorPosition(pos);
    });
    return e;
}

TGrupoOpcoes::TGrupoOpcoes(const QString& legenda, const QStringList& itens, int colunas, QWidget* parent)
    : QGroupBox(legenda, parent), m_grupo(new QButtonGroup(this)) {
    auto* grade = new QGridLayout(this);
    for (int i = 0; i < itens.size(); ++i) {
        auto* r = new QRadioButton(itens.at(i), this);
        // The button id is the item index, so checkedId gives ItemIndex directly, and its -1 for
        // no checked button is the group's "none".
        m_grupo->addButton(r, i);
        // Items fill the grid row by row: with 3 columns, item 4 goes to row 1, column 1.
        // `colunas` must not be zero.
        grade->addWidget(r, i / colunas, i % colunas);
        m_itens.push_back(r);
    }
}

int TGrupoOpcoes::ItemIndex() const {
    return m_grupo->checkedId();
}

void TGrupoOpcoes::SetItemIndex(int indice) {
    if (indice >= 0 && indice < Count()) {
        m_itens.at(indice)->setChecked(true);
        return;
    }
    // an exclusive group keeps one button checked: lifted while unchecking
    m_grupo->setExclusive(false);
    for (QRadioButton* r : m_itens)
        r->setChecked(false);
    m_grupo->setExclusive(true);
}

bool TModeloConsulta::Inativa(int linha) const {
    // The comparison is exact, and a query without a "Situacao" field yields an empty text, so its
    // rows count as not inactive.
    return record(linha).value(QStringLiteral("Situacao")).toString() == QLatin1String("INATIVA");
}

QVariant TModeloConsulta::data(const QModelIndex& item, int role) const {
    // Any other "Situacao" returns an empty value, which leaves the text colour to the view.
    if (role == Qt::ForegroundRole && CorPorSituacao) {
        const QString s = record(item.row()).value(QStringLiteral("Situacao")).toString();
        if (s == QLatin1String("INATIVA"))
            return QColor(Qt::red);
        if (s == QLatin1String("ATIVA"))
            return QColor(Qt::black);
        return {};
    }
    const QVariant v = QSqlQueryModel::data(item, role);
    // Nulls leave here, so an empty amount stays blank instead of showing as "0,00".
    if (role != Qt::DisplayRole || v.isNull())
        return v;
    const QString campo = record().fieldName(item.column());
    for (const QString& m : CamposMoeda)
        if (campo.compare(m, Qt::CaseInsensitive) == 0)
            return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'f', 2);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v;
}

void TDelegadoSituacao::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The cast works only when the view sits directly on a TModeloConsulta; with a proxy model in
    // between it gives null and the usual selection colours stay.
    const auto* modelo = qobject_cast<const TModeloConsulta*>(index.model());
    if (!modelo || !(option->state & QStyle::State_Selected))
        return;
    option->palette.setColor(QPalette::Highlight, modelo->Inativa(index.row()) ? QColor(Qt::red) : QColor(Qt::blue));
    option->palette.setColor(QPalette::HighlightedText, QColor(Qt::white));
}

void MostraConsulta(QTableView* grade, TModeloConsulta* modelo, QSqlQuery&& consulta,
                    const std::vector<std::pair<QString, QString>>& colunas) {
    modelo->setQuery(std::move(consulta));
    // QSqlQueryModel may load a result in blocks; fetching to the end makes rowCount the full
    // number of rows, which Pesquisa returns.
    while (modelo->canFetchMore())
        modelo->fetchMore();
    const QSqlRecord r = modelo->record();
    QHeaderView* cabecalho = grade->horizontalHeader();
    for (int i = 0; i < r.count(); ++i)
        grade->setColumnHidden(i, true);
    int posicao = 0;
    for (const auto& [campo, legenda] : colunas) {
        const int i = r.indexOf(campo);
        // A listed field that the query lacks is skipped without using up a position, so the shown
        // columns stay adjacent.
        if (i < 0)
            continue;
        modelo->setHeaderData(i, Qt::Horizontal, legenda);
        grade->setColumnHidden(i, false);
        // moveSection works on visual positions, while `i` is the field's index. For fields A, B,
        // C listed as C, A: C moves from 2 to 0, which pushes A to 1, where it stays.
        cabecalho->moveSection(cabecalho->visualIndex(i), posicao++);
    }
}

// No search can run in here, because Consulta is pure virtual and the derived part does not exist
// yet. `colunas` must not be empty: Pesquisa takes its first entry.
TJanelaBusca::TJanelaBusca(QWidget* parent, const TTextos& textos, std::vector<std::pair<QString, QString>> colunas)
    : QDialog(parent), m_textos(textos), m_colunas(std::move(colunas)) {
    setWindowTitle(textos.legenda);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(textos.rotulo, this);
    layout->addWidget(Label1);
    auto* linha = new QHBoxLayout;
    txt_pesquisa = NovaEdicao(this, QStringLiteral("txt_pesquisa"));
    btn_buscar = NovoBotao(this, QStringLiteral("btn_buscar"), QStringLiteral("Buscar"));
    linha->addWidget(txt_pesquisa, 1);
    linha->addWidget(btn_buscar);
    layout->addLayout(linha);
    Modelo = new TModeloConsulta(this);
    DBGrid1 = NovaGrade(this, Modelo);
    layout->addWidget(DBGrid1, 1);
    resize(640, 420);

    txt_pesquisa->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    connect(txt_pesquisa, &QLineEdit::textChanged, this, [this] { Protegido([this] { Pesquisa(); }); });
    connect(btn_buscar, &QPushButton::clicked, this, [this] { Protegido([this] { buscarClick(); }); });
}

int TJanelaBusca::Pesquisa() {
    // The text is read from the edit, not from the signal, so the search gets it after the
    // upper-case conversion.
    MostraConsulta(DBGrid1, Modelo, Consulta(txt_pesquisa->text()), m_colunas);
    // Row 0 is selected in the first listed field because the fields outside the list are hidden.
    if (Modelo->rowCount() > 0 && !DBGrid1->currentIndex().isValid())
        DBGrid1->setCurrentIndex(Modelo->index(0, Modelo->record().indexOf(m_colunas.front().first)));
    return Modelo->rowCount();
}

void TJanelaBusca::buscarClick() {
    if (Pesquisa() == 0) {
        Aviso(m_textos.nadaNoBuscar);
        txt_pesquisa->setFocus();
    }
}

void TJanelaBusca::EscolheLinha() {
    if (Modelo->rowCount() > 0) {
        const int linha = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
        const QSqlRecord r = Modelo->record(linha);
        // The record is a local, so the pointer is valid only during the call.
        CopiaLinha(&r);
    } else {
        CopiaLinha(nullptr);
    }
    close();
}

bool TJanelaBusca::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* tecla = static_cast<QKeyEvent*>(event);
    if (watched == txt_pesquisa && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
        Protegido([this] {
            DBGrid1->setFocus();
            if (Pesquisa() == 0) {
                Aviso(m_textos.nadaNoEnter);
                txt_pesquisa->setFocus();
            }
        });
        // Taking the key keeps Enter from also reaching the dialog, whose default button would
        // search again.
        return true;
    }
    // Arrow keys carry no text and go on moving through the grid; Enter and Space do carry one and
    // choose the row. Tab has a text too, so it is excluded by name.
    if (watched == DBGrid1 && !tecla->text().isEmpty() && tecla->key() != Qt::Key_Tab &&
        tecla->key() != Qt::Key_Backtab) {
        Protegido([this] { EscolheLinha(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace registers
