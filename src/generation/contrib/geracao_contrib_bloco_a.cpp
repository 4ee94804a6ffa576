// Block A of the EFD-Contribuições file in the detailed regimes.

#include "geracao_pis_cofins.h"

namespace pis_cofins {

void TGeracaoPisCofins::Gera_Bloco_A() {}

} // namespace pis_cofins
