// Builders of block E below E001.

#include "bloco_e.h"

namespace efd {

// Starts a new assessment period. The builders for E110 to E116 work on the last E100, so whatever
// is added after this call belongs to the new period.
TRegistroE100* TBloco_E::RegistroE100New() {
    return RegistroE001()->RegistroE100.New();
}

TRegistroE110* TBloco_E::RegistroE110New() {
    return &UltimoItem(RegistroE001()->RegistroE100)->RegistroE110;
}

TRegistroE111* TBloco_E::RegistroE111New() {
    // E110 is a plain member of E100, not a list item, so the parent is looked up in the E100 list
    // although the codes passed name E110 as the parent of E111.
    return UltimoPai<platform::Exception>(RegistroE001()->RegistroE100, QStringLiteral("E111"), QStringLiteral("E110"))
        ->RegistroE110.RegistroE111.New();
}

TRegistroE112* TBloco_E::RegistroE112New() {
    // Two steps lead to the parent: the last E100 gives its E110, then the last E111 in there
    // receives the new item. After two calls of RegistroE111New, an E112 lands in the second E111.
    TRegistroE110& e110 = UltimoItem(RegistroE001()->RegistroE100)->RegistroE110;
    return UltimoPai<platform::Exception>(e110.RegistroE111, QStringLiteral("E112"), QStringLiteral("E111"))
        ->RegistroE112.New();
}

TRegistroE113* TBloco_E::RegistroE113New() {
    // E113 hangs from the same E111 as E112, so calls for the two may alternate without changing
    // the parent of either.
    TRegistroE110& e110 = UltimoItem(RegistroE001()->RegistroE100)->RegistroE110;
    return UltimoPai<platform::Exception>(e110.RegistroE111, QStringLiteral("E113"), QStringLiteral("E111"))
        ->RegistroE113.New();
}

TRegistroE115* TBloco_E::RegistroE115New() {
    // E115 belongs to E110 itself; adding one between an E111 and its E112 does not disturb where
    // the E112 goes.
    return UltimoPai<platform::Exception>(RegistroE001()->RegistroE100, QStringLiteral("E115"), QStringLiteral("E110"))
        ->RegistroE110.RegistroE115.New();
}

TRegistroE116* TBloco_E::RegistroE116New() {
    return UltimoPai<platform::Exception>(RegistroE001()->RegistroE100, QStringLiteral("E116"), QStringLiteral("E110"))
        ->RegistroE110.RegistroE116.New();
}

TRegistroE200* TBloco_E::RegistroE200New() {
    return RegistroE001()->RegistroE200.New();
}

TRegistroE210* TBloco_E::RegistroE210New() {
    // This and the deeper E2xx builders follow the last E200, so one state must be completed
    // before the next E200 is started.
    return UltimoPai<platform::Exception>(RegistroE001()->RegistroE200, QStringLiteral("E210"), QStringLiteral("E200"))
        ->RegistroE210.New();
}

TRegistroE220* TBloco_E::RegistroE220New() {
    TRegistroE200* e200 = UltimoItem(RegistroE001()->RegistroE200);
    return UltimoPai<platform::Exception>(e200->RegistroE210, QStringLiteral("E220"), QStringLiteral("E210"))
        ->RegistroE220.New();
}

TRegistroE230* TBloco_E::RegistroE230New() {
    // Only the last branch is followed at each level. Once a new E210 is started, this looks for
    // an E220 inside it and no longer reaches those of the previous E210.
    TRegistroE210* e210 = UltimoItem(UltimoItem(RegistroE001()->RegistroE200)->RegistroE210);
    return UltimoPai<platform::Exception>(e210->RegistroE220, QStringLiteral("E230"), QStringLiteral("E220"))
        ->RegistroE230.New();
}

TRegistroE240* TBloco_E::RegistroE240New() {
    TRegistroE210* e210 = UltimoItem(UltimoItem(RegistroE001()->RegistroE200)->RegistroE210);
    return UltimoPai<platform::Exception>(e210->RegistroE220, QStringLiteral("E240"), QStringLiteral("E220"))
        ->RegistroE240.New();
}

TRegistroE250* TBloco_E::RegistroE250New() {
    // The parent is E210, one level higher than for E230 and E240, so no E220 is needed first.
    TRegistroE200* e200 = UltimoItem(RegistroE001()->RegistroE200);
    return UltimoPai<platform::Exception>(e200->RegistroE210, QStringLiteral("E250"), QStringLiteral("E210"))
        ->RegistroE250.New();
}

TRegistroE300* TBloco_E::RegistroE300New() {
    // The layout is not checked here: items can be added under any layout, but the E001 writer
    // passes them on only from layout 010.
    return RegistroE001()->RegistroE300.New();
}

TRegistroE310* TBloco_E::RegistroE310New() {
    return UltimoPai<platform::Exception>(RegistroE001()->RegistroE300, QStringLiteral("E310"), QStringLiteral("E300"))
        ->RegistroE310.New();
}

TRegistroE311* TBloco_E::RegistroE311New() {
    // The E310 is sought only in the last E300, so a state's assessments must be added before the
    // next state is opened.
    TRegistroE300* e300 = UltimoItem(RegistroE001()->RegistroE300);
    return UltimoPai<platform::Exception>(e300->RegistroE310, QStringLiteral("E311"), QStringLiteral("E310"))
        ->RegistroE311.New();
}

TRegistroE312* TBloco_E::RegistroE312New() {
    TRegistroE310* e310 = UltimoItem(UltimoItem(RegistroE001()->RegistroE300)->RegistroE310);
    return UltimoPai<platform::Exception>(e310->RegistroE311, QStringLiteral("E312"), QStringLiteral("E311"))
        ->RegistroE312.New();
}

TRegistroE313* TBloco_E::RegistroE313New() {
    TRegistroE310* e310 = UltimoItem(UltimoItem(RegistroE001()->RegistroE300)->RegistroE310);
    return UltimoPai<platform::Exception>(e310->RegistroE311, QStringLiteral("E313"), QStringLiteral("E311"))
        ->RegistroE313.New();
}

TRegistroE316* TBloco_E::RegistroE316New() {
    // Like E311, this attaches to the last E310; the order of calls between the two does not
    // matter, as the writer puts every E311 of an E310 before its E316 lines.
    TRegistroE300* e300 = UltimoItem(RegistroE001()->RegistroE300);
    return UltimoPai<platform::Exception>(e300->RegistroE310, QStringLiteral("E316"), QStringLiteral("E310"))
        ->RegistroE316.New();
}

TRegistroE500* TBloco_E::RegistroE500New() {
    return RegistroE001()->RegistroE500.New();
}

TRegistroE510* TBloco_E::RegistroE510New() {
    return UltimoPai<platform::Exception>(RegistroE001()->RegistroE500, QStringLiteral("E510"), QStringLiteral("E500"))
        ->RegistroE510.New();
}

TRegistroE520* TBloco_E::RegistroE520New() {
    // E520 is a sibling of E510 under the last E500, so neither has to exist before the other.
    return UltimoPai<platform::Exception>(RegistroE001()->RegistroE500, QStringLiteral("E520"), QStringLiteral("E500"))
        ->RegistroE520.New();
}

TRegistroE530* TBloco_E::RegistroE530New() {
    TRegistroE500* e500 = UltimoItem(RegistroE001()->RegistroE500);
    return UltimoPai<platform::Exception>(e500->RegistroE520, QStringLiteral("E530"), QStringLiteral("E520"))
        ->RegistroE530.New();
}

TRegistroE531* TBloco_E::RegistroE531New() {
    // Walks E500, then E520, and adds to the last E530 found there, so the calls must run from the
    // outer register to the inner one.
    TRegistroE520* e520 = UltimoItem(UltimoItem(RegistroE001()->RegistroE500)->RegistroE520);
    return UltimoPai<platform::Exception>(e520->RegistroE530, QStringLiteral("E531"), QStringLiteral("E530"))
        ->RegistroE531.New();
}

} // namespace efd
