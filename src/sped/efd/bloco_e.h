#pragma once

// Block E: ICMS and IPI assessments.
//
// Still to come in this block: E100 to E531 with their builders and writers (E100 and E110 always reach block 9).

#include "eventos.h"
#include "registros.h"

#include <memory>

namespace efd {

class TRegistroE001 : public TOpenBlocos {
public:
    TRegistroE001() { IND_MOV = TIndMov::imSemDados; }
};

class TRegistroE990 {
public:
    int QTD_LIN_E = 0;
};

class TBloco_E : public TBlocoEFD {
public:
    TBloco_E();
    ~TBloco_E() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;
    void LimpaRegistros() override;

    TRegistroE001* RegistroE001() const { return FRegistroE001.get(); }
    TRegistroE990* RegistroE990() const { return FRegistroE990.get(); }

    // Builders.
    TRegistroE001* RegistroE001New() { return RegistroE001(); }

    // Writers called by the component.
    void WriteRegistroE001();
    void WriteRegistroE990();

    TOpenBlocos* Abertura() const override { return FRegistroE001.get(); }
    int& QtdLinhas() override { return FRegistroE990->QTD_LIN_E; }

    // Lines written per register type.
    int RegistroE100Count = 0;
    int RegistroE110Count = 0;
    int RegistroE111Count = 0;
    int RegistroE112Count = 0;
    int RegistroE113Count = 0;
    int RegistroE115Count = 0;
    int RegistroE116Count = 0;
    int RegistroE200Count = 0;
    int RegistroE210Count = 0;
    int RegistroE220Count = 0;
    int RegistroE230Count = 0;
    int RegistroE240Count = 0;
    int RegistroE250Count = 0;
    int RegistroE300Count = 0;
    int RegistroE310Count = 0;
    int RegistroE311Count = 0;
    int RegistroE312Count = 0;
    int RegistroE313Count = 0;
    int RegistroE316Count = 0;
    int RegistroE500Count = 0;
    int RegistroE510Count = 0;
    int RegistroE520Count = 0;
    int RegistroE530Count = 0;
    int RegistroE531Count = 0;

    // Line hooks (set through the component's EventsBloco_E).
    TWriteRegistroEvent OnBeforeWriteRegistroE990, OnWriteRegistroE990, OnAfterWriteRegistroE990;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    void ZeraContadores();

    std::unique_ptr<TRegistroE001> FRegistroE001;
    std::unique_ptr<TRegistroE990> FRegistroE990;
};

} // namespace efd
