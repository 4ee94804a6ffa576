// The tree of block D: its builders at every depth and on empty levels, and
// the line hooks of D100, D110 and D510 with what they add, replace or empty.

#include "blocks_d_support_test.h"
#include "testutil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace efd;
using blockstest::BlocoD;
using blockstest::C;

namespace {

// The codes of the lines; for a hook's line without a leading delimiter, its
// text.
QStringList Codigos(const QStringList& ALinhas) {
    QStringList r;
    // A line that starts with the delimiter has an empty section 0, so its code is section 1. A
    // hook's text such as "A110|" has no leading delimiter and is read from section 0.
    for (const QString& l : ALinhas)
        r << l.section(u'|', l.startsWith(u'|') ? 1 : 0, l.startsWith(u'|') ? 1 : 0);
    return r;
}

// The sizes of the lists on the paths of the D120, D370 and D761 builders.
QString Forma(const TBloco_D& ABloco) {
    const TRegistroD001* r = ABloco.RegistroD001();
    // Walks depth first and writes each list's size before descending. An empty tree gives "0 0
    // 0", and a single D100 without children gives "1 0 0 0", so a record added at any visited
    // level changes the string.
    QStringList f{QString::number(r->RegistroD100.Count())};
    for (const auto& d100 : r->RegistroD100) {
        f << QString::number(d100->RegistroD110.Count());
        for (const auto& d110 : d100->RegistroD110)
            f << QString::number(d110->RegistroD120.Count());
    }
    f << QString::number(r->RegistroD350.Count());
    for (const auto& d350 : r->RegistroD350) {
        f << QString::number(d350->RegistroD355.Count());
        for (const auto& d355 : d350->RegistroD355) {
            f << QString::number(d355->RegistroD365.Count());
            for (const auto& d365 : d355->RegistroD365)
                f << QString::number(d365->RegistroD370.Count());
        }
    }
    f << QString::number(r->RegistroD750.Count());
    for (const auto& d750 : r->RegistroD750) {
        f << QString::number(d750->RegistroD760.Count());
        for (const auto& d760 : d750->RegistroD760)
            f << QString::number(d760->RegistroD761.Count());
    }
    return f.join(u' ');
}

} // namespace

// Uses a bare block without a component, since building the tree needs none. D110 is the builder
// that reports its missing parent by name; the deeper ones tested next fail with a range error.
TEST(BlocksDArvore, D110WithoutD100NamesItsParent) {
    TBloco_D d;
    try {
        d.RegistroD110New();
        FAIL() << "no exception";
    } catch (const ESPEDFiscalException& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("O registro D110 deve ser filho do registro D100, e não existe nenhum D100 pai!"));
    }
    // The failed call must not create a parent on its own.
    EXPECT_EQ(d.RegistroD001()->RegistroD100.Count(), 0);
}

