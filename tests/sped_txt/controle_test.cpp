// Control characters inside a field never break a record line: each run of
// them (CR, LF, tab, NUL, DEL, C1 controls) becomes a single blank.

#include "sped/txt/txtclass.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

using sped::TTXTClass;

namespace {

// Both fills are called without a size, where padding plays no part and they have to agree on the
// same text.
TEST(CaracteresDeControle, EachRunBecomesOneBlank) {
    struct Caso {
        const char* nome;
        QString valor;
        bool trim;
        QString esperado;
    };
    const QChar nul(u'\0');
    // Controls of different kinds side by side still form one run: DEL followed by 0x85 gives one
    // blank. At the end of a value that blank is removed when trimming is on and kept when it is
    // off. Ordinary blanks are not merged, so the two inside AÇÚCAR  CRISTAL stay.
    const Caso casos[] = {
        {"CR LF", QStringLiteral("RUA A\r\nCASA 2"), true, QStringLiteral("|RUA A CASA 2")},
        {"tab", QStringLiteral("A\tB"), false, QStringLiteral("|A B")},
        {"NUL", QStringLiteral("A") + nul + QStringLiteral("B"), false, QStringLiteral("|A B")},
        {"DEL e C1", QStringLiteral("A\x7f") + QChar(0x85) + QStringLiteral("B"), false, QStringLiteral("|A B")},
        {"no fim, aparado", QStringLiteral("NOME\r\n"), true, QStringLiteral("|NOME")},
        {"no fim, sem aparar", QStringLiteral("NOME\r\n"), false, QStringLiteral("|NOME ")},
        {"sem controle", QStringLiteral("AÇÚCAR  CRISTAL"), true, QStringLiteral("|AÇÚCAR  CRISTAL")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TTXTClass t;
        t.SetDelimitador(QStringLiteral("|"));
        t.SetReplaceDelimitador(true);
        t.SetTrimString(c.trim);
        EXPECT_EQ(t.LFill(c.valor), c.esperado);
        EXPECT_EQ(t.RFill(c.valor), c.esperado);
    }
}

// Add cleans a line that did not pass through the fills. Lines are separated by CR LF in the file,
// so a break left inside this one would turn it into two records.
TEST(CaracteresDeControle, LineGivenWholeStaysOneLine) {
    TTXTClass t;
    t.SetDelimitador(QStringLiteral("|"));
    t.SetTrimString(true);
    t.Add(QStringLiteral("|X100|LINHA\r\nQUEBRADA"));
    ASSERT_EQ(t.Conteudo().size(), 1);
    EXPECT_EQ(t.Conteudo().at(0), QStringLiteral("|X100|LINHA QUEBRADA|"));
}

} // namespace
