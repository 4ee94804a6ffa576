#pragma once

// The NFS-e component: its configuration, the municipality table that maps
// an IBGE code to a municipal system and layout version, the provider object
// chosen from it and the document list. Only reading is built here: no web
// service, signing, writing or printing; nothing opens a connection.

#include "nfse/leitura_xml.h"
#include "nfse/nfse_model.h"
#include "nfse/nfse_tipos.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/objectlist.h"

#include <QString>
#include <QStringList>
#include <memory>

class QIODevice;

namespace nfse {

class TNFSeX;

// Errors of the component, its configuration and its providers.
class ENFSeXException : public platform::Exception {
public:
    using platform::Exception::Exception;
};
class ENFSeException : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// ---- provider settings -------------------------------------------------------------

// "Chave1:Valor1|Chave2:|Chave3:V1,V2" of the municipality table.
class TNFSeXConfigParams {
public:
    const QString& ParamsStr() const { return FParamsStr; }
    void SetParamsStr(const QString& AValue);
    const QStringList& Lista() const { return FLista; }
    bool TemParametro(const QString& AParam) const;
    QString ValorParametro(const QString& AParam) const;
    bool ParamTemValor(const QString& AParam, const QString& AValor) const;

private:
    QString FParamsStr;
    QStringList FLista; // name=value
};

struct TConfigGeral {
    QString Identificador;
    QString QuebradeLinha;
    bool UseCertificateHTTP = false;
    bool UseAuthorizationHeader = false;
    int NumMaxRpsGerar = 0;
    int NumMaxRpsEnviar = 0;
    bool TabServicosExt = false;
    TmodoEnvio ModoEnvio{};
    bool ConsultaSitLote = false;
    bool ConsultaLote = false;
    bool ConsultaNFSe = false;
    bool ConsultaPorFaixa = false;
    bool CancPreencherMotivo = false;
    bool CancPreencherSerieNfse = false;
    bool CancPreencherCodVerificacao = false;
    bool ConsultaPorFaixaPreencherNumNfseFinal = false;
    TNFSeXConfigParams Params;
    TnfseProvedor Provedor{};
    TVersaoNFSe Versao{};
    QString xMunicipio;
    TTipoAmbiente Ambiente{};
    QString CodIBGE;
    bool DetalharServico = false;
    TLayout Layout{};

    // Key "Params" of the section into Params.
    void LoadParams(const platform::IniFile& AINI, const QString& ASession);
};

struct TWebserviceInfo {
    QString LinkURL;
    QString NameSpace;
    QString XMLNameSpace;
    QString SoapAction;
    QString Recepcionar, ConsultarLote, ConsultarNFSeRps, ConsultarSituacao, ConsultarNFSe, ConsultarNFSePorFaixa,
        ConsultarNFSeServicoPrestado, ConsultarNFSeServicoTomado, ConsultarLinkNFSe, CancelarNFSe, GerarNFSe,
        RecepcionarSincrono, SubstituirNFSe, AbrirSessao, FecharSessao, TesteEnvio, GerarToken, EnviarEvento,
        ConsultarEvento, ConsultarDFe, ConsultarParam, ConsultarSeqRps;

    // The operation addresses from the keys prefix + field name.
    void LoadUrl(const platform::IniFile& AINI, const QString& ASession, const QString& prefixo);
};

struct TConfigWebServices {
    QString VersaoDados;
    QString VersaoAtrib;
    QString AtribVerLote;
    TWebserviceInfo Producao;
    TWebserviceInfo Homologacao;

