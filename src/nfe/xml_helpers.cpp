#include "nfe/xml_helpers.h"

#include "nfe/busca.h"

#include "platform/strings.h"
#include "platform/textoxml.h"
#include "platform/win1252.h"

#include <cstring>

namespace nfe {

namespace {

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

// The digit part of a "&#x" escape written as `sequencia`: without its
// "&#x" and ";".
QString digitosDoEscape(QStringView sequencia) {
    QString digitos = sequencia.toString();
    digitos.remove(QLatin1String("&#x"));
    digitos.remove(QLatin1Char(';'));
    return digitos;
}

// End (one past the ";") of the "&#x" escape that starts at p: "&#x", one
// or more hexadecimal digits and ";" right after them; 0 when none starts
// there, so an escape that does not end stands as written.
qsizetype fimDoEscapeHex(QStringView texto, qsizetype p) {
    if (p + 3 >= texto.size() || texto[p + 1] != QLatin1Char('#') || texto[p + 2] != QLatin1Char('x'))
        return 0;
    qsizetype q = p + 3;
    while (q < texto.size() && valorHex(texto[q]) >= 0)
        ++q;
    return q > p + 3 && q < texto.size() && texto[q] == QLatin1Char(';') ? q + 1 : 0;
}

// Appends `trecho` to `saida` with each reference of DecodificarValor
// decoded once, the "&#x" escapes too when escapesHex.
void decodificarTrecho(QStringView trecho, bool escapesHex, QString& saida) {
    qsizetype de = 0;
    for (qsizetype p = trecho.indexOf(QLatin1Char('&')); p >= 0; p = trecho.indexOf(QLatin1Char('&'), p)) {
        qsizetype fim = 0;
        char32_t caractere = 0;
        if (escapesHex && (fim = fimDoEscapeHex(trecho, p)) > 0) {
            saida += trecho.mid(de, p - de);
            saida += valorEscapeHex(trecho.mid(p + 3, fim - 1 - (p + 3)).toString());
        } else if ((fim = platform::ReferenciaEm(trecho, p, caractere)) > 0) {
            saida += trecho.mid(de, p - de);
            if (QChar::requiresSurrogates(caractere)) {
                saida += QChar(QChar::highSurrogate(caractere));
                saida += QChar(QChar::lowSurrogate(caractere));
            } else {
                saida += QChar(static_cast<char16_t>(caractere));
            }
        } else {
            ++p;
            continue;
        }
        p = de = fim;
    }
    saida += trecho.mid(de);
}

constexpr QStringView kInicioCDATA = u"<![CDATA[";
constexpr QStringView kFimCDATA = u"]]>";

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
    return platform::fromWin1252(ConverteXMLtoUTF8Bytes(AXML));
}

QByteArray ConverteXMLtoUTF8Bytes(const QString& AXML) {
    if (XmlEhUTF8(AXML))
        return platform::toWin1252(AXML);
    return ComDeclaracaoUTF8(AXML);
}

QByteArray ComDeclaracaoUTF8(const QString& AXML) {
    // The text's own declaration gives way to the UTF-8 one: one declaration.
    // The declaration is ASCII, so its bytes are its characters.
    const QString texto = semDeclaracaoXML(AXML);
    // The bytes converted once, then copied behind the declaration into a
    // buffer of their size (the conversion's own buffer is sized for the
    // longest form); a lone surrogate becomes "?".
    const QByteArray utf8 = texto.toUtf8();
    const qsizetype declaracao = CUTF8DeclaracaoXML.size();
    QByteArray bytes(declaracao + utf8.size(), Qt::Uninitialized);
    for (qsizetype k = 0; k < declaracao; ++k)
        bytes[k] = static_cast<char>(CUTF8DeclaracaoXML.at(k).unicode());
    std::memcpy(bytes.data() + declaracao, utf8.constData(), static_cast<std::size_t>(utf8.size()));
    return bytes;
}

QString DeclaracaoDeTipo(const QString& texto) {
    const QStringView t = texto;
    if (!t.contains(u"<!DOCTYPE"))
        return {};
    // Every "<" of well-formed markup opens a tag or a declaration, but
    // inside a comment, a CDATA section or a processing instruction.
    for (qsizetype p = t.indexOf(u'<'); p >= 0; p = t.indexOf(u'<', p + 1)) {
        const QStringView resto = t.mid(p);
        QStringView fim;
        if (resto.startsWith(u"<!--"))
            fim = u"-->";
        else if (resto.startsWith(u"<![CDATA["))
            fim = u"]]>";
        else if (resto.startsWith(u"<?"))
            fim = u"?>";
        else if (!resto.startsWith(u"<!DOCTYPE"))
            continue;
        if (fim.isEmpty()) {
            // to its ">", or past its internal subset to the ">" after "]"
            qsizetype q = resto.indexOf(u'>');
            const qsizetype colchete = resto.indexOf(u'[');
            if (colchete >= 0 && (q < 0 || colchete < q)) {
                const qsizetype fecha = resto.indexOf(u']', colchete);
                q = fecha < 0 ? -1 : resto.indexOf(u'>', fecha);
            }
            const QStringView declaracao = q < 0 ? resto : resto.first(q + 1);
            return declaracao.size() > 80 ? declaracao.first(80).toString() + QStringLiteral("...")
                                          : declaracao.toString();
        }
        const qsizetype q = t.indexOf(fim, p + 2);
        if (q < 0)
            return {};
        p = q + fim.size() - 1;
    }
    return {};
}

QString ObtemDeclaracaoXML(const QString& AXML) {
    // "<?" found through its "?", a character that few texts hold elsewhere
    qsizetype p = -1;
    for (qsizetype q = AXML.indexOf(QLatin1Char('?'), 1); q > 0; q = AXML.indexOf(QLatin1Char('?'), q + 1))
        if (AXML.at(q - 1) == QLatin1Char('<')) {
            p = q - 1;
            break;
        }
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

QString ReverterFiltroTextoXML(const QString& ATexto) {
    QString texto = ATexto;
    if (texto.contains(QLatin1String("<![CDATA["))) {
        substituirPrimeiro(texto, u"<![CDATA[");
        substituirPrimeiro(texto, u"]]>");
        return platform::Trim(texto);
    }
    if (!texto.contains(QLatin1Char('&')))
        return platform::Trim(texto);
    platform::SubstituirTodos(texto, u"&amp;", u"&");
    platform::SubstituirTodos(texto, u"&lt;", u"<");
    platform::SubstituirTodos(texto, u"&gt;", u">");
    platform::SubstituirTodos(texto, u"&quot;", u"\"");
    platform::SubstituirTodos(texto, u"&#39;", u"'");
    for (qsizetype a = texto.indexOf(QLatin1String("&#x")); a >= 0; a = texto.indexOf(QLatin1String("&#x"))) {
        const qsizetype fim = texto.indexOf(QLatin1Char(';'), a);
        const QString sequencia = fim < 0 ? texto.mid(a) : texto.mid(a, fim - a + 1);
        texto.replace(sequencia, valorEscapeHex(digitosDoEscape(sequencia)));
    }
    return platform::Trim(texto);
}

QString ComoWin1252(const QString& texto) {
    const char16_t* d = QStringView(texto).utf16();
    const qsizetype n = texto.size();
    for (qsizetype p = ProximoForaDoAscii(d, 0, n); p < n; p = ProximoForaDoAscii(d, p + 1, n))
        if (!platform::hasWin1252Form(QChar(d[p])))
            return platform::narrowToWin1252(texto);
    return texto;
}

QString DecodificarValor(QStringView valor, bool aTexto) {
    QString saida;
    saida.reserve(valor.size());
    if (!aTexto || !valor.contains(QLatin1Char('<'))) {
        decodificarTrecho(valor, aTexto, saida);
        return platform::Trim(saida.isEmpty() ? platform::narrowToWin1252(saida) : ComoWin1252(saida));
    }
    // Between the sections, decoded; inside each, the text as written.
    qsizetype de = 0;
    for (qsizetype secao = valor.indexOf(kInicioCDATA); secao >= 0; secao = valor.indexOf(kInicioCDATA, de)) {
        decodificarTrecho(valor.mid(de, secao - de), true, saida);
        const qsizetype conteudo = secao + kInicioCDATA.size();
        const qsizetype fim = valor.indexOf(kFimCDATA, conteudo);
        if (fim < 0) {
            // a section that never closes holds the rest of the value
            saida += valor.mid(conteudo);
            de = valor.size();
            break;
        }
        saida += valor.mid(conteudo, fim - conteudo);
        de = fim + kFimCDATA.size();
    }
    decodificarTrecho(valor.mid(de), true, saida);
    return platform::Trim(saida.isEmpty() ? platform::narrowToWin1252(saida) : ComoWin1252(saida));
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
