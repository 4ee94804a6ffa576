/*
 * Edits the institutions used in register 1601 and searches for them. The form dialog turns its
 * controls into a TInstituicao and back, while TCadastroInstituicao validates, stores, deletes and
 * finds the rows. The search dialog holds a pointer to the form and writes the row it is given
 * straight into it. The CNPJ/CPF field has its own path through the event filter, which converts
 * the text on entry, limits typing to digits and queues a check when the field is left.
 */
#include "tf_participante.h"

#include "platform/strings.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace registers {

// Each pointer is set back to null by its own window, when it is closed or destroyed.
TF_participante* F_participante = nullptr;
TF_consultarparticipante* F_consultarparticipante = nullptr;

TF_participante::TF_participante(const TContextoCadastro& contexto, QWidget* parent)
    : QDialog(parent), m_contexto(contexto) {
    setObjectName(QStringLiteral("F_participante"));
    setWindowTitle(QStringLiteral("Cadastro de Participante no Bloco 1601"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Disabled because the code is not for the user to type: MostraInstituicao fills it and limpa
    // empties it. Saving and deleting read the row's code from here.
    txt_codigo = NovaEdicao(this, QStringLiteral("txt_codigo"), TCaixa::Digitos);
    txt_codigo->setEnabled(false);
    txt_razao_social = NovaEdicao(this, QStringLiteral("txt_razao_social"), TCaixa::Maiuscula, 255);
    txt_cnpj_cpf = new QLineEdit(this); // its own key and focus handling below
    txt_cnpj_cpf->setObjectName(QStringLiteral("txt_cnpj_cpf"));
    txt_cnpj_cpf->setMaxLength(255);
    cb_situacao = new QComboBox(this);
    cb_situacao->setObjectName(QStringLiteral("cb_situacao"));
    // The order matters: limpa selects index 0, so ATIVA is the default for a new entry.
    cb_situacao->addItems({QStringLiteral("ATIVA"), QStringLiteral("INATIVA")});
    txt_endereco = NovaEdicao(this, QStringLiteral("txt_endereco"), TCaixa::Maiuscula, 555);
    txt_numero = NovaEdicao(this, QStringLiteral("txt_numero"), TCaixa::Maiuscula, 255);
    txt_bairro = NovaEdicao(this, QStringLiteral("txt_bairro"), TCaixa::Maiuscula, 255);
    txt_cidade = NovaEdicao(this, QStringLiteral("txt_cidade"), TCaixa::Maiuscula, 255);
    txt_uf = NovaEdicao(this, QStringLiteral("txt_uf"), TCaixa::Maiuscula, 255);
    txt_cod_municipio = NovaEdicao(this, QStringLiteral("txt_cod_municipio"), TCaixa::Digitos, 9);
    form->addRow(QStringLiteral("Código"), txt_codigo);
    form->addRow(QStringLiteral("Razão Social"), txt_razao_social);
    form->addRow(QStringLiteral("CNPJ/CPF"), txt_cnpj_cpf);
    form->addRow(QStringLiteral("Situação"), cb_situacao);
    form->addRow(QStringLiteral("Endereço"), txt_endereco);
    form->addRow(QStringLiteral("Número"), txt_numero);
    form->addRow(QStringLiteral("Bairro"), txt_bairro);
    form->addRow(QStringLiteral("Cidade"), txt_cidade);
    form->addRow(QStringLiteral("UF"), txt_uf);
    form->addRow(QStringLiteral("Cód. Município"), txt_cod_municipio);
    layout->addLayout(form);

    auto* botoes = new QHBoxLayout;
    btn_salvar = NovoBotao(this, QStringLiteral("btn_salvar"), QStringLiteral("Salvar"));
    btn_excluir = NovoBotao(this, QStringLiteral("btn_excluir"), QStringLiteral("Excluir"));
    btn_cancelar = NovoBotao(this, QStringLiteral("btn_cancelar"), QStringLiteral("Limpar"));
    btn_buscar = NovoBotao(this, QStringLiteral("btn_buscar"), QStringLiteral("Buscar"));
    BitBtn1 = NovoBotao(this, QStringLiteral("BitBtn1"), QStringLiteral("Fechar"));
    for (QPushButton* b : {btn_salvar, btn_excluir, btn_cancelar, btn_buscar, BitBtn1})
        botoes->addWidget(b);
    layout->addLayout(botoes);

    connect(btn_salvar, &QPushButton::clicked, this, [this] { Protegido([this] { btn_salvarClick(); }); });
    connect(btn_excluir, &QPushButton::clicked, this, [this] { Protegido([this] { btn_excluirClick(); }); });
    connect(btn_cancelar, &QPushButton::clicked, this, [this] { btn_cancelarClick(); });
    connect(btn_buscar, &QPushButton::clicked, this, [this] { Protegido([this] { btn_buscarClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    InstalaFiltro(this, this);
}

TF_participante::~TF_participante() {
    if (F_participante == this)
        F_participante = nullptr;
}

// Copies the texts exactly as shown, without trimming or checking; btn_salvarClick passes the
// result to Valida before storing it. After limpa the ID is empty.
TInstituicao TF_participante::LeControles() const {
    TInstituicao i;
    i.ID = txt_codigo->text();
    i.Nome = txt_razao_social->text();
    i.CNPJ = txt_cnpj_cpf->text();
    i.Situacao = cb_situacao->currentText();
    i.Endereco = txt_endereco->text();
    i.Numero = txt_numero->text();
    i.Bairro = txt_bairro->text();
    i.Cidade = txt_cidade->text();
    i.UF = txt_uf->text();
    i.CodMunicipio = txt_cod_municipio->text();
    return i;
}

// The inverse of LeControles. setText bypasses the key filter, so a stored CNPJ appears as it is,
// punctuation included, until the field gets the focus.
void TF_participante::MostraInstituicao(const TInstituicao& i) {
    txt_codigo->setText(i.ID);
    txt_razao_social->setText(i.Nome);
    txt_cnpj_cpf->setText(i.CNPJ);
    // findText matches the whole text and its case. A stored "ativa" or an empty value gives -1,
    // which leaves nothing selected, and LeControles then reads an empty Situacao.
    cb_situacao->setCurrentIndex(cb_situacao->findText(i.Situacao));
    txt_endereco->setText(i.Endereco);
    txt_numero->setText(i.Numero);
    txt_bairro->setText(i.Bairro);
    txt_cidade->setText(i.Cidade);
    txt_uf->setText(i.UF);
    txt_cod_municipio->setText(i.CodMunicipio);
}

// Clears the code as well, so the form no longer refers to the row shown before.
void TF_participante::limpa() {
    for (QLineEdit* e : {txt_codigo, txt_razao_social, txt_cnpj_cpf, txt_endereco, txt_numero, txt_bairro, txt_cidade,
                         txt_uf, txt_cod_municipio})
        e->clear();
    cb_situacao->setCurrentIndex(0);
}

// Valida answers with an empty string when the data is acceptable and otherwise with the message
// to show. On a failure the form keeps its contents for correction.
void TF_participante::btn_salvarClick() {
    const TInstituicao i = LeControles();
    const QString falha = TCadastroInstituicao::Valida(i);
    if (!falha.isEmpty()) {
        platform::ShowMessage(falha);
        return;
    }
    // The form is cleared only after Grava returns, so an exception leaves the typed data in
    // place.
    TCadastroInstituicao(m_contexto.Banco()).Grava(i);
    limpa();
}

// The row is identified by the code field alone; edits in the other fields have no effect on what
// is deleted.
void TF_participante::btn_excluirClick() {
    TCadastroInstituicao(m_contexto.Banco()).Exclui(txt_codigo->text());
    limpa();
}

void TF_participante::btn_cancelarClick() {
    limpa();
}

// The form is emptied before the search opens, so leaving the search without a row gives a blank
// form and not the previous institution.
void TF_participante::btn_buscarClick() {
    limpa();
    MostraUnica(F_consultarparticipante, [this] { return new TF_consultarparticipante(this, m_contexto); });
}

void TF_participante::BitBtn1Click() {
    close();
}

// Replaces the text with its converted form whenever the field gets the focus, except while
// txt_cnpj_cpfExit is putting the focus back.
void TF_participante::txt_cnpj_cpfEnter() {
    txt_cnpj_cpf->setText(platform::CNPJAlfanumerico(txt_cnpj_cpf->text()));
}

// Empty and valid documents let the user go on. Any other result shows its message and returns the
// focus to the field: non-numeric text is erased, text of the wrong length is selected for
// retyping, and the remaining cases keep the text unchanged.
void TF_participante::txt_cnpj_cpfExit() {
    const TChecagemDocumento c = ChecaDocumento(txt_cnpj_cpf->text());
    if (c == TChecagemDocumento::Vazio || c == TChecagemDocumento::Valido)
        return;
    // The message box and setFocus below cause focus events on this same field. While the flag is
    // set eventFilter ignores them; otherwise the check could be queued again and the entry
    // conversion would run in the middle of it.
    m_checandoDocumento = true;
    Aviso(MensagemDocumento(c));
    if (c == TChecagemDocumento::NaoNumerico)
        txt_cnpj_cpf->clear();
    txt_cnpj_cpf->setFocus();
    // After setFocus, so that the focus change does not disturb the selection.
    if (c == TChecagemDocumento::TamanhoInvalido)
        txt_cnpj_cpf->selectAll();
    m_checandoDocumento = false;
}

// Enter navigation is tried first and ends the handling if it takes the event. The focus events of
// the CNPJ/CPF field are only observed and still reach the control, which needs them for its
// cursor and selection.
bool TF_participante::eventFilter(QObject* watched, QEvent* event) {
    if (EnterPassaAoProximo(this, watched, event))
        return true;
    if (watched == txt_cnpj_cpf) {
        if (event->type() == QEvent::FocusIn && !m_checandoDocumento) {
            txt_cnpj_cpfEnter();
        } else if (event->type() == QEvent::FocusOut && !m_checandoDocumento) {
            // leaving for another control of this window, not for a box or a menu
            const auto motivo = static_cast<QFocusEvent*>(event)->reason();
            // checked once the focus has moved, so that the field's own
            // focus-out handling does not undo the check's selection; a text
            // changed meanwhile is checked when the field is left again
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
                // The text is copied now and compared when the queued call runs, because the field
                // may have changed by then.
                const QString aoSair = txt_cnpj_cpf->text();
                // The call is queued on this window, so Qt discards it if the window is destroyed
                // before the event loop gets to it.
                QMetaObject::invokeMethod(
                    this,
                    [this, aoSair] {
                        if (txt_cnpj_cpf->text() == aoSair)
                            Protegido([this] { txt_cnpj_cpfExit(); });
                    },
                    Qt::QueuedConnection);
            }
        } else if (event->type() == QEvent::KeyPress) {
            // The test looks at the text a key produces: "7" passes, "a" and "." are dropped.
            // Arrows have no text, and Tab or Backspace yield unprintable characters, so they pass
            // too. Pasting with the mouse sends no key press, which is why the check on leaving
            // still has a non-numeric case.
            const auto* tecla = static_cast<QKeyEvent*>(event);
            const QString t = tecla->text();
            // digits and Backspace pass; another character is dropped
            if (!t.isEmpty() && t.at(0).isPrint() && !(t.size() == 1 && t.at(0).isDigit()))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The pointer is released before the base class closes the dialog, so it does not go on naming a
// closing window.
void TF_participante::done(int r) {
    if (F_participante == this)
        F_participante = nullptr;
    QDialog::done(r);
}

// The base class gets the window's texts and the columns to show, each as a field name and its
// title. The field names must match those returned by Busca.
TF_consultarparticipante::TF_consultarparticipante(TF_participante* participante, const TContextoCadastro& contexto)
    : TJanelaBusca(participante,
                   {QStringLiteral("Buscar Participante"),
                    QStringLiteral("Pesquisar por nome  razão social - código - CPF/CNPJ "),
                    QStringLiteral("Atenção! participante não encontrado"),
                    QStringLiteral("Atenção! cliente não encontrado")},
                   {{QStringLiteral("ID"), QStringLiteral("Código")},
                    {QStringLiteral("CNPJ"), QStringLiteral("CPF / CNPJ")},
                    {QStringLiteral("Nome"), QStringLiteral("Nome Razão Social")},
                    {QStringLiteral("UF"), QStringLiteral("UF")}}),
      m_participante(participante), m_contexto(contexto) {
    setObjectName(QStringLiteral("F_consultarparticipante"));
    Modelo->CorPorSituacao = true;
    // setItemDelegate does not take ownership, so the grid is made the delegate's parent and
    // destroys it.
    DBGrid1->setItemDelegate(new TDelegadoSituacao(DBGrid1));
    // a click on a row without a code goes back to the search text
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) {
        // A null ID means the row stands for no institution; a field absent from the record also
        // reads as null.
        if (Modelo->record(i.row()).value(QStringLiteral("ID")).isNull())
            txt_pesquisa->setFocus();
    });
}

TF_consultarparticipante::~TF_consultarparticipante() {
    if (F_consultarparticipante == this)
        F_consultarparticipante = nullptr;
}

// Supplies the rows for the search text; what happens to the chosen row is left to CopiaLinha.
QSqlQuery TF_consultarparticipante::Consulta(const QString& texto) {
    return TCadastroInstituicao(m_contexto.Banco()).Busca(texto);
}

// A null record means there is no row to copy, and a default TInstituicao then replaces whatever
// the form showed. The form is not owned here and must outlive this window.
void TF_consultarparticipante::CopiaLinha(const QSqlRecord* registro) {
    m_participante->MostraInstituicao(registro ? TCadastroInstituicao::DoRegistro(*registro) : TInstituicao{});
}

// Ends in TJanelaBusca::done, not QDialog::done, so that the search base class keeps its part in
// the closing.
void TF_consultarparticipante::done(int r) {
    if (F_consultarparticipante == this)
        F_consultarparticipante = nullptr;
    TJanelaBusca::done(r);
}

} // namespace registers
