/*
 * Checks the conversions between enumeration members and the codes written in the file, and the
 * choice of layout for a period. The functions take a value and return a value, so the tests need
 * no set-up or order. What differs is the answer to bad input: an unknown layout code raises an
 * exception, other texts fall back to a default member, and a value outside its type gives an
 * empty string or an exception, depending on the function. The tests pin each of these, since
 * callers see the difference.
 */
#include "sped/efd/efdblocos.h"

#include <gtest/gtest.h>

using namespace efd;

namespace {

// Catches ESPEDFiscalException alone, so an exception of another class escapes and fails the test
// instead of being taken for the expected one.
template <typename F> QString MensagemDe(F AChamada) {
    try {
        AChamada();
    } catch (const ESPEDFiscalException& e) {
        return e.message();
    }
    return QStringLiteral("<nada>");
}

// Makes a value that matches no member, to reach what the converters do after their last known
// case.
template <typename E> E Invalido() {
    return static_cast<E>(200);
}

} // namespace

TEST(Conversores, StrToCodVerReadsEveryCodeAndBack) {
    for (int i = 0; i <= 19; ++i) {
        // The code is the ordinal plus one, filled to three digits: 0 gives "001" and 19 gives
        // "020".
        const QString codigo = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        const TVersaoLeiauteSPEDFiscal v = StrToCodVer(codigo);
        EXPECT_EQ(Ord(v), i);
        EXPECT_EQ(CodVerToStr(v), codigo);
    }
    // The number in the member name is not the code: vlVersao115 is written as "016".
    EXPECT_EQ(StrToCodVer("001"), TVersaoLeiauteSPEDFiscal::vlVersao100);
    EXPECT_EQ(StrToCodVer("015"), TVersaoLeiauteSPEDFiscal::vlVersao114);
    EXPECT_EQ(StrToCodVer("016"), TVersaoLeiauteSPEDFiscal::vlVersao115);
    EXPECT_EQ(StrToCodVer("017"), TVersaoLeiauteSPEDFiscal::vlVersao116);
    // This direction does not raise: a value outside the type becomes an empty string.
    EXPECT_EQ(CodVerToStr(Invalido<TVersaoLeiauteSPEDFiscal>()), QString());
}

// The layouts of 2024, 2025 and 2026, the last one the writer knows.
struct TCasoCodVer {
    const char* codigo;
    TVersaoLeiauteSPEDFiscal versao;
};

// GoogleTest finds this function by its name and prints the code in failure messages, instead of
// the bytes of the struct.
void PrintTo(const TCasoCodVer& c, std::ostream* os) {
    *os << c.codigo;
}

class CodVerRecentes : public testing::TestWithParam<TCasoCodVer> {};

TEST_P(CodVerRecentes, CodeToMemberAndBack) {
    const TCasoCodVer& c = GetParam();
    EXPECT_EQ(StrToCodVer(QString::fromLatin1(c.codigo)), c.versao);
    EXPECT_EQ(CodVerToStr(c.versao), QString::fromLatin1(c.codigo));
}

INSTANTIATE_TEST_SUITE_P(Leiautes, CodVerRecentes,
                         testing::Values(TCasoCodVer{"018", TVersaoLeiauteSPEDFiscal::vlVersao117},
                                         TCasoCodVer{"019", TVersaoLeiauteSPEDFiscal::vlVersao118},
                                         TCasoCodVer{"020", TVersaoLeiauteSPEDFiscal::vlVersao119}),
                         [](const testing::TestParamInfo<TCasoCodVer>& i) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // and they must be unique, hence "leiaute_018".
                             return std::string("leiaute_") + i.param.codigo;
                         });

// Adding a layout breaks this test on purpose. The limit of the loop over the codes, the rejected
// "021", the end of the known layouts and the January 2027 case have to change along with it.
TEST(Conversores, LastLayoutIs020) {
    EXPECT_EQ(UltimoLeiaute, TVersaoLeiauteSPEDFiscal::vlVersao119);
    EXPECT_EQ(CodVerToStr(static_cast<TVersaoLeiauteSPEDFiscal>(Ord(UltimoLeiaute) + 1)), QString());
}

// The layout of a period: the last one that starts on or before its first
// day (006 from 01/07/2012, the others on 1 January); none before 001 and
// none after 2026, the year of the last layout known.
struct TCasoPeriodo {
    const char* nome;
    // A default QDate stands for a period without a date.
    QDate inicio;
    const char* codigo; // "" for none
};

void PrintTo(const TCasoPeriodo& c, std::ostream* os) {
    *os << c.nome;
}

