// Block F of the EFD-Contribuições file in the consolidated regime: the F550
// receipts of the month's authorised issued documents, grouped by codes,
// model and CFOP (all NFS-e in one group), and the totals blocks 1 and M read.

#include "geracao_pis_cofins.h"

#include "generation/icms_ipi/geracao_consultas.h"

namespace pis_cofins {

void TGeracaoPisCofins::Gera_Bloco_F() {
    contrib::TBloco_F& bloco = *m_sped->Bloco_F();
    bloco.RegistroF001New()->IND_MOV = contrib::TIndMov::imComDados;
    bloco.RegistroF010New()->CNPJ = m_loja.CNPJ_COMPLETO;

    ZeraTotais();
    AgrupaDocumentosEmitidos(TAgrupamentoF550::BlocoF);

    double receitas = 0;
    for (int i = 0; i < CdsF550.RecordCount(); ++i) {
        m_acomp->ProcessaEventos();
        const TGrupoF550 g = GrupoF550(i);
        contrib::TRegistroF550* r = bloco.RegistroF550New();
        r->VL_REC_COMP = Valor(g.VL_REC_COMP);
        receitas += g.VL_REC_COMP;
        r->CST_PIS = g.CST_PIS;
        r->CST_COFINS = g.CST_COFINS;
        r->VL_DESC_PIS = Valor(0);
        r->VL_DESC_COFINS = Valor(0);
        r->VL_BC_PIS = Valor(g.VL_BC_PIS);
        r->VL_BC_COFINS = Valor(g.VL_BC_COFINS);
        TOTAL_ACUMULADO_PIS = Soma(TOTAL_ACUMULADO_PIS, g.VL_BC_PIS);
        if (g.CST_PIS == contrib::TCstPis::stpisMonofaticaAliquotaZero)
            TOTAL_RECEITA_BRUTA = Soma(TOTAL_RECEITA_BRUTA, g.VL_REC_COMP);
        else if (g.CST_PIS == contrib::TCstPis::stpisAliquotaZero)
            TOTAL_RECEITA_BRUTA_2 = Soma(TOTAL_RECEITA_BRUTA_2, g.VL_REC_COMP);
        r->ALIQ_PIS = Valor(g.ALIQ_PIS);
        r->ALIQ_COFINS = Valor(g.ALIQ_COFINS);
        r->VL_PIS = Valor(g.VL_BC_PIS * AliquotaPis / 100);
        r->VL_COFINS = Valor(g.VL_BC_COFINS * AliquotaCofins / 100);
        r->COD_MOD = g.COD_MOD;
        r->CFOP = g.CFOP;
        r->COD_CTA = g.COD_CTA;
        r->INFO_COMPL = g.INFO_COMPL;
    }
    if (receitas > 0)
        TEM_VALOR_F550 = QStringLiteral("SIM");
}

} // namespace pis_cofins
