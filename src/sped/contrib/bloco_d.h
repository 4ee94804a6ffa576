/*
 * Holds the block D data of one file as a tree and declares the object that builds, writes and
 * counts it. The root is the D001 opener with its list of D010 establishments; each D010 holds the
 * document lists, and the documents hold their process references and, where the register has
 * them, PIS and COFINS items. The caller fills the tree through the builders, parent before child;
 * then WriteRegistroD001 walks it downwards and WriteRegistroD990 closes the block. The counters
 * kept on the way feed the 9900 entries, and CriaRegistros resets the block for another file.
 */
#pragma once

// Block D: transport and communication services.
// The block object with its opener, closer, counters and 9900 table; the
// registers below D001 come family by family, each family's classes here
// and its writers in a file of its own.

#include "registros.h"

namespace contrib {

// --- process references: D111, D209, D309, D359, D509, D609 ---

class TRegistroD111 : public TRegistroProcesso {};
using TRegistroD111List = TRegistroList<TRegistroD111>;
// Has the same fields as D111, but a type of its own, so that a D209 list cannot be mixed up with
// another register's.
class TRegistroD209 : public TRegistroProcesso {};
using TRegistroD209List = TRegistroList<TRegistroD209>;
class TRegistroD309 : public TRegistroProcesso {};
using TRegistroD309List = TRegistroList<TRegistroD309>;
class TRegistroD359 : public TRegistroProcesso {};
using TRegistroD359List = TRegistroList<TRegistroD359>;
class TRegistroD509 : public TRegistroProcesso {};
using TRegistroD509List = TRegistroList<TRegistroD509>;
class TRegistroD609 : public TRegistroProcesso {};
using TRegistroD609List = TRegistroList<TRegistroD609>;

// --- transport documents acquired: D100, D101, D105 ---

class TRegistroD101 {
public:
    // Written through a table indexed by the member, so a new member in the enum needs a new entry
    // in CodigosNaturezaFrete too.
    TNaturezaFrtContratado IND_NAT_FRT = TNaturezaFrtContratado::nfcVendaOnusEstVendedor;
    Currency VL_ITEM;
    // A record whose status the caller leaves alone is written with this one, not with an empty
    // field.
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    TNatBcCred NAT_BC_CRED = TNatBcCred::bccVazio;
    Currency VL_BC_PIS;
    Currency ALIQ_PIS;
    Currency VL_PIS;
    QString COD_CTA;
};
using TRegistroD101List = TRegistroList<TRegistroD101>;

// The COFINS counterpart of D101, field for field. One piece of code writes both, so a shared
// field such as VL_ITEM or COD_CTA must keep the same name in the two classes.
class TRegistroD105 {
public:
    TNaturezaFrtContratado IND_NAT_FRT = TNaturezaFrtContratado::nfcVendaOnusEstVendedor;
    Currency VL_ITEM;
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    TNatBcCred NAT_BC_CRED = TNatBcCred::bccVazio;
    Currency VL_BC_COFINS;
    Currency ALIQ_COFINS;
    Currency VL_COFINS;
    QString COD_CTA;
};
using TRegistroD105List = TRegistroList<TRegistroD105>;

class TRegistroD100 {
public:
    // A string that is written as given, unlike D500, where the field of this name is an enum
    // written by its ordinal.
    QString IND_OPER;
    // Written as the member's ordinal, so the order of TIndEmit's members is part of the file
    // format.
    TIndEmit IND_EMIT = TIndEmit::iedfProprio;
    QString COD_PART;
    QString COD_MOD;
    // Besides filling its own field, this decides how zero amounts of the document are written.
    TCodSit COD_SIT = TCodSit::sdfRegular;
    QString SER;
    QString SUB;
    QString NUM_DOC;
    QString CHV_CTE;
    TDateTime DT_DOC = 0;
    TDateTime DT_A_P = 0;
    QString TP_CT_e;
    QString CHV_CTE_REF;
    Currency VL_DOC;
    Currency VL_DESC;
    // The code written for a member depends on DT_INI, see IndFrt.
    TIndFrt IND_FRT = TIndFrt::tfPorContaEmitente;
    Currency VL_SERV;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    Currency VL_NT;
    QString COD_INF;
    QString COD_CTA;
    TRegistroD101List RegistroD101;
    TRegistroD105List RegistroD105;
    TRegistroD111List RegistroD111;
};
using TRegistroD100List = TRegistroList<TRegistroD100>;

// --- transport services provided: D200, D201, D205 ---

class TRegistroD201 : public TCamposItemPis {};
using TRegistroD201List = TRegistroList<TRegistroD201>;

// Adds no field to TCamposItemCofins; the separate type is what lets CONTRIB_GEMEO tie it to the
// code D205.
class TRegistroD205 : public TCamposItemCofins {};
using TRegistroD205List = TRegistroList<TRegistroD205>;

class TRegistroD200 {
public:
    QString COD_MOD;
    TCodSit COD_SIT = TCodSit::sdfRegular;
    QString SER;
    QString SUB;
    // With NUM_DOC_FIN this gives a range of document numbers: a D200 covers several documents
    // where a D100 covers one.
    int NUM_DOC_INI = 0;
    int NUM_DOC_FIN = 0;
    int CFOP = 0;
    TDateTime DT_REF = 0;
    Currency VL_DOC;
    Currency VL_DESC;
    TRegistroD201List RegistroD201;
    TRegistroD205List RegistroD205;
    TRegistroD209List RegistroD209;
};
using TRegistroD200List = TRegistroList<TRegistroD200>;

// --- tickets: D300, D350 ---

class TRegistroD300 {
public:
    QString COD_MOD;
    QString SER;
    int SUB = 0;
    int NUM_DOC_INI = 0;
    int NUM_DOC_FIN = 0;
    int CFOP = 0;
    TDateTime DT_REF = 0;
    Currency VL_DOC;
    Currency VL_DESC;
    // Both taxes sit in the D300 itself, so it has no PIS or COFINS child lists, just the process
    // references.
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    Currency VL_BC_PIS;
    Currency ALIQ_PIS;
    Currency VL_PIS;
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    Currency VL_BC_COFINS;
    Currency ALIQ_COFINS;
    Currency VL_COFINS;
    QString COD_CTA;
    TRegistroD309List RegistroD309;
};
using TRegistroD300List = TRegistroList<TRegistroD300>;

class TRegistroD350 {
public:
    QString COD_MOD;
    QString ECF_MOD;
    QString ECF_FAB;
    TDateTime DT_DOC = 0;
    int CRO = 0;
    int CRZ = 0;
    int NUM_COO_FIN = 0;
    double GT_FIN = 0;
    double VL_BRT = 0;
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    // A QVariant can stay unset, which a Currency could not tell from zero. The fields for
    // charging by value (VL_BC_PIS, ALIQ_PIS) and by quantity (QUANT_BC_PIS, ALIQ_PIS_QUANT) stand
    // side by side, and the pair that is not used can be left unset.
    QVariant VL_BC_PIS;
    QVariant ALIQ_PIS;
    QVariant QUANT_BC_PIS;
    QVariant ALIQ_PIS_QUANT;
    QVariant VL_PIS;
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    QVariant VL_BC_COFINS;
    QVariant ALIQ_COFINS;
    QVariant QUANT_BC_COFINS;
    QVariant ALIQ_COFINS_QUANT;
    QVariant VL_COFINS;
    QString COD_CTA;
    TRegistroD359List RegistroD359;
};
using TRegistroD350List = TRegistroList<TRegistroD350>;

// --- communication services: D500, D501, D505, D600, D601, D605 ---

class TRegistroD501 : public TCamposItemCreditoPis {};
using TRegistroD501List = TRegistroList<TRegistroD501>;

class TRegistroD505 : public TCamposItemCreditoCofins {};
using TRegistroD505List = TRegistroList<TRegistroD505>;

class TRegistroD500 {
public:
    TIndOper IND_OPER = TIndOper::itoContratado;
    TIndEmit IND_EMIT = TIndEmit::iedfProprio;
    QString COD_PART;
    QString COD_MOD;
    TCodSit COD_SIT = TCodSit::sdfRegular;
    QString SER;
    int SUB = 0;
    int NUM_DOC = 0;
    TDateTime DT_DOC = 0;
    TDateTime DT_A_P = 0;
    Currency VL_DOC;
    Currency VL_DESC;
    Currency VL_SERV;
    Currency VL_SERV_NT;
    Currency VL_TERC;
    Currency VL_DA;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    QString COD_INF;
    Currency VL_PIS;
    Currency VL_COFINS;
    TRegistroD501List RegistroD501;
    TRegistroD505List RegistroD505;
    TRegistroD509List RegistroD509;
};
using TRegistroD500List = TRegistroList<TRegistroD500>;

class TRegistroD601 {
public:
    int COD_CLASS = 0;
    QVariant VL_ITEM;
    QVariant VL_DESC;
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    QVariant VL_BC_PIS;
    QVariant ALIQ_PIS;
    QVariant VL_PIS;
    QString COD_CTA;
};
using TRegistroD601List = TRegistroList<TRegistroD601>;

class TRegistroD605 {
public:
    int COD_CLASS = 0;
    QVariant VL_ITEM;
    QVariant VL_DESC;
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    QVariant VL_BC_COFINS;
    QVariant ALIQ_COFINS;
    QVariant VL_COFINS;
    QString COD_CTA;
};
using TRegistroD605List = TRegistroList<TRegistroD605>;

class TRegistroD600 {
public:
    QString COD_MOD;
    int COD_MUN = 0;
    QString SER;
    int SUB = 0;
    TIndRec IND_REC = TIndRec::irPropServPrestados;
    int QTD_CONS = 0;
    TDateTime DT_DOC_INI = 0;
    TDateTime DT_DOC_FIN = 0;
    Currency VL_DOC;
    Currency VL_DESC;
    Currency VL_SERV;
    Currency VL_SERV_NT;
    Currency VL_TERC;
    Currency VL_DA;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    Currency VL_PIS;
    Currency VL_COFINS;
    TRegistroD601List RegistroD601;
    TRegistroD605List RegistroD605;
    TRegistroD609List RegistroD609;
};
using TRegistroD600List = TRegistroList<TRegistroD600>;

// Each of these lines ties a class to its register code and to its PIS or COFINS field names. A
// shared writer can then get "D101" and the PIS fields for one class, "D105" and the COFINS fields
// for the other, from a single body of code.
CONTRIB_GEMEO(TRegistroD101, "D101", TCamposGemeoPis)
CONTRIB_GEMEO(TRegistroD105, "D105", TCamposGemeoCofins)
CONTRIB_GEMEO(TRegistroD201, "D201", TCamposGemeoPis)
CONTRIB_GEMEO(TRegistroD205, "D205", TCamposGemeoCofins)
CONTRIB_GEMEO(TRegistroD501, "D501", TCamposGemeoPis)
CONTRIB_GEMEO(TRegistroD505, "D505", TCamposGemeoCofins)
CONTRIB_GEMEO(TRegistroD601, "D601", TCamposGemeoPis)
CONTRIB_GEMEO(TRegistroD605, "D605", TCamposGemeoCofins)

class TRegistroD010 {
public:
    QString CNPJ;
    // The order of these lists is also the order in which WriteRegistroD010 writes them.
    TRegistroD100List RegistroD100;
    TRegistroD200List RegistroD200;
    TRegistroD300List RegistroD300;
    TRegistroD350List RegistroD350;
    TRegistroD500List RegistroD500;
    TRegistroD600List RegistroD600;
};
using TRegistroD010List = TRegistroList<TRegistroD010>;

class TRegistroD001 : public TOpenBlocos {
public:
    TRegistroD010List RegistroD010;
};

class TRegistroD990 {
public:
    // Handed to the base as a pointer to member, so TBlocoAberto can reach the line total without
    // knowing the name of the field.
    int QTD_LIN_D = 0;
};

// The base is given the opener and closer types; FAbertura and FEncerramento come from it. This
// class adds the builders, the writers and the counters of block D.
class TBloco_D : public TBlocoAberto<TRegistroD001, TRegistroD990, &TRegistroD990::QTD_LIN_D> {
public:
    TBloco_D();
    ~TBloco_D() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    // The block keeps ownership: the pointer is not to be deleted, nor used after LiberaRegistros.
    TRegistroD001* RegistroD001() const { return FAbertura.get(); }
    TRegistroD990* RegistroD990() const { return FEncerramento.get(); }

