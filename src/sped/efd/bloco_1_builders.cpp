// Builders of block 1 below 1001 (1010, 1600 and 1601 are inline in
// bloco_1.h).

#include "bloco_1.h"

namespace efd {

namespace {

// Returns the last item of ALista, the parent for the new child. The two codes go to UltimoPai for
// its platform::Exception when the list is empty, so the caller learns which parent must be
// created first.
template <typename L> auto* Pai(const L& ALista, const char* AFilho, const char* APai) {
    return UltimoPai<platform::Exception>(ALista, QString::fromLatin1(AFilho), QString::fromLatin1(APai));
}

} // namespace

// A direct child of 1001 needs no earlier sibling, only an existing opener.
TRegistro1100* TBloco_1::Registro1100New() {
    return Registro1001()->Registro1100.New();
}

TRegistro1200* TBloco_1::Registro1200New() {
    return Registro1001()->Registro1200.New();
}

TRegistro1250* TBloco_1::Registro1250New() {
    return Registro1001()->Registro1250.New();
}

TRegistro1300* TBloco_1::Registro1300New() {
    return Registro1001()->Registro1300.New();
}

TRegistro1350* TBloco_1::Registro1350New() {
    return Registro1001()->Registro1350.New();
}

TRegistro1390* TBloco_1::Registro1390New() {
    return Registro1001()->Registro1390.New();
}

TRegistro1400* TBloco_1::Registro1400New() {
    return Registro1001()->Registro1400.New();
}

TRegistro1500* TBloco_1::Registro1500New() {
    return Registro1001()->Registro1500.New();
}

TRegistro1700* TBloco_1::Registro1700New() {
    return Registro1001()->Registro1700.New();
}

TRegistro1800* TBloco_1::Registro1800New() {
    return Registro1001()->Registro1800.New();
}

TRegistro1900* TBloco_1::Registro1900New() {
    return Registro1001()->Registro1900.New();
}

TRegistro1960* TBloco_1::Registro1960New() {
    return Registro1001()->Registro1960.New();
}

TRegistro1970* TBloco_1::Registro1970New() {
    return Registro1001()->Registro1970.New();
}

TRegistro1980* TBloco_1::Registro1980New() {
    return Registro1001()->Registro1980.New();
}

// The child joins the last 1100 only. The calls 1100, 1105, 1105, 1100, 1105 leave two children
// under the first 1100 and one under the second; an earlier parent cannot be reached again through
// this method.
TRegistro1105* TBloco_1::Registro1105New() {
    return Pai(Registro1001()->Registro1100, "1105", "1100")->Registro1105.New();
}

TRegistro1210* TBloco_1::Registro1210New() {
    return Pai(Registro1001()->Registro1200, "1210", "1200")->Registro1210.New();
}

TRegistro1255* TBloco_1::Registro1255New() {
    return Pai(Registro1001()->Registro1250, "1255", "1250")->Registro1255.New();
}

TRegistro1310* TBloco_1::Registro1310New() {
    return Pai(Registro1001()->Registro1300, "1310", "1300")->Registro1310.New();
}

TRegistro1360* TBloco_1::Registro1360New() {
    return Pai(Registro1001()->Registro1350, "1360", "1350")->Registro1360.New();
}

// 1360 and 1370 both hang from the last 1350, so they may be created in either order.
TRegistro1370* TBloco_1::Registro1370New() {
    return Pai(Registro1001()->Registro1350, "1370", "1350")->Registro1370.New();
}

TRegistro1391* TBloco_1::Registro1391New() {
    return Pai(Registro1001()->Registro1390, "1391", "1390")->Registro1391.New();
}

TRegistro1510* TBloco_1::Registro1510New() {
    return Pai(Registro1001()->Registro1500, "1510", "1500")->Registro1510.New();
}

TRegistro1710* TBloco_1::Registro1710New() {
    return Pai(Registro1001()->Registro1700, "1710", "1700")->Registro1710.New();
}

TRegistro1910* TBloco_1::Registro1910New() {
    return Pai(Registro1001()->Registro1900, "1910", "1900")->Registro1910.New();
}

TRegistro1975* TBloco_1::Registro1975New() {
    return Pai(Registro1001()->Registro1970, "1975", "1970")->Registro1975.New();
}

TRegistro1110* TBloco_1::Registro1110New() {
    // Two levels are walked, with different failures: no 1100 gives the out-of-range error of
    // UltimoItem, while a last 1100 without a 1105 gives the named error of Pai. A 1105 under an
    // earlier 1100 is not considered.
    return Pai(UltimoItem(Registro1001()->Registro1100)->Registro1105, "1110", "1105")->Registro1110.New();
}

TRegistro1320* TBloco_1::Registro1320New() {
    return Pai(UltimoItem(Registro1001()->Registro1300)->Registro1310, "1320", "1310")->Registro1320.New();
}

// 1920 and the registers below it have no message of their own: an empty
// level on the path fails with the list's out-of-range error.

TRegistro1920* TBloco_1::Registro1920New() {
    // Needs a 1900 and, inside the last one, a 1910.
    return UltimoItem(UltimoItem(Registro1001()->Registro1900)->Registro1910)->Registro1920.New();
}

namespace {

// Follows the last 1900, its last 1910 and that one's last 1920. The tree is taken as const, yet
// the result can be changed, because the lists hold pointers to their items.
TRegistro1920* Ultimo1920(const TRegistro1001& A1001) {
    return UltimoItem(UltimoItem(UltimoItem(A1001.Registro1900)->Registro1910)->Registro1920);
}

} // namespace

TRegistro1921* TBloco_1::Registro1921New() {
    return Ultimo1920(*Registro1001())->Registro1921.New();
}

TRegistro1922* TBloco_1::Registro1922New() {
    // Needs a 1921 inside the last 1920; opening a new 1920 makes the 1921 items of the earlier
    // one unreachable here.
    return UltimoItem(Ultimo1920(*Registro1001())->Registro1921)->Registro1922.New();
}

TRegistro1923* TBloco_1::Registro1923New() {
    return UltimoItem(Ultimo1920(*Registro1001())->Registro1921)->Registro1923.New();
}

TRegistro1925* TBloco_1::Registro1925New() {
    // Hangs from 1920 itself, so no 1921 is required.
    return Ultimo1920(*Registro1001())->Registro1925.New();
}

TRegistro1926* TBloco_1::Registro1926New() {
    return Ultimo1920(*Registro1001())->Registro1926.New();
}

} // namespace efd
