// Block M: the writers. The PIS/Pasep side (M100 to M410) and the COFINS
// side (M500 to M810) are written in the same pattern; twins share their
// line builder, given the record code.

#include "bloco_m.h"

#include <iterator>

namespace contrib {

namespace {

// COD_AJ of M110, M220, M510, M620: the members of block P have no code here.
const char* const CodigosCodAj[] = {"01", "02", "03", "04", "05", "06"};
// NAT_CRED_DESC of M300, M700.
const char* const CodigosNatCredDesc[] = {"01", "02", "03", "04"};
static_assert(std::size(CodigosNatCredDesc) == Ord(TNatCredDesc::ncdPresAgroindustria) + 1);

} // namespace

// --- the twins' lines ---

QString TBloco_M::CamposAjuste(const TCamposAjuste& r) const {
    return e(IndAJToStr(r.IND_AJ))                     //
           + m(r.VL_AJ)                                //
           + eTabela(CodigosCodAj, r.COD_AJ, "TCodAj") //
           + s(r.NUM_DOC)                              //
           + s(r.DESCR_AJ)                             //
           + d(r.DT_REF);
}

QString TBloco_M::CamposDetalheAjuste(const TCamposDetalheAjuste& r, const QString& ACST) const {
    return m(r.DET_VALOR_AJ)  //
           + e(ACST)          // CST_PIS / CST_COFINS
           + m(r.DET_BC_CRED) //
           + m(r.DET_ALIQ)    //
           + d(r.DT_OPER_AJ)  //
           + s(r.DESC_AJ)     //
           + s(r.COD_CTA)     //
           + s(r.INFO_COMPL);
}

QString TBloco_M::CamposTotalContribuicao(const TCamposTotalContribuicao& r) const {
    return m(r.VL_TOT_CONT_NC_PER)     //
           + m(r.VL_TOT_CRED_DESC)     //
           + m(r.VL_TOT_CRED_DESC_ANT) //
           + m(r.VL_TOT_CONT_NC_DEV)   //
           + m(r.VL_RET_NC)            //
           + m(r.VL_OUT_DED_NC)        //
           + m(r.VL_CONT_NC_REC)       //
           + m(r.VL_TOT_CONT_CUM_PER)  //
           + m(r.VL_RET_CUM)           //
           + m(r.VL_OUT_DED_CUM)       //
           + m(r.VL_CONT_CUM_REC)      //
           + m(r.VL_TOT_CONT_REC);
}

QString TBloco_M::CamposCooperativa(const TCamposCooperativa& r) const {
    return e(IndTipCoopToStr(r.IND_TIP_COOP)) //
           + m(r.VL_BC_CONT_ANT_EXC_COOP)     //
           + m(r.VL_EXC_COOP_GER)             //
           + m(r.VL_EXC_ESP_COOP)             //
           + m(r.VL_BC_CONT);
}

QString TBloco_M::CamposAjusteBase(const TCamposAjusteBase& r) const {
    return e(IndAJToStr(r.IND_AJ_BC))              //
           + m(r.VL_AJ_BC)                         //
           + e(TabCodAjBaseCalcToStr(r.COD_AJ_BC)) //
           + s(r.NUM_DOC)                          //
           + s(r.DESCR_AJ_BC)                      //
           + d(r.DT_REF)                           //
           + s(r.COD_CTA)                          //
           + s(r.CNPJ)                             //
           + s(r.INFO_COMPL);
}

QString TBloco_M::CamposDiferimento(const TCamposDiferimento& r) const {
    return s(r.CNPJ)           //
           + m(r.VL_VEND)      //
           + m(r.VL_NAO_RECEB) //
           + m(r.VL_CONT_DIF)  //
           + m(r.VL_CRED_DIF)  //
           + s(r.COD_CRED);
}

QString TBloco_M::CamposContribuicaoDiferida(const TCamposContribuicaoDiferida& r) const {
    return e(CodContToStr(r.COD_CONT))                                    //
           + m(r.VL_CONT_APUR_DIFER)                                      //
           + eTabela(CodigosNatCredDesc, r.NAT_CRED_DESC, "TNatCredDesc") //
           + m(r.VL_CRED_DESC_DIFER)                                      //
           + m(r.VL_CONT_DIFER_ANT)                                       //
           + s(r.PER_APUR)                                                //
           + d(r.DT_RECEB);
}

QString TBloco_M::CamposReceitaSemContribuicao(const TCamposReceitaSemContribuicao& r, const QString& ACST) const {
    return e(ACST)           // CST_PIS / CST_COFINS
           + m(r.VL_TOT_REC) //
           + s(r.COD_CTA)    //
           + s(r.DESC_COMPL);
}

QString TBloco_M::CamposReceitaNatureza(const TCamposReceitaNatureza& r) const {
    return s(r.NAT_REC)   //
           + m(r.VL_REC)  //
           + s(r.COD_CTA) //
           + s(r.DESC_COMPL);
}

QString TBloco_M::CamposCredito(const TCamposCredito& r, const QVariant& AVL_BC, const QVariant& AALIQ,
                                const QVariant& AQUANT_BC, const QVariant& AALIQ_QUANT, Currency AVL_CRED_DIF) const {
    return s(r.COD_CRED)             //
           + i(Ord(r.IND_CRED_ORI))  //
           + v(AVL_BC)               // VL_BC_PIS / VL_BC_COFINS
           + vf(AALIQ, 4)            // ALIQ_PIS / ALIQ_COFINS
           + v(AQUANT_BC)            // QUANT_BC_PIS / QUANT_BC_COFINS
           + vf(AALIQ_QUANT, 4)      // ALIQ_PIS_QUANT / ALIQ_COFINS_QUANT
           + m(r.VL_CRED)            //
           + m(r.VL_AJUS_ACRES)      //
           + m(r.VL_AJUS_REDUC)      //
           + m(AVL_CRED_DIF)         // VL_CRED_DIF / VL_CRED_DIFER
           + m(r.VL_CRED_DISP)       //
           + i(Ord(r.IND_DESC_CRED)) //
           + v(r.VL_CRED_DESC)       //
           + m(r.SLD_CRED);
}

QString TBloco_M::CamposBaseCredito(const TCamposBaseCredito& r, const QString& ACST, const QVariant& AVL_BC_TOT,
                                    const QVariant& AVL_BC_CUM, const QVariant& AVL_BC_NC, const QVariant& AVL_BC,
                                    const QVariant& AQUANT_BC_TOT, const QVariant& AQUANT_BC) const {
    return e(NatBcCredToStr(r.NAT_BC_CRED)) //
           + e(ACST)                        // CST_PIS / CST_COFINS
           + v(AVL_BC_TOT)                  //
           + v(AVL_BC_CUM)                  //
           + v(AVL_BC_NC)                   //
           + v(AVL_BC)                      //
           + vf(AQUANT_BC_TOT, 3)           //
           + vf(AQUANT_BC, 3)               //
           + s(r.DESC_CRED);
}

QString TBloco_M::CamposContribuicao(const TCamposContribuicao& r, Currency AAJUS_ACRES_BC, Currency AAJUS_REDUC_BC,
                                     const QVariant& AALIQ, const QVariant& AQUANT_BC,
                                     const QVariant& AALIQ_QUANT) const {
    QString ajustesBase;
    if (DesdeVersao(TCodVer::vlVersao310))
        ajustesBase = m(AAJUS_ACRES_BC)   // VL_AJUS_ACRES_BC_PIS / _COFINS
                      + m(AAJUS_REDUC_BC) // VL_AJUS_REDUC_BC_PIS / _COFINS
                      + m(r.VL_BC_CONT_AJUS);
    return e(CodContToStr(r.COD_CONT)) //
           + m(r.VL_REC_BRT)           //
           + m(r.VL_BC_CONT)           //
           + ajustesBase               //
           + vf(AALIQ, 4)              // ALIQ_PIS / ALIQ_COFINS
           + vf(AQUANT_BC, 3)          // QUANT_BC_PIS / QUANT_BC_COFINS
           + vf(AALIQ_QUANT, 4)        // ALIQ_PIS_QUANT / ALIQ_COFINS_QUANT
           + m(r.VL_CONT_APUR)         //
           + m(r.VL_AJUS_ACRES)        //
           + m(r.VL_AJUS_REDUC)        //
           + v(r.VL_CONT_DIFER)        //
           + v(r.VL_CONT_DIFER_ANT)    //
           + m(r.VL_CONT_PER);
}

// --- PIS/Pasep ---

void TBloco_M::WriteRegistroM100(TRegistroM001* ARegistroM001) {
    EscreveLista(ARegistroM001->RegistroM100, RegistroM100Count, [&](const TRegistroM100& r) {
        AddLinha(Reg("M100") +
                 CamposCredito(r, r.VL_BC_PIS, r.ALIQ_PIS, r.QUANT_BC_PIS, r.ALIQ_PIS_QUANT, r.VL_CRED_DIF));
        EscreveLista(r.RegistroM105, RegistroM105Count, [&](const TRegistroM105& b) {
            AddLinha(Reg("M105") + CamposBaseCredito(b, CstPisToStr(b.CST_PIS), b.VL_BC_PIS_TOT, b.VL_BC_PIS_CUM,
                                                     b.VL_BC_PIS_NC, b.VL_BC_PIS, b.QUANT_BC_PIS_TOT, b.QUANT_BC_PIS));
        });
        EscreveLista(r.RegistroM110, RegistroM110Count, [&](const TRegistroM110& a) {
            AddLinha(Reg("M110") + CamposAjuste(a));
            EscreveLista(a.RegistroM115, RegistroM115Count, [&](const TRegistroM115& det) {
                AddLinha(Reg("M115") + CamposDetalheAjuste(det, CstPisToStr(det.CST_PIS)));
            });
        });
    });
}

void TBloco_M::WriteRegistroM200(TRegistroM001* ARegistroM001) {
    TRegistroM200& r = ARegistroM001->RegistroM200;
    AddLinha(Reg("M200") + CamposTotalContribuicao(r));
    Soma(RegistroM200Count, 1);
    EscreveLista(r.RegistroM205, RegistroM205Count, [&](const TCamposDebito& d) {
        AddLinha(Reg("M205") + s(d.NUM_CAMPO, 2) + s(d.COD_REC, 6) + m(d.VL_DEBITO));
    });
    WriteRegistroM210(&r);
}

void TBloco_M::WriteRegistroM210(TRegistroM200* ARegistroM200) {
    const bool cooperativa = Cooperativa();
    EscreveLista(ARegistroM200->RegistroM210, RegistroM210Count, [&](const TRegistroM210& r) {
        AddLinha(Reg("M210") + CamposContribuicao(r, r.VL_AJUS_ACRES_BC_PIS, r.VL_AJUS_REDUC_BC_PIS, r.ALIQ_PIS,
                                                  r.QUANT_BC_PIS, r.ALIQ_PIS_QUANT));
        if (cooperativa) {
            AddLinha(Reg("M211") + CamposCooperativa(r.RegistroM211));
            Soma(RegistroM211Count, 1);
        }
        EscreveLista(r.RegistroM215, RegistroM215Count,
                     [&](const TCamposAjusteBase& a) { AddLinha(Reg("M215") + CamposAjusteBase(a)); });
        EscreveLista(r.RegistroM220, RegistroM220Count, [&](const TRegistroM220& a) {
            AddLinha(Reg("M220") + CamposAjuste(a));
            EscreveLista(a.RegistroM225, RegistroM225Count, [&](const TRegistroM225& det) {
                AddLinha(Reg("M225") + CamposDetalheAjuste(det, CstPisToStr(det.CST_PIS)));
            });
        });
        EscreveLista(r.RegistroM230, RegistroM230Count,
                     [&](const TCamposDiferimento& dif) { AddLinha(Reg("M230") + CamposDiferimento(dif)); });
    });
}

void TBloco_M::WriteRegistroM300(TRegistroM001* ARegistroM001) {
    EscreveLista(ARegistroM001->RegistroM300, RegistroM300Count,
                 [&](const TCamposContribuicaoDiferida& r) { AddLinha(Reg("M300") + CamposContribuicaoDiferida(r)); });
}

void TBloco_M::WriteRegistroM350(TRegistroM001* ARegistroM001) {
    const TRegistroM350& r = ARegistroM001->RegistroM350;
    if (r.VL_TOT_FOL.raw() <= 0)
        return;
    AddLinha(Reg("M350")         //
             + m(r.VL_TOT_FOL)   //
             + m(r.VL_EXC_BC)    //
             + m(r.VL_TOT_BC)    //
             + m(r.ALIQ_PIS_FOL) //
             + m(r.VL_TOT_CONT_FOL));
    Soma(RegistroM350Count, 1);
}

void TBloco_M::WriteRegistroM400(TRegistroM001* ARegistroM001) {
    EscreveLista(ARegistroM001->RegistroM400, RegistroM400Count, [&](const TRegistroM400& r) {
        AddLinha(Reg("M400") + CamposReceitaSemContribuicao(r, CstPisToStr(r.CST_PIS)));
        EscreveLista(r.RegistroM410, RegistroM410Count,
                     [&](const TCamposReceitaNatureza& n) { AddLinha(Reg("M410") + CamposReceitaNatureza(n)); });
    });
}

// --- COFINS ---

void TBloco_M::WriteRegistroM500(TRegistroM001* ARegistroM001) {
    EscreveLista(ARegistroM001->RegistroM500, RegistroM500Count, [&](const TRegistroM500& r) {
        AddLinha(Reg("M500") + CamposCredito(r, r.VL_BC_COFINS, r.ALIQ_COFINS, r.QUANT_BC_COFINS, r.ALIQ_COFINS_QUANT,
                                             r.VL_CRED_DIFER));
        EscreveLista(r.RegistroM505, RegistroM505Count, [&](const TRegistroM505& b) {
            AddLinha(Reg("M505") + CamposBaseCredito(b, CstCofinsToStr(b.CST_COFINS), b.VL_BC_COFINS_TOT,
                                                     b.VL_BC_COFINS_CUM, b.VL_BC_COFINS_NC, b.VL_BC_COFINS,
                                                     b.QUANT_BC_COFINS_TOT, b.QUANT_BC_COFINS));
        });
        EscreveLista(r.RegistroM510, RegistroM510Count, [&](const TRegistroM510& a) {
            AddLinha(Reg("M510") + CamposAjuste(a));
            EscreveLista(a.RegistroM515, RegistroM515Count, [&](const TRegistroM515& det) {
                AddLinha(Reg("M515") + CamposDetalheAjuste(det, CstCofinsToStr(det.CST_COFINS)));
            });
        });
    });
}

void TBloco_M::WriteRegistroM600(TRegistroM001* ARegistroM001) {
    TRegistroM600& r = ARegistroM001->RegistroM600;
    AddLinha(Reg("M600") + CamposTotalContribuicao(r));
    Soma(RegistroM600Count, 1);
    EscreveLista(r.RegistroM605, RegistroM605Count, [&](const TCamposDebito& d) {
        AddLinha(Reg("M605") + s(d.NUM_CAMPO, 2) + s(d.COD_REC, 6) + m(d.VL_DEBITO));
    });
    WriteRegistroM610(&r);
}

void TBloco_M::WriteRegistroM610(TRegistroM600* ARegistroM600) {
    const bool cooperativa = Cooperativa();
    EscreveLista(ARegistroM600->RegistroM610, RegistroM610Count, [&](const TRegistroM610& r) {
        AddLinha(Reg("M610") + CamposContribuicao(r, r.VL_AJUS_ACRES_BC_COFINS, r.VL_AJUS_REDUC_BC_COFINS,
                                                  r.ALIQ_COFINS, r.QUANT_BC_COFINS, r.ALIQ_COFINS_QUANT));
        if (cooperativa) {
            AddLinha(Reg("M611") + CamposCooperativa(r.RegistroM611));
            Soma(RegistroM611Count, 1);
        }
        EscreveLista(r.RegistroM615, RegistroM615Count,
                     [&](const TCamposAjusteBase& a) { AddLinha(Reg("M615") + CamposAjusteBase(a)); });
        EscreveLista(r.RegistroM620, RegistroM620Count, [&](const TRegistroM620& a) {
            AddLinha(Reg("M620") + CamposAjuste(a));
            EscreveLista(a.RegistroM625, RegistroM625Count, [&](const TRegistroM625& det) {
                AddLinha(Reg("M625") + CamposDetalheAjuste(det, CstCofinsToStr(det.CST_COFINS)));
            });
        });
        EscreveLista(r.RegistroM630, RegistroM630Count,
                     [&](const TCamposDiferimento& dif) { AddLinha(Reg("M630") + CamposDiferimento(dif)); });
    });
}

void TBloco_M::WriteRegistroM700(TRegistroM001* ARegistroM001) {
    EscreveLista(ARegistroM001->RegistroM700, RegistroM700Count,
                 [&](const TCamposContribuicaoDiferida& r) { AddLinha(Reg("M700") + CamposContribuicaoDiferida(r)); });
}

void TBloco_M::WriteRegistroM800(TRegistroM001* ARegistroM001) {
    EscreveLista(ARegistroM001->RegistroM800, RegistroM800Count, [&](const TRegistroM800& r) {
        AddLinha(Reg("M800") + CamposReceitaSemContribuicao(r, CstCofinsToStr(r.CST_COFINS)));
        EscreveLista(r.RegistroM810, RegistroM810Count,
                     [&](const TCamposReceitaNatureza& n) { AddLinha(Reg("M810") + CamposReceitaNatureza(n)); });
    });
}

} // namespace contrib
