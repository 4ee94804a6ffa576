/*
 * Keeps one process-wide base folder for building paths: a folder set by the caller wins,
 * otherwise the executable's own folder is used.
 */
#include "programfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {
namespace {
QString& overrideFolder() {
    static QString f;
    return f;
}
} // namespace

QString ProgramFolder() {
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return QCoreApplication::applicationDirPath();
}

void SetProgramFolder(const QString& folder) {
    QString f = QDir::fromNativeSeparators(folder);
    // Stopping at one character keeps "/" as the root; an empty text would mean that no folder is
    // set.
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    overrideFolder() = f;
}

QString ProgramPath(const QString& relative) {
    QString r = relative;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (r.startsWith(QLatin1Char('/')))
        r.remove(0, 1);
    return ProgramFolder() + QLatin1Char('/') + r;
}

} // namespace platform
