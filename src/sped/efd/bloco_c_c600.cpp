// Writers of the daily consolidation of utility bills: C600 with its
// cancelled numbers C601, items C610 and analytic totals C690.

#include "bloco_c.h"
#include "bloco_c_campos.h"

namespace efd {

using enum TIndPerfil;

// Turns the daily consolidations of utility bills into text lines, parent first and then its
// cancelled numbers, items and analytic totals, so that position alone ties a child to its C600.
// Each writer first checks that its list is empty or the profile is not A, then counts the lines
// AddLinha accepts and hands that count to a block counter through Soma. The C600 writer drives
// the other three once per record and empties the list only after the loop, as they read from its
// records. A second call therefore finds nothing to write.
void TBloco_C::WriteRegistroC600(TRegistroC001* RegC001) {
    auto& lista = RegC001->RegistroC600;
    Check(lista.Count() == 0 || !Perfil(pfPerfilA), MensagemPerfil("C600", "entrada nem saída", "PerfilA", true));
    int n = 0;
    for (auto& r : lista) {
        if (AddLinha(Reg("C600") + LFill(r->COD_MOD, 2) + // COD_MOD
                     LFill(r->COD_MUN, 7) +               // COD_MUN
                     LFill(r->SER, 4) +                   // SER
                     LFill(r->SUB, 3) +                   // SUB
                     LFill(r->COD_CONS, 2) +              // COD_CONS
                     LFill(r->QTD_CONS) +                 // QTD_CONS
                     LFill(r->QTD_CANC) +                 // QTD_CANC
                     LFillDate(r->DT_DOC) +               // DT_DOC
                     LFill(r->VL_DOC) +                   // VL_DOC
                     LFill(r->VL_DESC) +                  // VL_DESC
                     LFill(r->CONS) +                     // CONS
                     LFill(r->VL_FORN) +                  // VL_FORN
                     LFill(r->VL_SERV_NT) +               // VL_SERV_NT
                     LFill(r->VL_TERC) +                  // VL_TERC
                     LFill(r->VL_DA) +                    // VL_DA
                     LFill(r->VL_BC_ICMS) +               // VL_BC_ICMS
                     LFill(r->VL_ICMS) +                  // VL_ICMS
                     LFill(r->VL_BC_ICMS_ST) +            // VL_BC_ICMS_ST
                     LFill(r->VL_ICMS_ST) +               // VL_ICMS_ST
                     LFill(r->VL_PIS) +                   // VL_PIS
                     LFill(r->VL_COFINS)))                // VL_COFINS
            ++n;
        WriteRegistroC601(r.get());
        WriteRegistroC610(r.get());
        WriteRegistroC690(r.get());
    }
    Soma(RegistroC600Count, n);
    lista.Clear();
}

// Writes one line per cancelled number, with that number as its single field. The profile check
// runs once per C600, so under profile A it fails again for each parent that has cancelled
// numbers.
void TBloco_C::WriteRegistroC601(TRegistroC600* RegC600) {
    Check(RegC600->RegistroC601.Count() == 0 || !Perfil(pfPerfilA),
          MensagemPerfil("C601", "entrada nem saída", "PerfilA", true));
    int n = 0;
    for (auto& r : RegC600->RegistroC601)
        if (AddLinha(Reg("C601") + LFill(r->NUM_DOC_CANC)))
            ++n;
    Soma(RegistroC601Count, n);
}

// Writes the items of one consolidation. Unlike C510 it offers no events, and its fields differ in
// order too: COD_CLASS comes before COD_ITEM, and ALIQ_ICMS before VL_BC_ICMS, so the two field
// lists cannot be swapped.
void TBloco_C::WriteRegistroC610(TRegistroC600* RegC600) {
    Check(RegC600->RegistroC610.Count() == 0 || !Perfil(pfPerfilA),
          MensagemPerfil("C610", "entrada nem saída", "PerfilA", true));
    int n = 0;
    // ALIQ_ICMS passes 0 as size and 3 as decimals, while the amounts around it keep the defaults.
    for (auto& r : RegC600->RegistroC610)
        if (AddLinha(Reg("C610") + LFill(r->COD_CLASS, 4) + // COD_CLASS
                     LFill(r->COD_ITEM) +                   // COD_ITEM
                     LFill(r->QTD, 3) +                     // QTD
                     LFill(r->UNID) +                       // UNID
                     LFill(r->VL_ITEM) +                    // VL_ITEM
                     LFill(r->VL_DESC) +                    // VL_DESC
                     LFill(r->CST_ICMS, 3) +                // CST_ICMS
                     LFill(r->CFOP, 4) +                    // CFOP
                     LFill(r->ALIQ_ICMS, 0, 3) +            // ALIQ_ICMS
                     LFill(r->VL_BC_ICMS) +                 // VL_BC_ICMS
                     LFill(r->VL_ICMS) +                    // VL_ICMS
                     LFill(r->VL_BC_ICMS_ST) +              // VL_BC_ICMS_ST
                     LFill(r->VL_ICMS_ST) +                 // VL_ICMS_ST
                     LFill(r->VL_PIS) +                     // VL_PIS
                     LFill(r->VL_COFINS) +                  // VL_COFINS
                     LFill(r->COD_CTA)))                    // COD_CTA
            ++n;
    Soma(RegistroC610Count, n);
}

// Writes the analytic totals of one consolidation, the last children of a C600. Nothing hangs
// below a C690, in contrast to C590 with its C591.
void TBloco_C::WriteRegistroC690(TRegistroC600* RegC600) {
    Check(RegC600->RegistroC690.Count() == 0 || !Perfil(pfPerfilA),
          MensagemPerfil("C690", "entrada nem saída", "PerfilA", true));
    int n = 0;
    // Only the first six fields come from the shared helper. CamposAnaliticoST would not fit,
    // because it puts VL_RED_BC after the two tax substitution amounts and C690 needs it before
    // them. Using it would keep ten fields but shift three values into the wrong columns.
    for (auto& r : RegC600->RegistroC690)
        if (AddLinha(Reg("C690") + CamposAnalitico(*this, *r) + // CST_ICMS to VL_ICMS
                     LFill(r->VL_RED_BC) +                      // VL_RED_BC
                     LFill(r->VL_BC_ICMS_ST) +                  // VL_BC_ICMS_ST
                     LFill(r->VL_ICMS_ST) +                     // VL_ICMS_ST
                     LFill(r->COD_OBS)))                        // COD_OBS
            ++n;
    // Called once per C600, with 0 when there are no totals, so the counter grows by the lines of
    // this parent alone.
    Soma(RegistroC690Count, n);
}

} // namespace efd
