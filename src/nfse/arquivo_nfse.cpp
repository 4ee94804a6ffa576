// The NFS-e documents of one file: the parse, the walk that finds the
// documents by their structure (descending into answers given as text), the
// copy of each document with its namespaces, and why a file holds none; and
// the cut of a file of several XML documents one after another.

#include "nfse/arquivo_nfse.h"

#include "nfe/xml_helpers.h"
#include "nfse/leitor_nfse.h"
#include "nfse/leitura_xml.h"
#include "nfse/xml_documento.h"
#include "platform/win1252.h"

#include <QRegularExpression>

#include <cstring>
#include <utility>
#include <vector>

namespace nfse {

namespace {

// An answer given as text may hold another one as text; a few such levels
// are read, no more.
constexpr int kNiveisDeTexto = 3;

TXmlNode* filho(const TXmlNode* no, const char* nome) {
    return no ? no->Childrens()->FindAnyNs(QLatin1String(nome)) : nullptr;
}

QString texto(const TXmlNode* no, const char* nome) {
    const TXmlNode* f = filho(no, nome);
    return f ? f->Content().trimmed() : QString();
}

// The InfNfse of an NFS-e element (CompNfse/Nfse/InfNfse, CompNfse/InfNfse
// or Nfse/InfNfse, as the reader reads them); none for any other element.
TXmlNode* infNfse(const TXmlNode& no) {
    const QString nome = no.LocalName();
    if (nome == QLatin1String("CompNfse")) {
        if (TXmlNode* inf = filho(filho(&no, "Nfse"), "InfNfse"))
            return inf;
        return filho(&no, "InfNfse");
    }
    if (nome == QLatin1String("Nfse"))
        return filho(&no, "InfNfse");
    return nullptr;
}

// The document element alone, with the declarations it uses. The reader
// tells an NFS-e from an RPS by the closing tag of InfNfse once the prefixes
// it knows are removed: another prefix is renamed to one of those that the
// copy does not declare.
QString xmlDoDocumento(const TXmlNode& no) {
    {
        // Most documents keep their names: their copy's text is taken
        // without wrappers for it.
        const TCopiaXml copia(no);
        const QString fechamento = QStringLiteral("</") + copia.Name(*infNfse(no)) + QLatin1Char('>');
        if (RemoverPrefixosDesnecessarios(fechamento) == QLatin1String("</InfNfse>"))
            return copia.Xml();
    }
    TXmlDocument copia;
    copia.SetSaveOptions(xmlSaveAsXml);
    copia.CopiarElemento(no);
    const QString xml = copia.Xml();
    TXmlNode* inf = infNfse(*copia.Root());
    for (const QString& conhecido : PrefixosDesnecessarios()) {
        const QString prefixo = conhecido.chopped(1);
        if (!xml.contains(QStringLiteral("xmlns:") + prefixo + QLatin1Char('='))) {
            inf->SetPrefixoDoNamespace(prefixo);
            return copia.Xml();
        }
    }
    return xml;
}

// An answer given as text, ready for the parser: its own declaration is
// dropped, since the text is now UTF-8 whatever it declared.
QString comoDocumento(const QString& conteudo) {
    static const QRegularExpression declaracao(QStringLiteral("^<\\?xml[^>]*\\?>"));
    QString t = conteudo;
    t.remove(declaracao);
    return platform::fromWin1252(t.toUtf8());
}

// A file that is no well-formed XML; Detalhe is the parser's message.
class EArquivoIlegivel : public EArquivoSemNFSe {
public:
    explicit EArquivoIlegivel(const QString& detalhe)
        : EArquivoSemNFSe(QStringLiteral("o arquivo não pôde ser lido como XML (malformado, cortado ou aninhado "
                                         "demais): ") +
                          detalhe),
          Detalhe(detalhe) {}
    QString Detalhe;
};

// A document type declaration could give the text entities and values that
// the reader would take as the document's: no NFS-e carries one.
void recusaDeclaracaoDeTipo(const QString& xml) {
    if (const QString declaracao = nfe::DeclaracaoDeTipo(xml); !declaracao.isEmpty())
        throw EArquivoSemNFSe(QStringLiteral("o XML traz uma declaração <!DOCTYPE (%1), que nenhuma NFS-e traz: as "
                                             "entidades e os valores que ela define não seriam lidos, e as NFS-e "
                                             "dele não foram importadas")
                                  .arg(declaracao));
}

bool ehRps(const QString& nome) {
    return nome == QLatin1String("Rps") || nome == QLatin1String("InfDeclaracaoPrestacaoServico") ||
           nome == QLatin1String("InfRps");
}

// Walks a parsed file: collects its documents and remembers what it saw
// elsewhere, to say why a file has none.
class Busca {
public:
    QList<TDocumentoNFSe> documentos;

