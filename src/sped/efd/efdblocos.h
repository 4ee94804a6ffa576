#pragma once

// Vocabulary shared by every register of the EFD ICMS/IPI file: the coded
// field types (their member order is the ordinal that several writers write),
// the converters between them and the file's codes, the opener base class and
// the component's exception class.

#include "sped/txt/blocos.h"
#include "sped/txt/txtclass.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace efd {

// Errors of the EFD ICMS/IPI writer.
class ESPEDFiscalException : public sped::ESPEDException {
public:
    using ESPEDException::ESPEDException;
};

// --- types the generation sets ---

enum class TVersaoLeiauteSPEDFiscal : std::uint8_t {
    vlVersao100, // "001"
    vlVersao101, // "002"
    vlVersao102, // "003"
    vlVersao103, // "004"
    vlVersao104, // "005"
    vlVersao105, // "006"
    vlVersao106, // "007"
    vlVersao107, // "008"
    vlVersao108, // "009"
    vlVersao109, // "010"
    vlVersao110, // "011"
    vlVersao111, // "012"
    vlVersao112, // "013"
    vlVersao113, // "014"
    vlVersao114, // "015"
    vlVersao115, // "016"
    vlVersao116, // "017"
    vlVersao117, // "018"
    vlVersao118, // "019"
    vlVersao119, // "020"
};
// The last layout this writer knows.
inline constexpr TVersaoLeiauteSPEDFiscal UltimoLeiaute = TVersaoLeiauteSPEDFiscal::vlVersao119;

enum class TIndPerfil : std::uint8_t { pfPerfilA, pfPerfilB, pfPerfilC, pfPerfilD, pfNenhum };
enum class TIndAtiv : std::uint8_t { atIndustrial, atOutros };
enum class TCodFin : std::uint8_t { raOriginal, raSubstituto };
using sped::TIndMov; // imComDados, imSemDados
enum class TCodSit : std::uint8_t {
    sdRegular,             // "00"
    sdExtempRegular,       // "01"
    sdCancelado,           // "02"
    sdCanceladoExtemp,     // "03"
    sdDoctoDenegado,       // "04"
    sdDoctoNumInutilizada, // "05"
    sdFiscalCompl,         // "06"
    sdExtempCompl,         // "07"
    sdRegimeEspecNEsp,     // "08"
};
enum class TTipoItem : std::uint8_t {
    tiMercadoriaRevenda,    // "00"
    tiMateriaPrima,         // "01"
    tiEmbalagem,            // "02"
    tiProdutoProcesso,      // "03"
    tiProdutoAcabado,       // "04"
    tiSubproduto,           // "05"
    tiProdutoIntermediario, // "06"
    tiMaterialConsumo,      // "07"
    tiAtivoImobilizado,     // "08"
    tiServicos,             // "09"
    tiOutrosInsumos,        // "10"
    tiOutras,               // "99"
};
enum class TIndOper : std::uint8_t { tpEntradaAquisicao, tpSaidaPrestacao };
enum class TIndEmit : std::uint8_t { edEmissaoPropria, edTerceiros };
// The code written for the freight indicator depends on the period (C100, D100 writers).
enum class TIndFrt : std::uint8_t {
    tfPorContaEmitente,
    tfPorContaDestinatario,
    tfPorContaTerceiros,
    tfProprioPorContaRemetente,
    tfProprioPorContaDestinatario,
    tfSemCobrancaFrete,
    tfNenhum,
};
enum class TIndPgto : std::uint8_t { tpVista, tpPrazo, tpOutros, tpSemPagamento, tpNenhum };
enum class TMotInv : std::uint8_t {
    miFinalPeriodo,               // "01"
    miMudancaTributacao,          // "02"
    miBaixaCadastral,             // "03"
    miRegimePagamento,            // "04"
    miDeterminacaoFiscos,         // "05"
    miControleMercadoriaSujeitaST // "06"
};
enum class TIndProp : std::uint8_t { piInformante, piInformanteNoTerceiro, piTerceiroNoInformante };
enum class TMovimentoST : std::uint8_t { mstSemOperacaoST, mstComOperacaoST };
// opNenhum has no code of its own: each writer says what it writes for it.
enum class TOrigemProcesso : std::uint8_t {
    opSefaz,
    opJusticaFederal,
    opJusticaEstadual,
    opSecexRFB,
    opOutros,
    opNenhum
};

