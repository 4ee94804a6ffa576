#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace app {

// The create scripts of the database (db/ of the sources, carried in the
// program): used by the demo set-up and the tests, never in normal operation.
enum class Motor { Firebird, MySQL };

QString ScriptCriacao(Motor motor); // the script text
// Statements of a script: separated by ";" at the end of a line; lines
// beginning with "--" are comments.
QStringList SeparaComandos(const QString& script);
// Runs every statement of the script; throws EDatabaseError naming the
// statement that failed.
void ExecutaScript(QSqlDatabase db, const QString& script);

// Creates a new Firebird database file (embedded engine, or on a server when
// `path` is "host/port:file") with DEFAULT CHARACTER SET WIN1252. Throws
// EDatabaseError with the engine's message (e.g. when the file exists).
void CriaBancoFirebird(const QString& path, const QString& user, const QString& password);

} // namespace app
