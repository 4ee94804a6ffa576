#include "nfe/notasfiscais.h"

#include "nfe/busca.h"
#include "nfe/chaveacesso.h"
#include "nfe/nfe_conversao.h"
#include "nfe/xml_helpers.h"
#include "platform/errors.h"
#include "platform/strings.h"
#include "platform/win1252.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

namespace nfe {

namespace {

const QByteArray kBOM("\xEF\xBB\xBF");
const QLatin1String kUriNFe("http://www.portalfiscal.inf.br/nfe");
const QLatin1String kNamespace(" xmlns=\"http://www.portalfiscal.inf.br/nfe\"");

QByteArray semBOM(const QByteArray& dados) {
    return dados.startsWith(kBOM) ? dados.mid(kBOM.size()) : dados;
}

// An XML declaration starts at p: "<?xml" and a blank or "?>" (not another
// processing instruction such as "<?xml-stylesheet").
bool declaracaoEm(const QString& texto, qsizetype p) {
    if (!QStringView(texto).mid(p).startsWith(QLatin1String("<?xml")) || p + 5 >= texto.size())
        return false;
    const QChar depois = texto.at(p + 5);
    return depois.unicode() <= 32 || depois == QLatin1Char('?');
}

// Position of the next "<?xml" at or after `de`, found through its "?"
// (a character that few texts hold elsewhere); -1 when there is none.
qsizetype proximaInstrucao(const QString& texto, qsizetype de) {
    for (qsizetype q = texto.indexOf(QLatin1Char('?'), de + 1); q > 0; q = texto.indexOf(QLatin1Char('?'), q + 1))
        if (texto.at(q - 1) == QLatin1Char('<') && QStringView(texto).mid(q + 1).startsWith(QLatin1String("xml")))
            return q - 1;
    return -1;
}

// The text without its declaration and without the declarations of the
// documents after it (several documents, each behind its own declaration),
// nor the byte-order marks in front of them: the text is decoded as a whole,
// and each document gets the UTF-8 declaration alone when it is stored. The
// text is changed in place: a file of thousands of documents is not copied.
QString semDeclaracoes(QString texto) {
    // (the first "<?" ... "?>" of a text that starts with no declaration may
    // be another processing instruction, which stays)
    const QString primeira = ObtemDeclaracaoXML(texto);
    if (declaracaoEm(primeira, 0))
        texto.remove(texto.indexOf(primeira), primeira.size());
    // what is kept, stretch after stretch, moved to the front of the text
    qsizetype de = 0, mantidos = 0;
    const auto mantem = [&](qsizetype ate) {
        if (mantidos != de) {
            QChar* d = texto.data(); // detached once, when it is shared
            std::copy(d + de, d + ate, d + mantidos);
        }
        mantidos += ate - de;
    };
    for (qsizetype p = proximaInstrucao(texto, 0); p >= 0; p = proximaInstrucao(texto, de)) {
        const qsizetype q = texto.indexOf(QLatin1String("?>"), p + 2);
        if (q < 0)
            break;
        if (declaracaoEm(texto, p)) {
            qsizetype ate = p;
            while (ate > de && texto.at(ate - 1) == QChar(0xFEFF))
                --ate;
            mantem(ate);
        } else {
            mantem(q + 2); // another processing instruction
        }
        de = q + 2;
    }
    mantem(texto.size());
    texto.truncate(mantidos);
    qsizetype inicio = 0;
    while (inicio < texto.size() && texto.at(inicio) == QChar(0xFEFF))
        ++inicio;
    return texto.remove(0, inicio);
}

// The value of the encoding attribute of the text's leading XML declaration,
// in lower case; empty when the declaration names none. `declarado` tells
// whether the text starts with an XML declaration at all.
QString codificacaoDeclarada(const QString& texto, bool& declarado) {
    qsizetype p = 0;
    while (p < texto.size() && texto.at(p).unicode() <= 32)
        ++p;
    declarado = false;
    if (!declaracaoEm(texto, p))
        return {};
    const qsizetype q = texto.indexOf(QLatin1String("?>"), p);
    if (q < 0)
        return {};
    declarado = true;
    const QString declaracao = texto.mid(p, q - p);
    const qsizetype e = declaracao.indexOf(QLatin1String("encoding"));
    if (e < 0)
        return {};
    qsizetype a = declaracao.indexOf(QLatin1Char('='), e);
    if (a < 0)
        return {};
    ++a;
    while (a < declaracao.size() && declaracao.at(a).unicode() <= 32)
        ++a;
    if (a >= declaracao.size())
        return {};
    const QChar aspas = declaracao.at(a);
    const qsizetype fim = declaracao.indexOf(aspas, a + 1);
    if ((aspas != QLatin1Char('"') && aspas != QLatin1Char('\'')) || fim < 0)
        return {};
    return declaracao.mid(a + 1, fim - a - 1).trimmed().toLower();
}

// Names of the single-byte code pages read through the Windows-1252 table
// (ISO-8859-1 differs from it only in control characters, which no NF-e
// text carries).
bool ehLatin1(QString codificacao) {
    codificacao.remove(QLatin1Char('-'));
    codificacao.remove(QLatin1Char('_'));
    return codificacao == QLatin1String("iso88591") || codificacao == QLatin1String("latin1") ||
           codificacao == QLatin1String("windows1252") || codificacao == QLatin1String("cp1252") ||
           codificacao == QLatin1String("win1252");
}

// The bytes after a UTF-16 byte-order mark (`bigEndian` or not) as text;
// false when they are no UTF-16: an odd number of bytes, or a surrogate
// without its pair (no character, nor text XML can carry).
bool deUtf16(const QByteArray& dados, bool bigEndian, QString& texto) {
    const qsizetype n = dados.size() - 2;
    if (n % 2 != 0)
        return false;
    const auto* d = reinterpret_cast<const unsigned char*>(dados.constData()) + 2;
    texto.resize(n / 2);
    char16_t* u = reinterpret_cast<char16_t*>(texto.data());
    for (qsizetype k = 0; k < n / 2; ++k)
        u[k] = bigEndian ? static_cast<char16_t>(d[2 * k] << 8 | d[2 * k + 1])
                         : static_cast<char16_t>(d[2 * k + 1] << 8 | d[2 * k]);
    for (qsizetype k = 0; k < n / 2; ++k) {
        if (QChar::isHighSurrogate(u[k]) && k + 1 < n / 2 && QChar::isLowSurrogate(u[k + 1]))
            ++k;
        else if (QChar::isSurrogate(u[k]))
            return false;
    }
    return true;
}

// The loaded bytes as text, without their declarations. After a UTF-16
// byte-order mark (either order), UTF-16. Declared ISO-8859-1 or
// Windows-1252, that code page. Anything else (declared UTF-8, a declaration
// without an encoding or with one unknown here, no declaration) by the one
// rule of platform::fromUtf8OrWin1252: UTF-8, and each byte that is not
// part of a UTF-8 sequence read as Windows-1252, which `lidos` counts. False
// when the bytes are not what their byte-order mark says.
bool decodificar(const QByteArray& dados, TBytesForaDoUTF8& lidos, QString& texto) {
    lidos = {};
    if (dados.startsWith("\xFF\xFE") || dados.startsWith("\xFE\xFF")) {
        if (!deUtf16(dados, dados.startsWith("\xFE"), texto))
            return false;
        texto = semDeclaracoes(std::move(texto));
        return true;
    }
    const QByteArray bytes = semBOM(dados);
    // The declaration, if any, is told by the bytes up to the first ">"
    // (it holds none), one character per byte: ASCII alone names it.
    const qsizetype fimDeclaracao = bytes.indexOf('>');
    bool declarado = false;
    const QString codificacao = codificacaoDeclarada(
        platform::fromWin1252(fimDeclaracao < 0 ? bytes : bytes.left(fimDeclaracao + 1)), declarado);
    if (ehLatin1(codificacao)) {
        texto = semDeclaracoes(platform::fromWin1252(bytes));
        return true;
    }
    qsizetype primeiro = -1;
    texto = semDeclaracoes(platform::fromUtf8OrWin1252(bytes, &lidos.Bytes, &primeiro));
    if (lidos.Bytes > 0) {
        lidos.Linha = QByteArrayView(bytes).first(primeiro).count('\n') + 1;
        lidos.Declarada = declarado ? codificacao.toUpper() : QString();
    }
    return true;
}

// Whether the text starts with a declaration of UTF-8: then it is held in
// its UTF-8 form, one byte per character (xml_helpers.h). A text cut out of
// a loaded one never does (it is decoded, without declarations), whatever
// its first characters say of UTF-8 (a comment, say).
bool declaraUTF8(const QString& texto) {
    return declaracaoEm(texto, 0) && XmlEhUTF8(texto);
}

// The text without the NF-e namespace declarations, copied once when it
// has any.
QString semNamespace(const QString& texto) {
    qsizetype p = texto.indexOf(kNamespace);
    if (p < 0)
        return texto;
    QString r;
    r.reserve(texto.size());
    qsizetype de = 0;
    for (; p >= 0; p = texto.indexOf(kNamespace, de)) {
        r += QStringView(texto).mid(de, p - de);
        de = p + kNamespace.size();
    }
    r += QStringView(texto).mid(de);
    return r;
}

// ---- NF-e elements written with a prefix ----------------------------------

bool ehBranco(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// One attribute of a tag: its name and its value (without the quotes), and
// where the whole of it, from the blank before its name, lies in the text.
struct TAtributo {
    QStringView nome, valor;
    qsizetype inicio = 0, fim = 0;
};

// One tag of a text: its name as written (a prefix included) and its
// attributes; `fim` one past its ">".
struct TTag {
    qsizetype inicio = 0, fim = 0;
    bool fecha = false; // an end tag
    QStringView nome;
    qsizetype inicioNome = 0;
    QList<TAtributo> atributos;
};

// The tags of a text one after the other, passing over comments, CDATA
// sections, processing instructions and declarations (a "<" inside them
// opens no tag) and over the character data (which holds no "<").
class TTags {
public:
    explicit TTags(QStringView texto) : m_t(texto) {}

    // The next tag; false at the end of the text or at markup left open.
    bool proxima(TTag& tag) {
        for (qsizetype p = m_t.indexOf(u'<', m_de); p >= 0; p = m_t.indexOf(u'<', m_de)) {
            const QStringView resto = m_t.mid(p);
            qsizetype f;
            if (resto.startsWith(u"<!--"))
                f = depois(p + 4, u"-->");
            else if (resto.startsWith(u"<![CDATA["))
                f = depois(p + 9, u"]]>");
            else if (resto.startsWith(u"<?"))
                f = depois(p + 2, u"?>");
            else if (resto.startsWith(u"<!"))
                f = depois(p + 2, u">");
            else
                return le(p, tag);
            if (f < 0)
                return false;
            m_de = f;
        }
        return false;
    }

private:
    qsizetype depois(qsizetype de, QStringView fim) const {
        const qsizetype q = m_t.indexOf(fim, de);
        return q < 0 ? -1 : q + fim.size();
    }

    // The tag whose "<" is at p: its name, then attributes up to its ">"
    // (one inside quotes is part of a value).
    bool le(qsizetype p, TTag& tag) {
        const qsizetype n = m_t.size();
        tag.atributos.clear(); // its room kept for the next tags
        tag.inicio = p;
        qsizetype q = p + 1;
        tag.fecha = q < n && m_t[q] == u'/';
        if (tag.fecha)
            ++q;
        tag.inicioNome = q;
        while (q < n && !ehBranco(m_t[q]) && m_t[q] != u'/' && m_t[q] != u'>')
            ++q;
        tag.nome = m_t.mid(tag.inicioNome, q - tag.inicioNome);
        for (;;) {
            const qsizetype antes = q;
            while (q < n && ehBranco(m_t[q]))
                ++q;
            if (q >= n)
                return false;
            if (m_t[q] == u'>' || m_t[q] == u'/') {
                if (m_t[q] == u'/')
                    ++q;
                if (q >= n || m_t[q] != u'>')
                    return false;
                tag.fim = m_de = q + 1;
                return true;
            }
            TAtributo a;
            a.inicio = antes;
            const qsizetype nome = q;
            while (q < n && !ehBranco(m_t[q]) && m_t[q] != u'=' && m_t[q] != u'>' && m_t[q] != u'/')
                ++q;
            a.nome = m_t.mid(nome, q - nome);
            while (q < n && ehBranco(m_t[q]))
                ++q;
            if (q >= n || m_t[q] != u'=' || a.nome.isEmpty())
                return false;
            ++q;
            while (q < n && ehBranco(m_t[q]))
                ++q;
            if (q >= n || (m_t[q] != u'"' && m_t[q] != u'\''))
                return false;
            const qsizetype fimValor = m_t.indexOf(m_t[q], q + 1);
            if (fimValor < 0)
                return false;
            a.valor = m_t.mid(q + 1, fimValor - q - 1);
            q = a.fim = fimValor + 1;
            tag.atributos << a;
        }
    }

    QStringView m_t;
    qsizetype m_de = 0;
};

// The prefix of a name ("p" of "p:NFe"), empty when it has none.
QStringView prefixo(QStringView nome) {
    const qsizetype d = nome.indexOf(u':');
    return d < 0 ? QStringView() : nome.left(d);
}

QStringView semPrefixo(QStringView nome) {
    const qsizetype d = nome.indexOf(u':');
    return d < 0 ? nome : nome.mid(d + 1);
}

// The elements a document of the list is cut and read by.
bool ehElementoDoDocumento(QStringView nome) {
    return nome == u"NFe" || nome == u"nfeProc" || nome == u"procNFe" || nome == u"infNFe" || nome == u"protNFe";
}

// What one look at each "<" and each ":" of a text tells, before the cut and
// the reader see it, of the markup they must not read as written.
struct TVarredura {
    // "xmlns:" stands somewhere in the text: it may declare a prefix.
    bool declaraPrefixo = false;
    // An end tag may have blanks before its ">" ("</NFe >", "</NFe\n>"); a
    // "</" inside a comment or a CDATA section may say so wrongly, which
    // costs the walk of the text's tags alone.
    bool fimComBrancos = false;
    // The text holds a comment or a processing instruction (never the
    // document's data, which the reader must not read), or a CDATA section or
    // a declaration that holds what the cut or the reader could take for
    // markup or for the document's data: a "<" (a tag written there is no
    // markup), or the words the reader finds the document's Id and version
    // attributes by ("infNFe", "versao="); or such markup left open.
    bool podeEsconderMarcacao = false;
    // A name starts with "procEventoNFe" or "retEvento" right after a "<" or
    // a ":": only such a text can carry an event as markup.
    bool nomeiaEventos = false;
    // One past each "</NFe>", "</nfeProc>" and "</procNFe>" as written, in
    // the text's order, wherever it stands.
    QList<qsizetype> FimNFe, FimNfeProc, FimProcNFe;
};

// Whether the comment, CDATA section, processing instruction or declaration
// whose "<" is at q may hide markup (TVarredura::podeEsconderMarcacao). One
// that does not holds no "<" up to its end.
bool escondeMarcacao(QStringView t, qsizetype q) {
    const QStringView resto = t.mid(q);
    if (resto.startsWith(u"<!--") || resto.startsWith(u"<?"))
        return true;
    const QStringView fim = resto.startsWith(u"<![CDATA[") ? QStringView(u"]]>") : QStringView(u">");
    const qsizetype e = t.indexOf(fim, q + 2);
    if (e < 0)
        return true;
    const QStringView dentro = t.mid(q + 2, e - q - 2);
    return dentro.contains(u'<') || dentro.contains(u"infNFe") || dentro.contains(u"versao=");
}

// Whether the name at p starts as an event's root element.
bool nomeDeEvento(QStringView t, qsizetype p) {
    const QStringView resto = t.sliced(p);
    return resto.startsWith(QLatin1String("procEventoNFe")) || resto.startsWith(QLatin1String("retEvento"));
}

// The end tag whose "</" is at p: whether blanks stand before its ">", or
// where the end of a document's element is.
void fimDeTag(TVarredura& v, QStringView t, qsizetype p) {
    const qsizetype n = t.size();
    qsizetype q = p + 2;
    while (q < n && t[q] != u'>' && t[q] != u'<' && !ehBranco(t[q]))
        ++q;
    if (q >= n)
        return;
    if (ehBranco(t[q])) {
        v.fimComBrancos = true;
        return;
    }
    if (t[q] != u'>')
        return;
    const QStringView nome = t.sliced(p + 2, q - p - 2);
    QList<qsizetype>* fins = nullptr;
    if (nome.size() == 3 && nome == QLatin1String("NFe"))
        fins = &v.FimNFe;
    else if (nome.size() == 7 && nome == QLatin1String("nfeProc"))
        fins = &v.FimNfeProc;
    else if (nome.size() == 7 && nome == QLatin1String("procNFe"))
        fins = &v.FimProcNFe;
    if (fins)
        *fins << q + 1;
}

TVarredura varredura(QStringView t) {
    TVarredura v;
    const char16_t* const d = t.utf16();
    const qsizetype n = t.size();
    for (qsizetype p = ProximoDe(d, 0, n, u'<', u':'); p < n; p = ProximoDe(d, p + 1, n, u'<', u':')) {
        if (d[p] == u':') {
            v.declaraPrefixo = v.declaraPrefixo || (p >= 5 && t.sliced(p - 5, 5) == QLatin1String("xmlns"));
            v.nomeiaEventos = v.nomeiaEventos || nomeDeEvento(t, p + 1);
            continue;
        }
        const char16_t depois = p + 1 < n ? d[p + 1] : u'\0';
        if (depois == u'/') {
            fimDeTag(v, t, p);
        } else if (depois == u'!' || depois == u'?') {
            v.podeEsconderMarcacao = v.podeEsconderMarcacao || escondeMarcacao(t, p);
        } else if (depois == u'p' || depois == u'r') {
            v.nomeiaEventos = v.nomeiaEventos || nomeDeEvento(t, p + 1);
        }
    }
    return v;
}

// The text with its tags as the cut into documents and the reader find them,
// which look for "</NFe>", "</nfeProc>" and each field's "</TAG>" as written:
// - every end tag without the blanks before its ">" ("</NFe \n>" reads as
//   "</NFe>");
// - the prefixes that its tags declare for the NF-e namespace taken off its
//   tags and attributes, each such declaration made the default namespace
//   declaration of its element (or dropped where the element has one):
//   <p:NFe xmlns:p="..."> reads as <NFe xmlns="...">. A document element
//   whose prefix is not one of them, or a prefix declared for the NF-e
//   namespace and for another one, cannot be told apart from other markup:
//   it raises, naming the prefix.
// Comments, CDATA sections and character data stay as they are. None when
// there is nothing to change (`varredura` is the text's). Where it changes
// tags, `trocados` tells whether an end tag's name as written differs from
// that of the element it closes (<p:NFe>...</NFe>): a text that is not
// well-formed, whatever its changed form is.
std::optional<QString> marcacaoDoLeitor(const QString& texto, const TVarredura& varredura, bool& trocados) {
    trocados = false;
    const bool brancos = varredura.fimComBrancos;
    // Without any prefix declared, only a text without an NF-e of its own can
    // hide one behind an undeclared prefix.
    if (!varredura.declaraPrefixo && !varredura.FimNFe.isEmpty() && !brancos)
        return std::nullopt;
    QHash<QString, QString> declarados; // prefix -> the namespace it is declared for
    QSet<QString> daNFe;
    {
        TTags tags(texto);
        TTag tag;
        while (tags.proxima(tag)) {
            for (const TAtributo& a : std::as_const(tag.atributos)) {
                if (!a.nome.startsWith(u"xmlns:"))
                    continue;
                const QString p = a.nome.mid(6).toString();
                const bool nfe = a.valor == kUriNFe;
                if (nfe)
                    daNFe.insert(p);
                const auto it = declarados.constFind(p);
                if (it == declarados.cend())
                    declarados.insert(p, a.valor.toString());
                else if (it.value() != a.valor && (nfe || it.value() == kUriNFe))
                    throw platform::Exception(
                        QStringLiteral("o prefixo \"%1\" é declarado com o namespace da NF-e (%2) e também com outro "
                                       "(%3): não se sabe quais elementos são da NF-e, e o arquivo não foi lido")
                            .arg(p, kUriNFe, nfe ? it.value() : a.valor.toString()));
            }
        }
    }
    const auto recusa = [&](const TTag& tag) {
        const QString p = prefixo(tag.nome).toString();
        const QString elemento = QLatin1Char('<') + tag.nome.toString() + QLatin1Char('>');
        if (declarados.contains(p))
            throw platform::Exception(
                QStringLiteral("a NF-e está escrita com o prefixo \"%1\" (%2), que é do namespace %3 e não do da NF-e "
                               "(%4): o arquivo não foi lido")
                    .arg(p, elemento, declarados.value(p), kUriNFe));
        throw platform::Exception(QStringLiteral("a NF-e está escrita com o prefixo \"%1\" (%2), que o arquivo não "
                                                 "declara: não se sabe se é uma NF-e, e o arquivo não foi lido")
                                      .arg(p, elemento));
    };
    TTags tags(texto);
    TTag tag;
    if (daNFe.isEmpty() && !brancos) {
        while (tags.proxima(tag))
            if (!prefixo(tag.nome).isEmpty() && ehElementoDoDocumento(semPrefixo(tag.nome)))
                recusa(tag);
        return std::nullopt;
    }
    const auto doNFe = [&](QStringView nome) {
        const QStringView p = prefixo(nome);
        return !p.isEmpty() && daNFe.contains(p.toString());
    };
    QString r;
    r.reserve(texto.size());
    qsizetype de = 0;
    QList<QStringView> abertos; // the names of the open elements, as written
    while (tags.proxima(tag)) {
        const QStringView nome = tag.nome;
        if (!tag.fecha && texto[tag.fim - 2] != u'/')
            abertos << nome;
        else if (tag.fecha && (abertos.isEmpty() || abertos.takeLast() != nome))
            trocados = true;
        if (doNFe(nome)) {
            r += QStringView(texto).mid(de, tag.inicioNome - de);
            r += semPrefixo(nome);
            de = tag.inicioNome + nome.size();
        } else if (!prefixo(nome).isEmpty() && ehElementoDoDocumento(semPrefixo(nome))) {
            recusa(tag);
        }
        if (const qsizetype fimNome = tag.inicioNome + nome.size(); tag.fecha && fimNome < tag.fim - 1) {
            r += QStringView(texto).mid(de, fimNome - de);
            de = tag.fim - 1;
        }
        bool temPadrao = false;
        for (const TAtributo& a : std::as_const(tag.atributos))
            temPadrao = temPadrao || a.nome == u"xmlns";
        for (const TAtributo& a : std::as_const(tag.atributos)) {
            if (a.nome.startsWith(u"xmlns:") && daNFe.contains(a.nome.mid(6).toString())) {
                r += QStringView(texto).mid(de, a.inicio - de);
                if (a.valor == kUriNFe && !temPadrao) {
                    r += kNamespace;
                    temPadrao = true;
                }
                de = a.fim;
            } else if (doNFe(a.nome)) {
                const qsizetype nomeEm = a.inicio + QStringView(texto).mid(a.inicio).indexOf(a.nome);
                r += QStringView(texto).mid(de, nomeEm - de);
                r += semPrefixo(a.nome);
                de = nomeEm + a.nome.size();
            }
        }
    }
    r += QStringView(texto).mid(de);
    return r;
}

// "<signature" in the bytes, ASCII letters in any case.
bool contemAssinatura(const QByteArray& xml) {
    static constexpr char kResto[] = "ignature";
    const char* d = xml.constData();
    const qsizetype n = xml.size();
    const auto assinaturaEm = [d](qsizetype p) {
        qsizetype k = 0;
        while (k < 8 && (d[p + 2 + k] | 0x20) == kResto[k])
            ++k;
        return k == 8;
    };
    qsizetype p = 0;
#if defined(__SSE2__)
    // sixteen places at a time, where "<" and then "s" or "S" stand
    const __m128i menor = _mm_set1_epi8('<');
    const __m128i s = _mm_set1_epi8('s');
    const __m128i caixa = _mm_set1_epi8(0x20);
    for (; p + 17 <= n; p += 16) {
        const __m128i aqui = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + p));
        const __m128i seguinte = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + p + 1));
        unsigned m = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(aqui, menor), _mm_cmpeq_epi8(_mm_or_si128(seguinte, caixa), s))));
        for (; m != 0; m &= m - 1) {
            const qsizetype q = p + std::countr_zero(m);
            if (q + 10 <= n && assinaturaEm(q))
                return true;
        }
    }
