// Block 0: creation and reset, the builders, the lookups and the 9900 entries.

#include "bloco_0.h"

namespace contrib {

using sped::Existe;

// --- lookups ---

bool TRegistro0150List::LocalizaRegistro(const QString& AValor) const {
    return sped::LocalizaParticipante(*this, AValor);
}

bool TRegistro0190List::LocalizaRegistro(const QString& AUNID) const {
    // The lambda picks the field that serves as the key. Only this list is searched, and each 0140
    // holds its own, so a unit found under one establishment says nothing about the next.
    return Existe(
        *this, [](const TRegistro0190& r) { return r.UNID; }, AUNID);
}

bool TRegistro0200List::LocalizaRegistro(const QString& ACOD_ITEM) const {
    return Existe(
        *this, [](const TRegistro0200& r) { return r.COD_ITEM; }, ACOD_ITEM);
}

bool TRegistro0400List::LocalizaRegistro(const QString& ACOD_NAT) const {
    return Existe(
        *this, [](const TRegistro0400& r) { return r.COD_NAT; }, ACOD_NAT);
}

bool TRegistro0500List::LocalizaRegistro(const QString& ACOD_CTA) const {
    // Accounts hang from 0001 and not from a 0140, so this answer covers the whole block.
    return Existe(
        *this, [](const TRegistro0500& r) { return r.COD_CTA; }, ACOD_CTA);
}

// --- block life ---

TBloco_0::TBloco_0() {
    SetBloco_0(this);
    // A virtual call made in a constructor runs this class's own version, so an override in a
    // derived class would not take part here.
    CriaRegistros();
}

TBloco_0::~TBloco_0() {
    LiberaRegistros();
}

void TBloco_0::CriaRegistros() {
    FRegistro0000 = std::make_unique<TRegistro0000>();
    CriaAberturaEncerramento();
    // The counters are plain members of the block, so making new records does not clear them. A
    // counter added to the class must join this list too, or lines counted for one file would
    // carry over into the next.
    for (int* c : {&Registro0035Count, &Registro0100Count, &Registro0110Count, &Registro0111Count, &Registro0120Count,
                   &Registro0140Count, &Registro0145Count, &Registro0150Count, &Registro0190Count, &Registro0200Count,
                   &Registro0205Count, &Registro0206Count, &Registro0208Count, &Registro0400Count, &Registro0450Count,
                   &Registro0500Count, &Registro0600Count, &Registro0900Count})
        *c = 0;
}

void TBloco_0::LiberaRegistros() {
    // From here until CriaRegistros runs again Registro0000() returns null, and a pointer obtained
    // from it earlier no longer points to a live record.
    FRegistro0000.reset();
    LiberaAberturaEncerramento();
}

// --- builders ---

TRegistro0035* TBloco_0::Registro0035New() {
    return FAbertura->Registro0035.New();
}

TRegistro0100* TBloco_0::Registro0100New() {
    return FAbertura->Registro0100.New();
}

TRegistro0110* TBloco_0::Registro0110New() {
    // There is one 0110, held by value in the 0001 record: a second call returns the same object
    // with the values already set, not a fresh one.
    return &FAbertura->Registro0110;
}

TRegistro0111* TBloco_0::Registro0111New() {
    return &FAbertura->Registro0110.Registro0111;
}

TRegistro0120* TBloco_0::Registro0120New() {
    return FAbertura->Registro0120.New();
}

TRegistro0140* TBloco_0::Registro0140New() {
    return FAbertura->Registro0140.New();
}

TRegistro0140* TBloco_0::Ultimo0140(const char* AFilho) const {
    // AFilho only feeds the message; the parent is chosen by position, as the last 0140 of the
    // list.
    return UltimoPai<sped::ESPEDException>(FAbertura->Registro0140, QString::fromLatin1(AFilho),
                                           QStringLiteral("0140"));
}

TRegistro0145* TBloco_0::Registro0145New() {
    return &UltimoItem(FAbertura->Registro0140)->Registro0145;
}

TRegistro0150* TBloco_0::Registro0150New() {
    // The participant goes under the last 0140, so one establishment's participants must be added
    // before the next 0140 is created.
    return Ultimo0140("0150")->Registro0150.New();
}

TRegistro0190* TBloco_0::Registro0190New() {
    return Ultimo0140("0190")->Registro0190.New();
}

TRegistro0200* TBloco_0::Registro0200New() {
    return Ultimo0140("0200")->Registro0200.New();
}

TRegistro0205* TBloco_0::Registro0205New() {
    // The parent is found in two steps, last 0140 and then its last 0200. With items X and Y added
    // in that order, a 0205 goes to Y; once another 0140 is added, that one needs an item of its
    // own first.
    TRegistro0140* r0140 = UltimoItem(FAbertura->Registro0140);
    return UltimoPai<sped::ESPEDException>(r0140->Registro0200, QStringLiteral("0205"), QStringLiteral("0200"))
        ->Registro0205.New();
}

TRegistro0206* TBloco_0::Registro0206New() {
    // Returns the 0206 embedded in the last item, so calling it twice for one item overwrites the
    // same record.
    return &UltimoItem(UltimoItem(FAbertura->Registro0140)->Registro0200)->Registro0206;
}

TRegistro0208* TBloco_0::Registro0208New() {
    return &UltimoItem(UltimoItem(FAbertura->Registro0140)->Registro0200)->Registro0208;
}

TRegistro0400* TBloco_0::Registro0400New() {
    return Ultimo0140("0400")->Registro0400.New();
}

TRegistro0450* TBloco_0::Registro0450New() {
    return Ultimo0140("0450")->Registro0450.New();
}

TRegistro0500* TBloco_0::Registro0500New() {
    return FAbertura->Registro0500.New();
}

TRegistro0600* TBloco_0::Registro0600New() {
    return FAbertura->Registro0600.New();
}

TRegistro0900* TBloco_0::Registro0900New() {
    // Created on first use and reused afterwards, so a null pointer means that no 0900 was asked
    // for.
    if (!FAbertura->Registro0900)
        FAbertura->Registro0900 = std::make_unique<TRegistro0900>();
    return FAbertura->Registro0900.get();
}

// --- block 9 ---

void TBloco_0::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    // These counts are zero after CriaRegistros, so the entries are meaningful only once the
    // block's lines have been written. A new register needs a line here as well as its counter.
    EntradaSeHouver(AEntradas, "0035", Registro0035Count);
    EntradaSeHouver(AEntradas, "0100", Registro0100Count);
    EntradaSeHouver(AEntradas, "0110", Registro0110Count);
    EntradaSeHouver(AEntradas, "0111", Registro0111Count);
    EntradaSeHouver(AEntradas, "0120", Registro0120Count);
    EntradaSeHouver(AEntradas, "0140", Registro0140Count);
    EntradaSeHouver(AEntradas, "0145", Registro0145Count);
    EntradaSeHouver(AEntradas, "0150", Registro0150Count);
    EntradaSeHouver(AEntradas, "0190", Registro0190Count);
    EntradaSeHouver(AEntradas, "0200", Registro0200Count);
    EntradaSeHouver(AEntradas, "0205", Registro0205Count);
    EntradaSeHouver(AEntradas, "0206", Registro0206Count);
    EntradaSeHouver(AEntradas, "0208", Registro0208Count);
    EntradaSeHouver(AEntradas, "0400", Registro0400Count);
    EntradaSeHouver(AEntradas, "0450", Registro0450Count);
    EntradaSeHouver(AEntradas, "0500", Registro0500Count);
    EntradaSeHouver(AEntradas, "0600", Registro0600Count);
    EntradaSeHouver(AEntradas, "0900", Registro0900Count);
}

} // namespace contrib
