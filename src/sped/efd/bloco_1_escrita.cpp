// Writers of block 1 below 1001, beside 1010, 1600 and 1601 (bloco_1.cpp).
// Each list writer adds its lines and then the list's size to its counter;
// the children follow their parent's line.

#include "bloco_1.h"

namespace efd {

namespace {

// Two-digit code of a member: its ordinal plus APrimeiro.
QString Codigo2(int AOrdinal, int APrimeiro) {
    // The number is padded to two digits with zeros: ordinal 0 with APrimeiro 1 gives "01", and
    // ordinal 9 gives "10". The width is a minimum, so 100 or more would come out with three
    // digits. The code depends on the ordinal, so renumbering an enum would change the output.
    return QStringLiteral("%1").arg(AOrdinal + APrimeiro, 2, 10, QLatin1Char('0'));
}

// TP_LIGACAO of 1500: a connection without a kind is written as a single-phase one.
int TipoLigacao1500(TTpLigacao AValue) {
    // Members other than tlNenhum are written as their ordinal, so the enum's values are the codes
    // in the output.
    return AValue == TTpLigacao::tlNenhum ? 1 : Ord(AValue);
}

// The 1700 and 1710 numbers: digits only once trimmed (an empty number fails).
bool SoDigitos(const QString& AValor) {
    // Outer blanks are tolerated: " 123 " passes, while "12 3", "-5" and a blank text fail.
    const QString v = AValor.trimmed();
    // Without this test the loop would have nothing to reject and an empty number would pass.
    if (v.isEmpty())
        return false;
    // Compares against the ASCII digits, so digits of other scripts, which QChar::isDigit would
    // accept, are refused.
    for (QChar c : v)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

// --- 1100 to 1255 ---

void TBloco_1::WriteRegistro1100(TRegistro1001* Reg1001) {
    // Each 1100 line is followed at once by its 1105 lines, and each of those by its 1110 lines.
    // The child lines carry no key of the parent, so their position is the only link.
    for (auto& r : Reg1001->Registro1100) {
        // IND_DOC and NAT_EXP are written as plain ordinals, so the values of their enums matter,
        // while TP_CHC goes through a conversion function.
        AddLinha(Reg("1100") + LFill(Ord(r->IND_DOC)) +  // IND_DOC
                 LFill(r->NRO_DE) +                      // NRO_DE
                 LFillDate(r->DT_DE) +                   // DT_DE
                 LFill(Ord(r->NAT_EXP)) +                // NAT_EXP
                 LFill(r->NRO_RE) +                      // NRO_RE
                 LFillDate(r->DT_RE) +                   // DT_RE
                 LFill(r->CHC_EMB) +                     // CHC_EMB
                 LFillDate(r->DT_CHC) +                  // DT_CHC
                 LFillDate(r->DT_AVB) +                  // DT_AVB
                 LFill(ConhecEmbarqueToStr(r->TP_CHC)) + // TP_CHC
                 LFill(r->PAIS));                        // PAIS
        WriteRegistro1105(r.get());
    }
    // Added once after the loop, for the whole list; moving it inside would add the list size
    // again for each item, so 3 items would count as 9.
    Soma(Registro1100Count, Reg1001->Registro1100.Count());
}

// Runs once for each 1100. An empty list writes nothing and adds 0.
void TBloco_1::WriteRegistro1105(TRegistro1100* Reg1100) {
    for (auto& r : Reg1100->Registro1105) {
        AddLinha(Reg("1105") + LFill(r->COD_MOD) + // COD_MOD
                 LFill(r->SERIE) +                 // SERIE
                 LFill(r->NUM_DOC) +               // NUM_DOC
                 LFill(r->CHV_NFE) +               // CHV_NFE
                 LFillDate(r->DT_DOC) +            // DT_DOC
                 LFill(r->COD_ITEM));              // COD_ITEM
        WriteRegistro1110(r.get());
    }
    Soma(Registro1105Count, Reg1100->Registro1105.Count());
}

void TBloco_1::WriteRegistro1110(TRegistro1105* Reg1105) {
    // The quantity asks for 3 decimals. 1110 has no children, so the loop needs no further call.
    for (auto& r : Reg1105->Registro1110)
        AddLinha(Reg("1110") + LFill(r->COD_PART) + // COD_PART
                 LFill(r->COD_MOD) +                // COD_MOD
                 LFill(r->SER) +                    // SER
                 LFill(r->NUM_DOC) +                // NUM_DOC
                 LFillDate(r->DT_DOC) +             // DT_DOC
                 LFill(r->CHV_NFE) +                // CHV_NFE
                 LFill(r->NR_MEMO) +                // NR_MEMO
                 DFill(r->QTD, 3) +                 // QTD
                 LFill(r->UNID));                   // UNID
    Soma(Registro1110Count, Reg1105->Registro1110.Count());
}

void TBloco_1::WriteRegistro1200(TRegistro1001* Reg1001) {
    // The balances are taken as filled in: SLD_CRED_FIM is not worked out from the four values
    // before it.
    for (auto& r : Reg1001->Registro1200) {
        AddLinha(Reg("1200") + LFill(r->COD_AJ_APUR) + // COD_AJ_APUR
                 LFill(r->SLD_CRED) +                  // SLD_CRED
                 LFill(r->CRED_APR) +                  // CRED_APR
                 LFill(r->CRED_RECEB) +                // CRED_RECEB
                 LFill(r->CRED_UTIL) +                 // CRED_UTIL
                 LFill(r->SLD_CRED_FIM));              // SLD_CRED_FIM
        WriteRegistro1210(r.get());
    }
    Soma(Registro1200Count, Reg1001->Registro1200.Count());
}

void TBloco_1::WriteRegistro1210(TRegistro1200* Reg1200) {
    // VL_CRED_UTIL is not compared with the parent's CRED_UTIL; keeping the sum in step is up to
    // the caller.
    for (auto& r : Reg1200->Registro1210)
        AddLinha(Reg("1210") + LFill(r->TIPO_UTIL) + // TIPO_UTIL
                 LFill(r->NR_DOC) +                  // NR_DOC
                 LFill(r->VL_CRED_UTIL) +            // VL_CRED_UTIL
                 LFill(r->CHV_DOCe));                // CHV_DOCe
    Soma(Registro1210Count, Reg1200->Registro1210.Count());
}

void TBloco_1::WriteRegistro1250(TRegistro1001* Reg1001) {
    // The five totals are independent of the 1255 lines: nothing here adds those up, so the caller
    // fills both levels.
    for (auto& r : Reg1001->Registro1250) {
        AddLinha(Reg("1250") + LFill(r->VL_CREDITO_ICMS_OP) + // VL_CREDITO_ICMS_OP
                 LFill(r->VL_ICMS_ST_REST) +                  // VL_ICMS_ST_REST
                 LFill(r->VL_FCP_ST_REST) +                   // VL_FCP_ST_REST
                 LFill(r->VL_ICMS_ST_COMPL) +                 // VL_ICMS_ST_COMPL
                 LFill(r->VL_FCP_ST_COMPL));                  // VL_FCP_ST_COMPL
        WriteRegistro1255(r.get());
    }
    Soma(Registro1250Count, Reg1001->Registro1250.Count());
}

void TBloco_1::WriteRegistro1255(TRegistro1250* Reg1250) {
    // Repeats the five amounts of 1250 in the same order, here for the one COD_MOT_REST_COMPL of
    // the item.
    for (auto& r : Reg1250->Registro1255)
        AddLinha(Reg("1255") + LFill(r->COD_MOT_REST_COMPL) + // COD_MOT_REST_COMPL
                 LFill(r->VL_CREDITO_ICMS_OP_MOT) +           // VL_CREDITO_ICMS_OP_MOT
                 LFill(r->VL_ICMS_ST_REST_MOT) +              // VL_ICMS_ST_REST_MOT
                 LFill(r->VL_FCP_ST_REST_MOT) +               // VL_FCP_ST_REST_MOT
                 LFill(r->VL_ICMS_ST_COMPL_MOT) +             // VL_ICMS_ST_COMPL_MOT
                 LFill(r->VL_FCP_ST_COMPL_MOT));              // VL_FCP_ST_COMPL_MOT
    Soma(Registro1255Count, Reg1250->Registro1255.Count());
}

// --- 1300 to 1391 ---

QString TBloco_1::Volumes(const TVolumesCombustivel& AVolumes) const {
    // Shared by 1300 and 1310 so that both lines keep the same fields in the same order; a change
    // here alters both registers. The values are formatted as given, with no arithmetic between
    // opening, movement and closing figures.
    return DFill(AVolumes.ESTQ_ABERT, 3) +   // ESTQ_ABERT
           DFill(AVolumes.VOL_ENTR, 3) +     // VOL_ENTR
           DFill(AVolumes.VOL_DISP, 3) +     // VOL_DISP
           DFill(AVolumes.VOL_SAIDAS, 3) +   // VOL_SAIDAS
           DFill(AVolumes.ESTQ_ESCR, 3) +    // ESTQ_ESCR
           DFill(AVolumes.VAL_AJ_PERDA, 3) + // VAL_AJ_PERDA
           DFill(AVolumes.VAL_AJ_GANHO, 3) + // VAL_AJ_GANHO
           DFill(AVolumes.FECH_FISICO, 3);   // FECH_FISICO
}

void TBloco_1::WriteRegistro1300(TRegistro1001* Reg1001) {
    for (auto& r : Reg1001->Registro1300) {
        // The record itself is passed as the volumes, because it can be bound to
        // TVolumesCombustivel. The line has 10 fields after the code: item, date and eight
        // volumes.
        AddLinha(Reg("1300") + LFill(r->COD_ITEM) + // COD_ITEM
                 LFillDate(r->DT_FECH) +            // DT_FECH
                 Volumes(*r));
        // Three levels come out interleaved: a 1300 with 2 items of 1310, each with 3 of 1320,
        // gives the 1300 line and then twice a 1310 followed by three 1320, 9 lines in all.
        WriteRegistro1310(r.get());
    }
    Soma(Registro1300Count, Reg1001->Registro1300.Count());
}

void TBloco_1::WriteRegistro1310(TRegistro1300* Reg1300) {
    const bool comCapacidade = DesdeLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao119);
    for (auto& r : Reg1300->Registro1310) {
        QString linha = Reg("1310") + LFill(r->NUM_TANQUE) + // NUM_TANQUE
                        Volumes(*r);
        // Older layouts omit the field instead of leaving it empty: 9 fields after the code before
        // layout 020, 10 from then on.
        if (comCapacidade)
            linha += LFill(r->CAP_TANQUE); // CAP_TANQUE (from layout 020)
        AddLinha(linha);
        WriteRegistro1320(r.get());
    }
    Soma(Registro1310Count, Reg1300->Registro1310.Count());
}

void TBloco_1::WriteRegistro1320(TRegistro1310* Reg1310) {
    // The last four values take 3 decimals, like the volumes of the 1310 above. CNPJ_INTERV and
    // CPF_INTERV are both written, with no choice made between them, so the caller decides which
    // one is filled.
    for (auto& r : Reg1310->Registro1320)
        AddLinha(Reg("1320") + LFill(r->NUM_BICO) + // NUM_BICO
                 LFill(r->NR_INTERV) +              // NR_INTERV
                 LFill(r->MOT_INTERV) +             // MOT_INTERV
                 LFill(r->NOM_INTERV) +             // NOM_INTERV
                 LFill(r->CNPJ_INTERV) +            // CNPJ_INTERV
                 LFill(r->CPF_INTERV) +             // CPF_INTERV
                 DFill(r->VAL_FECHA, 3) +           // VAL_FECHA
                 DFill(r->VAL_ABERT, 3) +           // VAL_ABERT
                 DFill(r->VOL_AFERI, 3) +           // VOL_AFERI
                 DFill(r->VOL_VENDAS, 3));          // VOL_VENDAS
    Soma(Registro1320Count, Reg1310->Registro1320.Count());
}

void TBloco_1::WriteRegistro1350(TRegistro1001* Reg1001) {
    for (auto& r : Reg1001->Registro1350) {
        AddLinha(Reg("1350") + LFill(r->SERIE) + // SERIE
                 LFill(r->FABRICANTE) +          // FABRICANTE
                 LFill(r->MODELO) +              // MODELO
                 LFill(Ord(r->TIPO_MEDICAO)));   // TIPO_MEDICAO
        // All 1360 lines of a 1350 come before its 1370 lines, whatever the order in which the
        // builders created them.
        WriteRegistro1360(r.get());
        WriteRegistro1370(r.get());
    }
    Soma(Registro1350Count, Reg1001->Registro1350.Count());
}

void TBloco_1::WriteRegistro1360(TRegistro1350* Reg1350) {
    for (auto& r : Reg1350->Registro1360)
        AddLinha(Reg("1360") + LFill(r->NUM_LACRE) + // NUM_LACRE
                 LFillDate(r->DT_APLICACAO));        // DT_APLICACAO
    Soma(Registro1360Count, Reg1350->Registro1360.Count());
}

void TBloco_1::WriteRegistro1370(TRegistro1350* Reg1350) {
    // NUM_TANQUE and COD_ITEM are not looked up against the 1310 and 1300 lists; matching them is
    // left to the caller.
    for (auto& r : Reg1350->Registro1370)
        AddLinha(Reg("1370") + LFill(r->NUM_BICO) + // NUM_BICO
                 LFill(r->COD_ITEM) +               // COD_ITEM
                 LFill(r->NUM_TANQUE));             // NUM_TANQUE
    Soma(Registro1370Count, Reg1350->Registro1370.Count());
}

void TBloco_1::WriteRegistro1390(TRegistro1001* Reg1001) {
    // The 1390 line holds the product code alone; the figures are in the 1391 lines beneath it,
    // one per item of its list.
    for (auto& r : Reg1001->Registro1390) {
        AddLinha(Reg("1390") + LFill(r->COD_PROD)); // COD_PROD
        WriteRegistro1391(r.get());
    }
    Soma(Registro1390Count, Reg1001->Registro1390.Count());
}

void TBloco_1::WriteRegistro1391(TRegistro1390* Reg1390) {
    // The two flags build on each other: 16 fields before layout 014, 19 from 014 to 017 and 22
    // from 018, not counting the register code.
    const bool desde014 = DesdeLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao113);
    const bool desde018 = DesdeLeiaute(TVersaoLeiauteSPEDFiscal::vlVersao117);
    for (auto& r : Reg1390->Registro1391) {
        // The quantities use LFill without a decimals argument, unlike the volumes of 1300, which
        // ask DFill for 3.
        QString linha = Reg("1391") + LFillDate(r->DT_REGISTRO) + // DT_REGISTRO
                        LFill(r->QTD_MOID) +                      // QTD_MOID
                        LFill(r->ESTQ_INI) +                      // ESTQ_INI
                        LFill(r->QTD_PRODUZ) +                    // QTD_PRODUZ
                        LFill(r->ENT_ANID_HID) +                  // ENT_ANID_HID
                        LFill(r->OUTR_ENTR) +                     // OUTR_ENTR
                        LFill(r->PERDA) +                         // PERDA
                        LFill(r->CONS) +                          // CONS
                        LFill(r->SAI_ANI_HID) +                   // SAI_ANI_HID
                        LFill(r->SAIDAS) +                        // SAIDAS
                        LFill(r->ESTQ_FIN) +                      // ESTQ_FIN
                        LFill(r->ESTQ_INI_MEL) +                  // ESTQ_INI_MEL
                        LFill(r->PROD_DIA_MEL) +                  // PROD_DIA_MEL
                        LFill(r->UTIL_MEL) +                      // UTIL_MEL
                        LFill(r->PROD_ALC_MEL) +                  // PROD_ALC_MEL
                        LFill(r->OBS);                            // OBS
        // Extra fields go at the end, so the positions of the 16 earlier ones hold in every
        // layout.
        if (desde014)
            linha += LFill(r->COD_ITEM) +   // COD_ITEM (from layout 014)
                     LFill(r->TP_RESIDUO) + // TP_RESIDUO (from layout 014)
                     LFill(r->QTD_RESIDUO); // QTD_RESIDUO (from layout 014)
        if (desde018)
            linha += LFill(r->QTD_RESIDUO_DDG) + // QTD_RESIDUO_DDG (from layout 018)
                     LFill(r->QTD_RESIDUO_WDG) + // QTD_RESIDUO_WDG (from layout 018)
                     LFill(r->QTD_RESIDUO_CANA); // QTD_RESIDUO_CANA (from layout 018)
        AddLinha(linha);
    }
    Soma(Registro1391Count, Reg1390->Registro1391.Count());
}

void TBloco_1::WriteRegistro1400(TRegistro1001* Reg1001) {
    // Items are not merged: two with the same COD_ITEM and MUN give two lines and count as two.
    for (auto& r : Reg1001->Registro1400)
        AddLinha(Reg("1400") + LFill(r->COD_ITEM) + // COD_ITEM
                 LFill(r->MUN) +                    // MUN
                 LFill(r->VALOR));                  // VALOR
    Soma(Registro1400Count, Reg1001->Registro1400.Count());
}

// --- 1500 to 1800 ---

void TBloco_1::WriteRegistro1500(TRegistro1001* Reg1001) {
    for (auto& r : Reg1001->Registro1500) {
        // COD_SIT and COD_GRUPO_TENSAO go through conversion functions, and COD_CONS becomes two
        // digits counted from 1, so ordinal 0 gives "01". A TP_LIGACAO of tlNenhum goes out as 1,
        // so the line does not show that no kind was chosen.
        AddLinha(Reg("1500") + LFill(r->IND_OPER) +             // IND_OPER
                 LFill(r->IND_EMIT) +                           // IND_EMIT
                 LFill(r->COD_PART) +                           // COD_PART
                 LFill(r->COD_MOD) +                            // COD_MOD
                 LFill(CodSitToStr(r->COD_SIT)) +               // COD_SIT
                 LFill(r->SER) +                                // SER
                 LFill(r->SUB) +                                // SUB
                 LFill(Codigo2(Ord(r->COD_CONS), 1)) +          // COD_CONS
                 LFill(r->NUM_DOC) +                            // NUM_DOC
                 LFillDate(r->DT_DOC) +                         // DT_DOC
                 LFillDate(r->DT_E_S) +                         // DT_E_S
                 LFill(r->VL_DOC) +                             // VL_DOC
                 LFill(r->VL_DESC) +                            // VL_DESC
                 LFill(r->VL_FORN) +                            // VL_FORN
                 LFill(r->VL_SERV_NT) +                         // VL_SERV_NT
                 LFill(r->VL_TERC) +                            // VL_TERC
                 LFill(r->VL_DA) +                              // VL_DA
                 LFill(r->VL_BC_ICMS) +                         // VL_BC_ICMS
                 LFill(r->VL_ICMS) +                            // VL_ICMS
                 LFill(r->VL_BC_ICMS_ST) +                      // VL_BC_ICMS_ST
                 LFill(r->VL_ICMS_ST) +                         // VL_ICMS_ST
                 LFill(r->COD_INF) +                            // COD_INF
                 LFill(r->VL_PIS) +                             // VL_PIS
                 LFill(r->VL_COFINS) +                          // VL_COFINS
                 LFill(TipoLigacao1500(r->TP_LIGACAO)) +        // TP_LIGACAO
                 LFill(GrupoTensaoToStr(r->COD_GRUPO_TENSAO))); // COD_GRUPO_TENSAO
        // The 1510 lines must directly follow their 1500, since they hold no document number of
        // their own.
        WriteRegistro1510(r.get());
    }
    Soma(Registro1500Count, Reg1001->Registro1500.Count());
}

void TBloco_1::WriteRegistro1510(TRegistro1500* Reg1500) {
    // NUM_ITEM is the caller's value, not a running number from this loop. CST_ICMS and CFOP are
    // passed with a size of 3 and 4, and QTD with 3 decimals. IND_REC is written as its enum
    // ordinal.
    for (auto& r : Reg1500->Registro1510)
        AddLinha(Reg("1510") + LFill(r->NUM_ITEM) + // NUM_ITEM
                 LFill(r->COD_ITEM) +               // COD_ITEM
                 LFill(r->COD_CLASS) +              // COD_CLASS
                 DFill(r->QTD, 3) +                 // QTD
                 LFill(r->UNID) +                   // UNID
                 LFill(r->VL_ITEM) +                // VL_ITEM
                 LFill(r->VL_DESC) +                // VL_DESC
                 LFill(r->CST_ICMS, 3) +            // CST_ICMS
                 LFill(r->CFOP, 4) +                // CFOP
                 LFill(r->VL_BC_ICMS) +             // VL_BC_ICMS
                 LFill(r->ALIQ_ICMS) +              // ALIQ_ICMS
                 LFill(r->VL_ICMS) +                // VL_ICMS
                 LFill(r->VL_BC_ICMS_ST) +          // VL_BC_ICMS_ST
                 LFill(r->ALIQ_ST) +                // ALIQ_ST
                 LFill(r->VL_ICMS_ST) +             // VL_ICMS_ST
                 LFill(Ord(r->IND_REC)) +           // IND_REC
                 LFill(r->COD_PART) +               // COD_PART
                 LFill(r->VL_PIS) +                 // VL_PIS
                 LFill(r->VL_COFINS) +              // VL_COFINS
                 LFill(r->COD_CTA));                // COD_CTA
    Soma(Registro1510Count, Reg1500->Registro1510.Count());
}

void TBloco_1::WriteRegistro1700(TRegistro1001* Reg1001) {
    for (auto& r : Reg1001->Registro1700) {
        // The three checks run before AddLinha, so a bad number is reported ahead of the line it
        // concerns. No branch depends on Check here: if it returns, the line is added. Only the
        // digits are tested; the order of first and last number is left to the caller.
        Check(SoDigitos(r->NUM_DOC_INI),
              QStringLiteral("(1-1700) Documento Fiscal: Numeração incorreta \"%1\" para Documento Inicial"),
              r->NUM_DOC_INI);
        Check(SoDigitos(r->NUM_DOC_FIN),
              QStringLiteral("(1-1700) Documento Fiscal: Numeração incorreta \"%1\" para Documento Final"),
              r->NUM_DOC_FIN);
        Check(SoDigitos(r->NUM_AUT),
              QStringLiteral("(1-1700) Documento Fiscal: Numeração incorreta \"%1\" para Número Autorização"),
              r->NUM_AUT);
        // COD_DISP counts from 0, unlike COD_CONS in 1500: ordinal 0 gives "00". The other fields
        // carry a size, 12 for both document numbers and 60 for the authorization.
        AddLinha(Reg("1700") + LFill(Codigo2(Ord(r->COD_DISP), 0)) + // COD_DISP
                 LFill(r->COD_MOD, 2) +                              // COD_MOD
                 LFill(r->SER, 4) +                                  // SER
                 LFill(r->SUB, 3) +                                  // SUB
                 LFill(r->NUM_DOC_INI, 12) +                         // NUM_DOC_INI
                 LFill(r->NUM_DOC_FIN, 12) +                         // NUM_DOC_FIN
                 LFill(r->NUM_AUT, 60));                             // NUM_AUT
        WriteRegistro1710(r.get());
    }
    Soma(Registro1700Count, Reg1001->Registro1700.Count());
}

void TBloco_1::WriteRegistro1710(TRegistro1700* Reg1700) {
    for (auto& r : Reg1700->Registro1710) {
        // The tests are repeated because the child has its own pair of numbers, and the message
        // names 1710 so that the reader can tell the level. The pair is not compared with the
        // range in the parent 1700.
        Check(SoDigitos(r->NUM_DOC_INI),
              QStringLiteral("(1-1710) Documento Fiscal Cancelado: Numeração incorreta \"%1\" para Documento Inicial"),
              r->NUM_DOC_INI);
        Check(SoDigitos(r->NUM_DOC_FIN),
              QStringLiteral("(1-1710) Documento Fiscal Cancelado: Numeração incorreta \"%1\" para Documento Final"),
              r->NUM_DOC_FIN);
        AddLinha(Reg("1710") + LFill(r->NUM_DOC_INI, 12) + // NUM_DOC_INI
                 LFill(r->NUM_DOC_FIN, 12));               // NUM_DOC_FIN
    }
    Soma(Registro1710Count, Reg1700->Registro1710.Count());
}

// An item with zeros throughout still produces a line and counts as one; only the fields go blank.
// The flag is the last argument of LFill, so the size and decimals before it are spelled out.
// IND_RAT passes 6 as its size, the other fields 0.
void TBloco_1::WriteRegistro1800(TRegistro1001* Reg1001) {
    // Every field is empty when zero.
    for (auto& r : Reg1001->Registro1800)
        AddLinha(Reg("1800") + LFill(r->VL_CARGA, 0, 2, true) + // VL_CARGA
                 LFill(r->VL_PASS, 0, 2, true) +                // VL_PASS
                 LFill(r->VL_FAT, 0, 2, true) +                 // VL_FAT
                 LFill(r->IND_RAT, 6, 2, true) +                // IND_RAT
                 LFill(r->VL_ICMS_ANT, 0, 2, true) +            // VL_ICMS_ANT
                 LFill(r->VL_BC_ICMS, 0, 2, true) +             // VL_BC_ICMS
                 LFill(r->VL_ICMS_APUR, 0, 2, true) +           // VL_ICMS_APUR
                 LFill(r->VL_BC_ICMS_APUR, 0, 2, true) +        // VL_BC_ICMS_APUR
                 LFill(r->VL_DIF, 0, 2, true));                 // VL_DIF
    Soma(Registro1800Count, Reg1001->Registro1800.Count());
}

// --- 1900 to 1926 ---

void TBloco_1::WriteRegistro1900(TRegistro1001* Reg1001) {
    // Start of the deepest branch of the block, five levels down to 1922 and 1923. Each writer
    // finishes an item's whole subtree before it moves on to the next item.
    for (auto& r : Reg1001->Registro1900) {
        AddLinha(Reg("1900") + LFill(r->IND_APUR_ICMS, 1) + // IND_APUR_ICMS
                 LFill(r->DESCR_COMPL_OUT_APUR));           // DESCR_COMPL_OUT_APUR
        WriteRegistro1910(r.get());
    }
    Soma(Registro1900Count, Reg1001->Registro1900.Count());
}

void TBloco_1::WriteRegistro1910(TRegistro1900* Reg1900) {
    // A 1900 may hold several periods; each is written with all its 1920 data before the line of
    // the next period.
    for (auto& r : Reg1900->Registro1910) {
        AddLinha(Reg("1910") + LFillDate(r->DT_INI) + // DT_INI
                 LFillDate(r->DT_FIN));               // DT_FIN
        WriteRegistro1920(r.get());
    }
    Soma(Registro1910Count, Reg1900->Registro1910.Count());
}

void TBloco_1::WriteRegistro1920(TRegistro1910* Reg1910) {
    for (auto& r : Reg1910->Registro1920) {
        // The twelve amounts are independent inputs: the balance, the amount to pay and the
        // balance carried over are not recomputed from the totals beside them.
        AddLinha(Reg("1920") + LFill(r->VL_TOT_TRANSF_DEBITOS_OA) + // VL_TOT_TRANSF_DEBITOS_OA
                 LFill(r->VL_TOT_AJ_DEBITOS_OA) +                   // VL_TOT_AJ_DEBITOS_OA
                 LFill(r->VL_ESTORNOS_CRED_OA) +                    // VL_ESTORNOS_CRED_OA
                 LFill(r->VL_TOT_TRANSF_CREDITOS_OA) +              // VL_TOT_TRANSF_CREDITOS_OA
                 LFill(r->VL_TOT_AJ_CREDITOS_OA) +                  // VL_TOT_AJ_CREDITOS_OA
                 LFill(r->VL_ESTORNOS_DEB_OA) +                     // VL_ESTORNOS_DEB_OA
                 LFill(r->VL_SLD_CREDOR_ANT_OA) +                   // VL_SLD_CREDOR_ANT_OA
                 LFill(r->VL_SLD_APURADO_OA) +                      // VL_SLD_APURADO_OA
                 LFill(r->VL_TOT_DED) +                             // VL_TOT_DED
                 LFill(r->VL_ICMS_RECOLHER_OA) +                    // VL_ICMS_RECOLHER_OA
                 LFill(r->VL_SLD_CREDOR_TRANSP_OA) +                // VL_SLD_CREDOR_TRANSP_OA
                 LFill(r->DEB_ESP_OA));                             // DEB_ESP_OA
        // Three sibling lists follow in code order. The 1922 and 1923 lines come out inside the
        // first call, ahead of the 1925 lines of the same 1920.
        WriteRegistro1921(r.get());
        WriteRegistro1925(r.get());
        WriteRegistro1926(r.get());
    }
    Soma(Registro1920Count, Reg1910->Registro1920.Count());
}

void TBloco_1::WriteRegistro1921(TRegistro1920* Reg1920) {
    for (auto& r : Reg1920->Registro1921) {
        // VL_AJ_APUR is not added into the totals of the parent 1920, whose line is already
        // written at this point.
        AddLinha(Reg("1921") + LFill(r->COD_AJ_APUR) + // COD_AJ_APUR
                 LFill(r->DESCR_COMPL_AJ) +            // DESCR_COMPL_AJ
                 LFill(r->VL_AJ_APUR));                // VL_AJ_APUR
        // Both lists belong to this one 1921, and its 1922 lines precede its 1923 lines.
        WriteRegistro1922(r.get());
        WriteRegistro1923(r.get());
    }
    Soma(Registro1921Count, Reg1920->Registro1921.Count());
}

void TBloco_1::WriteRegistro1922(TRegistro1921* Reg1921) {
    for (auto& r : Reg1921->Registro1922)
        AddLinha(Reg("1922") + LFill(r->NUM_DA) + // NUM_DA
                 LFill(r->NUM_PROC) +             // NUM_PROC
                 LFill(r->IND_PROC) +             // IND_PROC
                 LFill(r->PROC) +                 // PROC
                 LFill(r->TXT_COMPL));            // TXT_COMPL
    Soma(Registro1922Count, Reg1921->Registro1922.Count());
}

void TBloco_1::WriteRegistro1923(TRegistro1921* Reg1921) {
    // Several 1921 items may name the same document; nothing is merged across parents, so it is
    // written and counted once under each.
    for (auto& r : Reg1921->Registro1923)
        AddLinha(Reg("1923") + LFill(r->COD_PART) + // COD_PART
                 LFill(r->COD_MOD) +                // COD_MOD
                 LFill(r->SER) +                    // SER
                 LFill(r->SUB) +                    // SUB
                 LFill(r->NUM_DOC) +                // NUM_DOC
                 LFillDate(r->DT_DOC) +             // DT_DOC
                 LFill(r->COD_ITEM) +               // COD_ITEM
                 LFill(r->VL_AJ_ITEM) +             // VL_AJ_ITEM
                 LFill(r->CHV_DOCe));               // CHV_DOCe
    Soma(Registro1923Count, Reg1921->Registro1923.Count());
}

void TBloco_1::WriteRegistro1925(TRegistro1920* Reg1920) {
    // Child of 1920, not of 1921, although it follows the 1921 group in the output.
    for (auto& r : Reg1920->Registro1925)
        AddLinha(Reg("1925") + LFill(r->COD_INF_ADIC) + // COD_INF_ADIC
                 LFill(r->VL_INF_ADIC) +                // VL_INF_ADIC
                 LFill(r->DESCR_COMPL_AJ));             // DESCR_COMPL_AJ
    Soma(Registro1925Count, Reg1920->Registro1925.Count());
}

void TBloco_1::WriteRegistro1926(TRegistro1920* Reg1920) {
    // VL_OR is not checked against VL_ICMS_RECOLHER_OA or DEB_ESP_OA of the parent.
    for (auto& r : Reg1920->Registro1926)
        AddLinha(Reg("1926") + LFill(r->COD_OR) + // COD_OR
                 LFill(r->VL_OR) +                // VL_OR
                 LFillDate(r->DT_VCTO) +          // DT_VCTO
                 LFill(r->COD_REC) +              // COD_REC
                 LFill(r->NUM_PROC) +             // NUM_PROC
                 LFill(r->IND_PROC) +             // IND_PROC
                 LFill(r->PROC) +                 // PROC
                 LFill(r->TXT_COMPL) +            // TXT_COMPL
                 LFill(r->MES_REF));              // MES_REF
    Soma(Registro1926Count, Reg1920->Registro1926.Count());
}

// --- 1960 to 1980 (Pernambuco) ---

void TBloco_1::WriteRegistro1960(TRegistro1001* Reg1001) {
    // Makes no test of state or layout itself; WriteRegistro1001 calls it only when TabelasPE is
    // true.
    for (auto& r : Reg1001->Registro1960) {
        QString linha = Reg("1960") + LFill(r->IND_AP); // IND_AP
        // The order of this list is the order of the fields. It yields 11 amounts, 12 fields with
        // IND_AP. The braces copy the amounts into a temporary array that lives until the loop
        // ends, so the reference stays valid.
        for (const platform::Currency& g : {r->G1_01, r->G1_02, r->G1_03, r->G1_04, r->G1_05, r->G1_06, r->G1_07,
                                            r->G1_08, r->G1_09, r->G1_10, r->G1_11})
            linha += LFill(g); // G1_01 ... G1_11
        AddLinha(linha);
    }
    Soma(Registro1960Count, Reg1001->Registro1960.Count());
}

void TBloco_1::WriteRegistro1970(TRegistro1001* Reg1001) {
    for (auto& r : Reg1001->Registro1970) {
        QString linha = Reg("1970") + LFill(r->IND_AP); // IND_AP
        // G3_T sits between G3_07 and G3_08; sorting the list by name would shift the fields. With
        // IND_AP the line has 11 fields.
        for (const platform::Currency& g :
             {r->G3_01, r->G3_02, r->G3_03, r->G3_04, r->G3_05, r->G3_06, r->G3_07, r->G3_T, r->G3_08, r->G3_09})
            linha += LFill(g); // G3_01 ... G3_07, G3_T, G3_08, G3_09
        AddLinha(linha);
        // The 1975 lines continue the G3 numbering for this one 1970, so they have to come right
        // after it.
        WriteRegistro1975(r.get());
    }
    Soma(Registro1970Count, Reg1001->Registro1970.Count());
}

void TBloco_1::WriteRegistro1975(TRegistro1970* Reg1970) {
    // G3_10 to G3_12 can occur several times for one 1970, once per item here, each set with its
    // own ALIQ_IMP_BASE.
    for (auto& r : Reg1970->Registro1975)
        AddLinha(Reg("1975") + LFill(r->ALIQ_IMP_BASE) + // ALIQ_IMP_BASE
                 LFill(r->G3_10) +                       // G3_10
                 LFill(r->G3_11) +                       // G3_11
                 LFill(r->G3_12));                       // G3_12
    Soma(Registro1975Count, Reg1970->Registro1975.Count());
}

void TBloco_1::WriteRegistro1980(TRegistro1001* Reg1001) {
    for (auto& r : Reg1001->Registro1980) {
        QString linha = Reg("1980") + LFill(r->IND_AP); // IND_AP
        // Twelve amounts follow IND_AP, one more than in 1960, so a 1980 line has 13 fields.
        for (const platform::Currency& g : {r->G4_01, r->G4_02, r->G4_03, r->G4_04, r->G4_05, r->G4_06, r->G4_07,
                                            r->G4_08, r->G4_09, r->G4_10, r->G4_11, r->G4_12})
            linha += LFill(g); // G4_01 ... G4_12
        AddLinha(linha);
    }
    // This counter, like those of 1960, 1970 and 1975, stays 0 when TabelasPE is false, because
    // the writers are then not called.
    Soma(Registro1980Count, Reg1001->Registro1980.Count());
}

} // namespace efd
