// Block B (ISS of the Federal District): every register's line for a store
// of the Federal District, the state and opener rule, counters, emptying.

#include "blocks_support_test.h"

#include "sped/efd/bloco_b.h"

#include <gtest/gtest.h>

using namespace efd;
using blockstest::EsperaCampos;
using platform::Currency;
using platform::EncodeDate;

namespace {

Currency C(double v) {
    return Currency::fromDouble(v);
}

// The BlocoB constructor gives this layout version to the component of each test in this file.
constexpr auto v017 = TVersaoLeiauteSPEDFiscal::vlVersao116;

// A component with block B already opened. The base class is built first, so sped exists by the
// time its block pointer is taken, and b is good only while this object lives. Tests add registers
// through b and then call Escreve.
struct BlocoB : blockstest::Componente {
    TBloco_B* b;
    explicit BlocoB(const char* AUF = "DF") : Componente(v017, 2023, 5, QString::fromLatin1(AUF)), b(sped.Bloco_B()) {
        // Opened as "with data"; the gate test overwrites this flag before it writes.
        b->RegistroB001New()->IND_MOV = TIndMov::imComDados;
    }
    // Writes the opener, which brings the whole tree with it, and then the closer. The closer
    // comes last because its line carries the number of lines in the block, itself included.
    QStringList Escreve() {
        b->WriteRegistroB001();
        b->WriteRegistroB990();
        return b->Conteudo();
    }
};

// Fills the amounts shared by B025 and B035. The tax base is the full amount and the rate is fixed
// at 5 percent, but iss is taken as given and not worked out, so a new call should pass a figure
// that fits, such as 30 for 600.
void Servico(TServicoDocumentoISS* s, double cont, double iss, const char* cod) {
    s->VL_CONT_P = C(cont);
    s->VL_BC_ISS_P = C(cont);
    s->ALIQ_ISS = C(5);
    s->VL_ISS_P = C(iss);
    s->COD_SERV = QString::fromLatin1(cod);
}

// One register of each kind, B025 twice.
void PreencheArvore(TBloco_B& b) {
    // The builders take no parent argument: a child goes under the parent built before it, so the
    // order of the calls below shapes the tree.
    TRegistroB020* d = b.RegistroB020New();
    d->IND_OPER = TIndOper::tpSaidaPrestacao;
    d->IND_EMIT = TIndEmit::edEmissaoPropria;
    d->COD_PART = QStringLiteral("P1");
    d->COD_MOD = QStringLiteral("01");
    d->COD_SIT = TCodSit::sdRegular;
    d->SER = QStringLiteral("A");
    d->NUM_DOC = QStringLiteral("10");
    d->DT_DOC = EncodeDate(2023, 5, 3);
    d->COD_MUN_SERV = QStringLiteral("5300108");
    d->VL_CONT = C(1000);
    d->VL_BC_ISS = C(1000);
    d->VL_ISS = C(50);
    // The two services add up to their document: 600 + 400 is its 1000 and 30 + 20 is its 50.
    Servico(b.RegistroB025New(), 600, 30, "0107");
    Servico(b.RegistroB025New(), 400, 20, "0108");

    TRegistroB030* c = b.RegistroB030New();
    c->COD_MOD = QStringLiteral("03");
    c->SER = QStringLiteral("U");
    c->NUM_DOC_INI = QStringLiteral("1");
    c->NUM_DOC_FIN = QStringLiteral("50");
    c->DT_DOC = EncodeDate(2023, 5, 31);
    Servico(b.RegistroB035New(), 250, 12.5, "0107");

    TRegistroB350* a = b.RegistroB350New();
    a->COD_CTD = QStringLiteral("1");
    a->CTA_ISS = QStringLiteral("7.1.1");
    // The writer changes the length of this value and of COD_SERV below: "123" is expected as
    // "00000123" and "123456" as "1234".
    a->CTA_COSIF = QStringLiteral("123");
    a->QTD_OCOR = C(3);
    a->COD_SERV = QStringLiteral("123456");
    a->VL_CONT = a->VL_BC_ISS = C(300);
    a->ALIQ_ISS = C(2);
    a->VL_ISS = C(6);

    TRegistroB420* t = b.RegistroB420New();
    t->VL_CONT = t->VL_BC_ISS = C(1000);
    t->ALIQ_ISS = C(5);
    t->VL_ISS = C(50);
    t->COD_SERV = QStringLiteral("0107");

    TRegistroB440* rt = b.RegistroB440New();
    rt->IND_OPER = TIndOper::tpEntradaAquisicao;
    rt->COD_PART = QStringLiteral("T1");
    rt->VL_CONT_RT = rt->VL_BC_ISS_RT = C(200);
    rt->VL_ISS_RT = C(10);

    TRegistroB460* de = b.RegistroB460New();
    de->IND_DED = TIndicadorDeducao::tidOutros;
    de->VL_DED = C(15);
    de->NUM_PROC = QStringLiteral("77");
    de->IND_PROC = TIndicadorProcesso::tipJusticaFederal;
    de->PROC = QStringLiteral("Acao");
    de->IND_OBR = TIndicadorObrigacao::tioISSSubstituto;

    TRegistroB470* ap = b.RegistroB470New();
    ap->VL_CONT = ap->VL_BC_ISS = C(1000);
    ap->VL_ISS = C(50);
    ap->VL_DED = C(15);
    // The amount due is the tax less the deduction, 50 - 15 = 35, set by hand like the other
    // totals.
    ap->VL_ISS_REC = C(35);

    TRegistroB500* u = b.RegistroB500New();
    u->VL_REC = C(5000);
    u->QTD_PROF = C(2);
    u->VL_OR = C(150);
    // Must follow B500: without one this builder throws a range error.
    TRegistroB510* p = b.RegistroB510New();
    p->IND_PROF = QStringLiteral("1");
    p->IND_ESC = QStringLiteral("0");
    p->IND_SOC = QStringLiteral("1");
    p->CPF = QStringLiteral("12345678909");
    p->NOME = QStringLiteral("Fulano");
}

} // namespace

