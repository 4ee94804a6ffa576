#pragma once

// Block I: operations of financial institutions, insurers and the like.
// The block object with its opener, closer, counters and 9900 table; the
// registers below I001 come family by family, each family's classes here
// and its writers in a file of its own.

#include "registros.h"

namespace contrib {

// --- process references: I199, I299, I399 ---

class TRegistroI199 : public TRegistroProcesso {};
using TRegistroI199List = TRegistroList<TRegistroI199>;
class TRegistroI299 : public TRegistroProcesso {};
using TRegistroI299List = TRegistroList<TRegistroI299>;
class TRegistroI399 : public TRegistroProcesso {};
using TRegistroI399List = TRegistroList<TRegistroI399>;

// --- the establishment and its receipts: I010, I100, I200, I300 ---

class TRegistroI300 {
public:
    QString COD_COMP;
    double DET_VALOR = 0;
    QString COD_CTA;
    QString INFO_COMPL;
    TRegistroI399List RegistroI399;
};
using TRegistroI300List = TRegistroList<TRegistroI300>;

class TRegistroI200 {
public:
    QString NUM_CAMPO;
    QString COD_DET;
    double DET_VALOR = 0;
    QString COD_CTA;
    QString INFO_COMPL;
    TRegistroI299List RegistroI299;
    TRegistroI300List RegistroI300;
};
using TRegistroI200List = TRegistroList<TRegistroI200>;

class TRegistroI100 {
public:
    double VL_REC = 0;
    TCstPisCofins CST_PIS_COFINS = TCstPisCofins::stpiscofinsNenhum;
    double VL_TOT_DED_GER = 0;
    double VL_TOT_DED_ESP = 0;
    double VL_BC_PIS = 0;
    double ALIQ_PIS = 0;
    double VL_PIS = 0;
    double VL_BC_COFINS = 0;
    double ALIQ_COFINS = 0;
    double VL_COFINS = 0;
    QString INFO_COMPL;
    TRegistroI199List RegistroI199;
    TRegistroI200List RegistroI200;
};
using TRegistroI100List = TRegistroList<TRegistroI100>;

class TRegistroI010 {
public:
    QString CNPJ;
    int IND_ATIV = 0;
    QString INFO_COMPL;
    TRegistroI100List RegistroI100;
};
using TRegistroI010List = TRegistroList<TRegistroI010>;

class TRegistroI001 : public TOpenBlocos {
public:
    TRegistroI010List RegistroI010;
};

class TRegistroI990 {
public:
    int QTD_LIN_I = 0;
};

class TBloco_I : public TBlocoAberto<TRegistroI001, TRegistroI990, &TRegistroI990::QTD_LIN_I> {
public:
    TBloco_I();
    ~TBloco_I() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    TRegistroI001* RegistroI001() const { return FAbertura.get(); }
    TRegistroI990* RegistroI990() const { return FEncerramento.get(); }

    // --- builders ---
    TRegistroI001* RegistroI001New() { return FAbertura.get(); }
    TRegistroI010* RegistroI010New();
    TRegistroI100* RegistroI100New();
    TRegistroI199* RegistroI199New();
    TRegistroI200* RegistroI200New();
    TRegistroI299* RegistroI299New();
    TRegistroI300* RegistroI300New();
    TRegistroI399* RegistroI399New();

    // --- writers called by the component ---
    void WriteRegistroI001();
    void WriteRegistroI990();
    void WriteRegistroI010(TRegistroI001* ARegistroI001);
    void WriteRegistroI100(TRegistroI010& ARegistroI010);
    void WriteRegistroI200(TRegistroI100& ARegistroI100);
    void WriteRegistroI300(TRegistroI200& ARegistroI200);

    // --- lines written per register ---
    int RegistroI010Count = 0;
    int RegistroI100Count = 0;
    int RegistroI199Count = 0;
    int RegistroI200Count = 0;
    int RegistroI299Count = 0;
    int RegistroI300Count = 0;
    int RegistroI399Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    // m of a floating-point value: four-decimal fixed point, then the mask.
    QString mReal(double AValor) const { return m(Currency::fromDouble(AValor)); }
};

} // namespace contrib
