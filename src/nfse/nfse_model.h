/*
 * Holds one invoice as a tree of plain values under TNFSe, with repeating parts kept in
 * TObjectList collections. The types store what they are given: totals, counts and percentages are
 * not computed or checked against each other here. Lists enter through setters that take an rvalue
 * and replace the current content. TNFSe sets its named defaults through Clear, which its
 * constructor also runs, and LinkNFSe later reads the number, codes, provider and net value to
 * fill a viewing address. Several facts have more than one field, in different parts of the tree,
 * and writing one does not update the others.
 */
#pragma once

// The NFS-e document model: one service invoice (or the RPS it was issued
// from), whatever municipal dialect it was read from. Every part is owned by
// its parent; amounts, rates and quantities are doubles; dates are
// platform::TDateTime (0 = none). The national-layout parts are carried as
// plain fields that the readers of this system do not fill.

#include "nfse/nfse_tipos.h"
#include "platform/datetime.h"
#include "platform/objectlist.h"

#include <QString>

namespace nfse {

using platform::TDateTime;

// ---- parties ------------------------------------------------------------------

struct TIdentificacao {
    // Holds either kind of taxpayer number as text, with no check of length or punctuation.
    // LinkNFSe inserts the provider's value just as it is stored here.
    QString CpfCnpj;
    QString InscricaoMunicipal;
    QString InscricaoEstadual;
    QString DocEstrangeiro;
    // Not derived from CpfCnpj, so whoever fills the number must set this as well.
    TTipoPessoa Tipo{};
    QString Nif;
    QString CAEPF;

