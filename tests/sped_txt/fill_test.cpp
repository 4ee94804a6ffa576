/*
 * Tables of single calls to the fill methods of TTXTClass, followed by direct checks of the number
 * formatting functions. Each table row holds a lambda, the text it must return and the settings to
 * apply first; runTable gives every row a new object, so no setting carries over. For amounts the
 * point is rounding: the same value can give different digits depending on its type, on whether a
 * mask is in force and on the method called. The closing tests compare the formatting of
 * ten-thousandths with that of long doubles over thousands of counts.
 */
#include "sped/txt/numberformat.h"
#include "sped/txt/txtclass.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

using platform::Currency;
using platform::EncodeDate;
using platform::EncodeDateTime;
using sped::TTXTClass;

namespace {

// Rows are aggregates filled by position, so a row that needs only its own mask has to spell out
// trim and replace before it. A row that stops after expected gets the mask #0.00 and with it the
// mask path.
struct FillCase {
    const char* name;
    std::function<QString(TTXTClass&)> fill;
    QString expected;
    bool trim = false;
    bool replace = false;
    QString mascara = QStringLiteral("#0.00");
};

// Returns the object it was given, so that the set-up can sit inside the call of the row's lambda.
// A mask passed by the lambda itself takes the place of the one set here.
TTXTClass& configure(TTXTClass& t, const FillCase& c) {
    t.SetDelimitador(QStringLiteral("|"));
    t.SetTrimString(c.trim);
    t.SetReplaceDelimitador(c.replace);
    t.SetCurMascara(c.mascara);
    return t;
}

void runTable(const std::vector<FillCase>& cases) {
    for (const FillCase& c : cases) {
        TTXTClass t;
        EXPECT_EQ(c.fill(configure(t, c)), c.expected) << c.name;
    }
}

// An empty mask selects the plain path, where an amount is written as digits without a separator.
const QString noMask;

} // namespace

// A size pads on the left, with zeros unless told otherwise, and cuts on the right: 5 at size 2
// gives 05 and 123 gives 12. An empty value with nulo set ignores the size. That test looks at the
// value before trimming: three blanks at size 3 are not empty, so they are trimmed and then padded
// to 000.
TEST(LFillText, Table) {
    runTable({
        {"plain", [](TTXTClass& t) { return t.LFill("abc"); }, "|abc"},
        {"empty", [](TTXTClass& t) { return t.LFill(""); }, "|"},
        {"empty nulo", [](TTXTClass& t) { return t.LFill("", 3, true); }, "|"},
        {"empty sized", [](TTXTClass& t) { return t.LFill("", 3); }, "|000"},
        {"blanks nulo trimmed", [](TTXTClass& t) { return t.LFill("   ", 0, true); }, "|", true},
        {"blanks nulo trimmed sized", [](TTXTClass& t) { return t.LFill("   ", 3, true); }, "|000", true},
        {"pad", [](TTXTClass& t) { return t.LFill("5", 2); }, "|05"},
        {"cut", [](TTXTClass& t) { return t.LFill("123", 2); }, "|12"},
        {"pad with blank", [](TTXTClass& t) { return t.LFill("ab", 4, false, u' '); }, "|  ab"},
        {"trim on", [](TTXTClass& t) { return t.LFill(" x\t"); }, "|x", true},
        {"trim off", [](TTXTClass& t) { return t.LFill(" x "); }, "| x "},
        {"delimiter kept", [](TTXTClass& t) { return t.LFill("a|b"); }, "|a|b"},
        {"delimiter removed", [](TTXTClass& t) { return t.LFill("a|b|"); }, "|ab", false, true},
        {"accents", [](TTXTClass& t) { return t.LFill(QStringLiteral("Ação")); }, QStringLiteral("|Ação")},
    });
}

