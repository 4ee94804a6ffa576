// Block 1: creation and reset, the builders and the 9900 entries.

#include "bloco_1.h"

namespace contrib {

// A virtual call in a constructor runs this class's version, so an override of CriaRegistros in a
// derived class would not be used here.
TBloco_1::TBloco_1() {
    CriaRegistros();
}

// The same holds in the destructor: the derived part is already gone, and LiberaRegistros of this
// class runs.
TBloco_1::~TBloco_1() {
    LiberaRegistros();
}

// Creates the opening and closing objects and zeroes the counters, leaving the block ready to be
// filled.
void TBloco_1::CriaRegistros() {
    CriaAberturaEncerramento();
    // A new register needs its counter in this list; otherwise a later reset would keep the old
    // count, and RegistrosBloco9 would pass it on.
    for (int* c : {&Registro1010Count, &Registro1011Count, &Registro1020Count, &Registro1050Count, &Registro1100Count,
                   &Registro1101Count, &Registro1102Count, &Registro1200Count, &Registro1210Count, &Registro1220Count,
                   &Registro1300Count, &Registro1500Count, &Registro1501Count, &Registro1502Count, &Registro1600Count,
                   &Registro1610Count, &Registro1620Count, &Registro1700Count, &Registro1800Count, &Registro1809Count,
                   &Registro1900Count})
        *c = 0;
}

// The counters are not zeroed here but in CriaRegistros.
void TBloco_1::LiberaRegistros() {
    LiberaAberturaEncerramento();
}

// --- builders ---

TRegistro1010* TBloco_1::Registro1010New() {
    // The builders reach the tree through FAbertura, so they may be called only while the opening
    // object exists.
    return FAbertura->Registro1010.New();
}
TRegistro1011* TBloco_1::Registro1011New() {
    // A child goes to the parent added last, so the parent's builder must run first. The calls
    // 1010, 1011, 1011, 1010, 1011 give two children to the first 1010 and one to the second.
    return UltimoItem(FAbertura->Registro1010)->Registro1011.New();
}
TRegistro1020* TBloco_1::Registro1020New() {
    return FAbertura->Registro1020.New();
}
TRegistro1050* TBloco_1::Registro1050New() {
    return FAbertura->Registro1050.New();
}
TRegistro1100* TBloco_1::Registro1100New() {
    return FAbertura->Registro1100.New();
}
TRegistro1101* TBloco_1::Registro1101New() {
    return UltimoItem(FAbertura->Registro1100)->Registro1101.New();
}
TRegistro1102* TBloco_1::Registro1102New() {
    // Adds nothing: it returns the 1102 embedded in the last 1101 of the last 1100. A second call
    // without a new 1101 in between returns the same object.
    return &UltimoItem(UltimoItem(FAbertura->Registro1100)->Registro1101)->Registro1102;
}
TRegistro1200* TBloco_1::Registro1200New() {
    return FAbertura->Registro1200.New();
}
TRegistro1210* TBloco_1::Registro1210New() {
    return UltimoItem(FAbertura->Registro1200)->Registro1210.New();
}
TRegistro1220* TBloco_1::Registro1220New() {
    // 1210 and 1220 are separate lists of the same 1200, so their builders can be called in either
    // order.
    return UltimoItem(FAbertura->Registro1200)->Registro1220.New();
}
TRegistro1300* TBloco_1::Registro1300New() {
    return FAbertura->Registro1300.New();
}
TRegistro1500* TBloco_1::Registro1500New() {
    return FAbertura->Registro1500.New();
}
TRegistro1501* TBloco_1::Registro1501New() {
    return UltimoItem(FAbertura->Registro1500)->Registro1501.New();
}
TRegistro1502* TBloco_1::Registro1502New() {
    // Works as Registro1102New does, on the last 1501 of the last 1500.
    return &UltimoItem(UltimoItem(FAbertura->Registro1500)->Registro1501)->Registro1502;
}
TRegistro1600* TBloco_1::Registro1600New() {
    return FAbertura->Registro1600.New();
}
TRegistro1610* TBloco_1::Registro1610New() {
    return UltimoItem(FAbertura->Registro1600)->Registro1610.New();
}
TRegistro1620* TBloco_1::Registro1620New() {
    return UltimoItem(FAbertura->Registro1600)->Registro1620.New();
}
TRegistro1700* TBloco_1::Registro1700New() {
    return FAbertura->Registro1700.New();
}
TRegistro1800* TBloco_1::Registro1800New() {
    return FAbertura->Registro1800.New();
}
TRegistro1809* TBloco_1::Registro1809New() {
    return UltimoItem(FAbertura->Registro1800)->Registro1809.New();
}
TRegistro1900* TBloco_1::Registro1900New() {
    return FAbertura->Registro1900.New();
}

// --- block 9 ---

void TBloco_1::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    // The counts are of lines written, so this must run after the writers of the block.
    EntradaSeHouver(AEntradas, "1010", Registro1010Count);
    // 1011 lines exist below a 1010 line, so without a 1010 no entry for 1011 is considered.
    if (Registro1010Count > 0)
        EntradaSeHouver(AEntradas, "1011", Registro1011Count);
    EntradaSeHouver(AEntradas, "1020", Registro1020Count);
    EntradaSeHouver(AEntradas, "1050", Registro1050Count);
    EntradaSeHouver(AEntradas, "1100", Registro1100Count);
    EntradaSeHouver(AEntradas, "1101", Registro1101Count);
    EntradaSeHouver(AEntradas, "1102", Registro1102Count);
    EntradaSeHouver(AEntradas, "1200", Registro1200Count);
    EntradaSeHouver(AEntradas, "1210", Registro1210Count);
    EntradaSeHouver(AEntradas, "1220", Registro1220Count);
    EntradaSeHouver(AEntradas, "1300", Registro1300Count);
    EntradaSeHouver(AEntradas, "1500", Registro1500Count);
    EntradaSeHouver(AEntradas, "1501", Registro1501Count);
    EntradaSeHouver(AEntradas, "1502", Registro1502Count);
    EntradaSeHouver(AEntradas, "1600", Registro1600Count);
    EntradaSeHouver(AEntradas, "1610", Registro1610Count);
    EntradaSeHouver(AEntradas, "1620", Registro1620Count);
    EntradaSeHouver(AEntradas, "1700", Registro1700Count);
    EntradaSeHouver(AEntradas, "1800", Registro1800Count);
    EntradaSeHouver(AEntradas, "1809", Registro1809Count);
    EntradaSeHouver(AEntradas, "1900", Registro1900Count);
}

} // namespace contrib