// --- the other coded fields ---

enum class TApuracaoIPI : std::uint8_t { iaMensal, iaDecendial, iaNenhum };
enum class TClasseConsumo : std::uint8_t {
    ccComercial,
    ccConsumoProprio,
    ccIluminacaoPublica,
    ccIndustrial,
    ccPoderPublico,
    ccResidencial,
    ccRural,
    ccServicoPublico,
};
// Codes of the 1100 writer: see ConhecEmbarqueToStr.
enum class TConhecEmbarque : std::uint8_t {
    ceAWB,
    ceMAWB,
    ceHAWB,
    ceCOMAT,
    ceRExpressas,
    ceEtiqREspressas,
    ceHrExpressas,
    ceAV7,
    ceBL,
    ceMBL,
    ceHBL,
    ceCTR,
    ceDSIC,
    ceComatBL,
    ceRWB,
    ceHRWB,
    ceTifDta,
    ceCP2,
    ceNaoIATA,
    ceMNaoIATA,
    ceHNaoIATA,
    ceCOutros,
};
enum class TDispositivo : std::uint8_t {
    cdaFormSeguranca,
    cdaFSDA,
    cdaNFe,
    cdaFormContinuo,
    cdaBlocos,
    cdaJogosSoltos
};
enum class TDoctoArrecada : std::uint8_t { daEstadualArrecadacao, daGNRE };
enum class TDoctoImporta : std::uint8_t { diImportacao, diSimplificadaImport };
enum class TExportacao : std::uint8_t { exDireta, exIndireta };
enum class TFinEmissaoFaturaEletronica : std::uint8_t { ffcNaoDefinida, ffcNormal, ffcSubstituicao, ffcAjuste };
enum class TFinalidadeEmissaoDocumentoEletronico : std::uint8_t {
    fedcNaoDefinida,
    fedcNormal,
    fedcSubstituicao,
    fedcNormalComAjuste
};
enum class TGrupoTensao : std::uint8_t {
    gtNenhum,
    gtA1,
    gtA2,
    gtA3,
    gtA3a,
    gtA4,
    gtAS,
    gtB107,
    gtB108,
    gtB209,
    gtB2Rural,
    gtB2Irrigacao,
    gtB3,
    gtB4a,
    gtB4b,
};
enum class TIndEstoque : std::uint8_t {
    estPropInformantePoder,
    estPropInformanteTerceiros,
    estPropTerceirosInformante
};
enum class TIndMovFisica : std::uint8_t { mfSim, mfNao };
enum class TIndOperST : std::uint8_t { toCombustiveisLubrificantes, toLeasingVeiculos };
enum class TIndRec : std::uint8_t { trPropria, trTerceiro };
enum class TIndReceita : std::uint8_t {
    recServicoPrestado,
    recCobrancaDebitos,
    recVendaMerc,
    recServicoPrePago,
    recOutrasProprias,
    recTerceiroCoFaturamento,
    recTerceiroOutras, // 9
};
enum class TIndTipoLeiaute : std::uint8_t { itlSimplificado, itlCompleto, itlRestritoSaldoEstoque };
enum class TIndVeicOper : std::uint8_t {
    tovVendaPConcess,
    tovFaturaDireta,
    tovVendaDireta,
    tovVendaDConcess,
    tovVendaOutros // 9
};
enum class TIndicadorDeducao : std::uint8_t {
    tidCompensacaoISS,
    tidBeneficioFiscal,
    tidDecisaoAdministrativa,
    tidOutros
};
enum class TIndicadorDestinatarioAcessante : std::uint8_t {
    iedaContribuinteICMS,
    iedaContribuinteIsentoInscricaoCadastroICMS,
    iedaNaoContribuinte,
};
enum class TIndicadorFormaPagto : std::uint8_t { fpgPrePago, fpgPosPago };
enum class TIndicadorObrigacao : std::uint8_t { tioISSProprio, tioISSSubstituto, tioISSUniprofissionais };
enum class TIndicadorProcesso : std::uint8_t { tipSefin, tipJusticaFederal, tipJusticaEstadual, tipOutros };
enum class TMedicao : std::uint8_t { medAnalogico, medDigital };
// The only type with fixed values: they are the codes written.
enum class TMotivoRessarcimento : std::uint8_t {
    tmrNenhum = 0,
    tmrVendaOutraUF = 1,
    tmrSaidaInsetaNaoIncidencia = 2,
    tmrPerdaDeterioracao = 3,
    tmrFurtoRoubo = 4,
    tmrExportacao = 5,
    tmrVendaSimpleNacional = 6,
    tmrOutros = 9,
};
enum class TMovimentoBens : std::uint8_t { mbcSI, mbcIM, mbcIA, mbcCI, mbcMC, mbcBA, mbcAT, mbcPE, mbcOT };
enum class TMovimentoDIFAL : std::uint8_t { mDifalSemOperacaoICMS, mDifalComOperacaoICMS };
enum class TNaturezaFrete : std::uint8_t { nfNegociavel, nfNaoNegociavel };
enum class TOrigemDocto : std::uint8_t {
    odPorcessoJudicial,
    odProcessoAdminist,
    odPerDcomp,
    odDocumentoFiscal,
    odOutros // 9
};
enum class TServicoPrestado : std::uint8_t {
    spTelefonia,
    spComunicacaoDados,
    spTVAssinatura,
    spAcessoInternet,
    spMultimidia,
    spOutros // 9
};
enum class TTipoAjuste : std::uint8_t { ajDebito, ajCredito };
enum class TTipoArmaFogo : std::uint8_t { tafPermitido, tafRestrito };
enum class TTipoBaseMedicamento : std::uint8_t {
    bmCalcTabeladoSugerido,
    bmCalMargemAgregado,
    bmCalListNegativa,
    bmCalListaPositiva,
    bmCalListNeutra,
};
enum class TTipoDocto : std::uint8_t {
    docDeclaracaoExportacao,
    docDeclaracaoSimplesExportacao,
    docDeclaracaoUnicaExportacao
};
enum class TTipoFaturamentoDocumentoEletronico : std::uint8_t {
    tfdeFaturamentoNormal,
    tfdeFaturamentoCentralizado,
    tfdeCofaturamento
};
enum class TTipoFreteRedespacho : std::uint8_t {
    frSemRedespacho,
    frPorContaEmitente,
    frPorContaDestinatario,
    frOutros, // 9
    frNenhum, // empty
};
enum class TTipoNavegacao : std::uint8_t { tnInterior, tnCabotagem };
enum class TTipoProduto : std::uint8_t { tpSimilar, tpGenerico, tpMarca };
enum class TTipoTarifa : std::uint8_t { tipExp, tipEnc, tipCI, tipOutra /* 9 */ };
enum class TTipoTitulo : std::uint8_t { tcDuplicata, tcCheque, tcPromissoria, tcRecibo, tcOutros /* "99" */ };
enum class TTipoTransporte : std::uint8_t {
    ttRodoviario,
    ttFerroviario,
    ttRodoFerroviario,
    ttAquaviario,
    ttDutoviario,
    ttAereo,
    ttOutros // 9
};
enum class TTipoVeiculo : std::uint8_t { tvEmbarcacao, tvEmpuradorRebocador };
enum class TTpAssinante : std::uint8_t {
    assNenhum,
    assComercialIndustrial,
    assPodrPublico,
    assResidencial,
    assPublico,
    assSemiPublico,
    assOutros,
};
enum class TTpLigacao : std::uint8_t { tlNenhum, tlMonofasico, tlBifasico, tlTrifasico };

