#include "platform/errors.h"
#include "platform/worktable.h"

#include <gtest/gtest.h>

using platform::TWorkTable;
using Tipo = TWorkTable::TTipoColuna;

namespace {

TWorkTable Tabela() {
    return TWorkTable({{QStringLiteral("CHAVE"), Tipo::Texto, 5},
                       {QStringLiteral("VALOR"), Tipo::Real, 0},
                       {QStringLiteral("N"), Tipo::Inteiro, 0}},
                      QStringLiteral("CHAVE"));
}

} // namespace

TEST(GeracaoTabelaTrabalho, CutsTextsKeepsOrderAndFindsExactKeys) {
    TWorkTable t = Tabela();
    for (const char* chave : {"bbbbbbb", "a", "A"}) {
        const int l = t.Append();
        t.SetValue(l, QStringLiteral("CHAVE"), QString::fromLatin1(chave));
    }
    ASSERT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(t.AsString(0, QStringLiteral("CHAVE")), QStringLiteral("bbbbb")); // cut to 5
    EXPECT_EQ(t.Locate(QStringLiteral("bbbbb")), 0);
    EXPECT_EQ(t.Locate(QStringLiteral("bbbbbbb")), -1);
    EXPECT_EQ(t.Locate(QStringLiteral("a")), 1); // case-sensitive
    EXPECT_EQ(t.Locate(QStringLiteral("A")), 2);
    EXPECT_EQ(t.AsFloat(1, QStringLiteral("VALOR")), 0.0);
    t.SetValue(1, QStringLiteral("VALOR"), 2.5);
    EXPECT_EQ(t.AsFloat(1, QStringLiteral("VALOR")), 2.5);

    // A changed key is found under its new value only; equal keys find the first row.
    t.SetValue(2, QStringLiteral("CHAVE"), QStringLiteral("a"));
    EXPECT_EQ(t.Locate(QStringLiteral("A")), -1);
    EXPECT_EQ(t.Locate(QStringLiteral("a")), 1);
    t.SetValue(1, QStringLiteral("CHAVE"), QStringLiteral("z"));
    EXPECT_EQ(t.Locate(QStringLiteral("a")), 2);

    EXPECT_THROW(t.Value(3, QStringLiteral("CHAVE")), platform::EArgumentOutOfRange);
    EXPECT_THROW(t.Value(0, QStringLiteral("XX")), platform::EArgumentOutOfRange);
    t.EmptyDataSet();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.Locate(QStringLiteral("z")), -1);
}
