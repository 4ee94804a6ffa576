#pragma once

// Block F: other operations generating contributions and credits.
// The block object with its opener, closer, counters and 9900 table; the
// registers below F001 come family by family, each family's classes here
// and its writers in a file of its own.

#include "registros.h"

namespace contrib {

class TRegistroF001 : public TOpenBlocos {};

class TRegistroF990 {
public:
    int QTD_LIN_F = 0;
};

class TBloco_F : public TBlocoAberto<TRegistroF001, TRegistroF990, &TRegistroF990::QTD_LIN_F> {
public:
    TBloco_F();
    ~TBloco_F() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    TRegistroF001* RegistroF001() const { return FAbertura.get(); }
    TRegistroF990* RegistroF990() const { return FEncerramento.get(); }

    // --- builders ---
    TRegistroF001* RegistroF001New() { return FAbertura.get(); }

    // --- writers called by the component ---
    void WriteRegistroF001();
    void WriteRegistroF990();

    // --- lines written per register ---
    int RegistroF010Count = 0;
    int RegistroF100Count = 0;
    int RegistroF111Count = 0;
    int RegistroF120Count = 0;
    int RegistroF129Count = 0;
    int RegistroF130Count = 0;
    int RegistroF139Count = 0;
    int RegistroF150Count = 0;
    int RegistroF200Count = 0;
    int RegistroF205Count = 0;
    int RegistroF210Count = 0;
    int RegistroF211Count = 0;
    int RegistroF500Count = 0;
    int RegistroF510Count = 0;
    int RegistroF525Count = 0;
    int RegistroF550Count = 0;
    int RegistroF559Count = 0;
    int RegistroF560Count = 0;
    int RegistroF600Count = 0;
    int RegistroF700Count = 0;
    int RegistroF800Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;
};

} // namespace contrib
