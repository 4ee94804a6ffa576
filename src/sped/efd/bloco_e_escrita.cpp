// Writers of block E below E001: E100 to E116 and E200 to E250.

#include "bloco_e.h"

namespace efd {

using enum TVersaoLeiauteSPEDFiscal;
using enum TOrigemProcesso;

// Four origins go out as their enum ordinal, so renumbering TOrigemProcesso would change the
// written file. opOutros, opNenhum and a value outside the list all fall through to 9. The switch
// has no default, which lets a compiler that checks enum switches warn when an enumerator is added
// without a case here.
int TBloco_E::ProcNumero(TOrigemProcesso AValue) {
    switch (AValue) {
    case opSefaz:
    case opJusticaFederal:
    case opJusticaEstadual:
    case opSecexRFB:
        return Ord(AValue);
    // These two are listed rather than left out so that the switch names them on purpose; their
    // ordinals are not used.
    case opOutros:
    case opNenhum:
        break;
    }
    return 9;
}

// Differs from ProcNumero in opNenhum alone: that gives an empty text here and 9 there. opOutros
// gives "9" through both. LinhaObrigacao uses this form, while LinhaProcesso takes the number
// directly, so the same opNenhum reads differently in E116 and in E112.
QString TBloco_E::ProcTexto(TOrigemProcesso AValue) {
    if (AValue == opNenhum)
        return QString();
    return QString::number(ProcNumero(AValue));
}

// Shared by E112 and E230, which differ in the register code passed as AReg. The order of the
// terms is the column order of the line, so a field added in the middle shifts the columns after
// it in both registers.
QString TBloco_E::LinhaProcesso(const char* AReg, const TCamposProcesso& R) const {
    return Reg(AReg) + LFill(R.NUM_DA) +   // NUM_DA
           LFill(R.NUM_PROC) +             // NUM_PROC
           LFill(ProcNumero(R.IND_PROC)) + // IND_PROC
           LFill(R.PROC) +                 // PROC
           LFill(R.TXT_COMPL);             // TXT_COMPL
}

// Shared by E116 and E250. The caller decides through AMesRef whether the layout in force has the
// MES_REF column; this method does not look at the layout itself.
QString TBloco_E::LinhaObrigacao(const char* AReg, const TCamposObrigacao& R, bool AMesRef) const {
    QString linha = Reg(AReg) + LFill(R.COD_OR) +  // COD_OR
                    LFill(R.VL_OR) +               // VL_OR
                    LFillDate(R.DT_VCTO) +         // DT_VCTO
                    LFill(R.COD_REC) +             // COD_REC
                    LFill(R.NUM_PROC) +            // NUM_PROC
                    LFill(ProcTexto(R.IND_PROC)) + // IND_PROC
                    LFill(R.PROC) +                // PROC
                    LFill(R.TXT_COMPL);            // TXT_COMPL
    // The column is left out altogether, not written empty, when the layout lacks it, because an
    // empty field would still add a column to the line.
    if (AMesRef)
        linha += LFill(R.MES_REF); // MES_REF
    return linha;
}

// Builds the E240 line, with the key as an optional last column chosen by the caller through
// AChave. E113 has the same fields but builds its own line, since there the key can also stand
// before COD_ITEM.
QString TBloco_E::LinhaDocumentoAjuste(const char* AReg, const TCamposDocumentoAjuste& R, bool AChave) const {
    QString linha = Reg(AReg) + LFill(R.COD_PART) + // COD_PART
                    LFill(R.COD_MOD) +              // COD_MOD
                    LFill(R.SER) +                  // SER
                    LFill(R.SUB) +                  // SUB
                    LFill(R.NUM_DOC) +              // NUM_DOC
                    LFillDate(R.DT_DOC) +           // DT_DOC
                    LFill(R.COD_ITEM) +             // COD_ITEM
                    LFill(R.VL_AJ_ITEM);            // VL_AJ_ITEM
    if (AChave)
        linha += LFill(R.CHV_NFE); // CHV_NFE
    return linha;
}

// Starts the E100 branch. The line of a period goes out before its E110 so that children follow
// their parent in the file. RegE001 is used without a null check, so the caller must pass an
// existing register.
void TBloco_E::WriteRegistroE100(TRegistroE001* RegE001) {
    for (auto& r : RegE001->RegistroE100) {
        AddLinha(Reg("E100") + LFillDate(r->DT_INI) + // DT_INI
                 LFillDate(r->DT_FIN));               // DT_FIN
        WriteRegistroE110(r.get());
    }
    // The count is taken once after the loop from the list size, which holds because the loop
    // writes one E100 line per item and skips none.
    Soma(RegistroE100Count, RegE001->RegistroE100.Count());
}

// E110 is a single member of E100 and not a list, so one line is written per period even if nobody
// filled its values. The amounts go out as stored: no total or balance is computed or compared
// here.
void TBloco_E::WriteRegistroE110(TRegistroE100* RegE100) {
    TRegistroE110& r = RegE100->RegistroE110;
    AddLinha(Reg("E110") + LFill(r.VL_TOT_DEBITOS) + // VL_TOT_DEBITOS
             LFill(r.VL_AJ_DEBITOS) +                // VL_AJ_DEBITOS
             LFill(r.VL_TOT_AJ_DEBITOS) +            // VL_TOT_AJ_DEBITOS
             LFill(r.VL_ESTORNOS_CRED) +             // VL_ESTORNOS_CRED
             LFill(r.VL_TOT_CREDITOS) +              // VL_TOT_CREDITOS
             LFill(r.VL_AJ_CREDITOS) +               // VL_AJ_CREDITOS
             LFill(r.VL_TOT_AJ_CREDITOS) +           // VL_TOT_AJ_CREDITOS
             LFill(r.VL_ESTORNOS_DEB) +              // VL_ESTORNOS_DEB
             LFill(r.VL_SLD_CREDOR_ANT) +            // VL_SLD_CREDOR_ANT
             LFill(r.VL_SLD_APURADO) +               // VL_SLD_APURADO
             LFill(r.VL_TOT_DED) +                   // VL_TOT_DED
             LFill(r.VL_ICMS_RECOLHER) +             // VL_ICMS_RECOLHER
             LFill(r.VL_SLD_CREDOR_TRANSPORTAR) +    // VL_SLD_CREDOR_TRANSPORTAR
             LFill(r.DEB_ESP));                      // DEB_ESP
    // The children follow in register order, each group complete with its own children: E111 with
    // E112 and E113, then E115, then E116. Swapping these calls would change the order of the
    // lines in the file.
    WriteRegistroE111(&r);
    WriteRegistroE115(&r);
    WriteRegistroE116(&r);
    // A fixed 1, since one call writes one E110 line. With three E100 periods this runs three
    // times.
    Soma(RegistroE110Count, 1);
}

// Writes an adjustment, then the processes and documents that belong to it, before moving to the
// next adjustment. The position in the file is what ties an E112 or E113 to its E111, as their
// lines carry no reference to it.
void TBloco_E::WriteRegistroE111(TRegistroE110* RegE110) {
    for (auto& r : RegE110->RegistroE111) {
        AddLinha(Reg("E111") + LFill(r->COD_AJ_APUR) + // COD_AJ_APUR
                 LFill(r->DESCR_COMPL_AJ) +            // DESCR_COMPL_AJ
                 LFill(r->VL_AJ_APUR));                // VL_AJ_APUR
        WriteRegistroE112(r.get());
        WriteRegistroE113(r.get());
    }
    Soma(RegistroE111Count, RegE110->RegistroE111.Count());
}

// Runs once per E111, so the size passed to the counter is that of one parent's list. An empty
// list writes no line and adds 0.
void TBloco_E::WriteRegistroE112(TRegistroE111* RegE111) {
    for (auto& r : RegE111->RegistroE112)
        AddLinha(LinhaProcesso("E112", *r));
    Soma(RegistroE112Count, RegE111->RegistroE112.Count());
}

// Has three forms. Layout 003 puts CHV_NFE before COD_ITEM; other layouts put it last when
// DesdeData(2017, 1, 1) holds, and leave it out otherwise.
void TBloco_E::WriteRegistroE113(TRegistroE111* RegE111) {
    const bool leiaute003 = CodVer() == vlVersao102;
    for (auto& r : RegE111->RegistroE113) {
        QString linha = Reg("E113") + LFill(r->COD_PART) + // COD_PART
                        LFill(r->COD_MOD) +                // COD_MOD
                        LFill(r->SER) +                    // SER
                        LFill(r->SUB) +                    // SUB
                        LFill(r->NUM_DOC) +                // NUM_DOC
                        LFillDate(r->DT_DOC);              // DT_DOC
        if (leiaute003)
            linha += LFill(r->CHV_NFE); // CHV_NFE, before the item under layout 003
        linha += LFill(r->COD_ITEM) +   // COD_ITEM
                 LFill(r->VL_AJ_ITEM);  // VL_AJ_ITEM
        // The layout test is repeated so that the key cannot be written twice: a line under layout
        // 003 already has it, even if the date condition is also met.
        if (!leiaute003 && DesdeData(2017, 1, 1))
            linha += LFill(r->CHV_NFE); // CHV_NFE, last from 2017
        AddLinha(linha);
    }
    Soma(RegistroE113Count, RegE111->RegistroE113.Count());
}

void TBloco_E::WriteRegistroE115(TRegistroE110* RegE110) {
    for (auto& r : RegE110->RegistroE115) {
        AddLinha(Reg("E115") + LFill(r->COD_INF_ADIC) + // COD_INF_ADIC
                 LFill(r->VL_INF_ADIC) +                // VL_INF_ADIC
                 LFill(r->DESCR_COMPL_AJ));             // DESCR_COMPL_AJ
    }
    Soma(RegistroE115Count, RegE110->RegistroE115.Count());
}

// The enumerator suffix runs 99 ahead of the layout number in this block: vlVersao102 is layout
// 003 and vlVersao103 is layout 004. Under 003 the line therefore ends at TXT_COMPL, and from 004
// on it ends at MES_REF.
void TBloco_E::WriteRegistroE116(TRegistroE110* RegE110) {
    // Layouts 001 and 002 have no line for E116: nothing is written and
    // nothing counted.
    if (!DesdeLeiaute(vlVersao102))
        return;
    for (auto& r : RegE110->RegistroE116)
        AddLinha(LinhaObrigacao("E116", *r, DesdeLeiaute(vlVersao103))); // MES_REF from layout 004
    // Reached only when lines were allowed, which keeps the counter equal to the lines written
    // even if the list holds items under an older layout.
    Soma(RegistroE116Count, RegE110->RegistroE116.Count());
}

// Works like the E100 branch but by state: E200 carries the UF, and its E210 registers are a list,
// so a state without any writes no E210 line.
void TBloco_E::WriteRegistroE200(TRegistroE001* RegE001) {
    for (auto& r : RegE001->RegistroE200) {
        AddLinha(Reg("E200") + LFill(r->UF) + // UF
                 LFillDate(r->DT_INI) +       // DT_INI
                 LFillDate(r->DT_FIN));       // DT_FIN
        WriteRegistroE210(r.get());
    }
    Soma(RegistroE200Count, RegE001->RegistroE200.Count());
}

// IND_MOV_ST goes out as its enum ordinal exactly as the caller set it; it is not derived from the
// amounts beside it.
void TBloco_E::WriteRegistroE210(TRegistroE200* RegE200) {
    for (auto& r : RegE200->RegistroE210) {
        AddLinha(Reg("E210") + LFill(Ord(r->IND_MOV_ST)) + // IND_MOV_ST
                 LFill(r->VL_SLD_CRED_ANT_ST) +            // VL_SLD_CRED_ANT_ST
                 LFill(r->VL_DEVOL_ST) +                   // VL_DEVOL_ST
                 LFill(r->VL_RESSARC_ST) +                 // VL_RESSARC_ST
                 LFill(r->VL_OUT_CRED_ST) +                // VL_OUT_CRED_ST
                 LFill(r->VL_AJ_CREDITOS_ST) +             // VL_AJ_CREDITOS_ST
                 LFill(r->VL_RETENCAO_ST) +                // VL_RETENCAO_ST
                 LFill(r->VL_OUT_DEB_ST) +                 // VL_OUT_DEB_ST
                 LFill(r->VL_AJ_DEBITOS_ST) +              // VL_AJ_DEBITOS_ST
                 LFill(r->VL_SLD_DEV_ANT_ST) +             // VL_SLD_DEV_ANT_ST
                 LFill(r->VL_DEDUCOES_ST) +                // VL_DEDUCOES_ST
                 LFill(r->VL_ICMS_RECOL_ST) +              // VL_ICMS_RECOL_ST
                 LFill(r->VL_SLD_CRED_ST_TRANSPORTAR) +    // VL_SLD_CRED_ST_TRANSPORTAR
                 LFill(r->DEB_ESP_ST));                    // DEB_ESP_ST
        // E220, with its E230 and E240, has to be finished before E250 starts, because both groups
        // hang from the same E210 and follow register order.
        WriteRegistroE220(r.get());
        WriteRegistroE250(r.get());
    }
    Soma(RegistroE210Count, RegE200->RegistroE210.Count());
}

// The counterpart of WriteRegistroE111 for tax substitution: same three columns, with E230 and
// E240 as the children.
void TBloco_E::WriteRegistroE220(TRegistroE210* RegE210) {
    for (auto& r : RegE210->RegistroE220) {
        AddLinha(Reg("E220") + LFill(r->COD_AJ_APUR) + // COD_AJ_APUR
                 LFill(r->DESCR_COMPL_AJ) +            // DESCR_COMPL_AJ
                 LFill(r->VL_AJ_APUR));                // VL_AJ_APUR
        WriteRegistroE230(r.get());
        WriteRegistroE240(r.get());
    }
    Soma(RegistroE220Count, RegE210->RegistroE220.Count());
}

void TBloco_E::WriteRegistroE230(TRegistroE220* RegE220) {
    for (auto& r : RegE220->RegistroE230)
        AddLinha(LinhaProcesso("E230", *r));
    Soma(RegistroE230Count, RegE220->RegistroE230.Count());
}

// The layout is asked for once per line, but it does not depend on the item, so the lines of one
// file have the same number of columns.
void TBloco_E::WriteRegistroE240(TRegistroE220* RegE220) {
    for (auto& r : RegE220->RegistroE240)
        AddLinha(LinhaDocumentoAjuste("E240", *r, DesdeLeiaute(vlVersao104))); // CHV_NFE from layout 005
    Soma(RegistroE240Count, RegE220->RegistroE240.Count());
}

// The same gate and the same MES_REF rule as WriteRegistroE116. A change to one of them usually
// needs the other checked as well, since both rely on LinhaObrigacao.
void TBloco_E::WriteRegistroE250(TRegistroE210* RegE210) {
    // Layouts 001 and 002 have no line for E250: nothing is written and
    // nothing counted.
    if (!DesdeLeiaute(vlVersao102))
        return;
    for (auto& r : RegE210->RegistroE250)
        AddLinha(LinhaObrigacao("E250", *r, DesdeLeiaute(vlVersao103))); // MES_REF from layout 004
    Soma(RegistroE250Count, RegE210->RegistroE250.Count());
}

} // namespace efd
