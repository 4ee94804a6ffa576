#pragma once

// The register-tree machinery of the EFD ICMS/IPI file: the shared one of
// sped/txt/blocos.h (lists, builders' walk, counting, line adding) and the
// block base that knows this file's block 0.
//
// A register is a plain class named after its record (TRegistro0150) with one
// public field per record field, in layout order. A register that has
// children owns one list per child type (TRegistro0150::Registro0175).
//
// Adding a register to a block takes: its class and list beside its parent,
// its builder (RegistroXXXXNew, with UltimoItem/UltimoPai to reach the last
// parent), its writer (WriteRegistroXXXX, building the line field by field
// and adding it with AddLinha) and its counter with the block 9 entry.

#include "efdblocos.h"

#include "sped/txt/blocos.h"

#include <QString>

namespace efd {

class TBloco_0;

// The shared machinery of sped/txt under the names this file's code uses.
using sped::EntradaSeHouver;
using sped::MensagemSemPai;
using sped::Soma;
using sped::TEntradaBloco9;
using sped::TEntradasBloco9;
using sped::TRegistroList;
using sped::TWriteRegistroEvent;
using sped::UltimoItem;
using sped::UltimoPai;

// Base of the block objects: the shared block base with the link to block
// 0, whose 0000 gives the layout version.
class TBlocoEFD : public sped::TBlocoSPED {
public:
    TBlocoEFD() = default;

    // Block 0, whose 0000 gives the layout version, the state, the activity
    // and the profile. Set by the component; block 0 points to itself.
    TBloco_0* Bloco_0() const { return FBloco_0; }
    void SetBloco_0(TBloco_0* AValue) { FBloco_0 = AValue; }

protected:
    // Layout version and period of the file's header.
    TVersaoLeiauteSPEDFiscal CodVer() const;
    // COD_VER at or above AVersao ("from layout NNN").
    bool DesdeLeiaute(TVersaoLeiauteSPEDFiscal AVersao) const { return Ord(CodVer()) >= Ord(AVersao); }

private:
    TBloco_0* FBloco_0 = nullptr;
};

} // namespace efd