// The ordinal of a member, as the writers that write ordinals need it.
using sped::Ord;

// --- from code text to member ---

// "001" ... "020"; any other text raises ESPEDFiscalException.
TVersaoLeiauteSPEDFiscal StrToCodVer(const QString& AValue);
// The text read as a decimal number gives the member of that position; a text
// that is no number, or a number outside the type, gives the first member.
TCodSit StrToCodSit(const QString& AValue);
TTipoItem StrToTipoItem(const QString& AValue); // "99" gives tiOutras
TIndFrt StrToIndFrt(const QString& AValue);     // "9" tfSemCobrancaFrete, "" tfNenhum
TIndOper StrToIndOper(const QString& AValue);
TIndEmit StrToIndEmit(const QString& AValue);

// --- from member to code ---

QString CodVerToStr(TVersaoLeiauteSPEDFiscal AValue); // empty for a value outside the type
QString CodSitToStr(TCodSit AValue);                  // "00" ... "08"
QString IndPerfilToStr(TIndPerfil AValue);            // empty for pfNenhum
QString IndOperToStr(TIndOper AValue);
QString IndEmitToStr(TIndEmit AValue);
QString IndFormaPagtoToStr(TIndicadorFormaPagto AValue);
QString TipoFaturamentoDOCeToStr(TTipoFaturamentoDocumentoEletronico AValue);
QString GrupoTensaoToStr(TGrupoTensao AValue); // empty for gtNenhum
QString MovimentoBensToStr(TMovimentoBens AValue);
QString MotivoRessarcimentoToStr(TMotivoRessarcimento AValue); // empty for tmrNenhum
QString IndicadorDeducaoToStr(TIndicadorDeducao AValue);
QString IndicadorProcessoToStr(TIndicadorProcesso AValue);
QString IndicadorObrigacaoToStr(TIndicadorObrigacao AValue);
int TipoLigacaoToInt(TTpLigacao AValue);
QString FinalidadeEmissaoDocEletToStr(TFinalidadeEmissaoDocumentoEletronico AValue);
int IndicadorDestinatarioAcessanteToInt(TIndicadorDestinatarioAcessante AValue);
QString FinEmissaoFatEletToStr(TFinEmissaoFaturaEletronica AValue);
// The 1100 writer's code of a bill of lading ("01" ... "99", no "05" nor "15").
QString ConhecEmbarqueToStr(TConhecEmbarque AValue);
// The 0200 writer's code of an item type ("00" ... "10", "99").
QString TipoItemToStr(TTipoItem AValue);

