// The converters between the enumerations and the file's codes.

#include "contrib_support_test.h"

#include "platform/errors.h"

#include <gtest/gtest.h>

#include <functional>

using namespace contrib;
using contribtest::MensagemDe;

namespace {

// Turns a plain number into an enumeration value, whether or not a member has that number. The
// tests use it to reach gaps in a table, as Fora<TIdentBemImob>(6), and as a short way to reach
// CST ICMS members by ordinal.
template <typename E> E Fora(int AValor) {
    return static_cast<E>(AValor);
}

} // namespace

// Covers the direction from member to code. It is not one to one: vlVersao101 and vlVersao200 both
// give "002", so reading a code back need not return the member that wrote it.
TEST(ContribConversores, ParaTexto) {
    // The converted text is stored when the table is built, before the loop runs. A converter that
    // raises would therefore end the test without naming its row, which is why the raising cases
    // are kept in ForaDaTabelaLevanta.
    struct Caso {
        const char* nome;
        QString obtido;
        const char* esperado;
    };
    // The CST ICMS rows sample a table with eleven codes per origin digit. Ordinal 1 gives "000"
    // and 11 gives "090"; 12 starts the next origin with "100", 23 starts "200", and 99 = 9 x 11
    // ends the run with "890". From 100 on the pattern stops: 100 is "101", 109 is "900" and 113
    // is "061". The rows named "fora" belong to converters that answer an unknown value with empty
    // text instead of raising.
    const Caso casos[] = {
        {"CodVer 100", CodVerToStr(TCodVer::vlVersao100), "001"},
        {"CodVer 101", CodVerToStr(TCodVer::vlVersao101), "002"},
        {"CodVer 200", CodVerToStr(TCodVer::vlVersao200), "002"},
        {"CodVer 201", CodVerToStr(TCodVer::vlVersao201), "003"},
        {"CodVer 320", CodVerToStr(TCodVer::vlVersao320), "006"},
        {"CodSit especial", CodSitToStr(TCodSit::sdfEspecial), "08"},
        {"CodSitF regular", CodSitFToStr(TCodSitF::csffRegular), "00"},
        {"CodSitF cancelado", CodSitFToStr(TCodSitF::csfCancelado), "02"},
        {"CodSitF outros", CodSitFToStr(TCodSitF::csfOutros), "99"},
        {"CodSitF denegado", CodSitFToStr(TCodSitF::csfDenegado), "04"},
        {"NatBcCred vazio", NatBcCredToStr(TNatBcCred::bccVazio), ""},
        {"NatBcCred revenda", NatBcCredToStr(TNatBcCred::bccAqBensRevenda), "01"},
        {"NatBcCred estoque", NatBcCredToStr(TNatBcCred::bccEstoqueAberturaBens), "18"},
        {"IndTpOperacaoReceita", IndTpOperacaoReceitaToStr(TIndTpOperacaoReceita::indRepReceitaNaoAuferida), "2"},
        {"OrigemProcesso federal", OrigemProcessoToStr(TOrigemProcesso::opJusticaFederal), "1"},
        {"OrigemProcesso Secex", OrigemProcessoToStr(TOrigemProcesso::opSecexRFB), "3"},
        {"OrigemProcesso outros", OrigemProcessoToStr(TOrigemProcesso::opOutros), "9"},
        {"OrigemProcesso nenhum", OrigemProcessoToStr(TOrigemProcesso::opNenhum), ""},
        {"IndAJ", IndAJToStr(TIndAJ::indAjAcressimo), "1"},
        {"CodCont 04", CodContToStr(TCodCont::ccNaoAcumAliqBasicaAtivImobiliaria), "04"},
        {"CodCont 31", CodContToStr(TCodCont::ccApuradaPorST), "31"},
        {"CodCont 72", CodContToStr(TCodCont::ccApuradaSCPCumulativa), "72"},
        {"CodCont 99", CodContToStr(TCodCont::ccPISPasepSalarios), "99"},
        {"IndTipCoop 06", IndTipCoopToStr(TIndTipCoop::itcMedicos), "06"},
        {"IndTipCoop 99", IndTipCoopToStr(TIndTipCoop::itcOutras), "99"},
        {"TabCodAjBaseCalc 21", TabCodAjBaseCalcToStr(TTabCodAjBaseCalcContrib::tcaICMSaRecolher), "21"},
        {"TabCodAjBaseCalc 42", TabCodAjBaseCalcToStr(TTabCodAjBaseCalcContrib::tcaOutrVlrsSemDecJudicial), "42"},
        {"IndicadorApropAjuste", IndicadorApropAjusteToStr(TIndicadorApropAjuste::iaaRefUnicaCofins), "03"},
        {"IndOrigCred vazio", IndOrigCredToStr(TIndOrigCred::opcVazio), ""},
        {"IndOrigCred importacao", IndOrigCredToStr(TIndOrigCred::opcImportacao), "1"},
        {"IdentBemImob instalacoes", IdentBemImobToStr(TIdentBemImob::iocInstalacoes), "03"},
        {"IdentBemImob outros", IdentBemImobToStr(TIdentBemImob::iocOutros), "99"},
        {"IdentBemImob fora", IdentBemImobToStr(Fora<TIdentBemImob>(6)), ""},
        {"IndUtilBemImob outros", IndUtilBemImobToStr(TIndUtilBemImob::ubiOutros), "9"},
        {"IndUtilBemImob fora", IndUtilBemImobToStr(Fora<TIndUtilBemImob>(4)), ""},
        {"IndNrParc 6 meses", IndNrParcToStr(TIndNrParc::inr6Meses), "5"},
        {"IndNrParc outra", IndNrParcToStr(TIndNrParc::inrOutra), "9"},
        {"IndNrParc fora", IndNrParcToStr(Fora<TIndNrParc>(6)), ""},
        {"CstPis 01", CstPisToStr(TCstPis::stpisValorAliquotaNormal), "01"},
        {"CstPis 49", CstPisToStr(TCstPis::stpisOutrasOperacoesSaida), "49"},
        {"CstPis 67", CstPisToStr(TCstPis::stpisOutrasOperacoes_CredPresumido), "67"},
        {"CstPis 98", CstPisToStr(TCstPis::stpisOutrasOperacoesEntrada), "98"},
        {"CstPis nenhum", CstPisToStr(TCstPis::stpisNenhum), ""},
        {"CstCofins 75", CstCofinsToStr(TCstCofins::stcofinsOperAquiPorST), "75"},
        {"CstCofins nenhum", CstCofinsToStr(TCstCofins::stcofinsNenhum), ""},
        {"CstPisCofins 06", CstPisCofinsToStr(TCstPisCofins::stpiscofinsOperTribuAliqZero), "06"},
        {"CstPisCofins nenhum", CstPisCofinsToStr(TCstPisCofins::stpiscofinsNenhum), ""},
        {"CstIpi 49", CstIpiToStr(TCstIpi::stipiOutrasEntradas), "49"},
        {"CstIpi 99", CstIpiToStr(TCstIpi::stipiOutrasSaidas), "99"},
        {"CstIpi vazio", CstIpiToStr(TCstIpi::stipiVazio), ""},
        {"CstIcms nenhum", CstIcmsToStr(TCstIcms::sticmsNenhum), ""},
        {"CstIcms 1", CstIcmsToStr(Fora<TCstIcms>(1)), "000"},
        {"CstIcms 11", CstIcmsToStr(Fora<TCstIcms>(11)), "090"},
        {"CstIcms 12", CstIcmsToStr(Fora<TCstIcms>(12)), "100"},
        {"CstIcms 23", CstIcmsToStr(Fora<TCstIcms>(23)), "200"},
        {"CstIcms 99", CstIcmsToStr(Fora<TCstIcms>(99)), "890"},
        {"CstIcms 100", CstIcmsToStr(Fora<TCstIcms>(100)), "101"},
        {"CstIcms 109", CstIcmsToStr(TCstIcms::sticmsSimplesNacionalOutros), "900"},
        {"CstIcms 113", CstIcmsToStr(Fora<TCstIcms>(113)), "061"},
        {"CstIcms membro 341", CstIcmsToStr(TCstIcms::csticms341), "341"},
        {"IndTipoOper", IndTipoOperToStr(TIndTipoOper::tpSaidaPrestacao), "1"},
        {"IndFrt terceiros", IndFrtToStr(TIndFrt::tfPorContaTerceiros), "2"},
        {"IndFrt sem frete", IndFrtToStr(TIndFrt::tfSemCobrancaFrete), "9"},
        {"IndFrt nenhum", IndFrtToStr(TIndFrt::tfNenhum), ""},
    };
    // The checks are non-fatal, so one run reports each wrong row, and the name tells which one it
    // was.
    for (const Caso& c : casos)
        EXPECT_EQ(c.obtido, QString::fromLatin1(c.esperado)) << c.nome;
}

