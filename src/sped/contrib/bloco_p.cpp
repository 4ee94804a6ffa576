// Block P: creation and reset, the opener and closer writers and the 9900 entries.

#include "bloco_p.h"

namespace contrib {

TBloco_P::TBloco_P() {
    CriaRegistros();
}

TBloco_P::~TBloco_P() {
    LiberaRegistros();
}

void TBloco_P::CriaRegistros() {
    CriaAberturaEncerramento();
    for (int* c : {&RegistroP010Count, &RegistroP100Count, &RegistroP110Count, &RegistroP199Count, &RegistroP200Count,
                   &RegistroP210Count})
        *c = 0;
}

void TBloco_P::LiberaRegistros() {
    LiberaAberturaEncerramento();
}

void TBloco_P::WriteRegistroP001() {
    if (!FAbertura)
        return;
    EscreveAbertura("P001");
}

void TBloco_P::WriteRegistroP990() {
    if (FEncerramento)
        AddEncerramento("P990");
}

void TBloco_P::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    EntradaSeHouver(AEntradas, "P010", RegistroP010Count);
    EntradaSeHouver(AEntradas, "P100", RegistroP100Count);
    EntradaSeHouver(AEntradas, "P110", RegistroP110Count);
    EntradaSeHouver(AEntradas, "P199", RegistroP199Count);
    EntradaSeHouver(AEntradas, "P200", RegistroP200Count);
    EntradaSeHouver(AEntradas, "P210", RegistroP210Count);
}

} // namespace contrib
