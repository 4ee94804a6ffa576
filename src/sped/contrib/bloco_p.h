#pragma once

// Block P: the contribution on gross revenue.
// The block object with its opener, closer, counters and 9900 table; the
// registers below P001 come family by family, each family's classes here
// and its writers in a file of its own.

#include "registros.h"

namespace contrib {

class TRegistroP001 : public TOpenBlocos {};

class TRegistroP990 {
public:
    int QTD_LIN_P = 0;
};

class TBloco_P : public TBlocoAberto<TRegistroP001, TRegistroP990, &TRegistroP990::QTD_LIN_P> {
public:
    TBloco_P();
    ~TBloco_P() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    TRegistroP001* RegistroP001() const { return FAbertura.get(); }
    TRegistroP990* RegistroP990() const { return FEncerramento.get(); }

    // --- builders ---
    TRegistroP001* RegistroP001New() { return FAbertura.get(); }

    // --- writers called by the component ---
    void WriteRegistroP001();
    void WriteRegistroP990();

    // --- lines written per register ---
    int RegistroP010Count = 0;
    int RegistroP100Count = 0;
    int RegistroP110Count = 0;
    int RegistroP199Count = 0;
    int RegistroP200Count = 0;
    int RegistroP210Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;
};

} // namespace contrib