// Covers the direction from code to member, where converters differ on unknown text: the item
// type, the document status and the freight fall back to a fixed member, while StrToCodVer raises,
// as ForaDaTabelaLevanta shows.
TEST(ContribConversores, DeTexto) {
    EXPECT_EQ(StrToCodVer("001"), TCodVer::vlVersao100);
    // Two members write "002", and reading settles on vlVersao200. The layout test depends on this
    // for periods of 2016.
    EXPECT_EQ(StrToCodVer("002"), TCodVer::vlVersao200);
    EXPECT_EQ(StrToCodVer("003"), TCodVer::vlVersao201);
    EXPECT_EQ(StrToCodVer("006"), TCodVer::vlVersao320);

    // tiOutras is reached both by its file code "99" and by "11". Text that is no number and
    // numbers without a member both end in tiMercadoriaRevenda.
    EXPECT_EQ(StrToTipoItem("99"), TTipoItem::tiOutras);
    EXPECT_EQ(StrToTipoItem("11"), TTipoItem::tiOutras);
    EXPECT_EQ(StrToTipoItem("07"), TTipoItem::tiMaterialConsumo);
    EXPECT_EQ(StrToTipoItem("xx"), TTipoItem::tiMercadoriaRevenda);
    EXPECT_EQ(StrToTipoItem("12"), TTipoItem::tiMercadoriaRevenda); // a number naming no member

    // An unknown status is read as a regular document, whether the text is a number such as "9" or
    // no number at all.
    EXPECT_EQ(StrToCodSit("02"), TCodSit::sdfCancelado);
    EXPECT_EQ(StrToCodSit("9"), TCodSit::sdfRegular);
    EXPECT_EQ(StrToCodSit("abc"), TCodSit::sdfRegular);

    // Empty and unknown text are kept apart here: empty means tfNenhum, while "x" and "7" fall
    // back to tfPorContaEmitente.
    EXPECT_EQ(StrToIndFrt(""), TIndFrt::tfNenhum);
    EXPECT_EQ(StrToIndFrt("9"), TIndFrt::tfSemCobrancaFrete);
    EXPECT_EQ(StrToIndFrt("1"), TIndFrt::tfPorContaDestinatario);
    EXPECT_EQ(StrToIndFrt("x"), TIndFrt::tfPorContaEmitente);
    EXPECT_EQ(StrToIndFrt("7"), TIndFrt::tfPorContaEmitente);
}

