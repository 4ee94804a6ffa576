#pragma once

// The version of the system's own tables in a database, and the upgrade of a
// database made by an earlier version: the columns and indexes that came
// later (TColunaImportada::Versao, TIndiceImportado::Versao) and the tables
// that came later (TTabelaDoSistema::Versao), added once per database while
// one station holds the upgrade's lock.

#include "platform/errors.h"

#include <QSqlDatabase>
#include <QString>
#include <vector>

namespace importacao {

// The version this program writes: a new database has it (db/*.sql), an
// older one gets it when a store is chosen in it (the data module) and at its
// first import.
inline constexpr int kVersaoEsquema = 3;

// The table of the version (one row, ID 1).
inline constexpr const char* kTabelaVersao = "sped_versao_esquema";

// The seconds a station waits for another one's upgrade before it says that
// the database is being updated; and, on MySQL/MariaDB, the seconds a change
// of the table waits for the sessions that hold it (lock_wait_timeout),
// while every other session's statements on the table wait behind it.
inline constexpr int kEsperaAtualizacaoSegundos = 30;
inline constexpr int kEsperaTabelaSegundos = 5;

// The database's version: 0 when it has no version table (made before it),
// or the row's.
int VersaoDoEsquema(const QSqlDatabase& db);
// Records `versao` (creating the table and its row when missing).
void GravaVersaoDoEsquema(const QSqlDatabase& db, int versao);

// A table of the system's own that came with a version, made by that
// version's step, with its unique index; db/*.sql hold the same statements
// (CriacaoDaTabela, CriacaoDoIndice).
struct TTabelaDoSistema {
    const char* Nome;
    int Versao;
    // The lines between the parentheses of CREATE TABLE after its key, the
    // column ID that each engine numbers its own way.
    const char* Colunas;
    const char* Indice;        // its unique index
    const char* ColunasIndice; // "CodLoja, Periodo"
};
const std::vector<TTabelaDoSistema>& TabelasDoSistema();
// "CREATE TABLE nome (\n  ...\n)" as the scripts write it (MySQL with its
// engine and character set), without the closing semicolon.
QString CriacaoDaTabela(const TTabelaDoSistema& tabela, bool firebird);
QString CriacaoDoIndice(const TTabelaDoSistema& tabela);

// The words of the command that asked for the upgrade, in the message of one
// that could not be made: what the command left undone, and the verb with
// which the user tries again ("importe de novo", "importe uma vez com um
// usuário que os tenha").
struct TComandoAtualizacao {
    QString NadaFeito = QStringLiteral("nada foi importado");
    QString Repita = QStringLiteral("importe");
};

// An upgrade that could not be made, and why, in a sentence for the user
// (the right the user lacks, the other station updating the database, the
// session that holds the table, or the engine's text); nothing was changed
// that a next try would not make again. A lost connection raises
// platform::EErroSql instead.
class EAtualizacaoDoBanco : public platform::Exception {
public:
    using Exception::Exception;
};

// A database whose version is newer than kVersaoEsquema: a station updated
// before this one writes in it what this program does not know, so this one
// neither reads nor writes the system's own tables there (the stored
// documents, the balances) until it is updated too.
class EBancoMaisNovo : public EAtualizacaoDoBanco {
public:
    using EAtualizacaoDoBanco::EAtualizacaoDoBanco;
};

// The refusal of a command on a database at `versaoDoBanco`, newer than
// kVersaoEsquema: both versions, what the command left undone (`nadaFeito`,
// "nada foi importado") and that this station is to be updated.
QString MensagemBancoMaisNovo(int versaoDoBanco, const QString& nadaFeito);

// Raises EBancoMaisNovo (with MensagemBancoMaisNovo) when the database's
// version is newer than kVersaoEsquema; reads one row, writes nothing. Every
// command that reads or writes the system's own tables asks it first.
void ConfereVersaoDoBanco(const QSqlDatabase& db, const QString& nadaFeito = TComandoAtualizacao().NadaFeito);

// Brings the database to kVersaoEsquema when it is older: every step of a
// later version, each skipped when the catalogue shows it made (a database
// made before the version table), then the version. One station at a time
// upgrades; another waits up to kEsperaAtualizacaoSegundos for it and finds
// the database upgraded, or is refused (EAtualizacaoDoBanco; tests give a
// shorter wait). A database at the version is only read (one row); one of a
// newer version is refused (EBancoMaisNovo), nothing changed. Runs
// outside any transaction of the connection (MySQL commits one at each
// change of a table). `comando` words the messages of a refusal.
void AtualizaEsquema(const QSqlDatabase& db, int esperaSegundos = kEsperaAtualizacaoSegundos,
                     const TComandoAtualizacao& comando = {});

} // namespace importacao
