#pragma once

#include "platform/win1252.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace efdtest {

inline QByteArray LerArquivo(const QString& ANome) {
    QFile f(ANome);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The file's lines (CR LF after every line), decoded from Windows-1252.
inline QList<QString> Linhas(const QByteArray& ABytes) {
    QList<QString> linhas;
    for (const QByteArray& l : ABytes.split('\n'))
        if (!l.isEmpty())
            linhas.append(platform::fromWin1252(l.endsWith('\r') ? l.chopped(1) : l));
    return linhas;
}

} // namespace efdtest
