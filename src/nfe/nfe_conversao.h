#pragma once

// Code tables of the coded NF-e fields, each an ordered array of (code,
// member) pairs under the code-table rule of platform/enumerado.h. The
// conversions never raise.

#include "nfe/nfe_tipos.h"
#include "platform/enumerado.h"

#include <QString>

namespace nfe {

using platform::EnumeradoToStr;
using platform::StrToEnumerado;
using platform::TCodigoMembro;

// ---- tax codes ------------------------------------------------------------

// The two directions of the ICMS situation use two tables: writing turns the
// group markers (cstPart10, cstRep60, cstICMSOutraUF ...) back into the plain
// situation, reading a plain situation never gives a marker.
TpcnCSTIcms StrToCSTICMS(bool& ok, const QString& s);
QString CSTICMSToStr(TpcnCSTIcms t);

TpcnCSOSNIcms StrToCSOSNIcms(bool& ok, const QString& s);
QString CSOSNIcmsToStr(TpcnCSOSNIcms t);

TpcnOrigemMercadoria StrToOrig(bool& ok, const QString& s);
QString OrigToStr(TpcnOrigemMercadoria t);

TpcnDeterminacaoBaseIcms StrTomodBC(bool& ok, const QString& s);
QString modBCToStr(TpcnDeterminacaoBaseIcms t);

// The empty code pairs with the byte 255 (not given).
TpcnDeterminacaoBaseIcmsST StrTomodBCST(bool& ok, const QString& s);
QString modBCSTToStr(TpcnDeterminacaoBaseIcmsST t);

// The empty code pairs with the byte 255 (not given).
TpcnMotivoDesoneracaoICMS StrTomotDesICMS(bool& ok, const QString& s);
QString motDesICMSToStr(TpcnMotivoDesoneracaoICMS t);

TmotRedAdRem StrTomotRedAdRem(bool& ok, const QString& s);
QString motRedAdRemToStr(TmotRedAdRem t);

TpcnCstIpi StrToCSTIPI(bool& ok, const QString& s);
QString CSTIPIToStr(TpcnCstIpi t);

TpcnCstPis StrToCSTPIS(bool& ok, const QString& s);
QString CSTPISToStr(TpcnCstPis t);

TpcnCstCofins StrToCSTCOFINS(bool& ok, const QString& s);
QString CSTCOFINSToStr(TpcnCstCofins t);

TIndSomaPISST StrToindSomaPISST(bool& ok, const QString& s);
QString indSomaPISSTToStr(TIndSomaPISST t);

TIndSomaCOFINSST StrToindSomaCOFINSST(bool& ok, const QString& s);
QString indSomaCOFINSSTToStr(TIndSomaCOFINSST t);

TpcnCRT StrToCRT(bool& ok, const QString& s);
QString CRTToStr(TpcnCRT t);

TpcnISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, const QString& s);
QString ISSQNcSitTribToStr(TpcnISSQNcSitTrib t);

TpcnindISS StrToindISS(bool& ok, const QString& s);
QString indISSToStr(TpcnindISS t);

TpcnindIncentivo StrToindIncentivo(bool& ok, const QString& s);
QString indIncentivoToStr(TpcnindIncentivo t);

TpcnRegTribISSQN StrToRegTribISSQN(bool& ok, const QString& s);
QString RegTribISSQNToStr(TpcnRegTribISSQN t);

// ---- document, party, transport and payment codes -------------------------

TpcnIndicadorPagamento StrToIndpag(bool& ok, const QString& s);
QString IndpagToStr(TpcnIndicadorPagamento t);

TpcnTipoImpressao StrToTpImp(bool& ok, const QString& s);
QString TpImpToStr(TpcnTipoImpressao t);

TpcnTipoEmissao StrToTpEmis(bool& ok, const QString& s);
QString TpEmisToStr(TpcnTipoEmissao t);

TpcnTipoAmbiente StrToTpAmb(bool& ok, const QString& s);
QString TpAmbToStr(TpcnTipoAmbiente t);

TpcnProcessoEmissao StrToprocEmi(bool& ok, const QString& s);
QString procEmiToStr(TpcnProcessoEmissao t);

TpcnTipoNFe StrToTpNF(bool& ok, const QString& s);
QString tpNFToStr(TpcnTipoNFe t);

TpcnFinalidadeNFe StrToFinNFe(bool& ok, const QString& s);
QString FinNFeToStr(TpcnFinalidadeNFe t);

TpcnDestinoOperacao StrToDestinoOperacao(bool& ok, const QString& s);
QString DestinoOperacaoToStr(TpcnDestinoOperacao t);

TpcnConsumidorFinal StrToConsumidorFinal(bool& ok, const QString& s);
QString ConsumidorFinalToStr(TpcnConsumidorFinal t);

TpcnPresencaComprador StrToPresencaComprador(bool& ok, const QString& s);
QString PresencaCompradorToStr(TpcnPresencaComprador t);

TindIntermed StrToIndIntermed(bool& ok, const QString& s);
QString IndIntermedToStr(TindIntermed t);

TpcnECFModRef StrToECFModRef(bool& ok, const QString& s);
QString ECFModRefToStr(TpcnECFModRef t);

TpcnindIEDest StrToindIEDest(bool& ok, const QString& s);
QString indIEDestToStr(TpcnindIEDest t);

TpcnIndicadorTotal StrToindTot(bool& ok, const QString& s);
QString indTotToStr(TpcnIndicadorTotal t);

TpcnIndEscala StrToIndEscala(bool& ok, const QString& s);
QString IndEscalaToStr(TpcnIndEscala t);

TpcnTipoOperacao StrTotpOP(bool& ok, const QString& s);
QString tpOPToStr(TpcnTipoOperacao t);

TpcnCondicaoVeiculo StrTocondVeic(bool& ok, const QString& s);
QString condVeicToStr(TpcnCondicaoVeiculo t);

TpcnTipoArma StrTotpArma(bool& ok, const QString& s);
QString tpArmaToStr(TpcnTipoArma t);

TindImport StrToindImport(bool& ok, const QString& s);
QString indImportToStr(TindImport t);

TpcnTipoViaTransp StrToTipoViaTransp(bool& ok, const QString& s);
QString TipoViaTranspToStr(TpcnTipoViaTransp t);

TpcnTipoIntermedio StrToTipoIntermedio(bool& ok, const QString& s);
QString TipoIntermedioToStr(TpcnTipoIntermedio t);

TpcnModalidadeFrete StrTomodFrete(bool& ok, const QString& s);
QString modFreteToStr(TpcnModalidadeFrete t);

TpcnFormaPagamento StrToFormaPagamento(bool& ok, const QString& s);
QString FormaPagamentoToStr(TpcnFormaPagamento t);

// The empty code pairs with the byte 255 (no brand).
TpcnBandeiraCartao StrToBandeiraCartao(bool& ok, const QString& s);
QString BandeiraCartaoToStr(TpcnBandeiraCartao t);

TtpIntegra StrTotpIntegra(bool& ok, const QString& s);
QString tpIntegraToStr(TtpIntegra t);

TpcnIndicadorProcesso StrToindProc(bool& ok, const QString& s);
QString indProcToStr(TpcnIndicadorProcesso t);

TtpAto StrTotpAto(bool& ok, const QString& s);
QString tpAtoToStr(TtpAto t);

QString ModeloDFToStr(TpcnModeloDF t);

// Layout version as the number held by infNFe.Versao; 0 for an unknown value.
double VersaoDFToDbl(TpcnVersaoDF t);

} // namespace nfe
