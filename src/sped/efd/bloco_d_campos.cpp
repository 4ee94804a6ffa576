// Fields and lines of block D: the D190 CFOP setter, the counting of a
// register's line and the writers of the fields that several records share
// (bloco_d_registros.h).

#include "bloco_d.h"

namespace efd {

void TRegistroD190::SetCFOP(const QString& AValue) {
    if (AValue == FCFOP)
        return;
    static const QString fora = QStringLiteral(" (),-./");
    QString cfop;
    for (QChar c : AValue)
        if (!fora.contains(c))
            cfop += c;
    FCFOP = cfop;
}

void TBloco_D::AddRegistro(int& AContador, const QString& ALinha, const TWriteRegistroEvent& AOnWrite) {
    if (AddLinha(ALinha, AOnWrite))
        Soma(AContador, 1);
}

bool TBloco_D::SituacaoSemValores(TCodSit ASit) {
    using enum TCodSit;
    return ASit == sdCancelado || ASit == sdCanceladoExtemp || ASit == sdDoctoDenegado || ASit == sdDoctoNumInutilizada;
}

QString TBloco_D::Campos(const TCamposObservacao& R) const {
    return LFill(R.COD_OBS) +  // COD_OBS
           LFill(R.TXT_COMPL); // TXT_COMPL
}

QString TBloco_D::Campos(const TCamposAjuste& R) const {
    return LFill(R.COD_AJ) +         // COD_AJ
           LFill(R.DESCR_COMPL_AJ) + // DESCR_COMPL_AJ
           LFill(R.COD_ITEM) +       // COD_ITEM
           LFill(R.VL_BC_ICMS) +     // VL_BC_ICMS
           LFill(R.ALIQ_ICMS, 6) +   // ALIQ_ICMS
           LFill(R.VL_ICMS) +        // VL_ICMS
           LFill(R.VL_OUTROS);       // VL_OUTROS
}

QString TBloco_D::Campos(const TCamposDocCancelado& R) const {
    return LFill(R.NUM_DOC_CANC); // NUM_DOC_CANC
}

QString TBloco_D::Campos(const TCamposMunicipioOrigem& R) const {
    return LFill(R.COD_MUN_ORIG) + // COD_MUN_ORIG
           LFill(R.VL_SERV) +      // VL_SERV
           LFill(R.VL_BC_ICMS) +   // VL_BC_ICMS
           LFill(R.VL_ICMS);       // VL_ICMS
}

QString TBloco_D::Campos(const TCamposTotal& R) const {
    return LFill(R.CST_ICMS, 3) +  // CST_ICMS
           LFill(R.CFOP, 4) +      // CFOP
           LFill(R.ALIQ_ICMS, 6) + // ALIQ_ICMS
           LFill(R.VL_OPR) +       // VL_OPR
           LFill(R.VL_BC_ICMS) +   // VL_BC_ICMS
           LFill(R.VL_ICMS);       // VL_ICMS
}

QString TBloco_D::Campos(const TCamposAnaliticoUF& R) const {
    return Campos(static_cast<const TCamposTotal&>(R)) + // CST_ICMS to VL_ICMS
           LFill(R.VL_BC_ICMS_UF) +                      // VL_BC_ICMS_UF
           LFill(R.VL_ICMS_UF) +                         // VL_ICMS_UF
           LFill(R.VL_RED_BC) +                          // VL_RED_BC
           LFill(R.COD_OBS);                             // COD_OBS
}

QString TBloco_D::Campos(const TCamposAnalitico& R) const {
    return Campos(static_cast<const TCamposTotal&>(R)) + // CST_ICMS to VL_ICMS
           LFill(R.VL_RED_BC) +                          // VL_RED_BC
           LFill(R.COD_OBS);                             // COD_OBS
}

QString TBloco_D::Campos(const TCamposFCP& R) const {
    return LFill(R.VL_FCP_OP); // VL_FCP_OP
}

} // namespace efd
