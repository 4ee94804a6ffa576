// Block 1: the writers. The PIS/Pasep and COFINS twins (1100/1500,
// 1101/1501, 1102/1502, 1200/1600, 1220/1620, 1300/1700) share one line
// builder each; block 1 reports no validation findings.

#include "bloco_1.h"

namespace contrib {

namespace {

// CST 53 to 56 and 63 to 66: the credit is split by kind of revenue (1102, 1502).
bool CstComRateio(int ACST) {
    // Both ranges include their ends and leave a gap between them: 53, 56, 63 and 66 give true,
    // while 50, 57, 60 and 67 give false. EscreveControleCredito asks this for each 1101 or 1501
    // to decide whether a split line follows.
    return (ACST >= 53 && ACST <= 56) || (ACST >= 63 && ACST <= 66);
}

} // namespace

// --- the twins' lines ---

QString TBloco_1::CamposControleCredito(const TCamposControleCredito& r) const {
    // The order of the terms is the order of the fields in the line, and both 1100 and 1500 are
    // built from it. A term added, dropped or moved here shifts the later fields in both
    // registers. The register code is not part of the result; the caller puts Reg(...) in front.
    return i(r.PER_APU_CRED, 6)        //
           + i(r.ORIG_CRED, 2)         //
           + s(r.CNPJ_SUC)             //
           + i(r.COD_CRED, 3)          //
           + m(r.VL_CRED_APU)          //
           + m(r.VL_CRED_EXT_APU)      //
           + m(r.VL_TOT_CRED_APU)      //
           + m(r.VL_CRED_DESC_PA_ANT)  //
           + m(r.VL_CRED_PER_PA_ANT)   //
           + m(r.VL_CRED_DCOMP_PA_ANT) //
           + m(r.SD_CRED_DISP_EFD)     //
           + m(r.VL_CRED_DESC_EFD)     //
           + m(r.VL_CRED_PER_EFD)      //
           + m(r.VL_CRED_DCOMP_EFD)    //
           + m(r.VL_CRED_TRANS)        //
           + m(r.VL_CRED_OUT)          //
           + m(r.SLD_CRED_FIM);
}

// The fields both twins have under the same name are read from r. The four that are named after
// the tax come in as arguments, picked by TGemeo. The last three arguments have the same type, so
// swapping two of them compiles without complaint and puts the values in the wrong fields.
QString TBloco_1::CamposDocumentoCredito(const TCamposDocumentoCredito& r, int ACST, Currency AVL_BC, Currency AALIQ,
                                         Currency AVL) const {
    // The base is passed to f with 3 and the rate with 4, while the tax amount goes through m like
    // VL_OPER. CST and the three values sit in the middle of the line, so the fields after them
    // depend on all four being present.
    return s(r.COD_PART)        //
           + s(r.COD_ITEM)      //
           + s(r.COD_MOD)       //
           + s(r.SER)           //
           + s(r.SUB_SER)       //
           + i(r.NUM_DOC)       //
           + d(r.DT_OPER)       //
           + s(r.CHV_NFE)       //
           + m(r.VL_OPER)       //
           + i(r.CFOP, 4)       //
           + s(r.NAT_BC_CRED)   //
           + i(r.IND_ORIG_CRED) //
           + i(ACST, 2)         // CST_PIS / CST_COFINS
           + f(AVL_BC, 3)       // VL_BC_PIS / VL_BC_COFINS
           + f(AALIQ, 4)        // ALIQ_PIS / ALIQ_COFINS
           + m(AVL)             // VL_PIS / VL_COFINS
           + s(r.COD_CTA)       //
           + s(r.COD_CCUS)      //
           + s(r.DESC_COMPL)    //
           + i(r.PER_ESCRIT, 6) //
           + s(r.CNPJ);
}

// The amounts stay QVariant down to vf, so an unset one is still distinguishable from a zero when
// it is formatted. ANT_MI receives what TGemeo::NT_MI returns; the leading A is only the parameter
// prefix.
QString TBloco_1::CamposCreditoPorReceita(const QVariant& ATRIB_MI, const QVariant& ANT_MI,
                                          const QVariant& AEXP) const {
    return vf(ATRIB_MI, 2) + vf(ANT_MI, 2) + vf(AEXP, 2);
}

// The credit amount is an argument because 1200 keeps it in VL_CRED_PIS_DESC and 1600 in
// VL_CRED_COFINS_DESC. It has to stay the fourth field, between VL_CONT_APUR and VL_CONT_DEV.
QString TBloco_1::CamposContribuicaoAnterior(const TCamposContribuicaoAnterior& r, Currency AVL_CRED_DESC) const {
    return i(r.PER_APUR_ANT, 6) //
           + s(r.NAT_CONT_REC)  //
           + m(r.VL_CONT_APUR)  //
           + m(AVL_CRED_DESC)   // VL_CRED_PIS_DESC / VL_CRED_COFINS_DESC
           + m(r.VL_CONT_DEV)   //
           + m(r.VL_OUT_DED)    //
           + m(r.VL_CONT_EXT)   //
           + m(r.VL_MUL)        //
           + m(r.VL_JUR)        //
           + d(r.DT_RECOL);
}

// Reached through EscreveCreditosUtilizados for 1220 and 1620. It starts like the 1100 line, but
// has no CNPJ_SUC between the origin and the code of the credit, so the two builders cannot share
// their first fields.
QString TBloco_1::CamposCreditoUtilizado(const TCamposCreditoUtilizado& r) const {
    return i(r.PER_APU_CRED, 6) //
           + i(r.ORIG_CRED, 2)  //
           + i(r.COD_CRED, 3)   //
           + m(r.VL_CRED);
}

// Reached through EscreveRetencoes for 1300 and 1700. Both registers change together when a term
// changes here.
QString TBloco_1::CamposRetencao(const TCamposRetencao& r) const {
    return i(r.IND_NAT_RET, 2)  //
           + i(r.PR_REC_RET, 6) //
           + m(r.VL_RET_APU)    //
           + m(r.VL_RET_DED)    //
           + m(r.VL_RET_PER)    //
           + m(r.VL_RET_DCOMP)  //
           + m(r.SLD_RET);
}

// One group of four fields: CST, base, rate and amount. The 1011 line calls it four times, so one
// more term here would add four fields to that line. Base and rate are both passed with 4, the
// amount with 2.
QString TBloco_1::GrupoCst(int ACST, const QVariant& AVL_BC, const QVariant& AALIQ, const QVariant& AVL) const {
    return i(ACST, 2) + vf(AVL_BC, 4) + vf(AALIQ, 4) + vf(AVL, 2);
}

// --- writers ---

void TBloco_1::WriteRegistro1001() {
    // The pointer is only borrowed: FAbertura keeps the ownership, and the writers below must not
    // delete what they receive.
    TRegistro1001* r = FAbertura.get();
    if (!r)
        return;
    // The opener goes out before ComDados is asked, so a block without data still gets its 1001
    // line and nothing below it. Unlike the openers of blocks A and C, this one does not test
    // QtdLinhas first: the block is written in a single call.
    EscreveAbertura("1001");
    if (!ComDados())
        return;
    // The order of these calls is the order of the registers in the output, in ascending code. A
    // new register family has to be called at its place in this sequence.
    WriteRegistro1010(r);
    WriteRegistro1020(r);
    WriteRegistro1050(r);
    WriteRegistro1100(r);
    WriteRegistro1200(r);
    WriteRegistro1300(r);
    WriteRegistro1500(r);
    WriteRegistro1600(r);
    WriteRegistro1700(r);
    WriteRegistro1800(r);
    WriteRegistro1900(r);
}

// The record is taken by non-const reference because WriteRegistro1011 wants a mutable pointer to
// its parent.
void TBloco_1::WriteRegistro1010(TRegistro1001* ARegistro1001) {
    EscreveLista(ARegistro1001->Registro1010, Registro1010Count, [&](TRegistro1010& r) {
        AddLinha(Reg("1010")            //
                 + s(r.NUM_PROC)        //
                 + s(r.ID_SEC_JUD)      //
                 + s(r.ID_VARA)         //
                 + i(r.IND_NAT_ACAO, 2) //
                 + s(r.DESC_DEC_JUD)    //
                 + d(r.DT_SENT_JUD));
        // Children are written inside the parent's callback, right after its line, since a 1011
        // carries no reference to its 1010 and is tied to it by position. Two 1010 records with
        // two and one children give 1010, 1011, 1011, 1010, 1011.
        WriteRegistro1011(&r);
    });
}

void TBloco_1::WriteRegistro1011(TRegistro1010* ARegistro1010) {
    EscreveLista(ARegistro1010->Registro1011, Registro1011Count, [&](const TRegistro1011& r) {
        // The four GrupoCst calls make 16 fields: PIS, COFINS, then the suspended PIS and the
        // suspended COFINS. With six fields before and three after them, 25 fields follow the
        // register code.
        AddLinha(Reg("1011")                                                                              //
                 + s(r.REG_REF)                                                                           //
                 + s(r.CHAVE_DOC)                                                                         //
                 + s(r.COD_PART)                                                                          //
                 + s(r.COD_ITEM)                                                                          //
                 + d(r.DT_OPER)                                                                           //
                 + m(r.VL_OPER)                                                                           //
                 + GrupoCst(r.CST_PIS, r.VL_BC_PIS, r.ALIQ_PIS, r.VL_PIS)                                 //
                 + GrupoCst(r.CST_COFINS, r.VL_BC_COFINS, r.ALIQ_COFINS, r.VL_COFINS)                     //
                 + GrupoCst(r.CST_PIS_SUSP, r.VL_BC_PIS_SUSP, r.ALIQ_PIS_SUSP, r.VL_PIS_SUSP)             //
                 + GrupoCst(r.CST_COFINS_SUSP, r.VL_BC_COFINS_SUSP, r.ALIQ_COFINS_SUSP, r.VL_COFINS_SUSP) //
                 + s(r.COD_CTA)                                                                           //
                 + s(r.COD_CCUS)                                                                          //
                 + s(r.DESC_DOC_OPER));
    });
}

void TBloco_1::WriteRegistro1020(TRegistro1001* ARegistro1001) {
    EscreveLista(ARegistro1001->Registro1020, Registro1020Count, [&](const TRegistro1020& r) {
        AddLinha(Reg("1020")            //
                 + s(r.NUM_PROC)        //
                 + i(r.IND_NAT_ACAO, 2) //
                 + d(r.DT_DEC_ADM));
    });
}

void TBloco_1::WriteRegistro1050(TRegistro1001* ARegistro1001) {
    EscreveLista(ARegistro1001->Registro1050, Registro1050Count, [&](const TRegistro1050& r) {
        // VL_AJ_TOT is followed by eleven amounts, one for each CST from 01 to 09 and then 49 and
        // 99. The total is written as the caller set it and is not summed from them here, so the
        // caller has to keep the two in agreement.
        AddLinha(Reg("1050")                                 //
                 + d(r.DT_REF)                               //
                 + e(TabCodAjBaseCalcToStr(r.IND_AJ_BC))     //
                 + s(r.CNPJ, 14)                             //
                 + m(r.VL_AJ_TOT)                            //
                 + m(r.VL_AJ_CST01)                          //
                 + m(r.VL_AJ_CST02)                          //
                 + m(r.VL_AJ_CST03)                          //
                 + m(r.VL_AJ_CST04)                          //
                 + m(r.VL_AJ_CST05)                          //
                 + m(r.VL_AJ_CST06)                          //
                 + m(r.VL_AJ_CST07)                          //
                 + m(r.VL_AJ_CST08)                          //
                 + m(r.VL_AJ_CST09)                          //
                 + m(r.VL_AJ_CST49)                          //
                 + m(r.VL_AJ_CST99)                          //
                 + e(IndicadorApropAjusteToStr(r.IND_APROP)) //
                 + s(r.NUM_REC)                              //
                 + s(r.INFO_COMPL));
    });
}

// What tells the PIS/Pasep twin from the COFINS one.
template <typename TPai> struct TGemeo;

// The primary template is declared but not defined, so using EscreveControleCredito with a type
// that has no specialisation fails at compile time. The members are static: no TGemeo object is
// ever created.
template <> struct TGemeo<TRegistro1100> {
    static constexpr const char* Pai = "1100";
    static constexpr const char* Doc = "1101";
    static constexpr const char* Rateio = "1102";
    // The counters are pointers to members because there is no block object at this point.
    // EscreveControleCredito binds them with this->*, so each block instance adds to its own
    // counters.
    static constexpr int TBloco_1::*ContaPai = &TBloco_1::Registro1100Count;
    static constexpr int TBloco_1::*ContaDoc = &TBloco_1::Registro1101Count;
    static constexpr int TBloco_1::*ContaRateio = &TBloco_1::Registro1102Count;
    // Returned by reference so that the child list is walked in place and not copied.
    static const TRegistro1101List& Docs(const TRegistro1100& r) { return r.Registro1101; }
    static int CST(const TRegistro1101& r) { return r.CST_PIS; }
    static Currency VL_BC(const TRegistro1101& r) { return r.VL_BC_PIS; }
    static Currency ALIQ(const TRegistro1101& r) { return r.ALIQ_PIS; }
    static Currency VL(const TRegistro1101& r) { return r.VL_PIS; }
    // Registro1102 is a single member inside each 1101, not a list, so there is at most one split
    // line for each document. The amounts are returned by reference to that member and live as
    // long as the record.
    static const QVariant& TRIB_MI(const TRegistro1101& r) { return r.Registro1102.VL_CRED_PIS_TRIB_MI; }
    static const QVariant& NT_MI(const TRegistro1101& r) { return r.Registro1102.VL_CRED_PIS_NT_MI; }
    static const QVariant& EXP(const TRegistro1101& r) { return r.Registro1102.VL_CRED_PIS_EXP; }
};

// The member names must match those of the 1100 specialisation, because the shared writer reaches
// both through the alias G. A member the writer starts to use has to be added to both.
template <> struct TGemeo<TRegistro1500> {
    static constexpr const char* Pai = "1500";
    static constexpr const char* Doc = "1501";
    static constexpr const char* Rateio = "1502";
    static constexpr int TBloco_1::*ContaPai = &TBloco_1::Registro1500Count;
    static constexpr int TBloco_1::*ContaDoc = &TBloco_1::Registro1501Count;
    static constexpr int TBloco_1::*ContaRateio = &TBloco_1::Registro1502Count;
    static const TRegistro1501List& Docs(const TRegistro1500& r) { return r.Registro1501; }
    static int CST(const TRegistro1501& r) { return r.CST_COFINS; }
    static Currency VL_BC(const TRegistro1501& r) { return r.VL_BC_COFINS; }
    static Currency ALIQ(const TRegistro1501& r) { return r.ALIQ_COFINS; }
    static Currency VL(const TRegistro1501& r) { return r.VL_COFINS; }
    static const QVariant& TRIB_MI(const TRegistro1501& r) { return r.Registro1502.VL_CRED_COFINS_TRIB_MI; }
    static const QVariant& NT_MI(const TRegistro1501& r) { return r.Registro1502.VL_CRED_COFINS_NT_MI; }
    static const QVariant& EXP(const TRegistro1501& r) { return r.Registro1502.VL_CRED_COFINS_EXP; }
};

// 1100 or 1500, each followed by its 1101 or 1501 list, each of those by its
// 1102 or 1502 when the CST splits the credit.
template <typename TPai> void TBloco_1::EscreveControleCredito(const TRegistroList<TPai>& ALista) {
    using G = TGemeo<TPai>;
    // TPai selects the codes, counters and accessors, so one body serves both twins. For a 1100
    // with two 1101 records of CST 50 and 53 the lines are 1100, 1101, 1101, 1102.
    EscreveLista(ALista, this->*G::ContaPai, [&](const TPai& pai) {
        AddLinha(Reg(G::Pai) + CamposControleCredito(pai));
        // The record is taken as auto because its type differs between the twins: TRegistro1101 or
        // TRegistro1501. It must convert to TCamposDocumentoCredito for the line builder.
        EscreveLista(G::Docs(pai), this->*G::ContaDoc, [&](const auto& r) {
            AddLinha(Reg(G::Doc) + CamposDocumentoCredito(r, G::CST(r), G::VL_BC(r), G::ALIQ(r), G::VL(r)));
            // The line is written inside the condition itself, and the order of the operands
            // matters: with CST 50 the test stops before AddLinha and no line is produced. With
            // CST 53 the line is attempted and counted only if AddLinha returns true. Soma is
            // needed because 1102 is no list and so has no EscreveLista of its own to take the
            // counter.
            if (CstComRateio(G::CST(r)) &&
                AddLinha(Reg(G::Rateio) + CamposCreditoPorReceita(G::TRIB_MI(r), G::NT_MI(r), G::EXP(r))))
                Soma(this->*G::ContaRateio, 1);
        });
    });
}

// TPai is deduced from the list's element type, so passing Registro1100 here is what picks the
// PIS/Pasep specialisation.
void TBloco_1::WriteRegistro1100(TRegistro1001* ARegistro1001) {
    EscreveControleCredito(ARegistro1001->Registro1100);
}

void TBloco_1::WriteRegistro1500(TRegistro1001* ARegistro1001) {
    EscreveControleCredito(ARegistro1001->Registro1500);
}

// L is a template parameter because 1220 and 1620 have different list types. The callback takes
// the common base, so the elements of L must derive from TCamposCreditoUtilizado. The counter
// comes by reference and belongs to the register named in AReg; code, list and counter have to
// match.
template <typename L> void TBloco_1::EscreveCreditosUtilizados(const char* AReg, const L& ALista, int& AContador) {
    EscreveLista(ALista, AContador,
                 [&](const TCamposCreditoUtilizado& r) { AddLinha(Reg(AReg) + CamposCreditoUtilizado(r)); });
}

// Same scheme as for the credits used, with TCamposRetencao as the common base of the elements.
template <typename L> void TBloco_1::EscreveRetencoes(const char* AReg, const L& ALista, int& AContador) {
    EscreveLista(ALista, AContador, [&](const TCamposRetencao& r) { AddLinha(Reg(AReg) + CamposRetencao(r)); });
}

void TBloco_1::WriteRegistro1200(TRegistro1001* ARegistro1001) {
    EscreveLista(ARegistro1001->Registro1200, Registro1200Count, [&](TRegistro1200& r1200) {
        AddLinha(Reg("1200") + CamposContribuicaoAnterior(r1200, r1200.VL_CRED_PIS_DESC));
        // The 1210 lines of a 1200 all come before its 1220 lines, and both groups are written
        // before the next 1200.
        EscreveLista(r1200.Registro1210, Registro1210Count, [&](const TRegistro1210& r) {
            AddLinha(Reg("1210")                 //
                     + s(r.CNPJ)                 //
                     + e(CstPisToStr(r.CST_PIS)) //
                     + s(r.COD_PART)             //
                     + d(r.DT_OPER)              //
                     + m(r.VL_OPER)              //
                     + m(r.VL_BC_PIS)            //
                     + m(r.ALIQ_PIS)             //
                     + m(r.VL_PIS)               //
                     + s(r.COD_CTA)              //
                     + s(r.DESC_COMPL));
        });
        EscreveCreditosUtilizados("1220", r1200.Registro1220, Registro1220Count);
    });
}

void TBloco_1::WriteRegistro1600(TRegistro1001* ARegistro1001) {
    EscreveLista(ARegistro1001->Registro1600, Registro1600Count, [&](TRegistro1600& r1600) {
        AddLinha(Reg("1600") + CamposContribuicaoAnterior(r1600, r1600.VL_CRED_COFINS_DESC));
        // This line has no builder in common with 1210: the CST comes from another enumeration,
        // and base and rate go through f with 3 and 4 where 1210 uses m. Merging the two would
        // change the text of one of them.
        EscreveLista(r1600.Registro1610, Registro1610Count, [&](const TRegistro1610& r) {
            AddLinha(Reg("1610")                       //
                     + s(r.CNPJ)                       //
                     + e(CstCofinsToStr(r.CST_COFINS)) //
                     + s(r.COD_PART)                   //
                     + d(r.DT_OPER)                    //
                     + m(r.VL_OPER)                    //
                     + f(r.VL_BC_COFINS, 3)            //
                     + f(r.ALIQ_COFINS, 4)             //
                     + m(r.VL_COFINS)                  //
                     + s(r.COD_CTA)                    //
                     + s(r.DESC_COMPL));
        });
        EscreveCreditosUtilizados("1620", r1600.Registro1620, Registro1620Count);
    });
}

// A 1300 has no child registers, so the whole family is one call to the shared writer; 1700 works
// the same way.
void TBloco_1::WriteRegistro1300(TRegistro1001* ARegistro1001) {
    EscreveRetencoes("1300", ARegistro1001->Registro1300, Registro1300Count);
}

void TBloco_1::WriteRegistro1700(TRegistro1001* ARegistro1001) {
    EscreveRetencoes("1700", ARegistro1001->Registro1700, Registro1700Count);
}

void TBloco_1::WriteRegistro1800(TRegistro1001* ARegistro1001) {
    EscreveLista(ARegistro1001->Registro1800, Registro1800Count, [&](TRegistro1800& r) {
        AddLinha(Reg("1800")          //
                 + s(r.INC_IMOB)      //
                 + m(r.REC_RECEB_RET) //
                 + m(r.REC_FIN_RET)   //
                 + m(r.BC_RET)        //
                 + m(r.ALIQ_RET)      //
                 + m(r.VL_REC_UNI)    //
                 + d(r.DT_REC_UNI)    //
                 + s(r.COD_REC));
        // The process lines follow the 1800 they belong to through the shared process writer,
        // which takes the code, the list and the counter.
        EscreveProcessos("1809", r.Registro1809, Registro1809Count);
    });
}

void TBloco_1::WriteRegistro1900(TRegistro1001* ARegistro1001) {
    EscreveLista(ARegistro1001->Registro1900, Registro1900Count, [&](const TRegistro1900& r) {
        // Three of the fields are enumerations turned into their codes by the ToStr functions:
        // COD_SIT and the two CSTs. CFOP goes through iOpc here, unlike the i used on the 1101 and
        // 1501 lines.
        AddLinha(Reg("1900")                       //
                 + s(r.CNPJ)                       //
                 + s(r.COD_MOD)                    //
                 + s(r.SER)                        //
                 + s(r.SUB_SER)                    //
                 + e(CodSitFToStr(r.COD_SIT))      //
                 + m(r.VL_TOT_REC)                 //
                 + i(r.QUANT_DOC)                  //
                 + e(CstPisToStr(r.CST_PIS))       //
                 + e(CstCofinsToStr(r.CST_COFINS)) //
                 + iOpc(r.CFOP, 4)                 //
                 + s(r.INF_COMPL)                  //
                 + s(r.COD_CTA));
    });
}

// To be called after WriteRegistro1001, because the closer is the last line of the block. Without
// a closer object nothing is written.
void TBloco_1::WriteRegistro1990() {
    if (FEncerramento)
        AddEncerramento("1990");
}

} // namespace contrib
