// Block D: creation and reset, the opener and closer writers and the 9900 entries.

#include "bloco_d.h"

namespace contrib {

TBloco_D::TBloco_D() {
    CriaRegistros();
}

TBloco_D::~TBloco_D() {
    LiberaRegistros();
}

void TBloco_D::CriaRegistros() {
    CriaAberturaEncerramento();
    for (int* c : {&RegistroD010Count, &RegistroD100Count, &RegistroD101Count, &RegistroD105Count, &RegistroD111Count,
                   &RegistroD200Count, &RegistroD201Count, &RegistroD205Count, &RegistroD209Count, &RegistroD300Count,
                   &RegistroD309Count, &RegistroD350Count, &RegistroD359Count, &RegistroD500Count, &RegistroD501Count,
                   &RegistroD505Count, &RegistroD509Count, &RegistroD600Count, &RegistroD601Count, &RegistroD605Count,
                   &RegistroD609Count})
        *c = 0;
}

void TBloco_D::LiberaRegistros() {
    LiberaAberturaEncerramento();
}

void TBloco_D::WriteRegistroD001() {
    if (!FAbertura)
        return;
    EscreveAbertura("D001");
}

void TBloco_D::WriteRegistroD990() {
    if (FEncerramento)
        AddEncerramento("D990");
}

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
