// The main window's EFD ICMS/IPI generation command: reads the tab's choices
// and the store's data and runs icms_ipi::TGeracaoICMSIPI.

#include "datamodule.h"
#include "logjanela.h"
#include "lojageracao.h"
#include "tf_sped_fsical.h"

#include "platform/ui.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

namespace app {

namespace {

icms_ipi::TLojaGeracaoICMSIPI LojaAtual() {
    icms_ipi::TLojaGeracaoICMSIPI l;
    CopiaLojaAtual(l);
    l.LOJAQUORIX = DM->LOJAQUORIX;
    l.NOME_FANTASIA_COMPLENTO = DM->NOME_FANTASIA_COMPLENTO;
    l.CEP_COMPLETO = DM->CEP_COMPLETO;
    l.ENDERECO_COMPLETO = DM->ENDERECO_COMPLETO;
    l.NUMERO_COMPLETO = DM->NUMERO_COMPLETO;
    l.BAIRRO_COMPLETO = DM->BAIRRO_COMPLETO;
    l.FONE_COMPLETO = DM->FONE_COMPLETO;
    l.EMAIL_COMPLETO = DM->EMAIL_COMPLETO;
    l.CODIGO_RECEITA_REGISTRO_E116 = DM->CODIGO_RECEITA_REGISTRO_E116;
    return l;
}

} // namespace

icms_ipi::TOpcoesGeracaoICMSIPI TF_sped_fsical::OpcoesGeracaoIcmsIpi() const {
    icms_ipi::TOpcoesGeracaoICMSIPI o;
    o.VersaoLeiaute = CB_Versao_Leiaute->currentText();
    o.Perfil = CB_Perfil->currentText();
    o.PerfilIndice = CB_Perfil->currentIndex();
    o.Finalidade = CB_Finalidade->currentText();
    o.FinalidadeIndice = CB_Finalidade->currentIndex();
    o.Inicio = DE_Inicio->text().isEmpty() ? QDate() : DE_Inicio->date();
    o.Final = DE_Final->text().isEmpty() ? QDate() : DE_Final->date();
    o.Zerado = txt_sped_zerado->currentText() == QLatin1String("SIM");
    o.Bloco1601 = txt_bloco_1601->currentText() == QLatin1String("SIM");
    o.MotivoInventario = Combox_Inventario->currentIndex();
    // the blank special value stands for "no inventory date"
    if (cxData_Inventario->date() != cxData_Inventario->minimumDate())
        o.DataInventario = cxData_Inventario->date();
    return o;
}

void TF_sped_fsical::focaCampoGeracao(geracao::TCampoGeracao campo) {
    using C = geracao::TCampoGeracao;
    QWidget* alvo = campo == C::Versao_Leiaute ? static_cast<QWidget*>(CB_Versao_Leiaute)
                    : campo == C::Perfil       ? static_cast<QWidget*>(CB_Perfil)
                    : campo == C::Finalidade   ? static_cast<QWidget*>(CB_Finalidade)
                    : campo == C::Inicio       ? static_cast<QWidget*>(DE_Inicio)
                    : campo == C::Final        ? static_cast<QWidget*>(DE_Final)
                                               : nullptr;
    if (alvo)
        alvo->setFocus();
}

bool TF_sped_fsical::Valida_Campos() {
    const auto v = icms_ipi::TGeracaoICMSIPI::Valida_Campos(OpcoesGeracaoIcmsIpi(), LojaAtual());
    if (!v.Ok()) {
        platform::ShowMessage(v.Mensagem);
        focaCampoGeracao(v.Campo);
    }
    return v.Ok();
}

void TF_sped_fsical::Configura_SPED() {
    if (!m_geracao)
        return;
    m_geracao->Prepara(OpcoesGeracaoIcmsIpi(), LojaAtual());
    m_geracao->Configura_SPED();
}

void TF_sped_fsical::Button_GerarClick(QObject* Sender) {
    (void)Sender;
    // A second start while a run lets window messages through must not touch
    // the run object in use.
    if (m_importando)
        return;
    // A fresh run object on the current connection (the store or the database
    // may have changed since the last run).
    m_geracao = std::make_unique<icms_ipi::TGeracaoICMSIPI>(DM->conecta.database(), m_log.get());
    // Imports, generations and the store box wait while the file is written.
    const TComandosOcupados ocupados(*this, TTrabalho::Geracao);
    if (m_geracao->Executa(OpcoesGeracaoIcmsIpi(), LojaAtual()) == icms_ipi::TResultadoGeracao::CamposInvalidos)
        focaCampoGeracao(m_geracao->Validacao().Campo);
}

} // namespace app
