// Lines of block G: the forms of G110 to G140 by layout, the order of G126
// before G130, the silent G140 check and the builders without their parents.

#include "blocks_support_test.h"

#include "sped/efd/bloco_0.h"
#include "sped/efd/bloco_g.h"

#include <gtest/gtest.h>

using namespace efd;
using platform::Currency;

namespace {

Currency C(double v) {
    return Currency::fromDouble(v);
}

// Besides building block G, this fixture gathers the messages the component reports, so a test can
// tell whether the item check spoke up.
struct BlocoG : blockstest::Componente {
    TBloco_G& g;
    QStringList erros;
    explicit BlocoG(TVersaoLeiauteSPEDFiscal ver) : Componente(ver, 2023, 5), g(*sped.Bloco_G()) {
        // The handler captures this, so the fixture must stay where it was constructed; a copy or
        // a move would leave the handler pointing at the old object.
        sped.SetOnError([this](const QString& m) { erros << m; });
    }

    // One G110 with one G125, built with its G130 (and G140) before its G126.
    void Preenche() {
        g.RegistroG001New()->IND_MOV = TIndMov::imComDados;
        TRegistroG110* g110 = g.RegistroG110New();
        g110->DT_INI = ini;
        g110->DT_FIN = fim;
        // MODO_CIAP and SALDO_FN_ICMS reach the line only in the older form of G110. They are
        // filled in for all layouts so that the newer form can be seen to leave them out.
        g110->MODO_CIAP = QStringLiteral("C");
        g110->SALDO_IN_ICMS = C(1000);
        g110->SALDO_FN_ICMS = C(900);
        g110->SOM_PARC = C(100);
        g110->VL_TRIB_EXP = C(800);
        g110->VL_TOTAL = C(1600);
        // A plain double and not a Currency, expected with eight decimals: 0.5 becomes 0,50000000.
        g110->IND_PER_SAI = 0.5;
        g110->ICMS_APROP = C(50);
        g110->SOM_ICMS_OC = C(0);
        TRegistroG125* g125 = g.RegistroG125New();
        g125->COD_IND_BEM = QStringLiteral("BEM1");
        g125->DT_MOV = ini + 2;
        g125->TIPO_MOV = TMovimentoBens::mbcIM;
        g125->VL_IMOB_ICMS_OP = C(4800);
        // Instalment numbers are expected with three digits, 7 as 007 here and 12 as 012 in the
        // G126.
        g125->NUM_PARC = 7;
        g125->VL_PARC_PASS = C(100);
        g125->VL_PARC_APROP = C(50);
        // Built ahead of the G126 on purpose. Both hang from the G125, and the golden test expects
        // the G126 line first, so the output order must come from the writer and not from the
        // order of these calls.
        TRegistroG130* g130 = g.RegistroG130New();
        g130->IND_EMIT = TIndEmit::edTerceiros;
        g130->COD_PART = QStringLiteral("F1");
        g130->COD_MOD = QStringLiteral("55");
        g130->SERIE = QStringLiteral("1");
        g130->NUM_DOC = QStringLiteral("321");
        g130->CHV_NFE_CTE = QStringLiteral("CHAVE");
        g130->DT_DOC = ini + 1;
        g130->NUM_DA = QStringLiteral("DA9");
        TRegistroG140* g140 = g.RegistroG140New();
        g140->NUM_ITEM = QStringLiteral("1");
        g140->COD_ITEM = QStringLiteral("P1");
        g140->QTDE = 2;
        g140->UNID = QStringLiteral("UN");
        g140->VL_ICMS_OP_APLICADO = 4800;
        TRegistroG126* g126 = g.RegistroG126New();
        g126->DT_INI = ini;
        g126->DT_FIN = fim;
        g126->NUM_PARC = 12;
        g126->VL_PARC_PASS = C(100);
        g126->VL_TRIB_OC = C(800);
        g126->VL_TOTAL = C(1600);
        g126->IND_PER_SAI = 0.5;
        g126->VL_PARC_APROP = C(50);
    }

    QStringList Escreve() {
        // The opener goes first because it writes the registers below it, and the closer's total
        // has to include them.
        g.WriteRegistroG001();
        g.WriteRegistroG990();
        return g.Conteudo();
    }
};

} // namespace

