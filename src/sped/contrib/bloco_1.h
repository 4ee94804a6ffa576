/*
 * Holds the data of Block 1 as a tree and declares the class that builds, writes and counts it.
 * TRegistro1001 is the root: it owns a list for each top-level register, and those own their
 * children as lists or embedded objects. The caller fills the tree through the New methods, which
 * attach children to the parent added last, and then calls the writers for the opening and closing
 * registers. The writers raise the counters that RegistrosBloco9 later reads. Registers that exist
 * once for PIS/Pasep and once for COFINS share base classes and writing helpers.
 */
#pragma once

// Block 1 of the EFD-Contribuições file: legal and administrative processes,
// adjustments of the calculation base, credits and contributions of earlier
// periods (PIS/Pasep and COFINS twins), amounts withheld at source, the
// real-estate activity and the consolidation of the documents of the period.

#include "registros.h"

#include <QVariant>
#include <memory>

namespace contrib {

// Four groups of CST, base, rate and value: PIS and COFINS, then the same pair again with the SUSP
// suffix. GrupoCst formats one such group.
class TRegistro1011 {
public:
    QString REG_REF;
    QString CHAVE_DOC;
    QString COD_PART;
    QString COD_ITEM;
    TDateTime DT_OPER = 0;
    Currency VL_OPER;
    int CST_PIS = 0;
    // The amounts of the groups are QVariant so that "not informed" can be told from zero: a
    // default QVariant is invalid, while a Currency always carries a number, as VL_OPER does.
    QVariant VL_BC_PIS;
    QVariant ALIQ_PIS;
    QVariant VL_PIS;
    int CST_COFINS = 0;
    QVariant VL_BC_COFINS;
    QVariant ALIQ_COFINS;
    QVariant VL_COFINS;
    int CST_PIS_SUSP = 0;
    QVariant VL_BC_PIS_SUSP;
    QVariant ALIQ_PIS_SUSP;
    QVariant VL_PIS_SUSP;
    int CST_COFINS_SUSP = 0;
    QVariant VL_BC_COFINS_SUSP;
    QVariant ALIQ_COFINS_SUSP;
    QVariant VL_COFINS_SUSP;
    QString COD_CTA;
    QString COD_CCUS;
    QString DESC_DOC_OPER;
};
using TRegistro1011List = TRegistroList<TRegistro1011>;

class TRegistro1010 {
public:
    QString NUM_PROC;
    QString ID_SEC_JUD;
    QString ID_VARA;
    int IND_NAT_ACAO = 0;
    QString DESC_DEC_JUD;
    TDateTime DT_SENT_JUD = 0;
    // Owned by the 1010 it belongs to; Registro1011New adds to the list of the last 1010.
    TRegistro1011List Registro1011;
};
using TRegistro1010List = TRegistroList<TRegistro1010>;

class TRegistro1020 {
public:
    QString NUM_PROC;
    int IND_NAT_ACAO = 0;
    TDateTime DT_DEC_ADM = 0;
};
using TRegistro1020List = TRegistroList<TRegistro1020>;

// One adjustment: a total and its split by CST. Nothing in the class ties the two together, so the
// caller has to fill VL_AJ_TOT as well as the parts.
class TRegistro1050 {
public:
    TDateTime DT_REF = 0;
    // The default is a real adjustment code and not a "none" value, so a caller who forgets this
    // field declares cancelled sales.
    TTabCodAjBaseCalcContrib IND_AJ_BC = TTabCodAjBaseCalcContrib::tcaVendasCanceladas;
    QString CNPJ;
    Currency VL_AJ_TOT;
    Currency VL_AJ_CST01;
    Currency VL_AJ_CST02;
    Currency VL_AJ_CST03;
    Currency VL_AJ_CST04;
    Currency VL_AJ_CST05;
    Currency VL_AJ_CST06;
    Currency VL_AJ_CST07;
    Currency VL_AJ_CST08;
    Currency VL_AJ_CST09;
    Currency VL_AJ_CST49;
    Currency VL_AJ_CST99;
    TIndicadorApropAjuste IND_APROP = TIndicadorApropAjuste::iaaRefPisCofins;
    QString NUM_REC;
    QString INFO_COMPL;
};
using TRegistro1050List = TRegistroList<TRegistro1050>;

// --- credits of earlier periods: 1100 (PIS/Pasep) and 1500 (COFINS) ---

// The fields 1100 and 1500 share.
class TCamposControleCredito {
public:
    // Kept as a number, so a leading zero of the period is not stored here.
    int PER_APU_CRED = 0;
    int ORIG_CRED = 0;
    QString CNPJ_SUC;
    int COD_CRED = 0;
    Currency VL_CRED_APU;
    Currency VL_CRED_EXT_APU;
    Currency VL_TOT_CRED_APU;
    Currency VL_CRED_DESC_PA_ANT;
    Currency VL_CRED_PER_PA_ANT;
    Currency VL_CRED_DCOMP_PA_ANT;
    Currency SD_CRED_DISP_EFD;
    Currency VL_CRED_DESC_EFD;
    Currency VL_CRED_PER_EFD;
    Currency VL_CRED_DCOMP_EFD;
    Currency VL_CRED_TRANS;
    Currency VL_CRED_OUT;
    Currency SLD_CRED_FIM;
};

// The fields 1101 and 1501 share (their CST and amounts are named apart).
class TCamposDocumentoCredito {
public:
    // CamposDocumentoCredito takes this base together with the CST, base, rate and value as
    // separate arguments, because 1101 and 1501 name those four differently. A field added here
    // reaches both registers.
    QString COD_PART;
    QString COD_ITEM;
    QString COD_MOD;
    QString SER;
    QString SUB_SER;
    int NUM_DOC = 0;
    TDateTime DT_OPER = 0;
    QString CHV_NFE;
    Currency VL_OPER;
    int CFOP = 0;
    QString NAT_BC_CRED;
    int IND_ORIG_CRED = 0;
    QString COD_CTA;
    QString COD_CCUS;
    QString DESC_COMPL;
    int PER_ESCRIT = 0;
    QString CNPJ;
};

// The split of a credit by kind of revenue. The amounts are QVariant, so one left unset differs
// from one set to zero.
class TRegistro1102 {
public:
    QVariant VL_CRED_PIS_TRIB_MI;
    QVariant VL_CRED_PIS_NT_MI;
    QVariant VL_CRED_PIS_EXP;
};

class TRegistro1101 : public TCamposDocumentoCredito {
public:
    int CST_PIS = 0;
    Currency VL_BC_PIS;
    Currency ALIQ_PIS;
    Currency VL_PIS;
    // Embedded and not a list: a 1101 has exactly one 1102, which exists from the start.
    // Registro1102New returns its address, valid as long as the 1101 itself.
    TRegistro1102 Registro1102;
};
using TRegistro1101List = TRegistroList<TRegistro1101>;

// Adds just the document list to the shared fields; the amounts of the credit live in the base
// class.
class TRegistro1100 : public TCamposControleCredito {
public:
    TRegistro1101List Registro1101;
};
using TRegistro1100List = TRegistroList<TRegistro1100>;

// The COFINS twin of TRegistro1102; both are written through CamposCreditoPorReceita, so their
// fields must keep matching in number and order.
class TRegistro1502 {
public:
    QVariant VL_CRED_COFINS_TRIB_MI;
    QVariant VL_CRED_COFINS_NT_MI;
    QVariant VL_CRED_COFINS_EXP;
};

// Mirrors TRegistro1101 with COFINS names. A change of layout in one twin normally has to be made
// in the other.
class TRegistro1501 : public TCamposDocumentoCredito {
public:
    int CST_COFINS = 0;
    Currency VL_BC_COFINS;
    Currency ALIQ_COFINS;
    Currency VL_COFINS;
    TRegistro1502 Registro1502;
};
using TRegistro1501List = TRegistroList<TRegistro1501>;

class TRegistro1500 : public TCamposControleCredito {
public:
    TRegistro1501List Registro1501;
};
using TRegistro1500List = TRegistroList<TRegistro1500>;

// --- contributions of earlier periods: 1200 (PIS/Pasep) and 1600 (COFINS) ---

// The fields 1200 and 1600 share (their credit deducted is named apart).
class TCamposContribuicaoAnterior {
public:
    // A number like PER_APU_CRED, so the text form of the period, with its zeros, is a matter for
    // the writer.
    int PER_APUR_ANT = 0;
    QString NAT_CONT_REC;
    Currency VL_CONT_APUR;
    Currency VL_CONT_DEV;
    Currency VL_OUT_DED;
    Currency VL_CONT_EXT;
    Currency VL_MUL;
    Currency VL_JUR;
    TDateTime DT_RECOL = 0;
};

// The fields of 1220 and 1620.
class TCamposCreditoUtilizado {
public:
    // Identifies the credit by period, origin and code, the same three keys that
    // TCamposControleCredito has; VL_CRED is the amount taken from it.
    int PER_APU_CRED = 0;
    int ORIG_CRED = 0;
    int COD_CRED = 0;
    Currency VL_CRED;
};

class TRegistro1210 {
public:
    QString CNPJ;
    // An enum here, while 1101 holds its CST as a plain int, so the two cannot be assigned to each
    // other without a conversion. The default is the normal rate.
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    QString COD_PART;
    TDateTime DT_OPER = 0;
    Currency VL_OPER;
    Currency VL_BC_PIS;
    Currency ALIQ_PIS;
    Currency VL_PIS;
    QString COD_CTA;
    QString DESC_COMPL;
};
using TRegistro1210List = TRegistroList<TRegistro1210>;

// Adds no fields; the separate type keeps the 1220 and 1620 lists from being mixed up, while both
// can be passed where the base is expected.
class TRegistro1220 : public TCamposCreditoUtilizado {};
using TRegistro1220List = TRegistroList<TRegistro1220>;

class TRegistro1200 : public TCamposContribuicaoAnterior {
public:
    // Kept out of the base because its name differs from that in 1600; CamposContribuicaoAnterior
    // receives it as AVL_CRED_DESC.
    Currency VL_CRED_PIS_DESC;
    // Two independent child lists: the details of the contribution and the credits used against
    // it.
    TRegistro1210List Registro1210;
    TRegistro1220List Registro1220;
};
using TRegistro1200List = TRegistroList<TRegistro1200>;

class TRegistro1610 {
public:
    QString CNPJ;
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    QString COD_PART;
    TDateTime DT_OPER = 0;
    Currency VL_OPER;
    Currency VL_BC_COFINS;
    Currency ALIQ_COFINS;
    Currency VL_COFINS;
    QString COD_CTA;
    QString DESC_COMPL;
};
using TRegistro1610List = TRegistroList<TRegistro1610>;

class TRegistro1620 : public TCamposCreditoUtilizado {};
using TRegistro1620List = TRegistroList<TRegistro1620>;

// The COFINS twin of TRegistro1200, with its own two child lists and the deducted credit under its
// COFINS name.
class TRegistro1600 : public TCamposContribuicaoAnterior {
public:
    Currency VL_CRED_COFINS_DESC;
    TRegistro1610List Registro1610;
    TRegistro1620List Registro1620;
};
using TRegistro1600List = TRegistroList<TRegistro1600>;

// --- withheld at source: 1300 (PIS/Pasep) and 1700 (COFINS) ---

class TCamposRetencao {
public:
    // The whole content of 1300 and 1700 is in this base, so the two are written by one template,
    // EscreveRetencoes.
    int IND_NAT_RET = 0;
    int PR_REC_RET = 0;
    Currency VL_RET_APU;
    Currency VL_RET_DED;
    Currency VL_RET_PER;
    Currency VL_RET_DCOMP;
    Currency SLD_RET;
};

class TRegistro1300 : public TCamposRetencao {};
using TRegistro1300List = TRegistroList<TRegistro1300>;

class TRegistro1700 : public TCamposRetencao {};
using TRegistro1700List = TRegistroList<TRegistro1700>;

// --- real-estate activity and consolidation ---

class TRegistro1809 : public TRegistroProcesso {};
using TRegistro1809List = TRegistroList<TRegistro1809>;

// One real-estate development under a single rate: ALIQ_RET and VL_REC_UNI stand beside the base
// BC_RET, and the related processes hang below in their own list.
class TRegistro1800 {
public:
    QString INC_IMOB;
    Currency REC_RECEB_RET;
    Currency REC_FIN_RET;
    Currency BC_RET;
    Currency ALIQ_RET;
    Currency VL_REC_UNI;
    TDateTime DT_REC_UNI = 0;
    QString COD_REC;
    TRegistro1809List Registro1809;
};
using TRegistro1800List = TRegistroList<TRegistro1800>;

class TRegistro1900 {
public:
    QString CNPJ;
    QString COD_MOD;
    QString SER;
    QString SUB_SER;
    // The three enums of this class start at ordinary values, a regular document and normal rates,
    // and not at an "empty" member, so the caller must set them where that is not true.
    TCodSitF COD_SIT = TCodSitF::csffRegular;
    Currency VL_TOT_REC;
    int QUANT_DOC = 0;
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    int CFOP = 0;
    QString INF_COMPL;
    QString COD_CTA;
};
using TRegistro1900List = TRegistroList<TRegistro1900>;

// Root of the tree. It holds the top-level registers alone; deeper ones such as 1101 or 1809 are
// reached through their parents.
class TRegistro1001 : public TOpenBlocos {
public:
    TRegistro1010List Registro1010;
    TRegistro1020List Registro1020;
    TRegistro1050List Registro1050;
    TRegistro1100List Registro1100;
    TRegistro1200List Registro1200;
    TRegistro1300List Registro1300;
    TRegistro1500List Registro1500;
    TRegistro1600List Registro1600;
    TRegistro1700List Registro1700;
    TRegistro1800List Registro1800;
    TRegistro1900List Registro1900;
};

class TRegistro1990 {
public:
    // Passed to TBlocoAberto as a member pointer, so the shared base can reach the line count of
    // this block without knowing its name. Renaming the field means changing that template
    // argument too.
    int QTD_LIN_1 = 0;
};

// Declared without a body, so it is usable only for parent types that have a specialisation;
// another parent type fails to compile instead of picking wrong twin data.
template <typename TPai> struct TGemeo;

class TBloco_1 : public TBlocoAberto<TRegistro1001, TRegistro1990, &TRegistro1990::QTD_LIN_1> {
public:
    TBloco_1();
    ~TBloco_1() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    // The block keeps ownership; the pointer must not be deleted or kept past LiberaRegistros.
    // Registro1001New returns this same object and creates nothing, since the opening register is
    // made by CriaRegistros.
    TRegistro1001* Registro1001() const { return FAbertura.get(); }
    TRegistro1990* Registro1990() const { return FEncerramento.get(); }

