#include "registros.h"

#include "bloco_0.h"

namespace contrib {

TCodVer TBlocoContrib::CodVer() const {
    if (FBloco_0 && FBloco_0->Registro0000())
        return FBloco_0->Registro0000()->COD_VER;
    return TCodVer::vlVersao100;
}

QString TBlocoContrib::sMin(const QString& AValor, int N) const {
    const QString campo = LFill(AValor);
    return campo.size() - Delimitador().size() >= N ? campo : LFill(AValor, N);
}

} // namespace contrib
