#pragma once

// Block 9: the file's control totals. 9001 opens it, one 9900 per register
// type present gives that type's number of lines, 9990 the lines of block 9
// and 9999 the lines of the whole file.

#include "registros.h"

#include <memory>

namespace efd {

// Keeps the opener's default: imComDados.
class TRegistro9001 : public TOpenBlocos {};

class TRegistro9900 {
public:
    QString REG_BLC;
    int QTD_REG_BLC = 0;
};
using TRegistro9900List = TRegistroList<TRegistro9900>;

class TRegistro9990 {
public:
    int QTD_LIN_9 = 0;
};

class TRegistro9999 {
public:
    int QTD_LIN = 0;
};

class TBloco_9 : public TBlocoEFD {
public:
    TBloco_9();
    ~TBloco_9() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;
    void LimpaRegistros() override;

    TRegistro9001* Registro9001() const { return FRegistro9001.get(); }
    TRegistro9900List* Registro9900() const { return FRegistro9900.get(); }
    TRegistro9990* Registro9990() const { return FRegistro9990.get(); }
    TRegistro9999* Registro9999() const { return FRegistro9999.get(); }

    void WriteRegistro9001();
    void WriteRegistro9900();
    void WriteRegistro9990();
    void WriteRegistro9999();

    TOpenBlocos* Abertura() const override { return FRegistro9001.get(); }
    int& QtdLinhas() override { return FRegistro9990->QTD_LIN_9; }

protected:
    void RegistrosBloco9(TEntradasBloco9&) const override {}

private:
    std::unique_ptr<TRegistro9001> FRegistro9001;
    std::unique_ptr<TRegistro9900List> FRegistro9900;
    std::unique_ptr<TRegistro9990> FRegistro9990;
    std::unique_ptr<TRegistro9999> FRegistro9999;
};

} // namespace efd