#endif
    for (; p + 10 <= n; ++p) {
        const void* menor = std::memchr(d + p, '<', static_cast<std::size_t>(n - 9 - p));
        if (menor == nullptr)
            return false;
        p = static_cast<const char*>(menor) - d;
        if ((d[p + 1] | 0x20) != 's')
            continue;
        if (assinaturaEm(p))
            return true;
    }
    return false;
}

// The document that starts at `inicio` of the parsed text as the reader
// reads it: without the stretches of `fora` (TLeituraDoTexto::
// ForaDoConteudo) within it, so that a value with a comment inside reads as
// the text around it, as XML reads it; null when none falls in it (the
// reader reads the document itself).
QString semOQueNaoEConteudo(const QString& documento, qsizetype inicio,
                            const QList<std::pair<qsizetype, qsizetype>>& fora) {
    const qsizetype fim = inicio + documento.size();
    auto it = std::upper_bound(fora.cbegin(), fora.cend(), inicio,
                               [](qsizetype p, const std::pair<qsizetype, qsizetype>& t) { return p < t.second; });
    if (it == fora.cend() || it->first >= fim)
        return {};
    QString r;
    r.reserve(documento.size());
    qsizetype de = 0;
    for (; it != fora.cend() && it->first < fim; ++it) {
        const qsizetype a = std::max(it->first, inicio) - inicio;
        r += QStringView(documento).mid(de, a - de);
        de = std::min(it->second, fim) - inicio;
    }
    r += QStringView(documento).mid(de);
    return r;
}

