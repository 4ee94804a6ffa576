#pragma once

// The participant table both generations fill while they read the month's
// documents (block 0 writes its 0150 records from it): one row per CNPJ/CPF,
// a later document of the same party updating the row.

#include "platform/worktable.h"

namespace nfe {
class TNFe;
} // namespace nfe

namespace geracao {

// The columns of the participant table, CHAVE its key.
QList<platform::TWorkTable::TColuna> ColunasParticipante();

// Puts the document's recipient (`destinatario`) or emitter into the table
// under its CNPJ/CPF: the row of that key is updated, or one is appended. A
// party without CNPJ/CPF (a foreign buyer) shares the one row of the empty key.
void GravaParticipante(platform::TWorkTable& cds_0150, const nfe::TNFe& NFe, bool destinatario);

// A code of the IBGE municipality table: seven digits, the first two a
// Brazilian state's.
bool MunicipioBrasileiro(int codigo);

} // namespace geracao
