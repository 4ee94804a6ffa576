// Block M: creation and reset, the builders, the opener and closer writers
// and the 9900 entries.

#include "bloco_m.h"

#include "bloco_0.h"

namespace contrib {

// Sharing CriaRegistros with the reset path means a new block and a reset one cannot drift apart.
// The call resolves to this class's version even if a derived class overrides it.
TBloco_M::TBloco_M() {
    CriaRegistros();
}

TBloco_M::~TBloco_M() {
    LiberaRegistros();
}

// Rebuilds the opener and closer and then clears the totals, which makes the object ready for
// another run.
void TBloco_M::CriaRegistros() {
    CriaAberturaEncerramento();
    // Every counter of the class is in this list, 31 in all. One left out would keep its old total
    // after a reset and show up wrongly in the 9900 entries.
    for (int* c : {&RegistroM100Count, &RegistroM105Count, &RegistroM110Count, &RegistroM115Count, &RegistroM200Count,
                   &RegistroM205Count, &RegistroM210Count, &RegistroM211Count, &RegistroM215Count, &RegistroM220Count,
                   &RegistroM225Count, &RegistroM230Count, &RegistroM300Count, &RegistroM350Count, &RegistroM400Count,
                   &RegistroM410Count, &RegistroM500Count, &RegistroM505Count, &RegistroM510Count, &RegistroM515Count,
                   &RegistroM600Count, &RegistroM605Count, &RegistroM610Count, &RegistroM611Count, &RegistroM615Count,
                   &RegistroM620Count, &RegistroM625Count, &RegistroM630Count, &RegistroM700Count, &RegistroM800Count,
                   &RegistroM810Count})
        *c = 0;
}

// Leaves the counters alone, so a reset is complete only after CriaRegistros.
void TBloco_M::LiberaRegistros() {
    LiberaAberturaEncerramento();
}

// --- builders ---

TRegistroM100* TBloco_M::RegistroM100New() {
    return FAbertura->RegistroM100.New();
}
// Hangs the new record under the M100 that UltimoItem yields, so an M100 must have been added
// first. The other builders that use UltimoItem follow the same rule at their own depth.
TRegistroM105* TBloco_M::RegistroM105New() {
    return UltimoItem(FAbertura->RegistroM100)->RegistroM105.New();
}
TRegistroM110* TBloco_M::RegistroM110New() {
    return UltimoItem(FAbertura->RegistroM100)->RegistroM110.New();
}
// Two levels must exist beforehand: an M100 and, within it, an M110.
TRegistroM115* TBloco_M::RegistroM115New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroM100)->RegistroM110)->RegistroM115.New();
}
// M200 is a plain member of the opener, not a list item, so an M205 can be added without calling
// RegistroM200New first.
TRegistroM205* TBloco_M::RegistroM205New() {
    return FAbertura->RegistroM200.RegistroM205.New();
}
TRegistroM210* TBloco_M::RegistroM210New() {
    return FAbertura->RegistroM200.RegistroM210.New();
}
// Creates nothing: it hands out the address of the M211 embedded in the M210. Two calls with no
// new M210 between them give the same object, so the second caller overwrites the first one's
// values.
TRegistroM211* TBloco_M::RegistroM211New() {
    return &UltimoItem(FAbertura->RegistroM200.RegistroM210)->RegistroM211;
}
TRegistroM215* TBloco_M::RegistroM215New() {
    return UltimoItem(FAbertura->RegistroM200.RegistroM210)->RegistroM215.New();
}
TRegistroM220* TBloco_M::RegistroM220New() {
    return UltimoItem(FAbertura->RegistroM200.RegistroM210)->RegistroM220.New();
}
// The chain goes from the embedded M200 to its M210, then to the M220 there, so both of those must
// have been added.
TRegistroM225* TBloco_M::RegistroM225New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroM200.RegistroM210)->RegistroM220)->RegistroM225.New();
}
TRegistroM230* TBloco_M::RegistroM230New() {
    return UltimoItem(FAbertura->RegistroM200.RegistroM210)->RegistroM230.New();
}
TRegistroM300* TBloco_M::RegistroM300New() {
    return FAbertura->RegistroM300.New();
}
TRegistroM400* TBloco_M::RegistroM400New() {
    return FAbertura->RegistroM400.New();
}
TRegistroM410* TBloco_M::RegistroM410New() {
    return UltimoItem(FAbertura->RegistroM400)->RegistroM410.New();
}
TRegistroM500* TBloco_M::RegistroM500New() {
    return FAbertura->RegistroM500.New();
}
TRegistroM505* TBloco_M::RegistroM505New() {
    return UltimoItem(FAbertura->RegistroM500)->RegistroM505.New();
}
TRegistroM510* TBloco_M::RegistroM510New() {
    return UltimoItem(FAbertura->RegistroM500)->RegistroM510.New();
}
TRegistroM515* TBloco_M::RegistroM515New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroM500)->RegistroM510)->RegistroM515.New();
}
TRegistroM605* TBloco_M::RegistroM605New() {
    return FAbertura->RegistroM600.RegistroM605.New();
}
TRegistroM610* TBloco_M::RegistroM610New() {
    return FAbertura->RegistroM600.RegistroM610.New();
}
// Like RegistroM211New, this gives access to an embedded object; it stays valid only as long as
// the M610 that holds it.
TRegistroM611* TBloco_M::RegistroM611New() {
    return &UltimoItem(FAbertura->RegistroM600.RegistroM610)->RegistroM611;
}
TRegistroM615* TBloco_M::RegistroM615New() {
    return UltimoItem(FAbertura->RegistroM600.RegistroM610)->RegistroM615.New();
}
TRegistroM620* TBloco_M::RegistroM620New() {
    return UltimoItem(FAbertura->RegistroM600.RegistroM610)->RegistroM620.New();
}
TRegistroM625* TBloco_M::RegistroM625New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroM600.RegistroM610)->RegistroM620)->RegistroM625.New();
}
TRegistroM630* TBloco_M::RegistroM630New() {
    return UltimoItem(FAbertura->RegistroM600.RegistroM610)->RegistroM630.New();
}
TRegistroM700* TBloco_M::RegistroM700New() {
    return FAbertura->RegistroM700.New();
}
TRegistroM800* TBloco_M::RegistroM800New() {
    return FAbertura->RegistroM800.New();
}
// Needs an M800 first, the same way an M410 needs an M400.
TRegistroM810* TBloco_M::RegistroM810New() {
    return UltimoItem(FAbertura->RegistroM800)->RegistroM810.New();
}

