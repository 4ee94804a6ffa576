/*
 * Turns service-invoice XML into note objects, using a provider chosen from a table of cities.
 * Setting a city code loads that table, copies the city's name, state, provider and version into
 * the configuration, and builds a configured provider through TNFSeXProviderManager. A note in the
 * list then passes its text to that provider, which picks a national or municipal reader, fills
 * the note and reports what kind of text it read. TNFSeX owns the shared state: the configuration,
 * the current provider and the list of notes. A provider must therefore be selected before a note
 * is read, and it reads its service addresses from table lines that have to be loaded by then.
 */
#include "nfse/nfsex.h"

#include "nfse/leitor_nfse.h"
#include "nfse/leitor_nfse_nacional.h"
#include "nfse/nfse_conversao.h"
#include "platform/enumerado.h"
#include "platform/municipios.h"
#include "platform/programfolder.h"
#include "platform/strings.h"
#include "platform/win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <array>

namespace nfse {

using platform::IniFile;
using platform::TCodigoMembro;

// ---- Params ---------------------------------------------------------------------------------

void TNFSeXConfigParams::SetParamsStr(const QString& AValue) {
    // Entries are appended to the list below, so this guard keeps a repeated value from being
    // added twice.
    if (AValue == FParamsStr)
        return;
    // FParamsStr keeps the trimmed text with its original colons, while the list gets the '=' form
    // that the lookups split on. For example "A:1|B" is kept as it is and yields the entries "A=1"
    // and "B".
    FParamsStr = platform::Trim(AValue);
    QString texto = FParamsStr;
    texto.replace(QLatin1Char(':'), QLatin1Char('='));
    FLista.append(texto.split(QLatin1Char('|')));
}

// Compares the part of each entry before the first '=', ignoring case, so an entry without a value
// counts as present. This tells a bare name from a missing one, which ValorParametro cannot do.
bool TNFSeXConfigParams::TemParametro(const QString& AParam) const {
    const QString nome = platform::Trim(AParam);
    for (const QString& e : FLista)
        if (e.section(QLatin1Char('='), 0, 0).compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString TNFSeXConfigParams::ValorParametro(const QString& AParam) const {
    // The first entry with the name wins. A name without '=' and a name that is not in the list
    // both give an empty text; with "A=1=2" the value is "1=2", because the cut is at the first
    // '='.
    for (const QString& e : FLista) {
        const qsizetype igual = e.indexOf(QLatin1Char('='));
        const QString nome = igual < 0 ? e : e.left(igual);
        if (nome.compare(AParam, Qt::CaseInsensitive) == 0)
            return igual < 0 ? QString() : e.mid(igual + 1);
    }
    return {};
}

// A case-insensitive substring test, not an equality test: a value of "abc" answers true for "B".
// An empty AValor is contained in any text, so it gives true even when the parameter does not
// exist.
bool TNFSeXConfigParams::ParamTemValor(const QString& AParam, const QString& AValor) const {
    return ValorParametro(AParam).toLower().contains(AValor.toLower());
}

void TConfigGeral::LoadParams(const IniFile& AINI, const QString& ASession) {
    Params.SetParamsStr(AINI.ReadString(ASession, QStringLiteral("Params"), QString()));
}

// Reads one environment's addresses from a section, joining the prefix to the field name, so "Pro"
// and "GerarNFSe" read the key "ProGerarNFSe". Every field listed here is assigned, so a second
// call replaces the whole block instead of filling its gaps; CarregarURL relies on that.
void TWebserviceInfo::LoadUrl(const IniFile& AINI, const QString& ASession, const QString& prefixo) {
    const auto ler = [&](const char* campo) { return AINI.ReadString(ASession, prefixo + QLatin1String(campo), {}); };
    Recepcionar = ler("Recepcionar");
    ConsultarLote = ler("ConsultarLote");
    ConsultarNFSeRps = ler("ConsultarNFSeRps");
    ConsultarSituacao = ler("ConsultarSituacao");
    ConsultarNFSe = ler("ConsultarNFSe");
    ConsultarNFSePorFaixa = ler("ConsultarNFSePorFaixa");
    ConsultarNFSeServicoPrestado = ler("ConsultarNFSeServicoPrestado");
    ConsultarNFSeServicoTomado = ler("ConsultarNFSeServicoTomado");
    ConsultarLinkNFSe = ler("ConsultarLinkNFSe");
    CancelarNFSe = ler("CancelarNFSe");
    GerarNFSe = ler("GerarNFSe");
    RecepcionarSincrono = ler("RecepcionarSincrono");
    SubstituirNFSe = ler("SubstituirNFSe");
    AbrirSessao = ler("AbrirSessao");
    FecharSessao = ler("FecharSessao");
    TesteEnvio = ler("TesteEnvio");
    GerarToken = ler("GerarToken");
    EnviarEvento = ler("EnviarEvento");
    ConsultarEvento = ler("ConsultarEvento");
    ConsultarDFe = ler("ConsultarDFe");
    ConsultarParam = ler("ConsultarParam");
    ConsultarSeqRps = ler("ConsultarSeqRps");
}

void TConfigWebServices::LoadLinkUrlProducao(const IniFile& AINI, const QString& ASession) {
    Producao.LinkURL = AINI.ReadString(ASession, QStringLiteral("ProLinkURL"), {});
}

void TConfigWebServices::LoadLinkUrlHomologacao(const IniFile& AINI, const QString& ASession) {
    Homologacao.LinkURL = AINI.ReadString(ASession, QStringLiteral("HomLinkURL"), {});
}

// ---- provider --------------------------------------------------------------------------------

TNFSeXProvider::TNFSeXProvider(TNFSeX* AOwner) : FAOwner(AOwner) {
    // The later methods use FAOwner without testing it, so a null owner is refused here.
    if (!AOwner)
        throw ENFSeXException(QStringLiteral("Componente NFSeX não informado"));
}

TNFSeXProvider::~TNFSeXProvider() = default;

// Sets the defaults shared by the providers and then loads the addresses. Derived versions call
// this one first and override afterwards; in the opposite order their message elements, signing
// flags and version attributes would be reset by the assignments here.
void TNFSeXProvider::Configuracao() {
    const TGeralConfNFSe& geral = FAOwner->Configuracoes()->Geral;
    TConfigGeral& g = FConfigGeral;
    g.UseCertificateHTTP = true;
    g.UseAuthorizationHeader = false;
    g.NumMaxRpsGerar = 1;
    g.NumMaxRpsEnviar = 50;
    g.ModoEnvio = TmodoEnvio::meAutomatico;
    // This puts the flag back to false whatever the user chose. TNFSeX::SetProvider copies the
    // user's choice from Arquivos once configuration has finished.
    g.TabServicosExt = false;
    g.Identificador = QStringLiteral("Id");
    g.ConsultaSitLote = false;
    g.ConsultaLote = true;
    g.ConsultaNFSe = true;
    g.QuebradeLinha = QStringLiteral(";");
    g.CancPreencherMotivo = false;
    g.CancPreencherSerieNfse = false;
    g.CancPreencherCodVerificacao = false;
    g.DetalharServico = false;
    // Provedor has to be in place before CarregarURL runs at the end, because that method reads it
    // to decide whether the provider's section replaces the city's addresses.
    g.Provedor = geral.Provedor;
    g.Versao = geral.Versao;
    g.xMunicipio = geral.xMunicipio;
    // Code 1 means production and any other code falls to homologation; LerXml applies the same
    // rule to the reader.
    g.Ambiente = FAOwner->Configuracoes()->WebServices.AmbienteCodigo() == 1 ? TTipoAmbiente::taProducao
                                                                             : TTipoAmbiente::taHomologacao;
    g.CodIBGE = QString::number(geral.CodigoMunicipio());

    TConfigMsgDados& m = FConfigMsgDados;
    m = TConfigMsgDados{};
    // Leaves the first field of the element empty and fills the other two. A provider that needs a
    // namespace sets it later, as the ABRASF configuration does for XmlRps.
    const auto el = [](const char* inf, const char* doc) {
        return TDocElement{QString(), QString::fromLatin1(inf), QString::fromLatin1(doc)};
    };
    m.XmlRps = el("InfRps", "Rps");
    m.LoteRps = el("LoteRps", "EnviarLoteRpsEnvio");
    m.LoteRpsSincrono = el("LoteRps", "EnviarLoteRpsSincronoEnvio");
    m.ConsultarSituacao = el("", "ConsultarSituacaoLoteRpsEnvio");
    m.ConsultarLote = el("", "ConsultarLoteRpsEnvio");
    m.ConsultarNFSeRps = el("", "ConsultarNfseRpsEnvio");
    m.ConsultarNFSe = el("", "ConsultarNfseEnvio");
    m.ConsultarNFSePorFaixa = el("", "ConsultarNfseFaixaEnvio");
    m.ConsultarNFSeServicoPrestado = el("", "ConsultarNfseServicoPrestadoEnvio");
    m.ConsultarNFSeServicoTomado = el("", "ConsultarNfseServicoTomadoEnvio");
    m.CancelarNFSe = el("InfPedidoCancelamento", "Pedido");
    m.GerarNFSe = el("", "GerarNfseEnvio");
    m.SubstituirNFSe = el("SubstituicaoNfse", "SubstituirNfseEnvio");

    FConfigAssinar = TConfigAssinar{};
    FConfigAssinar.Assinaturas = geral.Assinaturas;

    FConfigSchemas.Schemas = QStringList(22, QStringLiteral("nfse.xsd"));
    FConfigSchemas.Validar = true;
    FConfigWebServices.AtribVerLote.clear();

    // Comes last because it depends on the provider chosen above. It also runs before the
    // overrides of a derived class, so what a derived Configuracao assigns prevails over a value
    // loaded from the table.
    CarregarURL();
}

// Merges two sections of the city table: first the one named by the city code, then the one named
// by the provider. It parses WebServices.Params as they stand and does not load them;
// TNFSeX::LerCidades fills them.
void TNFSeXProvider::CarregarURL() {
    const TConfiguracoesNFSe* conf = FAOwner->Configuracoes();
    const IniFile ini = IniFile::FromText(conf->WebServices.Params.join(QLatin1Char('\n')));
    const QString secao = QString::number(conf->Geral.CodigoMunicipio());
    TConfigWebServices& ws = FConfigWebServices;

    // Reads the settings other than service addresses. With soVazios false each key is assigned;
    // with true a key is read just where the field is still empty, so the city's value has
    // priority over the provider's.
    const auto lerOutros = [&](const QString& s, bool soVazios) {
        const auto ler = [&](QString& campo, const char* chave) {
            if (!soVazios || campo.isEmpty())
                campo = ini.ReadString(s, QLatin1String(chave), {});
        };
        ler(ws.Producao.LinkURL, "ProLinkURL");
        ler(ws.Homologacao.LinkURL, "HomLinkURL");
        ler(ws.Producao.XMLNameSpace, "ProXMLNameSpace");
        ler(ws.Homologacao.XMLNameSpace, "HomXMLNameSpace");
        ler(ws.Producao.NameSpace, "ProNameSpace");
        ler(ws.Homologacao.NameSpace, "HomNameSpace");
        ler(ws.Producao.SoapAction, "ProSoapAction");
        ler(ws.Homologacao.SoapAction, "HomSoapAction");
        // The parameter text is taken whole from one section: parameters from the provider's
        // section are used when the city's text is empty, and the two are not merged entry by
        // entry.
        if (!soVazios || FConfigGeral.Params.ParamsStr().isEmpty())
            FConfigGeral.LoadParams(ini, s);
    };

    ws.Producao.LoadUrl(ini, secao, QStringLiteral("Pro"));
    ws.Homologacao.LoadUrl(ini, secao, QStringLiteral("Hom"));
    lerOutros(secao, false);

    const QString provedor = conf->Geral.xProvedor;
    // Under the national layout the provider has been switched although the city's section may
    // still hold addresses for its municipal one. The flag makes the provider's section prevail in
    // that case.
    const bool nacional = FConfigGeral.Provedor == TnfseProvedor::proPadraoNacional;
    // Recepcionar decides for the whole block. If the city's section leaves it empty, all the
    // addresses of that environment come from the provider's section, including those the city did
    // define. A city with its own addresses must therefore define this one too, and production and
    // homologation are decided separately.
    if (ws.Producao.Recepcionar.isEmpty() || nacional)
        ws.Producao.LoadUrl(ini, provedor, QStringLiteral("Pro"));
    if (ws.Homologacao.Recepcionar.isEmpty() || nacional)
        ws.Homologacao.LoadUrl(ini, provedor, QStringLiteral("Hom"));
    lerOutros(provedor, true);
}

// Creates the basic reader; derived providers return their own. shared_from_this requires the
// provider to be held by a shared_ptr already, which GetProvider ensures by building it with
// make_shared.
std::unique_ptr<TNFSeRClass> TNFSeXProvider::CriarLeitorXml(TNFSe& ANFSe) {
    return std::make_unique<TNFSeRClass>(shared_from_this(), ANFSe);
}

// Chooses the reader, runs it and hands back its results. Despite its name, ATipo receives the
// reader's text, while the kind of document goes into aXmlTipo. Both are assigned whether the
// reader answers true or false, but stay untouched if it throws.
bool TNFSeXProvider::LerXml(const QString& aXML, const TXmlNode* aElemento, TNFSe& aNFSe, QString& ATipo,
                            TtpXML& aXmlTipo) {
    // A text that names the national namespace is parsed to see its root; a
    // municipal text (or one that does not parse) goes to the provider's
    // reader as it came.
    std::unique_ptr<TXmlDocument> nacional;
    // The working copy is what Parsear receives, so aXML stays as the caller gave it and can go
    // unaltered to a municipal reader.
    QString texto = aXML;
    const TXmlNode* elemento = aElemento;
    // When the caller supplies a node, that node alone decides between national and municipal, and
    // the text is not parsed here.
    bool padraoNacional = elemento && TipoNacional(*elemento) != TTipoNacional::tnNenhum;
    // A cheap text search avoids parsing documents that cannot be national. The name may also
    // occur deeper inside a municipal text, so the root is still checked after parsing.
    if (!elemento && aXML.contains(NamespaceNacional())) {
        auto documento = std::make_unique<TXmlDocument>();
        try {
            TNFSeRClass::Parsear(*documento, texto);
            if (documento->Root() && TipoNacional(*documento->Root()) != TTipoNacional::tnNenhum) {
                padraoNacional = true;
                elemento = documento->Root();
                // elemento points into this document, so ownership moves to the outer variable to
                // keep the tree alive until the reader has finished. Moving the unique_ptr does
                // not move the document itself, so the pointer stays valid.
                nacional = std::move(documento);
            }
        } catch (const EXmlException&) {
            // read below as the provider's reader reads it
        }
    }
    // The national reader bypasses CriarLeitorXml, so a note in the national layout is read the
    // same way whichever provider is selected.
    std::unique_ptr<TNFSeRClass> leitor =
        padraoNacional ? std::make_unique<TNFSeR_PadraoNacional>(shared_from_this(), aNFSe) : CriarLeitorXml(aNFSe);
    // The national reader gets the text as Parsear left it, matching the tree in elemento; the
    // municipal reader gets the caller's text.
    leitor->Arquivo = padraoNacional ? texto : aXML;
    leitor->Elemento = elemento;
    leitor->Ambiente = FAOwner->Configuracoes()->WebServices.AmbienteCodigo() == 1 ? TTipoAmbiente::taProducao
                                                                                   : TTipoAmbiente::taHomologacao;
    leitor->Provedor = FAOwner->Configuracoes()->Geral.Provedor;
    const bool r = leitor->LerXml();
    aXmlTipo = leitor->tpXML;
    ATipo = leitor->Arquivo;
    return r;
}

// Builds on the base defaults, replacing the sending mode, the XML element names and the versions
// with those of the ABRASF 2.00 layout.
void TNFSeProviderABRASFv2::Configuracao() {
    TNFSeXProvider::Configuracao();
    FConfigGeral.Layout = TLayout::loABRASF;
    FConfigGeral.ModoEnvio = TmodoEnvio::meLoteSincrono;
    FConfigGeral.ConsultaPorFaixa = true;
    FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal = false;
    // Must be set before DadosCabecalho, which inserts this namespace into the header text.
    FConfigMsgDados.XmlRps.xmlns = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");
    FConfigWebServices.VersaoDados = QStringLiteral("2.00");
    FConfigWebServices.VersaoAtrib = QStringLiteral("2.00");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    FConfigMsgDados.XmlRps.InfElemento = QStringLiteral("InfDeclaracaoPrestacaoServico");
    FConfigMsgDados.XmlRps.DocElemento = QStringLiteral("Rps");
    FConfigMsgDados.DadosCabecalho =
        QStringLiteral(R"(<cabecalho versao="2.00" xmlns="%1"><versaoDados>2.00</versaoDados></cabecalho>)")
            .arg(FConfigMsgDados.XmlRps.xmlns);
    FConfigMsgDados.GerarNSLoteRps = false;
}

std::unique_ptr<TNFSeRClass> TNFSeProviderABRASFv2::CriarLeitorXml(TNFSe& ANFSe) {
    return std::make_unique<TNFSeR_ABRASFv2>(shared_from_this(), ANFSe);
}

// Takes the ABRASF configuration and changes what differs: which messages are signed, and version
// 2.02 in place of 2.00.
void TNFSeProviderWebISS202::Configuracao() {
    TNFSeProviderABRASFv2::Configuracao();
    FConfigAssinar.Rps = true;
    FConfigAssinar.LoteRps = true;
    FConfigAssinar.CancelarNFSe = true;
    FConfigAssinar.RpsGerarNFSe = true;
    FConfigAssinar.RpsSubstituirNFSe = true;
    FConfigAssinar.SubstituirNFSe = true;
    FConfigWebServices.VersaoDados = QStringLiteral("2.02");
    FConfigWebServices.VersaoAtrib = QStringLiteral("2.02");
    // The inherited header has 2.00 already written into its text, so changing VersaoDados is not
    // enough and the header is built again. The namespace is the one the ABRASF step has just
    // stored.
    FConfigMsgDados.DadosCabecalho =
        QStringLiteral(R"(<cabecalho versao="2.02" xmlns="%1"><versaoDados>2.02</versaoDados></cabecalho>)")
            .arg(FConfigMsgDados.XmlRps.xmlns);
}

std::unique_ptr<TNFSeRClass> TNFSeProviderWebISS202::CriarLeitorXml(TNFSe& ANFSe) {
    return std::make_unique<TNFSeR_WebISS202>(shared_from_this(), ANFSe);
}

// Maps the configured provider and version to a class. The result is null for a provider not
// listed here, and also for WebISS with a version other than 1.00 or 2.02, so callers have to test
// it.
std::shared_ptr<INFSeXProvider> TNFSeXProviderManager::GetProvider(TNFSeX& ANFSeX) {
    const TGeralConfNFSe& g = ANFSeX.Configuracoes()->Geral;
    std::shared_ptr<TNFSeXProvider> p;
    switch (g.Provedor) {
    case TnfseProvedor::proWebISS:
        if (g.Versao == TVersaoNFSe::ve100)
            p = std::make_shared<TNFSeProviderWebISS>(&ANFSeX);
        else if (g.Versao == TVersaoNFSe::ve202)
            p = std::make_shared<TNFSeProviderWebISS202>(&ANFSeX);
        break;
    case TnfseProvedor::proPadraoNacional:
        p = std::make_shared<TNFSeProviderPadraoNacional>(&ANFSeX);
        break;
    default:
        break;
    }
    // Configuration runs after construction because a virtual call made inside a base constructor
    // would not reach the derived class's version. This also means a provider leaves here with its
    // addresses loaded.
    if (p)
        p->Configuracao();
    return p;
}

// ---- code tables -------------------------------------------------------------------------------

namespace {

// Pairs of text code and enum member. One table normally serves both directions, so changing a row
// changes what is read and what is written.
template <typename E, std::size_t N> using Tabela = std::array<TCodigoMembro<E>, N>;

// ok is set by the lookup and tells the caller whether the text was recognised; the returned
// member alone does not show that.
template <typename E, std::size_t N> E ler(bool& ok, const QString& s, const Tabela<E, N>& t) {
    return platform::StrToEnumerado<E>(ok, s, std::span<const TCodigoMembro<E>>(t));
}
template <typename E, std::size_t N> QString escrever(E e, const Tabela<E, N>& t) {
    return platform::EnumeradoToStr<E>(e, std::span<const TCodigoMembro<E>>(t));
}
// Uses the enum's ordinal as an index, so a description array must follow the declaration order of
// its enum. An ordinal outside the array gives an empty text. The literals hold accented letters,
// hence fromUtf8.
template <std::size_t N> QString descricao(int indice, const std::array<const char*, N>& t) {
    return indice >= 0 && indice < static_cast<int>(N) ? QString::fromUtf8(t[static_cast<std::size_t>(indice)])
                                                       : QString();
}

using SN = TnfseSimNao;
constexpr Tabela<SN, 2> kSimNao{{{"1", SN::snSim}, {"2", SN::snNao}}};
// Reading also accepts an empty text as snNao. The extra row is kept out of the writing table,
// where snNao has the single code "2".
constexpr Tabela<SN, 3> kSimNaoLeitura{{{"1", SN::snSim}, {"2", SN::snNao}, {"", SN::snNao}}};

using ST = TnfseSituacaoTributaria;
// stNenhum is written as an empty text, and an empty text is a valid code when reading.
constexpr Tabela<ST, 4> kSituacaoTributaria{
    {{"1", ST::stRetencao}, {"2", ST::stNormal}, {"3", ST::stSubstituicao}, {"", ST::stNenhum}}};

using RR = TnfseResponsavelRetencao;
// rtPrestador and rtNenhum share the empty code, so the written text does not show which of the
// two was held.
constexpr Tabela<RR, 4> kResponsavelRetencao{
    {{"1", RR::rtTomador}, {"", RR::rtPrestador}, {"2", RR::rtIntermediario}, {"", RR::rtNenhum}}};

using RE = TnfseRegimeEspecialTributacao;
constexpr Tabela<RE, 15> kRegime{{{"", RE::retNenhum},
                                  {"1", RE::retMicroempresaMunicipal},
                                  {"2", RE::retEstimativa},
                                  {"3", RE::retSociedadeProfissionais},
                                  {"4", RE::retCooperativa},
                                  {"5", RE::retMicroempresarioIndividual},
                                  {"6", RE::retMicroempresarioEmpresaPP},
                                  {"7", RE::retLucroReal},
                                  {"8", RE::retLucroPresumido},
                                  {"9", RE::retSimplesNacional},
                                  {"10", RE::retImune},
                                  {"11", RE::retEmpresaIndividualRELI},
                                  {"12", RE::retEmpresaPP},
                                  {"13", RE::retMicroEmpresario},
                                  {"14", RE::retOutros}}};

using EX = TnfseExigibilidadeISS;
constexpr Tabela<EX, 8> kExigibilidade{{{"1", EX::exiExigivel},
                                        {"2", EX::exiNaoIncidencia},
                                        {"3", EX::exiIsencao},
                                        {"4", EX::exiExportacao},
                                        {"5", EX::exiImunidade},
                                        {"6", EX::exiSuspensaDecisaoJudicial},
                                        {"7", EX::exiSuspensaProcessoAdministrativo},
                                        {"8", EX::exiISSFixo}}};

// Here the absence of a type has a code of its own, "0", unlike the tables above that use an empty
// text.
constexpr Tabela<TTipoRPS, 4> kTipoRPS{
    {{"1", TTipoRPS::trRPS}, {"2", TTipoRPS::trNFConjugada}, {"3", TTipoRPS::trCupom}, {"0", TTipoRPS::trNone}}};

using TP = TTipoPessoa;
constexpr Tabela<TP, 5> kTipoPessoa{{{"1", TP::tpPFNaoIdentificada},
                                     {"2", TP::tpPF},
                                     {"3", TP::tpPJdoMunicipio},
                                     {"4", TP::tpPJforaMunicipio},
                                     {"5", TP::tpPJforaPais}}};

using TS = TSituacaoTrib;
constexpr Tabela<TS, 5> kSituacaoTrib{{{"tp", TS::tsTributadaNoPrestador},
                                       {"tt", TS::tsTibutadaNoTomador},
                                       {"is", TS::tsIsenta},
                                       {"im", TS::tsImune},
                                       {"nt", TS::tsNaoTributada}}};

using TT = TTributacao;
constexpr Tabela<TT, 9> kTributacao{{{"C", TT::ttIsentaISS},
                                     {"E", TT::ttNaoIncidencianoMunic},
                                     {"F", TT::ttImune},
                                     {"K", TT::ttExigibilidadeSusp},
                                     {"N", TT::ttNaoTributavel},
                                     {"T", TT::ttTributavel},
                                     {"G", TT::ttTributavelFixo},
                                     {"H", TT::ttTributavelSN},
                                     {"M", TT::ttMEI}}};

using TD = TTipoDeducao;
constexpr Tabela<TD, 7> kTipoDeducao{{{"1", TD::tdNenhum},
                                      {"2", TD::tdMateriais},
                                      {"3", TD::tdPercentual},
                                      {"4", TD::tdValor},
                                      {"5", TD::tdPercMateriais},
                                      {"6", TD::tdVeiculacao},
                                      {"7", TD::tdIntermediacao}}};

using TR = TTipoTributacaoRPS;
constexpr Tabela<TR, 9> kTipoTributacaoRPS{{{"T", TR::ttTribnoMun},
                                            {"F", TR::ttTribforaMun},
                                            {"A", TR::ttTribnoMunIsento},
                                            {"B", TR::ttTribforaMunIsento},
                                            {"M", TR::ttTribnoMunImune},
                                            {"N", TR::ttTribforaMunImune},
                                            {"X", TR::ttTribnoMunSuspensa},
                                            {"V", TR::ttTribforaMunSuspensa},
                                            {"P", TR::ttExpServicos}}};

// Has three texts while the code table has four members; an ordinal past the third text gets an
// empty description.
constexpr std::array<const char*, 3> kSituacaoTributariaDesc{"1 - Sim", "2 - Nao", "3 - Substituicao"};
// The order follows the members, not the numbers printed in the texts, which is why 3 stands
// before 2. Sorting the texts by number would attach them to the wrong members.
constexpr std::array<const char*, 3> kResponsavelRetencaoDesc{"1 - Tomador", "3 - Prestador", "2 - Intermediário"};
constexpr std::array<const char*, 8> kExigibilidadeDesc{"1 - Exigível",
                                                        "2 - Não Incidência",
                                                        "3 - Isenção",
                                                        "4 - Exportação",
                                                        "5 - Imunidade",
                                                        "6 - Suspensa Decisao Judicial",
                                                        "7 - Suspensa Processo Administrativo",
                                                        "8 - ISS Fixo"};
// The empty first text belongs to ordinal 0, which keeps each later text at the index equal to its
// printed number: index 5 holds "5 - ...".
constexpr std::array<const char*, 15> kRegimeDesc{"",
                                                  "1 - Microempresa municipal",
                                                  "2 - Estimativa",
                                                  "3 - Sociedade de profissionais",
                                                  "4 - Cooperativa",
                                                  "5 - Microempresário Individual (MEI)",
                                                  "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)",
                                                  "7 - Lucro Real",
                                                  "8 - Lucro Presumido",
                                                  "9 - Simples Nacional",
                                                  "10 - Imune",
                                                  "11 - Empresa Individual de Resp. Limitada (EIRELI)",
                                                  "12 - Empresa de Pequeno Porte (EPP)",
                                                  "13 - Microempresário",
                                                  "14 - Outros/Sem Vinculo"};
// The letters are not alphabetical because the position has to match the ordinal; the sequence C,
// E, F, K, N, T, G, H, M is the same as in kTributacao.
constexpr std::array<const char*, 9> kTributacaoDesc{"C - Isenta de ISS",
                                                     "E - Não Incidência no Município",
                                                     "F - Imune",
                                                     "K - Exigibilidade Susp.Dec.J/Proc.A",
                                                     "N - Não Tributável",
                                                     "T - Tributável",
                                                     "G - Tributável Fixo",
                                                     "H - Tributável S.N.",
                                                     "M - Micro Empreendedor Individual(MEI)"};

template <typename E> int idx(E e) {
    return static_cast<int>(e);
}

// Ties a description directly to its member. These texts are found by comparing members instead of
// by position, so rows can be added or moved freely.
struct TDescricaoNatureza {
    TnfseNaturezaOperacao membro;
    const char* texto;
};
// The number shown is part of the text and cannot be derived from the member's name: no59 shows 7,
// no69 shows 8 and no114 shows 104.
constexpr TDescricaoNatureza kNaturezaDesc[] = {
    {TnfseNaturezaOperacao::no1, "1 - Tributação no município"},
    {TnfseNaturezaOperacao::no2, "2 - Tributação fora do município"},
    {TnfseNaturezaOperacao::no3, "3 - Isenção"},
    {TnfseNaturezaOperacao::no4, "4 - Imune"},
    {TnfseNaturezaOperacao::no5, "5 - Exigibilidade susp. por decisão judicial"},
    {TnfseNaturezaOperacao::no6, "6 - Exigibilidade susp. por proced. adm."},
    {TnfseNaturezaOperacao::no51, "5.1 - Tributacao No Municipio com retenção de ISS"},
    {TnfseNaturezaOperacao::no52, "9 - Tributacao No Municipio Sem Retenção de ISS"},
    {TnfseNaturezaOperacao::no58, "5.8 - Não tributável"},
    {TnfseNaturezaOperacao::no59, "7 - Simples Nacional (Dentro Estado)"},
    {TnfseNaturezaOperacao::no61, "6.1 - Tributacao No Municipio Com Retenção de ISS"},
    {TnfseNaturezaOperacao::no62, "6.2 - Tributacao No Municipio Sem Retenção de ISS"},
    {TnfseNaturezaOperacao::no63, "6.3 - Tributação fora do municipio com retenção de ISS"},
    {TnfseNaturezaOperacao::no64, "6.4 - Tributacao fora do municipio sem retenção de ISS"},
    {TnfseNaturezaOperacao::no68, "6.8 - Não tributável"},
    {TnfseNaturezaOperacao::no69, "8 - Simples Nacional (Fora Estado)"},
    {TnfseNaturezaOperacao::no78, "7.8 - Não tributável"},
    {TnfseNaturezaOperacao::no79, "7.9 - Imposto recolhido pelo regime único de arrecadação"},
    {TnfseNaturezaOperacao::no101, "101 - ISS devido no município"},
    {TnfseNaturezaOperacao::no103, "103 - ISENTO"},
    {TnfseNaturezaOperacao::no106, "106 - ISS FIXO"},
    {TnfseNaturezaOperacao::no107, "107 - ISS devido para o Municipio (Simples Nacional)"},
    {TnfseNaturezaOperacao::no108, "108 - ISS devido para outro Muinicipio (Simples Nacional)"},
    {TnfseNaturezaOperacao::no110, "110 - ISS retido pelo tomador devido para outros municipios (Simples Nacional)"},
    {TnfseNaturezaOperacao::no111, "111 - ISS RECOLHIDO NO PROJETO"},
    {TnfseNaturezaOperacao::no112, "112 - ISS NÃO TRIBUTÁVEL"},
    {TnfseNaturezaOperacao::no113, "113 - Nota Eletronica Avulsa"},
    {TnfseNaturezaOperacao::no114, "104 - ISS devido para origem prestado outro Município"},
    {TnfseNaturezaOperacao::no115, "115 - ISS devido para municipio, prestado em outro municipio"},
    {TnfseNaturezaOperacao::no121, "121 - ISS Fixo (Sociedade de Profissionais)"},
    {TnfseNaturezaOperacao::no201, "201 - ISS retido pelo tomador ou intermediário do serviço"},
    {TnfseNaturezaOperacao::no301, "301 - Operação imune, isenta ou não tributada"},
    {TnfseNaturezaOperacao::no501, "501 - ISS devido no município (Simples Nacional)"},
    {TnfseNaturezaOperacao::no511, "511 - Prestação de serviço no município - iss mensal sem retenção na fonte"},
    {TnfseNaturezaOperacao::no512, "512 - Prestação de serviço no município - iss mensal com retenção na fonte"},
    {TnfseNaturezaOperacao::no515, "515 - Prestação de serviço iss distribuido por rateio com retenção na fonte"},
    {TnfseNaturezaOperacao::no521, "521 - Construção civil - no município - iss mensal sem retenção na fonte"},
    {TnfseNaturezaOperacao::no522, "522 - Construção civil - no município - iss mensal com retenção na fonte"},
    {TnfseNaturezaOperacao::no539, "539 - Prestacao de serviço - recolhimento antecipado"},
    {TnfseNaturezaOperacao::no541, "541 - MEI (Simples Nacional)"},
    {TnfseNaturezaOperacao::no549, "549 - Prestacao de serviço - isento ou imune - nao tributavel"},
    {TnfseNaturezaOperacao::no601, "601 - ISS retido pelo tomador ou intermediário do serviço (Simples Nacional)"},
    {TnfseNaturezaOperacao::no611, "611 - Prestação de serviço em outro município - iss mensal sem retenção na fonte"},
    {TnfseNaturezaOperacao::no612, "612 - Prestação de serviço em outro município - iss mensal com retenção na fonte"},
    {TnfseNaturezaOperacao::no613,
     "613 - Prestação de serviço em outro município - iss mensal devido no local da prestaçâo"},
    {TnfseNaturezaOperacao::no615,
     "615 - Prestação de serviço em outro município - devido em outro município - semretenção na fonte"},
    {TnfseNaturezaOperacao::no621, "621 - Construção civil - outro município - iss mensal sem retenção na fonte"},
    {TnfseNaturezaOperacao::no622, "622 - Construção civil - em outro município - iss mensal com retenção na fonte"},
    {TnfseNaturezaOperacao::no701, "701 - Operação imune, isenta ou não tributada (Simples Nacional)"},
    {TnfseNaturezaOperacao::no711, "711 - Prestação de serviço para o exterior - iss mensal sem retenção na fonte"},
    {TnfseNaturezaOperacao::no712, "712 - Prestação de serviço para o exterior - iss mensal com retenção na fonte"},
    {TnfseNaturezaOperacao::no901, "901 - ISS retido ou sujeito à substituição tributária devido no município"},
    {TnfseNaturezaOperacao::no902, "902 - ISS retido ou sujeito à substituição tributária devido para outro município"},
    {TnfseNaturezaOperacao::no911, "911 - Prestação de serviço não enquadrada nas situações anteriores - sem retenção"},
    {TnfseNaturezaOperacao::no912, "912 - Prestação de serviço não enquadrada nas situações anteriores - com retenção"},
    {TnfseNaturezaOperacao::no921, "921 - ISS a ser recolhido pelo prestador do serviço"},
    {TnfseNaturezaOperacao::no931, "931 - Serviço imune, isento ou não tributado"},
    {TnfseNaturezaOperacao::no951,
     "951 - ISS retido ou sujeito à substituição tributária no município (prestador optante pelo Simples Nacional)"},
    {TnfseNaturezaOperacao::no952, "952 - ISS retido ou sujeito à substituição tributária, devido para outro município "
                                   "(prestador optante pelo Simples"},
    {TnfseNaturezaOperacao::no971,
     "971 - ISS a ser recolhido pelo prestador do serviço (prestador optante pelo Simples Nacional)"},
    {TnfseNaturezaOperacao::no981,
     "981 - Serviço imune, isento ou não tributado (prestador optante pelo Simples Nacional)"},
    {TnfseNaturezaOperacao::no991, "991 - Nota Fiscal de Serviços Avulsa (ISS pago antecipadamente pelo prestador)"},
};

} // namespace

QString TNFSeXProvider::SimNaoToStr(TnfseSimNao t) const {
    return escrever(t, kSimNao);
}
// Uses the wider reading table, so a missing answer in the XML counts as No instead of as an
// unknown code.
TnfseSimNao TNFSeXProvider::StrToSimNao(bool& ok, const QString& s) const {
    return ler(ok, s, kSimNaoLeitura);
}
// Any value other than snSim is described as "Não".
QString TNFSeXProvider::SimNaoDescricao(TnfseSimNao t) const {
    return t == TnfseSimNao::snSim ? QStringLiteral("Sim") : QStringLiteral("Não");
}
QString TNFSeXProvider::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) const {
    return escrever(t, kRegime);
}
TnfseRegimeEspecialTributacao TNFSeXProvider::StrToRegimeEspecialTributacao(bool& ok, const QString& s) const {
    return ler(ok, s, kRegime);
}
QString TNFSeXProvider::RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) const {
    return descricao(idx(t), kRegimeDesc);
}
QString TNFSeXProvider::SituacaoTributariaToStr(TnfseSituacaoTributaria t) const {
    return escrever(t, kSituacaoTributaria);
}
TnfseSituacaoTributaria TNFSeXProvider::StrToSituacaoTributaria(bool& ok, const QString& s) const {
    return ler(ok, s, kSituacaoTributaria);
}
QString TNFSeXProvider::SituacaoTributariaDescricao(TnfseSituacaoTributaria t) const {
    return descricao(idx(t), kSituacaoTributariaDesc);
}
QString TNFSeXProvider::ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) const {
    return escrever(t, kResponsavelRetencao);
}
TnfseResponsavelRetencao TNFSeXProvider::StrToResponsavelRetencao(bool& ok, const QString& s) const {
    return ler(ok, s, kResponsavelRetencao);
}
QString TNFSeXProvider::ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) const {
    return descricao(idx(t), kResponsavelRetencaoDesc);
}
// Goes through the table until the member matches. A member without a row gives an empty text, not
// an error.
QString TNFSeXProvider::NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) const {
    for (const TDescricaoNatureza& d : kNaturezaDesc)
        if (d.membro == t)
            return QString::fromUtf8(d.texto);
    return {};
}
QString TNFSeXProvider::TipoPessoaToStr(TTipoPessoa t) const {
    return escrever(t, kTipoPessoa);
}
TTipoPessoa TNFSeXProvider::StrToTipoPessoa(bool& ok, const QString& s) const {
    return ler(ok, s, kTipoPessoa);
}
QString TNFSeXProvider::ExigibilidadeISSToStr(TnfseExigibilidadeISS t) const {
    return escrever(t, kExigibilidade);
}
TnfseExigibilidadeISS TNFSeXProvider::StrToExigibilidadeISS(bool& ok, const QString& s) const {
    return ler(ok, s, kExigibilidade);
}
QString TNFSeXProvider::ExigibilidadeISSDescricao(TnfseExigibilidadeISS t) const {
    return descricao(idx(t), kExigibilidadeDesc);
}
QString TNFSeXProvider::TipoRPSToStr(TTipoRPS t) const {
    return escrever(t, kTipoRPS);
}
TTipoRPS TNFSeXProvider::StrToTipoRPS(bool& ok, const QString& s) const {
    return ler(ok, s, kTipoRPS);
}
QString TNFSeXProvider::SituacaoTribToStr(TSituacaoTrib t) const {
    return escrever(t, kSituacaoTrib);
}
TSituacaoTrib TNFSeXProvider::StrToSituacaoTrib(bool& ok, const QString& s) const {
    return ler(ok, s, kSituacaoTrib);
}
QString TNFSeXProvider::TributacaoToStr(TTributacao t) const {
    return escrever(t, kTributacao);
}
TTributacao TNFSeXProvider::StrToTributacao(bool& ok, const QString& s) const {
    return ler(ok, s, kTributacao);
}
QString TNFSeXProvider::TributacaoDescricao(TTributacao t) const {
    return descricao(idx(t), kTributacaoDesc);
}
QString TNFSeXProvider::TipoDeducaoToStr(TTipoDeducao t) const {
    return escrever(t, kTipoDeducao);
}
TTipoDeducao TNFSeXProvider::StrToTipoDeducao(bool& ok, const QString& s) const {
    return ler(ok, s, kTipoDeducao);
}
QString TNFSeXProvider::TipoTributacaoRPSToStr(TTipoTributacaoRPS t) const {
    return escrever(t, kTipoTributacaoRPS);
}
TTipoTributacaoRPS TNFSeXProvider::StrToTipoTributacaoRPS(bool& ok, const QString& s) const {
    return ler(ok, s, kTipoTributacaoRPS);
}

