// Code tables of the national NFS-e layout and of the web services.

#include "nfse/nfse_conversao_nacional.h"

#include "platform/enumerado.h"

namespace nfse {

using platform::EnumeradoToStr;
using platform::StrToEnumerado;
using platform::TCodigoMembro;

namespace {

// Each row pairs a code text with one enum member, and the functions after the tables search the
// table of their type. Where a type has both directions they share one table, so changing a row
// changes reading and writing together. The codes here are words; the next table has numbers for
// the same five members.
constexpr TCodigoMembro<TnfseCondicaoPagamento> knfseCondicaoPagamento[] = {
    {"A_VISTA", TnfseCondicaoPagamento::cpAVista},
    {"NA_APRESENTACAO", TnfseCondicaoPagamento::cpNaApresentacao},
    {"A_PRAZO", TnfseCondicaoPagamento::cpAPrazo},
    {"CARTAO_CREDITO", TnfseCondicaoPagamento::cpCartaoCredito},
    {"CARTAO_DEBITO", TnfseCondicaoPagamento::cpCartaoDebito},
};

// Rows follow the member order of the table above, not the code order: credit card is "5" and
// debit card is "4". Putting the codes in sequence without moving the members would swap the two
// cards.
constexpr TCodigoMembro<TnfseCondicaoPagamento> knfseCondicaoPagamentoPublica[] = {
    {"1", TnfseCondicaoPagamento::cpAVista},       {"2", TnfseCondicaoPagamento::cpNaApresentacao},
    {"3", TnfseCondicaoPagamento::cpAPrazo},       {"5", TnfseCondicaoPagamento::cpCartaoCredito},
    {"4", TnfseCondicaoPagamento::cpCartaoDebito},
};

// Letter codes for TTipoEmissao. The numeric ktpEmis further down belongs to a different enum,
// TtpEmis, and the two are not interchangeable.
constexpr TCodigoMembro<TTipoEmissao> kTipoEmissao[] = {
    {"N", TTipoEmissao::teNormalNFSe},
    {"C", TTipoEmissao::teContigenciaNFSe},
};

constexpr TCodigoMembro<TEmpreitadaGlobal> kEmpreitadaGlobal[] = {
    {"1", TEmpreitadaGlobal::EgConstrucaoCivil},
    {"2", TEmpreitadaGlobal::EgOutros},
};

// Numbering starts at "0": the provider is "0" and the taker "1", whereas ktpEmit gives the same
// two parties "1" and "2".
constexpr TCodigoMembro<TnfseFrete> knfseFrete[] = {
    {"0", TnfseFrete::tfPrestador},
    {"1", TnfseFrete::tfTomador},
};

// The choice of none has a code of its own, "0", so it is a regular row and not a missing value.
constexpr TCodigoMembro<TnfseCanhoto> knfseCanhoto[] = {
    {"0", TnfseCanhoto::tcNenhum},
    {"1", TnfseCanhoto::tcCabecalho},
    {"2", TnfseCanhoto::tcRodape},
};

// The two-digit codes have gaps: "01", "05", "06" and "10" have no row. regNaoIncidencia follows
// regImune directly, yet the code jumps from "04" to "07", so a code cannot be worked out from a
// row's position.
constexpr TCodigoMembro<TRegRec> kRegRec[] = {
    {"", TRegRec::regNenhum},       {"00", TRegRec::regMovimento},  {"02", TRegRec::regCancelado},
    {"03", TRegRec::regIsento},     {"04", TRegRec::regImune},      {"07", TRegRec::regNaoIncidencia},
    {"08", TRegRec::regEstimativa}, {"09", TRegRec::regSocLiberal}, {"11", TRegRec::regSimplesNacional},
    {"12", TRegRec::regMEI},
};

// "02" has no row. The codes overlap with kRegRec in other senses: "03" is regIsento there and
// frmSimplesNacional here, so the two tables must not be merged.
constexpr TCodigoMembro<TFrmRec> kFrmRec[] = {
    {"", TFrmRec::frmNenhum},
    {"00", TFrmRec::frmNormal},
    {"01", TFrmRec::frmRetidoNaFonte},
    {"03", TFrmRec::frmSimplesNacional},
    {"04", TFrmRec::frmFixoAnual},
    {"05", TFrmRec::frmSemRecolhimento},
    {"06", TFrmRec::frmDevidoOutroMunicipio},
    {"07", TFrmRec::frmFixoMensal},
};

// The letters run from "A" to "D" and then jump to "J". "C" is toImuneIsenta here, contingency in
// kTipoEmissao and cancelled in kTipoLancamento; only the enum type tells them apart.
constexpr TCodigoMembro<TOperacao> kOperacao[] = {
    {"A", TOperacao::toSemDeducao},    {"B", TOperacao::toComDeducaoMateriais},
    {"C", TOperacao::toImuneIsenta},   {"D", TOperacao::toDevolucaoSimplesRemessa},
    {"J", TOperacao::toIntermediacao},
};

constexpr TCodigoMembro<TUnidade> kUnidade[] = {
    {"1", TUnidade::tuHora},
    {"2", TUnidade::tuQtde},
};

// Three queries by number, range and period come first, then the two by service provided or taken.
// The query by verification code closes the table as "6", away from the other "by" queries.
constexpr TCodigoMembro<TtpConsulta> ktpConsulta[] = {
    {"1", TtpConsulta::tcPorNumero},     {"2", TtpConsulta::tcPorFaixa},
    {"3", TtpConsulta::tcPorPeriodo},    {"4", TtpConsulta::tcServicoPrestado},
    {"5", TtpConsulta::tcServicoTomado}, {"6", TtpConsulta::tcPorCodigoVerificacao},
};

constexpr TCodigoMembro<TtpPeriodo> ktpPeriodo[] = {
    {"1", TtpPeriodo::tpEmissao},
    {"2", TtpPeriodo::tpCompetencia},
};

// The codes are the format names themselves, in capitals, not numbers.
constexpr TCodigoMembro<TtpRetorno> ktpRetorno[] = {
    {"XML", TtpRetorno::trXml},
    {"PDF", TtpRetorno::trPDF},
};

// The letters do not follow the member names: "P" is tlSimplesNacional, not the provider, whose
// municipality is "N". The taker's municipality is "T".
constexpr TCodigoMembro<TTipoLancamento> kTipoLancamento[] = {
    {"N", TTipoLancamento::tlDevidoNoMunicPrestador},
    {"T", TTipoLancamento::tlDevidoNoMunicTomador},
    {"P", TTipoLancamento::tlSimplesNacional},
    {"R", TTipoLancamento::tlIsentoImune},
    {"C", TTipoLancamento::tlCancelado},
};

constexpr TCodigoMembro<TtpDocumento> ktpDocumento[] = {
    {"1", TtpDocumento::tdNFSe},
    {"2", TtpDocumento::tdRPS},
};

// The party that issues the document. Unlike knfseFrete there is a third party, the intermediary,
// and no code "0".
constexpr TCodigoMembro<TtpEmit> ktpEmit[] = {
    {"1", TtpEmit::tePrestador},
    {"2", TtpEmit::teTomador},
    {"3", TtpEmit::teIntermediario},
};

// "1" means that the company has not opted for the Simples Nacional, so the presence of a code
// does not show an option; only "2" (MEI) and "3" (ME/EPP) do.
constexpr TCodigoMembro<TOptanteSN> kOptanteSN[] = {
    {"1", TOptanteSN::osnNaoOptante},
    {"2", TOptanteSN::osnOptanteMEI},
    {"3", TOptanteSN::osnOptanteMEEPP},
};

// By the member names, "1" puts federal and municipal taxes under the SN, "2" only the federal
// ones, and "3" leaves both outside it.
constexpr TCodigoMembro<TRegimeApuracaoSN> kRegimeApuracaoSN[] = {
    {"1", TRegimeApuracaoSN::raFederaisMunicipalpeloSN},
    {"2", TRegimeApuracaoSN::raFederaisSN},
    {"3", TRegimeApuracaoSN::raFederaisMunicipalforaSN},
};

// Two digits with a leading zero. The codes run from "01" to "05" and then jump to "99", the row
// for other reasons.
constexpr TCodigoMembro<TcMotivo> kcMotivo[] = {
    {"01", TcMotivo::cmDesenquadramento}, {"02", TcMotivo::cmEnquadramento}, {"03", TcMotivo::cmInclusao},
    {"04", TcMotivo::cmExclusao},         {"05", TcMotivo::cmRejeicao},      {"99", TcMotivo::cmOutros},
};

// "0" stands for an unknown mode and has a row, so reading it gives mpDesconhecido as an ordinary
// match.
constexpr TCodigoMembro<TmdPrestacao> kmdPrestacao[] = {
    {"0", TmdPrestacao::mpDesconhecido},
    {"1", TmdPrestacao::mpTransfronteirico},
    {"2", TmdPrestacao::mpConsumoBrasil},
    {"3", TmdPrestacao::mpPresencaComercialExterior},
    {"4", TmdPrestacao::mpMovimentoTempPessoasFisicas},
};

// "0" here states that there is no link, a definite answer, unlike the "0" of kmdPrestacao. The
// row for other links is simply the next number, "6", not a "99".
constexpr TCodigoMembro<TvincPrest> kvincPrest[] = {
    {"0", TvincPrest::vpSemVinculo}, {"1", TvincPrest::vpControlada}, {"2", TvincPrest::vpControladora},
    {"3", TvincPrest::vpColigada},   {"4", TvincPrest::vpMatriz},     {"5", TvincPrest::vpFilial},
    {"6", TvincPrest::vpOutro},
};

// "00" and "01" differ: the first says that the mechanism is unknown, the second that there is
// none. Both must keep their own row.
constexpr TCodigoMembro<TmecAFComexP> kmecAFComexP[] = {
    {"00", TmecAFComexP::mapsDesconhecido}, {"01", TmecAFComexP::mapsNenhum},     {"02", TmecAFComexP::mapsACC},
    {"03", TmecAFComexP::mapsACE},          {"04", TmecAFComexP::mapsBNDESPos},   {"05", TmecAFComexP::mapsBNDESPre},
    {"06", TmecAFComexP::mapsFGE},          {"07", TmecAFComexP::mapsPROEXEqual}, {"08", TmecAFComexP::mapsPROEXFinanc},
};

// The first two rows have the same sense as in kmecAFComexP, but the codes part from "02" on: "02"
// is mapsACC there and matsAdmPublica here. The 27 rows cover "00" to "26" without a gap.
constexpr TCodigoMembro<TmecAFComexT> kmecAFComexT[] = {
    {"00", TmecAFComexT::matsDesconhecido},
    {"01", TmecAFComexT::matsNenhum},
    {"02", TmecAFComexT::matsAdmPublica},
    {"03", TmecAFComexT::matsAlugueis},
    {"04", TmecAFComexT::matsArredondamento},
    {"05", TmecAFComexT::matsComissao},
    {"06", TmecAFComexT::matsDespesas},
    {"07", TmecAFComexT::matsEventosFIFASubsidiaria},
    {"08", TmecAFComexT::matsEventosFIFA},
    {"09", TmecAFComexT::matsFretes},
    {"10", TmecAFComexT::matsMaterialAeronautico},
    {"11", TmecAFComexT::matsPromocaoBens},
    {"12", TmecAFComexT::matsPromocaoTuristicos},
    {"13", TmecAFComexT::matsPromocaoBrasilExt},
    {"14", TmecAFComexT::matsPromocaoServicoExt},
    {"15", TmecAFComexT::matsRECINE},
    {"16", TmecAFComexT::matsRECOPA},
    {"17", TmecAFComexT::matsPatentes},
    {"18", TmecAFComexT::matsREICOMP},
    {"19", TmecAFComexT::matsREIDI},
    {"20", TmecAFComexT::matsREPENEC},
    {"21", TmecAFComexT::matsREPES},
    {"22", TmecAFComexT::matsRETAERO},
    {"23", TmecAFComexT::matsRETID},
    {"24", TmecAFComexT::matsRoyalties},
    {"25", TmecAFComexT::matsServicosAvaliacao},
    {"26", TmecAFComexT::matsZPE},
};

// "1" means no, and "0" means unknown. A temporary movement of goods is stated by "2" when tied to
// an import declaration and by "3" when tied to an export declaration.
constexpr TCodigoMembro<TMovTempBens> kMovTempBens[] = {
    {"0", TMovTempBens::mtDesconhecido},
    {"1", TMovTempBens::mtNao},
    {"2", TMovTempBens::mtVincDeclImport},
    {"3", TMovTempBens::mtVincDeclExport},
};

// Single digits from "1", with no row for an unknown category, so a missing value has no member to
// stand for it in this table.
constexpr TCodigoMembro<Tcateg> kcateg[] = {
    {"1", Tcateg::cLocacao},         {"2", Tcateg::cSubLocacao}, {"3", Tcateg::cArrendamento},
    {"4", Tcateg::cDireitoPassagem}, {"5", Tcateg::cPermissao},
};

constexpr TCodigoMembro<Tobjeto> kobjeto[] = {
    {"1", Tobjeto::oFerrovia}, {"2", Tobjeto::oRodovia}, {"3", Tobjeto::oPostes},
    {"4", Tobjeto::oCabos},    {"5", Tobjeto::oDutos},   {"6", Tobjeto::oCondutos},
};

// Two digits, with "00" for an unknown vehicle. From "01" to "06" the odd codes are cars and the
// even ones trucks: alone, with a semi-trailer, then with a trailer. "07" is the tractor truck
// with a semi-trailer.
constexpr TCodigoMembro<TcategVeic> kcategVeic[] = {
    {"00", TcategVeic::cvDesconhecido},
    {"01", TcategVeic::cvAutomovel},
    {"02", TcategVeic::cvCaminhao},
    {"03", TcategVeic::cvAutomovelComSemiReboque},
    {"04", TcategVeic::cvCaminhaoComSemiReboque},
    {"05", TcategVeic::cvAutomovelComReboque},
    {"06", TcategVeic::cvCaminhaoComReboque},
    {"07", TcategVeic::cvCaminhaoTratorComSemiReboque},
    {"08", TcategVeic::cvMotocicleta},
    {"09", TcategVeic::cvVeiculoEspecial},
    {"10", TcategVeic::cvVeiculoIsento},
};

constexpr TCodigoMembro<Trodagem> krodagem[] = {
    {"1", Trodagem::trSimples},
    {"2", Trodagem::trDupla},
};

// The codes have no leading zero, "1" to "8" and then "99", while kcMotivo writes "01" to "05"
// before its "99". The width belongs to each table and must not be made uniform.
constexpr TCodigoMembro<TtpDedRed> ktpDedRed[] = {
    {"1", TtpDedRed::drAlimentacao}, {"2", TtpDedRed::drMateriais},          {"3", TtpDedRed::drProducaoExt},
    {"4", TtpDedRed::drReembolso},   {"5", TtpDedRed::drRepasseConsorciado}, {"6", TtpDedRed::drRepassePlanoSaude},
    {"7", TtpDedRed::drServicos},    {"8", TtpDedRed::drSubEmpreitada},      {"99", TtpDedRed::drOutrasDeducoes},
};

constexpr TCodigoMembro<TtribISSQN> ktribISSQN[] = {
    {"1", TtribISSQN::tiOperacaoTributavel},
    {"2", TtribISSQN::tiExportacao},
    {"3", TtribISSQN::tiNaoIncidencia},
    {"4", TtribISSQN::tiImunidade},
};

// "0" is the immunity with no ground named; "1" to "5" each name one. It is a valid code, not an
// empty value.
constexpr TCodigoMembro<TtpImunidade> ktpImunidade[] = {
    {"0", TtpImunidade::timImunidade},          {"1", TtpImunidade::timPatrimonio}, {"2", TtpImunidade::timTemplos},
    {"3", TtpImunidade::timPatrimonioPartidos}, {"4", TtpImunidade::timLivros},     {"5", TtpImunidade::timFonogramas},
};

// "1" means not withheld, and the other two tell who withholds. ktpRetPisCofins has the opposite
// sense for "1".
constexpr TCodigoMembro<TtpRetISSQN> ktpRetISSQN[] = {
    {"1", TtpRetISSQN::trNaoRetido},
    {"2", TtpRetISSQN::trRetidoPeloTomador},
    {"3", TtpRetISSQN::trRetidoPeloIntermediario},
};

// The kind of benefit: a rate of its own, a reduced calculation base or an exemption, in that
// order.
constexpr TCodigoMembro<TtpBM> ktpBM[] = {
    {"1", TtpBM::tbAliquota},
    {"2", TtpBM::tbReducaoBC},
    {"3", TtpBM::tbIsencao},
};

constexpr TCodigoMembro<TtpSusp> ktpSusp[] = {
    {"1", TtpSusp::tsDecisaoJudicial},
    {"2", TtpSusp::tsProcessoAdm},
};

// Each code equals the two digits at the end of its member name, leading zero included: cst01 is
// "01". A new row should keep this match, because nothing in the table checks it.
constexpr TCodigoMembro<TCST> kCST[] = {
    {"00", TCST::cst00}, {"01", TCST::cst01}, {"02", TCST::cst02}, {"03", TCST::cst03}, {"04", TCST::cst04},
    {"05", TCST::cst05}, {"06", TCST::cst06}, {"07", TCST::cst07}, {"08", TCST::cst08}, {"09", TCST::cst09},
};

// "1" is withheld and "2" is not, the reverse of ktpRetISSQN, where "1" is the case without
// withholding. Copying a code from one field to the other would invert its meaning.
constexpr TCodigoMembro<TtpRetPisCofins> ktpRetPisCofins[] = {
    {"1", TtpRetPisCofins::trpcRetido},
    {"2", TtpRetPisCofins::trpcNaoRetido},
};

// A single row: "0" is the only code this table knows, in both directions.
constexpr TCodigoMembro<TindTotTrib> kindTotTrib[] = {
    {"0", TindTotTrib::indNao},
};

constexpr TCodigoMembro<TambGer> kambGer[] = {
    {"1", TambGer::agPrefeitura},
    {"2", TambGer::agSistemaNacional},
};

// Tells an issue in the national standard from one in the issuer's own system. This table is only
// read, while kTipoEmissao is only written.
constexpr TCodigoMembro<TtpEmis> ktpEmis[] = {
    {"1", TtpEmis::tePadraoNacional},
    {"2", TtpEmis::teProprio},
};

constexpr TCodigoMembro<TprocEmi> kprocEmi[] = {
    {"1", TprocEmi::peWebService},
    {"2", TprocEmi::peWebFisco},
    {"3", TprocEmi::peAppFisco},
};

// Each code is "e" and six digits. The digits do not rise from row to row: "e105102" stands before
// "e101103", while the last three count on from 101 to 105. teNenhum has no row, so it has no code
// to be written with. An event added here also needs its text in tpEventoToDesc.
constexpr TCodigoMembro<TtpEvento> ktpEvento[] = {
    {"e101101", TtpEvento::teCancelamento},
    {"e105102", TtpEvento::teCancelamentoSubstituicao},
    {"e101103", TtpEvento::teAnaliseParaCancelamento},
    {"e105104", TtpEvento::teCancelamentoDeferido},
    {"e105105", TtpEvento::teCancelamentoIndeferido},
    {"e202201", TtpEvento::teConfirmacaoPrestador},
    {"e203202", TtpEvento::teConfirmacaoTomador},
    {"e204203", TtpEvento::teConfirmacaoIntermediario},
    {"e205204", TtpEvento::teConfirmacaoTacita},
    {"e202205", TtpEvento::teRejeicaoPrestador},
    {"e203206", TtpEvento::teRejeicaoTomador},
    {"e204207", TtpEvento::teRejeicaoIntermediario},
    {"e205208", TtpEvento::teAnulacaoRejeicao},
    {"e305101", TtpEvento::teCancelamentoPorOficio},
    {"e305102", TtpEvento::teBloqueioPorOficio},
    {"e305103", TtpEvento::teDesbloqueioPorOficio},
};

// The codes are words with capitals inside, such as "HistoricoAliquota", and they must be kept
// letter for letter, since ParamMunicToStr takes its text from here.
constexpr TCodigoMembro<TParamMunic> kParamMunic[] = {
    {"Aliquota", TParamMunic::pmAliquota},   {"HistoricoAliquota", TParamMunic::pmHistoricoAliquota},
    {"Convenio", TParamMunic::pmConvenio},   {"RegimesEspeciais", TParamMunic::pmRegimesEspeciais},
    {"Retencoes", TParamMunic::pmRetencoes}, {"Beneficios", TParamMunic::pmBeneficios},
};

} // namespace

// Only the table is chosen here. The search, the setting of ok and the result for a code without a
// row are left to platform::StrToEnumerado, as in the other readers below.
TnfseCondicaoPagamento StrToCondicao(bool& ok, const QString& s) {
    return StrToEnumerado<TnfseCondicaoPagamento>(ok, s, knfseCondicaoPagamento);
}
QString CondicaoToStr(TnfseCondicaoPagamento t) {
    return EnumeradoToStr<TnfseCondicaoPagamento>(t, knfseCondicaoPagamento);
}
// Writes the numeric form of the same enum. There is no reader for it: StrToCondicao knows the
// words, such as "A_VISTA", and its table has no row for "1".
QString CondicaoToStrPublica(TnfseCondicaoPagamento t) {
    return EnumeradoToStr<TnfseCondicaoPagamento>(t, knfseCondicaoPagamentoPublica);
}
// Writing only; no function here turns "N" or "C" back into a member.
QString TipoEmissaoToStr(TTipoEmissao t) {
    return EnumeradoToStr<TTipoEmissao>(t, kTipoEmissao);
}
QString EmpreitadaGlobalToStr(TEmpreitadaGlobal t) {
    return EnumeradoToStr<TEmpreitadaGlobal>(t, kEmpreitadaGlobal);
}
TnfseFrete StrToTipoFrete(bool& ok, const QString& s) {
    return StrToEnumerado<TnfseFrete>(ok, s, knfseFrete);
}
QString TipoFreteToStr(TnfseFrete t) {
    return EnumeradoToStr<TnfseFrete>(t, knfseFrete);
}
QString CanhotoToStr(TnfseCanhoto t) {
    return EnumeradoToStr<TnfseCanhoto>(t, knfseCanhoto);
}
// Writing only, as with FrmRecToStr, so the gaps in the two tables matter to whoever adds a
// member, not to a reader.
QString RegRecToStr(TRegRec t) {
    return EnumeradoToStr<TRegRec>(t, kRegRec);
}
QString FrmRecToStr(TFrmRec t) {
    return EnumeradoToStr<TFrmRec>(t, kFrmRec);
}
TOperacao StrToOperacao(bool& ok, const QString& s) {
    return StrToEnumerado<TOperacao>(ok, s, kOperacao);
}
QString OperacaoToStr(TOperacao t) {
    return EnumeradoToStr<TOperacao>(t, kOperacao);
}
TUnidade StrToUnidade(bool& ok, const QString& s) {
    return StrToEnumerado<TUnidade>(ok, s, kUnidade);
}
QString UnidadeToStr(TUnidade t) {
    return EnumeradoToStr<TUnidade>(t, kUnidade);
}
TtpConsulta StrTotpConsulta(bool& ok, const QString& s) {
    return StrToEnumerado<TtpConsulta>(ok, s, ktpConsulta);
}
QString tpConsultaToStr(TtpConsulta t) {
    return EnumeradoToStr<TtpConsulta>(t, ktpConsulta);
}
// Reading only: a period kind is taken from its code, and no counterpart writes it.
TtpPeriodo StrTotpPeriodo(bool& ok, const QString& s) {
    return StrToEnumerado<TtpPeriodo>(ok, s, ktpPeriodo);
}
// Reading only, from the format name and not from a number.
TtpRetorno StrTotpRetorno(bool& ok, const QString& s) {
    return StrToEnumerado<TtpRetorno>(ok, s, ktpRetorno);
}
TTipoLancamento StrToTipoLancamento(bool& ok, const QString& s) {
    return StrToEnumerado<TTipoLancamento>(ok, s, kTipoLancamento);
}
QString TipoLancamentoToStr(TTipoLancamento t) {
    return EnumeradoToStr<TTipoLancamento>(t, kTipoLancamento);
}
TtpDocumento StrTotpDocumento(bool& ok, const QString& s) {
    return StrToEnumerado<TtpDocumento>(ok, s, ktpDocumento);
}
QString tpDocumentoToStr(TtpDocumento t) {
    return EnumeradoToStr<TtpDocumento>(t, ktpDocumento);
}
TtpEmit StrTotpEmit(bool& ok, const QString& s) {
    return StrToEnumerado<TtpEmit>(ok, s, ktpEmit);
}
QString tpEmitToStr(TtpEmit t) {
    return EnumeradoToStr<TtpEmit>(t, ktpEmit);
}
TOptanteSN StrToOptanteSN(bool& ok, const QString& s) {
    return StrToEnumerado<TOptanteSN>(ok, s, kOptanteSN);
}
QString OptanteSNToStr(TOptanteSN t) {
    return EnumeradoToStr<TOptanteSN>(t, kOptanteSN);
}
TRegimeApuracaoSN StrToRegimeApuracaoSN(bool& ok, const QString& s) {
    return StrToEnumerado<TRegimeApuracaoSN>(ok, s, kRegimeApuracaoSN);
}
QString RegimeApuracaoSNToStr(TRegimeApuracaoSN t) {
    return EnumeradoToStr<TRegimeApuracaoSN>(t, kRegimeApuracaoSN);
}
TcMotivo StrTocMotivo(bool& ok, const QString& s) {
    return StrToEnumerado<TcMotivo>(ok, s, kcMotivo);
}
QString cMotivoToStr(TcMotivo t) {
    return EnumeradoToStr<TcMotivo>(t, kcMotivo);
}
TmdPrestacao StrTomdPrestacao(bool& ok, const QString& s) {
    return StrToEnumerado<TmdPrestacao>(ok, s, kmdPrestacao);
}
QString mdPrestacaoToStr(TmdPrestacao t) {
    return EnumeradoToStr<TmdPrestacao>(t, kmdPrestacao);
}
TvincPrest StrTovincPrest(bool& ok, const QString& s) {
    return StrToEnumerado<TvincPrest>(ok, s, kvincPrest);
}
QString vincPrestToStr(TvincPrest t) {
    return EnumeradoToStr<TvincPrest>(t, kvincPrest);
}
// Must stay on its own table: the codes "00" to "08" also exist in kmecAFComexT, so a mix-up of
// the two would still find rows, with other meanings.
TmecAFComexP StrTomecAFComexP(bool& ok, const QString& s) {
    return StrToEnumerado<TmecAFComexP>(ok, s, kmecAFComexP);
}
QString mecAFComexPToStr(TmecAFComexP t) {
    return EnumeradoToStr<TmecAFComexP>(t, kmecAFComexP);
}
TmecAFComexT StrTomecAFComexT(bool& ok, const QString& s) {
    return StrToEnumerado<TmecAFComexT>(ok, s, kmecAFComexT);
}
QString mecAFComexTToStr(TmecAFComexT t) {
    return EnumeradoToStr<TmecAFComexT>(t, kmecAFComexT);
}
TMovTempBens StrToMovTempBens(bool& ok, const QString& s) {
    return StrToEnumerado<TMovTempBens>(ok, s, kMovTempBens);
}
QString MovTempBensToStr(TMovTempBens t) {
    return EnumeradoToStr<TMovTempBens>(t, kMovTempBens);
}
Tcateg StrTocateg(bool& ok, const QString& s) {
    return StrToEnumerado<Tcateg>(ok, s, kcateg);
}
QString categToStr(Tcateg t) {
    return EnumeradoToStr<Tcateg>(t, kcateg);
}
Tobjeto StrToobjeto(bool& ok, const QString& s) {
    return StrToEnumerado<Tobjeto>(ok, s, kobjeto);
}
QString objetoToStr(Tobjeto t) {
    return EnumeradoToStr<Tobjeto>(t, kobjeto);
}
TcategVeic StrTocategVeic(bool& ok, const QString& s) {
    return StrToEnumerado<TcategVeic>(ok, s, kcategVeic);
}
QString categVeicToStr(TcategVeic t) {
    return EnumeradoToStr<TcategVeic>(t, kcategVeic);
}
// Writing only; the axle code is not read back by a function here, although the vehicle category
// beside it is.
QString rodagemToStr(Trodagem t) {
    return EnumeradoToStr<Trodagem>(t, krodagem);
}
TtpDedRed StrTotpDedRed(bool& ok, const QString& s) {
    return StrToEnumerado<TtpDedRed>(ok, s, ktpDedRed);
}
QString tpDedRedToStr(TtpDedRed t) {
    return EnumeradoToStr<TtpDedRed>(t, ktpDedRed);
}
TtribISSQN StrTotribISSQN(bool& ok, const QString& s) {
    return StrToEnumerado<TtribISSQN>(ok, s, ktribISSQN);
}
QString tribISSQNToStr(TtribISSQN t) {
    return EnumeradoToStr<TtribISSQN>(t, ktribISSQN);
}
TtpImunidade StrTotpImunidade(bool& ok, const QString& s) {
    return StrToEnumerado<TtpImunidade>(ok, s, ktpImunidade);
}
QString tpImunidadeToStr(TtpImunidade t) {
    return EnumeradoToStr<TtpImunidade>(t, ktpImunidade);
}
TtpRetISSQN StrTotpRetISSQN(bool& ok, const QString& s) {
    return StrToEnumerado<TtpRetISSQN>(ok, s, ktpRetISSQN);
}
QString tpRetISSQNToStr(TtpRetISSQN t) {
    return EnumeradoToStr<TtpRetISSQN>(t, ktpRetISSQN);
}
TtpBM StrTotpBM(bool& ok, const QString& s) {
    return StrToEnumerado<TtpBM>(ok, s, ktpBM);
}
QString tpBMToStr(TtpBM t) {
    return EnumeradoToStr<TtpBM>(t, ktpBM);
}
TtpSusp StrTotpSusp(bool& ok, const QString& s) {
    return StrToEnumerado<TtpSusp>(ok, s, ktpSusp);
}
QString tpSuspToStr(TtpSusp t) {
    return EnumeradoToStr<TtpSusp>(t, ktpSusp);
}
TCST StrToCST(bool& ok, const QString& s) {
    return StrToEnumerado<TCST>(ok, s, kCST);
}
QString CSTToStr(TCST t) {
    return EnumeradoToStr<TCST>(t, kCST);
}
TtpRetPisCofins StrTotpRetPisCofins(bool& ok, const QString& s) {
    return StrToEnumerado<TtpRetPisCofins>(ok, s, ktpRetPisCofins);
}
QString tpRetPisCofinsToStr(TtpRetPisCofins t) {
    return EnumeradoToStr<TtpRetPisCofins>(t, ktpRetPisCofins);
}
// With one row in the table, "0" is the only text that can match.
TindTotTrib StrToindTotTrib(bool& ok, const QString& s) {
    return StrToEnumerado<TindTotTrib>(ok, s, kindTotTrib);
}
QString indTotTribToStr(TindTotTrib t) {
    return EnumeradoToStr<TindTotTrib>(t, kindTotTrib);
}
// This reader and the next two have no writing counterpart, so their tables can change without
// touching any text that is written.
TambGer StrToambGer(bool& ok, const QString& s) {
    return StrToEnumerado<TambGer>(ok, s, kambGer);
}
TtpEmis StrTotpEmis(bool& ok, const QString& s) {
    return StrToEnumerado<TtpEmis>(ok, s, ktpEmis);
}
TprocEmi StrToprocEmi(bool& ok, const QString& s) {
    return StrToEnumerado<TprocEmi>(ok, s, kprocEmi);
}
// Expects the code with its leading "e", as in "e101101", because the table holds it that way.
TtpEvento StrTotpEvento(bool& ok, const QString& s) {
    return StrToEnumerado<TtpEvento>(ok, s, ktpEvento);
}
// The counterpart of StrTotpEvento over the same table. It gives the code; the readable text comes
// from tpEventoToDesc.
QString tpEventoToStr(TtpEvento t) {
    return EnumeradoToStr<TtpEvento>(t, ktpEvento);
}
// Writing only: gives the parameter's name as text, for example "Convenio" for pmConvenio.
QString ParamMunicToStr(TParamMunic t) {
    return EnumeradoToStr<TParamMunic>(t, kParamMunic);
}

} // namespace nfse
