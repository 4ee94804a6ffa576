// Block C as a whole: builders that fail without their parent, attachment
// under the last parent, the opener over its ten lists, writing in two passes
// and lines that an "on" hook empties.

#include "blocks_c_support_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

using namespace efd;
using blockstest::BlocoC;

namespace {

constexpr auto v017 = TVersaoLeiauteSPEDFiscal::vlVersao116;

// The sizes of the lists that the failing builders walk.
QString Arvore(TBloco_C& c, TBloco_B& b) {
    // The result is a flat text of counts, taken before and after a failing call and compared.
    // With a single C300 and nothing below, it reads "1,0,0,0,0,0,0": five top lists, then the
    // C310 and C320 of that C300.
    const TRegistroC001* r = c.RegistroC001();
    QStringList s;
    s << QString::number(r->RegistroC300.Count()) << QString::number(r->RegistroC350.Count())
      << QString::number(r->RegistroC400.Count()) << QString::number(r->RegistroC800.Count())
      << QString::number(b.RegistroB001()->RegistroB500.Count());
    for (const auto& c300 : r->RegistroC300) {
        s << QString::number(c300->RegistroC310.Count()) << QString::number(c300->RegistroC320.Count());
        for (const auto& c320 : c300->RegistroC320)
            s << QString::number(c320->RegistroC321.Count());
    }
    // A C460 without items still adds a "0", so the case that stops at C460 shows "0,0,1,0,0,0".
    for (const auto& c400 : r->RegistroC400)
        for (const auto& c405 : c400->RegistroC405)
            for (const auto& c460 : c405->RegistroC460)
                s << QString::number(c460->RegistroC470.Count());
    return s.join(u',');
}

} // namespace

// Each case builds the tree down to just above the missing level and then calls a builder that
// needs that level. The call must throw and must leave the counted lists as they were. C310 to
// C330 explain the missing parent in a message; the other builders give a plain range error.
TEST(BlocksCArvore, BuildersWithoutTheirParent) {
    struct Caso {
        const char* nome;
        // Prepares the parents that do exist; a failure in here is outside the try and is not
        // taken for the expected one.
        std::function<void(TBloco_C&)> monta;
        // Receives both blocks because the last case calls a builder of block B.
        std::function<void(TBloco_C&, TBloco_B&)> chama;
        const char* mensagem; // null: the list's range error
    };
    const auto nada = [](TBloco_C&) {};
    // C321 and C330 can lack a parent at more than one level. The message names the highest one
    // missing, so each level has its own case and its own text.
    const Caso casos[] = {
        {"C310", nada, [](TBloco_C& c, TBloco_B&) { c.RegistroC310New(); },
         "O registro C310 deve ser filho do registro C300, e não existe nenhum C300 pai!"},
        {"C320", nada, [](TBloco_C& c, TBloco_B&) { c.RegistroC320New(); },
         "O registro C320 deve ser filho do registro C300, e não existe nenhum C300 pai!"},
        {"C321 sem C300", nada, [](TBloco_C& c, TBloco_B&) { c.RegistroC321New(); },
         "O registro C321 deve ser filho de um registro C320 filho de um registro C300, e não existe nenhum C300 pai!"},
        {"C321 sem C320", [](TBloco_C& c) { c.RegistroC300New(); }, [](TBloco_C& c, TBloco_B&) { c.RegistroC321New(); },
         "O registro C321 deve ser filho do registro C320, e não existe nenhum C320 pai!"},
        {"C330 sem C300", nada, [](TBloco_C& c, TBloco_B&) { c.RegistroC330New(); },
         "O registro C330 deve ser filho de um registro C321 filho de um registro C320 filho de um registro C300, e "
         "não existe nenhum C300 pai!"},
        {"C330 sem C320", [](TBloco_C& c) { c.RegistroC300New(); }, [](TBloco_C& c, TBloco_B&) { c.RegistroC330New(); },
         "O registro C330 deve ser filho do registro C321 filho de um registro C320, e não existe nenhum C320 pai!"},
        {"C330 sem C321",
         [](TBloco_C& c) {
             // C300 and C320 are there, so the only gap left above C330 is C321.
             c.RegistroC300New();
             c.RegistroC320New();
         },
         [](TBloco_C& c, TBloco_B&) { c.RegistroC330New(); },
         "O registro C330 deve ser filho do registro C321, e não existe nenhum C321 pai!"},
        {"C370", nada, [](TBloco_C& c, TBloco_B&) { c.RegistroC370New(); }, nullptr},
        {"C480 sem C470",
         [](TBloco_C& c) {
             // The chain stops at C460, one level short of the C470 that C480 needs.
             c.RegistroC400New();
             c.RegistroC405New();
             c.RegistroC460New();
         },
         [](TBloco_C& c, TBloco_B&) { c.registroC480New(); }, nullptr},
        {"C857 sem C855", [](TBloco_C& c) { c.RegistroC800New(); }, [](TBloco_C& c, TBloco_B&) { c.RegistroC857New(); },
         nullptr},
        {"B510 sem B500", nada, [](TBloco_C&, TBloco_B& b) { b.RegistroB510New(); }, nullptr},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new component for each case; a shared one could hold a parent built by an earlier case
        // and the call would then succeed.
        BlocoC t(v017, 2023, 5);
        caso.monta(*t.c);
        // Taken after monta, so the parents built on purpose are part of the comparison.
        const QString antes = Arvore(*t.c, *t.sped.Bloco_B());
        try {
            caso.chama(*t.c, *t.sped.Bloco_B());
            // Reports the missing exception without leaving the loop, so the tree is still
            // compared and the later cases still run.
            ADD_FAILURE() << "sem exceção";
        } catch (const platform::Exception& e) {
            if (caso.mensagem) {
                // The expected texts hold accented letters, so they are decoded as UTF-8 before
                // the comparison.
                EXPECT_EQ(e.message(), QString::fromUtf8(caso.mensagem));
                // The plain base class, not the component's own.
                EXPECT_EQ(typeid(e), typeid(platform::Exception));
            } else {
                // The cast also accepts a class derived from the range error, unlike the exact
                // type check above. On failure the name of the type really thrown is printed.
                EXPECT_NE(dynamic_cast<const platform::EArgumentOutOfRange*>(&e), nullptr) << typeid(e).name();
            }
        }
        // A builder that added a record before finding its parent missing would change one of
        // these counts.
        EXPECT_EQ(Arvore(*t.c, *t.sped.Bloco_B()), antes);
    }
}

