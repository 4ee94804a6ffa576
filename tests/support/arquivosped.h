#pragma once

// Reading a written SPED file back in tests, and the check of its block 9
// against its own lines.

#include "platform/win1252.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace spedtest {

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

// The REG_BLC fields of the 9900 lines, in file order.
inline QStringList Ordem9900(const QList<QString>& ALinhas) {
    QStringList ordem;
    for (const QString& l : ALinhas)
        if (l.startsWith(QLatin1String("|9900|")))
            ordem.append(l.split(QLatin1Char('|')).value(2));
    return ordem;
}

// 9900 gives every register type present with its number of lines (and,
// with AOrdemDeAparicao, in the order of its first line); 9990 counts block
// 9's lines and 9999 the file's; every line ends in CR LF.
inline void ConfereBloco9(const QByteArray& ABytes, bool AOrdemDeAparicao = true) {
    const QList<QString> linhas = Linhas(ABytes);
    ASSERT_FALSE(linhas.isEmpty());
    QStringList ordem;
    QMap<QString, int> contagem;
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
        if (reg == QLatin1String("9900"))
            contagem9900[campos.value(2)] = campos.value(3).toInt();
    }
    if (AOrdemDeAparicao) {
        EXPECT_EQ(Ordem9900(linhas), ordem);
    }
    EXPECT_EQ(Ordem9900(linhas).size(), contagem9900.size()) << "a register listed twice in 9900";
    EXPECT_EQ(contagem9900, contagem);
    EXPECT_EQ(linhas.at(linhas.size() - 2), QStringLiteral("|9990|%1|").arg(bloco9));
    EXPECT_EQ(linhas.last(), QStringLiteral("|9999|%1|").arg(linhas.size()));
    EXPECT_TRUE(ABytes.endsWith("\r\n"));
    EXPECT_EQ(ABytes.count("\r\n"), linhas.size());
}

} // namespace spedtest
