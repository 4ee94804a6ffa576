#pragma once

#include "platform/win1252.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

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

// 9900 lists every register type in the order of its first line, with its
// number of lines; 9990 counts block 9's lines and 9999 the file's.
inline void ConfereBloco9(const QByteArray& ABytes) {
    const QList<QString> linhas = Linhas(ABytes);
    ASSERT_FALSE(linhas.isEmpty());
    QStringList ordem;
    QMap<QString, int> contagem;
    QStringList ordem9900;
    QMap<QString, int> contagem9900;
    int bloco9 = 0;
    for (const QString& l : linhas) {
        const QStringList campos = l.split(QLatin1Char('|'));
        const QString reg = campos.value(1);
        if (!contagem.contains(reg))
            ordem.append(reg);
        ++contagem[reg];
        if (reg.startsWith(QLatin1Char('9')))
            ++bloco9;
        if (reg == QLatin1String("9900")) {
            ordem9900.append(campos.value(2));
            contagem9900[campos.value(2)] = campos.value(3).toInt();
        }
    }
    EXPECT_EQ(ordem9900, ordem);
    EXPECT_EQ(contagem9900, contagem);
    EXPECT_EQ(linhas.at(linhas.size() - 2), QStringLiteral("|9990|%1|").arg(bloco9));
    EXPECT_EQ(linhas.last(), QStringLiteral("|9999|%1|").arg(linhas.size()));
    EXPECT_TRUE(ABytes.endsWith("\r\n"));
}

} // namespace efdtest
