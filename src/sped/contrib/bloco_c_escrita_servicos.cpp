// Block C: the utility and communication documents (C500, C600) and the SAT
// receipts' daily totals (C860) under a C010, each C010-level list emptied
// once written. C860 exists in the file from May 2015 on; the C010 writer
// asks for it only from then.

#include "bloco_c.h"

namespace contrib {

void TBloco_C::WriteRegistroC500(TRegistroC010& ARegistroC010) {
    // CHV_DOCe is part of the line from layout version 3.20 on.
    const bool comChave = DesdeVersao(TCodVer::vlVersao320);
    EscreveEsvaziando(ARegistroC010.RegistroC500, RegistroC500Count, [&](const TRegistroC500& r) {
        AddLinha(Reg("C500")                 //
                 + s(r.COD_PART)             //
                 + s(r.COD_MOD, 2)           //
                 + e(CodSitToStr(r.COD_SIT)) //
                 + s(r.SER)                  //
                 + i(r.SUB, 3)               //
                 + i(r.NUM_DOC, 9)           //
                 + d(r.DT_DOC)               //
                 + d(r.DT_ENT)               //
                 + m(r.VL_DOC)               //
                 + m(r.VL_ICMS)              //
                 + s(r.COD_INF)              //
                 + m(r.VL_PIS)               //
                 + m(r.VL_COFINS)            //
                 + (comChave ? s(r.CHV_DOCe) : QString()));
        EscreveItensCredito(r.RegistroC501, RegistroC501Count);
        EscreveItensCredito(r.RegistroC505, RegistroC505Count);
        EscreveProcessos("C509", r.RegistroC509, RegistroC509Count);
    });
}

void TBloco_C::WriteRegistroC600(TRegistroC010& ARegistroC010) {
    EscreveEsvaziando(ARegistroC010.RegistroC600, RegistroC600Count, [&](const TRegistroC600& r) {
        // QTD_CONS, QTD_CANC and CONS are counts: integers without decimals.
        AddLinha(Reg("C600")          //
                 + s(r.COD_MOD, 2)    //
                 + i(r.COD_MUN, 7)    //
                 + s(r.SER, 4)        //
                 + i(r.SUB, 3)        //
                 + i(r.COD_CONS, 2)   //
                 + i(r.QTD_CONS)      //
                 + i(r.QTD_CANC)      //
                 + d(r.DT_DOC)        //
                 + m(r.VL_DOC)        //
                 + m(r.VL_DESC)       //
                 + i(r.CONS)          //
                 + m(r.VL_FORN)       //
                 + m(r.VL_SERV_NT)    //
                 + m(r.VL_TERC)       //
                 + m(r.VL_DA)         //
                 + m(r.VL_BC_ICMS)    //
                 + m(r.VL_ICMS)       //
                 + m(r.VL_BC_ICMS_ST) //
                 + m(r.VL_ICMS_ST)    //
                 + m(r.VL_PIS)        //
                 + m(r.VL_COFINS));
        EscreveItensContribuicao(r.RegistroC601, RegistroC601Count);
        EscreveItensContribuicao(r.RegistroC605, RegistroC605Count);
        EscreveProcessos("C609", r.RegistroC609, RegistroC609Count);
    });
}

void TBloco_C::WriteRegistroC860(TRegistroC010& ARegistroC010) {
    // C870's rate: f:4, an empty field when zero with the CST of tax paid by
    // substitution.
    const auto aliquota = [&](const QVariant& AAliq, bool APorST) {
        const Currency valor = Moeda(AAliq);
        return APorST && valor == Currency() ? vazio() : f(valor, 4);
    };
    EscreveEsvaziando(ARegistroC010.RegistroC860, RegistroC860Count, [&](const TRegistroC860& r) {
        AddLinha(Reg("C860")       //
                 + s(r.COD_MOD, 2) //
                 + i(r.NR_SAT, 9)  //
                 + d(r.DT_DOC)     //
                 + i(r.DOC_INI, 6) //
                 + i(r.DOC_FIM, 6));
        // The optional numbers of C870 and C880 are written as amounts, unset as zero.
        EscreveLista(r.RegistroC870, RegistroC870Count, [&](const TRegistroC870& g) {
            AddLinha(Reg("C870")                                                                       //
                     + s(g.COD_ITEM)                                                                   //
                     + s(g.CFOP, 4)                                                                    //
                     + mVar(g.VL_ITEM)                                                                 //
                     + mVar(g.VL_DESC)                                                                 //
                     + e(CstPisToStr(g.CST_PIS))                                                       //
                     + mVar(g.VL_BC_PIS)                                                               //
                     + aliquota(g.ALIQ_PIS, g.CST_PIS == TCstPis::stpisValorAliquotaPorST)             //
                     + mVar(g.VL_PIS)                                                                  //
                     + e(CstCofinsToStr(g.CST_COFINS))                                                 //
                     + mVar(g.VL_BC_COFINS)                                                            //
                     + aliquota(g.ALIQ_COFINS, g.CST_COFINS == TCstCofins::stcofinsValorAliquotaPorST) //
                     + mVar(g.VL_COFINS)                                                               //
                     + s(g.COD_CTA));
        });
        EscreveLista(r.RegistroC880, RegistroC880Count, [&](const TRegistroC880& g) {
            AddLinha(Reg("C880")                       //
                     + s(g.COD_ITEM)                   //
                     + s(g.CFOP, 4)                    //
                     + mVar(g.VL_ITEM)                 //
                     + mVar(g.VL_DESC)                 //
                     + e(CstPisToStr(g.CST_PIS))       //
                     + mVar(g.QUANT_BC_PIS, 3)         //
                     + mVar(g.ALIQ_PIS_QUANT, 4)       //
                     + mVar(g.VL_PIS)                  //
                     + e(CstCofinsToStr(g.CST_COFINS)) //
                     + mVar(g.QUANT_BC_COFINS, 3)      //
                     + mVar(g.ALIQ_COFINS_QUANT, 4)    //
                     + mVar(g.VL_COFINS)               //
                     + s(g.COD_CTA));
        });
        EscreveProcessos("C890", r.RegistroC890, RegistroC890Count);
    });
}

} // namespace contrib
