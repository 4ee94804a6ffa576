// Writers of block D for the communication services (D500 to D590) and the
// consolidations (D600 to D697). Every count is of the lines written: a line
// that its on-write hook empties is not written and counts nowhere.

#include "bloco_d.h"

#include "bloco_0.h"

namespace efd {

namespace {

// TP_ASSINANTE of D500: the ordinal, empty for assNenhum.
QString TpAssinante(TTpAssinante AValue) {
    // The function returns text and not a number because an ordinal of 0 gives "0", which is not
    // the same as an empty field. An enumerator with ordinal 1 gives "1", without padding.
    if (AValue == TTpAssinante::assNenhum)
        return QString();
    return QString::number(Ord(AValue));
}

} // namespace

void TBloco_D::WriteRegistroD500(TRegistroD001* RegD001) {
    for (auto& r : RegD001->RegistroD500) {
        // Decided once per document from COD_SIT and handed to the eight amounts from VL_DOC to
        // VL_ICMS, so that they are treated alike. VL_PIS and VL_COFINS pass true whatever the
        // situation is and do not depend on this flag.
        const bool semValores = SituacaoSemValores(r->COD_SIT);
        // IND_OPER and IND_EMIT go out as enum ordinals, while D700 converts the same types with
        // IndOperToStr and IndEmitToStr. The order of their enumerators is thus part of the D500
        // line.
        AddRegistro(RegistroD500Count, Reg("D500") + LFill(Ord(r->IND_OPER)) +      // IND_OPER
                                           LFill(Ord(r->IND_EMIT)) +                // IND_EMIT
                                           LFill(r->COD_PART) +                     // COD_PART
                                           LFill(r->COD_MOD) +                      // COD_MOD
                                           LFill(CodSitToStr(r->COD_SIT)) +         // COD_SIT
                                           LFill(r->SER) +                          // SER
                                           LFill(r->SUB) +                          // SUB
                                           LFill(r->NUM_DOC) +                      // NUM_DOC
                                           LFillDate(r->DT_DOC) +                   // DT_DOC
                                           LFillDate(r->DT_A_P) +                   // DT_A_P
                                           LFill(r->VL_DOC, 0, 2, semValores) +     // VL_DOC
                                           LFill(r->VL_DESC, 0, 2, semValores) +    // VL_DESC
                                           LFill(r->VL_SERV, 0, 2, semValores) +    // VL_SERV
                                           LFill(r->VL_SERV_NT, 0, 2, semValores) + // VL_SERV_NT
                                           LFill(r->VL_TERC, 0, 2, semValores) +    // VL_TERC
                                           LFill(r->VL_DA, 0, 2, semValores) +      // VL_DA
                                           LFill(r->VL_BC_ICMS, 0, 2, semValores) + // VL_BC_ICMS
                                           LFill(r->VL_ICMS, 0, 2, semValores) +    // VL_ICMS
                                           LFill(r->COD_INF) +                      // COD_INF
                                           LFill(r->VL_PIS, 0, 2, true) +           // VL_PIS
                                           LFill(r->VL_COFINS, 0, 2, true) +        // VL_COFINS
                                           LFill(r->COD_CTA) +                      // COD_CTA
                                           LFill(TpAssinante(r->TP_ASSINANTE)));    // TP_ASSINANTE
        // The children follow under their own D500. The D510 hooks are handed over within this
        // first call, so they come between the D500 line and its D530 lines.
        WriteRegistroD510(r.get());
        WriteRegistroD530(r.get());
        WriteRegistroD590(r.get());
    }
}

void TBloco_D::WriteRegistroD510(TRegistroD500* RegD500) {
    // Stands outside the loop: the hook is handed over once per D500, even when its RegistroD510
    // list is empty, and its place is after the D500 line and before the first D510.
    // OnAfterWriteRegistroD510 closes the group in the same way.
    AddGancho(OnBeforeWriteRegistroD510);
    for (auto& r : RegD500->RegistroD510) {
        // IND_REC is not written with a plain Ord: OrdinalOuNove is given recTerceiroOutras as the
        // enumerator to treat apart. WriteRegistroD530 does the same for IND_SERV with spOutros.
        const int receita = OrdinalOuNove(r->IND_REC, TIndReceita::recTerceiroOutras);
        // D510 is the one record of these writers that passes an on-write hook, so its count may
        // end below the number of registers: three D510 of which the hook empties one count 2. QTD
        // passes 3 as third argument where the amounts of D500 pass 2.
        AddRegistro(RegistroD510Count,
                    Reg("D510") + LFill(r->NUM_ITEM) + // NUM_ITEM
                        LFill(r->COD_ITEM) +           // COD_ITEM
                        LFill(r->COD_CLASS) +          // COD_CLASS
                        LFill(r->QTD, 0, 3) +          // QTD
                        LFill(r->UNID) +               // UNID
                        LFill(r->VL_ITEM) +            // VL_ITEM
                        LFill(r->VL_DESC) +            // VL_DESC
                        LFill(r->CST_ICMS, 3) +        // CST_ICMS
                        LFill(r->CFOP, 4) +            // CFOP
                        LFill(r->VL_BC_ICMS) +         // VL_BC_ICMS
                        LFill(r->ALIQ_ICMS) +          // ALIQ_ICMS
                        LFill(r->VL_ICMS) +            // VL_ICMS
                        LFill(r->VL_BC_ICMS_UF) +      // VL_BC_ICMS_UF
                        LFill(r->VL_ICMS_UF) +         // VL_ICMS_UF
                        LFill(receita) +               // IND_REC
                        LFill(r->COD_PART) +           // COD_PART
                        LFill(r->VL_PIS) +             // VL_PIS
                        LFill(r->VL_COFINS) +          // VL_COFINS
                        LFill(r->COD_CTA),             // COD_CTA
                    OnWriteRegistroD510);
    }
    AddGancho(OnAfterWriteRegistroD510);
}

void TBloco_D::WriteRegistroD530(TRegistroD500* RegD500) {
    for (auto& r : RegD500->RegistroD530) {
        const int servico = OrdinalOuNove(r->IND_SERV, TServicoPrestado::spOutros);
        AddRegistro(RegistroD530Count, Reg("D530") + LFill(servico) +  // IND_SERV
                                           LFillDate(r->DT_INI_SERV) + // DT_INI_SERV
                                           LFillDate(r->DT_FIN_SERV) + // DT_FIN_SERV
                                           LFill(r->PER_FISCAL) +      // PER_FISCAL
                                           LFill(r->COD_AREA) +        // COD_AREA
                                           LFill(r->TERMINAL));        // TERMINAL
    }
}

// The ten inherited fields come from the Campos for TCamposAnaliticoUF, which D696 uses as well.
void TBloco_D::WriteRegistroD590(TRegistroD500* RegD500) {
    for (auto& r : RegD500->RegistroD590)
        AddRegistro(RegistroD590Count, Reg("D590") + Campos(*r));
}

void TBloco_D::WriteRegistroD600(TRegistroD001* RegD001) {
    // A profile A file holds no D600: the whole file is refused before any
    // D600 line.
    const TRegistro0000* r0000 = Bloco_0() ? Bloco_0()->Registro0000() : nullptr;
    // Three things must hold for a refusal: at least one D600, a register 0000 to read, and
    // profile A in it. A profile A file with an empty list passes, and without block 0 or its 0000
    // there is no profile to test and the lines are written. The test stands before the loop
    // because after the first AddRegistro a D600 line would already be out.
    if (!RegD001->RegistroD600.IsEmpty() && r0000 && r0000->IND_PERFIL == TIndPerfil::pfPerfilA)
        throw ESPEDFiscalException(
            QStringLiteral("O RegistroD600, não deve ser gerado em movimentações de entrada nem saída, no PerfilA"));
    for (auto& r : RegD001->RegistroD600) {
        AddRegistro(RegistroD600Count, Reg("D600"));
        WriteRegistroD610(r.get());
        WriteRegistroD690(r.get());
    }
}

void TBloco_D::WriteRegistroD610(TRegistroD600* RegD600) {
    // Goes by index since the element itself is not used: TRegistroD610 has no fields, and the
    // number of entries alone decides how many lines are written.
    for (int i = 0; i < RegD600->RegistroD610.Count(); ++i)
        AddRegistro(RegistroD610Count, Reg("D610"));
}

void TBloco_D::WriteRegistroD690(TRegistroD600* RegD600) {
    for (int i = 0; i < RegD600->RegistroD690.Count(); ++i)
        AddRegistro(RegistroD690Count, Reg("D690"));
}

void TBloco_D::WriteRegistroD695(TRegistroD001* RegD001) {
    for (auto& r : RegD001->RegistroD695) {
        AddRegistro(RegistroD695Count, Reg("D695") + LFill(r->COD_MOD) + // COD_MOD
                                           LFill(r->SER) +               // SER
                                           LFill(r->NRO_ORD_INI, 9) +    // NRO_ORD_INI
                                           LFill(r->NRO_ORD_FIN, 9) +    // NRO_ORD_FIN
                                           LFillDate(r->DT_DOC_INI) +    // DT_DOC_INI
                                           LFillDate(r->DT_DOC_FIN) +    // DT_DOC_FIN
                                           LFill(r->NOM_MEST) +          // NOM_MEST
                                           LFill(r->CHV_COD_DIG));       // CHV_COD_DIG
        WriteRegistroD696(r.get());
    }
}

// Campos covers the fields of the shared base; the nested RegistroD697 list is not part of it and
// needs its own call after the line. One D695 with two D696 of one D697 each gives D695, D696,
// D697, D696, D697.
void TBloco_D::WriteRegistroD696(TRegistroD695* RegD695) {
    for (auto& r : RegD695->RegistroD696) {
        AddRegistro(RegistroD696Count, Reg("D696") + Campos(*r));
        WriteRegistroD697(r.get());
    }
}

void TBloco_D::WriteRegistroD697(TRegistroD696* RegD696) {
    for (auto& r : RegD696->RegistroD697)
        AddRegistro(RegistroD697Count, Reg("D697") + LFill(r->UF, 2) + // UF
                                           LFill(r->VL_BC_ICMS) +      // VL_BC_ICMS
                                           LFill(r->VL_ICMS));         // VL_ICMS
}

} // namespace efd
