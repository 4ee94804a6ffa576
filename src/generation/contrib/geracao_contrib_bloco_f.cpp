// Block F of the EFD-Contribuições file in the consolidated regime: the F550
// receipts of the month's authorised issued documents, grouped by codes,
// rates, model and CFOP (the taxed NFS-e in one group, the exports of
// services in another), each at the rate it states, and the totals blocks 1
// and M read.

#include "geracao_pis_cofins.h"
#include "receitas.h"

#include "generation/comum/consultas.h"
#include "sped/contrib/epcblocos.h"

namespace pis_cofins {

void TGeracaoPisCofins::Gera_Bloco_F() {
    contrib::TBloco_F& bloco = *m_sped->Bloco_F();
    bloco.RegistroF001New()->IND_MOV = contrib::TIndMov::imComDados;
    m_abertoF = false;
    // the store's receipts, for its 1900 (the totals add up every store's)
    TEM_VALOR_F550.clear();
    AgrupaDocumentosEmitidos();

    double receitas = 0;
    for (int i = 0; i < CdsF550.RecordCount(); ++i) {
        m_acomp->ProcessaEventos();
        const TGrupoF550 g = GrupoF550(CdsF550, i);
        AbreEstabelecimentoF();
        const QString pis = contrib::CstPisToStr(g.CST_PIS);
        const QString cofins = contrib::CstCofinsToStr(g.CST_COFINS);
        contrib::TRegistroF550* r = bloco.RegistroF550New();
        r->VL_REC_COMP = Valor(g.VL_REC_COMP);
        receitas += g.VL_REC_COMP;
        r->CST_PIS = g.CST_PIS;
        r->CST_COFINS = g.CST_COFINS;
        r->VL_DESC_PIS = Valor(g.VL_DESC);
        r->VL_DESC_COFINS = Valor(g.VL_DESC);
        r->VL_BC_PIS = Valor(g.VL_BC_PIS);
        r->VL_BC_COFINS = Valor(g.VL_BC_COFINS);
        // A group with a base is a taxed receipt of M210/M610; a receipt
        // without incidence reaches M400/M800 with its own code; one of 05
        // reaches M210/M610 under the contribution by substitution, on no
        // base; one of 49 reaches neither, as in the detailed regimes.
        if (!CodigoSemBase(pis) && !CodigoSemBase(cofins)) {
            TOTAL_ACUMULADO_PIS = Soma(TOTAL_ACUMULADO_PIS, g.VL_BC_PIS);
            TOTAL_RECEITA_TRIBUTADA = Soma(TOTAL_RECEITA_TRIBUTADA, g.VL_REC_COMP);
            // under its contribution: "02" at its own rate, any other code at the basic rate
            CONTRIBUICOES_PIS.SomaReceita(pis == QLatin1String("02") ? pis : QStringLiteral("01"),
                                          {g.VL_BC_PIS, g.ALIQ_PIS, 0}, g.VL_REC_COMP);
            CONTRIBUICOES_COFINS.SomaReceita(cofins == QLatin1String("02") ? cofins : QStringLiteral("01"),
                                             {g.VL_BC_COFINS, g.ALIQ_COFINS, 0}, g.VL_REC_COMP);
        }
        if (pis == QLatin1String("05"))
            CONTRIBUICOES_PIS.SomaReceita(pis, {0, g.ALIQ_PIS, 0}, g.VL_REC_COMP);
        if (cofins == QLatin1String("05"))
            CONTRIBUICOES_COFINS.SomaReceita(cofins, {0, g.ALIQ_COFINS, 0}, g.VL_REC_COMP);
        if (CodigoSemIncidencia(pis))
            RECEITAS_SEM_INCIDENCIA_PIS.append({pis, NaturezaDaReceita(pis, false, g.EXPORTACAO), g.VL_REC_COMP});
        if (CodigoSemIncidencia(cofins))
            RECEITAS_SEM_INCIDENCIA_COFINS.append(
                {cofins, NaturezaDaReceita(cofins, true, g.EXPORTACAO), g.VL_REC_COMP});
        r->ALIQ_PIS = Valor(g.ALIQ_PIS);
        r->ALIQ_COFINS = Valor(g.ALIQ_COFINS);
        r->VL_PIS = Valor(g.VL_BC_PIS * g.ALIQ_PIS / 100);
        r->VL_COFINS = Valor(g.VL_BC_COFINS * g.ALIQ_COFINS / 100);
        r->COD_MOD = g.COD_MOD;
        r->CFOP = g.CFOP;
        r->COD_CTA = ContaDoRegistro();
        r->INFO_COMPL = g.INFO_COMPL;
    }
    if (receitas > 0)
        TEM_VALOR_F550 = QStringLiteral("SIM");
}

void TGeracaoPisCofins::AbreEstabelecimentoF() {
    if (m_abertoF)
        return;
    m_abertoF = true;
    m_sped->Bloco_F()->RegistroF010New()->CNPJ = m_loja.CNPJ_COMPLETO;
}

} // namespace pis_cofins
