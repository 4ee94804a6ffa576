#include "arquivogerado.h"

#include "logimportacao.h"
#include "platform/ui.h"

#include <QDir>

namespace geracao {

QString ArquivoGravado(const QString& arquivo) {
    return QStringLiteral("Arquivo gravado em: ") + QDir::toNativeSeparators(arquivo);
}

void EntregaArquivo(platform::TAcompanhamento& acompanhamento, const QString& pasta, const QString& arquivo) {
    acompanhamento.AdicionaLinha(LinhaLog(QStringLiteral("- "), ArquivoGravado(arquivo)));
    if (!platform::UI().openFolder(pasta))
        platform::ShowMessage(ArquivoGravado(arquivo) + QStringLiteral("\n\nA pasta do arquivo não pôde ser aberta."));
}

} // namespace geracao
