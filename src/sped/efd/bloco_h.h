#pragma once

// Block H: inventory.
//
// Still to come in this block: H005 to H030 with their builders and writers.

#include "registros.h"

#include <memory>

namespace efd {

class TRegistroH001 : public TOpenBlocos {
public:
    TRegistroH001() { IND_MOV = TIndMov::imSemDados; }
};

class TRegistroH990 {
public:
    int QTD_LIN_H = 0;
};

class TBloco_H : public TBlocoEFD {
public:
    TBloco_H();
    ~TBloco_H() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;
    void LimpaRegistros() override;

    TRegistroH001* RegistroH001() const { return FRegistroH001.get(); }
    TRegistroH990* RegistroH990() const { return FRegistroH990.get(); }

    // Builders.
    TRegistroH001* RegistroH001New() { return RegistroH001(); }

    // Writers called by the component.
    void WriteRegistroH001();
    void WriteRegistroH990();

    TOpenBlocos* Abertura() const override { return FRegistroH001.get(); }
    int& QtdLinhas() override { return FRegistroH990->QTD_LIN_H; }

    // Lines written per register type.
    int RegistroH005Count = 0;
    int RegistroH010Count = 0;
    int RegistroH011Count = 0;
    int RegistroH020Count = 0;
    int RegistroH030Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    void ZeraContadores();

    std::unique_ptr<TRegistroH001> FRegistroH001;
    std::unique_ptr<TRegistroH990> FRegistroH990;
};

} // namespace efd
