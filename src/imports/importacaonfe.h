#pragma once

#include "arquivoxml.h"
#include "logimportacao.h"
#include "tabelaimportada.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace nfe {
class TNFe;
struct TInutilizacaoNFe;
} // namespace nfe

namespace importacao {

// The three NF-e/NFC-e folder imports.
enum class TTipoImportacao {
    Entrada,  // received documents, main window
    Saida,    // issued documents, main window
    SaidaPis, // issued documents, EFD-Contribuições window
};

enum class TResultadoImportacao {
    Cancelada,    // the file dialog was cancelled
    Sucesso,      // the whole folder was walked, end line and message shown
    ComErros,     // walked, but the log check found errors (files passed over among them)
    Recusada,     // a document of the wrong direction or without authorisation (the walk stopped, no box);
                  // a store without CNPJ
    Interrompida, // out of memory or of connection: the walk stopped, with its end line and message
    Parada,       // the user asked it to stop: it did after a file or an NF-e, with its end line and message
};

// Status of a document from its protocol's cStat: 100 and 150 "AUTORIZADA",
// 101 "CANCELADA", 110 "DENEGADA"; anything else gives an empty text.
QString SituacaoDoStatus(int cStat);

// Why an NF-e import of a store without CNPJ (`codLoja`) reads no file,
// naming the back office's setting.
QString MotivoLojaSemCNPJ(int codLoja);

// The log line of a stored NF-e set to cancelled by its cancellation: the
// document with its key (IdentificaDocumento) and its date.
QString LinhaCancelamento(const TLinhaImportada& linha);
// The log line of a cancelled received NF-e the entry import leaves out: the
// document with its key (nfe::IdentificaDocumento) and its date.
QString LinhaRecebidaCancelada(const QString& documento, const QDateTime& emissao);

// True when the text is well-formed XML holding at least one element, as the
// imports' one parse of a file tells it (nfe::LeituraDoTexto). Several
// documents one after the other pass, as do character and entity references
// and control characters in texts, which the NF-e reader takes as they come:
// the check is about the markup, so a truncated file or another format fails.
bool XmlBemFormado(const QString& texto);

// The numbers an answer voiding them (inutilização) gives the issued
// imports, or why it is not imported (Motivo, in Portuguese; empty when it
// is): an answer outside every other fiscal document, of cStat 102, of the
// store's CNPJ `cnpjLoja`, of model 55 or 65, a series of 0 to 999, a range
// of 1 to LimiteInutilizados numbers between 1 and 999999999, and the
// answer's date (dhRecbto, read as written, its offset aside).
struct TFaixaInutilizada {
    QString Motivo;
    int Modelo = 0;
    int Serie = 0;
    qint64 Inicio = 0;
    qint64 Fim = 0;
    QDateTime Data;
};
// The most numbers one answer stores: a range beyond it is mostly a number
// mistyped in the request, and each number is a row (and a line of a file).
inline constexpr qint64 LimiteInutilizados = 10000;
TFaixaInutilizada FaixaInutilizada(const nfe::TInutilizacaoNFe& inutilizacao, const QString& cnpjLoja);
// "modelo 65, série 1, números 3003 a 3005" of an answer, as written.
QString IdentificaInutilizacao(const nfe::TInutilizacaoNFe& inutilizacao);

// Files over this size are not read: an authorised NF-e is far below it.
inline constexpr qint64 LimiteArquivoNFe = LimiteArquivoXml;

// Imports every "*.xml" file of the folder of a file the user chooses into
// sped_nfe_nfce_nfse_importada for the given store, reporting through the
// log. A store without CNPJ reads no file (Recusada, MotivoLojaSemCNPJ in
// the log and the box). Only the store's own documents are stored, its CNPJ
// compared with the parties' by digits and letters: a received NF-e names
// the store as recipient, or as emitter of its own entry NF-e (tpNF 0); an
// issued one as emitter. One of which the store is neither party, and one of
// the authority's test environment (tpAmb 2), is not imported: named with
// its number, key and parties (a file, or an NF-e of a lot, not imported),
// and the walk goes on. Running out of memory anywhere in the walk stops it (Interrompida):
// the cancellations read before are applied, then "Processo com erro: " and
// MotivoMemoriaInsuficiente naming the file, the log check, the end
// line "com erros" with the counts and the box. A connection to the server
// lost on the way (platform::ConexaoPerdida) stops it the same way, with
// MotivoConexaoPerdidaImportacao (a sentence of its own: the file,
// which may have been stored, and the documents stored before it) and
// nothing more written; the end line then counts the files read out of the
// folder's. When the log asks it to stop
// (TLogImportacao::ParadaPedida, looked at before each file after the
// first), the walk stops after the file it stored last (Parada): the
// cancellations read before are applied, a line says it was interrupted at
// the user's request, and the end line "interrompido" gives the counts.
// An answer of the distribution service (nfe::LeDistribuicao: retDistDFeInt,
// each docZip decoded within LimiteArquivoNFe for them all) is read as a
// file of the complete documents it holds, in order, by the rules below; each
// other entry (a summary resNFe or resEvento, one that does not decode or is
// over the bound, another kind) is a line "Arquivo ..., NSU ...: ..." that
// only informs, and an answer without complete documents is a file not
// imported. A file that yields no NF-e (one LeArquivoXml does not read:
// no regular file, or over LimiteArquivoNFe; not well-formed XML, "XML malformado"; XML
// without NF-e, "o arquivo não contém NF-e", or one of NFS-e that the NFS-e
// import reads, named as such; an error of the NF-e reader;
// an NF-e whose access key does not name it, nfe::MotivoChaveAlheia, which
// keeps the file's events from acting too;
// or an NF-e of a purpose the model has no member for, a credit or debit
// note, named with its number, key and purpose) is logged by name and
// passed over; the walk goes on and ends with the log check, "com erros"
// and the number of files passed over in the message box.
// Each file is parsed once (nfe::LeituraDoTexto): whether it is XML, its NF-e
// and its events come from its markup alone, never from a comment or a
// CDATA section. Events act on the NF-e of their file: beside or
// around its NF-e, an event acts only on one of them (the stored document's
// own cancellation is read into it); one of any other key is named with why
// and passed over. A file of events alone is a file without NF-e whose
// events (procEventoNFe or retEvento outside any NFe element, at any depth:
// at its root, in a retEnvEvento, or in the SOAP envelope of the web
// service's answer saved as it came) act on the stored NF-e of their keys;
// an event inside another fiscal document (an element of a namespace of the
// fiscal portal other than the NF-e's, a CT-e, an MDF-e, an NFCom ..., or of
// an NFS-e: nfe::TEventoNFe::OutroDocumento; or a file without NF-e that the
// NFS-e import reads, whatever its namespace) acts on none, in any file. A
// cancellation (nfe::CancelaNFe: tpEvento 110111 or 110112, cStat 135 or
// 155, by the key's emitter) sets the stored rows of its key to "CANCELADA"
// once the walk has stored every file, or before the walk ends otherwise,
// with a line naming each. Every event that changes nothing (another type, a
// cStat that registers nothing, an author that is not the emitter or is
// empty, an NF-e not stored or cancelled already, another file's key) is
// named with file, key and why, a line that only informs, and counted apart
// from the files; a file of events none of which applied is named "Arquivo
// ... não aplicado". A cancelled received NF-e is not stored, and is named in
// the log. An NF-e (authorised, cancelled or denied) whose emitter, model,
// series and number the store holds under another key
// (TTabelaImportada::ProcuraConflito) is a file not imported, "Arquivo ...
// não importado" naming both keys: the stored row stays as it was and the
// file's events do not act. A file of several NF-e (a lot of nfeProc, say)
// is read one NF-e at a time: every key is checked first, and one that does
// not name its NF-e refuses the whole file; then each NF-e, in order, is
// classified and stored as the NF-e of a file of its own would be (its own
// cancellation beside it read into it), a duplicate or a conflict judged
// for it alone and a refused one named with its number and the file ("NF-e
// nº ... do arquivo ... não importada"), until one of the wrong direction or
// without authorisation ends the walk after those before it. Between its
// NF-e the gauge advances (its end moved one step per NF-e) and the window's
// events run; a stop asked then ends the walk after the NF-e stored (Parada).
// A walk that stops inside such a file counts the NF-e it reached of those
// the file holds (TContagemImportacao::NFeNaoLidas). A document of the wrong
// direction or without authorisation (Recusada) logs its line, its place
// ("A importação parou na NF-e 3 de 4 do arquivo a.xml ..." or "... no
// arquivo a.xml ..."), the log check, the end line of a refused command with
// the counts (the document among those not imported) and what was left
// unread ("O resto não foi lido: ..."); no box follows. A file without
// NF-e holding the tax authority's answers voiding numbers
// (nfe::TInutilizacaoNFe) is read by the issued imports only (the received
// one passes it over by name): each answer that FaixaInutilizada takes
// stores each of its numbers once (TTabelaImportada::InsereInutilizado), a
// number the store holds as a document is left and named, and any other
// answer is named with why; beside NF-e such an answer is named and left. An
// NF-e of a number stored as voided is a file not imported, named. The end
// line (LinhaFinal) gives the files of the folder, what became of each (a
// file of several once per NF-e), and apart from them what the events did and
// the voided numbers. Rows
// stored before the import ends, in any way, stay.
class TImportacaoNFe {
public:
    TImportacaoNFe(QSqlDatabase conexao, TLogImportacao& log);

