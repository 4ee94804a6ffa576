/*
 * Builds and writes the inventory block as a tree: one H001 opener, H005 registers below it, H010
 * below each H005, and H011, H020 and H030 below each H010. Builders attach a new register to the
 * last parent added, so parents must be created first. WriteRegistroH001 then walks the tree depth
 * first, putting each register's line ahead of its children's lines. The writers feed the per-type
 * counters that RegistrosBloco9 reads, so that method gives useful results only after the writing.
 */
#include "bloco_h.h"

#include "bloco_0.h"

namespace efd {

// Out of line: files that include the header need not build the register tree's destructors.
TRegistroH001::TRegistroH001() {
    IND_MOV = TIndMov::imSemDados;
}

TBloco_H::TBloco_H() {
    // In a constructor this virtual call runs this class's version, so the tree exists as soon as
    // the block does.
    CriaRegistros();
}

TBloco_H::~TBloco_H() {
    LiberaRegistros();
}

void TBloco_H::ZeraContadores() {
    // A new register type needs its counter in this list too; otherwise LimpaRegistros would carry
    // its old count into the next run.
    for (int* c : {&RegistroH005Count, &RegistroH010Count, &RegistroH011Count, &RegistroH020Count, &RegistroH030Count})
        *c = 0;
}

void TBloco_H::CriaRegistros() {
    FRegistroH001 = std::make_unique<TRegistroH001>();
    FRegistroH990 = std::make_unique<TRegistroH990>();
    ZeraContadores();
}

void TBloco_H::LiberaRegistros() {
    FRegistroH001.reset();
    FRegistroH990.reset();
}

void TBloco_H::LimpaRegistros() {
    // Freeing the tree makes every register pointer handed out by the builders invalid. The
    // counters are reset through CriaRegistros, and the H990 line count restarts at 0 with its new
    // object.
    LiberaRegistros();
    Conteudo().clear();
    CriaRegistros();
}

void TBloco_H::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    // Takes the counts gathered by the writers, not the sizes of the lists, so a register held in
    // the tree but left out for its layout or date is not counted here.
    EntradaSeHouver(AEntradas, "H005", RegistroH005Count);
    EntradaSeHouver(AEntradas, "H010", RegistroH010Count);
    EntradaSeHouver(AEntradas, "H011", RegistroH011Count);
    EntradaSeHouver(AEntradas, "H020", RegistroH020Count);
    EntradaSeHouver(AEntradas, "H030", RegistroH030Count);
}

void TBloco_H::WriteRegistroH001() {
    TRegistroH001* r = FRegistroH001.get();
    if (!r)
        return;
    // The opener never says "with data" when no register would follow it.
    if (r->IND_MOV == TIndMov::imComDados && r->RegistroH005.Count() == 0)
        r->IND_MOV = TIndMov::imSemDados;
    AddLinha(Reg("H001") + LFill(Ord(r->IND_MOV))); // IND_MOV
    // The caller must set IND_MOV to imComDados: adding an H005 does not do it, and a filled list
    // under imSemDados yields the opener alone.
    if (r->IND_MOV == TIndMov::imComDados)
        WriteRegistroH005(r);
}

// Scans linearly and compares with QString equality, so case and spaces count: "ab1" does not
// match "AB1". An empty list gives false.
bool TRegistroH010List::LocalizaRegistro(const QString& ACOD_ITEM) const {
    for (const auto& r : *this)
        if (r->COD_ITEM == ACOD_ITEM)
            return true;
    return false;
}

TRegistroH005* TBloco_H::RegistroH005New() {
    return RegistroH001()->RegistroH005.New();
}

TRegistroH010* TBloco_H::RegistroH010New() {
    // The new H010 goes under the latest H005; with no H005 yet, UltimoPai raises a
    // platform::Exception.
    return UltimoPai<platform::Exception>(RegistroH001()->RegistroH005, QStringLiteral("H010"), QStringLiteral("H005"))
        ->RegistroH010.New();
}

// Shared by the three third-level builders: takes the last H005, then its last H010. Only that
// H005 is searched, so right after a new H005 an H010 must be added before any H011, H020 or H030,
// even if earlier H005 registers have some.
TRegistroH010* TBloco_H::UltimoH010(const char* AFilho) const {
    return UltimoPai<platform::Exception>(UltimoItem(RegistroH001()->RegistroH005)->RegistroH010,
                                          QString::fromLatin1(AFilho), QStringLiteral("H010"));
}

TRegistroH011* TBloco_H::RegistroH011New() {
    return UltimoH010("H011")->RegistroH011.New();
}
TRegistroH020* TBloco_H::RegistroH020New() {
    return UltimoH010("H020")->RegistroH020.New();
}
TRegistroH030* TBloco_H::RegistroH030New() {
    return UltimoH010("H030")->RegistroH030.New();
}