// With a mask, the amount is first taken to ten-thousandths and then rounded to the mask's places,
// a tie going to the even digit. The double 2.675 becomes 26750, an exact tie, and gives 2,68;
// 2.665 becomes 26650 and gives 2,66. Nothing beyond the fourth place survives the first step, so
// 1.23456789 with six places is 1,234600. Size and Decimal have no effect here.
TEST(LFillAmount, MaskPath) {
    runTable({
        {"1234.5", [](TTXTClass& t) { return t.LFill(1234.5); }, "|1234,50"},
        {"zero", [](TTXTClass& t) { return t.LFill(0.0); }, "|0,00"},
        {"zero nulo", [](TTXTClass& t) { return t.LFill(0.0, 0, 2, true); }, "|"},
        {"-0.125 half to even", [](TTXTClass& t) { return t.LFill(-0.125); }, "|-0,12"},
        {"2.675 double", [](TTXTClass& t) { return t.LFill(2.675); }, "|2,68"},
        {"2.665 double", [](TTXTClass& t) { return t.LFill(2.665); }, "|2,66"},
        {"0.135 half up to even", [](TTXTClass& t) { return t.LFill(0.135); }, "|0,14"},
        {"Decimal ignored", [](TTXTClass& t) { return t.LFill(1.5, 0, 6); }, "|1,50"},
        {"Size ignored", [](TTXTClass& t) { return t.LFill(1.5, 8, 2, false, u'0'); }, "|1,50"},
        {"negative rounding to zero has no sign", [](TTXTClass& t) { return t.LFill(-0.001); }, "|0,00"},
        {"negative", [](TTXTClass& t) { return t.LFill(-1234.567); }, "|-1234,57"},
        {"currency", [](TTXTClass& t) { return t.LFill(Currency::fromString("2.675")); }, "|2,68"},
        {"currency zero nulo", [](TTXTClass& t) { return t.LFill(Currency(), 0, 2, true); }, "|"},
        {"own mask, thousands", [](TTXTClass& t) { return t.LFill(1234567.891, 0, 2, false, u'0', "#,##0.00"); },
         "|1.234.567,89"},
        {"own mask, decimals beyond the fourth",
         [](TTXTClass& t) { return t.LFill(1.23456789, 0, 2, false, u'0', "0.000000"); }, "|1,234600"},
        {"own mask, three decimals", [](TTXTClass& t) { return t.LFill(0.0005, 0, 2, false, u'0', "#0.000"); },
         "|0,000"},
        {"own mask, no decimals", [](TTXTClass& t) { return t.LFill(2.5, 0, 2, false, u'0', "0"); }, "|2"},
        {"own mask, optional decimals", [](TTXTClass& t) { return t.LFill(2.5, 0, 2, false, u'0', "0.##"); }, "|2,5"},
        {"largest amount", [](TTXTClass& t) { return t.LFill(Currency::fromRaw(INT64_MAX)); }, "|922337203685477,58"},
    });
}

