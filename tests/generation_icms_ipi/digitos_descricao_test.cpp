// The three digits an item code takes from its description: one digit per
// character of the description without "|" and trimmed, its first three.

#include "generation/comum/consultas.h"

#include <gtest/gtest.h>

TEST(DigitosDescricao, TresPrimeirosCaracteresDaDescricao) {
    struct Caso {
        QString descricao;
        QString digitos;
    };
    // a letter gives the last digit of its place in the alphabet (C 3, A 1,
    // F 6, X 24); a character before "A" the tens digit of its distance to
    // it ("1" 15, "2" 14); "É" is 137 places after it
    const Caso casos[] = {
        {QStringLiteral("Cafe torrado"), QStringLiteral("316")},
        {QStringLiteral("  |Ca|fe  "), QStringLiteral("316")},
        {QStringLiteral("C|afe"), QStringLiteral("316")},
        {QStringLiteral("12X"), QStringLiteral("114")},
        {QStringLiteral("Éa"), QStringLiteral("71")},
        {QStringLiteral("x"), QStringLiteral("4")},
        {QStringLiteral(" | "), QString()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(geracao::DigitosDescricao(c.descricao), c.digitos) << c.descricao.toStdString();
}
