// Block C: the utility and communication documents (C500, C600) and the SAT
// receipts, one by one (C800) and as daily totals (C860), under a C010, each
// C010-level list emptied once written. The SAT receipts exist in the file
// from May 2015 on; the C010 writer asks for them only from then.

#include "bloco_c.h"

namespace contrib {

// The items of the SAT receipts write every optional number as an amount,
// unset as zero. Taxed by rate: CST, base, rate f:4 (an empty field when
// zero with the CST of tax paid by substitution) and value ...
template <typename L, typename T> QString TBloco_C::LadoSatAliquota(const T& r) const {
    const Currency aliquota = Moeda(L::ALIQ(r));
    return e(L::CST(r))                                                         //
           + mVar(L::VL_BC(r))                                                  //
           + (L::PorST(r) && aliquota == Currency() ? vazio() : f(aliquota, 4)) //
           + mVar(L::VL(r));
}
QString TBloco_C::CamposSatAliquota(const TCamposItemSatAliquota& r) const {
    using T = TCamposItemSatAliquota;
    return LadoSatAliquota<TCamposGemeoPis<T>>(r) + LadoSatAliquota<TCamposGemeoCofins<T>>(r) + s(r.COD_CTA);
}

// ... per unit: CST, quantity (3 decimals under "#"), rate per unit (4) and value.
template <typename L, typename T> QString TBloco_C::LadoSatQuantidade(const T& r) const {
    return e(L::CST(r)) + mVar(L::QUANT_BC(r), 3) + mVar(L::ALIQ_QUANT(r), 4) + mVar(L::VL(r));
}
QString TBloco_C::CamposSatQuantidade(const TCamposItemSatQuantidade& r) const {
    using T = TCamposItemSatQuantidade;
    return LadoSatQuantidade<TCamposGemeoPis<T>>(r) + LadoSatQuantidade<TCamposGemeoCofins<T>>(r) + s(r.COD_CTA);
}

// C810 and C820: CFOP:s:4 VL_ITEM:m COD_ITEM:s; C870 and C880: COD_ITEM:s
// CFOP:s:4 VL_ITEM and VL_DESC as amounts, unset as zero.
QString TBloco_C::CamposItemCupomSat(const TCamposItemCupomSat& r) const {
    return s(r.CFOP, 4) + m(r.VL_ITEM) + s(r.COD_ITEM);
}
QString TBloco_C::CamposItemResumoSat(const TCamposItemResumoSat& r) const {
    return s(r.COD_ITEM) + s(r.CFOP, 4) + mVar(r.VL_ITEM) + mVar(r.VL_DESC);
}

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

void TBloco_C::WriteRegistroC800(TRegistroC010& ARegistroC010) {
    // VL_CFE is always written (unset as zero); the other amounts of the
    // receipt are empty fields when unset.
    EscreveEsvaziando(ARegistroC010.RegistroC800, RegistroC800Count, [&](const TRegistroC800& r) {
        AddLinha(Reg("C800")                 //
                 + s(r.COD_MOD, 2)           //
                 + e(CodSitToStr(r.COD_SIT)) //
                 + i(r.NUM_CFE, 9)           //
                 + d(r.DT_DOC)               //
                 + mVar(r.VL_CFE)            //
                 + v(r.VL_PIS)               //
                 + v(r.VL_COFINS)            //
                 + s(r.CNPJ_CPF)             //
                 + s(r.NR_SAT)               //
                 + s(r.CHV_CFE)              //
                 + v(r.VL_DESC)              //
                 + v(r.VL_MERC)              //
                 + v(r.VL_OUT_DA)            //
                 + v(r.VL_ICMS)              //
                 + v(r.VL_PIS_ST)            //
                 + v(r.VL_COFINS_ST));
        EscreveLista(r.RegistroC810, RegistroC810Count, [&](const TRegistroC810& g) {
            AddLinha(Reg("C810") + CamposItemCupomSat(g) + CamposSatAliquota(g));
        });
        EscreveLista(r.RegistroC820, RegistroC820Count, [&](const TRegistroC820& g) {
            AddLinha(Reg("C820") + CamposItemCupomSat(g) + CamposSatQuantidade(g));
        });
        EscreveProcessos("C830", r.RegistroC830, RegistroC830Count);
    });
}

void TBloco_C::WriteRegistroC860(TRegistroC010& ARegistroC010) {
    EscreveEsvaziando(ARegistroC010.RegistroC860, RegistroC860Count, [&](const TRegistroC860& r) {
        AddLinha(Reg("C860")       //
                 + s(r.COD_MOD, 2) //
                 + i(r.NR_SAT, 9)  //
                 + d(r.DT_DOC)     //
                 + i(r.DOC_INI, 6) //
                 + i(r.DOC_FIM, 6));
        EscreveLista(r.RegistroC870, RegistroC870Count, [&](const TRegistroC870& g) {
            AddLinha(Reg("C870") + CamposItemResumoSat(g) + CamposSatAliquota(g));
        });
        EscreveLista(r.RegistroC880, RegistroC880Count, [&](const TRegistroC880& g) {
            AddLinha(Reg("C880") + CamposItemResumoSat(g) + CamposSatQuantidade(g));
        });
        EscreveProcessos("C890", r.RegistroC890, RegistroC890Count);
    });
}

} // namespace contrib
