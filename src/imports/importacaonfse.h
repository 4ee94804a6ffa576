#pragma once

#include "arquivoxml.h"
#include "logimportacao.h"
#include "nfse/configuranfse.h"
#include "nfse/nfsex.h"
#include "tabelaimportada.h"

#include <QSqlDatabase>
#include <QString>

namespace importacao {

enum class TResultadoImportacaoNFSe {
    Cancelada,    // the file dialog was cancelled
    Sucesso,      // the whole folder was walked
    ComErros,     // walked, but the log check found errors (files or documents passed over)
    Recusada,     // an NFS-e the store took stopped the walk
    Interrompida, // a database error, the component's set-up or a lack of memory stopped the walk
    Parada,       // the user asked it to stop ("Sair"): it ended between two files, what it stored stays
    Ocupada,      // another station's command holds the store: nothing stored
};

// The largest file the import reads, as the NF-e imports.
inline constexpr qint64 LimiteArquivoNFSe = LimiteArquivoXml;

// The price of the service as the store's books take it: the net value, plus
// the ISS when the taker withheld it (the withheld tax is still part of the
// price the store received for). A document that gives no net value (absent,
// empty or 0.00) while its services are above zero takes the net value the
// reader computes from the document's own amounts, as ABRASF defines it: the
// services less PIS, COFINS, INSS, IR, CSLL, other retentions, the withheld
// ISS and both discounts (the deductions lower only the ISS base), to the
// cent. The import stores it and blocks A and F report it.
double ValorDaNFSe(const nfse::TNFSe& n);

// Whether an NFS-e of the national layout of this cStat is one the national
// system generated (100, a substitute 101, 102, 103, 107) and so is stored:
// the layout has no cancelled value, a cancellation being an event.
bool GeradaPeloSistemaNacional(int cStat);

// True when a document gives neither a net value nor a service value above
// zero: it has no price to store.
bool NFSeSemValor(const nfse::TNFSe& n);

// Imports the NFS-e XML files of a folder into sped_nfe_nfce_nfse_importada
// as services the store provided: origin "Saida", model 98, the service
// taker as the other party. Every NFS-e a file holds is read (a lone
// document, a list, a municipal web-service answer, a SOAP envelope around
// one; nfse::DocumentosDoArquivo), also of a file of several such XML
// documents one after another, each read as a file of its own
// (nfse::RespostasDoArquivo): one of them without NFS-e, or that is no
// well-formed XML (cut short, named by the line where it starts), or that
// declares a document type, is named in the log with its place in the file
// and why, and the others are stored; one taken from the replaced part of a
// substitution answer, or carrying its own substitution, is stored as
// "CANCELADA". A cancelled or replaced document already stored under another
// situation (from an earlier file, or earlier in the same one) sets that
// row's Situacao to "CANCELADA", with a line in the log; so does the answer
// to a cancellation request, which names the NFS-e by its number alone (none
// or several rows of that number are named in the log instead). A file that yields
// no NFS-e is logged by name and passed over, as is a document without
// number or without value, one of the authority's test environment (tpAmb
// 2, no fiscal value), one without provider or whose provider is not the
// store; the walk goes on and ends with the log check and, in the end box,
// how many files and foreign NFS-e were passed over. A document the store
// took stops the walk with its line and the log check. A database error
// stops it with "Processo com erro: " and the file's name; so does running
// out of memory (MotivoMemoriaInsuficiente), followed there by the
// log check and the end line "com erro" with the counts and its box, and
// losing the connection to the server (MotivoConexaoPerdidaImportacao,
// with the documents stored, a sentence of its own), followed by the same. A file
// is read by LeArquivoXml: what it does not read is named with why.
// A document of the national layout is read whatever the municipality's
// provider: an NFS-e the national system generated
// (GeradaPeloSistemaNacional; another cStat is named) is stored as a
// municipal one; a DPS or an event request alone is named; a registered
// event that cancels (or replaces) an NFS-e acts on the store's stored row
// of its key (TTabelaImportada::NFSeDaChave) once the whole folder is
// stored, so before or after its NFS-e: "CANCELADA" (or "SUBSTITUIDO",
// naming the substitute), as a substitute NFS-e does to the one it
// replaces; one of an NFS-e not stored is named (as another provider's when
// neither its author nor its key's issuer is the store), except after a
// stop, when the files not read may hold it.
// Rows stored before any stop stay. The import owns its NFS-e component and
// sets it up before each walk. While it walks it holds the store's import
// lock (TTravaDocumentos), which the NF-e imports take too: when
// another import of the store runs, here or on another station, it stores
// nothing: the log gets why and the end line of a refused command with its
// counts (RegistraRecusa), the box says why, and the result is
// Ocupada. When the log asks
// it to stop (ParadaPedida, checked before each file) it ends there: the end
// line with its counts and FimParada, the box with ComplementoParada. Every
// box comes after the lock is let go.
class TImportacaoNFSe {
public:
    TImportacaoNFSe(QSqlDatabase conexao, TLogImportacao& log, nfse::TAjustesNFSe ajustes = {});

    // The whole command: empties the log, writes the start line, asks for a
    // file (no initial folder) and imports its folder.
    TResultadoImportacaoNFSe Executa(const TLojaImportacao& loja);

    // The walk alone, for a folder already chosen (after the start line).
    TResultadoImportacaoNFSe ImportaPasta(const TLojaImportacao& loja, const QString& pasta);

    int Gravados() const { return m_contagem.Gravados; }
    int Repetidos() const { return m_contagem.Repetidos; }
    int Canceladas() const { return m_contagem.Cancelados; } // stored rows set to "CANCELADA"
    int Ignorados() const { return m_contagem.Ignorados; }   // files from which nothing was taken
    int OutroPrestador() const { return m_outroPrestador; }  // NFS-e of another provider or of none

    static QString LinhaInicial();
    // A stopped import's end text (before its counts), and what its end box
    // adds.
    static QString FimParada();
    static QString ComplementoParada();

private:
    TTabelaImportada m_tabela;
    TLogImportacao& m_log;
    nfse::TAjustesNFSe m_ajustes;
    nfse::TNFSeX m_componente;
    TContagemImportacao m_contagem;
    int m_outroPrestador = 0;
};

} // namespace importacao
