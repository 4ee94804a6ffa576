#pragma once

// Vocabulary of the EFD-Contribuições registers: the coded field types, in
// member order (a member's position is the code several writers write), the
// converters between them and the file's codes, and the CST code tables.
// The comment above each type names the register fields that use it.

#include "sped/txt/blocos.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace contrib {

using sped::Ord;

// 0000.COD_VER
enum class TCodVer : std::uint8_t {
    vlVersao100,
    vlVersao101,
    vlVersao200,
    vlVersao201,
    vlVersao202,
    vlVersao310,
    vlVersao320,
};

// The layouts the writer is chosen in, oldest first: "002" (vlVersao200) to
// "006" (vlVersao320), one member after the other.
inline constexpr TCodVer PrimeiroLeiaute = TCodVer::vlVersao200;
inline constexpr TCodVer UltimoLeiaute = TCodVer::vlVersao320;

using sped::TIndMov; // imComDados, imSemDados

// 0000.TIPO_ESCRIT
enum class TTipoEscrit : std::uint8_t {
    tpEscrOriginal,
    tpEscrRetificadora,
};

// 0000.IND_SIT_ESP
enum class TIndSitEsp : std::uint8_t {
    indSitAbertura,
    indSitCisao,
    indSitFusao,
    indSitIncorporacao,
    indSitEncerramento,
    indNenhum,
};

// 0000.IND_NAT_PJ
enum class TIndNatPJ : std::uint8_t {
    indNatPJSocEmpresariaGeral,
    indNatPJSocCooperativa,
    indNatPJEntExclusivaFolhaSal,
    indNatPJSocEmpresariaGeralSCP,
    indNatPJSocCooperativaSCP,
    indNatPJSocContaParticante,
    indNatPJNenhum,
};

// 0000.IND_ATIV
enum class TIndAtiv : std::uint8_t {
    indAtivIndustrial,
    indAtivPrestadorServico,
    indAtivComercio,
    indAtivoFincanceira,
    indAtivoImobiliaria,
    indAtivoOutros,
};

// 0110.COD_INC_TRIB
enum class TCodIncTrib : std::uint8_t {
    codEscrOpIncNaoCumulativo,
    codEscrOpIncCumulativo,
    codEscrOpIncAmbos,
};

// 0110.IND_APRO_CRED
enum class TIndAproCred : std::uint8_t {
    indMetodoApropriacaoDireta,
    indMetodoDeRateioProporcional,
};

// 0110.COD_TIPO_CONT
enum class TCodTipoCont : std::uint8_t {
    codIndTipoConExclAliqBasica,
    codIndTipoAliqEspecificas,
};

// 0110.IND_REG_CUM
enum class TIndRegCum : std::uint8_t {
    codRegimeCaixa,
    codRegimeCompetEscritConsolidada,
    codRegimeCompetEscritDetalhada,
};

// 0200.TIPO_ITEM
enum class TTipoItem : std::uint8_t {
    tiMercadoriaRevenda,
    tiMateriaPrima,
    tiEmbalagem,
    tiProdutoProcesso,
    tiProdutoAcabado,
    tiSubproduto,
    tiProdutoIntermediario,
    tiMaterialConsumo,
    tiAtivoImobilizado,
    tiServicos,
    tiOutrosInsumos,
    tiOutras,
};

// A100.IND_OPER, D500.IND_OPER
enum class TIndOper : std::uint8_t {
    itoContratado,
    itoPrestado,
};

// A100.IND_EMIT, D100.IND_EMIT, D500.IND_EMIT
enum class TIndEmit : std::uint8_t {
    iedfProprio,
    iedfTerceiro,
};

// A100.IND_PGTO, C100.IND_PGTO
enum class TIndPgto : std::uint8_t {
    tpVista,
    tpPrazo,
    tpSemPagamento,
    tpNenhum,
};