    void LoadLinkUrlProducao(const platform::IniFile& AINI, const QString& ASession);
    void LoadLinkUrlHomologacao(const platform::IniFile& AINI, const QString& ASession);
};

// Element names of one web-service message.
struct TDocElement {
    QString xmlns;
    QString InfElemento;
    QString DocElemento;
};

struct TConfigMsgDados {
    QString Prefixo;
    QString PrefixoTS;
    bool UsarNumLoteConsLote = false;
    QString DadosCabecalho;
    bool GerarNSLoteRps = false;
    TDocElement XmlRps, LoteRps, LoteRpsSincrono, ConsultarSituacao, ConsultarLote, ConsultarNFSeRps, ConsultarNFSe,
        ConsultarNFSePorFaixa, ConsultarNFSeServicoPrestado, ConsultarNFSeServicoTomado, CancelarNFSe, GerarNFSe,
        SubstituirNFSe, AbrirSessao, FecharSessao, GerarToken, EnviarEvento, ConsultarEvento, ConsultarDFe,
        ConsultarParam, ConsultarSeqRps, ConsultarLinkNFSe;
};

struct TConfigAssinar {
    bool Rps = false, LoteRps = false, ConsultarSituacao = false, ConsultarLote = false, ConsultarNFSeRps = false,
         ConsultarNFSe = false, ConsultarNFSePorFaixa = false, ConsultarNFSeServicoPrestado = false,
         ConsultarNFSeServicoTomado = false, CancelarNFSe = false, RpsGerarNFSe = false, LoteGerarNFSe = false,
         RpsSubstituirNFSe = false, SubstituirNFSe = false, AbrirSessao = false, FecharSessao = false,
         GerarToken = false, EnviarEvento = false, ConsultarEvento = false, ConsultarDFe = false,
         ConsultarParam = false, ConsultarSeqRps = false;
    bool IncluirURI = true;
    bool AssinaturaAdicional = false;
    TAssinaturas Assinaturas{};
};

struct TConfigSchemas {
    QStringList Schemas; // one name per message, in message order
    bool Validar = true;
};

// ---- the provider --------------------------------------------------------------------

class INFSeXProvider {
public:
    virtual ~INFSeXProvider() = default;
    virtual QString NomeClasse() const = 0;

    virtual TConfigGeral* GetConfigGeral() = 0;
    virtual TConfigWebServices* GetConfigWebServices() = 0;
    virtual TConfigMsgDados* GetConfigMsgDados() = 0;
    virtual TConfigAssinar* GetConfigAssinar() = 0;
    virtual TConfigSchemas* GetConfigSchemas() = 0;
    TConfigGeral* ConfigGeral() { return GetConfigGeral(); }
    TConfigWebServices* ConfigWebServices() { return GetConfigWebServices(); }
    TConfigMsgDados* ConfigMsgDados() { return GetConfigMsgDados(); }
    TConfigAssinar* ConfigAssinar() { return GetConfigAssinar(); }
    TConfigSchemas* ConfigSchemas() { return GetConfigSchemas(); }

    // Reads the text into the document; the normalised text and its kind
    // come back. With `aElemento` (the text's document element, already
    // parsed) the reader reads that element and does not parse the text.
    // A document of the national standard (by its root and namespace) is
    // read by the national reader, whatever the provider's own dialect.
    virtual bool LerXml(const QString& aXML, const TXmlNode* aElemento, TNFSe& aNFSe, QString& ATipo,
                        TtpXML& aXmlTipo) = 0;

