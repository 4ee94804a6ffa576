#pragma once

// Block A: services subject to ISS (documents of services bought and sold).
// The block object with its opener, closer, counters and 9900 table; the
// registers below A001 come family by family, each family's classes here
// and its writers in a file of its own.

#include "registros.h"

namespace contrib {

class TRegistroA001 : public TOpenBlocos {};

class TRegistroA990 {
public:
    int QTD_LIN_A = 0;
};

class TBloco_A : public TBlocoAberto<TRegistroA001, TRegistroA990, &TRegistroA990::QTD_LIN_A> {
public:
    TBloco_A();
    ~TBloco_A() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    TRegistroA001* RegistroA001() const { return FAbertura.get(); }
    TRegistroA990* RegistroA990() const { return FEncerramento.get(); }

    // --- builders ---
    TRegistroA001* RegistroA001New() { return FAbertura.get(); }

    // --- writers called by the component ---
    // The block may be written in several calls: the opener line only while
    // the block has no line yet.
    void WriteRegistroA001();
    void WriteRegistroA990();

    // --- lines written per register ---
    int RegistroA010Count = 0;
    int RegistroA100Count = 0;
    int RegistroA110Count = 0;
    int RegistroA111Count = 0;
    int RegistroA120Count = 0;
    int RegistroA170Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;
};

} // namespace contrib
