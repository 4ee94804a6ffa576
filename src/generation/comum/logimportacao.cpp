/*
 * Builds time-stamped lines for an import's log, derives from the log's length whether the run had
 * errors, and words the closing message. Lines added by Registra count towards what TemErro later
 * looks at.
 */
#include "logimportacao.h"

#include <QDateTime>
#include <QLocale>

namespace geracao {

QString LinhaLog(const QString& separador, const QString& texto) {
    const QDateTime agora = QDateTime::currentDateTime();
    const QLocale local;
    return local.toString(agora.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           agora.time().toString(QStringLiteral("HH:mm:ss")) + separador + texto;
}

void Registra(TLogImportacao& log, const QString& separador, const QString& texto) {
    log.AdicionaLinha(LinhaLog(separador, texto));
}

bool TemErro(TLogImportacao& log) {
    // A log of no line or one line counts as a run without errors. From two lines on, the call
    // itself adds the closing line, so calling it again would add another.
    if (log.LinhasLog() < 2)
        return false;
    Registra(log, QStringLiteral("-"), QStringLiteral("Processo concluido com erros"));
    log.MostraAbaMensagens();
    return true;
}

void RegistraArquivoIgnorado(TLogImportacao& log, const QString& separador, const QString& nome,
                             const QString& motivo) {
    Registra(log, separador, QStringLiteral("Erro na leitura do arquivo ") + nome + QStringLiteral(": ") + motivo);
}

QString MensagemFinal(const QString& fim, int ignorados) {
    if (ignorados <= 0)
        return fim;
    if (ignorados == 1)
        return fim + QStringLiteral("\n1 arquivo não foi importado: veja os erros na aba Mensagens.");
    return fim + QStringLiteral("\n%1 arquivos não foram importados: veja os erros na aba Mensagens.").arg(ignorados);
}

} // namespace geracao
