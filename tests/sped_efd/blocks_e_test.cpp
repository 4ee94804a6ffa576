// Lines of block E: the ICMS assessment and the substitution by state, with
// their counts and block 9 entries.

#include "blocks_support_test.h"

#include "sped/efd/bloco_e.h"

#include <gtest/gtest.h>

using namespace efd;
using platform::Currency;
using platform::EncodeDate;

namespace {

Currency C(double v) {
    return Currency::fromDouble(v);
}

// The anonymous namespace keeps this fixture apart from the BlocoE of the DIFAL and IPI tests,
// which differs: here the period is fixed to May 2023 and the constructor doesn't set up the
// opener, so a test calls Preenche or sets it itself.
struct BlocoE : blockstest::Componente {
    TBloco_E& e;
    explicit BlocoE(TVersaoLeiauteSPEDFiscal ver) : Componente(ver, 2023, 5), e(*sped.Bloco_E()) {}

    // The assessment the generation writes: one E100 with its E110 and one
    // E116, one E200 with its E210.
    void Preenche() {
        // IND_MOV decides whether anything below the opener is written, so it is set along with
        // the registers it announces.
        e.RegistroE001New()->IND_MOV = TIndMov::imComDados;
        TRegistroE100* e100 = e.RegistroE100New();
        e100->DT_INI = ini;
        e100->DT_FIN = fim;
        TRegistroE110* e110 = e.RegistroE110New();
        // The amounts agree with each other, 118.09 less 18.09 being 100, but each is set by hand.
        // The fields not set here are expected as 0,00.
        e110->VL_TOT_DEBITOS = C(118.09);
        e110->VL_TOT_CREDITOS = C(18.09);
        e110->VL_SLD_APURADO = C(100);
        e110->VL_ICMS_RECOLHER = C(100);
        TRegistroE116* e116 = e.RegistroE116New();
        e116->COD_OR = QStringLiteral("000");
        e116->VL_OR = C(100);
        // Nine days after 31 May, so the due date is expected as 09062023, in the month after the
        // period.
        e116->DT_VCTO = fim + 9;
        e116->COD_REC = QStringLiteral("110");
        e116->IND_PROC = TOrigemProcesso::opNenhum;
        e116->MES_REF = QStringLiteral("052023");
        TRegistroE200* e200 = e.RegistroE200New();
        e200->UF = QStringLiteral("MG");
        e200->DT_INI = ini;
        e200->DT_FIN = fim;
        TRegistroE210* e210 = e.RegistroE210New();
        e210->IND_MOV_ST = TMovimentoST::mstComOperacaoST;
        e210->VL_RETENCAO_ST = C(12.5);
        e210->VL_ICMS_RECOL_ST = C(12.5);
    }

    // An obligation to pay of the substitution, under the E210 of Preenche.
    void PreencheE250() {
        // This needs the E210 of Preenche as its parent, so Preenche has to run first.
        TRegistroE250* e250 = e.RegistroE250New();
        e250->COD_OR = QStringLiteral("002");
        e250->VL_OR = C(12.5);
        e250->DT_VCTO = fim + 9;
        e250->COD_REC = QStringLiteral("100");
        e250->IND_PROC = TOrigemProcesso::opNenhum;
        e250->MES_REF = QStringLiteral("052023");
    }

    QStringList Escreve() {
        // The opener writes its subtree and the closer then counts it, so the order of these two
        // calls is fixed and Conteudo is read last.
        e.WriteRegistroE001();
        e.WriteRegistroE990();
        return e.Conteudo();
    }
};

} // namespace

