// Lines of block E for the rate difference and poverty fund by state (E300 to
// E316) and the IPI assessment (E500 to E531): golden lines, the layout and
// period gates, and the builders without their parents.

#include "blocks_support_test.h"

#include "sped/efd/bloco_e.h"

#include <gtest/gtest.h>

using namespace efd;
using platform::Currency;

namespace {

// Turns a plain number into the Currency type the registers hold. The golden lines expect two
// decimals and a decimal comma, so C(7.5) comes out as 7,50 and C(3) as 3,00.
Currency C(double v) {
    return Currency::fromDouble(v);
}

// Fixture for both halves of the file: it takes layout, year and month, because the gates under
// test depend on the layout, on the period, or on both. The reference e points into the component
// owned by the base, so it is valid for the life of the fixture.
struct BlocoE : blockstest::Componente {
    TBloco_E& e;
    // The base is constructed before e, so sped already exists when e is bound to its block E.
    BlocoE(TVersaoLeiauteSPEDFiscal ver, int ano, int mes) : Componente(ver, ano, mes), e(*sped.Bloco_E()) {
        // The opener is marked as having data from the start, so a test only has to build what
        // lies below it. The writer may still print 1 instead of 0 when nothing below gets
        // written.
        e.RegistroE001New()->IND_MOV = TIndMov::imComDados;
    }

    // One E300 with one E310 whose amounts are 1 to 23 in field order, one
    // E311 with one E312 and one E313, and one E316.
    void PreencheE300() {
        // The builders take no parent argument: each new register goes under one that was built
        // before it. The calls therefore have to run from parent to child, E300, E310, E311 and
        // then E312 and E313; moving a child above its parent makes its builder throw.
        TRegistroE300* e300 = e.RegistroE300New();
        e300->UF = QStringLiteral("BA");
        e300->DT_INI = ini;
        e300->DT_FIN = fim;
        TRegistroE310* r = e.RegistroE310New();
        r->IND_MOV_DIFAL = TMovimentoDIFAL::mDifalComOperacaoICMS;
        // The position in this array is the amount, which makes a printed value name its field:
        // 8,00 is DEB_ESP_DIFAL, 12,00 is VL_TOT_DEB_FCP, 21,00 is VL_RECOL and 22,00 is
        // VL_SLD_CRED_TRANSPORTAR. Reordering or inserting an entry shifts the expected values in
        // each golden E310 line.
        Currency* campos[] = {&r->VL_SLD_CRED_ANT_DIF,
                              &r->VL_TOT_DEBITOS_DIFAL,
                              &r->VL_OUT_DEB_DIFAL,
                              &r->VL_TOT_CREDITOS_DIFAL,
                              &r->VL_OUT_CRED_DIFAL,
                              &r->VL_SLD_DEV_ANT_DIFAL,
                              &r->VL_DEDUCOES_DIFAL,
                              &r->DEB_ESP_DIFAL,
                              &r->VL_RECOL_DIFAL,
                              &r->VL_SLD_CRED_TRANSPORTAR_DIFAL,
                              &r->VL_SLD_CRED_ANT_FCP,
                              &r->VL_TOT_DEB_FCP,
                              &r->VL_OUT_DEB_FCP,
                              &r->VL_TOT_CRED_FCP,
                              &r->VL_OUT_CRED_FCP,
                              &r->VL_SLD_DEV_ANT_FCP,
                              &r->VL_DEDUCOES_FCP,
                              &r->VL_RECOL_FCP,
                              &r->VL_SLD_CRED_TRANSPORTAR_FCP,
                              &r->DEB_ESP_FCP,
                              &r->VL_RECOL,
                              &r->VL_SLD_CRED_TRANSPORTAR};
        int n = 1;
        // Numbering by a running counter gives 22 distinct amounts, so two swapped fields can't
        // cancel out in a comparison.
        for (Currency* c : campos)
            *c = C(n++);
        TRegistroE311* e311 = e.RegistroE311New();
        e311->COD_AJ_APUR = QStringLiteral("BA020001");
        e311->DESCR_COMPL_AJ = QStringLiteral("Ajuste");
        e311->VL_AJ_APUR = C(7.5);
        TRegistroE312* e312 = e.RegistroE312New();
        e312->NUM_DA = QStringLiteral("DA1");
        e312->NUM_PROC = QStringLiteral("P1");
        // The E312 gets opNenhum and the E316 below gets opOutros on purpose of contrast: both are
        // expected as 9 in the golden lines, although the two registers treat opNenhum
        // differently.
        e312->IND_PROC = TOrigemProcesso::opNenhum;
        TRegistroE313* e313 = e.RegistroE313New();
        e313->COD_PART = QStringLiteral("F1");
        e313->COD_MOD = QStringLiteral("55");
        e313->SER = QStringLiteral("1");
        e313->NUM_DOC = QStringLiteral("123");
        e313->CHV_DOCe = QStringLiteral("CHAVE");
        // Dates are offsets in days from the period's ends, so they follow the period given to the
        // fixture. For January 2017, ini + 4 is 05012017 here, and fim + 9 in the E316 crosses
        // into the next month as 09022017.
        e313->DT_DOC = ini + 4;
        e313->COD_ITEM = QStringLiteral("P1");
        e313->VL_AJ_ITEM = C(7.5);
        // The E316 belongs to the E310, not to the E311 built just before it, so it needs no E311
        // and comes after the whole E311 group in the output.
        TRegistroE316* e316 = e.RegistroE316New();
        e316->COD_OR = QStringLiteral("006");
        e316->VL_OR = C(3);
        e316->DT_VCTO = fim + 9;
        e316->COD_REC = QStringLiteral("REC");
        e316->IND_PROC = TOrigemProcesso::opOutros;
        e316->MES_REF = QStringLiteral("012017");
    }

