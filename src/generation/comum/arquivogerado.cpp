#include "arquivogerado.h"

#include "logimportacao.h"
#include "platform/ui.h"

#include <QDir>

namespace geracao {

namespace {

QString arquivoGravado(const QString& arquivo) {
    return QStringLiteral("Arquivo gravado em: ") + QDir::toNativeSeparators(arquivo);
}

} // namespace

void EntregaArquivo(platform::TAcompanhamento& acompanhamento, const QString& pasta, const QString& arquivo) {
    acompanhamento.AdicionaLinha(LinhaLog(QStringLiteral("- "), arquivoGravado(arquivo)));
    if (!platform::UI().openFolder(pasta))
        platform::ShowMessage(arquivoGravado(arquivo) + QStringLiteral("\n\nA pasta do arquivo não pôde ser aberta."));
}

} // namespace geracao
