// Typed reading of XML nodes: one table of cases from the edge lists, run
// under a C and under a Brazilian process locale, plus the conversions and
// text operations around it.

#include "nfse/leitura_xml.h"
#include "platform/datetime.h"
#include "platform/win1252.h"
#include "support/testsupport.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>

using namespace nfse;
using platform::EncodeDate;
using platform::EncodeDateTime;
using T = TTipoCampo;

namespace {

// Reads small XML elements as typed values and compares them with a table of expected results,
// once under the C locale and once under a Brazilian one. The table's text is wrapped in a
// document and read by ObterConteudoTag, and the result is checked for both type and value. The
// locale is process-wide state, changed for the lifetime of a guard object, so the guard has to
// exist before the table runs. The remaining tests cover missing elements, invalid dates, implied
// decimals, attributes and operations on XML text.
struct Caso {
    const char* nome;
    const char* texto; // element content as written in the file (UTF-8)
    TTipoCampo tipo;
    // The variant's type is part of the expectation, so 0 and 0.0 aren't interchangeable in the
    // table.
    QVariant esperado;
};

// Gives a time as a fraction of a day: 14:30:15 is 52215 seconds, about 0.60434.
double hora(int h, int m, int s) {
    return (h * 3600 + m * 60 + s) / 86400.0;
}

// Integer rows drop characters that aren't digits, so "-12" expects 12 and "1.5" expects 15, and a
// number too large for an int expects 0. In decimals with both separators the last one marks the
// fraction, while a lone point is decimal: "1.000" is 1.
std::vector<Caso> casos() {
    const double dia = EncodeDate(2023, 5, 10);
    // Shared by the rows with -03:00, +05:30 and Z, since the zone is dropped and the clock time
    // kept.
    const double momento = EncodeDateTime(2023, 5, 10, 14, 30, 0);
    return {
        {"data-hora com zona", "2023-05-10T14:30:00-03:00", T::tcDatHor, momento},
        {"data-hora com zona positiva", "2023-05-10T14:30:00+05:30", T::tcDatHor, momento},
        {"data-hora Z com fracao", "2023-05-10T14:30:00.000Z", T::tcDatHor, momento},
        {"data-hora Z", "2023-05-10T14:30:00Z", T::tcDatHor, momento},
        {"data-hora com branco", "2023-05-10 14:30:00", T::tcDatHor, momento},
        {"data-hora sem segundos", "2023-05-10T14:30", T::tcDatHor, momento},
        {"so data", "2023-05-10", T::tcDat, dia},
        {"oito digitos", "20230510", T::tcDat, dia},
        {"ano-mes", "2023-05", T::tcDat, EncodeDate(2023, 5, 1)},
        {"seis digitos", "202305", T::tcDat, EncodeDate(2023, 5, 1)},
        {"ano zero", "0000-00-00", T::tcDatHor, 0.0},
        {"data com barras", "2023/05/10", T::tcDat, dia},
        {"vencimento", "10/05/2023", T::tcDatVcto, dia},
        {"vencimento ano curto", "10/05/23", T::tcDatVcto, dia},
        {"data americana", "05/10/2023", T::tcDatUSA, dia},
        {"mes por nome", "10-MAI-2023", T::tcDatVcto, dia},
        {"data em branco", "   ", T::tcDatHor, 0.0},
        {"decimal virgula", "150,00", T::tcDe2, 150.0},
        {"decimal ponto", "150.00", T::tcDe2, 150.0},
        {"decimal entre brancos", " 150 ", T::tcDe2, 150.0},
        {"milhar com ponto", "1.234,56", T::tcDe2, 1234.56},
        {"milhar com virgula", "1,234.56", T::tcDe4, 1234.56},
        {"um ponto so", "1.000", T::tcDe2, 1.0},
        {"dez e meio", "10,5", T::tcDe10, 10.5},
        {"letras", "abc", T::tcDe2, 0.0},
        {"negativo", "-2,5", T::tcDe2, -2.5},
        {"inteiro negativo", "-12", T::tcInt, 12},
        {"inteiro com ponto", "1.5", T::tcInt, 15},
        {"inteiro letras", "abc", T::tcInt, 0},
        {"inteiro grande demais", "99999999999", T::tcInt, 0},
        {"inteiro em branco", "  ", T::tcInt, 0},
        {"inteiro 64", "99999999999", T::tcInt64, qlonglong(99999999999LL)},
        {"booleano TRUE", "TRUE", T::tcBool, true},
        {"booleano true", "true", T::tcBool, true},
        {"booleano 1", "1", T::tcBool, false},
        {"booleano false", "false", T::tcBool, false},
        {"texto aparado", "  São Paulo  ", T::tcStr, u"São Paulo"_qs},
        {"texto especial", " a&amp;b ", T::tcEsp, QStringLiteral("a&b")},
        {"texto original", "x", T::tcStrOrig, QString()},
        {"numero texto", "12", T::tcNumStr, QString()},
        {"hora", "14:30:15", T::tcHor, hora(14, 30, 15)},
        {"hora sem segundos", "14:30", T::tcHor, hora(14, 30, 0)},
        {"hora CFe", "143015", T::tcHorCFe, hora(14, 30, 15)},
    };
}

// The text goes into the markup as it is, so a case must already be escaped, as in a&amp;b. The
// value is returned by copy because the document ends with the call.
QVariant ler(const char* texto, TTipoCampo tipo) {
    TXmlDocument doc;
    // Turns the UTF-8 bytes into one character each, so the two bytes of "ã" arrive as two
    // characters. The table still expects "São Paulo", so they must be joined again after this
    // step.
    doc.LoadFromXml(platform::fromWin1252(QByteArray("<r><v>") + texto + "</v></r>"));
    return ObterConteudoTag(doc.Root()->Childrens()->FindAnyNs("v"), tipo);
}

void conferir() {
    for (const Caso& c : casos()) {
        const QVariant v = ler(c.texto, c.tipo);
        // QVariant can compare numbers of different types as equal, so the type needs a check of
        // its own.
        EXPECT_EQ(v.typeId(), c.esperado.typeId()) << c.nome;
        // Dates and times are sums of fractions and need a tolerance; 1e-9 of a day is under a
        // tenth of a millisecond. The other types must match exactly.
        if (c.esperado.typeId() == QMetaType::Double)
            EXPECT_NEAR(v.toDouble(), c.esperado.toDouble(), 1e-9) << c.nome;
        else
            EXPECT_EQ(v, c.esperado) << c.nome;
    }
}

// Holds a locale for one scope. Both the C library and Qt keep a global default, so both are
// switched and both are put back, or later tests would run under the wrong one.
class LocaleDoProcesso {
public:
    // The initialiser copies Qt's current default before the body replaces it.
    explicit LocaleDoProcesso(const char* nome) : anterior(QLocale()) {
        std::setlocale(LC_ALL, nome);
        // Qt gets the name without its encoding: "pt_BR.UTF-8" is cut to "pt_BR", while "C" has no
        // dot and stays whole.
        QLocale::setDefault(QLocale(QString::fromLatin1(nome).section('.', 0, 0)));
    }
    ~LocaleDoProcesso() {
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(anterior);
    }

private:
    QLocale anterior;
};

} // namespace