    // --- builders ---
    TRegistro1001* Registro1001New() { return FAbertura.get(); }
    TRegistro1010* Registro1010New();
    TRegistro1011* Registro1011New();
    TRegistro1020* Registro1020New();
    TRegistro1050* Registro1050New();
    TRegistro1100* Registro1100New();
    TRegistro1101* Registro1101New();
    // Unlike most builders this one adds no item; it gives access to the object embedded in the
    // last 1101, and Registro1502New does the same for 1501.
    TRegistro1102* Registro1102New();
    TRegistro1200* Registro1200New();
    TRegistro1210* Registro1210New();
    TRegistro1220* Registro1220New();
    TRegistro1300* Registro1300New();
    TRegistro1500* Registro1500New();
    TRegistro1501* Registro1501New();
    TRegistro1502* Registro1502New();
    TRegistro1600* Registro1600New();
    TRegistro1610* Registro1610New();
    TRegistro1620* Registro1620New();
    TRegistro1700* Registro1700New();
    TRegistro1800* Registro1800New();
    TRegistro1809* Registro1809New();
    TRegistro1900* Registro1900New();

    // --- writers called by the component ---
    void WriteRegistro1001();
    void WriteRegistro1990();

    // --- lines written per register ---
    int Registro1010Count = 0;
    // A new counter must also be added to the reset list in CriaRegistros and to RegistrosBloco9,
    // or its lines are missing from the block 9 entries.
    int Registro1011Count = 0;
    int Registro1020Count = 0;
    int Registro1050Count = 0;
    int Registro1100Count = 0;
    int Registro1101Count = 0;
    int Registro1102Count = 0;
    int Registro1200Count = 0;
    int Registro1210Count = 0;
    int Registro1220Count = 0;
    int Registro1300Count = 0;
    int Registro1500Count = 0;
    int Registro1501Count = 0;
    int Registro1502Count = 0;
    int Registro1600Count = 0;
    int Registro1610Count = 0;
    int Registro1620Count = 0;
    int Registro1700Count = 0;
    int Registro1800Count = 0;
    int Registro1809Count = 0;
    int Registro1900Count = 0;

protected:
    // Const, as it merely reports the counters; it has to follow the writers that fill them.
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    void WriteRegistro1010(TRegistro1001* ARegistro1001);
    void WriteRegistro1011(TRegistro1010* ARegistro1010);
    void WriteRegistro1020(TRegistro1001* ARegistro1001);
    void WriteRegistro1050(TRegistro1001* ARegistro1001);
    void WriteRegistro1100(TRegistro1001* ARegistro1001);
    void WriteRegistro1200(TRegistro1001* ARegistro1001);
    void WriteRegistro1300(TRegistro1001* ARegistro1001);
    void WriteRegistro1500(TRegistro1001* ARegistro1001);
    void WriteRegistro1600(TRegistro1001* ARegistro1001);
    void WriteRegistro1700(TRegistro1001* ARegistro1001);
    void WriteRegistro1800(TRegistro1001* ARegistro1001);
    void WriteRegistro1900(TRegistro1001* ARegistro1001);

