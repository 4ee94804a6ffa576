/*
 * Turns the register tree held under B001 into the text lines of block B and counts the lines of
 * each register for block 9. Callers fill the tree, then WriteRegistroB001 walks it from the
 * opener down, each writer adding its lines and raising its counter, and WriteRegistroB990 closes
 * the block as a separate last step. The counters that RegistrosBloco9 reports grow only in the
 * writers, so it has to run after them. Block 0 must be filled beforehand, because the state in
 * its register 0000 decides whether the ISS registers are written.
 */
#include "bloco_b.h"

#include "bloco_0.h"

namespace efd {

// Out of line: files that include the header need not build the register tree's destructors.
TRegistroB001::TRegistroB001() {
    // A fresh opener declares no data, and WriteRegistroB001 skips the lists while it does, so the
    // indicator must be imComDados before rows can reach the file.
    IND_MOV = TIndMov::imSemDados;
}

// Builds the tree at once, so a new block has its B001 ready to be filled.
TBloco_B::TBloco_B() {
    CriaRegistros();
}

// Gives up the tree explicitly; resetting a pointer that is already null does nothing, so an
// earlier release does no harm.
TBloco_B::~TBloco_B() {
    LiberaRegistros();
}

// Loops over the addresses of the counters, since a loop over their values would zero copies. A
// new counted register needs its entry here as well as in RegistrosBloco9.
void TBloco_B::ZeraContadores() {
    for (int* c : {&RegistroB020Count, &RegistroB025Count, &RegistroB030Count, &RegistroB035Count, &RegistroB350Count,
                   &RegistroB420Count, &RegistroB440Count, &RegistroB460Count, &RegistroB470Count, &RegistroB500Count,
                   &RegistroB510Count})
        *c = 0;
}

void TBloco_B::CriaRegistros() {
    FRegistroB001 = std::make_unique<TRegistroB001>();
    FRegistroB990 = std::make_unique<TRegistroB990>();
    // A new tree has written nothing yet, so counts left from the previous one would inflate the
    // totals in block 9.
    ZeraContadores();
}

// Leaves both pointers null and the counters as they are. Until CriaRegistros runs again,
// WriteRegistroB001 and WriteRegistroB990 write nothing, and raw pointers taken from the old tree
// dangle.
void TBloco_B::LiberaRegistros() {
    FRegistroB001.reset();
    FRegistroB990.reset();
}

// Starts the block over: old tree, written text and counters all go, and an empty tree takes their
// place. Releasing without creating again would leave callers with a null B001.
void TBloco_B::LimpaRegistros() {
    LiberaRegistros();
    Conteudo().clear();
    CriaRegistros();
}

// Hands the counters over in register order. B001 and B990 have no counter here, so this method
// adds no entry for them.
void TBloco_B::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    EntradaSeHouver(AEntradas, "B020", RegistroB020Count);
    EntradaSeHouver(AEntradas, "B025", RegistroB025Count);
    EntradaSeHouver(AEntradas, "B030", RegistroB030Count);
    EntradaSeHouver(AEntradas, "B035", RegistroB035Count);
    EntradaSeHouver(AEntradas, "B350", RegistroB350Count);
    EntradaSeHouver(AEntradas, "B420", RegistroB420Count);
    EntradaSeHouver(AEntradas, "B440", RegistroB440Count);
    EntradaSeHouver(AEntradas, "B460", RegistroB460Count);
    EntradaSeHouver(AEntradas, "B470", RegistroB470Count);
    EntradaSeHouver(AEntradas, "B500", RegistroB500Count);
    EntradaSeHouver(AEntradas, "B510", RegistroB510Count);
}