// 14 fields in blocks A, C, D, F, M
enum class TNatBcCred : std::uint8_t {
    bccVazio,
    bccAqBensRevenda,
    bccAqBensUtiComoInsumo,
    bccAqServUtiComoInsumo,
    bccEnergiaEletricaTermica,
    bccAluguelPredios,
    bccAluguelMaqEquipamentos,
    bccArmazenagemMercadoria,
    bccConArrendamentoMercantil,
    bccMaqCredDepreciacao,
    bccMaqCredAquisicao,
    bccAmortizacaoDepreciacaoImoveis,
    bccDevolucaoSujeita,
    bccOutrasOpeComDirCredito,
    bccAtTransporteSubcontratacao,
    bccAtImobCustoIncorrido,
    bccAtImobCustoOrcado,
    bccAtPresServ,
    bccEstoqueAberturaBens,
};

// A170.IND_ORIG_CRED, F100.IND_ORIG_CRED, F120.IND_ORIG_CRED, F130.IND_ORIG_CRED
enum class TIndOrigCred : std::uint8_t {
    opcMercadoInterno,
    opcImportacao,
    opcVazio,
};

// F120.IDENT_BEM_IMOB, F130.IDENT_BEM_IMOB
enum class TIdentBemImob : std::uint8_t {
    iocEdificacoesBenfeitorias,
    iocInstalacoes,
    iocMaquinas,
    iocEquipamentos,
    iocVeiculos,
    iocOutros,
};

// F120.IND_UTIL_BEM_IMOB, F130.IND_UTIL_BEM_IMOB
enum class TIndUtilBemImob : std::uint8_t {
    ubiProducaoBensDestinadosVenda,
    ubiPrestacaoServicos,
    ubiLocacaoTerceiros,
    ubiOutros,
};

// F130.IND_NR_PARC
enum class TIndNrParc : std::uint8_t {
    inrIntegral,
    inr12Meses,
    inr24Meses,
    inr48Meses,
    inr6Meses,
    inrOutra,
};

// C100.IND_OPER
enum class TIndTipoOper : std::uint8_t {
    tpEntradaAquisicao,
    tpSaidaPrestacao,
};

// C100.IND_EMIT
enum class TEmitente : std::uint8_t {
    edEmissaoPropria,
    edTerceiros,
};

// C100.IND_FRT, D100.IND_FRT
enum class TIndFrt : std::uint8_t {
    tfPorContaEmitente,
    tfPorContaDestinatario,
    tfPorContaTerceiros,
    tfProprioPorContaEmitente,
    tfProprioPorContaDestinatario,
    tfSemCobrancaFrete,
    tfNenhum,
};

// 20 fields in blocks 1, A, C, D, F
enum class TOrigemProcesso : std::uint8_t {
    opJusticaFederal,
    opSecexRFB,
    opOutros,
    opNenhum,
};

// C120.COD_DOC_IMP, C199.COD_DOC_IMP
enum class TDoctoImporta : std::uint8_t {
    diImportacao,
    diSimplificadaImport,
};

// C170.IND_MOV
enum class TIndMovFisica : std::uint8_t {
    mfSim,
    mfNao,
};

// C170.IND_APUR
enum class TApuracaoIPI : std::uint8_t {
    iaMensal,
    iaDecendial,
    iaVazio,
};

// 7 fields in blocks A, C, D
enum class TCodSit : std::uint8_t {
    sdfRegular,
    sdfExtRegular,
    sdfCancelado,
    sdfExtCancelado,
    sdfDenegado,
    sdfInutilizado,
    sdfComplementar,
    sdfExtComplementar,
    sdfEspecial,
};

// 1900.COD_SIT
enum class TCodSitF : std::uint8_t {
    csffRegular,
    csfCancelado,
    csfOutros,
    csfDenegado, // "04": a denied document
};

// D101.IND_NAT_FRT, D105.IND_NAT_FRT
enum class TNaturezaFrtContratado : std::uint8_t {
    nfcVendaOnusEstVendedor,
    nfcVendaOnusAdquirente,
    nfcCompraGeraCred,
    nfcCompraNaoGeraCred,
    nfcTransfAcabadosPJ,
    nfcTransfNaoAcabadosPJ,
    nfcOutras,
};

