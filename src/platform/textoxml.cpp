#include "platform/textoxml.h"

#include "platform/win1252.h"

#include <array>

namespace platform {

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

} // namespace

// Replace-all that leaves the text untouched when the pattern is absent.
void SubstituirTodos(QString& texto, QStringView de, QStringView para) {
    if (texto.contains(de))
        texto.replace(de.toString(), para.toString());
}

namespace {

// End (one past the ";") of the decimal reference "&#" digits ";" that starts
// at p, its code in `codigo`; 0 when none starts there. References to
// control characters (below the blank), to no character or to surrogates
// are none: a line break decoded inside a field would split a line of the
// files made from it.
qsizetype fimDaReferenciaDecimal(QStringView texto, qsizetype p, char32_t& codigo) {
    const qsizetype digitos = p + 2;
    if (digitos > texto.size() || texto[p] != QLatin1Char('&') || texto[p + 1] != QLatin1Char('#'))
        return 0;
    qsizetype q = digitos;
    codigo = 0;
    while (q < texto.size() && q - digitos < 8 && texto[q] >= QLatin1Char('0') && texto[q] <= QLatin1Char('9'))
        codigo = codigo * 10 + static_cast<char32_t>(texto[q++].unicode() - '0');
    const bool caractere = q > digitos && q < texto.size() && texto[q] == QLatin1Char(';') && codigo >= 32 &&
                           codigo <= 0x10FFFF && !(codigo >= 0xD800 && codigo <= 0xDFFF);
    return caractere ? q + 1 : 0;
}

// "&#" decimal digits ";" read as the character of that code, in one pass.
void decodificarReferenciasDecimais(QString& texto) {
    // "&#" found through its "&" (a search for one character is the fast one)
    const auto proxima = [&texto](qsizetype de) {
        for (qsizetype p = texto.indexOf(QLatin1Char('&'), de); p >= 0; p = texto.indexOf(QLatin1Char('&'), p + 1))
            if (p + 1 < texto.size() && texto.at(p + 1) == QLatin1Char('#'))
                return p;
        return qsizetype(-1);
    };
    qsizetype p = proxima(0);
    if (p < 0)
        return;
    QString saida;
    saida.reserve(texto.size());
    qsizetype de = 0;
    for (; p >= 0; p = proxima(p)) {
        char32_t codigo = 0;
        const qsizetype fim = fimDaReferenciaDecimal(texto, p, codigo);
        if (fim == 0) {
            p += 2;
            continue;
        }
        saida += QStringView(texto).mid(de, p - de);
        saida += QString::fromUcs4(&codigo, 1);
        p = de = fim;
    }
    if (de == 0)
        return;
    saida += QStringView(texto).mid(de);
    texto = saida;
}

} // namespace

QString ParseText(const QByteArray& Texto, bool Decode, bool IsUTF8) {
    if (!Decode) {
        QString texto = platform::fromWin1252(Texto);
        SubstituirTodos(texto, u"&", u"&amp;");
        SubstituirTodos(texto, u"<", u"&lt;");
        SubstituirTodos(texto, u">", u"&gt;");
        SubstituirTodos(texto, u"\"", u"&quot;");
        SubstituirTodos(texto, u"'", u"&#39;");
        return texto;
    }
    return DecodificarEntidades(IsUTF8 ? QString::fromUtf8(Texto) : platform::fromWin1252(Texto));
}

QString DecodificarEntidades(QString texto) {
    if (!texto.contains(QLatin1Char('&')))
        return texto; // no entity can occur, nor be made by a replacement
    // "&amp;" first: it is the only replacement that can make a new entity.
    SubstituirTodos(texto, kEntidades[0].codigo, kEntidades[0].texto);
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
            SubstituirTodos(texto, kEntidades[k].codigo, kEntidades[k].texto);
    // Then the decimal references, in one pass: "&#38;lt;" ends as "&lt;".
    decodificarReferenciasDecimais(texto);
    return texto;
}

qsizetype ReferenciaEm(QStringView texto, qsizetype p, char32_t& caractere) {
    if (p + 1 >= texto.size() || texto[p] != QLatin1Char('&'))
        return 0;
    if (texto[p + 1] == QLatin1Char('#'))
        if (const qsizetype fim = fimDaReferenciaDecimal(texto, p, caractere))
            return fim;
    // compared by hand: a value holds few references, but a document many values
    const char16_t* d = texto.utf16() + p;
    const qsizetype resta = texto.size() - p;
    for (const Entidade& e : kEntidades) {
        if (e.codigo[1] != d[1])
            continue;
        qsizetype k = 2;
        while (e.codigo[k] != 0 && k < resta && e.codigo[k] == d[k])
            ++k;
        if (e.codigo[k] == 0) {
            caractere = e.texto[0]; // one character each
            return p + k;
        }
    }
    return 0;
}

} // namespace platform