    // Code tables: StrTo* take the last pair matching ignoring case, or the
    // first pair's member with ok false; *ToStr the code of the last pair
    // holding the member, else empty; *Descricao the description, else empty.
    virtual QString SimNaoToStr(TnfseSimNao t) const = 0;
    virtual TnfseSimNao StrToSimNao(bool& ok, const QString& s) const = 0;
    virtual QString SimNaoDescricao(TnfseSimNao t) const = 0;
    virtual QString RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) const = 0;
    virtual TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, const QString& s) const = 0;
    virtual QString RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) const = 0;
    virtual QString SituacaoTributariaToStr(TnfseSituacaoTributaria t) const = 0;
    virtual TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const QString& s) const = 0;
    virtual QString SituacaoTributariaDescricao(TnfseSituacaoTributaria t) const = 0;
    virtual QString ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) const = 0;
    virtual TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, const QString& s) const = 0;
    virtual QString ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) const = 0;
    virtual QString NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) const = 0;
    virtual QString TipoPessoaToStr(TTipoPessoa t) const = 0;
    virtual TTipoPessoa StrToTipoPessoa(bool& ok, const QString& s) const = 0;
    virtual QString ExigibilidadeISSToStr(TnfseExigibilidadeISS t) const = 0;
    virtual TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, const QString& s) const = 0;
    virtual QString ExigibilidadeISSDescricao(TnfseExigibilidadeISS t) const = 0;
    virtual QString TipoRPSToStr(TTipoRPS t) const = 0;
    virtual TTipoRPS StrToTipoRPS(bool& ok, const QString& s) const = 0;
    virtual QString SituacaoTribToStr(TSituacaoTrib t) const = 0;
    virtual TSituacaoTrib StrToSituacaoTrib(bool& ok, const QString& s) const = 0;
    virtual QString TributacaoToStr(TTributacao t) const = 0;
    virtual TTributacao StrToTributacao(bool& ok, const QString& s) const = 0;
    virtual QString TributacaoDescricao(TTributacao t) const = 0;
    virtual QString TipoDeducaoToStr(TTipoDeducao t) const = 0;
    virtual TTipoDeducao StrToTipoDeducao(bool& ok, const QString& s) const = 0;
    virtual QString TipoTributacaoRPSToStr(TTipoTributacaoRPS t) const = 0;
    virtual TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, const QString& s) const = 0;
};

class TNFSeRClass;

class TNFSeXProvider : public INFSeXProvider, public std::enable_shared_from_this<TNFSeXProvider> {
public:
    // Raises "Componente NFSeX não informado" without an owner. Call
    // Configuracao once after construction (the factory does).
    explicit TNFSeXProvider(TNFSeX* AOwner);
    ~TNFSeXProvider() override;

    QString NomeClasse() const override { return QStringLiteral("TNFSeXProvider"); }
    TNFSeX* Owner() const { return FAOwner; }

    virtual void Configuracao();
    virtual void CarregarURL();
    // A new reader bound to this provider and the document.
    virtual std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe);

    TConfigGeral* GetConfigGeral() override { return &FConfigGeral; }
    TConfigWebServices* GetConfigWebServices() override { return &FConfigWebServices; }
    TConfigMsgDados* GetConfigMsgDados() override { return &FConfigMsgDados; }
    TConfigAssinar* GetConfigAssinar() override { return &FConfigAssinar; }
    TConfigSchemas* GetConfigSchemas() override { return &FConfigSchemas; }

    bool LerXml(const QString& aXML, const TXmlNode* aElemento, TNFSe& aNFSe, QString& ATipo,
                TtpXML& aXmlTipo) override;

    QString SimNaoToStr(TnfseSimNao t) const override;
    TnfseSimNao StrToSimNao(bool& ok, const QString& s) const override;
    QString SimNaoDescricao(TnfseSimNao t) const override;
    QString RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) const override;
    TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, const QString& s) const override;
    QString RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) const override;
    QString SituacaoTributariaToStr(TnfseSituacaoTributaria t) const override;
    TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const QString& s) const override;
    QString SituacaoTributariaDescricao(TnfseSituacaoTributaria t) const override;
    QString ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) const override;
    TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, const QString& s) const override;
    QString ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) const override;
    QString NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) const override;
    QString TipoPessoaToStr(TTipoPessoa t) const override;
    TTipoPessoa StrToTipoPessoa(bool& ok, const QString& s) const override;
    QString ExigibilidadeISSToStr(TnfseExigibilidadeISS t) const override;
    TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, const QString& s) const override;
    QString ExigibilidadeISSDescricao(TnfseExigibilidadeISS t) const override;
    QString TipoRPSToStr(TTipoRPS t) const override;
    TTipoRPS StrToTipoRPS(bool& ok, const QString& s) const override;
    QString SituacaoTribToStr(TSituacaoTrib t) const override;
    TSituacaoTrib StrToSituacaoTrib(bool& ok, const QString& s) const override;
    QString TributacaoToStr(TTributacao t) const override;
    TTributacao StrToTributacao(bool& ok, const QString& s) const override;
    QString TributacaoDescricao(TTributacao t) const override;
    QString TipoDeducaoToStr(TTipoDeducao t) const override;
    TTipoDeducao StrToTipoDeducao(bool& ok, const QString& s) const override;
    QString TipoTributacaoRPSToStr(TTipoTributacaoRPS t) const override;
    TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, const QString& s) const override;

    QString DefaultNameSpaceURI;
    QString PrefixoTS;