void TBloco_B::WriteRegistroB001() {
    TRegistroB001* r = FRegistroB001.get();
    if (!r)
        return;
    // Only a store of the Federal District declares its ISS here; for any
    // other state the opener says "no data", and says so on its own line too.
    // Nor does the opener say "with data" when no register would follow it.
    const bool df = Bloco_0() && Bloco_0()->Registro0000() && Bloco_0()->Registro0000()->UF == QLatin1String("DF");
    // With UF "SP", an indicator of imComDados and three B020 rows, the indicator is overwritten
    // here, the opener goes out as "no data" and the method returns before the lists. The three
    // rows stay in the tree, unwritten.
    if (!df)
        r->IND_MOV = TIndMov::imSemDados;
    // The opener belongs at the top of the block and appears once, so it is added only while the
    // block has no lines. A later call goes straight on to the registers.
    if (QtdLinhas() == 0) {
        if (!TemRegistrosAbaixo())
            r->IND_MOV = TIndMov::imSemDados;
        // The indicator is written as its ordinal, so the order of the TIndMov enumerators is part
        // of the file format.
        AddLinha(Reg("B001") + LFill(Ord(r->IND_MOV))); // IND_MOV
    }
    // Also stops the block when the caller never set imComDados, even if the lists hold rows.
    if (r->IND_MOV != TIndMov::imComDados)
        return;
    // The order of these calls is the order of the registers in the file; a new register goes in
    // at the place its number gives it.
    WriteRegistroB020(r);
    WriteRegistroB030(r);
    WriteRegistroB350(r);
    WriteRegistroB420(r);
    WriteRegistroB440(r);
    WriteRegistroB460(r);
    WriteRegistroB470(r);
    WriteRegistroB500(r);
}

// Looks at the eight lists directly under B001; B025, B035 and B510 need no test because they
// exist only inside a parent row. FRegistroB001 is used unchecked, so the caller must have ruled
// out null, and the question has to come before the writers, which empty B020 and B030.
bool TBloco_B::TemRegistrosAbaixo() const {
    const TRegistroB001* r = FRegistroB001.get();
    return r->RegistroB020.Count() > 0 || r->RegistroB030.Count() > 0 || r->RegistroB350.Count() > 0 ||
           r->RegistroB420.Count() > 0 || r->RegistroB440.Count() > 0 || r->RegistroB460.Count() > 0 ||
           r->RegistroB470.Count() > 0 || r->RegistroB500.Count() > 0;
}

// Writes each document with its services and counts only the lines that AddLinha reports as added.
// The fields are positional: inserting or swapping one shifts what a reader finds in those after
// it.
void TBloco_B::WriteRegistroB020(TRegistroB001* RegB001) {
    int n = 0;
    for (auto& r : RegB001->RegistroB020) {
        if (AddLinha(Reg("B020") + LFill(Ord(r->IND_OPER)) + // IND_OPER
                     LFill(Ord(r->IND_EMIT)) +               // IND_EMIT
                     LFill(r->COD_PART) +                    // COD_PART
                     LFill(r->COD_MOD) +                     // COD_MOD
                     LFill(CodSitToStr(r->COD_SIT)) +        // COD_SIT
                     LFill(r->SER) +                         // SER
                     LFill(r->NUM_DOC) +                     // NUM_DOC
                     LFill(r->CHV_NFE) +                     // CHV_NFE
                     LFillDate(r->DT_DOC) +                  // DT_DOC
                     LFill(r->COD_MUN_SERV) +                // COD_MUN_SERV
                     LFill(r->VL_CONT) +                     // VL_CONT
                     LFill(r->VL_MAT_TERC) +                 // VL_MAT_TERC
                     LFill(r->VL_SUB) +                      // VL_SUB
                     LFill(r->VL_ISNT_ISS) +                 // VL_ISNT_ISS
                     LFill(r->VL_DED_BC) +                   // VL_DED_BC
                     LFill(r->VL_BC_ISS) +                   // VL_BC_ISS
                     LFill(r->VL_BC_ISS_RT) +                // VL_BC_ISS_RT
                     LFill(r->VL_ISS_RT) +                   // VL_ISS_RT
                     LFill(r->VL_ISS) +                      // VL_ISS
                     LFill(r->COD_INF_OBS)))                 // COD_INF_OBS
            ++n;
        // Inside the loop, so that the B025 lines directly follow the B020 they belong to; a
        // second loop afterwards would detach them from their document.
        WriteRegistroB025(r.get());
    }
    // Adds to the total instead of replacing it: a call with 2 rows and a later one with 3 leave
    // 5.
    Soma(RegistroB020Count, n);
    // Empties the list so that a later call writes only rows added since. The B025 children go
    // with their parents, which is why this waits until the loop is done.
    RegB001->RegistroB020.Clear();
}

// Builds the fields common to B025 and B035 without the register code, which the caller puts in
// front. A change here alters both lines.
QString TBloco_B::CamposServico(const TServicoDocumentoISS& ARegistro) const {
    return LFill(ARegistro.VL_CONT_P) +     // VL_CONT_P
           LFill(ARegistro.VL_BC_ISS_P) +   // VL_BC_ISS_P
           LFill(ARegistro.ALIQ_ISS) +      // ALIQ_ISS
           LFill(ARegistro.VL_ISS_P) +      // VL_ISS_P
           LFill(ARegistro.VL_ISNT_ISS_P) + // VL_ISNT_ISS_P
           LFill(ARegistro.COD_SERV);       // COD_SERV
}

