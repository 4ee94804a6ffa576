/*
 * Checks the text codes of the NF-e enumerations in both directions, from code to member and back,
 * against values written out by hand. Each row of a static list pairs the expected codes with two
 * lambdas that hide the enumeration behind an int, so the same loops can walk tables of different
 * types. The reading test walks that list and then a second list of hand-picked cases, which find
 * their row by name. The writing test walks the same rows and adds direct calls. A last test runs
 * the generic lookup on a small local table where codes and members repeat.
 */
#include "nfe/nfe_conversao.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <vector>

using namespace nfe;

namespace {

// One code table seen from the test: the code that each member writes, by
// ordinal, and the member that a miss reads.
struct Tabela {
    // Shown in the failure trace and compared by Achar, which returns the first row with an equal
    // name, so names must not repeat.
    const char* nome;
    // The position in the list is the ordinal, so the order must follow the enumeration, and a
    // member added in the middle shifts the codes after it. Codes may repeat: in CSTICMS, "90"
    // stands at 13, 15 and 18.
    QStringList codigos; // code written by the member of each ordinal
    // Need not be 0, since it belongs to the first pair of the lookup table and not to the first
    // member: it is 17 in CSTICMS and 2 in CRT.
    int primeiro;        // ordinal returned by a miss
    // When set, codigos must not hold an empty entry as well, or the walk would expect both its
    // position and 255 for the same text.
    bool tem255;         // the empty code pairs with the byte 255
    // Returns the ordinal and reports through the reference whether the code was found. A miss
    // still returns the ordinal of a real member, so the flag is what tells the two apart.
    std::function<int(const QString&, bool&)> ler;
    // Takes a plain int so that the tests can also pass values that no member has, such as the
    // size of the list.
    std::function<QString(int)> escrever;
};

// Expands to two lambdas with a comma between them, which fill ler and escrever, the last two
// members of a row. The conversions take the flag first, so the arguments are swapped here.
#define CONV(StrTo, ToStr, Tipo)                                                                                       \
    [](const QString& s, bool& ok) { return static_cast<int>(StrTo(ok, s)); },                                         \
        [](int i) { return ToStr(static_cast<Tipo>(i)); }

// Builds two-digit codes from inclusive ranges given as a flat list of bounds: {1, 27, 99, 99}
// gives "01" to "27" and then "99", 28 codes in all. A single code is a range with equal bounds.
QStringList Sequencia(const QString& prefixo, std::initializer_list<int> de_ate_pares) {
    QStringList r;
    // A null prefix adds nothing, so the first code gets ordinal 0. An empty text that is not null
    // would add an entry and move the codes up by one.
    if (!prefixo.isNull())
        r << prefixo;
    // Two bounds are taken on each turn, so the list must have an even length; with an odd one the
    // second read would go past its end.
    auto it = de_ate_pares.begin();
    while (it != de_ate_pares.end()) {
        const int de = *it++;
        const int ate = *it++;
        for (int i = de; i <= ate; ++i)
            r << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    }
    return r;
}

const std::vector<Tabela>& Tabelas() {
    // Built on the first call and kept until the program ends, so a reference to one of its rows,
    // such as the one Achar returns, stays valid.
    static const std::vector<Tabela> t = {
        {"CSTICMS",
         {"00", "10", "20", "30", "40", "41", "45", "50", "51", "60", "70", "80", "81",
          "90", "10", "90", "41", "",   "90", "SN", "60", "02", "15", "53", "61"},
         17,
         false,
         CONV(StrToCSTICMS, CSTICMSToStr, TpcnCSTIcms)},
        {"CSOSNIcms",
         {"", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900"},
         0,
         false,
         CONV(StrToCSOSNIcms, CSOSNIcmsToStr, TpcnCSOSNIcms)},
        {"Orig",
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ""},
         0,
         false,
         CONV(StrToOrig, OrigToStr, TpcnOrigemMercadoria)},
        {"modBC", {"0", "1", "2", "3", ""}, 0, false, CONV(StrTomodBC, modBCToStr, TpcnDeterminacaoBaseIcms)},
        {"modBCST",
         {"0", "1", "2", "3", "4", "5", "6"},
         0,
         true,
         CONV(StrTomodBCST, modBCSTToStr, TpcnDeterminacaoBaseIcmsST)},
        {"motDesICMS",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "16", "90"},
         0,
         true,
         CONV(StrTomotDesICMS, motDesICMSToStr, TpcnMotivoDesoneracaoICMS)},
        {"motRedAdRem", {"1", "9"}, 0, false, CONV(StrTomotRedAdRem, motRedAdRemToStr, TmotRedAdRem)},
        {"CSTIPI",
         {"00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54", "55"},
         0,
         false,
         CONV(StrToCSTIPI, CSTIPIToStr, TpcnCstIpi)},
        {"CSTPIS", Sequencia(QString(), {1, 9, 49, 56, 60, 67, 70, 75, 98, 99}), 0, false,
         CONV(StrToCSTPIS, CSTPISToStr, TpcnCstPis)},
        {"CSTCOFINS", Sequencia(QString(), {1, 9, 49, 56, 60, 67, 70, 75, 98, 99}), 0, false,
         CONV(StrToCSTCOFINS, CSTCOFINSToStr, TpcnCstCofins)},
        {"indSomaPISST", {"", "0", "1"}, 0, false, CONV(StrToindSomaPISST, indSomaPISSTToStr, TIndSomaPISST)},
        {"indSomaCOFINSST",
         {"", "0", "1"},
         0,
         false,
         CONV(StrToindSomaCOFINSST, indSomaCOFINSSTToStr, TIndSomaCOFINSST)},
        {"CRT", {"1", "2", "3"}, 2, false, CONV(StrToCRT, CRTToStr, TpcnCRT)},
        {"ISSQNcSitTrib",
         {"", "N", "R", "S", "I"},
         0,
         false,
         CONV(StrToISSQNcSitTrib, ISSQNcSitTribToStr, TpcnISSQNcSitTrib)},
        {"indISS", {"1", "2", "3", "4", "5", "6", "7"}, 0, false, CONV(StrToindISS, indISSToStr, TpcnindISS)},
        {"indIncentivo", {"1", "2"}, 0, false, CONV(StrToindIncentivo, indIncentivoToStr, TpcnindIncentivo)},
        {"RegTribISSQN",
         {"1", "2", "3", "4", "5", "6", "0"},
         6,
         false,
         CONV(StrToRegTribISSQN, RegTribISSQNToStr, TpcnRegTribISSQN)},
        {"Indpag", {"0", "1", "2", ""}, 0, false, CONV(StrToIndpag, IndpagToStr, TpcnIndicadorPagamento)},
        {"TpImp", {"0", "1", "2", "3", "4", "5"}, 0, false, CONV(StrToTpImp, TpImpToStr, TpcnTipoImpressao)},
        {"TpEmis",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
         0,
         false,
         CONV(StrToTpEmis, TpEmisToStr, TpcnTipoEmissao)},
        {"TpAmb", {"1", "2"}, 0, false, CONV(StrToTpAmb, TpAmbToStr, TpcnTipoAmbiente)},
        {"procEmi", {"0", "1", "2", "3"}, 0, false, CONV(StrToprocEmi, procEmiToStr, TpcnProcessoEmissao)},
        {"TpNF", {"0", "1"}, 0, false, CONV(StrToTpNF, tpNFToStr, TpcnTipoNFe)},
        {"FinNFe", {"1", "2", "3", "4"}, 0, false, CONV(StrToFinNFe, FinNFeToStr, TpcnFinalidadeNFe)},
        {"DestinoOperacao",
         {"1", "2", "3"},
         0,
         false,
         CONV(StrToDestinoOperacao, DestinoOperacaoToStr, TpcnDestinoOperacao)},
        {"ConsumidorFinal",
         {"0", "1"},
         0,
         false,
         CONV(StrToConsumidorFinal, ConsumidorFinalToStr, TpcnConsumidorFinal)},
        {"PresencaComprador",
         {"0", "1", "2", "3", "4", "5", "9"},
         0,
         false,
         CONV(StrToPresencaComprador, PresencaCompradorToStr, TpcnPresencaComprador)},
        {"IndIntermed", {"", "0", "1"}, 0, false, CONV(StrToIndIntermed, IndIntermedToStr, TindIntermed)},
        {"ECFModRef", {"", "2B", "2C", "2D"}, 0, false, CONV(StrToECFModRef, ECFModRefToStr, TpcnECFModRef)},
        {"indIEDest", {"1", "2", "9"}, 0, false, CONV(StrToindIEDest, indIEDestToStr, TpcnindIEDest)},
        {"indTot", {"1", "0"}, 1, false, CONV(StrToindTot, indTotToStr, TpcnIndicadorTotal)},
        {"IndEscala", {"S", "N", ""}, 0, false, CONV(StrToIndEscala, IndEscalaToStr, TpcnIndEscala)},
        {"tpOP", {"1", "2", "3", "0"}, 0, false, CONV(StrTotpOP, tpOPToStr, TpcnTipoOperacao)},
        {"condVeic", {"1", "2", "3"}, 0, false, CONV(StrTocondVeic, condVeicToStr, TpcnCondicaoVeiculo)},
        {"tpArma", {"0", "1"}, 0, false, CONV(StrTotpArma, tpArmaToStr, TpcnTipoArma)},
        {"indImport", {"0", "1"}, 0, false, CONV(StrToindImport, indImportToStr, TindImport)},
        {"TipoViaTransp",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"},
         0,
         false,
         CONV(StrToTipoViaTransp, TipoViaTranspToStr, TpcnTipoViaTransp)},
        {"TipoIntermedio",
         {"1", "2", "3"},
         0,
         false,
         CONV(StrToTipoIntermedio, TipoIntermedioToStr, TpcnTipoIntermedio)},
        {"modFrete", {"0", "1", "2", "3", "4", "9"}, 0, false, CONV(StrTomodFrete, modFreteToStr, TpcnModalidadeFrete)},
        {"FormaPagamento",
         {"01", "02", "03", "04", "05", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "90", "98", "99"},
         0,
         false,
         CONV(StrToFormaPagamento, FormaPagamentoToStr, TpcnFormaPagamento)},
        {"BandeiraCartao", Sequencia(QString(), {1, 27, 99, 99}), 0, true,
         CONV(StrToBandeiraCartao, BandeiraCartaoToStr, TpcnBandeiraCartao)},
        {"tpIntegra", {"", "1", "2"}, 0, false, CONV(StrTotpIntegra, tpIntegraToStr, TtpIntegra)},
        {"indProc", {"0", "1", "2", "3", "9"}, 0, false, CONV(StrToindProc, indProcToStr, TpcnIndicadorProcesso)},
        {"tpAto", {"", "08", "10", "12"}, 0, false, CONV(StrTotpAto, tpAtoToStr, TtpAto)},
    };
    return t;
}