class LeiautePeriodo : public testing::TestWithParam<TCasoPeriodo> {};

TEST_P(LeiautePeriodo, LastLayoutStartedByThePeriod) {
    const TCasoPeriodo& c = GetParam();
    const auto v = LeiauteDoPeriodo(c.inicio);
    // No layout is turned into an empty string, so both outcomes compare with the same text
    // column.
    EXPECT_EQ(v ? CodVerToStr(*v) : QString(), QString::fromLatin1(c.codigo));
    // the layout written for the period: the same, and the last one known
    // after the known layouts
    const auto gravado = LeiauteParaOPeriodo(c.inicio);
    // The two functions part after 31/12/2026: for January 2027 the first finds no layout and this
    // one gives "020". Before 2008 both find none. A null QDate sorts before every valid date, so
    // that case also takes the second branch and expects none.
    EXPECT_EQ(gravado ? CodVerToStr(*gravado) : QString(),
              c.inicio > FimLeiautesConhecidos() ? QStringLiteral("020") : QString::fromLatin1(c.codigo));
}

// The periods sit on both sides of each edge: December 2007 has no layout and January 2008 has
// 001, June 2012 has 005 and July 006, December 2026 has 020 and the next month none.
INSTANTIATE_TEST_SUITE_P(
    Periodos, LeiautePeriodo,
    testing::Values(
        TCasoPeriodo{"dez_2007", QDate(2007, 12, 1), ""}, TCasoPeriodo{"jan_2008", QDate(2008, 1, 1), "001"},
        TCasoPeriodo{"mar_2011", QDate(2011, 3, 1), "004"}, TCasoPeriodo{"jun_2012", QDate(2012, 6, 1), "005"},
        TCasoPeriodo{"jul_2012", QDate(2012, 7, 1), "006"}, TCasoPeriodo{"jan_2013", QDate(2013, 1, 1), "007"},
        TCasoPeriodo{"dez_2023", QDate(2023, 12, 1), "017"}, TCasoPeriodo{"jan_2024", QDate(2024, 1, 1), "018"},
        TCasoPeriodo{"jun_2025", QDate(2025, 6, 1), "019"}, TCasoPeriodo{"nov_2026", QDate(2026, 11, 1), "020"},
        TCasoPeriodo{"dez_2026", QDate(2026, 12, 1), "020"}, TCasoPeriodo{"jan_2027", QDate(2027, 1, 1), ""},
        TCasoPeriodo{"sem_data", QDate(), ""}),
    [](const testing::TestParamInfo<TCasoPeriodo>& i) { return std::string(i.param.nome); });

// The text joins the code and the first day of the layout, so 006 shows 1 July where the others
// tested here show 1 January.
TEST(Conversores, LayoutTextAndTheEndOfTheKnownLayouts) {
    EXPECT_EQ(TextoLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao103), QStringLiteral("004 - A partir de 01/01/2011"));
    EXPECT_EQ(TextoLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao105), QStringLiteral("006 - A partir de 01/07/2012"));
    EXPECT_EQ(TextoLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao117), QStringLiteral("018 - A partir de 01/01/2024"));
    EXPECT_EQ(TextoLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao118), QStringLiteral("019 - A partir de 01/01/2025"));
    EXPECT_EQ(TextoLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao119), QStringLiteral("020 - A partir de 01/01/2026"));
    // The last layout is taken to hold until the end of the year it starts in.
    EXPECT_EQ(FimLeiautesConhecidos(), QDate(2026, 12, 31));
}

TEST(Conversores, StrToCodVerRejectsUnknownCodes) {
    // The code must match exactly: "18" is not filled to "018", and the space in " 020" is not
    // trimmed. The message quotes the text as it was received.
    for (const char* codigo : {"021", "18", "", " 020", "000"})
        EXPECT_EQ(MensagemDe([&] { StrToCodVer(QString::fromLatin1(codigo)); }),
                  QStringLiteral("Versão desconhecida. Versao \"%1\" não é um valor válido.").arg(codigo));
}

