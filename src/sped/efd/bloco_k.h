#pragma once

// Block K: production and stock control.

#include "registros.h"

#include <memory>

namespace efd {

class TRegistroK010 {
public:
    TIndTipoLeiaute IND_TIPO_LEIAUTE = TIndTipoLeiaute::itlSimplificado;
};

class TRegistroK001 : public TOpenBlocos {
public:
    TRegistroK001() { IND_MOV = TIndMov::imSemDados; }
    TRegistroK010 RegistroK010;
};

class TRegistroK990 {
public:
    int QTD_LIN_K = 0;
};

class TBloco_K : public TBlocoEFD {
public:
    TBloco_K();
    ~TBloco_K() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;
    void LimpaRegistros() override;

    TRegistroK001* RegistroK001() const { return FRegistroK001.get(); }
    TRegistroK990* RegistroK990() const { return FRegistroK990.get(); }

    // Builders.
    TRegistroK001* RegistroK001New() { return RegistroK001(); }
    TRegistroK010* RegistroK010New() { return &FRegistroK001->RegistroK010; }

    // Writers called by the component.
    void WriteRegistroK001();
    void WriteRegistroK990();

    TOpenBlocos* Abertura() const override { return FRegistroK001.get(); }
    int& QtdLinhas() override { return FRegistroK990->QTD_LIN_K; }

    // Lines written per register type.
    int RegistroK100Count = 0;
    int RegistroK200Count = 0;
    int RegistroK210Count = 0;
    int RegistroK215Count = 0;
    int RegistroK220Count = 0;
    int RegistroK230Count = 0;
    int RegistroK235Count = 0;
    int RegistroK250Count = 0;
    int RegistroK255Count = 0;
    int RegistroK260Count = 0;
    int RegistroK265Count = 0;
    int RegistroK270Count = 0;
    int RegistroK275Count = 0;
    int RegistroK280Count = 0;
    int RegistroK290Count = 0;
    int RegistroK291Count = 0;
    int RegistroK292Count = 0;
    int RegistroK300Count = 0;
    int RegistroK301Count = 0;
    int RegistroK302Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    void ZeraContadores();

    std::unique_ptr<TRegistroK001> FRegistroK001;
    std::unique_ptr<TRegistroK990> FRegistroK990;
};

} // namespace efd