    // A second name for CpfCnpj, not a separate value: a CPF stored there comes back from here
    // too. The reference follows later changes and lives as long as the structure.
    const QString& Cnpj() const { return CpfCnpj; }
    // Overwrites CpfCnpj, including a CPF already stored there.
    void SetCnpj(const QString& value) { CpfCnpj = value; }
};

// Codes such as CodigoMunicipio and CEP are text, so leading zeros survive: "01001000" would
// shrink to 1001000 as a number. Code and name of the municipality are filled separately.
struct TEndereco {
    QString EnderecoInformado;
    QString TipoLogradouro;
    QString Endereco;
    QString Numero;
    QString Complemento;
    QString TipoBairro;
    QString Bairro;
    QString CodigoMunicipio;
    QString UF;
    QString CEP;
    QString xMunicipio;
    // A number, unlike the municipality code, so leading zeros are lost and 0 means it was not
    // filled.
    int CodigoPais = 0;
    QString xPais;
};

struct TContato {
    QString Telefone;
    QString Email;
    QString DDD;
    QString TipoTelefone;
    QString xSite;
};

// LinkNFSe takes the tax number and municipal registration from IdentificacaoPrestador when its
// parameter leaves them empty.
struct TDadosPrestador {
    TIdentificacao IdentificacaoPrestador;
    QString RazaoSocial;
    QString NomeFantasia;
    TEndereco Endereco;
    TContato Contato;
    int cUF = 0;
    QString crc;
    QString crc_estado;
    double ValorReceitaBruta = 0;
    QString Anexo;
    TDateTime DataInicioAtividade = 0;
};

struct TDadosTomador {
    TIdentificacao IdentificacaoTomador;
    QString RazaoSocial;
    QString NomeFantasia;
    TEndereco Endereco;
    TContato Contato;
    TnfseSimNao AtualizaTomador{};
    TnfseSimNao TomadorExterior{};
};

struct TDadosIntermediario {
    TIdentificacao Identificacao;
    QString RazaoSocial;
    // Starts at the enumerator whose value is zero, whereas TValores::IssRetido names stNormal
    // outright.
    TnfseSituacaoTributaria IssRetido{};
    TEndereco Endereco;
    TContato Contato;
    QString CodigoMunicipio;
};

struct TDadosPessoa {
    TIdentificacao Identificacao;
    QString RazaoSocial;
    QString NomeFantasia;
    TEndereco Endereco;
    TContato Contato;
};

// Has the members of TDadosPessoa except NomeFantasia, but the two are unrelated types and do not
// convert into each other.
struct TInfoPessoa {
    TIdentificacao Identificacao;
    QString RazaoSocial;
    TEndereco Endereco;
    TContato Contato;
};

// ---- service items and deductions -------------------------------------------------

struct TDadosDeducao {
    TTipoDeducao TipoDeducao{};
    QString CpfCnpj;
    QString NumeroNotaFiscalReferencia;
    double ValorTotalNotaFiscal = 0;
    // Percentage and amount are stored side by side, and setting one does not work out the other.
    double PercentualADeduzir = 0;
    double ValorADeduzir = 0;
};

struct TItemServicoCollectionItem {
    QString CodServ;
    QString CodLCServ;
    QString ItemListaServico;
    QString xItemListaServico;
    QString Descricao;
    // An item starts with "UN" and not with an empty text, so testing for empty does not tell
    // whether a unit was read.
    QString Unidade = QStringLiteral("UN");
    TUnidade TipoUnidade{};
    double Quantidade = 0;
    double ValorUnitario = 0;
    // Not calculated from the two fields above: with Quantidade 3 and ValorUnitario 50 it stays 0
    // until someone assigns 150.
    double ValorTotal = 0;
    double BaseCalculo = 0;
    double ValorDeducoes = 0;
    QString xJustDeducao;
    double DescontoCondicionado = 0;
    double DescontoIncondicionado = 0;
    double QtdeDiaria = 0;
    double ValorTaxaTurismo = 0;
    double AliqReducao = 0;
    double ValorReducao = 0;
    double Aliquota = 0;
    double ValorISS = 0;
    double ValorISSRetido = 0;
    double AliqISSST = 0;
    double ValorISSST = 0;
    // From here each tax has its own base, rate and amount. The three are independent doubles, so
    // a changed base leaves the amount as it was.
    double ValorBCCSLL = 0;
    double AliqRetCSLL = 0;
    double ValorCSLL = 0;
    double ValorBCPIS = 0;
    double AliqRetPIS = 0;
    double ValorPIS = 0;
    double ValorBCCOFINS = 0;
    double AliqRetCOFINS = 0;
    double ValorCOFINS = 0;
    double ValorBCINSS = 0;
    double AliqRetINSS = 0;
    double ValorINSS = 0;
    double ValorBCRetIRRF = 0;
    double AliqRetIRRF = 0;
    double ValorIRRF = 0;
    TnfseSimNao Tributavel{};
    QString CodigoCnae;
    TnfseSimNao TribMunPrestador{};
    QString CodMunPrestacao;
    int SituacaoTributaria = 0;
    // One deduction held by value, so it exists for every item. Zeros and empty texts are the only
    // sign that it was not filled.
    TDadosDeducao DadosDeducao;
};
using TItemServicoCollection = platform::TObjectList<TItemServicoCollectionItem>;

// An entry of the service-wide list TDadosServico::Deducao, separate from the single TDadosDeducao
// inside each item.
struct TDeducaoCollectionItem {
    TDeducaoPor DeducaoPor{};
    TTipoDeducao TipoDeducao{};
    QString CpfCnpjReferencia;
    QString NumeroNFReferencia;
    double ValorTotalReferencia = 0;
    double PercentualDeduzir = 0;
    double ValorDeduzir = 0;
};
using TDeducaoCollection = platform::TObjectList<TDeducaoCollectionItem>;

struct TImpostoCollectionItem {
    int Codigo = 0;
    QString Descricao;
    double Aliquota = 0;
    double Valor = 0;
};
using TImpostoCollection = platform::TObjectList<TImpostoCollectionItem>;

// ---- national-layout parts ----------------------------------------------------------

struct TNFSeMun {
    QString cMunNFSeMun;
    QString nNFSeMun;
    QString cVerifNFSeMun;
};

struct TNFNFS {
    QString nNFS;
    QString modNFS;
    QString serieNFS;
};

// Offers several ways to point at the same kind of document: two keys, two composite references
// and two plain numbers. No field tells which one was used, so a consumer has to look for the one
// that is not empty.
struct TDocDeducaoCollectionItem {
    QString chNFSe;
    QString chNFe;
    TNFSeMun NFSeMun;
    TNFNFS NFNFS;
    QString nDocFisc;
    QString nDoc;
    TtpDedRed tpDedRed{};
    QString xDescOutDed;
    TDateTime dtEmiDoc = 0;
    double vDedutivelRedutivel = 0;
    double vDeducaoReducao = 0;
    TInfoPessoa fornec;
};
using TDocDeducaoCollection = platform::TObjectList<TDocDeducaoCollectionItem>;

struct TtribMun {
    TtribISSQN tribISSQN{};
    int cPaisResult = 0;
    TtpBM tpBM{};
    QString nBM;
    // Reduction as an amount here and as a percentage in the next field. Both start at 0, so a
    // reduction of zero and one that was not given look the same.
    double vRedBCBM = 0;
    double pRedBCBM = 0;
    TtpSusp tpSusp{};
    QString nProcesso;
    TtpImunidade tpImunidade{};
    double pAliq = 0;
    TtpRetISSQN tpRetISSQN{};
};

struct TtribFed {
    TCST CST{};
    // One base serves both the PIS and the COFINS fields here, while a service item keeps separate
    // ones in ValorBCPIS and ValorBCCOFINS.
    double vBCPisCofins = 0;
    double pAliqPis = 0;
    double pAliqCofins = 0;
    double vPis = 0;
    double vCofins = 0;
    TtpRetPisCofins tpRetPisCofins{};
    double vRetCP = 0;
    double vRetIRRF = 0;
    double vRetCSLL = 0;
};

// Carries amounts and percentages side by side for the same three levels, without a sum.
// indTotTrib and pTotTribSN are independent of them.
struct TtotTrib {
    double vTotTribFed = 0;
    double vTotTribEst = 0;
    double vTotTribMun = 0;
    double pTotTribFed = 0;
    double pTotTribEst = 0;
    double pTotTribMun = 0;
    TindTotTrib indTotTrib{};
    double pTotTribSN = 0;
};

// Embedded by value in TDadosServico, like TLocacao, TEvento and TExplRod, so it is present on
// every service. There is no flag for "not applicable"; only the default values show it.
struct TComExterior {
    TmdPrestacao mdPrestacao{};
    TvincPrest vincPrest{};
    int tpMoeda = 0;
    double vServMoeda = 0;
    TmecAFComexP mecAFComexP{};
    TmecAFComexT mecAFComexT{};
    TMovTempBens movTempBens{};
    QString nDI;
    QString nRE;
    int mdic = 0;
};

struct TLocacao {
    Tcateg categ{};
    Tobjeto objeto{};
    QString extensao;
    int nPostes = 0;
};

struct TEvento {
    QString desc;
    // The period is stored as given: nothing here requires the start to come before the end, and
    // either date may be 0.
    TDateTime dtIni = 0;
    TDateTime dtFim = 0;
    QString id;
    TEndereco Endereco;
};

struct TExplRod {
    TcategVeic categVeic{};
    int nEixos = 0;
    Trodagem rodagem{};
    QString sentido;
    QString placa;
    QString codAcessoPed;
    QString codContrato;
};

struct TinfoCompl {
    QString idDocTec;
    QString docRef;
    QString xInfComp;
};

// ---- service ------------------------------------------------------------------------

class TValores {
public:
    double ValorServicos = 0;
    double ValorDeducoes = 0;
    double ValorPis = 0;
    double ValorCofins = 0;
    double ValorInss = 0;
    double ValorIr = 0;
    double ValorCsll = 0;
    double ValorCpp = 0;
    // The status of the retention. The retained amount is in ValorIssRetido, and neither follows
    // from the other.
    TnfseSituacaoTributaria IssRetido = TnfseSituacaoTributaria::stNormal;
    double ValorIss = 0;
    double OutrasRetencoes = 0;
    double BaseCalculo = 0;
    double Aliquota = 0;
    double AliquotaSN = 0;
    double AliquotaPis = 0;
    double AliquotaCofins = 0;
    double AliquotaInss = 0;
    double AliquotaIr = 0;
    double AliquotaCsll = 0;
    double AliquotaCpp = 0;
    double OutrosDescontos = 0;
    // The value LinkNFSe writes for "%ValorServico%" when the caller gives none. It is not
    // computed from the amounts and deductions above, so left at 0 it appears in the link as "0".
    double ValorLiquidoNfse = 0;
    double ValorIssRetido = 0;
    double DescontoCondicionado = 0;
    double DescontoIncondicionado = 0;
    QString JustificativaDeducao;
    // A different member from OutrasRetencoes above, despite the similar name. Assigning one
    // leaves the other unchanged.
    double valorOutrasRetencoes = 0;
    QString DescricaoOutrasRetencoes;
    double ValorRepasse = 0;
    double ValorDespesasNaoTributaveis = 0;
    double ValorTotalRecebido = 0;
    double ValorTotalTributos = 0;
    double IrrfIndenizacao = 0;
    TnfseSimNao RetidoPis{};
    TnfseSimNao RetidoCofins{};
    TnfseSimNao RetidoInss{};
    TnfseSimNao RetidoIr{};
    TnfseSimNao RetidoCsll{};
    TnfseSimNao RetidoCpp{};
    double QtdeDiaria = 0;
    double ValorTaxaTurismo = 0;
    double ValorRecebido = 0;
    double AliquotaDeducoes = 0;
    TDocDeducaoCollection DocDeducao;
    TtribMun tribMun;
    TtribFed tribFed;
    TtotTrib totTrib;
    TTipoDeducao TipoDeducao{};