// The text is read as a number and used as a position, so "1" needs no leading zero. "08" is the
// last situation but lies beyond the two members of the other types, which fall back to their
// first.
TEST(Conversores, TextToMemberFallsBackToFirstMemberForNoNumberOrOutOfRange) {
    struct Caso {
        const char* texto;
        TCodSit sit;
        TIndOper oper;
        TIndEmit emite;
    };
    // "9" is one past the last situation, "-1" lies below the first, and the last two texts hold
    // no number.
    const Caso casos[] = {
        {"00", TCodSit::sdRegular, TIndOper::tpEntradaAquisicao, TIndEmit::edEmissaoPropria},
        {"1", TCodSit::sdExtempRegular, TIndOper::tpSaidaPrestacao, TIndEmit::edTerceiros},
        {"08", TCodSit::sdRegimeEspecNEsp, TIndOper::tpEntradaAquisicao, TIndEmit::edEmissaoPropria},
        {"9", TCodSit::sdRegular, TIndOper::tpEntradaAquisicao, TIndEmit::edEmissaoPropria},
        {"-1", TCodSit::sdRegular, TIndOper::tpEntradaAquisicao, TIndEmit::edEmissaoPropria},
        {"x", TCodSit::sdRegular, TIndOper::tpEntradaAquisicao, TIndEmit::edEmissaoPropria},
        {"", TCodSit::sdRegular, TIndOper::tpEntradaAquisicao, TIndEmit::edEmissaoPropria},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(StrToCodSit(c.texto), c.sit);
        EXPECT_EQ(StrToIndOper(c.texto), c.oper);
        EXPECT_EQ(StrToIndEmit(c.texto), c.emite);
    }
}

TEST(Conversores, StrToTipoItemAndStrToIndFrt) {
    EXPECT_EQ(StrToTipoItem("99"), TTipoItem::tiOutras);
    EXPECT_EQ(StrToTipoItem("09"), TTipoItem::tiServicos);
    EXPECT_EQ(StrToTipoItem("10"), TTipoItem::tiOutrosInsumos);
    EXPECT_EQ(StrToTipoItem("abc"), TTipoItem::tiMercadoriaRevenda);
    // "42" is a number without a member and "abc" is no number at all; both end in the same
    // default.
    EXPECT_EQ(StrToTipoItem("42"), TTipoItem::tiMercadoriaRevenda);
    EXPECT_EQ(StrToIndFrt("9"), TIndFrt::tfSemCobrancaFrete);
    // Freight tells an empty text from an unknown one: "" has its own member, while "7" and "x"
    // fall back to tfPorContaEmitente.
    EXPECT_EQ(StrToIndFrt(""), TIndFrt::tfNenhum);
    EXPECT_EQ(StrToIndFrt("2"), TIndFrt::tfPorContaTerceiros);
    EXPECT_EQ(StrToIndFrt("4"), TIndFrt::tfProprioPorContaDestinatario);
    EXPECT_EQ(StrToIndFrt("7"), TIndFrt::tfPorContaEmitente);
    EXPECT_EQ(StrToIndFrt("x"), TIndFrt::tfPorContaEmitente);
}

