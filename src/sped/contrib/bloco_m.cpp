// Block M: creation and reset, the opener and closer writers and the 9900 entries.

#include "bloco_m.h"

namespace contrib {

TBloco_M::TBloco_M() {
    CriaRegistros();
}

TBloco_M::~TBloco_M() {
    LiberaRegistros();
}

void TBloco_M::CriaRegistros() {
    CriaAberturaEncerramento();
    for (int* c : {&RegistroM100Count, &RegistroM105Count, &RegistroM110Count, &RegistroM115Count, &RegistroM200Count,
                   &RegistroM205Count, &RegistroM210Count, &RegistroM211Count, &RegistroM215Count, &RegistroM220Count,
                   &RegistroM225Count, &RegistroM230Count, &RegistroM300Count, &RegistroM350Count, &RegistroM400Count,
                   &RegistroM410Count, &RegistroM500Count, &RegistroM505Count, &RegistroM510Count, &RegistroM515Count,
                   &RegistroM600Count, &RegistroM605Count, &RegistroM610Count, &RegistroM611Count, &RegistroM615Count,
                   &RegistroM620Count, &RegistroM625Count, &RegistroM630Count, &RegistroM700Count, &RegistroM800Count,
                   &RegistroM810Count})
        *c = 0;
}

void TBloco_M::LiberaRegistros() {
    LiberaAberturaEncerramento();
}

void TBloco_M::WriteRegistroM001() {
    if (!FAbertura)
        return;
    EscreveAbertura("M001");
}

void TBloco_M::WriteRegistroM990() {
    if (FEncerramento)
        AddEncerramento("M990");
}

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