    // The given list becomes the document's list.
    void SetDocDeducao(TDocDeducaoCollection&& lista) { DocDeducao = std::move(lista); }
};

// TNFSe::Clear empties ItemServico and Deducao of this part and leaves its other members alone.
class TDadosServico {
public:
    TValores Valores;
    QString ItemListaServico;
    QString CodigoCnae;
    QString CodigoTributacaoMunicipio;
    QString xCodigoTributacaoMunicipio;
    QString Discriminacao;
    QString CodigoMunicipio;
    QString MunicipioPrestacaoServico;
    int CodigoPais = 0;
    TnfseExigibilidadeISS ExigibilidadeISS{};
    // A number, while CodigoMunicipio above is text, so comparing the two needs a conversion.
    int MunicipioIncidencia = 0;
    QString NumeroProcesso;
    QString xItemListaServico;
    TItemServicoCollection ItemServico;
    TnfseResponsavelRetencao ResponsavelRetencao{};
    QString Descricao;
    TDeducaoCollection Deducao;
    TOperacao Operacao{};
    TTributacao Tributacao{};
    QString UFPrestacao;
    double ValorCargaTributaria = 0;
    double PercentualCargaTributaria = 0;
    QString FonteCargaTributaria;
    bool PrestadoEmViasPublicas = false;
    TTipoLancamento TipoLancamento{};
    QString CodigoNBS;
    QString CodigoInterContr;
    TComExterior comExt;
    TLocacao Locacao;
    TEvento Evento;
    TExplRod ExplRod;
    TinfoCompl infoCompl;
    TImpostoCollection Imposto;
    QString IdentifNaoExigibilidade;
    QString xMunicipioIncidencia;

