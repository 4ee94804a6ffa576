#pragma once

#include "nfsex.h"

#include <QString>

namespace nfse {

// The NFS-e settings a component is set up with; nothing assigns them, so
// they stay empty, 0 or false. The passwords are never logged, shown or
// written.
struct TAjustesNFSe {
    QString sCertificado;
    QString sSenha;
    QString sSerial;
    int scbSSLLib = 0;
    int scbCryptLib = 0;
    int scbHttpLib = 0;
    int scbXmlSignLib = 0;
    int sFormas = 0;
    bool sSalvaArq = false;
    QString sCNPJPrefeitura;
    QString sCNPJ;
    QString sINSCRICAO_MUNICIPAL;
    QString sRazao;
    QString sUSUARIO_PRESTADOR;
    QString sSENHA_PRESTADOR;
    int sAmbiente = 0;
    QString sUFWS;
    QString sHost;
    QString sPorta;
    QString sUsuario;
    QString sSenhaWS;
    int sTSSLType = 0;
    QString sPathArq;
};

// Sets an NFS-e component up for reading: loads the municipality table (once
// per component), copies the settings, then selects the municipality
// 1702109, which picks its provider and reader. Every call sets everything
// again; the component's errors pass unchanged. Returns the provider's name.
QString ConfiguraNFSe(TNFSeX& ANFSeX, const TAjustesNFSe& ajustes = {});

} // namespace nfse
