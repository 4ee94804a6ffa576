#pragma once

#include "platform/errors.h"

#include <QString>

namespace app {

// A setting the program needs is missing or unusable.
class EConfiguracao : public platform::Exception {
public:
    using Exception::Exception;
};

// The program's own settings file "quorix_sped.ini" beside the program,
// section "Configuracao". It holds secrets (the database administrator's
// password and the key of the password scrambler) and is made readable by
// its owner only whenever the program writes it; neither secret is ever
// shown or logged.
struct TConfiguracao {
    QString SenhaAdministrador; // "SenhaAdministrador": SYSDBA password of the back-office database
    QString ChaveSenha;         // "ChaveCriptografia": key of the "db.ini" password scrambler
    QString IniRetaguarda;      // "IniRetaguarda": the back-office INI file
    QString BancoPadrao;        // "BancoPadrao": the back-office's default database file

    static QString NomeArquivo(); // the program's folder + "quorix_sped.ini"
    static QString IniRetaguardaPadrao();
    static QString BancoPadraoPadrao();

    // Missing keys give empty secrets and the default paths.
    static TConfiguracao Carrega(const QString& arquivo = NomeArquivo());
    // The same for the program's start: a missing or unreadable file throws
    // EConfiguracao with MensagemArquivoAusente.
    static TConfiguracao CarregaExistente(const QString& arquivo = NomeArquivo());
    // Names the file and the keys it must hold.
    static QString MensagemArquivoAusente(const QString& arquivo);
    // Writes every key; the file is left owner read/write only.
    void Grava(const QString& arquivo = NomeArquivo()) const;

    // The scrambler key; throws EConfiguracao when it is not configured.
    const QString& Chave() const;
};

} // namespace app