TEST(LeituraXml, CasosSobLocaleC) {
    LocaleDoProcesso l("C");
    conferir();
}

TEST(LeituraXml, CasosSobLocaleBrasileiro) {
    // This locale writes decimals with a comma, so a conversion that followed the process locale
    // would misread "150.00".
    LocaleDoProcesso l("pt_BR.UTF-8");
    conferir();
}

TEST(LeituraXml, ElementoAusenteDaOValorVazioDeCadaTipo) {
    // Walks the ordinals from 0 to tcDatUSA, so a kind declared after that one wouldn't be
    // covered.
    for (int k = 0; k <= static_cast<int>(T::tcDatUSA); ++k) {
        const auto tipo = static_cast<T>(k);
        const QVariant v = ObterConteudoTag(nullptr, tipo);
        switch (tipo) {
        case T::tcStr:
        case T::tcEsp:
        case T::tcStrOrig:
        case T::tcNumStr:
            EXPECT_EQ(v, QVariant(QString())) << k;
            break;
        case T::tcInt:
            EXPECT_EQ(v, QVariant(0)) << k;
            break;
        case T::tcInt64:
            EXPECT_EQ(v, QVariant(qlonglong(0))) << k;
            break;
        case T::tcBool:
            EXPECT_EQ(v, QVariant(false)) << k;
            break;
        // What remains are the decimal, date and time kinds, whose empty value is a double zero.
        default:
            EXPECT_EQ(v, QVariant(0.0)) << k;
        }
    }
}

