#include "bloco_9.h"

namespace efd {

TBloco_9::TBloco_9() {
    CriaRegistros();
}

TBloco_9::~TBloco_9() {
    LiberaRegistros();
}

void TBloco_9::CriaRegistros() {
    FRegistro9001 = std::make_unique<TRegistro9001>();
    FRegistro9900 = std::make_unique<TRegistro9900List>();
    FRegistro9990 = std::make_unique<TRegistro9990>();
    FRegistro9999 = std::make_unique<TRegistro9999>();
}

void TBloco_9::LiberaRegistros() {
    FRegistro9001.reset();
    FRegistro9900.reset();
    FRegistro9990.reset();
    FRegistro9999.reset();
}

void TBloco_9::LimpaRegistros() {
    LiberaRegistros();
    Conteudo().clear();
    CriaRegistros();
}

// Block 9 has no hooks: its lines are counted as they are planned. 9001
// counts 1; the 9900 lines count their number plus 2 for the 9990 and 9999
// lines still to come, so the 9990 line carries the whole block's count.

void TBloco_9::WriteRegistro9001() {
    if (!FRegistro9001)
        return;
    Add(Reg("9001") + LFill(Ord(FRegistro9001->IND_MOV))); // IND_MOV
    Soma(QtdLinhas(), 1);
}

void TBloco_9::WriteRegistro9900() {
    for (const auto& r : *FRegistro9900)
        Add(Reg("9900")               //
            + LFill(r->REG_BLC)       // REG_BLC
            + LFill(r->QTD_REG_BLC)); // QTD_REG_BLC
    Soma(QtdLinhas(), FRegistro9900->Count());
    Soma(QtdLinhas(), 2);
}

void TBloco_9::WriteRegistro9990() {
    Add(Reg("9990") + LFill(QtdLinhas())); // QTD_LIN_9
}

void TBloco_9::WriteRegistro9999() {
    Add(Reg("9999") + LFill(FRegistro9999->QTD_LIN)); // QTD_LIN
}

} // namespace efd
