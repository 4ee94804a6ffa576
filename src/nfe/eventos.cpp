// The NF-e events of a loaded text, read from its markup by an XML parse, and
// whether each cancels the NF-e of its key.

#include "nfe/eventos.h"

#include "platform/strings.h"

#include <QHash>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>

namespace nfe {

namespace {

const QLatin1String kUriNFe("http://www.portalfiscal.inf.br/nfe");
const QLatin1String kRaiz("<quorix>");
const QLatin1String kFimRaiz("</quorix>");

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

// The text as the parse reads it (trechoDaLeitura) inside one root element,
// handed to the parse a part at a time: a text of thousands of documents is
// never copied whole. Each part ends after a ">", where the parse rarely
// has character data open.
class TTextoDaLeitura {
public:
    explicit TTextoDaLeitura(QStringView texto) : m_t(texto) {}

    // Hands the parse its next part; false when it has had the whole text.
    bool proxima(QXmlStreamReader& xml) {
        if (m_de > m_t.size())
            return false;
        QString parte;
        if (m_de == 0 && !m_raiz) {
            parte = kRaiz;
            m_raiz = true;
        }
        if (m_de < m_t.size()) {
            qsizetype ate = m_t.indexOf(u'>', std::min(m_de + kParte, m_t.size()));
            ate = ate < 0 ? m_t.size() : ate + 1;
            m_de = trechoDaLeitura(m_t, m_de, ate, parte);
        }
        if (m_de >= m_t.size()) {
            parte += kFimRaiz;
            m_de = m_t.size() + 1;
        }
        xml.addData(parte);
        return true;
    }

private:
    static constexpr qsizetype kParte = 64 * 1024;
    QStringView m_t;
    qsizetype m_de = 0;
    bool m_raiz = false;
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
    void abre(const QXmlStreamReader& xml) {
        m_abertos << m_declarados.size();
        for (const QXmlStreamAttribute& a : xml.attributes()) {
            const QStringView nome = a.qualifiedName();
            if (nome == u"xmlns")
                m_declarados.append({QString(), a.value().toString()});
            else if (nome.startsWith(u"xmlns:"))
                m_declarados.append({nome.mid(6).toString(), a.value().toString()});
        }
        if (!m_outro.isEmpty())
            return;
        const QString tipo = DocumentoDoNamespace(uri(xml.prefix()));
        if (!tipo.isEmpty()) {
            m_outro = tipo + QStringLiteral(" (<") + xml.qualifiedName().toString() + QStringLiteral(">)");
            m_outroEm = m_abertos.size();
        }
    }

    void fecha() {
        if (m_abertos.isEmpty())
            return;
        if (m_abertos.size() == m_outroEm)
            m_outro.clear();
        m_declarados.resize(m_abertos.takeLast());
    }

    const QString& outro() const { return m_outro; }

    // The namespace a prefix (empty: the default one) is declared for where
    // the parse stands; empty when none.
    QStringView uri(QStringView prefixo) const {
        for (qsizetype i = m_declarados.size() - 1; i >= 0; --i)
            if (m_declarados[i].first == prefixo)
                return m_declarados[i].second;
        return {};
    }

private:
    QList<std::pair<QString, QString>> m_declarados; // prefix (empty: the default) and namespace, in order
    QList<qsizetype> m_abertos;                      // m_declarados' size at each open element
    QString m_outro;
    qsizetype m_outroEm = 0; // the depth of that element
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
    QXmlStreamReader xml;
    xml.setNamespaceProcessing(false); // names compared without their prefix; an undeclared one is no fault
    TTextoDaLeitura partes(texto);
    partes.proxima(xml);

    // Offsets in the parsed text are the text's past the added root.
    const auto fimDoToken = [&] { return static_cast<qsizetype>(xml.characterOffset()) - kRaiz.size(); };
    // Where the construct just read starts: where the token before it
    // ended, or one before, the parse having counted the "<" it met to end
    // character data.
    qsizetype fimAnterior = 0;
    const auto trechoLido = [&] {
        const qsizetype inicio = fimAnterior > 0 && texto[fimAnterior - 1] == u'<' ? fimAnterior - 1 : fimAnterior;
        return std::pair<qsizetype, qsizetype>{inicio, fimDoToken()};
    };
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
    QList<std::pair<QList<qsizetype>*, qsizetype>> fins;
    const auto doNFe = [&] {
        const QStringView uri = namespaces.uri(xml.prefix());
        return uri.isEmpty() || uri == kUriNFe;
    };
    for (;;) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::Invalid) {
            // the end of the part handed so far: the parse goes on with the next
            if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && partes.proxima(xml))
                continue;
            break;
        }
        switch (token) {
        case QXmlStreamReader::StartElement: {
            const QStringView nome = xml.name();
            ++elementos;
            if (elementos == 2)
                leitura.Raiz = xml.qualifiedName().toString();
            valor.clear();
            namespaces.abre(xml);
            QList<qsizetype>* fim = nullptr;
            if (nome == u"NFe" || nome == u"nfeProc" || nome == u"procNFe") {
                if (doNFe())
                    fim = nome == u"NFe"       ? &leitura.FimNFe
                          : nome == u"nfeProc" ? &leitura.FimNfeProc
                                               : &leitura.FimProcNFe;
            }
            fins.append({fim, fimDoToken()});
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
                inutilizacao.inicio = trechoLido().first;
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
        case QXmlStreamReader::Characters:
            if (lendo || lendoInutilizacao)
                valor += xml.text();
            if (xml.isCDATA() && emNFe == 0 && emProt == 0)
                leitura.ForaDoConteudo.append(trechoLido());
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            leitura.ForaDoConteudo.append(trechoLido());
            break;
        case QXmlStreamReader::EndElement:
            namespaces.fecha();
            if (emProt > 0)
                --emProt;
            if (!fins.isEmpty()) {
                const auto [fim, fimDoInicio] = fins.takeLast();
                if (fim && fimDoToken() > fimDoInicio)
                    *fim << fimDoToken();
            }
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
                    texto.mid(inutilizacao.inicio, fimDoToken() - inutilizacao.inicio));
            }
            valor.clear();
            break;
        default:
            break;
        }
        fimAnterior = fimDoToken();
        if (token == QXmlStreamReader::EndDocument)
            break;
    }
    leitura.BemFormado = !xml.hasError() && elementos > 1;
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
