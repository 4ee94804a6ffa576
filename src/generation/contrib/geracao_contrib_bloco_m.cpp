// Block M of the EFD-Contribuições file: the month's PIS/Pasep and COFINS at
// 0.65 % and 3 % on the base block F left, with the receipts of codes "04"
// and "06" in the consolidated regime.

#include "geracao_pis_cofins.h"

namespace pis_cofins {

namespace {

// The totals of M200 and M600: every field zero but the cumulative
// contribution of the period, the one to pay and the total to pay.
void Totais(contrib::TCamposTotalContribuicao& r, const platform::Currency& contribuicao) {
    const platform::Currency zero;
    r.VL_TOT_CONT_NC_PER = zero;
    r.VL_TOT_CRED_DESC = zero;
    r.VL_TOT_CRED_DESC_ANT = zero;
    r.VL_TOT_CONT_NC_DEV = zero;
    r.VL_RET_NC = zero;
    r.VL_OUT_DED_NC = zero;
    r.VL_CONT_NC_REC = zero;
    r.VL_TOT_CONT_CUM_PER = contribuicao;
    r.VL_RET_CUM = zero;
    r.VL_OUT_DED_CUM = zero;
    r.VL_CONT_CUM_REC = contribuicao;
    r.VL_TOT_CONT_REC = contribuicao;
}

// M210 and M610 without their own rate fields.
void Contribuicao(contrib::TCamposContribuicao& r, const platform::Currency& base,
                  const platform::Currency& contribuicao) {
    const platform::Currency zero;
    r.COD_CONT = contrib::TCodCont::ccAcumAliqBasica;
    r.VL_REC_BRT = base;
    r.VL_BC_CONT = base;
    r.VL_BC_CONT_AJUS = base;
    r.VL_CONT_APUR = contribuicao;
    r.VL_AJUS_ACRES = zero;
    r.VL_AJUS_REDUC = zero;
    r.VL_CONT_DIFER = QVariant(0.0);
    r.VL_CONT_DIFER_ANT = QVariant(0.0);
    r.VL_CONT_PER = contribuicao;
}

} // namespace

void TGeracaoPisCofins::Gera_Bloco_M() {
    if (!RegimeConsolidadoEscolhido()) {
        Gera_Bloco_M_Detalhado();
        return;
    }
    contrib::TBloco_M& bloco = *m_sped->Bloco_M();
    const double base = TOTAL_ACUMULADO_PIS;
    const double R4 = TOTAL_RECEITA_BRUTA;
    const double R6 = TOTAL_RECEITA_BRUTA_2;
    const platform::Currency vBase = Valor(base);
    const platform::Currency pis = Valor(base * AliquotaPis / 100);
    const platform::Currency cofins = Valor(base * AliquotaCofins / 100);

    bloco.RegistroM001New()->IND_MOV = contrib::TIndMov::imComDados;

    Totais(*bloco.RegistroM200New(), pis);
    contrib::TRegistroM210* m210 = bloco.RegistroM210New();
    Contribuicao(*m210, vBase, pis);
    m210->ALIQ_PIS = QVariant(AliquotaPis);
    m210->QUANT_BC_PIS = QVariant(0.0);
    m210->VL_AJUS_REDUC_BC_PIS = Valor(0);
    m210->ALIQ_PIS_QUANT = QVariant();
    if (!RegimeConsolidadoEscolhido())
        return;

    contrib::TRegistroM205* m205 = bloco.RegistroM205New();
    m205->NUM_CAMPO = QStringLiteral("12");
    m205->COD_REC = m_loja.CODIGO_RECEITA_REGISTRO_M205;
    m205->VL_DEBITO = pis;

    // The receipts without contribution of one code, under PIS and under COFINS.
    const auto receitas = [&](contrib::TCstPis cstPis, contrib::TCstCofins cstCofins, double valor,
                              const QString& natPis, const QString& natCofins) {
        contrib::TRegistroM400* m400 = bloco.RegistroM400New();
        m400->CST_PIS = cstPis;
        m400->VL_TOT_REC = Valor(valor);
        m400->COD_CTA = QString();
        m400->DESC_COMPL = QString();
        contrib::TRegistroM410* m410 = bloco.RegistroM410New();
        m410->NAT_REC = natPis;
        m410->VL_REC = Valor(valor);
        m410->COD_CTA = QString();
        m410->DESC_COMPL = QString();
        contrib::TRegistroM800* m800 = bloco.RegistroM800New();
        m800->CST_COFINS = cstCofins;
        m800->VL_TOT_REC = Valor(valor);
        m800->COD_CTA = QString();
        m800->DESC_COMPL = QString();
        contrib::TRegistroM810* m810 = bloco.RegistroM810New();
        m810->NAT_REC = natCofins;
        m810->VL_REC = Valor(valor);
        m810->COD_CTA = QString();
        m810->DESC_COMPL = QString();
    };
    if (R4 > 0)
        receitas(contrib::TCstPis::stpisMonofaticaAliquotaZero, contrib::TCstCofins::stcofinsMonofaticaAliquotaZero, R4,
                 m_loja.CODIGO_NATUREZA_RECEITA_REGISTRO_M410, m_loja.CODIGO_NATUREZA_RECEITA_REGISTRO_M810);
    if (R6 > 0)
        receitas(contrib::TCstPis::stpisAliquotaZero, contrib::TCstCofins::stcofinsAliquotaZero, R6,
                 QStringLiteral("219"), QStringLiteral("219"));

    Totais(*bloco.RegistroM600New(), cofins);
    contrib::TRegistroM610* m610 = bloco.RegistroM610New();
    Contribuicao(*m610, vBase, cofins);
    m610->ALIQ_COFINS = QVariant(AliquotaCofins);
    m610->QUANT_BC_COFINS = QVariant(0.0);
    m610->VL_AJUS_REDUC_BC_COFINS = Valor(0);
    m610->ALIQ_COFINS_QUANT = QVariant();

    contrib::TRegistroM605* m605 = bloco.RegistroM605New();
    m605->NUM_CAMPO = QStringLiteral("12");
    m605->COD_REC = m_loja.CODIGO_RECEITA_REGISTRO_M605;
    m605->VL_DEBITO = cofins;
}

} // namespace pis_cofins