// 0500.COD_NAT_CC
enum class TNaturezaConta : std::uint8_t {
    ncgAtivo,
    ncgPassivo,
    ncgLiquido,
    ncgResultado,
    ncgCompensacao,
    ncgOutras,
};

// C170.CST_ICMS
enum class TCstIcms : std::uint8_t {
    sticmsNenhum,
    sticmsTributadaIntegralmente,
    sticmsTributadaComCobracaPorST,
    sticmsComReducao,
    sticmsIsentaComCobracaPorST,
    sticmsIsenta,
    sticmsNaoTributada,
    sticmsSuspensao,
    sticmsDiferimento,
    sticmsCobradoAnteriormentePorST,
    sticmsComReducaoPorST,
    sticmsOutros,
    sticmsEstrangeiraImportacaoDiretaTributadaIntegralmente,
    sticmsEstrangeiraImportacaoDiretaTributadaComCobracaPorST,
    sticmsEstrangeiraImportacaoDiretaComReducao,
    sticmsEstrangeiraImportacaoDiretaIsentaComCobracaPorST,
    sticmsEstrangeiraImportacaoDiretaIsenta,
    sticmsEstrangeiraImportacaoDiretaNaoTributada,
    sticmsEstrangeiraImportacaoDiretaSuspensao,
    sticmsEstrangeiraImportacaoDiretaDiferimento,
    sticmsEstrangeiraImportacaoDiretaCobradoAnteriormentePorST,
    sticmsEstrangeiraImportacaoDiretaComReducaoPorST,
    sticmsEstrangeiraImportacaoDiretaOutros,
    sticmsEstrangeiraAdqMercIntTributadaIntegralmente,
    sticmsEstrangeiraAdqMercIntTributadaComCobracaPorST,
    sticmsEstrangeiraAdqMercIntComReducao,
    sticmsEstrangeiraAdqMercIntIsentaComCobracaPorST,
    sticmsEstrangeiraAdqMercIntIsenta,
    sticmsEstrangeiraAdqMercIntNaoTributada,
    sticmsEstrangeiraAdqMercIntSuspensao,
    sticmsEstrangeiraAdqMercIntDiferimento,
    sticmsEstrangeiraAdqMercIntCobradoAnteriormentePorST,
    sticmsEstrangeiraAdqMercIntComReducaoPorST,
    sticmsEstrangeiraAdqMercIntOutros,
    csticms300,
    csticms310,
    csticms320,
    csticms330,
    csticms340,
    csticms341,
    csticms350,
    csticms351,
    csticms360,
    csticms370,
    csticms390,
    csticms400,
    csticms410,
    csticms420,
    csticms430,
    csticms440,
    csticms441,
    csticms450,
    csticms451,
    csticms460,
    csticms470,
    csticms490,
    csticms500,
    csticms510,
    csticms520,
    csticms530,
    csticms540,
    csticms541,
    csticms550,
    csticms551,
    csticms560,
    csticms570,
    csticms590,
    csticms600,
    csticms610,
    csticms620,
    csticms630,
    csticms640,
    csticms641,
    csticms650,
    csticms651,
    csticms660,
    csticms670,
    csticms690,
    csticms700,
    csticms710,
    csticms720,
    csticms730,
    csticms740,
    csticms741,
    csticms750,
    csticms751,
    csticms760,
    csticms770,
    csticms790,
    csticms800,
    csticms810,
    csticms820,
    csticms830,
    csticms840,
    csticms841,
    csticms850,
    csticms851,
    csticms860,
    csticms870,
    csticms890,
    sticmsSimplesNacionalTributadaComPermissaoCredito,
    sticmsSimplesNacionalTributadaSemPermissaoCredito,
    sticmsSimplesNacionalIsencaoPorFaixaReceitaBruta,
    sticmsSimplesNacionalTributadaComPermissaoCreditoComST,
    sticmsSimplesNacionalTributadaSemPermissaoCreditoComST,
    sticmsSimplesNacionalIsencaoPorFaixaReceitaBrutaComST,
    sticmsSimplesNacionalImune,
    sticmsSimplesNacionalNaoTributada,
    sticmsSimplesNacionalCobradoAnteriormentePorST,
    sticmsSimplesNacionalOutros,
    sticmsTributacaoMonofasicaPropriaCombustives,
    sticmsTributacaoMonofasicaPropriacomRetencaoCombustiveis,
    sticmsTributacaoMonofasicaRecolhimentoDiferidoCombustiveis,
    sticmsTributacaoMonofasicaCombustiveisCobradoAnteriormente,
};

