// Block 0 of the EFD-Contribuições file: header, accounting office, regime,
// establishment with its participants, units and items, and the account.

#include "geracao_pis_cofins.h"

namespace pis_cofins {

void TGeracaoPisCofins::Gera_Bloco_0() {}

void TGeracaoPisCofins::Gera_Registro_0200_190() {}

} // namespace pis_cofins
