// Block C: the retail and fiscal-printer registers under a C010 (C380, C395,
// C400, C490 and their children). Each C010-level list is emptied once
// written; the twins (C381/C385, C481/C485, C491/C495) share one writer
// over their fields. C481, C485, C491 and C495 consult their hook, when
// one is assigned, before each record.

#include "bloco_c.h"

namespace contrib {

// Writes each C380 line, then its PIS items and then its COFINS items. The two item types differ
// only in what TGemeoPisCofins gives for them: register name, CST, base, rates, quantity and
// value.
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
        // C381 and C385.
        const auto itens = [&](const auto& ALista, int& AContador) {
            // The item arrives as a const reference, so decltype yields a reference type;
            // std::decay_t strips it to the plain record type for which the traits are
            // specialised.
            EscreveLista(ALista, AContador, [&](const auto& g) {
                using G = TGemeoPisCofins<std::decay_t<decltype(g)>>;
                AddLinha(Reg(G::Reg)               //
                         + e(G::CST(g))            //
                         + s(g.COD_ITEM)           //
                         + m(g.VL_ITEM)            //
                         + v(G::VL_BC(g))          //
                         + vf(G::ALIQ(g), 4)       //
                         + v(G::QUANT_BC(g), 3)    //
                         + vf(G::ALIQ_QUANT(g), 4) //
                         + v(G::VL(g))             //
                         + s(g.COD_CTA));
            });
        };
        // All C381 lines come before the first C385 line; the two taxes of an item are not
        // interleaved.
        itens(r.RegistroC381, RegistroC381Count);
        itens(r.RegistroC385, RegistroC385Count);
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
        // A C396 item holds both taxes in a single line, so it is written directly and not through
        // the twin traits. The credit nature comes once, ahead of the PIS fields, and applies to
        // the line as a whole.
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

// Shared writer of C481, C485, C491 and C495. T selects the tax through its traits and also the
// layout of the line, and AGancho is the hook of that register, which may be unassigned.
template <typename T, typename H>
void TBloco_C::EscreveItensEcf(const TRegistroList<T>& ALista, int& AContador, const H& AGancho) {
    using G = TGemeoPisCofins<T>;
    // Once per list: a flag a hook sets stays set for the list's next records.
    bool nulos[5] = {false, false, false, false, false};
    // The record is taken as modifiable because the hook receives its address and may change it.
    // The hook therefore has to run before any field is read, and what it changes stays in the
    // record.
    EscreveLista(ALista, AContador, [&](T& r) {
        QString valores;
        if (AGancho) {
            // The flags stand for base, percentage rate, quantity, rate per unit and value, in
            // that order. Because they outlive the record, a hook that sets one for a single
            // record has to clear it again on the next call.
            AGancho(&r, nulos[0], nulos[1], nulos[2], nulos[3], nulos[4]);
            // These five fields are adjacent and in the same order in both layouts, so they are
            // built once here and placed into the line below. With a hook the value is an amount,
            // unset as zero, unless ZeroAnulado holds for it and the fifth flag; without one it
            // goes through vf like the other four.
            valores = fGancho(G::VL_BC(r), nulos[0], 2)        //
                      + fGancho(G::ALIQ(r), nulos[1], 4)       //
                      + fGancho(G::QUANT_BC(r), nulos[2], 3)   //
                      + fGancho(G::ALIQ_QUANT(r), nulos[3], 4) //
                      + (ZeroAnulado(G::VL(r), nulos[4]) ? vazio() : mVar(G::VL(r)));
        } else
            valores = vf(G::VL_BC(r), 2)        //
                      + vf(G::ALIQ(r), 4)       //
                      + vf(G::QUANT_BC(r), 3)   //
                      + vf(G::ALIQ_QUANT(r), 4) //
                      + vf(G::VL(r), 2);
        // The layout is chosen at compile time by whether the record type has a CFOP member, and
        // the branch not taken is discarded, so C481 and C485 compile without one. Adding a CFOP
        // member to those types would silently switch them to the other layout, where COD_ITEM
        // comes first instead of after the values.
        if constexpr (requires { r.CFOP; })
            // C491, C495
            AddLinha(Reg(G::Reg)     //
                     + s(r.COD_ITEM) //
                     + e(G::CST(r))  //
                     + i(r.CFOP, 4)  //
                     + m(r.VL_ITEM)  //
                     + valores       //
                     + s(r.COD_CTA));
        else
            // C481, C485
            AddLinha(Reg(G::Reg)     //
                     + e(G::CST(r))  //
                     + m(r.VL_ITEM)  //
                     + valores       //
                     + s(r.COD_ITEM) //
                     + s(r.COD_CTA));
    });
}

// Three levels are nested here: the C400 line, its C405 lines, and under each C405 its own C481
// and C485 items.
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
            // Since the writer is called anew for each C405, the hook flags start as false again
            // with every C405 and for each of the two taxes.
            EscreveItensEcf(z.RegistroC481, RegistroC481Count, FOnBeforeWriteRegistroC481);
            EscreveItensEcf(z.RegistroC485, RegistroC485Count, FOnBeforeWriteRegistroC485);
        });
        // C489 belongs to the C400 and not to a C405, so it is written after the whole C405 list
        // is done.
        EscreveProcessos("C489", r.RegistroC489, RegistroC489Count);
    });
}

// The items hang directly from C490, with no level between as in C400, and their types have a
// CFOP, which gives them the longer layout.
void TBloco_C::WriteRegistroC490(TRegistroC010& ARegistroC010) {
    EscreveEsvaziando(ARegistroC010.RegistroC490, RegistroC490Count, [&](const TRegistroC490& r) {
        AddLinha(Reg("C490") + d(r.DT_DOC_INI) + d(r.DT_DOC_FIN) + s(r.COD_MOD));
        EscreveItensEcf(r.RegistroC491, RegistroC491Count, FOnBeforeWriteRegistroC491);
        EscreveItensEcf(r.RegistroC495, RegistroC495Count, FOnBeforeWriteRegistroC495);
        EscreveProcessos("C499", r.RegistroC499, RegistroC499Count);
    });
}

} // namespace contrib