// ---- configuration -----------------------------------------------------------------------------

TConfiguracoesNFSe::TConfiguracoesNFSe(TNFSeX* AOwner) : Geral(this), Arquivos(this), FOwner(AOwner) {
    // LerCidades uses this name twice: with ".ini" added for a file in the program's folder, and
    // without it for the embedded resource.
    WebServices.ResourceName = QStringLiteral("NFSeXServicos");
}

// Geral goes first and, for a non-zero city code, rebuilds this component's provider. Arquivos
// comes last and hands its service-table flag to the provider that exists by then.
void TConfiguracoesNFSe::Assign(const TConfiguracoesNFSe& De) {
    Geral.Assign(De.Geral);
    WebServices = De.WebServices;
    Certificados = De.Certificados;
    Arquivos.Assign(De.Arquivos);
}

void TGeralConfNFSe::Assign(const TGeralConfNFSe& De) {
    SSLLib = De.SSLLib;
    SSLCryptLib = De.SSLCryptLib;
    SSLHttpLib = De.SSLHttpLib;
    SSLXmlSignLib = De.SSLXmlSignLib;
    FormaEmissao = De.FormaEmissao;
    Salvar = De.Salvar;
    ExibirErroSchema = De.ExibirErroSchema;
    RetirarAcentos = De.RetirarAcentos;
    FormatoAlerta = De.FormatoAlerta;
    Versao = De.Versao;
    xProvedor = De.xProvedor;
    xMunicipio = De.xMunicipio;
    xUF = De.xUF;
    // Goes through the setter, so a non-zero code repeats the table lookup and replaces the
    // Versao, xProvedor, xMunicipio and xUF copied above. Layout and Provedor are copied after it,
    // so the source's values prevail for those two. The lookup can throw, which leaves the
    // remaining fields uncopied.
    SetCodigoMunicipio(De.FCodigoMunicipio);
    CNPJPrefeitura = De.CNPJPrefeitura;
    ConsultaLoteAposEnvio = De.ConsultaLoteAposEnvio;
    ConsultaAposCancelar = De.ConsultaAposCancelar;
    MontarPathSchema = De.MontarPathSchema;
    Layout = De.Layout;
    LayoutNFSe = De.LayoutNFSe;
    Assinaturas = De.Assinaturas;
    Provedor = De.Provedor;
    Emitente = De.Emitente;
}

