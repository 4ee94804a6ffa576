#pragma once

// Block C: documents of goods (NF-e, NFC-e, fiscal printers, utility bills and SAT receipts).
// The block object with its opener, closer, counters and 9900 table; the
// registers below C001 come family by family, each family's classes here
// and its writers in a file of its own.

#include "registros.h"

namespace contrib {

class TRegistroC001 : public TOpenBlocos {};

class TRegistroC990 {
public:
    int QTD_LIN_C = 0;
};

class TBloco_C : public TBlocoAberto<TRegistroC001, TRegistroC990, &TRegistroC990::QTD_LIN_C> {
public:
    TBloco_C();
    ~TBloco_C() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    TRegistroC001* RegistroC001() const { return FAbertura.get(); }
    TRegistroC990* RegistroC990() const { return FEncerramento.get(); }

    // --- builders ---
    TRegistroC001* RegistroC001New() { return FAbertura.get(); }

    // --- writers called by the component ---
    // The block may be written in several calls: the opener line only while
    // the block has no line yet.
    void WriteRegistroC001();
    void WriteRegistroC990();

    // --- lines written per register ---
    int RegistroC010Count = 0;
    int RegistroC100Count = 0;
    int RegistroC110Count = 0;
    int RegistroC111Count = 0;
    int RegistroC120Count = 0;
    int RegistroC170Count = 0;
    int RegistroC175Count = 0;
    int RegistroC180Count = 0;
    int RegistroC181Count = 0;
    int RegistroC185Count = 0;
    int RegistroC188Count = 0;
    int RegistroC190Count = 0;
    int RegistroC191Count = 0;
    int RegistroC195Count = 0;
    int RegistroC198Count = 0;
    int RegistroC199Count = 0;
    int RegistroC380Count = 0;
    int RegistroC381Count = 0;
    int RegistroC385Count = 0;
    int RegistroC395Count = 0;
    int RegistroC396Count = 0;
    int RegistroC400Count = 0;
    int RegistroC405Count = 0;
    int RegistroC481Count = 0;
    int RegistroC485Count = 0;
    int RegistroC489Count = 0;
    int RegistroC490Count = 0;
    int RegistroC491Count = 0;
    int RegistroC495Count = 0;
    int RegistroC499Count = 0;
    int RegistroC500Count = 0;
    int RegistroC501Count = 0;
    int RegistroC505Count = 0;
    int RegistroC509Count = 0;
    int RegistroC600Count = 0;
    int RegistroC601Count = 0;
    int RegistroC605Count = 0;
    int RegistroC609Count = 0;
    int RegistroC860Count = 0;
    int RegistroC870Count = 0;
    int RegistroC880Count = 0;
    int RegistroC890Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;
};

} // namespace contrib
