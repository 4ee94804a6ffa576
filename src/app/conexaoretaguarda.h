#pragma once

#include <QString>

namespace app {

class TDM;

// Points the data module's connection at the back-office Firebird database
// named in section "Web" of the back-office INI file ("Servidor", "dataBase",
// "Porta", "protocolo"), user "SYSDBA" and the administrator password
// setting. An open connection to that same database, user and password
// stays as it is (with the new parameters); another one is closed and the
// connection opened anew. Throws when the connection fails (also when the INI
// file is missing: its keys then read as empty).
void ConectaRetaguarda(TDM& dm);

// The message shown when that fails, before the settings dialog opens.
inline QString MensagemFalhaRetaguarda() {
    return QStringLiteral("Atenção...ocorreu uma erro ao conectar com servidor local!");
}

} // namespace app
