/*
 * Holds the model's behaviour that goes beyond plain field copying: the fallback of the layout
 * version, the fuel description, clearing a signature, copying a whole document and working out
 * its status. Copy construction and assignment both end in TNFe::Assign, which passes each group
 * to that group's own Assign. The version is normalised on that path, so a copy can hold 2.0 where
 * its source held 0.
 */
#include "nfe/nfe_model.h"

#include <QLocale>

namespace nfe {

// ---- TInfNFe --------------------------------------------------------------

void TInfNFe::Assign(const TInfNFe& source) {
    ID = source.ID;
    Versao = source.GetVersao();
}

double TInfNFe::GetVersao() const {
    // A NaN fails the comparison and so also gives 2.0.
    return Versao > 0 ? Versao : 2.0;
}

QString TInfNFe::GetVersaoStr() const {
    // The negated comparison sends NaN here too, in step with GetVersao; Versao <= 0 would let it
    // through.
    if (!(Versao > 0))
        return QStringLiteral("versao=\"2.00\"");
    // The C locale gives a decimal point whatever the user's settings: 3.1 becomes versao="3.10".
    return QStringLiteral("versao=\"%1\"").arg(QLocale::c().toString(Versao, 'f', 2));
}

// ---- TveicProd ------------------------------------------------------------

QString TveicProd::getCombDescricao() const {
    static const char* const descricoes[] = {
        "01 - ALCOOL",
        "02 - GASOLINA",
        "03 - DIESEL",
        "04 - GASOGENIO",
        "05 - GAS METANO",
        "06 - ELETRICO/FONTE INTERNA",
        "07 - ELETRICO/FONTE EXTERNA",
        "08 - GASOL/GAS NATURAL COMBUSTIVEL",
        "09 - ALCOOL/GAS NATURAL COMBUSTIVEL",
        "10 - DIESEL/GAS NATURAL COMBUSTIVEL",
        "11 - VIDE/CAMPO/OBSERVACAO",
        "12 - ALCOOL/GAS NATURAL VEICULAR",
        "13 - GASOLINA/GAS NATURAL VEICULAR",
        "14 - DIESEL/GAS NATURAL VEICULAR",
        "15 - GAS NATURAL VEICULAR",
        "16 - ALCOOL/GASOLINA",
        "17 - GASOLINA/ALCOOL/GAS NATURAL",
        "18 - GASOLINA/ELETRICO",
    };
    bool ok = false;
    const int codigo = tpComb.toInt(&ok);
    // A code's place in the table is its value minus one, so "3" and "03" both give entry 2, "03 -
    // DIESEL". The bound 18 has to follow the table's length. Text that is empty, not a number or
    // out of range comes back unchanged.
    if (ok && codigo >= 1 && codigo <= 18)
        return QString::fromLatin1(descricoes[codigo - 1]);
    return tpComb;
}

// ---- TSignature -----------------------------------------------------------

void TSignature::Clear() {
    URI.clear();
    DigestValue.clear();
    SignatureValue.clear();
    X509Certificate.clear();
}

// ---- TNFe -----------------------------------------------------------------

TNFe::TNFe() {
    Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
    Emit.EnderEmit.cPais = 1058;
    Dest.EnderDest.xPais = QStringLiteral("BRASIL");
    Dest.EnderDest.cPais = 1058;
}

TNFe::TNFe(const TNFe& source) {
    Assign(source);
}

TNFe& TNFe::operator=(const TNFe& source) {
    Assign(source);
    return *this;
}

TNFe::~TNFe() = default;

void TNFe::Assign(const TNFe& source) {
    // Stops a self-copy before infNFe.Assign could turn a stored version of 0 into 2.0. The lines
    // below are a hand-kept list: a member added to TNFe is missing from copies until it gets a
    // line here.
    if (&source == this)
        return;
    infNFe.Assign(source.infNFe);
    Ide.Assign(source.Ide);
    Emit.Assign(source.Emit);
    Avulsa.Assign(source.Avulsa);
    Dest.Assign(source.Dest);
    Retirada.Assign(source.Retirada);
    Entrega.Assign(source.Entrega);
    autXML.Assign(source.autXML);
    Det.Assign(source.Det);
    Total.Assign(source.Total);
    Transp.Assign(source.Transp);
    Cobr.Assign(source.Cobr);
    pag.Assign(source.pag);
    infIntermed.Assign(source.infIntermed);
    InfAdic.Assign(source.InfAdic);
    exporta.Assign(source.exporta);
    compra.Assign(source.compra);
    cana.Assign(source.cana);
    infNFeSupl.Assign(source.infNFeSupl);
    signature.Assign(source.signature);
    procNFe.Assign(source.procNFe);
    infRespTec.Assign(source.infRespTec);
    cStatCancelamento = source.cStatCancelamento;
}

int StatusNFe(const TNFe& NFe) {
    // A nonzero cancellation status wins over the protocol: 155 with a protocol cStat of 100 gives
    // 101.
    return NFe.cStatCancelamento != 0 ? 101 : NFe.procNFe.cStat;
}

} // namespace nfe
