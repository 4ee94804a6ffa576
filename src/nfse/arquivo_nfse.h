#pragma once

// The NFS-e documents of one file as the municipal systems of the ABRASF 2.x
// family hand them out: a lone CompNfse or Nfse, a ListaNfse, the answers of
// their web services (GerarNfseResposta, ConsultarNfseFaixaResposta ...), or
// a SOAP envelope around an answer, given as elements or as escaped text.
// Documents are found by their structure (CompNfse/Nfse/InfNfse), whatever
// namespace or prefix the system gives them. The documents of the national
// standard (namespace http://www.sped.fazenda.gov.br/nfse) are found by
// their root and namespace, whatever the municipality's provider: an NFS-e,
// a registered event, and a DPS or an event request alone, named as such.

#include "nfse/leitor_nfse_nacional.h"
#include "nfse/nfsex.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

namespace nfse {

// A file that yields no NFS-e; the message says why, in Portuguese.
class EArquivoSemNFSe : public ENFSeException {
public:
    using ENFSeException::ENFSeException;
};

struct TDocumentoNFSe {
    // The document's own XML: the CompNfse (or a lone Nfse) with the
    // namespace declarations it uses, one character per byte of its UTF-8
    // form, as TNotasFiscais::LoadFromString takes it.
    QString Xml;
    // Taken from the NfseSubstituida part of a substitution answer: the
    // document the other one replaced.
    bool Substituida = false;
    // The document's element in the parse of the file (or of the answer
    // given as text that held it), which TNotasFiscais::LoadFromNode reads
    // without parsing Xml again.
    const TXmlNode* Elemento = nullptr;
    // Keeps that parse as long as the document.
    std::shared_ptr<const TXmlDocument> Parse;
    // A cancellation given alone (the answer to a cancellation request):
    // the number and the provider's CNPJ or CPF of the NFS-e it cancels;
    // Xml is then empty.
    QString NumeroCancelado;
    QString PrestadorCancelado;

    // A document of the national standard: what it is and what names it
    // (Nacional.Tipo tnNenhum for a municipal one). An NFS-e (tnNFSe) has Xml
    // and Elemento as a municipal one has, and TNFSeX reads it with the
    // national reader. An event, a DPS and an event request have Elemento
    // only (Xml is empty): an event is given in Nacional.Evento, a request
    // alone (DPS, pedRegEvento) is only named.
    TIdentificacaoNacional Nacional;
};

// Every NFS-e of a file's bytes, in document order. Leading blanks and a
// UTF-8 byte-order mark are passed over; the text is parsed once, as the
// NFS-e reader parses it. A file without any raises EArquivoSemNFSe: an empty file,
// a PDF, a text (the file, or an answer given as text inside it) with a
// document type declaration (<!DOCTYPE, named: its entities would give the
// reader values no NFS-e carries), text that is no XML (the parser's own message follows the
// Portuguese one), an RPS alone, an error answer of the municipal system, an
// NF-e, another XML ("o arquivo não contém NFS-e ..."), or an NFS-e of a
// municipality's own layout ("layout de NFS-e não suportado" and the root
// element). A cancellation outside any CompNfse that names its NFS-e's
// number is one entry of its own. Every document of the national standard
// (an NFS-e, an event, a DPS or an event request, alone or several in one
// element) is one entry of its own, with its kind (TDocumentoNFSe::Nacional).
QList<TDocumentoNFSe> DocumentosDoArquivo(const QByteArray& conteudo);

// The XML documents of a file's bytes that come one after another at its top
// level (a municipal portal's list of answers saved as one file), each cut
// byte for byte from the start of its prolog (a byte-order mark, its XML
// declaration, a document type, or else its element) to the end of its
// element; the blanks, comments and processing instructions between two
// documents belong to neither. A document without a declaration or a mark of
// its own, after one that declared its encoding, is given that declaration:
// the file's writer declared it once. Markup that only looks like a tag (in
// a comment, a CDATA section, a processing instruction, a document type or an
// attribute value) cuts nothing. A document whose element does not end (cut
// short, or broken on the way) is a piece of its own, to where the next one
// starts (an element of its name or an XML declaration) or to the file's end.
// A file of one document, and a file whose markup is not several documents
// of which one at least is whole (text or anything else between them, bytes
// that are not ASCII markup such as UTF-16), is one piece: its bytes whole.
QList<QByteArray> DocumentosSeguidos(const QByteArray& conteudo);

// One XML document of a file (DocumentosSeguidos): its NFS-e, or why it holds
// none.
struct TRespostaNFSe {
    QList<TDocumentoNFSe> Documentos;
    QString Motivo; // when Documentos is empty: the message of EArquivoSemNFSe
};

// Every NFS-e of a file's bytes, by document: a file of one document is
// read by DocumentosDoArquivo, as ever; each document of a file of several
// (DocumentosSeguidos) is read by it as if it were a file of its own, in
// order, one without NFS-e given with its reason; one that is no well-formed
// XML (cut short, say) is named by the line of the file where it starts,
// with the parser's message, and the others are read. When none holds an
// NFS-e, it raises EArquivoSemNFSe with the first one's reason.
QList<TRespostaNFSe> RespostasDoArquivo(const QByteArray& conteudo);

} // namespace nfse
