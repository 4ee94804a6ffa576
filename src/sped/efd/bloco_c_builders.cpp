// Builders of block C from C100 to C197: each appends under the last item of
// every level on its path.

#include "bloco_c.h"

namespace efd {

// The current C100 is found again on each call as the last item of the C001 list; no cursor is
// stored. RegistroC100New therefore moves the target of the child builders below, so the children
// of a document must be added before the next C100 is.
TRegistroC100* TBloco_C::UltimoC100() const {
    return UltimoItem(RegistroC001()->RegistroC100);
}
// Looks only inside the last C100: once a new document is appended, a C110 of the one before it
// can no longer be reached from here.
TRegistroC110* TBloco_C::UltimoC110() const {
    return UltimoItem(UltimoC100()->RegistroC110);
}
TRegistroC170* TBloco_C::UltimoC170() const {
    return UltimoItem(UltimoC100()->RegistroC170);
}

TRegistroC100* TBloco_C::RegistroC100New() {
    return RegistroC001()->RegistroC100.New();
}
TRegistroC101* TBloco_C::RegistroC101New() {
    return UltimoC100()->RegistroC101.New();
}
TRegistroC105* TBloco_C::RegistroC105New() {
    // UltimoPai gets the codes of the child and of its parent, so a C105 without a C100 is
    // reported as an ESPEDFiscalException naming them. C110 does the same; the other children of
    // C100 go through UltimoC100.
    return UltimoPai<ESPEDFiscalException>(RegistroC001()->RegistroC100, QStringLiteral("C105"), QStringLiteral("C100"))
        ->RegistroC105.New();
}
TRegistroC110* TBloco_C::RegistroC110New() {
    return UltimoPai<ESPEDFiscalException>(RegistroC001()->RegistroC100, QStringLiteral("C110"), QStringLiteral("C100"))
        ->RegistroC110.New();
}
TRegistroC111* TBloco_C::RegistroC111New() {
    // C111 to C116 are siblings under the last C110, so their order among themselves does not
    // matter here.
    return UltimoC110()->RegistroC111.New();
}
TRegistroC112* TBloco_C::RegistroC112New() {
    return UltimoC110()->RegistroC112.New();
}
TRegistroC113* TBloco_C::RegistroC113New() {
    return UltimoC110()->RegistroC113.New();
}
TRegistroC114* TBloco_C::RegistroC114New() {
    return UltimoC110()->RegistroC114.New();
}
TRegistroC115* TBloco_C::RegistroC115New() {
    return UltimoC110()->RegistroC115.New();
}
TRegistroC116* TBloco_C::RegistroC116New() {
    return UltimoC110()->RegistroC116.New();
}
TRegistroC120* TBloco_C::RegistroC120New() {
    return UltimoC100()->RegistroC120.New();
}
TRegistroC130* TBloco_C::RegistroC130New() {
    return UltimoC100()->RegistroC130.New();
}
TRegistroC140* TBloco_C::RegistroC140New() {
    return UltimoC100()->RegistroC140.New();
}
TRegistroC141* TBloco_C::RegistroC141New() {
    // Takes the last C140 of the last C100 only. If document A has a C140 and document B is then
    // added without one, this call meets B's empty list and does not fall back to A.
    return UltimoItem(UltimoC100()->RegistroC140)->RegistroC141.New();
}
TRegistroC160* TBloco_C::RegistroC160New() {
    return UltimoC100()->RegistroC160.New();
}
TRegistroC165* TBloco_C::RegistroC165New() {
    return UltimoC100()->RegistroC165.New();
}
TRegistroC170* TBloco_C::RegistroC170New() {
    return UltimoC100()->RegistroC170.New();
}
TRegistroC171* TBloco_C::RegistroC171New() {
    // C171 to C181 all hang from the last C170, so an item's details must be added before the next
    // item.
    return UltimoC170()->RegistroC171.New();
}
TRegistroC172* TBloco_C::RegistroC172New() {
    return UltimoC170()->RegistroC172.New();
}
TRegistroC173* TBloco_C::RegistroC173New() {
    return UltimoC170()->RegistroC173.New();
}
TRegistroC174* TBloco_C::RegistroC174New() {
    return UltimoC170()->RegistroC174.New();
}
TRegistroC175* TBloco_C::RegistroC175New() {
    return UltimoC170()->RegistroC175.New();
}
TRegistroC176* TBloco_C::RegistroC176New() {
    return UltimoC170()->RegistroC176.New();
}
TRegistroC177* TBloco_C::RegistroC177New() {
    return UltimoC170()->RegistroC177.New();
}
TRegistroC178* TBloco_C::RegistroC178New() {
    return UltimoC170()->RegistroC178.New();
}
TRegistroC179* TBloco_C::RegistroC179New() {
    return UltimoC170()->RegistroC179.New();
}
TRegistroC180* TBloco_C::RegistroC180New() {
    return UltimoC170()->RegistroC180.New();
}
TRegistroC181* TBloco_C::RegistroC181New() {
    return UltimoC170()->RegistroC181.New();
}
TRegistroC185* TBloco_C::RegistroC185New() {
    // From here the parent is the C100 again, whatever C170 came last.
    return UltimoC100()->RegistroC185.New();
}
TRegistroC186* TBloco_C::RegistroC186New() {
    return UltimoC100()->RegistroC186.New();
}
TRegistroC190* TBloco_C::RegistroC190New() {
    return UltimoC100()->RegistroC190.New();
}
TRegistroC191* TBloco_C::RegistroC191New() {
    return UltimoItem(UltimoC100()->RegistroC190)->RegistroC191.New();
}
TRegistroC195* TBloco_C::RegistroC195New() {
    return UltimoC100()->RegistroC195.New();
}
TRegistroC197* TBloco_C::RegistroC197New() {
    // The last C195 of the current document is the parent, so a C195 must have been added to this
    // same C100 first.
    return UltimoItem(UltimoC100()->RegistroC195)->RegistroC197.New();
}

} // namespace efd
