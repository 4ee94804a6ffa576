// Writers of block D for passenger transport: the ticket summaries D300 to
// D310, the ticket printers D350 to D390 and the movement summaries D400 to
// D420. Every count is of the lines written.

#include "bloco_d.h"

namespace efd {

// Goes depth first: a D300 line is followed at once by its own D301 and D310 lines, and then comes
// the next D300. With two registers, the first holding two D301 and one D310 and the second none,
// the order is D300, D301, D301, D310, D300, and the counts grow by 2, 2 and 1.
void TBloco_D::WriteRegistroD300(TRegistroD001* RegD001) {
    for (auto& r : RegD001->RegistroD300) {
        // The order of the terms is the order of the fields in the line, so a term moved or left
        // out shifts whatever follows it.
        AddRegistro(RegistroD300Count, Reg("D300") + LFill(r->COD_MOD) + // COD_MOD
                                           LFill(r->SER) +               // SER
                                           LFill(r->SUB) +               // SUB
                                           LFill(r->NUM_DOC_INI) +       // NUM_DOC_INI
                                           LFill(r->NUM_DOC_FIN) +       // NUM_DOC_FIN
                                           LFill(r->CST_ICMS) +          // CST_ICMS
                                           LFill(r->CFOP) +              // CFOP
                                           LFill(r->ALIQ_ICMS) +         // ALIQ_ICMS
                                           LFillDate(r->DT_DOC) +        // DT_DOC
                                           LFill(r->VL_OPR) +            // VL_OPR
                                           LFill(r->VL_DESC) +           // VL_DESC
                                           LFill(r->VL_SERV) +           // VL_SERV
                                           LFill(r->VL_SEG) +            // VL_SEG
                                           LFill(r->VL_OUT_DESP) +       // VL_OUT_DESP
                                           LFill(r->VL_BC_ICMS) +        // VL_BC_ICMS
                                           LFill(r->VL_ICMS) +           // VL_ICMS
                                           LFill(r->VL_RED_BC) +         // VL_RED_BC
                                           LFill(r->COD_OBS) +           // COD_OBS
                                           LFill(r->COD_CTA));           // COD_CTA
        // The raw pointer is lent for reading the nested lists; the list in RegD001 goes on
        // holding the register. These calls have to come after AddRegistro, or the D301 and D310
        // lines would stand under the preceding D300.
        WriteRegistroD301(r.get());
        WriteRegistroD310(r.get());
    }
}

// Campos takes the fields that TRegistroD301 inherits from TCamposDocCancelado, the base it shares
// with D411, so a change to that writer shows in both records. An empty list writes nothing and
// leaves the count as it was.
void TBloco_D::WriteRegistroD301(TRegistroD300* RegD300) {
    for (auto& r : RegD300->RegistroD301)
        AddRegistro(RegistroD301Count, Reg("D301") + Campos(*r));
}

// D310 and D420 share TCamposMunicipioOrigem, so their two writers differ just in the parent list,
// the record code and the counter.
void TBloco_D::WriteRegistroD310(TRegistroD300* RegD300) {
    for (auto& r : RegD300->RegistroD310)
        AddRegistro(RegistroD310Count, Reg("D310") + Campos(*r));
}

// Top of a tree four levels deep. A D350 with one D355 that holds one of each child, and one D370
// in the D365, writes D350, D355, D360, D365, D370, D390.
void TBloco_D::WriteRegistroD350(TRegistroD001* RegD001) {
    for (auto& r : RegD001->RegistroD350) {
        AddRegistro(RegistroD350Count, Reg("D350") + LFill(r->COD_MOD) + // COD_MOD
                                           LFill(r->ECF_MOD) +           // ECF_MOD
                                           LFill(r->ECF_FAB) +           // ECF_FAB
                                           LFill(r->ECF_CX));            // ECF_CX
        WriteRegistroD355(r.get());
    }
}

void TBloco_D::WriteRegistroD355(TRegistroD350* RegD350) {
    for (auto& r : RegD350->RegistroD355) {
        // CRO is passed with size 3, CRZ and NUM_COO_FIN with size 6. They are held as int, so the
        // register keeps no leading zeros and any that the line needs must come from LFill.
        AddRegistro(RegistroD355Count, Reg("D355") + LFillDate(r->DT_DOC) + // DT_DOC
                                           LFill(r->CRO, 3) +               // CRO
                                           LFill(r->CRZ, 6) +               // CRZ
                                           LFill(r->NUM_COO_FIN, 6) +       // NUM_COO_FIN
                                           LFill(r->GT_FIN) +               // GT_FIN
                                           LFill(r->VL_BRT));               // VL_BRT
        // D360, D365 and D390 are siblings under the same D355, and these three calls alone fix
        // their order. D370 is not called here since it belongs to a D365 and is written by
        // WriteRegistroD365 after its parent line.
        WriteRegistroD360(r.get());
        WriteRegistroD365(r.get());
        WriteRegistroD390(r.get());
    }
}

void TBloco_D::WriteRegistroD360(TRegistroD355* RegD355) {
    for (auto& r : RegD355->RegistroD360)
        AddRegistro(RegistroD360Count, Reg("D360") + LFill(r->VL_PIS) + // VL_PIS
                                           LFill(r->VL_COFINS));        // VL_COFINS
}

void TBloco_D::WriteRegistroD365(TRegistroD355* RegD355) {
    for (auto& r : RegD355->RegistroD365) {
        AddRegistro(RegistroD365Count, Reg("D365") + LFill(r->COD_TOT_PAR) + // COD_TOT_PAR
                                           LFill(r->VLR_ACUM_TOT) +          // VLR_ACUM_TOT
                                           LFill(r->NR_TOT) +                // NR_TOT
                                           LFill(r->DESCR_NR_TOT));          // DESCR_NR_TOT
        WriteRegistroD370(r.get());
    }
}

// Written field by field and not through the Campos of D310 and D420: QTD_BILH stands between
// VL_SERV and VL_BC_ICMS, and the shared base has no such field.
void TBloco_D::WriteRegistroD370(TRegistroD365* RegD365) {
    for (auto& r : RegD365->RegistroD370)
        AddRegistro(RegistroD370Count, Reg("D370") + LFill(r->COD_MUN_ORIG) + // COD_MUN_ORIG
                                           LFill(r->VL_SERV) +                // VL_SERV
                                           LFill(r->QTD_BILH) +               // QTD_BILH
                                           LFill(r->VL_BC_ICMS) +             // VL_BC_ICMS
                                           LFill(r->VL_ICMS));                // VL_ICMS
}

// The ISSQN fields stand between VL_OPR and the ICMS base, so the ICMS base and value do not
// follow the ICMS rate directly. D390 hangs from the D355, beside D365 and not below it.
void TBloco_D::WriteRegistroD390(TRegistroD355* RegD355) {
    for (auto& r : RegD355->RegistroD390)
        AddRegistro(RegistroD390Count, Reg("D390") + LFill(r->CST_ICMS) + // CST_ICMS
                                           LFill(r->CFOP) +               // CFOP
                                           LFill(r->ALIQ_ICMS) +          // ALIQ_ICMS
                                           LFill(r->VL_OPR) +             // VL_OPR
                                           LFill(r->VL_BC_ISSQN) +        // VL_BC_ISSQN
                                           LFill(r->ALIQ_ISSQN) +         // ALIQ_ISSQN
                                           LFill(r->VL_ISSQN) +           // VL_ISSQN
                                           LFill(r->VL_BC_ICMS) +         // VL_BC_ICMS
                                           LFill(r->VL_ICMS) +            // VL_ICMS
                                           LFill(r->COD_OBS));            // COD_OBS
}

// Same walk as D300, with one level more on the D410 side. The list is left filled, unlike those
// of D700 and D750, which are cleared after writing, so a second call would write and count the
// same lines again.
void TBloco_D::WriteRegistroD400(TRegistroD001* RegD001) {
    for (auto& r : RegD001->RegistroD400) {
        // COD_SIT is an enum in the register; CodSitToStr turns it into its code, and LFill then
        // gets text as it does for the string fields.
        AddRegistro(RegistroD400Count, Reg("D400") + LFill(r->COD_PART) +   // COD_PART
                                           LFill(r->COD_MOD) +              // COD_MOD
                                           LFill(CodSitToStr(r->COD_SIT)) + // COD_SIT
                                           LFill(r->SER) +                  // SER
                                           LFill(r->SUB) +                  // SUB
                                           LFill(r->NUM_DOC) +              // NUM_DOC
                                           LFillDate(r->DT_DOC) +           // DT_DOC
                                           LFill(r->VL_DOC) +               // VL_DOC
                                           LFill(r->VL_DESC) +              // VL_DESC
                                           LFill(r->VL_SERV) +              // VL_SERV
                                           LFill(r->VL_BC_ICMS) +           // VL_BC_ICMS
                                           LFill(r->VL_ICMS) +              // VL_ICMS
                                           LFill(r->VL_PIS) +               // VL_PIS
                                           LFill(r->VL_COFINS) +            // VL_COFINS
                                           LFill(r->COD_CTA));              // COD_CTA
        // The D410 and their D411 all go out before the first D420. Two D410 with one D411 each
        // and one D420 give D400, D410, D411, D410, D411, D420.
        WriteRegistroD410(r.get());
        WriteRegistroD420(r.get());
    }
}

void TBloco_D::WriteRegistroD410(TRegistroD400* RegD400) {
    for (auto& r : RegD400->RegistroD410) {
        // Close to the fields of D300, but DT_DOC comes before CST_ICMS here and after ALIQ_ICMS
        // there, and D410 has no VL_SEG, VL_OUT_DESP, VL_RED_BC, COD_OBS or COD_CTA. The two
        // chains look alike but cannot be exchanged.
        AddRegistro(RegistroD410Count, Reg("D410") + LFill(r->COD_MOD) + // COD_MOD
                                           LFill(r->SER) +               // SER
                                           LFill(r->SUB) +               // SUB
                                           LFill(r->NUM_DOC_INI) +       // NUM_DOC_INI
                                           LFill(r->NUM_DOC_FIN) +       // NUM_DOC_FIN
                                           LFillDate(r->DT_DOC) +        // DT_DOC
                                           LFill(r->CST_ICMS) +          // CST_ICMS
                                           LFill(r->CFOP) +              // CFOP
                                           LFill(r->ALIQ_ICMS) +         // ALIQ_ICMS
                                           LFill(r->VL_OPR) +            // VL_OPR
                                           LFill(r->VL_DESC) +           // VL_DESC
                                           LFill(r->VL_SERV) +           // VL_SERV
                                           LFill(r->VL_BC_ICMS) +        // VL_BC_ICMS
                                           LFill(r->VL_ICMS));           // VL_ICMS
        WriteRegistroD411(r.get());
    }
}

void TBloco_D::WriteRegistroD411(TRegistroD410* RegD410) {
    for (auto& r : RegD410->RegistroD411)
        AddRegistro(RegistroD411Count, Reg("D411") + Campos(*r));
}

void TBloco_D::WriteRegistroD420(TRegistroD400* RegD400) {
    for (auto& r : RegD400->RegistroD420)
        AddRegistro(RegistroD420Count, Reg("D420") + Campos(*r));
}

} // namespace efd