TEST(BlocksB, GoldenLinesOfTheFederalDistrict) {
    BlocoB t;
    PreencheArvore(*t.b);
    const QStringList linhas = t.Escreve();
    // The opener, twelve register lines and the closer. A wrong size ends the test here, before
    // the fixed indexes below could run past the list.
    ASSERT_EQ(linhas.size(), 14);
    EXPECT_EQ(linhas[0], QStringLiteral("|B001|0|"));
    // Dates come out as day, month, year without separators, and amounts with a decimal comma and
    // two places. Amounts that PreencheArvore left unset print "0,00", while unset texts print
    // empty.
    EsperaCampos(linhas[1],
                 {"B020",    "1",    "0",    "P1",   "01",   "00",      "A",    "10",   "",      "03052023", "5300108",
                  "1000,00", "0,00", "0,00", "0,00", "0,00", "1000,00", "0,00", "0,00", "50,00", ""});
    EsperaCampos(linhas[2], {"B025", "600,00", "600,00", "5,00", "30,00", "0,00", "0107"});
    EsperaCampos(linhas[3], {"B025", "400,00", "400,00", "5,00", "20,00", "0,00", "0108"});
    // The four amounts of B030 are empty when zero; QTD_CANC is not.
    EsperaCampos(linhas[4], {"B030", "03", "U", "1", "50", "31052023", "0,00", "", "", "", "", ""});
    EsperaCampos(linhas[5], {"B035", "250,00", "250,00", "5,00", "12,50", "0,00", "0107"});
    EsperaCampos(linhas[6], {"B350", "1", "7.1.1", "00000123", "3,00", "1234", "300,00", "300,00", "2,00", "6,00", ""});
    EsperaCampos(linhas[7], {"B420", "1000,00", "1000,00", "5,00", "0,00", "50,00", "0107"});
    EsperaCampos(linhas[8], {"B440", "0", "T1", "200,00", "200,00", "10,00"});
    // The enums print as codes: tidOutros as 9, tipJusticaFederal and tioISSSubstituto as 1. The
    // empty field before the last is a text left unset.
    EsperaCampos(linhas[9], {"B460", "9", "15,00", "77", "1", "Acao", "", "1"});
    EsperaCampos(linhas[10], {"B470", "1000,00", "0,00", "0,00", "0,00", "0,00", "0,00", "1000,00", "0,00", "50,00",
                              "0,00", "15,00", "35,00", "0,00", "0,00"});
    EsperaCampos(linhas[11], {"B500", "5000,00", "2,00", "150,00"});
    EsperaCampos(linhas[12], {"B510", "1", "0", "1", "12345678909", "Fulano"});
    EXPECT_EQ(linhas[13], QStringLiteral("|B990|14|"));
    // The entries leave out the opener and the closer, so they add up to 12 against the 14 of
    // B990.
    EXPECT_EQ(blockstest::Entradas(*t.b), (QStringList{"B020=1", "B025=2", "B030=1", "B035=1", "B350=1", "B420=1",
                                                       "B440=1", "B460=1", "B470=1", "B500=1", "B510=1"}));
    // B020 and B030 are emptied once written; the other lists stay.
    EXPECT_EQ(t.b->RegistroB001()->RegistroB020.Count(), 0);
    EXPECT_EQ(t.b->RegistroB001()->RegistroB030.Count(), 0);
    EXPECT_EQ(t.b->RegistroB001()->RegistroB350.Count(), 1);
    EXPECT_EQ(t.b->RegistroB001()->RegistroB500.Count(), 1);
}

