#pragma once

#include "configuracao.h"

namespace app {

// Start-up: the data module (its stored connection opens at once, on a
// thread of its own while the main window's widgets are made), then the main
// window's creation handler and the inventory window; the hidden
// EFD-Contribuições window is created when a command first needs it. When
// the default database is a file of this machine and the back office's INI
// file names that same one, the main window is shown while the connection
// opens and gets its data as soon as it is there (a box the creation handler
// opens finds it hidden; it is shown again after). When the data module
// cannot connect, its message is shown, no window is left and the result is
// false.
bool CriaProgramaEJanelas(const TConfiguracao& config);
// The same, reading the settings file first: a missing or unreadable file
// shows a message naming it and what it must hold, and nothing is created.
bool CriaProgramaComConfiguracao(const QString& arquivo);
// Frees the windows (those the commands created too) and the data module.
void LiberaProgramaEJanelas();

// The program's entry: installs the Qt dialogs, reads "quorix_sped.ini",
// starts up, shows the main window and runs the message loop until it
// closes. Returns the process's exit code.
int ExecutaPrograma(int argc, char** argv);

} // namespace app
