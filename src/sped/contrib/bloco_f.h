/*
 * Models the block as a tree of plain records and declares the object that writes it out as text
 * lines. F001 holds the establishments (F010), each F010 holds the lists of its operations, and
 * several of those hold process references or detail records of their own. The records carry data
 * only; order, formatting and counting belong to TBloco_F. A caller fills the tree through the
 * RegistroF...New builders, then the writers walk it from parent to child and keep one counter per
 * register. The order of the members here doesn't decide the field order of a line: the writers
 * do.
 */
#pragma once

// Block F: other operations generating contributions and credits.
// The block object with its opener, closer, counters and 9900 table; the
// registers below F001 come family by family, each family's classes here
// and its writers in a file of its own.

#include "registros.h"

namespace contrib {

// --- process references: F111, F129, F139, F211, F509, F519, F559, F569 ---

class TRegistroF111 : public TRegistroProcesso {};
using TRegistroF111List = TRegistroList<TRegistroF111>;
// An empty class per register keeps the types apart although the content is the same: a list of
// F129 records can't be passed where F111 is expected, and the compiler reports the mix-up.
class TRegistroF129 : public TRegistroProcesso {};
using TRegistroF129List = TRegistroList<TRegistroF129>;
class TRegistroF139 : public TRegistroProcesso {};
using TRegistroF139List = TRegistroList<TRegistroF139>;
class TRegistroF211 : public TRegistroProcesso {};
using TRegistroF211List = TRegistroList<TRegistroF211>;
class TRegistroF509 : public TRegistroProcesso {};
using TRegistroF509List = TRegistroList<TRegistroF509>;
class TRegistroF519 : public TRegistroProcesso {};
using TRegistroF519List = TRegistroList<TRegistroF519>;
class TRegistroF559 : public TRegistroProcesso {};
using TRegistroF559List = TRegistroList<TRegistroF559>;
class TRegistroF569 : public TRegistroProcesso {};
using TRegistroF569List = TRegistroList<TRegistroF569>;

// --- operations, fixed assets and opening stock: F100, F120, F130, F150 ---

class TRegistroF100 {
public:
    TIndTpOperacaoReceita IND_OPER = TIndTpOperacaoReceita::indRepCustosDespesasEncargos;
    QString COD_PART;
    QString COD_ITEM;
    TDateTime DT_OPER = 0;
    Currency VL_OPER;
    // The CST fields start at a real member, not at an empty one, so a record whose CST was never
    // set still carries a definite tax situation into its line. The same default is used for PIS
    // and COFINS throughout the block.
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    Currency VL_BC_PIS;
    Currency ALIQ_PIS;
    Currency VL_PIS;
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    Currency VL_BC_COFINS;
    Currency ALIQ_COFINS;
    Currency VL_COFINS;
    // Starts at bccVazio, unlike the CST and origin fields, so a record that was given no credit
    // base can still be told from one that was.
    TNatBcCred NAT_BC_CRED = TNatBcCred::bccVazio;
    TIndOrigCred IND_ORIG_CRED = TIndOrigCred::opcMercadoInterno;
    QString COD_CTA;
    QString COD_CCUS;
    QString DESC_DOC_OPER;
    // Children live inside their parent, which is how the writer can place each F111 directly
    // after the F100 it refers to.
    TRegistroF111List RegistroF111;
};
using TRegistroF100List = TRegistroList<TRegistroF100>;

// The fields F120 and F130 share ahead of their own.
class TCamposBemImobilizado {
public:
    // This group and the credit group are two classes, not one, because F120 and F130 put their
    // own fields between them: shared start, own fields, shared end. Both registers inherit both
    // groups, so a field name declared in the two would become ambiguous in either register.
    TNatBcCred NAT_BC_CRED = TNatBcCred::bccVazio;
    TIdentBemImob IDENT_BEM_IMOB = TIdentBemImob::iocEdificacoesBenfeitorias;
    TIndOrigCred IND_ORIG_CRED = TIndOrigCred::opcMercadoInterno;
    TIndUtilBemImob IND_UTIL_BEM_IMOB = TIndUtilBemImob::ubiProducaoBensDestinadosVenda;
};

// The PIS/Pasep and COFINS group closing F120 and F130.
class TCamposCreditoBemImobilizado {
public:
    // A field added here reaches F120 and F130 together, and only shows in their lines once
    // CamposCreditoBemImobilizado writes it too.
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    Currency VL_BC_PIS;
    Currency ALIQ_PIS;
    Currency VL_PIS;
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    Currency VL_BC_COFINS;
    Currency ALIQ_COFINS;
    Currency VL_COFINS;
    QString COD_CTA;
    QString COD_CCUS;
    QString DESC_BEM_IMOB;
};

// The line is written as TCamposBemImobilizado, the two amounts below, then
// TCamposCreditoBemImobilizado. Either base can be handed to its helper by reference, without
// copying the record.
class TRegistroF120 : public TCamposBemImobilizado, public TCamposCreditoBemImobilizado {
public:
    Currency VL_OPER_DEP;
    // Declared in F120 and again in F130 instead of in a shared base: it stands at a different
    // position in each line, and F130 writes it through mOpc where F120 uses m.
    Currency PARC_OPER_NAO_BC_CRED;
    TRegistroF129List RegistroF129;
};
using TRegistroF120List = TRegistroList<TRegistroF120>;

// Same frame as F120, with five own fields between the two shared groups instead of two.
class TRegistroF130 : public TCamposBemImobilizado, public TCamposCreditoBemImobilizado {
public:
    // Held as text and passed on as text, so the caller supplies it already in the form the line
    // needs.
    QString MES_OPER_AQUIS;
    Currency VL_OPER_AQUIS;
    Currency PARC_OPER_NAO_BC_CRED;
    Currency VL_BC_CRED;
    TIndNrParc IND_NR_PARC = TIndNrParc::inrIntegral;
    TRegistroF139List RegistroF139;
};
using TRegistroF130List = TRegistroList<TRegistroF130>;

// Has no list of children: an F150 gives exactly one line.
class TRegistroF150 {
public:
    TNatBcCred NAT_BC_CRED = TNatBcCred::bccVazio;
    Currency VL_TOT_EST;
    Currency EST_IMP;
    Currency VL_BC_EST;
    Currency VL_BC_MEN_EST;
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    Currency ALIQ_PIS;
    Currency VL_CRED_PIS;
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    Currency ALIQ_COFINS;
    Currency VL_CRED_COFINS;
    QString DESC_EST;
    QString COD_CTA;
};
using TRegistroF150List = TRegistroList<TRegistroF150>;

// --- real-estate activity: F200, F205, F210, F211 ---

class TRegistroF205 {
public:
    // A plain member of F200, not a list element, which is why no TRegistroF205List is declared.
    // Its figures exist as soon as the F200 does, filled or not.
    Currency VL_CUS_INC_ACUM_ANT;
    Currency VL_CUS_INC_PER_ESC;
    Currency VL_CUS_INC_ACUM;
    Currency VL_EXC_BC_CUS_INC_ACUM;
    Currency VL_BC_CUS_INC;
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    Currency ALIQ_PIS;
    Currency VL_CRED_PIS_ACUM;
    Currency VL_CRED_PIS_DESC_ANT;
    Currency VL_CRED_PIS_DESC;
    Currency VL_CRED_PIS_DESC_FUT;
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    Currency ALIQ_COFINS;
    Currency VL_CRED_COFINS_ACUM;
    Currency VL_CRED_COFINS_DESC_ANT;
    Currency VL_CRED_COFINS_DESC;
    Currency VL_CRED_COFINS_DESC_FUT;
};

// Unlike F205, there may be none, one or several per F200, so it has a list type.
class TRegistroF210 {
public:
    Currency VL_CUS_ORC;
    Currency VL_EXC;
    Currency VL_CUS_ORC_AJU;
    Currency VL_BC_CRED;
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    Currency ALIQ_PIS;
    Currency VL_CRED_PIS_UTIL;
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    Currency ALIQ_COFINS;
    Currency VL_CRED_COFINS_UTIL;
};
using TRegistroF210List = TRegistroList<TRegistroF210>;

// The only register below F010 with three kinds of children. They are written in the order F205,
// F210, F211, after the line of the F200 itself.
class TRegistroF200 {
public:
    QString IND_OPER;
    QString UNID_IMOB;
    QString IDENT_EMP;
    QString DESC_UNID_IMOB;
    QString NUM_CONT;
    QString CPF_CNPJ_ADQU;
    TDateTime DT_OPER = 0;
    Currency VL_TOT_VEND;
    Currency VL_REC_ACUM;
    Currency VL_TOT_REC;
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    Currency VL_BC_PIS;
    Currency ALIQ_PIS;
    Currency VL_PIS;
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    Currency VL_BC_COFINS;
    Currency ALIQ_COFINS;
    Currency VL_COFINS;
    Currency PERC_REC_RECEB;
    QString IND_NAT_EMP;
    QString INF_COMP;
    TRegistroF205 RegistroF205; // every F200 has one
    TRegistroF210List RegistroF210;
    TRegistroF211List RegistroF211;
};
using TRegistroF200List = TRegistroList<TRegistroF200>;

// --- receipts of the presumed-profit regime: F500, F510, F525, F550, F560 ---

// The PIS/Pasep and COFINS group of F500 and F550 (receipts taxed by rate).
class TCamposReceitaAliquota {
public:
    // Leaves out the leading amount, which is VL_REC_CAIXA in F500 and VL_REC_COMP in F550. With
    // that one field apart, both lines are the same and share CamposReceitaAliquota.
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    Currency VL_DESC_PIS;
    Currency VL_BC_PIS;
    Currency ALIQ_PIS;
    Currency VL_PIS;
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    Currency VL_DESC_COFINS;
    Currency VL_BC_COFINS;
    Currency ALIQ_COFINS;
    Currency VL_COFINS;
    QString COD_MOD;
    // 0 stands for no CFOP: the writers of F500 and F550 turn it into an empty field, so leaving
    // it alone is a valid choice.
    int CFOP = 0;
    QString COD_CTA;
    QString INFO_COMPL;
};

// The group of F510 and F560 (receipts taxed per unit of quantity).
class TCamposReceitaQuantidade {
public:
    // Shared as data only. F510 and F560 format the quantities, the rates and the CFOP
    // differently, so each writer spells out its own line and a field added here must be added in
    // both.
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    Currency VL_DESC_PIS;
    Currency QUANT_BC_PIS;
    Currency ALIQ_PIS_QUANT;
    Currency VL_PIS;
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    Currency VL_DESC_COFINS;
    Currency QUANT_BC_COFINS;
    Currency ALIQ_COFINS_QUANT;
    Currency VL_COFINS;
    QString COD_MOD;
    int CFOP = 0;
    QString COD_CTA;
    QString INFO_COMPL;
};

// Adds what differs from F550: the leading amount and the type of the process references.
class TRegistroF500 : public TCamposReceitaAliquota {
public:
    Currency VL_REC_CAIXA;
    TRegistroF509List RegistroF509;
};
using TRegistroF500List = TRegistroList<TRegistroF500>;

// Takes the per-quantity group, as F560 does, but is written only when ComReceitasConsolidadas
// holds.
class TRegistroF510 : public TCamposReceitaQuantidade {
public:
    Currency VL_REC_CAIXA;
    TRegistroF519List RegistroF519;
};
using TRegistroF510List = TRegistroList<TRegistroF510>;

// Stands alone without a shared group: it carries the CST codes but no base, rate or tax amount.
class TRegistroF525 {
public:
    Currency VL_REC;
    TInd_Rec IND_REC = TInd_Rec::crCliente;
    QString CNPJ_CPF;
    QString NUM_DOC;
    QString COD_ITEM;
    Currency VL_REC_DET;
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    QString INFO_COMPL;
    QString COD_CTA;
};
using TRegistroF525List = TRegistroList<TRegistroF525>;

class TRegistroF550 : public TCamposReceitaAliquota {
public:
    Currency VL_REC_COMP;
    TRegistroF559List RegistroF559;
};
using TRegistroF550List = TRegistroList<TRegistroF550>;

// The per-quantity partner of F550, with F569 as its own process references.
class TRegistroF560 : public TCamposReceitaQuantidade {
public:
    Currency VL_REC_COMP;
    TRegistroF569List RegistroF569;
};
using TRegistroF560List = TRegistroList<TRegistroF560>;

// --- withholdings, deductions, credits taken over: F600, F700, F800 ---

class TRegistroF600 {
public:
    TIndNatRetFonte IND_NAT_RET = TIndNatRetFonte::indRetOrgAutarquiasFundFederais;
    TDateTime DT_RET = 0;
    Currency VL_BC_RET;
    Currency VL_RET;
    QString COD_REC;
    // Has a member for "nothing to report", inrNenhum, which is written as an empty field; the
    // default is not that member.
    TIndNatRec IND_NAT_REC = TIndNatRec::inrNaoCumulativa;
    QString CNPJ;
    Currency VL_RET_PIS;
    Currency VL_RET_COFINS;
    QString IND_DEC;
};
using TRegistroF600List = TRegistroList<TRegistroF600>;

class TRegistroF700 {
public:
    // Both indicators are turned into codes by tables in the writers' file that follow the member
    // order of the enums, so a change in that order changes the codes written.
    TIndOrigemDiversas IND_ORI_DED = TIndOrigemDiversas::indCredPreMed;
    TIndNatDeducao IND_NAT_DED = TIndNatDeducao::indNaoAcumulativa;
    Currency VL_DED_PIS;
    Currency VL_DED_COFINS;
    Currency VL_BC_OPER;
    QString CNPJ;
    QString INF_COMP;
};
using TRegistroF700List = TRegistroList<TRegistroF700>;

class TRegistroF800 {
public:
    QString IND_NAT_EVEN;
    TDateTime DT_EVEN = 0;
    QString CNPJ_SUCED;
    QString PA_CONT_CRED;
    // Looked up in a code table by member order; the table's length is checked against this enum
    // when compiling.
    TCodCred COD_CRED = TCodCred::ccRTMIAliqBasica;
    Currency VL_CRED_PIS;
    Currency VL_CRED_COFINS;
    Currency PER_CRED_CIS;
};
using TRegistroF800List = TRegistroList<TRegistroF800>;

// --- establishment ---

class TRegistroF010 {
public:
    // Checked when the F010 line is written, not when it is assigned, so a wrong number can sit
    // here unnoticed until then.
    QString CNPJ;
    // The lists are kept apart by register, so the order in which a caller adds records of
    // different registers is lost. The file always follows the register order of
    // WriteRegistroF010; an F600 added before an F100 still comes after it.
    TRegistroF100List RegistroF100;
    TRegistroF120List RegistroF120;
    TRegistroF130List RegistroF130;
    TRegistroF150List RegistroF150;
    TRegistroF200List RegistroF200;
    TRegistroF500List RegistroF500;
    TRegistroF510List RegistroF510;
    TRegistroF525List RegistroF525;
    TRegistroF550List RegistroF550;
    TRegistroF560List RegistroF560;
    TRegistroF600List RegistroF600;
    TRegistroF700List RegistroF700;
    TRegistroF800List RegistroF800;
};
using TRegistroF010List = TRegistroList<TRegistroF010>;

class TRegistroF001 : public TOpenBlocos {
public:
    TRegistroF010List RegistroF010;
};

// The total is a public int because TBloco_F passes a pointer to this very member to its base
// class.
class TRegistroF990 {
public:
    int QTD_LIN_F = 0;
};

// The third template argument is a pointer to member: it lets the common base reach this block's
// line total without knowing its name. Another block passes its own closer and counter in the same
// way. Renaming QTD_LIN_F means changing this line as well.
class TBloco_F : public TBlocoAberto<TRegistroF001, TRegistroF990, &TRegistroF990::QTD_LIN_F> {
public:
    TBloco_F();
    ~TBloco_F() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    // get() lends the pointer and ownership stays with the block, so a caller must not delete what
    // it receives here or from RegistroF990.
    TRegistroF001* RegistroF001() const { return FAbertura.get(); }
    TRegistroF990* RegistroF990() const { return FEncerramento.get(); }

