/*
 * Checks the small helpers the rest of the program builds on: code page conversion, fixed-point
 * money, rounding, text clean-up and check digits, ini files, the municipality table, a checked
 * list and day-number dates. The tests share no state and call the helpers directly with literal
 * inputs, so they can run in any order. Where one rule has many edges, a table of cases is looped
 * over and the failing case is named in the output. The ini test alone writes to disk, inside a
 * temporary directory that goes away with the test.
 */
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/municipios.h"
#include "platform/objectlist.h"
#include "platform/strings.h"
#include "platform/win1252.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(Win1252, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = fromWin1252(all);
    // Stops here on a wrong length, because the lookups below index the text up to 0x9D.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toWin1252(text), all);
    // Windows-1252 assigns no character to these five bytes. They come through as the control
    // character of the same number, which is what lets them be written back unchanged.
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(text.at(b).unicode(), b);
    // 0x80 to 0x9F is where Windows-1252 differs from Latin-1. A Latin-1 conversion would still
    // round-trip but fail on the euro sign and the en dash.
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(text.at(0x96), QChar(0x2013));
}

TEST(Win1252, PortugueseAndUnmappable) {
    EXPECT_EQ(toWin1252(QStringLiteral("ç–€")), QByteArray("\xE7\x96\x80"));
    EXPECT_EQ(toWin1252(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
    // The emoji is a surrogate pair, two UTF-16 units in a QString, so a conversion that went unit
    // by unit would give two question marks.
    EXPECT_EQ(toWin1252(QString::fromUtf8("\xF0\x9F\x98\x80")), QByteArray("?")); // one emoji, one '?'
    // The narrowed result is again a QString: what the code page holds stays, and U+0141, which it
    // lacks, becomes '?'.
    EXPECT_EQ(narrowToWin1252(QStringLiteral("ÁGUA\u0141")), QStringLiteral("ÁGUA?"));
}

// Well-formed UTF-8 sequences are their characters; every other byte is
// the Windows-1252 character of its own, counted; nothing is replaced.
TEST(Win1252, Utf8OrWin1252ByteByByte) {
    // win1252 counts the bytes read as Windows-1252 and first is the offset of the earliest one,
    // -1 when there is none. The offset is in bytes, not characters: in one_stray_byte the two
    // bytes of "ç" come before the stray one, so it is 3 and not 2.
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
        qsizetype win1252, first;
    };
    const Case cases[] = {
        {"ascii", "abc", u"abc"_qs, 0, -1},
        {"utf8", "P\xC3\xA3o \xE2\x80\x93 \xE2\x82\xAC", u"Pão – €"_qs, 0, -1},
        {"four_bytes", "a\xF0\x9F\x98\x80", QStringLiteral("a") + QString::fromUcs4(U"\U0001F600"), 0, -1},
        {"byte_order_mark_kept",
         "\xEF\xBB\xBF"
         "a",
         u"\uFEFFa"_qs, 0, -1},
        {"win1252",
         "P\xE3o de A\xE7\xFA"
         "car \x96 \x80\x81",
         u"Pão de Açúcar – €\u0081"_qs, 6, 1},
        {"one_stray_byte", "A\xC3\xA7\xE3o", u"Ação"_qs, 1, 3},
        {"lead_without_continuation",
         "\xC3"
         "A",
         u"ÃA"_qs, 1, 0},
        {"lone_continuation", "\x93x\x94", u"\u201Cx\u201D"_qs, 2, 0},
        {"overlong_two", "\xC0\xAF", u"À¯"_qs, 2, 0},
        {"overlong_three", "\xE0\x80\xAF", u"à€¯"_qs, 3, 0},
        {"overlong_four", "\xF0\x8F\xBF\xBF", u"ð\u008F¿¿"_qs, 4, 0},
        {"surrogate", "\xED\xA0\x80", u"í\u00A0€"_qs, 3, 0},
        {"above_10FFFF", "\xF4\x90\x80\x80", u"ô\u0090€€"_qs, 4, 0},
        {"cut_at_the_end", "a\xE2\x82", u"aâ\u201A"_qs, 2, 1},
        {"mark_after_a_stray_byte",
         "\xE9\xEF\xBB\xBF"
         "a",
         u"é\uFEFFa"_qs, 1, 0},
        {"long_ascii_around",
         "0123456789abcdefg\xE9"
         "0123456789abcdefgh\xC3\xA9"
         "0123456",
         u"0123456789abcdefgé0123456789abcdefghé0123456"_qs, 1, 17},
        {"utf8_after_stray_bytes", "\xE9\xC3\xA9\xE9", u"ééé"_qs, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects -7, so a call that left either output unset would fail.
        qsizetype win1252 = -7, first = -7;
        const QString text = fromUtf8OrWin1252(c.bytes, &win1252, &first);
        EXPECT_EQ(text, c.text);
        EXPECT_FALSE(text.contains(QChar(QChar::ReplacementCharacter)));
        EXPECT_EQ(win1252, c.win1252);
        EXPECT_EQ(first, c.first);
        // Both outputs may be left out, and the text is the same without them.
        EXPECT_EQ(fromUtf8OrWin1252(c.bytes), c.text);
    }
    EXPECT_EQ(fromUtf8OrWin1252(QByteArray()), QString());
}

TEST(Currency, ArithmeticAndRounding) {
    // The raw value counts ten-thousandths, so 2.675 is 26750.
    EXPECT_EQ(Currency(2.675).raw(), 26750);
    // 0.00005 is half a raw unit and goes to the even 0; 0.00015 is one and a half and goes to the
    // even 2.
    EXPECT_EQ(Currency::fromDouble(0.00005L).raw(), 0); // half to even
    EXPECT_EQ(Currency::fromDouble(0.00015L).raw(), 2);
    // The decimal comma is accepted, and digits past the fourth are rounded rather than cut:
    // 123456.7 units become 123457, with the sign kept.
    EXPECT_EQ(Currency::fromString(QStringLiteral("-12,34567")).raw(), -123457);
    // Raw 15000 times raw 30000 is 450000000, which has to be scaled down by 10000 to give 45000,
    // shown as 4.5000.
    EXPECT_EQ((Currency(1.5) * Currency(3)).toString(), QStringLiteral("4.5000"));
    EXPECT_EQ((Currency(10) / Currency(3)).toString(), QStringLiteral("3.3333"));
    EXPECT_EQ((Currency(0.1) + Currency(0.2)).toString(), QStringLiteral("0.3000"));
    EXPECT_THROW(Currency::fromString(QStringLiteral("abc")), EConvertError);
    // 1e16 would need a raw value of 1e20, beyond the 64-bit limit of about 9.22e18. The sum below
    // passes that limit by one unit; both must throw instead of wrapping.
    EXPECT_THROW(Currency::fromDouble(1e16L), EOverflow);
    EXPECT_THROW(Currency::fromRaw(INT64_MAX) + Currency::fromRaw(1), EOverflow);
}

TEST(RoundABNT, Cases) {
    // A tie goes to the even digit: 2.665 gives 2.66 and 2.675 gives 2.68, while 2.6651 is past
    // the tie and goes up. The double nearest 2.675 lies slightly below it, so rounding the binary
    // value as it stands would give 2.67; the tie has to be judged on the decimal value.
    struct Case {
        double in;
        int digits;
        double out;
    };
    const Case cases[] = {
        {2.675, 2, 2.68},   {2.665, 2, 2.66},          {2.6651, 2, 2.67}, {2.664, 2, 2.66},
        {-2.675, 2, -2.68}, {1.995, 2, 2.0},           {0.125, 2, 0.12},  {0.135, 2, 0.14},
        {10.0, 2, 10.0},    {123.456789, 4, 123.4568}, {0.5, 0, 0.0},     {1.5, 0, 2.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundABNT(c.in, c.digits), c.out) << c.in << " digits " << c.digits;
}

TEST(Strings, TrimOnlyControlAndBlank) {
    EXPECT_EQ(Trim(QStringLiteral("\t\r\n a b \x01")), QStringLiteral("a b"));
    // QString::trimmed would remove these too, so it cannot stand in for Trim.
    EXPECT_EQ(Trim(QStringLiteral("\u00A0x\u00A0")), QStringLiteral("\u00A0x\u00A0")); // no-break space stays
    EXPECT_EQ(OnlyNumber(QStringLiteral("12.3/4-5")), QStringLiteral("12345"));
}

TEST(Strings, CNPJAlfanumericoGuardaAlgarismosELetras) {
    const struct {
        const char* texto;
        const char* cnpj;
    } casos[] = {
        {"12.ABC.345/01DE-35", "12ABC34501DE35"},
        {" 12.abc.345/01de-35 ", "12ABC34501DE35"},
        {"11.222.333/0001-81", "11222333000181"},
        {"529.982.247-25", "52998224725"}, // a CPF keeps its digits
        {"12ÁBC", "12BC"},                 // only the letters A to Z
        {" - ", ""},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CNPJAlfanumerico(QString::fromUtf8(c.texto)), QString::fromLatin1(c.cnpj)) << c.texto;
}

TEST(Strings, DigitoModulo11DeAlgarismosELetras) {
    // Weights start at 2 on the rightmost character, rise to pesoMaximo and start again at 2. The
    // digit is 11 minus the remainder, or 0 for remainder 0. A letter counts as its character code
    // minus 48. The CPF cases need a maximum of 11, since with 9 their leftmost weights would
    // wrap. Empty text or a character outside 0-9 and A-Z gives -1.
    const struct {
        const char* texto;
        int pesoMaximo;
        int digito;
    } casos[] = {
        {"112223330001", 9, 8},  // 1·5+1·4+2·3+2·2+2·9+3·8+3·7+3·6+0+0+0+1·2 = 102, 102 mod 11 = 3: 8
        {"1122233300018", 9, 1}, // weights 6 to 2 over the 13: 120, 120 mod 11 = 10: 1
        {"12ABC34501DE", 9, 3},  // 'A' 17 ... 'E' 21: 459, 459 mod 11 = 8: 3
        {"12ABC34501DE3", 9, 5}, // 424, 424 mod 11 = 6: 5
        {"529982247", 11, 2},    // CPF, weights 10 to 2: 295, 295 mod 11 = 9: 2
        {"5299822472", 11, 5},   // weights 11 to 2: 347, 347 mod 11 = 6: 5
        {"0", 9, 0},             // remainder 0
        {"12abc", 9, -1},        // small letters are not a CNPJ's
        {"12.345", 9, -1},
        {"", 9, -1},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DigitoModulo11(QString::fromLatin1(c.texto), c.pesoMaximo), c.digito) << c.texto;
}

TEST(IniFile, RulesOfTheOriginal) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.ini"));
    {
        // The inner block closes the file, so its bytes are on disk before IniFile opens it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; comment\r\n[Web]\r\nServidor = c:\\quorix\\dados\\BANCO.FDB "
                "\r\nPorta=3050\r\n\r\n[Other]\r\nk=\xC7\r\n");
    }
    IniFile ini(path);
    // Section and key are found whatever their case, and the blanks around the value are dropped
    // on reading.
    EXPECT_EQ(ini.ReadString(QStringLiteral("web"), QStringLiteral("SERVIDOR"), QString()),
              QStringLiteral("c:\\quorix\\dados\\BANCO.FDB"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Web"), QStringLiteral("Porta"), 0), 3050);
    // The single byte 0xC7 is read as Windows-1252.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Other"), QStringLiteral("k"), QString()), QStringLiteral("Ç"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Nope"), QStringLiteral("k"), QStringLiteral("def")),
              QStringLiteral("def"));

    // The three writes take three paths: a key that exists, a new key in a section that exists,
    // and a new section.
    ini.WriteString(QStringLiteral("WEB"), QStringLiteral("porta"), QStringLiteral("3051"));
    ini.WriteString(QStringLiteral("Web"), QStringLiteral("Novo"), QStringLiteral("ã"));
    ini.WriteString(QStringLiteral("SISTEMA"), QStringLiteral("Banco"), QStringLiteral("x"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Read while ini is still alive, so each write must already have reached the file. The
    // existing key keeps its spelling "Porta", the new one goes before the blank line that ends
    // its section, and untouched lines keep even their trailing blank.
    EXPECT_EQ(f.readAll(), QByteArray("; comment\r\n[Web]\r\nServidor = c:\\quorix\\dados\\BANCO.FDB \r\nPorta=3051\r\n"
                                      "Novo=\xE3\r\n\r\n[Other]\r\nk=\xC7\r\n\r\n[SISTEMA]\r\nBanco=x\r\n"));
}

// The table of municipalities read whole from the resource: every line after
// the header, its first and last, names with accents and apostrophes.
TEST(MunicipiosIBGE, TabelaInteira) {
    const QHash<int, platform::TMunicipioIBGE>& m = platform::MunicipiosIBGE();
    EXPECT_EQ(m.size(), 5571);
    EXPECT_EQ(m.value(1100015).Nome, QStringLiteral("Alta Floresta D'Oeste"));
    EXPECT_EQ(m.value(1100015).UF, QStringLiteral("RO"));
    EXPECT_EQ(m.value(5300108).Nome, QStringLiteral("Brasília"));
    EXPECT_EQ(m.value(5300108).UF, QStringLiteral("DF"));
    // Key 0 would appear if a line without a readable code had been stored under a failed
    // conversion.
    EXPECT_FALSE(m.contains(0));
}

TEST(ObjectList, RangeCheckedIndex) {
    TObjectList<int> list;
    // An empty list has no valid index, not even 0; with one element, 0 is the only one.
    EXPECT_THROW(list.Items(0), EArgumentOutOfRange);
    *list.New() = 7;
    EXPECT_EQ(*list.Items(0), 7);
    EXPECT_THROW(list.Items(-1), EArgumentOutOfRange);
    EXPECT_THROW(list.Items(1), EArgumentOutOfRange);
}

TEST(DateTime, EpochAndFormat) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(2012, 7, 1), 41091.0);
    // The time of 13:05 tells the two readings of "mm" apart: taken as minutes, the result would
    // be 01052012.
    EXPECT_EQ(FormatDateTime(QStringLiteral("ddmmyyyy"), EncodeDateTime(2012, 7, 1, 13, 5, 0)),
              QStringLiteral("01072012"));
    EXPECT_EQ(QDateFromDateTime(EncodeDate(2024, 2, 29)), QDate(2024, 2, 29));
}
