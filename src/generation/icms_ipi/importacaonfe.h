#pragma once

#include "geracao_consultas.h"
#include "logimportacao.h"
#include "tabelaimportada.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace nfe {
class TNFe;
} // namespace nfe

namespace icms_ipi {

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
    Recusada,     // a document of the wrong direction or without authorisation
    Interrompida, // out of memory: the walk stopped, with its end line and message
};

// Status of a document from its protocol's cStat: 100 and 150 "AUTORIZADA",
// 101 "CANCELADA", 110 "DENEGADA"; anything else gives an empty text.
QString SituacaoDoStatus(int cStat);

// The log line of a stored NF-e set to cancelled by its cancellation: the
// document with its key (IdentificaDocumento) and its date.
QString LinhaCancelamento(const TLinhaImportada& linha);
// The log line of a cancelled received NF-e the entry import leaves out.
QString LinhaRecebidaCancelada(const nfe::TNFe& NFe, const QString& chave);

// True when the text is well-formed XML holding at least one element. Several
// documents one after the other pass, as do character and entity references
// and control characters in texts, which the NF-e reader takes as they come:
// the check is about the markup, so a truncated file or another format fails.
bool XmlBemFormado(const QString& texto);

// Files over this size are not read: an authorised NF-e is far below it.
inline constexpr qint64 LimiteArquivoNFe = geracao::LimiteArquivoXml;

// Imports every "*.xml" file of the folder of a file the user chooses into
// sped_nfe_nfce_nfse_importada for the given store, reporting through the
// log. Running out of memory anywhere in the walk stops it (Interrompida):
// "Processo com erro: " and geracao::MotivoMemoriaInsuficiente naming the
// file, the log check, the end line "com erros" with the counts and the
// box. A file that yields no NF-e (one geracao::LeArquivoXml does not read:
// no regular file, or over LimiteArquivoNFe; not well-formed XML, "XML malformado"; XML
// without NF-e, "o arquivo não contém NF-e"; an error of the NF-e reader;
// an NF-e whose access key does not name it, nfe::MotivoChaveAlheia, which
// keeps the file's events from acting too;
// or an NF-e of a purpose the model has no member for, a credit or debit
// note, named with its number, key and purpose) is logged by name and
// passed over; the walk goes on and ends with the log check, "com erros"
// and the number of files passed over in the message box.
// Events (nfe::EventosDoTexto) act on the NF-e of their file: beside or
// around its NF-e, an event acts only on one of them (the stored document's
// own cancellation is read into it); one of any other key is named with why
// and passed over. A file of events alone (procEventoNFe, retEvento or
// retEnvEvento at its root) acts on the stored NF-e of its keys. A
// cancellation (nfe::CancelaNFe: tpEvento 110111 or 110112, cStat 135 or
// 155, by the key's emitter) sets the stored rows of its key to "CANCELADA"
// once the walk has stored every file, or before a refused document ends it,
// with a line naming each. Every event that changes nothing (another type, a
// cStat that registers nothing, an author that is not the emitter or is
// empty, an NF-e not stored or cancelled already, another file's key) is
// named with file, key and why, a line that only informs, and counted apart
// from the files. A cancelled received NF-e is not stored, and is named in
// the log. The end line gives the counts (EncerraImportacao): each file once,
// the cancellations applied and the events not applied beside them. Rows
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
    // It holds the store's import lock (geracao::TTravaImportacao) while it
    // runs: when another import of the store runs, here or on another
    // station, it stores nothing, hides the gauge, logs why, runs the log
    // check and raises platform::Exception with the same text.
    TResultadoImportacao ImportaPasta(TTipoImportacao tipo, const TLojaImportacao& loja, const QString& pasta);

    // What the last run counted (geracao::FimComContagem): files whose
    // document it stored, files whose document (or cancellation) was stored
    // already, files passed over (unreadable, of a purpose not carried, or of
    // events none of which applied).
    int Gravados() const { return m_gravados; }
    int Repetidos() const { return m_repetidos; }
    int Ignorados() const { return m_ignorados; }
    int Cancelados() const { return m_cancelados; }           // stored rows set to "CANCELADA"
    int ArquivosEventos() const { return m_arquivosEventos; } // files of events alone that cancelled a row
    int EventosNaoAplicados() const { return m_naoAplicados; }

    static QString LinhaInicial(TTipoImportacao tipo);
    static QString Separador(TTipoImportacao tipo);

private:
    TResultadoImportacao PercorrePasta(TTipoImportacao tipo, const TLojaImportacao& loja, const QString& pasta);

    TTabelaImportada m_tabela;
    TLogImportacao& m_log;
    QString m_arquivoAtual; // the file being imported, named when memory runs out
    int m_gravados = 0;
    int m_repetidos = 0;
    int m_ignorados = 0;
    int m_cancelados = 0;
    int m_arquivosEventos = 0;
    int m_naoAplicados = 0;
};

} // namespace icms_ipi
