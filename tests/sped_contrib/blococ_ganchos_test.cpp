// The hooks of the C481, C485, C491 and C495 lines: the line without a hook,
// with one that changes nothing, flags kept along one list and starting
// false for the next, a record changed by its hook, and the hooks as the
// component publishes them.

#include "contrib_support_test.h"

using namespace contrib;
using contribtest::Arquivo;
using contribtest::EsperaCampos;
using contribtest::LinhasC010;

namespace {

// A C400 with two C405: the first with three C481 (VL_BC_PIS unset, unset,
// 10), the second with one C481 (unset); each C481 with VL_ITEM 10.
void PreencheC481(TBloco_C* b) {
    b->RegistroC400New()->COD_MOD = QStringLiteral("2D");
    // Each pass opens a new C405, and the C481 records that follow go under it, giving two
    // separate lists of three and one.
    for (int bases : {3, 1}) {
        b->RegistroC405New();
        for (int k = 0; k < bases; ++k) {
            TRegistroC481* r = b->RegistroC481New();
            r->VL_ITEM = 10;
            // The numbering restarts with each C405, so the items are A1, A2, A3 and then A1
            // again.
            r->COD_ITEM = QStringLiteral("A%1").arg(k + 1);
            // Only the first pass reaches k = 2, so A3 is the single record with a base of its
            // own.
            if (k == 2)
                r->VL_BC_PIS = 10.0;
        }
    }
}

// Keeps the order of writing: indexes 0 to 2 are the first C405's records and index 3 is the
// second's.
QStringList SoC481(const QStringList& ALinhas) {
    QStringList r;
    for (const QString& l : ALinhas)
        if (l.startsWith(QLatin1String("|C481|")))
            r.append(l);
    return r;
}

} // namespace

TEST(ContribBlocoCGanchos, SemGanchoCampoNaoInformadoFicaVazio) {
    Arquivo a;
    const QStringList l = SoC481(LinhasC010(a, PreencheC481));
    ASSERT_EQ(l.size(), 4);
    // The unset base, rates, quantity and tax value are empty fields here, while "01" is a default
    // that is written even so.
    EsperaCampos(l.at(0), {"C481", "01", "10,00", "", "", "", "", "", "A1", ""});
    EsperaCampos(l.at(2), {"C481", "01", "10,00", "10,00", "", "", "", "", "A3", ""});
}

TEST(ContribBlocoCGanchos, GanchoQueNadaMudaEscreveZeros) {
    Arquivo a;
    int chamadas = 0;
    // Merely having a hook changes the line: its flags arrive false, and an unset field whose flag
    // is false is written as zero instead of being left empty.
    a.sped.Bloco_C()->SetOnBeforeWriteRegistroC481(
        [&](TRegistroC481*, bool&, bool&, bool&, bool&, bool&) { ++chamadas; });
    const QStringList l = SoC481(LinhasC010(a, PreencheC481));
    ASSERT_EQ(l.size(), 4);
    // One call for each C481 across both lists.
    EXPECT_EQ(chamadas, 4);
    // Each zero takes the decimals of its field: two for amounts, four for rates, three for the
    // quantity.
    EsperaCampos(l.at(0), {"C481", "01", "10,00", "0,00", "0,0000", "0,000", "0,0000", "0,00", "A1", ""});
    EsperaCampos(l.at(2), {"C481", "01", "10,00", "10,00", "0,0000", "0,000", "0,0000", "0,00", "A3", ""});
    EXPECT_EQ(a.sped.Bloco_C()->RegistroC481Count, 4);
}

TEST(ContribBlocoCGanchos, MarcaFicaAteOFimDaListaEVoltaFalsaNaSeguinte) {
    Arquivo a;
    QList<bool> recebidas;
    a.sped.Bloco_C()->SetOnBeforeWriteRegistroC481(
        [&](TRegistroC481* r, bool& ANullVL_BC_PIS, bool&, bool&, bool&, bool& ANullVL_PIS) {
            // Stores the flag as it arrived, before this call can change it, so the list shows
            // what the previous record left behind.
            recebidas.append(ANullVL_BC_PIS);
            // COD_ITEM alone is not enough, since the second C405 also has an A1; the size check
            // limits the change to the very first call.
            if (r->COD_ITEM == QLatin1String("A1") && recebidas.size() == 1) {
                ANullVL_BC_PIS = true;
                ANullVL_PIS = true;
            }
        });
    const QStringList l = SoC481(LinhasC010(a, PreencheC481));
    ASSERT_EQ(l.size(), 4);
    // A1 receives false and sets true, A2 and A3 inherit it, and the record of the next C405
    // receives false again.
    EXPECT_EQ(recebidas, QList<bool>({false, true, true, false}));
    EsperaCampos(l.at(0), {"C481", "01", "10,00", "", "0,0000", "0,000", "0,0000", "", "A1", ""});
    EsperaCampos(l.at(1), {"C481", "01", "10,00", "", "0,0000", "0,000", "0,0000", "", "A2", ""});
    // The flag is still true here, but the base of 10 is written all the same: the flag empties a
    // field without a value and does not hide one that has it. The unset tax value does come out
    // empty.
    EsperaCampos(l.at(2), {"C481", "01", "10,00", "10,00", "0,0000", "0,000", "0,0000", "", "A3", ""});
    // The next C405's list starts with the flags false.
    EsperaCampos(l.at(3), {"C481", "01", "10,00", "0,00", "0,0000", "0,000", "0,0000", "0,00", "A1", ""});
}