    // A parsed document: the file, or an answer given as text inside it.
    void ProcuraNoDocumento(const std::shared_ptr<const TXmlDocument>& documento, const QString& pai, int nivel) {
        const std::shared_ptr<const TXmlDocument> anteriorParse = m_parse;
        const QString anterior = m_raiz;
        m_parse = documento;
        m_raiz = documento->Root()->LocalName();
        procura(*documento->Root(), pai, nivel);
        m_raiz = anterior;
        m_parse = anteriorParse;
    }

    QString Motivo() const {
        const QString semNFSe = QStringLiteral("o arquivo não contém NFS-e");
        if (!m_nacional.isEmpty())
            return QStringLiteral("layout de NFS-e não suportado (elemento raiz %1, padrão nacional)").arg(m_nacional);
        if (!m_erroResposta.isEmpty())
            return semNFSe + QStringLiteral(": é uma resposta de erro do sistema municipal (%1)").arg(m_erroResposta);
        if (m_rps)
            return semNFSe + QStringLiteral(": contém somente RPS");
        if (m_nfe)
            return semNFSe + QStringLiteral(": contém NF-e/NFC-e");
        if (!m_layoutProprio.isEmpty())
            return QStringLiteral("layout de NFS-e não suportado (elemento raiz %1)").arg(m_layoutProprio);
        if (!m_erroTexto.isEmpty())
            return semNFSe + QStringLiteral(": ") + m_erroTexto;
        return semNFSe;
    }

private:
    void procura(const TXmlNode& no, const QString& pai, int nivel) {
        if (TipoNacional(no) != TTipoNacional::tnNenhum) {
            documentos.append(documentoNacional(no));
            return;
        }
        if (infNfse(no)) {
            TDocumentoNFSe d;
            d.Xml = xmlDoDocumento(no);
            d.Substituida = pai == QLatin1String("NfseSubstituida");
            d.Elemento = &no;
            d.Parse = m_parse;
            documentos.append(d);
            return;
        }
        if (no.LocalName() == QLatin1String("NfseCancelamento") && cancelamento(no))
            return;
        observa(no);
        const TXMLNodeList& filhos = *no.Childrens();
        if (filhos.Count() == 0) {
            leTexto(no, nivel);
            return;
        }
        const QString nome = no.LocalName();
        for (int i = 0; i < filhos.Count(); ++i)
            procura(*filhos.Items(i), nome, nivel);
    }

    // A document of the national standard: an NFS-e with its copy for the
    // reader, the others by what names them.
    TDocumentoNFSe documentoNacional(const TXmlNode& no) const {
        TDocumentoNFSe d;
        d.Nacional = IdentificacaoNacional(no);
        d.Elemento = &no;
        d.Parse = m_parse;
        if (d.Nacional.Tipo == TTipoNacional::tnNFSe)
            d.Xml = TCopiaXml(no).Xml();
        return d;
    }

    // A cancellation alone: the NFS-e its request names.
    bool cancelamento(const TXmlNode& no) {
        const TXmlNode* id =
            filho(filho(filho(filho(&no, "Confirmacao"), "Pedido"), "InfPedidoCancelamento"), "IdentificacaoNfse");
        const QString numero = texto(id, "Numero");
        if (numero.isEmpty())
            return false;
        QString prestador = texto(id, "Cnpj");
        if (prestador.isEmpty())
            prestador = texto(filho(id, "CpfCnpj"), "Cnpj");
        if (prestador.isEmpty())
            prestador = texto(filho(id, "CpfCnpj"), "Cpf");
        TDocumentoNFSe d;
        d.NumeroCancelado = numero;
        d.PrestadorCancelado = prestador;
        documentos.append(d);
        return true;
    }

