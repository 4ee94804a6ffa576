#pragma once

// The XML document layer of the NFS-e side: a thin object model over the
// libxml2 tree. Loading builds a wrapper for every element, attribute and
// namespace declaration at once; look-ups then walk those wrappers only.
// Outside XML is parsed without network access, entity substitution or DTD
// loading, and the parser's complaints never reach the console: a failure is
// an EXmlException carrying the parser's own message. A text past 10,000,000
// bytes is read with libxml2's size limits lifted, but still refused past 256
// levels of elements or with an entity declared.
//
// Texts: the document text is held one character per byte (the file's bytes
// widened through Windows-1252) and reaches the parser as those bytes, which
// it decodes as the declaration says. Names, content, attribute values,
// namespace URIs and messages cross the library boundary as UTF-8. Serialised
// text (Xml, OuterXml) is again one character per byte of its UTF-8 form.

#include "platform/errors.h"
#include "platform/objectlist.h"

#include <QString>
#include <QVector>
#include <memory>

class QIODevice;

struct _xmlDoc;
struct _xmlNode;
struct _xmlAttr;
struct _xmlNs;

namespace nfse {

class EXmlException : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// While one lives, the loads of this thread that parse a text within the
// limits share one parser context, and with it the dictionary of the names
// they meet, in place of a context made and freed for each: for a walk that
// parses many documents one after another. Each parse gives the same tree
// and the same messages as with a context of its own; one that fails gives
// the shared context up. They nest; the last to go frees the context.
class TLeiturasSeguidas {
public:
    TLeiturasSeguidas();
    ~TLeiturasSeguidas();
    TLeiturasSeguidas(const TLeiturasSeguidas&) = delete;
    TLeiturasSeguidas& operator=(const TLeiturasSeguidas&) = delete;
};

class TXmlDocument;
class TXmlNode;
class TXmlAttribute;
class TXmlNamespace;

// Walks a list: MoveNext advances and is true while an item was reached;
// after the last item it is false and the walk starts over.
template <typename List, typename Item> class TXmlListEnumerator {
public:
    explicit TXmlListEnumerator(const List* aList) : FList(aList) {}
    bool MoveNext() {
        if (FIndex < FList->Count() - 1) {
            ++FIndex;
            return true;
        }
        FIndex = -1;
        return false;
    }
    Item* Current() const { return FList->Items(FIndex); }

private:
    int FIndex = -1;
    const List* FList;
};

using TXmlNodeArray = QVector<TXmlNode*>;

// The element children of an element, in document order; owns its wrappers.
class TXMLNodeList {
public:
    explicit TXMLNodeList(TXmlNode* AParent) : FParent(AParent) {}
    TXmlNode* Parent() const { return FParent; }
    int Count() const { return FItems.Count(); }
    TXmlNode* Items(int index) const { return FItems.Items(index); }
    // Exact qualified name (prefix included), case-sensitive.
    TXmlNode* Find(const QString& Name) const;
    TXmlNodeArray FindAll(const QString& Name) const;
    // Exact local name, whatever the prefix.
    TXmlNode* FindAnyNs(const QString& Name) const;
    // The same for a name given in Latin-1, as the readers spell theirs.
    TXmlNode* FindAnyNs(QLatin1String Name) const;
    TXmlNodeArray FindAllAnyNs(const QString& Name) const;
    void Insert(std::unique_ptr<TXmlNode> Item);
    // Destroys the wrapper and its element; raises when it is not listed.
    void Remove(TXmlNode* Item);
    std::unique_ptr<TXmlListEnumerator<TXMLNodeList, TXmlNode>> GetEnumerator() const;

private:
    friend class TXmlNode;
    TXmlNode* FParent;
    platform::TObjectList<TXmlNode> FItems;
};

class TXMLAttributeList {
public:
    explicit TXMLAttributeList(TXmlNode* AParent) : FParent(AParent) {}
    TXmlNode* Parent() const { return FParent; }
    int Count() const { return FItems.Count(); }
    TXmlAttribute* Items(int index) const { return FItems.Items(index); }
    // The attribute whose Name equals the text exactly, else none.
    TXmlAttribute* Items(const QString& Name) const;
    void Insert(std::unique_ptr<TXmlAttribute> Item);
    void Remove(TXmlAttribute* Item);
    std::unique_ptr<TXmlListEnumerator<TXMLAttributeList, TXmlAttribute>> GetEnumerator() const;

private:
    friend class TXmlNode;
    TXmlNode* FParent;
    platform::TObjectList<TXmlAttribute> FItems;
};

class TXMLNamespaceList {
public:
    explicit TXMLNamespaceList(TXmlNode* AParent) : FParent(AParent) {}
    TXmlNode* Parent() const { return FParent; }
    int Count() const { return FItems.Count(); }
    TXmlNamespace* Items(int index) const { return FItems.Items(index); }
    // Declares the namespace and makes it the element's own.
    TXmlNamespace* Add(const QString& ANamespace, const QString& APrefix);
    void Insert(std::unique_ptr<TXmlNamespace> Item);
    void Remove(TXmlNamespace* Item);
    std::unique_ptr<TXmlListEnumerator<TXMLNamespaceList, TXmlNamespace>> GetEnumerator() const;

private:
    friend class TXmlNode;
    TXmlNode* FParent;
    platform::TObjectList<TXmlNamespace> FItems;
};

class TXmlAttribute {
public:
    TXmlAttribute(TXmlNode* AParentNode, _xmlAttr* AAttribute);
    ~TXmlAttribute(); // removes the attribute from its element
    TXmlAttribute(const TXmlAttribute&) = delete;
    TXmlAttribute& operator=(const TXmlAttribute&) = delete;