// What the parse gives of a text without comments nor processing
// instructions whose CDATA sections hold nothing that could hide markup
// (TVarredura::podeEsconderMarcacao), read again as it was stored: the ends
// of its documents' end tags where they are written, and its events (the
// parse's, of a text that names them, as EventosDoTexto gives them). Whether
// it is well-formed is not told.
TLeituraDoTexto fimDasTags(const QString& texto, TVarredura&& varredura) {
    TLeituraDoTexto leitura;
    leitura.FimNFe = std::move(varredura.FimNFe);
    leitura.FimNfeProc = std::move(varredura.FimNfeProc);
    leitura.FimProcNFe = std::move(varredura.FimProcNFe);
    if (varredura.nomeiaEventos)
        leitura.Eventos = LeituraDoTexto(texto).Eventos;
    return leitura;
}

// An index outside a list of `itens` raises EArgumentOutOfRange.
void conferirIndice(int Index, int itens) {
    if (Index < 0 || Index >= itens)
        throw platform::EArgumentOutOfRange(
            QStringLiteral("Índice fora dos limites da lista (%1, itens %2)").arg(Index).arg(itens));
}

void recusarGeracao(bool AGerarNFe) {
    if (AGerarNFe)
        throw platform::Exception(QStringLiteral("A geração do XML da NF-e não está disponível neste sistema."));
}

