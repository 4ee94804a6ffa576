/*
 * Fills the configuration of a TNFSeX in place: conf, geral, ws and arq are references into the
 * component, so each assignment acts on it directly. The order matters at both ends: the
 * municipality table is loaded first and the municipality code is set last, when the table and the
 * other settings are already there for the choice of provider. The name returned is read only
 * after that choice.
 */
#include "configuranfse.h"

#include "platform/programfolder.h"

namespace nfse {

QString ConfiguraNFSe(TNFSeX& ANFSeX, const TAjustesNFSe& a) {
    ANFSeX.LerCidades();
    TConfiguracoesNFSe& conf = *ANFSeX.GetConfiguracoes();

    // Certificates: emptied, then set from the (empty) fields.
    conf.Certificados = TCertificadosConfNFSe{};
    conf.Certificados.ArquivoPFX = a.sCertificado;
    conf.Certificados.Senha = a.sSenha;
    conf.Certificados.NumeroSerie = a.sSerial;

    TGeralConfNFSe& geral = conf.Geral;
    geral.SSLLib = a.scbSSLLib;
    geral.SSLCryptLib = a.scbCryptLib;
    geral.SSLHttpLib = a.scbHttpLib;
    geral.SSLXmlSignLib = a.scbXmlSignLib;
    geral.FormaEmissao = a.sFormas;
    geral.Salvar = a.sSalvaArq;
    geral.ExibirErroSchema = true;
    geral.RetirarAcentos = true;
    geral.FormatoAlerta = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    geral.ConsultaLoteAposEnvio = false;
    geral.ConsultaAposCancelar = false;
    geral.MontarPathSchema = false;
    geral.CNPJPrefeitura = a.sCNPJPrefeitura;
    geral.Emitente.CNPJ = a.sCNPJ;
    geral.Emitente.InscMun = a.sINSCRICAO_MUNICIPAL;
    geral.Emitente.RazSocial = a.sRazao;
    geral.Emitente.WSUser = a.sUSUARIO_PRESTADOR;
    geral.Emitente.WSSenha = a.sSENHA_PRESTADOR;
    geral.Emitente.WSFraseSecr.clear();
    geral.Emitente.WSChaveAcesso.clear();
    geral.Emitente.WSChaveAutoriz.clear();

    TWebServicesConfNFSe& ws = conf.WebServices;
    // Only 0 selects production, and 0 is also the default of sAmbiente: settings left untouched
    // give taProducao, while 1 or 2 gives taHomologacao.
    ws.Ambiente = a.sAmbiente == 0 ? TTipoAmbiente::taProducao : TTipoAmbiente::taHomologacao;
    ws.Visualizar = true;
    ws.Salvar = true;
    ws.UF = a.sUFWS;
    ws.AjustaAguardaConsultaRet = false;
    ws.TimeOut = 5000;
    ws.ProxyHost = a.sHost;
    ws.ProxyPort = a.sPorta;
    ws.ProxyUser = a.sUsuario;
    ws.ProxyPass = a.sSenhaWS;
    ws.SSLType = a.sTSSLType;

    // Folder names only: nothing here creates them.
    TArquivosConfNFSe& arq = conf.Arquivos;
    arq.NomeLongoNFSe = true;
    arq.Salvar = true;
    arq.SepararPorMes = true;
    arq.AdicionarLiteral = false;
    arq.EmissaoPathNFSe = false;
    arq.SepararPorCNPJ = false;
    arq.PathSchemas = platform::ProgramPath(QStringLiteral("Schemas/NFSe/WebISS/2.02"));
    // The folder for generated files, which saved and cancelled ones share. The separator is added
    // here: "C:/dados" gives "C:/dados/NFSe", and the empty default gives "/NFSe".
    arq.PathGer = a.sPathArq + QStringLiteral("/NFSe");
    arq.PathSalvar = arq.PathGer;
    arq.PathCan = arq.PathGer;

    // No report is linked to the component, so its printing settings stay.

    geral.SetCodigoMunicipio(QStringLiteral("1702109").toInt());
    return geral.xProvedor;
}

} // namespace nfse
