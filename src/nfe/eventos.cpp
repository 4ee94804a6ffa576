// The NF-e events of a loaded text, read from its markup by an XML parse, and
// whether each cancels the NF-e of its key.

#include "nfe/eventos.h"

#include "nfe/busca.h"
#include "platform/strings.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace nfe {

namespace {

const QLatin1String kUriNFe("http://www.portalfiscal.inf.br/nfe");

// A character XML refuses in a document.
bool ehControle(char32_t c) {
    return c < 0x20 ? c != u'\t' && c != u'\n' && c != u'\r'
                    : (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF;
}

bool ehDigito(char16_t c) {
    return c >= '0' && c <= '9';
}
bool ehHex(char16_t c) {
    return ehDigito(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool ehLetra(char16_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// End (one past) of the declaration "<?xml" ... "?>" (no ">" before its end)
// or "<!DOCTYPE" ... ">" (no "[" nor ">" before its end) that starts at p; 0
// when none starts there. A document type with an internal subset is left
// to the parse, which refuses it inside the root.
qsizetype fimDaDeclaracao(QStringView t, qsizetype p) {
    if (t.mid(p).startsWith(u"<?xml")) {
        const qsizetype q = t.indexOf(QLatin1Char('>'), p + 5);
        return q > p + 5 && t[q - 1] == u'?' ? q + 1 : 0;
    }
    if (t.mid(p).startsWith(u"<!DOCTYPE")) {
        for (qsizetype q = p + 9; q < t.size(); ++q) {
            if (t[q] == u'>')
                return q + 1;
            if (t[q] == u'[')
                return 0;
        }
    }
    return 0;
}

// End (one past the ";") of the reference that starts with the "&" at p and
// that the parse would refuse: a character reference ("&#" digits, "&#x"
// hexadecimal digits, ";") to a character XML refuses, or a reference to an
// entity ("&" a name of ASCII letters, digits, ".", "_" and "-", ";") other
// than XML's own five; 0 for any other "&".
qsizetype fimDaReferenciaRecusada(QStringView t, qsizetype p) {
    const qsizetype n = t.size();
    qsizetype q = p + 1;
    if (q < n && t[q] == u'#') {
        ++q;
        const bool hex = q < n && t[q] == u'x';
        if (hex)
            ++q;
        const qsizetype digitos = q;
        char32_t valor = 0;
        for (; q < n && (hex ? ehHex(t[q].unicode()) : ehDigito(t[q].unicode())); ++q) {
            const char16_t d = t[q].unicode();
            if (valor <= 0x10FFFF) // past it, refused whatever follows
                valor = valor * (hex ? 16 : 10) + (ehDigito(d) ? d - u'0' : (d | 0x20) - u'a' + 10);
        }
        if (q == digitos || q >= n || t[q] != u';')
            return 0;
        return ehControle(valor) ? q + 1 : 0;
    }
    if (q >= n || !(ehLetra(t[q].unicode()) || t[q] == u'_'))
        return 0;
    const qsizetype nome = q;
    while (q < n &&
           (ehLetra(t[q].unicode()) || ehDigito(t[q].unicode()) || t[q] == u'.' || t[q] == u'_' || t[q] == u'-'))
        ++q;
    if (q >= n || t[q] != u';')
        return 0;
    const QStringView entidade = t.mid(nome, q - nome);
    const bool doXml =
        entidade == u"lt" || entidade == u"gt" || entidade == u"amp" || entidade == u"apos" || entidade == u"quot";
    return doXml ? 0 : q + 1;
}

// A stretch of the text as the parse reads it, from `de` on, appended to `r`:
// each declaration, refused reference and refused character a run of blanks
// of its length, so that offsets are the text's. It ends at `ate`, or past
// the last of them that starts before `ate`; returns where it ends.
qsizetype trechoDaLeitura(QStringView t, qsizetype de, qsizetype ate, QString& r) {
    const qsizetype n = t.size();
    qsizetype copiado = de;
    const auto emBranco = [&](qsizetype p, qsizetype fim) {
        r += t.mid(copiado, p - copiado);
        r += QString(fim - p, QLatin1Char(' '));
        copiado = fim;
    };
    qsizetype p = de;
    for (; p < ate; ++p) {
        const char16_t c = t[p].unicode();
        if (c == u'<') {
            if (const qsizetype fim = fimDaDeclaracao(t, p)) {
                emBranco(p, fim);
                p = fim - 1;
            }
        } else if (c == u'&') {
            if (const qsizetype fim = fimDaReferenciaRecusada(t, p)) {
                emBranco(p, fim);
                p = fim - 1;
            }
        } else if (c < 0x20 || c >= 0xD800) {
            if (QChar::isHighSurrogate(c) && p + 1 < n && QChar::isLowSurrogate(t[p + 1].unicode())) {
                ++p;
            } else if (ehControle(c)) {
                emBranco(p, p + 1);
            }
        }
    }
    r += t.mid(copiado, p - copiado);
    return p;
}

// The text as the parse reads it (trechoDaLeitura): the text itself when it
// holds nothing the parse reads as blanks, else a copy of the same length.
QString textoDaLeitura(const QString& texto) {
    const QStringView t(texto);
    const qsizetype n = t.size();
    const char16_t* d = t.utf16();
    for (qsizetype p = 0; p < n; ++p) {
        const char16_t c = d[p];
        if (c > u'<' && c < 0xD800)
            continue;
        bool muda = false;
        if (c == u'<') {
            const char16_t depois = p + 1 < n ? d[p + 1] : u'\0';
            muda = (depois == u'?' || depois == u'!') && fimDaDeclaracao(t, p) != 0;
        } else if (c == u'&') {
            muda = fimDaReferenciaRecusada(t, p) != 0;
        } else if (c < 0x20 || c >= 0xD800) {
            if (QChar::isHighSurrogate(c) && p + 1 < n && QChar::isLowSurrogate(d[p + 1]))
                ++p;
            else
                muda = ehControle(c);
        }
        if (muda) {
            QString r;
            r.reserve(n);
            r += t.first(p);
            trechoDaLeitura(t, p, n, r);
            return r;
        }
    }
    return texto;
}

// ---- the parse ---------------------------------------------------------------

bool ehBrancoXml(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The characters a name may start with, and those it may hold, ":" apart (a
// name is one or two of these parts joined by ":"). Characters beyond
// U+FFFF are none, nor the halves that make them.
bool inicioDeNome(char16_t c) {
    if (c < 0x80)
        return ehLetra(c) || c == u'_';
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD);
}
bool caractereDeNome(char16_t c) {
    if (c < 0x80)
        return ehLetra(c) || ehDigito(c) || c == u'_' || c == u'-' || c == u'.';
    return inicioDeNome(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// The characters that end an attribute's name (":" apart, which splits it
// once); a name starts with none of them, nor with a digit, "-" or ".", and
// "^" may start it. Within those bounds an attribute's name is taken as
// written.
bool fimDeNomeDeAtributo(char16_t c) {
    switch (c) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\r':
    case u'&':
    case u'#':
    case u'\'':
    case u'"':
    case u'<':
    case u'>':
    case u'[':
    case u']':
    case u'=':
    case u'%':
    case u'/':
    case u';':
    case u'?':
    case u'!':
    case u'^':
    case u'|':
    case u',':
    case u'(':
    case u')':
    case u'+':
    case u'*':
    case u':':
        return true;
    default:
        return false;
    }
}
bool inicioDeNomeDeAtributo(char16_t c) {
    return c == u'^' || !(fimDeNomeDeAtributo(c) || ehDigito(c) || c == u'-' || c == u'.');
}

// One step of the parse: a construct of the text and where it lies.
struct TToken {
    enum class Tipo { Inicio, Fim, Texto, CDATA, Comentario, Instrucao, Declaracao };
    Tipo tipo = Tipo::Texto;
    qsizetype inicio = 0, fim = 0; // [inicio, fim) in the text
    QStringView nome;              // the element's name as written (Inicio, Fim)
    qsizetype doisPontos = -1;     // where its ":" is, -1 when it has none
    QStringView conteudo;          // the character data as written (Texto), the section's text (CDATA)

    QStringView prefixo() const { return doisPontos < 0 ? QStringView() : nome.first(doisPontos); }
    QStringView local() const { return doisPontos < 0 ? nome : nome.sliced(doisPontos + 1); }
};

// An attribute of the start tag just read, as written.
struct TAtributoLido {
    QStringView nome, valor;
};

// Appends the character data `texto` as XML reads it: its references
// replaced by their characters, its line breaks ("\r\n", "\r") read as
// "\n". A reference here is one the parse has let through (one of XML's
// five, or a character's).
void acrescentaTexto(QString& r, QStringView texto, bool referencias) {
    const qsizetype n = texto.size();
    qsizetype de = 0;
    for (qsizetype p = 0; p < n; ++p) {
        const char16_t c = texto[p].unicode();
        if (c == u'\r') {
            r += texto.sliced(de, p - de);
            r += QLatin1Char('\n');
            if (p + 1 < n && texto[p + 1] == u'\n')
                ++p;
            de = p + 1;
        } else if (c == u'&' && referencias) {
            r += texto.sliced(de, p - de);
            const qsizetype fim = texto.indexOf(u';', p);
            const QStringView ref = texto.sliced(p + 1, fim - p - 1);
            if (ref.startsWith(u'#')) {
                const bool hex = ref.size() > 1 && ref[1] == u'x';
                const char32_t codigo = ref.sliced(hex ? 2 : 1).toUInt(nullptr, hex ? 16 : 10);
                r += QString::fromUcs4(&codigo, 1);
            } else {
                r += ref == u"lt"     ? QLatin1Char('<')
                     : ref == u"gt"   ? QLatin1Char('>')
                     : ref == u"amp"  ? QLatin1Char('&')
                     : ref == u"apos" ? QLatin1Char('\'')
                                      : QLatin1Char('"');
            }
            p = fim;
            de = fim + 1;
        }
    }
    r += texto.sliced(de);
}

// A parse of XML text, one construct at a time, inside one root element of
// its own (the text read as that element's content), with no namespace
// processing: names are told apart as written, their prefix and local part
// split at the ":". Nothing is copied: every name and text is a view of the
// text. A document type declaration is passed over (its declarations are
// not used).
class TAnaliseXml {
public:
    explicit TAnaliseXml(QStringView texto) : m_d(texto.utf16()), m_n(texto.size()), m_t(texto) {}

    // The next construct; false at the end of the text or at what is no XML
    // (Erro tells which).
    bool Proximo(TToken& token) {
        if (m_erro)
            return false;
        if (m_vazio) { // the end of the empty element just read, where its tag ends
            m_vazio = false;
            token.tipo = TToken::Tipo::Fim;
            token.inicio = token.fim = m_p;
            token.nome = m_abertos.back();
            token.doisPontos = token.nome.indexOf(u':');
            m_abertos.pop_back();
            return true;
        }
        if (m_p >= m_n) {
            m_erro = !m_abertos.empty(); // an element left open
            return false;
        }
        token.inicio = m_p;
        const bool ok = m_d[m_p] == u'<' ? marcacao(token) : texto(token);
        if (!ok) {
            m_erro = true;
            return false;
        }
        token.fim = m_p;
        return true;
    }

    bool Erro() const { return m_erro; }
    // The attributes of the start tag read last.
    const std::vector<TAtributoLido>& Atributos() const { return m_atributos; }

private:
    char16_t em(qsizetype p) const { return p < m_n ? m_d[p] : u'\0'; }
    void brancos() {
        while (m_p < m_n && ehBrancoXml(m_d[m_p]))
            ++m_p;
    }
    bool vem(QLatin1StringView s) const { return m_t.sliced(m_p).startsWith(s); }

    // A name of one part from m_p (no ":"); false when none starts there.
    bool parte() {
        if (m_p >= m_n || !inicioDeNome(m_d[m_p]))
            return false;
        ++m_p;
        while (m_p < m_n && caractereDeNome(m_d[m_p]))
            ++m_p;
        return true;
    }

    // A name of one or two parts from m_p, with where its ":" is.
    bool nome(QStringView& nome, qsizetype& doisPontos) {
        const qsizetype inicio = m_p;
        doisPontos = -1;
        if (!parte())
            return false;
        if (em(m_p) == u':') {
            doisPontos = m_p - inicio;
            ++m_p;
            if (!parte() || em(m_p) == u':')
                return false;
        }
        nome = m_t.sliced(inicio, m_p - inicio);
        return true;
    }

    // An attribute's name from m_p: one or two parts joined by ":".
    bool nomeDeAtributo(QStringView& nome) {
        const qsizetype inicio = m_p;
        if (m_p >= m_n || !inicioDeNomeDeAtributo(m_d[m_p]))
            return false;
        ++m_p;
        const auto resto = [this] {
            while (m_p < m_n && !fimDeNomeDeAtributo(m_d[m_p]))
                ++m_p;
        };
        resto();
        if (em(m_p) == u':') {
            const qsizetype local = ++m_p;
            resto();
            if (m_p == local || em(m_p) == u':')
                return false;
        }
        nome = m_t.sliced(inicio, m_p - inicio);
        return true;
    }

    // The reference whose "&" is at m_p, moved past: one of XML's five or a
    // character's; false for any other (the text's own entities and those
    // the parse refuses were read as blanks before).
    bool referencia() {
        qsizetype q = m_p + 1;
        if (em(q) == u'#') {
            ++q;
            const bool hex = em(q) == u'x';
            if (hex)
                ++q;
            const qsizetype digitos = q;
            while (q < m_n && (hex ? ehHex(m_d[q]) : ehDigito(m_d[q])))
                ++q;
            if (q == digitos || em(q) != u';')
                return false;
        } else {
            while (q < m_n && q - m_p < 6 && ehLetra(m_d[q]))
                ++q;
            if (em(q) != u';')
                return false;
            const QStringView nome = m_t.sliced(m_p + 1, q - m_p - 1);
            if (nome != u"lt" && nome != u"gt" && nome != u"amp" && nome != u"apos" && nome != u"quot")
                return false;
        }
        m_p = q + 1;
        return true;
    }

    // Character data up to the next "<" or the end.
    bool texto(TToken& token) {
        token.tipo = TToken::Tipo::Texto;
        const qsizetype inicio = m_p;
        for (;;) {
            const qsizetype de = m_p;
            m_p = ProximoDe(m_d, m_p, m_n, u'<', u'&');
            if (m_t.sliced(de, m_p - de).contains(u"]]>")) // it ends no section here
                return false;
            if (m_p >= m_n || m_d[m_p] == u'<')
                break;
            if (!referencia())
                return false;
        }
        token.conteudo = m_t.sliced(inicio, m_p - inicio);
        return true;
    }

    // From the "<" at m_p: a tag, a comment, a CDATA section, a processing
    // instruction or a document type declaration.
    bool marcacao(TToken& token) {
        const char16_t c = em(m_p + 1);
        if (c == u'/')
            return fimDeElemento(token);
        if (c == u'?')
            return instrucao(token);
        if (c == u'!') {
            if (vem(QLatin1StringView("<!--"))) {
                token.tipo = TToken::Tipo::Comentario;
                return comentario();
            }
            if (vem(QLatin1StringView("<![CDATA["))) {
                token.tipo = TToken::Tipo::CDATA;
                const qsizetype f = m_t.indexOf(u"]]>", m_p + 9);
                if (f < 0)
                    return false;
                token.conteudo = m_t.sliced(m_p + 9, f - m_p - 9);
                m_p = f + 3;
                return true;
            }
            if (vem(QLatin1StringView("<!DOCTYPE")))
                return tipoDeDocumento(token);
            return false;
        }
        return inicioDeElemento(token);
    }

    // The comment whose "<!--" is at m_p, moved past: it holds no "--".
    bool comentario() {
        const qsizetype f = m_t.indexOf(u"--", m_p + 4);
        if (f < 0 || em(f + 2) != u'>')
            return false;
        m_p = f + 3;
        return true;
    }

    bool inicioDeElemento(TToken& token) {
        token.tipo = TToken::Tipo::Inicio;
        ++m_p;
        if (!nome(token.nome, token.doisPontos))
            return false;
        m_atributos.clear();
        for (;;) {
            const qsizetype antes = m_p;
            brancos();
            const char16_t c = em(m_p);
            if (c == u'>') {
                ++m_p;
                break;
            }
            if (c == u'/') {
                if (em(m_p + 1) != u'>')
                    return false;
                m_p += 2;
                m_vazio = true;
                break;
            }
            if (m_p == antes) // an attribute comes after a blank
                return false;
            TAtributoLido a;
            if (!nomeDeAtributo(a.nome))
                return false;
            brancos();
            if (em(m_p) != u'=')
                return false;
            ++m_p;
            brancos();
            const char16_t aspas = em(m_p);
            if (aspas != u'"' && aspas != u'\'')
                return false;
            const qsizetype valor = ++m_p;
            for (;;) {
                const qsizetype q = ProximoDe(m_d, m_p, m_n, aspas, u'<');
                const qsizetype e = m_t.sliced(0, q).indexOf(u'&', m_p);
                if (e >= 0) {
                    m_p = e;
                    if (!referencia())
                        return false;
                    continue;
                }
                if (q >= m_n || m_d[q] == u'<')
                    return false;
                m_p = q;
                break;
            }
            a.valor = m_t.sliced(valor, m_p - valor);
            ++m_p;
            for (const TAtributoLido& outro : m_atributos)
                if (outro.nome == a.nome)
                    return false; // an attribute given twice
            m_atributos.push_back(a);
        }
        m_abertos.push_back(token.nome);
        return true;
    }

    bool fimDeElemento(TToken& token) {
        token.tipo = TToken::Tipo::Fim;
        m_p += 2;
        if (!nome(token.nome, token.doisPontos))
            return false;
        brancos();
        if (em(m_p) != u'>' || m_abertos.empty() || m_abertos.back() != token.nome)
            return false;
        ++m_p;
        m_abertos.pop_back();
        return true;
    }

    bool instrucao(TToken& token) {
        token.tipo = TToken::Tipo::Instrucao;
        m_p += 2;
        const qsizetype alvo = m_p;
        if (!parte())
            return false;
        if (m_t.sliced(alvo, m_p - alvo).compare(u"xml", Qt::CaseInsensitive) == 0)
            return false; // a declaration, out of its place
        if (em(m_p) == u'?') {
            if (em(m_p + 1) != u'>')
                return false;
            m_p += 2;
            return true;
        }
        if (!ehBrancoXml(em(m_p)))
            return false;
        const qsizetype f = m_t.indexOf(u"?>", m_p);
        if (f < 0)
            return false;
        m_p = f + 2;
        return true;
    }

    // A quoted literal from m_p, moved past.
    bool literal() {
        const char16_t aspas = em(m_p);
        if (aspas != u'"' && aspas != u'\'')
            return false;
        const qsizetype f = m_t.indexOf(QChar(aspas), m_p + 1);
        if (f < 0)
            return false;
        m_p = f + 1;
        return true;
    }

    // "<!DOCTYPE" name, an external id, an internal subset of markup
    // declarations, comments and processing instructions, ">".
    bool tipoDeDocumento(TToken& token) {
        token.tipo = TToken::Tipo::Declaracao;
        m_p += 9;
        const qsizetype antes = m_p;
        brancos();
        QStringView n;
        qsizetype d = -1;
        if (m_p == antes || !nome(n, d))
            return false;
        brancos();
        if (vem(QLatin1StringView("SYSTEM")) || vem(QLatin1StringView("PUBLIC"))) {
            const bool publico = vem(QLatin1StringView("PUBLIC"));
            m_p += 6;
            brancos();
            if (!literal())
                return false;
            if (publico) {
                brancos();
                if (!literal())
                    return false;
            }
            brancos();
        }
        if (em(m_p) == u'[') {
            ++m_p;
            for (;;) {
                brancos();
                if (em(m_p) == u']') {
                    ++m_p;
                    break;
                }
                if (vem(QLatin1StringView("<!--"))) {
                    if (!comentario())
                        return false;
                } else if (vem(QLatin1StringView("<?"))) {
                    TToken pi;
                    if (!instrucao(pi))
                        return false;
                } else if (vem(QLatin1StringView("<!ELEMENT")) || vem(QLatin1StringView("<!ATTLIST")) ||
                           vem(QLatin1StringView("<!ENTITY")) || vem(QLatin1StringView("<!NOTATION"))) {
                    m_p += 2;
                    while (m_p < m_n && m_d[m_p] != u'>') {
                        if (m_d[m_p] == u'"' || m_d[m_p] == u'\'') {
                            if (!literal())
                                return false;
                        } else {
                            ++m_p;
                        }
                    }
                    if (m_p >= m_n)
                        return false;
                    ++m_p;
                } else {
                    return false;
                }
            }
            brancos();
        }
        if (em(m_p) != u'>')
            return false;
        ++m_p;
        return true;
    }

    const char16_t* m_d;
    qsizetype m_n;
    QStringView m_t;
    qsizetype m_p = 0;
    bool m_erro = false;
    bool m_vazio = false;
    std::vector<QStringView> m_abertos;
    std::vector<TAtributoLido> m_atributos;
};

// An event being read: its root element and the fields met so far.
struct TEventoEmLeitura {
    bool proc = false; // procEventoNFe: the event and its answer; else a retEvento alone
    TEventoNFe evento;
    QString chResposta, tpResposta; // the answer's own, for an event that lacks them

    // The field at `caminho` (the names below the root) gets `valor`.
    void campo(const QString& caminho, const QString& valor) {
        if (proc) {
            if (caminho == u"evento/infEvento/chNFe")
                evento.chNFe = valor;
            else if (caminho == u"evento/infEvento/tpEvento")
                evento.tpEvento = valor;
            else if (caminho == u"evento/infEvento/CNPJ")
                autor(platform::CNPJAlfanumerico(valor)); // empty, when the element is, but present
            else if (caminho == u"evento/infEvento/CPF")
                autor(platform::OnlyNumber(valor));
            else if (caminho == u"retEvento/infEvento/cStat")
                evento.cStat = valor.toInt();
            else if (caminho == u"retEvento/infEvento/chNFe")
                chResposta = valor;
            else if (caminho == u"retEvento/infEvento/tpEvento")
                tpResposta = valor;
        } else if (caminho == u"infEvento/chNFe") {
            evento.chNFe = valor;
        } else if (caminho == u"infEvento/tpEvento") {
            evento.tpEvento = valor;
        } else if (caminho == u"infEvento/cStat") {
            evento.cStat = valor.toInt();
        }
    }

    // One more author element: the first is the author, any other is kept
    // beside it.
    void autor(const QString& digitos) {
        if (evento.Autor)
            evento.OutrosAutores << digitos;
        else
            evento.Autor = digitos;
    }

    TEventoNFe fim() const {
        TEventoNFe e = evento;
        if (e.chNFe.isEmpty())
            e.chNFe = chResposta;
        if (e.tpEvento.isEmpty())
            e.tpEvento = tpResposta;
        return e;
    }
};

// A request to void numbers, or its answer, being read: its root element's
// kind and the fields met so far, the answer's and the request's apart.
struct TInutilizacaoEmLeitura {
    enum class Raiz { Proc, Resposta, Pedido };
    Raiz raiz = Raiz::Proc;
    qsizetype inicio = 0; // where its start tag starts in the text
    QString outroDocumento;
    QHash<QString, QString> resposta, pedido;

    // The field at `caminho` (the names below the root) gets `valor`.
    void campo(const QString& caminho, const QString& valor) {
        static const QLatin1String kResposta("retInutNFe/infInut/"), kPedido("inutNFe/infInut/"), kInfInut("infInut/");
        if (raiz == Raiz::Proc && caminho.startsWith(kResposta))
            resposta.insert(caminho.mid(kResposta.size()), valor);
        else if (raiz == Raiz::Proc && caminho.startsWith(kPedido))
            pedido.insert(caminho.mid(kPedido.size()), valor);
        else if (raiz != Raiz::Proc && caminho.startsWith(kInfInut))
            (raiz == Raiz::Resposta ? resposta : pedido).insert(caminho.mid(kInfInut.size()), valor);
    }

    TInutilizacaoNFe fim(const QString& xml) const {
        const auto de = [&](const char* nome) {
            const QString n = QLatin1String(nome);
            return resposta.contains(n) ? resposta.value(n) : pedido.value(n);
        };
        TInutilizacaoNFe i;
        i.cStat = resposta.value(QStringLiteral("cStat")).toInt();
        i.xMotivo = resposta.value(QStringLiteral("xMotivo"));
        const QString cnpj = de("CNPJ");
        i.CNPJ = cnpj.isEmpty() ? platform::OnlyNumber(de("CPF")) : platform::CNPJAlfanumerico(cnpj);
        i.mod = de("mod");
        i.serie = de("serie");
        i.nNFIni = de("nNFIni");
        i.nNFFin = de("nNFFin");
        i.dhRecbto = resposta.value(QStringLiteral("dhRecbto"));
        i.nProt = resposta.value(QStringLiteral("nProt"));
        i.OutroDocumento = outroDocumento;
        i.XML = xml;
        return i;
    }
};

// The namespaces in force at each open element, from the declarations the
// text makes (the parse leaves them as attributes), and the outermost open
// element of another fiscal document's namespace.
class TNamespaces {
public:
    void abre(const TToken& elemento, const std::vector<TAtributoLido>& atributos) {
        m_abertos.push_back(m_declarados.size());
        for (const TAtributoLido& a : atributos) {
            if (!a.nome.startsWith(u"xmlns"))
                continue;
            if (a.nome.size() == 5)
                m_declarados.push_back({QString(), valorDoAtributo(a.valor)});
            else if (a.nome[5] == u':')
                m_declarados.push_back({a.nome.sliced(6).toString(), valorDoAtributo(a.valor)});
        }
        if (!m_outro.isEmpty())
            return;
        if (TDeclaracao* d = declaracao(elemento.prefixo()); d && !d->tipo(d->uri).isEmpty()) {
            m_outro = *d->documento + QStringLiteral(" (<") + elemento.nome.toString() + QStringLiteral(">)");
            m_outroEm = m_abertos.size();
        }
    }

    void fecha() {
        if (m_abertos.empty())
            return;
        if (m_abertos.size() == m_outroEm)
            m_outro.clear();
        m_declarados.resize(m_abertos.back());
        m_abertos.pop_back();
    }

    const QString& outro() const { return m_outro; }

    // The namespace a prefix (empty: the default one) is declared for where
    // the parse stands; empty when none.
    QStringView uri(QStringView prefixo) {
        const TDeclaracao* d = declaracao(prefixo);
        return d ? QStringView(d->uri) : QStringView();
    }

private:
    struct TDeclaracao {
        QString prefixo; // empty: the default namespace
        QString uri;
        std::optional<QString> documento = std::nullopt; // DocumentoDoNamespace of uri, once asked
        const QString& tipo(const QString& u) {
            if (!documento)
                documento = DocumentoDoNamespace(u);
            return *documento;
        }
    };

    TDeclaracao* declaracao(QStringView prefixo) {
        for (auto i = m_declarados.size(); i-- > 0;)
            if (m_declarados[i].prefixo == prefixo)
                return &m_declarados[i];
        return nullptr;
    }

    // An attribute's value as XML reads it: its references replaced, each
    // blank a space.
    static QString valorDoAtributo(QStringView valor) {
        QString r;
        acrescentaTexto(r, valor, true);
        for (QChar& c : r)
            if (c == u'\t' || c == u'\n' || c == u'\r')
                c = QLatin1Char(' ');
        return r;
    }

    std::vector<TDeclaracao> m_declarados; // in order
    std::vector<std::size_t> m_abertos;    // m_declarados' size at each open element
    QString m_outro;
    std::size_t m_outroEm = 0; // the depth of that element
};

// The type of an event as a person knows it.
QString nomeDoTipo(const QString& tpEvento) {
    static const struct {
        const char* codigo;
        const char* nome;
    } kTipos[] = {
        {"110110", "carta de correção"},        {"110140", "EPEC"},
        {"110150", "ator interessado na NF-e"}, {"210200", "confirmação da operação"},
        {"210210", "ciência da operação"},      {"210220", "desconhecimento da operação"},
        {"210240", "operação não realizada"},
    };
    if (tpEvento.isEmpty())
        return QStringLiteral("sem tipo (tpEvento)");
    for (const auto& t : kTipos)
        if (tpEvento == QLatin1String(t.codigo))
            return tpEvento + QStringLiteral(" (") + QString::fromUtf8(t.nome) + QLatin1Char(')');
    return tpEvento;
}

} // namespace

QString DocumentoDoNamespace(QStringView uri) {
    if (uri == u"http://www.abrasf.org.br/nfse.xsd" || uri == u"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd" ||
        uri == u"http://www.sped.fazenda.gov.br/nfse")
        return QStringLiteral("uma NFS-e");
    const QLatin1String portal("http://www.portalfiscal.inf.br/");
    if (!uri.startsWith(portal))
        return {};
    const QStringView resto = uri.mid(portal.size());
    const QStringView tipo = resto.left(resto.indexOf(u'/')); // the whole of it when it has no "/"
    if (tipo == u"nfe")
        return {};
    static const struct {
        const char16_t* segmento;
        const char* nome;
    } kDocumentos[] = {
        {u"cte", "um CT-e"}, {u"mdfe", "um MDF-e"}, {u"nfcom", "uma NFCom"}, {u"nf3e", "uma NF3e"},
        {u"bpe", "um BP-e"}, {u"nff", "uma NFF"},   {u"dce", "uma DC-e"},
    };
    for (const auto& d : kDocumentos)
        if (tipo == QStringView(d.segmento))
            return QString::fromUtf8(d.nome);
    return QStringLiteral("um documento fiscal de outro tipo (namespace %1)").arg(uri);
}

TLeituraDoTexto LeituraDoTexto(const QString& texto) {
    TLeituraDoTexto leitura;
    const QString lido = textoDaLeitura(texto);
    TAnaliseXml xml(lido);
    int elementos = 0;
    int emNFe = 0;  // open elements from an NFe element down
    int emProt = 0; // open elements from a protNFe element down (outside an NFe)
    bool lendo = false;
    TEventoEmLeitura atual;
    QStringList caminho; // the open elements below the event's root
    bool lendoInutilizacao = false;
    TInutilizacaoEmLeitura inutilizacao;
    QStringList caminhoInutilizacao; // the open elements below its root
    QString valor;                   // the character data since the last tag
    TNamespaces namespaces;
    // Where each open element's start tag ends, and the list of ends it goes
    // to when it is an NFe, nfeProc or procNFe of the NF-e namespace (or of
    // none) written with an end tag (an empty element <NFe/> has none).
    std::vector<std::pair<QList<qsizetype>*, qsizetype>> fins;
    TToken token;
    const auto doNFe = [&] {
        const QStringView uri = namespaces.uri(token.prefixo());
        return uri.isEmpty() || uri == kUriNFe;
    };
    while (xml.Proximo(token)) {
        switch (token.tipo) {
        case TToken::Tipo::Inicio: {
            const QStringView nome = token.local();
            if (++elementos == 1)
                leitura.Raiz = token.nome.toString();
            valor.clear();
            namespaces.abre(token, xml.Atributos());
            QList<qsizetype>* fim = nullptr;
            if (nome == u"NFe" || nome == u"nfeProc" || nome == u"procNFe") {
                if (doNFe())
                    fim = nome == u"NFe"       ? &leitura.FimNFe
                          : nome == u"nfeProc" ? &leitura.FimNfeProc
                                               : &leitura.FimProcNFe;
            }
            fins.emplace_back(fim, token.fim);
            if (emProt > 0 || (emNFe == 0 && nome == u"protNFe"))
                ++emProt;
            if (emNFe > 0 || nome == u"NFe") {
                ++emNFe;
            } else if (lendo) {
                caminho << nome.toString();
            } else if (lendoInutilizacao) {
                caminhoInutilizacao << nome.toString();
            } else if ((nome == u"procInutNFe" || nome == u"retInutNFe" || nome == u"inutNFe") && doNFe()) {
                lendoInutilizacao = true;
                inutilizacao = TInutilizacaoEmLeitura();
                inutilizacao.raiz = nome == u"procInutNFe"  ? TInutilizacaoEmLeitura::Raiz::Proc
                                    : nome == u"retInutNFe" ? TInutilizacaoEmLeitura::Raiz::Resposta
                                                            : TInutilizacaoEmLeitura::Raiz::Pedido;
                inutilizacao.inicio = token.inicio;
                inutilizacao.outroDocumento = namespaces.outro();
                caminhoInutilizacao.clear();
            } else if (nome == u"procEventoNFe" || nome == u"retEvento") {
                lendo = true;
                atual = TEventoEmLeitura();
                atual.proc = nome == u"procEventoNFe";
                atual.evento.OutroDocumento = namespaces.outro();
                caminho.clear();
            }
            break;
        }
        case TToken::Tipo::Texto:
        case TToken::Tipo::CDATA:
            if (lendo || lendoInutilizacao)
                acrescentaTexto(valor, token.conteudo, token.tipo == TToken::Tipo::Texto);
            if (token.tipo == TToken::Tipo::CDATA && emNFe == 0 && emProt == 0)
                leitura.ForaDoConteudo.append({token.inicio, token.fim});
            break;
        case TToken::Tipo::Comentario:
        case TToken::Tipo::Instrucao:
            leitura.ForaDoConteudo.append({token.inicio, token.fim});
            break;
        case TToken::Tipo::Fim: {
            namespaces.fecha();
            if (emProt > 0)
                --emProt;
            const auto [fim, fimDoInicio] = fins.back();
            fins.pop_back();
            if (fim && token.fim > fimDoInicio)
                *fim << token.fim;
            if (emNFe > 0) {
                --emNFe;
            } else if (lendo && !caminho.isEmpty()) {
                atual.campo(caminho.join(QLatin1Char('/')), valor.trimmed());
                caminho.removeLast();
            } else if (lendo) {
                lendo = false;
                if (const TEventoNFe e = atual.fim(); !e.chNFe.isEmpty())
                    leitura.Eventos << e;
            } else if (lendoInutilizacao && !caminhoInutilizacao.isEmpty()) {
                inutilizacao.campo(caminhoInutilizacao.join(QLatin1Char('/')), valor.trimmed());
                caminhoInutilizacao.removeLast();
            } else if (lendoInutilizacao) {
                lendoInutilizacao = false;
                leitura.Inutilizacoes << inutilizacao.fim(
                    texto.mid(inutilizacao.inicio, token.fim - inutilizacao.inicio));
            }
            valor.clear();
            break;
        }
        case TToken::Tipo::Declaracao:
            break;
        }
    }
    leitura.BemFormado = !xml.Erro() && elementos > 0;
    return leitura;
}

QList<TEventoNFe> EventosDoTexto(const QString& texto) {
    // A retEnvEvento carries its answers as retEvento elements.
    if (!texto.contains(QLatin1String("procEventoNFe")) && !texto.contains(QLatin1String("retEvento")))
        return {};
    return LeituraDoTexto(texto).Eventos;
}

QString EmitenteDaChave(const QString& chave) {
    return chave.mid(6, 14);
}

QString MotivoSemCancelamento(const TEventoNFe& e) {
    if (!e.OutroDocumento.isEmpty())
        return QStringLiteral("o evento está dentro de outro documento fiscal, %1: não vale para nenhuma NF-e")
            .arg(e.OutroDocumento);
    if (e.tpEvento != QLatin1String("110111") && e.tpEvento != QLatin1String("110112"))
        return QStringLiteral("o evento %1 não é um cancelamento").arg(nomeDoTipo(e.tpEvento));
    if (e.cStat == 0)
        return QStringLiteral("o cancelamento não traz o registro da SEFAZ (sem cStat)");
    if (e.cStat != 135 && e.cStat != 155)
        return QStringLiteral("a SEFAZ não registrou o cancelamento (cStat %1)").arg(e.cStat);
    QStringList autores = e.OutrosAutores;
    if (e.Autor)
        autores.prepend(*e.Autor);
    if (autores.size() > 1) {
        for (QString& a : autores)
            if (a.isEmpty())
                a = QStringLiteral("vazio");
        const QString quantos = autores.size() == 2 ? QStringLiteral("dois") : QString::number(autores.size());
        const QString ultimo = autores.takeLast();
        return QStringLiteral("o cancelamento traz %1 autores (CNPJ/CPF %2 e %3): não se sabe quem o fez")
            .arg(quantos, autores.join(QStringLiteral(", ")), ultimo);
    }
    if (autores.isEmpty())
        return {};
    const QString& autor = autores.first();
    if (autor.isEmpty())
        return QStringLiteral("o autor do cancelamento (CNPJ/CPF) está vazio: não é o emitente da NF-e (%1)")
            .arg(EmitenteDaChave(e.chNFe));
    if (autor.rightJustified(14, QLatin1Char('0')) != EmitenteDaChave(e.chNFe))
        return QStringLiteral("o autor do cancelamento (%1) não é o emitente da NF-e (%2)")
            .arg(autor, EmitenteDaChave(e.chNFe));
    return {};
}

} // namespace nfe