// Stores the code before the lookup, which reads it from the field; if the lookup throws, the new
// code stays set. Zero means no city and leaves the other settings and the provider as they were.
void TGeralConfNFSe::SetCodigoMunicipio(int AValue) {
    FCodigoMunicipio = AValue;
    if (AValue != 0)
        LerParamsMunicipio();
}

// Derives the city's settings from the table and builds the matching provider. Without an owning
// component there is no table to consult, so the configuration keeps its values.
void TGeralConfNFSe::LerParamsMunicipio() {
    TNFSeX* componente = FOwner ? FOwner->Owner() : nullptr;
    if (!componente)
        return;
    // Has to come before the parse below, because it is what fills WebServices.Params on first
    // use.
    componente->LerCidades();
    PIniParams = platform::IniFile::FromText(FOwner->WebServices.Params.join(QLatin1Char('\n')));
    const QString codigo = QString::number(FCodigoMunicipio);
    xMunicipio = PIniParams.ReadString(codigo, QStringLiteral("Nome"), {});
    xUF = PIniParams.ReadString(codigo, QStringLiteral("UF"), {});
    xProvedor = PIniParams.ReadString(codigo, QStringLiteral("Provedor"), {});
    bool ok = false;
    // A city section without a version is treated as 1.00.
    Versao = StrToVersaoNFSe(ok, PIniParams.ReadString(codigo, QStringLiteral("Versao"), QStringLiteral("1.00")));

    // Separates a city that is in the table without a provider from a code that is not there at
    // all. The second case has no name either, passes this test and ends in the "não Encontrado"
    // message below.
    if (!xMunicipio.isEmpty() && xProvedor.isEmpty() && LayoutNFSe == TLayoutNFSe::lnfsProvedor)
        throw ENFSeXException(
            QStringLiteral("CodIBGE/Município: [%1/%2] não está associado a nenhum Provedor.").arg(codigo, xMunicipio));
    Provedor = StrToProvedor(xProvedor);
    // The national layout overrides whatever the city's section says. Because it sets a provider
    // itself, even a code missing from the table passes the check that follows.
    if (LayoutNFSe == TLayoutNFSe::lnfsPadraoNacionalv1) {
        xProvedor = QStringLiteral("PadraoNacional");
        Versao = TVersaoNFSe::ve100;
        Provedor = TnfseProvedor::proPadraoNacional;
    }
    if (Provedor == TnfseProvedor::proNenhum)
        throw ENFSeXException(QStringLiteral("Código do Município [%1] não Encontrado.").arg(codigo));
    // Placed after the assignments above because building the provider reads Provedor, Versao,
    // xProvedor and xMunicipio from this object.
    componente->SetProvider();
    // The provider determines the layout, so it is copied back here. If no class supports the
    // version, there is no provider and Layout keeps its former value.
    if (componente->Provider())
        Layout = componente->Provider()->ConfigGeral()->Layout;
}