// Without a mask, or with "#", the value is rounded to Decimal places with a half going away from
// zero, and the separator is left out: 12.5 becomes 1250. At least one digit stands before the
// decimals, so 0.05 is 005, but with nulo set the leading zeros go and it is 5. The sign counts as
// a character, so -0.05 at size 5 is padded to 0-005. The 2.675 rows need a long double wider than
// double: only there do the two literals differ.
TEST(LFillAmount, PlainPath) {
    runTable({
        {"12.5", [](TTXTClass& t) { return t.LFill(12.5); }, "|1250", false, false, noMask},
        {"mask # is plain", [](TTXTClass& t) { return t.LFill(12.5, 0, 2, false, u'0', "#"); }, "|1250"},
        {"0.05", [](TTXTClass& t) { return t.LFill(0.05); }, "|005", false, false, noMask},
        {"0.05 nulo", [](TTXTClass& t) { return t.LFill(0.05, 0, 2, true); }, "|5", false, false, noMask},
        {"0.05 nulo sized", [](TTXTClass& t) { return t.LFill(0.05, 5, 2, true); }, "|00005", false, false, noMask},
        {"sized", [](TTXTClass& t) { return t.LFill(12.5, 6); }, "|001250", false, false, noMask},
        {"rounds to zero, nulo", [](TTXTClass& t) { return t.LFill(0.001, 0, 2, true); }, "|", false, false, noMask},
        // the double nearest 2.675 lies below it: 2.67499999999999982...
        {"2.675 double", [](TTXTClass& t) { return t.LFill(2.675); }, "|267", false, false, noMask},
        {"2.675 long double", [](TTXTClass& t) { return t.LFill(2.675L); }, "|268", false, false, noMask},
        {"2.675 currency", [](TTXTClass& t) { return t.LFill(Currency::fromString("2.675")); }, "|268", false, false,
         noMask},
        {"0.125 half away", [](TTXTClass& t) { return t.LFill(0.125); }, "|013", false, false, noMask},
        {"-0.125 half away", [](TTXTClass& t) { return t.LFill(-0.125); }, "|-013", false, false, noMask},
        {"decimal 0", [](TTXTClass& t) { return t.LFill(2.5, 0, 0); }, "|3", false, false, noMask},
        {"decimal 0 negative", [](TTXTClass& t) { return t.LFill(-2.5, 0, 0); }, "|-3", false, false, noMask},
        {"decimal 3", [](TTXTClass& t) { return t.LFill(1.5, 0, 3); }, "|1500", false, false, noMask},
        // 18 significant digits first: 1.00499999999999999995 becomes 1.00500000000000000
        {"18 digits", [](TTXTClass& t) { return t.LFill(1.00499999999999999995L); }, "|101", false, false, noMask},
        {"negative sized", [](TTXTClass& t) { return t.LFill(-0.05, 5); }, "|0-005", false, false, noMask},
        {"negative zero", [](TTXTClass& t) { return t.LFill(-0.001); }, "|000", false, false, noMask},
        {"integer argument is the integer fill", [](TTXTClass& t) { return t.LFill(12); }, "|12", false, false, noMask},
    });
}

// Under the mask the limit is that of ten-thousandths in 64 bits: 1e15 would be a count of 1e19,
// above the largest, about 9.22e18. On the plain path 1e17 with two decimals is also 1e19, and
// with nulo set the failure is a conversion error rather than an overflow, so callers have to
// expect both types.
TEST(LFillAmount, Errors) {
    TTXTClass t;
    t.SetCurMascara("#0.00");
    EXPECT_THROW(t.LFill(1e15), platform::EOverflow);
    t.SetCurMascara("");
    EXPECT_THROW(t.LFill(1e18), platform::EOverflow);
    EXPECT_THROW(t.LFill(1e17, 0, 2, true), platform::EConvertError);
}

// Integers are padded and cut as text: -5 at size 3 is 0-5, and a size too small keeps the leading
// digits instead of failing. The smallest 64-bit value is spelled as a subtraction because its
// magnitude does not fit a signed literal.
TEST(LFillInteger, Table) {
    runTable({
        {"ordinal", [](TTXTClass& t) { return t.LFill(1); }, "|1"},
        {"sized", [](TTXTClass& t) { return t.LFill(7, 3); }, "|007"},
        {"negative sized", [](TTXTClass& t) { return t.LFill(-5, 3); }, "|0-5"},
        {"zero", [](TTXTClass& t) { return t.LFill(0); }, "|0"},
        {"zero nulo", [](TTXTClass& t) { return t.LFill(0, 0, true); }, "|"},
        {"cut", [](TTXTClass& t) { return t.LFill(qint64(123456789012), 3); }, "|123"},
        {"int64", [](TTXTClass& t) { return t.LFill(std::int64_t(-9223372036854775807 - 1)); },
         "|-9223372036854775808"},
    });
}

