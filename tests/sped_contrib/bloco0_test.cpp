// Block 0: the writers' rules and gates, the builders' parent rule and the
// validation findings.

#include "contrib_support_test.h"

#include <functional>

using namespace contrib;
using contribtest::Arquivo;
using contribtest::EsperaCampos;
using platform::EncodeDate;

namespace {

// The lines block 0 writes for 0001 and its tree.
QStringList Escreve0001(TSPEDPisCofins& ASped) {
    // Tests call this after building the children, so Registro0001New has to hand back the 0001
    // that already holds them. The lines returned are all those the block has so far, including a
    // 0000 written earlier.
    ASped.Bloco_0()->Registro0001New()->IND_MOV = TIndMov::imComDados;
    ASped.Bloco_0()->WriteRegistro0001();
    return ASped.Bloco_0()->Conteudo();
}

// Returns the first line of the register, or an empty string when none was written, which the
// tests use to check for absence. The bars on both sides tie the match to the whole register code
// at the start of the line.
QString LinhaDe(const QStringList& ALinhas, const QString& AReg) {
    for (const QString& l : ALinhas)
        if (l.startsWith(QLatin1Char('|') + AReg + QLatin1Char('|')))
            return l;
    return QString();
}

} // namespace

// Two fields of 0110 depend on more than their own value. IND_APRO_CRED is emptied for the
// cumulative regime from version 101 on, and IND_REG_CUM exists from version 201 on and is filled
// only for a cumulative regime outside the financial activity.
TEST(ContribBloco0, Registro0110PorVersaoERegime) {
    struct Caso {
        const char* nome;
        TCodVer versao;
        TCodIncTrib inc;
        TIndAproCred apro;
        TIndRegCum regime;
        TIndAtiv ativ;
        QStringList campos;
    };
    const auto cumulativo = TCodIncTrib::codEscrOpIncCumulativo;
    const auto naoCumulativo = TCodIncTrib::codEscrOpIncNaoCumulativo;
    const auto rateio = TIndAproCred::indMetodoDeRateioProporcional;
    const auto detalhada = TIndRegCum::codRegimeCompetEscritDetalhada;
    const auto comercio = TIndAtiv::indAtivComercio;
    // Neighbouring cases differ in little, so a failure points at one rule. For example, 100 and
    // 101 differ in the version alone and turn "2" into ""; 200 and 201 differ the same way and
    // add the fifth field, "9". The value 3 lies outside the regime's members and must come out
    // empty.
    const Caso casos[] = {
        {"100 cumulativo: nada esvaziado",
         TCodVer::vlVersao100,
         cumulativo,
         rateio,
         detalhada,
         comercio,
         {"0110", "2", "2", "1"}},
        {"101 cumulativo", TCodVer::vlVersao101, cumulativo, rateio, detalhada, comercio, {"0110", "2", "", "1"}},
        {"200 cumulativo", TCodVer::vlVersao200, cumulativo, rateio, detalhada, comercio, {"0110", "2", "", "1"}},
        {"200 nao cumulativo",
         TCodVer::vlVersao200,
         naoCumulativo,
         rateio,
         detalhada,
         comercio,
         {"0110", "1", "2", "1"}},
        {"201 cumulativo", TCodVer::vlVersao201, cumulativo, rateio, detalhada, comercio, {"0110", "2", "", "1", "9"}},
        {"201 nao cumulativo",
         TCodVer::vlVersao201,
         naoCumulativo,
         rateio,
         detalhada,
         comercio,
         {"0110", "1", "2", "1", ""}},
        {"ambos",
         TCodVer::vlVersao320,
         TCodIncTrib::codEscrOpIncAmbos,
         rateio,
         TIndRegCum::codRegimeCaixa,
         comercio,
         {"0110", "3", "2", "1", ""}},
        {"320 cumulativo caixa",
         TCodVer::vlVersao320,
         cumulativo,
         rateio,
         TIndRegCum::codRegimeCaixa,
         comercio,
         {"0110", "2", "", "1", "1"}},
        {"320 cumulativo financeira",
         TCodVer::vlVersao320,
         cumulativo,
         rateio,
         detalhada,
         TIndAtiv::indAtivoFincanceira,
         {"0110", "2", "", "1", ""}},
        {"regime fora dos membros",
         TCodVer::vlVersao320,
         cumulativo,
         rateio,
         static_cast<TIndRegCum>(3),
         comercio,
         {"0110", "2", "", "1", ""}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new file for each case, because registers and counters pile up in the block.
        Arquivo a(2024, 3, c.versao);
        // The activity is set on 0000, which this test never writes: the writer of 0110 looks it
        // up in the register itself, so it must be set before writing.
        a.sped.Bloco_0()->Registro0000New()->IND_ATIV = c.ativ;
        TRegistro0110* r = a.sped.Bloco_0()->Registro0110New();
        r->COD_INC_TRIB = c.inc;
        r->IND_APRO_CRED = c.apro;
        r->IND_REG_CUM = c.regime;
        const QStringList linhas = Escreve0001(a.sped);
        EsperaCampos(LinhaDe(linhas, "0110"), c.campos);
        // 0111 follows only for a non-cumulative or mixed regime with proportional apportionment.
        EXPECT_EQ(LinhaDe(linhas, "0111").isEmpty(), c.inc == cumulativo);
        EXPECT_EQ(a.sped.Bloco_0()->Registro0110Count, 1);
    }
}

// The file's starting month decides: in February 2014 the built registers are dropped from both
// lines and counter, and from March on they are written.
TEST(ContribBloco0, Registro0035DesdeMarco2014) {
    for (const auto& [mes, escreve] : {std::pair{2, false}, std::pair{3, true}}) {
        SCOPED_TRACE(mes);
        Arquivo a(2014, mes);
        // Comes out padded with zeros to fourteen digits, "00000000000123".
        a.sped.Bloco_0()->Registro0035New()->COD_SCP = QStringLiteral("123");
        // A second, empty register, so that the expected count of 2 shows it is written too and
        // counted.
        a.sped.Bloco_0()->Registro0035New();
        const QStringList linhas = Escreve0001(a.sped);
        EXPECT_EQ(a.sped.Bloco_0()->Registro0035Count, escreve ? 2 : 0);
        EXPECT_EQ(LinhaDe(linhas, "0035"), escreve ? "|0035|00000000000123|||" : "");
    }
}

// The municipality is set in all cases and must vanish unless the country is Brazil, recognised as
// "01058" or "1058". "105" guards against a match on part of the code, and an empty country
// doesn't count as Brazil. The country itself is written as given, so "1058" gets no leading zero.
TEST(ContribBloco0, MunicipioDo0150SoNoBrasil) {
    struct Caso {
        const char* pais;
        const char* municipio;
    };
    for (const Caso& c :
         {Caso{"01058", "1721000"}, Caso{"1058", "1721000"}, Caso{"105", ""}, Caso{"00639", ""}, Caso{"", ""}}) {
        SCOPED_TRACE(c.pais);
        Arquivo a;
        // A 0150 hangs from the last 0140, so one has to exist before Registro0150New is called.
        a.sped.Bloco_0()->Registro0140New();
        TRegistro0150* r = a.sped.Bloco_0()->Registro0150New();
        r->NOME = QStringLiteral("P");
        r->COD_PAIS = QString::fromLatin1(c.pais);
        r->COD_MUN = 1721000;
        EsperaCampos(LinhaDe(Escreve0001(a.sped), "0150"),
                     {"0150", "", "P", c.pais, "", "", "", c.municipio, "", "", "", "", ""});
    }
}

TEST(ContribBloco0, MarcasDe0000e0100) {
    Arquivo a;
    // Hands back the register that Arquivo already filled, which is where the expected name, CNPJ,
    // state and municipality come from; the test changes just the two fields below.
    TRegistro0000* r0000 = a.sped.Bloco_0()->Registro0000New();
    r0000->NUM_REC_ANTERIOR = QStringLiteral("999"); // original: not written
    r0000->SUFRAMA = QStringLiteral("   ");          // blanks only: not empty, so nine zeros
    a.sped.Bloco_0()->WriteRegistro0000();
    EsperaCampos(a.sped.Bloco_0()->Conteudo().at(0),
                 {"0000", "006", "0", "", "", "01032024", "31032024", "LOJA MODELO LTDA", "11222333000181", "TO",
                  "1702109", "000000000", "00", "2"});

    struct Caso {
        const char* fone;
        const char* fax;
        const char* cep;
        const char* foneEsperado;
        const char* faxEsperado;
        const char* cepEsperado;
    };
    // Short numbers are padded on the left and long ones treated by field. An empty phone becomes
    // ten zeros while an empty fax stays empty. "3412123" becomes "0003412123", eleven digits stay
    // eleven, and a nine-digit CEP, "778040001", keeps its first eight.
    for (const Caso& c : {Caso{"", "", "", "0000000000", "", "00000000"},
                          Caso{"34121234", "3412123", "77804000", "0034121234", "0003412123", "77804000"},
                          Caso{"63991234567", "63991234567", "778040001", "63991234567", "63991234567", "77804000"}}) {
        SCOPED_TRACE(c.fone);
        Arquivo b;
        TRegistro0100* r = b.sped.Bloco_0()->Registro0100New();
        r->NOME = QStringLiteral("C");
        r->FONE = QString::fromLatin1(c.fone);
        r->FAX = QString::fromLatin1(c.fax);
        r->CEP = QString::fromLatin1(c.cep);
        r->COD_MUN = 1702109;
        EsperaCampos(LinhaDe(Escreve0001(b.sped), "0100"), {"0100", "C", "", "", "", c.cepEsperado, "", "", "", "",
                                                            c.foneEsperado, c.faxEsperado, "", "1702109"});
    }
}

// A register can be built and still not be written when a field it depends on is missing. The tree
// keeps it, but neither the lines nor the counters do.
TEST(ContribBloco0, CondicoesDos0145e0206e0208) {
    Arquivo a;
    TBloco_0* b = a.sped.Bloco_0();
    b->Registro0140New();
    // The amount is filled on purpose: a value elsewhere in the register doesn't make up for the
    // missing regime code.
    b->Registro0145New()->VL_REC_TOT = 10; // no COD_INC_TRIB: not written
    // Parent of the 0206 and the 0208 below; without it their builders would fail.
    b->Registro0200New();
    b->Registro0206New()->COD_COMB = QStringLiteral("  "); // blank after trimming: not written
    // With just the table set, the register is written, and its unset code fields stay empty:
    // "|0208|12|||".
    b->Registro0208New()->COD_TAB = TIndCodIncidencia::codIndiTabXII;
    const QStringList linhas = Escreve0001(a.sped);
    EXPECT_TRUE(LinhaDe(linhas, "0145").isEmpty());
    EXPECT_TRUE(LinhaDe(linhas, "0206").isEmpty());
    EXPECT_EQ(LinhaDe(linhas, "0208"), "|0208|12|||");
    // The counters follow the lines written, not the registers built, so the dropped ones stay at
    // zero.
    EXPECT_EQ(b->Registro0145Count, 0);
    EXPECT_EQ(b->Registro0206Count, 0);
    EXPECT_EQ(b->Registro0208Count, 1);
    EXPECT_TRUE(LinhaDe(linhas, "0900").isEmpty()); // never made
}

// Children of different parents must add up in one counter: two participants under each of two
// establishments give 4.
TEST(ContribBloco0, DoisEstabelecimentosSomamSeusFilhos) {
    Arquivo a;
    TBloco_0* b = a.sped.Bloco_0();
    for (const char* est : {"E1", "E2"}) {
        // From here on Registro0150New attaches to this establishment, since the builders take the
        // last 0140. Building both establishments first would put all four participants under E2.
        b->Registro0140New()->COD_EST = QString::fromLatin1(est);
        for (const char* part : {"P1", "P2"})
            b->Registro0150New()->COD_PART = QString::fromLatin1(est) + QString::fromLatin1(part);
    }
    const QStringList linhas = Escreve0001(a.sped);
    EXPECT_EQ(b->Registro0140Count, 2);
    EXPECT_EQ(b->Registro0150Count, 4);
    // Each participant under the establishment added before it.
    EXPECT_EQ(linhas.indexOf("|0150|E2P1||||||||||||"), linhas.indexOf("|0140|E2|||||0000000|||") + 1);
    TEntradasBloco9 entradas;
    b->EntradasBloco9(entradas);
    QStringList lista;
    for (const TEntradaBloco9& e : entradas)
        lista << QStringLiteral("%1=%2").arg(e.REG_BLC).arg(e.QTD_REG_BLC);
    // The test never built a 0110, yet it counts 1: writing 0001 with data brings that register
    // along.
    EXPECT_EQ(lista, QStringList({"0110=1", "0140=2", "0150=4"}));
}

// A builder called without its parent fails in one of two ways: an ESPEDException naming the
// missing register, or the index error of the parent's list. Either way nothing may be left behind
// in the tree.
TEST(ContribBloco0, ConstrutoresSemPaiNaoMudamAArvore) {
    struct Caso {
        const char* nome;
        std::function<void(TBloco_0&)> prepara;
        std::function<void(TBloco_0&)> constroi;
        const char* mensagem; // empty: the list's index error
    };
    const auto nada = [](TBloco_0&) {};
    const auto so0140 = [](TBloco_0& b) { b.Registro0140New(); };
    // The two 0205 cases show the order of the checks. With a 0140 but no 0200 the message names
    // the 0200; without a 0140 the lookup of the establishment fails first, so the list's error
    // comes out instead of a message.
    const Caso casos[] = {
        {"0150", nada, [](TBloco_0& b) { b.Registro0150New(); },
         "O registro 0150 deve ser filho do registro 0140, e não existe nenhum 0140 pai!"},
        {"0190", nada, [](TBloco_0& b) { b.Registro0190New(); },
         "O registro 0190 deve ser filho do registro 0140, e não existe nenhum 0140 pai!"},
        {"0200", nada, [](TBloco_0& b) { b.Registro0200New(); },
         "O registro 0200 deve ser filho do registro 0140, e não existe nenhum 0140 pai!"},
        {"0400", nada, [](TBloco_0& b) { b.Registro0400New(); },
         "O registro 0400 deve ser filho do registro 0140, e não existe nenhum 0140 pai!"},
        {"0450", nada, [](TBloco_0& b) { b.Registro0450New(); },
         "O registro 0450 deve ser filho do registro 0140, e não existe nenhum 0140 pai!"},
        {"0205 sem 0200", so0140, [](TBloco_0& b) { b.Registro0205New(); },
         "O registro 0205 deve ser filho do registro 0200, e não existe nenhum 0200 pai!"},
        {"0205 sem 0140", nada, [](TBloco_0& b) { b.Registro0205New(); }, ""},
        {"0145 sem 0140", nada, [](TBloco_0& b) { b.Registro0145New(); }, ""},
        {"0206 sem 0200", so0140, [](TBloco_0& b) { b.Registro0206New(); }, ""},
        {"0208 sem 0140", nada, [](TBloco_0& b) { b.Registro0208New(); }, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Arquivo a;
        TBloco_0& b = *a.sped.Bloco_0();
        c.prepara(b);
        // Taken after the preparation, so it is 0 or 1 depending on the case, and the failed call
        // must leave it unchanged.
        const int antes = b.Registro0001()->Registro0140.Count();
        // An empty message selects the branch that expects the list's error.
        if (*c.mensagem) {
            try {
                c.constroi(b);
                ADD_FAILURE() << "no exception";
            } catch (const sped::ESPEDException& e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
            }
        } else {
            EXPECT_THROW(c.constroi(b), platform::EArgumentOutOfRange);
        }
        EXPECT_EQ(b.Registro0001()->Registro0140.Count(), antes);
        if (antes > 0) {
            // The one 0140 that was prepared must not have gained a 0200 when building the child
            // of one failed.
            EXPECT_EQ(b.Registro0001()->Registro0140.Items(0)->Registro0200.Count(), 0);
        }
    }
}

// Registers that occur once per parent are handed back, not added: calling the builder again gives
// the same object, so values set earlier survive.
TEST(ContribBloco0, ConstrutoresDeRegistroUnico) {
    Arquivo a;
    TBloco_0* b = a.sped.Bloco_0();
    EXPECT_EQ(b->Registro0110New(), b->Registro0110New());
    // 0111 is a member of 0110 itself, so its builder returns that member's address and needs no
    // earlier call to build the parent.
    EXPECT_EQ(b->Registro0111New(), &b->Registro0001()->Registro0110.Registro0111);
    // 0900 is held by pointer and stays null until its builder is first called, so code that reads
    // it must allow for null.
    EXPECT_EQ(b->Registro0001()->Registro0900, nullptr);
    TRegistro0900* r0900 = b->Registro0900New();
    EXPECT_EQ(b->Registro0900New(), r0900);
    b->Registro0140New();
    TRegistro0145* primeiro = b->Registro0145New();
    b->Registro0140New();
    EXPECT_NE(b->Registro0145New(), primeiro); // the last 0140's
    // A repeated call still gives the 0145 inside the second 0140: one per establishment, not one
    // per file.
    EXPECT_EQ(b->Registro0145New(), &b->Registro0001()->Registro0140.Items(1)->Registro0145);
}

// A participant is found by any of three keys, CNPJ, CPF or its own code, and the comparison is
// case-sensitive: "C1" is found and "c1" is not. The other lists are searched by their single
// code.
TEST(ContribBloco0, BuscasDasListas) {
    Arquivo a;
    TBloco_0* b = a.sped.Bloco_0();
    b->Registro0140New();
    TRegistro0150* p = b->Registro0150New();
    p->COD_PART = QStringLiteral("C1");
    p->CNPJ = QStringLiteral("11444777000161");
    p->CPF = QStringLiteral("12345678909");
    b->Registro0190New()->UNID = QStringLiteral("UN");
    b->Registro0200New()->COD_ITEM = QStringLiteral("I1");
    b->Registro0400New()->COD_NAT = QStringLiteral("5102");
    b->Registro0500New()->COD_CTA = QStringLiteral("3.1");
    const TRegistro0140* e = b->Registro0001()->Registro0140.Items(0);
    EXPECT_TRUE(e->Registro0150.LocalizaRegistro("11444777000161"));
    EXPECT_TRUE(e->Registro0150.LocalizaRegistro("12345678909"));
    EXPECT_TRUE(e->Registro0150.LocalizaRegistro("C1"));
    EXPECT_FALSE(e->Registro0150.LocalizaRegistro("c1"));
    EXPECT_TRUE(e->Registro0190.LocalizaRegistro("UN"));
    EXPECT_TRUE(e->Registro0200.LocalizaRegistro("I1"));
    EXPECT_TRUE(e->Registro0400.LocalizaRegistro("5102"));
    EXPECT_FALSE(e->Registro0400.LocalizaRegistro("5101"));
    // The accounts hang directly from 0001, not from an establishment like the lists above.
    EXPECT_TRUE(b->Registro0001()->Registro0500.LocalizaRegistro("3.1"));
}

// Faults go to the OnError handler while writing goes on, so one pass reports them all and still
// produces the lines. The list is compared whole, which fixes both the wording and the order of
// the checks.
TEST(ContribBloco0, AchadosDaValidacaoEmOrdemELinhaEscrita) {
    Arquivo a;
    QStringList achados;
    // The lambda holds a reference to achados, so the list has to outlive the writing below.
    a.sped.SetOnError([&](const QString& m) { achados.append(m); });
    TBloco_0* b = a.sped.Bloco_0();
    TRegistro0000* r0000 = b->Registro0000New();
    r0000->CNPJ = QStringLiteral("11222333000100");
    r0000->UF = QStringLiteral("XX");
    r0000->COD_MUN = 1234567;
    // Has a name and nothing else, so it draws the missing document, the missing CRC and
    // municipality "0".
    b->Registro0100New()->NOME = QStringLiteral("SEM DOCUMENTO");
    // The reverse of the register above: documents and CRC are there but the name is not, which is
    // why its messages read "CONTADOR :" with nothing in between.
    TRegistro0100* contador = b->Registro0100New();
    contador->CPF = QStringLiteral("12345678900");
    contador->CNPJ = QStringLiteral("11444777000100");
    contador->CRC = QStringLiteral("X");
    contador->COD_MUN = 1;
    b->Registro0140New();
    TRegistro0150* p = b->Registro0150New();
    p->COD_PART = QStringLiteral("P1");
    p->NOME = QStringLiteral("PART");
    p->CNPJ = QStringLiteral("11444777000100");
    p->CPF = QStringLiteral("12345678900");
    // Has no name, which is the one fault expected of it; a participant without CNPJ and CPF draws
    // no finding, unlike the accountant.
    b->Registro0150New()->COD_PART = QStringLiteral("P2");
    b->Registro0200New()->COD_GEN = QStringLiteral("A1");
    b->Registro0500New()->COD_NAT_CC = TNaturezaConta::ncgOutras; // "09": valid
    TRegistro0500* conta = b->Registro0500New();
    // Values outside the enumerations have no code to write, so the two messages for this account
    // show an empty value between the quotes.
    conta->COD_NAT_CC = static_cast<TNaturezaConta>(6); // past the members
    conta->IND_CTA = static_cast<TIndCTA>(2);
    b->Registro0001New()->IND_MOV = TIndMov::imComDados;
    // The checks run as the registers are written, so 0000 has to be written before 0001 for its
    // findings to come first.
    b->WriteRegistro0000();
    b->WriteRegistro0001();
    const QStringList esperado = {
        "(0-0000) ENTIDADE: O CNPJ \"11222333000100\" digitado é inválido!",
        "(0-0000) ENTIDADE: A UF \"XX\" digitada é inválido!",
        "(0-0000) ENTIDADE: O código do município \"1234567\" digitado é inválido!",
        "(0-0100) CONTADOR SEM DOCUMENTO: O CNPJ/CPF é obrigatório!",
        "(0-0100) CONTADOR SEM DOCUMENTO: O CRC é obrigatório!",
        "(0-0100) CONTADOR SEM DOCUMENTO: O código do município \"0\" digitado é inválido!",
        "(0-0100) CONTADOR : O CPF \"12345678900\" digitado é inválido!",
        "(0-0100) CONTADOR : O CNPJ \"11444777000100\" digitado é inválido!",
        "(0-0100) CONTADOR : O código do município \"1\" digitado é inválido!",
        "(0-0100) CONTADOR: O nome do contabilista/escritório é obrigatório!",
        "(0-0150) P1-PART, o CNPJ \"11444777000100\" digitado é inválido!",
        "(0-0150) P1-PART, o CPF \"12345678900\" digitado é inválido!",
        "(0-0150) O nome do participante é obrigatório!",
        "(0-0200) O código do gênero \"A1\" digitado é inválido!",
        "(0-0500) O código da natureza da conta/grupo de contas \"\" digitado é inválido!",
        "(0-0500) O indicador \"\" do tipo de conta, deve ser informado  S ou A!",
    };
    EXPECT_EQ(achados, esperado);
    // Every line is written anyway: 0000, 0001, two 0100, 0110, 0140, two 0150, 0200, two 0500.
    EXPECT_EQ(b->Conteudo().size(), 11);
    // Registers with findings are counted like good ones, in step with the lines written.
    EXPECT_EQ(b->Registro0100Count, 2);
    EXPECT_EQ(b->Registro0150Count, 2);
}
