#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/inifile.h"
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
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toWin1252(text), all);
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(text.at(b).unicode(), b);
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(text.at(0x96), QChar(0x2013));
}

TEST(Win1252, PortugueseAndUnmappable) {
    EXPECT_EQ(toWin1252(QStringLiteral("ç–€")), QByteArray("\xE7\x96\x80"));
    EXPECT_EQ(toWin1252(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
    EXPECT_EQ(toWin1252(QString::fromUtf8("\xF0\x9F\x98\x80")), QByteArray("?")); // one emoji, one '?'
    EXPECT_EQ(narrowToWin1252(QStringLiteral("ÁGUA\u0141")), QStringLiteral("ÁGUA?"));
}

TEST(Currency, ArithmeticAndRounding) {
    EXPECT_EQ(Currency(2.675).raw(), 26750);
    EXPECT_EQ(Currency::fromDouble(0.00005L).raw(), 0);   // half to even
    EXPECT_EQ(Currency::fromDouble(0.00015L).raw(), 2);
    EXPECT_EQ(Currency::fromString(QStringLiteral("-12,34567")).raw(), -123457);
    EXPECT_EQ((Currency(1.5) * Currency(3)).toString(), QStringLiteral("4.5000"));
    EXPECT_EQ((Currency(10) / Currency(3)).toString(), QStringLiteral("3.3333"));
    EXPECT_EQ((Currency(0.1) + Currency(0.2)).toString(), QStringLiteral("0.3000"));
    EXPECT_THROW(Currency::fromString(QStringLiteral("abc")), EConvertError);
    EXPECT_THROW(Currency::fromDouble(1e16L), EOverflow);
    EXPECT_THROW(Currency::fromRaw(INT64_MAX) + Currency::fromRaw(1), EOverflow);
}

TEST(RoundABNT, Cases) {
    struct Case { double in; int digits; double out; };
    const Case cases[] = {
        {2.675, 2, 2.68},  {2.665, 2, 2.66},   {2.6651, 2, 2.67}, {2.664, 2, 2.66},
        {-2.675, 2, -2.68}, {1.995, 2, 2.0},   {0.125, 2, 0.12},  {0.135, 2, 0.14},
        {10.0, 2, 10.0},   {123.456789, 4, 123.4568}, {0.5, 0, 0.0}, {1.5, 0, 2.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundABNT(c.in, c.digits), c.out) << c.in << " digits " << c.digits;
}

TEST(Strings, TrimOnlyControlAndBlank) {
    EXPECT_EQ(Trim(QStringLiteral("\t\r\n a b \x01")), QStringLiteral("a b"));
    EXPECT_EQ(Trim(QStringLiteral("\u00A0x\u00A0")), QStringLiteral("\u00A0x\u00A0")); // no-break space stays
    EXPECT_EQ(OnlyNumber(QStringLiteral("12.3/4-5")), QStringLiteral("12345"));
}

TEST(IniFile, RulesOfTheOriginal) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; comment\r\n[Web]\r\nServidor = c:\\quorix\\dados\\BANCO.FDB \r\nPorta=3050\r\n\r\n[Other]\r\nk=\xC7\r\n");
    }
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString(QStringLiteral("web"), QStringLiteral("SERVIDOR"), QString()),
              QStringLiteral("c:\\quorix\\dados\\BANCO.FDB"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Web"), QStringLiteral("Porta"), 0), 3050);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Other"), QStringLiteral("k"), QString()), QStringLiteral("Ç"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Nope"), QStringLiteral("k"), QStringLiteral("def")), QStringLiteral("def"));

    ini.WriteString(QStringLiteral("WEB"), QStringLiteral("porta"), QStringLiteral("3051"));
    ini.WriteString(QStringLiteral("Web"), QStringLiteral("Novo"), QStringLiteral("ã"));
    ini.WriteString(QStringLiteral("SISTEMA"), QStringLiteral("Banco"), QStringLiteral("x"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("; comment\r\n[Web]\r\nServidor = c:\\quorix\\dados\\BANCO.FDB \r\nPorta=3051\r\n"
                                      "Novo=\xE3\r\n\r\n[Other]\r\nk=\xC7\r\n\r\n[SISTEMA]\r\nBanco=x\r\n"));
}

TEST(ObjectList, RangeCheckedIndex) {
    TObjectList<int> list;
    EXPECT_THROW(list.Items(0), EArgumentOutOfRange);
    *list.New() = 7;
    EXPECT_EQ(*list.Items(0), 7);
    EXPECT_THROW(list.Items(-1), EArgumentOutOfRange);
    EXPECT_THROW(list.Items(1), EArgumentOutOfRange);
}

TEST(DateTime, EpochAndFormat) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(2012, 7, 1), 41091.0);
    EXPECT_EQ(FormatDateTime(QStringLiteral("ddmmyyyy"), EncodeDateTime(2012, 7, 1, 13, 5, 0)), QStringLiteral("01072012"));
    EXPECT_EQ(QDateFromDateTime(EncodeDate(2024, 2, 29)), QDate(2024, 2, 29));
}
