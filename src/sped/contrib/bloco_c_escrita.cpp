// Block C: the establishment (C010) written in one or several calls, and the
// goods documents (C100 with C110, C111, C120, C170, C175). An establishment's
// CNPJ with wrong check digits goes to OnError; the line is written in every
// case.

#include "bloco_c.h"

#include "sped/txt/validators.h"

namespace contrib {

namespace {

// A document whose amounts, dates, participant and indicators are not
// reported: cancelled, cancelled late, denied or a voided number.
bool DocumentoAnulado(TCodSit ASituacao) {
    // A document with any status other than these four keeps its participant, dates, indicators
    // and amounts. The C100 writer asks this once per record and uses the answer both to blank the
    // record and to choose how its amounts are formatted.
    return ASituacao == TCodSit::sdfCancelado || ASituacao == TCodSit::sdfExtCancelado ||
           ASituacao == TCodSit::sdfDenegado || ASituacao == TCodSit::sdfInutilizado;
}

// Clears the record in place, so the caller's own data changes and not just the text of the line.
// It has to run before the C100 line is built, because that line reads the same fields. COD_SIT,
// the operation and issuer indicators, model, series and number are left alone, so a cancelled
// document still goes out with its identification.
void AnulaDocumento(TRegistroC100& r) {
    r.COD_PART.clear();
    // Only a voided number loses its key here. A cancelled, late cancelled or denied document
    // keeps the CHV_NFE it came with, and the line carries it.
    if (r.COD_SIT == TCodSit::sdfInutilizado)
        r.CHV_NFE.clear();
    r.DT_DOC = 0;
    r.DT_E_S = 0;
    // tpNenhum is the value for which IndPgtoC100 returns an empty string, so the payment field
    // carries no code.
    r.IND_PGTO = TIndPgto::tpNenhum;
    r.IND_FRT = TIndFrt::tfNenhum;
    // The loop goes over addresses because it must assign into the record; a list of the amounts
    // themselves would only change copies. These sixteen fields are the same ones the C100 writer
    // passes through its valor lambda, so an amount added to that line as not reported for these
    // documents belongs in this list too.
    for (Currency* valor : {&r.VL_DOC, &r.VL_DESC, &r.VL_ABAT_NT, &r.VL_MERC, &r.VL_FRT, &r.VL_SEG, &r.VL_OUT_DA,
                            &r.VL_BC_ICMS, &r.VL_ICMS, &r.VL_BC_ICMS_ST, &r.VL_ICMS_ST, &r.VL_IPI, &r.VL_PIS,
                            &r.VL_COFINS, &r.VL_PIS_ST, &r.VL_COFINS_ST})
        *valor = Currency();
}

} // namespace

// Gives the payment code of the C100 line. The switch has no default, so a value outside the four
// cases also ends at the empty string below.
QString TBloco_C::IndPgtoC100(TIndPgto AValor) const {
    switch (AValor) {
    case TIndPgto::tpVista:
        return QStringLiteral("0");
    case TIndPgto::tpPrazo:
        return QStringLiteral("1");
    case TIndPgto::tpSemPagamento:
        // The code for a document without payment depends on the date: DesdeData(2012, 7, 1) true
        // gives "2", and otherwise the same indicator is written as "9". The other two codes do
        // not vary with the date.
        return DesdeData(2012, 7, 1) ? QStringLiteral("2") : QStringLiteral("9");
    case TIndPgto::tpNenhum:
        break;
    }
    return QString();
}

// Two callbacks are handed over for each establishment: the first writes the C010 line and reads
// the record as const, the second writes everything below it and takes the record as modifiable,
// since the writers it calls empty their lists. Keeping them apart lets the line and its groups be
// handled separately when an establishment is written over several calls.
void TBloco_C::WriteRegistroC010(TRegistroC001* ARegistroC001) {
    EscreveListaParcial(
        ARegistroC001->RegistroC010, RegistroC010Count,
        [&](const TRegistroC010& r) {
            Check(sped::funChecaCNPJ(r.CNPJ),
                  QStringLiteral("(C-010) ESTABELECIMENTO: O CNPJ \"%1\" digitado é inválido!"), r.CNPJ);
            // IND_ESCRI is written as its ordinal plus one, so the first enumerator goes out as 1
            // and the second as 2. Reordering the enumerators would change the codes in the file
            // without any compile error.
            AddLinha(Reg("C010")     //
                     + s(r.CNPJ, 14) //
                     + i(Ord(r.IND_ESCRI) + 1));
        },
        [&](TRegistroC010& r) { EscreveGruposC010(r); });
}

// The order of the calls is the order of the registers under the C010 line, from C100 up to C860.
// The lines are placed under their establishment by position, so a new group has to be inserted at
// its place in the sequence and not simply added at the end.
void TBloco_C::EscreveGruposC010(TRegistroC010& ARegistroC010) {
    WriteRegistroC100(ARegistroC010);
    WriteRegistroC180(ARegistroC010);
    WriteRegistroC190(ARegistroC010);
    WriteRegistroC380(ARegistroC010);
    WriteRegistroC395(ARegistroC010);
    WriteRegistroC400(ARegistroC010);
    WriteRegistroC490(ARegistroC010);
    WriteRegistroC500(ARegistroC010);
    WriteRegistroC600(ARegistroC010);
    // The SAT receipts exist in the file from May 2015 on: before, nothing of
    // C800 or C860 is written or counted.
    if (ComCuponsSat()) {
        WriteRegistroC800(ARegistroC010);
        WriteRegistroC860(ARegistroC010);
    }
}

// Writes each document followed directly by its children. As records may be formatted on several
// cores, the body works only from its own record and locals; code added here must not rely on what
// the call for another document left behind.
void TBloco_C::WriteRegistroC100(TRegistroC010& ARegistroC010) {
    // A store's documents make the longest list of the file, as its
    // consolidated sales and purchases by item (C180, C190) do in a file of
    // that kind: each is formatted on the cores the process may use.
    EscreveEsvaziandoNosNucleos(ARegistroC010.RegistroC100, RegistroC100Count, [&](TRegistroC100& r) {
        // The status is kept in a local because the valor lambda needs it for every amount of the
        // line. AnulaDocumento does not touch COD_SIT, so the status written further down is still
        // the original one.
        const bool anulado = DocumentoAnulado(r.COD_SIT);
        if (anulado)
            AnulaDocumento(r);
        // The amounts of a document not reported are empty fields.
        const auto valor = [&](Currency AValor) { return anulado ? mOpc(AValor) : m(AValor); };
        // The order of the terms is the order of the fields, so moving one shifts the meaning of
        // the rest. With a regular status a zero discount goes through m, while for a cancelled
        // document the same zero goes through mOpc and leaves its field empty.
        AddLinha(Reg("C100")                       //
                 + e(IndTipoOperToStr(r.IND_OPER)) //
                 + i(Ord(r.IND_EMIT))              //
                 + s(r.COD_PART)                   //
                 + s(r.COD_MOD)                    //
                 + e(CodSitToStr(r.COD_SIT))       //
                 + s(r.SER)                        //
                 + s(r.NUM_DOC)                    //
                 + s(r.CHV_NFE)                    //
                 + d(r.DT_DOC)                     //
                 + d(r.DT_E_S)                     //
                 + valor(r.VL_DOC)                 //
                 + e(IndPgtoC100(r.IND_PGTO))      //
                 + valor(r.VL_DESC)                //
                 + valor(r.VL_ABAT_NT)             //
                 + valor(r.VL_MERC)                //
                 + e(IndFrtToStr(r.IND_FRT))       //
                 + valor(r.VL_FRT)                 //
                 + valor(r.VL_SEG)                 //
                 + valor(r.VL_OUT_DA)              //
                 + valor(r.VL_BC_ICMS)             //
                 + valor(r.VL_ICMS)                //
                 + valor(r.VL_BC_ICMS_ST)          //
                 + valor(r.VL_ICMS_ST)             //
                 + valor(r.VL_IPI)                 //
                 + valor(r.VL_PIS)                 //
                 + valor(r.VL_COFINS)              //
                 + valor(r.VL_PIS_ST)              //
                 + valor(r.VL_COFINS_ST));
        // The child lines carry no document number or key; they belong to the C100 line before
        // them by position alone. These calls therefore stay after its AddLinha and inside the
        // same callback, in register order from C110 to C175.
        EscreveLista(r.RegistroC110, RegistroC110Count,
                     [&](const TRegistroC110& c) { AddLinha(Reg("C110") + s(c.COD_INF) + s(c.TXT_COMPL)); });
        EscreveProcessos("C111", r.RegistroC111, RegistroC111Count);
        WriteRegistroC120(r);
        WriteRegistroC170(r);
        WriteRegistroC175(r);
    });
}

// COD_DOC_IMP is written as its plain ordinal, without the plus one that C010 applies to
// IND_ESCRI, so the first enumerator goes out as 0.
void TBloco_C::WriteRegistroC120(const TRegistroC100& ARegistroC100) {
    EscreveLista(ARegistroC100.RegistroC120, RegistroC120Count, [&](const TRegistroC120& r) {
        AddLinha(Reg("C120")             //
                 + i(Ord(r.COD_DOC_IMP)) //
                 + s(r.NUM_DOC__IMP)     //
                 + m(r.PIS_IMP)          //
                 + m(r.COFINS_IMP)       //
                 + s(r.NUM_ACDRAW, 20));
    });
}

// One line per item, carrying ICMS, IPI, PIS and COFINS side by side. The PIS and COFINS halves
// use the same formatters in the same order, so a change to one half normally has to be made in
// the other as well.
void TBloco_C::WriteRegistroC170(const TRegistroC100& ARegistroC100) {
    EscreveLista(ARegistroC100.RegistroC170, RegistroC170Count, [&](const TRegistroC170& r) {
        // IND_APUR is compared with iaVazio first because that enumerator means no period: its
        // ordinal would otherwise be written as if it were a code. Bases have 2 decimals, rates 4,
        // taxed quantities 3 and the item quantity 5. VL_PIS and VL_COFINS go through mVar, which
        // writes an unset value as zero.
        AddLinha(Reg("C170")                                                                             //
                 + s(r.NUM_ITEM)                                                                         //
                 + s(r.COD_ITEM)                                                                         //
                 + s(r.DESCR_COMPL)                                                                      //
                 + vf(r.QTD, 5)                                                                          //
                 + s(r.UNID)                                                                             //
                 + m(r.VL_ITEM)                                                                          //
                 + m(r.VL_DESC)                                                                          //
                 + i(Ord(r.IND_MOV))                                                                     //
                 + e(CstIcmsToStr(r.CST_ICMS))                                                           //
                 + s(r.CFOP, 4)                                                                          //
                 + s(r.COD_NAT)                                                                          //
                 + m(r.VL_BC_ICMS)                                                                       //
                 + m(r.ALIQ_ICMS)                                                                        //
                 + m(r.VL_ICMS)                                                                          //
                 + m(r.VL_BC_ICMS_ST)                                                                    //
                 + m(r.ALIQ_ST)                                                                          //
                 + m(r.VL_ICMS_ST)                                                                       //
                 + e(r.IND_APUR == TApuracaoIPI::iaVazio ? QString() : QString::number(Ord(r.IND_APUR))) //
                 + e(CstIpiToStr(r.CST_IPI))                                                             //
                 + s(r.COD_ENQ)                                                                          //
                 + mOpc(r.VL_BC_IPI)                                                                     //
                 + mOpc(r.ALIQ_IPI)                                                                      //
                 + mOpc(r.VL_IPI)                                                                        //
                 + e(CstPisToStr(r.CST_PIS))                                                             //
                 + vf(r.VL_BC_PIS, 2)                                                                    //
                 + vf(r.ALIQ_PIS_PERC, 4)                                                                //
                 + vf(r.QUANT_BC_PIS, 3)                                                                 //
                 + vf(r.ALIQ_PIS_R, 4)                                                                   //
                 + mVar(r.VL_PIS)                                                                        //
                 + e(CstCofinsToStr(r.CST_COFINS))                                                       //
                 + vf(r.VL_BC_COFINS, 2)                                                                 //
                 + vf(r.ALIQ_COFINS_PERC, 4)                                                             //
                 + vf(r.QUANT_BC_COFINS, 3)                                                              //
                 + vf(r.ALIQ_COFINS_R, 4)                                                                //
                 + mVar(r.VL_COFINS)                                                                     //
                 + s(r.COD_CTA));
    });
}

// Here, unlike in C170, the tax values go through v, so an unset PIS or COFINS value is an empty
// field and not a zero.
void TBloco_C::WriteRegistroC175(const TRegistroC100& ARegistroC100) {
    EscreveLista(ARegistroC100.RegistroC175, RegistroC175Count, [&](const TRegistroC175& r) {
        // Each tax has fields for both ways of taxing, a base with a percentage rate and a
        // quantity with a rate per unit. All of them keep their place in the line even when only
        // one pair is filled in.
        AddLinha(Reg("C175")                       //
                 + s(r.CFOP, 4)                    //
                 + v(r.VL_OPR)                     //
                 + v(r.VL_DESC)                    //
                 + e(CstPisToStr(r.CST_PIS))       //
                 + v(r.VL_BC_PIS)                  //
                 + v(r.ALIQ_PIS, 4, 8)             //
                 + v(r.QUANT_BC_PIS, 3)            //
                 + v(r.ALIQ_PIS_QUANT, 4)          //
                 + v(r.VL_PIS)                     //
                 + e(CstCofinsToStr(r.CST_COFINS)) //
                 + v(r.VL_BC_COFINS)               //
                 + v(r.ALIQ_COFINS, 4, 8)          //
                 + v(r.QUANT_BC_COFINS, 3)         //
                 + v(r.ALIQ_COFINS_QUANT, 4)       //
                 + v(r.VL_COFINS)                  //
                 + s(r.COD_CTA)                    //
                 + s(r.INFO_COMPL));
    });
}

} // namespace contrib
