#pragma once

// The NF-e document list of the NF-e component: loading from files or texts,
// cutting a text into its documents, and one entry (NotaFiscal) per document
// with its reader and its XML.

#include "nfe/eventos.h"
#include "nfe/nfe_model.h"
#include "nfe/nfe_reader.h"
#include "nfe/nfe_tipos.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace nfe {

// What a new document takes from the component's set-up.
struct TConfiguracoesNFe {
    TpcnModeloDF ModeloDF = TpcnModeloDF::moNFe;
    TpcnVersaoDF VersaoDF = TpcnVersaoDF::ve400;
    TpcnTipoAmbiente Ambiente = TpcnTipoAmbiente::taHomologacao;
    TpcnTipoEmissao FormaEmissao = TpcnTipoEmissao::teNormal;
    // Print kind of the linked document-printing component.
    TpcnTipoImpressao TipoDANFE = TpcnTipoImpressao::tiRetrato;
};

class TNFeComponente;

// The bytes of a loaded text read as Windows-1252 though it does not declare
// that code page (it declares UTF-8, an encoding unknown here, or none):
// each byte that is not part of a UTF-8 sequence.
struct TBytesForaDoUTF8 {
    qsizetype Bytes = 0; // 0: every byte was read as the text declares
    qsizetype Linha = 0; // the line of the first, from 1
    QString Declarada;   // the encoding the text declares, in capitals; empty when it names none
};

class NotaFiscal {
public:
    explicit NotaFiscal(const TConfiguracoesNFe& configuracoes);
    virtual ~NotaFiscal() = default;
    NotaFiscal(const NotaFiscal&) = delete;
    NotaFiscal& operator=(const NotaFiscal&) = delete;

    // Reads one document's text (wide text as cut from the loaded text):
    // keeps it as XMLOriginal (unless `guardaOriginal` is false), decodes its
    // entities, removes the NF-e namespace and runs the reader. The reader
    // reads `ParaOLeitor` instead when it is given: the same text without
    // what is not the document's content (its comments, say). True; failures
    // raise.
    bool LerXML(const QString& AXML, const QString& ParaOLeitor = QString(), bool guardaOriginal = true);
    void SetXML(const QString& AXML) { LerXML(AXML); }
    // The UTF-8 declaration followed by the text's UTF-8 form (unchanged when
    // it starts with a declaration of UTF-8 already); nothing is read.
    void SetXMLOriginal(const QString& AXML);
    // What SetXMLOriginal keeps of a text.
    static QByteArray XMLOriginalDe(const QString& AXML);

    TNFe NFe;
    TNFeR Leitor{&NFe};
    // Bytes: the UTF-8 declaration and the document in UTF-8.
    QByteArray XMLOriginal;
    // XMLOriginal when it holds a signature, else empty.
    QByteArray XMLAssinado;
    QString NomeArq;
};

class TNotasFiscais {
public:
    // AOwner must be the NF-e component ("AOwner deve ser do tipo
    // TNFeComponente" otherwise).
    explicit TNotasFiscais(TNFeComponente* AOwner);

    NotaFiscal* Add();
    // Index outside the list raises EArgumentOutOfRange.
    NotaFiscal* GetItem(int Index) const;
    NotaFiscal* Items(int Index) const { return GetItem(Index); }
    NotaFiscal* operator[](int Index) const { return GetItem(Index); }
    int Count() const { return static_cast<int>(m_itens.size()); }
    void Clear() {
        m_itens.clear();
        m_eventos.clear();
        m_inutilizacoes.clear();
        m_corte = {};
    }

    // How a load holds the documents of its text. Todos (the default): the
    // load reads every document into the list. UmPorVez: the load reads
    // none; it keeps the text cut into its documents (Documentos), and
    // LeDocumento reads one of them into the list as its only entry, the one
    // read before dropped: a file of thousands of NF-e holds the parsed form
    // of one at a time. A load in this way replaces the cut and the entry of
    // the one before; the entries read one at a time have no NomeArq.
    enum class TLeitura { Todos, UmPorVez };
    void DefineLeitura(TLeitura leitura) { m_leitura = leitura; }
    // Whether the documents loaded keep their text (XMLOriginal and
    // XMLAssinado; the default). A reader that takes only the documents'
    // fields leaves them empty and spares their conversion.
    void DefineGuardaXMLOriginal(bool guarda) { m_guardaOriginal = guarda; }
    // The documents the text loaded last (UmPorVez) was cut into.
    int Documentos() const { return static_cast<int>(m_corte.documentos.size()); }
    // Document `Index` of that text read as a load reads it (its own
    // cancellation among the text's events marked), the list's only entry
    // afterwards; the entry itself, unread again, when it was the one read
    // last. Index outside the documents raises EArgumentOutOfRange, reader
    // failures raise and leave the list empty.
    NotaFiscal* LeDocumento(int Index);
    // The XMLOriginal of document `Index` as LeDocumento gives it, without
    // reading the document again (empty when the documents keep no text).
    // Index outside the documents raises EArgumentOutOfRange.
    QByteArray XMLOriginalDoDocumento(int Index) const;