// --- the layout of a period ---

// The first day of the periods a layout is written for: 001 from 01/01/2008,
// then one layout a calendar year, but 006, from 01/07/2012.
QDate InicioLeiaute(TVersaoLeiauteSPEDFiscal AValue);
// The last day of the periods whose layout is known: the end of the last
// layout's first year. Every year has brought a layout of its own so far, so
// a later period's layout is not one this writer knows.
QDate FimLeiautesConhecidos();
// The layout of the period that starts on AInicio: the last one that starts
// on or before that day. Empty before 01/01/2008 and after
// FimLeiautesConhecidos().
std::optional<TVersaoLeiauteSPEDFiscal> LeiauteDoPeriodo(const QDate& AInicio);
// The layout a file of the period that starts on AInicio is written in as
// far as this writer knows: LeiauteDoPeriodo, and UltimoLeiaute after
// FimLeiautesConhecidos(). Empty before 01/01/2008.
std::optional<TVersaoLeiauteSPEDFiscal> LeiauteParaOPeriodo(const QDate& AInicio);
// The layout's entry in the window's list: "020 - A partir de 01/01/2026".
QString TextoLeiaute(TVersaoLeiauteSPEDFiscal AValue);

// --- the block opener ---

// Base of every block opener (0001, B001 ... 9001). IND_MOV starts with data;
// every opener but 9001 sets imSemDados in its own constructor.
using sped::TOpenBlocos;

} // namespace efd
