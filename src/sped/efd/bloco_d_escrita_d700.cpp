// Writers of block D for the electronic communication invoices: D700 to D737
// and their consolidation D750 to D761. Layout 017 brought them: under an
// earlier layout the two lists are neither written nor counted, and keep
// their registers; from 017 each list is written, counted and then emptied.
// Layout 019 ends D700 and D750 with the deductions (DED).

#include "bloco_d.h"

namespace efd {

using enum TCodSit;

void TBloco_D::WriteRegistroD700(TRegistroD001* RegD001) {
    // vlVersao116 is the enumerator for layout 017, and vlVersao118 below is the one for 019: the
    // names do not carry the layout number. Returning here also skips the Clear at the end, which
    // is why the registers stay.
    if (!DesdeLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao116))
        return;
    const bool comDeducoes = DesdeLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao118);
    for (auto& r : RegD001->RegistroD700) {
        // Runs before the line of this invoice is built, but the lines of earlier invoices in the
        // list have been added by then. The text must be exactly "62": "062" or " 62" does not
        // meet it, and ignoring case changes nothing for digits.
        Check(r->COD_MOD.compare(QLatin1String("62"), Qt::CaseInsensitive) == 0,
              QStringLiteral("Registro D700: O código do modelo \"%1\" não está na lista de valores válidos \"%2\"!"),
              r->COD_MOD, QStringLiteral("[62]"));
        // Accepts two situations, shown as 00 and 08. The message is given the text from
        // CodSitToStr and not the ordinal, so that it names the value in the same form as the
        // accepted codes.
        Check(r->COD_SIT == sdRegular || r->COD_SIT == sdRegimeEspecNEsp,
              QStringLiteral("Registro D700: O código da situação do documento fiscal \"%1\" não está na lista de "
                             "valores válidos \"%2\"!"),
              CodSitToStr(r->COD_SIT), QStringLiteral("[00, 08]"));
        // Built in a variable because the last field depends on the layout. IND_OPER and IND_EMIT
        // go through their ToStr functions, not through Ord as in D500. VL_PIS and VL_COFINS pass
        // true as fourth argument, while the other amounts leave its default.
        QString linha = Reg("D700") + LFill(IndOperToStr(r->IND_OPER)) + // IND_OPER
                        LFill(IndEmitToStr(r->IND_EMIT)) +               // IND_EMIT
                        LFill(r->COD_PART) +                             // COD_PART
                        LFill(r->COD_MOD, 2) +                           // COD_MOD
                        LFill(CodSitToStr(r->COD_SIT)) +                 // COD_SIT
                        LFill(r->SER) +                                  // SER
                        LFill(r->NUM_DOC, 9) +                           // NUM_DOC
                        LFillDate(r->DT_DOC) +                           // DT_DOC
                        LFillDate(r->DT_E_S) +                           // DT_E_S
                        LFill(r->VL_DOC) +                               // VL_DOC
                        LFill(r->VL_DESC) +                              // VL_DESC
                        LFill(r->VL_SERV) +                              // VL_SERV
                        LFill(r->VL_SERV_NT) +                           // VL_SERV_NT
                        LFill(r->VL_TERC) +                              // VL_TERC
                        LFill(r->VL_DA) +                                // VL_DA
                        LFill(r->VL_BC_ICMS) +                           // VL_BC_ICMS
                        LFill(r->VL_ICMS) +                              // VL_ICMS
                        LFill(r->COD_INF) +                              // COD_INF
                        LFill(r->VL_PIS, 0, 2, true) +                   // VL_PIS
                        LFill(r->VL_COFINS, 0, 2, true) +                // VL_COFINS
                        LFill(r->CHV_DOCe) +                             // CHV_DOCe
                        LFill(FinEmissaoFatEletToStr(r->FIN_DOCe)) +     // FIN_DOCe
                        LFill(TipoFaturamentoDOCeToStr(r->TIP_FAT)) +    // TIP_FAT
                        LFill(r->COD_MOD_DOC_REF) +                      // COD_MOD_DOC_REF
                        LFill(r->CHV_DOCe_REF) +                         // CHV_DOCe_REF
                        LFill(r->HASH_DOC_REF) +                         // HASH_DOC_REF
                        LFill(r->SER_DOC_REF) +                          // SER_DOC_REF
                        LFill(r->NUM_DOC_REF) +                          // NUM_DOC_REF
                        LFill(r->MES_DOC_REF) +                          // MES_DOC_REF
                        LFill(r->COD_MUN_DEST);                          // COD_MUN_DEST
        // DED is the last field, so appending is enough. Below layout 019 the line ends with
        // COD_MUN_DEST, and a value held in DED is not written.
        if (comDeducoes)
            linha += LFill(r->DED); // DED
        AddRegistro(RegistroD700Count, linha);
        // An invoice with a D730 holding one D731 and a D735 holding two D737 gives D700, D730,
        // D731, D735, D737, D737.
        WriteRegistroD730(r.get());
        WriteRegistroD735(r.get());
    }
    // Stands after the loop, since clearing inside it would pull the list from under the
    // iteration. A second call then finds nothing to write. If an exception leaves the loop, this
    // line is not reached and the list stays filled.
    RegD001->RegistroD700.Clear();
}