    void observa(const TXmlNode& no) {
        const QString nome = no.LocalName();
        if (m_nacional.isEmpty() && no.NamespaceURI() == NamespaceNacional())
            m_nacional = nome;
        if (m_erroResposta.isEmpty()) {
            if (nome == QLatin1String("MensagemRetorno")) {
                QStringList partes{texto(&no, "Codigo"), texto(&no, "Mensagem")};
                partes.removeAll(QString());
                m_erroResposta = partes.join(QStringLiteral(" - "));
            } else if (nome == QLatin1String("Fault")) {
                m_erroResposta = texto(&no, "faultstring");
                if (m_erroResposta.isEmpty())
                    m_erroResposta = texto(filho(&no, "Reason"), "Text");
                if (m_erroResposta.isEmpty())
                    m_erroResposta = no.Content().simplified();
            }
        }
        m_rps = m_rps || ehRps(nome);
        m_nfe = m_nfe || nome == QLatin1String("infNFe");
        // A CompNfse or Nfse without InfNfse, or a document element of
        // another municipal layout ("NFe" is an NF-e, seen above): named by
        // the root of its document, or by itself inside a SOAP envelope.
        if (m_layoutProprio.isEmpty() && nome != QLatin1String("NFe") && ElementosDeNota().contains(nome))
            m_layoutProprio = m_raiz == QLatin1String("Envelope") ? nome : m_raiz;
    }

    void leTexto(const TXmlNode& no, int nivel) {
        if (nivel >= kNiveisDeTexto)
            return;
        const QString conteudo = SemPreambulo(no.Content());
        if (!conteudo.startsWith(QLatin1Char('<')))
            return;
        QString xml = comoDocumento(conteudo);
        recusaDeclaracaoDeTipo(xml);
        auto interno = std::make_shared<TXmlDocument>();
        try {
            TNFSeRClass::Parsear(*interno, xml);
        } catch (const EXmlException& e) {
            if (m_erroTexto.isEmpty())
                m_erroTexto =
                    QStringLiteral("o XML dentro do elemento %1 não pôde ser lido (malformado ou cortado): %2")
                        .arg(no.LocalName(), e.message());
            return;
        }
        ProcuraNoDocumento(interno, no.LocalName(), nivel + 1);
    }

    QString m_nacional;                          // the first element of the national standard
    QString m_erroResposta;                      // the first message of an error answer or SOAP fault
    QString m_erroTexto;                         // why an answer given as text did not parse
    QString m_layoutProprio;                     // the root of the first document of another layout
    QString m_raiz;                              // the root of the document being walked
    std::shared_ptr<const TXmlDocument> m_parse; // the document being walked
    bool m_rps = false;
    bool m_nfe = false;
};

// One top-level document of a file: its bytes and the line of the file where
// it starts.
struct TPeca {
    QByteArray bytes;
    qsizetype linha = 1;
};

// The markup of a file read far enough to tell where each top-level document
// ends: names of elements matched, and comments, CDATA sections, processing
// instructions, document types and quoted attribute values passed over
// whole. An element that does not end is a broken piece that runs to where
// the next document starts (an element of the same name at any depth, or an
// XML declaration), or to the end of the file. Anything else at the top
// level than blanks, byte-order marks, XML declarations, comments,
// processing instructions, document types and elements stops the cut, as
// does a file without a whole document.
class Corte {
public:
    explicit Corte(const QByteArray& conteudo) : m_d(conteudo.constData()), m_n(conteudo.size()) {}