    // The items of the given list move into the document's own list, which
    // is emptied first.
    void SetItemServico(TItemServicoCollection&& lista);
    // The given lists become the document's lists.
    void SetDeducao(TDeducaoCollection&& lista) { Deducao = std::move(lista); }
    // A plain move assignment, as in SetDeducao. SetItemServico differs: it transfers item by item
    // and leaves the given list empty, while here the caller should not rely on what remains in
    // it.
    void SetImposto(TImpostoCollection&& lista) { Imposto = std::move(lista); }
};

// ---- other parts ----------------------------------------------------------------------

struct TInfID {
    QString ID;
};

// Serves both for the document's own RPS and for the one it replaces, RpsSubstituido.
struct TIdentificacaoRps {
    QString Numero;
    QString Serie;
    TTipoRPS Tipo{};
};

// Names an invoice by value, not through a pointer to a TNFSe, so the invoice referred to need not
// be loaded.
struct TIdentificacaoNfse {
    QString Numero;
    QString Cnpj;
    QString InscricaoMunicipal;
    QString CodigoMunicipio;
};

struct TPedidoCancelamento {
    TInfID InfID;
    TIdentificacaoNfse IdentificacaoNfse;
    QString CodigoCancelamento;
};

// Wraps the request, which in turn wraps the invoice it concerns, so the cancelled number is at
// Pedido.IdentificacaoNfse.Numero. Confirmation and request each have their own InfID.
struct TConfirmacaoCancelamento {
    TInfID InfID;
    TPedidoCancelamento Pedido;
    bool Sucesso = false;
    // Set back to 0 by TNFSe::Clear, so a cancellation date does not pass from one reading to the
    // next.
    TDateTime DataHora = 0;
};

struct TSubstituicaoNfse {
    TInfID InfID;
    QString NfseSubstituidora;
};

struct TSubstituicao {
    QString chSubstda;
    TcMotivo cMotivo{};
    QString xMotivo;
};

struct TDadosConstrucaoCivil {
    QString CodigoObra;
    QString Art;
    TEndereco Endereco;
    QString nCei;
    QString nProj;
    QString nMatri;
    QString nNumeroEncapsulamento;
    QString inscImobFisc;
};

struct TParcelasCollectionItem {
    // Belongs to this instalment alone and is independent of TCondicaoPagamento::Condicao.
    TnfseCondicaoPagamento Condicao{};
    QString Parcela;
    TDateTime DataVencimento = 0;
    double Valor = 0;
};
using TParcelasCollection = platform::TObjectList<TParcelasCollectionItem>;

class TCondicaoPagamento {
public:
    TnfseCondicaoPagamento Condicao{};
    // Not tied to the size of Parcelas: SetParcelas with three items leaves this at its former
    // value. Whoever fills the list sets the count too.
    int QtdParcela = 0;
    TParcelasCollection Parcelas;

