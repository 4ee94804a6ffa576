/*
 * Checks text, date, file and scrambling helpers by comparing their results with fixed expected
 * values. The Funcoes tests call one helper after another and share no state. The Crypt tests
 * share one key and feed the output of mode "C" back through mode "D". Most of them pass a number
 * source of their own, so that the scrambled text can be foreseen.
 */
#include "app/crypt.h"
#include "app/periodo.h"
#include "app/qtui.h"
#include "platform/errors.h"
#include "platform/funcoes.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace app;
using namespace platform;

namespace {
// Two tests lean on this text: the round trip needs its length of 94, and the known value needs
// its first letter to be Q.
const QString kChave =
    QStringLiteral("Q7W2E9R4T6Y1U3I8O5P0ASDFGHJKLZXCVBNM QAZWSXEDCRFVTGBYHNUJMIKOLP1234567890MNBVCXZLKJHGFDSAPOIUY");
} // namespace

// A letter gives the last digit of its place in the alphabet: J is the 10th and gives 0, Z the
// 26th and gives 6. Case makes no difference, and a space or an accented letter also yields a
// digit instead of being dropped.
TEST(Funcoes, ConverteLetrasParaNumeros) {
    struct Caso {
        QString in, out;
    } casos[] = {
        {QStringLiteral("ABC"), QStringLiteral("123")},
        {QStringLiteral("A1 "), QStringLiteral("113")},
        {QStringLiteral("J"), QStringLiteral("0")},
        {QStringLiteral("Z"), QStringLiteral("6")},
        {QStringLiteral("á"), QStringLiteral("9")},
        {QStringLiteral("z"), QStringLiteral("6")},
        {QString(), QString()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConverteLetrasParaNumeros(c.in), c.out) << c.in.toStdString();
}

TEST(Funcoes, RemoverTracoCopyReversePegarNumeros) {
    EXPECT_EQ(RemoverTracoEmPe(QStringLiteral(" |Caneta| azul ")), QStringLiteral("Caneta azul"));
    EXPECT_EQ(RemoverTracoEmPe(QStringLiteral("\t|x|\r\n")), QStringLiteral("x"));
    // The position counts from the right, 1 being the last character, and the count runs leftwards
    // from there. On "ABCDEF", 2 and 3 skip F and take C, D and E. Asking for more than there is
    // gives the whole text.
    EXPECT_EQ(CopyReverse(QStringLiteral("ABCDEFGHI"), 1, 7), QStringLiteral("CDEFGHI"));
    EXPECT_EQ(CopyReverse(QStringLiteral("ABC"), 1, 7), QStringLiteral("ABC"));
    EXPECT_EQ(CopyReverse(QStringLiteral("ABCDEF"), 2, 3), QStringLiteral("CDE"));
    EXPECT_EQ(PegarNumeros(QStringLiteral("12.3/4-5")), QStringLiteral("12345"));
}

TEST(Funcoes, StrInVarArray) {
    const QVariantList cfops = {5102, 5405, QStringLiteral("6102")};
    EXPECT_TRUE(StrInVarArray(QStringLiteral("5405"), cfops));
    EXPECT_TRUE(StrInVarArray(QStringLiteral("6102"), cfops));
    EXPECT_FALSE(StrInVarArray(QStringLiteral("1102"), cfops));
    // The list holds numbers, so the text sought has to convert to one; "abc" throws instead of
    // counting as not found.
    EXPECT_THROW(StrInVarArray(QStringLiteral("abc"), cfops), platform::EConvertError);
    EXPECT_TRUE(StrInVarArray(QStringLiteral("x"), QVariant(QStringLiteral("x"))));
    EXPECT_FALSE(StrInVarArray(QStringLiteral("5102"), QVariant(5102))); // a single non-text value
    EXPECT_FALSE(StrInVarArray(QStringLiteral("x"), QVariant()));
}

TEST(Funcoes, ContaArquivo) {
    QTemporaryDir dir;
    for (const char* n : {"a.xml", "B.XML", ".oculto.xml", "c.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDir(dir.path()).mkdir(QStringLiteral("pasta.xml"));
    // The four are a.xml, B.XML, the hidden file and the folder pasta.xml: case is ignored and
    // folders count too.
    EXPECT_EQ(ContaArquivo(dir.path() + QLatin1Char('/'), QStringLiteral("*.xml")), 4);
    EXPECT_EQ(ContaArquivo(dir.path() + QStringLiteral("/nao-existe/"), QStringLiteral("*.xml")), 0);
}

TEST(Funcoes, MesAnterior) {
    const auto [i1, f1] = MesAnterior(QDate(2024, 1, 15));
    EXPECT_EQ(i1, QDate(2023, 12, 1));
    EXPECT_EQ(f1, QDate(2023, 12, 31));
    // February has no day 31, so the result must come from the month's own bounds and not from the
    // day passed in; 2024 is a leap year, hence the 29.
    const auto [i2, f2] = MesAnterior(QDate(2024, 3, 31));
    EXPECT_EQ(i2, QDate(2024, 2, 1));
    EXPECT_EQ(f2, QDate(2024, 2, 29));
}

TEST(Funcoes, FiltroQt) {
    // An entry with an empty label becomes the bare pattern, without parentheses.
    EXPECT_EQ(FiltroQt(QStringLiteral("Arquivo XML|*.XML||*.*")), QStringLiteral("Arquivo XML (*.XML);;*.*"));
}

TEST(Crypt, RoundTripWithInjectedRandom) {
    ASSERT_EQ(kChave.size(), 94);
    int semente = 0;
    const FonteAleatoria fonte = [&] { return semente; };
    // Length 94 uses the key exactly once and 95 makes it start over.
    for (int n : {1, 94, 95}) {
        QString senha;
        for (int i = 0; i < n; ++i)
            senha += QChar(static_cast<char16_t>(1 + (i * 37) % 255)); // codes 1 to 255
        // The source captures semente by reference, so each start value set here is the one Crypt
        // draws. 0 also checks the padding to two hex digits, "00".
        for (int s : {0, 17, 254, 255}) {
            semente = s;
            const QString c = Crypt(QStringLiteral("C"), senha, kChave, fonte);
            EXPECT_EQ(c.size(), 2 + 2 * n);
            EXPECT_TRUE(c.startsWith(QStringLiteral("%1").arg(s, 2, 16, QLatin1Char('0')).toUpper()));
            EXPECT_EQ(c, c.toUpper());
            EXPECT_EQ(Crypt(QStringLiteral("D"), c, kChave), senha) << n << " " << s;
        }
    }
}

TEST(Crypt, KnownValueAndEdges) {
    // start 0x10, 'A' (65) with key 'Q' (81): ((16 + 65) mod 255) xor 81 = 81 xor 81 = 0
    EXPECT_EQ(Crypt(QStringLiteral("C"), QStringLiteral("A"), kChave, [] { return 0x10; }), QStringLiteral("1000"));
    // The way back: 00 xor 81 is 81, and 81 less the start of 16 is 65, the letter A.
    EXPECT_EQ(Crypt(QStringLiteral("D"), QStringLiteral("1000"), kChave), QStringLiteral("A"));
    EXPECT_EQ(Crypt(QStringLiteral("C"), QString(), kChave), QString());
    EXPECT_EQ(Crypt(QStringLiteral("D"), QString(), kChave), QString());
    // The mode letter is case-sensitive; an unknown one gives empty text and no exception.
    EXPECT_EQ(Crypt(QStringLiteral("c"), QStringLiteral("x"), kChave), QString());
    EXPECT_THROW(Crypt(QStringLiteral("D"), QStringLiteral("1G00"), kChave), platform::EConvertError);
    // A start byte with no character after it is refused, as is an odd number of digits.
    EXPECT_THROW(Crypt(QStringLiteral("D"), QStringLiteral("10"), kChave), platform::EConvertError);
    EXPECT_THROW(Crypt(QStringLiteral("D"), QStringLiteral("10001"), kChave), platform::EConvertError);
    EXPECT_THROW(Crypt(QStringLiteral("C"), QStringLiteral("x"), QString()), platform::Exception);
    // Two scramblings with the system's generator differ (almost always) and both restore.
    QStringList vistos;
    for (int i = 0; i < 8; ++i) {
        const QString c = Crypt(QStringLiteral("C"), QStringLiteral("segredo"), kChave);
        EXPECT_EQ(Crypt(QStringLiteral("D"), c, kChave), QStringLiteral("segredo"));
        vistos << c;
    }
    vistos.removeDuplicates();
    EXPECT_GT(vistos.size(), 1);
    // A character above 255 does not survive.
    const QString c = Crypt(QStringLiteral("C"), QStringLiteral("\u0141"), kChave, [] { return 3; });
    EXPECT_NE(Crypt(QStringLiteral("D"), c, kChave), QStringLiteral("\u0141"));
}
