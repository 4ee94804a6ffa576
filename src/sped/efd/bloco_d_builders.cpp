// Builders of block D below D001. A child goes under the last register of
// each level above it; an empty level fails with the list's range error,
// except for D110, whose builder names its missing D100.

#include "bloco_d.h"

namespace efd {

// Looks at no earlier register, so it can't fail for a missing parent. The new D100 becomes the
// target of the builders D101 to D197, which can no longer reach the earlier ones.
TRegistroD100* TBloco_D::RegistroD100New() {
    return RegistroD001()->RegistroD100.New();
}

// The calls D100, D101, D100, D101 give each D100 one D101, while D100, D100, D101, D101 leave the
// first without any and put both under the second.
TRegistroD101* TBloco_D::RegistroD101New() {
    return UltimoItem(RegistroD001()->RegistroD100)->RegistroD101.New();
}

// Uses UltimoPai instead of UltimoItem, so a caller can catch a missing D100 as
// ESPEDFiscalException, apart from the range error of the other builders.
TRegistroD110* TBloco_D::RegistroD110New() {
    return UltimoPai<ESPEDFiscalException>(RegistroD001()->RegistroD100, QStringLiteral("D110"), QStringLiteral("D100"))
        ->RegistroD110.New();
}

// Only the newest D100 is searched. If it has no D110 yet, the call fails even when an earlier
// D100 has some.
TRegistroD120* TBloco_D::RegistroD120New() {
    return UltimoItem(UltimoItem(RegistroD001()->RegistroD100)->RegistroD110)->RegistroD120.New();
}

TRegistroD130* TBloco_D::RegistroD130New() {
    return UltimoItem(RegistroD001()->RegistroD100)->RegistroD130.New();
}

TRegistroD140* TBloco_D::RegistroD140New() {
    return UltimoItem(RegistroD001()->RegistroD100)->RegistroD140.New();
}

TRegistroD150* TBloco_D::RegistroD150New() {
    return UltimoItem(RegistroD001()->RegistroD100)->RegistroD150.New();
}

TRegistroD160* TBloco_D::RegistroD160New() {
    return UltimoItem(RegistroD001()->RegistroD100)->RegistroD160.New();
}

TRegistroD161* TBloco_D::RegistroD161New() {
    return UltimoItem(UltimoItem(RegistroD001()->RegistroD100)->RegistroD160)->RegistroD161.New();
}

// D161 and D162 are siblings under the same D160, so their builders may be called in any order.
// The D160 writer puts all the D161 first.
TRegistroD162* TBloco_D::RegistroD162New() {
    return UltimoItem(UltimoItem(RegistroD001()->RegistroD100)->RegistroD160)->RegistroD162.New();
}

TRegistroD170* TBloco_D::RegistroD170New() {
    return UltimoItem(RegistroD001()->RegistroD100)->RegistroD170.New();
}

TRegistroD180* TBloco_D::RegistroD180New() {
    return UltimoItem(RegistroD001()->RegistroD100)->RegistroD180.New();
}

TRegistroD190* TBloco_D::RegistroD190New() {
    return UltimoItem(RegistroD001()->RegistroD100)->RegistroD190.New();
}

TRegistroD195* TBloco_D::RegistroD195New() {
    return UltimoItem(RegistroD001()->RegistroD100)->RegistroD195.New();
}

// A new D195 starts a new group: D197 built after it no longer join the previous D195.
TRegistroD197* TBloco_D::RegistroD197New() {
    return UltimoItem(UltimoItem(RegistroD001()->RegistroD100)->RegistroD195)->RegistroD197.New();
}

// Has a list of its own, so starting a D300 doesn't close the last D100: a D101 built afterwards
// still goes under that D100.
TRegistroD300* TBloco_D::RegistroD300New() {
    return RegistroD001()->RegistroD300.New();
}

TRegistroD301* TBloco_D::RegistroD301New() {
    return UltimoItem(RegistroD001()->RegistroD300)->RegistroD301.New();
}

TRegistroD310* TBloco_D::RegistroD310New() {
    return UltimoItem(RegistroD001()->RegistroD300)->RegistroD310.New();
}

TRegistroD350* TBloco_D::RegistroD350New() {
    return RegistroD001()->RegistroD350.New();
}

TRegistroD355* TBloco_D::RegistroD355New() {
    return UltimoItem(RegistroD001()->RegistroD350)->RegistroD355.New();
}

TRegistroD360* TBloco_D::RegistroD360New() {
    return UltimoItem(UltimoItem(RegistroD001()->RegistroD350)->RegistroD355)->RegistroD360.New();
}

TRegistroD365* TBloco_D::RegistroD365New() {
    return UltimoItem(UltimoItem(RegistroD001()->RegistroD350)->RegistroD355)->RegistroD365.New();
}

// The deepest chain of the block: D350, D355, D365, D370. A new D355 has no D365 yet, so this
// fails until RegistroD365New has been called again.
TRegistroD370* TBloco_D::RegistroD370New() {
    return UltimoItem(UltimoItem(UltimoItem(RegistroD001()->RegistroD350)->RegistroD355)->RegistroD365)
        ->RegistroD370.New();
}

// Hangs from D355, beside D360 and D365, so it doesn't matter whether a D365 exists.
TRegistroD390* TBloco_D::RegistroD390New() {
    return UltimoItem(UltimoItem(RegistroD001()->RegistroD350)->RegistroD355)->RegistroD390.New();
}

TRegistroD400* TBloco_D::RegistroD400New() {
    return RegistroD001()->RegistroD400.New();
}

TRegistroD410* TBloco_D::RegistroD410New() {
    return UltimoItem(RegistroD001()->RegistroD400)->RegistroD410.New();
}

TRegistroD411* TBloco_D::RegistroD411New() {
    return UltimoItem(UltimoItem(RegistroD001()->RegistroD400)->RegistroD410)->RegistroD411.New();
}

// Goes under D400 directly, whereas D411 goes one level deeper, under D410.
TRegistroD420* TBloco_D::RegistroD420New() {
    return UltimoItem(RegistroD001()->RegistroD400)->RegistroD420.New();
}

TRegistroD500* TBloco_D::RegistroD500New() {
    return RegistroD001()->RegistroD500.New();
}

TRegistroD510* TBloco_D::RegistroD510New() {
    return UltimoItem(RegistroD001()->RegistroD500)->RegistroD510.New();
}

TRegistroD530* TBloco_D::RegistroD530New() {
    return UltimoItem(RegistroD001()->RegistroD500)->RegistroD530.New();
}

TRegistroD590* TBloco_D::RegistroD590New() {
    return UltimoItem(RegistroD001()->RegistroD500)->RegistroD590.New();
}

TRegistroD600* TBloco_D::RegistroD600New() {
    return RegistroD001()->RegistroD600.New();
}

TRegistroD610* TBloco_D::RegistroD610New() {
    return UltimoItem(RegistroD001()->RegistroD600)->RegistroD610.New();
}

TRegistroD690* TBloco_D::RegistroD690New() {
    return UltimoItem(RegistroD001()->RegistroD600)->RegistroD690.New();
}

// Starts a top-level list and is no child of D600, unlike D690, which needs an open D600.
TRegistroD695* TBloco_D::RegistroD695New() {
    return RegistroD001()->RegistroD695.New();
}

TRegistroD696* TBloco_D::RegistroD696New() {
    return UltimoItem(RegistroD001()->RegistroD695)->RegistroD696.New();
}

TRegistroD697* TBloco_D::RegistroD697New() {
    return UltimoItem(UltimoItem(RegistroD001()->RegistroD695)->RegistroD696)->RegistroD697.New();
}

TRegistroD700* TBloco_D::RegistroD700New() {
    return RegistroD001()->RegistroD700.New();
}

TRegistroD730* TBloco_D::RegistroD730New() {
    return UltimoItem(RegistroD001()->RegistroD700)->RegistroD730.New();
}

TRegistroD731* TBloco_D::RegistroD731New() {
    return UltimoItem(UltimoItem(RegistroD001()->RegistroD700)->RegistroD730)->RegistroD731.New();
}

// Sibling of D730 under the same D700. Adding one doesn't change which D730 receives the next
// D731.
TRegistroD735* TBloco_D::RegistroD735New() {
    return UltimoItem(RegistroD001()->RegistroD700)->RegistroD735.New();
}

// Follows the D735 branch, so an open D730 is of no use here: the last D700 must have a D735.
TRegistroD737* TBloco_D::RegistroD737New() {
    return UltimoItem(UltimoItem(RegistroD001()->RegistroD700)->RegistroD735)->RegistroD737.New();
}

TRegistroD750* TBloco_D::RegistroD750New() {
    return RegistroD001()->RegistroD750.New();
}

TRegistroD760* TBloco_D::RegistroD760New() {
    return UltimoItem(RegistroD001()->RegistroD750)->RegistroD760.New();
}

// Both the last D750 and its last D760 are needed. A new D750 cuts off the D760 of the one before
// it.
TRegistroD761* TBloco_D::RegistroD761New() {
    return UltimoItem(UltimoItem(RegistroD001()->RegistroD750)->RegistroD760)->RegistroD761.New();
}

} // namespace efd
