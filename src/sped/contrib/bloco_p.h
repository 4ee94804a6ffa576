#pragma once

// Block P: the contribution on gross revenue.
// The block object with its opener, closer, counters and 9900 table; the
// registers below P001 come family by family, each family's classes here
// and its writers in a file of its own.

#include "registros.h"

namespace contrib {

// --- per establishment: P010, P100, P110, P199 ---

class TRegistroP110 {
public:
    QString NUM_CAMPO;
    QString COD_DET;
    Currency DET_VALOR;
    QString INF_COMPL;
};
using TRegistroP110List = TRegistroList<TRegistroP110>;

// The process reference of P100; its origin is the layout's code as text.
class TRegistroP199 {
public:
    QString NUM_PROC;
    QString IND_PROC;
};
using TRegistroP199List = TRegistroList<TRegistroP199>;

class TRegistroP100 {
public:
    TDateTime DT_INI = 0;
    TDateTime DT_FIM = 0;
    Currency VL_REC_TOT_EST;
    QString COD_ATIV_ECON;
    Currency VL_REC_ATIV_ESTAB;
    Currency VL_EXC;
    Currency VL_BC_CONT;
    Currency ALIQ_CONT;
    Currency VL_CONT_APU;
    QString COD_CTA;
    QString INFO_COMPL;
    TRegistroP110List RegistroP110;
    TRegistroP199List RegistroP199;
};
using TRegistroP100List = TRegistroList<TRegistroP100>;

class TRegistroP010 {
public:
    QString CNPJ;
    TRegistroP100List RegistroP100;
};
using TRegistroP010List = TRegistroList<TRegistroP010>;

// --- the company's consolidation: P200, P210 ---

class TRegistroP210 {
public:
    QString IND_AJ;
    Currency VL_AJ;
    QString COD_AJ;
    QString NUM_DOC;
    QString DESCR_AJ;
    TDateTime DT_REF = 0;
};
using TRegistroP210List = TRegistroList<TRegistroP210>;

class TRegistroP200 {
public:
    QString PER_REF;
    Currency VL_TOT_CONT_APU;
    Currency VL_TOT_AJ_REDUC;
    Currency VL_TOT_AJ_ACRES;
    Currency VL_TOT_CONT_DEV;
    QString COD_REC;
    TRegistroP210List RegistroP210;
};
using TRegistroP200List = TRegistroList<TRegistroP200>;

class TRegistroP001 : public TOpenBlocos {
public:
    TRegistroP010List RegistroP010;
    TRegistroP200List RegistroP200;
};

class TRegistroP990 {
public:
    int QTD_LIN_P = 0;
};

class TBloco_P : public TBlocoAberto<TRegistroP001, TRegistroP990, &TRegistroP990::QTD_LIN_P> {
public:
    TBloco_P();
    ~TBloco_P() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    TRegistroP001* RegistroP001() const { return FAbertura.get(); }
    TRegistroP990* RegistroP990() const { return FEncerramento.get(); }

    // --- builders ---
    TRegistroP001* RegistroP001New() { return FAbertura.get(); }
    TRegistroP010* RegistroP010New();
    TRegistroP100* RegistroP100New();
    TRegistroP110* RegistroP110New();
    TRegistroP199* RegistroP199New();
    TRegistroP200* RegistroP200New();
    TRegistroP210* RegistroP210New();

    // --- writers called by the component ---
    void WriteRegistroP001();
    void WriteRegistroP990();
    void WriteRegistroP010(TRegistroP001* ARegistroP001);
    void WriteRegistroP100(TRegistroP010* ARegistroP010);
    void WriteRegistroP110(TRegistroP100* ARegistroP100);
    void WriteRegistroP199(TRegistroP100* ARegistroP100);
    void WriteRegistroP200(TRegistroP001* ARegistroP001);
    void WriteRegistroP210(TRegistroP200* ARegistroP200);

    // --- lines written per register ---
    int RegistroP010Count = 0;
    int RegistroP100Count = 0;
    int RegistroP110Count = 0;
    int RegistroP199Count = 0;
    int RegistroP200Count = 0;
    int RegistroP210Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;
};

} // namespace contrib
