#pragma once

// Block A: services subject to ISS (documents of services bought and sold).
// The block object with its opener, closer, counters and 9900 table; the
// registers below A001 come family by family, each family's classes here
// and its writers in a file of its own.

#include "registros.h"

#include <QVariant>

namespace contrib {

// --- service documents (A100) ---

class TRegistroA110 {
public:
    QString COD_INF;
    QString TXT_COMPL;
};
using TRegistroA110List = TRegistroList<TRegistroA110>;

class TRegistroA111 : public TRegistroProcesso {};
using TRegistroA111List = TRegistroList<TRegistroA111>;

class TRegistroA120 {
public:
    QVariant VL_TOT_SERV;
    QVariant VL_BC_PIS;
    QVariant VL_PIS_IMP;
    TDateTime DT_PAG_PIS = 0;
    QVariant VL_BC_COFINS;
    QVariant VL_COFINS_IMP;
    TDateTime DT_PAG_COFINS = 0;
    TLocalExecServico LOC_EXE_SERV = TLocalExecServico::lesExecutPais;
};
using TRegistroA120List = TRegistroList<TRegistroA120>;

class TRegistroA170 {
public:
    int NUM_ITEM = 0;
    QString COD_ITEM;
    QString DESCR_COMPL;
    QVariant VL_ITEM;
    QVariant VL_DESC;
    TNatBcCred NAT_BC_CRED = TNatBcCred::bccVazio;
    TIndOrigCred IND_ORIG_CRED = TIndOrigCred::opcMercadoInterno;
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    QVariant VL_BC_PIS;
    QVariant ALIQ_PIS;
    QVariant VL_PIS;
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    QVariant VL_BC_COFINS;
    QVariant ALIQ_COFINS;
    QVariant VL_COFINS;
    QString COD_CTA;
    QString COD_CCUS;
};
using TRegistroA170List = TRegistroList<TRegistroA170>;

class TRegistroA100 {
public:
    TIndOper IND_OPER = TIndOper::itoContratado;
    TIndEmit IND_EMIT = TIndEmit::iedfProprio;
    QString COD_PART;
    TCodSit COD_SIT = TCodSit::sdfRegular;
    QString SER;
    QString SUB;
    QString NUM_DOC;
    QString CHV_NFSE;
    TDateTime DT_DOC = 0;
    TDateTime DT_EXE_SERV = 0;
    QVariant VL_DOC;
    TIndPgto IND_PGTO = TIndPgto::tpVista;
    QVariant VL_DESC;
    QVariant VL_BC_PIS;
    QVariant VL_PIS;
    QVariant VL_BC_COFINS;
    QVariant VL_COFINS;
    QVariant VL_PIS_RET;
    QVariant VL_COFINS_RET;
    QVariant VL_ISS;
    TRegistroA110List RegistroA110;
    TRegistroA111List RegistroA111;
    TRegistroA120List RegistroA120;
    TRegistroA170List RegistroA170;
};
using TRegistroA100List = TRegistroList<TRegistroA100>;

// --- the establishment ---

class TRegistroA010 {
public:
    QString CNPJ;
    TRegistroA100List RegistroA100;
};
using TRegistroA010List = TRegistroList<TRegistroA010>;

class TRegistroA001 : public TOpenBlocos {
public:
    TRegistroA010List RegistroA010;
};

class TRegistroA990 {
public:
    int QTD_LIN_A = 0;
};

class TBloco_A : public TBlocoAberto<TRegistroA001, TRegistroA990, &TRegistroA990::QTD_LIN_A> {
public:
    TBloco_A();
    ~TBloco_A() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    TRegistroA001* RegistroA001() const { return FAbertura.get(); }
    TRegistroA990* RegistroA990() const { return FEncerramento.get(); }

    // --- builders ---
    // Each appends under the last record of each level. The block writes an
    // A010's documents in several calls and frees what it wrote: a pointer a
    // builder returned for an A100 or one of its children is no longer valid
    // once that A100 list is written.
    TRegistroA001* RegistroA001New() { return FAbertura.get(); }
    TRegistroA010* RegistroA010New();
    TRegistroA100* RegistroA100New();
    TRegistroA110* RegistroA110New();
    TRegistroA111* RegistroA111New();
    TRegistroA120* RegistroA120New();
    TRegistroA170* RegistroA170New();

    // --- writers called by the component ---
    // The block may be written in several calls: the opener line only while
    // the block has no line yet; then the A010 records not yet written,
    // after the documents added under the last written one since.
    void WriteRegistroA001();
    void WriteRegistroA990();

    // --- lines written per register ---
    int RegistroA010Count = 0;
    int RegistroA100Count = 0;
    int RegistroA110Count = 0;
    int RegistroA111Count = 0;
    int RegistroA120Count = 0;
    int RegistroA170Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    TRegistroA100* UltimoA100() const { return UltimoItem(UltimoItem(FAbertura->RegistroA010)->RegistroA100); }

    // --- writers (bloco_a_escrita.cpp) ---
    void WriteRegistroA010(TRegistroA001* ARegistroA001);
    void WriteRegistroA100(TRegistroA010& ARegistroA010);
    void WriteRegistroA120(const TRegistroA100& ARegistroA100);
    void WriteRegistroA170(const TRegistroA100& ARegistroA100);
};

} // namespace contrib
