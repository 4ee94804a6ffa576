/*
 * Builds records in block 0 and checks where they land, without writing a file. A child builder
 * takes no parent argument: it attaches to the parent added last, so parents must be created
 * before their children and the order of calls shapes the tree. The remaining cases cover what is
 * raised when no parent exists, the registers that exist once per block, the reset of a block and
 * the searches in the lists.
 */
#include "sped/efd/bloco_0.h"

#include <gtest/gtest.h>

using namespace efd;

TEST(Construtores, ChildrenGoUnderTheLastParent) {
    TBloco_0 b;
    TRegistro0200* primeiro = b.Registro0200New();
    b.Registro0220New();
    TRegistro0200* segundo = b.Registro0200New();
    TRegistro0220* a = b.Registro0220New();
    TRegistro0220* c = b.Registro0220New();
    EXPECT_EQ(primeiro->Registro0220.Count(), 1);
    ASSERT_EQ(segundo->Registro0220.Count(), 2);
    // The addresses returned by the builders are those of the stored records, and adding a second
    // child does not move the first.
    EXPECT_EQ(segundo->Registro0220.Items(0), a);
    EXPECT_EQ(segundo->Registro0220.Items(1), c);

    // The first participant must stay childless, which shows that the 0175 went to the second
    // alone.
    b.Registro0150New();
    TRegistro0150* p = b.Registro0150New();
    b.Registro0175New();
    EXPECT_EQ(p->Registro0175.Count(), 1);
    EXPECT_EQ(b.Registro0001()->Registro0150.Items(0)->Registro0175.Count(), 0);
}

TEST(Construtores, MissingParentRaisesItsMessageAndAddsNothing) {
    const std::pair<const char*, std::function<void(TBloco_0&)>> casos[] = {
        {"0175", [](TBloco_0& b) { b.Registro0175New(); }}, {"0205", [](TBloco_0& b) { b.Registro0205New(); }},
        {"0206", [](TBloco_0& b) { b.Registro0206New(); }}, {"0210", [](TBloco_0& b) { b.Registro0210New(); }},
        {"0220", [](TBloco_0& b) { b.Registro0220New(); }}, {"0221", [](TBloco_0& b) { b.Registro0221New(); }},
    };
    for (const auto& [filho, constroi] : casos) {
        SCOPED_TRACE(filho);
        // A new block for each case, so that no parent from an earlier one can satisfy the
        // builder.
        TBloco_0 b;
        // 0175 hangs under the participant (0150); the other five children hang under the item
        // (0200).
        const QString pai = QString::fromLatin1(filho) == QLatin1String("0175") ? "0150" : "0200";
        try {
            constroi(b);
            ADD_FAILURE() << "no exception";
        } catch (const ESPEDFiscalException& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("O registro %1 deve ser filho do registro %2, e não existe nenhum %2 pai!")
                          .arg(QString::fromLatin1(filho), pai));
        }
        // A failed builder leaves the tree as it was: it does not create the missing parent on the
        // way.
        EXPECT_EQ(b.Registro0001()->Registro0150.Count(), 0);
        EXPECT_EQ(b.Registro0001()->Registro0200.Count(), 0);
    }
}

// 0305 has no parent message of its own, so the error is the one raised by reading the last item
// of an empty list.
TEST(Construtores, BuilderWithoutParentTestFailsWithTheListRangeError) {
    TBloco_0 b;
    EXPECT_THROW(b.Registro0305New(), platform::EArgumentOutOfRange);
    EXPECT_EQ(b.Registro0001()->Registro0300.Count(), 0);
    TRegistro0300* bem = b.Registro0300New();
    // The 0305 is a member held inside its good, so the builder returns that member's address and
    // not a new list entry.
    EXPECT_EQ(b.Registro0305New(), &bem->Registro0305);
}

TEST(Construtores, GeneralParentTestRaisesThePlainException) {
    TRegistroList<TRegistro0190> vazia;
    try {
        UltimoPai<platform::Exception>(vazia, "1510", "1500");
        ADD_FAILURE() << "no exception";
    } catch (const ESPEDFiscalException&) {
        // ESPEDFiscalException derives from platform::Exception, so its handler has to come first
        // or the general one would take it and hide the wrong class.
        ADD_FAILURE() << "wrong class";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), "O registro 1510 deve ser filho do registro 1500, e não existe nenhum 1500 pai!");
    }
    EXPECT_EQ(vazia.Count(), 0);
}

TEST(Construtores, SingletonsAndClearing) {
    TBloco_0 b;
    EXPECT_EQ(b.Registro0000New(), b.Registro0000New());
    EXPECT_EQ(b.Registro0005New(), b.Registro0005New());
    TRegistro0001* abertura = b.Registro0001New();
    EXPECT_EQ(abertura->IND_MOV, TIndMov::imSemDados);
    abertura->IND_MOV = TIndMov::imComDados;
    b.Registro0200New();
    // The counters and lines are set by hand, so the reset can be checked without writing the
    // block.
    b.Registro0200Count = 5;
    b.QtdLinhas() = 7;
    b.Conteudo().append("x");
    b.LimpaRegistros();
    // The opener is fetched again from the block, without relying on the pointer taken before the
    // reset.
    EXPECT_EQ(b.Registro0001()->IND_MOV, TIndMov::imSemDados);
    EXPECT_EQ(b.Registro0001()->Registro0200.Count(), 0);
    EXPECT_EQ(b.Registro0200Count, 0);
    EXPECT_EQ(b.QtdLinhas(), 0);
    EXPECT_TRUE(b.Conteudo().isEmpty());
}

// The form of the key decides the field searched: the 14-digit key finds a CNPJ, an 11-character
// key is compared with CPF, and "F1" with COD_PART, where case matters.
TEST(Construtores, Lookups) {
    TBloco_0 b;
    TRegistro0150* p = b.Registro0150New();
    p->COD_PART = "12345678901"; // 11 characters: looked up as a CPF, never as COD_PART
    p->CNPJ = "11222333000181";
    p = b.Registro0150New();
    p->COD_PART = "F1";
    p->CPF = "98765432100";
    const TRegistro0150List& l = b.Registro0001()->Registro0150;
    EXPECT_TRUE(l.LocalizaRegistro("11222333000181"));
    EXPECT_TRUE(l.LocalizaRegistro("98765432100"));
    EXPECT_FALSE(l.LocalizaRegistro("12345678901"));
    EXPECT_TRUE(l.LocalizaRegistro("F1"));
    EXPECT_FALSE(l.LocalizaRegistro("f1"));

    for (const char* t : {"a", "b"}) {
        TRegistro0450* r = b.Registro0450New();
        r->COD_INF = QString::fromLatin1(t).toUpper();
        r->TXT = t;
    }
    const TRegistro0450List& i = b.Registro0001()->Registro0450;
    // True searches by text and false by code. The result is the record's position counted from 1,
    // as text, or an empty string when nothing matches.
    EXPECT_EQ(i.LocalizaRegistro("b", true), "2");
    EXPECT_EQ(i.LocalizaRegistro("b", false), "");
    EXPECT_EQ(i.LocalizaRegistro("B", false), "2");
    // The overload with one argument searches by code and answers yes or no.
    EXPECT_TRUE(i.LocalizaRegistro("A"));
    EXPECT_FALSE(i.LocalizaRegistro("c"));
}
