// Block I: creation and reset, the opener and closer writers and the 9900 entries.

#include "bloco_i.h"

namespace contrib {

TBloco_I::TBloco_I() {
    CriaRegistros();
}

TBloco_I::~TBloco_I() {
    LiberaRegistros();
}

void TBloco_I::CriaRegistros() {
    CriaAberturaEncerramento();
    for (int* c : {&RegistroI010Count, &RegistroI100Count, &RegistroI199Count, &RegistroI200Count, &RegistroI299Count,
                   &RegistroI300Count, &RegistroI399Count})
        *c = 0;
}

void TBloco_I::LiberaRegistros() {
    LiberaAberturaEncerramento();
}

void TBloco_I::WriteRegistroI001() {
    if (!FAbertura)
        return;
    EscreveAbertura("I001");
}

void TBloco_I::WriteRegistroI990() {
    if (FEncerramento)
        AddEncerramento("I990");
}

void TBloco_I::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    EntradaSeHouver(AEntradas, "I010", RegistroI010Count);
    EntradaSeHouver(AEntradas, "I100", RegistroI100Count);
    EntradaSeHouver(AEntradas, "I199", RegistroI199Count);
    EntradaSeHouver(AEntradas, "I200", RegistroI200Count);
    EntradaSeHouver(AEntradas, "I299", RegistroI299Count);
    EntradaSeHouver(AEntradas, "I300", RegistroI300Count);
    EntradaSeHouver(AEntradas, "I399", RegistroI399Count);
}

} // namespace contrib
