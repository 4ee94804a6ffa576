// Writers of the consumer notes of model 02: the daily summary C300 with
// C310, C320, C321 and C330, and the single note C350 with C370, C380 and C390.

#include "bloco_c.h"
#include "bloco_c_campos.h"

namespace efd {

using enum TIndPerfil;

// Writes the whole tree of daily summaries: each C300 is followed by its C310 lines, then by its
// C320 lines with their C321 and C330. The list is cleared at the end, so a second call with the
// same RegC001 finds nothing to write.
void TBloco_C::WriteRegistroC300(TRegistroC001* RegC001) {
    auto& lista = RegC001->RegistroC300;
    // An empty list passes under any profile; a filled one fails under profile A. The writers of
    // C310, C320 and C321 repeat the test for their own lists.
    Check(lista.Count() == 0 || !Perfil(pfPerfilA), MensagemPerfil("C300", "saída", "PerfilA"));
    int n = 0;
    for (auto& r : lista) {
        if (AddLinha(Reg("C300") + LFill(r->COD_MOD, 2) + // COD_MOD
                     LFill(r->SER) +                      // SER
                     LFill(r->SUB) +                      // SUB
                     LFill(r->NUM_DOC_INI) +              // NUM_DOC_INI
                     LFill(r->NUM_DOC_FIN) +              // NUM_DOC_FIN
                     LFillDate(r->DT_DOC) +               // DT_DOC
                     LFill(r->VL_DOC) +                   // VL_DOC
                     LFill(r->VL_PIS) +                   // VL_PIS
                     LFill(r->VL_COFINS) +                // VL_COFINS
                     LFill(r->COD_CTA)))                  // COD_CTA
            ++n;
        // Runs even when AddLinha returned false for the parent, so a line left out of the count
        // does not hold back its children.
        WriteRegistroC310(r.get());
        WriteRegistroC320(r.get());
    }
    Soma(RegistroC300Count, n);
    // Has to stay after the loop, because the child writers work through pointers to the records
    // in this list.
    lista.Clear();
}

// One line per cancelled number, written between the C300 line and its C320 lines.
void TBloco_C::WriteRegistroC310(TRegistroC300* RegC300) {
    Check(RegC300->RegistroC310.Count() == 0 || !Perfil(pfPerfilA), MensagemPerfil("C310", "saída", "PerfilA"));
    int n = 0;
    for (auto& r : RegC300->RegistroC310)
        if (AddLinha(Reg("C310") + LFill(r->NUM_DOC_CANC)))
            ++n;
    Soma(RegistroC310Count, n);
}

// CamposAnalitico gives the shared part from CST_ICMS to VL_ICMS; the two fields added here must
// stay behind it.
void TBloco_C::WriteRegistroC320(TRegistroC300* RegC300) {
    Check(RegC300->RegistroC320.Count() == 0 || !Perfil(pfPerfilA), MensagemPerfil("C320", "saída", "PerfilA"));
    int n = 0;
    for (auto& r : RegC300->RegistroC320) {
        if (AddLinha(Reg("C320") + CamposAnalitico(*this, *r) + // CST_ICMS to VL_ICMS
                     LFill(r->VL_RED_BC) +                      // VL_RED_BC
                     LFill(r->COD_OBS)))                        // COD_OBS
            ++n;
        WriteRegistroC321(r.get());
    }
    Soma(RegistroC320Count, n);
}

// Works on one C320 record, so n and the value passed to Soma cover the items of that summary line
// alone.
void TBloco_C::WriteRegistroC321(TRegistroC320* RegC320) {
    Check(RegC320->RegistroC321.Count() == 0 || !Perfil(pfPerfilA), MensagemPerfil("C321", "saída", "PerfilA"));
    int n = 0;
    for (auto& r : RegC320->RegistroC321) {
        if (AddLinha(Reg("C321") + LFill(r->COD_ITEM) + // COD_ITEM
                     DFill(r->QTD, 3) +                 // QTD
                     LFill(r->UNID) +                   // UNID
                     LFill(r->VL_ITEM) +                // VL_ITEM
                     LFill(r->VL_DESC) +                // VL_DESC
                     LFill(r->VL_BC_ICMS) +             // VL_BC_ICMS
                     LFill(r->VL_ICMS) +                // VL_ICMS
                     LFill(r->VL_PIS) +                 // VL_PIS
                     LFill(r->VL_COFINS)))              // VL_COFINS
            ++n;
        WriteRegistroC330(r.get());
    }
    Soma(RegistroC321Count, n);
}

// Has no profile check of its own. It is reached through C321, whose writer has already tested the
// profile for a filled list.
void TBloco_C::WriteRegistroC330(TRegistroC321* RegC321) {
    int n = 0;
    for (auto& r : RegC321->RegistroC330)
        if (AddLinha(Reg("C330") + CamposUnitariosST(*this, *r)))
            ++n;
    Soma(RegistroC330Count, n);
}

// Mirrors the C300 writer with the opposite profile: a filled list fails under profile B instead
// of A. Each note is followed by its C370 items and then by its C390 summary, and the list is
// cleared once the notes are done.
void TBloco_C::WriteRegistroC350(TRegistroC001* RegC001) {
    auto& lista = RegC001->RegistroC350;
    Check(lista.Count() == 0 || !Perfil(pfPerfilB), MensagemPerfil("C350", "saída", "PerfilB"));
    int n = 0;
    for (auto& r : lista) {
        if (AddLinha(Reg("C350") + LFill(r->SER) + // SER
                     LFill(r->SUB_SER) +           // SUB_SER
                     LFill(r->NUM_DOC) +           // NUM_DOC
                     LFillDate(r->DT_DOC) +        // DT_DOC
                     LFill(r->CNPJ_CPF) +          // CNPJ_CPF
                     LFill(r->VL_MERC) +           // VL_MERC
                     LFill(r->VL_DOC) +            // VL_DOC
                     LFill(r->VL_DESC) +           // VL_DESC
                     LFill(r->VL_PIS) +            // VL_PIS
                     LFill(r->VL_COFINS) +         // VL_COFINS
                     LFill(r->COD_CTA)))           // COD_CTA
            ++n;
        // C370 goes first, so the items and their C380 lines are complete before the C390 lines of
        // the same note begin.
        WriteRegistroC370(r.get());
        WriteRegistroC390(r.get());
    }
    Soma(RegistroC350Count, n);
    lista.Clear();
}

void TBloco_C::WriteRegistroC370(TRegistroC350* RegC350) {
    Check(RegC350->RegistroC370.Count() == 0 || !Perfil(pfPerfilB), MensagemPerfil("C370", "saída", "PerfilB"));
    int n = 0;
    for (auto& r : RegC350->RegistroC370) {
        // VL_ITEM and VL_DESC are passed with 3 decimals here, while the fields of the same names
        // in C321 keep the default format.
        if (AddLinha(Reg("C370") + LFill(r->NUM_ITEM, 3) + // NUM_ITEM
                     LFill(r->COD_ITEM) +                  // COD_ITEM
                     DFill(r->QTD, 3) +                    // QTD
                     LFill(r->UNID) +                      // UNID
                     LFill(r->VL_ITEM, 0, 3) +             // VL_ITEM
                     LFill(r->VL_DESC, 0, 3)))             // VL_DESC
            ++n;
        WriteRegistroC380(r.get());
    }
    Soma(RegistroC370Count, n);
}

// Adds CST_ICMS and CFOP after the shared unit values; C330 ends with the shared part.
void TBloco_C::WriteRegistroC380(TRegistroC370* RegC370) {
    int n = 0;
    for (auto& r : RegC370->RegistroC380)
        if (AddLinha(Reg("C380") + CamposUnitariosST(*this, *r) + // COD_MOT_REST_COMPL to VL_UNIT_FCP_ST_CONV_COMPL
                     LFill(r->CST_ICMS) +                         // CST_ICMS
                     LFill(r->CFOP)))                             // CFOP
            ++n;
    Soma(RegistroC380Count, n);
}

void TBloco_C::WriteRegistroC390(TRegistroC350* RegC350) {
    Check(RegC350->RegistroC390.Count() == 0 || !Perfil(pfPerfilB), MensagemPerfil("C390", "saída", "PerfilB"));
    int n = 0;
    // Passes an explicit 0 as third argument to CamposAnalitico, where C320 and C490 give two
    // arguments. Keep that difference when changing the helper or bringing the calls into line.
    for (auto& r : RegC350->RegistroC390)
        if (AddLinha(Reg("C390") + CamposAnalitico(*this, *r, 0) + // CST_ICMS to VL_ICMS
                     LFill(r->VL_RED_BC) +                         // VL_RED_BC
                     LFill(r->COD_OBS)))                           // COD_OBS
            ++n;
    Soma(RegistroC390Count, n);
}

} // namespace efd