    // The pieces, each with the declaration it is given when it has none;
    // empty when the markup is not a run of documents.
    std::vector<TPeca> Documentos() {
        std::vector<TPeca> pecas;
        bool algumaInteira = false;
        qsizetype inicio = 0;  // where the piece being read starts; -1: not met yet
        bool prologo = false;  // the piece has a declaration or a mark of its own
        QByteArray declaracao; // the last declaration met
        while (true) {
            passaBrancos();
            if (m_i >= m_n)
                break;
            const qsizetype aqui = m_i;
            if (comeca("\xEF\xBB\xBF")) {
                m_i += 3;
                marca(inicio, aqui, prologo);
            } else if (comeca("<?xml") && m_i + 5 < m_n && branco(m_d[m_i + 5])) {
                if (!passaAte("?>"))
                    return {};
                marca(inicio, aqui, prologo);
                declaracao = QByteArray(m_d + aqui, m_i - aqui);
            } else if (comeca("<?")) {
                if (!passaAte("?>"))
                    return {};
            } else if (comeca("<!--")) {
                if (!passaAte("-->"))
                    return {};
            } else if (comeca("<!DOCTYPE")) {
                if (inicio < 0)
                    inicio = aqui;
                if (!tipoDeDocumento())
                    return {};
            } else if (comeca("<") && m_i + 1 < m_n && inicioDeNome(m_d[m_i + 1])) {
                if (inicio < 0)
                    inicio = aqui;
                const bool inteira = elemento();
                if (!inteira) {
                    m_nomes.clear();
                    m_i = retomada(aqui);
                }
                algumaInteira = algumaInteira || inteira;
                QByteArray peca(m_d + inicio, m_i - inicio);
                if (!prologo && !pecas.empty())
                    peca.prepend(declaracao);
                pecas.push_back({std::move(peca), linha(inicio)});
                inicio = -1;
                prologo = false;
            } else {
                return {};
            }
        }
        if (inicio > 0 || !algumaInteira)
            return {}; // a prolog without its document, or nothing whole
        return pecas;
    }

private:
    static bool branco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    // What may follow "<" in an element's start tag.
    static bool inicioDeNome(char c) { return !branco(c) && c != '/' && c != '!' && c != '?' && c != '>'; }

    bool comeca(const char* s) const {
        const qsizetype t = static_cast<qsizetype>(std::strlen(s));
        return m_n - m_i >= t && std::memcmp(m_d + m_i, s, static_cast<std::size_t>(t)) == 0;
    }

    // A declaration or a byte-order mark starts the next piece, and gives it
    // a prolog of its own.
    static void marca(qsizetype& inicio, qsizetype aqui, bool& prologo) {
        if (inicio < 0)
            inicio = aqui;
        prologo = true;
    }

    // The line of the file at `p`, counted from 1.
    qsizetype linha(qsizetype p) {
        for (; m_contadaAte < p; ++m_contadaAte)
            if (m_d[m_contadaAte] == '\n')
                ++m_linha;
        return m_linha;
    }

    // Where the document after the broken one whose element starts at
    // `elemento` starts: the next start tag of the same name, or the next
    // XML declaration, else the end of the file.
    qsizetype retomada(qsizetype elemento) const {
        const QByteArrayView d(m_d, m_n);
        qsizetype fimDoNome = elemento + 1;
        while (fimDoNome < m_n && !branco(m_d[fimDoNome]) && m_d[fimDoNome] != '/' && m_d[fimDoNome] != '>')
            ++fimDoNome;
        const QByteArrayView nome = d.sliced(elemento, fimDoNome - elemento);
        qsizetype proximo = m_n;
        for (qsizetype p = d.indexOf(nome, elemento + 1); p >= 0 && p < proximo; p = d.indexOf(nome, p + 1)) {
            const qsizetype depois = p + nome.size();
            if (depois < m_n && (branco(m_d[depois]) || m_d[depois] == '/' || m_d[depois] == '>')) {
                proximo = p;
                break;
            }
        }
        const QByteArrayView antes = d.first(proximo); // a declaration after it does not matter
        for (qsizetype p = antes.indexOf("<?xml", elemento); p >= 0; p = antes.indexOf("<?xml", p + 1))
            if (p + 5 < m_n && branco(m_d[p + 5])) {
                proximo = p;
                break;
            }
        return proximo;
    }

    void passaBrancos() {
        while (m_i < m_n && branco(m_d[m_i]))
            ++m_i;
    }

