// Block F: creation and reset, the opener and closer writers and the 9900 entries.

#include "bloco_f.h"

namespace contrib {

TBloco_F::TBloco_F() {
    CriaRegistros();
}

TBloco_F::~TBloco_F() {
    LiberaRegistros();
}

void TBloco_F::CriaRegistros() {
    CriaAberturaEncerramento();
    for (int* c : {&RegistroF010Count, &RegistroF100Count, &RegistroF111Count, &RegistroF120Count, &RegistroF129Count,
                   &RegistroF130Count, &RegistroF139Count, &RegistroF150Count, &RegistroF200Count, &RegistroF205Count,
                   &RegistroF210Count, &RegistroF211Count, &RegistroF500Count, &RegistroF510Count, &RegistroF525Count,
                   &RegistroF550Count, &RegistroF559Count, &RegistroF560Count, &RegistroF600Count, &RegistroF700Count,
                   &RegistroF800Count})
        *c = 0;
}

void TBloco_F::LiberaRegistros() {
    LiberaAberturaEncerramento();
}

void TBloco_F::WriteRegistroF001() {
    if (!FAbertura)
        return;
    EscreveAbertura("F001");
}

void TBloco_F::WriteRegistroF990() {
    if (FEncerramento)
        AddEncerramento("F990");
}

void TBloco_F::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    EntradaSeHouver(AEntradas, "F010", RegistroF010Count);
    EntradaSeHouver(AEntradas, "F100", RegistroF100Count);
    EntradaSeHouver(AEntradas, "F111", RegistroF111Count);
    EntradaSeHouver(AEntradas, "F120", RegistroF120Count);
    EntradaSeHouver(AEntradas, "F129", RegistroF129Count);
    EntradaSeHouver(AEntradas, "F130", RegistroF130Count);
    EntradaSeHouver(AEntradas, "F139", RegistroF139Count);
    EntradaSeHouver(AEntradas, "F150", RegistroF150Count);
    EntradaSeHouver(AEntradas, "F200", RegistroF200Count);
    EntradaSeHouver(AEntradas, "F205", RegistroF205Count);
    EntradaSeHouver(AEntradas, "F210", RegistroF210Count);
    EntradaSeHouver(AEntradas, "F211", RegistroF211Count);
    EntradaSeHouver(AEntradas, "F500", RegistroF500Count);
    EntradaSeHouver(AEntradas, "F510", RegistroF510Count);
    EntradaSeHouver(AEntradas, "F525", RegistroF525Count);
    EntradaSeHouver(AEntradas, "F550", RegistroF550Count);
    EntradaSeHouver(AEntradas, "F559", RegistroF559Count);
    EntradaSeHouver(AEntradas, "F560", RegistroF560Count);
    EntradaSeHouver(AEntradas, "F600", RegistroF600Count);
    EntradaSeHouver(AEntradas, "F700", RegistroF700Count);
    EntradaSeHouver(AEntradas, "F800", RegistroF800Count);
}

} // namespace contrib
