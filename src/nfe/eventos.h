#pragma once

// The one XML parse of a loaded text (whether it is well-formed, where its
// NF-e documents end, the events it carries as markup: procEventoNFe,
// retEvento, retEnvEvento; the answers to requests to void numbers:
// procInutNFe, retInutNFe), and the rule that tells whether an event
// cancels the NF-e of its key or why it does not.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace nfe {

// One event as the text gives it.
struct TEventoNFe {
    QString chNFe;    // the access key of the NF-e it concerns
    QString tpEvento; // "110111" cancellation, "110112" an NFC-e's by substitution, "110110" correction letter ...
    int cStat = 0;    // the tax authority's answer; 0 when the text carries none
    // The (first) CNPJ, its digits and capital letters, or CPF, its digits,
    // of evento/infEvento; none when
    // the text names no author (a lone answer), empty when its element is
    // empty.
    std::optional<QString> Autor;
    // Each further CNPJ or CPF element of evento/infEvento, read so,
    // after Autor, in the text's order: an event has one author, and one
    // that names more is nobody's (MotivoSemCancelamento).
    QStringList OutrosAutores = {};
    // The other fiscal document the event stands in, as the log names it
    // ("um CT-e (<cteProc>)": its kind and its outermost element of that
    // kind's namespace, as written); empty when no element around the event
    // is in a namespace of the fiscal portal other than the NF-e's (a CT-e,
    // an MDF-e, an NFCom, an NF3e, a BP-e ...) or of an NFS-e. Such an event
    // is part of that document and acts on no NF-e.
    QString OutroDocumento = {};
};

// A request to void a range of NF-e or NFC-e numbers (inutilização) and the
// tax authority's answer, as the text gives them: a procInutNFe (the request,
// inutNFe, with its answer, retInutNFe), an answer alone (retInutNFe, saved
// as it came or in the web service's envelope) or a request alone (inutNFe,
// which has no answer). Each field is the answer's infInut, or the
// request's where the answer has none; every text as written, trimmed.
struct TInutilizacaoNFe {
    int cStat = 0; // the answer's; 0 when the text carries no answer
    QString xMotivo;
    QString CNPJ; // the requester's CNPJ, its digits and capital letters (or its CPF's digits)
    QString mod, serie, nNFIni, nNFFin;
    QString dhRecbto; // the answer's date and time
    QString nProt;
    // The other fiscal document it stands in (TEventoNFe::OutroDocumento).
    QString OutroDocumento = {};
    // The element's text (procInutNFe, retInutNFe or inutNFe), as written.
    QString XML = {};
};

// What the one parse of a text found. The text is parsed as XML whole, inside
// one root element of its own (several documents one after the other pass),
// with no document type and no entity of one: its XML declarations and
// document type declarations without an internal subset, the control
// characters XML refuses, the character references to them and the
// references to entities other than XML's five read as blanks of their
// length, so that every offset is the text's own; one with an internal
// subset is checked and passed over, its declarations unused. Comments,
// CDATA sections and processing instructions are never markup, whatever they
// hold. Elements are known by their local name whatever their prefix, and
// their namespaces by the declarations the text makes. The parse is one pass
// over the text that copies none of it.
struct TLeituraDoTexto {
    // The whole text is well-formed and holds at least one element.
    bool BemFormado = false;
    // One past the ">" of each end tag of an NFe, an nfeProc and a procNFe
    // element of the NF-e namespace (or of none), in the text's order, up to
    // where the parse stopped: where the text's documents end. An empty
    // element (<NFe/>) has no end tag.
    QList<qsizetype> FimNFe, FimNfeProc, FimProcNFe;
    // The events, as EventosDoTexto gives them.
    QList<TEventoNFe> Eventos;
    // The requests to void numbers and their answers, outside every NFe
    // element, at any depth, each procInutNFe, each retInutNFe outside one and
    // each inutNFe outside both, of the NF-e namespace or of none.
    QList<TInutilizacaoNFe> Inutilizacoes;
    // The first element of the text, as written; empty when it has none.
    QString Raiz;
    // Where each comment and processing instruction, and each CDATA section
    // outside every NFe and protNFe element, lies in the text ([first, one
    // past its end)), in the text's order, up to where the parse stopped:
    // what the NF-e reader, which searches the text for tags and attributes,
    // must not read as the document's (a commented NF-e before it, say).
    QList<std::pair<qsizetype, qsizetype>> ForaDoConteudo;
};

TLeituraDoTexto LeituraDoTexto(const QString& texto);

// The events of a text that may hold several documents one after the other:
// each procEventoNFe (its evento/infEvento and its answer's cStat), and each
// retEvento outside one, a retEnvEvento's among them, that is markup of the
// text, found beside, around or between its NF-e documents, never inside an
// NFe element nor in the character data of an element (a CDATA section or
// escaped text holding one is text). Undeclared entities read as blanks; a
// text that is no longer XML from some point on gives the events before it.
// Elements are known by their local name, whatever their prefix (an NFe
// written <p:NFe> is an NFe element too); the namespaces the text declares
// tell whether an event stands in another fiscal document
// (TEventoNFe::OutroDocumento). A text that names none of these elements is
// not parsed; any other is parsed by LeituraDoTexto.
QList<TEventoNFe> EventosDoTexto(const QString& texto);

// The document that a namespace is of, other than the NF-e, as the log names
// it with its article ("um CT-e", "uma NFS-e"); empty for the NF-e's own
// namespaces (http://www.portalfiscal.inf.br/nfe and those below it) and
// for any namespace of no fiscal document.
QString DocumentoDoNamespace(QStringView uri);

// The emitter an access key carries (its digits 7 to 20: a CNPJ, or a CPF
// left-padded with zeros).
QString EmitenteDaChave(const QString& chave);

// Why the event does not cancel the NF-e of its key, in Portuguese; empty
// when it does: outside any other fiscal document, tpEvento 110111 or
// 110112, cStat 135 or 155, and an author
// that is the key's emitter (an event that names no author, the authority's
// answer alone, is taken as the emitter's: the authority registers no other;
// an author element that is empty is no author of the key, and an event that
// names two authors or more has none that can be told).
QString MotivoSemCancelamento(const TEventoNFe& evento);
inline bool CancelaNFe(const TEventoNFe& evento) {
    return MotivoSemCancelamento(evento).isEmpty();
}

} // namespace nfe
