/*
 * Holds in memory the block C registers that hang from C100. The classes have public fields and no
 * methods, so nothing is calculated or checked here and whoever fills them must keep the values
 * consistent. A parent keeps one list member per child register, which makes each C100 the root of
 * a tree; C110, C140, C170, C190 and C195 branch again. Child classes stand before their parents,
 * since a parent can only name a list type that is already declared. Indicator, int, double and
 * date members carry initialisers, so a new register has defined values before it is filled.
 */
#pragma once

// Registers of block C from C100 to C197 and their lists. Fields follow the
// record layout; each writer in bloco_c_*.cpp gives the line order.

#include "registros.h"

#include "platform/currency.h"
#include "platform/datetime.h"

#include <QString>

#include <optional>

namespace efd {

using platform::Currency;
using platform::TDateTime;

class TRegistroC101 {
public:
    Currency VL_FCP_UF_DEST;
    Currency VL_ICMS_UF_DEST;
    Currency VL_ICMS_UF_REM;
};
using TRegistroC101List = TRegistroList<TRegistroC101>;

class TRegistroC105 {
public:
    // The braces value-initialise the indicator. Without them a plain enumeration member would
    // hold an indeterminate value until somebody assigned it.
    TIndOperST OPER{};
    QString UF;
};
using TRegistroC105List = TRegistroList<TRegistroC105>;

class TRegistroC111 {
public:
    QString NUM_PROC;
    TOrigemProcesso IND_PROC{};
};
using TRegistroC111List = TRegistroList<TRegistroC111>;

class TRegistroC112 {
public:
    TDoctoArrecada COD_DA{};
    QString UF;
    QString NUM_DA;
    QString COD_AUT;
    Currency VL_DA;
    // Zero is the start value of the dates in these registers, so a date nobody assigned reaches
    // the reader as 0 and not as an arbitrary number.
    TDateTime DT_VCTO = 0;
    TDateTime DT_PGTO = 0;
};
using TRegistroC112List = TRegistroList<TRegistroC112>;

// Has its own IND_OPER, IND_EMIT and COD_PART, separate from the fields of the same names in C100.
// Nothing copies them from there, so they must be filled for this register too.
class TRegistroC113 {
public:
    TIndOper IND_OPER{};
    TIndEmit IND_EMIT{};
    QString COD_PART;
    QString COD_MOD;
    QString SER;
    QString SUB;
    QString NUM_DOC;
    TDateTime DT_DOC = 0;
    QString CHV_DOCe;
};
using TRegistroC113List = TRegistroList<TRegistroC113>;

class TRegistroC114 {
public:
    QString COD_MOD;
    QString ECF_FAB;
    QString ECF_CX;
    QString NUM_DOC;
    TDateTime DT_DOC = 0;
};
using TRegistroC114List = TRegistroList<TRegistroC114>;

// The same four fields appear twice, with the suffixes _COL and _ENTG. CNPJ and CPF are separate
// strings on both sides, and the class does not prevent both from being filled.
class TRegistroC115 {
public:
    TTipoTransporte IND_CARGA{};
    QString CNPJ_COL;
    QString IE_COL;
    QString CPF_COL;
    QString COD_MUN_COL;
    QString CNPJ_ENTG;
    QString IE_ENTG;
    QString CPF_ENTG;
    QString COD_MUN_ENTG;
};
using TRegistroC115List = TRegistroList<TRegistroC115>;

class TRegistroC116 {
public:
    QString COD_MOD;
    QString NR_SAT;
    QString CHV_CFE;
    QString NUM_CFE;
    TDateTime DT_DOC = 0;
};
using TRegistroC116List = TRegistroList<TRegistroC116>;

// The six child lists are independent of each other. If a C113 is added before a C111, that
// sequence is recorded nowhere; the order between the kinds is whatever the writer chooses.
class TRegistroC110 {
public:
    QString COD_INF;
    QString TXT_COMPL;
    TRegistroC111List RegistroC111;
    TRegistroC112List RegistroC112;
    TRegistroC113List RegistroC113;
    TRegistroC114List RegistroC114;
    TRegistroC115List RegistroC115;
    TRegistroC116List RegistroC116;
};
using TRegistroC110List = TRegistroList<TRegistroC110>;

class TRegistroC120 {
public:
    TDoctoImporta COD_DOC_IMP{};
    QString NUM_DOC__IMP;
    Currency PIS_IMP;
    Currency COFINS_IMP;
    QString NUM_ACDRAW;
};
using TRegistroC120List = TRegistroList<TRegistroC120>;

class TRegistroC130 {
public:
    Currency VL_SERV_NT;
    Currency VL_BC_ISSQN;
    Currency VL_ISSQN;
    Currency VL_BC_IRRF;
    Currency VL_IRRF;
    Currency VL_BC_PREV;
    Currency VL_PREV;
};
using TRegistroC130List = TRegistroList<TRegistroC130>;

class TRegistroC141 {
public:
    QString NUM_PARC;
    TDateTime DT_VCTO = 0;
    Currency VL_PARC;
};
using TRegistroC141List = TRegistroList<TRegistroC141>;

class TRegistroC140 {
public:
    TIndEmit IND_EMIT{};
    TTipoTitulo IND_TIT{};
    QString DESC_TIT;
    QString NUM_TIT;
    // Set by hand, not derived from RegistroC141. After three C141 entries are added it still
    // reads 0 until it is assigned 3.
    int QTD_PARC = 0;
    Currency VL_TIT;
    TRegistroC141List RegistroC141;
};
using TRegistroC140List = TRegistroList<TRegistroC140>;

class TRegistroC160 {
public:
    QString COD_PART;
    QString VEIC_ID;
    int QTD_VOL = 0;
    Currency PESO_BRT;
    Currency PESO_LIQ;
    QString UF_ID;
};
using TRegistroC160List = TRegistroList<TRegistroC160>;

// Repeats several fields of C160 without a common base class, so a change to COD_PART, QTD_VOL or
// the weights in one class does not reach the other.
class TRegistroC165 {
public:
    QString COD_PART;
    QString VEIC_ID;
    QString COD_AUT;
    QString NR_PASSE;
    // HORA and TEMPER are text, so the code that fills them has to choose the format; there is no
    // date or number here from which a writer could build it.
    QString HORA;
    QString TEMPER;
    int QTD_VOL = 0;
    Currency PESO_BRT;
    Currency PESO_LIQ;
    QString NOM_MOT;
    QString CPF;
    QString UF_ID;
};
using TRegistroC165List = TRegistroList<TRegistroC165>;

class TRegistroC171 {
public:
    QString NUM_TANQUE;
    double QTDE = 0;
};
using TRegistroC171List = TRegistroList<TRegistroC171>;

class TRegistroC172 {
public:
    Currency VL_BC_ISSQN;
    Currency ALIQ_ISSQN;
    Currency VL_ISSQN;
};
using TRegistroC172List = TRegistroList<TRegistroC172>;

class TRegistroC173 {
public:
    QString LOTE_MED;
    double QTD_ITEM = 0;
    TDateTime DT_FAB = 0;
    TDateTime DT_VAL = 0;
    TTipoBaseMedicamento IND_MED{};
    TTipoProduto TP_PROD{};
    Currency VL_TAB_MAX;
};
using TRegistroC173List = TRegistroList<TRegistroC173>;

class TRegistroC174 {
public:
    TTipoArmaFogo IND_ARM{};
    QString NUM_ARM;
    QString DESCR_COMPL;
};
using TRegistroC174List = TRegistroList<TRegistroC174>;

class TRegistroC175 {
public:
    TIndVeicOper IND_VEIC_OPER{};
    QString CNPJ;
    QString UF;
    QString CHASSI_VEIC;
};
using TRegistroC175List = TRegistroList<TRegistroC175>;

class TRegistroC176 {
public:
    QString COD_MOD_ULT_E;
    QString NUM_DOC_ULT_E;
    QString SER_ULT_E;
    TDateTime DT_ULT_E = 0;
    QString COD_PART_ULT_E;
    double QUANT_ULT_E = 0;
    // The unit values up to VL_UNIT_BC_ST are double and the later ones Currency. Assigning from
    // one group to the other is therefore a conversion, not a plain copy.
    double VL_UNIT_ULT_E = 0;
    double VL_UNIT_BC_ST = 0;
    QString CHAVE_NFE_ULT_E;
    QString NUM_ITEM_ULT_E;
    Currency VL_UNIT_BC_ICMS_ULT_E;
    Currency ALIQ_ICMS_ULT_E;
    Currency VL_UNIT_LIMITE_BC_ICMS_ULT_E;
    Currency VL_UNIT_ICMS_ULT_E;
    Currency ALIQ_ST_ULT_E;
    Currency VL_UNIT_RES;
    QString COD_RESP_RET;
    // The default is named instead of value-initialised, so a new register starts at tmrNenhum
    // whatever numbers the enumeration gives its members.
    TMotivoRessarcimento COD_MOT_RES = TMotivoRessarcimento::tmrNenhum;
    QString CHAVE_NFE_RET;
    QString COD_PART_NFE_RET;
    QString SER_NFE_RET;
    QString NUM_NFE_RET;
    QString ITEM_NFE_RET;
    QString COD_DA;
    QString NUM_DA;
    Currency VL_UNIT_RES_FCP_ST;
};
using TRegistroC176List = TRegistroList<TRegistroC176>;

class TRegistroC177 {
public:
    QString COD_SELO_IPI;
    // A quantity, yet held as Currency, unlike the double used for QTD in C170 and QUANT_PAD in
    // C178.
    Currency QT_SELO_IPI;
    QString COD_INF_ITEM;
};
using TRegistroC177List = TRegistroList<TRegistroC177>;

class TRegistroC178 {
public:
    QString CL_ENQ;
    Currency VL_UNID;
    double QUANT_PAD = 0;
};
using TRegistroC178List = TRegistroList<TRegistroC178>;

class TRegistroC179 {
public:
    Currency BC_ST_ORIG_DEST;
    Currency ICMS_ST_REP;
    Currency ICMS_ST_COMPL;
    Currency BC_RET;
    Currency ICMS_RET;
};
using TRegistroC179List = TRegistroList<TRegistroC179>;

// Hangs from C170 and so has no item number of its own; the item is known only through the parent.
// Its unit values are plain doubles that start at 0, so an unset value and a true zero look alike,
// unlike the optional values of C181.
class TRegistroC180 {
public:
    QString COD_RESP_RET;
    double QUANT_CONV = 0;
    QString UNID;
    double VL_UNIT_CONV = 0;
    double VL_UNIT_ICMS_OP_CONV = 0;
    double VL_UNIT_BC_ICMS_ST_CONV = 0;
    double VL_UNIT_ICMS_ST_CONV = 0;
    double VL_UNIT_FCP_ST_CONV = 0;
    QString COD_DA;
    QString NUM_DA;
};
using TRegistroC180List = TRegistroList<TRegistroC180>;

class TRegistroC181 {
public:
    QString COD_MOT_REST_COMPL;
    double QUANT_CONV = 0;
    QString UNID;
    QString COD_MOD_SAIDA;
    QString SERIE_SAIDA;
    QString ECF_FAB_SAIDA;
    QString NUM_DOC_SAIDA;
    QString CHV_DFE_SAIDA;
    TDateTime DT_DOC_SAIDA = 0;
    QString NUM_ITEM_SAIDA;
    double VL_UNIT_CONV_SAIDA = 0;
    // These nine values start out holding nothing. An assigned 0 is a value and differs from no
    // value, so test them with has_value() and not by comparing with zero.
    std::optional<double> VL_UNIT_ICMS_OP_ESTOQUE_CONV_SAIDA;
    std::optional<double> VL_UNIT_ICMS_ST_ESTOQUE_CONV_SAIDA;
    std::optional<double> VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV_SAIDA;
    std::optional<double> VL_UNIT_ICMS_NA_OPERACAO_CONV_SAIDA;
    std::optional<double> VL_UNIT_ICMS_OP_CONV_SAIDA;
    std::optional<double> VL_UNIT_ICMS_ST_CONV_REST;
    std::optional<double> VL_UNIT_FCP_ST_CONV_REST;
    std::optional<double> VL_UNIT_ICMS_ST_CONV_COMPL;
    std::optional<double> VL_UNIT_FCP_ST_CONV_COMPL;
};
using TRegistroC181List = TRegistroList<TRegistroC181>;

// One item of the document, with eleven child lists, C171 to C181. The amounts are stored as
// given: changing QTD or a rate leaves VL_ITEM and the tax values as they were.
class TRegistroC170 {
public:
    QString NUM_ITEM;
    QString COD_ITEM;
    QString DESCR_COMPL;
    double QTD = 0;
    QString UNID;
    Currency VL_ITEM;
    Currency VL_DESC;
    TIndMovFisica IND_MOV{};
    QString CST_ICMS;
    QString CFOP;
    QString COD_NAT;
    Currency VL_BC_ICMS;
    Currency ALIQ_ICMS;
    Currency VL_ICMS;
    Currency VL_BC_ICMS_ST;
    Currency ALIQ_ST;
    Currency VL_ICMS_ST;
    TApuracaoIPI IND_APUR{};
    QString CST_IPI;
    QString COD_ENQ;
    Currency VL_BC_IPI;
    Currency ALIQ_IPI;
    Currency VL_IPI;
    QString CST_PIS;
    Currency VL_BC_PIS;
    Currency ALIQ_PIS_PERC;
    // PIS has two pairs of base and rate: VL_BC_PIS with ALIQ_PIS_PERC, and QUANT_BC_PIS with
    // ALIQ_PIS_R. VL_PIS follows from neither by itself: with a base of 100 and a percentage of
    // 1.65 it stays unchanged until 1.65 is assigned. COFINS repeats the pattern below.
    double QUANT_BC_PIS = 0;
    double ALIQ_PIS_R = 0;
    Currency VL_PIS;
    QString CST_COFINS;
    Currency VL_BC_COFINS;
    Currency ALIQ_COFINS_PERC;
    double QUANT_BC_COFINS = 0;
    double ALIQ_COFINS_R = 0;
    Currency VL_COFINS;
    QString COD_CTA;
    Currency VL_ABAT_NT;

