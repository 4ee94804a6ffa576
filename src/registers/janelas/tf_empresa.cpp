/*
 * Shows one company on two tabs, saves, clears or deletes it, and opens the search window that
 * fills it from a found row. Two tables drive the text edits: criaAbas makes one edit per entry
 * and files it in Edicoes under its column name, and LeControles and MostraEmpresa use those names
 * to move values between the controls and a TEmpresa. MostraEmpresa ends by keeping what the
 * controls show in m_mostrada, and the save compares against it to find the columns the user left
 * alone. Database work goes through TCadastroEmpresa on a connection asked for at each action.
 */
#include "tf_empresa.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace registers {

// Each pointer is dropped in its window's done and destructor. MostraUnica creates a window only
// when its pointer is null, so a stale one would make it run a deleted dialog.
TF_empresa* F_empresa = nullptr;
TF_consultarempresa* F_consultarempresa = nullptr;

namespace {

// The text edits of each tab in order: column, label, case, maximum length.
struct TEdicaoEmpresa {
    // The column name is the key in Edicoes and m_tamanhos and, in lower case, the edit's object
    // name: "CEP" becomes "txt_cep". It must not repeat across the two tables, or the later edit
    // would replace the earlier one in the map and that one would no longer be read or filled.
    const char* coluna;
    const char* rotulo;
    TCaixa caixa;
    // The limit for typed text; from 100 on, the edit also gets a minimum width.
    int tamanho;
};

// The order here is the order on the form. A new entry is created, filled and read without further
// code in this window, as the loops run over the table and Edicoes.
const TEdicaoEmpresa kDadosEmpresa[] = {
    {"NOMERAZAOSOCIAL", "Razão Social:", TCaixa::Maiuscula, 300},
    {"NOMEFANTASIA", "Fantasia:", TCaixa::Maiuscula, 300},
    {"ENDERECO", "Endereço:", TCaixa::Maiuscula, 300},
    {"NUMERO", "Número:", TCaixa::Maiuscula, 10},
    {"BAIRRO", "Bairro:", TCaixa::Maiuscula, 255},
    {"CEP", "CEP:", TCaixa::Maiuscula, 8},
    {"CIDADE", "Cidade:", TCaixa::Maiuscula, 100},
    {"UF", "UF:", TCaixa::Maiuscula, 2},
    {"FONELOJA", "Telefone:", TCaixa::Maiuscula, 150},
    {"CNPJ", "CNPJ:", TCaixa::Maiuscula, 15},
    {"INSCESTADUAL", "Insc. Estadual:", TCaixa::Maiuscula, 20},
    {"CODMUNICIPIO", "Cod. Município:", TCaixa::Maiuscula, 10},
    {"CODIGO_RECEITA_REGISTRO_E116", "Código Receita no Registro E116:", TCaixa::Digitos, 255},
    {"COD_NATUREZARECEITA_REG_M410", "Código Natureza da Receita no M410:", TCaixa::Digitos, 3},
    {"COD_NATUREZARECEITA_REG_M810", "Código Natureza da Receita no M810:", TCaixa::Digitos, 3},
    {"CODIGO_RECEITA_REGISTRO_M205", "Código Receita no Registro M205:", TCaixa::Digitos, 6},
    {"CODIGO_RECEITA_REGISTRO_M605", "Código Receita no Registro M605:", TCaixa::Digitos, 6},
};

const TEdicaoEmpresa kDadosContabilidade[] = {
    {"RAZAOSOCIALCONTABIL", "Nome do Contador(a):", TCaixa::Maiuscula, 255},
    {"CPF_CNPJ_CONTABIL", "CPF do Contador (a):", TCaixa::Maiuscula, 15},
    {"CRC_CONTABIL", "CRC:", TCaixa::Maiuscula, 255},
    {"EMAIL_CONTABIL", "E-mail:", TCaixa::Minuscula, 300},
    {"ENDERECO_CONTABIL", "Endereço:", TCaixa::Maiuscula, 255},
    {"NUMERO_CONTABIL", "Número:", TCaixa::Maiuscula, 50},
    {"BAIRRO_CONTABIL", "Bairro:", TCaixa::Maiuscula, 255},
    {"CEP_CONTABIL", "CEP:", TCaixa::Maiuscula, 8},
    {"CIDADE_CONTABIL", "Cidade:", TCaixa::Maiuscula, 200},
    {"UF_CONTABIL", "UF:", TCaixa::Maiuscula, 2},
    {"FONE_CONTABIL", "Telefone:", TCaixa::Maiuscula, 50},
    {"CODMUNICIPIO_CONTABIL", "Cod. Município:", TCaixa::Digitos, 10},
    {"CNPJ_CONTABIL", "CNPJ da Contabilidade:", TCaixa::Maiuscula, 15},
    {"NOME_CONTA_CONTABIL", "Descrição da Conta Contabil:", TCaixa::Maiuscula, 255},
    {"CODCONTA_CONTABIL", "Código da Conta Contabil:", TCaixa::Maiuscula, 200},
};

} // namespace

