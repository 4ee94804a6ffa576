#include "conexaoretaguarda.h"

#include "datamodule.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"

#include <QDir>
#include <tuple>

namespace app {
namespace {

// What an open connection is attached to and as whom, as TConexao::Open
// reads its parameters: the port counts only beside a server.
auto destino(const TConexao& c) {
    const QString servidor = c.Param(QStringLiteral("Server")).trimmed();
    return std::make_tuple(c.Param(QStringLiteral("DriverID")).toUpper(), servidor,
                           servidor.isEmpty() ? QString() : c.Param(QStringLiteral("Port")).trimmed(),
                           c.Param(QStringLiteral("Database")), c.Param(QStringLiteral("User_Name")),
                           c.Param(QStringLiteral("Password")));
}

} // namespace

void ConectaRetaguarda(TDM& dm) {
    QDir::setCurrent(platform::ProgramFolder());
    const platform::IniFile ini(dm.Config.IniRetaguarda);
    const QString web = QStringLiteral("Web");
    TConexao retaguarda(QStringLiteral("retaguarda"));
    retaguarda.SetParam(QStringLiteral("DriverID"), QStringLiteral("FB"));
    retaguarda.SetParam(QStringLiteral("Server"), ini.ReadString(web, QStringLiteral("Servidor"), QString()));
    retaguarda.SetParam(QStringLiteral("Password"), dm.Config.SenhaAdministrador);
    retaguarda.SetParam(QStringLiteral("Database"), ini.ReadString(web, QStringLiteral("dataBase"), QString()));
    retaguarda.SetParam(QStringLiteral("User_name"), QStringLiteral("SYSDBA"));
    retaguarda.SetParam(QStringLiteral("Port"), ini.ReadString(web, QStringLiteral("Porta"), QString()));
    retaguarda.SetParam(QStringLiteral("Protocol"), ini.ReadString(web, QStringLiteral("protocolo"), QString()));
    // The default database is most often the back office's own: its open
    // connection serves, without a second attach.
    const bool mesmoBanco =
        dm.conecta.Connected() && !dm.conecta.InTransaction() && destino(dm.conecta) == destino(retaguarda);
    if (!mesmoBanco)
        dm.Desconecta();
    dm.conecta.ClearParams();
    for (const auto& [nome, valor] : retaguarda.Params())
        dm.conecta.SetParam(nome, valor);
    if (!mesmoBanco)
        dm.conecta.Open();
}

} // namespace app