protected:
    TNFSeX* FAOwner;
    TConfigGeral FConfigGeral;
    TConfigWebServices FConfigWebServices;
    TConfigMsgDados FConfigMsgDados;
    TConfigAssinar FConfigAssinar;
    TConfigSchemas FConfigSchemas;
};

class TNFSeProviderABRASFv2 : public TNFSeXProvider {
public:
    using TNFSeXProvider::TNFSeXProvider;
    QString NomeClasse() const override { return QStringLiteral("TNFSeProviderABRASFv2"); }
    void Configuracao() override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
};

class TNFSeProviderWebISS202 : public TNFSeProviderABRASFv2 {
public:
    using TNFSeProviderABRASFv2::TNFSeProviderABRASFv2;
    QString NomeClasse() const override { return QStringLiteral("TNFSeProviderWebISS202"); }
    void Configuracao() override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
};

// Selectable, but their own layouts have no reader here: reading a text
// that is no document of the national standard (which every provider reads,
// LerXml) raises "<reader class>.LerXml, não implementado".
class TNFSeProviderWebISS : public TNFSeXProvider {
public:
    using TNFSeXProvider::TNFSeXProvider;
    QString NomeClasse() const override { return QStringLiteral("TNFSeProviderWebISS"); }
};

class TNFSeProviderPadraoNacional : public TNFSeXProvider {
public:
    using TNFSeXProvider::TNFSeXProvider;
    QString NomeClasse() const override { return QStringLiteral("TNFSeProviderPadraoNacional"); }
};

class TNFSeXProviderManager {
public:
    // A configured provider for Geral.Provedor and Geral.Versao, or none.
    static std::shared_ptr<INFSeXProvider> GetProvider(TNFSeX& ANFSeX);
};

// ---- configuration ---------------------------------------------------------------------

struct TEmitenteConfNFSe {
    QString CNPJ;
    QString InscMun;
    QString RazSocial;
    QString WSUser;
    QString WSSenha; // never logged, shown or written
    QString WSFraseSecr;
    QString WSChaveAcesso;
    QString WSChaveAutoriz;
};

class TConfiguracoesNFSe;

class TGeralConfNFSe {
public:
    explicit TGeralConfNFSe(TConfiguracoesNFSe* AOwner) : FOwner(AOwner) {}

    platform::IniFile PIniParams = platform::IniFile::FromText(QString());

    int CodigoMunicipio() const { return FCodigoMunicipio; }
    // Stores the code; a non-zero code reads its entry and selects the
    // provider (raises for a code without provider or absent from the table).
    void SetCodigoMunicipio(int AValue);
    void LerParamsMunicipio();

    TnfseProvedor Provedor = TnfseProvedor::proNenhum;
    TVersaoNFSe Versao = TVersaoNFSe::ve100;
    QString xProvedor;
    QString xMunicipio;
    QString xUF;
    QString CNPJPrefeitura;
    bool ConsultaLoteAposEnvio = true;
    bool ConsultaAposCancelar = true;
    TEmitenteConfNFSe Emitente;
    bool MontarPathSchema = true;
    TLayout Layout = TLayout::loABRASF;
    TLayoutNFSe LayoutNFSe = TLayoutNFSe::lnfsProvedor;
    TAssinaturas Assinaturas = TAssinaturas::taConfigProvedor;