// C170.CST_IPI
enum class TCstIpi : std::uint8_t {
    stipiEntradaRecuperacaoCredito,
    stipiEntradaTributradaZero,
    stipiEntradaIsenta,
    stipiEntradaNaoTributada,
    stipiEntradaImune,
    stipiEntradaComSuspensao,
    stipiOutrasEntradas,
    stipiSaidaTributada,
    stipiSaidaTributadaZero,
    stipiSaidaIsenta,
    stipiSaidaNaoTributada,
    stipiSaidaImune,
    stipiSaidaComSuspensao,
    stipiOutrasSaidas,
    stipiVazio,
};

// 22 fields in blocks 1, A, C, D
enum class TCstPis : std::uint8_t {
    stpisValorAliquotaNormal,
    stpisValorAliquotaDiferenciada,
    stpisQtdeAliquotaUnidade,
    stpisMonofaticaAliquotaZero,
    stpisValorAliquotaPorST,
    stpisAliquotaZero,
    stpisIsentaContribuicao,
    stpisSemIncidenciaContribuicao,
    stpisSuspensaoContribuicao,
    stpisOutrasOperacoesSaida,
    stpisOperCredExcRecTribMercInt,
    stpisOperCredExcRecNaoTribMercInt,
    stpisOperCredExcRecExportacao,
    stpisOperCredRecTribNaoTribMercInt,
    stpisOperCredRecTribMercIntEExportacao,
    stpisOperCredRecNaoTribMercIntEExportacao,
    stpisOperCredRecTribENaoTribMercIntEExportacao,
    stpisCredPresAquiExcRecTribMercInt,
    stpisCredPresAquiExcRecNaoTribMercInt,
    stpisCredPresAquiExcExcRecExportacao,
    stpisCredPresAquiRecTribNaoTribMercInt,
    stpisCredPresAquiRecTribMercIntEExportacao,
    stpisCredPresAquiRecNaoTribMercIntEExportacao,
    stpisCredPresAquiRecTribENaoTribMercIntEExportacao,
    stpisOutrasOperacoes_CredPresumido,
    stpisOperAquiSemDirCredito,
    stpisOperAquiComIsensao,
    stpisOperAquiComSuspensao,
    stpisOperAquiAliquotaZero,
    stpisOperAqui_SemIncidenciaContribuicao,
    stpisOperAquiPorST,
    stpisOutrasOperacoesEntrada,
    stpisOutrasOperacoes,
    stpisNenhum,
};

// 18 fields in blocks 1, A, C, D
enum class TCstCofins : std::uint8_t {
    stcofinsValorAliquotaNormal,
    stcofinsValorAliquotaDiferenciada,
    stcofinsQtdeAliquotaUnidade,
    stcofinsMonofaticaAliquotaZero,
    stcofinsValorAliquotaPorST,
    stcofinsAliquotaZero,
    stcofinsIsentaContribuicao,
    stcofinsSemIncidenciaContribuicao,
    stcofinsSuspensaoContribuicao,
    stcofinsOutrasOperacoesSaida,
    stcofinsOperCredExcRecTribMercInt,
    stcofinsOperCredExcRecNaoTribMercInt,
    stcofinsOperCredExcRecExportacao,
    stcofinsOperCredRecTribNaoTribMercInt,
    stcofinsOperCredRecTribMercIntEExportacao,
    stcofinsOperCredRecNaoTribMercIntEExportacao,
    stcofinsOperCredRecTribENaoTribMercIntEExportacao,
    stcofinsCredPresAquiExcRecTribMercInt,
    stcofinsCredPresAquiExcRecNaoTribMercInt,
    stcofinsCredPresAquiExcExcRecExportacao,
    stcofinsCredPresAquiRecTribNaoTribMercInt,
    stcofinsCredPresAquiRecTribMercIntEExportacao,
    stcofinsCredPresAquiRecNaoTribMercIntEExportacao,
    stcofinsCredPresAquiRecTribENaoTribMercIntEExportacao,
    stcofinsOutrasOperacoes_CredPresumido,
    stcofinsOperAquiSemDirCredito,
    stcofinsOperAquiComIsensao,
    stcofinsOperAquiComSuspensao,
    stcofinsOperAquiAliquotaZero,
    stcofinsOperAqui_SemIncidenciaContribuicao,
    stcofinsOperAquiPorST,
    stcofinsOutrasOperacoesEntrada,
    stcofinsOutrasOperacoes,
    stcofinsNenhum,
};

