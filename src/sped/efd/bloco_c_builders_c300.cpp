// Builders of block C from C300 to C897: each appends under the last item of
// every level on its path. C310 to C330 test their levels and name the first
// empty one; the others fail on an empty level with the list's range error.

#include "bloco_c.h"

namespace efd {

namespace {

// The last item of a level whose emptiness has its own message.
template <typename L> auto* UltimoOuErro(const L& ALista, const QString& AMensagem) {
    // The test comes before UltimoItem so that an empty level gives the caller's own text instead
    // of the list's range error. The text is passed whole because it differs with the level that
    // is missing.
    if (ALista.Count() == 0)
        throw platform::Exception(AMensagem);
    return UltimoItem(ALista);
}

} // namespace

// A linear search that stops at the first C400 whose ECF_FAB is equal, with case and spaces
// counting. An empty list gives false. RegistroC400New does not call it, so a caller that wants no
// duplicates has to ask before adding.
bool TRegistroC400List::LocalizaRegistro(const QString& AECF_FAB) const {
    for (const auto& r : *this)
        if (r->ECF_FAB == AECF_FAB)
            return true;
    return false;
}

// Goes down two levels, the last C400 and then its last C405. A new C400 has no C405 yet, so the
// builders that start here need RegistroC405New to be called again after each RegistroC400New.
TRegistroC405* TBloco_C::UltimoC405() const {
    return UltimoItem(UltimoItem(RegistroC001()->RegistroC400)->RegistroC405);
}
// Starts from UltimoC405, so a new C405 also puts the C460 items of the previous one out of reach.
TRegistroC460* TBloco_C::UltimoC460() const {
    return UltimoItem(UltimoC405()->RegistroC460);
}

// --- C300 ---

TRegistroC300* TBloco_C::RegistroC300New() {
    return RegistroC001()->RegistroC300.New();
}
TRegistroC310* TBloco_C::RegistroC310New() {
    // C310 and C320 have a single level to test, so UltimoPai alone is enough to report a missing
    // C300.
    return UltimoPai<platform::Exception>(RegistroC001()->RegistroC300, QStringLiteral("C310"), QStringLiteral("C300"))
        ->RegistroC310.New();
}
TRegistroC320* TBloco_C::RegistroC320New() {
    return UltimoPai<platform::Exception>(RegistroC001()->RegistroC300, QStringLiteral("C320"), QStringLiteral("C300"))
        ->RegistroC320.New();
}
TRegistroC321* TBloco_C::RegistroC321New() {
    // The C300 must be tested first, since its C320 list can only be reached through it. With no
    // C300 this message is thrown; with a C300 but no C320, UltimoPai below reports the C320.
    TRegistroC300* c300 = UltimoOuErro(RegistroC001()->RegistroC300,
                                       QStringLiteral("O registro C321 deve ser filho de um registro C320 filho de um "
                                                      "registro C300, e não existe nenhum C300 pai!"));
    return UltimoPai<platform::Exception>(c300->RegistroC320, QStringLiteral("C321"), QStringLiteral("C320"))
        ->RegistroC321.New();
}
TRegistroC330* TBloco_C::RegistroC330New() {
    // Three levels are tested from the top down, and the first empty one decides the message.
    TRegistroC300* c300 = UltimoOuErro(
        RegistroC001()->RegistroC300,
        QStringLiteral("O registro C330 deve ser filho de um registro C321 filho de um registro C320 filho "
                       "de um registro C300, e não existe nenhum C300 pai!"));
    // Only the C320 items of the last C300 count. For example, a C300 with one C320 and no C321
    // passes this test, and the UltimoPai call that follows then names C321 as the missing parent.
    TRegistroC320* c320 =
        UltimoOuErro(c300->RegistroC320, QStringLiteral("O registro C330 deve ser filho do registro C321 filho de um "
                                                        "registro C320, e não existe nenhum C320 pai!"));
    return UltimoPai<platform::Exception>(c320->RegistroC321, QStringLiteral("C330"), QStringLiteral("C321"))
        ->RegistroC330.New();
}

// --- C350 ---

TRegistroC350* TBloco_C::RegistroC350New() {
    return RegistroC001()->RegistroC350.New();
}
TRegistroC370* TBloco_C::RegistroC370New() {
    return UltimoItem(RegistroC001()->RegistroC350)->RegistroC370.New();
}
TRegistroC380* TBloco_C::RegistroC380New() {
    // The path is the last C350, then its last C370.
    return UltimoItem(UltimoItem(RegistroC001()->RegistroC350)->RegistroC370)->RegistroC380.New();
}
TRegistroC390* TBloco_C::RegistroC390New() {
    // C390 is a sibling of C370, not its child. Adding one leaves the last C370 as it was, so a
    // later C380 still goes under that C370.
    return UltimoItem(RegistroC001()->RegistroC350)->RegistroC390.New();
}

// --- C400 and C495 ---

TRegistroC400* TBloco_C::RegistroC400New() {
    return RegistroC001()->RegistroC400.New();
}
TRegistroC405* TBloco_C::RegistroC405New() {
    return UltimoItem(RegistroC001()->RegistroC400)->RegistroC405.New();
}
TRegistroC410* TBloco_C::RegistroC410New() {
    return UltimoC405()->RegistroC410.New();
}
TRegistroC420* TBloco_C::RegistroC420New() {
    return UltimoC405()->RegistroC420.New();
}
TRegistroC425* TBloco_C::RegistroC425New() {
    // Uses the last C420 of the current C405; C410, C460 and C490 items added in between do not
    // change which one that is.
    return UltimoItem(UltimoC405()->RegistroC420)->RegistroC425.New();
}
TRegistroC430* TBloco_C::RegistroC430New() {
    // The deepest path of this group: C400, C405, C420 and C425 must each have an item before a
    // C430 can be added.
    return UltimoItem(UltimoItem(UltimoC405()->RegistroC420)->RegistroC425)->RegistroC430.New();
}
TRegistroC460* TBloco_C::RegistroC460New() {
    return UltimoC405()->RegistroC460.New();
}
TRegistroC465* TBloco_C::RegistroC465New() {
    // C465 and C470 are both children of the last C460, while C480 goes one level lower, under the
    // last C470.
    return UltimoC460()->RegistroC465.New();
}
TRegistroC470* TBloco_C::registroC470New() {
    return UltimoC460()->RegistroC470.New();
}
TRegistroC480* TBloco_C::registroC480New() {
    return UltimoItem(UltimoC460()->RegistroC470)->RegistroC480.New();
}
TRegistroC490* TBloco_C::RegistroC490New() {
    return UltimoC405()->RegistroC490.New();
}
TRegistroC495* TBloco_C::RegistroC495New() {
    // C495 hangs directly from C001, so it needs no C400 and does not end the current one.
    return RegistroC001()->RegistroC495.New();
}

// --- C500 ---

TRegistroC500* TBloco_C::RegistroC500New() {
    return RegistroC001()->RegistroC500.New();
}
TRegistroC510* TBloco_C::RegistroC510New() {
    return UltimoItem(RegistroC001()->RegistroC500)->RegistroC510.New();
}
TRegistroC590* TBloco_C::RegistroC590New() {
    return UltimoItem(RegistroC001()->RegistroC500)->RegistroC590.New();
}
TRegistroC591* TBloco_C::RegistroC591New() {
    // The parent is the last C590 of the last C500. C597 follows the same pattern through C595, so
    // the two branches do not affect each other.
    return UltimoItem(UltimoItem(RegistroC001()->RegistroC500)->RegistroC590)->RegistroC591.New();
}
TRegistroC595* TBloco_C::RegistroC595New() {
    return UltimoItem(RegistroC001()->RegistroC500)->RegistroC595.New();
}
TRegistroC597* TBloco_C::RegistroC597New() {
    return UltimoItem(UltimoItem(RegistroC001()->RegistroC500)->RegistroC595)->RegistroC597.New();
}

// --- C600 ---

TRegistroC600* TBloco_C::RegistroC600New() {
    return RegistroC001()->RegistroC600.New();
}
TRegistroC601* TBloco_C::RegistroC601New() {
    return UltimoItem(RegistroC001()->RegistroC600)->RegistroC601.New();
}
TRegistroC610* TBloco_C::RegistroC610New() {
    return UltimoItem(RegistroC001()->RegistroC600)->RegistroC610.New();
}
TRegistroC690* TBloco_C::RegistroC690New() {
    return UltimoItem(RegistroC001()->RegistroC600)->RegistroC690.New();
}

// --- C700 ---

TRegistroC700* TBloco_C::RegistroC700New() {
    return RegistroC001()->RegistroC700.New();
}
TRegistroC790* TBloco_C::RegistroC790New() {
    return UltimoItem(RegistroC001()->RegistroC700)->RegistroC790.New();
}
TRegistroC791* TBloco_C::registroC791New() {
    // Needs a C790 under the last C700; one under an earlier C700 is not used.
    return UltimoItem(UltimoItem(RegistroC001()->RegistroC700)->RegistroC790)->RegistroC791.New();
}

// --- C800 and C860 (a C870 is added with New on its C860's list) ---

TRegistroC800* TBloco_C::RegistroC800New() {
    return RegistroC001()->RegistroC800.New();
}
TRegistroC810* TBloco_C::RegistroC810New() {
    return UltimoItem(RegistroC001()->RegistroC800)->RegistroC810.New();
}
TRegistroC850* TBloco_C::RegistroC850New() {
    return UltimoItem(RegistroC001()->RegistroC800)->RegistroC850.New();
}
TRegistroC855* TBloco_C::RegistroC855New() {
    return UltimoItem(RegistroC001()->RegistroC800)->RegistroC855.New();
}
TRegistroC857* TBloco_C::RegistroC857New() {
    // The C855 must belong to the last C800; C810 and C850 items beside it play no part.
    return UltimoItem(UltimoItem(RegistroC001()->RegistroC800)->RegistroC855)->RegistroC857.New();
}
TRegistroC860* TBloco_C::RegistroC860New() {
    return RegistroC001()->RegistroC860.New();
}
TRegistroC890* TBloco_C::RegistroC890New() {
    // C890 and C895 are children of the C860 itself, so C870 items in that C860 make no difference
    // to where they go.
    return UltimoItem(RegistroC001()->RegistroC860)->RegistroC890.New();
}
TRegistroC895* TBloco_C::RegistroC895New() {
    return UltimoItem(RegistroC001()->RegistroC860)->RegistroC895.New();
}
TRegistroC897* TBloco_C::RegistroC897New() {
    // The path is the last C860, then its last C895; a new C860 starts with no C895.
    return UltimoItem(UltimoItem(RegistroC001()->RegistroC860)->RegistroC895)->RegistroC897.New();
}

} // namespace efd