// Codes do not simply follow the members: several lists end in a jump to "9" or "99", and some
// texts are filled to two digits. Each function is tested at such ends and, where there is one, at
// its "none" member.
TEST(Conversores, MemberToCode) {
    EXPECT_EQ(CodSitToStr(TCodSit::sdRegular), "00");
    EXPECT_EQ(CodSitToStr(TCodSit::sdRegimeEspecNEsp), "08");
    EXPECT_EQ(IndPerfilToStr(TIndPerfil::pfPerfilC), "C");
    EXPECT_EQ(IndPerfilToStr(TIndPerfil::pfNenhum), "");
    EXPECT_EQ(IndOperToStr(TIndOper::tpSaidaPrestacao), "1");
    EXPECT_EQ(IndEmitToStr(TIndEmit::edEmissaoPropria), "0");
    EXPECT_EQ(IndEmitToStr(TIndEmit::edTerceiros), "1");
    EXPECT_EQ(IndFormaPagtoToStr(TIndicadorFormaPagto::fpgPosPago), "1");
    EXPECT_EQ(TipoFaturamentoDOCeToStr(TTipoFaturamentoDocumentoEletronico::tfdeCofaturamento), "2");
    // The "none" members give an empty text, which leaves the field blank in the line.
    EXPECT_EQ(GrupoTensaoToStr(TGrupoTensao::gtNenhum), "");
    EXPECT_EQ(GrupoTensaoToStr(TGrupoTensao::gtA1), "01");
    EXPECT_EQ(GrupoTensaoToStr(TGrupoTensao::gtB4b), "14");
    EXPECT_EQ(MovimentoBensToStr(TMovimentoBens::mbcSI), "SI");
    EXPECT_EQ(MovimentoBensToStr(TMovimentoBens::mbcOT), "OT");
    EXPECT_EQ(MotivoRessarcimentoToStr(TMotivoRessarcimento::tmrNenhum), "");
    EXPECT_EQ(MotivoRessarcimentoToStr(TMotivoRessarcimento::tmrVendaSimpleNacional), "6");
    EXPECT_EQ(MotivoRessarcimentoToStr(TMotivoRessarcimento::tmrOutros), "9");
    EXPECT_EQ(IndicadorDeducaoToStr(TIndicadorDeducao::tidDecisaoAdministrativa), "2");
    EXPECT_EQ(IndicadorDeducaoToStr(TIndicadorDeducao::tidOutros), "9");
    EXPECT_EQ(IndicadorProcessoToStr(TIndicadorProcesso::tipOutros), "9");
    EXPECT_EQ(IndicadorObrigacaoToStr(TIndicadorObrigacao::tioISSUniprofissionais), "2");
    // This converter returns a number, so "none" is 0 and not an empty text.
    EXPECT_EQ(TipoLigacaoToInt(TTpLigacao::tlNenhum), 0);
    EXPECT_EQ(TipoLigacaoToInt(TTpLigacao::tlTrifasico), 3);
    EXPECT_EQ(FinalidadeEmissaoDocEletToStr(TFinalidadeEmissaoDocumentoEletronico::fedcNaoDefinida), "");
    EXPECT_EQ(FinalidadeEmissaoDocEletToStr(TFinalidadeEmissaoDocumentoEletronico::fedcNormalComAjuste), "3");
    EXPECT_EQ(IndicadorDestinatarioAcessanteToInt(TIndicadorDestinatarioAcessante::iedaContribuinteICMS), 1);
    EXPECT_EQ(IndicadorDestinatarioAcessanteToInt(TIndicadorDestinatarioAcessante::iedaNaoContribuinte), 9);
    EXPECT_EQ(FinEmissaoFatEletToStr(TFinEmissaoFaturaEletronica::ffcNaoDefinida), "");
    EXPECT_EQ(FinEmissaoFatEletToStr(TFinEmissaoFaturaEletronica::ffcNormal), "0");
    EXPECT_EQ(FinEmissaoFatEletToStr(TFinEmissaoFaturaEletronica::ffcAjuste), "4");
    EXPECT_EQ(TipoItemToStr(TTipoItem::tiOutras), "99");
    // tiOutrosInsumos is 10 and the next code tested is 99, so a position in the list would not do
    // as the code.
    EXPECT_EQ(TipoItemToStr(TTipoItem::tiOutrosInsumos), "10");
    EXPECT_EQ(ConhecEmbarqueToStr(TConhecEmbarque::ceRExpressas), "06");
    EXPECT_EQ(ConhecEmbarqueToStr(TConhecEmbarque::ceCOutros), "99");
}

// Unlike CodVerToStr, these three raise for a value outside the type. The texts are compared to
// the last character; the third has no full stop.
TEST(Conversores, ValuesOutsideTheTypeRaiseWithTheirMessages) {
    EXPECT_EQ(MensagemDe([] { FinalidadeEmissaoDocEletToStr(Invalido<TFinalidadeEmissaoDocumentoEletronico>()); }),
              "TFinalidadeEmissaoDocumentoEletronico com valor inválido.");
    EXPECT_EQ(MensagemDe([] { IndicadorDestinatarioAcessanteToInt(Invalido<TIndicadorDestinatarioAcessante>()); }),
              "TIndicadorDestinatarioAcessante com valor inválido.");
    EXPECT_EQ(MensagemDe([] { FinEmissaoFatEletToStr(Invalido<TFinEmissaoFaturaEletronica>()); }),
              "TFinEmissaoFaturaEletronica com valor inválido");
}

// The ordinals of these types go into the lines as they are, as in "|0001|1|" for an opener
// without data. Inserting or moving a member would change the written files without a compile
// error.
TEST(Conversores, MemberOrderIsTheWrittenOrdinal) {
    EXPECT_EQ(Ord(TIndMov::imSemDados), 1);
    EXPECT_EQ(Ord(TIndAtiv::atOutros), 1);
    EXPECT_EQ(Ord(TOrigemProcesso::opOutros), 4);
    EXPECT_EQ(Ord(TIndFrt::tfNenhum), 6);
    EXPECT_EQ(Ord(TTpAssinante::assOutros), 6);
    EXPECT_EQ(Ord(TMotivoRessarcimento::tmrOutros), 9);
    // A bare TOpenBlocos starts as "with data", while the 0001 record of a new block starts as "no
    // data".
    TOpenBlocos abertura;
    EXPECT_EQ(abertura.IND_MOV, TIndMov::imComDados);
}