// Day zero is 30 December 1899. LFillDate and a null QDate write an empty field for it, while
// passing false for nulo writes the day out. The mask given as second argument is what selects the
// date overload, even for the argument 0.0.
TEST(LFillDate, Table) {
    runTable({
        {"day month year", [](TTXTClass& t) { return t.LFillDate(EncodeDate(2012, 7, 1)); }, "|01072012"},
        {"time ignored", [](TTXTClass& t) { return t.LFill(EncodeDateTime(2012, 7, 1, 23, 59, 59), "ddmmyyyy"); },
         "|01072012"},
        {"own mask", [](TTXTClass& t) { return t.LFill(EncodeDate(2024, 12, 31), "yyyy-mm-dd"); }, "|2024-12-31"},
        {"zero nulo", [](TTXTClass& t) { return t.LFillDate(0); }, "|"},
        {"zero not nulo", [](TTXTClass& t) { return t.LFill(0.0, "ddmmyyyy", false); }, "|30121899"},
        {"QDate", [](TTXTClass& t) { return t.LFill(QDate(2012, 7, 1)); }, "|01072012"},
        {"null QDate", [](TTXTClass& t) { return t.LFill(QDate()); }, "|"},
    });
}

// DFill takes its places from the argument and ignores the mask. It rounds the double's exact
// value, so 2.675, which lies just below the half, gives 2,67 where the mask path gives 2,68. A
// Currency holds 2.675 exactly, a true half, and goes up to 2,68.
TEST(DFill, Table) {
    runTable({
        {"1.5 / 3", [](TTXTClass& t) { return t.DFill(1.5, 3); }, "|1,500"},
        {"zero", [](TTXTClass& t) { return t.DFill(0, 3); }, "|0,000"},
        {"zero nulo", [](TTXTClass& t) { return t.DFill(0, 3, true); }, "|"},
        {"no mask used", [](TTXTClass& t) { return t.DFill(2.5); }, "|2,50"},
        {"2.675 double", [](TTXTClass& t) { return t.DFill(2.675); }, "|2,67"},
        {"half away", [](TTXTClass& t) { return t.DFill(-0.125); }, "|-0,13"},
        {"no decimals", [](TTXTClass& t) { return t.DFill(1234567.5, 0); }, "|1234568"},
        {"six decimals, double below the half", [](TTXTClass& t) { return t.DFill(0.1234565, 6); }, "|0,123456"},
        {"currency", [](TTXTClass& t) { return t.DFill(Currency::fromString("2.675")); }, "|2,68"},
        {"not trimmed nor sized", [](TTXTClass& t) { return t.DFill(12345.678, 1); }, "|12345,7", true},
    });
}

// A value not set gives an empty field and a zero is written, a difference that the plain amount
// fills only make through nulo. The Currency 1.005 shows the two roundings side by side: VDFill
// takes the half away from zero to 1,01, VLFill goes through the mask to the even 1,00.
TEST(VariantFills, Table) {
    // A Currency is stored in the variant as its own type; the rows copy it into their lambdas.
    const QVariant cur = QVariant::fromValue(Currency::fromString("1.005"));
    runTable({
        {"VDFill unassigned", [](TTXTClass& t) { return t.VDFill(QVariant()); }, "|"},
        {"VDFill zero", [](TTXTClass& t) { return t.VDFill(QVariant(0)); }, "|0,00"},
        {"VDFill decimals", [](TTXTClass& t) { return t.VDFill(QVariant(1.5), 3); }, "|1,500"},
        {"VDFill text number", [](TTXTClass& t) { return t.VDFill(QVariant(QStringLiteral("2,5"))); }, "|2,50"},
        {"VDFill currency", [cur](TTXTClass& t) { return t.VDFill(cur); }, "|1,01"},
        {"VDFill optional unset", [](TTXTClass& t) { return t.VDFill(std::optional<double>()); }, "|"},
        {"VDFill optional", [](TTXTClass& t) { return t.VDFill(std::optional<double>(0.0)); }, "|0,00"},
        {"VLFill unassigned", [](TTXTClass& t) { return t.VLFill(QVariant()); }, "|"},
        {"VLFill zero written", [](TTXTClass& t) { return t.VLFill(QVariant(0)); }, "|0,00"},
        {"VLFill mask", [](TTXTClass& t) { return t.VLFill(QVariant(1234.5)); }, "|1234,50"},
        {"VLFill plain", [](TTXTClass& t) { return t.VLFill(QVariant(12.5), 6); }, "|001250", false, false, noMask},
        {"VLFill int64", [](TTXTClass& t) { return t.VLFill(QVariant(qint64(3))); }, "|3,00"},
        {"VLFill currency", [cur](TTXTClass& t) { return t.VLFill(cur); }, "|1,00"},
        {"VLFill own mask", [](TTXTClass& t) { return t.VLFill(QVariant(0.5), 0, 2, u'0', "0.0000"); }, "|0,5000"},
        {"VLFill optional unset", [](TTXTClass& t) { return t.VLFill(std::optional<Currency>()); }, "|"},
        {"VLFill optional", [](TTXTClass& t) { return t.VLFill(std::optional<Currency>(Currency(0))); }, "|0,00"},
    });
}

