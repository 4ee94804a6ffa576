#include "bloco_b.h"

#include "bloco_0.h"

namespace efd {

TBloco_B::TBloco_B() {
    CriaRegistros();
}

TBloco_B::~TBloco_B() {
    LiberaRegistros();
}

void TBloco_B::ZeraContadores() {
    for (int* c : {&RegistroB020Count, &RegistroB025Count, &RegistroB030Count, &RegistroB035Count, &RegistroB350Count,
                   &RegistroB420Count, &RegistroB440Count, &RegistroB460Count, &RegistroB470Count, &RegistroB500Count,
                   &RegistroB510Count})
        *c = 0;
}

void TBloco_B::CriaRegistros() {
    FRegistroB001 = std::make_unique<TRegistroB001>();
    FRegistroB990 = std::make_unique<TRegistroB990>();
    ZeraContadores();
}

void TBloco_B::LiberaRegistros() {
    FRegistroB001.reset();
    FRegistroB990.reset();
}

void TBloco_B::LimpaRegistros() {
    LiberaRegistros();
    Conteudo().clear();
    CriaRegistros();
}

void TBloco_B::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    EntradaSeHouver(AEntradas, "B020", RegistroB020Count);
    EntradaSeHouver(AEntradas, "B025", RegistroB025Count);
    EntradaSeHouver(AEntradas, "B030", RegistroB030Count);
    EntradaSeHouver(AEntradas, "B035", RegistroB035Count);
    EntradaSeHouver(AEntradas, "B350", RegistroB350Count);
    EntradaSeHouver(AEntradas, "B420", RegistroB420Count);
    EntradaSeHouver(AEntradas, "B440", RegistroB440Count);
    EntradaSeHouver(AEntradas, "B460", RegistroB460Count);
    EntradaSeHouver(AEntradas, "B470", RegistroB470Count);
    EntradaSeHouver(AEntradas, "B500", RegistroB500Count);
    EntradaSeHouver(AEntradas, "B510", RegistroB510Count);
}

void TBloco_B::WriteRegistroB001() {
    TRegistroB001* r = FRegistroB001.get();
    if (!r)
        return;
    // Only a store of the Federal District declares its ISS here; for any
    // other state the opener says "no data", and says so on its own line too.
    // Nor does the opener say "with data" when no register would follow it.
    const bool df = Bloco_0() && Bloco_0()->Registro0000() && Bloco_0()->Registro0000()->UF == QLatin1String("DF");
    if (!df || !TemRegistrosAbaixo())
        r->IND_MOV = TIndMov::imSemDados;
    if (QtdLinhas() == 0)
        AddLinha(Reg("B001") + LFill(Ord(r->IND_MOV))); // IND_MOV
}

bool TBloco_B::TemRegistrosAbaixo() const {
    // The block holds no register below B001 yet (B020 to B510 are still to
    // come), so nothing can follow the opener.
    return false;
}

void TBloco_B::WriteRegistroB990() {
    if (FRegistroB990)
        AddEncerramento("B990");
}

} // namespace efd