TEST(BlocksE, GoldenLinesCountsAndEntries) {
    BlocoE b(TVersaoLeiauteSPEDFiscal::vlVersao116);
    b.Preenche();
    const QStringList linhas = b.Escreve();
    ASSERT_EQ(linhas.size(), 7);
    EXPECT_EQ(linhas[0], QStringLiteral("|E001|0|"));
    blockstest::EsperaCampos(linhas[1], {"E100", "01052023", "31052023"});
    // Of the fourteen amounts, the four set by Preenche land in the first, fifth, tenth and
    // twelfth places. The zeros between them fix those positions.
    blockstest::EsperaCampos(linhas[2], {"E110", "118,09", "0,00", "0,00", "0,00", "18,09", "0,00", "0,00", "0,00",
                                         "0,00", "100,00", "0,00", "100,00", "0,00", "0,00"});
    // With opNenhum the process indicator is left empty here, as in E316, and the unset fields
    // beside it are empty too. MES_REF closes the line.
    blockstest::EsperaCampos(linhas[3], {"E116", "000", "100,00", "09062023", "110", "", "", "", "", "052023"});
    blockstest::EsperaCampos(linhas[4], {"E200", "MG", "01052023", "31052023"});
    blockstest::EsperaCampos(linhas[5], {"E210", "1", "0,00", "0,00", "0,00", "0,00", "0,00", "12,50", "0,00", "0,00",
                                         "0,00", "0,00", "12,50", "0,00", "0,00"});
    EXPECT_EQ(linhas[6], QStringLiteral("|E990|7|"));
    EXPECT_EQ(blockstest::Entradas(b.e), (QStringList{"E100=1", "E110=1", "E116=1", "E200=1", "E210=1"}));
}

TEST(BlocksE, E116AndE250ByLayout) {
    // Layout 003 has no MES_REF; layouts 001 and 002 have no E116 nor E250
    // line at all, and then nothing is counted either.
    struct Caso {
        TVersaoLeiauteSPEDFiscal ver;
        int campos; // fields after the code; -1: no line
    };
    using enum TVersaoLeiauteSPEDFiscal;
    // vlVersao102 and vlVersao103 stand on the two sides of the MES_REF change, eight fields
    // against nine, and vlVersao101 is the last layout without the lines.
    for (const Caso& caso : {Caso{vlVersao100, -1}, Caso{vlVersao101, -1}, Caso{vlVersao102, 8}, Caso{vlVersao103, 9},
                             Caso{vlVersao116, 9}}) {
        SCOPED_TRACE(Ord(caso.ver));
        BlocoE b(caso.ver);
        b.Preenche();
        b.PreencheE250();
        const QStringList linhas = b.Escreve();
        for (const char* reg : {"E116", "E250"}) {
            SCOPED_TRACE(reg);
            const QStringList l = linhas.filter(QStringLiteral("|%1|").arg(QLatin1String(reg)));
            const int contador =
                QLatin1String(reg) == QLatin1String("E116") ? b.e.RegistroE116Count : b.e.RegistroE250Count;
            if (caso.campos < 0) {
                EXPECT_TRUE(l.isEmpty());
                EXPECT_EQ(contador, 0);
            } else {
                ASSERT_EQ(l.size(), 1);
                // A line with n fields after its code has n + 2 bars, one before the code, one
                // after it and one after each field. An E116 with nine fields has eleven bars, and
                // 11 - 2 gives 9.
                EXPECT_EQ(l[0].count(u'|') - 2, caso.campos) << l[0].toStdString();
                EXPECT_EQ(contador, 1);
            }
        }
        // Opener, E100, E110, E200, E210 and closer make 6; the E116 and the E250 bring it to 8.
        EXPECT_EQ(linhas.last(), caso.campos < 0 ? QStringLiteral("|E990|6|") : QStringLiteral("|E990|8|"));
        if (caso.campos < 0) {
            // Unlike E100 and E110, which can be listed with zero, an E116 or E250 without lines
            // gets no entry.
            EXPECT_EQ(blockstest::Entradas(b.e), (QStringList{"E100=1", "E110=1", "E200=1", "E210=1"}));
        }
    }
}

TEST(BlocksE, WithoutDataWritesOpenerAndCloserOnly) {
    BlocoE b(TVersaoLeiauteSPEDFiscal::vlVersao116);
    b.Preenche();
    // The flag is changed after Preenche has built its registers. With imSemDados none of them is
    // expected in the output, and the E100 counter stays at zero.
    b.e.RegistroE001New()->IND_MOV = TIndMov::imSemDados;
    EXPECT_EQ(b.Escreve(), (QStringList{"|E001|1|", "|E990|2|"}));
    EXPECT_EQ(b.e.RegistroE100Count, 0);
}