    // Past the first `fim` from here; false when there is none.
    bool passaAte(const char* fim) {
        const qsizetype t = static_cast<qsizetype>(std::strlen(fim));
        for (qsizetype j = m_i; j + t <= m_n; ++j) {
            const void* achado = std::memchr(m_d + j, fim[0], static_cast<std::size_t>(m_n - j));
            if (!achado)
                return false;
            j = static_cast<const char*>(achado) - m_d;
            if (j + t <= m_n && std::memcmp(m_d + j, fim, static_cast<std::size_t>(t)) == 0) {
                m_i = j + t;
                return true;
            }
        }
        return false;
    }

    // Past the quoted value that starts here.
    bool passaAspas() {
        const void* fim = std::memchr(m_d + m_i + 1, m_d[m_i], static_cast<std::size_t>(m_n - m_i - 1));
        if (!fim)
            return false;
        m_i = static_cast<const char*>(fim) - m_d + 1;
        return true;
    }

    // "<!DOCTYPE ...>", its internal subset with the declarations, comments
    // and processing instructions in it.
    bool tipoDeDocumento() {
        m_i += 9;
        int colchetes = 0;
        while (m_i < m_n) {
            const char c = m_d[m_i];
            if (c == '"' || c == '\'') {
                if (!passaAspas())
                    return false;
            } else if (colchetes > 0 && comeca("<!--")) {
                if (!passaAte("-->"))
                    return false;
            } else if (colchetes > 0 && comeca("<?")) {
                if (!passaAte("?>"))
                    return false;
            } else {
                ++m_i;
                if (c == '[')
                    ++colchetes;
                else if (c == ']')
                    --colchetes;
                else if (c == '>' && colchetes == 0)
                    return true;
            }
        }
        return false;
    }

    // The start tag here: its name kept as open, unless the tag closes
    // its element too ("<a/>").
    bool abertura() {
        const qsizetype nome = ++m_i;
        while (m_i < m_n && !branco(m_d[m_i]) && m_d[m_i] != '/' && m_d[m_i] != '>')
            ++m_i;
        const qsizetype tamanho = m_i - nome;
        if (tamanho == 0)
            return false;
        char anterior = 0;
        while (m_i < m_n) {
            const char c = m_d[m_i];
            if (c == '"' || c == '\'') {
                if (!passaAspas())
                    return false;
                anterior = c;
                continue;
            }
            ++m_i;
            if (c == '<')
                return false;
            if (c == '>') {
                if (anterior != '/')
                    m_nomes.emplace_back(nome, tamanho);
                return true;
            }
            anterior = c;
        }
        return false;
    }

    // "</name>" here, of the element open last.
    bool fechamento() {
        const qsizetype nome = m_i + 2;
        m_i = nome;
        while (m_i < m_n && !branco(m_d[m_i]) && m_d[m_i] != '>')
            ++m_i;
        const qsizetype tamanho = m_i - nome;
        passaBrancos();
        if (m_i >= m_n || m_d[m_i] != '>' || m_nomes.empty())
            return false;
        const auto [aberto, tamanhoAberto] = m_nomes.back();
        if (tamanho != tamanhoAberto || std::memcmp(m_d + nome, m_d + aberto, static_cast<std::size_t>(tamanho)) != 0)
            return false;
        m_nomes.pop_back();
        ++m_i;
        return true;
    }

    // The element that starts here, to its end.
    bool elemento() {
        if (!abertura())
            return false;
        while (!m_nomes.empty()) {
            const void* tag = std::memchr(m_d + m_i, '<', static_cast<std::size_t>(m_n - m_i));
            if (!tag)
                return false;
            m_i = static_cast<const char*>(tag) - m_d;
            bool certo = true;
            if (comeca("<!--"))
                certo = passaAte("-->");
            else if (comeca("<![CDATA["))
                certo = passaAte("]]>");
            else if (comeca("<?"))
                certo = passaAte("?>");
            else if (comeca("</"))
                certo = fechamento();
            else if (comeca("<!"))
                certo = false;
            else
                certo = abertura();
            if (!certo)
                return false;
        }
        return true;
    }

