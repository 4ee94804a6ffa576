/*
 * Checks the XML text helpers on short strings: recognising a UTF-8 declaration, adding and
 * removing declarations, converting between characters and UTF-8, turning entities into text and
 * back, and searching from a position. The longer tests walk a table of inputs and expected
 * results, and kDecl is the declaration the conversions are expected to write. Some helpers keep
 * UTF-8 in a QString with one character per byte, so expectations built with platform::fromWin1252
 * are in that form, while the others hold the real characters.
 */
#include "nfe/xml_helpers.h"
#include "platform/win1252.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace nfe;

namespace {
const QString kDecl = CUTF8DeclaracaoXML;
}

// Letter case and quote style do not matter, but position does: in the third case UTF-8 starts
// after 57 characters, and in the fourth utf-8 is within reach but is element text, not the
// declared encoding.
TEST(XmlHelpers, XmlEhUTF8OlhaOsPrimeiros50Caracteres) {
    struct Caso {
        QString texto;
        bool esperado;
    } casos[] = {
        {kDecl + "<NFe>", true},
        {"<?xml version='1.0' encoding='utf-8'?>", true},
        {"<?xml version=\"1.0\" standalone=\"yes\" other=\"x\" encoding=\"UTF-8\"?>", false},
        {"<a>utf-8</a><?xml encoding='x'?>", false},
        {"<NFe></NFe>", false},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(XmlEhUTF8(c.texto), c.esperado) << c.texto.toStdString();
}

TEST(XmlHelpers, ConverteXMLtoUTF8) {
    // The single character ç comes back as two, the bytes C3 and A7 each read as a Windows-1252
    // character.
    EXPECT_EQ(ConverteXMLtoUTF8(u"<NFe>ç</NFe>"_qs), kDecl + "<NFe>" + platform::fromWin1252("\xC3\xA7") + "</NFe>");
    EXPECT_EQ(ConverteXMLtoUTF8(kDecl + "<a/>"), kDecl + "<a/>");
    // the text's own declaration gives way to the UTF-8 one
    EXPECT_EQ(ConverteXMLtoUTF8(u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>ç</a>"_qs),
              kDecl + "<a>" + platform::fromWin1252("\xC3\xA7") + "</a>");
    EXPECT_EQ(ConverteXMLtoUTF8("<?xml version=\"1.0\"?><a/>"), kDecl + "<a/>");
    // The stylesheet instruction begins with the same letters as a declaration but has to stay in
    // the text.
    EXPECT_EQ(ConverteXMLtoUTF8("<?xml-stylesheet href=\"a\"?><a/>"), kDecl + "<?xml-stylesheet href=\"a\"?><a/>");
}

TEST(XmlHelpers, ConverteXMLtoUTF8BytesDeCadaTamanho) {
    // one, two, three and four bytes a character, and a lone surrogate
    const QString texto =
        QStringLiteral("<a>a\u00e7\u20ac") + QString::fromUcs4(U"\U0001F600") + QChar(0xD800) + QStringLiteral("</a>");
    // Qt's own encoder supplies the expected bytes, so the lone surrogate must come out just as
    // toUtf8 writes it.
    QByteArray esperado = kDecl.toLatin1() + texto.toUtf8();
    EXPECT_EQ(ConverteXMLtoUTF8Bytes(texto), esperado);
    EXPECT_EQ(ConverteXMLtoUTF8Bytes(QString()), kDecl.toLatin1());
}

TEST(XmlHelpers, Declaracao) {
    EXPECT_EQ(ObtemDeclaracaoXML("x<?xml a?>y<?b?>"), "<?xml a?>");
    EXPECT_EQ(ObtemDeclaracaoXML("<?xml a"), "");
    EXPECT_EQ(ObtemDeclaracaoXML("<a/>"), "");
    // The flag chooses between removing the first declaration and removing all of them.
    EXPECT_EQ(RemoverDeclaracaoXML("<?x?>a<?x?>b", false), "a<?x?>b");
    EXPECT_EQ(RemoverDeclaracaoXML("<?x?>a<?x?>b", true), "ab");
    EXPECT_EQ(RemoverDeclaracaoXML("ab", true), "ab");
    EXPECT_EQ(InserirDeclaracaoXMLSeNecessario("<a/>", "<?x?>"), "<?x?><a/>");
    // A declaration without its closing mark is not inserted, and in the next check a text that
    // already opens with an instruction keeps its own.
    EXPECT_EQ(InserirDeclaracaoXMLSeNecessario("<a/>", "<?x"), "<a/>");
    EXPECT_EQ(InserirDeclaracaoXMLSeNecessario("<?y?><a/>", "<?x?>"), "<?y?><a/>");
    EXPECT_EQ(InserirDeclaracaoXMLSeNecessario("<a/>"), kDecl + "<a/>");
}

TEST(XmlHelpers, ConverteXMLtoNativeString) {
    const QString utf8 =
        platform::fromWin1252(QByteArray(kDecl.toLatin1()) + "<a>\xC3\xA7\xE2\x82\xAC\xFF</a>" + kDecl.toLatin1());
    // FF is not valid UTF-8 and becomes U+FFFD. The second declaration, at the end, stays because
    // the leading one alone is dropped.
    EXPECT_EQ(ConverteXMLtoNativeString(utf8), u"<a>ç€\uFFFD</a>"_qs + kDecl);
    const QString iso = platform::fromWin1252("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE7</a>");
    EXPECT_EQ(ConverteXMLtoNativeString(iso), iso);
}

// The ampersand entity is decoded before lt, so an escaped lt ends as the sign itself, while a
// doubly escaped ampersand loses one level. Number 38 is decoded after the named entities, so the
// ampersand it yields can no longer form one.
TEST(XmlHelpers, ParseTextDecodificaNaOrdemDaTabela) {
    struct Caso {
        QByteArray texto;
        bool utf8;
        QString esperado;
    } casos[] = {
        {"&amp;lt;", false, "<"},
        {"&amp;amp;", false, "&amp;"},
        {"&amp;aacute;&lt;&amp;lt;", false, u"á<<"_qs},
        // decimal references are characters, after the named entities
        {"&#65;&#216;&#0231;&#8364;", false, u"AØç€"_qs},
        {"&amp;#216;&#38;lt;", false, u"Ø&lt;"_qs},
        // control characters, no character, no digits or no ";" stay as written
        {"&#10;&#13;&#0;&#55296;&#1114112;&#;&#65", false, "&#10;&#13;&#0;&#55296;&#1114112;&#;&#65"},
        {"&apos;&#39;&quot;&#45;", false, "''\"-"},
        {"a&ccedil;&atilde;o &Uuml;", false, u"ação Ü"_qs},
        {"\xE7", false, u"ç"_qs},
        {"\xC3\xA7&gt;", true, u"ç>"_qs},
        {"\xE7", true, u"\uFFFD"_qs},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ParseText(c.texto, true, c.utf8), c.esperado) << c.texto.toStdString();
    EXPECT_EQ(ParseText("a&b<c>\"d'\xE7", false), u"a&amp;b&lt;c&gt;&quot;d&#39;ç"_qs);
}

// CDATA content comes back undecoded, with the blanks around the section gone. A hex reference
// that cannot be read leaves its digits behind, and a missing semicolon is tolerated, but a
// capital X is not.
TEST(XmlHelpers, ReverterFiltroTextoXML) {
    struct Caso {
        QString texto;
        QString esperado;
    } casos[] = {
        {" <![CDATA[a&amp;b]]> ", "a&amp;b"},
        {"&#x41;&#x42;", "AB"},
        {"&#xZZ;", "ZZ"},
        {"&#x41", "A"},
        {"&#X41;", "&#X41;"},
        {"x&amp;y &lt;&gt;&quot;&#39;", "x&y <>\"'"},
        {"&#xE7;", u"ç"_qs},
        {"&#x4;", ""},
        // three or more hex digits name one character
        {"&#x00E7;&#x20AC;", u"ç€"_qs},
        {"&#x2603;", "?"},
        {"&#x041Z;", "041Z"},
        {"  a  ", "a"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ReverterFiltroTextoXML(c.texto), c.esperado) << c.texto.toStdString();
}

// Positions count from 1 and 0 means not found, which is also the answer for an empty search text.
TEST(XmlHelpers, RetornarPosEx) {
    EXPECT_EQ(RetornarPosEx("ab", "abab", 1), 1);
    EXPECT_EQ(RetornarPosEx("ab", "abab", 2), 3);
    EXPECT_EQ(RetornarPosEx("ab", "abab", 4), 0);
    EXPECT_EQ(RetornarPosEx("", "abab", 1), 0);
    EXPECT_EQ(RetornarPosEx("x", "abab", 1), 0);
}
