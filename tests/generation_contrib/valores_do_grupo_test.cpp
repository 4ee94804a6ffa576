// What the walk keeps of a group's rows: the text of a pair of rates, made
// once for the pairs kept and again for a pair that comes back after two
// others (0 and -0 apart); and a group row's column set only when its value
// changes, so that the row ends as setting every value would leave it.

#include "generation/contrib/textodastaxas.h"
#include "platform/worktable.h"

#include <gtest/gtest.h>

#include <cmath>

using pis_cofins::TTextoDasTaxas;

TEST(TextoDasTaxas, PairsKeptAndWrittenAgain) {
    TTextoDasTaxas taxas;
    int escritos = 0;
    const auto escreve = [&](double a, double b) {
        ++escritos;
        return QString::number(a) + QLatin1Char('|') + QString::number(b);
    };
    const struct {
        double a, b;
        const char* texto;
        int escritos; // texts written so far (-0 is written as 0, but apart from it)
    } passos[] = {{1.65, 7.6, "1.65|7.6", 1}, {0.65, 3, "0.65|3", 2}, {1.65, 7.6, "1.65|7.6", 2}, {0, 0, "0|0", 3},
                  {-0.0, 0, "0|0", 4},        {0.65, 3, "0.65|3", 5}, {-0.0, 0, "0|0", 5}};
    for (const auto& p : passos) {
        EXPECT_EQ(taxas.Texto(p.a, p.b, escreve), QString::fromLatin1(p.texto)) << p.texto;
        EXPECT_EQ(escritos, p.escritos) << p.texto;
    }
}

TEST(ValorDoGrupo, RowAsSettingEveryValue) {
    using C = platform::TWorkTable::TTipoColuna;
    platform::TWorkTable t({{QStringLiteral("CHAVE"), C::Texto, 10},
                            {QStringLiteral("TEXTO"), C::Texto, 3},
                            {QStringLiteral("NUMERO"), C::Inteiro},
                            {QStringLiteral("VALOR"), C::Real}},
                           QStringLiteral("CHAVE"));
    const int linha = t.Append();
    t.SetValue(linha, 0, QStringLiteral("A"));
    t.SetValueIfChanged(linha, 1, QStringLiteral("abcd")); // cut to the width
    EXPECT_EQ(t.AsString(linha, 1), QStringLiteral("abc"));
    t.SetValueIfChanged(linha, 1, QStringLiteral("abc"));
    EXPECT_EQ(t.AsString(linha, 1), QStringLiteral("abc"));
    t.SetValueIfChanged(linha, 1, QString(QLatin1String("")));
    EXPECT_FALSE(t.AsString(linha, 1).isNull());
    t.SetValueIfChanged(linha, 1, QString()); // the empty text becomes the null one
    EXPECT_TRUE(t.AsString(linha, 1).isNull());
    t.SetValueIfChanged(linha, 2, 7);
    t.SetValueIfChanged(linha, 2, 7);
    EXPECT_EQ(t.Value(linha, 2), QVariant(7));
    t.SetValueIfChanged(linha, 3, 0.0);
    t.SetValueIfChanged(linha, 3, -0.0);
    EXPECT_TRUE(std::signbit(t.AsFloat(linha, 3)));
    t.SetValueIfChanged(linha, 3, 2.5);
    EXPECT_EQ(t.AsFloat(linha, 3), 2.5);
    EXPECT_EQ(t.Locate(QStringLiteral("A")), linha);
}