TEST(BlocksE, BuildersWithoutParent) {
    BlocoE b(TVersaoLeiauteSPEDFiscal::vlVersao116);
    // A missing E100 shows up as the out-of-range error and not as a message about the parent,
    // unlike E116 and E210 below.
    EXPECT_THROW(b.e.RegistroE110New(), platform::EArgumentOutOfRange);
    try {
        b.e.RegistroE116New();
        FAIL();
    } catch (const platform::Exception& ex) {
        // Neither an E100 nor an E110 exists here, and the message names the direct parent, E110.
        EXPECT_EQ(ex.message(), QStringLiteral("O registro E116 deve ser filho do registro E110, e não existe nenhum "
                                               "E110 pai!"));
    }
    try {
        b.e.RegistroE210New();
        FAIL();
    } catch (const platform::Exception& ex) {
        EXPECT_EQ(ex.message(), QStringLiteral("O registro E210 deve ser filho do registro E200, e não existe nenhum "
                                               "E200 pai!"));
    }
    b.e.RegistroE100New();
    // Two calls return the same object, so an E100 has a single E110 and a second call doesn't add
    // another or discard the first.
    EXPECT_EQ(b.e.RegistroE110New(), b.e.RegistroE110New());
}

TEST(BlocksE, DocumentKeyByLayoutAndDate) {
    // E113 moves CHV_NFE: seventh under layout 003, absent before 2017 and
    // last from 2017 under the others; E240 has it from layout 005.
    struct Caso {
        TVersaoLeiauteSPEDFiscal ver;
        int ano, mes;
        QStringList e113, e240;
    };
    using enum TVersaoLeiauteSPEDFiscal;
    // The last two cases share a layout and differ by one month, which isolates the date rule of
    // E113: its key K is absent in December 2016 and last in January 2017, while the E240 line
    // stays the same.
    const Caso casos[] = {
        {vlVersao102,
         2010,
         5,
         {"E113", "F1", "55", "1", "", "9", "", "K", "P1", "0,00"},
         {"E240", "F1", "55", "1", "", "9", "", "P1", "0,00"}},
        {vlVersao115,
         2016,
         12,
         {"E113", "F1", "55", "1", "", "9", "", "P1", "0,00"},
         {"E240", "F1", "55", "1", "", "9", "", "P1", "0,00", "K"}},
        {vlVersao115,
         2017,
         1,
         {"E113", "F1", "55", "1", "", "9", "", "P1", "0,00", "K"},
         {"E240", "F1", "55", "1", "", "9", "", "P1", "0,00", "K"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(Ord(caso.ver));
        // The plain Componente is used because this file's BlocoE is tied to May 2023 and these
        // cases need their own year and month.
        blockstest::Componente comp(caso.ver, caso.ano, caso.mes);
        TBloco_E& e = *comp.sped.Bloco_E();
        e.RegistroE001New()->IND_MOV = TIndMov::imComDados;
        e.RegistroE100New();
        // No E110 is built first: the E111 finds one as soon as the E100 exists.
        e.RegistroE111New();
        TRegistroE113* d = e.RegistroE113New();
        e.RegistroE200New();
        e.RegistroE210New();
        e.RegistroE220New();
        TRegistroE240* s = e.RegistroE240New();
        // Both documents get identical values, so the expected lines differ only in the code and
        // in the place or absence of the key. The item amount is left unset and prints 0,00.
        d->COD_PART = s->COD_PART = QStringLiteral("F1");
        d->COD_MOD = s->COD_MOD = QStringLiteral("55");
        d->SER = s->SER = QStringLiteral("1");
        d->NUM_DOC = s->NUM_DOC = QStringLiteral("9");
        d->CHV_NFE = s->CHV_NFE = QStringLiteral("K");
        d->COD_ITEM = s->COD_ITEM = QStringLiteral("P1");
        // The closer isn't written, since the test looks only at the E113 and E240 lines.
        e.WriteRegistroE001();
        const QStringList linhas = e.Conteudo();
        blockstest::EsperaCampos(linhas.filter(QStringLiteral("|E113|")).value(0), caso.e113);
        blockstest::EsperaCampos(linhas.filter(QStringLiteral("|E240|")).value(0), caso.e240);
    }
}
