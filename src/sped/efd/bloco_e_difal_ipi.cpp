// Writers of block E for the rate difference and poverty fund by state (E300
// to E316) and for the IPI assessment (E500 to E531).

#include "bloco_e.h"

#include "platform/datetime.h"

namespace efd {

using enum TOrigemDocto;

namespace {

// IND_DOC of E530: the four kinds by their ordinal, any other 9.
int IndDoc(TOrigemDocto AValue) {
    // The four listed kinds are written as their enum position, which makes the order of the
    // enumerators part of the file format: moving one changes the digit in E530. A kind not listed
    // in the first group, odOutros included, ends up as 9.
    switch (AValue) {
    case odPorcessoJudicial:
    case odProcessoAdminist:
    case odPerDcomp:
    case odDocumentoFiscal:
        return Ord(AValue);
    case odOutros:
        break;
    }
    return 9;
}

} // namespace

void TBloco_E::WriteRegistroE300(TRegistroE001* RegE001) {
    // Each E300 line is followed by its whole subtree before the next E300 starts, since a child
    // line carries no key of its parent and belongs to it by position alone.
    for (auto& r : RegE001->RegistroE300) {
        AddLinha(Reg("E300") + LFill(r->UF) + // UF
                 LFillDate(r->DT_INI) +       // DT_INI
                 LFillDate(r->DT_FIN));       // DT_FIN
        WriteRegistroE310(r.get());
    }
    // This writer is reached only from layout 010, so under older layouts the counter stays at 0
    // even when the list has items.
    Soma(RegistroE300Count, RegE001->RegistroE300.Count());
}

void TBloco_E::WriteRegistroE310(TRegistroE300* RegE300) {
    // The poverty fund has its own fields for periods ending after 2016.
    const bool fcpSeparado = DT_FIN() > platform::EncodeDate(2016, 12, 31);
    // The cut-off uses the block's own DT_FIN(), not the DT_FIN of the E300, so all E310 lines of
    // one file have the same shape. A period ending 31/12/2016 takes the short form, one ending
    // 01/01/2017 the long form.
    for (auto& r : RegE300->RegistroE310) {
        QString linha = Reg("E310") + LFill(Ord(r->IND_MOV_DIFAL)) + // IND_MOV_DIFAL
                        LFill(r->VL_SLD_CRED_ANT_DIF) +              // VL_SLD_CRED_ANT_DIF
                        LFill(r->VL_TOT_DEBITOS_DIFAL) +             // VL_TOT_DEBITOS_DIFAL
                        LFill(r->VL_OUT_DEB_DIFAL);                  // VL_OUT_DEB_DIFAL
        // Fields are read by position, so the two forms must not be mixed. The long form adds 17
        // fields to the 4 above, 21 in all; the short form adds 9, 13 in all. VL_TOT_DEB_FCP, for
        // instance, is the 13th field in the long form and the 5th in the short one. The short
        // form also takes VL_RECOL and VL_SLD_CRED_TRANSPORTAR, members apart from the _DIFAL
        // ones, so the caller must fill those that fit the period.
        if (fcpSeparado)
            linha += LFill(r->VL_TOT_CREDITOS_DIFAL) +         // VL_TOT_CREDITOS_DIFAL
                     LFill(r->VL_OUT_CRED_DIFAL) +             // VL_OUT_CRED_DIFAL
                     LFill(r->VL_SLD_DEV_ANT_DIFAL) +          // VL_SLD_DEV_ANT_DIFAL
                     LFill(r->VL_DEDUCOES_DIFAL) +             // VL_DEDUCOES_DIFAL
                     LFill(r->VL_RECOL_DIFAL) +                // VL_RECOL_DIFAL
                     LFill(r->VL_SLD_CRED_TRANSPORTAR_DIFAL) + // VL_SLD_CRED_TRANSPORTAR_DIFAL
                     LFill(r->DEB_ESP_DIFAL) +                 // DEB_ESP_DIFAL
                     LFill(r->VL_SLD_CRED_ANT_FCP) +           // VL_SLD_CRED_ANT_FCP
                     LFill(r->VL_TOT_DEB_FCP) +                // VL_TOT_DEB_FCP
                     LFill(r->VL_OUT_DEB_FCP) +                // VL_OUT_DEB_FCP
                     LFill(r->VL_TOT_CRED_FCP) +               // VL_TOT_CRED_FCP
                     LFill(r->VL_OUT_CRED_FCP) +               // VL_OUT_CRED_FCP
                     LFill(r->VL_SLD_DEV_ANT_FCP) +            // VL_SLD_DEV_ANT_FCP
                     LFill(r->VL_DEDUCOES_FCP) +               // VL_DEDUCOES_FCP
                     LFill(r->VL_RECOL_FCP) +                  // VL_RECOL_FCP
                     LFill(r->VL_SLD_CRED_TRANSPORTAR_FCP) +   // VL_SLD_CRED_TRANSPORTAR_FCP
                     LFill(r->DEB_ESP_FCP);                    // DEB_ESP_FCP
        else
            linha += LFill(r->VL_TOT_DEB_FCP) +          // VL_TOT_DEB_FCP
                     LFill(r->VL_TOT_CREDITOS_DIFAL) +   // VL_TOT_CREDITOS_DIFAL
                     LFill(r->VL_TOT_CRED_FCP) +         // VL_TOT_CRED_FCP
                     LFill(r->VL_OUT_CRED_DIFAL) +       // VL_OUT_CRED_DIFAL
                     LFill(r->VL_SLD_DEV_ANT_DIFAL) +    // VL_SLD_DEV_ANT_DIFAL
                     LFill(r->VL_DEDUCOES_DIFAL) +       // VL_DEDUCOES_DIFAL
                     LFill(r->VL_RECOL) +                // VL_RECOL
                     LFill(r->VL_SLD_CRED_TRANSPORTAR) + // VL_SLD_CRED_TRANSPORTAR
                     LFill(r->DEB_ESP_DIFAL);            // DEB_ESP_DIFAL
        AddLinha(linha);
        // The adjustments go out before the obligations, whatever order the builders were called
        // in.
        WriteRegistroE311(r.get());
        WriteRegistroE316(r.get());
    }
    // Runs once per E300 with that parent's count only: two E300 holding 3 and 1 items pass 3 and
    // then 1 to Soma.
    Soma(RegistroE310Count, RegE300->RegistroE310.Count());
}

void TBloco_E::WriteRegistroE311(TRegistroE310* RegE310) {
    for (auto& r : RegE310->RegistroE311) {
        AddLinha(Reg("E311") + LFill(r->COD_AJ_APUR) + // COD_AJ_APUR
                 LFill(r->DESCR_COMPL_AJ) +            // DESCR_COMPL_AJ
                 LFill(r->VL_AJ_APUR));                // VL_AJ_APUR
        // Both children stay directly below their own E311: first its processes, then its
        // documents.
        WriteRegistroE312(r.get());
        WriteRegistroE313(r.get());
    }
    Soma(RegistroE311Count, RegE310->RegistroE311.Count());
}

void TBloco_E::WriteRegistroE312(TRegistroE311* RegE311) {
    // The line comes from the helper for registers that share the process fields, so a change to
    // that helper also reaches the other registers using it. IND_PROC is a number there, and
    // opNenhum gives 9 like opOutros.
    for (auto& r : RegE311->RegistroE312)
        AddLinha(LinhaProcesso("E312", *r));
    Soma(RegistroE312Count, RegE311->RegistroE312.Count());
}

void TBloco_E::WriteRegistroE313(TRegistroE311* RegE311) {
    for (auto& r : RegE311->RegistroE313)
        AddLinha(Reg("E313") + LFill(r->COD_PART) + // COD_PART
                 LFill(r->COD_MOD) +                // COD_MOD
                 LFill(r->SER) +                    // SER
                 LFill(r->SUB) +                    // SUB
                 LFill(r->NUM_DOC) +                // NUM_DOC
                 LFill(r->CHV_DOCe) +               // CHV_DOCe, before the date
                 LFillDate(r->DT_DOC) +             // DT_DOC
                 LFill(r->COD_ITEM) +               // COD_ITEM
                 LFill(r->VL_AJ_ITEM));             // VL_AJ_ITEM
    Soma(RegistroE313Count, RegE311->RegistroE313.Count());
}

void TBloco_E::WriteRegistroE316(TRegistroE310* RegE310) {
    // Here IND_PROC is written as text, so opNenhum leaves the field empty, unlike the 9 it gives
    // in E312.
    for (auto& r : RegE310->RegistroE316)
        AddLinha(LinhaObrigacao("E316", *r, true)); // MES_REF under every layout
    Soma(RegistroE316Count, RegE310->RegistroE316.Count());
}

void TBloco_E::WriteRegistroE500(TRegistroE001* RegE001) {
    // No layout condition applies to the IPI part; an empty list writes nothing and passes 0 to
    // the counter.
    for (auto& r : RegE001->RegistroE500) {
        AddLinha(Reg("E500") + LFill(Ord(r->IND_APUR)) + // IND_APUR
                 LFillDate(r->DT_INI) +                  // DT_INI
                 LFillDate(r->DT_FIN));                  // DT_FIN
        // The E510 totals come before the E520 assessment, and E530 and E531 follow below E520.
        WriteRegistroE510(r.get());
        WriteRegistroE520(r.get());
    }
    Soma(RegistroE500Count, RegE001->RegistroE500.Count());
}

void TBloco_E::WriteRegistroE510(TRegistroE500* RegE500) {
    for (auto& r : RegE500->RegistroE510)
        AddLinha(Reg("E510") + LFill(r->CFOP, 4) + // CFOP
                 LFill(r->CST_IPI) +               // CST_IPI
                 LFill(r->VL_CONT_IPI) +           // VL_CONT_IPI
                 LFill(r->VL_BC_IPI) +             // VL_BC_IPI
                 LFill(r->VL_IPI));                // VL_IPI
    Soma(RegistroE510Count, RegE500->RegistroE510.Count());
}

void TBloco_E::WriteRegistroE520(TRegistroE500* RegE500) {
    for (auto& r : RegE500->RegistroE520) {
        // The seven values are written as the caller filled them; no balance is computed or
        // checked against the E510 lines or the E530 adjustments.
        AddLinha(Reg("E520") + LFill(r->VL_SD_ANT_IPI) + // VL_SD_ANT_IPI
                 LFill(r->VL_DEB_IPI) +                  // VL_DEB_IPI
                 LFill(r->VL_CRED_IPI) +                 // VL_CRED_IPI
                 LFill(r->VL_OD_IPI) +                   // VL_OD_IPI
                 LFill(r->VL_OC_IPI) +                   // VL_OC_IPI
                 LFill(r->VL_SC_IPI) +                   // VL_SC_IPI
                 LFill(r->VL_SD_IPI));                   // VL_SD_IPI
        WriteRegistroE530(r.get());
    }
    Soma(RegistroE520Count, RegE500->RegistroE520.Count());
}

void TBloco_E::WriteRegistroE530(TRegistroE520* RegE520) {
    for (auto& r : RegE520->RegistroE530) {
        // IND_AJ is written as its plain ordinal, while IND_DOC passes through IndDoc so that
        // other kinds become 9.
        AddLinha(Reg("E530") + LFill(Ord(r->IND_AJ)) + // IND_AJ
                 LFill(r->VL_AJ) +                     // VL_AJ
                 LFill(r->COD_AJ) +                    // COD_AJ
                 LFill(IndDoc(r->IND_DOC)) +           // IND_DOC
                 LFill(r->NUM_DOC) +                   // NUM_DOC
                 LFill(r->DESCR_AJ));                  // DESCR_AJ
        WriteRegistroE531(r.get());
    }
    Soma(RegistroE530Count, RegE520->RegistroE530.Count());
}

void TBloco_E::WriteRegistroE531(TRegistroE530* RegE530) {
    // The last argument asks the shared helper for CHV_NFE as well; with false the line would lack
    // that field.
    for (auto& r : RegE530->RegistroE531)
        AddLinha(LinhaDocumentoAjuste("E531", *r, true));
    Soma(RegistroE531Count, RegE530->RegistroE531.Count());
}

} // namespace efd
