// Typed reading of XML nodes and the date, decimal and XML text conversions
// behind it. Dates are read field by field on fixed patterns into QDate and
// QTime; numbers through QString's C-locale conversion.

#include "nfse/leitura_xml.h"

#include "platform/errors.h"
#include "platform/strings.h"
#include "platform/textoxml.h"
#include "platform/win1252.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <charconv>
#include <cmath>

namespace nfse {

using platform::EConvertError;
using platform::TDateTime;
using platform::Trim;

namespace {

// The position of day, month and year in a date once it is split at its separators. Only the order
// comes from the caller's pattern; its separators and field widths are not compared with the text.
enum class Ordem { AnoMesDia, DiaMesAno, MesDiaAno };

// The order of the date fields: the first of Y, D or M in the pattern. A
// pattern without them reads day, month, year, the Brazilian form.
Ordem ordemDoPadrao(const QString& padrao) {
    for (QChar c : padrao) {
        const QChar u = c.toUpper();
        if (u == QLatin1Char('Y'))
            return Ordem::AnoMesDia;
        if (u == QLatin1Char('D'))
            return Ordem::DiaMesAno;
        if (u == QLatin1Char('M'))
            return Ordem::MesDiaAno;
    }
    return Ordem::DiaMesAno;
}

// Takes the whole text as the caller gave it, so the message shows more than the field that
// failed. It does not return, which lets callers end a branch on it without a value.
[[noreturn]] void dataInvalida(const QString& texto) {
    throw EConvertError(QStringLiteral("'%1' não é uma data e hora válida").arg(texto));
}

// Only ASCII 0 to 9 count, so a sign, a blank or a digit of another script is refused, and so is
// an empty text.
bool soDigitos(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// One field of a date or time; `texto` serves only for the message. A missing field arrives here
// as an empty string and raises.
int numero(const QString& s, const QString& texto) {
    if (!soDigitos(s))
        dataInvalida(texto);
    return s.toInt();
}

// Unlike numero, this accepts a sign, so "-5" passes here and it is the range check of horaDoDia
// that refuses it.
int inteiroEstrito(const QString& s) {
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um número inteiro válido").arg(s));
    return v;
}

// The time as a fraction of a day, to be added to the whole days of a date: 12:30:00 is 45000 /
// 86400, about 0.5208. Hour 24 and second 60 are refused.
TDateTime horaDoDia(int h, int m, int s, const QString& texto) {
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        dataInvalida(texto);
    return (h * 3600 + m * 60 + s) / 86400.0;
}

// "h:m" or "h:m:s".
TDateTime lerHora(const QString& hora, const QString& texto) {
    const QStringList p = hora.split(QLatin1Char(':'));
    // The parts must be counted before they are indexed. "10:30" has two and gets second 0, while
    // "10" alone raises.
    if (p.size() < 2 || p.size() > 3)
        dataInvalida(texto);
    const int h = numero(p[0], texto);
    const int m = numero(p[1], texto);
    const int s = p.size() == 3 ? numero(p[2], texto) : 0;
    return horaDoDia(h, m, s, texto);
}

// Reads three fields separated by ".", "/" or "-" in the given order. The order is not guessed:
// "15/03/2024" read as year, month, day makes 2024 the day and raises.
TDateTime lerData(const QString& data, Ordem ordem, const QString& texto) {
    static const QRegularExpression separadores(QStringLiteral("[./-]"));
    const QStringList p = data.split(separadores);
    if (p.size() != 3)
        dataInvalida(texto);
    int a = 0, m = 0, d = 0;
    switch (ordem) {
    case Ordem::AnoMesDia:
        a = numero(p[0], texto), m = numero(p[1], texto), d = numero(p[2], texto);
        break;
    case Ordem::DiaMesAno:
        d = numero(p[0], texto), m = numero(p[1], texto), a = numero(p[2], texto);
        break;
    case Ordem::MesDiaAno:
        m = numero(p[0], texto), d = numero(p[1], texto), a = numero(p[2], texto);
        break;
    }
    // The length of the year as written decides, not its value: "24" becomes 2024, but "0024"
    // stays the year 24.
    const QString ano = ordem == Ordem::AnoMesDia ? p[0] : p[2];
    if (ano.size() <= 2)
        a += 2000;
    const QDate dt(a, m, d);
    // QDate does the calendar check, so 31/02 or a month 13 raises here instead of rolling over to
    // another date.
    if (!dt.isValid())
        dataInvalida(texto);
    return platform::DateTimeFromQDate(dt);
}

// Pads on the left and never cuts: 3 in width 2 gives "03", and 2024 in width 2 would stay "2024".
QString zeros(int v, int largura) {
    return QStringLiteral("%1").arg(v, largura, 10, QLatin1Char('0'));
}

// Dates with "/" rewritten whole: year first as "YYYY/MM/DD" (day 1 when
// missing), otherwise as "DD/MM/YYYY" with 2000 added to a short year.
QString ajustarData(QString d, const QString& texto) {
    // Digits alone ("20240315") and dates with points pass through unchanged; EncodeDataHora and
    // lerData deal with them later.
    if (!d.contains(QLatin1Char('/')))
        return d;
    // Seven characters are taken as a month and year: "2024/03" becomes "2024/03/01" and "03/2024"
    // becomes "01/03/2024".
    if (d.size() == 7)
        d = d.indexOf(QLatin1Char('/')) == 4 ? d + QStringLiteral("/01") : QStringLiteral("01/") + d;
    const QStringList p = d.split(QLatin1Char('/'));
    // A first slash at index 4 means a four-digit year comes first. The test is repeated because
    // the line above may have put "01/" in front.
    if (d.indexOf(QLatin1Char('/')) == 4) {
        // value() gives an empty string for a part that is not there, and numero refuses it, so
        // "2024/" raises instead of indexing past the list.
        const int a = numero(p[0], texto);
        const int m = numero(p.value(1), texto);
        const int dia = p.size() > 2 && !p[2].isEmpty() ? numero(p[2], texto) : 1;
        return zeros(a, 4) + QLatin1Char('/') + zeros(m, 2) + QLatin1Char('/') + zeros(dia, 2);
    }
    const int dia = numero(p[0], texto);
    const int m = numero(p.value(1), texto);
    int a = numero(p.value(2), texto);
    // Here the value of the year decides, and it is then written with four digits, so lerData does
    // not add 2000 a second time: "15/03/24" leaves as "15/03/2024".
    if (a < 100)
        a += 2000;
    return zeros(dia, 2) + QLatin1Char('/') + zeros(m, 2) + QLatin1Char('/') + zeros(a, 4);
}

// Date part, a blank, time and zone: month names become numbers, "Z" and
// fractions of a second go, the date is rewritten whole.
QString parseDataHora(const QString& DataStr) {
    // Upper case first, because the month table, the "T" and the "Z" below are matched in upper
    // case only.
    QString s = Trim(DataStr.toUpper());
    if (s.isEmpty())
        return s;
    static const QRegularExpression letra(QStringLiteral("[A-Z]"));
    if (s.contains(letra)) {
        static const char* const meses[][2] = {
            {"JAN", "01"}, {"FEV", "02"}, {"MAR", "03"}, {"ABR", "04"}, {"MAI", "05"}, {"JUN", "06"}, {"JUL", "07"},
            {"AGO", "08"}, {"SET", "09"}, {"OUT", "10"}, {"NOV", "11"}, {"DEZ", "12"}, {"FEB", "02"}, {"APR", "04"},
            {"MAY", "05"}, {"AUG", "08"}, {"SEP", "09"}, {"OCT", "10"}, {"DEC", "12"},
        };
        // The months must go before "Z" is removed and "T" is searched for: "DEZ" would lose its
        // Z, and "15-OCT-2024" would be cut at its T. Portuguese and English names share the
        // table, so "15-MAR-2024" becomes "15-03-2024".
        for (const auto& m : meses)
            s.replace(QLatin1String(m[0]), QLatin1String(m[1]));
    }
    s.remove(QLatin1Char('Z'));
    qsizetype p = s.indexOf(QLatin1Char('T'));
    if (p < 0)
        p = s.indexOf(QLatin1Char(' '));
    QString data = p < 0 ? s : s.left(p);
    QString hora = p < 0 ? QString() : s.mid(p + 1);
    // The date keeps ten characters at most, the length of "YYYY/MM/DD". Dashes become slashes so
    // that ajustarData recognises it.
    data = data.left(10);
    data.replace(QLatin1Char('-'), QLatin1Char('/'));
    data = ajustarData(data, DataStr);
    // The zone is split off before the fraction is cut, as the cut drops what follows the point:
    // "10:30:00.123-03:00" becomes "10:30:00" plus "-03:00". StringToDateTime drops the zone
    // later.
    qsizetype z = hora.indexOf(QLatin1Char('-'));
    if (z < 0)
        z = hora.indexOf(QLatin1Char('+'));
    if (z < 0)
        z = hora.indexOf(QLatin1Char(' '));
    const QString zona = z < 0 ? QString() : hora.mid(z);
    if (z >= 0)
        hora = hora.left(z);
    const qsizetype fracao = hora.indexOf(QLatin1Char('.'));
    if (fracao >= 0)
        hora = hora.left(fracao);
    // A date without a time would end in a blank; trimming it matters because EncodeDataHora tells
    // the short forms apart by their exact length.
    return Trim(data + QLatin1Char(' ') + hora + zona);
}

// The digits of `s` from `de`, `n` of them, as a number; -1 when any is not
// a digit.
int digitos(const QString& s, qsizetype de, qsizetype n) {
    // The caller must have checked that `de + n` lies within the text. The runs asked for have at
    // most four digits, so the value cannot overflow.
    int v = 0;
    for (qsizetype i = de; i < de + n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// The form nearly every document writes, "YYYY-MM-DD" or
// "YYYY-MM-DDThh:mm:ss" with an optional fraction of a second and an
// optional "Z" or "+hh:mm"/"-hh:mm" zone, of a valid date and time and a
// year above zero, read field by field to what the whole normalisation and
// reading give it: the fraction and the zone are dropped. False for any
// other text, which takes the whole way.
bool dataHoraIso(const QString& s, TDateTime& r) {
    const qsizetype n = s.size();
    // The length is tested first, which makes the fixed positions up to 9 valid to read.
    if (n < 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-'))
        return false;
    const int a = digitos(s, 0, 4), m = digitos(s, 5, 2), d = digitos(s, 8, 2);
    // Year 0000 is left to the whole way, where EncodeDataHora turns a zeroed date into 0 instead
    // of an error.
    if (a <= 0 || m < 0 || d < 0)
        return false;
    const QDate data(a, m, d);
    if (!data.isValid())
        return false;
    if (n == 10) {
        r = platform::DateTimeFromQDate(data);
        return true;
    }
    // A time without seconds, such as "2024-03-15T10:30" with its 16 characters, is also left to
    // the whole way.
    if (n < 19 || s[10] != QLatin1Char('T') || s[13] != QLatin1Char(':') || s[16] != QLatin1Char(':'))
        return false;
    const int h = digitos(s, 11, 2), mi = digitos(s, 14, 2), se = digitos(s, 17, 2);
    // A time out of range returns false rather than raising, so that the error comes from the
    // whole way, with its usual message.
    if (h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 59)
        return false;
    // Position 19 is the first after the seconds. A fraction needs at least one digit after its
    // point, and `i` ends on the first character that follows it.
    qsizetype i = 19;
    if (i < n && s[i] == QLatin1Char('.')) {
        const qsizetype fracao = ++i;
        while (i < n && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'))
            ++i;
        if (i == fracao)
            return false;
    }
    const qsizetype resto = n - i;
    // The test for exactly six remaining characters comes first and protects the indexes after it.
    // The zone's digits are not checked for range, since its value is not used.
    const bool zona = resto == 6 && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')) &&
                      digitos(s, i + 1, 2) >= 0 && s[i + 3] == QLatin1Char(':') && digitos(s, i + 4, 2) >= 0;
    if (resto != 0 && !(resto == 1 && s[i] == QLatin1Char('Z')) && !zona)
        return false;
    // The time stays as written, with no shift to another zone: "2024-03-15T12:00:00.5-03:00"
    // gives that day plus 0.5. `r` is set only when the text is accepted.
    r = platform::DateTimeFromQDate(data) + horaDoDia(h, mi, se, s);
    return true;
}

// A decimal written "-ddd.ddd" (sign and fraction optional, no leading
// zero before another digit, at most 30 characters) converted without the
// text's clean-up: what QString's C-locale conversion gives it, as both
// round to the nearest double. False for any other text.
bool decimalSimples(const QString& s, double& r) {
    const qsizetype n = s.size();
    // Thirty characters fit in the 32 of `buf`; a longer text takes the slower conversion.
    if (n == 0 || n > 30)
        return false;
    char buf[32];
    qsizetype i = 0;
    if (s[0] == QLatin1Char('-'))
        buf[i++] = '-';
    const qsizetype inteiro = i;
    bool ponto = false;
    for (; i < n; ++i) {
        const char16_t c = s[i].unicode();
        // A point is accepted once, after a digit and before another character, so ".5", "5." and
        // "1.2.3" are refused here and left to the caller's clean-up.
        if (c == u'.' && !ponto && i > inteiro && i + 1 < n) {
            ponto = true;
        } else if (c < u'0' || c > u'9') {
            return false;
        }
        buf[i] = static_cast<char>(c);
    }
    // The first test catches a lone "-" before the unset character behind it is read. The second
    // refuses "007" but lets "0" and "0.5" through.
    if (i == inteiro || (buf[inteiro] == '0' && inteiro + 1 < n && buf[inteiro + 1] != '.'))
        return false;
    // from_chars ignores the locale and needs no terminator. Its end must be the end of the text,
    // or only a part was converted.
    const auto [fim, erro] = std::from_chars(buf, buf + n, r);
    // a negative zero takes the whole way too
    return erro == std::errc() && fim == buf + n && std::isfinite(r) && !(r == 0 && std::signbit(r));
}

// Qt's conversion accepts words such as "inf" and "nan"; they count as failures here, so no
// infinite or undefined amount reaches the callers.
double deTexto(const QString& t, bool& ok) {
    const double v = t.toDouble(&ok);
    if (ok && !std::isfinite(v))
        ok = false;
    return v;
}

} // namespace

QString TipoAmbienteToStr(TTipoAmbiente t) {
    switch (t) {
    case TTipoAmbiente::taProducao:
        return QStringLiteral("1");
    case TTipoAmbiente::taHomologacao:
        return QStringLiteral("2");
    }
    // Reached only by a value outside the two enumerators; it gives a null string.
    return {};
}

// Only "true", in any mix of case, gives "True"; "1" or an empty text gives "False".
// ObterConteudoTag compares with this exact spelling.
QString NormatizarBoolean(const QString& aBool) {
    return aBool.toLower() == QLatin1String("true") ? QStringLiteral("True") : QStringLiteral("False");
}

// Date and time are separated by a blank only; a "T" must already have been replaced, as
// parseDataHora does. An empty text or "0" means no date and gives 0, while other unreadable text
// raises.
TDateTime StringToDateTime(const QString& DateTimeString, const QString& Format) {
    QString t = Trim(DateTimeString);
    if (t.isEmpty() || t == QLatin1String("0"))
        return 0;
    const QString padraoData = Format.section(QLatin1Char(' '), 0, 0);
    const Ordem ordem = ordemDoPadrao(padraoData);
    if (t.endsWith(QLatin1Char('Z')))
        t.chop(1);
    // The colon is required, so the end of a plain date, "-03-15" in "2024-03-15", is not mistaken
    // for a zone.
    static const QRegularExpression zona(QStringLiteral("^[+-][0-9]{2}:[0-9]{2}$"));
    if (t.size() >= 6 && zona.match(t.right(6)).hasMatch())
        t.remove(t.right(6));
    t = Trim(t);
    const qsizetype branco = t.indexOf(QLatin1Char(' '));
    QString data = branco < 0 ? t : t.left(branco);
    QString hora = branco < 0 ? QString() : Trim(t.mid(branco + 1));
    static const QRegularExpression separadorData(QStringLiteral("[./-]"));
    // A single part with ":" and no date separator is a time alone. It yields just the fraction of
    // a day, so "12:00" gives 0.5.
    if (branco < 0 && data.contains(QLatin1Char(':')) && !data.contains(separadorData)) {
        hora = data;
        data.clear();
    }
    // Happens when the text was nothing but a zone mark, such as "Z" or "-03:00".
    if (data.isEmpty() && hora.isEmpty())
        dataInvalida(DateTimeString);
    const TDateTime d = data.isEmpty() ? 0 : lerData(data, ordem, DateTimeString);
    const TDateTime h = hora.isEmpty() ? 0 : lerHora(hora, DateTimeString);
    return d + h;
}

TDateTime EncodeDataHora(const QString& DataStr, const QString& FormatoData) {
    // The short way serves the year-first format only. With "DD/MM/YYYY" the whole way refuses
    // "2024-03-15", because 2024 is then read as the day, and that result must not change.
    if (TDateTime r = 0;
        (FormatoData.isEmpty() || FormatoData == QLatin1String("YYYY/MM/DD")) && dataHoraIso(DataStr, r))
        return r;
    try {
        QString s = parseDataHora(DataStr);
        if (s.isEmpty())
            return 0;
        // Compact dates are told by length: "202403" becomes "2024/03/01" and, below, "20240315"
        // becomes "2024/03/15".
        if (s.size() == 6 && soDigitos(s))
            s = s.left(4) + QLatin1Char('/') + s.mid(4, 2) + QStringLiteral("/01");
        else if (s.size() == 7)
            s = s.indexOf(QLatin1Char('/')) == 2 ? QStringLiteral("01/") + s : s + QStringLiteral("/01");
        else if (s.size() == 8 && soDigitos(s))
            s = s.left(4) + QLatin1Char('/') + s.mid(4, 2) + QLatin1Char('/') + s.mid(6, 2);
        // "0000-00-00" arrives here as "0000/00/00" and counts as no date. It must be caught
        // before StringToDateTime, where QDate would refuse it.
        if (s.contains(QLatin1String("0000/")) || s.contains(QLatin1String("/0000")))
            return 0;
        return StringToDateTime(s, FormatoData.isEmpty() ? QStringLiteral("YYYY/MM/DD") : FormatoData);
    } catch (const EConvertError&) {
        dataInvalida(DataStr); // the message names the text as it was read
    }
}

// Does not raise: empty or unreadable text gives DefaultValue. A single point or comma is the
// decimal mark, so "1.234" is a little over one, not a thousand.
double StringToFloatDef(const QString& NumString, double DefaultValue) {
    if (NumString.isEmpty())
        return DefaultValue;
    if (double r = 0; decimalSimples(NumString, r))
        return r;
    QString t = Trim(NumString);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Only the last mark survives as the decimal point: "1.234,56" becomes "1.234.56" and then
    // "1234.56".
    while (t.count(QLatin1Char('.')) > 1)
        t.remove(t.indexOf(QLatin1Char('.')), 1);
    bool ok = false;
    const double v = deTexto(t, ok);
    return ok ? v : DefaultValue;
}

// Reads digits whose last DecimalDigits are the fraction: "12345" with 2 gives 123.45. A text that
// already has a point gets a second one and raises, unlike StringToFloatDef, which falls back to a
// default.
double StringDecimalToFloat(const QString& AValue, int DecimalDigits) {
    QString t = AValue;
    // Padding keeps the insertion position from going negative: "5" with 2 becomes "05", then
    // ".05". An empty text becomes ".00" and reads as 0.
    if (t.size() < DecimalDigits)
        t = QString(DecimalDigits - t.size(), QLatin1Char('0')) + t;
    t.insert(t.size() - DecimalDigits, QLatin1Char('.'));
    bool ok = false;
    const double v = deTexto(t, ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um número válido").arg(AValue));
    return v;
}

// A null node is read like an empty one and gives the empty value of the type: an empty string, 0
// or false. The variant holds a double for decimals, dates and times.
QVariant ObterConteudoTag(const TXmlNode* ANode, TTipoCampo Tipo) {
    const QString t = ANode ? Trim(ANode->Content()) : QString();
    const bool inteiroComDecimais = ANode && ANode->FloatIsIntString();
    // The number of places counts only when the node is flagged as holding its decimals without a
    // point: "12345" as tcDe2 is then 123.45, otherwise 12345.
    auto decimal = [&](int casas) -> QVariant {
        if (inteiroComDecimais)
            return StringDecimalToFloat(t, casas);
        return StringToFloatDef(t, 0);
    };
    // The positions count from 1: 1, 4 and 7 fit "hh:mm:ss", and 1, 3 and 5 fit "hhmmss".
    auto hora = [&](int ph, int pm, int ps) -> QVariant {
        if (t.isEmpty())
            return 0.0;
        bool ok = false;
        // Missing or unreadable seconds become 0, so "10:30" is accepted; hours and minutes must
        // convert, or the reading raises.
        int s = t.mid(ps - 1, 2).toInt(&ok);
        if (!ok)
            s = 0;
        const int m = inteiroEstrito(t.mid(pm - 1, 2));
        const int h = inteiroEstrito(t.mid(ph - 1, 2));
        return horaDoDia(h, m, s, t);
    };
    auto data = [&](const QString& padrao) -> QVariant { return t.isEmpty() ? 0.0 : EncodeDataHora(t, padrao); };

    switch (Tipo) {
    case TTipoCampo::tcStr:
    case TTipoCampo::tcEsp:
        return t;
    case TTipoCampo::tcInt: {
        bool ok = false;
        // A number too large for int fails the conversion and gives 0, with no error; tcInt64
        // below has the wider range.
        const int v = platform::OnlyNumber(t).toInt(&ok);
        return ok ? v : 0;
    }
    case TTipoCampo::tcInt64: {
        bool ok = false;
        const qlonglong v = platform::OnlyNumber(t).toLongLong(&ok);
        return ok ? v : qlonglong(0);
    }
    case TTipoCampo::tcDe2:
        return decimal(2);
    case TTipoCampo::tcDe3:
        return decimal(3);
    case TTipoCampo::tcDe4:
        return decimal(4);
    case TTipoCampo::tcDe5:
        return decimal(5);
    case TTipoCampo::tcDe6:
        return decimal(6);
    case TTipoCampo::tcDe7:
        return decimal(7);
    case TTipoCampo::tcDe8:
        return decimal(8);
    case TTipoCampo::tcDe10:
        return decimal(10);
    case TTipoCampo::tcHor:
        return hora(1, 4, 7);
    case TTipoCampo::tcHorCFe:
        return hora(1, 3, 5);
    // These four share the year-first pattern, and a time in the text is kept for each of them,
    // including tcDat.
    case TTipoCampo::tcDat:
    case TTipoCampo::tcDatHor:
    case TTipoCampo::tcDatCFe:
    case TTipoCampo::tcDatHorCFe:
        return data(QStringLiteral("YYYY/MM/DD"));
    case TTipoCampo::tcDatVcto:
        return data(QStringLiteral("DD/MM/YYYY"));
    case TTipoCampo::tcDatUSA:
        return data(QStringLiteral("MM/DD/YYYY"));
    case TTipoCampo::tcBool:
        return !t.isEmpty() && NormatizarBoolean(t) == QLatin1String("True");
    case TTipoCampo::tcStrOrig:
    case TTipoCampo::tcNumStr:
        return QString();
    }
    // The switch has no default, so this is reached only by a value that none of the cases names.
    throw platform::Exception(
        QStringLiteral("Node <%1> com conteúdo inválido. %2").arg(ANode ? ANode->Name() : QString(), t));
}

QString ObterConteudoTag(const TXmlAttribute* AAtt) {
    return AAtt ? Trim(AAtt->Content()) : QString();
}

namespace {

// True when a prefix follows some "<" or "</" of the text: only then can the
// replacements below change it.
bool temPrefixo(const QString& aXML, const QStringList& APrefixo) {
    // A read-only pass that spares RemoverPrefixos the copy and the repeated searches when nothing
    // would change.
    const QStringView texto(aXML);
    // An empty prefix always matches. For the others the first character is compared before the
    // whole prefix, which rejects most tags cheaply.
    const auto comeca = [](QStringView t, const QString& p) {
        return p.isEmpty() || (!t.isEmpty() && t.front() == p.front() && t.startsWith(p));
    };
    for (qsizetype i = texto.indexOf(QLatin1Char('<')); i >= 0; i = texto.indexOf(QLatin1Char('<'), i + 1)) {
        const QStringView depois = texto.mid(i + 1);
        const bool barra = depois.startsWith(QLatin1Char('/'));
        for (const QString& p : APrefixo)
            if (comeca(depois, p) || (barra && comeca(depois.mid(1), p)))
                return true;
    }
    return false;
}

} // namespace

// Works on the text, not on parsed XML: "<ns2:Nome>" becomes "<Nome>" and its closing tag follows,
// but attributes and xmlns declarations stay. Each prefix must include its colon, or the colon
// would be left in the tag name.
QString RemoverPrefixos(const QString& aXML, const QStringList& APrefixo) {
    if (aXML.isEmpty())
        return {};
    if (!temPrefixo(aXML, APrefixo))
        return aXML;
    QString r = aXML;
    for (const QString& p : APrefixo) {
        r.replace(QLatin1Char('<') + p, QStringLiteral("<"));
        r.replace(QStringLiteral("</") + p, QStringLiteral("</"));
    }
    return r;
}

const QStringList& PrefixosDesnecessarios() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList prefixos = {QStringLiteral("ns1:"), QStringLiteral("ns2:"), QStringLiteral("ns3:"),
                                         QStringLiteral("ns4:"), QStringLiteral("ns5:"), QStringLiteral("tc:"),
                                         QStringLiteral("ii:"),  QStringLiteral("p1:"),  QStringLiteral("nfse:")};
    return prefixos;
}

QString RemoverPrefixosDesnecessarios(const QString& aXML) {
    return RemoverPrefixos(aXML, PrefixosDesnecessarios());
}

// Line breaks and tabs are deleted, not turned into blanks, so words separated only by a break are
// joined. An HTML break becomes ";" to keep its separation; only the two lower-case spellings
// below are recognised.
QString RemoverCaracteresDesnecessarios(const QString& aXML) {
    QString r = aXML;
    r.remove(QLatin1Char('\n'));
    r.remove(QLatin1Char('\r'));
    r.remove(QLatin1Char('\t'));
    r.replace(QLatin1String("<br >"), QLatin1String(";"));
    r.replace(QLatin1String("<br>"), QLatin1String(";"));
    for (const char* s : {"&#xD;", "&#xd;", "&#13;", "&amp;lt;", "&amp;gt;"})
        r.remove(QLatin1String(s));
    return r;
}

QString SemPreambulo(const QString& aXML) {
    // The UTF-8 byte order mark when each of its three bytes was decoded as a character of its
    // own; U+FEFF in the loop is the same mark decoded properly.
    static const QString kMarcaEmBytes = QStringLiteral("\u00EF\u00BB\u00BF");
    qsizetype i = 0;
    // Blanks and marks may come in any order and number, so the loop goes on until neither is
    // found.
    for (;;) {
        if (i < aXML.size() &&
            (aXML.at(i) == QLatin1Char(' ') || aXML.at(i) == QLatin1Char('\t') || aXML.at(i) == QLatin1Char('\r') ||
             aXML.at(i) == QLatin1Char('\n') || aXML.at(i) == QChar(0xFEFF)))
            ++i;
        else if (QStringView(aXML).mid(i).startsWith(kMarcaEmBytes))
            i += kMarcaEmBytes.size();
        else
            break;
    }
    return i == 0 ? aXML : aXML.mid(i);
}

QByteArray SemPreambulo(const QByteArray& aXML) {
    qsizetype i = 0;
    for (;;) {
        if (i < aXML.size() && (aXML.at(i) == ' ' || aXML.at(i) == '\t' || aXML.at(i) == '\r' || aXML.at(i) == '\n'))
            ++i;
        else if (QByteArrayView(aXML).sliced(i).startsWith("\xEF\xBB\xBF"))
            i += 3;
        else
            break;
    }
    return i == 0 ? aXML : aXML.mid(i);
}

QString RemoverIdentacao(const QString& aXML) {
    QString r = aXML;
    QString anterior;
    // One pass takes a single blank from each run, so "   <a>" needs three passes and a fourth
    // that finds nothing to change. Line feeds and tabs stay, while blanks at the edges of an
    // element's text go too: "<x> a </x>" becomes "<x>a</x>".
    do {
        anterior = r;
        r.replace(QLatin1String(" <"), QLatin1String("<"));
        r.replace(QLatin1String("\r<"), QLatin1String("<"));
        r.replace(QLatin1String("> "), QLatin1String(">"));
        r.replace(QLatin1String(">\r"), QLatin1String(">"));
        r.remove(QLatin1Char('\r'));
    } while (r != anterior);
    return r;
}

// Escapes the angle brackets only. "&" stays as it is, so entities already in the text are not
// escaped twice.
QString XmlToStr(const QString& aXML) {
    QString r = aXML;
    r.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    r.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return r;
}

// Undoes XmlToStr and also restores quotes. "&amp;" is left alone, so "&amp;lt;" does not turn
// into markup.
QString StrToXml(const QString& aXML) {
    QString r = aXML;
    r.replace(QLatin1String("&lt;"), QLatin1String("<"));
    r.replace(QLatin1String("&gt;"), QLatin1String(">"));
    r.replace(QLatin1String("&quot;"), QLatin1String("\""));
    return r;
}

QString IncluirCDATA(const QString& aXML) {
    return QStringLiteral("<![CDATA[") + aXML + QStringLiteral("]]>");
}

// Removes the markers wherever they occur and leaves the content unescaped, so a "<" that was
// plain text inside the section then reads as markup.
QString RemoverCDATA(const QString& aXML) {
    QString r = aXML;
    r.remove(QLatin1String("<![CDATA["));
    r.remove(QLatin1String("]]>"));
    return r;
}

QString FiltrarTextoXML(bool RetirarEspacos, const QString& aTexto, bool RetirarAcentos, bool SubstituirQuebrasLinha,
                        const QString& QuebraLinha) {
    QString r = RetirarAcentos ? platform::TiraAcentos(aTexto) : aTexto;
    r = platform::ParseText(platform::toWin1252(r), false);
    // Each pass halves a run of blanks, roughly, so it repeats until no pair is left. Tabs and
    // line breaks are not collapsed.
    if (RetirarEspacos)
        while (r.contains(QLatin1String("  ")))
            r.replace(QLatin1String("  "), QLatin1String(" "));
    // The pair "\r\n" goes first, or one Windows line break would yield QuebraLinha twice. A text
    // that Trim empties is skipped, so it does not come back as mere separators.
    if (SubstituirQuebrasLinha && !Trim(r).isEmpty()) {
        r.replace(QLatin1String("\r\n"), QuebraLinha);
        r.replace(QLatin1Char('\r'), QuebraLinha);
        r.replace(QLatin1Char('\n'), QuebraLinha);
    }
    return Trim(r);
}

} // namespace nfse
