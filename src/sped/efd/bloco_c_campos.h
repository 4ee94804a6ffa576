#pragma once

// Field runs that several block C registers share under different codes:
// each returns the fields after the record code, in line order.

#include "efdblocos.h"

#include "sped/txt/txtclass.h"

#include <QString>

namespace efd {

// COD_OBS and TXT_COMPL of an observation: C195, C595, C855, C895.
template <typename R> QString CamposObservacao(const sped::TTXTClass& T, const R& r) {
    return T.LFill(r.COD_OBS) +  // COD_OBS
           T.LFill(r.TXT_COMPL); // TXT_COMPL
}

// An adjustment derived from an observation: C197, C597, C857, C897.
template <typename R> QString CamposAjuste(const sped::TTXTClass& T, const R& r) {
    return T.LFill(r.COD_AJ) +         // COD_AJ
           T.LFill(r.DESCR_COMPL_AJ) + // DESCR_COMPL_AJ
           T.LFill(r.COD_ITEM) +       // COD_ITEM
           T.LFill(r.VL_BC_ICMS) +     // VL_BC_ICMS
           T.LFill(r.ALIQ_ICMS, 6) +   // ALIQ_ICMS
           T.LFill(r.VL_ICMS) +        // VL_ICMS
           T.LFill(r.VL_OUTROS);       // VL_OUTROS
}

// The head of an analytic total: CST_ICMS, CFOP, ALIQ_ICMS (its size acting
// only when unmasked), VL_OPR, VL_BC_ICMS, VL_ICMS.
template <typename R> QString CamposAnalitico(const sped::TTXTClass& T, const R& r, int TamanhoAliq = 6) {
    return T.LFill(r.CST_ICMS, 3) +            // CST_ICMS
           T.LFill(r.CFOP, 4) +                // CFOP
           T.LFill(r.ALIQ_ICMS, TamanhoAliq) + // ALIQ_ICMS
           T.LFill(r.VL_OPR) +                 // VL_OPR
           T.LFill(r.VL_BC_ICMS) +             // VL_BC_ICMS
           T.LFill(r.VL_ICMS);                 // VL_ICMS
}

// An analytic total with tax substitution: C590 and C790.
template <typename R> QString CamposAnaliticoST(const sped::TTXTClass& T, const R& r) {
    return CamposAnalitico(T, r) +    // CST_ICMS to VL_ICMS
           T.LFill(r.VL_BC_ICMS_ST) + // VL_BC_ICMS_ST
           T.LFill(r.VL_ICMS_ST) +    // VL_ICMS_ST
           T.LFill(r.VL_RED_BC) +     // VL_RED_BC
           T.LFill(r.COD_OBS);        // COD_OBS
}

// The thirteen complementary unit values of tax substitution of C330, C380,
// C430 and C480: six decimals when unmasked, the last four optional.
template <typename R> QString CamposUnitariosST(const sped::TTXTClass& T, const R& r) {
    return T.LFill(r.COD_MOT_REST_COMPL) +                     // COD_MOT_REST_COMPL
           T.LFill(r.QUANT_CONV, 0, 6) +                       // QUANT_CONV
           T.LFill(r.UNID) +                                   // UNID
           T.LFill(r.VL_UNIT_CONV, 0, 6) +                     // VL_UNIT_CONV
           T.LFill(r.VL_UNIT_ICMS_NA_OPERACAO_CONV, 0, 6) +    // VL_UNIT_ICMS_NA_OPERACAO_CONV
           T.LFill(r.VL_UNIT_ICMS_OP_CONV, 0, 6) +             // VL_UNIT_ICMS_OP_CONV
           T.LFill(r.VL_UNIT_ICMS_OP_ESTOQUE_CONV, 0, 6) +     // VL_UNIT_ICMS_OP_ESTOQUE_CONV
           T.LFill(r.VL_UNIT_ICMS_ST_ESTOQUE_CONV, 0, 6) +     // VL_UNIT_ICMS_ST_ESTOQUE_CONV
           T.LFill(r.VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV, 0, 6) + // VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV
           T.VDFill(r.VL_UNIT_ICMS_ST_CONV_REST, 6) +          // VL_UNIT_ICMS_ST_CONV_REST
           T.VDFill(r.VL_UNIT_FCP_ST_CONV_REST, 6) +           // VL_UNIT_FCP_ST_CONV_REST
           T.VDFill(r.VL_UNIT_ICMS_ST_CONV_COMPL, 6) +         // VL_UNIT_ICMS_ST_CONV_COMPL
           T.VDFill(r.VL_UNIT_FCP_ST_CONV_COMPL, 6);           // VL_UNIT_FCP_ST_CONV_COMPL
}

// The complementary values of one SAT item: C815 and C880.
template <typename R> QString CamposUnitariosSAT(const sped::TTXTClass& T, const R& r) {
    return T.LFill(r.COD_MOT_REST_COMPL) +                   // COD_MOT_REST_COMPL
           T.LFill(r.QUANT_CONV, 0, 6) +                     // QUANT_CONV
           T.LFill(r.UNID) +                                 // UNID
           T.LFill(r.VL_UNIT_CONV, 0, 6) +                   // VL_UNIT_CONV
           T.VLFill(r.VL_UNIT_ICMS_NA_OPERACAO_CONV, 6) +    // VL_UNIT_ICMS_NA_OPERACAO_CONV
           T.VLFill(r.VL_UNIT_ICMS_OP_CONV, 6) +             // VL_UNIT_ICMS_OP_CONV
           T.VLFill(r.VL_UNIT_ICMS_OP_ESTOQUE_CONV, 6) +     // VL_UNIT_ICMS_OP_ESTOQUE_CONV
           T.VLFill(r.VL_UNIT_ICMS_ST_ESTOQUE_CONV, 6) +     // VL_UNIT_ICMS_ST_ESTOQUE_CONV
           T.VLFill(r.VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV, 6) + // VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV
           T.VDFill(r.VL_UNIT_ICMS_ST_CONV_REST, 6) +        // VL_UNIT_ICMS_ST_CONV_REST
           T.VDFill(r.VL_UNIT_FCP_ST_CONV_REST, 6) +         // VL_UNIT_FCP_ST_CONV_REST
           T.VDFill(r.VL_UNIT_ICMS_ST_CONV_COMPL, 6) +       // VL_UNIT_ICMS_ST_CONV_COMPL
           T.VDFill(r.VL_UNIT_FCP_ST_CONV_COMPL, 6);         // VL_UNIT_FCP_ST_CONV_COMPL
}

// A cancelled, denied or voided document: situations 02 to 05.
bool SituacaoCancelada(TCodSit AValue);

// The finding of a register that a profile should not carry.
QString MensagemPerfil(const char* AReg, const char* AMovimento, const char* APerfil, bool AEspaco = false);

} // namespace efd
