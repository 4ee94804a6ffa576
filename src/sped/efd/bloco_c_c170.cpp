// Writers of the item line C170 with its children C171 to C181, and of the
// document's C185, C186, C190 (with C191) and C195 (with C197).

#include "bloco_c.h"
#include "bloco_c_campos.h"

#include "bloco_0.h"

namespace efd {

using enum TApuracaoIPI;
using enum TCodSit;
using enum TIndFrt;
using enum TIndOper;
using enum TIndOperST;
using enum TIndPerfil;
using enum TIndPgto;
using enum TIndVeicOper;
using enum TOrigemProcesso;
using enum TTipoTransporte;
using enum TVersaoLeiauteSPEDFiscal;

namespace {

// Maps the IPI assessment period to a one-character code: iaMensal gives "0", iaDecendial gives
// "1" and iaNenhum gives a single space, not an empty string. iaNenhum leaves the switch by break,
// so it shares the final return with a value outside the enumeration. There is no default label,
// so a compiler that checks enum switches can point out a new enumerator that has no case here.
QString ApuracaoText(TApuracaoIPI Value) {
    switch (Value) {
    case iaMensal:
        return QStringLiteral("0");
    case iaDecendial:
        return QStringLiteral("1");
    case iaNenhum:
        break;
    }
    return QStringLiteral(" ");
}

// An empty CST_ICMS is written "000"; the other codes keep their size rule.
QString CstIcms(const QString& Value) {
    // isEmpty() is true for a null QString as well as for "", so both become "000".
    // WriteRegistroC170 is the one caller; C185, C186 and C190 pass their CST_ICMS on unchanged,
    // so an empty code there is left to LFill.
    return Value.isEmpty() ? QStringLiteral("000") : Value;
}

} // namespace

// Writes the items of one document, each followed at once by its own children, because the EFD
// format ties a child line to the parent line above it. Moving the child calls to a second loop
// would attach the children to the last item. The event object is optional: when EventsBloco_C()
// returns null, a default-constructed event is passed instead. The lists in RegC100 stay filled
// after writing, unlike the C300, C350, C400 and C495 lists, which their writers clear.
void TBloco_C::WriteRegistroC170(TRegistroC100* RegC100) {
    auto* ev = EventsBloco_C();
    // Sits outside the loop, so it is called once per document, even for one without items.
    AddGancho(ev ? ev->OnBeforeWriteRegistroC170() : TWriteRegistroEvent());
    // The mask for the PIS and COFINS percentage rates depends on the date: four decimal places
    // from 2012-01-01, two before. A rate of 1.65 is thus 1.6500 under the first mask and 1.65
    // under the second. The rates in ALIQ_PIS_R and ALIQ_COFINS_R keep four places in both cases.
    const QString percMask = DesdeData(2012, 1, 1) ? QStringLiteral("#0.0000") : QStringLiteral("#0.00");
    // Counts the lines for which AddLinha returned true, so the total may be lower than the size
    // of the list. The child writers in this file count by list size instead.
    int n = 0;
    for (auto& r : RegC100->RegistroC170) {
        // Fields are recognised by their position, so this order is part of the format: leaving
        // one out or swapping two shifts or mixes up the values that follow. After the record code
        // come 36 fields, NUM_ITEM to COD_CTA. IND_MOV is written as a number taken from its
        // enumerator through Ord, so reordering that enumeration would change the output.
        QString linha = Reg("C170") + LFill(r->NUM_ITEM) +                                      // NUM_ITEM
                        LFill(r->COD_ITEM) +                                                    // COD_ITEM
                        LFill(r->DESCR_COMPL) +                                                 // DESCR_COMPL
                        LFill(r->QTD, 0, 5, false, u'0', QStringLiteral("#0.00000")) +          // QTD
                        LFill(r->UNID) +                                                        // UNID
                        LFill(r->VL_ITEM) +                                                     // VL_ITEM
                        LFill(r->VL_DESC) +                                                     // VL_DESC
                        LFill(Ord(r->IND_MOV)) +                                                // IND_MOV
                        LFill(CstIcms(r->CST_ICMS), 3) +                                        // CST_ICMS
                        LFill(r->CFOP, 4) +                                                     // CFOP
                        LFill(r->COD_NAT) +                                                     // COD_NAT
                        LFill(r->VL_BC_ICMS) +                                                  // VL_BC_ICMS
                        LFill(r->ALIQ_ICMS) +                                                   // ALIQ_ICMS
                        LFill(r->VL_ICMS) +                                                     // VL_ICMS
                        LFill(r->VL_BC_ICMS_ST) +                                               // VL_BC_ICMS_ST
                        LFill(r->ALIQ_ST) +                                                     // ALIQ_ST
                        LFill(r->VL_ICMS_ST) +                                                  // VL_ICMS_ST
                        LFill(ApuracaoText(r->IND_APUR)) +                                      // IND_APUR
                        LFill(r->CST_IPI, 2, true) +                                            // CST_IPI
                        LFill(r->COD_ENQ) +                                                     // COD_ENQ
                        LFill(r->VL_BC_IPI) +                                                   // VL_BC_IPI
                        LFill(r->ALIQ_IPI) +                                                    // ALIQ_IPI
                        LFill(r->VL_IPI) +                                                      // VL_IPI
                        LFill(r->CST_PIS, 2, true) +                                            // CST_PIS
                        LFill(r->VL_BC_PIS, 0, 2, true) +                                       // VL_BC_PIS
                        LFill(r->ALIQ_PIS_PERC, 0, 4, true, u'0', percMask) +                   // ALIQ_PIS_PERC
                        LFill(r->QUANT_BC_PIS, 0, 3, true, u'0', QStringLiteral("#0.000")) +    // QUANT_BC_PIS
                        LFill(r->ALIQ_PIS_R, 0, 4, true, u'0', QStringLiteral("#0.0000")) +     // ALIQ_PIS_R
                        LFill(r->VL_PIS, 0, 2, true) +                                          // VL_PIS
                        LFill(r->CST_COFINS, 2, true) +                                         // CST_COFINS
                        LFill(r->VL_BC_COFINS, 0, 2, true) +                                    // VL_BC_COFINS
                        LFill(r->ALIQ_COFINS_PERC, 0, 4, true, u'0', percMask) +                // ALIQ_COFINS_PERC
                        LFill(r->QUANT_BC_COFINS, 0, 3, true, u'0', QStringLiteral("#0.000")) + // QUANT_BC_COFINS
                        LFill(r->ALIQ_COFINS_R, 0, 4, true, u'0', QStringLiteral("#0.0000")) +  // ALIQ_COFINS_R
                        LFill(r->VL_COFINS, 0, 2, true) +                                       // VL_COFINS
                        LFill(r->COD_CTA);                                                      // COD_CTA
        // Must come after COD_CTA, as the 37th field. With an older layout the line ends at
        // COD_CTA, and a value held in VL_ABAT_NT is not written.
        if (DesdeLeiaute(vlVersao112))
            linha += LFill(r->VL_ABAT_NT, 0, 2, true); // VL_ABAT_NT (from layout 013)
        // The line event travels with the text for this record; the writers of C171 to C181 pass
        // the text alone. A false result skips the count but not the children, which are written
        // below either way.
        if (AddLinha(linha, ev ? ev->OnWriteRegistroC170() : TWriteRegistroEvent()))
            ++n;

        // The children follow in ascending record order, and each writer loops over its own list,
        // so an empty list adds no line.
        WriteRegistroC171(r.get());
        WriteRegistroC172(r.get());
        WriteRegistroC173(r.get());
        WriteRegistroC174(r.get());
        WriteRegistroC175(r.get());
        WriteRegistroC176(r.get());
        // C177 is written just for a declarant whose UF is "PE"; for another state its list is
        // neither written nor counted. Block 0 and its Registro0000 are dereferenced here without
        // a null test, so they must exist before the first item is written.
        if (Bloco_0()->Registro0000()->UF == QLatin1String("PE"))
            WriteRegistroC177(r.get());
        WriteRegistroC178(r.get());
        WriteRegistroC179(r.get());
        // C180 and C181 also need the document, because their rule depends on its IND_OPER, which
        // the item does not carry into these calls.
        WriteRegistroC180(RegC100, r.get());
        WriteRegistroC181(RegC100, r.get());
    }
    // Comes after the children of the last item, so the pair of hooks encloses the whole group of
    // C170 lines and their children.
    AddGancho(ev ? ev->OnAfterWriteRegistroC170() : TWriteRegistroEvent());
    // Reports the lines of this document alone, since n starts at zero on each call.
    Conta(RegistroC170Count, n);
}

// Called once per item, like the other child writers down to C181, so the count passed to Conta
// covers the list of that item and not the whole document.
void TBloco_C::WriteRegistroC171(TRegistroC170* RegC170) {
    for (auto& r : RegC170->RegistroC171) {
        AddLinha(Reg("C171") + LFill(r->NUM_TANQUE, 3) + // NUM_TANQUE
                 DFill(r->QTDE, 3));                     // QTDE
    }
    Conta(RegistroC171Count, RegC170->RegistroC171.Count());
}

// The three values use LFill with its default format; the count is taken from the list after the
// loop and does not depend on what AddLinha returned.
void TBloco_C::WriteRegistroC172(TRegistroC170* RegC170) {
    for (auto& r : RegC170->RegistroC172) {
        AddLinha(Reg("C172") + LFill(r->VL_BC_ISSQN) + // VL_BC_ISSQN
                 LFill(r->ALIQ_ISSQN) +                // ALIQ_ISSQN
                 LFill(r->VL_ISSQN));                  // VL_ISSQN
    }
    Conta(RegistroC172Count, RegC170->RegistroC172.Count());
}

// IND_MED and TP_PROD are written as numbers through Ord, so the order of their enumerators is
// part of the output. QTD_ITEM is passed with 3 decimals, while VL_TAB_MAX keeps the default
// format for amounts.
void TBloco_C::WriteRegistroC173(TRegistroC170* RegC170) {
    for (auto& r : RegC170->RegistroC173) {
        AddLinha(Reg("C173") + LFill(r->LOTE_MED) + // LOTE_MED
                 DFill(r->QTD_ITEM, 3) +            // QTD_ITEM
                 LFillDate(r->DT_FAB) +             // DT_FAB
                 LFillDate(r->DT_VAL) +             // DT_VAL
                 LFill(Ord(r->IND_MED)) +           // IND_MED
                 LFill(Ord(r->TP_PROD)) +           // TP_PROD
                 LFill(r->VL_TAB_MAX));             // VL_TAB_MAX
    }
    Conta(RegistroC173Count, RegC170->RegistroC173.Count());
}

// IND_ARM is converted by Ord as well, so a new enumerator belongs where it leaves the existing
// numbers unchanged.
void TBloco_C::WriteRegistroC174(TRegistroC170* RegC170) {
    for (auto& r : RegC170->RegistroC174) {
        AddLinha(Reg("C174") + LFill(Ord(r->IND_ARM)) + // IND_ARM
                 LFill(r->NUM_ARM) +                    // NUM_ARM
                 LFill(r->DESCR_COMPL));                // DESCR_COMPL
    }
    Conta(RegistroC174Count, RegC170->RegistroC174.Count());
}

void TBloco_C::WriteRegistroC175(TRegistroC170* RegC170) {
    for (auto& r : RegC170->RegistroC175) {
        // tovVendaOutros is written as 9, whatever its place in the enumeration; the other values
        // use their ordinal. A new enumerator that needs a code other than its ordinal must get a
        // case of its own here.
        const int oper = r->IND_VEIC_OPER == tovVendaOutros ? 9 : Ord(r->IND_VEIC_OPER);
        AddLinha(Reg("C175") + LFill(oper) + // IND_VEIC_OPER
                 LFill(r->CNPJ) +            // CNPJ
                 LFill(r->UF) +              // UF
                 LFill(r->CHASSI_VEIC));     // CHASSI_VEIC
    }
    Conta(RegistroC175Count, RegC170->RegistroC175.Count());
}

// Builds the line in up to three stages, each adding fields to the end: 8 fields at first, 17 more
// from 2017 and one more from vlVersao112. A line therefore has 8, 25 or 26 fields after the
// record code, and it is handed to AddLinha once it is complete.
void TBloco_C::WriteRegistroC176(TRegistroC170* RegC170) {
    // The date test does not depend on the record, so it is made once before the loop and applies
    // alike to the whole list.
    const bool from2017 = DesdeData(2017, 1, 1);
    for (auto& r : RegC170->RegistroC176) {
        QString linha = Reg("C176") + LFill(r->COD_MOD_ULT_E) + // COD_MOD_ULT_E
                        LFill(r->NUM_DOC_ULT_E) +               // NUM_DOC_ULT_E
                        LFill(r->SER_ULT_E) +                   // SER_ULT_E
                        LFillDate(r->DT_ULT_E) +                // DT_ULT_E
                        LFill(r->COD_PART_ULT_E) +              // COD_PART_ULT_E
                        DFill(r->QUANT_ULT_E, 3) +              // QUANT_ULT_E
                        DFill(r->VL_UNIT_ULT_E, 3) +            // VL_UNIT_ULT_E
                        DFill(r->VL_UNIT_BC_ST, 3);             // VL_UNIT_BC_ST
        // Before 2017 the line stops at VL_UNIT_BC_ST, and values already set in the later fields
        // are left out without a message.
        if (from2017) {
            // COD_MOT_RES goes through MotivoRessarcimentoToStr and not through Ord, so its code
            // comes from that conversion and not from the position of the enumerator.
            linha += LFill(r->CHAVE_NFE_ULT_E) +                       // CHAVE_NFE_ULT_E
                     LFill(r->NUM_ITEM_ULT_E) +                        // NUM_ITEM_ULT_E
                     DFill(r->VL_UNIT_BC_ICMS_ULT_E, 2, true) +        // VL_UNIT_BC_ICMS_ULT_E
                     DFill(r->ALIQ_ICMS_ULT_E, 2, true) +              // ALIQ_ICMS_ULT_E
                     DFill(r->VL_UNIT_LIMITE_BC_ICMS_ULT_E, 2, true) + // VL_UNIT_LIMITE_BC_ICMS_ULT_E
                     DFill(r->VL_UNIT_ICMS_ULT_E, 3, true) +           // VL_UNIT_ICMS_ULT_E
                     DFill(r->ALIQ_ST_ULT_E, 2, true) +                // ALIQ_ST_ULT_E
                     DFill(r->VL_UNIT_RES, 3, true) +                  // VL_UNIT_RES
                     LFill(r->COD_RESP_RET) +                          // COD_RESP_RET
                     LFill(MotivoRessarcimentoToStr(r->COD_MOT_RES)) + // COD_MOT_RES
                     LFill(r->CHAVE_NFE_RET) +                         // CHAVE_NFE_RET
                     LFill(r->COD_PART_NFE_RET) +                      // COD_PART_NFE_RET
                     LFill(r->SER_NFE_RET) +                           // SER_NFE_RET
                     LFill(r->NUM_NFE_RET) +                           // NUM_NFE_RET
                     LFill(r->ITEM_NFE_RET) +                          // ITEM_NFE_RET
                     LFill(r->COD_DA) +                                // COD_DA
                     LFill(r->NUM_DA);                                 // NUM_DA
            // Nested inside the 2017 test because this field follows NUM_DA: it can be added only
            // when the 17 fields before it are present.
            if (DesdeLeiaute(vlVersao112))
                linha += LFill(r->VL_UNIT_RES_FCP_ST, 0, 3); // VL_UNIT_RES_FCP_ST (from layout 013)
        }
        AddLinha(linha);
    }
    Conta(RegistroC176Count, RegC170->RegistroC176.Count());
}

// The record has two shapes under one code. From vlVersao112 it carries COD_INF_ITEM alone; before
// that it carries COD_SELO_IPI and QT_SELO_IPI, the quantity being passed with 0 decimals. The
// fields of the shape not in use are ignored even when filled. The restriction to "PE" is applied
// by WriteRegistroC170 and not here, so another caller would have to repeat it.
void TBloco_C::WriteRegistroC177(TRegistroC170* RegC170) {
    for (auto& r : RegC170->RegistroC177) {
        if (DesdeLeiaute(vlVersao112))
            AddLinha(Reg("C177") + LFill(r->COD_INF_ITEM)); // COD_INF_ITEM
        else
            AddLinha(Reg("C177") + LFill(r->COD_SELO_IPI) + // COD_SELO_IPI
                     LFill(r->QT_SELO_IPI, 0, 0));          // QT_SELO_IPI
    }
    Conta(RegistroC177Count, RegC170->RegistroC177.Count());
}

// QUANT_PAD is a quantity and is passed with 3 decimals, as in C171 and C173; VL_UNID keeps the
// default format for amounts.
void TBloco_C::WriteRegistroC178(TRegistroC170* RegC170) {
    for (auto& r : RegC170->RegistroC178) {
        AddLinha(Reg("C178") + LFill(r->CL_ENQ) + // CL_ENQ
                 LFill(r->VL_UNID) +              // VL_UNID
                 DFill(r->QUANT_PAD, 3));         // QUANT_PAD
    }
    Conta(RegistroC178Count, RegC170->RegistroC178.Count());
}

// The order runs from the original base and the ICMS ST amounts to the withheld base and amount.
// Since all five are plain amounts, a swapped pair would still look well formed, so check the
// order after an edit.
void TBloco_C::WriteRegistroC179(TRegistroC170* RegC170) {
    for (auto& r : RegC170->RegistroC179) {
        AddLinha(Reg("C179") + LFill(r->BC_ST_ORIG_DEST) + // BC_ST_ORIG_DEST
                 LFill(r->ICMS_ST_REP) +                   // ICMS_ST_REP
                 LFill(r->ICMS_ST_COMPL) +                 // ICMS_ST_COMPL
                 LFill(r->BC_RET) +                        // BC_RET
                 LFill(r->ICMS_RET));                      // ICMS_RET
    }
    Conta(RegistroC179Count, RegC170->RegistroC179.Count());
}

namespace {
// Builds the text shared by the C180 and C181 checks. "C180" as the argument yields "O
// RegistroC180, não deve ser gerado em movimentações de saída ou PerfilC, ...". Both places are
// filled by a single arg() call, so a percent sign in one value is not taken for the place of the
// other.
QString SaidaMsg(const char* Reg) {
    return QStringLiteral(
               "O Registro%1, não deve ser gerado em movimentações de saída ou %2, conforme ATO COTEPE 09/08")
        .arg(QLatin1String(Reg), QStringLiteral("PerfilC"));
}
} // namespace

void TBloco_C::WriteRegistroC180(TRegistroC100* RegC100, TRegistroC170* RegC170) {
    // The condition holds when the list is empty, or when the document is not outgoing and the
    // profile is not C. One C180 record in an incoming document passes under profile A, but fails
    // under profile C, and fails in an outgoing document under any profile. The order of the tests
    // matters: block 0 is read only for a filled list in a document that is not outgoing.
    Check(RegC170->RegistroC180.Count() == 0 ||
              !(RegC100->IND_OPER == tpSaidaPrestacao || Bloco_0()->Registro0000()->IND_PERFIL == pfPerfilC),
          SaidaMsg("C180"));
    for (auto& r : RegC170->RegistroC180) {
        // Quantities and unit values are passed with 6 decimals here, against 3 for the quantities
        // in C171, C173 and C178.
        AddLinha(Reg("C180") + LFill(r->COD_RESP_RET) + // COD_RESP_RET
                 DFill(r->QUANT_CONV, 6) +              // QUANT_CONV
                 LFill(r->UNID) +                       // UNID
                 DFill(r->VL_UNIT_CONV, 6) +            // VL_UNIT_CONV
                 DFill(r->VL_UNIT_ICMS_OP_CONV, 6) +    // VL_UNIT_ICMS_OP_CONV
                 DFill(r->VL_UNIT_BC_ICMS_ST_CONV, 6) + // VL_UNIT_BC_ICMS_ST_CONV
                 DFill(r->VL_UNIT_ICMS_ST_CONV, 6) +    // VL_UNIT_ICMS_ST_CONV
                 DFill(r->VL_UNIT_FCP_ST_CONV, 6) +     // VL_UNIT_FCP_ST_CONV
                 LFill(r->COD_DA) +                     // COD_DA
                 LFill(r->NUM_DA));                     // NUM_DA
    }
    Conta(RegistroC180Count, RegC170->RegistroC180.Count());
}

void TBloco_C::WriteRegistroC181(TRegistroC100* RegC100, TRegistroC170* RegC170) {
    // Same rule as for C180: a filled list needs a document that is not outgoing and a profile
    // other than C. A change to one condition most likely belongs in the other too, as both use
    // the same message.
    Check(RegC170->RegistroC181.Count() == 0 ||
              !(RegC100->IND_OPER == tpSaidaPrestacao || Bloco_0()->Registro0000()->IND_PERFIL == pfPerfilC),
          SaidaMsg("C181"));
    for (auto& r : RegC170->RegistroC181) {
        // The _SAIDA fields identify the outgoing document and its item, followed by the unit
        // values. VL_UNIT_CONV_SAIDA goes through DFill, the nine values after it through VDFill.
        // The stock values come before VL_UNIT_ICMS_NA_OPERACAO_CONV_SAIDA here, whereas C185 puts
        // them after its own ICMS fields, so the two lists cannot be copied from one another.
        AddLinha(Reg("C181") + LFill(r->COD_MOT_REST_COMPL) +           // COD_MOT_REST_COMPL
                 LFill(r->QUANT_CONV, 0, 6) +                           // QUANT_CONV
                 LFill(r->UNID) +                                       // UNID
                 LFill(r->COD_MOD_SAIDA) +                              // COD_MOD_SAIDA
                 LFill(r->SERIE_SAIDA) +                                // SERIE_SAIDA
                 LFill(r->ECF_FAB_SAIDA) +                              // ECF_FAB_SAIDA
                 LFill(r->NUM_DOC_SAIDA) +                              // NUM_DOC_SAIDA
                 LFill(r->CHV_DFE_SAIDA) +                              // CHV_DFE_SAIDA
                 LFillDate(r->DT_DOC_SAIDA) +                           // DT_DOC_SAIDA
                 LFill(r->NUM_ITEM_SAIDA) +                             // NUM_ITEM_SAIDA
                 DFill(r->VL_UNIT_CONV_SAIDA, 6, true) +                // VL_UNIT_CONV_SAIDA
                 VDFill(r->VL_UNIT_ICMS_OP_ESTOQUE_CONV_SAIDA, 6) +     // VL_UNIT_ICMS_OP_ESTOQUE_CONV_SAIDA
                 VDFill(r->VL_UNIT_ICMS_ST_ESTOQUE_CONV_SAIDA, 6) +     // VL_UNIT_ICMS_ST_ESTOQUE_CONV_SAIDA
                 VDFill(r->VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV_SAIDA, 6) + // VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV_SAIDA
                 VDFill(r->VL_UNIT_ICMS_NA_OPERACAO_CONV_SAIDA, 6) +    // VL_UNIT_ICMS_NA_OPERACAO_CONV_SAIDA
                 VDFill(r->VL_UNIT_ICMS_OP_CONV_SAIDA, 6) +             // VL_UNIT_ICMS_OP_CONV_SAIDA
                 VDFill(r->VL_UNIT_ICMS_ST_CONV_REST, 6) +              // VL_UNIT_ICMS_ST_CONV_REST
                 VDFill(r->VL_UNIT_FCP_ST_CONV_REST, 6) +               // VL_UNIT_FCP_ST_CONV_REST
                 VDFill(r->VL_UNIT_ICMS_ST_CONV_COMPL, 6) +             // VL_UNIT_ICMS_ST_CONV_COMPL
                 VDFill(r->VL_UNIT_FCP_ST_CONV_COMPL, 6));              // VL_UNIT_FCP_ST_CONV_COMPL
    }
    Conta(RegistroC181Count, RegC170->RegistroC181.Count());
}

// Belongs to the document and not to an item, so the line carries NUM_ITEM and COD_ITEM itself to
// name the item it refers to. It makes no check of operation or profile, unlike C180 and C181.
void TBloco_C::WriteRegistroC185(TRegistroC100* RegC100) {
    for (auto& r : RegC100->RegistroC185) {
        // CST_ICMS and CFOP are passed without a size, while C170 and C190 give them 3 and 4. The
        // last nine values go through VDFill, beginning with VL_UNIT_ICMS_NA_OPERACAO_CONV and
        // followed later by the stock values.
        AddLinha(Reg("C185") + LFill(r->NUM_ITEM) +               // NUM_ITEM
                 LFill(r->COD_ITEM) +                             // COD_ITEM
                 LFill(r->CST_ICMS) +                             // CST_ICMS
                 LFill(r->CFOP) +                                 // CFOP
                 LFill(r->COD_MOT_REST_COMPL) +                   // COD_MOT_REST_COMPL
                 DFill(r->QUANT_CONV, 6) +                        // QUANT_CONV
                 LFill(r->UNID) +                                 // UNID
                 DFill(r->VL_UNIT_CONV, 6) +                      // VL_UNIT_CONV
                 VDFill(r->VL_UNIT_ICMS_NA_OPERACAO_CONV, 6) +    // VL_UNIT_ICMS_NA_OPERACAO_CONV
                 VDFill(r->VL_UNIT_ICMS_OP_CONV, 6) +             // VL_UNIT_ICMS_OP_CONV
                 VDFill(r->VL_UNIT_ICMS_OP_ESTOQUE_CONV, 6) +     // VL_UNIT_ICMS_OP_ESTOQUE_CONV
                 VDFill(r->VL_UNIT_ICMS_ST_ESTOQUE_CONV, 6) +     // VL_UNIT_ICMS_ST_ESTOQUE_CONV
                 VDFill(r->VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV, 6) + // VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV
                 VDFill(r->VL_UNIT_ICMS_ST_CONV_REST, 6) +        // VL_UNIT_ICMS_ST_CONV_REST
                 VDFill(r->VL_UNIT_FCP_ST_CONV_REST, 6) +         // VL_UNIT_FCP_ST_CONV_REST
                 VDFill(r->VL_UNIT_ICMS_ST_CONV_COMPL, 6) +       // VL_UNIT_ICMS_ST_CONV_COMPL
                 VDFill(r->VL_UNIT_FCP_ST_CONV_COMPL, 6));        // VL_UNIT_FCP_ST_CONV_COMPL
    }
    Conta(RegistroC185Count, RegC100->RegistroC185.Count());
}

// Counterpart of C185 that also points to an incoming document: the _ENTRADA fields give its
// model, series, number, key, date and item. Its five unit values go through DFill, where C185
// uses VDFill for nine of its own.
void TBloco_C::WriteRegistroC186(TRegistroC100* RegC100) {
    for (auto& r : RegC100->RegistroC186) {
        AddLinha(Reg("C186") + LFill(r->NUM_ITEM) +             // NUM_ITEM
                 LFill(r->COD_ITEM) +                           // COD_ITEM
                 LFill(r->CST_ICMS) +                           // CST_ICMS
                 LFill(r->CFOP) +                               // CFOP
                 LFill(r->COD_MOT_REST_COMPL) +                 // COD_MOT_REST_COMPL
                 DFill(r->QUANT_CONV, 6) +                      // QUANT_CONV
                 LFill(r->UNID) +                               // UNID
                 LFill(r->COD_MOD_ENTRADA) +                    // COD_MOD_ENTRADA
                 LFill(r->SERIE_ENTRADA) +                      // SERIE_ENTRADA
                 LFill(r->NUM_DOC_ENTRADA) +                    // NUM_DOC_ENTRADA
                 LFill(r->CHV_DFE_ENTRADA) +                    // CHV_DFE_ENTRADA
                 LFillDate(r->DT_DOC_ENTRADA) +                 // DT_DOC_ENTRADA
                 LFill(r->NUM_ITEM_ENTRADA) +                   // NUM_ITEM_ENTRADA
                 DFill(r->VL_UNIT_CONV_ENTRADA, 6) +            // VL_UNIT_CONV_ENTRADA
                 DFill(r->VL_UNIT_ICMS_OP_CONV_ENTRADA, 6) +    // VL_UNIT_ICMS_OP_CONV_ENTRADA
                 DFill(r->VL_UNIT_BC_ICMS_ST_CONV_ENTRADA, 6) + // VL_UNIT_BC_ICMS_ST_CONV_ENTRADA
                 DFill(r->VL_UNIT_ICMS_ST_CONV_ENTRADA, 6) +    // VL_UNIT_ICMS_ST_CONV_ENTRADA
                 DFill(r->VL_UNIT_FCP_ST_CONV_ENTRADA, 6));     // VL_UNIT_FCP_ST_CONV_ENTRADA
    }
    Conta(RegistroC186Count, RegC100->RegistroC186.Count());
}

// Writes the summary lines of a document, each with its C191 children directly below it. The
// totals are taken from the record as they stand; nothing here adds them up from the C170 items or
// compares them.
void TBloco_C::WriteRegistroC190(TRegistroC100* RegC100) {
    for (auto& r : RegC100->RegistroC190) {
        AddLinha(Reg("C190") + LFill(r->CST_ICMS, 3) + // CST_ICMS
                 LFill(r->CFOP, 4) +                   // CFOP
                 LFill(r->ALIQ_ICMS, 6) +              // ALIQ_ICMS
                 LFill(r->VL_OPR) +                    // VL_OPR
                 LFill(r->VL_BC_ICMS) +                // VL_BC_ICMS
                 LFill(r->VL_ICMS) +                   // VL_ICMS
                 LFill(r->VL_BC_ICMS_ST) +             // VL_BC_ICMS_ST
                 LFill(r->VL_ICMS_ST) +                // VL_ICMS_ST
                 LFill(r->VL_RED_BC) +                 // VL_RED_BC
                 LFill(r->VL_IPI) +                    // VL_IPI
                 LFill(r->COD_OBS));                   // COD_OBS
        // For a layout before vlVersao112 the C191 list is skipped as a whole, so it is neither
        // written nor passed to Conta.
        if (DesdeLeiaute(vlVersao112))
            WriteRegistroC191(r.get());
    }
    Conta(RegistroC190Count, RegC100->RegistroC190.Count());
}

// Relies on WriteRegistroC190 for the layout test; called directly, it would write C191 under any
// layout.
void TBloco_C::WriteRegistroC191(TRegistroC190* RegC190) {
    for (auto& r : RegC190->RegistroC191) {
        AddLinha(Reg("C191") + LFill(r->VL_FCP_OP) + // VL_FCP_OP
                 LFill(r->VL_FCP_ST) +               // VL_FCP_ST
                 LFill(r->VL_FCP_RET));              // VL_FCP_RET
    }
    Conta(RegistroC191Count, RegC190->RegistroC191.Count());
}

// CamposObservacao supplies the fields after the record code and receives the block itself along
// with the record. The C197 lines follow their own C195 before the next one starts.
void TBloco_C::WriteRegistroC195(TRegistroC100* RegC100) {
    for (auto& r : RegC100->RegistroC195) {
        AddLinha(Reg("C195") + CamposObservacao(*this, *r));
        WriteRegistroC197(r.get());
    }
    Conta(RegistroC195Count, RegC100->RegistroC195.Count());
}

// Split in the same way: the record code is set here, while the fields and their order come from
// CamposAjuste. A change to the fields has to be made in that helper.
void TBloco_C::WriteRegistroC197(TRegistroC195* RegC195) {
    for (auto& r : RegC195->RegistroC197) {
        AddLinha(Reg("C197") + CamposAjuste(*this, *r));
    }
    Conta(RegistroC197Count, RegC195->RegistroC197.Count());
}

} // namespace efd