    TXmlNode* Node() const { return FParentNode; }
    QString Name() const;
    void SetName(const QString& AName);
    // The value of the attribute of that name without namespace; an
    // attribute in a namespace reads as empty.
    QString Content() const;
    void SetContent(const QString& AContent);

private:
    friend class TXmlNode;
    TXmlNode* FParentNode;
    _xmlAttr* xmlAttInternal;
};

class TXmlNamespace {
public:
    TXmlNamespace(TXmlNode* AParentNode, _xmlNs* ANamespace);
    ~TXmlNamespace(); // unlinks the declaration from its element and frees it
    TXmlNamespace(const TXmlNamespace&) = delete;
    TXmlNamespace& operator=(const TXmlNamespace&) = delete;

    TXmlNode* Node() const { return FParentNode; }
    QString Prefixo() const;
    void SetPrefixo(const QString& APrefixo);
    QString Content() const;
    void SetContent(const QString& AContent);

private:
    friend class TXmlNode;
    void Substituir(const QByteArray& href, const QByteArray& prefixo);
    TXmlNode* FParentNode;
    _xmlNs* xmlNsInternal;
};

class TXmlNode {
public:
    TXmlNode(TXmlDocument* xmlDoc, _xmlNode* xmlNode);
    // Destroys the wrappers below, then unlinks the element and frees it
    // with everything under it.
    ~TXmlNode();
    TXmlNode(const TXmlNode&) = delete;
    TXmlNode& operator=(const TXmlNode&) = delete;

    TXmlDocument* Document() const { return FXmlDoc; }
    QString Name() const;
    void SetName(const QString& AName);
    QString LocalName() const;
    // The URI of the element's namespace; empty without one.
    QString NamespaceURI() const;
    // Gives the namespace declaration the element is in a new prefix; every
    // element and attribute in that declaration follows. Choose a prefix not
    // declared elsewhere in scope.
    void SetPrefixoDoNamespace(const QString& APrefixo);
    TXMLNamespaceList* Namespaces() const { return &FNamespaceList; }
    TXMLNodeList* Childrens() const { return &FNodeList; }
    TXMLAttributeList* Attributes() const { return &FAttributeList; }
    // The text of the element and all its descendants, references resolved.
    QString Content() const;
    QString AsString() const { return Content(); }
    // "<![CDATA[...]]>" in the text adds a CDATA child; any other text
    // replaces the element's children.
    void SetContent(const QString& AContent);
    QString OuterXml() const;
    bool FloatIsIntString() const { return FFloatIsIntString; }
    void SetFloatIsIntString(bool value) { FFloatIsIntString = value; }

    TXmlNode* AddChild(const QString& AName, const QString& ANamespace = {}, const QString& APrefix = {});
    void AppendChild(std::unique_ptr<TXmlNode> ANode);
    // Copies the elements of a fragment in as children; a fragment that does
    // not parse raises EXmlException.
    void ImportXml(const QString& AXmlString);
    void SetAttribute(const QString& AName, const QString& AContent);
    TXmlNamespace* SetNamespace(const QString& AHref, const QString& APrefix = {});

