#pragma once

// Typed reading of NFS-e XML nodes: the text of an element or attribute as
// one field kind (text, integer, decimal, date, time, Boolean), the date and
// decimal conversions it relies on, and text-level operations on XML text.
// Conversions follow fixed patterns, never the process locale: the decimal
// point is the last "." or ",", a time zone is dropped and not converted.

#include "nfse/xml_documento.h"
#include "platform/datetime.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

namespace nfse {

enum class TTipoCampo : std::uint8_t {
    tcStr,
    tcInt,
    tcInt64,
    tcDat,
    tcDatHor,
    tcEsp,
    tcDe2,
    tcDe3,
    tcDe4,
    tcDe5,
    tcDe6,
    tcDe7,
    tcDe8,
    tcDe10,
    tcHor,
    tcDatCFe,
    tcHorCFe,
    tcDatVcto,
    tcDatHorCFe,
    tcBool,
    tcStrOrig,
    tcNumStr,
    tcDatUSA,
};

enum class TTipoAmbiente : std::uint8_t { taProducao, taHomologacao };
enum class TTagAssinatura : std::uint8_t { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };

// "1" and "2"; any other value the empty text.
QString TipoAmbienteToStr(TTipoAmbiente t);

// The content of an element (or none) as the kind: QString for the text
// kinds, int for tcInt, qlonglong for tcInt64, double for decimals and for
// dates and times (platform::TDateTime), bool for tcBool. An absent element
// reads like an empty one. A date or time that does not convert raises
// platform::EConvertError; numbers never raise.
QVariant ObterConteudoTag(const TXmlNode* ANode, TTipoCampo Tipo);
// The trimmed value of an attribute, empty when absent.
QString ObterConteudoTag(const TXmlAttribute* AAtt);

// "True" when the text lower-cased is "true", else "False".
QString NormatizarBoolean(const QString& aBool);

// Date or date-time text, normalised (month names, zone, fraction, short
// forms), then read with the pattern ("YYYY/MM/DD" when empty). A zero year
// gives 0.
platform::TDateTime EncodeDataHora(const QString& DataStr, const QString& FormatoData = {});
// The text read with a date pattern and an optional time pattern after a
// blank ("YYYY/MM/DD", "DD/MM/YYYY", "hh:mm:ss" ...); "0" and "" give 0; a
// final "Z" or a "+hh:mm"/"-hh:mm" zone is dropped. Raises
// platform::EConvertError naming the text.
platform::TDateTime StringToDateTime(const QString& DateTimeString, const QString& Format = {});

// The last "." or "," is the decimal point, the others are dropped; what
// does not convert gives the default.
double StringToFloatDef(const QString& NumString, double DefaultValue);
// Digits with DecimalDigits implied decimals ("12345", 2 -> 123.45); raises
// platform::EConvertError on an invalid text.
double StringDecimalToFloat(const QString& AValue, int DecimalDigits);

// ---- XML text operations ------------------------------------------------------

// "ns1:" ... "ns5:", "tc:", "ii:", "p1:", "nfse:", which
// RemoverPrefixosDesnecessarios removes after "<" and "</".
const QStringList& PrefixosDesnecessarios();
QString RemoverPrefixosDesnecessarios(const QString& aXML);
QString RemoverPrefixos(const QString& aXML, const QStringList& APrefixo);
QString RemoverCaracteresDesnecessarios(const QString& aXML);
QString RemoverIdentacao(const QString& aXML);
// The text without the blanks, tabs, line breaks and UTF-8 byte-order marks
// before its first markup (a portal export may begin with a line break, which
// the parser refuses before the XML declaration). The mark is taken both as
// its three bytes widened one character each and as the character U+FEFF.
QString SemPreambulo(const QString& aXML);
// The same of a file's bytes, one character each: the blanks and the marks'
// three bytes before the first markup.
QByteArray SemPreambulo(const QByteArray& aXML);
QString XmlToStr(const QString& aXML);
QString StrToXml(const QString& aXML);
QString IncluirCDATA(const QString& aXML);
QString RemoverCDATA(const QString& aXML);
// A field text prepared for writing: accents removed, & < > " ' escaped,
// blanks collapsed, line breaks replaced, trimmed.
QString FiltrarTextoXML(bool RetirarEspacos, const QString& aTexto, bool RetirarAcentos = true,
                        bool SubstituirQuebrasLinha = true, const QString& QuebraLinha = QStringLiteral(";"));

} // namespace nfse
