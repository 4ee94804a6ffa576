/*
 * Manages the life of the block D registers, writes the block's opening and closing lines and
 * reports its register counts. Construction creates an empty D001 tree, a D990 and zeroed
 * counters; callers then fill the lists under D001. WriteRegistroD001 writes the opener and passes
 * the tree to one writer per direct child, and WriteRegistroD990 closes the block. The counters
 * must have been raised before RegistrosBloco9 is called. LimpaRegistros returns the block to its
 * starting state for another run.
 */
#include "bloco_d.h"

namespace efd {

// Out of line: files that include the header need not build the register tree's destructors.
TRegistroD001::TRegistroD001() {
    // A new block starts as "no data". Writing never raises this to imComDados, so filled lists
    // are written only if the indicator was set beforehand.
    IND_MOV = TIndMov::imSemDados;
}

TBloco_D::TBloco_D() {
    // The registers exist from construction on, so callers can fill D001 without creating it
    // first.
    CriaRegistros();
}

TBloco_D::~TBloco_D() {
    LiberaRegistros();
}

// Walks a list of member addresses. The element type is deduced as int*, so each counter must be
// an int. A new counter has to be added here and in RegistrosBloco9; if it is forgotten here, it
// carries the previous run's count into the next.
void TBloco_D::ZeraContadores() {
    for (int* c : {&RegistroD100Count, &RegistroD101Count, &RegistroD110Count, &RegistroD120Count, &RegistroD130Count,
                   &RegistroD140Count, &RegistroD150Count, &RegistroD160Count, &RegistroD161Count, &RegistroD162Count,
                   &RegistroD170Count, &RegistroD180Count, &RegistroD190Count, &RegistroD195Count, &RegistroD197Count,
                   &RegistroD300Count, &RegistroD301Count, &RegistroD310Count, &RegistroD350Count, &RegistroD355Count,
                   &RegistroD360Count, &RegistroD365Count, &RegistroD370Count, &RegistroD390Count, &RegistroD400Count,
                   &RegistroD410Count, &RegistroD411Count, &RegistroD420Count, &RegistroD500Count, &RegistroD510Count,
                   &RegistroD530Count, &RegistroD590Count, &RegistroD600Count, &RegistroD610Count, &RegistroD690Count,
                   &RegistroD695Count, &RegistroD696Count, &RegistroD697Count, &RegistroD700Count, &RegistroD730Count,
                   &RegistroD731Count, &RegistroD735Count, &RegistroD737Count, &RegistroD750Count, &RegistroD760Count,
                   &RegistroD761Count})
        *c = 0;
}

void TBloco_D::CriaRegistros() {
    // Assigning the new object frees any earlier one, and all its child registers with it.
    FRegistroD001 = std::make_unique<TRegistroD001>();
    FRegistroD990 = std::make_unique<TRegistroD990>();
    // The counters must match the tree, which is empty again at this point.
    ZeraContadores();
}

// Leaves both pointers null. Until CriaRegistros runs, WriteRegistroD001 and WriteRegistroD990
// write nothing.
void TBloco_D::LiberaRegistros() {
    FRegistroD001.reset();
    FRegistroD990.reset();
}

// Drops the registers, the text and the counts together, so lines of an earlier run cannot mix
// with new ones. Pointers or references to old registers are invalid afterwards and must be
// fetched again.
void TBloco_D::LimpaRegistros() {
    LiberaRegistros();
    Conteudo().clear();
    CriaRegistros();
}

// Pairs each code with its counter by hand. A wrong pairing still compiles and only shows as a
// wrong total, so change the two together. D001 and D990 are not reported here.
void TBloco_D::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    EntradaSeHouver(AEntradas, "D100", RegistroD100Count);
    EntradaSeHouver(AEntradas, "D101", RegistroD101Count);
    EntradaSeHouver(AEntradas, "D110", RegistroD110Count);
    EntradaSeHouver(AEntradas, "D120", RegistroD120Count);
    EntradaSeHouver(AEntradas, "D130", RegistroD130Count);
    EntradaSeHouver(AEntradas, "D140", RegistroD140Count);
    EntradaSeHouver(AEntradas, "D150", RegistroD150Count);
    EntradaSeHouver(AEntradas, "D160", RegistroD160Count);
    EntradaSeHouver(AEntradas, "D161", RegistroD161Count);
    EntradaSeHouver(AEntradas, "D162", RegistroD162Count);
    EntradaSeHouver(AEntradas, "D170", RegistroD170Count);
    EntradaSeHouver(AEntradas, "D180", RegistroD180Count);
    EntradaSeHouver(AEntradas, "D190", RegistroD190Count);
    EntradaSeHouver(AEntradas, "D195", RegistroD195Count);
    EntradaSeHouver(AEntradas, "D197", RegistroD197Count);
    EntradaSeHouver(AEntradas, "D300", RegistroD300Count);
    EntradaSeHouver(AEntradas, "D301", RegistroD301Count);
    EntradaSeHouver(AEntradas, "D310", RegistroD310Count);
    EntradaSeHouver(AEntradas, "D350", RegistroD350Count);
    EntradaSeHouver(AEntradas, "D355", RegistroD355Count);
    EntradaSeHouver(AEntradas, "D360", RegistroD360Count);
    EntradaSeHouver(AEntradas, "D365", RegistroD365Count);
    EntradaSeHouver(AEntradas, "D370", RegistroD370Count);
    EntradaSeHouver(AEntradas, "D390", RegistroD390Count);
    EntradaSeHouver(AEntradas, "D400", RegistroD400Count);
    EntradaSeHouver(AEntradas, "D410", RegistroD410Count);
    EntradaSeHouver(AEntradas, "D411", RegistroD411Count);
    EntradaSeHouver(AEntradas, "D420", RegistroD420Count);
    EntradaSeHouver(AEntradas, "D500", RegistroD500Count);
    EntradaSeHouver(AEntradas, "D510", RegistroD510Count);
    EntradaSeHouver(AEntradas, "D530", RegistroD530Count);
    EntradaSeHouver(AEntradas, "D590", RegistroD590Count);
    EntradaSeHouver(AEntradas, "D600", RegistroD600Count);
    EntradaSeHouver(AEntradas, "D610", RegistroD610Count);
    EntradaSeHouver(AEntradas, "D690", RegistroD690Count);
    EntradaSeHouver(AEntradas, "D695", RegistroD695Count);
    EntradaSeHouver(AEntradas, "D696", RegistroD696Count);
    EntradaSeHouver(AEntradas, "D697", RegistroD697Count);
    EntradaSeHouver(AEntradas, "D700", RegistroD700Count);
    EntradaSeHouver(AEntradas, "D730", RegistroD730Count);
    EntradaSeHouver(AEntradas, "D731", RegistroD731Count);
    EntradaSeHouver(AEntradas, "D735", RegistroD735Count);
    EntradaSeHouver(AEntradas, "D737", RegistroD737Count);
    EntradaSeHouver(AEntradas, "D750", RegistroD750Count);
    EntradaSeHouver(AEntradas, "D760", RegistroD760Count);
    EntradaSeHouver(AEntradas, "D761", RegistroD761Count);
}