// Where the element `nome` ending at `fim` starts: its first start tag in
// the markup from `de` on (what ForaDoConteudo lists is no markup); -1 when
// there is none before `fim`.
qsizetype inicioDoElemento(const QString& texto, QLatin1StringView nome, qsizetype de, qsizetype fim,
                           const QList<std::pair<qsizetype, qsizetype>>& fora) {
    const QString abertura = QLatin1Char('<') + nome;
    for (qsizetype p = texto.indexOf(abertura, de); p >= 0 && p < fim; p = texto.indexOf(abertura, p + 1)) {
        const qsizetype depois = p + abertura.size();
        if (depois >= texto.size())
            break;
        const QChar c = texto.at(depois);
        if (c != u'>' && c != u'/' && !ehBranco(c))
            continue;
        // the last stretch starting at or before p (they are in order)
        const auto depoisDele =
            std::upper_bound(fora.cbegin(), fora.cend(), p,
                             [](qsizetype q, const std::pair<qsizetype, qsizetype>& f) { return q < f.first; });
        if (depoisDele == fora.cbegin() || std::prev(depoisDele)->second <= p)
            return p;
    }
    return -1;
}

} // namespace

// ---- NotaFiscal ---------------------------------------------------------------

NotaFiscal::NotaFiscal(const TConfiguracoesNFe& c) {
    NFe.Ide.modelo = ModeloDFToStr(c.ModeloDF).toInt();
    NFe.infNFe.Versao = VersaoDFToDbl(c.VersaoDF);
    NFe.Ide.tpNF = TpcnTipoNFe::tnSaida;
    NFe.Ide.indPag = TpcnIndicadorPagamento::ipVista;
    NFe.Ide.verProc = QStringLiteral("NFeComponente");
    NFe.Ide.tpAmb = c.Ambiente;
    NFe.Ide.tpEmis = c.FormaEmissao;
    NFe.Ide.tpImp = c.TipoDANFE;
    NFe.Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
    NFe.Emit.EnderEmit.cPais = 1058;
    NFe.Emit.EnderEmit.nro = QStringLiteral("SEM NUMERO");
    NFe.Dest.EnderDest.xPais = QStringLiteral("BRASIL");
    NFe.Dest.EnderDest.cPais = 1058;
}

