/*
 * Holds the choices for a PIS/COFINS file in a window's controls and runs two commands on them: an
 * NFS-e import and the file's generation. The constructor builds the controls, ties the layout
 * list to the start date and lets FormCreate fill in the defaults. OpcoesGeracao turns the
 * controls into the generation's options, and a refused choice comes back as the field to focus.
 * Both commands take the connection and the store from DM and the log from F_sped_fsical, so both
 * must be set before a command runs.
 */
#include "tf_sped_pis_cofins.h"

#include "aplicacao.h"
#include "datamodule.h"
#include "logjanela.h"
#include "lojas.h"
#include "periodo.h"
#include "tf_sped_fsical.h"

#include "imports/importacaonfse.h"
#include "sped/contrib/epcblocos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>

namespace app {

TF_sped_pis_cofins* F_sped_pis_cofins = nullptr;

namespace {

QDate dataDa(const QDateEdit* d) {
    // The displayed text decides, because QDateEdit::date() returns a date even when the box shows
    // nothing; the null date marks the choice as missing.
    return d->text().isEmpty() ? QDate() : d->date();
}

} // namespace

QStringList LeiautesPisCofins() {
    QStringList leiautes;
    // The upper bound is included, so the newest layout is the last entry, which the constructor
    // selects at first.
    for (int i = contrib::Ord(contrib::PrimeiroLeiaute); i <= contrib::Ord(contrib::UltimoLeiaute); ++i)
        leiautes << contrib::TextoLeiaute(static_cast<contrib::TCodVer>(i));
    return leiautes;
}

void SelecionaLeiautePisCofins(QComboBox* lista, const QDate& inicio) {
    const std::optional<contrib::TCodVer> leiaute = contrib::LeiauteDoPeriodo(inicio);
    if (!leiaute)
        return;
    // Matches the whole entry text, so the list must be filled from the same TextoLeiaute.
    // findText gives -1 for a text that is not in the list, and the selection then stays.
    const int i = lista->findText(contrib::TextoLeiaute(*leiaute));
    if (i >= 0)
        lista->setCurrentIndex(i);
}

TF_sped_pis_cofins::TF_sped_pis_cofins(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("F_sped_pis_cofins"));
    setWindowTitle(QStringLiteral("Geração de SPED CONTRIBUIÇÕES - PIS e COFINS"));
    auto* form = new QFormLayout(this);
    LB_EMPRESA = new QLabel(this);
    LB_CNPJ = new QLabel(this);
    form->addRow(LB_EMPRESA);
    form->addRow(LB_CNPJ);

