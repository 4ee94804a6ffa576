#pragma once

// The access key of an NF-e or NFC-e and the check that it names the
// document that carries it: its emitter, model, series and number, its check
// digit, and the authorisation protocol's key.

#include <QString>
#include <QStringView>

namespace nfe {

class TNFe;

// The access key of a document: its infNFe Id without the three-letter
// prefix (all that follows it, so a key of another length shows as such).
QString ChaveDoDocumento(const TNFe& NFe);

// The check digit of the first 43 characters of a key: modulus 11 with the
// weights 2 to 9 repeated from the right, 0 for a remainder of 0 or 1, each
// character worth its code minus 48 (so a letter of an alphanumeric CNPJ
// counts too: 'A' is 17). -1 when the text is not 43 digits and capitals.
int DigitoChave(QStringView chave43);

// Why the document's access key does not name it, in Portuguese; empty when
// it does. The key has 44 characters; its characters 7 to 20 are the
// emitter's CNPJ or CPF (a CPF left-padded with zeros), 21-22 the model,
// 23-25 the series and 26-34 the number of the document; the last one is its
// check digit; and the protocol's key, when the document has one, is the
// same. A CNPJ part holding letters (the alphanumeric CNPJ) is compared as
// it stands, and its letters count in the check digit.
QString MotivoChaveAlheia(const TNFe& NFe);

} // namespace nfe
