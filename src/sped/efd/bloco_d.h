#pragma once

// Block D: transport and communication services.

#include "eventos.h"
#include "registros.h"

#include <memory>

namespace efd {

class TRegistroD001 : public TOpenBlocos {
public:
    TRegistroD001() { IND_MOV = TIndMov::imSemDados; }
};

class TRegistroD990 {
public:
    int QTD_LIN_D = 0;
};

class TBloco_D : public TBlocoEFD {
public:
    TBloco_D();
    ~TBloco_D() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;
    void LimpaRegistros() override;

    TRegistroD001* RegistroD001() const { return FRegistroD001.get(); }
    TRegistroD990* RegistroD990() const { return FRegistroD990.get(); }

    // Builders.
    TRegistroD001* RegistroD001New() { return RegistroD001(); }

    // Writers called by the component.
    void WriteRegistroD001();
    void WriteRegistroD990();

    TOpenBlocos* Abertura() const override { return FRegistroD001.get(); }
    int& QtdLinhas() override { return FRegistroD990->QTD_LIN_D; }

    // Lines written per register type.
    int RegistroD100Count = 0;
    int RegistroD101Count = 0;
    int RegistroD110Count = 0;
    int RegistroD120Count = 0;
    int RegistroD130Count = 0;
    int RegistroD140Count = 0;
    int RegistroD150Count = 0;
    int RegistroD160Count = 0;
    int RegistroD161Count = 0;
    int RegistroD162Count = 0;
    int RegistroD170Count = 0;
    int RegistroD180Count = 0;
    int RegistroD190Count = 0;
    int RegistroD195Count = 0;
    int RegistroD197Count = 0;
    int RegistroD300Count = 0;
    int RegistroD301Count = 0;
    int RegistroD310Count = 0;
    int RegistroD350Count = 0;
    int RegistroD355Count = 0;
    int RegistroD360Count = 0;
    int RegistroD365Count = 0;
    int RegistroD370Count = 0;
    int RegistroD390Count = 0;
    int RegistroD400Count = 0;
    int RegistroD410Count = 0;
    int RegistroD411Count = 0;
    int RegistroD420Count = 0;
    int RegistroD500Count = 0;
    int RegistroD510Count = 0;
    int RegistroD530Count = 0;
    int RegistroD590Count = 0;
    int RegistroD600Count = 0;
    int RegistroD610Count = 0;
    int RegistroD690Count = 0;
    int RegistroD695Count = 0;
    int RegistroD696Count = 0;
    int RegistroD697Count = 0;
    int RegistroD700Count = 0;
    int RegistroD730Count = 0;
    int RegistroD731Count = 0;
    int RegistroD735Count = 0;
    int RegistroD737Count = 0;
    int RegistroD750Count = 0;
    int RegistroD760Count = 0;
    int RegistroD761Count = 0;

    // Line hooks (set through the component's EventsBloco_D).
    TWriteRegistroEvent OnBeforeWriteRegistroD100, OnWriteRegistroD100, OnAfterWriteRegistroD100;
    TWriteRegistroEvent OnBeforeWriteRegistroD110, OnWriteRegistroD110, OnAfterWriteRegistroD110;
    TWriteRegistroEvent OnBeforeWriteRegistroD510, OnWriteRegistroD510, OnAfterWriteRegistroD510;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    void ZeraContadores();

    std::unique_ptr<TRegistroD001> FRegistroD001;
    std::unique_ptr<TRegistroD990> FRegistroD990;
};

} // namespace efd