    CB_Versao_Leiaute = new QComboBox(this);
    CB_Versao_Leiaute->addItems(LeiautesPisCofins());
    CB_Versao_Leiaute->setCurrentIndex(CB_Versao_Leiaute->count() - 1);
    CB_Finalidade = new QComboBox(this);
    CB_Finalidade->addItems({QStringLiteral("0 - Arquivo Sped Pis e Cofins Original"),
                             QStringLiteral("1 - Arquivo Sped Pis e Cofins Substituto")});
    DE_Inicio = new QDateEdit(this);
    DE_Final = new QDateEdit(this);
    for (QDateEdit* d : {DE_Inicio, DE_Final}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    txt_tipo_regime = new QComboBox(this);
    txt_tipo_regime->addItems({QStringLiteral("Regime de Caixa"), QStringLiteral("Escrituração Consolidada"),
                               QStringLiteral("Escrituração Detalhada"), QStringLiteral("Escrituração Não Informado")});
    form->addRow(QStringLiteral("Versão do Layout:"), CB_Versao_Leiaute);
    form->addRow(QStringLiteral("Finalidade do Arquivo:"), CB_Finalidade);
    form->addRow(QStringLiteral("Periodo de:"), DE_Inicio);
    form->addRow(QStringLiteral("á"), DE_Final);
    form->addRow(QStringLiteral("Regime de Competência:"), txt_tipo_regime);
    // Connected before FormCreate sets the dates. A layout picked by hand lasts only until a new
    // start date selects that period's layout.
    connect(DE_Inicio, &QDateEdit::dateChanged, this,
            [this] { SelecionaLeiautePisCofins(CB_Versao_Leiaute, DE_Inicio->date()); });

    // An exception leaving the constructor would destroy the half-built window and give the caller
    // no object, so a failure in the defaults ends here.
    try {
        FormCreate();
    } catch (const std::exception& e) {
        MostraExcecao(e);
    }
}

void TF_sped_pis_cofins::FormCreate() {
    // On 10 March, for instance, the period becomes 1 February to the last day of February.
    const auto [inicio, fim] = MesAnterior(QDate::currentDate());
    DE_Inicio->setDate(inicio);
    DE_Final->setDate(fim);
    SelecionaLeiautePisCofins(CB_Versao_Leiaute, inicio); // also when the date box held that day already
    LB_EMPRESA->setText(QStringLiteral("EMPRESA: ") + (DM ? DM->NOME_FANTASIA_COMPLENTO : QString()));
    LB_CNPJ->setText(QStringLiteral("CNPJ: ") + (DM ? DM->CNPJ_COMPLETO : QString()));
    // Without a data module, or with a value other than 1, the consolidated entry is chosen.
    // setCurrentText selects by exact text in this list, so both texts must match the
    // constructor's items.
    const bool lucroReal = DM && DM->TRIBUTACAO_COMPLETO == 1;
    txt_tipo_regime->setCurrentText(lucroReal ? QStringLiteral("Escrituração Detalhada")
                                              : QStringLiteral("Escrituração Consolidada"));
}

// Both commands set their own NFS-e component up with the data module's
// NFS-e settings (TDM::AjustesNFSe).
void TF_sped_pis_cofins::cxButton1Click(QObject*) {
    importacao::TImportacaoNFSe importacao(DM->conecta.database(), F_sped_fsical->LogJanela(), DM->AjustesNFSe);
    importacao.Executa({DM->COD_LOJA, DM->CNPJ_COMPLETO});
}

pis_cofins::TOpcoesGeracaoPisCofins TF_sped_pis_cofins::OpcoesGeracao() const {
    pis_cofins::TOpcoesGeracaoPisCofins o;
    o.VersaoLeiaute = CB_Versao_Leiaute->currentText();
    o.Finalidade = CB_Finalidade->currentText();
    // The indexes are positions in the constructor's lists, so reordering those entries changes
    // what the generation receives: finality 1 is the substitute file, regime 2 the detailed
    // bookkeeping.
    o.FinalidadeIndice = CB_Finalidade->currentIndex();
    o.RegimeIndice = txt_tipo_regime->currentIndex();
    o.Inicio = dataDa(DE_Inicio);
    o.Final = dataDa(DE_Final);
    return o;
}

void TF_sped_pis_cofins::cxButton3Click(QObject*) {
    pis_cofins::TGeracaoPisCofins geracao(DM->conecta.database(), &F_sped_fsical->LogJanela(), DM->AjustesNFSe);
    // the file is the company's: every active store of the Current store's CNPJ root
    if (geracao.Executa(OpcoesGeracao(), LojaPisCofinsAtual(*DM), LojasAtivasPisCofins(*DM)) !=
        pis_cofins::TResultadoGeracaoPisCofins::CamposInvalidos)
        return;
    using C = geracao::TCampoGeracao;
    // Reached only for refused choices. A field that has no control in this window gives no
    // target, and the focus stays where it was.
    const C campo = geracao.Validacao().Campo;
    QWidget* alvo = campo == C::Versao_Leiaute ? static_cast<QWidget*>(CB_Versao_Leiaute)
                    : campo == C::Finalidade   ? static_cast<QWidget*>(CB_Finalidade)
                    : campo == C::Inicio       ? static_cast<QWidget*>(DE_Inicio)
                    : campo == C::Final        ? static_cast<QWidget*>(DE_Final)
                                               : nullptr;
    if (alvo)
        alvo->setFocus();
}

} // namespace app