TEST(LeituraXml, DataInvalidaLevantaComOTexto) {
    // A month 13, a text that is no date and an hour 25: the date and the time part are both
    // validated.
    for (const char* texto : {"2023-13-45", "abc", "2023-05-10T25:00:00"}) {
        try {
            ler(texto, T::tcDatHor);
            // Unlike FAIL, this doesn't leave the function, so the remaining texts are still
            // tried.
            ADD_FAILURE() << texto;
        } catch (const platform::EConvertError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(texto))) << e.message().toStdString();
        }
    }
    EXPECT_THROW(ler("25:00:00", T::tcHor), platform::EConvertError);
    EXPECT_THROW(ler("ab:00", T::tcHor), platform::EConvertError);
}

TEST(LeituraXml, InteiroComDecimaisImplicitos) {
    TXmlDocument doc;
    doc.LoadFromXml("<r><v>12345</v><w>5</w></r>");
    TXmlNode* v = doc.Root()->Childrens()->Items(0);
    TXmlNode* w = doc.Root()->Childrens()->Items(1);
    // With this flag the digits are a whole number with implied decimals, and the field kind says
    // how many: 12345 as tcDe2 is 123.45, and 5 as tcDe3 is 0.005.
    v->SetFloatIsIntString(true);
    w->SetFloatIsIntString(true);
    EXPECT_DOUBLE_EQ(ObterConteudoTag(v, T::tcDe2).toDouble(), 123.45);
    EXPECT_DOUBLE_EQ(ObterConteudoTag(w, T::tcDe3).toDouble(), 0.005);
    EXPECT_DOUBLE_EQ(StringDecimalToFloat("12345", 2), 123.45);
    // A letter throws here, whereas the plain decimal read of "abc" gives 0.
    EXPECT_THROW(StringDecimalToFloat("12a45", 2), platform::EConvertError);
}

TEST(LeituraXml, Atributo) {
    TXmlDocument doc;
    doc.LoadFromXml("<r Id=\" 42 \"/>");
    EXPECT_EQ(ObterConteudoTag(doc.Root()->Attributes()->Items(QStringLiteral("Id"))), "42");
    // An unknown attribute name can be passed straight on and reads as empty text.
    EXPECT_EQ(ObterConteudoTag(doc.Root()->Attributes()->Items(QStringLiteral("x"))), "");
}

TEST(LeituraXml, ConversoesDeDataENumero) {
    EXPECT_EQ(StringToDateTime("0"), 0.0);
    EXPECT_EQ(StringToDateTime(""), 0.0);
    EXPECT_NEAR(StringToDateTime("14:30:00", "hh:mm:ss"), hora(14, 30, 0), 1e-9);
    // The mask separates MM for the month from mm for the minutes, while day and year letters are
    // accepted in either case.
    EXPECT_NEAR(StringToDateTime("10-05-2023 08:00", "DD-MM-YYYY hh:mm"), EncodeDateTime(2023, 5, 10, 8, 0, 0), 1e-9);
    EXPECT_NEAR(EncodeDataHora("10-05-2023", "DD-MM-YYYY"), EncodeDate(2023, 5, 10), 1e-9);
    EXPECT_NEAR(EncodeDataHora("2023-05-10", "yyyy-MM-dd"), EncodeDate(2023, 5, 10), 1e-9);
    // The default is returned for empty text as well as for text that is no number.
    EXPECT_EQ(StringToFloatDef("", 7), 7.0);
    EXPECT_EQ(StringToFloatDef("x", -1), -1.0);
    EXPECT_EQ(StringToFloatDef("1234.56", 0), 1234.56);
    EXPECT_EQ(NormatizarBoolean("TrUe"), "True");
    // Only the word true, in whatever case, counts as true; "1" doesn't, as in the table above.
    EXPECT_EQ(NormatizarBoolean("1"), "False");
    EXPECT_EQ(TipoAmbienteToStr(TTipoAmbiente::taProducao), "1");
    EXPECT_EQ(TipoAmbienteToStr(TTipoAmbiente::taHomologacao), "2");
}

