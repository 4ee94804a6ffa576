// Block D: creation and reset, the opener and closer writers and the 9900 entries.

#include "bloco_d.h"

namespace contrib {

// CriaRegistros is virtual, but inside a constructor the call runs this class's version, so a
// class derived from TBloco_D would have to set up its own additions itself.
TBloco_D::TBloco_D() {
    CriaRegistros();
}

// As in the constructor, the LiberaRegistros that runs is the one of this class.
TBloco_D::~TBloco_D() {
    LiberaRegistros();
}

// Brings the block back to its starting state: opener and closer first, then the counters. It has
// to run before another file is written, or the 9900 entries would start from the previous file's
// counts.
void TBloco_D::CriaRegistros() {
    CriaAberturaEncerramento();
    // Going through pointers lets one loop clear the counters. The counter of a new register
    // belongs in this list and in RegistrosBloco9 too; left out here, it would keep its old value
    // after a reset.
    for (int* c : {&RegistroD010Count, &RegistroD100Count, &RegistroD101Count, &RegistroD105Count, &RegistroD111Count,
                   &RegistroD200Count, &RegistroD201Count, &RegistroD205Count, &RegistroD209Count, &RegistroD300Count,
                   &RegistroD309Count, &RegistroD350Count, &RegistroD359Count, &RegistroD500Count, &RegistroD501Count,
                   &RegistroD505Count, &RegistroD509Count, &RegistroD600Count, &RegistroD601Count, &RegistroD605Count,
                   &RegistroD609Count})
        *c = 0;
}

// The counters keep their values here; clearing them is left to CriaRegistros.
void TBloco_D::LiberaRegistros() {
    LiberaAberturaEncerramento();
}

// --- builders ---

TRegistroD010* TBloco_D::RegistroD010New() {
    // The other builders start from the newest D010, so this call also moves the point where they
    // attach.
    return FAbertura->RegistroD010.New();
}
TRegistroD100* TBloco_D::RegistroD100New() {
    // A D010 must have been added before. With two D010 records in the list the D100 goes to the
    // second, and the first no longer receives one through this builder.
    return UltimoItem(FAbertura->RegistroD010)->RegistroD100.New();
}
TRegistroD200* TBloco_D::RegistroD200New() {
    return UltimoItem(FAbertura->RegistroD010)->RegistroD200.New();
}
TRegistroD300* TBloco_D::RegistroD300New() {
    return UltimoItem(FAbertura->RegistroD010)->RegistroD300.New();
}
TRegistroD350* TBloco_D::RegistroD350New() {
    return UltimoItem(FAbertura->RegistroD010)->RegistroD350.New();
}
TRegistroD500* TBloco_D::RegistroD500New() {
    return UltimoItem(FAbertura->RegistroD010)->RegistroD500.New();
}
TRegistroD600* TBloco_D::RegistroD600New() {
    return UltimoItem(FAbertura->RegistroD010)->RegistroD600.New();
}
TRegistroD101* TBloco_D::RegistroD101New() {
    // Goes two steps down: the last D010, then its last D100. After a new D010 is added, it needs
    // a D100 of its own before a D101 can be added, even if the earlier D010 has some.
    return UltimoItem(UltimoItem(FAbertura->RegistroD010)->RegistroD100)->RegistroD101.New();
}
TRegistroD105* TBloco_D::RegistroD105New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroD010)->RegistroD100)->RegistroD105.New();
}
TRegistroD111* TBloco_D::RegistroD111New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroD010)->RegistroD100)->RegistroD111.New();
}
TRegistroD201* TBloco_D::RegistroD201New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroD010)->RegistroD200)->RegistroD201.New();
}
TRegistroD205* TBloco_D::RegistroD205New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroD010)->RegistroD200)->RegistroD205.New();
}
TRegistroD209* TBloco_D::RegistroD209New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroD010)->RegistroD200)->RegistroD209.New();
}
TRegistroD309* TBloco_D::RegistroD309New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroD010)->RegistroD300)->RegistroD309.New();
}
TRegistroD359* TBloco_D::RegistroD359New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroD010)->RegistroD350)->RegistroD359.New();
}
TRegistroD501* TBloco_D::RegistroD501New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroD010)->RegistroD500)->RegistroD501.New();
}
TRegistroD505* TBloco_D::RegistroD505New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroD010)->RegistroD500)->RegistroD505.New();
}
TRegistroD509* TBloco_D::RegistroD509New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroD010)->RegistroD500)->RegistroD509.New();
}
TRegistroD601* TBloco_D::RegistroD601New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroD010)->RegistroD600)->RegistroD601.New();
}
TRegistroD605* TBloco_D::RegistroD605New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroD010)->RegistroD600)->RegistroD605.New();
}
TRegistroD609* TBloco_D::RegistroD609New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroD010)->RegistroD600)->RegistroD609.New();
}

void TBloco_D::WriteRegistroD001() {
    // Without an opener there is no tree to walk, so nothing is written.
    if (!FAbertura)
        return;
    EscreveAbertura("D001");
    // The rest of the tree is reached through this one call, so a block without data gets no line
    // between its opener and its closer.
    if (ComDados())
        WriteRegistroD010(FAbertura.get());
}

void TBloco_D::WriteRegistroD990() {
    if (FEncerramento)
        AddEncerramento("D990");
}

// Passes on the totals gathered by the writers, so it gives the right figures only once the block
// has been written. D001 and D990 have no counter in this class and are not entered here.
void TBloco_D::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    EntradaSeHouver(AEntradas, "D010", RegistroD010Count);
    EntradaSeHouver(AEntradas, "D100", RegistroD100Count);
    EntradaSeHouver(AEntradas, "D101", RegistroD101Count);
    EntradaSeHouver(AEntradas, "D105", RegistroD105Count);
    EntradaSeHouver(AEntradas, "D111", RegistroD111Count);
    EntradaSeHouver(AEntradas, "D200", RegistroD200Count);
    EntradaSeHouver(AEntradas, "D201", RegistroD201Count);
    EntradaSeHouver(AEntradas, "D205", RegistroD205Count);
    EntradaSeHouver(AEntradas, "D209", RegistroD209Count);
    EntradaSeHouver(AEntradas, "D300", RegistroD300Count);
    EntradaSeHouver(AEntradas, "D309", RegistroD309Count);
    EntradaSeHouver(AEntradas, "D350", RegistroD350Count);
    EntradaSeHouver(AEntradas, "D359", RegistroD359Count);
    EntradaSeHouver(AEntradas, "D500", RegistroD500Count);
    EntradaSeHouver(AEntradas, "D501", RegistroD501Count);
    EntradaSeHouver(AEntradas, "D505", RegistroD505Count);
    EntradaSeHouver(AEntradas, "D509", RegistroD509Count);
    EntradaSeHouver(AEntradas, "D600", RegistroD600Count);
    EntradaSeHouver(AEntradas, "D601", RegistroD601Count);
    EntradaSeHouver(AEntradas, "D605", RegistroD605Count);
    EntradaSeHouver(AEntradas, "D609", RegistroD609Count);
}

} // namespace contrib
