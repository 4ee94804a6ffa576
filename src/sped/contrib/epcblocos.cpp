/*
 * Translates coded register fields between enum members and the text written in the file, and maps
 * layout versions to the calendar years they apply to. Some conversions use the member's position
 * directly, while others go through code tables indexed by that position or explicit cases, so
 * reordering an enum changes what is written. Reading is mostly lenient, falling back on a
 * position lookup, except for the layout code, which must match exactly. The period functions
 * build on one another: the first day of each layout is computed from its position, and both the
 * search by date and the display text use that result. No state is kept between calls.
 */
#include "epcblocos.h"

#include "sped/txt/conversores.h"

#include "platform/errors.h"

#include <iterator>

namespace contrib {

using sped::PorPosicao;

namespace {

// Being noreturn, this can end a switch function after its last case without a return value behind
// it.
[[noreturn]] void Invalido(const char* ATipo) {
    throw sped::ESPEDException(
        QStringLiteral("Valor informado inválido para ser convertido em %1").arg(QString::fromLatin1(ATipo)));
}

// The code at the member's position in a table with one code per member; a
// position outside it raises the range error.
template <std::size_t N, typename E> QString CodigoDaTabela(const char* const (&ACodigos)[N], E AValue) {
    const int n = Ord(AValue);
    // The check must come before the array read, since a value cast from an arbitrary number can
    // lie past the table.
    if (n < 0 || static_cast<std::size_t>(n) >= N)
        throw platform::EArgumentOutOfRange(QStringLiteral("Valor fora do intervalo: %1").arg(n));
    return QString::fromLatin1(ACodigos[n]);
}

// Pads to at least two digits without truncating: 8 gives "08" and 18 gives "18".
QString DoisDigitos(int AValue) {
    return QStringLiteral("%1").arg(AValue, 2, 10, QLatin1Char('0'));
}

// The PIS/Pasep and COFINS CST codes, by position (the last one writes an empty field).
const char* const CodigosCstPisCofins[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51",
                                           "52", "53", "54", "55", "56", "60", "61", "62", "63", "64", "65", "66",
                                           "67", "70", "71", "72", "73", "74", "75", "98", "99", ""};
// Both enums share the table, so each needs its own length check. Only the count is verified:
// swapping two members still compiles and silently exchanges their codes.
static_assert(std::size(CodigosCstPisCofins) == Ord(TCstPis::stpisNenhum) + 1);
static_assert(std::size(CodigosCstPisCofins) == Ord(TCstCofins::stcofinsNenhum) + 1);

const char* const CodigosCstPisCofinsI100[] = {"01", "06", "07", "08", "09", "49", "99", ""};
static_assert(std::size(CodigosCstPisCofinsI100) == Ord(TCstPisCofins::stpiscofinsNenhum) + 1);

const char* const CodigosCstIpi[] = {"00", "01", "02", "03", "04", "05", "49", "50",
                                     "51", "52", "53", "54", "55", "99", ""};
static_assert(std::size(CodigosCstIpi) == Ord(TCstIpi::stipiVazio) + 1);

// The ICMS CST codes: origin digit and taxation code for positions 1 to 99,
// then the Simples Nacional and the single-phase fuel codes.
const char* const TributacaoIcms[] = {"00", "10", "20", "30", "40", "41", "50", "51", "60", "70", "90"};
// Entry 0 belongs to position 100, so the order here must follow the enum from
// sticmsSimplesNacionalTributadaComPermissaoCredito onwards.
const char* const CodigosIcmsFinais[] = {"101", "102", "103", "201", "202", "203", "300",
                                         "400", "500", "900", "002", "015", "053", "061"};
// Positions 1 to 99 are computed and the 14 entries above cover 100 to 113, so the last member
// must sit at 99 + 14 = 113.
static_assert(99 + std::size(CodigosIcmsFinais) ==
              Ord(TCstIcms::sticmsTributacaoMonofasicaCombustiveisCobradoAnteriormente));

} // namespace

// --- from code text to member ---

TCodVer StrToCodVer(const QString& AValue) {
    static const struct {
        const char* codigo;
        TCodVer versao;
    } tabela[] = {{"001", TCodVer::vlVersao100}, {"002", TCodVer::vlVersao200}, {"003", TCodVer::vlVersao201},
                  {"004", TCodVer::vlVersao202}, {"005", TCodVer::vlVersao310}, {"006", TCodVer::vlVersao320}};
    for (const auto& t : tabela)
        if (AValue == QLatin1String(t.codigo))
            return t.versao;
    // There is no fallback: "2" or "2 " is rejected just like an unknown code, because the
    // comparison neither trims nor parses.
    throw sped::ESPEDException(
        QStringLiteral("Valor informado [%1] deve estar entre ['001', '002', '003', '004', '005', '006']").arg(AValue));
}

TTipoItem StrToTipoItem(const QString& AValue) {
    // Tested first because 99 is no member's position; the lookup below would turn it into
    // tiMercadoriaRevenda.
    if (AValue == QLatin1String("99"))
        return TTipoItem::tiOutras;
    return PorPosicao<TTipoItem, Ord(TTipoItem::tiOutras) + 1>(AValue);
}

TCodSit StrToCodSit(const QString& AValue) {
    // "06" is read as 6 and gives sdfComplementar. Empty or unknown text becomes sdfRegular
    // without an error.
    return PorPosicao<TCodSit, Ord(TCodSit::sdfEspecial) + 1>(AValue);
}

TIndFrt StrToIndFrt(const QString& AValue) {
    if (AValue == QLatin1String("9"))
        return TIndFrt::tfSemCobrancaFrete;
    // Without this case an empty field would fall back to the first member, tfPorContaEmitente,
    // and read as a real freight arrangement.
    if (AValue.isEmpty())
        return TIndFrt::tfNenhum;
    return PorPosicao<TIndFrt, Ord(TIndFrt::tfNenhum) + 1>(AValue);
}

// --- from member to code ---

QString CodVerToStr(TCodVer AValue) {
    switch (AValue) {
    case TCodVer::vlVersao100:
        return QStringLiteral("001");
    // Shares the code of vlVersao200, so converting this member to text and back yields
    // vlVersao200.
    case TCodVer::vlVersao101:
    case TCodVer::vlVersao200:
        return QStringLiteral("002");
    case TCodVer::vlVersao201:
        return QStringLiteral("003");
    case TCodVer::vlVersao202:
        return QStringLiteral("004");
    case TCodVer::vlVersao310:
        return QStringLiteral("005");
    case TCodVer::vlVersao320:
        return QStringLiteral("006");
    }
    Invalido("TCodVer");
}

// One layout a calendar year from 2016: the members of the list follow each other.
static_assert(Ord(UltimoLeiaute) - Ord(PrimeiroLeiaute) == 4);

QDate InicioLeiaute(TCodVer AValue) {
    // vlVersao310 is three places after vlVersao200, giving 2016 + 3 = 2019. vlVersao100 gives -2
    // and so a null date.
    const int n = Ord(AValue) - Ord(PrimeiroLeiaute);
    if (n < 0)
        return {};
    return QDate(2016 + n, 1, 1);
}

std::optional<TCodVer> LeiauteDoPeriodo(const QDate& AInicio) {
    if (!AInicio.isValid())
        return std::nullopt;
    // Runs from newest to oldest so the first match is the latest layout already in force. For
    // 15/06/2018, the 2020 and 2019 layouts start too late and vlVersao202 is returned; ascending
    // order would stop at vlVersao200.
    for (int i = Ord(UltimoLeiaute); i >= Ord(PrimeiroLeiaute); --i) {
        const auto v = static_cast<TCodVer>(i);
        if (InicioLeiaute(v) <= AInicio)
            return v;
    }
    return std::nullopt;
}

// For a version before PrimeiroLeiaute the date is null and formats as nothing, leaving the text
// without a day at the end.
QString TextoLeiaute(TCodVer AValue) {
    return CodVerToStr(AValue) + QStringLiteral(" - A partir de ") +
           InicioLeiaute(AValue).toString(QStringLiteral("dd/MM/yyyy"));
}

QString CodSitToStr(TCodSit AValue) {
    return DoisDigitos(Ord(AValue));
}

QString CodSitFToStr(TCodSitF AValue) {
    // Codes are spelled out because positions don't match them: csfOutros is at position 2 but
    // writes "99", and csfDenegado at 3 writes "04".
    switch (AValue) {
    case TCodSitF::csffRegular:
        return QStringLiteral("00");
    case TCodSitF::csfCancelado:
        return QStringLiteral("02");
    case TCodSitF::csfOutros:
        return QStringLiteral("99");
    case TCodSitF::csfDenegado:
        return QStringLiteral("04");
    }
    Invalido("TCodSitF");
}

QString NatBcCredToStr(TNatBcCred AValue) {
    // bccVazio occupies position 0, so the real members start at "01" and end with
    // bccEstoqueAberturaBens at "18".
    return AValue == TNatBcCred::bccVazio ? QString() : DoisDigitos(Ord(AValue));
}

QString IndTpOperacaoReceitaToStr(TIndTpOperacaoReceita AValue) {
    return QString::number(Ord(AValue));
}

QString OrigemProcessoToStr(TOrigemProcesso AValue) {
    switch (AValue) {
    case TOrigemProcesso::opJusticaFederal:
        return QStringLiteral("1");
    case TOrigemProcesso::opSecexRFB:
        return QStringLiteral("3");
    case TOrigemProcesso::opOutros:
        return QStringLiteral("9");
    case TOrigemProcesso::opNenhum:
        break;
    }
    // A value outside the enum also lands here and writes an empty field rather than raising.
    return QString();
}

QString IndAJToStr(TIndAJ AValue) {
    return QString::number(Ord(AValue));
}

QString CodContToStr(TCodCont AValue) {
    static const char* const codigos[] = {"01", "02", "03", "04", "31", "32", "51",
                                          "52", "53", "54", "70", "71", "72", "99"};
    static_assert(std::size(codigos) == Ord(TCodCont::ccPISPasepSalarios) + 1);
    if (Ord(AValue) >= static_cast<int>(std::size(codigos)))
        Invalido("TCodCont");
    return QString::fromLatin1(codigos[Ord(AValue)]);
}

QString IndTipCoopToStr(TIndTipCoop AValue) {
    // Handled before the position rule, which would write itcOutras, at position 6, as "07".
    if (AValue == TIndTipCoop::itcOutras)
        return QStringLiteral("99");
    if (Ord(AValue) > Ord(TIndTipCoop::itcOutras))
        Invalido("TIndTipCoop");
    return DoisDigitos(Ord(AValue) + 1);
}

QString TabCodAjBaseCalcToStr(TTabCodAjBaseCalcContrib AValue) {
    static const char* const codigos[] = {"01", "02", "21", "41", "42"};
    static_assert(std::size(codigos) == Ord(TTabCodAjBaseCalcContrib::tcaOutrVlrsSemDecJudicial) + 1);
    if (Ord(AValue) >= static_cast<int>(std::size(codigos)))
        Invalido("TTabCodAjBaseCalcContrib");
    return QString::fromLatin1(codigos[Ord(AValue)]);
}

QString IndicadorApropAjusteToStr(TIndicadorApropAjuste AValue) {
    if (Ord(AValue) > Ord(TIndicadorApropAjuste::iaaRefUnicaCofins))
        Invalido("TIndicadorApropAjuste");
    // Codes start at one while positions start at zero: iaaRefPisCofins writes "01" and
    // iaaRefUnicaCofins "03".
    return DoisDigitos(Ord(AValue) + 1);
}

QString IndOrigCredToStr(TIndOrigCred AValue) {
    return AValue == TIndOrigCred::opcVazio ? QString() : QString::number(Ord(AValue));
}

QString IdentBemImobToStr(TIdentBemImob AValue) {
    // The codes skip "02", so iocInstalacoes at position 1 writes "03". No assertion ties this
    // table to its enum: a member added without a code compiles and writes an empty field.
    static const char* const codigos[] = {"01", "03", "04", "05", "06", "99"};
    const int n = Ord(AValue);
    return n < static_cast<int>(std::size(codigos)) ? QString::fromLatin1(codigos[n]) : QString();
}

QString IndUtilBemImobToStr(TIndUtilBemImob AValue) {
    static const char* const codigos[] = {"1", "2", "3", "9"};
    const int n = Ord(AValue);
    return n < static_cast<int>(std::size(codigos)) ? QString::fromLatin1(codigos[n]) : QString();
}

QString IndNrParcToStr(TIndNrParc AValue) {
    // The last entry breaks the sequence: inrOutra at position 5 writes "9", not "6".
    static const char* const codigos[] = {"1", "2", "3", "4", "5", "9"};
    const int n = Ord(AValue);
    return n < static_cast<int>(std::size(codigos)) ? QString::fromLatin1(codigos[n]) : QString();
}

QString CstPisToStr(TCstPis AValue) {
    return CodigoDaTabela(CodigosCstPisCofins, AValue);
}

QString CstCofinsToStr(TCstCofins AValue) {
    return CodigoDaTabela(CodigosCstPisCofins, AValue);
}

QString CstPisCofinsToStr(TCstPisCofins AValue) {
    return CodigoDaTabela(CodigosCstPisCofinsI100, AValue);
}

QString CstIcmsToStr(TCstIcms AValue) {
    const int n = Ord(AValue);
    if (n == 0)
        return QString();
    // Members come in nine groups of eleven, one per origin digit, and the subtraction skips
    // sticmsNenhum. csticms341 is at position 39: 38 / 11 = 3 gives the origin and 38 % 11 = 5
    // selects "41", making "341".
    if (n <= 99)
        return QString::number((n - 1) / 11) + QString::fromLatin1(TributacaoIcms[(n - 1) % 11]);
    // Position 100 reads entry 0, "101", and position 113 reads the last one, "061"; anything
    // higher raises the range error.
    if (n < 100 + static_cast<int>(std::size(CodigosIcmsFinais)))
        return QString::fromLatin1(CodigosIcmsFinais[n - 100]);
    throw platform::EArgumentOutOfRange(QStringLiteral("Valor fora do intervalo: %1").arg(n));
}

QString CstIpiToStr(TCstIpi AValue) {
    return CodigoDaTabela(CodigosCstIpi, AValue);
}

QString IndTipoOperToStr(TIndTipoOper AValue) {
    return QString::number(Ord(AValue));
}

QString IndFrtToStr(TIndFrt AValue) {
    // tfSemCobrancaFrete sits at position 5, so the general rule below would write "5"; the
    // members before it write their own position.
    if (AValue == TIndFrt::tfSemCobrancaFrete)
        return QStringLiteral("9");
    if (AValue == TIndFrt::tfNenhum)
        return QString();
    return QString::number(Ord(AValue));
}

} // namespace contrib