// Blanks, line breaks and byte-order marks before the first markup go, in
// any order; what follows stays as it is.
TEST(LeituraXml, SemPreambulo) {
    const QString marca = u"\u00EF\u00BB\u00BF"_qs; // the mark's bytes widened one character each
    EXPECT_EQ(SemPreambulo(u" \t\r\n<?xml version=\"1.0\"?><a> </a>\n"_qs), u"<?xml version=\"1.0\"?><a> </a>\n"_qs);
    EXPECT_EQ(SemPreambulo(marca + u"<a/>"_qs), u"<a/>"_qs);
    // Both forms of the mark occur here, three characters and the single U+FEFF, with line breaks
    // in between, so one pass in a fixed order wouldn't be enough.
    EXPECT_EQ(SemPreambulo(u"\r\n"_qs + marca + u"\n\uFEFF<a/>"_qs), u"<a/>"_qs);
    EXPECT_EQ(SemPreambulo(u"<a/>  "_qs), u"<a/>  "_qs);
    // The first character of the mark alone isn't a mark and must stay.
    EXPECT_EQ(SemPreambulo(u"\u00EF<a/>"_qs), u"\u00EF<a/>"_qs);
    EXPECT_EQ(SemPreambulo(u" \r\n"_qs), QString());
}

TEST(LeituraXml, OperacoesDeTextoXml) {
    // Prefixes leave the opening and closing tags, but the xmlns:ns2 declaration stays.
    EXPECT_EQ(RemoverPrefixosDesnecessarios("<ns2:a xmlns:ns2=\"u\"><tc:b>1</tc:b></ns2:a>"),
              "<a xmlns:ns2=\"u\"><b>1</b></a>");
    EXPECT_EQ(RemoverPrefixos("", {"x:"}), "");
    // Only the listed prefixes are removed, so x: is kept.
    EXPECT_EQ(RemoverPrefixos("<x:a/><y:b></y:b>", {"y:"}), "<x:a/><b></b>");
    // Line breaks, tabs and the escaped remnants vanish, while both spellings of br become a
    // semicolon.
    EXPECT_EQ(RemoverCaracteresDesnecessarios("a\r\n\tb<br>c<br >d&#xD;&amp;lt;e"), "ab;c;de");
    // Blanks around the tags and around the content go, but one line feed per line break remains.
    EXPECT_EQ(RemoverIdentacao("<a>  \r\n  <b> 1 </b>\r\n</a>"), "<a>\n<b>1</b>\n</a>");
    EXPECT_EQ(XmlToStr("<a>"), "&lt;a&gt;");
    EXPECT_EQ(StrToXml("&lt;a x=&quot;1&quot;&gt;"), "<a x=\"1\">");
    EXPECT_EQ(IncluirCDATA("x"), "<![CDATA[x]]>");
    EXPECT_EQ(RemoverCDATA("<![CDATA[x]]>y<![CDATA[z]]>"), "xyz");
    // Accents are dropped, runs of blanks shrink to one and the ends are trimmed. In "&gt;;fim"
    // the first semicolon closes the entity and the second stands for the CR LF pair, which counts
    // as one break.
    EXPECT_EQ(FiltrarTextoXML(true, u"  Ação  & \"x\"  'y' <z>\r\nfim  "_qs),
              "Acao &amp; &quot;x&quot; &#39;y&#39; &lt;z&gt;;fim");
    EXPECT_EQ(FiltrarTextoXML(false, u"é  a\nb"_qs, false, false), u"é  a\nb"_qs);
    // A lone CR and a lone LF are each replaced by the separator given last.
    EXPECT_EQ(FiltrarTextoXML(true, u"a\rb\nc"_qs, true, true, QStringLiteral("|")), "a|b|c");
}
