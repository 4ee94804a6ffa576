#pragma once

// Block I: operations of financial institutions, insurers and the like.
// The block object with its opener, closer, counters and 9900 table; the
// registers below I001 come family by family, each family's classes here
// and its writers in a file of its own.

#include "registros.h"

namespace contrib {

class TRegistroI001 : public TOpenBlocos {};

class TRegistroI990 {
public:
    int QTD_LIN_I = 0;
};

class TBloco_I : public TBlocoAberto<TRegistroI001, TRegistroI990, &TRegistroI990::QTD_LIN_I> {
public:
    TBloco_I();
    ~TBloco_I() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    TRegistroI001* RegistroI001() const { return FAbertura.get(); }
    TRegistroI990* RegistroI990() const { return FEncerramento.get(); }

    // --- builders ---
    TRegistroI001* RegistroI001New() { return FAbertura.get(); }

    // --- writers called by the component ---
    void WriteRegistroI001();
    void WriteRegistroI990();

    // --- lines written per register ---
    int RegistroI010Count = 0;
    int RegistroI100Count = 0;
    int RegistroI199Count = 0;
    int RegistroI200Count = 0;
    int RegistroI299Count = 0;
    int RegistroI300Count = 0;
    int RegistroI399Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;
};

} // namespace contrib