    // --- builders ---
    TRegistroF001* RegistroF001New() { return FAbertura.get(); }
    // RegistroF001New just above creates nothing: it returns the same object as RegistroF001, so
    // calling it twice gives the same opener and keeps what was filled in.
    TRegistroF010* RegistroF010New();
    TRegistroF100* RegistroF100New();
    TRegistroF111* RegistroF111New();
    TRegistroF120* RegistroF120New();
    TRegistroF129* RegistroF129New();
    TRegistroF130* RegistroF130New();
    TRegistroF139* RegistroF139New();
    TRegistroF150* RegistroF150New();
    TRegistroF200* RegistroF200New();
    TRegistroF205* RegistroF205New(); // the one the last F200 owns
    TRegistroF210* RegistroF210New();
    TRegistroF211* RegistroF211New();
    TRegistroF500* RegistroF500New();
    TRegistroF509* RegistroF509New();
    TRegistroF510* RegistroF510New();
    TRegistroF519* RegistroF519New();
    TRegistroF525* RegistroF525New();
    TRegistroF550* RegistroF550New();
    TRegistroF559* RegistroF559New();
    TRegistroF560* RegistroF560New();
    TRegistroF569* RegistroF569New();
    TRegistroF600* RegistroF600New();
    TRegistroF700* RegistroF700New();
    TRegistroF800* RegistroF800New();