// The flag lives in two places: this field and the configuration of the active provider. Writing
// both makes a change take effect at once; SetProvider does the same for a provider built later.
void TArquivosConfNFSe::SetTabServicosExt(bool AValue) {
    FTabServicosExt = AValue;
    TNFSeX* componente = FOwner ? FOwner->Owner() : nullptr;
    if (componente && componente->Provider())
        componente->Provider()->ConfigGeral()->TabServicosExt = AValue;
}

void TArquivosConfNFSe::Assign(const TArquivosConfNFSe& De) {
    IniServicos = De.IniServicos;
    EmissaoPathNFSe = De.EmissaoPathNFSe;
    PathGer = De.PathGer;
    PathRPS = De.PathRPS;
    PathNFSe = De.PathNFSe;
    PathCan = De.PathCan;
    NomeLongoNFSe = De.NomeLongoNFSe;
    Salvar = De.Salvar;
    SepararPorMes = De.SepararPorMes;
    AdicionarLiteral = De.AdicionarLiteral;
    SepararPorDia = De.SepararPorDia;
    SepararPorCNPJ = De.SepararPorCNPJ;
    PathSchemas = De.PathSchemas;
    PathSalvar = De.PathSalvar;
    // Uses the setter instead of a plain copy so that the active provider also receives the flag.
    SetTabServicosExt(De.FTabServicosExt);
}