// I100.CST_PIS_COFINS
enum class TCstPisCofins : std::uint8_t {
    stpiscofinsOperTribuComAliqBasica,
    stpiscofinsOperTribuAliqZero,
    stpiscofinsOperIsentaContribuicao,
    stpiscofinsOperSemIncidenciaContribuicao,
    stpiscofinsOperComSuspensaoContribuicao,
    stpiscofinsOutrasOperacoesSaida,
    stpiscofinsOutrasDespesas,
    stpiscofinsNenhum,
};

// A120.LOC_EXE_SERV
enum class TLocalExecServico : std::uint8_t {
    lesExecutPais,
    lesExecutExterior,
};

// 0208.COD_TAB
enum class TIndCodIncidencia : std::uint8_t {
    codIndiTabNaoTem,
    codIndTabI,
    codIndTabII,
    codIndTabIII,
    codIndTabIV,
    codIndTabV,
    codIndTabVI,
    codIndTabVII,
    codIndTabVIII,
    codIndTabIX,
    codIndTabX,
    codIndTabXI,
    codIndiTabXII,
};

// 0500.IND_CTA
enum class TIndCTA : std::uint8_t {
    indCTASintetica,
    indCTAnalitica,
};

// C010.IND_ESCRI
enum class TIndEscrituracao : std::uint8_t {
    IndEscriConsolidado,
    IndEscriIndividualizado,
};

// M620.IND_AJ, M510.IND_AJ, M220.IND_AJ, M110.IND_AJ, M215.IND_AJ_BC, M615.IND_AJ_BC
enum class TIndAJ : std::uint8_t {
    indAjReducao,
    indAjAcressimo,
};

// M620.COD_AJ, M510.COD_AJ, M220.COD_AJ, M110.COD_AJ
enum class TCodAj : std::uint8_t {
    codAjAcaoJudicial,
    codAjProAdministrativo,
    codAjLegTributaria,
    codAjEspRTI,
    codAjOutrasSituacaoes,
    codAjEstorno,
    codAjCPRBAdocaoRegCaixa,
    codAjCPRBDiferValRecPer,
    codAjCPRBAdicValDifPerAnt,
};

// M300.NAT_CRED_DESC, M700.NAT_CRED_DESC
enum class TNatCredDesc : std::uint8_t {
    ncdAliqBasica,
    ncdAliqDiferenciada,
    ncdAliqUnidProduto,
    ncdPresAgroindustria,
};

// F800.COD_CRED
enum class TCodCred : std::uint8_t {
    ccRTMIAliqBasica,
    ccRTMIAliqDiferenciada,
    ccRTMIAliqUnidProduto,
    ccRTMIEstAbertura,
    ccRTMIAquiEmbalagem,
    ccRTMIPreAgroindustria,
    ccRTMIImportacao,
    ccRTMIAtivImobiliaria,
    ccRTMIOutros,
    ccRNTMIAliqBasica,
    ccRNTMIAliqDiferenciada,
    ccRNTMIAliqUnidProduto,
    ccRNTMIEstAbertura,
    ccRNTMIAquiEmbalagem,
    ccRNTMIPreAgroindustria,
    ccRNTMIImportacao,
    ccRNTMIOutros,
    ccREAliqBasica,
    ccREAliqDiferenciada,
    ccREAliqUnidProduto,
    ccREEstAbertura,
    ccREAquiEmbalagem,
    ccREPreAgroindustria,
    ccREPreAgroindustriaPCR,
    ccREImportacao,
    ccREOutros,
};

