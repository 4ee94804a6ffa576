/*
 * Supplies the layout version, optional amounts and minimum-width fields to the block writers,
 * falling back to version 100 when there is no 0000 and to zero for an unset amount.
 */
#include "registros.h"

#include "bloco_0.h"

namespace contrib {

TCodVer TBlocoContrib::CodVer() const {
    if (FBloco_0 && FBloco_0->Registro0000())
        return FBloco_0->Registro0000()->COD_VER;
    return TCodVer::vlVersao100;
}

Currency TBlocoContrib::Moeda(const QVariant& AValor) const {
    if (!AValor.isValid() || AValor.isNull())
        return Currency();
    if (AValor.metaType() == QMetaType::fromType<Currency>())
        return AValor.value<Currency>();
    bool ok = false;
    const double valor = AValor.toDouble(&ok);
    if (!ok)
        throw sped::ETXTClassErro(QStringLiteral("Parâmetro \"Value\" não possui um valor numérico."));
    return Currency::fromDouble(valor);
}

QString TBlocoContrib::sMin(const QString& AValor, int N) const {
    const QString campo = LFill(AValor);
    // LFill's result includes one delimiter, which must not count as text: with N = 3, "|1234"
    // counts as 4 and stays whole.
    return campo.size() - Delimitador().size() >= N ? campo : LFill(AValor, N);
}

} // namespace contrib