// Pins the whole message and not just the raising, so a change of wording in a converter shows up
// here.
TEST(ContribConversores, ForaDaTabelaLevanta) {
    // The call is held as a function so that it runs inside MensagemDe, which catches the
    // exception. Storing the result, as ParaTexto does, would raise while the table is being
    // built.
    struct Caso {
        const char* nome;
        std::function<void()> chamada;
        const char* mensagem;
    };
    // The version code must match exactly: "2" is not padded to "002", and " 002" is not trimmed.
    // The message repeats the text as it was given, leading blank included.
    const Caso casos[] = {
        {"StrToCodVer 007", [] { StrToCodVer("007"); },
         "Valor informado [007] deve estar entre ['001', '002', '003', '004', '005', '006']"},
        {"StrToCodVer 2", [] { StrToCodVer("2"); },
         "Valor informado [2] deve estar entre ['001', '002', '003', '004', '005', '006']"},
        {"StrToCodVer com branco", [] { StrToCodVer(" 002"); },
         "Valor informado [ 002] deve estar entre ['001', '002', '003', '004', '005', '006']"},
        {"CodVerToStr", [] { CodVerToStr(Fora<TCodVer>(7)); },
         "Valor informado inválido para ser convertido em TCodVer"},
        {"CodSitFToStr", [] { CodSitFToStr(Fora<TCodSitF>(4)); },
         "Valor informado inválido para ser convertido em TCodSitF"},
        {"CodContToStr", [] { CodContToStr(Fora<TCodCont>(14)); },
         "Valor informado inválido para ser convertido em TCodCont"},
        {"IndTipCoopToStr", [] { IndTipCoopToStr(Fora<TIndTipCoop>(7)); },
         "Valor informado inválido para ser convertido em TIndTipCoop"},
        {"TabCodAjBaseCalcToStr", [] { TabCodAjBaseCalcToStr(Fora<TTabCodAjBaseCalcContrib>(5)); },
         "Valor informado inválido para ser convertido em TTabCodAjBaseCalcContrib"},
        {"IndicadorApropAjusteToStr", [] { IndicadorApropAjusteToStr(Fora<TIndicadorApropAjuste>(3)); },
         "Valor informado inválido para ser convertido em TIndicadorApropAjuste"},
    };
    // When nothing is raised MensagemDe returns "<nada>", which matches none of the messages, so a
    // converter that stops raising fails here. The expected text is decoded as UTF-8 because of
    // the accent in "inválido".
    for (const Caso& c : casos)
        EXPECT_EQ(MensagemDe(c.chamada), QString::fromUtf8(c.mensagem)) << c.nome;

    // The CST tables are read with a range check.
    EXPECT_THROW(CstPisToStr(Fora<TCstPis>(34)), platform::EArgumentOutOfRange);
    EXPECT_THROW(CstCofinsToStr(Fora<TCstCofins>(34)), platform::EArgumentOutOfRange);
    EXPECT_THROW(CstPisCofinsToStr(Fora<TCstPisCofins>(8)), platform::EArgumentOutOfRange);
    EXPECT_THROW(CstIpiToStr(Fora<TCstIpi>(15)), platform::EArgumentOutOfRange);
    // 113 is the ordinal of the last CST ICMS value converted above, to "061", so 114 tests the
    // first number after it.
    EXPECT_THROW(CstIcmsToStr(Fora<TCstIcms>(114)), platform::EArgumentOutOfRange);
}