// Runs once for each B020 row, so the counter gathers across documents: two documents with 2 and 3
// services give 5. A document without services adds nothing.
void TBloco_B::WriteRegistroB025(TRegistroB020* RegB020) {
    int n = 0;
    for (auto& r : RegB020->RegistroB025)
        if (AddLinha(Reg("B025") + CamposServico(*r)))
            ++n;
    Soma(RegistroB025Count, n);
}

// Follows the pattern of B020, with B035 children after each row and the list emptied at the end.
// A row covers a span of numbers, NUM_DOC_INI to NUM_DOC_FIN, and its amounts pass explicit
// formatting arguments that B020 leaves out.
void TBloco_B::WriteRegistroB030(TRegistroB001* RegB001) {
    int n = 0;
    for (auto& r : RegB001->RegistroB030) {
        if (AddLinha(Reg("B030") + LFill(r->COD_MOD) +   // COD_MOD
                     LFill(r->SER) +                     // SER
                     LFill(r->NUM_DOC_INI) +             // NUM_DOC_INI
                     LFill(r->NUM_DOC_FIN) +             // NUM_DOC_FIN
                     LFillDate(r->DT_DOC) +              // DT_DOC
                     LFill(r->QTD_CANC) +                // QTD_CANC
                     LFill(r->VL_CONT, 0, 2, true) +     // VL_CONT
                     LFill(r->VL_ISNT_ISS, 0, 2, true) + // VL_ISNT_ISS
                     LFill(r->VL_BC_ISS, 0, 2, true) +   // VL_BC_ISS
                     LFill(r->VL_ISS, 0, 2, true) +      // VL_ISS
                     LFill(r->COD_INF_OBS)))             // COD_INF_OBS
            ++n;
        WriteRegistroB035(r.get());
    }
    Soma(RegistroB030Count, n);
    RegB001->RegistroB030.Clear();
}

// Shares CamposServico with B025 but keeps its own counter, because block 9 lists the two
// registers separately.
void TBloco_B::WriteRegistroB035(TRegistroB030* RegB030) {
    int n = 0;
    for (auto& r : RegB030->RegistroB035)
        if (AddLinha(Reg("B035") + CamposServico(*r)))
            ++n;
    Soma(RegistroB035Count, n);
}

// CTA_COSIF and COD_SERV pass an extra argument to LFill, while CamposServico and B420 give
// COD_SERV alone; keep that difference when moving field code between them.
void TBloco_B::WriteRegistroB350(TRegistroB001* RegB001) {
    int n = 0;
    for (auto& r : RegB001->RegistroB350)
        if (AddLinha(Reg("B350") + LFill(r->COD_CTD) + // COD_CTD
                     LFill(r->CTA_ISS) +               // CTA_ISS
                     LFill(r->CTA_COSIF, 8) +          // CTA_COSIF
                     LFill(r->QTD_OCOR) +              // QTD_OCOR
                     LFill(r->COD_SERV, 4) +           // COD_SERV
                     LFill(r->VL_CONT) +               // VL_CONT
                     LFill(r->VL_BC_ISS) +             // VL_BC_ISS
                     LFill(r->ALIQ_ISS) +              // ALIQ_ISS
                     LFill(r->VL_ISS) +                // VL_ISS
                     LFill(r->COD_INF_OBS)))           // COD_INF_OBS
            ++n;
    Soma(RegistroB350Count, n);
}

// The amounts go out as stored. Nothing compares them with the documents in B020 and B030, so the
// caller must keep them in agreement.
void TBloco_B::WriteRegistroB420(TRegistroB001* RegB001) {
    int n = 0;
    for (auto& r : RegB001->RegistroB420)
        if (AddLinha(Reg("B420") + LFill(r->VL_CONT) + // VL_CONT
                     LFill(r->VL_BC_ISS) +             // VL_BC_ISS
                     LFill(r->ALIQ_ISS) +              // ALIQ_ISS
                     LFill(r->VL_ISNT_ISS) +           // VL_ISNT_ISS
                     LFill(r->VL_ISS) +                // VL_ISS
                     LFill(r->COD_SERV)))              // COD_SERV
            ++n;
    Soma(RegistroB420Count, n);
}

