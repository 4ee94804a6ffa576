#pragma once

// The answers of the tax authority's distribution service of fiscal
// documents (retDistDFeInt, saved alone or in the SOAP envelope it came in):
// each docZip holds one document (a procNFe, a procEventoNFe, or a summary
// resNFe or resEvento) as base64 of its gzip bytes.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nfe {

struct TDistribuicao {
    // The text holds a retDistDFeInt element (outside comments and CDATA).
    bool Resposta = false;
    // The complete documents (nfeProc, procEventoNFe ...), in the answer's
    // order, one after another after one UTF-8 declaration, each without its
    // own: a text the NF-e reader reads as a file of several documents.
    // Empty when the answer holds none.
    QByteArray Texto;
    int Documentos = 0; // how many Texto holds
    // One line per entry not in Texto, in order: a summary ("NSU ...:
    // resumo da NF-e ...: importe o XML completo"), an entry that does not
    // decode (base64 or gzip broken, or empty) or whose document is over the
    // bound, and a document of a kind the import does not read.
    QStringList Avisos;
};

// Reads the answer a file's bytes hold. Each docZip is decoded on its own,
// with at most `limite` bytes for all the documents together: an entry that
// would pass it is named, its bytes never held whole. A text that is no
// well-formed XML, or holds no retDistDFeInt, is no answer (Resposta false).
TDistribuicao LeDistribuicao(const QByteArray& dados, qint64 limite);

} // namespace nfe
