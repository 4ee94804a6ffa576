/*
 * Keeps the register tree of block E and writes the block's opening line, its closing line and its
 * totals for block 9. Construction builds the E001 and E990 roots; callers then fill the tree, and
 * the E001 writer settles the data indicator before it hands the tree to the writers of E100,
 * E200, E300 and E500. Writing fills the counters that the block 9 listing reads, so the listing
 * belongs after it. Clearing the block frees the tree, empties the text and starts again with
 * zeroed counters.
 */
#include "bloco_e.h"

namespace efd {

// Out of line: files that include the header need not build the register tree's destructors.
TRegistroE001::TRegistroE001() {
    IND_MOV = TIndMov::imSemDados;
}

TBloco_E::TBloco_E() {
    // Inside a constructor a virtual call resolves to this class's own version, so an override in
    // a derived class would not run here.
    CriaRegistros();
}

TBloco_E::~TBloco_E() {
    LiberaRegistros();
}

void TBloco_E::ZeraContadores() {
    // The list holds addresses, so the loop clears the members themselves; a new counter must be
    // added here by hand or it keeps its old total after a clear.
    for (int* c : {&RegistroE100Count, &RegistroE110Count, &RegistroE111Count, &RegistroE112Count, &RegistroE113Count,
                   &RegistroE115Count, &RegistroE116Count, &RegistroE200Count, &RegistroE210Count, &RegistroE220Count,
                   &RegistroE230Count, &RegistroE240Count, &RegistroE250Count, &RegistroE300Count, &RegistroE310Count,
                   &RegistroE311Count, &RegistroE312Count, &RegistroE313Count, &RegistroE316Count, &RegistroE500Count,
                   &RegistroE510Count, &RegistroE520Count, &RegistroE530Count, &RegistroE531Count})
        *c = 0;
}

void TBloco_E::CriaRegistros() {
    FRegistroE001 = std::make_unique<TRegistroE001>();
    FRegistroE990 = std::make_unique<TRegistroE990>();
    ZeraContadores();
}

void TBloco_E::LiberaRegistros() {
    FRegistroE001.reset();
    FRegistroE990.reset();
}

void TBloco_E::LimpaRegistros() {
    // Pointers obtained from the old tree dangle from here on, so callers must fetch E001 and E990
    // again.
    LiberaRegistros();
    Conteudo().clear();
    CriaRegistros();
}

void TBloco_E::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    AEntradas.append({QStringLiteral("E100"), RegistroE100Count}); // also when 0
    AEntradas.append({QStringLiteral("E110"), RegistroE110Count}); // also when 0
    EntradaSeHouver(AEntradas, "E111", RegistroE111Count);
    EntradaSeHouver(AEntradas, "E112", RegistroE112Count);
    EntradaSeHouver(AEntradas, "E113", RegistroE113Count);
    EntradaSeHouver(AEntradas, "E115", RegistroE115Count);
    EntradaSeHouver(AEntradas, "E116", RegistroE116Count);
    EntradaSeHouver(AEntradas, "E200", RegistroE200Count);
    EntradaSeHouver(AEntradas, "E210", RegistroE210Count);
    EntradaSeHouver(AEntradas, "E220", RegistroE220Count);
    EntradaSeHouver(AEntradas, "E230", RegistroE230Count);
    EntradaSeHouver(AEntradas, "E240", RegistroE240Count);
    EntradaSeHouver(AEntradas, "E250", RegistroE250Count);
    EntradaSeHouver(AEntradas, "E300", RegistroE300Count);
    EntradaSeHouver(AEntradas, "E310", RegistroE310Count);
    EntradaSeHouver(AEntradas, "E311", RegistroE311Count);
    EntradaSeHouver(AEntradas, "E312", RegistroE312Count);
    EntradaSeHouver(AEntradas, "E313", RegistroE313Count);
    EntradaSeHouver(AEntradas, "E316", RegistroE316Count);
    EntradaSeHouver(AEntradas, "E500", RegistroE500Count);
    EntradaSeHouver(AEntradas, "E510", RegistroE510Count);
    EntradaSeHouver(AEntradas, "E520", RegistroE520Count);
    EntradaSeHouver(AEntradas, "E530", RegistroE530Count);
    EntradaSeHouver(AEntradas, "E531", RegistroE531Count);
}

void TBloco_E::WriteRegistroE001() {
    TRegistroE001* r = FRegistroE001.get();
    if (!r)
        return;
    // The opener says "with data" only when a register follows it.
    if (!TemRegistrosAbaixo())
        r->IND_MOV = TIndMov::imSemDados;
    AddLinha(Reg("E001") + LFill(Ord(r->IND_MOV))); // IND_MOV
    // IND_MOV is only ever lowered above, never raised: a filled tree whose IND_MOV is still
    // imSemDados ends here with the opener alone.
    if (r->IND_MOV != TIndMov::imComDados)
        return;
    WriteRegistroE100(r);
    WriteRegistroE200(r);
    if (DesdeLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao109)) // E300 from layout 010
        WriteRegistroE300(r);
    WriteRegistroE500(r);
}

bool TBloco_E::TemRegistrosAbaixo() const {
    // E001 must exist, which the writer checks before calling. With nothing but E300 filled under
    // a layout before 010 the result is false, because those items would not be written.
    const TRegistroE001* r = FRegistroE001.get();
    return r->RegistroE100.Count() > 0 || r->RegistroE200.Count() > 0 || r->RegistroE500.Count() > 0 ||
           (r->RegistroE300.Count() > 0 && DesdeLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao109));
}

void TBloco_E::WriteRegistroE990() {
    AddGancho(OnBeforeWriteRegistroE990);
    // The before and after hooks are added even when E990 has been freed; only the closing line
    // depends on it.
    if (FRegistroE990)
        AddEncerramento("E990", OnWriteRegistroE990);
    AddGancho(OnAfterWriteRegistroE990);
}

} // namespace efd