    // The items of the given list move into the document's own list, which
    // is emptied first.
    void SetParcelas(TParcelasCollection&& lista);
};

struct TQuartoCollectionItem {
    int CodigoInternoQuarto = 0;
    int QtdHospedes = 0;
    TDateTime CheckIn = 0;
    // Stored as read. There is no check-out date to compare it with, and no total is kept: 3
    // nights at 200 are not turned into 600 here.
    int QtdDiarias = 0;
    double ValorDiaria = 0;
};
using TQuartoCollection = platform::TObjectList<TQuartoCollectionItem>;

struct TDespesaCollectionItem {
    QString nItemDesp;
    QString xDesp;
    TDateTime dDesp = 0;
    double vDesp = 0;
};
using TDespesaCollection = platform::TObjectList<TDespesaCollectionItem>;

struct TDadosTransportadora {
    QString xNomeTrans;
    QString xCpfCnpjTrans;
    QString xInscEstTrans;
    QString xPlacaTrans;
    QString xEndTrans;
    int cMunTrans = 0;
    QString xMunTrans;
    QString xUFTrans;
    int cPaisTrans = 0;
    QString xPaisTrans;
    TnfseFrete vTipoFreteTrans{};
};

// A single text wrapped in a structure, so that the addresses can be kept in the same kind of list
// as the other repeating parts.
struct TemailCollectionItem {
    QString emailCC;
};
using TemailCollection = platform::TObjectList<TemailCollectionItem>;

struct TGenericosCollectionItem {
    QString Titulo;
    QString Descricao;
};
using TGenericosCollection = platform::TObjectList<TGenericosCollectionItem>;

struct TIdentificacaoOrgaoGerador {
    QString CodigoMunicipio;
    QString Uf;
};

// Shares four field names with TValores but is separate storage. LinkNFSe reads Servico.Valores,
// so a net value set only here does not reach the link.
struct TValoresNfse {
    double BaseCalculo = 0;
    double Aliquota = 0;
    double ValorIss = 0;
    double ValorLiquidoNfse = 0;
    double vCalcDR = 0;
    // Text here, while TtribMun::tpBM is an enum.
    QString tpBM;
    double vCalcBM = 0;
    double vTotalRet = 0;
};

// Has its own number, application version and values, apart from Numero, verAplic and ValoresNfse
// of TNFSe. TNFSe::Clear resets the outer Numero and verAplic, not the ones here.
struct TinfNFSe {
    QString ID;
    QString xLocEmi;
    QString xLocPrestacao;
    QString nNFSe;
    int cLocIncid = 0;
    QString xLocIncid;
    QString xTribNac;
    QString xTribMun;
    QString xNBS;
    QString verAplic;
    TambGer ambGer{};
    TtpEmis tpEmis{};
    TprocEmi procEmi{};
    int cStat = 0;
    TDateTime dhProc = 0;
    QString nDFSe;
    TDadosPessoa emit_; // "emit": the name is a Qt keyword macro
    TValoresNfse valores;
};

// Input of LinkNFSe: empty values are filled from the document.
struct TLinkNFSeParam {
    int Ambiente = 0; // 0 production, otherwise test
    // Markers are matched with exact case: a template ending in "?n=%NumeroNFSe%" gives "?n=15"
    // for invoice 15, while "%numeronfse%" stays as written.
    QString ProLinkURL;
    QString HomLinkURL;
    QString NumNFSe;
    QString CodVerificacao;
    QString ChaveAcesso;
    // A given text goes into the link unchanged, so the caller chooses its decimal separator. The
    // locale applies only to the value taken from the document.
    QString ValorServico;
    QString CNPJ;
    QString InscMun;
    // The exception to the filling rule: the document supplies no substitute, so an empty name
    // makes its marker vanish from the link. A given name loses spaces and punctuation and turns
    // to lower case, as in "Porto Alegre" to "portoalegre".
    QString xMunicipio;
};

// ---- the document ---------------------------------------------------------------------

class TNFSe {
public:
    TNFSe();
    // Declaring the copy operations as deleted also keeps the compiler from generating moves. A
    // document is therefore passed by reference or pointer.
    TNFSe(const TNFSe&) = delete;
    TNFSe& operator=(const TNFSe&) = delete;

