// Block A: creation and reset, the builders, the opener and closer writers
// and the 9900 entries.

#include "bloco_a.h"

namespace contrib {

// CriaRegistros is virtual, but called from a constructor it runs this class's version, not that
// of a class derived from it.
TBloco_A::TBloco_A() {
    CriaRegistros();
}

TBloco_A::~TBloco_A() {
    LiberaRegistros();
}

void TBloco_A::CriaRegistros() {
    CriaAberturaEncerramento();
    // Back to zero so that a reset block does not carry over earlier counts. A new register needs
    // its counter both here and in RegistrosBloco9.
    for (int* c : {&RegistroA010Count, &RegistroA100Count, &RegistroA110Count, &RegistroA111Count, &RegistroA120Count,
                   &RegistroA170Count})
        *c = 0;
}

void TBloco_A::LiberaRegistros() {
    LiberaAberturaEncerramento();
}

// --- builders ---

TRegistroA010* TBloco_A::RegistroA010New() {
    return FAbertura->RegistroA010.New();
}
// The document goes under the last A010, so RegistroA010New has to be called first.
TRegistroA100* TBloco_A::RegistroA100New() {
    return UltimoItem(FAbertura->RegistroA010)->RegistroA100.New();
}
// Attaches to the last A100 of the last A010. After a new A010, call RegistroA100New before this
// one, since documents of the earlier A010 are no longer reached.
TRegistroA110* TBloco_A::RegistroA110New() {
    return UltimoA100()->RegistroA110.New();
}
TRegistroA111* TBloco_A::RegistroA111New() {
    return UltimoA100()->RegistroA111.New();
}
TRegistroA120* TBloco_A::RegistroA120New() {
    return UltimoA100()->RegistroA120.New();
}
TRegistroA170* TBloco_A::RegistroA170New() {
    return UltimoA100()->RegistroA170.New();
}

void TBloco_A::WriteRegistroA001() {
    if (!FAbertura)
        return;
    if (QtdLinhas() == 0)
        EscreveAbertura("A001");
    if (ComDados())
        WriteRegistroA010(FAbertura.get());
}

void TBloco_A::WriteRegistroA990() {
    if (FEncerramento)
        AddEncerramento("A990");
}

void TBloco_A::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    EntradaSeHouver(AEntradas, "A010", RegistroA010Count);
    EntradaSeHouver(AEntradas, "A100", RegistroA100Count);
    EntradaSeHouver(AEntradas, "A110", RegistroA110Count);
    EntradaSeHouver(AEntradas, "A111", RegistroA111Count);
    EntradaSeHouver(AEntradas, "A120", RegistroA120Count);
    EntradaSeHouver(AEntradas, "A170", RegistroA170Count);
}

} // namespace contrib
