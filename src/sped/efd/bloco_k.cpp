/*
 * Manages the life of the production and stock block: creating, clearing, opening and closing it,
 * and reporting its counts for block 9. WriteRegistroK001 settles the opener's indicator, writes
 * K010 when the layout has it, and hands the tree to WriteRegistroK100, which goes down through
 * the lower registers. Those writers update the counters read by RegistrosBloco9, and consult
 * ValidacaoVersaoeLeiaute to learn whether the detailed registers are left out.
 */
#include "bloco_k.h"

#include "bloco_0.h"

namespace efd {

// Out of line: files that include the header need not build the register tree's destructors.
TRegistroK001::TRegistroK001() {
    IND_MOV = TIndMov::imSemDados;
}

TBloco_K::TBloco_K() {
    CriaRegistros();
}

TBloco_K::~TBloco_K() {
    LiberaRegistros();
}

void TBloco_K::ZeraContadores() {
    // Each register type below K010 has its counter here; one missing from the list would keep its
    // value across LimpaRegistros.
    for (int* c : {&RegistroK100Count, &RegistroK200Count, &RegistroK210Count, &RegistroK215Count, &RegistroK220Count,
                   &RegistroK230Count, &RegistroK235Count, &RegistroK250Count, &RegistroK255Count, &RegistroK260Count,
                   &RegistroK265Count, &RegistroK270Count, &RegistroK275Count, &RegistroK280Count, &RegistroK290Count,
                   &RegistroK291Count, &RegistroK292Count, &RegistroK300Count, &RegistroK301Count, &RegistroK302Count})
        *c = 0;
}

void TBloco_K::CriaRegistros() {
    FRegistroK001 = std::make_unique<TRegistroK001>();
    FRegistroK990 = std::make_unique<TRegistroK990>();
    ZeraContadores();
}

void TBloco_K::LiberaRegistros() {
    FRegistroK001.reset();
    FRegistroK990.reset();
}

void TBloco_K::LimpaRegistros() {
    // Invalidates all pointers obtained from the builders. CriaRegistros then supplies an empty
    // tree, with IND_MOV back at imSemDados and the counters at zero.
    LiberaRegistros();
    Conteudo().clear();
    CriaRegistros();
}

void TBloco_K::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    if (DesdeLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao116)) // K010 is written from layout 017
        AEntradas.append({QStringLiteral("K010"), 1});
    EntradaSeHouver(AEntradas, "K100", RegistroK100Count);
    EntradaSeHouver(AEntradas, "K200", RegistroK200Count);
    EntradaSeHouver(AEntradas, "K210", RegistroK210Count);
    EntradaSeHouver(AEntradas, "K215", RegistroK215Count);
    EntradaSeHouver(AEntradas, "K220", RegistroK220Count);
    EntradaSeHouver(AEntradas, "K230", RegistroK230Count);
    EntradaSeHouver(AEntradas, "K235", RegistroK235Count);
    EntradaSeHouver(AEntradas, "K250", RegistroK250Count);
    EntradaSeHouver(AEntradas, "K255", RegistroK255Count);
    EntradaSeHouver(AEntradas, "K260", RegistroK260Count);
    EntradaSeHouver(AEntradas, "K265", RegistroK265Count);
    EntradaSeHouver(AEntradas, "K270", RegistroK270Count);
    EntradaSeHouver(AEntradas, "K275", RegistroK275Count);
    EntradaSeHouver(AEntradas, "K280", RegistroK280Count);
    EntradaSeHouver(AEntradas, "K290", RegistroK290Count);
    EntradaSeHouver(AEntradas, "K291", RegistroK291Count);
    EntradaSeHouver(AEntradas, "K292", RegistroK292Count);
    EntradaSeHouver(AEntradas, "K300", RegistroK300Count);
    EntradaSeHouver(AEntradas, "K301", RegistroK301Count);
    EntradaSeHouver(AEntradas, "K302", RegistroK302Count);
}

void TBloco_K::WriteRegistroK001() {
    TRegistroK001* r = FRegistroK001.get();
    // After LiberaRegistros there is no opener, and nothing at all is written.
    if (!r)
        return;
    // The opener says "with data" only when a K100 follows it.
    if (r->RegistroK100.Count() == 0)
        r->IND_MOV = TIndMov::imSemDados;
    AddLinha(Reg("K001") + LFill(Ord(r->IND_MOV))); // IND_MOV
    // Filling K100 is not enough: with IND_MOV still imSemDados the block consists of its opener,
    // and the K100 checks never run.
    if (r->IND_MOV != TIndMov::imComDados)
        return;
    if (DesdeLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao116))                  // from layout 017
        AddLinha(Reg("K010") + LFill(Ord(r->RegistroK010.IND_TIPO_LEIAUTE))); // IND_TIPO_LEIAUTE
    WriteRegistroK100(r);
}

TIndTipoLeiaute TBloco_K::TipoLeiaute() const {
    // Without a K001 the answer is itlCompleto, which makes ValidacaoVersaoeLeiaute false and so
    // suppresses no register.
    return FRegistroK001 ? FRegistroK001->RegistroK010.IND_TIPO_LEIAUTE : TIndTipoLeiaute::itlCompleto;
}

bool TBloco_K::ValidacaoVersaoeLeiaute() const {
    // Both conditions must hold and the comparison is strict: ordinal 16 with itlSimplificado
    // gives false, ordinal 17 with it gives true, and ordinal 17 with itlCompleto gives false.
    return Ord(CodVer()) > 16 && TipoLeiaute() != TIndTipoLeiaute::itlCompleto;
}

void TBloco_K::WriteRegistroK990() {
    if (FRegistroK990)
        AddEncerramento("K990");
}

} // namespace efd