TEST(BlocksB, StateAndOpenerGate) {
    // Only "DF" (exactly) writes the tree; an opener with nothing below, or
    // left without data by the caller, says "no data".
    struct Caso {
        const char* nome;
        const char* uf;
        // Whether to build a B020 with its B025 and a B500 with its B510 before writing.
        bool arvore;
        TIndMov indMov;
        // Just the start of each expected line, since the loop compares with startsWith; the B990
        // entries are complete and so also fix the line count.
        QStringList linhas;
        TIndMov depois;
        QStringList entradas;
    };
    using enum TIndMov;
    const Caso casos[] = {
        {"DF",
         "DF",
         true,
         imComDados,
         {"|B001|0|", "|B020|", "|B025|", "|B500|", "|B510|", "|B990|6|"},
         imComDados,
         {"B020=1", "B025=1", "B500=1", "B510=1"}},
        {"SP", "SP", true, imComDados, {"|B001|1|", "|B990|2|"}, imSemDados, {}},
        {"df", "df", true, imComDados, {"|B001|1|", "|B990|2|"}, imSemDados, {}},
        {"DF sem registros", "DF", false, imComDados, {"|B001|1|", "|B990|2|"}, imSemDados, {}},
        {"DF deixado sem dados", "DF", true, imSemDados, {"|B001|1|", "|B990|2|"}, imSemDados, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        BlocoB t(caso.uf);
        // Replaces the "with data" set by the constructor, which is how the last case gets an
        // opener without data above a full tree.
        t.b->RegistroB001()->IND_MOV = caso.indMov;
        if (caso.arvore) {
            t.b->RegistroB020New();
            t.b->RegistroB025New();
            t.b->RegistroB500New();
            t.b->RegistroB510New();
        }
        const QStringList linhas = t.Escreve();
        ASSERT_EQ(linhas.size(), caso.linhas.size());
        for (qsizetype i = 0; i < linhas.size(); ++i)
            EXPECT_TRUE(linhas[i].startsWith(caso.linhas[i])) << linhas[i].toStdString();
        // Writing changes the record as well as the text: the SP case goes in as imComDados and
        // comes out as imSemDados.
        EXPECT_EQ(t.b->RegistroB001()->IND_MOV, caso.depois);
        // An empty list means that no register was written. The check after this one relies on
        // that: a tree that was built but not written must still hold its B020.
        EXPECT_EQ(blockstest::Entradas(*t.b), caso.entradas);
        // A store of another state keeps what it built.
        EXPECT_EQ(t.b->RegistroB001()->RegistroB020.Count(), caso.entradas.isEmpty() && caso.arvore ? 1 : 0);
    }
}

TEST(BlocksB, CountersOfTheChildLists) {
    // Two B030 with three B035 in all: the B035 counter only.
    BlocoB t;
    t.b->RegistroB030New();
    t.b->RegistroB035New();
    t.b->RegistroB030New();
    // This B035 and the next go under the second B030, so the counter has to add up lists of one
    // and two.
    t.b->RegistroB035New();
    t.b->RegistroB035New();
    t.Escreve();
    EXPECT_EQ(t.b->RegistroB030Count, 2);
    EXPECT_EQ(t.b->RegistroB035Count, 3);
    // Children of B030 must not leak into the counter for children of B020.
    EXPECT_EQ(t.b->RegistroB025Count, 0);
    // B001, two B030, three B035 and B990 make 7.
    EXPECT_EQ(t.b->RegistroB990()->QTD_LIN_B, 7);
}
