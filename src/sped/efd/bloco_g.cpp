#include "bloco_g.h"

namespace efd {

TBloco_G::TBloco_G() {
    CriaRegistros();
}

TBloco_G::~TBloco_G() {
    LiberaRegistros();
}

void TBloco_G::ZeraContadores() {
    for (int* c : {&RegistroG110Count, &RegistroG125Count, &RegistroG126Count, &RegistroG130Count, &RegistroG140Count})
        *c = 0;
}

void TBloco_G::CriaRegistros() {
    FRegistroG001 = std::make_unique<TRegistroG001>();
    FRegistroG990 = std::make_unique<TRegistroG990>();
    ZeraContadores();
}

void TBloco_G::LiberaRegistros() {
    FRegistroG001.reset();
    FRegistroG990.reset();
}

void TBloco_G::LimpaRegistros() {
    LiberaRegistros();
    Conteudo().clear();
    CriaRegistros();
}

void TBloco_G::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    EntradaSeHouver(AEntradas, "G110", RegistroG110Count);
    EntradaSeHouver(AEntradas, "G125", RegistroG125Count);
    EntradaSeHouver(AEntradas, "G126", RegistroG126Count);
    EntradaSeHouver(AEntradas, "G130", RegistroG130Count);
    EntradaSeHouver(AEntradas, "G140", RegistroG140Count);
}

void TBloco_G::WriteRegistroG001() {
    TRegistroG001* r = FRegistroG001.get();
    if (!r)
        return;
    AddLinha(Reg("G001") + LFill(Ord(r->IND_MOV))); // IND_MOV
}

void TBloco_G::WriteRegistroG990() {
    if (FRegistroG990)
        AddEncerramento("G990");
}

} // namespace efd