// M211.IND_TIP_COOP, M611.IND_TIP_COOP
enum class TIndTipCoop : std::uint8_t {
    itcProdAgropecuaria,
    itcConsumo,
    itcCredito,
    itcEletRural,
    itcTransCargas,
    itcMedicos,
    itcOutras,
};

// M100.IND_CRED_ORI, M500.IND_CRED_ORI
enum class TIndCredOri : std::uint8_t {
    icoOperProprias,
    icoEvenFusaoCisao,
};

// D600.IND_REC
enum class TIndRec : std::uint8_t {
    irPropServPrestados,
    irPropCobDebitos,
    irPropServPrePagAnterior,
    irPropServPrePagAtual,
    irPropServOutrosComunicacao,
    irCFaturamento,
    irServAFaturar,
    irNaoAcumulativa,
    irTerceiros,
    irOutras,
};

// M100.IND_DESC_CRED, M500.IND_DESC_CRED
enum class TIndDescCred : std::uint8_t {
    idcTotal,
    idcParcial,
};

// M210.COD_CONT, M300.COD_CONT, M610.COD_CONT, M700.COD_CONT
enum class TCodCont : std::uint8_t {
    ccNaoAcumAliqBasica,
    ccNaoAcumAliqDiferenciada,
    ccNaoAcumAliqUnidProduto,
    ccNaoAcumAliqBasicaAtivImobiliaria,
    ccApuradaPorST,
    ccApuradaPorSTManaus,
    ccAcumAliqBasica,
    ccAcumAliqDiferenciada,
    ccAcumAliqUnidProduto,
    ccAcumAliqBasicaAtivImobiliaria,
    ccApuradaAtivImobiliaria,
    ccApuradaSCPNaoCumulativa,
    ccApuradaSCPCumulativa,
    ccPISPasepSalarios,
};

// F600.IND_NAT_RET
enum class TIndNatRetFonte : std::uint8_t {
    indRetOrgAutarquiasFundFederais,
    indRetEntAdmPublicaFederal,
    indRetPesJuridicasDireitoPri,
    indRecolhimentoSociedadeCoop,
    indRetFabricanteMaqVeiculos,
    indOutrasRetencoes,
};

// F700.IND_ORI_DED
enum class TIndOrigemDiversas : std::uint8_t {
    indCredPreMed,
    indCredAdmRegCumulativoBeb,
    indContribSTZFM,
    indSTNaoOCFatoGeradorPres,
    indOutrasDeducoes,
};

// F700.IND_NAT_DED
enum class TIndNatDeducao : std::uint8_t {
    indNaoAcumulativa,
    indAcumulativa,
};

// F100.IND_OPER
enum class TIndTpOperacaoReceita : std::uint8_t {
    indRepCustosDespesasEncargos,
    indRepReceitaAuferida,
    indRepReceitaNaoAuferida,
};

// F525.IND_REC
enum class TInd_Rec : std::uint8_t {
    crCliente,
    crAdministradora,
    crTituloDeCredito,
    crDocumentoFiscal,
    crItemVendido,
    crOutros,
};

// 1050.IND_AJ_BC, M215.COD_AJ_BC, M615.COD_AJ_BC
enum class TTabCodAjBaseCalcContrib : std::uint8_t {
    tcaVendasCanceladas,
    tcaDevolucoesVendas,
    tcaICMSaRecolher,
    tcaOutrVlrsDecJudicial,
    tcaOutrVlrsSemDecJudicial,
};