// ---- component ---------------------------------------------------------------------------------

TNFSeX::TNFSeX() : FConfiguracoes(this), FNotasFiscais(std::make_unique<TNotasFiscais>(this)) {}

// The notes are released first, while the provider and configuration they reach through the
// component still exist.
TNFSeX::~TNFSeX() {
    FNotasFiscais.reset();
    FProvider.reset();
}

// Loads the city table once per component. Lines already present in Params take precedence;
// otherwise the sources are the configured file, a file in the program's folder and finally the
// embedded resource.
void TNFSeX::LerCidades() {
    if (FCidadesLidas)
        return;
    TWebServicesConfNFSe& ws = FConfiguracoes.WebServices;
    if (ws.Params.isEmpty()) {
        QString arquivo = FConfiguracoes.Arquivos.IniServicos;
        if (arquivo.isEmpty())
            arquivo = platform::ProgramPath(ws.ResourceName + QStringLiteral(".ini"));
        QByteArray bytes;
        if (!platform::Trim(arquivo).isEmpty() && QFileInfo::exists(arquivo)) {
            QFile f(arquivo);
            if (f.open(QIODevice::ReadOnly))
                bytes = f.readAll();
        }
        // Reached when the file does not exist, cannot be opened or is empty, so an unusable file
        // falls back to the built-in table without an error. A missing resource does throw, as no
        // source is left.
        if (bytes.isEmpty()) {
            QFile recurso(QStringLiteral(":/nfse/") + ws.ResourceName);
            if (!recurso.open(QIODevice::ReadOnly))
                throw platform::EFileError(QStringLiteral("Recurso \"%1\" não encontrado").arg(ws.ResourceName));
            bytes = recurso.readAll();
        }
        // Counts real loads from a file or resource; lines supplied beforehand in Params do not
        // count.
        ++FLeiturasTabela;
        QStringList linhas = platform::fromWin1252(bytes).split(QLatin1Char('\n'));
        // Splitting on the line feed leaves a carriage return on lines with Windows endings, which
        // would otherwise become part of the values.
        for (QString& l : linhas)
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
        // A final line break produces one empty element after the split; one such element is
        // dropped and other blank lines stay.
        if (!linhas.isEmpty() && linhas.last().isEmpty())
            linhas.removeLast();
        ws.Params = linhas;
    }
    FIniCidades = platform::IniFile::FromText(ws.Params.join(QLatin1Char('\n')));
    // Set last, so a load that throws is tried again on the next call.
    FCidadesLidas = true;
}

