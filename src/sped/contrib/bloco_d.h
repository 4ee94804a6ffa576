#pragma once

// Block D: transport and communication services.
// The block object with its opener, closer, counters and 9900 table; the
// registers below D001 come family by family, each family's classes here
// and its writers in a file of its own.

#include "registros.h"

namespace contrib {

class TRegistroD001 : public TOpenBlocos {};

class TRegistroD990 {
public:
    int QTD_LIN_D = 0;
};

class TBloco_D : public TBlocoAberto<TRegistroD001, TRegistroD990, &TRegistroD990::QTD_LIN_D> {
public:
    TBloco_D();
    ~TBloco_D() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    TRegistroD001* RegistroD001() const { return FAbertura.get(); }
    TRegistroD990* RegistroD990() const { return FEncerramento.get(); }

    // --- builders ---
    TRegistroD001* RegistroD001New() { return FAbertura.get(); }

    // --- writers called by the component ---
    void WriteRegistroD001();
    void WriteRegistroD990();

    // --- lines written per register ---
    int RegistroD010Count = 0;
    int RegistroD100Count = 0;
    int RegistroD101Count = 0;
    int RegistroD105Count = 0;
    int RegistroD111Count = 0;
    int RegistroD200Count = 0;
    int RegistroD201Count = 0;
    int RegistroD205Count = 0;
    int RegistroD209Count = 0;
    int RegistroD300Count = 0;
    int RegistroD309Count = 0;
    int RegistroD350Count = 0;
    int RegistroD359Count = 0;
    int RegistroD500Count = 0;
    int RegistroD501Count = 0;
    int RegistroD505Count = 0;
    int RegistroD509Count = 0;
    int RegistroD600Count = 0;
    int RegistroD601Count = 0;
    int RegistroD605Count = 0;
    int RegistroD609Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;
};

} // namespace contrib