    QStringList Escreve() {
        // Writing the opener also writes the registers below it and sets their counters. The
        // closer has to follow, since its total covers the lines written so far and itself: 8 for
        // the eight lines of the first test.
        e.WriteRegistroE001();
        e.WriteRegistroE990();
        return e.Conteudo();
    }
};

} // namespace

TEST(BlocksEDifal, GoldenLinesCountsAndEntries) {
    BlocoE b(TVersaoLeiauteSPEDFiscal::vlVersao116, 2017, 1);
    b.PreencheE300();
    const QStringList linhas = b.Escreve();
    // An ASSERT, because the indexed reads below would run past the list if lines were missing.
    ASSERT_EQ(linhas.size(), 8);
    EXPECT_EQ(linhas[0], QStringLiteral("|E001|0|"));
    blockstest::EsperaCampos(linhas[1], {"E300", "BA", "01012017", "31012017"});
    // The printed order isn't the order of the amounts in PreencheE300: 9,00 and 10,00 come before
    // 8,00, so DEB_ESP_DIFAL follows the balance to carry. The amounts 21 and 22 are absent from
    // this form.
    blockstest::EsperaCampos(linhas[2], {"E310",  "1",     "1,00",  "2,00",  "3,00",  "4,00",  "5,00",  "6,00",
                                         "7,00",  "9,00",  "10,00", "8,00",  "11,00", "12,00", "13,00", "14,00",
                                         "15,00", "16,00", "17,00", "18,00", "19,00", "20,00"});
    blockstest::EsperaCampos(linhas[3], {"E311", "BA020001", "Ajuste", "7,50"});
    blockstest::EsperaCampos(linhas[4], {"E312", "DA1", "P1", "9", "", ""});
    // The empty field between SER and NUM_DOC is one PreencheE300 leaves unset. It keeps its place
    // in the line, so the fields after it don't move.
    blockstest::EsperaCampos(linhas[5], {"E313", "F1", "55", "1", "", "123", "CHAVE", "05012017", "P1", "7,50"});
    blockstest::EsperaCampos(linhas[6], {"E316", "006", "3,00", "09022017", "REC", "", "9", "", "", "012017"});
    EXPECT_EQ(linhas[7], QStringLiteral("|E990|8|"));
    // E100 and E110 have entries with a count of zero although neither was built, while the
    // remaining registers appear here only when they have lines. The block without data, tested at
    // the end of the file, has no entries at all.
    EXPECT_EQ(blockstest::Entradas(b.e),
              (QStringList{"E100=0", "E110=0", "E300=1", "E310=1", "E311=1", "E312=1", "E313=1", "E316=1"}));
}

