/*
 * Builds, writes and clears the register tree of the block. Builders append a new register under
 * the most recently added parent, so registers have to be created from the top down. Writing
 * starts at G001 and goes depth first, with a parent's line ahead of its children's, and the
 * layout decides which columns and registers appear. The writers also add to one counter per
 * register type, which RegistrosBloco9 later passes on, so writing has to come before that step.
 * G140 additionally depends on block 0, where its item code is looked up.
 */
#include "bloco_g.h"

#include "bloco_0.h"

namespace efd {

// Out of line: files that include the header need not build the register tree's destructors.
TRegistroG001::TRegistroG001() {
    // A new block starts as empty. Adding a G110 through the builder does not change this, so the
    // caller has to set imComDados for the lines below G001 to be written.
    IND_MOV = TIndMov::imSemDados;
}

// A virtual call made during construction resolves to this class's own version, so an override in
// a derived class would not run here. The destructor behaves the same way.
TBloco_G::TBloco_G() {
    CriaRegistros();
}

TBloco_G::~TBloco_G() {
    LiberaRegistros();
}

// Goes through pointers because the counters are separate members. A new counter has to be added
// to this list, or it would carry its total over into the next file.
void TBloco_G::ZeraContadores() {
    for (int* c : {&RegistroG110Count, &RegistroG125Count, &RegistroG126Count, &RegistroG130Count, &RegistroG140Count})
        *c = 0;
}

// Assigning the pointers destroys any earlier tree. The counters restart with it, since they
// describe lines written from the tree being replaced.
void TBloco_G::CriaRegistros() {
    FRegistroG001 = std::make_unique<TRegistroG001>();
    FRegistroG990 = std::make_unique<TRegistroG990>();
    ZeraContadores();
}

// After this RegistroG001() and RegistroG990() return null, and the builders and QtdLinhas() must
// not be called until CriaRegistros has run.
void TBloco_G::LiberaRegistros() {
    FRegistroG001.reset();
    FRegistroG990.reset();
}

// Drops the tree, the written text and the counters together, leaving the block as newly
// constructed. Register pointers obtained before the call are left dangling.
void TBloco_G::LimpaRegistros() {
    LiberaRegistros();
    Conteudo().clear();
    CriaRegistros();
}

// The counters are zero until the writers have run, so calling this earlier would report nothing
// to list. G001 and G990 have no counter here.
void TBloco_G::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    EntradaSeHouver(AEntradas, "G110", RegistroG110Count);
    EntradaSeHouver(AEntradas, "G125", RegistroG125Count);
    EntradaSeHouver(AEntradas, "G126", RegistroG126Count);
    EntradaSeHouver(AEntradas, "G130", RegistroG130Count);
    EntradaSeHouver(AEntradas, "G140", RegistroG140Count);
}

// Corrects IND_MOV in one direction. With imComDados and no G110, the opener is written as
// imSemDados and the stored value stays changed. With imSemDados and two G110 items, it is left
// alone and the items are not written.
void TBloco_G::WriteRegistroG001() {
    TRegistroG001* r = FRegistroG001.get();
    if (!r)
        return;
    // The opener says "with data" only when a G110 follows it.
    if (r->RegistroG110.Count() == 0)
        r->IND_MOV = TIndMov::imSemDados;
    AddLinha(Reg("G001") + LFill(Ord(r->IND_MOV))); // IND_MOV
    if (r->IND_MOV == TIndMov::imComDados)
        WriteRegistroG110(r);
}

// --- builders ---

TRegistroG110* TBloco_G::RegistroG110New() {
    return RegistroG001()->RegistroG110.New();
}

// The parent is the last G110 added: after creating two of them, a G125 goes under the second, and
// the first can no longer be reached through this builder. The two codes name the child and then
// the parent it needs.
TRegistroG125* TBloco_G::RegistroG125New() {
    return UltimoPai<platform::Exception>(RegistroG001()->RegistroG110, QStringLiteral("G125"), QStringLiteral("G110"))
        ->RegistroG125.New();
}

// Walks down the last G110 to its last G125. The G110 step uses UltimoItem, which gets no register
// codes, so the G110 is expected to exist already.
TRegistroG126* TBloco_G::RegistroG126New() {
    TRegistroG110* g110 = UltimoItem(RegistroG001()->RegistroG110);
    return UltimoPai<platform::Exception>(g110->RegistroG125, QStringLiteral("G126"), QStringLiteral("G125"))
        ->RegistroG126.New();
}