    // The whole command: empties the log, writes the start line, asks for a
    // file (platform::UI().openFile, in `pastaInicial`), walks the folder and
    // ends with the end line and message. A database failure ends the walk:
    // the gauge is hidden, a line naming the file is logged, the log check
    // runs, and platform::Exception passes through with the same text.
    TResultadoImportacao Executa(TTipoImportacao tipo, const TLojaImportacao& loja, const QString& pastaInicial);

    // The walk alone, for a folder already chosen (after the start line).
    // It holds the store's lock (TTravaDocumentos) while it
    // walks, and lets go of it before it shows its end box. When another
    // import of the store runs, here or on another station, it stores
    // nothing, hides the gauge, logs why and the end line of a refused
    // command with its counts (RegistraRecusa), and raises the
    // refusal (ETravaOcupada) for the window to show.
    TResultadoImportacao ImportaPasta(TTipoImportacao tipo, const TLojaImportacao& loja, const QString& pasta);

    // What the last run counted (FimComArquivos; a file of several NF-e
    // counts once per NF-e): documents it stored, documents (or
    // cancellations) stored already, files passed over (unreadable, of a
    // purpose not carried, of a number stored under another key, or of
    // events none of which applied), and NF-e of files of several passed
    // over for such a reason of their own.
    int Gravados() const { return m_contagem.Gravados; }
    int Repetidos() const { return m_contagem.Repetidos; }
    int Ignorados() const { return m_contagem.Ignorados; }
    int NFeNaoImportadas() const { return m_contagem.NFeNaoImportadas; }
    int Cancelados() const { return m_contagem.Cancelados; }           // stored rows set to "CANCELADA"
    int ArquivosEventos() const { return m_contagem.ArquivosEventos; } // files of events alone that cancelled a row
    int EventosNaoAplicados() const { return m_contagem.EventosNaoAplicados; }

    static QString LinhaInicial(TTipoImportacao tipo);
    static QString Separador(TTipoImportacao tipo);
    // The end text of a run that ended with `resultado` (FimComArquivos
    // after "Processo concluido...", or "Processo interrompido..." for a
    // run the user stopped); empty for the runs that have none (Cancelada,
    // Recusada).
    static QString LinhaFinal(TTipoImportacao tipo, TResultadoImportacao resultado,
                              const TContagemImportacao& contagem);

private:
    TTabelaImportada m_tabela;
    TLogImportacao& m_log;
    QString m_arquivoAtual; // the file being imported, named when memory runs out
    TContagemImportacao m_contagem;
};

} // namespace importacao