    // General settings shared by every document component.
    int SSLLib = 0, SSLCryptLib = 0, SSLHttpLib = 0, SSLXmlSignLib = 0;
    int FormaEmissao = 0;
    bool Salvar = false;
    bool ExibirErroSchema = false;
    bool RetirarAcentos = false;
    QString FormatoAlerta;

    void Assign(const TGeralConfNFSe& DeGeralConfNFSe);

private:
    TConfiguracoesNFSe* FOwner;
    int FCodigoMunicipio = 0;
};

class TArquivosConfNFSe {
public:
    explicit TArquivosConfNFSe(TConfiguracoesNFSe* AOwner) : FOwner(AOwner) {}

    // Optional table file replacing the built-in one; by default the
    // program's folder + "NFSeXServicos.ini".
    QString IniServicos;
    bool EmissaoPathNFSe = false;
    QString PathGer, PathRPS, PathNFSe, PathCan;
    bool NomeLongoNFSe = false;
    bool TabServicosExt() const { return FTabServicosExt; }
    void SetTabServicosExt(bool AValue);

    // File settings shared by every document component.
    bool Salvar = false;
    bool SepararPorMes = false;
    bool AdicionarLiteral = false;
    bool SepararPorDia = false;
    bool SepararPorCNPJ = false;
    QString PathSchemas;
    QString PathSalvar;

    void Assign(const TArquivosConfNFSe& De);

private:
    TConfiguracoesNFSe* FOwner;
    bool FTabServicosExt = false;
};

struct TWebServicesConfNFSe {
    QString ResourceName;
    QStringList Params; // the loaded municipality table, one line each
    TTipoAmbiente Ambiente = TTipoAmbiente::taHomologacao;
    // 1 production, 2 test.
    int AmbienteCodigo() const { return Ambiente == TTipoAmbiente::taProducao ? 1 : 2; }
    bool Visualizar = false;
    bool Salvar = false;
    QString UF;
    bool AjustaAguardaConsultaRet = false;
    int TimeOut = 0;
    QString ProxyHost, ProxyPort, ProxyUser, ProxyPass;
    int SSLType = 0;
};

struct TCertificadosConfNFSe {
    QString ArquivoPFX;
    QString Senha; // never logged, shown or written
    QString NumeroSerie;
};

class TConfiguracoesNFSe {
public:
    explicit TConfiguracoesNFSe(TNFSeX* AOwner);

    TNFSeX* Owner() const { return FOwner; }
    QString SessaoIni = QStringLiteral("NFSe");
    TGeralConfNFSe Geral;
    TWebServicesConfNFSe WebServices;
    TCertificadosConfNFSe Certificados;
    TArquivosConfNFSe Arquivos;

    void Assign(const TConfiguracoesNFSe& DeConfiguracoesNFSe);

private:
    TNFSeX* FOwner;
};

// ---- documents ---------------------------------------------------------------------------

class TNotaFiscal {
public:
    // Raises "AOwner deve ser do tipo TNFSeX" without a component.
    explicit TNotaFiscal(TNFSeX* AOwner);

    TNFSe NFSe;
    TNFSeX* NFSeComponente() const { return FComponente; }
    QString NomeArq;
    QString NomeArqRps;
    const QString& XmlNfse() const { return FXmlNfse; }
    // Reads the value, then keeps the value itself.
    void SetXmlNfse(const QString& AValue);
    QString XmlRps;
    QString XmlEspelho;
    bool Confirmada = false;
    QString Alertas;

    // Reads the text through the component's provider ("Nenhum provedor
    // selecionado" without one) and keeps the normalised text by its kind.
    bool LerXML(const QString& AXML);
    // The same for a text whose document element is already parsed: the
    // element is read, the text is kept.
    bool LerXML(const QString& AXML, const TXmlNode& AElemento);

private:
    bool lerXML(const QString& AXML, const TXmlNode* AElemento);
    TNFSeX* FComponente;
    QString FXmlNfse;
};

class TNotasFiscais {
public:
    // Raises "AOwner deve ser do tipo TNFSeX" without a component.
    explicit TNotasFiscais(TNFSeX* AOwner);

