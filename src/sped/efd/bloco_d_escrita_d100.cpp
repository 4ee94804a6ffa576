// Writers of block D for the freight transport documents: D100 with its
// complements D101 to D197. Every count is of the lines written: a line that
// its on-write hook empties is not written and counts nowhere.

#include "bloco_d.h"

namespace efd {

using enum TCodSit;
using enum TIndFrt;
using enum TTipoFreteRedespacho;

namespace {

// IND_FRT of D100: the codes of the freight indicator changed on 2012-07-01.
QString IndFrtD100(TIndFrt AValue, bool ADesde2012Jul) {
    // The same text stands for different parties on each side of the change: "1" is the issuer or
    // sender before July 2012 and the recipient from then on. For tfPorContaTerceiros the result
    // is "0" with the flag false and "2" with it true. The members for own transport share the
    // code of the matching hired one, so the file doesn't tell them apart.
    switch (AValue) {
    case tfPorContaEmitente:
    case tfProprioPorContaRemetente:
        return ADesde2012Jul ? QStringLiteral("0") : QStringLiteral("1");
    case tfPorContaDestinatario:
    case tfProprioPorContaDestinatario:
        return ADesde2012Jul ? QStringLiteral("1") : QStringLiteral("2");
    case tfPorContaTerceiros:
        return ADesde2012Jul ? QStringLiteral("2") : QStringLiteral("0");
    // This code is the same in both tables, so the flag plays no part.
    case tfSemCobrancaFrete:
        return QStringLiteral("9");
    // Listed although it gives nothing. With no default label, a compiler that warns about
    // unhandled enumerators can point out a new member here.
    case tfNenhum:
        break;
    }
    // Reached for tfNenhum and for any value outside the enumerators. The caller still passes the
    // empty text through LFill, so the field keeps its place in the line.
    return QString();
}

// IND_FRT_RED of D130.
QString IndFrtRed(TTipoFreteRedespacho AValue) {
    // The codes are spelled out and don't depend on the position of the members, so reordering the
    // enumeration leaves the file unchanged. Unlike IND_FRT of D100, they don't vary with the
    // period.
    switch (AValue) {
    case frSemRedespacho:
        return QStringLiteral("0");
    case frPorContaEmitente:
        return QStringLiteral("1");
    case frPorContaDestinatario:
        return QStringLiteral("2");
    case frOutros:
        return QStringLiteral("9");
    case frNenhum:
        break;
    }
    // Gives an empty field for frNenhum, which differs from the "0" of frSemRedespacho: one says
    // nothing, the other states that there is no redispatch.
    return QString();
}

} // namespace

// Writes each document followed at once by its whole subtree, so the file keeps children next to
// their parent. The before and after hooks are used once around the entire list, even when it
// holds no D100.
void TBloco_D::WriteRegistroD100(TRegistroD001* RegD001) {
    // Tested once, outside the loop and without looking at DT_DOC, so every D100 of a file uses
    // the same table of freight codes. Moving the test to the document's own date would mix two
    // tables in one file.
    const bool desde2012Jul = DesdeData(2012, 7, 1);
    // Decides the length of the D100 line in the same way, for the whole list at once.
    const bool comMunicipios = DesdeData(2018, 1, 1);
    AddGancho(OnBeforeWriteRegistroD100);
    // The elements are smart pointers, taken by reference. The child writers borrow the raw
    // pointer from r.get() and must not keep or delete it.
    for (auto& r : RegD001->RegistroD100) {
        // Worked out per document and handed to LFill for the six amounts of this line only. The
        // child writers don't receive it, so the amounts in D190, for example, are written in the
        // same way whatever the situation of the document.
        const bool semValores = SituacaoSemValores(r->COD_SIT);
        // The order of the terms is the order of the fields in the file, so a term can't be moved
        // or dropped without shifting those after it. That is why the key of a voided number is
        // replaced with an empty text instead of being skipped. The other three situations without
        // amounts, cancelled, cancelled late and denied, keep their key.
        QString linha =
            Reg("D100") + LFill(Ord(r->IND_OPER)) +                               // IND_OPER
            LFill(Ord(r->IND_EMIT)) +                                             // IND_EMIT
            LFill(r->COD_PART) +                                                  // COD_PART
            LFill(r->COD_MOD) +                                                   // COD_MOD
            LFill(CodSitToStr(r->COD_SIT)) +                                      // COD_SIT
            LFill(r->SER) +                                                       // SER
            LFill(r->SUB) +                                                       // SUB
            LFill(r->NUM_DOC) +                                                   // NUM_DOC
            LFill(r->COD_SIT == sdDoctoNumInutilizada ? QString() : r->CHV_CTE) + // CHV_CTE, none for a voided number
            LFillDate(r->DT_DOC) +                                                // DT_DOC
            LFillDate(r->DT_A_P) +                                                // DT_A_P
            LFill(r->TP_CT_e) +                                                   // TP_CT_e
            LFill(r->CHV_CTE_REF) +                                               // CHV_CTE_REF
            LFill(r->VL_DOC, 0, 2, semValores) +                                  // VL_DOC
            LFill(r->VL_DESC, 0, 2, semValores) +                                 // VL_DESC
            LFill(IndFrtD100(r->IND_FRT, desde2012Jul)) +                         // IND_FRT
            LFill(r->VL_SERV, 0, 2, semValores) +                                 // VL_SERV
            LFill(r->VL_BC_ICMS, 0, 2, semValores) +                              // VL_BC_ICMS
            LFill(r->VL_ICMS, 0, 2, semValores) +                                 // VL_ICMS
            LFill(r->VL_NT, 0, 2, semValores) +                                   // VL_NT
            LFill(r->COD_INF) +                                                   // COD_INF
            LFill(r->COD_CTA);                                                    // COD_CTA
        // The extra fields go at the very end, so the earlier ones keep their positions. The line
        // has 23 fields, counting the register code, for periods before 2018 and 25 from then on.
        if (comMunicipios)
            linha += LFill(r->COD_MUN_ORIG) + // COD_MUN_ORIG (periods from 2018)
                     LFill(r->COD_MUN_DEST);  // COD_MUN_DEST (periods from 2018)
        // Must run before the child writers, or the children would stand above their parent. Its
        // outcome isn't checked: if the hook empties the D100 line, the children below are still
        // written and counted.
        AddRegistro(RegistroD100Count, linha, OnWriteRegistroD100);
        // This sequence of calls is the order of the children in the file, whatever order they
        // were built in. D120, D161, D162 and D197 don't appear here because the writers of their
        // own parents call them.
        WriteRegistroD101(r.get());
        WriteRegistroD110(r.get());
        WriteRegistroD130(r.get());
        WriteRegistroD140(r.get());
        WriteRegistroD150(r.get());
        WriteRegistroD160(r.get());
        WriteRegistroD170(r.get());
        WriteRegistroD180(r.get());
        WriteRegistroD190(r.get());
        WriteRegistroD195(r.get());
    }
    AddGancho(OnAfterWriteRegistroD100);
}

// Passes no hook, so AddRegistro falls back on its empty default event. The same goes for the
// other freight registers except D100 and D110.
void TBloco_D::WriteRegistroD101(TRegistroD100* RegD100) {
    for (auto& r : RegD100->RegistroD101)
        AddRegistro(RegistroD101Count, Reg("D101") + LFill(r->VL_FCP_UF_DEST) + // VL_FCP_UF_DEST
                                           LFill(r->VL_ICMS_UF_DEST) +          // VL_ICMS_UF_DEST
                                           LFill(r->VL_ICMS_UF_REM));           // VL_ICMS_UF_REM
}

// Runs once per D100, so the before and after hooks are used for each document, including those
// without a D110. A hook that must act once per file belongs on D100 instead.
void TBloco_D::WriteRegistroD110(TRegistroD100* RegD100) {
    AddGancho(OnBeforeWriteRegistroD110);
    for (auto& r : RegD100->RegistroD110) {
        AddRegistro(RegistroD110Count,
                    Reg("D110") + LFill(r->NUN_ITEM, 3) + // NUN_ITEM
                        LFill(r->COD_ITEM) +              // COD_ITEM
                        LFill(r->VL_SERV) +               // VL_SERV
                        LFill(r->VL_OUT),                 // VL_OUT
                    OnWriteRegistroD110);
        // Placed inside the loop so that the D120 lines follow their own D110: two D110 with one
        // D120 each give D110, D120, D110, D120. They are written even if the hook emptied the
        // D110 line.
        WriteRegistroD120(r.get());
    }
    AddGancho(OnAfterWriteRegistroD110);
}

// Receives the D110 rather than the D100, so it sees only the places of that one item.
void TBloco_D::WriteRegistroD120(TRegistroD110* RegD110) {
    for (auto& r : RegD110->RegistroD120)
        AddRegistro(RegistroD120Count, Reg("D120") + LFill(r->COD_MUN_ORIG) + // COD_MUN_ORIG
                                           LFill(r->COD_MUN_DEST) +           // COD_MUN_DEST
                                           LFill(r->VEIC_ID) +                // VEIC_ID
                                           LFill(r->UF_ID));                  // UF_ID
}

// IND_FRT_RED goes through IndFrtRed and not through Ord, because its codes jump from 2 to 9 and
// its "none" member must give an empty field.
void TBloco_D::WriteRegistroD130(TRegistroD100* RegD100) {
    for (auto& r : RegD100->RegistroD130)
        AddRegistro(RegistroD130Count, Reg("D130") + LFill(r->COD_PART_CONSG) + // COD_PART_CONSG
                                           LFill(r->COD_PART_RED) +             // COD_PART_RED
                                           LFill(IndFrtRed(r->IND_FRT_RED)) +   // IND_FRT_RED
                                           LFill(r->COD_MUN_ORIG) +             // COD_MUN_ORIG
                                           LFill(r->COD_MUN_DEST) +             // COD_MUN_DEST
                                           LFill(r->VEIC_ID) +                  // VEIC_ID
                                           LFill(r->VL_LIQ_FRT) +               // VL_LIQ_FRT
                                           LFill(r->VL_SEC_CAT) +               // VL_SEC_CAT
                                           LFill(r->VL_DESP) +                  // VL_DESP
                                           LFill(r->VL_PEDG) +                  // VL_PEDG
                                           LFill(r->VL_OUT) +                   // VL_OUT
                                           LFill(r->VL_FRT) +                   // VL_FRT
                                           LFill(r->UF_ID));                    // UF_ID
}

// IND_VEIC and IND_NAV are written as the ordinals of their members. Reordering or inserting
// members in those enumerations would change the codes in the file without any compile error.
void TBloco_D::WriteRegistroD140(TRegistroD100* RegD100) {
    for (auto& r : RegD100->RegistroD140)
        AddRegistro(RegistroD140Count, Reg("D140") + LFill(r->COD_PART_CONSG) + // COD_PART_CONSG
                                           LFill(r->COD_MUN_ORIG) +             // COD_MUN_ORIG
                                           LFill(r->COD_MUN_DEST) +             // COD_MUN_DEST
                                           LFill(Ord(r->IND_VEIC)) +            // IND_VEIC
                                           LFill(r->VEIC_ID) +                  // VEIC_ID
                                           LFill(Ord(r->IND_NAV)) +             // IND_NAV
                                           LFill(r->VIAGEM) +                   // VIAGEM
                                           LFill(r->VL_FRT_LIQ) +               // VL_FRT_LIQ
                                           LFill(r->VL_DESP_PORT) +             // VL_DESP_PORT
                                           LFill(r->VL_DESP_CAR_DESC) +         // VL_DESP_CAR_DESC
                                           LFill(r->VL_OUT) +                   // VL_OUT
                                           LFill(r->VL_FRT_BRT) +               // VL_FRT_BRT
                                           LFill(r->VL_FRT_MM));                // VL_FRT_MM
}

void TBloco_D::WriteRegistroD150(TRegistroD100* RegD100) {
    for (auto& r : RegD100->RegistroD150) {
        // The tariff type tipOutra gives 9 whatever its position in the enumeration, and the other
        // members give their own ordinal. With plain Ord, adding a member before tipOutra would
        // change its code.
        const int tarifa = OrdinalOuNove(r->IND_TFA, TTipoTarifa::tipOutra);
        AddRegistro(RegistroD150Count, Reg("D150") + LFill(r->COD_MUN_ORIG) + // COD_MUN_ORIG
                                           LFill(r->COD_MUN_DEST) +           // COD_MUN_DEST
                                           LFill(r->VEIC_ID) +                // VEIC_ID
                                           LFill(r->VIAGEM) +                 // VIAGEM
                                           LFill(tarifa) +                    // IND_TFA
                                           LFill(r->VL_PESO_TX) +             // VL_PESO_TX
                                           LFill(r->VL_TX_TERR) +             // VL_TX_TERR
                                           LFill(r->VL_TX_RED) +              // VL_TX_RED
                                           LFill(r->VL_OUT) +                 // VL_OUT
                                           LFill(r->VL_TX_ADV));              // VL_TX_ADV
    }
}

// Each D160 is followed by all its D161 and then all its D162. One with two D161 and one D162
// therefore gives D160, D161, D161, D162 before the next D160 starts.
void TBloco_D::WriteRegistroD160(TRegistroD100* RegD100) {
    for (auto& r : RegD100->RegistroD160) {
        AddRegistro(RegistroD160Count, Reg("D160") + LFill(r->DESPACHO) + // DESPACHO
                                           LFill(r->CNPJ_CPF_REM) +       // CNPJ_CPF_REM
                                           LFill(r->IE_REM) +             // IE_REM
                                           LFill(r->COD_MUN_ORI) +        // COD_MUN_ORI
                                           LFill(r->CNPJ_CPF_DEST) +      // CNPJ_CPF_DEST
                                           LFill(r->IE_DEST) +            // IE_DEST
                                           LFill(r->COD_MUN_DEST));       // COD_MUN_DEST
        WriteRegistroD161(r.get());
        WriteRegistroD162(r.get());
    }
}

void TBloco_D::WriteRegistroD161(TRegistroD160* RegD160) {
    for (auto& r : RegD160->RegistroD161) {
        // Same rule as the tariff of D150: ttOutros becomes 9 and the remaining members keep their
        // ordinals, so those must stay in the order of the codes.
        const int carga = OrdinalOuNove(r->IND_CARGA, TTipoTransporte::ttOutros);
        AddRegistro(RegistroD161Count, Reg("D161") + LFill(carga) + // IND_CARGA
                                           LFill(r->CNPJ_COL) +     // CNPJ_COL
                                           LFill(r->IE_COL) +       // IE_COL
                                           LFill(r->COD_MUN_COL) +  // COD_MUN_COL
                                           LFill(r->CNPJ_ENTG) +    // CNPJ_ENTG
                                           LFill(r->IE_ENTG) +      // IE_ENTG
                                           LFill(r->COD_MUN_ENTG)); // COD_MUN_ENTG
    }
}

// Lists the documents carried under one D160. The amounts use the default arguments of LFill, so a
// cancelled D100 has no influence on how their zeros are written.
void TBloco_D::WriteRegistroD162(TRegistroD160* RegD160) {
    for (auto& r : RegD160->RegistroD162)
        AddRegistro(RegistroD162Count, Reg("D162") + LFill(r->COD_MOD) + // COD_MOD
                                           LFill(r->SER) +               // SER
                                           LFill(r->NUM_DOC) +           // NUM_DOC
                                           LFillDate(r->DT_DOC) +        // DT_DOC
                                           LFill(r->VL_DOC) +            // VL_DOC
                                           LFill(r->VL_MERC) +           // VL_MERC
                                           LFill(r->QTD_VOL) +           // QTD_VOL
                                           LFill(r->PESO_BRT) +          // PESO_BRT
                                           LFill(r->PESO_LIQ));          // PESO_LIQ
}

// The layout resembles D130 but isn't the same: VEIC_ID comes after the amounts here and before
// them there, so the terms can't be copied from one writer to the other. IND_NAT_FRT is the
// ordinal of its member and depends on the order of the enumeration.
void TBloco_D::WriteRegistroD170(TRegistroD100* RegD100) {
    for (auto& r : RegD100->RegistroD170)
        AddRegistro(RegistroD170Count, Reg("D170") + LFill(r->COD_PART_CONSG) + // COD_PART_CONSG
                                           LFill(r->COD_PART_RED) +             // COD_PART_RED
                                           LFill(r->COD_MUN_ORIG) +             // COD_MUN_ORIG
                                           LFill(r->COD_MUN_DEST) +             // COD_MUN_DEST
                                           LFill(r->OTM) +                      // OTM
                                           LFill(Ord(r->IND_NAT_FRT)) +         // IND_NAT_FRT
                                           LFill(r->VL_LIQ_FRT) +               // VL_LIQ_FRT
                                           LFill(r->VL_GRIS) +                  // VL_GRIS
                                           LFill(r->VL_PDG) +                   // VL_PDG
                                           LFill(r->VL_OUT) +                   // VL_OUT
                                           LFill(r->VL_FRT) +                   // VL_FRT
                                           LFill(r->VEIC_ID) +                  // VEIC_ID
                                           LFill(r->UF_ID));                    // UF_ID
}

// Describes two parties in turn, first the issuer with the origin municipality and then the fields
// ending in _TOM with the destination, followed by the document itself. IND_EMIT is an ordinal, as
// in D100.
void TBloco_D::WriteRegistroD180(TRegistroD100* RegD100) {
    for (auto& r : RegD100->RegistroD180)
        AddRegistro(RegistroD180Count, Reg("D180") + LFill(r->NUM_SEQ) + // NUM_SEQ
                                           LFill(Ord(r->IND_EMIT)) +     // IND_EMIT
                                           LFill(r->CNPJ_EMIT) +         // CNPJ_EMIT
                                           LFill(r->UF_EMIT) +           // UF_EMIT
                                           LFill(r->IE_EMIT) +           // IE_EMIT
                                           LFill(r->COD_MUN_ORIG) +      // COD_MUN_ORIG
                                           LFill(r->CNPJ_CPF_TOM) +      // CNPJ_CPF_TOM
                                           LFill(r->UF_TOM) +            // UF_TOM
                                           LFill(r->IE_TOM) +            // IE_TOM
                                           LFill(r->COD_MUN_DEST) +      // COD_MUN_DEST
                                           LFill(r->COD_MOD) +           // COD_MOD
                                           LFill(r->SER) +               // SER
                                           LFill(r->SUB) +               // SUB
                                           LFill(r->NUM_DOC) +           // NUM_DOC
                                           LFillDate(r->DT_DOC) +        // DT_DOC
                                           LFill(r->VL_DOC));            // VL_DOC
}

// Names its fields one by one instead of calling Campos. The shared writer gives LFill a second
// argument of 3, 4 and 6 for CST_ICMS, CFOP and ALIQ_ICMS, and this one gives none, so swapping
// one for the other could change the text. CFOP() returns what SetCFOP stored, without spaces,
// brackets, commas, hyphens, dots or slashes: "5.353" is written as "5353".
void TBloco_D::WriteRegistroD190(TRegistroD100* RegD100) {
    for (auto& r : RegD100->RegistroD190)
        AddRegistro(RegistroD190Count, Reg("D190") + LFill(r->CST_ICMS) + // CST_ICMS
                                           LFill(r->CFOP()) +             // CFOP
                                           LFill(r->ALIQ_ICMS) +          // ALIQ_ICMS
                                           LFill(r->VL_OPR) +             // VL_OPR
                                           LFill(r->VL_BC_ICMS) +         // VL_BC_ICMS
                                           LFill(r->VL_ICMS) +            // VL_ICMS
                                           LFill(r->VL_RED_BC) +          // VL_RED_BC
                                           LFill(r->COD_OBS));            // COD_OBS
}

// The fields come from the Campos overload that matches the base of the record, so a change there
// also reaches other registers with the same base. Each D195 line is followed by its own D197
// lines before the next D195.
void TBloco_D::WriteRegistroD195(TRegistroD100* RegD100) {
    for (auto& r : RegD100->RegistroD195) {
        AddRegistro(RegistroD195Count, Reg("D195") + Campos(*r));
        WriteRegistroD197(r.get());
    }
}

// Last level of the D100 subtree. An empty list writes nothing and leaves the counter as it was.
void TBloco_D::WriteRegistroD197(TRegistroD195* RegD195) {
    for (auto& r : RegD195->RegistroD197)
        AddRegistro(RegistroD197Count, Reg("D197") + Campos(*r));
}

} // namespace efd
