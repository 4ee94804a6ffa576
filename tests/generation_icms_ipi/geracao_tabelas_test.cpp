/*
 * Exercises the work table on three columns, with a text key cut to five characters. Rows are
 * added by Append, filled by SetValue through a column's name or index, and found by Locate, which
 * gives the row number or -1. Each test builds its own table, so they share no state.
 */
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
    // The text looked for is not cut, so the seven letters stored as "bbbbb" are not found.
    EXPECT_EQ(t.Locate(QStringLiteral("bbbbbbb")), -1);
    EXPECT_EQ(t.Locate(QStringLiteral("a")), 1); // case-sensitive
    EXPECT_EQ(t.Locate(QStringLiteral("A")), 2);
    // A number never set reads as 0.
    EXPECT_EQ(t.AsFloat(1, QStringLiteral("VALOR")), 0.0);
    t.SetValue(1, QStringLiteral("VALOR"), 2.5);
    EXPECT_EQ(t.AsFloat(1, QStringLiteral("VALOR")), 2.5);

    // A changed key is found under its new value only; equal keys find the first row.
    t.SetValue(2, QStringLiteral("CHAVE"), QStringLiteral("a"));
    EXPECT_EQ(t.Locate(QStringLiteral("A")), -1);
    EXPECT_EQ(t.Locate(QStringLiteral("a")), 1);
    // Rows 1 and 2 both held "a"; once row 1 leaves, the search must move on to row 2.
    t.SetValue(1, QStringLiteral("CHAVE"), QStringLiteral("z"));
    EXPECT_EQ(t.Locate(QStringLiteral("a")), 2);

    // Rows go from 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(t.Value(3, QStringLiteral("CHAVE")), platform::EArgumentOutOfRange);
    EXPECT_THROW(t.Value(0, QStringLiteral("XX")), platform::EArgumentOutOfRange);
    t.EmptyDataSet();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.Locate(QStringLiteral("z")), -1);
}

TEST(GeracaoTabelaTrabalho, ColumnsByIndexAndAKeySetAgain) {
    TWorkTable t = Tabela();
    const int chave = t.IndiceColuna(QStringLiteral("CHAVE"));
    const int valor = t.IndiceColuna(QStringLiteral("VALOR"));
    for (int i = 0; i < 3; ++i) {
        const int l = t.Append();
        // Rows 0 and 2 get the same key, "igual", after the cut; row 1 stands between them with
        // another.
        t.SetValue(l, chave, i == 1 ? QStringLiteral("outra") : QStringLiteral("igual_cortada"));
        t.SetValue(l, valor, i + 0.5);
    }
    // by index as by name: the width cut, the type converted
    EXPECT_EQ(t.AsString(0, chave), t.AsString(0, QStringLiteral("CHAVE")));
    EXPECT_EQ(t.AsString(0, chave), QStringLiteral("igual"));
    EXPECT_EQ(t.AsFloat(2, valor), 2.5);
    EXPECT_EQ(t.Locate(QStringLiteral("igual")), 0);
    // the later row of a shared key set again leaves the first one found, and
    // so does the first row itself
    t.SetValue(2, chave, QStringLiteral("igual"));
    EXPECT_EQ(t.Locate(QStringLiteral("igual")), 0);
    t.SetValue(0, chave, QStringLiteral("igual"));
    EXPECT_EQ(t.Locate(QStringLiteral("igual")), 0);
    // Row 0 gives up the shared key, so row 2 is now its first holder.
    t.SetValue(0, chave, QStringLiteral("nova"));
    EXPECT_EQ(t.Locate(QStringLiteral("igual")), 2);

    EXPECT_THROW(t.IndiceColuna(QStringLiteral("XX")), platform::EArgumentOutOfRange);
    // The three columns have indexes 0 to 2.
    EXPECT_THROW(t.Value(0, 3), platform::EArgumentOutOfRange);
    EXPECT_THROW(t.SetValue(3, valor, 1.0), platform::EArgumentOutOfRange);
}
