/*
 * Works out whether the data module's connection can serve the back office as it stands or must be
 * reopened, and describes in text what was configured. The INI values and the administrator
 * password are first laid out as parameters on a local connection, which destino reduces to a
 * tuple that can be compared with another connection's. RetaguardaNoBancoPadrao makes that
 * comparison from settings alone, ConectaRetaguarda makes it against the live connection, so both
 * must keep filling and comparing the same parameters.
 */
#include "conexaoretaguarda.h"

#include "datamodule.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <tuple>

namespace app {
namespace {

// What an open connection is attached to and as whom, as TConexao::Open
// reads its parameters: the port counts only beside a server.
auto destino(const TConexao& c) {
    const QString servidor = c.Param(QStringLiteral("Server")).trimmed();
    // Without a server, port "3050" on one side and an empty port on the other compare equal,
    // since both become empty. "fb" matches "FB", but the database path must match letter for
    // letter. Protocol is not compared, so a difference there alone forces no new attach.
    return std::make_tuple(c.Param(QStringLiteral("DriverID")).toUpper(), servidor,
                           servidor.isEmpty() ? QString() : c.Param(QStringLiteral("Port")).trimmed(),
                           c.Param(QStringLiteral("Database")), c.Param(QStringLiteral("User_Name")),
                           c.Param(QStringLiteral("Password")));
}

// The keys of section "Web" the connection reads, in the order it reads them.
const QStringList& chavesWeb() {
    static const QStringList chaves = {QStringLiteral("Servidor"), QStringLiteral("dataBase"), QStringLiteral("Porta"),
                                       QStringLiteral("protocolo")};
    return chaves;
}

// The back office's connection as section "Web" of its INI file `ini` and
// the administrator password `senha` describe it.
void parametrosDaRetaguarda(TConexao& retaguarda, const platform::IniFile& ini, const QString& senha) {
    const QString web = QStringLiteral("Web");
    retaguarda.SetParam(QStringLiteral("DriverID"), QStringLiteral("FB"));
    retaguarda.SetParam(QStringLiteral("Server"), ini.ReadString(web, QStringLiteral("Servidor"), QString()));
    retaguarda.SetParam(QStringLiteral("Password"), senha);
    retaguarda.SetParam(QStringLiteral("Database"), ini.ReadString(web, QStringLiteral("dataBase"), QString()));
    retaguarda.SetParam(QStringLiteral("User_name"), QStringLiteral("SYSDBA"));
    retaguarda.SetParam(QStringLiteral("Port"), ini.ReadString(web, QStringLiteral("Porta"), QString()));
    retaguarda.SetParam(QStringLiteral("Protocol"), ini.ReadString(web, QStringLiteral("protocolo"), QString()));
}

} // namespace

bool RetaguardaNoBancoPadrao(const TConfiguracao& config) {
    // the INI file found as ConectaRetaguarda finds it, from the program's folder
    const platform::IniFile ini(QDir(platform::ProgramFolder()).filePath(config.IniRetaguarda));
    // Neither of these two connections is opened; they only carry parameters for destino to
    // compare.
    TConexao retaguarda(QStringLiteral("retaguarda"));
    parametrosDaRetaguarda(retaguarda, ini, config.SenhaAdministrador);
    TConexao padrao(QStringLiteral("conecta"));
    TDM::ParametrosDoBancoPadrao(padrao, config);
    return destino(padrao) == destino(retaguarda);
}

QString DiagnosticoRetaguarda(const QString& arquivoIni, const QString& resposta) {
    const QString web = QStringLiteral("Web");
    const QString nome = QDir::toNativeSeparators(arquivoIni);
    QStringList linhas;
    const platform::IniFile ini(arquivoIni);
    if (!QFileInfo::exists(arquivoIni)) {
        linhas << QStringLiteral("Arquivo lido: %1 (o arquivo não existe).").arg(nome);
    } else if (!ini.SectionExists(web)) {
        const QStringList secoes = ini.ReadSections();
        linhas << QStringLiteral("Arquivo lido: %1: não tem a seção [Web]%2.")
                      .arg(nome,
                           secoes.isEmpty()
                               ? QStringLiteral(" (nenhuma seção)")
                               : QStringLiteral(" (seções do arquivo: [%1])").arg(secoes.join(QStringLiteral("], ["))));
    } else {
        linhas << QStringLiteral("Arquivo lido: %1, seção [Web]:").arg(nome);
        // ValueExists tells a key left blank, shown as "", from a missing one; ReadString alone
        // would give an empty text for both.
        for (const QString& chave : chavesWeb())
            linhas << (ini.ValueExists(web, chave)
                           ? QStringLiteral("  %1 = \"%2\"").arg(chave, ini.ReadString(web, chave, QString()))
                           : QStringLiteral("  %1 (ausente)").arg(chave));
        QStringList outras;
        // With "Servdor" written for "Servidor", the loop above reports Servidor as absent and
        // this one lists Servdor. Case is ignored, so "SERVIDOR" is not listed.
        for (const QString& chave : ini.ReadSection(web))
            if (!chavesWeb().contains(chave, Qt::CaseInsensitive))
                outras << chave;
        if (!outras.isEmpty())
            linhas << QStringLiteral("Chaves da seção [Web] que o programa não lê (confira a grafia): %1.")
                          .arg(outras.join(QStringLiteral(", ")));
    }
    linhas << QStringLiteral("Resposta da conexão: %1").arg(resposta);
    return linhas.join(QLatin1Char('\n'));
}

void ConectaRetaguarda(TDM& dm) {
    // A relative IniRetaguarda is resolved against the current directory, so this must come before
    // the INI file is read. The change affects the whole process and is not undone on return.
    QDir::setCurrent(platform::ProgramFolder());
    const platform::IniFile ini(dm.Config.IniRetaguarda);
    TConexao retaguarda(QStringLiteral("retaguarda"));
    parametrosDaRetaguarda(retaguarda, ini, dm.Config.SenhaAdministrador);
    // The default database is most often the back office's own: its open
    // connection serves, without a second attach.
    const bool mesmoBanco =
        dm.conecta.Connected() && !dm.conecta.InTransaction() && destino(dm.conecta) == destino(retaguarda);
    // The comparison above needs the old parameters, so it is made before ClearParams. An open
    // transaction also leads here, even on the same database. Desconecta releases Qry1 before
    // closing the connection.
    if (!mesmoBanco)
        dm.Desconecta();
    dm.conecta.ClearParams();
    for (const auto& [nome, valor] : retaguarda.Params())
        dm.conecta.SetParam(nome, valor);
    // If Open throws, the old connection is already closed and conecta keeps the back office's
    // parameters.
    if (!mesmoBanco)
        dm.conecta.Open();
}

} // namespace app