QByteArray NotaFiscal::XMLOriginalDe(const QString& AXML) {
    return declaraUTF8(AXML) ? platform::toWin1252(AXML) : ComDeclaracaoUTF8(AXML);
}

void NotaFiscal::SetXMLOriginal(const QString& AXML) {
    XMLOriginal = XMLOriginalDe(AXML);
    XMLAssinado = contemAssinatura(XMLOriginal) ? XMLOriginal : QByteArray();
}

bool NotaFiscal::LerXML(const QString& AXML, const QString& ParaOLeitor, bool guardaOriginal) {
    if (guardaOriginal)
        SetXMLOriginal(AXML);
    const QString& doLeitor = ParaOLeitor.isNull() ? AXML : ParaOLeitor;
    // The reader sees only Windows-1252 characters: a text that declares
    // UTF-8 is decoded and narrowed, any other one narrowed. Its character
    // references stay as written, the tags being found in the text as it is;
    // the reader decodes each value it cuts out.
    QString texto;
    if (declaraUTF8(AXML)) {
        texto = platform::narrowToWin1252(QString::fromUtf8(platform::toWin1252(doLeitor)));
    } else {
        texto = ComoWin1252(doLeitor);
    }
    Leitor.Leitor.Arquivo = semNamespace(texto);
    Leitor.Leitor.DecodificarValores = true;
    const bool lido = Leitor.LerXml();
    // The scanner's copies of the text are of no use once read; a list of
    // thousands of documents would keep them all.
    Leitor.Leitor = TLeitor();
    return lido;
}

