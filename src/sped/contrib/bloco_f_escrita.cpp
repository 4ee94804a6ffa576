// Block F: the writers. F010 reports a CNPJ with wrong check digits to
// OnError and is written all the same; the receipts of F500, F510, F525 and
// F550 are written from 2012 on only.

#include "bloco_f.h"

#include "sped/txt/validators.h"

#include <iterator>

namespace contrib {

using sped::funChecaCNPJ;

namespace {

// F525.IND_REC, F600.IND_NAT_RET, F700.IND_ORI_DED, F700.IND_NAT_DED,
// F800.COD_CRED: one code per member, in member order.
const char* const CodigosIndRec[] = {"01", "02", "03", "04", "05", "99"};
// A table is needed because the codes aren't simply the ordinal plus one: the fifth member gives
// "05" but the sixth gives "99".
const char* const CodigosIndNatRet[] = {"01", "02", "03", "04", "05", "99"};
// One entry shorter than the two tables above: here "99" follows "04", at index 4.
const char* const CodigosIndOriDed[] = {"01", "02", "03", "04", "99"};
const char* const CodigosIndNatDed[] = {"0", "1"};
// The codes jump, so no sum on the ordinal would do: index 5 is "106", index 6 is "108", index 8
// is "199" and index 9 starts again at "201". The last entry, "399", is at index 25.
const char* const CodigosCodCred[] = {"101", "102", "103", "104", "105", "106", "108", "109", "199",
                                      "201", "202", "203", "204", "205", "206", "208", "299", "301",
                                      "302", "303", "304", "305", "306", "307", "308", "399"};
// The table has 26 entries, so ccREOutros must have ordinal 25. Adding a member before it raises
// the ordinal and stops the build until a code is added. Only the length is compared; the order of
// the codes has to be kept by hand.
static_assert(std::size(CodigosCodCred) == Ord(TCodCred::ccREOutros) + 1);

// F600.IND_NAT_REC: "0", "1", and an empty field for inrNenhum.
QString IndNatRecToStr(TIndNatRec AValor) {
    // inrNenhum must be tested first, otherwise its ordinal would be written as if it were a code.
    // For the other members the ordinal is the code, which ties the order of TIndNatRec to the
    // file format.
    return AValor == TIndNatRec::inrNenhum ? QString() : QString::number(Ord(AValor));
}

} // namespace

// --- the shared groups ---

QString TBloco_F::CamposBemImobilizado(const TCamposBemImobilizado& r) const {
    // Opens the F120 and F130 lines right after the register name. All four values are enums
    // turned into their codes, so this part holds no amounts.
    return e(NatBcCredToStr(r.NAT_BC_CRED))         //
           + e(IdentBemImobToStr(r.IDENT_BEM_IMOB)) //
           + e(IndOrigCredToStr(r.IND_ORIG_CRED))   //
           + e(IndUtilBemImobToStr(r.IND_UTIL_BEM_IMOB));
}

// Closes the F120 and F130 lines, so nothing may be joined after it. The rates go through f with 4
// while bases and amounts go through m; PIS and COFINS must keep the same formats.
QString TBloco_F::CamposCreditoBemImobilizado(const TCamposCreditoBemImobilizado& r) const {
    return e(CstPisToStr(r.CST_PIS))         //
           + m(r.VL_BC_PIS)                  //
           + f(r.ALIQ_PIS, 4)                //
           + m(r.VL_PIS)                     //
           + e(CstCofinsToStr(r.CST_COFINS)) //
           + m(r.VL_BC_COFINS)               //
           + f(r.ALIQ_COFINS, 4)             //
           + m(r.VL_COFINS)                  //
           + s(r.COD_CTA)                    //
           + s(r.COD_CCUS)                   //
           + s(r.DESC_BEM_IMOB);
}

// F500 and F550 after their receipts: bases with 2 decimals and rates with 4
// whatever the mask; a CFOP of 0 gives an empty field.
QString TBloco_F::CamposReceitaAliquota(const TCamposReceitaAliquota& r) const {
    // The sum fixes the field positions: moving one term shifts every later field in both F500 and
    // F550. The caller puts the register name and the receipt amount in front.
    return e(CstPisToStr(r.CST_PIS))         //
           + m(r.VL_DESC_PIS)                //
           + f(r.VL_BC_PIS, 2)               //
           + f(r.ALIQ_PIS, 4)                //
           + m(r.VL_PIS)                     //
           + e(CstCofinsToStr(r.CST_COFINS)) //
           + m(r.VL_DESC_COFINS)             //
           + f(r.VL_BC_COFINS, 2)            //
           + f(r.ALIQ_COFINS, 4)             //
           + m(r.VL_COFINS)                  //
           + s(r.COD_MOD)                    //
           + iOpc(r.CFOP, 4)                 //
           + s(r.COD_CTA)                    //
           + s(r.INFO_COMPL);
}

// --- writers ---

void TBloco_F::WriteRegistroF010(TRegistroF001* ARegistroF001) {
    // The lambda takes the record as non-const because the writers below want a plain
    // TRegistroF010 pointer. The registers without such children take theirs by const reference.
    EscreveLista(ARegistroF001->RegistroF010, RegistroF010Count, [&](TRegistroF010& r) {
        // Comes before the line is added, so the message is raised ahead of any output for this
        // establishment. The result isn't tested: a wrong CNPJ is reported, then the F010 and all
        // its children follow as usual.
        Check(funChecaCNPJ(r.CNPJ), QStringLiteral("(F-010) ESTABELECIMENTO: O CNPJ \"%1\" digitado é inválido!"),
              r.CNPJ);
        // The parent line has to be added before any child writer runs, since a child belongs to
        // the nearest parent line above it.
        AddLinha(Reg("F010") + s(r.CNPJ, 14));
        // These calls fix the order of the registers inside an establishment, in ascending number.
        // Each one handles its own list and counter, and the receipts writers decide for
        // themselves whether the date lets them write, so no condition is needed here.
        WriteRegistroF100(&r);
        WriteRegistroF120(&r);
        WriteRegistroF130(&r);
        WriteRegistroF150(&r);
        WriteRegistroF200(&r);
        WriteRegistroF500(&r);
        WriteRegistroF510(&r);
        WriteRegistroF525(&r);
        WriteRegistroF550(&r);
        WriteRegistroF560(&r);
        WriteRegistroF600(&r);
        WriteRegistroF700(&r);
        WriteRegistroF800(&r);
    });
}

// Writes each F100 of the establishment followed at once by its F111 lines, before the next F100.
void TBloco_F::WriteRegistroF100(TRegistroF010* ARegistroF010) {
    EscreveLista(ARegistroF010->RegistroF100, RegistroF100Count, [&](const TRegistroF100& r) {
        // The bases and rates are given their own mask, "0.0000", in place of the one m uses by
        // default; the operation value and the tax amounts keep the default. The order here
        // differs from the class only in form, not in content: every field but the F111 list goes
        // into the line.
        AddLinha(Reg("F100")                                   //
                 + e(IndTpOperacaoReceitaToStr(r.IND_OPER))    //
                 + s(r.COD_PART)                               //
                 + s(r.COD_ITEM)                               //
                 + d(r.DT_OPER)                                //
                 + m(r.VL_OPER)                                //
                 + e(CstPisToStr(r.CST_PIS))                   //
                 + m(r.VL_BC_PIS, QStringLiteral("0.0000"))    //
                 + m(r.ALIQ_PIS, QStringLiteral("0.0000"))     //
                 + m(r.VL_PIS)                                 //
                 + e(CstCofinsToStr(r.CST_COFINS))             //
                 + m(r.VL_BC_COFINS, QStringLiteral("0.0000")) //
                 + m(r.ALIQ_COFINS, QStringLiteral("0.0000"))  //
                 + m(r.VL_COFINS)                              //
                 + e(NatBcCredToStr(r.NAT_BC_CRED))            //
                 + e(IndOrigCredToStr(r.IND_ORIG_CRED))        //
                 + s(r.COD_CTA)                                //
                 + s(r.COD_CCUS)                               //
                 + s(r.DESC_DOC_OPER));
        // Runs inside the lambda, once per F100. Moved outside, the references would all end up
        // below the last F100 and lose their parent. RegistroF111Count runs on over all parents:
        // two F100 records with 1 and 3 references give 4.
        EscreveProcessos("F111", r.RegistroF111, RegistroF111Count);
    });
}

// The line is put together from three pieces: the shared opening, the two amounts of F120, the
// shared closing.
void TBloco_F::WriteRegistroF120(TRegistroF010* ARegistroF010) {
    EscreveLista(ARegistroF010->RegistroF120, RegistroF120Count, [&](const TRegistroF120& r) {
        // r is a TRegistroF120, but each helper takes one of its two base classes, so the same r
        // is passed twice and the compiler picks the matching part.
        AddLinha(Reg("F120")                  //
                 + CamposBemImobilizado(r)    //
                 + m(r.VL_OPER_DEP)           //
                 + m(r.PARC_OPER_NAO_BC_CRED) //
                 + CamposCreditoBemImobilizado(r));
        EscreveProcessos("F129", r.RegistroF129, RegistroF129Count);
    });
}

// Same frame as WriteRegistroF120, with the acquisition fields and the number of instalments in
// the middle.
void TBloco_F::WriteRegistroF130(TRegistroF010* ARegistroF010) {
    EscreveLista(ARegistroF010->RegistroF130, RegistroF130Count, [&](const TRegistroF130& r) {
        // PARC_OPER_NAO_BC_CRED goes through mOpc here and through m in F120, so the two middles
        // can't be merged into one helper without changing one of the registers.
        AddLinha(Reg("F130")                        //
                 + CamposBemImobilizado(r)          //
                 + s(r.MES_OPER_AQUIS)              //
                 + m(r.VL_OPER_AQUIS)               //
                 + mOpc(r.PARC_OPER_NAO_BC_CRED)    //
                 + m(r.VL_BC_CRED)                  //
                 + e(IndNrParcToStr(r.IND_NR_PARC)) //
                 + CamposCreditoBemImobilizado(r));
        // F139 belongs to F130 as F129 does to F120; each pair has its own counter.
        EscreveProcessos("F139", r.RegistroF139, RegistroF139Count);
    });
}

// F150 has no children, so the lambda does nothing but add the line.
void TBloco_F::WriteRegistroF150(TRegistroF010* ARegistroF010) {
    EscreveLista(ARegistroF010->RegistroF150, RegistroF150Count, [&](const TRegistroF150& r) {
        // There is one base for both taxes, VL_BC_MEN_EST, placed before the PIS group, so the PIS
        // and COFINS groups hold only CST, rate and credit.
        AddLinha(Reg("F150")                        //
                 + e(NatBcCredToStr(r.NAT_BC_CRED)) //
                 + m(r.VL_TOT_EST)                  //
                 + m(r.EST_IMP)                     //
                 + m(r.VL_BC_EST)                   //
                 + m(r.VL_BC_MEN_EST)               //
                 + e(CstPisToStr(r.CST_PIS))        //
                 + f(r.ALIQ_PIS, 4)                 //
                 + m(r.VL_CRED_PIS)                 //
                 + e(CstCofinsToStr(r.CST_COFINS))  //
                 + f(r.ALIQ_COFINS, 4)              //
                 + m(r.VL_CRED_COFINS)              //
                 + s(r.DESC_EST)                    //
                 + s(r.COD_CTA));
    });
}

// Writes each sale with its three kinds of children: the F205 if the regime asks for it, then the
// F210 and F211 lists.
void TBloco_F::WriteRegistroF200(TRegistroF010* ARegistroF010) {
    // Asked once ahead of the list, because the answer depends on register 0110 and not on the
    // single sale. All F200 records of the establishment are thus treated alike.
    const bool comF205 = ComF205();
    EscreveLista(ARegistroF010->RegistroF200, RegistroF200Count, [&](TRegistroF200& r) {
        // The lambda takes r as non-const, for the F205 and F210 writers need a non-const pointer
        // to it.
        AddLinha(Reg("F200")                       //
                 + s(r.IND_OPER)                   //
                 + s(r.UNID_IMOB)                  //
                 + s(r.IDENT_EMP)                  //
                 + s(r.DESC_UNID_IMOB)             //
                 + s(r.NUM_CONT)                   //
                 + s(r.CPF_CNPJ_ADQU)              //
                 + d(r.DT_OPER)                    //
                 + m(r.VL_TOT_VEND)                //
                 + m(r.VL_REC_ACUM)                //
                 + m(r.VL_TOT_REC)                 //
                 + e(CstPisToStr(r.CST_PIS))       //
                 + m(r.VL_BC_PIS)                  //
                 + f(r.ALIQ_PIS, 4)                //
                 + m(r.VL_PIS)                     //
                 + e(CstCofinsToStr(r.CST_COFINS)) //
                 + m(r.VL_BC_COFINS)               //
                 + f(r.ALIQ_COFINS, 4)             //
                 + m(r.VL_COFINS)                  //
                 + m(r.PERC_REC_RECEB)             //
                 + s(r.IND_NAT_EMP)                //
                 + s(r.INF_COMP));
        // Under the cumulative regime the F205 is skipped whatever it holds, and its counter stays
        // as it was. F210 and F211 don't depend on this test.
        if (comF205)
            WriteRegistroF205(&r);
        WriteRegistroF210(&r);
        EscreveProcessos("F211", r.RegistroF211, RegistroF211Count);
    });
}

// Called at most once per F200 and writes exactly one line, even when the caller left all the
// amounts unset. There is no empty check: whether F205 appears is decided before the call.
void TBloco_F::WriteRegistroF205(TRegistroF200* ARegistroF200) {
    // A reference to the record inside the F200, so nothing is copied and no pointer has to be
    // tested.
    const TRegistroF205& r = ARegistroF200->RegistroF205;
    AddLinha(Reg("F205")                       //
             + m(r.VL_CUS_INC_ACUM_ANT)        //
             + m(r.VL_CUS_INC_PER_ESC)         //
             + m(r.VL_CUS_INC_ACUM)            //
             + m(r.VL_EXC_BC_CUS_INC_ACUM)     //
             + m(r.VL_BC_CUS_INC)              //
             + e(CstPisToStr(r.CST_PIS))       //
             + f(r.ALIQ_PIS, 4)                //
             + m(r.VL_CRED_PIS_ACUM)           //
             + m(r.VL_CRED_PIS_DESC_ANT)       //
             + m(r.VL_CRED_PIS_DESC)           //
             + m(r.VL_CRED_PIS_DESC_FUT)       //
             + e(CstCofinsToStr(r.CST_COFINS)) //
             + f(r.ALIQ_COFINS, 4)             //
             + m(r.VL_CRED_COFINS_ACUM)        //
             + m(r.VL_CRED_COFINS_DESC_ANT)    //
             + m(r.VL_CRED_COFINS_DESC)        //
             + m(r.VL_CRED_COFINS_DESC_FUT));
    // The list writers hand their counter to EscreveLista; F205 has no list, so it adds its own 1.
    // Without this, the total for F205 would stay at 0 while the lines are in the file.
    Soma(RegistroF205Count, 1);
}

// Takes the F200, not the F010, so that the lines of one sale stay beneath it. With an empty list
// it adds nothing.
void TBloco_F::WriteRegistroF210(TRegistroF200* ARegistroF200) {
    EscreveLista(ARegistroF200->RegistroF210, RegistroF210Count, [&](const TRegistroF210& r) {
        AddLinha(Reg("F210")                       //
                 + m(r.VL_CUS_ORC)                 //
                 + m(r.VL_EXC)                     //
                 + m(r.VL_CUS_ORC_AJU)             //
                 + m(r.VL_BC_CRED)                 //
                 + e(CstPisToStr(r.CST_PIS))       //
                 + f(r.ALIQ_PIS, 4)                //
                 + m(r.VL_CRED_PIS_UTIL)           //
                 + e(CstCofinsToStr(r.CST_COFINS)) //
                 + f(r.ALIQ_COFINS, 4)             //
                 + m(r.VL_CRED_COFINS_UTIL));
    });
}

// Left early before 2012, so neither F500 nor its F509 children are written and both counters stay
// unchanged, even if the caller filled the list. Counters and lines therefore still agree.
void TBloco_F::WriteRegistroF500(TRegistroF010* ARegistroF010) {
    if (!ComReceitasConsolidadas())
        return;
    EscreveLista(ARegistroF010->RegistroF500, RegistroF500Count, [&](const TRegistroF500& r) {
        // Only the leading amount is named here; everything from CST_PIS on comes from the helper
        // shared with F550.
        AddLinha(Reg("F500") + m(r.VL_REC_CAIXA) + CamposReceitaAliquota(r));
        EscreveProcessosReceita("F509", r.RegistroF509, RegistroF509Count);
    });
}

// The same date test as F500, made before the list is touched, so F519 can't appear without its
// parent.
void TBloco_F::WriteRegistroF510(TRegistroF010* ARegistroF010) {
    if (!ComReceitasConsolidadas())
        return;
    EscreveLista(ARegistroF010->RegistroF510, RegistroF510Count, [&](const TRegistroF510& r) {
        // Written out in full although F560 has the same fields: here quantities and rates go
        // through m and the CFOP through i, while F560 uses f with 3 and 4 and iOpc. Joining them
        // in one helper would change the text of one register.
        AddLinha(Reg("F510")                       //
                 + m(r.VL_REC_CAIXA)               //
                 + e(CstPisToStr(r.CST_PIS))       //
                 + m(r.VL_DESC_PIS)                //
                 + m(r.QUANT_BC_PIS)               //
                 + m(r.ALIQ_PIS_QUANT)             //
                 + m(r.VL_PIS)                     //
                 + e(CstCofinsToStr(r.CST_COFINS)) //
                 + m(r.VL_DESC_COFINS)             //
                 + m(r.QUANT_BC_COFINS)            //
                 + m(r.ALIQ_COFINS_QUANT)          //
                 + m(r.VL_COFINS)                  //
                 + s(r.COD_MOD)                    //
                 + i(r.CFOP, 4)                    //
                 + s(r.COD_CTA)                    //
                 + s(r.INFO_COMPL));
        EscreveProcessosReceita("F519", r.RegistroF519, RegistroF519Count);
    });
}

// Has the date test of the other receipts but no process references, so the lambda ends with the
// line.
void TBloco_F::WriteRegistroF525(TRegistroF010* ARegistroF010) {
    if (!ComReceitasConsolidadas())
        return;
    EscreveLista(ARegistroF010->RegistroF525, RegistroF525Count, [&](const TRegistroF525& r) {
        // eTabela gets the enum's name as text next to the table and the value; the name must be
        // changed together with the type.
        AddLinha(Reg("F525")                                     //
                 + m(r.VL_REC)                                   //
                 + eTabela(CodigosIndRec, r.IND_REC, "TInd_Rec") //
                 + s(r.CNPJ_CPF)                                 //
                 + s(r.NUM_DOC)                                  //
                 + s(r.COD_ITEM)                                 //
                 + m(r.VL_REC_DET)                               //
                 + e(CstPisToStr(r.CST_PIS))                     //
                 + e(CstCofinsToStr(r.CST_COFINS))               //
                 + s(r.INFO_COMPL)                               //
                 + s(r.COD_CTA));
    });
}

// Mirrors WriteRegistroF500, date test included. The differences are the amount in front,
// VL_REC_COMP, and the F559 children.
void TBloco_F::WriteRegistroF550(TRegistroF010* ARegistroF010) {
    if (!ComReceitasConsolidadas())
        return;
    EscreveLista(ARegistroF010->RegistroF550, RegistroF550Count, [&](const TRegistroF550& r) {
        AddLinha(Reg("F550") + m(r.VL_REC_COMP) + CamposReceitaAliquota(r));
        EscreveProcessosReceita("F559", r.RegistroF559, RegistroF559Count);
    });
}

// Has no date test: ComReceitasConsolidadas covers F500, F510, F525 and F550, so records placed in
// this list are written for any period.
void TBloco_F::WriteRegistroF560(TRegistroF010* ARegistroF010) {
    EscreveLista(ARegistroF010->RegistroF560, RegistroF560Count, [&](const TRegistroF560& r) {
        // Quantities take 3 and rates 4 as the second argument of f, and the CFOP goes through
        // iOpc, as it does in F500 and F550.
        AddLinha(Reg("F560")                       //
                 + m(r.VL_REC_COMP)                //
                 + e(CstPisToStr(r.CST_PIS))       //
                 + m(r.VL_DESC_PIS)                //
                 + f(r.QUANT_BC_PIS, 3)            //
                 + f(r.ALIQ_PIS_QUANT, 4)          //
                 + m(r.VL_PIS)                     //
                 + e(CstCofinsToStr(r.CST_COFINS)) //
                 + m(r.VL_DESC_COFINS)             //
                 + f(r.QUANT_BC_COFINS, 3)         //
                 + f(r.ALIQ_COFINS_QUANT, 4)       //
                 + m(r.VL_COFINS)                  //
                 + s(r.COD_MOD)                    //
                 + iOpc(r.CFOP, 4)                 //
                 + s(r.COD_CTA)                    //
                 + s(r.INFO_COMPL));
        EscreveProcessosReceita("F569", r.RegistroF569, RegistroF569Count);
    });
}

// One line per withholding. Its two enums are coded in different ways: IND_NAT_RET through a
// table, IND_NAT_REC through IndNatRecToStr, since only the second has a member that gives an
// empty field.
void TBloco_F::WriteRegistroF600(TRegistroF010* ARegistroF010) {
    EscreveLista(ARegistroF010->RegistroF600, RegistroF600Count, [&](const TRegistroF600& r) {
        // The base goes through f with 4, the withheld amounts through m. The CNPJ is written
        // without the width of 14 used in F010, and without a call to Check.
        AddLinha(Reg("F600")                                                   //
                 + eTabela(CodigosIndNatRet, r.IND_NAT_RET, "TIndNatRetFonte") //
                 + d(r.DT_RET)                                                 //
                 + f(r.VL_BC_RET, 4)                                           //
                 + m(r.VL_RET)                                                 //
                 + s(r.COD_REC)                                                //
                 + e(IndNatRecToStr(r.IND_NAT_REC))                            //
                 + s(r.CNPJ)                                                   //
                 + m(r.VL_RET_PIS)                                             //
                 + m(r.VL_RET_COFINS)                                          //
                 + s(r.IND_DEC));
    });
}

// Writes one line per deduction; there are no children and no date test.
void TBloco_F::WriteRegistroF700(TRegistroF010* ARegistroF010) {
    EscreveLista(ARegistroF010->RegistroF700, RegistroF700Count, [&](const TRegistroF700& r) {
        // Both indicators come from tables, even the one whose codes are just "0" and "1", so the
        // whole coding of F700 can be read at the top.
        AddLinha(Reg("F700")                                                      //
                 + eTabela(CodigosIndOriDed, r.IND_ORI_DED, "TIndOrigemDiversas") //
                 + eTabela(CodigosIndNatDed, r.IND_NAT_DED, "TIndNatDeducao")     //
                 + m(r.VL_DED_PIS)                                                //
                 + m(r.VL_DED_COFINS)                                             //
                 + m(r.VL_BC_OPER)                                                //
                 + s(r.CNPJ)                                                      //
                 + s(r.INF_COMP));
    });
}

// Last writer called for an establishment; after its lines comes the next F010, if there is one.
void TBloco_F::WriteRegistroF800(TRegistroF010* ARegistroF010) {
    EscreveLista(ARegistroF010->RegistroF800, RegistroF800Count, [&](const TRegistroF800& r) {
        // COD_CRED is the field guarded by the static_assert above: every ordinal up to that of
        // ccREOutros has an entry in CodigosCodCred.
        AddLinha(Reg("F800")                                       //
                 + s(r.IND_NAT_EVEN)                               //
                 + d(r.DT_EVEN)                                    //
                 + s(r.CNPJ_SUCED)                                 //
                 + s(r.PA_CONT_CRED)                               //
                 + eTabela(CodigosCodCred, r.COD_CRED, "TCodCred") //
                 + m(r.VL_CRED_PIS)                                //
                 + m(r.VL_CRED_COFINS)                             //
                 + m(r.PER_CRED_CIS));
    });
}

} // namespace contrib
