#pragma once

// Block B: ISS of the Federal District.
//
// Still to come in this block: B020 to B510 (written for a store of the Federal District).

#include "registros.h"

#include <memory>

namespace efd {

class TRegistroB001 : public TOpenBlocos {
public:
    TRegistroB001() { IND_MOV = TIndMov::imSemDados; }
};

class TRegistroB990 {
public:
    int QTD_LIN_B = 0;
};

class TBloco_B : public TBlocoEFD {
public:
    TBloco_B();
    ~TBloco_B() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;
    void LimpaRegistros() override;

    TRegistroB001* RegistroB001() const { return FRegistroB001.get(); }
    TRegistroB990* RegistroB990() const { return FRegistroB990.get(); }

    // Builders.
    TRegistroB001* RegistroB001New() { return RegistroB001(); }

    // Writers called by the component.
    void WriteRegistroB001();
    void WriteRegistroB990();

    TOpenBlocos* Abertura() const override { return FRegistroB001.get(); }
    int& QtdLinhas() override { return FRegistroB990->QTD_LIN_B; }

    // Lines written per register type.
    int RegistroB020Count = 0;
    int RegistroB025Count = 0;
    int RegistroB030Count = 0;
    int RegistroB035Count = 0;
    int RegistroB350Count = 0;
    int RegistroB420Count = 0;
    int RegistroB440Count = 0;
    int RegistroB460Count = 0;
    int RegistroB470Count = 0;
    int RegistroB500Count = 0;
    int RegistroB510Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    void ZeraContadores();
    // Whether any register below B001 would be written.
    bool TemRegistrosAbaixo() const;

    std::unique_ptr<TRegistroB001> FRegistroB001;
    std::unique_ptr<TRegistroB990> FRegistroB990;
};

} // namespace efd
