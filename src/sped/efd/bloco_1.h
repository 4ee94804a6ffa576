#pragma once

// Block 1: other information of the period.
//
// Still to come in this block: 1010, 1600 and 1601 with their builders and writers.

#include "registros.h"

#include <memory>

namespace efd {

class TRegistro1001 : public TOpenBlocos {
public:
    TRegistro1001() { IND_MOV = TIndMov::imSemDados; }
};

class TRegistro1990 {
public:
    int QTD_LIN_1 = 0;
};

class TBloco_1 : public TBlocoEFD {
public:
    TBloco_1();
    ~TBloco_1() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;
    void LimpaRegistros() override;

    TRegistro1001* Registro1001() const { return FRegistro1001.get(); }
    TRegistro1990* Registro1990() const { return FRegistro1990.get(); }

    // Builders.
    TRegistro1001* Registro1001New() { return Registro1001(); }

    // Writers called by the component.
    void WriteRegistro1001();
    void WriteRegistro1990();

    TOpenBlocos* Abertura() const override { return FRegistro1001.get(); }
    int& QtdLinhas() override { return FRegistro1990->QTD_LIN_1; }

    // Lines written per register type.
    int Registro1010Count = 0;
    int Registro1100Count = 0;
    int Registro1105Count = 0;
    int Registro1110Count = 0;
    int Registro1200Count = 0;
    int Registro1210Count = 0;
    int Registro1250Count = 0;
    int Registro1255Count = 0;
    int Registro1300Count = 0;
    int Registro1310Count = 0;
    int Registro1320Count = 0;
    int Registro1350Count = 0;
    int Registro1360Count = 0;
    int Registro1370Count = 0;
    int Registro1390Count = 0;
    int Registro1391Count = 0;
    int Registro1400Count = 0;
    int Registro1500Count = 0;
    int Registro1510Count = 0;
    int Registro1600Count = 0;
    int Registro1601Count = 0;
    int Registro1700Count = 0;
    int Registro1710Count = 0;
    int Registro1800Count = 0;
    int Registro1900Count = 0;
    int Registro1910Count = 0;
    int Registro1920Count = 0;
    int Registro1921Count = 0;
    int Registro1922Count = 0;
    int Registro1923Count = 0;
    int Registro1925Count = 0;
    int Registro1926Count = 0;
    int Registro1960Count = 0;
    int Registro1970Count = 0;
    int Registro1975Count = 0;
    int Registro1980Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    void ZeraContadores();

    std::unique_ptr<TRegistro1001> FRegistro1001;
    std::unique_ptr<TRegistro1990> FRegistro1990;
};

} // namespace efd