// Cases that the generic walk over the tables does not reach.
struct CasoLeitura {
    // Must equal the nome of a row in Tabelas.
    const char* tabela;
    QString codigo;
    // Taken from a named enumerator except where it is 255, which ties the name to the ordinal
    // that the walk over the rows knows as a bare position.
    int esperado;
    // Needed beside esperado because a hit and a miss can give the same member: in CRT, "" and "4"
    // both read as crtRegimeNormal, the first with true and the second with false.
    bool ok;
};

const Tabela& Achar(const char* nome) {
    for (const auto& t : Tabelas())
        if (qstrcmp(t.nome, nome) == 0)
            return t;
    // Throws instead of returning some fallback row, so a misspelt table name in a case fails the
    // test with that name as the message.
    throw std::runtime_error(nome);
}

} // namespace

// Reads each code as written, in lower case and with a leading blank: the first two must hit the
// same member and the third must miss. Then come "zz", which is in no table, and the empty text
// for the rows where it means 255.
TEST(Conversao, CodigoParaMembro) {
    for (const auto& t : Tabelas()) {
        SCOPED_TRACE(t.nome);
        for (int i = 0; i < t.codigos.size(); ++i) {
            // In CSTICMS, ordinals 13, 15 and 18 all expect 13 for "90", so reading a written code
            // does not always give back the member that wrote it.
            const QString& codigo = t.codigos[i];
            // Members that share a written code read back as the first of them.
            const int esperado = static_cast<int>(t.codigos.indexOf(codigo));
            // The flag holds the opposite of the expected result before a call, here and below, so
            // a conversion that leaves it untouched is caught.
            bool ok = false;
            EXPECT_EQ(t.ler(codigo, ok), esperado) << codigo.toStdString();
            EXPECT_TRUE(ok);
            ok = false;
            EXPECT_EQ(t.ler(codigo.toLower(), ok), esperado) << "case " << codigo.toStdString();
            EXPECT_TRUE(ok);
            // No trimming: a code with a blank is a miss.
            EXPECT_EQ(t.ler(QLatin1Char(' ') + codigo, ok), t.primeiro) << "blank " << codigo.toStdString();
            // For an empty code the text tried here is a single blank, which must miss as well.
            EXPECT_FALSE(ok);
        }
        bool ok = true;
        EXPECT_EQ(t.ler(QStringLiteral("zz"), ok), t.primeiro);
        EXPECT_FALSE(ok);
        // The loop above never tried the empty text on these rows, as they have no empty entry.
        if (t.tem255) {
            ok = false;
            EXPECT_EQ(t.ler(QString(), ok), 255);
            EXPECT_TRUE(ok);
        }
    }

    // Pins what the rows cannot show: codes that are read but never written, such as "10PART",
    // which reads as cstPart10 although that member writes "10", and the empty text, which is a
    // hit in Orig but a miss in modFrete.
    const CasoLeitura casos[] = {
        {"CSTICMS", "10", static_cast<int>(TpcnCSTIcms::cst10), true},
        {"CSTICMS", "10PART", static_cast<int>(TpcnCSTIcms::cstPart10), true},
        {"CSTICMS", "90part", static_cast<int>(TpcnCSTIcms::cstPart90), true},
        {"CSTICMS", "41Rep", static_cast<int>(TpcnCSTIcms::cstRep41), true},
        {"CSTICMS", "60rep", static_cast<int>(TpcnCSTIcms::cstRep60), true},
        {"CSTICMS", "91", static_cast<int>(TpcnCSTIcms::cstICMSOutraUF), true},
        {"CSTICMS", "sn", static_cast<int>(TpcnCSTIcms::cstICMSSN), true},
        // beyond ASCII, letters compare as Unicode folds them: the long s is an s
        {"CSTICMS", QStringLiteral(u"\u017Fn"), static_cast<int>(TpcnCSTIcms::cstICMSSN), true},
        {"CSTICMS", QStringLiteral(u"s\u00D1"), static_cast<int>(TpcnCSTIcms::cstVazio), false},
        {"CSTICMS", "", static_cast<int>(TpcnCSTIcms::cstVazio), true},
        {"CSTICMS", "99", static_cast<int>(TpcnCSTIcms::cstVazio), false},
        {"CRT", "", static_cast<int>(TpcnCRT::crtRegimeNormal), true},
        {"CRT", "4", static_cast<int>(TpcnCRT::crtRegimeNormal), false},
        {"CSTIPI", "", static_cast<int>(TpcnCstIpi::ipi00), false},
        {"CSTPIS", "", static_cast<int>(TpcnCstPis::pis01), false},
        {"CSTCOFINS", "", static_cast<int>(TpcnCstCofins::cof01), false},
        {"Orig", "", static_cast<int>(TpcnOrigemMercadoria::oeVazio), true},
        {"Orig", "X", static_cast<int>(TpcnOrigemMercadoria::oeNacional), false},
        {"modBCST", "7", static_cast<int>(TpcnDeterminacaoBaseIcmsST::dbisPrecoTabelado), false},
        {"CSOSNIcms", "0", static_cast<int>(TpcnCSOSNIcms::csosnVazio), false},
        {"RegTribISSQN", "9", static_cast<int>(TpcnRegTribISSQN::RTISSNenhum), false},
        {"modFrete", "5", static_cast<int>(TpcnModalidadeFrete::mfContaEmitente), false},
        {"modFrete", "", static_cast<int>(TpcnModalidadeFrete::mfContaEmitente), false},
        {"TpNF", "", static_cast<int>(TpcnTipoNFe::tnEntrada), false},
        {"FinNFe", "", static_cast<int>(TpcnFinalidadeNFe::fnNormal), false},
        {"indTot", "1", static_cast<int>(TpcnIndicadorTotal::itSomaTotalNFe), true},
        {"indTot", "", static_cast<int>(TpcnIndicadorTotal::itNaoSomaTotalNFe), false},
        {"IndEscala", "s", static_cast<int>(TpcnIndEscala::ieRelevante), true},
        {"IndEscala", "", static_cast<int>(TpcnIndEscala::ieNenhum), true},
        {"tpOP", "0", static_cast<int>(TpcnTipoOperacao::toOutros), true},
        {"tpOP", "", static_cast<int>(TpcnTipoOperacao::toVendaConcessionaria), false},
        {"ECFModRef", "2b", static_cast<int>(TpcnECFModRef::ECFModRef2B), true},
        {"ISSQNcSitTrib", "n", static_cast<int>(TpcnISSQNcSitTrib::ISSQNcSitTribNORMAL), true},
        {"motDesICMS", "", 255, true},
        {"BandeiraCartao", "", 255, true},
        {"BandeiraCartao", "1", static_cast<int>(TpcnBandeiraCartao::bcVisa), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tabela) + " <" + c.codigo.toStdString() + ">");
        // Derived from the case because hits and misses share this loop, and each needs the
        // opposite value to start from.
        bool ok = !c.ok;
        EXPECT_EQ(Achar(c.tabela).ler(c.codigo, ok), c.esperado);
        EXPECT_EQ(ok, c.ok);
    }
}

