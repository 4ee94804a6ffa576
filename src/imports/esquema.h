#pragma once

// The version of the system's own tables in a database, and the upgrade of a
// database made by an earlier version: the columns and indexes that came
// later (TColunaImportada::Versao, TIndiceImportado::Versao), added once per
// database while one station holds the upgrade's lock.

#include "platform/errors.h"

#include <QSqlDatabase>
#include <QString>

namespace importacao {

// The version this program writes: a new database has it (db/*.sql), an
// older one gets it at its first import.
inline constexpr int kVersaoEsquema = 2;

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

// An upgrade that could not be made, and why, in a sentence for the user
// (the right the user lacks, the other station updating the database, the
// session that holds the table, or the engine's text); nothing was changed
// that a next try would not make again. A lost connection raises
// platform::EErroSql instead.
class EAtualizacaoDoBanco : public platform::Exception {
public:
    using Exception::Exception;
};

// Brings the database to kVersaoEsquema when it is older: every step of a
// later version, each skipped when the catalogue shows it made (a database
// made before the version table), then the version. One station at a time
// upgrades; another waits up to kEsperaAtualizacaoSegundos for it and finds
// the database upgraded, or is refused (EAtualizacaoDoBanco; tests give a
// shorter wait). A database at the version is only read (one row). Runs
// outside any transaction of the connection (MySQL commits one at each
// change of a table).
void AtualizaEsquema(const QSqlDatabase& db, int esperaSegundos = kEsperaAtualizacaoSegundos);

} // namespace importacao
