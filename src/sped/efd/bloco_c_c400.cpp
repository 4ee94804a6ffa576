// Writers of the fiscal printer documents: C400 with its reductions C405 and
// their C410, C420 (C425, C430), C460 (C465, C470, C480) and C490; and the
// period summary C495.

#include "bloco_c.h"
#include "bloco_c_campos.h"

#include "bloco_0.h"

namespace efd {

using enum TIndPerfil;

namespace {

// Counter numbers and document numbers widened from nine digits on
// 2013-10-01; six before.
constexpr int TamanhoNumeroAntes = 6;
// Both sizes are used by C405 for NUM_COO_FIN and by C460 for NUM_DOC, so a change here affects
// the two records together.
constexpr int TamanhoNumero = 9;

} // namespace

// Starts the tree of one fiscal printer at a time: the C400 line, then its reductions with all
// that hangs below them. There is no profile check at this level; C425, C460, C465 and C470 make
// their own.
void TBloco_C::WriteRegistroC400(TRegistroC001* RegC001) {
    auto& lista = RegC001->RegistroC400;
    int n = 0;
    for (auto& r : lista) {
        if (AddLinha(Reg("C400") + LFill(r->COD_MOD) + // COD_MOD
                     LFill(r->ECF_MOD) +               // ECF_MOD
                     LFill(r->ECF_FAB) +               // ECF_FAB
                     LFill(r->ECF_CX)))                // ECF_CX
            ++n;
        WriteRegistroC405(r.get());
    }
    Soma(RegistroC400Count, n);
    // Clears the list after the children are written, since they are reached through its records.
    // A second call on the same RegC001 then writes no C400 line and passes 0 to Soma.
    lista.Clear();
}

void TBloco_C::WriteRegistroC405(TRegistroC400* RegC400) {
    // Chosen once for the whole list: a date of 30 September 2013 gives size 6, and 1 October 2013
    // gives size 9. CRO and CRZ keep sizes 3 and 6 on both sides of that date.
    const int tamCoo = DesdeData(2013, 10, 1) ? TamanhoNumero : TamanhoNumeroAntes;
    int n = 0;
    for (auto& r : RegC400->RegistroC405) {
        if (AddLinha(Reg("C405") + LFillDate(r->DT_DOC) + // DT_DOC
                     LFill(r->CRO, 3) +                   // CRO
                     LFill(r->CRZ, 6) +                   // CRZ
                     LFill(r->NUM_COO_FIN, tamCoo) +      // NUM_COO_FIN
                     LFill(r->GT_FIN) +                   // GT_FIN
                     LFill(r->VL_BRT)))                   // VL_BRT
            ++n;
        // The four groups are written in ascending record order for one reduction before the next
        // C405 line starts, which keeps totals and documents under the day they belong to.
        WriteRegistroC410(r.get());
        WriteRegistroC420(r.get());
        WriteRegistroC460(r.get());
        WriteRegistroC490(r.get());
    }
    Soma(RegistroC405Count, n);
}

// Loops over a list like the other children, so the number of C410 lines for a reduction is
// whatever that list holds; nothing here limits it.
void TBloco_C::WriteRegistroC410(TRegistroC405* RegC405) {
    int n = 0;
    for (auto& r : RegC405->RegistroC410)
        if (AddLinha(Reg("C410") + LFill(r->VL_PIS) + // VL_PIS
                     LFill(r->VL_COFINS)))            // VL_COFINS
            ++n;
    Soma(RegistroC410Count, n);
}

// Writes each partial total of the reduction, followed directly by the C425 items that make up its
// detail.
void TBloco_C::WriteRegistroC420(TRegistroC405* RegC405) {
    int n = 0;
    for (auto& r : RegC405->RegistroC420) {
        if (AddLinha(Reg("C420") + LFill(r->COD_TOT_PAR) + // COD_TOT_PAR
                     LFill(r->VLR_ACUM_TOT) +              // VLR_ACUM_TOT
                     LFill(r->NR_TOT, 2, true) +           // NR_TOT
                     LFill(r->DESCR_NR_TOT)))              // DESCR_NR_TOT
            ++n;
        WriteRegistroC425(r.get());
    }
    Soma(RegistroC420Count, n);
}

void TBloco_C::WriteRegistroC425(TRegistroC420* RegC420) {
    // Passes when the list is empty or the profile is not A. Here the message has its own text,
    // and its %1 is filled from the third argument instead of by MensagemPerfil.
    Check(RegC420->RegistroC425.Count() == 0 || !Perfil(pfPerfilA),
          QStringLiteral("O RegistroC425, não é obrigatório no %1."), QStringLiteral("PerfilA"));
    // Null when block 0 is absent, so the test in the loop fails with its message and the lookup
    // is not attempted on a null pointer.
    const TRegistro0001* reg0001 = Bloco_0() ? Bloco_0()->Registro0001() : nullptr;
    int n = 0;
    for (auto& r : RegC420->RegistroC425) {
        // Each item code must be found in the Registro0200 list of block 0, so that list has to be
        // filled, and not yet cleared, when C425 is written. The && puts the null test before the
        // lookup.
        Check(reg0001 && reg0001->Registro0200.LocalizaRegistro(r->COD_ITEM),
              QStringLiteral("(C-C425) ITENS: O código do item \"%1\" não existe no registro 0200!"), r->COD_ITEM);
        if (AddLinha(Reg("C425") + LFill(r->COD_ITEM) + // COD_ITEM
                     DFill(r->QTD, 3) +                 // QTD
                     LFill(r->UNID) +                   // UNID
                     LFill(r->VL_ITEM) +                // VL_ITEM
                     LFill(r->VL_PIS) +                 // VL_PIS
                     LFill(r->VL_COFINS)))              // VL_COFINS
            ++n;
        WriteRegistroC430(r.get());
    }
    Soma(RegistroC425Count, n);
}

// Child of a C425 item, with the same fields as C480, which does this for a C470 item; changes to
// one usually concern the other.
void TBloco_C::WriteRegistroC430(TRegistroC425* RegC425) {
    int n = 0;
    for (auto& r : RegC425->RegistroC430)
        if (AddLinha(Reg("C430") + CamposUnitariosST(*this, *r) + // COD_MOT_REST_COMPL to VL_UNIT_FCP_ST_CONV_COMPL
                     LFill(r->CST_ICMS) +                         // CST_ICMS
                     LFill(r->CFOP)))                             // CFOP
            ++n;
    Soma(RegistroC430Count, n);
}

void TBloco_C::WriteRegistroC460(TRegistroC405* RegC405) {
    // A filled list fails under profile B, the reverse of C425, which fails under profile A. Under
    // one of these two profiles a file can therefore pass with C425 or with C460, but not with
    // both.
    Check(RegC405->RegistroC460.Count() == 0 || !Perfil(pfPerfilB), MensagemPerfil("C460", "saída", "PerfilB"));
    // Follows the same date limit as the counter in C405, so both numbers change size together.
    const int tamDoc = DesdeData(2013, 10, 1) ? TamanhoNumero : TamanhoNumeroAntes;
    auto* ev = EventsBloco_C();
    int n = 0;
    for (auto& r : RegC405->RegistroC460) {
        // COD_SIT is turned into its code by CodSitToStr, not by its ordinal. The line event is
        // the second argument of AddLinha and becomes an empty event when there is no event
        // object.
        if (AddLinha(Reg("C460") + LFill(r->COD_MOD) +     // COD_MOD
                         LFill(CodSitToStr(r->COD_SIT)) +  // COD_SIT
                         LFill(r->NUM_DOC, tamDoc) +       // NUM_DOC
                         LFillDate(r->DT_DOC) +            // DT_DOC
                         LFill(r->VL_DOC, 0, 2, true) +    // VL_DOC
                         LFill(r->VL_PIS, 0, 2, true) +    // VL_PIS
                         LFill(r->VL_COFINS, 0, 2, true) + // VL_COFINS
                         LFill(r->CPF_CNPJ) +              // CPF_CNPJ
                         LFill(r->NOM_ADQ),                // NOM_ADQ
                     ev ? ev->OnWriteRegistroC460() : TWriteRegistroEvent()))
            ++n;
        // C465 comes before C470, so the electronic key of a document stands directly below its
        // C460 line and ahead of the items.
        WriteRegistroC465(r.get());
        WriteRegistroC470(r.get());
    }
    Soma(RegistroC460Count, n);
}

void TBloco_C::WriteRegistroC465(TRegistroC460* RegC460) {
    Check(RegC460->RegistroC465.Count() == 0 || !Perfil(pfPerfilB), MensagemPerfil("C465", "saída", "PerfilB"));
    auto* ev = EventsBloco_C();
    // The hooks of C465 enclose the loop, so they are called once for each C460 record, including
    // one whose C465 list is empty.
    AddGancho(ev ? ev->OnBeforeWriteRegistroC465() : TWriteRegistroEvent());
    int n = 0;
    for (auto& r : RegC460->RegistroC465)
        if (AddLinha(Reg("C465") + LFill(r->CHV_CFE) + // CHV_CFE
                         LFill(r->NUM_CCF),            // NUM_CCF
                     ev ? ev->OnWriteRegistroC465() : TWriteRegistroEvent()))
            ++n;
    AddGancho(ev ? ev->OnAfterWriteRegistroC465() : TWriteRegistroEvent());
    Soma(RegistroC465Count, n);
}

// Same pattern as C465, with a profile check, hooks around the loop and an event per line, but
// each item is also followed by its C480 lines. The after hook thus comes behind the C480 lines of
// the last item.
void TBloco_C::WriteRegistroC470(TRegistroC460* RegC460) {
    Check(RegC460->RegistroC470.Count() == 0 || !Perfil(pfPerfilB), MensagemPerfil("C470", "saída", "PerfilB"));
    auto* ev = EventsBloco_C();
    AddGancho(ev ? ev->OnBeforeWriteRegistroC470() : TWriteRegistroEvent());
    int n = 0;
    for (auto& r : RegC460->RegistroC470) {
        if (AddLinha(Reg("C470") + LFill(r->COD_ITEM) + // COD_ITEM
                         DFill(r->QTD, 3) +             // QTD
                         DFill(r->QTD_CANC, 3) +        // QTD_CANC
                         LFill(r->UNID) +               // UNID
                         LFill(r->VL_ITEM) +            // VL_ITEM
                         LFill(r->CST_ICMS, 3) +        // CST_ICMS
                         LFill(r->CFOP, 4) +            // CFOP
                         LFill(r->ALIQ_ICMS, 6) +       // ALIQ_ICMS
                         LFill(r->VL_PIS) +             // VL_PIS
                         LFill(r->VL_COFINS),           // VL_COFINS
                     ev ? ev->OnWriteRegistroC470() : TWriteRegistroEvent()))
            ++n;
        WriteRegistroC480(r.get());
    }
    AddGancho(ev ? ev->OnAfterWriteRegistroC470() : TWriteRegistroEvent());
    Soma(RegistroC470Count, n);
}

// Reached through C470, which has already tested the profile; neither hooks nor a line event are
// used here.
void TBloco_C::WriteRegistroC480(TRegistroC470* RegC470) {
    int n = 0;
    for (auto& r : RegC470->RegistroC480)
        if (AddLinha(Reg("C480") + CamposUnitariosST(*this, *r) + // COD_MOT_REST_COMPL to VL_UNIT_FCP_ST_CONV_COMPL
                     LFill(r->CST_ICMS) +                         // CST_ICMS
                     LFill(r->CFOP)))                             // CFOP
            ++n;
    Soma(RegistroC480Count, n);
}

// Uses the shared fields of CamposAnalitico and then COD_OBS alone; C320 and C390 place VL_RED_BC
// between the two.
void TBloco_C::WriteRegistroC490(TRegistroC405* RegC405) {
    int n = 0;
    for (auto& r : RegC405->RegistroC490)
        if (AddLinha(Reg("C490") + CamposAnalitico(*this, *r) + // CST_ICMS to VL_ICMS
                     LFill(r->COD_OBS)))                        // COD_OBS
            ++n;
    Soma(RegistroC490Count, n);
}

// Summarises items for the period and hangs directly from RegC001, not from a printer or a
// reduction, so it takes no part in the C400 tree above.
void TBloco_C::WriteRegistroC495(TRegistroC001* RegC001) {
    // The pointers are tested from left to right, so with no block 0 or no Registro0000 the result
    // is false and the check below passes.
    const bool bahia = Bloco_0() && Bloco_0()->Registro0000() && Bloco_0()->Registro0000()->UF == QLatin1String("BA");
    // Fails when both parts are true: UF "BA" passes with a date in 2013 and fails from
    // 2014-01-01, while another state passes on either side of that date.
    Check(!(DesdeData(2014, 1, 1) && bahia),
          QStringLiteral("A partir de 01/01/2014, os contribuintes situados na Bahia obrigados a este registro devem "
                         "apresentar o registro C425."));
    auto& lista = RegC001->RegistroC495;
    int n = 0;
    for (auto& r : lista)
        if (AddLinha(Reg("C495") + LFill(r->ALIQ_ICMS, 6) + // ALIQ_ICMS
                     LFill(r->COD_ITEM) +                   // COD_ITEM
                     DFill(r->QTD, 3) +                     // QTD
                     DFill(r->QTD_CANC, 3) +                // QTD_CANC
                     LFill(r->UNID) +                       // UNID
                     LFill(r->VL_ITEM) +                    // VL_ITEM
                     LFill(r->VL_DESC) +                    // VL_DESC
                     LFill(r->VL_CANC) +                    // VL_CANC
                     LFill(r->VL_ACMO) +                    // VL_ACMO
                     LFill(r->VL_BC_ICMS) +                 // VL_BC_ICMS
                     LFill(r->VL_ICMS) +                    // VL_ICMS
                     LFill(r->VL_ISEN) +                    // VL_ISEN
                     LFill(r->VL_NT) +                      // VL_NT
                     LFill(r->VL_ICMS_ST)))                 // VL_ICMS_ST
            ++n;
    Soma(RegistroC495Count, n);
    // Emptied after the count has been handed to Soma, so a repeated call adds no lines.
    lista.Clear();
}

} // namespace efd
