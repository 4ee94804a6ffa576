#pragma once

// The NFS-e documents of one file as the municipal systems of the ABRASF 2.x
// family hand them out: a lone CompNfse or Nfse, a ListaNfse, the answers of
// their web services (GerarNfseResposta, ConsultarNfseFaixaResposta ...), or
// a SOAP envelope around an answer, given as elements or as escaped text.
// Documents are found by their structure (CompNfse/Nfse/InfNfse), whatever
// namespace or prefix the system gives them.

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
    // without parsing Xml again; none when Xml is to be parsed (a file with
    // a document type declaration, whose entities Xml does not carry).
    const TXmlNode* Elemento = nullptr;
    // Keeps that parse as long as the document.
    std::shared_ptr<const TXmlDocument> Parse;
    // A cancellation given alone (the answer to a cancellation request):
    // the number and the provider's CNPJ or CPF of the NFS-e it cancels;
    // Xml is then empty.
    QString NumeroCancelado;
    QString PrestadorCancelado;
};

// Every NFS-e of a file's bytes, in document order. Leading blanks and a
// UTF-8 byte-order mark are passed over; the text is parsed once, as the
// NFS-e reader parses it. A file without any raises EArquivoSemNFSe: an empty file,
// a PDF, text that is no XML (the parser's own message follows the
// Portuguese one), an RPS alone, an error answer of the municipal system, an
// NF-e, another XML ("o arquivo não contém NFS-e ..."), or an NFS-e of a
// layout this reader does not read, the national standard or a
// municipality's own ("layout de NFS-e não suportado" and the root element).
// A cancellation outside any CompNfse that names its NFS-e's number is one
// entry of its own.
QList<TDocumentoNFSe> DocumentosDoArquivo(const QByteArray& conteudo);

} // namespace nfse