    TRegistroC171List RegistroC171;
    TRegistroC172List RegistroC172;
    TRegistroC173List RegistroC173;
    TRegistroC174List RegistroC174;
    TRegistroC175List RegistroC175;
    TRegistroC176List RegistroC176;
    TRegistroC177List RegistroC177;
    TRegistroC178List RegistroC178;
    TRegistroC179List RegistroC179;
    TRegistroC180List RegistroC180;
    TRegistroC181List RegistroC181;
};
using TRegistroC170List = TRegistroList<TRegistroC170>;

// A child of C100, not of C170, so it names its item itself through NUM_ITEM and COD_ITEM. Nothing
// here ties those two to an existing C170 entry.
class TRegistroC185 {
public:
    QString NUM_ITEM;
    QString COD_ITEM;
    QString CST_ICMS;
    QString CFOP;
    QString COD_MOT_REST_COMPL;
    double QUANT_CONV = 0;
    QString UNID;
    double VL_UNIT_CONV = 0;
    // The same nine optional values as in C181 without the _SAIDA suffix, but in another order:
    // here NA_OPERACAO and OP come before the ESTOQUE values, there after them. Copy between the
    // two by name, never by position.
    std::optional<double> VL_UNIT_ICMS_NA_OPERACAO_CONV;
    std::optional<double> VL_UNIT_ICMS_OP_CONV;
    std::optional<double> VL_UNIT_ICMS_OP_ESTOQUE_CONV;
    std::optional<double> VL_UNIT_ICMS_ST_ESTOQUE_CONV;
    std::optional<double> VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV;
    std::optional<double> VL_UNIT_ICMS_ST_CONV_REST;
    std::optional<double> VL_UNIT_FCP_ST_CONV_REST;
    std::optional<double> VL_UNIT_ICMS_ST_CONV_COMPL;
    std::optional<double> VL_UNIT_FCP_ST_CONV_COMPL;
};
using TRegistroC185List = TRegistroList<TRegistroC185>;

// Also a direct child of C100 that identifies its item itself. The fields ending in _ENTRADA
// describe a second document, the one of the entry, and its unit values are plain doubles without
// an empty state.
class TRegistroC186 {
public:
    QString NUM_ITEM;
    QString COD_ITEM;
    QString CST_ICMS;
    QString CFOP;
    QString COD_MOT_REST_COMPL;
    double QUANT_CONV = 0;
    QString UNID;
    QString COD_MOD_ENTRADA;
    QString SERIE_ENTRADA;
    QString NUM_DOC_ENTRADA;
    QString CHV_DFE_ENTRADA;
    TDateTime DT_DOC_ENTRADA = 0;
    QString NUM_ITEM_ENTRADA;
    double VL_UNIT_CONV_ENTRADA = 0;
    double VL_UNIT_ICMS_OP_CONV_ENTRADA = 0;
    double VL_UNIT_BC_ICMS_ST_CONV_ENTRADA = 0;
    double VL_UNIT_ICMS_ST_CONV_ENTRADA = 0;
    double VL_UNIT_FCP_ST_CONV_ENTRADA = 0;
};
using TRegistroC186List = TRegistroList<TRegistroC186>;

class TRegistroC191 {
public:
    Currency VL_FCP_OP;
    Currency VL_FCP_ST;
    Currency VL_FCP_RET;
};
using TRegistroC191List = TRegistroList<TRegistroC191>;

// In the EFD layout one C190 stands for one combination of CST_ICMS, CFOP and ALIQ_ICMS. Two items
// with CFOP 5102 at rates 18 and 12 thus need two entries. The class neither adds up the C170
// items nor rejects a repeated combination.
class TRegistroC190 {
public:
    QString CST_ICMS;
    QString CFOP;
    Currency ALIQ_ICMS;
    Currency VL_OPR;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    Currency VL_BC_ICMS_ST;
    Currency VL_ICMS_ST;
    Currency VL_RED_BC;
    Currency VL_IPI;
    QString COD_OBS;
    TRegistroC191List RegistroC191;
};
using TRegistroC190List = TRegistroList<TRegistroC190>;

// Has the same seven fields as TAjusteObservacao, the base of C597, C857 and C897 in
// bloco_c_registros_c300.h, but does not derive from it. A change to the adjustment fields has to
// be made in both places.
class TRegistroC197 {
public:
    QString COD_AJ;
    QString DESCR_COMPL_AJ;
    QString COD_ITEM;
    Currency VL_BC_ICMS;
    Currency ALIQ_ICMS;
    Currency VL_ICMS;
    Currency VL_OUTROS;
};
using TRegistroC197List = TRegistroList<TRegistroC197>;

class TRegistroC195 {
public:
    QString COD_OBS;
    QString TXT_COMPL;
    TRegistroC197List RegistroC197;
};
using TRegistroC195List = TRegistroList<TRegistroC195>;

// Root of the tree. The totals are independent of the child lists: adding a C170 or C190 entry
// does not change VL_DOC, VL_MERC or the tax amounts, so the caller must set both levels to agree.
class TRegistroC100 {
public:
    TIndOper IND_OPER{};
    TIndEmit IND_EMIT{};
    QString COD_PART;
    QString COD_MOD;
    TCodSit COD_SIT{};
    QString SER;
    QString NUM_DOC;
    QString CHV_NFE;
    TDateTime DT_DOC = 0;
    TDateTime DT_E_S = 0;
    Currency VL_DOC;
    TIndPgto IND_PGTO{};
    Currency VL_DESC;
    Currency VL_ABAT_NT;
    Currency VL_MERC;
    TIndFrt IND_FRT{};
    Currency VL_FRT;
    Currency VL_SEG;
    Currency VL_OUT_DA;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    Currency VL_BC_ICMS_ST;
    Currency VL_ICMS_ST;
    Currency VL_IPI;
    Currency VL_PIS;
    Currency VL_COFINS;
    Currency VL_PIS_ST;
    Currency VL_COFINS_ST;

    TRegistroC101List RegistroC101;
    TRegistroC105List RegistroC105;
    TRegistroC110List RegistroC110;
    TRegistroC120List RegistroC120;
    TRegistroC130List RegistroC130;
    TRegistroC140List RegistroC140;
    TRegistroC160List RegistroC160;
    TRegistroC165List RegistroC165;
    TRegistroC170List RegistroC170;
    TRegistroC185List RegistroC185;
    TRegistroC186List RegistroC186;
    TRegistroC190List RegistroC190;
    TRegistroC195List RegistroC195;
};
using TRegistroC100List = TRegistroList<TRegistroC100>;

} // namespace efd