    const char* m_d;
    qsizetype m_n;
    qsizetype m_i = 0;
    std::vector<std::pair<qsizetype, qsizetype>> m_nomes; // the open elements' names: where, how long
    qsizetype m_linha = 1;                                // the line at m_contadaAte
    qsizetype m_contadaAte = 0;
};

} // namespace

namespace {

// DocumentosDoArquivo, telling in `lido` whether the file parsed as one
// XML document, what it says when it raises too.
QList<TDocumentoNFSe> documentosDoArquivo(const QByteArray& conteudo, bool& lido) {
    // The bytes are the text, one character each: they reach the parser as
    // they are, and a text is made of them only for a document type.
    const QByteArray bytes = SemPreambulo(conteudo);
    if (bytes.isEmpty())
        throw EArquivoSemNFSe(QStringLiteral("o arquivo está vazio"));
    if (bytes.startsWith("%PDF"))
        throw EArquivoSemNFSe(QStringLiteral("o arquivo é um PDF, não um XML de NFS-e"));
    if (bytes.contains("<!DOCTYPE"))
        recusaDeclaracaoDeTipo(platform::fromWin1252(bytes));
    auto documento = std::make_shared<TXmlDocument>();
    try {
        TNFSeRClass::Parsear(*documento, bytes);
    } catch (const EXmlException& e) {
        throw EArquivoIlegivel(e.message());
    }
    lido = true;
    Busca busca;
    try {
        busca.ProcuraNoDocumento(documento, QString(), 0);
    } catch (const EXmlException& e) {
        throw EArquivoSemNFSe(QStringLiteral("não foi possível separar as NFS-e do arquivo: ") + e.message());
    }
    if (busca.documentos.isEmpty())
        throw EArquivoSemNFSe(busca.Motivo());
    return busca.documentos;
}

} // namespace

QList<TDocumentoNFSe> DocumentosDoArquivo(const QByteArray& conteudo) {
    bool lido = false;
    return documentosDoArquivo(conteudo, lido);
}

namespace {

// The file's pieces, or the file whole as one.
std::vector<TPeca> pecasDoArquivo(const QByteArray& conteudo) {
    std::vector<TPeca> pecas = Corte(conteudo).Documentos();
    if (pecas.size() < 2)
        return {{conteudo, 1}};
    return pecas;
}

} // namespace

QList<QByteArray> DocumentosSeguidos(const QByteArray& conteudo) {
    std::vector<TPeca> pecas = pecasDoArquivo(conteudo);
    QList<QByteArray> r;
    r.reserve(static_cast<qsizetype>(pecas.size()));
    for (TPeca& p : pecas)
        r.append(std::move(p.bytes));
    return r;
}

QList<TRespostaNFSe> RespostasDoArquivo(const QByteArray& conteudo) {
    // A file that parses as one XML document is one piece of the cut: the
    // file is cut only when it does not, or when it was not parsed (a
    // document type, say).
    bool lido = false;
    try {
        return {{documentosDoArquivo(conteudo, lido), {}}};
    } catch (const EArquivoSemNFSe&) {
        if (lido)
            throw;
    }
    const std::vector<TPeca> pecas = pecasDoArquivo(conteudo);
    if (pecas.size() == 1)
        return {{DocumentosDoArquivo(conteudo), {}}};
    QList<TRespostaNFSe> respostas;
    bool algumaNFSe = false;
    for (const TPeca& peca : pecas) {
        try {
            respostas.append({DocumentosDoArquivo(peca.bytes), {}});
            algumaNFSe = true;
        } catch (const EArquivoIlegivel& e) {
            // A broken document loses only itself, named by where it starts.
            respostas.append({{},
                              QStringLiteral("começa na linha %1 e não pôde ser lido como XML (malformado ou "
                                             "cortado): %2")
                                  .arg(peca.linha)
                                  .arg(e.Detalhe)});
        } catch (const EArquivoSemNFSe& e) {
            respostas.append({{}, e.message()});
        }
    }
    if (!algumaNFSe)
        throw EArquivoSemNFSe(respostas.constFirst().Motivo);
    return respostas;
}

} // namespace nfse