    // --- writers called by the component ---
    void WriteRegistroF001();
    void WriteRegistroF990();

    // --- lines written per register ---
    int RegistroF010Count = 0;
    // One counter per register, children included, each named after its register and handed to the
    // call that writes that register. A new register needs its own counter as well as its writer.
    int RegistroF100Count = 0;
    int RegistroF111Count = 0;
    int RegistroF120Count = 0;
    int RegistroF129Count = 0;
    int RegistroF130Count = 0;
    int RegistroF139Count = 0;
    int RegistroF150Count = 0;
    int RegistroF200Count = 0;
    // Raised by hand in WriteRegistroF205, as the single F205 doesn't pass through a list.
    int RegistroF205Count = 0;
    int RegistroF210Count = 0;
    int RegistroF211Count = 0;
    int RegistroF500Count = 0;
    int RegistroF509Count = 0;
    int RegistroF510Count = 0;
    int RegistroF519Count = 0;
    int RegistroF525Count = 0;
    int RegistroF550Count = 0;
    int RegistroF559Count = 0;
    int RegistroF560Count = 0;
    int RegistroF569Count = 0;
    int RegistroF600Count = 0;
    int RegistroF700Count = 0;
    int RegistroF800Count = 0;

protected:
    // Const, so it can only read the counters above and report them through AEntradas. It makes
    // sense only after the writers have run.
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    // The receipts of F500, F510, F525 and F550 exist in the file from 2012 on.
    bool ComReceitasConsolidadas() const { return DesdeData(2012, 1, 1); }
    // F205 follows every F200 unless 0110 says the cumulative regime.
    bool ComF205() const;