    bool GetNextChild(TXmlNode*& ANode);
    bool GetNextAttribute(TXmlAttribute*& AAttribute);
    bool GetNextNamespace(TXmlNamespace*& ANamespace);

    _xmlNode* xmlNode() const { return FXmlNode; }

private:
    friend class TXmlDocument;
    friend class TXmlNamespace;
    void ConstruirListas();

    _xmlNode* FXmlNode;
    _xmlNode* FXmlCdataNode = nullptr;
    TXmlDocument* FXmlDoc;
    // Held in the wrapper itself: one allocation per element.
    mutable TXMLNamespaceList FNamespaceList{this};
    mutable TXMLNodeList FNodeList{this};
    mutable TXMLAttributeList FAttributeList{this};
    std::unique_ptr<TXmlListEnumerator<TXMLNamespaceList, TXmlNamespace>> FNamespaceEnumerator;
    std::unique_ptr<TXmlListEnumerator<TXMLNodeList, TXmlNode>> FChildEnumerator;
    std::unique_ptr<TXmlListEnumerator<TXMLAttributeList, TXmlAttribute>> FAttributeEnumerator;
    bool FFloatIsIntString = false;
};

// Save options handed to libxml2: the sum of the members' values.
enum TXmlSaveOption : int {
    xmlSaveFormat = 1,
    xmlSaveNoDecl = 2,
    xmlSaveNoEmpty = 4,
    xmlSaveNoXHTML = 8,
    xmlSaveXHTML = 16,
    xmlSaveAsXml = 32,
    xmlSaveAsHtml = 64,
    xmlSaveWsNonSig = 128,
};

class TXmlDocument {
public:
    explicit TXmlDocument(const QString& AName = {}, const QString& ANamespace = {}, const QString& APrefix = {});
    ~TXmlDocument();
    TXmlDocument(const TXmlDocument&) = delete;
    TXmlDocument& operator=(const TXmlDocument&) = delete;

    QString Name() const;
    TXmlNode* Root() const { return xmlRootElement.get(); }
    void SetRootElement(std::unique_ptr<TXmlNode> ARootNode);
    int SaveOptions() const { return FSaveOptions; }
    void SetSaveOptions(int AOptions) { FSaveOptions = AOptions; }

    // A failed load raises EXmlException and keeps the previous content.
    void LoadFromXml(const QString& AXmlDocument);
    // The bytes of such a text (one byte per character), as they are.
    void LoadFromBytes(const QByteArray& ABytes);
    void LoadFromFile(const QString& AFilename);
    void LoadFromStream(QIODevice& AStream);
    // Replaces the content with a copy of an element of another document
    // (everything under it included) as the root; the namespace declarations
    // the copy uses from the element's ancestors are declared on it.
    void CopiarElemento(const TXmlNode& AElemento);
    void Clear();

    std::unique_ptr<TXmlNode> CreateElement(const QString& AName, const QString& ANamespace = {},
                                            const QString& APrefix = {});

    QString Xml() const;
    void SaveToFile(const QString& AFilename) const;
    void SaveToStream(QIODevice& AStream) const;

    _xmlDoc* xmlDoc() const { return xmlDocInternal; }

private:
    friend class TXmlNode;
    void Carregar(_xmlDoc* novo, const QString& erro);

    _xmlDoc* xmlDocInternal = nullptr;
    std::unique_ptr<TXmlNode> xmlRootElement;
    int FSaveOptions = xmlSaveFormat + xmlSaveAsXml;
    // While the document goes: its wrappers leave their elements to the one
    // free of the whole tree.
    bool FLiberando = false;
};

// A copy of an element alone, as TXmlDocument::CopiarElemento makes it, held
// without wrappers: for the text of the copy (as TXmlDocument::Xml gives it
// with xmlSaveAsXml) when nothing in it is to change. The root of a
// document without a document type is not copied: its text is the same.
class TCopiaXml {
public:
    // Raises EXmlException when the copy cannot be made.
    explicit TCopiaXml(const TXmlNode& AElemento);
    ~TCopiaXml();
    TCopiaXml(const TCopiaXml&) = delete;
    TCopiaXml& operator=(const TCopiaXml&) = delete;

    // The qualified name the copy gives an element of the original: the
    // copied element itself or one under it (empty for any other).
    QString Name(const TXmlNode& ADescendente) const;
    QString Xml() const;

private:
    const _xmlNode* FOriginal;
    _xmlDoc* FCopia = nullptr;
};

} // namespace nfse