// Pins the numbers behind the members. The casts through Fora count on them, and inserting a
// member in the middle of an enumeration would shift the ones after it.
TEST(ContribConversores, ValoresDosMembros) {
    EXPECT_EQ(Ord(TIndNatRec::inrNaoCumulativa), 0);
    EXPECT_EQ(Ord(TIndNatRec::inrCumulativa), 1);
    // The numbering jumps from 1 to 9, so these values cannot be walked as a continuous range.
    EXPECT_EQ(Ord(TIndNatRec::inrNenhum), 9);
    EXPECT_EQ(Ord(TCstIcms::sticmsTributacaoMonofasicaCombustiveisCobradoAnteriormente), 113);
    // Ties the member to the ordinal that ParaTexto converts to "890".
    EXPECT_EQ(Ord(TCstIcms::csticms890), 99);
    EXPECT_EQ(Ord(TNatBcCred::bccEstoqueAberturaBens), 18);
    EXPECT_EQ(Ord(TIndCodIncidencia::codIndiTabXII), 12);
}

// The layout of a period and its entry in the windows' list: 005 is the
// layout of 2019 only, 006 that of every period from 01/01/2020 on.
TEST(ContribLeiaute, DoPeriodoETexto) {
    // A null text serves as the flag for a period without a layout, so one table holds both kinds
    // of case.
    struct Caso {
        QDate inicio;
        const char* texto; // nullptr: no layout of the list
    };
    // The dates sit on both sides of the changes: 31/12/2018 is still 004 and the next day is 005;
    // 01/12/2019 is 005 and 01/01/2020 is 006. 2031 shows that the last layout has no end, and the
    // invalid date must give no layout.
    const Caso casos[] = {
        {QDate(2015, 12, 1), nullptr},
        {QDate(2016, 1, 1), "002 - A partir de 01/01/2016"},
        {QDate(2017, 6, 1), "003 - A partir de 01/01/2017"},
        {QDate(2018, 12, 31), "004 - A partir de 01/01/2018"},
        {QDate(2019, 1, 1), "005 - A partir de 01/01/2019"},
        {QDate(2019, 12, 1), "005 - A partir de 01/01/2019"},
        {QDate(2020, 1, 1), "006 - A partir de 01/01/2020"},
        {QDate(2022, 12, 1), "006 - A partir de 01/01/2020"},
        {QDate(2023, 1, 1), "006 - A partir de 01/01/2020"},
        {QDate(2026, 11, 1), "006 - A partir de 01/01/2020"},
        {QDate(2031, 3, 1), "006 - A partir de 01/01/2020"},
        {QDate(), nullptr},
    };
    for (const Caso& c : casos) {
        const std::optional<TCodVer> v = LeiauteDoPeriodo(c.inicio);
        // Rows without a layout stop here, since the lines below read the optional's value.
        if (!c.texto) {
            EXPECT_FALSE(v.has_value()) << c.inicio.toString().toStdString();
            continue;
        }
        // Must be fatal: dereferencing an empty optional in the next checks would be undefined
        // behaviour.
        ASSERT_TRUE(v.has_value()) << c.inicio.toString().toStdString();
        // The first three characters are the file code, so "005 - A partir de 01/01/2019" is read
        // back from "005". For 2016 this holds only if the period gives vlVersao200, because "002"
        // never reads back as vlVersao101.
        EXPECT_EQ(TextoLeiaute(*v), QString::fromLatin1(c.texto));
        // the text's code is the one the writer reads back
        EXPECT_EQ(StrToCodVer(TextoLeiaute(*v).left(3)), *v);
    }
    EXPECT_EQ(TextoLeiaute(PrimeiroLeiaute), QStringLiteral("002 - A partir de 01/01/2016"));
    EXPECT_EQ(TextoLeiaute(UltimoLeiaute), QStringLiteral("006 - A partir de 01/01/2020"));
    // vlVersao101 shares the code "002" but has no start date of its own, which is reported as an
    // invalid date.
    EXPECT_FALSE(InicioLeiaute(TCodVer::vlVersao101).isValid());
}
