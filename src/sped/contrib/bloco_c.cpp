// Block C: creation and reset, the builders, the opener and closer writers
// and the 9900 entries.

#include "bloco_c.h"

namespace contrib {

// The call binds to this class's CriaRegistros, because a virtual call in a constructor does not
// reach a derived class.
TBloco_C::TBloco_C() {
    CriaRegistros();
}

TBloco_C::~TBloco_C() {
    LiberaRegistros();
}

void TBloco_C::CriaRegistros() {
    CriaAberturaEncerramento();
    // These are the same 46 counters that RegistrosBloco9 reads. A new register has to be added to
    // both lists: left out here, its count survives a reset; left out there, it gets no entry. The
    // loop holds pointers to int, so the counters must keep that type.
    for (int* c : {&RegistroC010Count, &RegistroC100Count, &RegistroC110Count, &RegistroC111Count, &RegistroC120Count,
                   &RegistroC170Count, &RegistroC175Count, &RegistroC180Count, &RegistroC181Count, &RegistroC185Count,
                   &RegistroC188Count, &RegistroC190Count, &RegistroC191Count, &RegistroC195Count, &RegistroC198Count,
                   &RegistroC199Count, &RegistroC380Count, &RegistroC381Count, &RegistroC385Count, &RegistroC395Count,
                   &RegistroC396Count, &RegistroC400Count, &RegistroC405Count, &RegistroC481Count, &RegistroC485Count,
                   &RegistroC489Count, &RegistroC490Count, &RegistroC491Count, &RegistroC495Count, &RegistroC499Count,
                   &RegistroC500Count, &RegistroC501Count, &RegistroC505Count, &RegistroC509Count, &RegistroC600Count,
                   &RegistroC601Count, &RegistroC605Count, &RegistroC609Count, &RegistroC800Count, &RegistroC810Count,
                   &RegistroC820Count, &RegistroC830Count, &RegistroC860Count, &RegistroC870Count, &RegistroC880Count,
                   &RegistroC890Count})
        *c = 0;
}

// Only the opener and closer are released. The records hang below the opener, C010 first and the
// others under it, so they need no step of their own here.
void TBloco_C::LiberaRegistros() {
    LiberaAberturaEncerramento();
}

// --- builders ---

TRegistroC010* TBloco_C::RegistroC010New() {
    return FAbertura->RegistroC010.New();
}
// Belongs to the last C010 added, so one must exist. The families C180, C190, C380, C395, C400,
// C490, C500, C600, C800 and C860 hang directly under the C010 in the same way.
TRegistroC100* TBloco_C::RegistroC100New() {
    return UltimoC010()->RegistroC100.New();
}
// C110, C111, C120, C170 and C175 are siblings under the last C100, each in a list of its own.
// They can be added in mixed order, but all of them before the next RegistroC100New, which moves
// the target to the new document.
TRegistroC110* TBloco_C::RegistroC110New() {
    return UltimoC100()->RegistroC110.New();
}
TRegistroC111* TBloco_C::RegistroC111New() {
    return UltimoC100()->RegistroC111.New();
}
TRegistroC120* TBloco_C::RegistroC120New() {
    return UltimoC100()->RegistroC120.New();
}
TRegistroC170* TBloco_C::RegistroC170New() {
    return UltimoC100()->RegistroC170.New();
}
TRegistroC175* TBloco_C::RegistroC175New() {
    return UltimoC100()->RegistroC175.New();
}
// A sibling of C100, not a child: it needs a C010 but no C100. Its own children C181, C185 and
// C188 go under the last C180.
TRegistroC180* TBloco_C::RegistroC180New() {
    return UltimoC010()->RegistroC180.New();
}
TRegistroC181* TBloco_C::RegistroC181New() {
    return UltimoC180()->RegistroC181.New();
}
TRegistroC185* TBloco_C::RegistroC185New() {
    return UltimoC180()->RegistroC185.New();
}
TRegistroC188* TBloco_C::RegistroC188New() {
    return UltimoC180()->RegistroC188.New();
}
// Opens another family under the C010; C191, C195, C198 and C199 follow the last C190.
TRegistroC190* TBloco_C::RegistroC190New() {
    return UltimoC010()->RegistroC190.New();
}
TRegistroC191* TBloco_C::RegistroC191New() {
    return UltimoC190()->RegistroC191.New();
}
TRegistroC195* TBloco_C::RegistroC195New() {
    return UltimoC190()->RegistroC195.New();
}
TRegistroC198* TBloco_C::RegistroC198New() {
    return UltimoC190()->RegistroC198.New();
}
TRegistroC199* TBloco_C::RegistroC199New() {
    return UltimoC190()->RegistroC199.New();
}
TRegistroC380* TBloco_C::RegistroC380New() {
    return UltimoC010()->RegistroC380.New();
}
// The chain is written out because it looks up the C010 first and then its last C380. A C380 under
// an earlier C010 is therefore not found: after a new C010, a new C380 has to come before its C381
// or C385.
TRegistroC381* TBloco_C::RegistroC381New() {
    return UltimoItem(UltimoC010()->RegistroC380)->RegistroC381.New();
}
TRegistroC385* TBloco_C::RegistroC385New() {
    return UltimoItem(UltimoC010()->RegistroC380)->RegistroC385.New();
}
TRegistroC395* TBloco_C::RegistroC395New() {
    return UltimoC010()->RegistroC395.New();
}
TRegistroC396* TBloco_C::RegistroC396New() {
    return UltimoItem(UltimoC010()->RegistroC395)->RegistroC396.New();
}
TRegistroC400* TBloco_C::RegistroC400New() {
    return UltimoC010()->RegistroC400.New();
}
TRegistroC405* TBloco_C::RegistroC405New() {
    return UltimoItem(UltimoC010()->RegistroC400)->RegistroC405.New();
}
// The deepest chain of the block: C010, C400, C405, C481. With two C405 added under one C400, a
// C481 added now goes under the second; the first can no longer be reached through the builders.
TRegistroC481* TBloco_C::RegistroC481New() {
    return UltimoItem(UltimoItem(UltimoC010()->RegistroC400)->RegistroC405)->RegistroC481.New();
}
TRegistroC485* TBloco_C::RegistroC485New() {
    return UltimoItem(UltimoItem(UltimoC010()->RegistroC400)->RegistroC405)->RegistroC485.New();
}
// Hangs under the C400 and not under the C405, unlike C481 and C485. It needs no C405, and adding
// another C405 does not change where it goes.
TRegistroC489* TBloco_C::RegistroC489New() {
    return UltimoItem(UltimoC010()->RegistroC400)->RegistroC489.New();
}
// Despite the neighbouring code this is not part of the C400 family: it starts a new one directly
// under the C010.
TRegistroC490* TBloco_C::RegistroC490New() {
    return UltimoC010()->RegistroC490.New();
}
TRegistroC491* TBloco_C::RegistroC491New() {
    return UltimoItem(UltimoC010()->RegistroC490)->RegistroC491.New();
}
TRegistroC495* TBloco_C::RegistroC495New() {
    return UltimoItem(UltimoC010()->RegistroC490)->RegistroC495.New();
}
TRegistroC499* TBloco_C::RegistroC499New() {
    return UltimoItem(UltimoC010()->RegistroC490)->RegistroC499.New();
}

TRegistroC500* TBloco_C::RegistroC500New() {
    return UltimoC010()->RegistroC500.New();
}
// C501, C505 and C509 are siblings under the last C500; a C505 does not depend on a C501 being
// there.
TRegistroC501* TBloco_C::RegistroC501New() {
    return UltimoItem(UltimoC010()->RegistroC500)->RegistroC501.New();
}
TRegistroC505* TBloco_C::RegistroC505New() {
    return UltimoItem(UltimoC010()->RegistroC500)->RegistroC505.New();
}
TRegistroC509* TBloco_C::RegistroC509New() {
    return UltimoItem(UltimoC010()->RegistroC500)->RegistroC509.New();
}
TRegistroC600* TBloco_C::RegistroC600New() {
    return UltimoC010()->RegistroC600.New();
}
// Same shape as the C500 family, with the last C600 as parent of C601, C605 and C609.
TRegistroC601* TBloco_C::RegistroC601New() {
    return UltimoItem(UltimoC010()->RegistroC600)->RegistroC601.New();
}
TRegistroC605* TBloco_C::RegistroC605New() {
    return UltimoItem(UltimoC010()->RegistroC600)->RegistroC605.New();
}
TRegistroC609* TBloco_C::RegistroC609New() {
    return UltimoItem(UltimoC010()->RegistroC600)->RegistroC609.New();
}
TRegistroC800* TBloco_C::RegistroC800New() {
    return UltimoC010()->RegistroC800.New();
}
// C810, C820 and C830 share the last C800 as parent and are kept in separate lists.
TRegistroC810* TBloco_C::RegistroC810New() {
    return UltimoItem(UltimoC010()->RegistroC800)->RegistroC810.New();
}
TRegistroC820* TBloco_C::RegistroC820New() {
    return UltimoItem(UltimoC010()->RegistroC800)->RegistroC820.New();
}
TRegistroC830* TBloco_C::RegistroC830New() {
    return UltimoItem(UltimoC010()->RegistroC800)->RegistroC830.New();
}
TRegistroC860* TBloco_C::RegistroC860New() {
    return UltimoC010()->RegistroC860.New();
}
// The parent is the last C860, which is a family apart from C800. A C870 added after a C800 alone
// has no parent to go under.
TRegistroC870* TBloco_C::RegistroC870New() {
    return UltimoItem(UltimoC010()->RegistroC860)->RegistroC870.New();
}
TRegistroC880* TBloco_C::RegistroC880New() {
    return UltimoItem(UltimoC010()->RegistroC860)->RegistroC880.New();
}
TRegistroC890* TBloco_C::RegistroC890New() {
    return UltimoItem(UltimoC010()->RegistroC860)->RegistroC890.New();
}

void TBloco_C::WriteRegistroC001() {
    if (!FAbertura)
        return;
    // The line count makes the method fit for repeated calls: the first finds no lines and writes
    // C001, a later one finds some and goes straight on to the C010 records.
    if (QtdLinhas() == 0)
        EscreveAbertura("C001");
    // Asked on each call, so a block without data consists of its opener and closer only.
    if (ComDados())
        WriteRegistroC010(FAbertura.get());
}

// To be called once the last WriteRegistroC001 is done, since the closer has to come after the
// block's other lines.
void TBloco_C::WriteRegistroC990() {
    if (FEncerramento)
        AddEncerramento("C990");
}

// Reads the counters the writers have filled, so it has to run after them; before that they still
// hold the zeros set by CriaRegistros. Code and counter are paired by hand on each line, and a
// mismatch would compile. C001 and C990 have no counter among these and are not entered here.
void TBloco_C::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    EntradaSeHouver(AEntradas, "C010", RegistroC010Count);
    EntradaSeHouver(AEntradas, "C100", RegistroC100Count);
    EntradaSeHouver(AEntradas, "C110", RegistroC110Count);
    EntradaSeHouver(AEntradas, "C111", RegistroC111Count);
    EntradaSeHouver(AEntradas, "C120", RegistroC120Count);
    EntradaSeHouver(AEntradas, "C170", RegistroC170Count);
    EntradaSeHouver(AEntradas, "C175", RegistroC175Count);
    EntradaSeHouver(AEntradas, "C180", RegistroC180Count);
    EntradaSeHouver(AEntradas, "C181", RegistroC181Count);
    EntradaSeHouver(AEntradas, "C185", RegistroC185Count);
    EntradaSeHouver(AEntradas, "C188", RegistroC188Count);
    EntradaSeHouver(AEntradas, "C190", RegistroC190Count);
    EntradaSeHouver(AEntradas, "C191", RegistroC191Count);
    EntradaSeHouver(AEntradas, "C195", RegistroC195Count);
    EntradaSeHouver(AEntradas, "C198", RegistroC198Count);
    EntradaSeHouver(AEntradas, "C199", RegistroC199Count);
    EntradaSeHouver(AEntradas, "C380", RegistroC380Count);
    EntradaSeHouver(AEntradas, "C381", RegistroC381Count);
    EntradaSeHouver(AEntradas, "C385", RegistroC385Count);
    EntradaSeHouver(AEntradas, "C395", RegistroC395Count);
    EntradaSeHouver(AEntradas, "C396", RegistroC396Count);
    EntradaSeHouver(AEntradas, "C400", RegistroC400Count);
    EntradaSeHouver(AEntradas, "C405", RegistroC405Count);
    EntradaSeHouver(AEntradas, "C481", RegistroC481Count);
    EntradaSeHouver(AEntradas, "C485", RegistroC485Count);
    EntradaSeHouver(AEntradas, "C489", RegistroC489Count);
    EntradaSeHouver(AEntradas, "C490", RegistroC490Count);
    EntradaSeHouver(AEntradas, "C491", RegistroC491Count);
    EntradaSeHouver(AEntradas, "C495", RegistroC495Count);
    EntradaSeHouver(AEntradas, "C499", RegistroC499Count);
    EntradaSeHouver(AEntradas, "C500", RegistroC500Count);
    EntradaSeHouver(AEntradas, "C501", RegistroC501Count);
    EntradaSeHouver(AEntradas, "C505", RegistroC505Count);
    EntradaSeHouver(AEntradas, "C509", RegistroC509Count);
    EntradaSeHouver(AEntradas, "C600", RegistroC600Count);
    EntradaSeHouver(AEntradas, "C601", RegistroC601Count);
    EntradaSeHouver(AEntradas, "C605", RegistroC605Count);
    EntradaSeHouver(AEntradas, "C609", RegistroC609Count);
    EntradaSeHouver(AEntradas, "C800", RegistroC800Count);
    EntradaSeHouver(AEntradas, "C810", RegistroC810Count);
    EntradaSeHouver(AEntradas, "C820", RegistroC820Count);
    EntradaSeHouver(AEntradas, "C830", RegistroC830Count);
    EntradaSeHouver(AEntradas, "C860", RegistroC860Count);
    EntradaSeHouver(AEntradas, "C870", RegistroC870Count);
    EntradaSeHouver(AEntradas, "C880", RegistroC880Count);
    EntradaSeHouver(AEntradas, "C890", RegistroC890Count);
}

} // namespace contrib
