// The XML document layer over libxml2: safe parsing, the wrapper tree built
// at load, look-ups, and the thin writing side.

#include "nfse/xml_documento.h"

#include "platform/strings.h"
#include "platform/win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <vector>

namespace nfse {

namespace {

// Outside XML: no network, no entity substitution, no DTD loading, no
// XInclude, no huge-document relaxation, and no report on the console.
// Short texts are kept inside their nodes (no allocation of their own);
// libxml2's functions that change a tree know such nodes.
constexpr int kOpcoesLeitura = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;

// libxml2 refuses a text node past 10,000,000 bytes (an answer of about
// 2,700 NFS-e escaped in a SOAP envelope), which only a longer text can
// hold. Such a text is parsed with the limits lifted, and the guards that
// lifting also drops are kept here: at most 256 levels of elements, and no
// entity declared (their expansion is no longer bounded).
constexpr qsizetype kLimiteTexto = XML_MAX_TEXT_LENGTH;
constexpr int kNiveisMaximos = 256;

const QString kSemMensagem = QStringLiteral("Documento XML inválido.");

void semSaidaEstruturada(void*, xmlErrorPtr) {}
void semSaidaGenerica(void*, const char*, ...) {}

// Keeps libxml2's reports off the console while a call runs on this thread.
class Silencio {
public:
    Silencio() {
        xmlSetStructuredErrorFunc(nullptr, semSaidaEstruturada);
        xmlSetGenericErrorFunc(nullptr, semSaidaGenerica);
    }
    ~Silencio() {
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        xmlSetGenericErrorFunc(nullptr, nullptr);
    }
    Silencio(const Silencio&) = delete;
    Silencio& operator=(const Silencio&) = delete;
};

void iniciarBiblioteca() {
    static std::once_flag uma;
    std::call_once(uma, [] { xmlInitParser(); });
}

QByteArray utf8(const QString& s) {
    return s.toUtf8();
}
const xmlChar* x(const QByteArray& b) {
    return reinterpret_cast<const xmlChar*>(b.constData());
}
QString deUtf8(const xmlChar* s) {
    return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
}

QString limparMensagem(const char* texto) {
    QString m = texto ? QString::fromUtf8(texto) : QString();
    while (m.endsWith(QLatin1Char('\n')) || m.endsWith(QLatin1Char('\r')))
        m.chop(1);
    return platform::Trim(m).isEmpty() ? kSemMensagem : m;
}

QString mensagemGlobal() {
    const xmlError* e = xmlGetLastError();
    return limparMensagem(e ? e->message : nullptr);
}

struct LiberaDoc {
    void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, LiberaDoc>;

struct LiberaBuffer {
    void operator()(xmlBufferPtr b) const { xmlBufferFree(b); }
};
using BufferPtr = std::unique_ptr<xmlBuffer, LiberaBuffer>;

// The context that the parses of this thread share while a
// TLeiturasSeguidas lives (none until the first of them).
struct TContextoCompartilhado {
    xmlParserCtxtPtr ctxt = nullptr;
    int seguidas = 0; // TLeiturasSeguidas alive on the thread
};
thread_local TContextoCompartilhado tlContexto;

xmlParserCtxtPtr novoContexto() {
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        throw EXmlException(QStringLiteral("Erro ao inicializar a Biblioteca LibXML2"));
    ctxt->sax->serror = semSaidaEstruturada;
    return ctxt;
}

// One parse with its own context, or the thread's shared one (a parse of a
// text within the limits, while a TLeiturasSeguidas lives); the message of a
// failure is the context's own last error, or the guard's that stopped a
// long text. A shared context a parse failed in is given up with it: the
// next parse starts from a new one.
class Leitura {
public:
    Leitura() = default;
    ~Leitura() {
        if (!ctxt)
            return;
        if (!m_compartilhado) {
            xmlFreeParserCtxt(ctxt);
        } else if (m_falhou) {
            xmlFreeParserCtxt(ctxt);
            tlContexto.ctxt = nullptr;
        }
    }
    Leitura(const Leitura&) = delete;
    Leitura& operator=(const Leitura&) = delete;

    DocPtr memoria(const QByteArray& bytes) {
        const bool longo = bytes.size() > kLimiteTexto;
        contexto(!longo);
        if (longo)
            guarda();
        return conferido(DocPtr(xmlCtxtReadMemory(ctxt, bytes.constData(), static_cast<int>(bytes.size()), nullptr,
                                                  nullptr, opcoes(longo))));
    }
    DocPtr arquivo(const QString& nome) {
        const bool longo = QFileInfo(nome).size() > kLimiteTexto;
        contexto(false);
        if (longo)
            guarda();
        return conferido(DocPtr(xmlCtxtReadFile(ctxt, QFile::encodeName(nome).constData(), nullptr, opcoes(longo))));
    }
    QString mensagem() const {
        if (!m_recusa.isEmpty())
            return m_recusa;
        return limparMensagem(ultimo() ? ultimo()->message : nullptr);
    }

private:
    static int opcoes(bool longo) { return longo ? kOpcoesLeitura | XML_PARSE_HUGE : kOpcoesLeitura; }

    void contexto(bool compartilhavel) {
        if (compartilhavel && tlContexto.seguidas > 0) {
            if (!tlContexto.ctxt)
                tlContexto.ctxt = novoContexto();
            ctxt = tlContexto.ctxt;
            m_compartilhado = true;
        } else {
            ctxt = novoContexto();
        }
    }