void TBloco_D::WriteRegistroD730(TRegistroD700* RegD700) {
    // Campos sees the fields of TCamposAnalitico, shared with D760; the D731 list belongs to
    // TRegistroD730 itself and is walked by the call that follows the line.
    for (auto& r : RegD700->RegistroD730) {
        AddRegistro(RegistroD730Count, Reg("D730") + Campos(*r));
        WriteRegistroD731(r.get());
    }
}

void TBloco_D::WriteRegistroD731(TRegistroD730* RegD730) {
    for (auto& r : RegD730->RegistroD731)
        AddRegistro(RegistroD731Count, Reg("D731") + Campos(*r));
}

// D735 shares its fields with D195, and D737 with D197, so a change to the fields of either base
// reaches the freight documents as well.
void TBloco_D::WriteRegistroD735(TRegistroD700* RegD700) {
    for (auto& r : RegD700->RegistroD735) {
        AddRegistro(RegistroD735Count, Reg("D735") + Campos(*r));
        WriteRegistroD737(r.get());
    }
}

void TBloco_D::WriteRegistroD737(TRegistroD735* RegD735) {
    for (auto& r : RegD735->RegistroD737)
        AddRegistro(RegistroD737Count, Reg("D737") + Campos(*r));
}

void TBloco_D::WriteRegistroD750(TRegistroD001* RegD001) {
    // Same gate as in WriteRegistroD700; the two methods test it separately, so a change of the
    // starting layout has to be made in both.
    if (!DesdeLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao116))
        return;
    const bool comDeducoes = DesdeLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao118);
    for (auto& r : RegD001->RegistroD750) {
        // VL_DESC stands after VL_TERC here and right after VL_DOC in D700, so the amounts cannot
        // be copied from one chain to the other.
        QString linha = Reg("D750") + LFill(r->COD_MOD, 2) +        // COD_MOD
                        LFill(r->SER) +                             // SER
                        LFillDate(r->DT_DOC) +                      // DT_DOC
                        LFill(r->QTD_CONS) +                        // QTD_CONS
                        LFill(IndFormaPagtoToStr(r->IND_PREPAGO)) + // IND_PREPAGO
                        LFill(r->VL_DOC) +                          // VL_DOC
                        LFill(r->VL_SERV) +                         // VL_SERV
                        LFill(r->VL_SERV_NT) +                      // VL_SERV_NT
                        LFill(r->VL_TERC) +                         // VL_TERC
                        LFill(r->VL_DESC) +                         // VL_DESC
                        LFill(r->VL_DA) +                           // VL_DA
                        LFill(r->VL_BC_ICMS) +                      // VL_BC_ICMS
                        LFill(r->VL_ICMS) +                         // VL_ICMS
                        LFill(r->VL_PIS, 0, 2, true) +              // VL_PIS
                        LFill(r->VL_COFINS, 0, 2, true);            // VL_COFINS
        if (comDeducoes)
            linha += LFill(r->DED); // DED
        AddRegistro(RegistroD750Count, linha);
        WriteRegistroD760(r.get());
    }
    // The D760 and D761 lines have been written by now, so the nested registers may go with their
    // D750.
    RegD001->RegistroD750.Clear();
}

void TBloco_D::WriteRegistroD760(TRegistroD750* RegD750) {
    for (auto& r : RegD750->RegistroD760) {
        AddRegistro(RegistroD760Count, Reg("D760") + Campos(*r));
        WriteRegistroD761(r.get());
    }
}

// Shares its single field, VL_FCP_OP, and the Campos for it with D731.
void TBloco_D::WriteRegistroD761(TRegistroD760* RegD760) {
    for (auto& r : RegD760->RegistroD761)
        AddRegistro(RegistroD761Count, Reg("D761") + Campos(*r));
}

} // namespace efd
