#pragma once

// Block M: the assessment of the PIS/Pasep and COFINS contributions.
// The block object with its opener, closer, counters and 9900 table; the
// registers below M001 come family by family, each family's classes here
// and its writers in a file of its own.

#include "registros.h"

namespace contrib {

class TRegistroM001 : public TOpenBlocos {};

class TRegistroM990 {
public:
    int QTD_LIN_M = 0;
};

class TBloco_M : public TBlocoAberto<TRegistroM001, TRegistroM990, &TRegistroM990::QTD_LIN_M> {
public:
    TBloco_M();
    ~TBloco_M() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    TRegistroM001* RegistroM001() const { return FAbertura.get(); }
    TRegistroM990* RegistroM990() const { return FEncerramento.get(); }

    // --- builders ---
    TRegistroM001* RegistroM001New() { return FAbertura.get(); }

    // --- writers called by the component ---
    void WriteRegistroM001();
    void WriteRegistroM990();

    // --- lines written per register ---
    int RegistroM100Count = 0;
    int RegistroM105Count = 0;
    int RegistroM110Count = 0;
    int RegistroM115Count = 0;
    int RegistroM200Count = 0;
    int RegistroM205Count = 0;
    int RegistroM210Count = 0;
    int RegistroM211Count = 0;
    int RegistroM215Count = 0;
    int RegistroM220Count = 0;
    int RegistroM225Count = 0;
    int RegistroM230Count = 0;
    int RegistroM300Count = 0;
    int RegistroM350Count = 0;
    int RegistroM400Count = 0;
    int RegistroM410Count = 0;
    int RegistroM500Count = 0;
    int RegistroM505Count = 0;
    int RegistroM510Count = 0;
    int RegistroM515Count = 0;
    int RegistroM600Count = 0;
    int RegistroM605Count = 0;
    int RegistroM610Count = 0;
    int RegistroM611Count = 0;
    int RegistroM615Count = 0;
    int RegistroM620Count = 0;
    int RegistroM625Count = 0;
    int RegistroM630Count = 0;
    int RegistroM700Count = 0;
    int RegistroM800Count = 0;
    int RegistroM810Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;
};

} // namespace contrib