// VLFill refuses text whatever it says, even 12. VDFill does convert text, 2,5 in the table above,
// and so fails only on what is no number, with a different exception type.
TEST(VariantFills, Errors) {
    TTXTClass t;
    try {
        t.VLFill(QVariant(QStringLiteral("12")));
        FAIL() << "no exception";
    } catch (const sped::ETXTClassErro& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parâmetro \"Value\" não possui um valor numérico."));
    }
    EXPECT_THROW(t.VDFill(QVariant(QStringLiteral("abc"))), platform::EConvertError);
}

TEST(RFill, Table) {
    runTable({
        {"pad", [](TTXTClass& t) { return t.RFill("ab", 4); }, "|ab  "},
        {"cut", [](TTXTClass& t) { return t.RFill("abcdef", 3); }, "|abc"},
        {"question mark", [](TTXTClass& t) { return t.RFill("a b", 5, u'?'); }, "|a?b??"},
        {"trimmed", [](TTXTClass& t) { return t.RFill(" a ", 2, u'x'); }, "|ax", true},
    });
}

// A count of ten-thousandths is written as its value as a long double is:
// cases computed by hand, then every count of a spread of magnitudes (and the
// halves and their neighbours at each place) against the long double's text.
TEST(FormatTenThousandthsPlain, AsTheLongDouble) {
    // raw counts ten-thousandths: 26750 is 2.675 and goes up to 2,68, and 99995 is 9.9995, whose
    // carry runs through to 10,00. A negative count that rounds to zero loses its sign, as -49
    // does. Places beyond the fourth are filled with zeros, and a negative number of places counts
    // as none.
    const struct {
        std::int64_t raw;
        int decimals;
        const char* expected;
    } casos[] = {{26750, 2, "2,68"},  {-1250, 2, "-0,13"},   {-49, 2, "0,00"}, {5, 3, "0,001"},
                 {4, 3, "0,000"},     {0, 0, "0"},           {-5000, 0, "-1"}, {123456789, 6, "12345,678900"},
                 {99995, 2, "10,00"}, {-99994, 3, "-9,999"}, {10000, -1, "1"}, {7, 4, "0,0007"}};
    for (const auto& c : casos)
        EXPECT_EQ(sped::FormatTenThousandthsPlain(c.raw, c.decimals), QString::fromLatin1(c.expected))
            << c.raw << " " << c.decimals;
    std::vector<std::int64_t> contagens;
    std::int64_t passo = 1;
    for (int casa = 0; casa <= 18; ++casa) {
        // For each power of ten: the power, five times it, and its largest multiple within
        // seventeen nines. With passo at 100 these are 100, 500 and 99999999999999900. For the two
        // highest powers the third base is zero, which still adds the counts around zero.
        const std::int64_t bases[] = {passo, 5 * passo, std::int64_t{99999999999999999} / passo * passo};
        // The half of each base lands on a rounding tie at some place, and the neighbours lie just
        // below and above it, where a wrong rule shows first. Each count is also taken with its
        // sign reversed.
        for (const std::int64_t base : bases)
            for (const std::int64_t v : {base - 1, base, base + 1, base / 2 - 1, base / 2, base / 2 + 1})
                contagens.insert(contagens.end(), {v, -v});
        // After 10^18 the next power would not fit 64 bits, so the step stops there.
        if (casa < 18)
            passo *= 10;
    }
    std::uint64_t x = 88172645463325252ULL; // a fixed sequence of counts up to 2^63
    for (int i = 0; i < 4000; ++i) {
        // The state has to start nonzero, because these shifts and exclusive ors would keep a zero
        // at zero for good.
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        // The shift runs from 1 to 63, so the count always fits a signed 64-bit integer and its
        // size sweeps from 63 bits down to one. Odd turns are negative.
        contagens.push_back(static_cast<std::int64_t>(x >> (1 + i % 63)) * (i % 2 ? -1 : 1));
    }
    contagens.push_back(INT64_MAX);
    // The negative end stops one short of the minimum, whose magnitude has no signed 64-bit form.
    contagens.push_back(INT64_MIN + 1);
    // The reference divides in long double, which rounds to 18 significant digits first. The
    // largest counts have 19, so the integer version has to make the same first rounding to agree.
    // An ASSERT stops at the first difference instead of printing thousands.
    for (const std::int64_t raw : contagens)
        for (int d = -1; d <= 8; ++d)
            ASSERT_EQ(sped::FormatTenThousandthsPlain(raw, d),
                      sped::FormatDecimalPlain(static_cast<long double>(raw) / 10000.0L, d))
                << raw << " " << d;
}