    // The guards of a long text, on the context's own SAX handler.
    void guarda() {
        ctxt->_private = this;
        ctxt->sax->startElementNs = inicio;
        ctxt->sax->endElementNs = fim;
        ctxt->sax->entityDecl = entidade;
    }
    static Leitura& de(void* contexto) {
        return *static_cast<Leitura*>(static_cast<xmlParserCtxtPtr>(contexto)->_private);
    }
    void recusa(const QString& motivo) {
        if (m_recusa.isEmpty())
            m_recusa = motivo;
        xmlStopParser(ctxt);
    }
    static void inicio(void* contexto, const xmlChar* nome, const xmlChar* prefixo, const xmlChar* uri, int nNamespaces,
                       const xmlChar** namespaces, int nAtributos, int nPadrao, const xmlChar** atributos) {
        xmlSAX2StartElementNs(contexto, nome, prefixo, uri, nNamespaces, namespaces, nAtributos, nPadrao, atributos);
        Leitura& l = de(contexto);
        if (++l.m_niveis > kNiveisMaximos)
            l.recusa(QStringLiteral("XML aninhado demais (mais de %1 níveis)").arg(kNiveisMaximos));
    }
    static void fim(void* contexto, const xmlChar* nome, const xmlChar* prefixo, const xmlChar* uri) {
        --de(contexto).m_niveis;
        xmlSAX2EndElementNs(contexto, nome, prefixo, uri);
    }
    static void entidade(void* contexto, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
        de(contexto).recusa(QStringLiteral("XML de mais de %1 bytes com entidades declaradas").arg(kLimiteTexto));
    }
    // A parse a guard stopped gives no document.
    DocPtr conferido(DocPtr doc) {
        if (!m_recusa.isEmpty())
            doc.reset();
        m_falhou = !doc;
        return doc;
    }