QString TextoDadosDaRetaguarda() {
    return QStringLiteral("Os dados da empresa e da contabilidade vêm do cadastro da loja no Quorix Retaguarda e são "
                          "alterados lá: ao escolher a loja, o programa os grava de novo. Aqui se alteram e gravam "
                          "só as configurações do SPED (tributação, perfil, registro 1601, conta contábil, códigos "
                          "de receita e informações adicionais).");
}

// The order matters: the filter is installed once all tabs and buttons exist, and FormCreate comes
// last because it writes into the controls.
TF_empresa::TF_empresa(const TContextoCadastro& contexto, QWidget* parent) : QDialog(parent), m_contexto(contexto) {
    setObjectName(QStringLiteral("F_empresa"));
    setWindowTitle(QStringLiteral("Cadastro de Empresa"));
    auto* layout = new QVBoxLayout(this);
    PageControl1 = criaAbas();
    layout->addWidget(PageControl1, 1);
    auto* botoes = new QHBoxLayout;
    btn_confirmar = NovoBotao(this, QStringLiteral("btn_confirmar"), QStringLiteral("Salvar"));
    BitBtn2 = NovoBotao(this, QStringLiteral("BitBtn2"), QStringLiteral("Limpar"));
    BitBtn1 = NovoBotao(this, QStringLiteral("BitBtn1"), QStringLiteral("Buscar"));
    BitBtn3 = NovoBotao(this, QStringLiteral("BitBtn3"), QStringLiteral("Excluir"));
    btn_fechar = NovoBotao(this, QStringLiteral("btn_fechar"), QStringLiteral("Fechar"));
    for (QPushButton* b : {btn_confirmar, BitBtn2, BitBtn1, BitBtn3, btn_fechar})
        botoes->addWidget(b);
    layout->addLayout(botoes);

    // The handlers that reach the database run under Protegido, since an exception must not leave
    // a slot into Qt's event loop.
    connect(btn_confirmar, &QPushButton::clicked, this, [this] { Protegido([this] { btn_confirmarClick(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Protegido([this] { BitBtn1Click(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { Protegido([this] { BitBtn3Click(); }); });
    connect(btn_fechar, &QPushButton::clicked, this, [this] { btn_fecharClick(); });
    InstalaFiltro(this, this);
    FormCreate();
}

TF_empresa::~TF_empresa() {
    // The comparison keeps the destruction of one window from clearing the pointer to another.
    if (F_empresa == this)
        F_empresa = nullptr;
}

QTabWidget* TF_empresa::criaAbas() {
    auto* abas = new QTabWidget(this);
    auto novaAba = [&](const QString& legenda) {
        // Created without a parent: addTab hands the page to the tab widget, which then owns it.
        auto* aba = new QWidget;
        abas->addTab(aba, legenda);
        return aba;
    };
    // `lista` is taken by reference with a deduced type so that it stays an array; the two tables
    // differ in length, and the range loop needs that length.
    auto preenche = [this](QWidget* aba, QFormLayout* form, const auto& lista) {
        for (const TEdicaoEmpresa& d : lista) {
            QLineEdit* e =
                NovaEdicao(aba, QStringLiteral("txt_") + QString::fromLatin1(d.coluna).toLower(), d.caixa, d.tamanho);
            // A name, an address or an e-mail is seen whole.
            if (d.tamanho >= 100)
                e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 60);
            Edicoes.insert(QLatin1String(d.coluna), e);
            m_tamanhos.insert(QLatin1String(d.coluna), d.tamanho);
            // A longer stored value keeps its length until the user shortens it.
            connect(e, &QLineEdit::textChanged, e, [e, limite = d.tamanho](const QString& t) {
                // With a limit of 8 and a stored text of 10 characters the maximum is 10; deleting
                // one gives max(8, 9) = 9, and from 8 down it stays 8. The text can thus shrink
                // towards the limit but not grow back past it.
                e->setMaxLength(std::max(limite, static_cast<int>(t.size())));
            });
            // The back office's company and accountant data are shown, not
            // edited: the store's selection writes them over any other value.
            if (EhColunaDaRetaguarda(QLatin1String(d.coluna))) {
                // The text can still be clicked, selected and copied, while Tab and FocaProximo
                // pass over it. LeControles reads these edits like the others.
                e->setReadOnly(true);
                e->setFocusPolicy(Qt::ClickFocus);
            }
            form->addRow(QString::fromUtf8(d.rotulo), e);
        }
    };
    auto avisoRetaguarda = [this](QWidget* aba, const QString& nome) {
        auto* aviso = new QLabel(TextoDadosDaRetaguarda(), aba);
        aviso->setObjectName(nome);
        aviso->setWordWrap(true);
        return aviso;
    };

    QWidget* empresa = novaAba(QStringLiteral("Dados Empresa"));
    auto* colunasEmpresa = new QHBoxLayout;
    auto* blocoEmpresa = new QVBoxLayout(empresa);
    blocoEmpresa->addWidget(avisoRetaguarda(empresa, QStringLiteral("lbl_retaguarda_empresa")));
    blocoEmpresa->addLayout(colunasEmpresa, 1);
    auto* formEmpresa = new QFormLayout;
    txt_codloja = NovaEdicao(empresa, QStringLiteral("txt_codloja"), TCaixa::Digitos);
    // The code is never typed: MostraEmpresa sets it, a save that creates a company fills it in,
    // and limpaEdicoes empties it. An empty code makes BitBtn3Click do nothing.
    txt_codloja->setEnabled(false);
    txt_lojaquorix = NovaEdicao(empresa, QStringLiteral("txt_lojaquorix"), TCaixa::Digitos, 3);
    txt_lojaquorix->setFocusPolicy(Qt::ClickFocus);
    formEmpresa->addRow(QStringLiteral("Cód.:"), txt_codloja);
    formEmpresa->addRow(QStringLiteral("Loja Quorix:"), txt_lojaquorix);
    preenche(empresa, formEmpresa, kDadosEmpresa);
    colunasEmpresa->addLayout(formEmpresa, 1);
    auto* opcoes = new QVBoxLayout;
    rg_tributacao = new TGrupoOpcoes(QStringLiteral("Tipo de Tributação"), TiposTributacao(), 4, empresa);
    rg_perfil = new TGrupoOpcoes(QStringLiteral("Tipo de Perfil Padrão no SPED"),
                                 {QStringLiteral("Perfil A"), QStringLiteral("Perfil B"), QStringLiteral("Perfil C")},
                                 3, empresa);
    rg_registro1601 = new TGrupoOpcoes(QStringLiteral("Gerar Registro 1601 no SPED"),
                                       {QStringLiteral("NAO"), QStringLiteral("SIM")}, 2, empresa);
    // Gives this group an answer even when the load in FormCreate fails; the other groups start
    // with none chosen.
    rg_registro1601->SetItemIndex(0);
    memo_observacao = new QPlainTextEdit(empresa);
    memo_observacao->setObjectName(QStringLiteral("memo_observacao"));
    opcoes->addWidget(rg_tributacao);
    opcoes->addWidget(rg_perfil);
    opcoes->addWidget(rg_registro1601);
    opcoes->addWidget(new QLabel(QStringLiteral("Informações Adicionais"), empresa));
    opcoes->addWidget(memo_observacao, 1);
    colunasEmpresa->addLayout(opcoes, 1);

    QWidget* contabilidade = novaAba(QStringLiteral("Dados Contabilidade"));
    auto* colunasContabil = new QHBoxLayout;
    auto* blocoContabil = new QVBoxLayout(contabilidade);
    blocoContabil->addWidget(avisoRetaguarda(contabilidade, QStringLiteral("lbl_retaguarda_contabilidade")));
    blocoContabil->addLayout(colunasContabil, 1);
    auto* formContabil = new QFormLayout;
    preenche(contabilidade, formContabil, kDadosContabilidade);
    colunasContabil->addLayout(formContabil, 1);
    rg_tipoconta = new TGrupoOpcoes(QStringLiteral("Tipo de Conta Contabil"),
                                    {QStringLiteral("Sintetica"), QStringLiteral("Analítica")}, 2, contabilidade);
    auto* lado = new QVBoxLayout;
    lado->addWidget(rg_tipoconta);
    lado->addStretch();
    colunasContabil->addLayout(lado);
    return abas;
}

std::vector<TGrupoOpcoes*> TF_empresa::grupos() const {
    // The order must match kGrupos entry by entry: position 1 is rg_tipoconta here and
    // "TIPOCONTA_CONTABIL" there. Changing only one of the lists would read and write choices
    // under the wrong column without any error.
    return {rg_tributacao, rg_tipoconta, rg_registro1601, rg_perfil};
}

namespace {
const char* const kGrupos[] = {"TRIBUTACAO", "TIPOCONTA_CONTABIL", "GERAR_REGISTRO_1601_SPED", "TIPOPERFIL_SPED"};
}

// Reads every control, read-only ones included; a group with nothing chosen gives -1.
TEmpresa TF_empresa::LeControles() const {
    TEmpresa e;
    e.CODLOJA = txt_codloja->text();
    e.LOJAQUORIX = txt_lojaquorix->text();
    for (auto it = Edicoes.cbegin(); it != Edicoes.cend(); ++it)
        e.textos[it.key()] = it.value()->text();
    e.textos[QStringLiteral("OBSERVACAO")] = memo_observacao->toPlainText();
    const auto g = grupos();
    for (size_t i = 0; i < g.size(); ++i)
        e.indices[QLatin1String(kGrupos[i])] = g[i]->ItemIndex();
    return e;
}

void TF_empresa::MostraEmpresa(const TEmpresa& e, bool comLojaQuorix) {
    txt_codloja->setText(e.CODLOJA);
    // The search window passes false, and txt_lojaquorix then keeps the text it has.
    if (comLojaQuorix)
        txt_lojaquorix->setText(e.LOJAQUORIX);
    // A stored value is shown as it is: the length limit and the letter case
    // apply only to what the user types, so that a save without edits writes
    // back what was read.
    for (auto it = Edicoes.cbegin(); it != Edicoes.cend(); ++it) {
        const QString texto = e.textos.value(it.key());
        QLineEdit* edicao = it.value();
        // Holds back both textChanged handlers of the edit, the case conversion and the limit
        // update, until the end of this pass of the loop.
        const QSignalBlocker semConversao(edicao);
        // The maximum has to be raised before setText, which would otherwise cut the value. With a
        // limit of 8, a stored text of 10 sets it to 10, and a next company's text of 5 brings it
        // back to 8.
        edicao->setMaxLength(std::max(m_tamanhos.value(it.key(), 32767), static_cast<int>(texto.size())));
        edicao->setText(texto);
    }
    memo_observacao->setPlainText(e.texto("OBSERVACAO"));
    const auto g = grupos();
    // A column missing from `indices` counts as 0, so an empty TEmpresa shows the first option in
    // each group.
    for (size_t i = 0; i < g.size(); ++i)
        g[i]->SetItemIndex(e.indices.value(QLatin1String(kGrupos[i]), 0));
    // The copy is read back from the controls instead of taken from `e`, so that what a control
    // itself changes does not look like an edit. An index 7 in a group of 3 shows as none and
    // reads as -1 both now and at the save; line breaks in the memo are likewise compared in the
    // form the control returns.
    m_mostrada = LeControles();
}

// Runs inside the constructor, so Protegido turns a failed load into a message and the window
// still opens. When no company is found, an empty one is shown.
void TF_empresa::FormCreate() {
    Protegido([this] {
        const auto e = TCadastroEmpresa(m_contexto.Banco()).Carrega(m_contexto.LOJAQUORIX);
        MostraEmpresa(e ? *e : TEmpresa{}, true);
    });
}

// Emptying the code detaches the controls from the company shown: the next save skips the
// comparison with m_mostrada. Signals are not blocked here, so clearing a text longer than its
// limit also brings its maximum back to the table's value.
void TF_empresa::limpaEdicoes() {
    txt_codloja->clear();
    txt_lojaquorix->clear();
    for (QLineEdit* e : std::as_const(Edicoes))
        e->clear();
    rg_tributacao->SetItemIndex(-1);
}

void TF_empresa::btn_confirmarClick() {
    // The comparison is made only while the code is still that of the company last shown. After a
    // clear the code is empty and nothing is marked as unchanged, even if a retyped text equals
    // the old one.
    TEmpresa e = LeControles();
    // a control the user left as the row showed keeps the stored value
    if (!e.CODLOJA.isEmpty() && e.CODLOJA == m_mostrada.CODLOJA)
        e.inalteradas = ColunasIguais(e, m_mostrada);
    // Runs after the unchanged columns are marked, so the check receives them with the values; an
    // empty result means that the save may go on.
    const QString falha = TCadastroEmpresa::Valida(e);
    if (!falha.isEmpty()) {
        Aviso(falha);
        return;
    }
    int codLoja = 0;
    switch (TCadastroEmpresa(m_contexto.Banco()).Grava(e, &codLoja)) {
    case TResultadoEmpresa::Alterada:
        // The saved state becomes the new basis, so a second save compares with these values and
        // not with those first loaded.
        m_mostrada = LeControles();
        Aviso(QStringLiteral("Atenção...dados empresa alterado com sucesso"));
        break;
    case TResultadoEmpresa::Gravada:
        // The new code goes into its edit before LeControles runs. Otherwise m_mostrada would keep
        // an empty code and the next save would not recognise the company as the one shown.
        txt_codloja->setText(QString::number(codLoja));
        m_mostrada = LeControles();
        Aviso(QStringLiteral("Atenção...dados empresa gravado com sucesso"));
        break;
    // This case and the next return early: the edits and m_mostrada stay as they are, and the
    // current store's callback is not called.
    case TResultadoEmpresa::NaoEncontrada:
        Aviso(QStringLiteral("Atenção! empresa não foi encontrado"));
        return;
    case TResultadoEmpresa::CodigoEmUso:
        Aviso(QStringLiteral("Atenção! já existe uma empresa com a Loja Quorix %1: nada foi gravado")
                  .arg(TCadastroEmpresa::LojaQuorixDoCodigo(e.LOJAQUORIX)));
        return;
    }
    // Only a save of the current store's own row is reported. The callback is optional, and
    // calling an empty std::function would throw.
    if (codLoja == m_contexto.COD_LOJA && m_contexto.EmpresaAtualGravada)
        m_contexto.EmpresaAtualGravada();
}

void TF_empresa::BitBtn2Click() {
    limpaEdicoes();
}

void TF_empresa::BitBtn1Click() {
    // exec holds this handler until the search window closes; by then a chosen row has already
    // been written here through MostraEmpresa.
    MostraUnica(F_consultarempresa, [this] { return new TF_consultarempresa(this, m_contexto); });
}

void TF_empresa::BitBtn3Click() {
    if (txt_codloja->text().isEmpty())
        return;
    // If the deletion throws, Protegido shows the error and the lines below do not run, so the
    // company stays on screen.
    TCadastroEmpresa(m_contexto.Banco()).Exclui(txt_codloja->text());
    Aviso(QStringLiteral("Empresa excluida com sucesso do banco de dados"));
    limpaEdicoes();
}

void TF_empresa::btn_fecharClick() {
    close();
}

// Accepting, rejecting and closing the visible dialog all pass through here. The pointer is
// dropped before the base call, because the window is deleted once it has closed.
void TF_empresa::done(int r) {
    if (F_empresa == this)
        F_empresa = nullptr;
    QDialog::done(r);
}

bool TF_empresa::eventFilter(QObject* watched, QEvent* event) {
    // A taken Enter goes no further, so it cannot press the dialog's default button. This also
    // holds in memo_observacao, where Enter moves on instead of breaking the line.
    return EnterPassaAoProximo(this, watched, event) || QDialog::eventFilter(watched, event);
}

// The register window is the parent, so m_empresa outlives this dialog. Of the two messages the
// first answers Enter and the second the button; CODLOJA comes first in the list and so holds the
// current cell after a search.
TF_consultarempresa::TF_consultarempresa(TF_empresa* empresa, const TContextoCadastro& contexto)
    : TJanelaBusca(empresa,
                   {QStringLiteral("Buscar Empresa"),
                    QStringLiteral("Pesquisar por Razão Social - Nome Fantasia ou Código Loja"),
                    QStringLiteral("Atenção! empresa não encontrado"),
                    QStringLiteral("Atenção! empresa não foi encontrado")},
                   {{QStringLiteral("CODLOJA"), QStringLiteral("CódLoja")},
                    {QStringLiteral("NOMERAZAOSOCIAL"), QStringLiteral("Nome Razão Social")},
                    {QStringLiteral("CNPJ"), QStringLiteral("CNPJ")}}),
      m_empresa(empresa), m_contexto(contexto) {
    setObjectName(QStringLiteral("F_consultarempresa"));
}

TF_consultarempresa::~TF_consultarempresa() {
    if (F_consultarempresa == this)
        F_consultarempresa = nullptr;
}

QSqlQuery TF_consultarempresa::Consulta(const QString& texto) {
    // The connection is fetched for each search instead of being kept from the opening of the
    // window.
    return TCadastroEmpresa(m_contexto.Banco()).Busca(texto);
}

void TF_consultarempresa::CopiaLinha(const QSqlRecord* registro) {
    // Without a row the register window keeps its contents, though EscolheLinha still closes the
    // search. The record holds all fields of the query, not just the three in the grid, and
    // showing it renews m_mostrada for the next save.
    if (registro)
        m_empresa->MostraEmpresa(TCadastroEmpresa::DoRegistro(*registro), false);
}

void TF_consultarempresa::done(int r) {
    if (F_consultarempresa == this)
        F_consultarempresa = nullptr;
    TJanelaBusca::done(r);
}

} // namespace registers