    // --- builders ---
    TRegistroD001* RegistroD001New() { return FAbertura.get(); }
    // Unlike RegistroD001New, which hands back the one opener already there, this adds a record at
    // each call.
    TRegistroD010* RegistroD010New();
    TRegistroD100* RegistroD100New();
    TRegistroD200* RegistroD200New();
    TRegistroD300* RegistroD300New();
    TRegistroD350* RegistroD350New();
    TRegistroD500* RegistroD500New();
    TRegistroD600* RegistroD600New();
    TRegistroD101* RegistroD101New();
    TRegistroD105* RegistroD105New();
    TRegistroD111* RegistroD111New();
    TRegistroD201* RegistroD201New();
    TRegistroD205* RegistroD205New();
    TRegistroD209* RegistroD209New();
    TRegistroD309* RegistroD309New();
    TRegistroD359* RegistroD359New();
    TRegistroD501* RegistroD501New();
    TRegistroD505* RegistroD505New();
    TRegistroD509* RegistroD509New();
    TRegistroD601* RegistroD601New();
    TRegistroD605* RegistroD605New();
    TRegistroD609* RegistroD609New();

    // --- writers called by the component ---
    void WriteRegistroD001();
    void WriteRegistroD990();
    // Called by WriteRegistroD001 with the opener. It calls the six writers below with each D010
    // in turn, and none of them tests its pointer for null.
    void WriteRegistroD010(TRegistroD001* ARegistroD001);
    void WriteRegistroD100(TRegistroD010* ARegistroD010);
    void WriteRegistroD200(TRegistroD010* ARegistroD010);
    void WriteRegistroD300(TRegistroD010* ARegistroD010);
    void WriteRegistroD350(TRegistroD010* ARegistroD010);
    void WriteRegistroD500(TRegistroD010* ARegistroD010);
    void WriteRegistroD600(TRegistroD010* ARegistroD010);

    // --- lines written per register ---
    int RegistroD010Count = 0;
    // Counts over the whole block, not per D010: two D010 records with three D100 each give 6.
    int RegistroD100Count = 0;
    int RegistroD101Count = 0;
    int RegistroD105Count = 0;
    int RegistroD111Count = 0;
    int RegistroD200Count = 0;
    int RegistroD201Count = 0;
    int RegistroD205Count = 0;
    int RegistroD209Count = 0;
    int RegistroD300Count = 0;
    int RegistroD309Count = 0;
    int RegistroD350Count = 0;
    int RegistroD359Count = 0;
    int RegistroD500Count = 0;
    int RegistroD501Count = 0;
    int RegistroD505Count = 0;
    int RegistroD509Count = 0;
    int RegistroD600Count = 0;
    int RegistroD601Count = 0;
    int RegistroD605Count = 0;
    int RegistroD609Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    // The model test of the document registers: AModelos is the register's list.
    void ChecaModelo(const char* AReg, const QString& AModelo, const char* AModelos) const;
    // Gives the IND_FRT field of D100 in the code set that applies at DT_INI.
    QString IndFrt(TIndFrt AValor) const;
};

} // namespace contrib