TEST(BlocksEDifal, E300FromLayout010) {
    struct Caso {
        TVersaoLeiauteSPEDFiscal ver;
        bool escrito;
    };
    // Two neighbouring layouts pin the gate on both sides: vlVersao108 is the last without E300
    // and vlVersao109 the first with it.
    for (const Caso& caso :
         {Caso{TVersaoLeiauteSPEDFiscal::vlVersao108, false}, Caso{TVersaoLeiauteSPEDFiscal::vlVersao109, true}}) {
        SCOPED_TRACE(Ord(caso.ver));
        BlocoE b(caso.ver, 2017, 1);
        // The E100 keeps the block with data in both cases. Without it the older layout would have
        // nothing to write, and the opener would fall back to its form without data.
        b.e.RegistroE100New();
        b.PreencheE300();
        const QStringList linhas = b.Escreve();
        // The prefix matches E300, E310, E311, E312, E313 and E316, one line each, hence 6.
        // Closing the gate on the E300 drops its whole subtree.
        EXPECT_EQ(linhas.filter(QStringLiteral("|E3")).size(), caso.escrito ? 6 : 0);
        EXPECT_EQ(b.e.RegistroE300Count, caso.escrito ? 1 : 0);
        EXPECT_EQ(b.e.RegistroE310Count, caso.escrito ? 1 : 0);
        EXPECT_EQ(b.e.RegistroE316Count, caso.escrito ? 1 : 0);
        // The two totals differ by exactly those six lines. The remaining four are the opener, the
        // closer and two that come with the E100, although no E110 is built here.
        EXPECT_EQ(linhas.last(), caso.escrito ? QStringLiteral("|E990|10|") : QStringLiteral("|E990|4|"));
    }
}