void TBloco_H::WriteRegistroH005(TRegistroH001* RegH001) {
    const int v = Ord(CodVer());
    for (auto& r : RegH001->RegistroH005) {
        QString linha = Reg("H005") + LFillDate(r->DT_INV) + // DT_INV
                        LFill(r->VL_INV);                    // VL_INV
        // Three outcomes for MOT_INV: below layout ordinal 4 only profile D gets the field, from
        // ordinal 4 it needs a period ending on or after 1 July 2012, and otherwise the line ends
        // at VL_INV. The first branch reads the profile from block 0, which must be there.
        if (v < 4) {
            if (Bloco_0()->Registro0000()->IND_PERFIL == TIndPerfil::pfPerfilD)
                linha += LFill("05"); // MOT_INV, always 05 under these layouts
        } else if (DT_FIN() >= platform::EncodeDate(2012, 7, 1)) {
            // The code is the enum ordinal plus one, padded to two digits: ordinal 0 gives "01"
            // and ordinal 4 gives "05". Reordering TMotInv would therefore change the file.
            linha += LFill(QStringLiteral("%1").arg(Ord(r->MOT_INV) + 1, 2, 10, QChar(u'0'))); // MOT_INV
        }
        AddLinha(linha);
        // The children must follow their own H005 line before the next H005 is written, since
        // position is the only link between them in the file.
        WriteRegistroH010(r.get());
    }
    Soma(RegistroH005Count, RegH001->RegistroH005.Count());
}

void TBloco_H::WriteRegistroH010(TRegistroH005* RegH005) {
    for (auto& r : RegH005->RegistroH010) {
        QString linha = Reg("H010") + LFill(r->COD_ITEM) + // COD_ITEM
                        LFill(r->UNID) +                   // UNID
                        DFill(r->QTD, 3) +                 // QTD
                        DFill(r->VL_UNIT, 6) +             // VL_UNIT
                        LFill(r->VL_ITEM) +                // VL_ITEM
                        LFill(Ord(r->IND_PROP)) +          // IND_PROP
                        LFill(r->COD_PART) +               // COD_PART
                        LFill(r->TXT_COMPL) +              // TXT_COMPL
                        LFill(r->COD_CTA);                 // COD_CTA
        // The field is appended last, so earlier periods keep a line of nine fields after the
        // register code, and later ones have ten.
        if (DesdeData(2015, 1, 1))
            linha += LFill(r->VL_ITEM_IR); // VL_ITEM_IR, from 2015
        AddLinha(linha);
        WriteRegistroH011(r.get());
        WriteRegistroH020(r.get());
        WriteRegistroH030(r.get());
    }
    Soma(RegistroH010Count, RegH005->RegistroH010.Count());
}

void TBloco_H::WriteRegistroH011(TRegistroH010* RegH010) {
    // Depends on the date alone, while H020 and H030 also need layout ordinal 4 or above.
    // Returning here leaves the counter untouched.
    if (!DesdeData(2012, 7, 1))
        return;
    for (auto& r : RegH010->RegistroH011)
        AddLinha(Reg("H011") + LFill(r->CNPJ)); // CNPJ
    Soma(RegistroH011Count, RegH010->RegistroH011.Count());
}

void TBloco_H::WriteRegistroH020(TRegistroH010* RegH010) {
    if (Ord(CodVer()) < 4 || !DesdeData(2012, 7, 1))
        return;
    for (auto& r : RegH010->RegistroH020)
        AddLinha(Reg("H020") + LFill(r->CST_ICMS) + // CST_ICMS
                 LFill(r->BC_ICMS) +                // BC_ICMS
                 LFill(r->VL_ICMS));                // VL_ICMS
    Soma(RegistroH020Count, RegH010->RegistroH020.Count());
}

void TBloco_H::WriteRegistroH030(TRegistroH010* RegH010) {
    if (Ord(CodVer()) < 4 || !DesdeData(2012, 7, 1))
        return;
    for (auto& r : RegH010->RegistroH030)
        AddLinha(Reg("H030") + DFill(r->VL_ICMS_OP, 6) + // VL_ICMS_OP
                 DFill(r->VL_BC_ICMS_ST, 6) +            // VL_BC_ICMS_ST
                 DFill(r->VL_ICMS_ST, 6) +               // VL_ICMS_ST
                 DFill(r->VL_FCP, 6));                   // VL_FCP
    Soma(RegistroH030Count, RegH010->RegistroH030.Count());
}

void TBloco_H::WriteRegistroH990() {
    // QtdLinhas refers to a field inside H990, so there is no closing line once the registers have
    // been released.
    if (FRegistroH990)
        AddEncerramento("H990");
}

} // namespace efd