// Selects a provider directly, without a city lookup. With proNenhum the two fields change but no
// provider is built.
void TNFSeX::SetProvedor(TnfseProvedor aProvedor, TVersaoNFSe aVersao) {
    FConfiguracoes.Geral.Provedor = aProvedor;
    FConfiguracoes.Geral.Versao = aVersao;
    if (aProvedor != TnfseProvedor::proNenhum)
        SetProvider();
}

// Replaces the provider with one built from the current configuration. It has to be called again
// after Provedor or Versao changes, because an existing provider keeps what it read when it was
// configured.
void TNFSeX::SetProvider() {
    // Gives up the old provider before building the new one, so if building throws the component
    // has none. Code that still holds a shared pointer, such as a read in progress, keeps the old
    // object alive.
    FProvider.reset();
    FProvider = TNFSeXProviderManager::GetProvider(*this);
    // Configuracao has just set this flag to false, so the user's choice is put back here. The
    // test covers combinations for which GetProvider returns null.
    if (FProvider)
        FProvider->ConfigGeral()->TabServicosExt = FConfiguracoes.Arquivos.TabServicosExt();
}

namespace {
// The IBGE code of a state given by its abbreviation (or already as digits):
// the first two digits of its municipalities' codes; 0 when unknown.
int CodigoUF(const QString& uf) {
    // A numeric text is returned as it is, without checking that such a state exists.
    bool ok = false;
    const int n = uf.toInt(&ok);
    if (ok)
        return n;
    const QHash<int, platform::TMunicipioIBGE>& lista = platform::MunicipiosIBGE();
    // The hash has no fixed order, but any city of the state will do since they share the same
    // prefix: 3550308 / 100000 gives 35 for "SP".
    for (auto it = lista.cbegin(); it != lista.cend(); ++it)
        if (it.value().UF.compare(uf, Qt::CaseInsensitive) == 0)
            return it.key() / 100000;
    return 0;
}
} // namespace