// Writing has no flag for failure, so an unknown value and a member whose code is empty look the
// same to the caller.
TEST(Conversao, MembroParaCodigo) {
    for (const auto& t : Tabelas()) {
        SCOPED_TRACE(t.nome);
        // Goes by ordinal and not by code, so members that share a code are compared one by one:
        // ordinals 1 and 14 of CSTICMS must both write "10".
        for (int i = 0; i < t.codigos.size(); ++i)
            EXPECT_EQ(t.escrever(i), t.codigos[i]) << "ordinal " << i;
        // A value that no pair holds gives the empty text; 255 also where it is a pair.
        EXPECT_EQ(t.escrever(static_cast<int>(t.codigos.size())), QString());
        EXPECT_EQ(t.escrever(255), QString());
    }
    // The group markers write their plain situation.
    EXPECT_EQ(CSTICMSToStr(TpcnCSTIcms::cstPart10), QStringLiteral("10"));
    // This member and cstICMSOutraUF both write "90", so on reading they need texts of their own:
    // "90part" and "91" in the cases above.
    EXPECT_EQ(CSTICMSToStr(TpcnCSTIcms::cstPart90), QStringLiteral("90"));
    EXPECT_EQ(CSTICMSToStr(TpcnCSTIcms::cstICMSOutraUF), QStringLiteral("90"));
    EXPECT_EQ(CSTICMSToStr(TpcnCSTIcms::cstRep41), QStringLiteral("41"));
    EXPECT_EQ(CSTICMSToStr(TpcnCSTIcms::cstRep60), QStringLiteral("60"));
    EXPECT_EQ(CSTICMSToStr(TpcnCSTIcms::cstICMSSN), QStringLiteral("SN"));
    EXPECT_EQ(CSTICMSToStr(TpcnCSTIcms::cstVazio), QString());
    // The regime's last pair wins over its empty first pair.
    EXPECT_EQ(CRTToStr(TpcnCRT::crtRegimeNormal), QStringLiteral("3"));
    EXPECT_EQ(CRTToStr(TpcnCRT::crtSimplesNacional), QStringLiteral("1"));
    // The model and the version have no row in Tabelas, so they are checked member by member, and
    // in the writing direction alone.
    EXPECT_EQ(ModeloDFToStr(TpcnModeloDF::moNFe), QStringLiteral("55"));
    EXPECT_EQ(ModeloDFToStr(TpcnModeloDF::moNFCe), QStringLiteral("65"));
    EXPECT_DOUBLE_EQ(VersaoDFToDbl(TpcnVersaoDF::ve200), 2.0);
    EXPECT_DOUBLE_EQ(VersaoDFToDbl(TpcnVersaoDF::ve300), 3.0);
    EXPECT_DOUBLE_EQ(VersaoDFToDbl(TpcnVersaoDF::ve310), 3.1);
    EXPECT_DOUBLE_EQ(VersaoDFToDbl(TpcnVersaoDF::ve400), 4.0);
    // The cast makes a version that is none of the four above. It must give 0.0, which none of
    // them gives.
    EXPECT_DOUBLE_EQ(VersaoDFToDbl(static_cast<TpcnVersaoDF>(9)), 0.0);
}

// The rule itself, on a table with a repeated code and a repeated member.
TEST(Conversao, RegraGenerica) {
    enum class E : std::uint8_t { a, b, c };
    // "x" and "X" are the same code when read, and E::a stands in the second and the fourth pair,
    // so both directions meet a case with two candidates. The members are out of declaration
    // order, so a result taken from the position would fail.
    static constexpr TCodigoMembro<E> tabela[] = {{"x", E::b}, {"y", E::a}, {"X", E::c}, {"z", E::a}};
    bool ok = false;
    // The first and third pairs match. A search that stopped at the first would give E::b, which
    // is also the result of a miss.
    EXPECT_EQ(StrToEnumerado<E>(ok, QStringLiteral("x"), tabela), E::c); // last match wins
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToEnumerado<E>(ok, QStringLiteral("w"), tabela), E::b); // miss: first pair
    EXPECT_FALSE(ok);
    // The later pair wins in this direction too: E::a is paired with "y" and then "z". The order
    // of the pairs in a table therefore decides which code is written.
    EXPECT_EQ(EnumeradoToStr<E>(E::a, tabela), QStringLiteral("z"));
    EXPECT_EQ(EnumeradoToStr<E>(E::b, tabela), QStringLiteral("x"));
}