// Levels get two entries where it matters, so a builder that took the first parent instead of the
// last would put its record in another place, and the pointer comparisons would fail.
TEST(BlocksCArvore, AttachUnderTheLastParentAtEveryLevel) {
    BlocoC t(v017, 2023, 5);
    TBloco_C& c = *t.c;
    c.RegistroC400New();
    c.RegistroC405New();
    c.RegistroC460New();
    // From here on the first C400 gets nothing more. The second receives two C405, and the second
    // of those two C460.
    c.RegistroC400New();
    c.RegistroC405New();
    c.RegistroC405New();
    c.RegistroC460New();
    TRegistroC460* ultimo = c.RegistroC460New();
    TRegistroC470* item = c.registroC470New();
    TRegistroC480* comp = c.registroC480New();
    // Items counts from zero, so Items(1) at each level is the last of two.
    EXPECT_EQ(ultimo, c.RegistroC001()->RegistroC400.Items(1)->RegistroC405.Items(1)->RegistroC460.Items(1));
    EXPECT_EQ(ultimo->RegistroC470.Items(0), item);
    EXPECT_EQ(item->RegistroC480.Items(0), comp);

    c.RegistroC300New();
    c.RegistroC300New();
    // Both C320 belong to the second C300; C321 and C330 then go under the second C320.
    c.RegistroC320New();
    c.RegistroC320New();
    c.RegistroC321New();
    TRegistroC330* u = c.RegistroC330New();
    EXPECT_EQ(
        c.RegistroC001()->RegistroC300.Items(1)->RegistroC320.Items(1)->RegistroC321.Items(0)->RegistroC330.Items(0),
        u);
    // The first C300 stays without children, even though it could have taken them.
    EXPECT_EQ(c.RegistroC001()->RegistroC300.Items(0)->RegistroC320.Count(), 0);
}