TEST(ContribBlocoCGanchos, LinhaSaiDoRegistroComoOGanchoODeixou) {
    Arquivo a;
    TBloco_C* bloco = a.sped.Bloco_C();
    bloco->SetOnBeforeWriteRegistroC485([](TRegistroC485* r, bool&, bool& ANullALIQ_COFINS, bool&, bool&, bool&) {
        // The hook runs before the line is formatted, so a value set here reaches the file.
        r->VL_COFINS = 1.5;
        ANullALIQ_COFINS = true;
    });
    bloco->SetOnBeforeWriteRegistroC495(
        [](TRegistroC495* r, bool& ANullVL_BC_COFINS, bool&, bool& ANullQUANT_BC_COFINS, bool&, bool&) {
            // Gives the quantity a value and also raises its flag below; the line shows that the
            // value wins.
            r->QUANT_BC_COFINS = 2.5;
            ANullVL_BC_COFINS = true;
            ANullQUANT_BC_COFINS = true;
        });
    const QStringList l = LinhasC010(a, [](TBloco_C* b) {
        b->RegistroC400New();
        b->RegistroC405New();
        TRegistroC485* c485 = b->RegistroC485New();
        c485->VL_ITEM = 20;
        c485->ALIQ_COFINS = 7.6;
        c485->ALIQ_COFINS_QUANT = 0.0;
        b->RegistroC490New();
        TRegistroC495* c495 = b->RegistroC495New();
        c495->COD_ITEM = QStringLiteral("B1");
        c495->CFOP = 5405;
        c495->VL_ITEM = 30;
        c495->ALIQ_COFINS_QUANT = 0.4712;
        c495->VL_COFINS = 1.18;
        c495->COD_CTA = QStringLiteral("3.1");
        // No hook for C491: its line is the unhooked one.
        TRegistroC491* c491 = b->RegistroC491New();
        // Added after the C495 but written before it: the order of the lines follows the record
        // type, not the order of creation.
        c491->CFOP = 5405;
    });
    // C400, C405, C485, C490, C491 and C495, in this order.
    ASSERT_EQ(l.size(), 6);
    // The rate keeps its 7,6000 despite the raised flag, and the 1,50 comes from the hook.
    EsperaCampos(l.at(2), {"C485", "01", "20,00", "0,00", "7,6000", "0,000", "0,0000", "1,50", "", ""});
    // Without a hook the unset item value is still 0,00, unlike the other unset amounts, which
    // stay empty.
    EsperaCampos(l.at(4), {"C491", "", "01", "5405", "0,00", "", "", "", "", "", ""});
    // The base was never set and its flag is raised, so it is empty; the rate was never set
    // either, but its flag is down and it gives 0,0000.
    EsperaCampos(l.at(5), {"C495", "B1", "01", "5405", "30,00", "", "0,0000", "2,500", "0,4712", "1,18", "3.1"});
}

TEST(ContribBlocoCGanchos, EventsBlocoCPublicaOsGanchosDoBloco) {
    Arquivo a;
    TBloco_C* bloco = a.sped.Bloco_C();
    TEventsBloco_C* eventos = a.sped.EventsBloco_C();
    EXPECT_EQ(eventos->Name(), "EventsBloco_C");
    EXPECT_EQ(eventos->Owner(), &a.sped);
    EXPECT_FALSE(bloco->OnBeforeWriteRegistroC491());
    EXPECT_FALSE(eventos->OnBeforeWriteRegistroC491());

    int chamadas = 0;
    // Set through the component and read back through the block, under both names: the two objects
    // and the two names share one hook.
    eventos->SetOnBeforeWriteRegistroC491([&](TRegistroC491*, bool&, bool&, bool&, bool&, bool&) { ++chamadas; });
    ASSERT_TRUE(bloco->OnBeforeWriteRegistroC491());
    ASSERT_TRUE(bloco->OnAfterWriteRegistroC491());
    bool n[5] = {};
    // Called by hand with no record, which works because this hook never touches its arguments;
    // the array only supplies the five flags it takes by reference.
    bloco->OnBeforeWriteRegistroC491()(nullptr, n[0], n[1], n[2], n[3], n[4]);
    bloco->OnAfterWriteRegistroC491()(nullptr, n[0], n[1], n[2], n[3], n[4]);
    EXPECT_EQ(chamadas, 2);

    // Setting the second name replaces the one hook.
    bloco->SetOnAfterWriteRegistroC481([&](TRegistroC481*, bool&, bool&, bool&, bool&, bool&) { chamadas += 10; });
    ASSERT_TRUE(eventos->OnBeforeWriteRegistroC481());
    eventos->OnBeforeWriteRegistroC481()(nullptr, n[0], n[1], n[2], n[3], n[4]);
    // The two earlier calls plus the ten added by the new hook, set under the After name and
    // called under the Before name.
    EXPECT_EQ(chamadas, 12);

    // The hooks belong to the block, not to its records: a saved file keeps them.
    a.Grava();
    EXPECT_TRUE(bloco->OnBeforeWriteRegistroC481());
    EXPECT_TRUE(eventos->OnBeforeWriteRegistroC491());
    // C485 and C495 never had a hook in this test, so setting those of C481 and C491 has not
    // spilled over to them.
    EXPECT_FALSE(eventos->OnBeforeWriteRegistroC485());
    EXPECT_FALSE(bloco->OnAfterWriteRegistroC495());
}
