#pragma once

// The access key and the references of a stored XML text, read without the
// whole NF-e reader (the imported-document table's Documento and Referencias
// columns and its look-ups), and the words that name a document in a
// message.

#include <QString>

namespace nfe {

class TNFe;

// True for a key of letters and digits only: such a key is written in the
// XML as it reads; one with other characters may stand there as an entity.
bool ChaveLiteral(const QString& chave);

// Characters 7 to 34 of a key (the emitter, model, series and number, which
// the authority gives one key only) when the key is 44 letters and digits;
// empty otherwise.
QString DocumentoDaChave(const QString& chave);

// The access key of a stored XML text: the Id of its first infNFe element
// that is markup (not one in a comment before it), without the three-letter
// prefix; empty when there is none.
QString ChaveDoXml(const QString& xml);

// The Documento column of a stored XML: DocumentoDaChave of its ChaveDoXml;
// empty for an NFS-e or a key that may stand as an entity.
QString DocumentoDoXml(const QString& xml);

// The Referencias column of a stored XML: the access keys of the NF-e it
// references (NFref/refNFe of its ide, as the NF-e reader reads them), each
// 44 letters and digits, once each in their order, joined by single spaces,
// as many as the column's 1,000 characters hold (22); empty when it
// references none (an NFS-e).
QString ReferenciasDoXml(const QString& xml);

// "modelo 55, série 1, número 101, chave 1724..." of a stored row, the series
// and the key read from the stored text where it still holds them.
QString IdentificaDocumento(const QString& modelo, const QString& numero, const QString& xml);
QString IdentificaDocumento(const TNFe& NFe, const QString& chave);
QString IdentificaDocumento(int modelo, int serie, int numero, const QString& chave);

} // namespace nfe
