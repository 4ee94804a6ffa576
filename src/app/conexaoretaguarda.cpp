#include "conexaoretaguarda.h"

#include "datamodule.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"

#include <QDir>

namespace app {

void ConectaRetaguarda(TDM& dm) {
    QDir::setCurrent(platform::ProgramFolder());
    const platform::IniFile ini(dm.Config.IniRetaguarda);
    const QString web = QStringLiteral("Web");
    dm.Desconecta();
    dm.conecta.ClearParams();
    dm.conecta.SetParam(QStringLiteral("DriverID"), QStringLiteral("FB"));
    dm.conecta.SetParam(QStringLiteral("Server"), ini.ReadString(web, QStringLiteral("Servidor"), QString()));
    dm.conecta.SetParam(QStringLiteral("Password"), dm.Config.SenhaAdministrador);
    dm.conecta.SetParam(QStringLiteral("Database"), ini.ReadString(web, QStringLiteral("dataBase"), QString()));
    dm.conecta.SetParam(QStringLiteral("User_name"), QStringLiteral("SYSDBA"));
    dm.conecta.SetParam(QStringLiteral("Port"), ini.ReadString(web, QStringLiteral("Porta"), QString()));
    dm.conecta.SetParam(QStringLiteral("Protocol"), ini.ReadString(web, QStringLiteral("protocolo"), QString()));
    dm.conecta.Open();
}

} // namespace app