// ---- TNotasFiscais ------------------------------------------------------------

TNotasFiscais::TNotasFiscais(TNFeComponente* AOwner) : m_componente(AOwner) {
    if (AOwner == nullptr)
        throw platform::Exception(QStringLiteral("AOwner deve ser do tipo TNFeComponente"));
}

NotaFiscal* TNotasFiscais::Add() {
    m_itens.push_back(std::make_unique<NotaFiscal>(m_componente->Configuracoes));
    return m_itens.back().get();
}

NotaFiscal* TNotasFiscais::GetItem(int Index) const {
    conferirIndice(Index, Count());
    return m_itens[static_cast<std::size_t>(Index)].get();
}

bool TNotasFiscais::LoadFromFile(const QString& CaminhoArquivo, bool AGerarNFe) {
    recusarGeracao(AGerarNFe);
    QFile arquivo(CaminhoArquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw platform::EFileError(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(CaminhoArquivo, arquivo.errorString()));
    return LoadFromFileData(arquivo.readAll(), CaminhoArquivo);
}

bool TNotasFiscais::LoadFromFileData(const QByteArray& lidos, const QString& CaminhoArquivo, bool SoBemFormado) {
    QString texto;
    if (!decodificar(lidos, m_foraDoUTF8, texto))
        return semTexto(SoBemFormado);
    // A document type declaration could give the text entities and values
    // that the reader never reads: no NF-e carries one.
    if (const QString declaracao = DeclaracaoDeTipo(texto); !declaracao.isEmpty())
        throw platform::Exception(
            QStringLiteral("o arquivo traz uma declaração <!DOCTYPE (%1), que nenhuma NF-e traz: as entidades e os "
                           "valores que ela define não seriam lidos, e o arquivo não foi importado")
                .arg(declaracao));
    const int antes = Count();
    const bool resultado = carrega(texto, SoBemFormado);
    if (resultado)
        for (int i = antes; i < Count(); ++i)
            m_itens[static_cast<std::size_t>(i)]->NomeArq = CaminhoArquivo;
    return resultado;
}

QString TextoDoConteudo(const QString& texto) {
    // parsed only when the load would parse it too
    const QString t = semDeclaracoes(texto);
    if (!varredura(t).podeEsconderMarcacao)
        return t;
    const QString conteudo = semOQueNaoEConteudo(t, 0, LeituraDoTexto(t).ForaDoConteudo);
    return conteudo.isNull() ? t : conteudo;
}

bool TNotasFiscais::LoadFromString(const QByteArray& AXMLString, bool AGerarNFe) {
    recusarGeracao(AGerarNFe);
    QString texto;
    if (!decodificar(AXMLString, m_foraDoUTF8, texto))
        return semTexto(false);
    return carrega(texto, false);
}

bool TNotasFiscais::semTexto(bool soBemFormado) {
    m_bemFormado = false;
    m_raiz.clear();
    if (soBemFormado)
        return false;
    throw platform::Exception(QStringLiteral("o texto começa pela marca de UTF-16, mas não é UTF-16 válido"));
}

bool TNotasFiscais::carrega(const QString& decodificado, bool soBemFormado) {
    if (m_leitura == TLeitura::UmPorVez) {
        m_itens.clear();
        m_corte = {};
    }
    // Decoded but not narrowed: the stored XML keeps every character; only
    // the reader's text is narrowed to Windows-1252.
    // An NF-e written with a prefix, or whose end tags hold blanks, is taken
    // as the NF-e it is, before anything is kept from the text. A text that
    // is not XML is that first, whatever its prefixes.
    TVarredura varrido = varredura(decodificado);
    std::optional<QString> mudado;
    bool trocados = false;
    try {
        mudado = marcacaoDoLeitor(decodificado, varrido, trocados);
    } catch (const platform::Exception&) {
        if (soBemFormado && !LeituraDoTexto(decodificado).BemFormado) {
            m_bemFormado = false;
            return false;
        }
        throw;
    }
    // The one parse: whether the text is XML, where its documents end, its
    // events, what the reader must not read. A text read again without
    // comments nor processing instructions whose CDATA sections hold nothing
    // the cut or the reader could take for the document's (a document as
    // stored, say) has no end tag that is not markup: its documents end
    // where its end tags are written, and the reader reads them as they are.
    QString texto = mudado ? std::move(*mudado) : decodificado;
    if (mudado) // its tags as the reader reads them, looked at again
        varrido = varredura(texto);
    TLeituraDoTexto leitura =
        soBemFormado || varrido.podeEsconderMarcacao ? LeituraDoTexto(texto) : fimDasTags(texto, std::move(varrido));
    m_bemFormado = leitura.BemFormado && !trocados;
    m_raiz = leitura.Raiz;
    if (soBemFormado && !m_bemFormado)
        return false;
    // The events that the text carries beside its documents; a document
    // whose own cancellation is among them is marked.
    TCorte corte;
    for (const TEventoNFe& e : std::as_const(leitura.Eventos))
        if (CancelaNFe(e))
            corte.cancelamentos.insert(e.chNFe, e.cStat);
    m_eventos += leitura.Eventos;
    m_inutilizacoes += leitura.Inutilizacoes;

    // Each document is the first NFe that ends after the one before (blanks
    // passed over), within the nfeProc, or else the procNFe, that holds it:
    // from that element's start tag to its end tag, tags of the markup alone.
    const auto proximo = [](const QList<qsizetype>& fins, qsizetype de) {
        const auto it = std::upper_bound(fins.cbegin(), fins.cend(), de);
        return it == fins.cend() ? qsizetype{-1} : *it;
    };
    qsizetype de = 0;
    for (qsizetype fimNFe = proximo(leitura.FimNFe, de); de < texto.size() && fimNFe >= 0;
         fimNFe = proximo(leitura.FimNFe, de)) {
        // The NFe, in the first nfeProc, else procNFe, that holds it.
        const qsizetype inicioNFe =
            inicioDoElemento(texto, QLatin1StringView("NFe"), de, fimNFe, leitura.ForaDoConteudo);
        qsizetype inicio = inicioNFe < 0 ? de : inicioNFe, fim = fimNFe;
        for (const auto& [fins, nome] : {std::pair{&leitura.FimNfeProc, QLatin1StringView("nfeProc")},
                                         std::pair{&leitura.FimProcNFe, QLatin1StringView("procNFe")}}) {
            const qsizetype f = proximo(*fins, de);
            if (f < fimNFe)
                continue;
            const qsizetype i = inicioDoElemento(texto, nome, de, f, leitura.ForaDoConteudo);
            if (i >= 0 && i < inicio) {
                inicio = i;
                fim = f;
                break;
            }
        }
        // The document is its own element: what stands between it and the
        // one before (an event, say) is none of its text.
        corte.documentos.append({inicio, fim});
        de = fim;
        while (de < texto.size() && texto.at(de).unicode() <= 32)
            ++de;
    }
    corte.fora = std::move(leitura.ForaDoConteudo);
    corte.texto = std::move(texto);
    m_corte = std::move(corte);
    if (m_leitura == TLeitura::UmPorVez)
        return Documentos() > 0;
    // Every document read now; the cut is of no use afterwards, also when
    // the reader fails.
    struct TLibera {
        TCorte& corte;
        ~TLibera() { corte = {}; }
    } libera{m_corte};
    for (int i = 0; i < Documentos(); ++i)
        leCorte(i);
    return Count() > 0;
}

NotaFiscal* TNotasFiscais::leCorte(int i) {
    const auto [de, fim] = m_corte.documentos[i];
    const QString documento = m_corte.texto.mid(de, fim - de);
    NotaFiscal* nota = Add();
    nota->LerXML(documento, semOQueNaoEConteudo(documento, de, m_corte.fora), m_guardaOriginal);
    nota->NFe.cStatCancelamento = m_corte.cancelamentos.value(ChaveDoDocumento(nota->NFe), 0);
    return nota;
}

NotaFiscal* TNotasFiscais::LeDocumento(int Index) {
    conferirIndice(Index, Documentos());
    if (m_corte.lido == Index && Count() == 1)
        return m_itens.front().get();
    m_itens.clear();
    m_corte.lido = -1;
    try {
        leCorte(Index);
    } catch (...) {
        m_itens.clear();
        throw;
    }
    m_corte.lido = Index;
    return m_itens.front().get();
}

QByteArray TNotasFiscais::XMLOriginalDoDocumento(int Index) const {
    conferirIndice(Index, Documentos());
    if (m_corte.lido == Index && Count() == 1)
        return m_itens.front()->XMLOriginal;
    if (!m_guardaOriginal)
        return {};
    const auto [de, fim] = m_corte.documentos[Index];
    return NotaFiscal::XMLOriginalDe(m_corte.texto.mid(de, fim - de));
}

bool TNotasFiscais::LoadFromStream(QIODevice& AStream, bool AGerarNFe) {
    recusarGeracao(AGerarNFe);
    return LoadFromString(AStream.readAll(), false);
}

} // namespace nfe