    TNFSeX* NFSeComponente() const { return FComponente; }
    TConfiguracoesNFSe* Configuracoes() const { return FConfiguracoes; }
    QString NumeroLote;
    bool Transacao = false;
    QString XMLLoteOriginal, XMLLoteAssinado, Alertas;

    TNotaFiscal* New();
    int Add(std::unique_ptr<TNotaFiscal> ANota);
    void Insert(int Index, std::unique_ptr<TNotaFiscal> ANota);
    TNotaFiscal* Items(int Index) const { return FItems.Items(Index); }
    TNotaFiscal* operator[](int Index) const { return Items(Index); }
    void SetItems(int Index, std::unique_ptr<TNotaFiscal> ANota);
    int Count() const { return FItems.Count(); }
    void Clear();

    // The text is one character per byte of the file (Windows-1252 widened).
    bool LoadFromString(const QString& AXMLString, bool AGerarNFSe = false);
    // One document given as its text and its element already parsed (a
    // document cut out of a file: TDocumentoNFSe); read without parsing the
    // text again, as LoadFromString reads the text.
    bool LoadFromNode(const QString& AXMLString, const TXmlNode& ANode);
    bool LoadFromFile(const QString& CaminhoArquivo, bool AGerarNFSe = false);
    bool LoadFromStream(QIODevice& AStream, bool AGerarNFSe = false);
    // A file (or text) holding several documents one after another.
    bool LoadFromLoteNfse(const QString& CaminhoArquivo);

    TNotaFiscal* FindByNFSe(const QString& ANumNFSe);
    TNotaFiscal* FindByRps(const QString& ANumRPS);

private:
    TNFSeX* FComponente;
    TConfiguracoesNFSe* FConfiguracoes;
    platform::TObjectList<TNotaFiscal> FItems;
    enum class Ordem { Nenhuma, PorNFSe, PorRps } FOrdem = Ordem::Nenhuma;
    void Alterada() { FOrdem = Ordem::Nenhuma; }
    // Sorted by the key (once per order), then a halving search.
    template <typename Chave> TNotaFiscal* Procurar(Ordem ordem, Chave chave, decltype(chave(nullptr)) procurado);
};

// The element names of a document in the municipal layouts the component
// knows (an NFS-e or, for "NFe", an NF-e), in the order LoadFromLoteNfse
// tries them.
const QStringList& ElementosDeNota();

// ---- the component -------------------------------------------------------------------------

class TNFSeX {
public:
    TNFSeX();
    ~TNFSeX();
    TNFSeX(const TNFSeX&) = delete;
    TNFSeX& operator=(const TNFSeX&) = delete;

    TConfiguracoesNFSe* Configuracoes() { return &FConfiguracoes; }
    TConfiguracoesNFSe* GetConfiguracoes() { return &FConfiguracoes; }
    void SetConfiguracoes(const TConfiguracoesNFSe& AValue) { FConfiguracoes.Assign(AValue); }
    TNotasFiscais& NotasFiscais() { return *FNotasFiscais; }
    const std::shared_ptr<INFSeXProvider>& Provider() const { return FProvider; }
    TStatusNFSeX Status = TStatusNFSeX::stNFSeIdle;

    // Loads the municipality table once per component.
    void LerCidades();
    // How many times the table was read (it is read at most once).
    int LeiturasDaTabela() const { return FLeiturasTabela; }
    void SetProvedor(TnfseProvedor aProvedor, TVersaoNFSe aVersao);
    void SetProvider();
    QString GetNumID(const TNFSe* ANFSe);

private:
    TConfiguracoesNFSe FConfiguracoes;
    std::unique_ptr<TNotasFiscais> FNotasFiscais;
    std::shared_ptr<INFSeXProvider> FProvider;
    bool FCidadesLidas = false;
    int FLeiturasTabela = 0;
    platform::IniFile FIniCidades = platform::IniFile::FromText(QString());
};

} // namespace nfse
