#pragma once

// Block G: ICMS credit on fixed assets.

#include "registros.h"

#include <memory>

namespace efd {

class TRegistroG001 : public TOpenBlocos {
public:
    TRegistroG001() { IND_MOV = TIndMov::imSemDados; }
};

class TRegistroG990 {
public:
    int QTD_LIN_G = 0;
};

class TBloco_G : public TBlocoEFD {
public:
    TBloco_G();
    ~TBloco_G() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;
    void LimpaRegistros() override;

    TRegistroG001* RegistroG001() const { return FRegistroG001.get(); }
    TRegistroG990* RegistroG990() const { return FRegistroG990.get(); }

    // Builders.
    TRegistroG001* RegistroG001New() { return RegistroG001(); }

    // Writers called by the component.
    void WriteRegistroG001();
    void WriteRegistroG990();

    TOpenBlocos* Abertura() const override { return FRegistroG001.get(); }
    int& QtdLinhas() override { return FRegistroG990->QTD_LIN_G; }

    // Lines written per register type.
    int RegistroG110Count = 0;
    int RegistroG125Count = 0;
    int RegistroG126Count = 0;
    int RegistroG130Count = 0;
    int RegistroG140Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    void ZeraContadores();

    std::unique_ptr<TRegistroG001> FRegistroG001;
    std::unique_ptr<TRegistroG990> FRegistroG990;
};

} // namespace efd
