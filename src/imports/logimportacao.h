#pragma once

#include "platform/acompanhamento.h"

#include <QString>

namespace importacao {

// What an import or a generation needs of the main window: the message log,
// the progress gauge, the message tab and a chance to let pending window
// messages run.
class TLogImportacao {
public:
    virtual ~TLogImportacao() = default;

    virtual void LimpaLog() = 0;
    virtual void AdicionaLinha(const QString& linha) = 0; // one finished line
    virtual int LinhasLog() const = 0;
    virtual void MostraAbaMensagens() = 0;

    virtual void MostraProgresso(int maximo) = 0; // shown at position 0
    // The gauge's end moved `mais` steps further, its position kept (a file
    // of several documents advances it once per document).
    virtual void AmpliaProgresso(int mais) = 0;
    virtual void AvancaProgresso() = 0;
    virtual void EscondeProgresso() = 0;
    virtual void ProcessaEventos() = 0;

    // The user asked the running import to stop after the document it is
    // storing ("Sair" while it runs): the walk ends there, says what it
    // stored and keeps it.
    virtual bool ParadaPedida() const { return false; }

    // The folder of the dated file that keeps every line as well
    // (platform::TAcompanhamento::PastaDoLog); empty: none.
    virtual QString PastaDoLog() const { return {}; }
};

// A log line: the current date and time as a Brazilian user reads them
// ("16/12/2026 10:45:32"), whatever the machine's regional settings, the
// separator and the text.
QString LinhaLog(const QString& separador, const QString& texto);

// Writes a time-stamped line into the log.
void Registra(TLogImportacao& log, const QString& separador, const QString& texto);

// True when the log holds two or more lines; only then it also appends
// "Processo concluido com erros" (separator "-") and brings the message tab
// to the front.
bool TemErro(TLogImportacao& log);

// The same check for a log of which `avisos` lines only inform (a
// cancellation applied, a document left out by rule): those lines make no
// error, but when the log holds any, the message tab comes to the front.
bool TemErro(TLogImportacao& log, int avisos);

// A file an import passes over: the line "Erro na leitura do arquivo ",
// the file's name, ": " and why.
void RegistraArquivoIgnorado(TLogImportacao& log, const QString& separador, const QString& nome, const QString& motivo);

// What an import did: documents stored, documents found stored already,
// files from which nothing was imported, stored rows it cancelled; and, of
// the NF-e imports alone, files of events alone that cancelled a stored row,
// events that changed nothing (each named in the log with why) and files of
// a received NF-e that comes cancelled or denied, which the entry import
// leaves out by rule.
struct TContagemImportacao {
    int Gravados = 0;
    int Repetidos = 0;
    int Ignorados = 0;
    int Cancelados = 0;
    int ArquivosEventos = 0;
    int EventosNaoAplicados = 0;
    int RecebidasDeixadas = 0;
    // The NF-e imports: the files of the folder (-1: not known). A walk
    // that stopped before its end has counted fewer of them.
    int NaPasta = -1;
    // The NF-e imports' files of several NF-e, each of which counts once
    // per NF-e (Lotes: such files, once their first NF-e is counted;
    // NFeDosLotes: their NF-e counted), and the NF-e of such files that
    // were not imported (a conflict, a purpose the system does not carry).
    int Lotes = 0;
    int NFeDosLotes = 0;
    int NFeNaoImportadas = 0;
    // The issued imports' files of the tax authority's answers voiding
    // numbers that stored a number (ArquivosInutilizacao), and the numbers
    // of such answers: stored, found stored already as voided, and left
    // because the store holds a document of that number (each named).
    int ArquivosInutilizacao = 0;
    int InutilizadosGravados = 0;
    int InutilizadosRepetidos = 0;
    int InutilizadosDeixados = 0;
    // The NF-e of the file of several in which the walk stopped that it did
    // not reach (counted among no other figure).
    int NFeNaoLidas = 0;
};

// The NFS-e import's end text with its counts: "<fim>: 2 documentos
// gravados, 1 já gravado, 0 arquivos não importados", and "1 cancelamento
// aplicado" before the files not imported when there are any. (The NFS-e
// import counts documents, a file holding several.)
QString FimComContagem(const QString& fim, const TContagemImportacao& contagem);

// The NF-e imports' end text: the files of the folder (those passed over
// unread too), what became of them, and apart from them what the events did,
// each event figure only when above zero: "<fim>: 4 arquivos na pasta: 1
// documento gravado, 1 já gravado, 1 arquivo de eventos aplicado, 1 arquivo
// não importado; eventos: 1 cancelamento aplicado, 2 eventos não aplicados".
// A walk that stopped before the folder's end (the user's "Sair", a lost
// connection, another station's command) says how many of the folder's files
// it counted: "<fim>: 396 de 2000 arquivos da pasta lidos: 396 documentos
// gravados, ...".
// The file figures (documentos gravados, já gravados, arquivos de eventos
// aplicados, NF-e recebidas canceladas ou denegadas, NF-e não importadas,
// arquivos não importados; the third to fifth only when above zero) add up
// to the files of the folder, each file counted once: "já gravado" takes a
// file whose NF-e was stored already (also when it comes cancelled and
// cancels its stored row) and a file of events whose cancellation is in
// place already; a file of events that applied nothing is a file not
// imported. A file of several NF-e counts once per NF-e, and the files are
// followed by how many of them there are and the NF-e they hold: "1 arquivo
// na pasta (50 NF-e): 50 documentos gravados, ...", or, beside files of one,
// "4 arquivos na pasta (1 com 50 NF-e): 52 documentos gravados, ..., 1
// arquivo não importado" (the three other files and the 50 NF-e); only such
// a file's NF-e are "NF-e não importadas" (a file of several refused whole
// is one file not imported). A walk that stopped inside such a file counts
// the NF-e it reached of those the files hold: "1 arquivo na pasta (65928 de
// 150000 NF-e)", "4 arquivos na pasta (2 com 52 de 54 NF-e)". The cancellations (stored rows set to
// "CANCELADA") and the events not applied are no files. A file of answers
// voiding numbers that stored a number is "1 arquivo de inutilização
// gravado" (one that stored none, its numbers all stored already as voided,
// is "já gravado"); its numbers follow the events, each figure only when
// above zero, with the word that they enter only the files of periods before
// 2023: "; números inutilizados: 3 gravados (entram só nos arquivos de
// períodos anteriores a 2023), 1 já gravado, 1 deixado (já gravado como
// documento)".
QString FimComArquivos(const QString& fim, const TContagemImportacao& contagem);

// The name of a command as its start line gives it: "SPED ICMS/IPI
// importação XMLs de saída" of "Processo iniciado... SPED ICMS/IPI importação
// XMLs de saída".
QString NomeDoProcesso(const QString& linhaInicial);

// The end line of a command that stopped without doing its work, the same in
// the imports, the generations and "Limpar XML Importado": "Processo
// encerrado com erros... " and the command's name; an import follows it with
// its counts (FimComArquivos, FimComContagem).
QString LinhaEncerrada(const QString& processo);

// The start line of a command that logs its run as the generations do:
// "Processo iniciado... " and the command's name.
QString LinhaIniciada(const QString& processo);

// A command of that kind ("Limpar XML Importado") that another station's
// command kept from running: its start line (LinhaIniciada), the reason
// `motivo` and its end line (LinhaEncerrada), each after "- ", then the
// message tab to the front.
void RegistraComandoRecusado(platform::TAcompanhamento& acompanhamento, const QString& processo, const QString& motivo);

// An import refused because another station's command holds the store (or
// every store): the gauge hidden, the reason `motivo`, the message tab, and
// the end line `fim` (LinhaEncerrada with the counts). The box is the
// caller's, once its lock is let go.
void RegistraRecusa(TLogImportacao& log, const QString& separador, const QString& motivo, const QString& fim);

// The end line `texto` in the log; returns the end box's text
// (MensagemFinal, then `complemento`), for the caller to show once it holds
// nothing another station waits for.
QString RegistraFim(TLogImportacao& log, const QString& separador, const QString& texto, int ignorados,
                    const QString& complemento = QString());

// What an import says, as a sentence of its own, when its connection to the
// database server is lost (platform::ConexaoPerdida) while it imports
// `arquivo` (empty: before its first file): it stops there, the `gravados`
// documents stored before it are kept, `arquivo` itself may have been stored
// (the server may have stored it before its answer was lost), and importing
// the folder again settles it.
QString MotivoConexaoPerdidaImportacao(const QString& arquivo, int gravados);

// The line of a file some of whose bytes (`bytes`, the first on line
// `linha`) are no UTF-8 and were read as Windows-1252, though the file
// declares UTF-8 or the encoding `declarada` (in capitals), or none (empty):
// the file was read, its text kept so; the line only informs.
QString LinhaBytesWin1252(const QString& arquivo, qsizetype bytes, qsizetype linha, const QString& declarada);

// The end box of an import: its end line and, when files were passed over,
// how many, on a line of its own.
QString MensagemFinal(const QString& fim, int ignorados);

} // namespace importacao