TEST(BlocksEDifal, E310FormByPeriodEnd) {
    // Up to a period ending 2016-12-31 the poverty fund shares the line:
    // thirteen fields, VL_RECOL and VL_SLD_CRED_TRANSPORTAR eleventh and
    // twelfth; after it, twenty-one fields without them.
    struct Caso {
        int ano, mes;
        QStringList e310;
    };
    // Both cases use the same layout and adjacent months, so the period's end alone selects the
    // form. In the 2016 row 12,00 and 14,00, the fund's debits and credits, stand among the DIFAL
    // amounts and 8,00 closes the line; in the 2017 row the fund's amounts have their own run from
    // 11,00 to 20,00.
    const Caso casos[] = {
        {2016,
         12,
         {"E310", "1", "1,00", "2,00", "3,00", "12,00", "4,00", "14,00", "5,00", "6,00", "7,00", "21,00", "22,00",
          "8,00"}},
        {2017, 1, {"E310", "1",     "1,00",  "2,00",  "3,00",  "4,00",  "5,00",  "6,00",  "7,00",  "9,00",  "10,00",
                   "8,00", "11,00", "12,00", "13,00", "14,00", "15,00", "16,00", "17,00", "18,00", "19,00", "20,00"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.ano);
        BlocoE b(TVersaoLeiauteSPEDFiscal::vlVersao110, caso.ano, caso.mes);
        b.PreencheE300();
        const QStringList linhas = b.Escreve();
        // With value(0) a missing E310 gives an empty string to compare instead of an index out of
        // range.
        blockstest::EsperaCampos(linhas.filter(QStringLiteral("|E310|")).value(0), caso.e310);
    }
}

TEST(BlocksEDifal, E316ProcessAsText) {
    struct Caso {
        TOrigemProcesso proc;
        const char* e312;
        const char* e316;
    };
    using enum TOrigemProcesso;
    // The last case is the one that separates the registers: opNenhum is written as 9 in E312 but
    // as an empty field in E316. The other values give the same digit in both.
    for (const Caso& caso :
         {Caso{opSefaz, "0", "0"}, Caso{opSecexRFB, "3", "3"}, Caso{opOutros, "9", "9"}, Caso{opNenhum, "9", ""}}) {
        SCOPED_TRACE(caso.e316);
        BlocoE b(TVersaoLeiauteSPEDFiscal::vlVersao116, 2023, 5);
        b.PreencheE300();
        // The indicators set by PreencheE300 are overwritten in the tree, which has an effect only
        // because nothing has been written yet.
        b.e.RegistroE001()->RegistroE300.Items(0)->RegistroE310.Items(0)->RegistroE316.Items(0)->IND_PROC = caso.proc;
        b.e.RegistroE001()
            ->RegistroE300.Items(0)
            ->RegistroE310.Items(0)
            ->RegistroE311.Items(0)
            ->RegistroE312.Items(0)
            ->IND_PROC = caso.proc;
        const QStringList linhas = b.Escreve();
        // A line starts with a bar, so split puts an empty string at index 0 and the register code
        // at 1. In E312 the indicator follows NUM_DA and NUM_PROC and lands at 4; in E316 it lands
        // at 7.
        EXPECT_EQ(linhas.filter(QStringLiteral("|E312|")).value(0).split(u'|').value(4),
                  QString::fromLatin1(caso.e312));
        EXPECT_EQ(linhas.filter(QStringLiteral("|E316|")).value(0).split(u'|').value(7),
                  QString::fromLatin1(caso.e316));
    }
}

TEST(BlocksEIpi, GoldenLinesCountsAndEntries) {
    BlocoE b(TVersaoLeiauteSPEDFiscal::vlVersao116, 2023, 5);
    TRegistroE500* e500 = b.e.RegistroE500New();
    e500->IND_APUR = TApuracaoIPI::iaNenhum;
    e500->DT_INI = b.ini;
    e500->DT_FIN = b.fim;
    TRegistroE510* a = b.e.RegistroE510New();
    // The two E510 show how CFOP is fitted to four characters: 540 is padded on the left to 0540,
    // and 54050 is cut to its first four, 5405.
    a->CFOP = QStringLiteral("540");
    a->CST_IPI = QStringLiteral("50");
    a->VL_CONT_IPI = C(110);
    a->VL_BC_IPI = C(100);
    a->VL_IPI = C(10);
    // Only the codes are set in this second E510, so its amounts are expected as 0,00 and not as
    // empty fields.
    TRegistroE510* d = b.e.RegistroE510New();
    d->CFOP = QStringLiteral("54050");
    d->CST_IPI = QStringLiteral("99");
    // The E520 hangs from the E500, beside the E510 records, and is expected after both of them.
    TRegistroE520* e520 = b.e.RegistroE520New();
    e520->VL_DEB_IPI = C(10);
    // The balance is set by hand and printed as set, in the last of the seven amounts. The test
    // doesn't expect it to be worked out from the other fields.
    e520->VL_SD_IPI = C(10.25);
    TRegistroE530* e530 = b.e.RegistroE530New();
    e530->IND_AJ = TTipoAjuste::ajCredito;
    e530->VL_AJ = C(0.25);
    e530->COD_AJ = QStringLiteral("001");
    e530->IND_DOC = TOrigemDocto::odOutros;
    e530->NUM_DOC = QStringLiteral("77");
    e530->DESCR_AJ = QStringLiteral("Estorno");
    TRegistroE531* e531 = b.e.RegistroE531New();
    e531->COD_PART = QStringLiteral("F1");
    e531->COD_MOD = QStringLiteral("55");
    e531->SER = QStringLiteral("2");
    e531->NUM_DOC = QStringLiteral("77");
    e531->DT_DOC = b.ini + 1;
    e531->COD_ITEM = QStringLiteral("P1");
    e531->VL_AJ_ITEM = C(0.25);
    // CHV_NFE closes the E531 line, whereas the key of E313, CHV_DOCe, stands right after the
    // document number.
    e531->CHV_NFE = QStringLiteral("CHAVE");
    const QStringList linhas = b.Escreve();
    ASSERT_EQ(linhas.size(), 8);
    EXPECT_EQ(linhas[0], QStringLiteral("|E001|0|"));
    blockstest::EsperaCampos(linhas[1], {"E500", "2", "01052023", "31052023"});
    blockstest::EsperaCampos(linhas[2], {"E510", "0540", "50", "110,00", "100,00", "10,00"});
    blockstest::EsperaCampos(linhas[3], {"E510", "5405", "99", "0,00", "0,00", "0,00"});
    blockstest::EsperaCampos(linhas[4], {"E520", "0,00", "10,00", "0,00", "0,00", "0,00", "0,00", "10,25"});
    blockstest::EsperaCampos(linhas[5], {"E530", "1", "0,25", "001", "9", "77", "Estorno"});
    blockstest::EsperaCampos(linhas[6], {"E531", "F1", "55", "2", "", "77", "02052023", "P1", "0,25", "CHAVE"});
    EXPECT_EQ(linhas[7], QStringLiteral("|E990|8|"));
    EXPECT_EQ(blockstest::Entradas(b.e),
              (QStringList{"E100=0", "E110=0", "E500=1", "E510=2", "E520=1", "E530=1", "E531=1"}));
}

TEST(BlocksEIpi, OrdinalsOfAssessmentAndDocument) {
    struct Caso {
        TApuracaoIPI apur;
        TOrigemDocto doc;
        const char* indApur;
        const char* indDoc;
    };
    using enum TApuracaoIPI;
    using enum TOrigemDocto;
    // The document texts are not consecutive: odDocumentoFiscal gives 3 and odOutros gives 9.
    // Unlike opNenhum in E316, iaNenhum still prints a digit, 2.
    for (const Caso& caso : {Caso{iaMensal, odPorcessoJudicial, "0", "0"},
                             Caso{iaDecendial, odDocumentoFiscal, "1", "3"}, Caso{iaNenhum, odOutros, "2", "9"}}) {
        SCOPED_TRACE(caso.indDoc);
        BlocoE b(TVersaoLeiauteSPEDFiscal::vlVersao116, 2023, 5);
        b.e.RegistroE500New()->IND_APUR = caso.apur;
        // The E530 builder needs an E520 to hang from, even an empty one.
        b.e.RegistroE520New();
        b.e.RegistroE530New()->IND_DOC = caso.doc;
        const QStringList linhas = b.Escreve();
        EXPECT_EQ(linhas.filter(QStringLiteral("|E500|")).value(0).split(u'|').value(2),
                  QString::fromLatin1(caso.indApur));
        EXPECT_EQ(linhas.filter(QStringLiteral("|E530|")).value(0).split(u'|').value(5),
                  QString::fromLatin1(caso.indDoc));
    }
}

TEST(BlocksE, BuildersOfDifalAndIpiWithoutParent) {
    // Each builder tests only its own parent level; an empty level above it
    // fails with the list's out-of-range error. The tree stays as it was.
    struct Caso {
        const char* nome;
        // Building the parents is kept apart from the call under test, so the list sizes can be
        // taken between the two and compared afterwards.
        std::function<void(TBloco_E&)> antes;
        std::function<void(TBloco_E&)> chama;
        const char* mensagem; // nullptr: out-of-range error
    };
    // The cases come in pairs where it matters: E311 without an E300 fails with the out-of-range
    // error, but with an E300 and no E310 it fails with the message naming E310. The message thus
    // tells which level is missing only when the levels above it exist.
    const Caso casos[] = {
        {"E310", [](TBloco_E&) {}, [](TBloco_E& e) { e.RegistroE310New(); },
         "O registro E310 deve ser filho do registro E300, e não existe nenhum E300 pai!"},
        {"E311 sem E300", [](TBloco_E&) {}, [](TBloco_E& e) { e.RegistroE311New(); }, nullptr},
        {"E311", [](TBloco_E& e) { e.RegistroE300New(); }, [](TBloco_E& e) { e.RegistroE311New(); },
         "O registro E311 deve ser filho do registro E310, e não existe nenhum E310 pai!"},
        {"E316", [](TBloco_E& e) { e.RegistroE300New(); }, [](TBloco_E& e) { e.RegistroE316New(); },
         "O registro E316 deve ser filho do registro E310, e não existe nenhum E310 pai!"},
        {"E313 sem E300", [](TBloco_E&) {}, [](TBloco_E& e) { e.RegistroE313New(); }, nullptr},
        {"E313 sem E310", [](TBloco_E& e) { e.RegistroE300New(); }, [](TBloco_E& e) { e.RegistroE313New(); }, nullptr},
        {"E313",
         [](TBloco_E& e) {
             e.RegistroE300New();
             e.RegistroE310New();
         },
         [](TBloco_E& e) { e.RegistroE313New(); },
         "O registro E313 deve ser filho do registro E311, e não existe nenhum E311 pai!"},
        {"E312",
         [](TBloco_E& e) {
             e.RegistroE300New();
             e.RegistroE310New();
         },
         [](TBloco_E& e) { e.RegistroE312New(); },
         "O registro E312 deve ser filho do registro E311, e não existe nenhum E311 pai!"},
        {"E510", [](TBloco_E&) {}, [](TBloco_E& e) { e.RegistroE510New(); },
         "O registro E510 deve ser filho do registro E500, e não existe nenhum E500 pai!"},
        {"E520", [](TBloco_E&) {}, [](TBloco_E& e) { e.RegistroE520New(); },
         "O registro E520 deve ser filho do registro E500, e não existe nenhum E500 pai!"},
        {"E530 sem E500", [](TBloco_E&) {}, [](TBloco_E& e) { e.RegistroE530New(); }, nullptr},
        {"E530", [](TBloco_E& e) { e.RegistroE500New(); }, [](TBloco_E& e) { e.RegistroE530New(); },
         "O registro E530 deve ser filho do registro E520, e não existe nenhum E520 pai!"},
        {"E531 sem E520", [](TBloco_E& e) { e.RegistroE500New(); }, [](TBloco_E& e) { e.RegistroE531New(); }, nullptr},
        {"E531",
         [](TBloco_E& e) {
             e.RegistroE500New();
             e.RegistroE520New();
         },
         [](TBloco_E& e) { e.RegistroE531New(); },
         "O registro E531 deve ser filho do registro E530, e não existe nenhum E530 pai!"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        BlocoE b(TVersaoLeiauteSPEDFiscal::vlVersao116, 2023, 5);
        caso.antes(b.e);
        const TRegistroE001* e001 = b.e.RegistroE001();
        // Taken after antes, so the parents it built are part of the state that has to survive the
        // failed call.
        const int e300 = e001->RegistroE300.Count(), e500 = e001->RegistroE500.Count();
        if (caso.mensagem == nullptr) {
            EXPECT_THROW(caso.chama(b.e), platform::EArgumentOutOfRange);
        } else {
            try {
                caso.chama(b.e);
                // ADD_FAILURE records the failure and goes on, so the tree checks below still run
                // for this case.
                ADD_FAILURE() << "no exception";
            } catch (const ESPEDFiscalException&) {
                // This handler stands before the general one, so an ESPEDFiscalException fails the
                // test whatever its message says.
                ADD_FAILURE() << "wrong class";
            } catch (const platform::Exception& ex) {
                EXPECT_EQ(ex.message(), QString::fromUtf8(caso.mensagem));
            }
        }
        EXPECT_EQ(e001->RegistroE300.Count(), e300);
        EXPECT_EQ(e001->RegistroE500.Count(), e500);
        // Items(0) on an empty list would itself raise the out-of-range error, so the deeper
        // checks run only if antes built an E300.
        if (e300 > 0) {
            // One E310 is allowed because the E312 and E313 cases build it themselves. What must
            // not appear is an E311 or E316 left behind by a builder that failed.
            EXPECT_LE(e001->RegistroE300.Items(0)->RegistroE310.Count(), 1);
            for (const auto& e310 : e001->RegistroE300.Items(0)->RegistroE310) {
                EXPECT_TRUE(e310->RegistroE311.Count() == 0);
                EXPECT_TRUE(e310->RegistroE316.Count() == 0);
            }
        }
        if (e500 > 0) {
            // No case builds an E510 beforehand, so one found here would come from the failed
            // call. An E520 may exist, from the E531 case, but it must have no E530.
            EXPECT_EQ(e001->RegistroE500.Items(0)->RegistroE510.Count(), 0);
            for (const auto& e520 : e001->RegistroE500.Items(0)->RegistroE520)
                EXPECT_EQ(e520->RegistroE530.Count(), 0);
        }
    }
}

TEST(BlocksE, OpenerWithDataButNothingBelowSaysNoData) {
    // An E001 set "with data" whose lists are empty, or hold only registers
    // its layout doesn't write, says "no data" like the other openers.
    BlocoE vazio(TVersaoLeiauteSPEDFiscal::vlVersao116, 2023, 5);
    EXPECT_EQ(vazio.Escreve(), (QStringList{"|E001|1|", "|E990|2|"}));
    // Without data even the zero entries of E100 and E110 are gone.
    EXPECT_TRUE(blockstest::Entradas(vazio.e).isEmpty());
    // This layout is below the E300 gate, so the six registers stay in the tree but give no line,
    // and the opener has to say 1 instead of 0.
    BlocoE so300(TVersaoLeiauteSPEDFiscal::vlVersao108, 2016, 5);
    so300.PreencheE300();
    EXPECT_EQ(so300.Escreve(), (QStringList{"|E001|1|", "|E990|2|"}));
}
