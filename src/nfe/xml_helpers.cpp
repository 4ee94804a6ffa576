#include "nfe/xml_helpers.h"

#include "platform/strings.h"
#include "platform/win1252.h"

#include <array>

namespace nfe {

namespace {

struct Entidade {
    const char16_t* codigo;
    const char16_t* texto;
};

// Replaced one after the other over the whole text; "&amp;" comes first, so
// "&amp;lt;" ends as "<".
constexpr std::array<Entidade, 33> kEntidades = {{
    {u"&amp;", u"&"},    {u"&lt;", u"<"},     {u"&gt;", u">"},     {u"&quot;", u"\""},  {u"&#39;", u"'"},
    {u"&#45;", u"-"},    {u"&aacute;", u"á"}, {u"&Aacute;", u"Á"}, {u"&acirc;", u"â"},  {u"&Acirc;", u"Â"},
    {u"&atilde;", u"ã"}, {u"&Atilde;", u"Ã"}, {u"&agrave;", u"à"}, {u"&Agrave;", u"À"}, {u"&eacute;", u"é"},
    {u"&Eacute;", u"É"}, {u"&ecirc;", u"ê"},  {u"&Ecirc;", u"Ê"},  {u"&iacute;", u"í"}, {u"&Iacute;", u"Í"},
    {u"&oacute;", u"ó"}, {u"&Oacute;", u"Ó"}, {u"&otilde;", u"õ"}, {u"&Otilde;", u"Õ"}, {u"&ocirc;", u"ô"},
    {u"&Ocirc;", u"Ô"},  {u"&uacute;", u"ú"}, {u"&Uacute;", u"Ú"}, {u"&uuml;", u"ü"},   {u"&Uuml;", u"Ü"},
    {u"&ccedil;", u"ç"}, {u"&Ccedil;", u"Ç"}, {u"&apos;", u"'"},
}};

// Replace-all that leaves the text untouched when the pattern is absent.
void substituirTodos(QString& texto, QStringView de, QStringView para) {
    if (texto.contains(de))
        texto.replace(de.toString(), para.toString());
}

void substituirPrimeiro(QString& texto, QStringView de) {
    const qsizetype p = texto.indexOf(de);
    if (p >= 0)
        texto.remove(p, de.size());
}

int valorHex(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Value of the digit part of a "&#x" escape. Up to two digits name a byte of
// the code page (a last single digit is ignored); three or more name one
// character. A part that is no hexadecimal number stands as it is.
QString valorEscapeHex(const QString& digitos) {
    if (digitos.size() >= 3) {
        char32_t codigo = 0;
        bool ok = true;
        for (QChar c : digitos) {
            const int v = valorHex(c);
            if (v < 0) {
                ok = false;
                break;
            }
            if (codigo <= 0x10FFFF) // beyond it the value is no character anyway
                codigo = codigo * 16 + static_cast<char32_t>(v);
        }
        if (ok && codigo <= 0x10FFFF && !(codigo >= 0xD800 && codigo <= 0xDFFF)) {
            if (codigo > 0xFFFF)
                return QStringLiteral("?");
            return QString(platform::narrowToWin1252(QChar(static_cast<char16_t>(codigo))));
        }
        if (ok)
            return digitos;
    }
    QByteArray bytes;
    for (qsizetype i = 0; i + 1 < digitos.size(); i += 2) {
        const int alto = valorHex(digitos.at(i));
        const int baixo = valorHex(digitos.at(i + 1));
        if (alto < 0 || baixo < 0)
            return digitos;
        bytes.append(static_cast<char>(alto * 16 + baixo));
    }
    return platform::fromWin1252(bytes);
}

// "&#" decimal digits ";" read as the character of that code. References to
// control characters (below the blank), to no character or to surrogates
// stay as written: a line break decoded inside a field would split a line of
// the files made from it.
void decodificarReferenciasDecimais(QString& texto) {
    const QLatin1String marca("&#");
    qsizetype p = texto.indexOf(marca);
    if (p < 0)
        return;
    QString saida;
    saida.reserve(texto.size());
    qsizetype de = 0;
    for (; p >= 0; p = texto.indexOf(marca, p)) {
        const qsizetype digitos = p + marca.size();
        qsizetype q = digitos;
        char32_t codigo = 0;
        while (q < texto.size() && q - digitos < 8 && texto.at(q) >= QLatin1Char('0') &&
               texto.at(q) <= QLatin1Char('9'))
            codigo = codigo * 10 + static_cast<char32_t>(texto.at(q++).unicode() - '0');
        const bool caractere = q > digitos && q < texto.size() && texto.at(q) == QLatin1Char(';') && codigo >= 32 &&
                               codigo <= 0x10FFFF && !(codigo >= 0xD800 && codigo <= 0xDFFF);
        if (!caractere) {
            p = digitos;
            continue;
        }
        saida += QStringView(texto).mid(de, p - de);
        saida += QString::fromUcs4(&codigo, 1);
        p = de = q + 1;
    }
    if (de == 0)
        return;
    saida += QStringView(texto).mid(de);
    texto = saida;
}

// The text's own XML declaration ("<?xml" and a blank or "?>", wherever it
// stands), removed.
QString semDeclaracaoXML(const QString& AXML) {
    const QString declaracao = ObtemDeclaracaoXML(AXML);
    if (declaracao.size() < 7 || !declaracao.startsWith(QLatin1String("<?xml")) ||
        !(declaracao.at(5).unicode() <= 32 || declaracao.at(5) == QLatin1Char('?')))
        return AXML;
    return RemoverDeclaracaoXML(AXML, false);
}

} // namespace

bool XmlEhUTF8(const QString& AXML) {
    QString inicio = AXML.left(50);
    for (QChar& c : inicio)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    const qsizetype enc = inicio.indexOf(QLatin1String("encoding"));
    if (enc < 0)
        return false;
    return inicio.indexOf(QLatin1String("utf-8")) > enc;
}

QString ConverteXMLtoUTF8(const QString& AXML) {
    if (XmlEhUTF8(AXML))
        return AXML;
    // The text's own declaration gives way to the UTF-8 one: one declaration.
    return CUTF8DeclaracaoXML + platform::fromWin1252(semDeclaracaoXML(AXML).toUtf8());
}

QString ObtemDeclaracaoXML(const QString& AXML) {
    const qsizetype p = AXML.indexOf(QLatin1String("<?"));
    if (p < 0)
        return {};
    const qsizetype q = AXML.indexOf(QLatin1String("?>"), p + 2);
    if (q < 0)
        return {};
    return AXML.mid(p, q + 2 - p);
}

QString RemoverDeclaracaoXML(const QString& AXML, bool aTodas) {
    const QString declaracao = ObtemDeclaracaoXML(AXML);
    if (declaracao.isEmpty())
        return AXML;
    QString texto = AXML;
    if (aTodas)
        texto.remove(declaracao);
    else
        substituirPrimeiro(texto, declaracao);
    return texto;
}

QString InserirDeclaracaoXMLSeNecessario(const QString& AXML, const QString& ADeclaracao) {
    if (ADeclaracao.startsWith(QLatin1String("<?")) && ADeclaracao.endsWith(QLatin1String("?>")) &&
        ObtemDeclaracaoXML(AXML).isEmpty())
        return ADeclaracao + AXML;
    return AXML;
}

QString ConverteXMLtoNativeString(const QString& AXML) {
    if (!XmlEhUTF8(AXML))
        return AXML;
    return RemoverDeclaracaoXML(QString::fromUtf8(platform::toWin1252(AXML)), false);
}

QString ParseText(const QByteArray& Texto, bool Decode, bool IsUTF8) {
    if (!Decode) {
        QString texto = platform::fromWin1252(Texto);
        substituirTodos(texto, u"&", u"&amp;");
        substituirTodos(texto, u"<", u"&lt;");
        substituirTodos(texto, u">", u"&gt;");
        substituirTodos(texto, u"\"", u"&quot;");
        substituirTodos(texto, u"'", u"&#39;");
        return texto;
    }
    QString texto = IsUTF8 ? QString::fromUtf8(Texto) : platform::fromWin1252(Texto);
    if (!texto.contains(QLatin1Char('&')))
        return texto; // no entity can occur, nor be made by a replacement
    // "&amp;" first: it is the only replacement that can make a new entity.
    substituirTodos(texto, kEntidades[0].codigo, kEntidades[0].texto);
    // The others put one character that belongs to no entity in place of
    // theirs, so they make none and join none: only the entities present now
    // need their pass, still in the table's order.
    std::array<bool, kEntidades.size()> presente{};
    const QStringView v(texto);
    for (qsizetype p = v.indexOf(QLatin1Char('&')); p >= 0; p = v.indexOf(QLatin1Char('&'), p + 1))
        for (std::size_t k = 1; k < kEntidades.size(); ++k)
            if (!presente[k] && v.mid(p).startsWith(QStringView(kEntidades[k].codigo)))
                presente[k] = true;
    for (std::size_t k = 1; k < kEntidades.size(); ++k)
        if (presente[k])
            substituirTodos(texto, kEntidades[k].codigo, kEntidades[k].texto);
    // Then the decimal references, in one pass: "&#38;lt;" ends as "&lt;".
    decodificarReferenciasDecimais(texto);
    return texto;
}

QString ReverterFiltroTextoXML(const QString& ATexto) {
    QString texto = ATexto;
    if (texto.contains(QLatin1String("<![CDATA["))) {
        substituirPrimeiro(texto, u"<![CDATA[");
        substituirPrimeiro(texto, u"]]>");
        return platform::Trim(texto);
    }
    if (!texto.contains(QLatin1Char('&')))
        return platform::Trim(texto);
    substituirTodos(texto, u"&amp;", u"&");
    substituirTodos(texto, u"&lt;", u"<");
    substituirTodos(texto, u"&gt;", u">");
    substituirTodos(texto, u"&quot;", u"\"");
    substituirTodos(texto, u"&#39;", u"'");
    for (qsizetype a = texto.indexOf(QLatin1String("&#x")); a >= 0; a = texto.indexOf(QLatin1String("&#x"))) {
        const qsizetype fim = texto.indexOf(QLatin1Char(';'), a);
        const QString sequencia = fim < 0 ? texto.mid(a) : texto.mid(a, fim - a + 1);
        QString digitos = sequencia;
        digitos.remove(QLatin1String("&#x"));
        digitos.remove(QLatin1Char(';'));
        texto.replace(sequencia, valorEscapeHex(digitos));
    }
    return platform::Trim(texto);
}

int RetornarPosEx(const QString& SubStr, const QString& S, unsigned Offset) {
    if (SubStr.isEmpty())
        return 0;
    const qsizetype inicio = Offset <= 1 ? 0 : static_cast<qsizetype>(Offset) - 1;
    if (inicio > S.size() - SubStr.size())
        return 0;
    return static_cast<int>(S.indexOf(SubStr, inicio) + 1);
}

} // namespace nfe
