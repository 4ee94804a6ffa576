// Block 1 of the EFD-Contribuições file: the 1900 documents issued in the
// month, grouped, and the cancelled ones by model.

#include "geracao_pis_cofins.h"

namespace pis_cofins {

void TGeracaoPisCofins::Gera_Bloco_1() {}

} // namespace pis_cofins