TEST(BlocksDArvore, EmptyLevelsFailWithTheListRangeError) {
    // Each case builds the levels above the empty one, then calls the child's
    // builder: it fails and the tree keeps what it had.
    struct Caso {
        const char* nome;
        std::function<void(TBloco_D&)> prepara;
        std::function<void(TBloco_D&)> constroi;
    };
    // The cases go down each path one level at a time, so each possible empty level above D120,
    // D370 and D761 is hit once.
    const Caso casos[] = {
        {"D120 sem D100", [](TBloco_D&) {}, [](TBloco_D& d) { d.RegistroD120New(); }},
        {"D120 sem D110", [](TBloco_D& d) { d.RegistroD100New(); }, [](TBloco_D& d) { d.RegistroD120New(); }},
        {"D370 sem D350", [](TBloco_D&) {}, [](TBloco_D& d) { d.RegistroD370New(); }},
        {"D370 sem D355", [](TBloco_D& d) { d.RegistroD350New(); }, [](TBloco_D& d) { d.RegistroD370New(); }},
        {"D370 sem D365",
         [](TBloco_D& d) {
             d.RegistroD350New();
             d.RegistroD355New();
         },
         [](TBloco_D& d) { d.RegistroD370New(); }},
        {"D761 sem D750", [](TBloco_D&) {}, [](TBloco_D& d) { d.RegistroD761New(); }},
        {"D761 sem D760", [](TBloco_D& d) { d.RegistroD750New(); }, [](TBloco_D& d) { d.RegistroD761New(); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TBloco_D d;
        caso.prepara(d);
        // Comparing the shape before and after shows that a builder which throws has not added a
        // record on its way down.
        const QString antes = Forma(d);
        EXPECT_THROW(caso.constroi(d), platform::EArgumentOutOfRange);
        EXPECT_EQ(Forma(d), antes);
    }
}

// Several parents are built at each depth, and the earlier ones must stay without the new child.
// This catches a builder that takes the first parent instead of the last at any level.
TEST(BlocksDArvore, ChildrenGoUnderTheLastParentAtDepth) {
    TBloco_D d;
    d.RegistroD350New();
    d.RegistroD355New();
    d.RegistroD365New();
    // The first D350 already has a full chain down to D365, so a D370 placed in the wrong branch
    // would find a parent there without any error.
    TRegistroD350* ecf = d.RegistroD350New();
    d.RegistroD355New();
    d.RegistroD365New();
    TRegistroD355* z = d.RegistroD355New();
    d.RegistroD365New();
    TRegistroD365* tot = d.RegistroD365New();
    // Lands under the second D365 of the second D355 of the second D350. The checks on the other
    // branches expect zero D370.
    TRegistroD370* m = d.RegistroD370New();
    ASSERT_EQ(ecf->RegistroD355.Count(), 2);
    EXPECT_EQ(ecf->RegistroD355.Items(1), z);
    ASSERT_EQ(z->RegistroD365.Count(), 2);
    EXPECT_EQ(z->RegistroD365.Items(1), tot);
    ASSERT_EQ(tot->RegistroD370.Count(), 1);
    EXPECT_EQ(tot->RegistroD370.Items(0), m);
    EXPECT_EQ(ecf->RegistroD355.Items(0)->RegistroD365.Items(0)->RegistroD370.Count(), 0);
    EXPECT_EQ(
        d.RegistroD001()->RegistroD350.Items(0)->RegistroD355.Items(0)->RegistroD365.Items(0)->RegistroD370.Count(), 0);

    d.RegistroD100New();
    d.RegistroD195New();
    TRegistroD100* doc = d.RegistroD100New();
    d.RegistroD195New();
    TRegistroD195* obs = d.RegistroD195New();
    // Goes to the second D195 of the second D100; the first document's D195 must stay without a
    // D197.
    TRegistroD197* aj = d.RegistroD197New();
    EXPECT_EQ(doc->RegistroD195.Items(1), obs);
    EXPECT_EQ(obs->RegistroD197.Items(0), aj);
    EXPECT_EQ(d.RegistroD001()->RegistroD100.Items(0)->RegistroD195.Items(0)->RegistroD197.Count(), 0);

    d.RegistroD750New();
    d.RegistroD760New();
    TRegistroD750* cons = d.RegistroD750New();
    TRegistroD760* t = d.RegistroD760New();
    TRegistroD761* fcp = d.RegistroD761New();
    EXPECT_EQ(cons->RegistroD760.Items(0), t);
    EXPECT_EQ(t->RegistroD761.Items(0), fcp);
    EXPECT_EQ(d.RegistroD001()->RegistroD750.Items(0)->RegistroD760.Items(0)->RegistroD761.Count(), 0);
}

// A hook can be installed through the events object or by assigning the block's own member, and
// both kinds run in the same write, before hook first.
TEST(BlocksDArvore, HooksThroughEventsAndDirectlyOnTheBlock) {
    BlocoD b(TVersaoLeiauteSPEDFiscal::vlVersao116);
    QStringList chamadas;
    b.sped.EventsBloco_D()->SetOnWriteRegistroD100([&](QString&) { chamadas << "on"; });
    b.d.OnBeforeWriteRegistroD100 = [&](QString&) { chamadas << "antes"; };
    b.d.RegistroD100New();
    b.Escreve();
    EXPECT_EQ(chamadas, (QStringList{"antes", "on"}));
    // The events object's getters report only what was set through it, so the hook assigned
    // directly on the block runs but does not show up here.
    EXPECT_TRUE(static_cast<bool>(b.sped.EventsBloco_D()->OnWriteRegistroD100()));
    EXPECT_FALSE(static_cast<bool>(b.sped.EventsBloco_D()->OnBeforeWriteRegistroD100()));
}

TEST(BlocksDArvore, ListHooksRunOncePerParentAlsoForEmptyLists) {
    // The first D100 has a D110, the second none; only the second D500 has
    // D510 lines. Each before/after text becomes a line of its own.
    BlocoD b(TVersaoLeiauteSPEDFiscal::vlVersao116);
    TEventsBloco_D& ev = *b.sped.EventsBloco_D();
    ev.SetOnBeforeWriteRegistroD110([](QString& l) { l = QStringLiteral("A110"); });
    ev.SetOnAfterWriteRegistroD110([](QString& l) { l = QStringLiteral("Z110"); });
    ev.SetOnBeforeWriteRegistroD510([](QString& l) { l = QStringLiteral("A510"); });
    ev.SetOnAfterWriteRegistroD510([](QString& l) { l = QStringLiteral("Z510"); });
    // Each kind of parent appears once with children and once without, in opposite order for D100
    // and D500.
    b.d.RegistroD100New();
    b.d.RegistroD110New();
    b.d.RegistroD100New();
    b.d.RegistroD500New();
    b.d.RegistroD500New();
    b.d.RegistroD510New();
    b.d.RegistroD510New();
    const QStringList l = b.Escreve();
    // The before and after texts enclose each parent's list even when it is empty, as in "A110",
    // "Z110" under the second D100.
    EXPECT_EQ(Codigos(l), (QStringList{"D001", "D100", "A110", "D110", "Z110", "D100", "A110", "Z110", "D500", "A510",
                                       "Z510", "D500", "A510", "D510", "D510", "Z510", "D990"}));
    // The writer adds the closing delimiter to a hook's text but no leading one, so the hook must
    // supply that itself if it wants a regular line.
    EXPECT_TRUE(l.contains(QStringLiteral("A110|")));
    // Hook lines count in QTD_LIN_D, in no register counter.
    EXPECT_EQ(l.last(), QStringLiteral("|D990|17|"));
    EXPECT_EQ(blockstest::Entradas(b.d), (QStringList{"D100=2", "D110=1", "D500=2", "D510=2"}));
}

TEST(BlocksDArvore, OnHookThatRewritesD100KeepsItsChildrenAfterIt) {
    BlocoD b(TVersaoLeiauteSPEDFiscal::vlVersao116);
    // The hook gets the line before its closing delimiter is added, which is why appending
    // "|EXTRA" yields one more complete field.
    b.sped.EventsBloco_D()->SetOnWriteRegistroD100([](QString& l) { l += QStringLiteral("|EXTRA"); });
    b.d.RegistroD100New()->COD_MOD = QStringLiteral("57");
    b.d.RegistroD101New();
    b.d.RegistroD110New();
    b.d.RegistroD195New();
    const QStringList l = b.Escreve();
    // The children are still written after the altered line and in their usual order.
    EXPECT_EQ(Codigos(l), (QStringList{"D001", "D100", "D101", "D110", "D195", "D990"}));
    EXPECT_TRUE(l[1].endsWith(QStringLiteral("||||EXTRA|"))) << l[1].toStdString();
    EXPECT_EQ(b.d.RegistroD100Count, 1);
}

TEST(BlocksDArvore, LineEmptiedByItsHookIsNotWrittenNorCounted) {
    // The emptied D100 and D510 lines count nowhere; their children and the
    // other lines are written and counted as usual.
    BlocoD b(TVersaoLeiauteSPEDFiscal::vlVersao116);
    // The hook runs for each D100 and sees only text, so the document to drop is marked through
    // its participant code.
    b.sped.EventsBloco_D()->SetOnWriteRegistroD100([](QString& l) {
        if (l.contains(QStringLiteral("|APAGA|")))
            l.clear();
    });
    b.sped.EventsBloco_D()->SetOnWriteRegistroD510([](QString& l) { l.clear(); });
    b.d.RegistroD100New()->COD_PART = QStringLiteral("APAGA");
    b.d.RegistroD110New();
    b.d.RegistroD100New()->COD_PART = QStringLiteral("FICA");
    b.d.RegistroD500New();
    b.d.RegistroD510New();
    b.d.RegistroD590New();
    const QStringList l = b.Escreve();
    // D110 follows D001 directly: it belongs to the first D100, whose own line was emptied.
    // Dropping a parent's line this way does not drop its children.
    EXPECT_EQ(Codigos(l), (QStringList{"D001", "D110", "D100", "D500", "D590", "D990"}));
    EXPECT_EQ(l.last(), QStringLiteral("|D990|6|"));
    EXPECT_EQ(b.d.RegistroD100Count, 1);
    EXPECT_EQ(b.d.RegistroD510Count, 0);
    EXPECT_EQ(blockstest::Entradas(b.d), (QStringList{"D100=1", "D110=1", "D500=1", "D590=1"}));
}

TEST(BlocksDArvore, HookLinesInTheFileCountIn9999) {
    // A before hook's line is in the file, in QTD_LIN_D and in 9999, and in
    // no 9900 entry; an emptied line is in none of them.
    QTemporaryDir pasta;
    BlocoD b(TVersaoLeiauteSPEDFiscal::vlVersao116);
    b.sped.SetPath(pasta.path());
    b.sped.SetArquivo(QStringLiteral("SPED.txt"));
    // The text has a leading delimiter here, so the line looks like a register, yet it must not
    // produce a 9900 entry of its own.
    b.sped.EventsBloco_D()->SetOnBeforeWriteRegistroD100([](QString& l) { l = QStringLiteral("|ANTES"); });
    b.sped.EventsBloco_D()->SetOnWriteRegistroD110([](QString& l) { l.clear(); });
    b.d.RegistroD100New();
    b.d.RegistroD110New();
    b.d.RegistroD120New();
    b.sped.SaveFileTXT();
    const QList<QString> linhas = efdtest::Linhas(efdtest::LerArquivo(pasta.filePath(QStringLiteral("SPED.txt"))));
    const qsizetype d001 = linhas.indexOf(QStringLiteral("|D001|0|"));
    ASSERT_GE(d001, 0);
    // D120 stands without its D110, whose line was emptied, and the closer's five are exactly the
    // lines shown, the hook's line included.
    EXPECT_EQ(linhas.mid(d001, 5),
              (QList<QString>{"|D001|0|", "|ANTES|", "|D100|0|0|||00|||||||||0,00|0,00|0|0,00|0,00|0,00|0,00|||||",
                              "|D120|||||", "|D990|5|"}));
    // Compared with the real number of lines in the file, so a hook line missing from the total
    // would show here.
    EXPECT_EQ(linhas.last(), QStringLiteral("|9999|%1|").arg(linhas.size()));
    EXPECT_TRUE(linhas.contains(QStringLiteral("|9900|D100|1|")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("|9900|D120|1|")));
    EXPECT_FALSE(linhas.contains(QStringLiteral("|9900|D110|1|")));
    EXPECT_FALSE(linhas.contains(QStringLiteral("|9900|ANTES|1|")));
}

TEST(BlocksDArvore, LimpaRegistrosKeepsTheHooks) {
    BlocoD b(TVersaoLeiauteSPEDFiscal::vlVersao116);
    int chamadas = 0;
    b.sped.EventsBloco_D()->SetOnWriteRegistroD510([&](QString&) { ++chamadas; });
    b.d.RegistroD500New();
    b.d.RegistroD510New();
    b.Escreve();
    EXPECT_EQ(b.d.RegistroD510Count, 1);
    // Resets the counters, the tree, the written lines and the opener's indicator, and keeps the
    // installed hooks.
    b.d.LimpaRegistros();
    EXPECT_EQ(b.d.RegistroD500Count, 0);
    EXPECT_EQ(b.d.RegistroD510Count, 0);
    EXPECT_EQ(b.d.RegistroD001()->IND_MOV, TIndMov::imSemDados);
    EXPECT_EQ(b.d.RegistroD001()->RegistroD500.Count(), 0);
    EXPECT_TRUE(b.d.Conteudo().isEmpty());
    ASSERT_TRUE(static_cast<bool>(b.d.OnWriteRegistroD510));
    // The indicator went back to "no data" with the clearing, so the second round has to open the
    // block again before filling it.
    b.d.RegistroD001New()->IND_MOV = TIndMov::imComDados;
    b.d.RegistroD500New();
    b.d.RegistroD510New();
    b.Escreve();
    // One call for each of the two writes, which shows the hook was not only kept but still runs.
    EXPECT_EQ(chamadas, 2);
}