TEST(BlocksG, GoldenLinesUnderLayout017) {
    BlocoG b(TVersaoLeiauteSPEDFiscal::vlVersao116);
    // Registering P1 in 0200 is what keeps the item check quiet. Without it the G140 would be
    // reported, and the check that erros is empty would fail.
    b.sped.Bloco_0()->Registro0200New()->COD_ITEM = QStringLiteral("P1");
    b.Preenche();
    const QStringList linhas = b.Escreve();
    ASSERT_EQ(linhas.size(), 7);
    EXPECT_EQ(linhas[0], QStringLiteral("|G001|0|"));
    blockstest::EsperaCampos(linhas[1], {"G110", "01052023", "31052023", "1000,00", "100,00", "800,00", "1600,00",
                                         "0,50000000", "50,00", "0,00"});
    // VL_PARC_APROP is set to 50 but isn't in this form, which ends with VL_PARC_PASS. The older
    // form, checked in the next test, carries it last. The three zeros are amounts Preenche leaves
    // unset.
    blockstest::EsperaCampos(linhas[2],
                             {"G125", "BEM1", "03052023", "IM", "4800,00", "0,00", "0,00", "0,00", "007", "100,00"});
    blockstest::EsperaCampos(
        linhas[3], {"G126", "01052023", "31052023", "012", "100,00", "800,00", "1600,00", "0,50000000", "50,00"});
    blockstest::EsperaCampos(linhas[4], {"G130", "1", "F1", "55", "1", "321", "CHAVE", "02052023", "DA9"});
    blockstest::EsperaCampos(linhas[5], {"G140", "001", "P1", "2,00", "UN", "4800,00", "0,00", "0,00", "0,00"});
    EXPECT_EQ(linhas[6], QStringLiteral("|G990|7|"));
    EXPECT_EQ(blockstest::Entradas(b.g), (QStringList{"G110=1", "G125=1", "G126=1", "G130=1", "G140=1"}));
    EXPECT_TRUE(b.erros.isEmpty());
}

