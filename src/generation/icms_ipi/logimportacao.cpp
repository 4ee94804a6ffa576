/*
 * Stamps import messages with date and time, appends them to the log and judges by its line count
 * whether a run failed.
 */
#include "logimportacao.h"

#include <QDateTime>
#include <QLocale>

namespace icms_ipi {

QString LinhaLog(const QString& separador, const QString& texto) {
    const QDateTime agora = QDateTime::currentDateTime();
    const QLocale local;
    // The date follows the default locale; the time is fixed as HH:mm:ss.
    return local.toString(agora.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           agora.time().toString(QStringLiteral("HH:mm:ss")) + separador + texto;
}

void Registra(TLogImportacao& log, const QString& separador, const QString& texto) {
    log.AdicionaLinha(LinhaLog(separador, texto));
}

bool TemErro(TLogImportacao& log) {
    // A count of 1 is just the start line; from 2 on, something was reported.
    if (log.LinhasLog() < 2)
        return false;
    Registra(log, QStringLiteral("-"), QStringLiteral("Processo concluido com erros"));
    log.MostraAbaMensagens();
    return true;
}

} // namespace icms_ipi