    const xmlError* ultimo() const {
        const xmlError* e = xmlCtxtGetLastError(ctxt);
        return e && e->code != XML_ERR_OK ? e : nullptr;
    }
    xmlParserCtxtPtr ctxt = nullptr;
    bool m_compartilhado = false;
    bool m_falhou = false;
    int m_niveis = 0;
    QString m_recusa; // why a guard stopped the parse
};

QString bufferTexto(xmlBufferPtr buf) {
    return platform::fromWin1252(
        QByteArray(reinterpret_cast<const char*>(xmlBufferContent(buf)), xmlBufferLength(buf)));
}

// The document's text with the save options, one character per byte of
// its UTF-8 form.
// Writes the document through the context (none: it could not be made) and
// closes it; a failure raises.
void salvaDocumento(xmlSaveCtxtPtr salvar, xmlDocPtr doc) {
    long escrito = -1;
    int fechado = -1;
    if (salvar) {
        escrito = xmlSaveDoc(salvar, doc);
        fechado = xmlSaveClose(salvar);
    }
    if (escrito < 0 || fechado < 0)
        throw EXmlException(mensagemGlobal());
}

QString textoDoDocumento(xmlDocPtr doc, int opcoes) {
    Silencio silencio;
    BufferPtr buf(xmlBufferCreate());
    salvaDocumento(xmlSaveToBuffer(buf.get(), "UTF-8", opcoes), doc);
    return bufferTexto(buf.get());
}

// A new document whose root is a copy of the element, everything under it
// included, with the declarations it uses from the element's ancestors.
DocPtr copiaDoElemento(const xmlNode* elemento) {
    DocPtr novo(xmlNewDoc(BAD_CAST "1.0"));
    xmlNodePtr copia = novo ? xmlDocCopyNode(const_cast<xmlNodePtr>(elemento), novo.get(), 1) : nullptr;
    if (!copia)
        throw EXmlException(mensagemGlobal());
    xmlDocSetRootElement(novo.get(), copia);
    return novo;
}

// Drops references to a declaration that goes away from the subtree.
void esquecerNamespace(xmlNodePtr no, xmlNsPtr ns) {
    for (xmlNodePtr n = no; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (n->ns == ns)
            n->ns = nullptr;
        for (xmlAttrPtr a = n->properties; a; a = a->next)
            if (a->ns == ns)
                a->ns = nullptr;
        esquecerNamespace(n->children, ns);
    }
}

template <typename T> int indice(const platform::TObjectList<T>& itens, const T* item) {
    for (int i = 0; i < itens.Count(); ++i)
        if (itens.Items(i) == item)
            return i;
    return -1;
}

const QString kItemAusente = QStringLiteral("Item não se encontra na lista.");

// True when the element's LocalName() (what follows the first ':' of its
// qualified name) is the ASCII name `procurado`, compared on libxml2's own
// UTF-8 strings without building either text.
bool igualA(QByteArrayView procurado, const char* nome) {
    const std::size_t n = std::strlen(nome);
    return static_cast<std::size_t>(procurado.size()) == n && std::memcmp(procurado.data(), nome, n) == 0;
}

bool nomeLocalIgual(const xmlNode* no, QByteArrayView procurado) {
    const char* nome = no->name ? reinterpret_cast<const char*>(no->name) : "";
    if (no->ns && no->ns->prefix) {
        const char* prefixo = reinterpret_cast<const char*>(no->ns->prefix);
        const char* doisPontos = std::strchr(prefixo, ':');
        if (!doisPontos)
            return igualA(procurado, nome);
        // The qualified name's first ':' lies in the prefix itself.
        const char* resto = doisPontos + 1;
        const qsizetype tamanhoResto = static_cast<qsizetype>(std::strlen(resto));
        return procurado.size() == tamanhoResto + 1 + static_cast<qsizetype>(std::strlen(nome)) &&
               std::memcmp(procurado.constData(), resto, static_cast<size_t>(tamanhoResto)) == 0 &&
               procurado.at(tamanhoResto) == ':' && procurado.sliced(tamanhoResto + 1) == QByteArrayView(nome);
    }
    if (const char* doisPontos = std::strchr(nome, ':'))
        nome = doisPontos + 1;
    return igualA(procurado, nome);
}

// Tells whether an element's LocalName() is a given name: for an ASCII name
// on libxml2's strings, for any other by the texts themselves.
class TNomeLocal {
public:
    explicit TNomeLocal(const QString& nome) : m_nome(nome) {
        for (const QChar c : nome)
            if (c.unicode() >= 0x80)
                return;
        m_ascii = nome.toLatin1();
    }
    bool operator()(const TXmlNode& no) const {
        return m_ascii.isEmpty() ? no.LocalName() == m_nome : nomeLocalIgual(no.xmlNode(), m_ascii);
    }

private:
    const QString& m_nome;
    QByteArray m_ascii; // empty: compare the texts
};

} // namespace

TLeiturasSeguidas::TLeiturasSeguidas() {
    ++tlContexto.seguidas;
}

TLeiturasSeguidas::~TLeiturasSeguidas() {
    if (--tlContexto.seguidas == 0 && tlContexto.ctxt) {
        xmlFreeParserCtxt(tlContexto.ctxt);
        tlContexto.ctxt = nullptr;
    }
}

// ---- lists ------------------------------------------------------------------

TXmlNode* TXMLNodeList::Find(const QString& Name) const {
    for (const auto& n : FItems)
        if (n->Name() == Name)
            return n.get();
    return nullptr;
}

TXmlNodeArray TXMLNodeList::FindAll(const QString& Name) const {
    TXmlNodeArray r;
    for (const auto& n : FItems)
        if (n->Name() == Name)
            r.append(n.get());
    return r;
}

TXmlNode* TXMLNodeList::FindAnyNs(const QString& Name) const {
    const TNomeLocal igual(Name);
    for (const auto& n : FItems)
        if (igual(*n))
            return n.get();
    return nullptr;
}

TXmlNode* TXMLNodeList::FindAnyNs(QLatin1String Name) const {
    // An ASCII name is compared on libxml2's strings as it is; any other
    // takes the text's way.
    const QByteArrayView procurado(Name.data(), Name.size());
    if (procurado.isEmpty())
        return FindAnyNs(QString(Name));
    for (const char c : procurado)
        if (static_cast<unsigned char>(c) >= 0x80)
            return FindAnyNs(QString(Name));
    for (const auto& n : FItems)
        if (nomeLocalIgual(n->xmlNode(), procurado))
            return n.get();
    return nullptr;
}

TXmlNodeArray TXMLNodeList::FindAllAnyNs(const QString& Name) const {
    const TNomeLocal igual(Name);
    TXmlNodeArray r;
    for (const auto& n : FItems)
        if (igual(*n))
            r.append(n.get());
    return r;
}

void TXMLNodeList::Insert(std::unique_ptr<TXmlNode> Item) {
    FItems.Add(std::move(Item));
}

void TXMLNodeList::Remove(TXmlNode* Item) {
    const int i = indice(FItems, Item);
    if (i < 0)
        throw EXmlException(kItemAusente);
    FItems.Delete(i);
}

std::unique_ptr<TXmlListEnumerator<TXMLNodeList, TXmlNode>> TXMLNodeList::GetEnumerator() const {
    return std::make_unique<TXmlListEnumerator<TXMLNodeList, TXmlNode>>(this);
}

TXmlAttribute* TXMLAttributeList::Items(const QString& Name) const {
    for (const auto& a : FItems)
        if (a->Name() == Name)
            return a.get();
    return nullptr;
}

void TXMLAttributeList::Insert(std::unique_ptr<TXmlAttribute> Item) {
    FItems.Add(std::move(Item));
}

void TXMLAttributeList::Remove(TXmlAttribute* Item) {
    const int i = indice(FItems, Item);
    if (i < 0)
        throw EXmlException(kItemAusente);
    FItems.Delete(i);
}

std::unique_ptr<TXmlListEnumerator<TXMLAttributeList, TXmlAttribute>> TXMLAttributeList::GetEnumerator() const {
    return std::make_unique<TXmlListEnumerator<TXMLAttributeList, TXmlAttribute>>(this);
}

TXmlNamespace* TXMLNamespaceList::Add(const QString& ANamespace, const QString& APrefix) {
    const QByteArray href = utf8(ANamespace);
    const QByteArray prefixo = utf8(APrefix);
    xmlNsPtr ns = xmlNewNs(FParent->xmlNode(), x(href), platform::Trim(APrefix).isEmpty() ? nullptr : x(prefixo));
    if (!ns)
        throw EXmlException(QStringLiteral("Erro ao adicionar namespace"));
    xmlSetNs(FParent->xmlNode(), ns);
    return FItems.Add(std::make_unique<TXmlNamespace>(FParent, ns));
}

void TXMLNamespaceList::Insert(std::unique_ptr<TXmlNamespace> Item) {
    FItems.Add(std::move(Item));
}

void TXMLNamespaceList::Remove(TXmlNamespace* Item) {
    const int i = indice(FItems, Item);
    if (i < 0)
        throw EXmlException(kItemAusente);
    FItems.Delete(i);
}

std::unique_ptr<TXmlListEnumerator<TXMLNamespaceList, TXmlNamespace>> TXMLNamespaceList::GetEnumerator() const {
    return std::make_unique<TXmlListEnumerator<TXMLNamespaceList, TXmlNamespace>>(this);
}

// ---- attributes and namespaces --------------------------------------------------

TXmlAttribute::TXmlAttribute(TXmlNode* AParentNode, _xmlAttr* AAttribute)
    : FParentNode(AParentNode), xmlAttInternal(AAttribute) {}

TXmlAttribute::~TXmlAttribute() {
    if (xmlAttInternal)
        xmlRemoveProp(xmlAttInternal);
}

QString TXmlAttribute::Name() const {
    return deUtf8(xmlAttInternal->name);
}

void TXmlAttribute::SetName(const QString& AName) {
    if (AName.isEmpty())
        throw EXmlException(QStringLiteral("O nome do atributo não pode ser vazio."));
    const QByteArray valor = utf8(Content());
    const QByteArray nome = utf8(AName);
    xmlRemoveProp(xmlAttInternal);
    xmlAttInternal = xmlSetProp(FParentNode->xmlNode(), x(nome), x(valor));
    if (!xmlAttInternal)
        throw EXmlException(QStringLiteral("Erro ao adicionar atributo"));
}

QString TXmlAttribute::Content() const {
    xmlChar* v = xmlGetNoNsProp(FParentNode->xmlNode(), xmlAttInternal->name);
    const QString r = deUtf8(v);
    xmlFree(v);
    return r;
}

void TXmlAttribute::SetContent(const QString& AContent) {
    const QByteArray valor = utf8(AContent);
    xmlAttrPtr a = xmlSetProp(FParentNode->xmlNode(), xmlAttInternal->name, x(valor));
    if (!a)
        throw EXmlException(QStringLiteral("Erro ao adicionar atributo"));
    xmlAttInternal = a;
}

TXmlNamespace::TXmlNamespace(TXmlNode* AParentNode, _xmlNs* ANamespace)
    : FParentNode(AParentNode), xmlNsInternal(ANamespace) {}

TXmlNamespace::~TXmlNamespace() {
    if (!xmlNsInternal)
        return;
    xmlNodePtr no = FParentNode->xmlNode();
    if (no->nsDef == xmlNsInternal) {
        no->nsDef = xmlNsInternal->next;
    } else {
        for (xmlNsPtr n = no->nsDef; n; n = n->next)
            if (n->next == xmlNsInternal) {
                n->next = xmlNsInternal->next;
                break;
            }
    }
    xmlNsInternal->next = nullptr;
    esquecerNamespace(no, xmlNsInternal);
    xmlFreeNs(xmlNsInternal);
}

QString TXmlNamespace::Prefixo() const {
    return deUtf8(xmlNsInternal->prefix);
}
QString TXmlNamespace::Content() const {
    return deUtf8(xmlNsInternal->href);
}

void TXmlNamespace::Substituir(const QByteArray& href, const QByteArray& prefixo) {
    xmlNsPtr novo = xmlNewNs(nullptr, x(href), prefixo.isEmpty() ? nullptr : x(prefixo));
    if (!novo)
        throw EXmlException(QStringLiteral("Erro ao adicionar namespace"));
    xmlNodePtr no = FParentNode->xmlNode();
    novo->next = xmlNsInternal->next;
    if (no->nsDef == xmlNsInternal) {
        no->nsDef = novo;
    } else {
        for (xmlNsPtr n = no->nsDef; n; n = n->next)
            if (n->next == xmlNsInternal) {
                n->next = novo;
                break;
            }
    }
    if (no->ns == xmlNsInternal)
        no->ns = novo;
    xmlNsInternal->next = nullptr;
    esquecerNamespace(no, xmlNsInternal);
    xmlFreeNs(xmlNsInternal);
    xmlNsInternal = novo;
}

void TXmlNamespace::SetPrefixo(const QString& APrefixo) {
    Substituir(QByteArray(reinterpret_cast<const char*>(xmlNsInternal->href)), utf8(APrefixo));
}

void TXmlNamespace::SetContent(const QString& AContent) {
    const QByteArray prefixo =
        xmlNsInternal->prefix ? QByteArray(reinterpret_cast<const char*>(xmlNsInternal->prefix)) : QByteArray();
    Substituir(utf8(AContent), prefixo);
}

// ---- elements ---------------------------------------------------------------

TXmlNode::TXmlNode(TXmlDocument* xmlDoc, _xmlNode* xmlNode) : FXmlNode(xmlNode), FXmlDoc(xmlDoc) {
    if (!xmlDoc)
        throw EXmlException(QStringLiteral("XmlDocument não pode ser nulo."));
    if (!xmlNode)
        throw EXmlException(QStringLiteral("XmlNode não pode ser nulo."));
    // the walks of GetNextChild, GetNextAttribute and GetNextNamespace are
    // made by their first call
    ConstruirListas();
}

void TXmlNode::ConstruirListas() {
    for (xmlAttrPtr a = FXmlNode->properties; a; a = a->next)
        if (a->type == XML_ATTRIBUTE_NODE)
            FAttributeList.FItems.Add(std::make_unique<TXmlAttribute>(this, a));
    for (xmlNsPtr n = FXmlNode->nsDef; n; n = n->next)
        FNamespaceList.FItems.Add(std::make_unique<TXmlNamespace>(this, n));
    for (xmlNodePtr c = FXmlNode->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            FNodeList.Insert(std::make_unique<TXmlNode>(FXmlDoc, c));
}

TXmlNode::~TXmlNode() {
    // The child wrappers free their own elements first; the attributes and
    // declarations of this element go with it, in one xmlFreeNode.
    FChildEnumerator.reset();
    FNodeList.FItems.Clear();
    for (const auto& a : FAttributeList.FItems)
        a->xmlAttInternal = nullptr;
    for (const auto& n : FNamespaceList.FItems)
        n->xmlNsInternal = nullptr;
    FAttributeEnumerator.reset();
    FNamespaceEnumerator.reset();
    FAttributeList.FItems.Clear();
    FNamespaceList.FItems.Clear();
    if (FXmlDoc && FXmlDoc->FLiberando)
        return;
    xmlUnlinkNode(FXmlNode);
    xmlFreeNode(FXmlNode);
}

QString TXmlNode::Name() const {
    const QString local = deUtf8(FXmlNode->name);
    if (FXmlNode->ns && FXmlNode->ns->prefix)
        return deUtf8(FXmlNode->ns->prefix) + QLatin1Char(':') + local;
    return local;
}

void TXmlNode::SetName(const QString& AName) {
    if (AName.isEmpty())
        throw EXmlException(QStringLiteral("O nome do nó não pode ser vazio."));
    const QByteArray nome = utf8(AName);
    xmlNodeSetName(FXmlNode, x(nome));
}

QString TXmlNode::LocalName() const {
    const QString nome = Name();
    const qsizetype p = nome.indexOf(QLatin1Char(':'));
    return p < 0 ? nome : nome.mid(p + 1);
}

QString TXmlNode::NamespaceURI() const {
    return FXmlNode->ns ? deUtf8(FXmlNode->ns->href) : QString();
}

void TXmlNode::SetPrefixoDoNamespace(const QString& APrefixo) {
    xmlNsPtr ns = FXmlNode->ns;
    if (!ns)
        return;
    const QByteArray prefixo = utf8(APrefixo);
    xmlFree(const_cast<xmlChar*>(ns->prefix));
    ns->prefix = prefixo.isEmpty() ? nullptr : xmlStrdup(x(prefixo));
}

QString TXmlNode::Content() const {
    // An element of one text child, as most are: that text, which is what
    // the copy of its content would hold.
    const _xmlNode* filho = FXmlNode->children;
    if (FXmlNode->type == XML_ELEMENT_NODE && filho && !filho->next && filho->type == XML_TEXT_NODE && filho->content)
        return deUtf8(filho->content);
    xmlChar* c = xmlNodeGetContent(FXmlNode);
    const QString r = deUtf8(c);
    xmlFree(c);
    return r;
}

void TXmlNode::SetContent(const QString& AContent) {
    Silencio silencio;
    if (FXmlCdataNode) {
        xmlUnlinkNode(FXmlCdataNode);
        xmlFreeNode(FXmlCdataNode);
        FXmlCdataNode = nullptr;
    }
    if (AContent.contains(QLatin1String("CDATA"))) {
        const qsizetype ini = AContent.indexOf(QLatin1String("<![CDATA["));
        const qsizetype de = ini < 0 ? 0 : ini + 9;
        const qsizetype fim = AContent.indexOf(QLatin1String("]]>"), de);
        const QByteArray dados = utf8(AContent.mid(de, fim < 0 ? -1 : fim - de));
        xmlNodePtr cdata = xmlNewCDataBlock(FXmlNode->doc, x(dados), static_cast<int>(dados.size()));
        FXmlCdataNode = xmlAddChild(FXmlNode, cdata);
        return;
    }
    // The element children go with their wrappers before the text replaces
    // them, so no wrapper is left over a freed element.
    FChildEnumerator = nullptr;
    FNodeList.FItems.Clear();
    const QByteArray texto = utf8(AContent);
    xmlNodeSetContent(FXmlNode, x(texto));
}

QString TXmlNode::OuterXml() const {
    BufferPtr buf(xmlBufferCreate());
    xmlNodeDump(buf.get(), FXmlNode->doc, FXmlNode, 0, 0);
    return bufferTexto(buf.get());
}

TXmlNode* TXmlNode::AddChild(const QString& AName, const QString& ANamespace, const QString& APrefix) {
    auto filho = FXmlDoc->CreateElement(AName, ANamespace, APrefix);
    TXmlNode* p = filho.get();
    AppendChild(std::move(filho));
    return p;
}

void TXmlNode::AppendChild(std::unique_ptr<TXmlNode> ANode) {
    if (!ANode || !ANode->FXmlNode)
        return;
    ANode->FXmlNode = xmlAddChild(FXmlNode, ANode->FXmlNode);
    ANode->FXmlDoc = FXmlDoc;
    FNodeList.Insert(std::move(ANode));
}

void TXmlNode::ImportXml(const QString& AXmlString) {
    if (AXmlString.isEmpty())
        return;
    Silencio silencio;
    Leitura leitura;
    DocPtr rascunho = leitura.memoria(QByteArrayLiteral("<a>") + utf8(AXmlString) + QByteArrayLiteral("</a>"));
    if (!rascunho)
        throw EXmlException(leitura.mensagem());
    xmlNodePtr raiz = xmlDocGetRootElement(rascunho.get());
    for (xmlNodePtr c = raiz ? raiz->children : nullptr; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        xmlNodePtr copia = xmlDocCopyNode(c, FXmlNode->doc, 1);
        if (copia)
            AppendChild(std::make_unique<TXmlNode>(FXmlDoc, copia));
    }
}

void TXmlNode::SetAttribute(const QString& AName, const QString& AContent) {
    const QByteArray nome = utf8(AName);
    const QByteArray valor = utf8(AContent);
    xmlAttrPtr a = xmlSetProp(FXmlNode, x(nome), x(valor));
    if (!a)
        throw EXmlException(QStringLiteral("Erro ao adicionar atributo"));
    for (const auto& existente : FAttributeList.FItems)
        if (existente->xmlAttInternal == a)
            return;
    FAttributeList.FItems.Add(std::make_unique<TXmlAttribute>(this, a));
}

TXmlNamespace* TXmlNode::SetNamespace(const QString& AHref, const QString& APrefix) {
    if (platform::Trim(AHref).isEmpty())
        throw EXmlException(QStringLiteral("Erro Namespace não pode ser vazio ou nulo"));
    const QByteArray href = utf8(AHref);
    const QByteArray prefixo = utf8(APrefix);
    xmlNsPtr ns = xmlNewNs(FXmlNode, x(href), platform::Trim(APrefix).isEmpty() ? nullptr : x(prefixo));
    if (!ns)
        throw EXmlException(QStringLiteral("Erro ao adicionar namespace"));
    return FNamespaceList.FItems.Add(std::make_unique<TXmlNamespace>(this, ns));
}

bool TXmlNode::GetNextChild(TXmlNode*& ANode) {
    if (!FChildEnumerator)
        FChildEnumerator = FNodeList.GetEnumerator();
    const bool ok = FChildEnumerator->MoveNext();
    ANode = ok ? FChildEnumerator->Current() : nullptr;
    return ok;
}

bool TXmlNode::GetNextAttribute(TXmlAttribute*& AAttribute) {
    if (!FAttributeEnumerator)
        FAttributeEnumerator = FAttributeList.GetEnumerator();
    const bool ok = FAttributeEnumerator->MoveNext();
    AAttribute = ok ? FAttributeEnumerator->Current() : nullptr;
    return ok;
}

bool TXmlNode::GetNextNamespace(TXmlNamespace*& ANamespace) {
    if (!FNamespaceEnumerator)
        FNamespaceEnumerator = FNamespaceList.GetEnumerator();
    const bool ok = FNamespaceEnumerator->MoveNext();
    ANamespace = ok ? FNamespaceEnumerator->Current() : nullptr;
    return ok;
}

// ---- document ---------------------------------------------------------------

TXmlDocument::TXmlDocument(const QString& AName, const QString& ANamespace, const QString& APrefix) {
    iniciarBiblioteca();
    xmlDocInternal = xmlNewDoc(BAD_CAST "1.0");
    if (!xmlDocInternal)
        throw EXmlException(QStringLiteral("Erro ao inicializar a Biblioteca LibXML2"));
    if (!AName.isEmpty())
        SetRootElement(CreateElement(AName, ANamespace, APrefix));
}

TXmlDocument::~TXmlDocument() {
    // The wrappers mirror the tree under the root: every element goes with
    // the document, freed at once.
    FLiberando = true;
    xmlRootElement.reset();
    xmlFreeDoc(xmlDocInternal);
}

QString TXmlDocument::Name() const {
    return QString::fromUtf8(xmlDocInternal->name);
}

void TXmlDocument::SetRootElement(std::unique_ptr<TXmlNode> ARootNode) {
    xmlRootElement.reset();
    xmlRootElement = std::move(ARootNode);
    if (xmlRootElement) {
        xmlRootElement->FXmlDoc = this;
        xmlDocSetRootElement(xmlDocInternal, xmlRootElement->FXmlNode);
    }
}

void TXmlDocument::Carregar(_xmlDoc* novo, const QString& erro) {
    if (!novo)
        throw EXmlException(erro);
    xmlRootElement.reset();
    xmlFreeDoc(xmlDocInternal);
    xmlDocInternal = novo;
    xmlNodePtr raiz = xmlDocGetRootElement(novo);
    if (!raiz)
        throw EXmlException(erro);
    xmlRootElement = std::make_unique<TXmlNode>(this, raiz);
}

void TXmlDocument::LoadFromXml(const QString& AXmlDocument) {
    LoadFromBytes(platform::toWin1252(AXmlDocument));
}

void TXmlDocument::LoadFromBytes(const QByteArray& ABytes) {
    Silencio silencio;
    Leitura leitura;
    DocPtr novo = leitura.memoria(ABytes);
    const QString erro = leitura.mensagem();
    Carregar(novo.release(), erro);
}

void TXmlDocument::LoadFromFile(const QString& AFilename) {
    Silencio silencio;
    Leitura leitura;
    DocPtr novo = leitura.arquivo(AFilename);
    const QString erro = leitura.mensagem();
    Carregar(novo.release(), erro);
}

void TXmlDocument::LoadFromStream(QIODevice& AStream) {
    LoadFromXml(platform::fromWin1252(AStream.read(AStream.size() - AStream.pos())));
}

void TXmlDocument::CopiarElemento(const TXmlNode& AElemento) {
    Silencio silencio;
    DocPtr novo = copiaDoElemento(AElemento.xmlNode());
    Carregar(novo.release(), mensagemGlobal());
}

void TXmlDocument::Clear() {
    xmlRootElement.reset();
}

std::unique_ptr<TXmlNode> TXmlDocument::CreateElement(const QString& AName, const QString& ANamespace,
                                                      const QString& APrefix) {
    const QByteArray nome = utf8(AName);
    auto no = std::make_unique<TXmlNode>(this, xmlNewDocNode(xmlDocInternal, nullptr, x(nome), nullptr));
    if (!ANamespace.isEmpty())
        no->SetNamespace(ANamespace, APrefix);
    return no;
}

QString TXmlDocument::Xml() const {
    return textoDoDocumento(xmlDocInternal, FSaveOptions);
}

void TXmlDocument::SaveToFile(const QString& AFilename) const {
    Silencio silencio;
    salvaDocumento(xmlSaveToFilename(QFile::encodeName(AFilename).constData(), "UTF-8", FSaveOptions), xmlDocInternal);
}

void TXmlDocument::SaveToStream(QIODevice& AStream) const {
    AStream.write(platform::toWin1252(Xml()));
}

namespace {

// The bytes of a text being written: grown as it is written, cut to what
// was written at the end.
class TEscrita {
public:
    explicit TEscrita(QByteArray& destino) : m_b(destino), m_n(destino.size()) {}
    ~TEscrita() { m_b.truncate(m_n); }
    TEscrita(const TEscrita&) = delete;
    TEscrita& operator=(const TEscrita&) = delete;

    void Poe(const char* s, std::size_t k) {
        std::memcpy(reserva(static_cast<qsizetype>(k)), s, k);
        m_n += static_cast<qsizetype>(k);
    }
    void Poe(const char* s) { Poe(s, std::strlen(s)); }
    void Poe(const xmlChar* s) { Poe(reinterpret_cast<const char*>(s)); }
    void Poe(char c) {
        *reserva(1) = c;
        ++m_n;
    }

private:
    char* reserva(qsizetype k) {
        if (m_n + k > m_b.size())
            m_b.resize(std::max(m_b.size() * 2, m_n + k + 4096));
        return m_b.data() + m_n;
    }
    QByteArray& m_b;
    qsizetype m_n;
};

// Appends `texto` with the characters that `especial` picks replaced by
// what `troca` gives them, runs of the others copied whole.
template <typename Especial, typename Troca>
void escreveEscapado(TEscrita& saida, const xmlChar* texto, Especial especial, Troca troca) {
    if (!texto)
        return;
    // The bytes that stop the copy: the ones `especial` picks, and the end.
    static const std::array<bool, 256> para = [&] {
        std::array<bool, 256> r{};
        for (int c = 0; c < 256; ++c)
            r[static_cast<std::size_t>(c)] = c == 0 || especial(static_cast<unsigned char>(c));
        return r;
    }();
    const char* inicio = reinterpret_cast<const char*>(texto);
    const char* c = inicio;
    for (;; ++c) {
        while (!para[static_cast<unsigned char>(*c)])
            ++c;
        if (!*c)
            break;
        saida.Poe(inicio, static_cast<std::size_t>(c - inicio));
        saida.Poe(troca(*c));
        inicio = c + 1;
    }
    saida.Poe(inicio, static_cast<std::size_t>(c - inicio));
}

// A text's content as libxml2 writes it to a UTF-8 output: "<", ">", "&" and
// a carriage return escaped, every other byte as it is.
void escreveTexto(TEscrita& saida, const xmlChar* texto) {
    escreveEscapado(
        saida, texto, [](unsigned char c) { return c == '<' || c == '>' || c == '&' || c == '\r'; },
        [](char c) -> const char* {
            switch (c) {
            case '<':
                return "&lt;";
            case '>':
                return "&gt;";
            case '&':
                return "&amp;";
            }
            return "&#13;";
        });
}

// An attribute value's text as libxml2 writes it while its document
// declares an encoding: line breaks, tabs, quotes and the markup characters
// escaped, every other byte as it is.
void escreveValor(TEscrita& saida, const xmlChar* texto) {
    escreveEscapado(
        saida, texto,
        [](unsigned char c) {
            return c == '\n' || c == '\r' || c == '\t' || c == '"' || c == '<' || c == '>' || c == '&';
        },
        [](char c) -> const char* {
            switch (c) {
            case '\n':
                return "&#10;";
            case '\r':
                return "&#13;";
            case '\t':
                return "&#9;";
            case '"':
                return "&quot;";
            case '<':
                return "&lt;";
            case '>':
                return "&gt;";
            }
            return "&amp;";
        });
}

void escreveNome(TEscrita& saida, const xmlNs* ns, const xmlChar* nome) {
    if (ns && ns->prefix) {
        saida.Poe(ns->prefix);
        saida.Poe(':');
    }
    saida.Poe(nome);
}

// An element and everything under it as libxml2's tree writer gives it
// with xmlSaveAsXml to a UTF-8 output, its document declaring an encoding:
// no indentation, an element without children closed in its start tag, its
// namespace declarations before its attributes. Only elements, texts and
// attributes of texts are written here: false, with part of the text
// written, for any other node, which the writer itself is left to.
bool escreveElemento(TEscrita& saida, const xmlNode* no) {
    saida.Poe('<');
    escreveNome(saida, no->ns, no->name);
    for (const xmlNs* ns = no->nsDef; ns; ns = ns->next) {
        if (ns->type != XML_LOCAL_NAMESPACE)
            return false;
        if (!ns->href || (ns->prefix && std::strcmp(reinterpret_cast<const char*>(ns->prefix), "xml") == 0))
            continue;
        const char* href = reinterpret_cast<const char*>(ns->href);
        if (std::strchr(href, '"'))
            return false;
        if (ns->prefix) {
            saida.Poe(" xmlns:", 7);
            saida.Poe(ns->prefix);
        } else {
            saida.Poe(" xmlns", 6);
        }
        saida.Poe("=\"", 2);
        saida.Poe(href);
        saida.Poe('"');
    }
    for (const xmlAttr* a = no->properties; a; a = a->next) {
        if (a->type != XML_ATTRIBUTE_NODE)
            return false;
        saida.Poe(' ');
        escreveNome(saida, a->ns, a->name);
        saida.Poe("=\"", 2);
        for (const xmlNode* t = a->children; t; t = t->next) {
            if (t->type != XML_TEXT_NODE)
                return false;
            escreveValor(saida, t->content);
        }
        saida.Poe('"');
    }
    if (!no->children) {
        saida.Poe("/>", 2);
        return true;
    }
    saida.Poe('>');
    for (const xmlNode* filho = no->children; filho; filho = filho->next) {
        if (filho->type == XML_ELEMENT_NODE) {
            if (filho->parent != no || !escreveElemento(saida, filho))
                return false;
        } else if (filho->type == XML_TEXT_NODE && filho->name == xmlStringText) {
            escreveTexto(saida, filho->content);
        } else {
            return false;
        }
    }
    saida.Poe("</", 2);
    escreveNome(saida, no->ns, no->name);
    saida.Poe('>');
    return true;
}

// The bytes one character each, as platform::fromWin1252 gives them: a text
// without the bytes 0x80 to 0x9F, which Windows-1252 alone maps apart from
// Latin-1, is widened as Latin-1, many bytes at a time.
QString umCaracterPorByte(const QByteArray& bytes) {
    unsigned char apartes = 0;
    for (const char c : bytes)
        apartes |= static_cast<unsigned char>((static_cast<unsigned char>(c) & 0xE0) == 0x80);
    return apartes ? platform::fromWin1252(bytes) : QString::fromLatin1(bytes);
}

} // namespace

TCopiaXml::TCopiaXml(const TXmlNode& AElemento) : FOriginal(AElemento.xmlNode()) {
    // The root of a document without a document type declares every
    // namespace it uses: its text is the copy's, written from it.
    const xmlDoc* doc = FOriginal->doc;
    if (doc && FOriginal->parent == reinterpret_cast<const xmlNode*>(doc) && !doc->intSubset && !doc->extSubset)
        return;
    Silencio silencio;
    FCopia = copiaDoElemento(FOriginal).release();
}

TCopiaXml::~TCopiaXml() {
    xmlFreeDoc(FCopia);
}

QString TCopiaXml::Name(const TXmlNode& ADescendente) const {
    // The copy holds every node of the original in the same order: the
    // element is found in it by its places among its siblings.
    std::vector<int> lugares;
    for (const xmlNode* n = ADescendente.xmlNode(); n != FOriginal; n = n->parent) {
        if (!n->parent)
            return {};
        int lugar = 0;
        for (const xmlNode* irmao = n->parent->children; irmao != n; irmao = irmao->next)
            ++lugar;
        lugares.push_back(lugar);
    }
    const xmlNode* no = FCopia ? xmlDocGetRootElement(FCopia) : FOriginal;
    for (auto lugar = lugares.rbegin(); lugar != lugares.rend() && no; ++lugar) {
        no = no->children;
        for (int i = 0; i < *lugar && no; ++i)
            no = no->next;
    }
    if (!no)
        return {};
    const QString local = deUtf8(no->name);
    if (no->ns && no->ns->prefix)
        return deUtf8(no->ns->prefix) + QLatin1Char(':') + local;
    return local;
}

QString TCopiaXml::Xml() const {
    if (FCopia)
        return textoDoDocumento(FCopia, xmlSaveAsXml);
    // As the copy's document is written: the declaration, the element, a
    // line end; while it is written the document declares the encoding of
    // the text, so attribute values keep their characters, as in the copy.
    QByteArray texto = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    const qsizetype declaracao = texto.size();
    bool escrito = false;
    {
        TEscrita saida(texto);
        escrito = escreveElemento(saida, FOriginal);
        if (escrito)
            saida.Poe('\n');
    }
    if (escrito)
        return umCaracterPorByte(texto);
    // Another kind of node in it: the writer's own text.
    texto.truncate(declaracao);
    Silencio silencio;
    xmlDocPtr doc = FOriginal->doc;
    BufferPtr buf(xmlBufferCreate());
    xmlSaveCtxtPtr salvar = xmlSaveToBuffer(buf.get(), "UTF-8", xmlSaveAsXml);
    long gravado = -1;
    int fechado = -1;
    if (salvar) {
        const xmlChar* codificacao = doc->encoding;
        doc->encoding = BAD_CAST "UTF-8";
        gravado = xmlSaveTree(salvar, const_cast<xmlNodePtr>(FOriginal));
        doc->encoding = codificacao;
        fechado = xmlSaveClose(salvar);
    }
    if (gravado < 0 || fechado < 0)
        throw EXmlException(mensagemGlobal());
    texto.append(reinterpret_cast<const char*>(xmlBufferContent(buf.get())), xmlBufferLength(buf.get()));
    texto.append('\n');
    return platform::fromWin1252(texto);
}

} // namespace nfse
