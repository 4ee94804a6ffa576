/*
 * Converts between the coded field types and the codes of the file, and picks the layout that
 * belongs to a period's start date. Many converters use a member's ordinal as its code, so the
 * order of members is part of the file format; where codes have gaps, a table, a switch or a
 * special case steps in. InicioLeiaute holds the calendar of layouts, and the date limit, the
 * search and the list text are derived from it. The functions share no mutable state.
 */
#include "efdblocos.h"

#include "sped/txt/conversores.h"

namespace efd {

using sped::PorPosicao;

TVersaoLeiauteSPEDFiscal StrToCodVer(const QString& AValue) {
    // Compares with the code CodVerToStr writes for each layout, so reading and writing cannot
    // drift apart. The match is exact: "020" gives vlVersao119, while "20" raises the exception.
    for (int i = 0; i <= Ord(UltimoLeiaute); ++i) {
        const auto v = static_cast<TVersaoLeiauteSPEDFiscal>(i);
        if (AValue == CodVerToStr(v))
            return v;
    }
    throw ESPEDFiscalException(QStringLiteral("Versão desconhecida. Versao \"%1\" não é um valor válido.").arg(AValue));
}

TCodSit StrToCodSit(const QString& AValue) {
    return PorPosicao<TCodSit, 9>(AValue);
}

TTipoItem StrToTipoItem(const QString& AValue) {
    // tiOutras has ordinal 11, so "99" has to be caught here: as a position it lies outside the 12
    // members and would come back as tiMercadoriaRevenda.
    if (AValue == QLatin1String("99"))
        return TTipoItem::tiOutras;
    return PorPosicao<TTipoItem, 12>(AValue);
}

TIndFrt StrToIndFrt(const QString& AValue) {
    // "9" and the empty text do not match the ordinals of their members, 5 and 6; without these
    // checks both would give tfPorContaEmitente.
    if (AValue == QLatin1String("9"))
        return TIndFrt::tfSemCobrancaFrete;
    if (AValue.isEmpty())
        return TIndFrt::tfNenhum;
    return PorPosicao<TIndFrt, 7>(AValue);
}

TIndOper StrToIndOper(const QString& AValue) {
    return PorPosicao<TIndOper, 2>(AValue);
}

TIndEmit StrToIndEmit(const QString& AValue) {
    return PorPosicao<TIndEmit, 2>(AValue);
}

QString CodVerToStr(TVersaoLeiauteSPEDFiscal AValue) {
    const int n = Ord(AValue);
    if (n > Ord(UltimoLeiaute))
        return QString();
    // Codes count from one and ordinals from zero: vlVersao119 has ordinal 19 and gives "020".
    return QStringLiteral("%1").arg(n + 1, 3, 10, QLatin1Char('0'));
}

QDate InicioLeiaute(TVersaoLeiauteSPEDFiscal AValue) {
    const int n = Ord(AValue);
    // 005 was written for the first half of 2012 and 006 for the second.
    if (n <= Ord(TVersaoLeiauteSPEDFiscal::vlVersao104))
        return QDate(2008 + n, 1, 1);
    if (AValue == TVersaoLeiauteSPEDFiscal::vlVersao105)
        return QDate(2012, 7, 1);
    // The second layout of 2012 shifts the ordinals by one against the years from here on:
    // vlVersao106 has ordinal 6 and starts in 2013, vlVersao119 in 2007 + 19 = 2026.
    return QDate(2007 + n, 1, 1);
}

QDate FimLeiautesConhecidos() {
    return QDate(InicioLeiaute(UltimoLeiaute).year(), 12, 31);
}

std::optional<TVersaoLeiauteSPEDFiscal> LeiauteDoPeriodo(const QDate& AInicio) {
    if (!AInicio.isValid() || AInicio > FimLeiautesConhecidos())
        return std::nullopt;
    // Start dates rise with the ordinal, so going down from the newest layout makes the first hit
    // the right one. For 15/08/2012, vlVersao106 starts too late and vlVersao105, from 01/07/2012,
    // is returned.
    for (int i = Ord(UltimoLeiaute); i >= 0; --i) {
        const auto v = static_cast<TVersaoLeiauteSPEDFiscal>(i);
        if (InicioLeiaute(v) <= AInicio)
            return v;
    }
    return std::nullopt;
}

std::optional<TVersaoLeiauteSPEDFiscal> LeiauteParaOPeriodo(const QDate& AInicio) {
    // 01/03/2027 gets vlVersao119 here but nothing from LeiauteDoPeriodo. An invalid date fails
    // this test and comes back empty from the call below.
    if (AInicio.isValid() && AInicio > FimLeiautesConhecidos())
        return UltimoLeiaute;
    return LeiauteDoPeriodo(AInicio);
}

QString TextoLeiaute(TVersaoLeiauteSPEDFiscal AValue) {
    return CodVerToStr(AValue) + QStringLiteral(" - A partir de ") +
           InicioLeiaute(AValue).toString(QStringLiteral("dd/MM/yyyy"));
}

QString CodSitToStr(TCodSit AValue) {
    return QStringLiteral("%1").arg(Ord(AValue), 2, 10, QLatin1Char('0'));
}

QString IndPerfilToStr(TIndPerfil AValue) {
    switch (AValue) {
    case TIndPerfil::pfPerfilA:
        return QStringLiteral("A");
    case TIndPerfil::pfPerfilB:
        return QStringLiteral("B");
    case TIndPerfil::pfPerfilC:
        return QStringLiteral("C");
    case TIndPerfil::pfPerfilD:
        return QStringLiteral("D");
    default:
        return QString();
    }
}

QString IndOperToStr(TIndOper AValue) {
    return QString::number(Ord(AValue));
}

QString IndEmitToStr(TIndEmit AValue) {
    return QString::number(Ord(AValue));
}

QString IndFormaPagtoToStr(TIndicadorFormaPagto AValue) {
    return QString::number(Ord(AValue));
}

QString TipoFaturamentoDOCeToStr(TTipoFaturamentoDocumentoEletronico AValue) {
    return QString::number(Ord(AValue));
}

QString GrupoTensaoToStr(TGrupoTensao AValue) {
    if (AValue == TGrupoTensao::gtNenhum)
        return QString();
    // gtNenhum takes ordinal 0, so the codes run from "01" for gtA1 to "14" for gtB4b.
    return QStringLiteral("%1").arg(Ord(AValue), 2, 10, QLatin1Char('0'));
}

QString MovimentoBensToStr(TMovimentoBens AValue) {
    // Kept in member order: a new member needs its code at the same position and a higher limit
    // below, or it is written as empty text.
    static const char* const codigos[] = {"SI", "IM", "IA", "CI", "MC", "BA", "AT", "PE", "OT"};
    const int n = Ord(AValue);
    return n < 9 ? QString::fromLatin1(codigos[n]) : QString();
}

QString MotivoRessarcimentoToStr(TMotivoRessarcimento AValue) {
    if (AValue == TMotivoRessarcimento::tmrNenhum)
        return QString();
    return QString::number(Ord(AValue));
}

QString IndicadorDeducaoToStr(TIndicadorDeducao AValue) {
    return AValue == TIndicadorDeducao::tidOutros ? QStringLiteral("9") : QString::number(Ord(AValue));
}

QString IndicadorProcessoToStr(TIndicadorProcesso AValue) {
    return AValue == TIndicadorProcesso::tipOutros ? QStringLiteral("9") : QString::number(Ord(AValue));
}

QString IndicadorObrigacaoToStr(TIndicadorObrigacao AValue) {
    return QString::number(Ord(AValue));
}

int TipoLigacaoToInt(TTpLigacao AValue) {
    return Ord(AValue);
}

QString FinalidadeEmissaoDocEletToStr(TFinalidadeEmissaoDocumentoEletronico AValue) {
    switch (AValue) {
    case TFinalidadeEmissaoDocumentoEletronico::fedcNaoDefinida:
        return QString();
    case TFinalidadeEmissaoDocumentoEletronico::fedcNormal:
        return QStringLiteral("1");
    case TFinalidadeEmissaoDocumentoEletronico::fedcSubstituicao:
        return QStringLiteral("2");
    case TFinalidadeEmissaoDocumentoEletronico::fedcNormalComAjuste:
        return QStringLiteral("3");
    }
    // The switch has no default, so a compiler can warn about a member left out; only a value
    // outside the type's members gets here.
    throw ESPEDFiscalException(QStringLiteral("TFinalidadeEmissaoDocumentoEletronico com valor inválido."));
}

int IndicadorDestinatarioAcessanteToInt(TIndicadorDestinatarioAcessante AValue) {
    switch (AValue) {
    case TIndicadorDestinatarioAcessante::iedaContribuinteICMS:
        return 1;
    case TIndicadorDestinatarioAcessante::iedaContribuinteIsentoInscricaoCadastroICMS:
        return 2;
    case TIndicadorDestinatarioAcessante::iedaNaoContribuinte:
        return 9;
    }
    throw ESPEDFiscalException(QStringLiteral("TIndicadorDestinatarioAcessante com valor inválido."));
}

QString FinEmissaoFatEletToStr(TFinEmissaoFaturaEletronica AValue) {
    // Spelled out because ordinals and codes differ: ffcSubstituicao has ordinal 2 and code "3".
    // The empty text of ffcNaoDefinida is distinct from the "0" of ffcNormal.
    switch (AValue) {
    case TFinEmissaoFaturaEletronica::ffcNaoDefinida:
        return QString();
    case TFinEmissaoFaturaEletronica::ffcNormal:
        return QStringLiteral("0");
    case TFinEmissaoFaturaEletronica::ffcSubstituicao:
        return QStringLiteral("3");
    case TFinEmissaoFaturaEletronica::ffcAjuste:
        return QStringLiteral("4");
    }
    throw ESPEDFiscalException(QStringLiteral("TFinEmissaoFaturaEletronica com valor inválido"));
}

QString ConhecEmbarqueToStr(TConhecEmbarque AValue) {
    static const char* const codigos[] = {"01", "02", "03", "04", "06", "07", "08", "09", "10", "11", "12",
                                          "13", "14", "16", "17", "18", "19", "20", "91", "92", "93", "99"};
    // Position and code part ways at the first gap: ceRExpressas has ordinal 4 and code "06".
    const int n = Ord(AValue);
    return n < 22 ? QString::fromLatin1(codigos[n]) : QString();
}

QString TipoItemToStr(TTipoItem AValue) {
    // Counterpart of the check in StrToTipoItem; without it this member would be written as "11".
    if (AValue == TTipoItem::tiOutras)
        return QStringLiteral("99");
    return QStringLiteral("%1").arg(Ord(AValue), 2, 10, QLatin1Char('0'));
}

} // namespace efd
