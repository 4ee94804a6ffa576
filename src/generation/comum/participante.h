#pragma once

// The participant table both generations fill while they read the month's
// documents (block 0 writes its 0150 records from it): one row per
// participant code, a later document of the same party updating the row.

#include "platform/worktable.h"

#include <QString>
#include <QStringList>

namespace nfe {
class TNFe;
} // namespace nfe

namespace geracao {

// The columns of the participant table, CHAVE its key.
QList<platform::TWorkTable::TColuna> ColunasParticipante();

// The code that names a party in 0150 and in the documents of the file: its
// CNPJ/CPF; for a party without one (abroad), "EX" followed by the first of
// its foreign identifications (`estrangeiro`, in order of preference) that is
// given, else by its name in capitals without blanks; at most 60 characters.
QString CodigoParticipante(const QString& cnpjCpf, const QStringList& estrangeiro, const QString& nome);

// Puts the document's recipient (`destinatario`) or emitter into the table
// under its code (CodigoParticipante, a foreign party by its
// `idEstrangeiro`) and returns the code: the row of that code is updated, or
// one is appended. A party without CNPJ/CPF keeps its address's country, or
// none when its address gives Brazil (the reader's value for an address
// without country): no participant abroad is in Brazil.
QString GravaParticipante(platform::TWorkTable& cds_0150, const nfe::TNFe& NFe, bool destinatario);

// A code of the IBGE municipality table: seven digits, the first two a
// Brazilian state's.
bool MunicipioBrasileiro(int codigo);

} // namespace geracao