TRegistroG130* TBloco_G::RegistroG130New() {
    TRegistroG110* g110 = UltimoItem(RegistroG001()->RegistroG110);
    return UltimoPai<platform::Exception>(g110->RegistroG125, QStringLiteral("G130"), QStringLiteral("G125"))
        ->RegistroG130.New();
}

// Needs the whole chain G110, G125 and G130 in place, and follows the last item at every level. A
// G140 created after a new G125 therefore needs a G130 under that G125 first.
TRegistroG140* TBloco_G::RegistroG140New() {
    TRegistroG125* g125 = UltimoItem(UltimoItem(RegistroG001()->RegistroG110)->RegistroG125);
    return UltimoPai<platform::Exception>(g125->RegistroG130, QStringLiteral("G140"), QStringLiteral("G130"))
        ->RegistroG140.New();
}

// --- writers ---
//
// G110 and G125 have one form up to layout 003 (which layouts 001 and 002
// also take, so that every counted line is written) and one after it; G126
// exists only after layout 003; G130 and G140 grow from layout 014.

void TBloco_G::WriteRegistroG110(TRegistroG001* RegG001) {
    // Compares ordinals, so it relies on the enumerators being declared in layout order.
    // vlVersao102 is layout 003 and counts as the older form.
    const bool ate003 = Ord(CodVer()) <= Ord(TVersaoLeiauteSPEDFiscal::vlVersao102);
    for (auto& r : RegG001->RegistroG110) {
        QString linha = Reg("G110") + LFillDate(r->DT_INI) + // DT_INI
                        LFillDate(r->DT_FIN);                // DT_FIN
        // The older form has three columns here and the newer one has one. MODO_CIAP and
        // SALDO_FN_ICMS are ignored after layout 003 even if filled.
        if (ate003)
            linha += LFill(r->MODO_CIAP) +     // MODO_CIAP
                     LFill(r->SALDO_IN_ICMS) + // SALDO_IN_ICMS
                     LFill(r->SALDO_FN_ICMS);  // SALDO_FN_ICMS
        else
            linha += LFill(r->SALDO_IN_ICMS); // SALDO_IN_ICMS
        linha += LFill(r->SOM_PARC) +         // SOM_PARC
                 LFill(r->VL_TRIB_EXP) +      // VL_TRIB_EXP
                 LFill(r->VL_TOTAL) +         // VL_TOTAL
                 DFill(r->IND_PER_SAI, 8) +   // IND_PER_SAI
                 LFill(r->ICMS_APROP) +       // ICMS_APROP
                 LFill(r->SOM_ICMS_OC);       // SOM_ICMS_OC
        AddLinha(linha);
        WriteRegistroG125(r.get());
    }
    Soma(RegistroG110Count, RegG001->RegistroG110.Count());
}

void TBloco_G::WriteRegistroG125(TRegistroG110* RegG110) {
    const bool ate003 = Ord(CodVer()) <= Ord(TVersaoLeiauteSPEDFiscal::vlVersao102);
    for (auto& r : RegG110->RegistroG125) {
        QString linha = Reg("G125") + LFill(r->COD_IND_BEM) +    // COD_IND_BEM
                        LFillDate(r->DT_MOV) +                   // DT_MOV
                        LFill(MovimentoBensToStr(r->TIPO_MOV)) + // TIPO_MOV
                        LFill(r->VL_IMOB_ICMS_OP) +              // VL_IMOB_ICMS_OP
                        LFill(r->VL_IMOB_ICMS_ST) +              // VL_IMOB_ICMS_ST
                        LFill(r->VL_IMOB_ICMS_FRT) +             // VL_IMOB_ICMS_FRT
                        LFill(r->VL_IMOB_ICMS_DIF) +             // VL_IMOB_ICMS_DIF
                        LFill(r->NUM_PARC, 3) +                  // NUM_PARC
                        LFill(r->VL_PARC_PASS);                  // VL_PARC_PASS
        // After layout 003 this amount is no longer a column of G125; the field of the same name
        // in G126 is written there instead.
        if (ate003)
            linha += LFill(r->VL_PARC_APROP); // VL_PARC_APROP, up to layout 003
        AddLinha(linha);
        // Up to layout 003 any G126 items are skipped and not counted either, because both happen
        // inside the call. When written, they come before the G130 lines, in register order.
        if (!ate003)
            WriteRegistroG126(r.get());
        WriteRegistroG130(r.get());
    }
    Soma(RegistroG125Count, RegG110->RegistroG125.Count());
}