    // These three build part of a line and return it; they neither add a line nor touch a counter.
    // The caller joins the pieces, so one AddLinha still means one register.
    QString CamposBemImobilizado(const TCamposBemImobilizado& r) const;
    QString CamposCreditoBemImobilizado(const TCamposCreditoBemImobilizado& r) const;
    QString CamposReceitaAliquota(const TCamposReceitaAliquota& r) const;
    // The process references of the receipts (F509, F519, F559, F569), right
    // after their parent's line: NUM_PROC:s:20, IND_PROC as every process
    // reference writes it (opNenhum an empty field).
    template <typename L> void EscreveProcessosReceita(const char* AReg, const L& ALista, int& AContador) {
        // The explicit 20 is what sets these four apart: F111, F129, F139 and F211 call
        // EscreveProcessos without it and take its default.
        EscreveProcessos(AReg, ALista, AContador, 20);
    }

    // Each writer takes the parent record, not the whole block, and so writes only that parent's
    // children. This keeps the nesting right: with two F010 records, the F100 lines of the first
    // all come before the second F010 line.
    void WriteRegistroF010(TRegistroF001* ARegistroF001);
    void WriteRegistroF100(TRegistroF010* ARegistroF010);
    void WriteRegistroF120(TRegistroF010* ARegistroF010);
    void WriteRegistroF130(TRegistroF010* ARegistroF010);
    void WriteRegistroF150(TRegistroF010* ARegistroF010);
    void WriteRegistroF200(TRegistroF010* ARegistroF010);
    void WriteRegistroF205(TRegistroF200* ARegistroF200);
    void WriteRegistroF210(TRegistroF200* ARegistroF200);
    void WriteRegistroF500(TRegistroF010* ARegistroF010);
    void WriteRegistroF510(TRegistroF010* ARegistroF010);
    void WriteRegistroF525(TRegistroF010* ARegistroF010);
    void WriteRegistroF550(TRegistroF010* ARegistroF010);
    void WriteRegistroF560(TRegistroF010* ARegistroF010);
    void WriteRegistroF600(TRegistroF010* ARegistroF010);
    void WriteRegistroF700(TRegistroF010* ARegistroF010);
    void WriteRegistroF800(TRegistroF010* ARegistroF010);
};

} // namespace contrib
