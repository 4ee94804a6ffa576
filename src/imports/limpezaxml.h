#pragma once

// "Limpar XML Importado": deletes every imported document (all stores, NFS-e
// rows too) after the user's "Sim".

#include "platform/acompanhamento.h"

#include <QSqlDatabase>
#include <QString>

namespace importacao {

// The clear command: asks (caption `titulo`) whether to delete the imported
// rows, saying how many; on "Sim" deletes every imported row and shows "XML
// de NF-e/NFC-e foi limpo com sucesso". "Não" deletes nothing. An empty
// table is only reported. True when it deleted. A database of a newer
// version (EBancoMaisNovo) is refused before anything is read: the reason in
// `acompanhamento`'s log and in a box.
//
// The question is asked without the lock, so that imports and generations of
// every station go on while it is open. "Sim" takes the clear command's lock
// (TTravaDocumentos): while an import or a generation of any store
// runs, here or on another station, nothing is deleted, and a stopped run's
// lines (its start line, the reason, its end line) go into `acompanhamento`'s
// log before the reason is shown. Under the lock the rows are counted again: when the count is not the
// one the user answered, nothing is deleted, the lock is let go and the
// question comes again with the new count. No box is shown while the lock is
// held.
bool LimpaXmlImportado(QSqlDatabase conexao, const QString& titulo, platform::TAcompanhamento& acompanhamento);
// The same without a log.
bool LimpaXmlImportado(QSqlDatabase conexao, const QString& titulo);

// The question of the clear command for `linhas` rows, `inutilizados` of
// them voided numbers (said only when there are any).
QString PerguntaLimpeza(int linhas, int inutilizados = 0);

// The question asked again when the rows went from `antes` to `agora` while
// the user answered.
QString PerguntaLimpezaRecontada(int antes, int agora);

} // namespace importacao
