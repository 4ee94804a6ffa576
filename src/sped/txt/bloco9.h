#pragma once

// Block 9: the file's control totals, alike in both SPED files. 9001 opens
// it, one 9900 per register type present gives that type's number of lines,
// 9990 the lines of block 9 and 9999 the lines of the whole file. The block
// object derives from each file's own block base (TBase), so the component
// handles it like its other blocks.

#include "blocos.h"

#include <memory>

namespace sped {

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

template <typename TBase> class TBloco9 : public TBase {
public:
    TBloco9() { CriaRegistros(); }
    ~TBloco9() override { LiberaRegistros(); }

    void CriaRegistros() override {
        FRegistro9001 = std::make_unique<TRegistro9001>();
        FRegistro9900 = std::make_unique<TRegistro9900List>();
        FRegistro9990 = std::make_unique<TRegistro9990>();
        FRegistro9999 = std::make_unique<TRegistro9999>();
    }
    void LiberaRegistros() override {
        FRegistro9001.reset();
        FRegistro9900.reset();
        FRegistro9990.reset();
        FRegistro9999.reset();
    }
    void LimpaRegistros() override {
        LiberaRegistros();
        this->Conteudo().clear();
        CriaRegistros();
    }

    TRegistro9001* Registro9001() const { return FRegistro9001.get(); }
    TRegistro9900List* Registro9900() const { return FRegistro9900.get(); }
    TRegistro9990* Registro9990() const { return FRegistro9990.get(); }
    TRegistro9999* Registro9999() const { return FRegistro9999.get(); }

    // Block 9 has no hooks: its lines are counted as they are planned. 9001
    // counts 1; the 9900 lines count their number plus 2 for the 9990 and
    // 9999 lines still to come, so the 9990 line carries the whole block's
    // count.
    void WriteRegistro9001() {
        if (!FRegistro9001)
            return;
        this->Add(this->Reg("9001") + this->LFill(Ord(FRegistro9001->IND_MOV)));
        Soma(QtdLinhas(), 1);
    }
    void WriteRegistro9900() {
        for (const auto& r : *FRegistro9900)
            this->Add(this->Reg("9900")         //
                      + this->LFill(r->REG_BLC) //
                      + this->LFill(r->QTD_REG_BLC));
        Soma(QtdLinhas(), FRegistro9900->Count());
        Soma(QtdLinhas(), 2);
    }
    void WriteRegistro9990() { this->Add(this->Reg("9990") + this->LFill(QtdLinhas())); }
    void WriteRegistro9999() { this->Add(this->Reg("9999") + this->LFill(FRegistro9999->QTD_LIN)); }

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

} // namespace sped
