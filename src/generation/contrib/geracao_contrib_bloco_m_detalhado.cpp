// Block M of the EFD-Contribuições file in the detailed regimes: M001 and the
// M200/M210 of PIS/Pasep with a zero base (M600 is written by the component).

#include "geracao_pis_cofins.h"

namespace pis_cofins {

void TGeracaoPisCofins::Gera_Bloco_M_Detalhado() {
    contrib::TBloco_M& bloco = *m_sped->Bloco_M();
    const platform::Currency zero = Valor(0);
    bloco.RegistroM001New()->IND_MOV = contrib::TIndMov::imComDados;
    TotaisCumulativos(*bloco.RegistroM200New(), zero);
    contrib::TRegistroM210* m210 = bloco.RegistroM210New();
    ContribuicaoCumulativa(*m210, zero, zero, zero);
    m210->ALIQ_PIS = QVariant(AliquotaPis);
    m210->QUANT_BC_PIS = QVariant(0.0);
    m210->VL_AJUS_REDUC_BC_PIS = Valor(0);
    m210->ALIQ_PIS_QUANT = QVariant();
}

} // namespace pis_cofins
