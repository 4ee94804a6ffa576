/*
 * Loads and saves the program's settings as one value object, with every key in a single INI
 * section. Carrega tolerates a missing file or key by falling back to defaults, CarregaExistente
 * puts a file check in front of it, and Chave postpones the complaint about an empty scrambler key
 * until the key is asked for. A new setting has to be added to both Carrega and Grava, or it would
 * be lost on the next save.
 */
#include "configuracao.h"

#include "platform/inifile.h"
#include "platform/programfolder.h"

#include <QFile>
#include <QFileInfo>

namespace app {
namespace {
// Shared by reading and writing, so that Grava stores the keys where Carrega looks for them.
const QString kSecao = QStringLiteral("Configuracao");
}

QString TConfiguracao::NomeArquivo() {
    return platform::ProgramPath(QStringLiteral("quorix_sped.ini"));
}

QString TConfiguracao::IniRetaguardaPadrao() {
#ifdef Q_OS_WIN
    return QStringLiteral("c:\\quorix\\QuorixWeb.ini");
#else
    return QStringLiteral("/opt/quorix/QuorixWeb.ini");
#endif
}

QString TConfiguracao::BancoPadraoPadrao() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Quorix\\todasempresas\\Dados\\ESTOQUE.FDB");
#else
    return QStringLiteral("/opt/quorix/todasempresas/Dados/ESTOQUE.FDB");
#endif
}

TConfiguracao TConfiguracao::Carrega(const QString& arquivo) {
    const platform::IniFile ini(arquivo);
    TConfiguracao c;
    c.SenhaAdministrador = ini.ReadString(kSecao, QStringLiteral("SenhaAdministrador"), QString());
    c.ChaveSenha = ini.ReadString(kSecao, QStringLiteral("ChaveCriptografia"), QString());
    c.IniRetaguarda = ini.ReadString(kSecao, QStringLiteral("IniRetaguarda"), IniRetaguardaPadrao());
    c.BancoPadrao = ini.ReadString(kSecao, QStringLiteral("BancoPadrao"), BancoPadraoPadrao());
    return c;
}

QString TConfiguracao::MensagemArquivoAusente(const QString& arquivo) {
    // The three texts go into one arg call, which replaces the markers in a single pass; a path
    // that itself contains "%2" is therefore left as it is.
    return QStringLiteral("O arquivo de configuração %1 não existe ou não pode ser lido.\n"
                          "Ele deve conter a seção [Configuracao] com as chaves:\n"
                          "SenhaAdministrador: a senha do usuário SYSDBA do banco de dados da retaguarda;\n"
                          "ChaveCriptografia: a chave que protege a senha gravada no db.ini;\n"
                          "BancoPadrao: o arquivo do banco de dados da retaguarda (padrão %2);\n"
                          "IniRetaguarda: o arquivo INI da retaguarda (padrão %3).")
        .arg(arquivo, BancoPadraoPadrao(), IniRetaguardaPadrao());
}

TConfiguracao TConfiguracao::CarregaExistente(const QString& arquivo) {
    const QFileInfo info(arquivo);
    QFile f(arquivo);
    // isFile turns away a directory, and the trial open shows that the file can be read. Carrega
    // alone would not report either case, since it just returns the defaults.
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        throw EConfiguracao(MensagemArquivoAusente(arquivo));
    f.close();
    return Carrega(arquivo);
}

void TConfiguracao::Grava(const QString& arquivo) const {
    platform::IniFile ini(arquivo);
    // Comes before the first WriteString, so the owner-only permissions are requested before any
    // secret is handed over.
    ini.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ini.WriteString(kSecao, QStringLiteral("SenhaAdministrador"), SenhaAdministrador);
    ini.WriteString(kSecao, QStringLiteral("ChaveCriptografia"), ChaveSenha);
    ini.WriteString(kSecao, QStringLiteral("IniRetaguarda"), IniRetaguarda);
    ini.WriteString(kSecao, QStringLiteral("BancoPadrao"), BancoPadrao);
}

const QString& TConfiguracao::Chave() const {
    // The returned reference points into this object, so it must not outlive it.
    if (ChaveSenha.isEmpty())
        throw EConfiguracao(QStringLiteral("A chave de criptografia de senhas não está configurada: informe "
                                           "\"ChaveCriptografia\" na seção [Configuracao] do arquivo %1.")
                                .arg(NomeArquivo()));
    return ChaveSenha;
}

} // namespace app