// Builds the text that identifies a note, used for example to name notes loaded from a string.
QString TNFSeX::GetNumID(const TNFSe* ANFSe) {
    if (!ANFSe)
        throw ENFSeXException(QStringLiteral("Não foi informado o objeto TNFSe para gerar a chave!"));
    // A note without its own number is identified by its RPS. Number and series are taken from the
    // same source, so they are not mixed.
    const bool temNumero = !ANFSe->Numero.isEmpty();
    const QString numero = temNumero ? ANFSe->Numero : ANFSe->IdentificacaoRps.Numero;
    const QString serie = temNumero ? ANFSe->SeriePrestacao : ANFSe->IdentificacaoRps.Serie;
    // The long form is built from state, issue date, provider's tax id and number, and a number
    // that is not numeric enters it as 0. The short form just joins the texts: number "12" and
    // series "A" give "12A".
    if (FConfiguracoes.Arquivos.NomeLongoNFSe) {
        bool ok = false;
        const qint64 n = numero.toLongLong(&ok);
        return GerarNomeNFSe(CodigoUF(FConfiguracoes.WebServices.UF), ANFSe->DataEmissao,
                             platform::CNPJAlfanumerico(ANFSe->Prestador.IdentificacaoPrestador.CpfCnpj), ok ? n : 0,
                             56);
    }
    return numero + serie;
}

// ---- documents ---------------------------------------------------------------------------------

TNotaFiscal::TNotaFiscal(TNFSeX* AOwner) : FComponente(AOwner) {
    if (!AOwner)
        throw ENFSeXException(QStringLiteral("AOwner deve ser do tipo TNFSeX"));
}

// Reads first and stores afterwards, so a read that throws leaves FXmlNfse unchanged. The
// assignment then replaces any normalised text that lerXML stored there with exactly what the
// caller passed.
void TNotaFiscal::SetXmlNfse(const QString& AValue) {
    LerXML(AValue);
    FXmlNfse = AValue;
}

bool TNotaFiscal::LerXML(const QString& AXML) {
    return lerXML(AXML, nullptr);
}

bool TNotaFiscal::LerXML(const QString& AXML, const TXmlNode& AElemento) {
    return lerXML(AXML, &AElemento);
}

// Common path for both public versions; a null AElemento means the reader has just the text. The
// provider fills this note's NFSe object in place.
bool TNotaFiscal::lerXML(const QString& AXML, const TXmlNode* AElemento) {
    // The local shared pointer keeps the provider alive during the read, even if the component
    // switches provider meanwhile.
    const std::shared_ptr<INFSeXProvider> provedor = FComponente->Provider();
    if (!provedor)
        throw ENFSeException(QStringLiteral("Nenhum provedor selecionado"));
    QString normalizado;
    TtpXML tipo{};
    const bool r = provedor->LerXml(AXML, AElemento, NFSe, normalizado, tipo);
    // The kind reported by the reader decides which field receives the text. Anything that is
    // neither a note nor a mirror is kept as RPS, and the text is stored even when the reader
    // answers false.
    if (tipo == TtpXML::txmlNFSe)
        FXmlNfse = normalizado;
    else if (tipo == TtpXML::txmlEspelho)
        XmlEspelho = normalizado;
    else
        XmlRps = normalizado;
    return r;
}

TNotasFiscais::TNotasFiscais(TNFSeX* AOwner)
    : FComponente(AOwner), FConfiguracoes(AOwner ? AOwner->Configuracoes() : nullptr) {
    if (!AOwner)
        throw ENFSeXException(QStringLiteral("AOwner deve ser do tipo TNFSeX"));
}

// The list owns the new note and the caller gets a plain pointer, valid while the note remains in
// the list.
TNotaFiscal* TNotasFiscais::New() {
    // Procurar skips sorting when FOrdem says the list is already in order, so a change to the
    // list has to be announced. The methods that add, replace or clear notes call this first, and
    // a new one must do the same.
    Alterada();
    return FItems.Add(std::make_unique<TNotaFiscal>(FComponente));
}

// Takes ownership of the note and returns its position, which is the last one. A later search may
// sort the list and make that index refer to another note.
int TNotasFiscais::Add(std::unique_ptr<TNotaFiscal> ANota) {
    Alterada();
    FItems.Add(std::move(ANota));
    return FItems.Count() - 1;
}

void TNotasFiscais::Insert(int Index, std::unique_ptr<TNotaFiscal> ANota) {
    Alterada();
    FItems.Insert(Index, std::move(ANota));
}

void TNotasFiscais::SetItems(int Index, std::unique_ptr<TNotaFiscal> ANota) {
    Alterada();
    FItems.SetItem(Index, std::move(ANota));
}

void TNotasFiscais::Clear() {
    Alterada();
    FItems.Clear();
}

// Adds a note and reads the text into it. The result reports whether the list has notes, not what
// the reader answered. If the read throws, the note just added stays in the list.
bool TNotasFiscais::LoadFromString(const QString& AXMLString, bool AGerarNFSe) {
    Q_UNUSED(AGerarNFSe) // this system never rebuilds the XML
    New()->LerXML(AXMLString);
    return FItems.Count() > 0;
}