    // The writers of the PIS/Pasep and COFINS twins.
    template <typename TPai> void EscreveControleCredito(const TRegistroList<TPai>& ALista);
    // One body serves 1220 and 1620: AReg gives the register code, L the list type, and AContador
    // the counter to raise, by reference so that the class member itself changes.
    template <typename L> void EscreveCreditosUtilizados(const char* AReg, const L& ALista, int& AContador);
    // Same arrangement for 1300 and 1700.
    template <typename L> void EscreveRetencoes(const char* AReg, const L& ALista, int& AContador);

    // The shared lines of the PIS/Pasep and COFINS twins.
    QString CamposControleCredito(const TCamposControleCredito& ARegistro) const;
    // For 1101 the last four arguments are CST_PIS, VL_BC_PIS, ALIQ_PIS and VL_PIS; for 1501 they
    // are their COFINS counterparts. Three of them are Currency, so the compiler does not notice
    // when they are swapped.
    QString CamposDocumentoCredito(const TCamposDocumentoCredito& ARegistro, int ACST, Currency AVL_BC, Currency AALIQ,
                                   Currency AVL) const;
    QString CamposContribuicaoAnterior(const TCamposContribuicaoAnterior& ARegistro, Currency AVL_CRED_DESC) const;
    QString CamposCreditoUtilizado(const TCamposCreditoUtilizado& ARegistro) const;
    QString CamposRetencao(const TCamposRetencao& ARegistro) const;
    // CST:i:2, base and rate vf:4, value vf:2 (the four groups of 1011).
    QString GrupoCst(int ACST, const QVariant& AVL_BC, const QVariant& AALIQ, const QVariant& AVL) const;
    // 1102 and 1502: three vf:2 amounts.
    QString CamposCreditoPorReceita(const QVariant& ATRIB_MI, const QVariant& ANT_MI, const QVariant& AEXP) const;
};

} // namespace contrib
