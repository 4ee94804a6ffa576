// Block C: the retail and fiscal-printer registers under a C010 (C380, C395,
// C400, C490 and their children). Each C010-level list is emptied once
// written; the twins (C381/C385, C481/C485, C491/C495) share one writer
// over their fields.

#include "bloco_c.h"

namespace contrib {

void TBloco_C::WriteRegistroC380(TRegistroC010& ARegistroC010) {
    EscreveEsvaziando(ARegistroC010.RegistroC380, RegistroC380Count, [&](const TRegistroC380& r) {
        AddLinha(Reg("C380")              //
                 + s(r.COD_MOD, 2)        //
                 + d(r.DT_DOC_INI)        //
                 + d(r.DT_DOC_FIN)        //
                 + iOpc(r.NUM_DOC_INI, 6) //
                 + iOpc(r.NUM_DOC_FIN, 6) //
                 + m(r.VL_DOC)            //
                 + m(r.VL_DOC_CANC));
        const auto item = [&](const auto& g, const QString& ACst, const QVariant& ABase, const QVariant& AAliq,
                              const QVariant& AQuant, const QVariant& AAliqQuant, const QVariant& AValor) {
            return e(ACst)             //
                   + s(g.COD_ITEM)     //
                   + m(g.VL_ITEM)      //
                   + v(ABase)          //
                   + vf(AAliq, 4)      //
                   + v(AQuant, 3)      //
                   + vf(AAliqQuant, 4) //
                   + v(AValor)         //
                   + s(g.COD_CTA);
        };
        EscreveLista(r.RegistroC381, RegistroC381Count, [&](const TRegistroC381& g) {
            AddLinha(Reg("C381") + item(g, CstPisToStr(g.CST_PIS), g.VL_BC_PIS, g.ALIQ_PIS, g.QUANT_BC_PIS,
                                        g.ALIQ_PIS_QUANT, g.VL_PIS));
        });
        EscreveLista(r.RegistroC385, RegistroC385Count, [&](const TRegistroC385& g) {
            AddLinha(Reg("C385") + item(g, CstCofinsToStr(g.CST_COFINS), g.VL_BC_COFINS, g.ALIQ_COFINS,
                                        g.QUANT_BC_COFINS, g.ALIQ_COFINS_QUANT, g.VL_COFINS));
        });
    });
}

void TBloco_C::WriteRegistroC395(TRegistroC010& ARegistroC010) {
    EscreveEsvaziando(ARegistroC010.RegistroC395, RegistroC395Count, [&](const TRegistroC395& r) {
        AddLinha(Reg("C395")     //
                 + s(r.COD_MOD)  //
                 + s(r.COD_PART) //
                 + s(r.SER)      //
                 + s(r.SUB_SER)  //
                 + s(r.NUM_DOC)  //
                 + d(r.DT_DOC)   //
                 + m(r.VL_DOC));
        EscreveLista(r.RegistroC396, RegistroC396Count, [&](const TRegistroC396& g) {
            AddLinha(Reg("C396")                        //
                     + s(g.COD_ITEM)                    //
                     + m(g.VL_ITEM)                     //
                     + m(g.VL_DESC)                     //
                     + e(NatBcCredToStr(g.NAT_BC_CRED)) //
                     + e(CstPisToStr(g.CST_PIS))        //
                     + m(g.VL_BC_PIS)                   //
                     + f(g.ALIQ_PIS, 4)                 //
                     + m(g.VL_PIS)                      //
                     + e(CstCofinsToStr(g.CST_COFINS))  //
                     + m(g.VL_BC_COFINS)                //
                     + f(g.ALIQ_COFINS, 4)              //
                     + m(g.VL_COFINS)                   //
                     + s(g.COD_CTA));
        });
    });
}

// VL_BC, ALIQ, QUANT_BC, ALIQ_QUANT and VL of C481/C485 and C491/C495 with no hook.
QString TBloco_C::ValoresItemEcf(const QVariant& ABase, const QVariant& AAliq, const QVariant& AQuant,
                                 const QVariant& AAliqQuant, const QVariant& AValor) const {
    return vf(ABase, 2) + vf(AAliq, 4) + vf(AQuant, 3) + vf(AAliqQuant, 4) + vf(AValor, 2);
}

void TBloco_C::WriteRegistroC400(TRegistroC010& ARegistroC010) {
    EscreveEsvaziando(ARegistroC010.RegistroC400, RegistroC400Count, [&](const TRegistroC400& r) {
        AddLinha(Reg("C400")    //
                 + s(r.COD_MOD) //
                 + s(r.ECF_MOD) //
                 + s(r.ECF_FAB) //
                 + i(r.ECF_CX, 3));
        EscreveLista(r.RegistroC405, RegistroC405Count, [&](const TRegistroC405& z) {
            AddLinha(Reg("C405")           //
                     + d(z.DT_DOC)         //
                     + i(z.CRO, 3)         //
                     + i(z.CRZ, 6)         //
                     + i(z.NUM_COO_FIN, 6) //
                     + m(z.GT_FIN)         //
                     + m(z.VL_BRT));
            EscreveLista(z.RegistroC481, RegistroC481Count, [&](const TRegistroC481& g) {
                AddLinha(Reg("C481") + e(CstPisToStr(g.CST_PIS)) + m(g.VL_ITEM) +
                         ValoresItemEcf(g.VL_BC_PIS, g.ALIQ_PIS, g.QUANT_BC_PIS, g.ALIQ_PIS_QUANT, g.VL_PIS) +
                         s(g.COD_ITEM) + s(g.COD_CTA));
            });
            EscreveLista(z.RegistroC485, RegistroC485Count, [&](const TRegistroC485& g) {
                AddLinha(
                    Reg("C485") + e(CstCofinsToStr(g.CST_COFINS)) + m(g.VL_ITEM) +
                    ValoresItemEcf(g.VL_BC_COFINS, g.ALIQ_COFINS, g.QUANT_BC_COFINS, g.ALIQ_COFINS_QUANT, g.VL_COFINS) +
                    s(g.COD_ITEM) + s(g.COD_CTA));
            });
        });
        EscreveProcessos("C489", r.RegistroC489, RegistroC489Count);
    });
}

void TBloco_C::WriteRegistroC490(TRegistroC010& ARegistroC010) {
    EscreveEsvaziando(ARegistroC010.RegistroC490, RegistroC490Count, [&](const TRegistroC490& r) {
        AddLinha(Reg("C490") + d(r.DT_DOC_INI) + d(r.DT_DOC_FIN) + s(r.COD_MOD));
        EscreveLista(r.RegistroC491, RegistroC491Count, [&](const TRegistroC491& g) {
            AddLinha(Reg("C491") + s(g.COD_ITEM) + e(CstPisToStr(g.CST_PIS)) + i(g.CFOP, 4) + m(g.VL_ITEM) +
                     ValoresItemEcf(g.VL_BC_PIS, g.ALIQ_PIS, g.QUANT_BC_PIS, g.ALIQ_PIS_QUANT, g.VL_PIS) +
                     s(g.COD_CTA));
        });
        EscreveLista(r.RegistroC495, RegistroC495Count, [&](const TRegistroC495& g) {
            AddLinha(
                Reg("C495") + s(g.COD_ITEM) + e(CstCofinsToStr(g.CST_COFINS)) + i(g.CFOP, 4) + m(g.VL_ITEM) +
                ValoresItemEcf(g.VL_BC_COFINS, g.ALIQ_COFINS, g.QUANT_BC_COFINS, g.ALIQ_COFINS_QUANT, g.VL_COFINS) +
                s(g.COD_CTA));
        });
        EscreveProcessos("C499", r.RegistroC499, RegistroC499Count);
    });
}

} // namespace contrib