// Has no layout test of its own and relies on WriteRegistroG125 to call it only after layout 003.
void TBloco_G::WriteRegistroG126(TRegistroG125* RegG125) {
    for (auto& r : RegG125->RegistroG126)
        AddLinha(Reg("G126") + LFillDate(r->DT_INI) + // DT_INI
                 LFillDate(r->DT_FIN) +               // DT_FIN
                 LFill(r->NUM_PARC, 3) +              // NUM_PARC
                 LFill(r->VL_PARC_PASS) +             // VL_PARC_PASS
                 LFill(r->VL_TRIB_OC) +               // VL_TRIB_OC
                 LFill(r->VL_TOTAL) +                 // VL_TOTAL
                 DFill(r->IND_PER_SAI, 8) +           // IND_PER_SAI
                 LFill(r->VL_PARC_APROP));            // VL_PARC_APROP
    Soma(RegistroG126Count, RegG125->RegistroG126.Count());
}

void TBloco_G::WriteRegistroG130(TRegistroG125* RegG125) {
    const bool desde014 = DesdeLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao113);
    for (auto& r : RegG125->RegistroG130) {
        QString linha = Reg("G130") + LFill(Ord(r->IND_EMIT)) + // IND_EMIT
                        LFill(r->COD_PART) +                    // COD_PART
                        LFill(r->COD_MOD) +                     // COD_MOD
                        LFill(r->SERIE) +                       // SERIE
                        LFill(r->NUM_DOC) +                     // NUM_DOC
                        LFill(r->CHV_NFE_CTE) +                 // CHV_NFE_CTE
                        LFillDate(r->DT_DOC);                   // DT_DOC
        // Appended at the end, so the columns before it keep their positions in both forms.
        if (desde014)
            linha += LFill(r->NUM_DA); // NUM_DA, from layout 014
        AddLinha(linha);
        WriteRegistroG140(r.get());
    }
    Soma(RegistroG130Count, RegG125->RegistroG130.Count());
}

void TBloco_G::WriteRegistroG140(TRegistroG130* RegG130) {
    const bool desde014 = DesdeLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao113);
    for (auto& r : RegG130->RegistroG140) {
        // The tests run left to right and stop at the first failure, so a missing block 0 or a
        // missing 0001 register is not dereferenced. Either case gives false and is reported just
        // like an unknown item code.
        const bool existe = Bloco_0() && Bloco_0()->Registro0001() &&
                            Bloco_0()->Registro0001()->Registro0200.LocalizaRegistro(r->COD_ITEM);
        Check(existe, QStringLiteral("(G-G140) ITENS: O código do item \"%1\" não existe no registro 0200!"),
              r->COD_ITEM);
        QString linha = Reg("G140") + LFill(r->NUM_ITEM, 3) + // NUM_ITEM
                        LFill(r->COD_ITEM);                   // COD_ITEM
        // Before layout 014 the line ends at COD_ITEM, and the quantity, unit and four amounts are
        // ignored.
        if (desde014)
            linha += LFill(r->QTDE) +                 // QTDE
                     LFill(r->UNID) +                 // UNID
                     LFill(r->VL_ICMS_OP_APLICADO) +  // VL_ICMS_OP_APLICADO
                     LFill(r->VL_ICMS_ST_APLICADO) +  // VL_ICMS_ST_APLICADO
                     LFill(r->VL_ICMS_FRT_APLICADO) + // VL_ICMS_FRT_APLICADO
                     LFill(r->VL_ICMS_DIF_APLICADO);  // VL_ICMS_DIF_APLICADO
        AddLinha(linha);
    }
    Soma(RegistroG140Count, RegG130->RegistroG140.Count());
}

// Nothing is closed without a G990 register, as that object holds the line total that QtdLinhas()
// exposes.
void TBloco_G::WriteRegistroG990() {
    if (FRegistroG990)
        AddEncerramento("G990");
}

} // namespace efd