// 1050.IND_APROP
enum class TIndicadorApropAjuste : std::uint8_t {
    iaaRefPisCofins,
    iaaUnicaPISPasep,
    iaaRefUnicaCofins,
};

// F600.IND_NAT_REC
enum class TIndNatRec : std::uint8_t { inrNaoCumulativa = 0, inrCumulativa = 1, inrNenhum = 9 };

// `tcaVendasCanceladas` "01", `tcaDevolucoesVendas` "02", `tcaICMSaRecolher` "21", `tcaOutrVlrsDecJudicial` "41"
enum class TabCodAjBaseCalcToStr : std::uint8_t {
    TTabCodAjBaseCalcContrib,
};

// --- from code text to member ---

// "001" ... "006", compared exactly ("002" gives vlVersao200); any other text
// raises "Valor informado [<text>] deve estar entre [...]".
TCodVer StrToCodVer(const QString& AValue);
// The text read as a decimal number gives the member of that position; a text
// that is no number, or a number naming no member, gives the first member.
TTipoItem StrToTipoItem(const QString& AValue); // "99" gives tiOutras
TCodSit StrToCodSit(const QString& AValue);
TIndFrt StrToIndFrt(const QString& AValue); // "9" tfSemCobrancaFrete, "" tfNenhum

// --- from member to code ---
// A converter with a closed table raises "Valor informado inválido para ser
// convertido em <type>" for a value outside it; the CST converters raise the
// platform's range error.

QString CodVerToStr(TCodVer AValue); // vlVersao101 and vlVersao200 both "002"
QString CodSitToStr(TCodSit AValue); // "00" ... "08"
QString CodSitFToStr(TCodSitF AValue);
QString NatBcCredToStr(TNatBcCred AValue); // empty for bccVazio
QString IndTpOperacaoReceitaToStr(TIndTpOperacaoReceita AValue);
QString OrigemProcessoToStr(TOrigemProcesso AValue); // empty for opNenhum
QString IndAJToStr(TIndAJ AValue);
QString CodContToStr(TCodCont AValue);
QString IndTipCoopToStr(TIndTipCoop AValue);
QString TabCodAjBaseCalcToStr(TTabCodAjBaseCalcContrib AValue);
QString IndicadorApropAjusteToStr(TIndicadorApropAjuste AValue);
QString IndOrigCredToStr(TIndOrigCred AValue);       // empty for opcVazio
QString IdentBemImobToStr(TIdentBemImob AValue);     // empty outside the table
QString IndUtilBemImobToStr(TIndUtilBemImob AValue); // empty outside the table
QString IndNrParcToStr(TIndNrParc AValue);           // empty outside the table
QString CstPisToStr(TCstPis AValue);                 // empty for stpisNenhum
QString CstCofinsToStr(TCstCofins AValue);           // empty for stcofinsNenhum
QString CstPisCofinsToStr(TCstPisCofins AValue);     // empty for stpiscofinsNenhum
QString CstIcmsToStr(TCstIcms AValue);               // empty for sticmsNenhum
QString CstIpiToStr(TCstIpi AValue);                 // empty for stipiVazio
QString IndTipoOperToStr(TIndTipoOper AValue);
QString IndFrtToStr(TIndFrt AValue); // "9" tfSemCobrancaFrete, empty tfNenhum

// --- the layout of a period ---

// The first day of the periods a layout of PrimeiroLeiaute ... UltimoLeiaute
// is written for: 002 from 01/01/2016, 003 from 2017, 004 from 2018, 005 for
// 2019 (the 16 fields of M210 and M610) and 006 from 01/01/2020 (0900, 1011
// and C500's CHV_DOCe), with no end known; a null date before PrimeiroLeiaute.
QDate InicioLeiaute(TCodVer AValue);
// The layout of the period that starts on AInicio: the last one that starts
// on or before that day; empty before PrimeiroLeiaute's first day.
std::optional<TCodVer> LeiauteDoPeriodo(const QDate& AInicio);
// The layout's entry in the windows' list: "006 - A partir de 01/01/2020".
QString TextoLeiaute(TCodVer AValue);

} // namespace contrib
