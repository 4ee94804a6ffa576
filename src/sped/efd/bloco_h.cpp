#include "bloco_h.h"

namespace efd {

TBloco_H::TBloco_H() {
    CriaRegistros();
}

TBloco_H::~TBloco_H() {
    LiberaRegistros();
}

void TBloco_H::ZeraContadores() {
    for (int* c : {&RegistroH005Count, &RegistroH010Count, &RegistroH011Count, &RegistroH020Count, &RegistroH030Count})
        *c = 0;
}

void TBloco_H::CriaRegistros() {
    FRegistroH001 = std::make_unique<TRegistroH001>();
    FRegistroH990 = std::make_unique<TRegistroH990>();
    ZeraContadores();
}

void TBloco_H::LiberaRegistros() {
    FRegistroH001.reset();
    FRegistroH990.reset();
}

void TBloco_H::LimpaRegistros() {
    LiberaRegistros();
    Conteudo().clear();
    CriaRegistros();
}

void TBloco_H::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    EntradaSeHouver(AEntradas, "H005", RegistroH005Count);
    EntradaSeHouver(AEntradas, "H010", RegistroH010Count);
    EntradaSeHouver(AEntradas, "H011", RegistroH011Count);
    EntradaSeHouver(AEntradas, "H020", RegistroH020Count);
    EntradaSeHouver(AEntradas, "H030", RegistroH030Count);
}

void TBloco_H::WriteRegistroH001() {
    TRegistroH001* r = FRegistroH001.get();
    if (!r)
        return;
    AddLinha(Reg("H001") + LFill(Ord(r->IND_MOV))); // IND_MOV
}

void TBloco_H::WriteRegistroH990() {
    if (FRegistroH990)
        AddEncerramento("H990");
}

} // namespace efd
