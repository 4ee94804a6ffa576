/*
 * Reads the layout version from block 0's 0000, falling back to vlVersao100 without one.
 */
#include "registros.h"

#include "bloco_0.h"

namespace efd {

TVersaoLeiauteSPEDFiscal TBlocoEFD::CodVer() const {
    if (FBloco_0 && FBloco_0->Registro0000())
        return FBloco_0->Registro0000()->COD_VER;
    return TVersaoLeiauteSPEDFiscal::vlVersao100;
}

} // namespace efd