// IND_OPER passes through IndOperToStr here, whereas B020 writes an ordinal, so the text in this
// line depends on the converter.
void TBloco_B::WriteRegistroB440(TRegistroB001* RegB001) {
    int n = 0;
    for (auto& r : RegB001->RegistroB440)
        if (AddLinha(Reg("B440") + LFill(IndOperToStr(r->IND_OPER)) + // IND_OPER
                     LFill(r->COD_PART) +                             // COD_PART
                     LFill(r->VL_CONT_RT) +                           // VL_CONT_RT
                     LFill(r->VL_BC_ISS_RT) +                         // VL_BC_ISS_RT
                     LFill(r->VL_ISS_RT)))                            // VL_ISS_RT
            ++n;
    Soma(RegistroB440Count, n);
}

// Its three indicators go through converters, so a new enumerator needs its text there before it
// can be written properly.
void TBloco_B::WriteRegistroB460(TRegistroB001* RegB001) {
    int n = 0;
    for (auto& r : RegB001->RegistroB460)
        if (AddLinha(Reg("B460") + LFill(IndicadorDeducaoToStr(r->IND_DED)) + // IND_DED
                     LFill(r->VL_DED) +                                       // VL_DED
                     LFill(r->NUM_PROC) +                                     // NUM_PROC
                     LFill(IndicadorProcessoToStr(r->IND_PROC)) +             // IND_PROC
                     LFill(r->PROC) +                                         // PROC
                     LFill(r->COD_INF_OBS) +                                  // COD_INF_OBS
                     LFill(IndicadorObrigacaoToStr(r->IND_OBR))))             // IND_OBR
            ++n;
    Soma(RegistroB460Count, n);
}

// Writes the block's totals from the row without adding anything up, so the caller has to compute
// them from the other registers first.
void TBloco_B::WriteRegistroB470(TRegistroB001* RegB001) {
    int n = 0;
    for (auto& r : RegB001->RegistroB470)
        if (AddLinha(Reg("B470") + LFill(r->VL_CONT) + // VL_CONT
                     LFill(r->VL_MAT_TERC) +           // VL_MAT_TERC
                     LFill(r->VL_MAT_PROP) +           // VL_MAT_PROP
                     LFill(r->VL_SUB) +                // VL_SUB
                     LFill(r->VL_ISNT) +               // VL_ISNT
                     LFill(r->VL_DED_BC) +             // VL_DED_BC
                     LFill(r->VL_BC_ISS) +             // VL_BC_ISS
                     LFill(r->VL_BC_ISS_RT) +          // VL_BC_ISS_RT
                     LFill(r->VL_ISS) +                // VL_ISS
                     LFill(r->VL_ISS_RT) +             // VL_ISS_RT
                     LFill(r->VL_DED) +                // VL_DED
                     LFill(r->VL_ISS_REC) +            // VL_ISS_REC
                     LFill(r->VL_ISS_ST) +             // VL_ISS_ST
                     LFill(r->VL_ISS_REC_UNI)))        // VL_ISS_REC_UNI
            ++n;
    Soma(RegistroB470Count, n);
}

// Each B510 group is written straight after its B500 row, since position alone tells a reader
// which B500 a professional belongs to.
void TBloco_B::WriteRegistroB500(TRegistroB001* RegB001) {
    int n = 0;
    for (auto& r : RegB001->RegistroB500) {
        if (AddLinha(Reg("B500") + LFill(r->VL_REC) + // VL_REC
                     LFill(r->QTD_PROF) +             // QTD_PROF
                     LFill(r->VL_OR)))                // VL_OR
            ++n;
        WriteRegistroB510(r.get());
    }
    Soma(RegistroB500Count, n);
}

// Takes one B500 row at a time and adds to a counter that spans all of them; an empty list leaves
// it unchanged.
void TBloco_B::WriteRegistroB510(TRegistroB500* RegB500) {
    int n = 0;
    for (auto& r : RegB500->RegistroB510)
        if (AddLinha(Reg("B510") + LFill(r->IND_PROF) + // IND_PROF
                     LFill(r->IND_ESC) +                // IND_ESC
                     LFill(r->IND_SOC) +                // IND_SOC
                     LFill(r->CPF) +                    // CPF
                     LFill(r->NOME)))                   // NOME
            ++n;
    Soma(RegistroB510Count, n);
}

// Has to come after the other writers, because the closing register carries the block's line
// count. Once the tree is released it writes nothing.
void TBloco_B::WriteRegistroB990() {
    if (FRegistroB990)
        AddEncerramento("B990");
}

} // namespace efd
