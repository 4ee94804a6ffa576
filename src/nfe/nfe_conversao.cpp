/*
 * Converts the coded fields of an NF-e between their text codes and enum members, in both
 * directions. The private constant tables hold the pairs, and the public functions hand the
 * matching table to StrToEnumerado for reading or EnumeradoToStr for writing. Most of these
 * function pairs come from one macro that uses a single table for both ways; the ICMS situation is
 * written by hand because it needs a table for each direction. The layout version is the
 * exception, mapped to a number by a switch. The functions share only constant data, so they can
 * be called in any order.
 */
#include "nfe/nfe_conversao.h"

namespace nfe {

namespace {

// Gives an enum type a "not given" value by casting a number instead of naming a member. The
// tables for modBCST, motDesICMS and the card brand pair it with the empty code, so an empty field
// stays apart from the real codes. Code that switches on these enums must expect a value outside
// the members listed in the tables.
template <typename E> constexpr E NaoInformado = static_cast<E>(kValorNaoInformado);

// ---- ICMS situation: writing and reading tables ---------------------------

using C = TpcnCSTIcms;
// Used for writing only. Here the members are unique but the codes are not: "90" stands for cst90,
// cstICMSOutraUF and cstPart90, while "10", "41" and "60" each serve two members. Reading through
// this table would therefore be ambiguous. A member added here needs a row in kCSTICMSLeitura too,
// as both tables list the same members.
constexpr TCodigoMembro<C> kCSTICMSEscrita[] = {
    {"", C::cstVazio},         {"00", C::cst00},     {"10", C::cst10},     {"20", C::cst20},     {"30", C::cst30},
    {"40", C::cst40},          {"41", C::cst41},     {"45", C::cst45},     {"50", C::cst50},     {"51", C::cst51},
    {"60", C::cst60},          {"70", C::cst70},     {"80", C::cst80},     {"81", C::cst81},     {"90", C::cst90},
    {"90", C::cstICMSOutraUF}, {"SN", C::cstICMSSN}, {"10", C::cstPart10}, {"90", C::cstPart90}, {"41", C::cstRep41},
    {"60", C::cstRep60},       {"02", C::cst02},     {"15", C::cst15},     {"53", C::cst53},     {"61", C::cst61},
};
// Used for reading only, so each code appears once. The members that share a plain code when
// written have a distinct one here: "10part", "90part", "41rep", "60rep", and "91" for
// cstICMSOutraUF. For example, "60" reads as cst60 and "60rep" as cstRep60.
constexpr TCodigoMembro<C> kCSTICMSLeitura[] = {
    {"", C::cstVazio},      {"00", C::cst00},         {"10", C::cst10},         {"20", C::cst20},
    {"30", C::cst30},       {"40", C::cst40},         {"41", C::cst41},         {"45", C::cst45},
    {"50", C::cst50},       {"51", C::cst51},         {"60", C::cst60},         {"70", C::cst70},
    {"80", C::cst80},       {"81", C::cst81},         {"90", C::cst90},         {"91", C::cstICMSOutraUF},
    {"SN", C::cstICMSSN},   {"10part", C::cstPart10}, {"90part", C::cstPart90}, {"41rep", C::cstRep41},
    {"60rep", C::cstRep60}, {"02", C::cst02},         {"15", C::cst15},         {"53", C::cst53},
    {"61", C::cst61},
};

// ---- other tax tables -----------------------------------------------------

using CS = TpcnCSOSNIcms;
// The empty code has its own member, so a field without a CSOSN does not turn into one of the real
// situations.
constexpr TCodigoMembro<CS> kCSOSN[] = {
    {"", CS::csosnVazio},  {"101", CS::csosn101}, {"102", CS::csosn102}, {"103", CS::csosn103},
    {"201", CS::csosn201}, {"202", CS::csosn202}, {"203", CS::csosn203}, {"300", CS::csosn300},
    {"400", CS::csosn400}, {"500", CS::csosn500}, {"900", CS::csosn900},
};

using O = TpcnOrigemMercadoria;
// "0" is a real origin (national), so the empty code needs the separate member oeVazio. Merging
// the two would turn a missing origin into a national one.
constexpr TCodigoMembro<O> kOrig[] = {
    {"0", O::oeNacional},
    {"1", O::oeEstrangeiraImportacaoDireta},
    {"2", O::oeEstrangeiraAdquiridaBrasil},
    {"3", O::oeNacionalConteudoImportacaoSuperior40},
    {"4", O::oeNacionalProcessosBasicos},
    {"5", O::oeNacionalConteudoImportacaoInferiorIgual40},
    {"6", O::oeEstrangeiraImportacaoDiretaSemSimilar},
    {"7", O::oeEstrangeiraAdquiridaBrasilSemSimilar},
    {"8", O::oeNacionalConteudoImportacaoSuperior70},
    {"9", O::oeReservadoParaUsoFuturo},
    {"", O::oeVazio},
};

using MB = TpcnDeterminacaoBaseIcms;
// The empty code maps to the named member dbiNenhum, unlike the ST table that follows, where it
// maps to the cast "not given" value. Tests for an absent value differ between the two fields
// accordingly.
constexpr TCodigoMembro<MB> kModBC[] = {
    {"0", MB::dbiMargemValorAgregado}, {"1", MB::dbiPauta}, {"2", MB::dbiPrecoTabelado},
    {"3", MB::dbiValorOperacao},       {"", MB::dbiNenhum},
};

using MBS = TpcnDeterminacaoBaseIcmsST;
// The same digit means different things here and in kModBC: "0" is the listed price here but the
// added value margin there, and the margin is "4" here. The two tables cannot be swapped or
// merged.
constexpr TCodigoMembro<MBS> kModBCST[] = {
    {"0", MBS::dbisPrecoTabelado},       {"1", MBS::dbisListaNegativa},
    {"2", MBS::dbisListaPositiva},       {"3", MBS::dbisListaNeutra},
    {"4", MBS::dbisMargemValorAgregado}, {"5", MBS::dbisPauta},
    {"6", MBS::dbisValordaOperacao},     {"", NaoInformado<MBS>},
};

using MD = TpcnMotivoDesoneracaoICMS;
// The codes have gaps: after "12" come "16" and "90". A code therefore cannot be worked out from a
// member's position, and a new reason needs its own row.
constexpr TCodigoMembro<MD> kMotDesICMS[] = {
    {"1", MD::mdiTaxi},
    {"2", MD::mdiDeficienteFisico},
    {"3", MD::mdiProdutorAgropecuario},
    {"4", MD::mdiFrotistaLocadora},
    {"5", MD::mdiDiplomaticoConsular},
    {"6", MD::mdiAmazoniaLivreComercio},
    {"7", MD::mdiSuframa},
    {"8", MD::mdiVendaOrgaosPublicos},
    {"9", MD::mdiOutros},
    {"10", MD::mdiDeficienteCondutor},
    {"11", MD::mdiDeficienteNaoCondutor},
    {"12", MD::mdiOrgaoFomento},
    {"16", MD::mdiOlimpiadaRio2016},
    {"90", MD::mdiSolicitadoFisco},
    {"", NaoInformado<MD>},
};

// Only "1" and "9" have a row, and there is no row for the empty code, so this table gives an
// absent field no member of its own.
constexpr TCodigoMembro<TmotRedAdRem> kMotRedAdRem[] = {
    {"1", TmotRedAdRem::motTranspColetivo},
    {"9", TmotRedAdRem::motOutros},
};

using I = TpcnCstIpi;
// The rows are not in numeric order: "00", "49", "50" and "99" come before "01" to "05" and "51"
// to "55". The pairing rests on the text in each row, not on its place.
constexpr TCodigoMembro<I> kCSTIPI[] = {
    {"00", I::ipi00}, {"49", I::ipi49}, {"50", I::ipi50}, {"99", I::ipi99}, {"01", I::ipi01},
    {"02", I::ipi02}, {"03", I::ipi03}, {"04", I::ipi04}, {"05", I::ipi05}, {"51", I::ipi51},
    {"52", I::ipi52}, {"53", I::ipi53}, {"54", I::ipi54}, {"55", I::ipi55},
};

using P = TpcnCstPis;
// Codes are two characters long, with the leading zero as part of the text: pis01 is written "01",
// not "1". The ranges are broken, for instance nothing lies between "09" and "49".
constexpr TCodigoMembro<P> kCSTPIS[] = {
    {"01", P::pis01}, {"02", P::pis02}, {"03", P::pis03}, {"04", P::pis04}, {"05", P::pis05}, {"06", P::pis06},
    {"07", P::pis07}, {"08", P::pis08}, {"09", P::pis09}, {"49", P::pis49}, {"50", P::pis50}, {"51", P::pis51},
    {"52", P::pis52}, {"53", P::pis53}, {"54", P::pis54}, {"55", P::pis55}, {"56", P::pis56}, {"60", P::pis60},
    {"61", P::pis61}, {"62", P::pis62}, {"63", P::pis63}, {"64", P::pis64}, {"65", P::pis65}, {"66", P::pis66},
    {"67", P::pis67}, {"70", P::pis70}, {"71", P::pis71}, {"72", P::pis72}, {"73", P::pis73}, {"74", P::pis74},
    {"75", P::pis75}, {"98", P::pis98}, {"99", P::pis99},
};

using F = TpcnCstCofins;
// Lists the same codes as kCSTPIS but pairs them with a separate enum type, so a PIS situation
// cannot be passed by mistake where a COFINS one is expected. A code added to one table most
// likely concerns the other as well.
constexpr TCodigoMembro<F> kCSTCOFINS[] = {
    {"01", F::cof01}, {"02", F::cof02}, {"03", F::cof03}, {"04", F::cof04}, {"05", F::cof05}, {"06", F::cof06},
    {"07", F::cof07}, {"08", F::cof08}, {"09", F::cof09}, {"49", F::cof49}, {"50", F::cof50}, {"51", F::cof51},
    {"52", F::cof52}, {"53", F::cof53}, {"54", F::cof54}, {"55", F::cof55}, {"56", F::cof56}, {"60", F::cof60},
    {"61", F::cof61}, {"62", F::cof62}, {"63", F::cof63}, {"64", F::cof64}, {"65", F::cof65}, {"66", F::cof66},
    {"67", F::cof67}, {"70", F::cof70}, {"71", F::cof71}, {"72", F::cof72}, {"73", F::cof73}, {"74", F::cof74},
    {"75", F::cof75}, {"98", F::cof98}, {"99", F::cof99},
};

// Three states are kept apart: field absent, "0" for not part of the total and "1" for part of it.
// Treating the absent field as "0" would lose the difference between saying nothing and saying no.
constexpr TCodigoMembro<TIndSomaPISST> kIndSomaPISST[] = {
    {"", TIndSomaPISST::ispNenhum},
    {"0", TIndSomaPISST::ispPISSTNaoCompoe},
    {"1", TIndSomaPISST::ispPISSTCompoe},
};

// Mirrors kIndSomaPISST for COFINS ST, with the same three states and its own enum type.
constexpr TCodigoMembro<TIndSomaCOFINSST> kIndSomaCOFINSST[] = {
    {"", TIndSomaCOFINSST::iscNenhum},
    {"0", TIndSomaCOFINSST::iscCOFINSSTNaoCompoe},
    {"1", TIndSomaCOFINSST::iscCOFINSSTCompoe},
};

// The empty code and "3" both pair with crtRegimeNormal. A document without a tax regime is thus
// taken as normal regime, and after reading it can no longer be told from one that stated "3".
constexpr TCodigoMembro<TpcnCRT> kCRT[] = {
    {"", TpcnCRT::crtRegimeNormal},
    {"1", TpcnCRT::crtSimplesNacional},
    {"2", TpcnCRT::crtSimplesExcessoReceita},
    {"3", TpcnCRT::crtRegimeNormal},
};

using ST = TpcnISSQNcSitTrib;
// This field uses letters instead of digits, and the empty code has its own member.
constexpr TCodigoMembro<ST> kISSQNcSitTrib[] = {
    {"", ST::ISSQNcSitTribVazio},       {"N", ST::ISSQNcSitTribNORMAL}, {"R", ST::ISSQNcSitTribRETIDA},
    {"S", ST::ISSQNcSitTribSUBSTITUTA}, {"I", ST::ISSQNcSitTribISENTA},
};

using IS = TpcnindISS;
// Codes run from "1" to "7"; neither "0" nor the empty code has a row.
constexpr TCodigoMembro<IS> kIndISS[] = {
    {"1", IS::iiExigivel},
    {"2", IS::iiNaoIncidencia},
    {"3", IS::iiIsencao},
    {"4", IS::iiExportacao},
    {"5", IS::iiImunidade},
    {"6", IS::iiExigSuspDecisaoJudicial},
    {"7", IS::iiExigSuspProcessoAdm},
};

// Yes is "1" and no is "2", not the "1" and "0" of other flags here such as kConsumidorFinal. A
// boolean cannot be written straight into this field.
constexpr TCodigoMembro<TpcnindIncentivo> kIndIncentivo[] = {
    {"1", TpcnindIncentivo::iiSim},
    {"2", TpcnindIncentivo::iiNao},
};

using RT = TpcnRegTribISSQN;
// The absence of a special regime is the explicit code "0"; the empty code has no row.
constexpr TCodigoMembro<RT> kRegTribISSQN[] = {
    {"0", RT::RTISSNenhum},      {"1", RT::RTISSMicroempresaMunicipal},
    {"2", RT::RTISSEstimativa},  {"3", RT::RTISSSociedadeProfissionais},
    {"4", RT::RTISSCooperativa}, {"5", RT::RTISSMEI},
    {"6", RT::RTISSMEEPP},
};

// ---- document, party, transport and payment codes -------------------------

using IP = TpcnIndicadorPagamento;
// "0" means payment at sight, so the absence of an indicator is the empty code with ipNenhum, not
// zero.
constexpr TCodigoMembro<IP> kIndpag[] = {
    {"0", IP::ipVista},
    {"1", IP::ipPrazo},
    {"2", IP::ipOutras},
    {"", IP::ipNenhum},
};

using TI = TpcnTipoImpressao;
// "0" is a real choice, no printed document generated, and not a sign that the field is missing.
constexpr TCodigoMembro<TI> kTpImp[] = {
    {"0", TI::tiSemGeracao},   {"1", TI::tiRetrato}, {"2", TI::tiPaisagem},
    {"3", TI::tiSimplificado}, {"4", TI::tiNFCe},    {"5", TI::tiMsgEletronica},
};

using TE = TpcnTipoEmissao;
// Codes start at "1" for normal issue; the other rows are the contingency and alternative modes.
// There is no row for "0" or the empty code.
constexpr TCodigoMembro<TE> kTpEmis[] = {
    {"1", TE::teNormal}, {"2", TE::teContingencia}, {"3", TE::teSCAN},  {"4", TE::teDPEC},    {"5", TE::teFSDA},
    {"6", TE::teSVCAN},  {"7", TE::teSVCRS},        {"8", TE::teSVCSP}, {"9", TE::teOffLine},
};

// Production is "1" and testing is "2". Exchanging the rows would label test documents as
// production ones, and the reverse, without any compile error.
constexpr TCodigoMembro<TpcnTipoAmbiente> kTpAmb[] = {
    {"1", TpcnTipoAmbiente::taProducao},
    {"2", TpcnTipoAmbiente::taHomologacao},
};

using PE = TpcnProcessoEmissao;
constexpr TCodigoMembro<PE> kProcEmi[] = {
    {"0", PE::peAplicativoContribuinte},
    {"1", PE::peAvulsaFisco},
    {"2", PE::peAvulsaContribuinte},
    {"3", PE::peContribuinteAplicativoFisco},
};

// Incoming is "0" and outgoing "1", so zero carries meaning here and must not be used as a default
// for a missing value.
constexpr TCodigoMembro<TpcnTipoNFe> kTpNF[] = {
    {"0", TpcnTipoNFe::tnEntrada},
    {"1", TpcnTipoNFe::tnSaida},
};

using FN = TpcnFinalidadeNFe;
constexpr TCodigoMembro<FN> kFinNFe[] = {
    {"1", FN::fnNormal},
    {"2", FN::fnComplementar},
    {"3", FN::fnAjuste},
    {"4", FN::fnDevolucao},
};

using DO = TpcnDestinoOperacao;
constexpr TCodigoMembro<DO> kDestinoOperacao[] = {
    {"1", DO::doInterna},
    {"2", DO::doInterestadual},
    {"3", DO::doExterior},
};

constexpr TCodigoMembro<TpcnConsumidorFinal> kConsumidorFinal[] = {
    {"0", TpcnConsumidorFinal::cfNao},
    {"1", TpcnConsumidorFinal::cfConsumidorFinal},
};

using PC = TpcnPresencaComprador;
// Codes run from "0" to "5" and then jump to "9" for other cases.
constexpr TCodigoMembro<PC> kPresencaComprador[] = {
    {"0", PC::pcNao},
    {"1", PC::pcPresencial},
    {"2", PC::pcInternet},
    {"3", PC::pcTeleatendimento},
    {"4", PC::pcEntregaDomicilio},
    {"5", PC::pcPresencialForaEstabelecimento},
    {"9", PC::pcOutros},
};

using II = TindIntermed;
// The empty code and "0" are different answers: the first says the indicator does not apply to the
// operation, the second that the operation has no intermediary.
constexpr TCodigoMembro<II> kIndIntermed[] = {
    {"", II::iiSemOperacao},
    {"0", II::iiOperacaoSemIntermediador},
    {"1", II::iiOperacaoComIntermediador},
};

using EC = TpcnECFModRef;
// The codes mix a digit and a letter, so this field must be handled as text and never parsed as a
// number.
constexpr TCodigoMembro<EC> kECFModRef[] = {
    {"", EC::ECFModRefVazio},
    {"2B", EC::ECFModRef2B},
    {"2C", EC::ECFModRef2C},
    {"2D", EC::ECFModRef2D},
};

using IE = TpcnindIEDest;
// The non-contributor is "9", not "3": the codes do not follow the count of the rows.
constexpr TCodigoMembro<IE> kIndIEDest[] = {
    {"1", IE::inContribuinte},
    {"2", IE::inIsento},
    {"9", IE::inNaoContribuinte},
};

// The member order of TpcnIndicadorTotal is not the pair order.
constexpr TCodigoMembro<TpcnIndicadorTotal> kIndTot[] = {
    {"0", TpcnIndicadorTotal::itNaoSomaTotalNFe},
    {"1", TpcnIndicadorTotal::itSomaTotalNFe},
};

using ES = TpcnIndEscala;
// Letters again, S for relevant scale and N for not relevant, with ieNenhum for a field left
// empty.
constexpr TCodigoMembro<ES> kIndEscala[] = {
    {"S", ES::ieRelevante},
    {"N", ES::ieNaoRelevante},
    {"", ES::ieNenhum},
};

using TO = TpcnTipoOperacao;
// "0", the code for other operations, stands last, so a row's index is not its code.
constexpr TCodigoMembro<TO> kTpOP[] = {
    {"1", TO::toVendaConcessionaria},
    {"2", TO::toFaturamentoDireto},
    {"3", TO::toVendaDireta},
    {"0", TO::toOutros},
};

using CV = TpcnCondicaoVeiculo;
constexpr TCodigoMembro<CV> kCondVeic[] = {
    {"1", CV::cvAcabado},
    {"2", CV::cvInacabado},
    {"3", CV::cvSemiAcabado},
};

constexpr TCodigoMembro<TpcnTipoArma> kTpArma[] = {
    {"0", TpcnTipoArma::taUsoPermitido},
    {"1", TpcnTipoArma::taUsoRestrito},
};

constexpr TCodigoMembro<TindImport> kIndImport[] = {
    {"0", TindImport::iiNacional},
    {"1", TindImport::iiImportado},
};

using VT = TpcnTipoViaTransp;
// Codes have no leading zero, "1" to "13", in contrast to the payment and card tables, where the
// first code is "01".
constexpr TCodigoMembro<VT> kTipoViaTransp[] = {
    {"1", VT::tvMaritima},      {"2", VT::tvFluvial},
    {"3", VT::tvLacustre},      {"4", VT::tvAerea},
    {"5", VT::tvPostal},        {"6", VT::tvFerroviaria},
    {"7", VT::tvRodoviaria},    {"8", VT::tvConduto},
    {"9", VT::tvMeiosProprios}, {"10", VT::tvEntradaSaidaFicta},
    {"11", VT::tvCourier},      {"12", VT::tvEmMaos},
    {"13", VT::tvPorReboque},
};

using TM = TpcnTipoIntermedio;
constexpr TCodigoMembro<TM> kTipoIntermedio[] = {
    {"1", TM::tiContaPropria},
    {"2", TM::tiContaOrdem},
    {"3", TM::tiEncomenda},
};

using MF = TpcnModalidadeFrete;
// No freight is "9", while "0" puts the freight on the issuer. A zeroed or defaulted field would
// therefore state a charge, not its absence.
constexpr TCodigoMembro<MF> kModFrete[] = {
    {"0", MF::mfContaEmitente},    {"1", MF::mfContaDestinatario},   {"2", MF::mfContaTerceiros},
    {"3", MF::mfProprioRemetente}, {"4", MF::mfProprioDestinatario}, {"9", MF::mfSemFrete},
};

using FP = TpcnFormaPagamento;
// Codes come in blocks: "01" to "05", "10" to "19", then "90", "98" and "99". The leading zero
// belongs to the code, so fpDinheiro is "01".
constexpr TCodigoMembro<FP> kFormaPagamento[] = {
    {"01", FP::fpDinheiro},
    {"02", FP::fpCheque},
    {"03", FP::fpCartaoCredito},
    {"04", FP::fpCartaoDebito},
    {"05", FP::fpCreditoLoja},
    {"10", FP::fpValeAlimentacao},
    {"11", FP::fpValeRefeicao},
    {"12", FP::fpValePresente},
    {"13", FP::fpValeCombustivel},
    {"14", FP::fpDuplicataMercantil},
    {"15", FP::fpBoletoBancario},
    {"16", FP::fpDepositoBancario},
    {"17", FP::fpPagamentoInstantaneo},
    {"18", FP::fpTransfBancario},
    {"19", FP::fpProgramaFidelidade},
    {"90", FP::fpSemPagamento},
    {"98", FP::fpRegimeEspecial},
    {"99", FP::fpOutro},
};

using BC = TpcnBandeiraCartao;
// An unlisted brand and a missing one differ: "99" is bcOutros, a stated brand outside the list,
// while the empty code gives the "not given" value.
constexpr TCodigoMembro<BC> kBandeiraCartao[] = {
    {"01", BC::bcVisa},        {"02", BC::bcMasterCard}, {"03", BC::bcAmericanExpress},
    {"04", BC::bcSorocred},    {"05", BC::bcDinersClub}, {"06", BC::bcElo},
    {"07", BC::bcHipercard},   {"08", BC::bcAura},       {"09", BC::bcCabal},
    {"10", BC::bcAlelo},       {"11", BC::bcBanesCard},  {"12", BC::bcCalCard},
    {"13", BC::bcCredz},       {"14", BC::bcDiscover},   {"15", BC::bcGoodCard},
    {"16", BC::bcGreenCard},   {"17", BC::bcHiper},      {"18", BC::bcJcB},
    {"19", BC::bcMais},        {"20", BC::bcMaxVan},     {"21", BC::bcPolicard},
    {"22", BC::bcRedeCompras}, {"23", BC::bcSodexo},     {"24", BC::bcValeCard},
    {"25", BC::bcVerocheque},  {"26", BC::bcVR},         {"27", BC::bcTicket},
    {"99", BC::bcOutros},      {"", NaoInformado<BC>},
};

// The empty code has its own member, which keeps an unstated integration apart from "2", a payment
// stated as not integrated.
constexpr TCodigoMembro<TtpIntegra> kTpIntegra[] = {
    {"", TtpIntegra::tiNaoInformado},
    {"1", TtpIntegra::tiPagIntegrado},
    {"2", TtpIntegra::tiPagNaoIntegrado},
};

using PR = TpcnIndicadorProcesso;
// Its members share the ip prefix with those of TpcnIndicadorPagamento, but the codes differ: "2"
// is the state court here and other payment terms there.
constexpr TCodigoMembro<PR> kIndProc[] = {
    {"0", PR::ipSEFAZ},    {"1", PR::ipJusticaFederal}, {"2", PR::ipJusticaEstadual},
    {"3", PR::ipSecexRFB}, {"9", PR::ipOutros},
};

// Only "08", "10" and "12" have rows besides the empty code, and "08" keeps its leading zero.
constexpr TCodigoMembro<TtpAto> kTpAto[] = {
    {"", TtpAto::taNenhum},
    {"08", TtpAto::taTermoAcordo},
    {"10", TtpAto::taRegimeEspecial},
    {"12", TtpAto::taAutorizacaoEspecifica},
};

// Serves ModeloDFToStr only, so it is used from member to code.
constexpr TCodigoMembro<TpcnModeloDF> kModeloDF[] = {
    {"55", TpcnModeloDF::moNFe},
    {"65", TpcnModeloDF::moNFCe},
};

} // namespace

// Defines a reader and a writer from one table, which keeps the two directions in step: with
// kTpAmb, "2" reads as taHomologacao and taHomologacao writes "2". It suits only fields where one
// table is right both ways. The names and types given must match the header's declarations; a
// different spelling would still compile as a new function and leave the declared one undefined at
// link time. The expansion ends with a function body, so uses take no semicolon.
#define NFE_CONVERSAO(StrToNome, NomeToStr, Tipo, tabela)                                                              \
    Tipo StrToNome(bool& ok, const QString& s) {                                                                       \
        return StrToEnumerado<Tipo>(ok, s, tabela);                                                                    \
    }                                                                                                                  \
    QString NomeToStr(Tipo t) {                                                                                        \
        return EnumeradoToStr<Tipo>(t, tabela);                                                                        \
    }

// The ICMS situation reads and writes through different tables.
TpcnCSTIcms StrToCSTICMS(bool& ok, const QString& s) {
    // A group marker is obtained only from its special code: "10part" gives cstPart10, while plain
    // "10" gives cst10.
    return StrToEnumerado<TpcnCSTIcms>(ok, s, kCSTICMSLeitura);
}
QString CSTICMSToStr(TpcnCSTIcms t) {
    // The writing table folds markers into plain codes, so a round trip can lose information:
    // cstPart10 is written "10", which StrToCSTICMS reads as cst10. Keep the member itself if the
    // group matters later.
    return EnumeradoToStr<TpcnCSTIcms>(t, kCSTICMSEscrita);
}

// Each use pairs a field's two public functions with its enum and table. When adding a field,
// declare both functions in the header, add its table above and add one line here, before the
// macro is undefined.
NFE_CONVERSAO(StrToCSOSNIcms, CSOSNIcmsToStr, TpcnCSOSNIcms, kCSOSN)
NFE_CONVERSAO(StrToOrig, OrigToStr, TpcnOrigemMercadoria, kOrig)
NFE_CONVERSAO(StrTomodBC, modBCToStr, TpcnDeterminacaoBaseIcms, kModBC)
NFE_CONVERSAO(StrTomodBCST, modBCSTToStr, TpcnDeterminacaoBaseIcmsST, kModBCST)
NFE_CONVERSAO(StrTomotDesICMS, motDesICMSToStr, TpcnMotivoDesoneracaoICMS, kMotDesICMS)
NFE_CONVERSAO(StrTomotRedAdRem, motRedAdRemToStr, TmotRedAdRem, kMotRedAdRem)
NFE_CONVERSAO(StrToCSTIPI, CSTIPIToStr, TpcnCstIpi, kCSTIPI)
NFE_CONVERSAO(StrToCSTPIS, CSTPISToStr, TpcnCstPis, kCSTPIS)
NFE_CONVERSAO(StrToCSTCOFINS, CSTCOFINSToStr, TpcnCstCofins, kCSTCOFINS)
NFE_CONVERSAO(StrToindSomaPISST, indSomaPISSTToStr, TIndSomaPISST, kIndSomaPISST)
NFE_CONVERSAO(StrToindSomaCOFINSST, indSomaCOFINSSTToStr, TIndSomaCOFINSST, kIndSomaCOFINSST)
NFE_CONVERSAO(StrToCRT, CRTToStr, TpcnCRT, kCRT)
NFE_CONVERSAO(StrToISSQNcSitTrib, ISSQNcSitTribToStr, TpcnISSQNcSitTrib, kISSQNcSitTrib)
NFE_CONVERSAO(StrToindISS, indISSToStr, TpcnindISS, kIndISS)
NFE_CONVERSAO(StrToindIncentivo, indIncentivoToStr, TpcnindIncentivo, kIndIncentivo)
NFE_CONVERSAO(StrToRegTribISSQN, RegTribISSQNToStr, TpcnRegTribISSQN, kRegTribISSQN)

NFE_CONVERSAO(StrToIndpag, IndpagToStr, TpcnIndicadorPagamento, kIndpag)
NFE_CONVERSAO(StrToTpImp, TpImpToStr, TpcnTipoImpressao, kTpImp)
NFE_CONVERSAO(StrToTpEmis, TpEmisToStr, TpcnTipoEmissao, kTpEmis)
NFE_CONVERSAO(StrToTpAmb, TpAmbToStr, TpcnTipoAmbiente, kTpAmb)
NFE_CONVERSAO(StrToprocEmi, procEmiToStr, TpcnProcessoEmissao, kProcEmi)
NFE_CONVERSAO(StrToTpNF, tpNFToStr, TpcnTipoNFe, kTpNF)
NFE_CONVERSAO(StrToFinNFe, FinNFeToStr, TpcnFinalidadeNFe, kFinNFe)
NFE_CONVERSAO(StrToDestinoOperacao, DestinoOperacaoToStr, TpcnDestinoOperacao, kDestinoOperacao)
NFE_CONVERSAO(StrToConsumidorFinal, ConsumidorFinalToStr, TpcnConsumidorFinal, kConsumidorFinal)
NFE_CONVERSAO(StrToPresencaComprador, PresencaCompradorToStr, TpcnPresencaComprador, kPresencaComprador)
NFE_CONVERSAO(StrToIndIntermed, IndIntermedToStr, TindIntermed, kIndIntermed)
NFE_CONVERSAO(StrToECFModRef, ECFModRefToStr, TpcnECFModRef, kECFModRef)
NFE_CONVERSAO(StrToindIEDest, indIEDestToStr, TpcnindIEDest, kIndIEDest)
NFE_CONVERSAO(StrToindTot, indTotToStr, TpcnIndicadorTotal, kIndTot)
NFE_CONVERSAO(StrToIndEscala, IndEscalaToStr, TpcnIndEscala, kIndEscala)
NFE_CONVERSAO(StrTotpOP, tpOPToStr, TpcnTipoOperacao, kTpOP)
NFE_CONVERSAO(StrTocondVeic, condVeicToStr, TpcnCondicaoVeiculo, kCondVeic)
NFE_CONVERSAO(StrTotpArma, tpArmaToStr, TpcnTipoArma, kTpArma)
NFE_CONVERSAO(StrToindImport, indImportToStr, TindImport, kIndImport)
NFE_CONVERSAO(StrToTipoViaTransp, TipoViaTranspToStr, TpcnTipoViaTransp, kTipoViaTransp)
NFE_CONVERSAO(StrToTipoIntermedio, TipoIntermedioToStr, TpcnTipoIntermedio, kTipoIntermedio)
NFE_CONVERSAO(StrTomodFrete, modFreteToStr, TpcnModalidadeFrete, kModFrete)
NFE_CONVERSAO(StrToFormaPagamento, FormaPagamentoToStr, TpcnFormaPagamento, kFormaPagamento)
NFE_CONVERSAO(StrToBandeiraCartao, BandeiraCartaoToStr, TpcnBandeiraCartao, kBandeiraCartao)
NFE_CONVERSAO(StrTotpIntegra, tpIntegraToStr, TtpIntegra, kTpIntegra)
NFE_CONVERSAO(StrToindProc, indProcToStr, TpcnIndicadorProcesso, kIndProc)
NFE_CONVERSAO(StrTotpAto, tpAtoToStr, TtpAto, kTpAto)

#undef NFE_CONVERSAO

QString ModeloDFToStr(TpcnModeloDF t) {
    return EnumeradoToStr<TpcnModeloDF>(t, kModeloDF);
}

// Maps the enum to the number by explicit cases, so the result does not depend on the enum's
// underlying values or member order.
double VersaoDFToDbl(TpcnVersaoDF t) {
    switch (t) {
    case TpcnVersaoDF::ve200:
        return 2.0;
    case TpcnVersaoDF::ve300:
        return 3.0;
    case TpcnVersaoDF::ve310:
        // 3.1 has no exact binary form, unlike 2.0, 3.0 and 4.0. Compare the result with the same
        // double literal or with a tolerance, not with a float or a computed value.
        return 3.1;
    case TpcnVersaoDF::ve400:
        return 4.0;
    }
    // Reached when t holds a value none of the cases names, such as one cast from a number. The
    // switch has no default, so compilers that check enum switches can warn when a new version
    // lacks a case.
    return 0;
}

} // namespace nfe