// For callers that have already parsed the document: the reader works on the node, and the text
// goes along with it.
bool TNotasFiscais::LoadFromNode(const QString& AXMLString, const TXmlNode& ANode) {
    New()->LerXML(AXMLString, ANode);
    return FItems.Count() > 0;
}

bool TNotasFiscais::LoadFromFile(const QString& CaminhoArquivo, bool AGerarNFSe) {
    QFile f(CaminhoArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::EFileError(
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(CaminhoArquivo, f.errorString()));
    const QByteArray bytes = f.readAll();
    // Marks where the new notes begin, so that the file name is given just to them and notes
    // loaded earlier keep theirs.
    const int antes = FItems.Count();
    const bool r = LoadFromString(platform::fromWin1252(bytes), AGerarNFSe);
    if (r) {
        for (int i = antes; i < FItems.Count(); ++i) {
            // The name decides which field is filled: "x-rps.xml" goes to NomeArqRps and
            // "x-nfse.xml" to NomeArq. The test looks at the whole path and is case-sensitive.
            if (CaminhoArquivo.contains(QLatin1String("-rps.xml")))
                FItems.Items(i)->NomeArqRps = CaminhoArquivo;
            else
                FItems.Items(i)->NomeArq = CaminhoArquivo;
        }
    }
    return r;
}

bool TNotasFiscais::LoadFromStream(QIODevice& AStream, bool AGerarNFSe) {
    // Reads from the beginning wherever the caller left the position.
    AStream.seek(0);
    return LoadFromString(platform::fromWin1252(AStream.readAll()), AGerarNFSe);
}

// Names of the elements that can enclose one note, compared with case, so "Nota" and "NOTA" are
// separate entries. The order matters: LoadFromLoteNfse takes the first listed name it finds, so
// the outer CompNfse has to stand before the Nfse it can contain.
const QStringList& ElementosDeNota() {
    static const QStringList nomes = {QStringLiteral("CompNfse"),     QStringLiteral("ComplNfse"),
                                      QStringLiteral("NFS-e"),        QStringLiteral("Nfse"),
                                      QStringLiteral("nfse"),         QStringLiteral("Nota"),
                                      QStringLiteral("NFe"),          QStringLiteral("tbnfd"),
                                      QStringLiteral("nfs"),          QStringLiteral("nfeRpsNotaFiscal"),
                                      QStringLiteral("notasFiscais"), QStringLiteral("notaFiscal"),
                                      QStringLiteral("NOTA"),         QStringLiteral("NOTA_FISCAL")};
    return nomes;
}

// Loads several notes from one text by cutting it after each closing tag. The argument may be a
// file path or the XML itself; whatever does not name an existing file is treated as XML.
bool TNotasFiscais::LoadFromLoteNfse(const QString& CaminhoArquivo) {
    const bool ehArquivo = QFileInfo(CaminhoArquivo).isFile();
    QByteArray bytes;
    if (ehArquivo) {
        QFile f(CaminhoArquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw platform::EFileError(
                QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(CaminhoArquivo, f.errorString()));
        bytes = f.readAll();
    } else {
        // Converts the given text to bytes so that both sources go through the same Windows-1252
        // decoding below.
        bytes = platform::toWin1252(CaminhoArquivo);
    }
    QString texto = platform::fromWin1252(bytes);
    // The search below looks for opening tags without attributes. Removing these two declarations
    // lets a tag that carries nothing else match, such as a CompNfse with just the xsi
    // declaration.
    texto.remove(QStringLiteral(R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")"));
    texto.remove(QStringLiteral(R"( xmlns:xsd="http://www.w3.org/2001/XMLSchema")"));

    const QStringList& kTags = ElementosDeNota();
    // Drops whatever precedes the first note, such as a list wrapper. The first name in the list
    // that occurs wins, even if another name appears earlier in the text; if none occurs, the text
    // stays whole.
    for (const QString& t : kTags) {
        const qsizetype p = texto.indexOf(QStringLiteral("<%1>").arg(t));
        if (p >= 0) {
            texto = texto.mid(p);
            break;
        }
    }
    // Finds where the next note ends and puts the position after its closing tag in fim. For
    // "<CompNfse>a</CompNfse>" the closing tag starts at 11 and has 11 characters, so fim is 22
    // and left(22) takes the whole note.
    const auto fechamento = [&](const QString& s, qsizetype& fim) {
        for (const QString& t : kTags) {
            const QString tag = QStringLiteral("</%1>").arg(t);
            const qsizetype p = s.indexOf(tag);
            if (p >= 0) {
                fim = p + tag.size();
                return true;
            }
        }
        return false;
    };
    const int antes = FItems.Count();
    bool r = false;
    qsizetype fim = 0;
    // Each pass removes at least one closing tag, so the loop ends. Text left after the last one,
    // such as the end of a wrapper, is ignored. Without any closing tag nothing is added and the
    // result is false.
    while (fechamento(texto, fim)) {
        r = LoadFromString(texto.left(fim), false);
        texto = platform::Trim(texto.mid(fim));
    }
    if (r) {
        for (int i = antes; i < FItems.Count(); ++i) {
            TNotaFiscal* n = FItems.Items(i);
            if (CaminhoArquivo.contains(QLatin1String("-rps.xml")))
                n->NomeArqRps = CaminhoArquivo;
            else if (ehArquivo)
                n->NomeArq = CaminhoArquivo;
            else
                n->NomeArq = FComponente->GetNumID(&n->NFSe) + QStringLiteral("-nfse.xml");
        }
    }
    return r;
}

namespace {
// An empty, non-numeric or too large text becomes 0, so such notes share one search key.
qint64 numero64(const QString& s) {
    bool ok = false;
    const qint64 n = s.toLongLong(&ok);
    return ok ? n : 0;
}
int numero32(const QString& s) {
    bool ok = false;
    const int n = s.toInt(&ok);
    return ok ? n : 0;
}
} // namespace

// Binary search shared by the two finders. The type of procurado is taken from what chave returns,
// so key and searched value are compared in the same integer type; the nullptr call inside
// decltype is not executed.
template <typename Chave>
TNotaFiscal* TNotasFiscais::Procurar(Ordem ordem, Chave chave, decltype(chave(nullptr)) procurado) {
    if (FItems.Count() == 0)
        return nullptr;
    // Sorts when the list is not already in this key's order, so repeated searches by the same key
    // cost one sort. The sort rearranges the list itself, so indexes taken before a search may no
    // longer fit. It also requires that a listed note's number does not change between searches.
    if (FOrdem != ordem) {
        FItems.Sort([&](const TNotaFiscal& a, const TNotaFiscal& b) { return chave(&a) < chave(&b); });
        FOrdem = ordem;
    }
    int ini = 0, fim = FItems.Count() - 1;
    // With keys 3, 5, 9, 12 and 9 wanted, the first middle is index 1 (5, too small), then index
    // 2, which matches. Among equal keys the one the middle reaches first is returned, not
    // necessarily the first in the list.
    while (ini <= fim) {
        const int meio = (ini + fim) / 2;
        const auto v = chave(FItems.Items(meio));
        if (v == procurado)
            return FItems.Items(meio);
        if (v < procurado)
            ini = meio + 1;
        else
            fim = meio - 1;
    }
    return nullptr;
}

// Compares by numeric value, so "007" finds note 7. A text that is not a number searches for 0 and
// can match a note that has no number.
TNotaFiscal* TNotasFiscais::FindByNFSe(const QString& ANumNFSe) {
    return Procurar(
        Ordem::PorNFSe, [](const TNotaFiscal* n) { return numero64(n->NFSe.Numero); }, numero64(ANumNFSe));
}

// Same search by RPS number, but with a 32-bit key: a number beyond the int range counts as 0.
// Switching between the two finders sorts the list again each time.
TNotaFiscal* TNotasFiscais::FindByRps(const QString& ANumRPS) {
    return Procurar(
        Ordem::PorRps, [](const TNotaFiscal* n) { return numero32(n->NFSe.IdentificacaoRps.Numero); },
        numero32(ANumRPS));
}

} // namespace nfse