// The nature of the company is held in block 0, not here, so the answer depends on register 0000
// being filled in before block M is written.
bool TBloco_M::Cooperativa() const {
    // The tests run left to right and stop at the first null, so a missing block 0 or register
    // 0000 counts as not being a cooperative instead of crashing.
    return Bloco_0() && Bloco_0()->Registro0000() &&
           Bloco_0()->Registro0000()->IND_NAT_PJ == TIndNatPJ::indNatPJSocCooperativa;
}

void TBloco_M::WriteRegistroM001() {
    if (!FAbertura)
        return;
    EscreveAbertura("M001");
    if (!ComDados())
        return;
    TRegistroM001* r = FAbertura.get();
    // The calls follow the register numbers, and that sets the order of the lines in the block.
    // Each one gets the same opener and picks its own branch of the tree.
    WriteRegistroM100(r);
    WriteRegistroM200(r);
    WriteRegistroM300(r);
    WriteRegistroM350(r);
    WriteRegistroM400(r);
    WriteRegistroM500(r);
    WriteRegistroM600(r);
    WriteRegistroM700(r);
    WriteRegistroM800(r);
}

void TBloco_M::WriteRegistroM990() {
    // Once the closer object has been released there is nothing to close, and the call does
    // nothing.
    if (FEncerramento)
        AddEncerramento("M990");
}

// Reads the totals that the writers leave behind, so it belongs after WriteRegistroM001. The codes
// are paired with their counters by hand; a new register needs a line here as well as one in
// CriaRegistros.
void TBloco_M::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    EntradaSeHouver(AEntradas, "M100", RegistroM100Count);
    EntradaSeHouver(AEntradas, "M105", RegistroM105Count);
    EntradaSeHouver(AEntradas, "M110", RegistroM110Count);
    EntradaSeHouver(AEntradas, "M115", RegistroM115Count);
    EntradaSeHouver(AEntradas, "M200", RegistroM200Count);
    EntradaSeHouver(AEntradas, "M205", RegistroM205Count);
    EntradaSeHouver(AEntradas, "M210", RegistroM210Count);
    EntradaSeHouver(AEntradas, "M211", RegistroM211Count);
    EntradaSeHouver(AEntradas, "M215", RegistroM215Count);
    EntradaSeHouver(AEntradas, "M220", RegistroM220Count);
    EntradaSeHouver(AEntradas, "M225", RegistroM225Count);
    EntradaSeHouver(AEntradas, "M230", RegistroM230Count);
    EntradaSeHouver(AEntradas, "M300", RegistroM300Count);
    EntradaSeHouver(AEntradas, "M350", RegistroM350Count);
    EntradaSeHouver(AEntradas, "M400", RegistroM400Count);
    EntradaSeHouver(AEntradas, "M410", RegistroM410Count);
    EntradaSeHouver(AEntradas, "M500", RegistroM500Count);
    EntradaSeHouver(AEntradas, "M505", RegistroM505Count);
    EntradaSeHouver(AEntradas, "M510", RegistroM510Count);
    EntradaSeHouver(AEntradas, "M515", RegistroM515Count);
    EntradaSeHouver(AEntradas, "M600", RegistroM600Count);
    EntradaSeHouver(AEntradas, "M605", RegistroM605Count);
    EntradaSeHouver(AEntradas, "M610", RegistroM610Count);
    EntradaSeHouver(AEntradas, "M611", RegistroM611Count);
    EntradaSeHouver(AEntradas, "M615", RegistroM615Count);
    EntradaSeHouver(AEntradas, "M620", RegistroM620Count);
    EntradaSeHouver(AEntradas, "M625", RegistroM625Count);
    EntradaSeHouver(AEntradas, "M630", RegistroM630Count);
    EntradaSeHouver(AEntradas, "M700", RegistroM700Count);
    EntradaSeHouver(AEntradas, "M800", RegistroM800Count);
    EntradaSeHouver(AEntradas, "M810", RegistroM810Count);
}

} // namespace contrib