TEST(BlocksG, FormsByLayout) {
    // Fields after the code per register, and whether G126 is written.
    // Layouts 001 and 002 take the forms of 003.
    struct Caso {
        TVersaoLeiauteSPEDFiscal ver;
        int g110, g125, g130, g140;
        bool g126;
    };
    using enum TVersaoLeiauteSPEDFiscal;
    // The table pins two changes separately: G126 is already written at vlVersao112, while G130
    // and G140 grow only at vlVersao113, from 7 to 8 fields and from 2 to 8. G110 and G125 get
    // shorter instead, from 11 to 9 and from 10 to 9.
    const Caso casos[] = {
        {vlVersao100, 11, 10, 7, 2, false}, {vlVersao102, 11, 10, 7, 2, false}, {vlVersao112, 9, 9, 7, 2, true},
        {vlVersao113, 9, 9, 8, 8, true},    {vlVersao116, 9, 9, 8, 8, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(Ord(caso.ver));
        BlocoG b(caso.ver);
        b.Preenche();
        const QStringList linhas = b.Escreve();
        // Returns the number of fields after the code in the first line of a register, or -1 if it
        // has none. The bars number two more than the fields, so a G126 with ten bars gives 8.
        auto campos = [&](const char* reg) {
            const QStringList l = linhas.filter(QStringLiteral("|%1|").arg(QLatin1String(reg)));
            return l.isEmpty() ? -1 : int(l[0].count(u'|')) - 2;
        };
        EXPECT_EQ(campos("G110"), caso.g110);
        EXPECT_EQ(campos("G125"), caso.g125);
        EXPECT_EQ(campos("G130"), caso.g130);
        EXPECT_EQ(campos("G140"), caso.g140);
        EXPECT_EQ(campos("G126"), caso.g126 ? 8 : -1);
        EXPECT_EQ(b.g.RegistroG126Count, caso.g126 ? 1 : 0);
        // Every counted line is in the block.
        EXPECT_EQ(b.g.RegistroG990()->QTD_LIN_G, linhas.size());
        if (!caso.g126) {
            blockstest::EsperaCampos(linhas[1], {"G110", "01052023", "31052023", "C", "1000,00", "900,00", "100,00",
                                                 "800,00", "1600,00", "0,50000000", "50,00", "0,00"});
            EXPECT_TRUE(linhas[2].endsWith(QStringLiteral("|007|100,00|50,00|"))) << linhas[2].toStdString();
        }
    }
}

TEST(BlocksG, ItemNumberFittedToThreeAndTheItemCheck) {
    BlocoG b(TVersaoLeiauteSPEDFiscal::vlVersao113);
    b.Preenche();
    // This second G140 joins the one from Preenche under the same G130, so one run covers both
    // padding and cutting.
    TRegistroG140* longo = b.g.RegistroG140New();
    longo->NUM_ITEM = QStringLiteral("1234");
    longo->COD_ITEM = QStringLiteral("P9");
    const QStringList linhas = b.Escreve();
    const QStringList g140 = linhas.filter(QStringLiteral("|G140|"));
    ASSERT_EQ(g140.size(), 2);
    // The item number is fitted to three characters: 1 is padded to 001, and 1234 keeps its first
    // three, 123.
    EXPECT_EQ(g140[0].split(u'|').value(2), QStringLiteral("001"));
    EXPECT_EQ(g140[1].split(u'|').value(2), QStringLiteral("123"));
    // Neither item is in 0200: both are reported, and both lines are written.
    EXPECT_EQ(b.erros, (QStringList{"(G-G140) ITENS: O código do item \"P1\" não existe no registro 0200!",
                                    "(G-G140) ITENS: O código do item \"P9\" não existe no registro 0200!"}));
    EXPECT_EQ(b.g.RegistroG140Count, 2);
}

TEST(BlocksG, OpenerWithoutG110SaysNoData) {
    BlocoG b(TVersaoLeiauteSPEDFiscal::vlVersao116);
    // IND_MOV says there is data, but with no G110 to write the opener prints 1.
    b.g.RegistroG001New()->IND_MOV = TIndMov::imComDados;
    EXPECT_EQ(b.Escreve(), (QStringList{"|G001|1|", "|G990|2|"}));
    BlocoG s(TVersaoLeiauteSPEDFiscal::vlVersao116);
    s.Preenche();
    // The flag is changed on the opener Preenche built, so its G110 is still in the tree. The
    // count of zero then shows that counters move when lines are written, not when registers are
    // built.
    s.g.RegistroG001()->IND_MOV = TIndMov::imSemDados;
    EXPECT_EQ(s.Escreve(), (QStringList{"|G001|1|", "|G990|2|"}));
    EXPECT_EQ(s.g.RegistroG110Count, 0);
}

TEST(BlocksG, BuildersWithoutParent) {
    struct Caso {
        const char* nome;
        std::function<void(TBloco_G&)> antes;
        std::function<void(TBloco_G&)> chama;
        const char* mensagem; // nullptr: out-of-range error
    };
    // A builder names its missing parent only if the level above that parent exists. G126 with
    // nothing built fails with the out-of-range error; with a G110 but no G125 it gives the
    // message about G125. G140 sits one level deeper, so it has two out-of-range cases.
    const Caso casos[] = {
        {"G125", [](TBloco_G&) {}, [](TBloco_G& g) { g.RegistroG125New(); },
         "O registro G125 deve ser filho do registro G110, e não existe nenhum G110 pai!"},
        {"G126 sem G110", [](TBloco_G&) {}, [](TBloco_G& g) { g.RegistroG126New(); }, nullptr},
        {"G126", [](TBloco_G& g) { g.RegistroG110New(); }, [](TBloco_G& g) { g.RegistroG126New(); },
         "O registro G126 deve ser filho do registro G125, e não existe nenhum G125 pai!"},
        {"G130", [](TBloco_G& g) { g.RegistroG110New(); }, [](TBloco_G& g) { g.RegistroG130New(); },
         "O registro G130 deve ser filho do registro G125, e não existe nenhum G125 pai!"},
        {"G140 sem G110", [](TBloco_G&) {}, [](TBloco_G& g) { g.RegistroG140New(); }, nullptr},
        {"G140 sem G125", [](TBloco_G& g) { g.RegistroG110New(); }, [](TBloco_G& g) { g.RegistroG140New(); }, nullptr},
        {"G140",
         [](TBloco_G& g) {
             g.RegistroG110New();
             g.RegistroG125New();
         },
         [](TBloco_G& g) { g.RegistroG140New(); },
         "O registro G140 deve ser filho do registro G130, e não existe nenhum G130 pai!"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        BlocoG b(TVersaoLeiauteSPEDFiscal::vlVersao116);
        caso.antes(b.g);
        const auto& g110 = b.g.RegistroG001()->RegistroG110;
        // Counted after antes and before the call under test, so the comparison below covers only
        // what the failing builder did.
        const int n110 = g110.Count();
        if (caso.mensagem == nullptr) {
            EXPECT_THROW(caso.chama(b.g), platform::EArgumentOutOfRange);
        } else {
            try {
                caso.chama(b.g);
                // The failure is recorded without leaving the test, so the checks on the tree
                // still run.
                ADD_FAILURE() << "no exception";
            } catch (const ESPEDFiscalException&) {
                ADD_FAILURE() << "wrong class";
            } catch (const platform::Exception& ex) {
                EXPECT_EQ(ex.message(), QString::fromUtf8(caso.mensagem));
            }
        }
        EXPECT_EQ(g110.Count(), n110);
        for (const auto& r : g110)
            for (const auto& g125 : r->RegistroG125) {
                // Only the G140 case has a G125 at this point, and antes gives it no children. A
                // G126 or G130 here would mean a builder had added a parent before failing.
                EXPECT_EQ(g125->RegistroG126.Count(), 0);
                EXPECT_EQ(g125->RegistroG130.Count(), 0);
            }
    }
}