TEST(BlocksCArvore, OpenerSaysWithDataOnlyWithRegistersBelow) {
    struct Caso {
        const char* reg;
        std::function<void(TBloco_C&)> monta;
    };
    // One case with nothing built, marked by an empty name, and one for each of the ten lists,
    // with a single register in it.
    const Caso casos[] = {
        {"", [](TBloco_C&) {}},
        {"C100", [](TBloco_C& c) { c.RegistroC100New(); }},
        {"C300", [](TBloco_C& c) { c.RegistroC300New(); }},
        {"C350", [](TBloco_C& c) { c.RegistroC350New(); }},
        {"C400", [](TBloco_C& c) { c.RegistroC400New(); }},
        {"C495", [](TBloco_C& c) { c.RegistroC495New(); }},
        {"C500", [](TBloco_C& c) { c.RegistroC500New()->COD_MOD = QStringLiteral("06"); }},
        {"C600", [](TBloco_C& c) { c.RegistroC600New(); }},
        {"C700", [](TBloco_C& c) { c.RegistroC700New(); }},
        {"C800", [](TBloco_C& c) { c.RegistroC800New(); }},
        {"C860", [](TBloco_C& c) { c.RegistroC860New(); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.reg);
        BlocoC t(v017, 2023, 5);
        caso.monta(*t.c);
        const QStringList l = t.Escreve();
        // True for the empty name, whose first character is the terminator.
        if (*caso.reg == 0) {
            EXPECT_EQ(l, (QStringList{"|C001|1|", "|C990|2|"}));
            // The flag in the record must agree with the one in the line.
            EXPECT_EQ(t.c->RegistroC001()->IND_MOV, TIndMov::imSemDados);
            EXPECT_TRUE(blockstest::Entradas(*t.c).isEmpty());
        } else {
            // The opener, the one register and the closer. The size is asserted because l[1] is
            // read below.
            ASSERT_EQ(l.size(), 3);
            EXPECT_EQ(l[0], QStringLiteral("|C001|0|"));
            EXPECT_TRUE(l[1].startsWith(QStringLiteral("|%1|").arg(QLatin1String(caso.reg)))) << l[1].toStdString();
            EXPECT_EQ(blockstest::Entradas(*t.c), QStringList{QStringLiteral("%1=1").arg(QLatin1String(caso.reg))});
        }
    }
}

// WriteRegistroC001 may be called more than once before the block is closed. Written records leave
// their lists while the counters and the text go on growing, and the opener line is not repeated.
TEST(BlocksCArvore, TwoPasses) {
    BlocoC t(v017, 2023, 5);
    TBloco_C& c = *t.c;
    c.RegistroC100New();
    c.RegistroC300New();
    c.RegistroC310New();
    c.RegistroC800New();
    c.RegistroC810New();
    // Writes seven lines: C001, C100, C300, C310, C800, C810 and a C815 that comes out although no
    // call here builds one.
    c.WriteRegistroC001();
    const TRegistroC001* r = c.RegistroC001();
    // Counts cannot be negative, so a sum of zero means that all three lists are empty.
    EXPECT_EQ(r->RegistroC100.Count() + r->RegistroC300.Count() + r->RegistroC800.Count(), 0);
    // The counters outlive the records they counted; the second pass adds to them.
    EXPECT_EQ(c.RegistroC300Count, 1);
    EXPECT_EQ(c.RegistroC810Count, 1);
    // The second pass writes only what was added since.
    c.RegistroC300New();
    c.RegistroC300New();
    // Goes under the second of the two new C300. The C300 of the first pass has already left the
    // list and cannot be its parent.
    c.RegistroC310New();
    c.RegistroC860New();
    // Adds four lines, two C300, one C310 and one C860, to the seven already there.
    c.WriteRegistroC001();
    // Closed once, after both passes, so its total of 12 covers 7 + 4 and its own line.
    c.WriteRegistroC990();
    const QStringList l = c.Conteudo();
    EXPECT_EQ(t.Linhas("C001"), QStringList{"|C001|0|"});
    EXPECT_EQ(t.Linhas("C990").size(), 1);
    // One from the first pass and two from the second; a record written twice would make it more.
    EXPECT_EQ(t.Linhas("C300").size(), 3);
    EXPECT_EQ(l.size(), 12); // C001, C100, C300, C310, C800, C810, C815, C300, C300, C310, C860, C990
    EXPECT_EQ(l.last(), QStringLiteral("|C990|12|"));
    EXPECT_EQ(r->RegistroC300.Count() + r->RegistroC860.Count(), 0);
    // These add up to 10, and the opener and the closer make the 12 of C990.
    EXPECT_EQ(blockstest::Entradas(c),
              (QStringList{"C100=1", "C300=3", "C310=2", "C800=1", "C810=1", "C815=1", "C860=1"}));
}

// A hook receives each line before it is stored and may change it. An emptied line must be missing
// from the text, from the counter of its register and from the total in C990.
TEST(BlocksCArvore, LinesEmptiedByTheirHookAreCountedNowhere) {
    struct Caso {
        const char* reg;
        std::function<void(TBloco_C&)> monta;
        // Connects the hook to the event of the register under test; other registers are written
        // without passing through it.
        std::function<void(TEventsBloco_C&, TWriteRegistroEvent)> liga;
        // Counts after one of the two lines is dropped: the tested register shows 1 although two
        // were built.
        QStringList entradas;
    };
    const Caso casos[] = {
        {"C111",
         [](TBloco_C& c) {
             // Two C111 under one C110, told apart by NUM_PROC. The other cases follow the same
             // shape, with two siblings at the end of one chain of parents.
             c.RegistroC100New();
             c.RegistroC110New();
             c.RegistroC111New()->NUM_PROC = QStringLiteral("1");
             c.RegistroC111New()->NUM_PROC = QStringLiteral("2");
         },
         [](TEventsBloco_C& e, TWriteRegistroEvent h) { e.SetOnWriteRegistroC111(h); },
         {"C100=1", "C110=1", "C111=1"}},
        {"C120",
         [](TBloco_C& c) {
             c.RegistroC100New();
             c.RegistroC120New()->NUM_DOC__IMP = QStringLiteral("1");
             c.RegistroC120New()->NUM_DOC__IMP = QStringLiteral("2");
         },
         [](TEventsBloco_C& e, TWriteRegistroEvent h) { e.SetOnWriteRegistroC120(h); },
         {"C100=1", "C120=1"}},
        {"C170",
         [](TBloco_C& c) {
             c.RegistroC100New();
             c.RegistroC170New()->NUM_ITEM = QStringLiteral("1");
             c.RegistroC170New()->NUM_ITEM = QStringLiteral("2");
         },
         [](TEventsBloco_C& e, TWriteRegistroEvent h) { e.SetOnWriteRegistroC170(h); },
         {"C100=1", "C170=1"}},
        {"C470",
         [](TBloco_C& c) {
             c.RegistroC400New();
             c.RegistroC405New();
             c.RegistroC460New();
             c.registroC470New()->COD_ITEM = QStringLiteral("1");
             c.registroC470New()->COD_ITEM = QStringLiteral("2");
         },
         [](TEventsBloco_C& e, TWriteRegistroEvent h) { e.SetOnWriteRegistroC470(h); },
         {"C400=1", "C405=1", "C460=1", "C470=1"}},
        {"C510",
         [](TBloco_C& c) {
             c.RegistroC500New()->COD_MOD = QStringLiteral("06");
             c.RegistroC510New()->NUM_ITEM = QStringLiteral("1");
             c.RegistroC510New()->NUM_ITEM = QStringLiteral("2");
         },
         [](TEventsBloco_C& e, TWriteRegistroEvent h) { e.SetOnWriteRegistroC510(h); },
         {"C500=1", "C510=1"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.reg);
        BlocoC t(v017, 2023, 5, QStringLiteral("SP"), TIndPerfil::pfPerfilC);
        caso.monta(*t.c);
        // The hook empties the second line of the list.
        int vistas = 0;
        // The line comes by reference, so clearing it reaches the writer. The counter is captured
        // by reference too and must be alive while Escreve runs.
        caso.liga(*t.sped.EventsBloco_C(), [&](QString& l) {
            if (++vistas == 2)
                l.clear();
        });
        const QStringList l = t.Escreve();
        // The hook runs once per record, so the dropped line counts as seen too.
        EXPECT_EQ(vistas, 2);
        EXPECT_EQ(t.Linhas(caso.reg).size(), 1);
        // The total must match the lines really present. For C111 these are C001, C100, C110, one
        // C111 and C990, so 5 and not 6.
        EXPECT_EQ(l.last(), QStringLiteral("|C990|%1|").arg(l.size()));
        EXPECT_EQ(blockstest::Entradas(*t.c), caso.entradas);
    }
}
