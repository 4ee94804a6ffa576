// Block C: the consolidated sales (C180 with C181, C185, C188) and purchases
// (C190 with C191, C195, C198, C199) by item. The PIS/Pasep and COFINS twins
// C181/C185 and C191/C195 share one writer per pair.

#include "bloco_c.h"

namespace contrib {

CONTRIB_GEMEO(TRegistroC181, "C181", TCamposGemeoPis)
CONTRIB_GEMEO(TRegistroC185, "C185", TCamposGemeoCofins)
CONTRIB_GEMEO(TRegistroC191, "C191", TCamposGemeoPis)

template <> struct TGemeoPisCofins<TRegistroC195> : TCamposGemeoCofins<TRegistroC195> {
    static constexpr const char* Reg = "C195";
    // An amount, always written (C191's VL_PIS is optional).
    static QVariant VL(const TRegistroC195& r) { return QVariant::fromValue(r.VL_COFINS); }
};

template <typename T> QString TBloco_C::CamposConsolidado(const T& r) const {
    using G = TGemeoPisCofins<T>;
    return m(r.VL_ITEM)              //
           + v(r.VL_DESC)            //
           + v(G::VL_BC(r))          // VL_BC_PIS / VL_BC_COFINS
           + vf(G::ALIQ(r), 4)       // ALIQ_PIS / ALIQ_COFINS
           + v(G::QUANT_BC(r), 3)    // QUANT_BC_PIS / QUANT_BC_COFINS
           + vf(G::ALIQ_QUANT(r), 4) // ALIQ_PIS_QUANT / ALIQ_COFINS_QUANT
           + v(G::VL(r))             // VL_PIS / VL_COFINS
           + s(r.COD_CTA);
}

// C181 or C185: CST_PIS / CST_COFINS, CFOP:s:4, then the shared fields.
template <typename T> void TBloco_C::EscreveVendaConsolidada(const TRegistroList<T>& ALista, int& AContador) {
    using G = TGemeoPisCofins<T>;
    EscreveLista(ALista, AContador, [&](const T& r) {
        AddLinha(Reg(G::Reg)    //
                 + e(G::CST(r)) //
                 + s(r.CFOP, 4) //
                 + CamposConsolidado(r));
    });
}

// C191 or C195: CNPJ_CPF_PART, CST_PIS / CST_COFINS, CFOP:i:4, then the shared fields.
template <typename T> void TBloco_C::EscreveCompraConsolidada(const TRegistroList<T>& ALista, int& AContador) {
    using G = TGemeoPisCofins<T>;
    EscreveLista(ALista, AContador, [&](const T& r) {
        AddLinha(Reg(G::Reg)          //
                 + s(r.CNPJ_CPF_PART) //
                 + e(G::CST(r))       //
                 + i(r.CFOP, 4)       //
                 + CamposConsolidado(r));
    });
}

void TBloco_C::WriteRegistroC180(TRegistroC010& ARegistroC010) {
    EscreveEsvaziandoNosNucleos(ARegistroC010.RegistroC180, RegistroC180Count, [&](const TRegistroC180& r) {
        AddLinha(Reg("C180")       //
                 + s(r.COD_MOD, 2) //
                 + d(r.DT_DOC_INI) //
                 + d(r.DT_DOC_FIN) //
                 + s(r.COD_ITEM)   //
                 + s(r.COD_NCM)    //
                 + s(r.EX_IPI)     //
                 + m(r.VL_TOT_ITEM));
        EscreveVendaConsolidada(r.RegistroC181, RegistroC181Count);
        EscreveVendaConsolidada(r.RegistroC185, RegistroC185Count);
        EscreveProcessos("C188", r.RegistroC188, RegistroC188Count);
    });
}

void TBloco_C::WriteRegistroC190(TRegistroC010& ARegistroC010) {
    EscreveEsvaziandoNosNucleos(ARegistroC010.RegistroC190, RegistroC190Count, [&](const TRegistroC190& r) {
        AddLinha(Reg("C190")       //
                 + s(r.COD_MOD, 2) //
                 + d(r.DT_REF_INI) //
                 + d(r.DT_REF_FIN) //
                 + s(r.COD_ITEM)   //
                 + s(r.COD_NCM)    //
                 + s(r.EX_IPI)     //
                 + m(r.VL_TOT_ITEM));
        EscreveCompraConsolidada(r.RegistroC191, RegistroC191Count);
        EscreveCompraConsolidada(r.RegistroC195, RegistroC195Count);
        EscreveProcessos("C198", r.RegistroC198, RegistroC198Count);
        EscreveLista(r.RegistroC199, RegistroC199Count, [&](const TRegistroC199& c) {
            AddLinha(Reg("C199")             //
                     + i(Ord(c.COD_DOC_IMP)) //
                     + s(c.NUM_DOC__IMP)     //
                     + m(c.VL_PIS_IMP)       //
                     + m(c.VL_COFINS_IMP)    //
                     + s(c.NUM_ACDRAW));
        });
    });
}

} // namespace contrib
