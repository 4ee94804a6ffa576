#pragma once

#include <QString>

namespace app {

class TDM;
struct TConfiguracao;

// Points the data module's connection at the back-office Firebird database
// named in section "Web" of the back-office INI file ("Servidor", "dataBase",
// "Porta", "protocolo"), user "SYSDBA" and the administrator password
// setting. An open connection to that same database, user and password
// stays as it is (with the new parameters); another one is closed and the
// connection opened anew. Throws when the connection fails (also when the INI
// file is missing: its keys then read as empty).
void ConectaRetaguarda(TDM& dm);
// Whether that database, user and password are those the data module opens
// with `config` (ConectaRetaguarda then keeps its connection). Reads the INI
// file only.
bool RetaguardaNoBancoPadrao(const TConfiguracao& config);

// The message shown when that fails, before the settings dialog opens.
inline QString MensagemFalhaRetaguarda() {
    return QStringLiteral("Atenção...ocorreu uma erro ao conectar com servidor local!");
}

// What the start-up read and got when the back office's database did not
// answer, said before the settings dialog opens: the INI file (or that it is
// missing), its section "Web" (or that it is missing, with the sections the
// file has), each of the four keys with its value or "(ausente)", the keys
// of the section the program does not read (a misspelt key shows there), and
// `resposta`, what the connection answered.
QString DiagnosticoRetaguarda(const QString& arquivoIni, const QString& resposta);

} // namespace app
