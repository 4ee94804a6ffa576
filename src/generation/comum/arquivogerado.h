#pragma once

// The end of a generation that wrote its file: the log line with the file's
// path, then the file's folder in the desktop's file manager.

#include "platform/acompanhamento.h"

#include <QString>

namespace geracao {

// Logs "Arquivo gravado em: " and the file's path (separator "- "), then
// opens `pasta`, the file's folder; when no file manager answers, a box says
// where the file was written.
void EntregaArquivo(platform::TAcompanhamento& acompanhamento, const QString& pasta, const QString& arquivo);

} // namespace geracao
