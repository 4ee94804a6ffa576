#pragma once

// Code tables of the coded NF-e fields. Every table is an ordered array of
// (code, member) pairs and every conversion follows one rule:
// - code to member: the code is compared with every pair ignoring letter case
//   and without trimming; the last matching pair wins; when none matches, ok
//   is false and the result is the member of the first pair;
// - member to code: the code of the last pair that holds the member, or the
//   empty text when none does.
// The conversions never raise.

#include "nfe/nfe_tipos.h"

#include <QString>
#include <span>

namespace nfe {

template <typename E> struct TCodigoMembro {
    const char* codigo;
    E membro;
};

template <typename E> E StrToEnumerado(bool& ok, const QString& s, std::span<const TCodigoMembro<E>> tabela) {
    ok = false;
    E resultado{};
    for (const auto& par : tabela) {
        if (s.compare(QLatin1String(par.codigo), Qt::CaseInsensitive) == 0) {
            resultado = par.membro;
            ok = true;
        }
    }
    if (!ok && !tabela.empty())
        resultado = tabela.front().membro;
    return resultado;
}

template <typename E> QString EnumeradoToStr(E t, std::span<const TCodigoMembro<E>> tabela) {
    const char* codigo = "";
    for (const auto& par : tabela) {
        if (par.membro == t)
            codigo = par.codigo;
    }
    return QString::fromLatin1(codigo);
}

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
