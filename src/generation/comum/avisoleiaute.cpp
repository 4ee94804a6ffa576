/*
 * Compares the layout a file was written in with the one its period asks for and words the
 * warning. A different code gives a warning that blocks the transmission; the matching code for a
 * period beyond the known ones only asks the user to look for a newer layout.
 */
#include "avisoleiaute.h"

#include "arquivogerado.h"

namespace geracao {

QString AvisoLeiaute(const QString& escrituracao, const QString& versao, const QDate& inicio,
                     const std::optional<TLeiauteConhecido>& doPeriodo, const QDate& fimConhecidos) {
    if (!doPeriodo)
        return {};
    // The list entry starts with its code: "018 - A partir de 01/01/2024" gives "018".
    const QString codigo = versao.left(3);
    const QString periodo = inicio.toString(QStringLiteral("MM/yyyy"));
    // With fimConhecidos at 31/12/2024, a period starting on 01/01/2025 is later and one starting
    // on 01/12/2024 is not; a null date turns the test off.
    const bool posterior = fimConhecidos.isValid() && inicio > fimConhecidos;
    if (codigo != doPeriodo->codigo)
        return QStringLiteral("Atenção! O arquivo foi gravado no leiaute %1, que o validador da %2 recusa para o "
                              "período %3, que pede o leiaute %4 (a partir de %5)%6. %7: escolha \"%8\" e gere o "
                              "arquivo novamente.")
            .arg(codigo, escrituracao, periodo, doPeriodo->codigo,
                 doPeriodo->inicio.toString(QStringLiteral("dd/MM/yyyy")),
                 posterior ? QStringLiteral(" ou um mais novo") : QString(), FraseNaoTransmitir(), doPeriodo->texto);
    if (!posterior)
        return {};
    return QStringLiteral("Atenção! O arquivo foi gravado no leiaute %1, o mais novo que este programa grava, e o "
                          "período %2 é posterior aos leiautes que ele conhece (até %3): confira se a partir de %4 "
                          "vale um leiaute mais novo da %5. Se valer, o validador recusa este arquivo, e ele deve ser "
                          "gerado por uma versão deste programa que grave o novo leiaute.")
        .arg(codigo, periodo, fimConhecidos.toString(QStringLiteral("dd/MM/yyyy")),
             fimConhecidos.addDays(1).toString(QStringLiteral("dd/MM/yyyy")), escrituracao);
}

} // namespace geracao
