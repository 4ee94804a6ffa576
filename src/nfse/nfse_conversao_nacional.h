#pragma once

// Code conversions of the national NFS-e layout, of the web-service requests
// and of the writers: pairs of codes and members under the code-table rule
// of platform/enumerado.h, event descriptions, the country table and the
// text extraction of one element. None of them raises.

#include "nfse/nfse_tipos.h"

#include <QString>

namespace nfse {

TnfseCondicaoPagamento StrToCondicao(bool& ok, const QString& s);
QString CondicaoToStr(TnfseCondicaoPagamento t);
QString CondicaoToStrPublica(TnfseCondicaoPagamento t);
QString TipoEmissaoToStr(TTipoEmissao t);
QString EmpreitadaGlobalToStr(TEmpreitadaGlobal t);
TnfseFrete StrToTipoFrete(bool& ok, const QString& s);
QString TipoFreteToStr(TnfseFrete t);
QString CanhotoToStr(TnfseCanhoto t);
QString RegRecToStr(TRegRec t);
QString FrmRecToStr(TFrmRec t);
TOperacao StrToOperacao(bool& ok, const QString& s);
QString OperacaoToStr(TOperacao t);
TUnidade StrToUnidade(bool& ok, const QString& s);
QString UnidadeToStr(TUnidade t);
TtpConsulta StrTotpConsulta(bool& ok, const QString& s);
QString tpConsultaToStr(TtpConsulta t);
TtpPeriodo StrTotpPeriodo(bool& ok, const QString& s);
TtpRetorno StrTotpRetorno(bool& ok, const QString& s);
TTipoLancamento StrToTipoLancamento(bool& ok, const QString& s);
QString TipoLancamentoToStr(TTipoLancamento t);
TtpDocumento StrTotpDocumento(bool& ok, const QString& s);
QString tpDocumentoToStr(TtpDocumento t);
TtpEmit StrTotpEmit(bool& ok, const QString& s);
QString tpEmitToStr(TtpEmit t);
TOptanteSN StrToOptanteSN(bool& ok, const QString& s);
QString OptanteSNToStr(TOptanteSN t);
TRegimeApuracaoSN StrToRegimeApuracaoSN(bool& ok, const QString& s);
QString RegimeApuracaoSNToStr(TRegimeApuracaoSN t);
TcMotivo StrTocMotivo(bool& ok, const QString& s);
QString cMotivoToStr(TcMotivo t);
TmdPrestacao StrTomdPrestacao(bool& ok, const QString& s);
QString mdPrestacaoToStr(TmdPrestacao t);
TvincPrest StrTovincPrest(bool& ok, const QString& s);
QString vincPrestToStr(TvincPrest t);
TmecAFComexP StrTomecAFComexP(bool& ok, const QString& s);
QString mecAFComexPToStr(TmecAFComexP t);
TmecAFComexT StrTomecAFComexT(bool& ok, const QString& s);
QString mecAFComexTToStr(TmecAFComexT t);
TMovTempBens StrToMovTempBens(bool& ok, const QString& s);
QString MovTempBensToStr(TMovTempBens t);
Tcateg StrTocateg(bool& ok, const QString& s);
QString categToStr(Tcateg t);
Tobjeto StrToobjeto(bool& ok, const QString& s);
QString objetoToStr(Tobjeto t);
TcategVeic StrTocategVeic(bool& ok, const QString& s);
QString categVeicToStr(TcategVeic t);
QString rodagemToStr(Trodagem t);
TtpDedRed StrTotpDedRed(bool& ok, const QString& s);
QString tpDedRedToStr(TtpDedRed t);
TtribISSQN StrTotribISSQN(bool& ok, const QString& s);
QString tribISSQNToStr(TtribISSQN t);
TtpImunidade StrTotpImunidade(bool& ok, const QString& s);
QString tpImunidadeToStr(TtpImunidade t);
TtpRetISSQN StrTotpRetISSQN(bool& ok, const QString& s);
QString tpRetISSQNToStr(TtpRetISSQN t);
TtpBM StrTotpBM(bool& ok, const QString& s);
QString tpBMToStr(TtpBM t);
TtpSusp StrTotpSusp(bool& ok, const QString& s);
QString tpSuspToStr(TtpSusp t);
TCST StrToCST(bool& ok, const QString& s);
QString CSTToStr(TCST t);
TtpRetPisCofins StrTotpRetPisCofins(bool& ok, const QString& s);
QString tpRetPisCofinsToStr(TtpRetPisCofins t);
TindTotTrib StrToindTotTrib(bool& ok, const QString& s);
QString indTotTribToStr(TindTotTrib t);
TambGer StrToambGer(bool& ok, const QString& s);
TtpEmis StrTotpEmis(bool& ok, const QString& s);
TprocEmi StrToprocEmi(bool& ok, const QString& s);
TtpEvento StrTotpEvento(bool& ok, const QString& s);
QString tpEventoToStr(TtpEvento t);
QString ParamMunicToStr(TParamMunic t);

// The description of the event; empty for teNenhum.
QString tpEventoToDesc(TtpEvento t);

// The ISO 3166-1 two-letter code of a country code of the fiscal documents;
// "ZZ" when the code is not in the table.
QString CodIBGEPaisToSiglaISO2(int t);
// The country code of a two-letter code (exact, case-sensitive); -1 when none.
int SiglaISO2ToCodIBGEPais(const QString& t);

// The text of the first element named Chave in an XML text, by plain text
// search: its content, or the whole element with MantemChave; with
// PermitePrefixo an element written with a prefix is found too.
QString SepararDados(const QString& AString, const QString& Chave, bool MantemChave = false,
                     bool PermitePrefixo = true);

} // namespace nfse
