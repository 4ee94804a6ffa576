/*
 * Gives each coded field its own scoped, one-byte type, so that code handles named members instead
 * of the text found in the XML. Converters such as StrToFormaPagamento, called by TNFeR while it
 * reads, turn that text into a member. An ordinal need not equal the XML code, so values must go
 * through the converters and not through casts, and a member inserted in the middle shifts those
 * after it. Absence has no common form: some types have an empty member, first or last, some rely
 * on kValorNaoInformado, and others have neither.
 */
#pragma once

// Enumerations of the coded fields of an NF-e document. The member order is
// each member's ordinal; the XML codes of the members are in nfe_conversao.h.

#include <cstdint>

namespace nfe {

// Byte held by the fields of TpcnDeterminacaoBaseIcmsST, TpcnMotivoDesoneracaoICMS
// and TpcnBandeiraCartao when the value is not given; it is none of their members.
inline constexpr std::uint8_t kValorNaoInformado = 255;

// ---- tax codes ------------------------------------------------------------

enum class TpcnCSTIcms : std::uint8_t {
    // The ordinals do not follow the numbers in the names: cst90 is 13 but cst02 is 21, so
    // comparing members with < says nothing about their codes. A zero-initialized value is cst00,
    // not cstVazio.
    cst00,
    cst10,
    cst20,
    cst30,
    cst40,
    cst41,
    cst45,
    cst50,
    cst51,
    cst60,
    cst70,
    cst80,
    cst81,
    cst90,
    // cstPart10, cstPart90, cstRep41 and cstRep60 repeat the digits of cst10, cst90, cst41 and
    // cst60 but are separate values; a switch that handles one does not handle its namesake.
    cstPart10,
    cstPart90,
    cstRep41,
    cstVazio,
    cstICMSOutraUF,
    cstICMSSN,
    cstRep60,
    cst02,
    cst15,
    cst53,
    cst61
};

// Here the empty member comes first, so a zero-initialized value means no code, the opposite of
// TpcnCSTIcms.
enum class TpcnCSOSNIcms : std::uint8_t {
    csosnVazio,
    csosn101,
    csosn102,
    csosn103,
    csosn201,
    csosn202,
    csosn203,
    csosn300,
    csosn400,
    csosn500,
    csosn900
};

// oeVazio is last, at ordinal 10, so a zero-initialized value reads as oeNacional and not as
// empty.
enum class TpcnOrigemMercadoria : std::uint8_t {
    oeNacional,
    oeEstrangeiraImportacaoDireta,
    oeEstrangeiraAdquiridaBrasil,
    oeNacionalConteudoImportacaoSuperior40,
    oeNacionalProcessosBasicos,
    oeNacionalConteudoImportacaoInferiorIgual40,
    oeEstrangeiraImportacaoDiretaSemSimilar,
    oeEstrangeiraAdquiridaBrasilSemSimilar,
    oeNacionalConteudoImportacaoSuperior70,
    oeReservadoParaUsoFuturo,
    oeVazio
};

enum class TpcnDeterminacaoBaseIcms : std::uint8_t {
    dbiMargemValorAgregado,
    dbiPauta,
    dbiPrecoTabelado,
    dbiValorOperacao,
    dbiNenhum
};

// Has no empty member, unlike TpcnDeterminacaoBaseIcms with dbiNenhum. An absent value is the byte
// 255, which the fixed underlying type can hold but which matches no case of a switch over the
// members.
enum class TpcnDeterminacaoBaseIcmsST : std::uint8_t {
    dbisPrecoTabelado,
    dbisListaNegativa,
    dbisListaPositiva,
    dbisListaNeutra,
    dbisMargemValorAgregado,
    dbisPauta,
    dbisValordaOperacao
};

enum class TpcnMotivoDesoneracaoICMS : std::uint8_t {
    mdiTaxi,
    mdiDeficienteFisico,
    mdiProdutorAgropecuario,
    mdiFrotistaLocadora,
    mdiDiplomaticoConsular,
    mdiAmazoniaLivreComercio,
    mdiSuframa,
    mdiVendaOrgaosPublicos,
    // A reason of its own, not the mark of an absent one; that is kValorNaoInformado.
    mdiOutros,
    mdiDeficienteCondutor,
    mdiDeficienteNaoCondutor,
    mdiOrgaoFomento,
    mdiOlimpiadaRio2016,
    mdiSolicitadoFisco
};

enum class TmotRedAdRem : std::uint8_t { motTranspColetivo, motOutros };

// The four codes of the taxed group, 00, 49, 50 and 99, come first and the untaxed ones follow, so
// ipi01 has ordinal 4.
enum class TpcnCstIpi : std::uint8_t {
    ipi00,
    ipi49,
    ipi50,
    ipi99,
    ipi01,
    ipi02,
    ipi03,
    ipi04,
    ipi05,
    ipi51,
    ipi52,
    ipi53,
    ipi54,
    ipi55
};

// Ascending but with gaps, so ordinal and number drift apart: pis01 is 0, pis49 is 9 and pis99 is
// 32.
enum class TpcnCstPis : std::uint8_t {
    pis01,
    pis02,
    pis03,
    pis04,
    pis05,
    pis06,
    pis07,
    pis08,
    pis09,
    pis49,
    pis50,
    pis51,
    pis52,
    pis53,
    pis54,
    pis55,
    pis56,
    pis60,
    pis61,
    pis62,
    pis63,
    pis64,
    pis65,
    pis66,
    pis67,
    pis70,
    pis71,
    pis72,
    pis73,
    pis74,
    pis75,
    pis98,
    pis99
};

// Matches TpcnCstPis member for member, with equal ordinals (pis50 and cof50 are both 10); a
// change to one list breaks that match unless made in both.
enum class TpcnCstCofins : std::uint8_t {
    cof01,
    cof02,
    cof03,
    cof04,
    cof05,
    cof06,
    cof07,
    cof08,
    cof09,
    cof49,
    cof50,
    cof51,
    cof52,
    cof53,
    cof54,
    cof55,
    cof56,
    cof60,
    cof61,
    cof62,
    cof63,
    cof64,
    cof65,
    cof66,
    cof67,
    cof70,
    cof71,
    cof72,
    cof73,
    cof74,
    cof75,
    cof98,
    cof99
};

enum class TIndSomaPISST : std::uint8_t { ispNenhum, ispPISSTNaoCompoe, ispPISSTCompoe };

enum class TIndSomaCOFINSST : std::uint8_t { iscNenhum, iscCOFINSSTNaoCompoe, iscCOFINSSTCompoe };

enum class TpcnCRT : std::uint8_t { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };

enum class TpcnISSQNcSitTrib : std::uint8_t {
    ISSQNcSitTribVazio,
    ISSQNcSitTribNORMAL,
    ISSQNcSitTribRETIDA,
    ISSQNcSitTribSUBSTITUTA,
    ISSQNcSitTribISENTA
};

enum class TpcnindISS : std::uint8_t {
    iiExigivel,
    iiNaoIncidencia,
    iiIsencao,
    iiExportacao,
    iiImunidade,
    iiExigSuspDecisaoJudicial,
    iiExigSuspProcessoAdm
};

// Yes comes first: iiSim is 0 and iiNao is 1, so a cast to bool gives the reverse of the meaning.
enum class TpcnindIncentivo : std::uint8_t { iiSim, iiNao };

enum class TpcnRegTribISSQN : std::uint8_t {
    RTISSMicroempresaMunicipal,
    RTISSEstimativa,
    RTISSSociedadeProfissionais,
    RTISSCooperativa,
    RTISSMEI,
    RTISSMEEPP,
    RTISSNenhum
};

// ISS withheld indicator of an item's ISSQN group; no element fills it.
enum class TpcnindISSRet : std::uint8_t { iirSim, iirNao };

// ---- document, party, transport and payment codes -------------------------

enum class TpcnIndicadorPagamento : std::uint8_t { ipVista, ipPrazo, ipOutras, ipNenhum };

enum class TpcnTipoImpressao : std::uint8_t {
    tiSemGeracao,
    tiRetrato,
    tiPaisagem,
    tiSimplificado,
    tiNFCe,
    tiMsgEletronica
};

enum class TpcnTipoEmissao : std::uint8_t {
    teNormal,
    teContingencia,
    teSCAN,
    teDPEC,
    teFSDA,
    teSVCAN,
    teSVCRS,
    teSVCSP,
    teOffLine
};

// In the XML, tpAmb is 1 for production and 2 for testing, while the ordinals are 0 and 1; casting
// the XML's 1 would give taHomologacao.
enum class TpcnTipoAmbiente : std::uint8_t { taProducao, taHomologacao };

enum class TpcnProcessoEmissao : std::uint8_t {
    peAplicativoContribuinte,
    peAvulsaFisco,
    peAvulsaContribuinte,
    peContribuinteAplicativoFisco
};

// A zero-initialized value is an inbound note, and the NotaFiscal constructor sets tnSaida
// explicitly.
enum class TpcnTipoNFe : std::uint8_t { tnEntrada, tnSaida };

enum class TpcnFinalidadeNFe : std::uint8_t { fnNormal, fnComplementar, fnAjuste, fnDevolucao };

enum class TpcnDestinoOperacao : std::uint8_t { doInterna, doInterestadual, doExterior };

enum class TpcnConsumidorFinal : std::uint8_t { cfNao, cfConsumidorFinal };

enum class TpcnPresencaComprador : std::uint8_t {
    pcNao,
    pcPresencial,
    pcInternet,
    pcTeleatendimento,
    pcEntregaDomicilio,
    pcPresencialForaEstabelecimento,
    pcOutros
};

enum class TindIntermed : std::uint8_t { iiSemOperacao, iiOperacaoSemIntermediador, iiOperacaoComIntermediador };

enum class TpcnECFModRef : std::uint8_t { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };

enum class TpcnindIEDest : std::uint8_t { inContribuinte, inIsento, inNaoContribuinte };

enum class TpcnIndicadorTotal : std::uint8_t { itSomaTotalNFe, itNaoSomaTotalNFe };

enum class TpcnIndEscala : std::uint8_t { ieRelevante, ieNaoRelevante, ieNenhum };

enum class TpcnTipoOperacao : std::uint8_t { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };

enum class TpcnCondicaoVeiculo : std::uint8_t { cvAcabado, cvInacabado, cvSemiAcabado };

enum class TpcnTipoArma : std::uint8_t { taUsoPermitido, taUsoRestrito };

enum class TindImport : std::uint8_t { iiNacional, iiImportado };

enum class TpcnTipoViaTransp : std::uint8_t {
    tvMaritima,
    tvFluvial,
    tvLacustre,
    tvAerea,
    tvPostal,
    tvFerroviaria,
    tvRodoviaria,
    tvConduto,
    tvMeiosProprios,
    tvEntradaSaidaFicta,
    tvCourier,
    tvEmMaos,
    tvPorReboque
};

enum class TpcnTipoIntermedio : std::uint8_t { tiContaPropria, tiContaOrdem, tiEncomenda };

// The ordinals are contiguous but the XML codes are not: mfSemFrete is ordinal 5, while modFrete
// writes it as 9.
enum class TpcnModalidadeFrete : std::uint8_t {
    mfContaEmitente,
    mfContaDestinatario,
    mfContaTerceiros,
    mfProprioRemetente,
    mfProprioDestinatario,
    mfSemFrete
};

// Cash is ordinal 0 but code 01 in tPag, and fpSemPagamento is ordinal 15 but code 90.
enum class TpcnFormaPagamento : std::uint8_t {
    fpDinheiro,
    fpCheque,
    fpCartaoCredito,
    fpCartaoDebito,
    fpCreditoLoja,
    fpValeAlimentacao,
    fpValeRefeicao,
    fpValePresente,
    fpValeCombustivel,
    fpDuplicataMercantil,
    fpBoletoBancario,
    fpDepositoBancario,
    fpPagamentoInstantaneo,
    fpTransfBancario,
    fpProgramaFidelidade,
    fpSemPagamento,
    fpRegimeEspecial,
    fpOutro
};

// bcOutros, ordinal 27, is a brand given as "other"; a brand not given is kValorNaoInformado.
enum class TpcnBandeiraCartao : std::uint8_t {
    bcVisa,
    bcMasterCard,
    bcAmericanExpress,
    bcSorocred,
    bcDinersClub,
    bcElo,
    bcHipercard,
    bcAura,
    bcCabal,
    bcAlelo,
    bcBanesCard,
    bcCalCard,
    bcCredz,
    bcDiscover,
    bcGoodCard,
    bcGreenCard,
    bcHiper,
    bcJcB,
    bcMais,
    bcMaxVan,
    bcPolicard,
    bcRedeCompras,
    bcSodexo,
    bcValeCard,
    bcVerocheque,
    bcVR,
    bcTicket,
    bcOutros
};

// tiNaoInformado comes first, so this type needs no reserved byte for an absent value.
enum class TtpIntegra : std::uint8_t { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };

enum class TpcnIndicadorProcesso : std::uint8_t { ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipOutros };

enum class TtpAto : std::uint8_t { taNenhum, taTermoAcordo, taRegimeEspecial, taAutorizacaoEspecifica };

// The ordinals are not model numbers; NotaFiscal obtains the number through ModeloDFToStr.
enum class TpcnModeloDF : std::uint8_t { moNFe, moNFCe };

// Declared in ascending order, so < follows the versions. NotaFiscal stores the version as a
// double from VersaoDFToDbl, and TNFeR compares doubles such as 3.0 and 4.0, not these members.
enum class TpcnVersaoDF : std::uint8_t { ve200, ve300, ve310, ve400 };

} // namespace nfe
