// Writers of the last families of block C: the master-file consolidation C700
// (C790, C791), the SAT tax coupon C800 (C810 with its C815, C850, C855 with
// C857) and the daily SAT summary C860 (C870 with its C880, C890, C895 with C897).

#include "bloco_c.h"
#include "bloco_c_campos.h"

namespace efd {

using enum TVersaoLeiauteSPEDFiscal;

void TBloco_C::WriteRegistroC700(TRegistroC001* RegC001) {
    auto& lista = RegC001->RegistroC700;
    int n = 0;
    for (auto& r : lista) {
        if (AddLinha(Reg("C700") + LFill(r->COD_MOD, 2) + // COD_MOD
                     LFill(r->SER, 4) +                   // SER
                     LFill(r->NRO_ORD_INI, 9) +           // NRO_ORD_INI
                     LFill(r->NRO_ORD_FIN, 9) +           // NRO_ORD_FIN
                     LFillDate(r->DT_DOC_INI) +           // DT_DOC_INI
                     LFillDate(r->DT_DOC_FIN) +           // DT_DOC_FIN
                     LFill(r->NOM_MEST) +                 // NOM_MEST
                     LFill(r->CHV_COD_DIG)))              // CHV_COD_DIG
            ++n;
        WriteRegistroC790(r.get());
    }
    Soma(RegistroC700Count, n);
    lista.Clear();
}

void TBloco_C::WriteRegistroC790(TRegistroC700* RegC700) {
    int n = 0;
    for (auto& r : RegC700->RegistroC790) {
        if (AddLinha(Reg("C790") + CamposAnaliticoST(*this, *r)))
            ++n;
        WriteRegistroC791(r.get());
    }
    Soma(RegistroC790Count, n);
}

void TBloco_C::WriteRegistroC791(TRegistroC790* RegC790) {
    int n = 0;
    for (auto& r : RegC790->RegistroC791)
        if (AddLinha(Reg("C791") + LFill(r->UF) + // UF
                     LFill(r->VL_BC_ICMS_ST) +    // VL_BC_ICMS_ST
                     LFill(r->VL_ICMS_ST)))       // VL_ICMS_ST
            ++n;
    Soma(RegistroC791Count, n);
}

void TBloco_C::WriteRegistroC800(TRegistroC001* RegC001) {
    auto& lista = RegC001->RegistroC800;
    int n = 0;
    for (auto& r : lista) {
        // A cancelled coupon carries no PIS/COFINS amounts, and its date and
        // amounts are left empty when zero. A coupon without a date has an
        // empty date whatever its situation.
        const bool cancelado = SituacaoCancelada(r->COD_SIT);
        if (cancelado) {
            r->VL_PIS.reset();
            r->VL_COFINS.reset();
            r->VL_PIS_ST.reset();
            r->VL_COFINS_ST.reset();
        }
        if (AddLinha(Reg("C800") + LFill(r->COD_MOD, 2) +   // COD_MOD
                     LFill(CodSitToStr(r->COD_SIT)) +       // COD_SIT
                     LFill(r->NUM_CFE, 6) +                 // NUM_CFE
                     LFillDate(r->DT_DOC) +                 // DT_DOC
                     LFill(r->VL_CFE, 0, 2, cancelado) +    // VL_CFE
                     VLFill(r->VL_PIS) +                    // VL_PIS
                     VLFill(r->VL_COFINS) +                 // VL_COFINS
                     LFill(r->CNPJ_CPF) +                   // CNPJ_CPF
                     LFill(r->NR_SAT, 9) +                  // NR_SAT
                     LFill(r->CHV_CFE) +                    // CHV_CFE
                     LFill(r->VL_DESC, 0, 2, cancelado) +   // VL_DESC
                     LFill(r->VL_MERC, 0, 2, cancelado) +   // VL_MERC
                     LFill(r->VL_OUT_DA, 0, 2, cancelado) + // VL_OUT_DA
                     LFill(r->VL_ICMS, 0, 2, cancelado) +   // VL_ICMS
                     VLFill(r->VL_PIS_ST) +                 // VL_PIS_ST
                     VLFill(r->VL_COFINS_ST)))              // VL_COFINS_ST
            ++n;
        WriteRegistroC810(r.get());
        WriteRegistroC850(r.get());
        WriteRegistroC855(r.get());
    }
    Soma(RegistroC800Count, n);
    lista.Clear();
}

void TBloco_C::WriteRegistroC810(TRegistroC800* RegC800) {
    int n = 0;
    for (auto& r : RegC800->RegistroC810) {
        if (AddLinha(Reg("C810") + LFill(r->NUM_ITEM) + // NUM_ITEM
                     LFill(r->COD_ITEM) +               // COD_ITEM
                     LFill(r->QTD, 0, 5) +              // QTD
                     LFill(r->UNID) +                   // UNID
                     LFill(r->VL_ITEM) +                // VL_ITEM
                     LFill(r->CST_ICMS) +               // CST_ICMS
                     LFill(r->CFOP)))                   // CFOP
            ++n;
        WriteRegistroC815(r.get());
    }
    Soma(RegistroC810Count, n);
}

// One C815 per C810, counted in block 9 by the C810 counter.
void TBloco_C::WriteRegistroC815(TRegistroC810* RegC810) {
    AddLinha(Reg("C815") + CamposUnitariosSAT(*this, RegC810->RegistroC815));
}

void TBloco_C::WriteRegistroC850(TRegistroC800* RegC800) {
    int n = 0;
    for (auto& r : RegC800->RegistroC850)
        if (AddLinha(Reg("C850") + CamposAnalitico(*this, *r) + LFill(r->COD_OBS)))
            ++n;
    Soma(RegistroC850Count, n);
}

// The observations of a coupon exist from layout 017.
void TBloco_C::WriteRegistroC855(TRegistroC800* RegC800) {
    if (!DesdeLeiaute(vlVersao116))
        return;
    int n = 0;
    for (auto& r : RegC800->RegistroC855) {
        if (AddLinha(Reg("C855") + CamposObservacao(*this, *r)))
            ++n;
        WriteRegistroC857(r.get());
    }
    Soma(RegistroC855Count, n);
}

void TBloco_C::WriteRegistroC857(TRegistroC855* RegC855) {
    int n = 0;
    for (auto& r : RegC855->RegistroC857)
        if (AddLinha(Reg("C857") + CamposAjuste(*this, *r)))
            ++n;
    Soma(RegistroC857Count, n);
}

void TBloco_C::WriteRegistroC860(TRegistroC001* RegC001) {
    auto& lista = RegC001->RegistroC860;
    int n = 0;
    for (auto& r : lista) {
        if (AddLinha(Reg("C860") + LFill(r->COD_MOD, 2) + // COD_MOD
                     LFill(r->NR_SAT) +                   // NR_SAT
                     LFillDate(r->DT_DOC) +               // DT_DOC
                     LFill(r->DOC_INI) +                  // DOC_INI
                     LFill(r->DOC_FIN)))                  // DOC_FIN
            ++n;
        WriteRegistroC870(r.get());
        WriteRegistroC890(r.get());
        WriteRegistroC895(r.get());
    }
    Soma(RegistroC860Count, n);
    lista.Clear();
}

void TBloco_C::WriteRegistroC870(TRegistroC860* RegC860) {
    int n = 0;
    for (auto& r : RegC860->RegistroC870) {
        if (AddLinha(Reg("C870") + LFill(r->COD_ITEM) + // COD_ITEM
                     LFill(r->QTD, 0, 5) +              // QTD
                     LFill(r->UNID) +                   // UNID
                     LFill(r->CST_ICMS) +               // CST_ICMS
                     LFill(r->CFOP)))                   // CFOP
            ++n;
        WriteRegistroC880(r.get());
    }
    Soma(RegistroC870Count, n);
}

// One C880 per C870, counted in block 9 by the C870 counter.
void TBloco_C::WriteRegistroC880(TRegistroC870* RegC870) {
    AddLinha(Reg("C880") + CamposUnitariosSAT(*this, RegC870->RegistroC880));
}

void TBloco_C::WriteRegistroC890(TRegistroC860* RegC860) {
    int n = 0;
    for (auto& r : RegC860->RegistroC890)
        if (AddLinha(Reg("C890") + CamposAnalitico(*this, *r) + LFill(r->COD_OBS)))
            ++n;
    Soma(RegistroC890Count, n);
}

// The observations of a SAT summary exist from layout 017.
void TBloco_C::WriteRegistroC895(TRegistroC860* RegC860) {
    if (!DesdeLeiaute(vlVersao116))
        return;
    int n = 0;
    for (auto& r : RegC860->RegistroC895) {
        if (AddLinha(Reg("C895") + CamposObservacao(*this, *r)))
            ++n;
        WriteRegistroC897(r.get());
    }
    Soma(RegistroC895Count, n);
}

void TBloco_C::WriteRegistroC897(TRegistroC895* RegC895) {
    int n = 0;
    for (auto& r : RegC895->RegistroC897)
        if (AddLinha(Reg("C897") + CamposAjuste(*this, *r)))
            ++n;
    Soma(RegistroC897Count, n);
}

} // namespace efd