    // Resets the identification, statuses, numbers and lists listed for a
    // new reading; the service values, the parties and the national-layout
    // parts keep theirs.
    void Clear();
    // The viewing link from the template of the environment, its
    // placeholders filled; empty without a parameter.
    QString LinkNFSe(const TLinkNFSeParam* AParam) const;

    // The given lists become the document's lists.
    void SetQuartos(TQuartoCollection&& lista) { Quartos = std::move(lista); }
    // This setter and its neighbours replace the whole list and do not append, so calling one
    // twice keeps only the second list.
    void Setemail(TemailCollection&& lista) { email = std::move(lista); }
    void SetDespesa(TDespesaCollection&& lista) { Despesa = std::move(lista); }
    void SetGenericos(TGenericosCollection&& lista) { Genericos = std::move(lista); }

    // A plain number, separate from the enum SituacaoNfse below.
    int Situacao = 0;
    TStatusNFSe SituacaoNfse{};
    QString NomeArq;
    TInfID InfID;
    TIdentificacaoRps IdentificacaoRps;
    // The date LinkNFSe formats for a "%DataEmissao:...%" marker. DataEmissaoRps plays no part
    // there.
    TDateTime DataEmissao = 0;
    TnfseNaturezaOperacao NaturezaOperacao{};
    TnfseRegimeEspecialTributacao RegimeEspecialTributacao{};
    TnfseSimNao OptanteSimplesNacional{};
    TnfseSimNao OptanteMEISimei{};
    TDateTime DataEmissaoRps = 0;
    TDateTime DataOptanteSimplesNacional = 0;
    TLogradouroLocalPrestacaoServico LogradouLocalPrestacaoServico{};
    TnfseSimNao IncentivadorCultural{};
    TnfseSimNao Producao{};
    TStatusRPS StatusRps{};
    TIdentificacaoRps RpsSubstituido;
    QString SeriePrestacao;
    TDadosServico Servico;
    TQuartoCollection Quartos;
    TDadosPrestador Prestador;
    TDadosTomador Tomador;
    TDadosIntermediario Intermediario;
    TDadosConstrucaoCivil ConstrucaoCivil;
    TnfseSimNao DeducaoMateriais{};
    TCondicaoPagamento CondicaoPagamento;
    TDateTime DataPagamento = 0;
    QString Numero;
    // Fills two markers, one with the code as stored and one with its letters and digits only, so
    // punctuation should be kept here.
    QString CodigoVerificacao;
    TDateTime Competencia = 0;
    QString NfseSubstituida;
    QString OutrasInformacoes;
    double ValorCredito = 0;
    TIdentificacaoOrgaoGerador OrgaoGerador;
    TValoresNfse ValoresNfse;
    QString ChaveAcesso;
    // LinkNFSe is const and only returns its result. A caller who wants it kept must assign it
    // here.
    QString Link;
    TDespesaCollection Despesa;
    QString NumeroLote;
    TDateTime dhRecebimento = 0;
    TConfirmacaoCancelamento NfseCancelamento;
    QString NfseSubstituidora;
    QString MotivoCancelamento;
    // Also present in NfseCancelamento.Pedido, and the two are not kept in step.
    QString CodigoCancelamento;
    int cNFSe = 0;
    TTipoEmissao TipoEmissao{};
    TEmpreitadaGlobal EmpreitadaGlobal{};
    QString ModeloNFSe;
    TDadosTransportadora Transportadora;
    TnfseCanhoto Canhoto{};
    TemailCollection email;
    QString TipoRecolhimento;
    TRegRec RegRec{};
    TFrmRec FrmRec{};
    TTipoTributacaoRPS TipoTributacaoRPS{};
    QString Assinatura;
    QString InformacoesComplementares;
    // TDadosServico has fields of the same name for percentage, and for amount. They are separate,
    // so a consumer must know which pair its reader filled.
    double PercentualCargaTributaria = 0;
    double ValorCargaTributaria = 0;
    double PercentualCargaTributariaMunicipal = 0;
    double ValorCargaTributariaMunicipal = 0;
    double PercentualCargaTributariaEstadual = 0;
    double ValorCargaTributariaEstadual = 0;
    int TipoNota = 0;
    QString SiglaUF;
    int EspecieDocumento = 0;
    int SerieTalonario = 0;
    int FormaPagamento = 0;
    // A third place that speaks of instalments, next to CondicaoPagamento.QtdParcela and the
    // Parcelas list, and linked to neither.
    int NumeroParcelas = 0;
    int id_sis_legado = 0;
    TSituacaoTrib SituacaoTrib{};
    QString refNF;
    TGenericosCollection Genericos;
    QString verAplic;
    TtpEmit tpEmit{};
    // Separate from OptanteSimplesNacional and of another enum type. Clear sets each to its own
    // negative default, and a later change to one does not carry over to the other.
    TOptanteSN OptanteSN{};
    TRegimeApuracaoSN RegimeApuracaoSN{};
    TSubstituicao subst;
    TinfNFSe infNFSe;
    QString DescricaoCodigoTributacaoMunicipio;
    QString EqptoRecibo;
    TDateTime Vencimento = 0;
};

} // namespace nfse