    // Each true when the list holds an entry afterwards (UmPorVez: when the
    // text holds a document). The text is parsed
    // once (LeituraDoTexto); a text without an end tag of an NFe element of
    // the NF-e namespace or of none ("</NFe>", blanks before its ">" or a
    // prefix of the NF-e namespace too) in its markup adds nothing, and one
    // in a comment or in a CDATA section is no end tag. Each document ends
    // at the first end tag of an nfeProc after the one before, or else of a
    // procNFe, or else of its NFe, and starts at that element's start tag:
    // what stands between two documents (an event, say) is neither's. Reader failures
    // raise and keep what was added. Every end tag is kept without the
    // blanks before its ">". A text that is XML up to some point gives the
    // documents that end before it. The reader reads each document without
    // its comments and processing instructions, nor its CDATA sections
    // outside the NFe and protNFe elements (TLeituraDoTexto::
    // ForaDoConteudo): whatever they hold is none of its data; the document
    // is kept as written.
    // A text is decoded by its byte-order mark or its declaration, and
    // otherwise as UTF-8 with each byte that is not part of a UTF-8 sequence
    // read as Windows-1252 (ForaDoUTF8), and a document
    // whose own cancellation event the text carries (CancelaNFe) is marked
    // (TNFe::cStatCancelamento). Prefixes the text declares for the NF-e
    // namespace are taken off its tags (<p:NFe> reads and is kept as <NFe>);
    // a document element under any other prefix, or a prefix declared for the
    // NF-e namespace and another, raises naming the prefix, before anything
    // of the text is kept.
    // After a byte-order mark of UTF-16 (little- or big-endian) a text is
    // UTF-16, and one that is no UTF-16 is not well-formed.
    // The XML of a document is never generated anew: AGerarNFe true raises.
    bool LoadFromFile(const QString& CaminhoArquivo, bool AGerarNFe = false);
    // LoadFromFile of a file whose bytes were read already. A file whose
    // markup holds a document type declaration (<!DOCTYPE, which no NF-e
    // carries) raises, naming it, before anything of it is kept. With
    // `SoBemFormado`, a text that is not well-formed XML (BemFormado) adds
    // nothing and raises nothing, whatever else it holds.
    bool LoadFromFileData(const QByteArray& dados, const QString& CaminhoArquivo, bool SoBemFormado = false);
    bool LoadFromString(const QByteArray& AXMLString, bool AGerarNFe = false);
    bool LoadFromStream(QIODevice& AStream, bool AGerarNFe = false);

    TNFeComponente* NFeComponente() const { return m_componente; }

    // The events the texts loaded since the last Clear carry (EventosDoTexto),
    // of the documents in the list or of others, cancellations or not.
    const QList<TEventoNFe>& Eventos() const { return m_eventos; }
    // The requests to void numbers and their answers that the texts loaded
    // since the last Clear carry (TLeituraDoTexto::Inutilizacoes), of the
    // texts the load parsed: those loaded by LoadFromFileData with
    // `SoBemFormado`, and any other that may hide markup.
    const QList<TInutilizacaoNFe>& Inutilizacoes() const { return m_inutilizacoes; }
    // Of the text loaded last by LoadFromFileData with `SoBemFormado`:
    // whether it is well-formed XML holding an element
    // (TLeituraDoTexto::BemFormado), and its first element as written. A text
    // read again by the other loads without comments nor processing
    // instructions, whose CDATA sections hold no "<", "infNFe" nor
    // "versao=", is cut at its end tags as written, unparsed unless it names
    // an event, and tells neither.
    bool BemFormado() const { return m_bemFormado; }
    const QString& Raiz() const { return m_raiz; }
    // Of the text loaded last: the bytes read as Windows-1252 though it
    // declares UTF-8 or no code page.
    const TBytesForaDoUTF8& ForaDoUTF8() const { return m_foraDoUTF8; }

private:
    // A loaded text cut into its documents: the text as the reader reads it,
    // where each document lies in it, the stretches the reader must not read
    // (TLeituraDoTexto::ForaDoConteudo) and the cStat of each key's
    // cancellation that the text carries.
    struct TCorte {
        QString texto;
        QList<std::pair<qsizetype, qsizetype>> documentos, fora;
        QHash<QString, int> cancelamentos;
        int lido = -1; // the document the list holds (UmPorVez), -1 none
    };

    bool carrega(const QString& decodificado, bool soBemFormado);
    // A text that is not what its byte-order mark says: not well-formed.
    bool semTexto(bool soBemFormado);
    // Reads document `i` of the cut into a new entry of the list.
    NotaFiscal* leCorte(int i);

    TNFeComponente* m_componente;
    bool m_bemFormado = false;
    TBytesForaDoUTF8 m_foraDoUTF8;
    QString m_raiz;
    std::vector<std::unique_ptr<NotaFiscal>> m_itens;
    QList<TEventoNFe> m_eventos;
    QList<TInutilizacaoNFe> m_inutilizacoes;
    TLeitura m_leitura = TLeitura::Todos;
    bool m_guardaOriginal = true;
    TCorte m_corte;
};

// A stored document's text as the NF-e reader reads it: without its XML
// declarations, its comments and processing instructions, nor its CDATA
// sections outside the NFe and protNFe elements (what LeituraDoTexto lists as
// ForaDoConteudo). Parsed only when such markup may hide tags the reader
// would read; otherwise the text without its declarations.
QString TextoDoConteudo(const QString& texto);

// The NF-e component: its set-up and its document list.
class TNFeComponente {
public:
    TNFeComponente() : NotasFiscais(this) {}
    TNFeComponente(const TNFeComponente&) = delete;
    TNFeComponente& operator=(const TNFeComponente&) = delete;

    TConfiguracoesNFe Configuracoes;
    TNotasFiscais NotasFiscais;
};

} // namespace nfe