// Amounts are written from their exact binary values: the 18 significant
// digits round a tie to the even digit, the decimals then round a half away
// from zero; ten-thousandths round a tie to the even count.
TEST(FormatDecimalPlain, ExactBinaryValue) {
    // The first three rows tie at the eighteenth digit: ...000.5 goes down to the even ...000 and
    // ...001.5 up to ...002. Smaller values are already exact there, so 0.5 and 2.5 meet only the
    // second rounding and go away from zero to 1 and 3. Literals without the L suffix are doubles
    // widened unchanged, so they keep the double's error: 9.999999999999998 shows 82 as its last
    // digits at sixteen places.
    const struct {
        long double value;
        int decimals;
        const char* expected;
    } casos[] = {{100000000000000000.5L, 0, "100000000000000000"},
                 {100000000000000001.5L, 0, "100000000000000002"},
                 {-100000000000000001.5L, 0, "-100000000000000002"},
                 {0.5L, 0, "1"},
                 {2.5L, 0, "3"},
                 {-0.5L, 0, "-1"},
                 {-0.0L, 2, "0,00"},
                 {0.03125L, 4, "0,0313"},
                 {9.999999999999998, 2, "10,00"},
                 {9.999999999999998, 15, "9,999999999999998"},
                 {9.999999999999998, 16, "9,9999999999999982"},
                 {1e-5, 5, "0,00001"},
                 {1.0L / 3.0L, 17, "0,33333333333333333"}};
    for (const auto& c : casos)
        EXPECT_EQ(sped::FormatDecimalPlain(c.value, c.decimals), QString::fromLatin1(c.expected))
            << c.expected << " " << c.decimals;
    // 0.03125 is 312.5 ten-thousandths and ties to 312, while 0.09375 is 937.5 and ties to 938.
    // The decimal literals 0.00005 and 0.00015 only look like ties: the first double lies just
    // above its half and the second just below, so both give 1, where exact ties would give 0 and
    // 2.
    const struct {
        long double value;
        std::int64_t raw;
    } decimos[] = {{0.03125L, 312}, {0.09375L, 938}, {-0.03125L, -312}, {0.00005, 1}, {0.00015, 1}, {-0.0L, 0}};
    for (const auto& c : decimos)
        EXPECT_EQ(sped::ToTenThousandths(c.value), c.raw) << c.raw;
}
