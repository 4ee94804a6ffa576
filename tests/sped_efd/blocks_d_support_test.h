#pragma once

// Shared set-up of the block D tests: the component of blocks_support_test.h
// with block D at hand, and the block's lines as its writers leave them.

#include "blocks_support_test.h"

#include "sped/efd/bloco_d.h"

namespace blockstest {

inline platform::Currency C(double v) {
    return platform::Currency::fromDouble(v);
}

struct BlocoD : Componente {
    efd::TBloco_D& d;
    explicit BlocoD(efd::TVersaoLeiauteSPEDFiscal AVer, int AAno = 2023, int AMes = 5,
                    efd::TIndPerfil APerfil = efd::TIndPerfil::pfPerfilB)
        : Componente(AVer, AAno, AMes), d(*sped.Bloco_D()) {
        sped.Bloco_0()->Registro0000()->IND_PERFIL = APerfil;
        d.RegistroD001New()->IND_MOV = efd::TIndMov::imComDados;
    }

    // D001, the registers below it and D990.
    QStringList Escreve() {
        d.WriteRegistroD001();
        d.WriteRegistroD990();
        return d.Conteudo();
    }
};

} // namespace blockstest
