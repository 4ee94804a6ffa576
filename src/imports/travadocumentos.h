#pragma once

// The lock of the imported documents: while one station imports XML files of
// a store or generates a file of it, no other import or generation of that
// store, and no "Limpar XML Importado", runs from any station; while the
// clear command runs, no import or generation of any store runs.

#include "platform/errors.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace importacao {

// True when the connection is a Firebird one (QIBASE); false for MySQL.
bool ConexaoFirebird(const QSqlDatabase& conexao);

// The commands that take the lock. The three NF-e imports and the NFS-e
// import are one command here: they write the same table.
enum class TComandoTravado { Importacao, GeracaoIcmsIpi, GeracaoPisCofins, Limpeza };

// Who holds the lock a command was refused: the command and its store, as
// far as the refused command could tell.
struct TOcupante {
    std::optional<TComandoTravado> Comando; // none: an import or a generation
    int Loja = 0;                           // 0: not known (and for the clear command)
    // MySQL: every mark of the refused command's set is held, each by a
    // command of another store (TTravaDocumentos::kVagas).
    bool SemMarca = false;
};

// A command refused because another holds the lock. The message says which
// command holds it (TTravaDocumentos::Mensagem) and that nothing was done.
class ETravaOcupada : public platform::Exception {
public:
    ETravaOcupada(TComandoTravado pedido, const TOcupante& ocupante);
    const TOcupante& Ocupante() const { return m_ocupante; }

private:
    TOcupante m_ocupante;
};

// Held from its construction to its destruction by the connection it was
// taken on, and released with that connection when it closes or dies, so a
// station that crashes leaves nothing locked. Nothing is written to any
// table.
//
// An import or a generation holds its store: one of them per store at a
// time (two generations of a store exclude each other too: when the program
// runs from a shared folder they would write the same file). It also holds
// one mark that the clear command looks for, and looks itself for a running
// clear command after taking it; the clear command takes its own mark and
// then looks for any import or generation. Of two that start at the same
// moment one goes on and the other is refused: on MySQL the first to put up
// its mark, on Firebird the lower attachment.
//
// MySQL: the server's named locks, named after the database: the store's
// lock, a lock of the store and command (which tells a refused command who
// holds the store), and one free mark of a fixed set per command (kVagas),
// whose every member the clear command finds free or refuses; all taken
// without waiting. A command puts up its mark and looks holding one more,
// waited a few seconds, that one command holds at a time. Firebird: session
// context variables, which every other attachment of the same user sees in
// MON$CONTEXT_VARIABLES (the program always attaches as SYSDBA, who sees all
// of them): the store's variable holds the command, the clear command has
// one of its own; while the command still looks for the others, its code
// follows a "?". The monitoring tables are a snapshot taken once per
// transaction: outside a transaction each read is one of its own; inside
// one, which may have read them already, they are read on a second
// attachment of the lock's own, each read in a transaction of its own.
//
// A refusal raises ETravaOcupada; a database failure raises
// platform::Exception with the driver's text.
class TTravaDocumentos {
public:
    // An import (or the generation `comando`) of the store `loja`.
    TTravaDocumentos(QSqlDatabase conexao, int loja, TComandoTravado comando = TComandoTravado::Importacao);
    // The clear command: every store.
    explicit TTravaDocumentos(QSqlDatabase conexao);
    ~TTravaDocumentos();
    TTravaDocumentos(const TTravaDocumentos&) = delete;
    TTravaDocumentos& operator=(const TTravaDocumentos&) = delete;

    // The refusal of `pedido` while `ocupante` runs. A generation's ends on
    // the month's earlier file being kept, unless `arquivoDoMesMantido` says
    // the month has none.
    static QString Mensagem(TComandoTravado pedido, const TOcupante& ocupante, bool arquivoDoMesMantido = true);
    // An import of the store refused while another import of it runs.
    static QString MensagemOcupada(int loja);

    // Marks of each command's set on MySQL: as many imports (and as many
    // generations of each file) of different stores may run at once.
    static constexpr int kVagas = 256;

private:
    void trava(); // by m_comando; what was taken is let go when it fails
    void travaLojaMySql();
    void travaLimpezaMySql();
    void travaLojaFirebird();
    void travaLimpezaFirebird();
    void travaFirebird(const QString& variavel, const QString& sqlOutras, const QVariantMap& params,
                       const std::function<TOcupante(const QString& variavel, const QString& valor)>& ocupanteDe);
    QString valorFirebird(bool aguardando) const;
    QString nomeMySql(const QString& sufixo) const;
    bool pegaMySql(const QString& nome, int esperaSegundos = 0);
    bool poeEOlhaMySql(const std::function<bool()>& poeEOlha);
    QString pegaVagaMySql();
    void soltaMySql(const QString& nome);
    void soltaFirebird(const QString& variavel);
    void soltaTudo();
    QString vagaMySql(TComandoTravado comando, int vaga) const;

    QSqlDatabase m_db;
    TComandoTravado m_comando;
    int m_loja = 0;
    bool m_firebird = false;
    QString m_banco;        // MySQL: the database's name, part of every lock's name
    QStringList m_mantidas; // what this lock holds, in the order taken
    // Firebird, while the lock is taken: the second attachment's connection
    // name (none outside a transaction), and the attachment of m_db.
    QSqlDatabase monitorFirebird() const; // where the monitoring tables are read
    QString m_monitor;
    qlonglong m_anexo = 0;
};

} // namespace importacao