void TBloco_D::WriteRegistroD001() {
    TRegistroD001* r = FRegistroD001.get();
    if (!r)
        return;
    // The opener does not say "with data" when no register would follow it.
    if (!TemRegistrosAbaixo())
        r->IND_MOV = TIndMov::imSemDados;
    // Written in both cases, so a block without data still has its opener.
    AddLinha(Reg("D001") + LFill(Ord(r->IND_MOV))); // IND_MOV
    // The indicator may have just been lowered above, and that change stays in the register. If
    // lists are filled after such a run, it must be set to imComDados again before the next write.
    if (r->IND_MOV != TIndMov::imComDados)
        return;
    // The calls run in ascending register code, which gives the lines their order in the block. A
    // new direct child needs a call here and a test in TemRegistrosAbaixo.
    WriteRegistroD100(r);
    WriteRegistroD300(r);
    WriteRegistroD350(r);
    WriteRegistroD400(r);
    WriteRegistroD500(r);
    WriteRegistroD600(r);
    WriteRegistroD695(r);
    WriteRegistroD700(r);
    WriteRegistroD750(r);
}

// Tells whether at least one of the nine writers called by WriteRegistroD001 would have something
// to write. Needs a live FRegistroD001, which that method checks first. If only D700 is filled and
// the layout is too old for it, the result is false and the opener says "no data".
bool TBloco_D::TemRegistrosAbaixo() const {
    const TRegistroD001* r = FRegistroD001.get();
    if (!r->RegistroD100.IsEmpty() || !r->RegistroD300.IsEmpty() || !r->RegistroD350.IsEmpty() ||
        !r->RegistroD400.IsEmpty() || !r->RegistroD500.IsEmpty() || !r->RegistroD600.IsEmpty() ||
        !r->RegistroD695.IsEmpty())
        return true;
    // D700 and D750 are written from layout 017 only.
    return DesdeLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao116) &&
           (!r->RegistroD700.IsEmpty() || !r->RegistroD750.IsEmpty());
}

// Does not look at IND_MOV, so a block without data is closed as well. Call it after
// WriteRegistroD001, since the closing line has to end the block.
void TBloco_D::WriteRegistroD990() {
    if (FRegistroD990)
        AddEncerramento("D990");
}

} // namespace efd
