#pragma once

// Block E: ICMS and IPI assessments.
//
// The ICMS assessment (E100 to E116) and the substitution by state (E200 to
// E250) are in bloco_e_registros.h; E300 to E531 are still to come.

#include "bloco_e_registros.h"
#include "eventos.h"
#include "registros.h"

#include <memory>

namespace efd {

class TRegistroE001 : public TOpenBlocos {
public:
    TRegistroE001() { IND_MOV = TIndMov::imSemDados; }
    TRegistroE100List RegistroE100;
    TRegistroE200List RegistroE200;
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
    TRegistroE100* RegistroE100New();
    TRegistroE110* RegistroE110New(); // the E110 of the last E100; creates nothing
    TRegistroE111* RegistroE111New();
    TRegistroE112* RegistroE112New();
    TRegistroE113* RegistroE113New();
    TRegistroE115* RegistroE115New();
    TRegistroE116* RegistroE116New();
    TRegistroE200* RegistroE200New();
    TRegistroE210* RegistroE210New();
    TRegistroE220* RegistroE220New();
    TRegistroE230* RegistroE230New();
    TRegistroE240* RegistroE240New();
    TRegistroE250* RegistroE250New();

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
    void WriteRegistroE100(TRegistroE001* RegE001);
    void WriteRegistroE110(TRegistroE100* RegE100);
    void WriteRegistroE111(TRegistroE110* RegE110);
    void WriteRegistroE112(TRegistroE111* RegE111);
    void WriteRegistroE113(TRegistroE111* RegE111);
    void WriteRegistroE115(TRegistroE110* RegE110);
    void WriteRegistroE116(TRegistroE110* RegE110);
    void WriteRegistroE200(TRegistroE001* RegE001);
    void WriteRegistroE210(TRegistroE200* RegE200);
    void WriteRegistroE220(TRegistroE210* RegE210);
    void WriteRegistroE230(TRegistroE220* RegE220);
    void WriteRegistroE240(TRegistroE220* RegE220);
    void WriteRegistroE250(TRegistroE210* RegE210);

    std::unique_ptr<TRegistroE001> FRegistroE001;
    std::unique_ptr<TRegistroE990> FRegistroE990;
};

} // namespace efd
