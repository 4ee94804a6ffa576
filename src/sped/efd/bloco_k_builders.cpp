// Builders of block K below K001. A first-level builder needs a K100; a
// second-level one needs its parent in the last K100, and fails with the
// list's out-of-range error when there is no K100 at all.

#include "bloco_k.h"

namespace efd {

// Starts a new period group: every first-level builder called after it works on this K100 until
// the next one is added. K001 must exist.
TRegistroK100* TBloco_K::RegistroK100New() {
    return RegistroK001()->RegistroK100.New();
}

// AFilho is the code of the register being built, passed on so that the error can name it. The
// same helper serves all first-level builders, so they fail alike.
TRegistroK100* TBloco_K::UltimoK100(const char* AFilho) const {
    return UltimoPai<platform::Exception>(RegistroK001()->RegistroK100, QString::fromLatin1(AFilho),
                                          QStringLiteral("K100"));
}

// With two K100 registers in the tree, the new K200 belongs to the second; the first can no longer
// receive one through this builder.
TRegistroK200* TBloco_K::RegistroK200New() {
    return UltimoK100("K200")->RegistroK200.New();
}

TRegistroK210* TBloco_K::RegistroK210New() {
    return UltimoK100("K210")->RegistroK210.New();
}

TRegistroK220* TBloco_K::RegistroK220New() {
    return UltimoK100("K220")->RegistroK220.New();
}

TRegistroK230* TBloco_K::RegistroK230New() {
    return UltimoK100("K230")->RegistroK230.New();
}

TRegistroK250* TBloco_K::RegistroK250New() {
    return UltimoK100("K250")->RegistroK250.New();
}

TRegistroK260* TBloco_K::RegistroK260New() {
    return UltimoK100("K260")->RegistroK260.New();
}

TRegistroK270* TBloco_K::RegistroK270New() {
    return UltimoK100("K270")->RegistroK270.New();
}

TRegistroK280* TBloco_K::RegistroK280New() {
    return UltimoK100("K280")->RegistroK280.New();
}

// Adds only the order; its K291 and K292 items come from their own builders, which look for the
// last K290.
TRegistroK290* TBloco_K::RegistroK290New() {
    return UltimoK100("K290")->RegistroK290.New();
}

TRegistroK300* TBloco_K::RegistroK300New() {
    return UltimoK100("K300")->RegistroK300.New();
}

TRegistroK215* TBloco_K::RegistroK215New() {
    // Only the latest K100 is searched for a K210. If the first K100 has a K210 and a second K100
    // is then added, a K215 needs a new K210 first, and asking for it earlier raises the K210
    // error.
    TRegistroK100* k100 = UltimoItem(RegistroK001()->RegistroK100);
    return UltimoPai<platform::Exception>(k100->RegistroK210, QStringLiteral("K215"), QStringLiteral("K210"))
        ->RegistroK215.New();
}

TRegistroK235* TBloco_K::RegistroK235New() {
    // Each call finds the parent afresh, so K235 items must be added before the next K230 is
    // created, or they land under that one.
    TRegistroK100* k100 = UltimoItem(RegistroK001()->RegistroK100);
    return UltimoPai<platform::Exception>(k100->RegistroK230, QStringLiteral("K235"), QStringLiteral("K230"))
        ->RegistroK235.New();
}

TRegistroK255* TBloco_K::RegistroK255New() {
    TRegistroK100* k100 = UltimoItem(RegistroK001()->RegistroK100);
    return UltimoPai<platform::Exception>(k100->RegistroK250, QStringLiteral("K255"), QStringLiteral("K250"))
        ->RegistroK255.New();
}

TRegistroK265* TBloco_K::RegistroK265New() {
    TRegistroK100* k100 = UltimoItem(RegistroK001()->RegistroK100);
    return UltimoPai<platform::Exception>(k100->RegistroK260, QStringLiteral("K265"), QStringLiteral("K260"))
        ->RegistroK265.New();
}

TRegistroK275* TBloco_K::RegistroK275New() {
    TRegistroK100* k100 = UltimoItem(RegistroK001()->RegistroK100);
    return UltimoPai<platform::Exception>(k100->RegistroK270, QStringLiteral("K275"), QStringLiteral("K270"))
        ->RegistroK275.New();
}

TRegistroK291* TBloco_K::RegistroK291New() {
    // K291 and K292 share the K290 parent but have separate lists, so their builders may be called
    // in any mix; the writer still puts all K291 lines ahead of the K292 lines.
    TRegistroK100* k100 = UltimoItem(RegistroK001()->RegistroK100);
    return UltimoPai<platform::Exception>(k100->RegistroK290, QStringLiteral("K291"), QStringLiteral("K290"))
        ->RegistroK291.New();
}

TRegistroK292* TBloco_K::RegistroK292New() {
    TRegistroK100* k100 = UltimoItem(RegistroK001()->RegistroK100);
    return UltimoPai<platform::Exception>(k100->RegistroK290, QStringLiteral("K292"), QStringLiteral("K290"))
        ->RegistroK292.New();
}

TRegistroK301* TBloco_K::RegistroK301New() {
    // Same scheme as K291: K301 and K302 sit side by side under the last K300, and neither needs
    // the other.
    TRegistroK100* k100 = UltimoItem(RegistroK001()->RegistroK100);
    return UltimoPai<platform::Exception>(k100->RegistroK300, QStringLiteral("K301"), QStringLiteral("K300"))
        ->RegistroK301.New();
}

TRegistroK302* TBloco_K::RegistroK302New() {
    TRegistroK100* k100 = UltimoItem(RegistroK001()->RegistroK100);
    return UltimoPai<platform::Exception>(k100->RegistroK300, QStringLiteral("K302"), QStringLiteral("K300"))
        ->RegistroK302.New();
}

} // namespace efd
