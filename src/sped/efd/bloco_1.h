#pragma once

// Block 1: other information of the period.

#include "registros.h"

#include "platform/currency.h"

#include <memory>

namespace efd {

class TRegistro1010 {
public:
    QString IND_EXP;
    QString IND_CCRF;
    QString IND_COMB;
    QString IND_USINA;
    QString IND_VA;
    QString IND_EE;
    QString IND_CART;
    QString IND_FORM;
    QString IND_AER;
    QString IND_GIAF1;
    QString IND_GIAF3;
    QString IND_GIAF4;
    QString IND_REST_RESSARC_COMPL_ICMS;
};
using TRegistro1010List = TRegistroList<TRegistro1010>;

class TRegistro1600 {
public:
    QString COD_PART;
    platform::Currency TOT_CREDITO;
    platform::Currency TOT_DEBITO;
};
using TRegistro1600List = TRegistroList<TRegistro1600>;

class TRegistro1601 {
public:
    QString COD_PART_IP;
    QString COD_PART_IT;
    platform::Currency TOT_VS;
    platform::Currency TOT_ISS;
    platform::Currency TOT_OUTROS;
};
using TRegistro1601List = TRegistroList<TRegistro1601>;

class TRegistro1001 : public TOpenBlocos {
public:
    TRegistro1001() { IND_MOV = TIndMov::imSemDados; }
    TRegistro1010List Registro1010;
    TRegistro1600List Registro1600;
    TRegistro1601List Registro1601;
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
    TRegistro1010* Registro1010New() { return Registro1001()->Registro1010.New(); }
    TRegistro1600* Registro1600New() { return Registro1001()->Registro1600.New(); }
    TRegistro1601* Registro1601New() { return Registro1001()->Registro1601.New(); }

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
    void WriteRegistro1010(TRegistro1001* Reg1001);
    void WriteRegistro1600(TRegistro1001* Reg1001);
    void WriteRegistro1601(TRegistro1001* Reg1001);

    std::unique_ptr<TRegistro1001> FRegistro1001;
    std::unique_ptr<TRegistro1990> FRegistro1990;
};

} // namespace efd
