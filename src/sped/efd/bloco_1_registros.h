/*
 * Holds the rows of block 1 as plain data, one class per register, with public fields that callers
 * fill directly. Nothing is computed or checked here: totals, dates and codes stay as they were
 * set. Nesting follows the file's hierarchy, so a parent holds a list for its child register, and
 * the deepest chain runs from 1900 through 1910, 1920 and 1921 to 1922 and 1923. Children are
 * declared ahead of their parents because the parent's list type has to name the child's class.
 */
#pragma once

// Registers of block 1 below 1001, beside 1010, 1600 and 1601: exports,
// credit control, restitution (1100 to 1255), fuels and sugar-cane production
// (1300 to 1391), value added (1400), electric energy (1500, 1510), fiscal
// devices (1700, 1710), air transport (1800), other assessments (1900 to
// 1926) and the Pernambuco tables (1960 to 1980).

#include "registros.h"

#include "platform/currency.h"
#include "platform/datetime.h"

#include <QString>

namespace efd {

// Innermost level of the export chain 1100, 1105, 1110. Its COD_MOD, SER and NUM_DOC belong to
// this row's own document, not to the one that the parent 1105 row identifies with similar fields.
class TRegistro1110 {
public:
    QString COD_PART;
    QString COD_MOD;
    QString SER;
    QString NUM_DOC;
    platform::TDateTime DT_DOC = 0;
    QString CHV_NFE;
    QString NR_MEMO;
    double QTD = 0;
    QString UNID;
};
using TRegistro1110List = TRegistroList<TRegistro1110>;

class TRegistro1105 {
public:
    QString COD_MOD;
    QString SERIE;
    QString NUM_DOC;
    QString CHV_NFE;
    platform::TDateTime DT_DOC = 0;
    QString COD_ITEM;
    TRegistro1110List Registro1110;
};
using TRegistro1105List = TRegistroList<TRegistro1105>;

class TRegistro1100 {
public:
    // Empty braces value-initialise the code; a bare enumeration member would start indeterminate.
    TTipoDocto IND_DOC{};
    QString NRO_DE;
    platform::TDateTime DT_DE = 0;
    TExportacao NAT_EXP{};
    QString NRO_RE;
    platform::TDateTime DT_RE = 0;
    QString CHC_EMB;
    platform::TDateTime DT_CHC = 0;
    platform::TDateTime DT_AVB = 0;
    TConhecEmbarque TP_CHC{};
    QString PAIS;
    TRegistro1105List Registro1105;
};
using TRegistro1100List = TRegistroList<TRegistro1100>;

class TRegistro1210 {
public:
    QString TIPO_UTIL;
    QString NR_DOC;
    platform::Currency VL_CRED_UTIL;
    QString CHV_DOCe;
};
using TRegistro1210List = TRegistroList<TRegistro1210>;

class TRegistro1200 {
public:
    QString COD_AJ_APUR;
    platform::Currency SLD_CRED;
    platform::Currency CRED_APR;
    platform::Currency CRED_RECEB;
    platform::Currency CRED_UTIL;
    // By the EFD layout the closing balance is SLD_CRED + CRED_APR + CRED_RECEB - CRED_UTIL: 100 +
    // 50 + 20 - 30 gives 140. The caller has to store that result, as nothing here derives it.
    platform::Currency SLD_CRED_FIM;
    // These rows break CRED_UTIL down: uses of 10 and 20 account for a CRED_UTIL of 30.
    TRegistro1210List Registro1210;
};
using TRegistro1200List = TRegistroList<TRegistro1200>;

// Splits the five amounts of a 1250 row by reason code, in the parent's order and with _MOT added
// to the names. Two reasons with VL_ICMS_ST_REST_MOT of 70 and 30 belong to a parent whose
// VL_ICMS_ST_REST is 100.
class TRegistro1255 {
public:
    QString COD_MOT_REST_COMPL;
    platform::Currency VL_CREDITO_ICMS_OP_MOT;
    platform::Currency VL_ICMS_ST_REST_MOT;
    platform::Currency VL_FCP_ST_REST_MOT;
    platform::Currency VL_ICMS_ST_COMPL_MOT;
    platform::Currency VL_FCP_ST_COMPL_MOT;
};
using TRegistro1255List = TRegistroList<TRegistro1255>;

class TRegistro1250 {
public:
    platform::Currency VL_CREDITO_ICMS_OP;
    platform::Currency VL_ICMS_ST_REST;
    platform::Currency VL_FCP_ST_REST;
    platform::Currency VL_ICMS_ST_COMPL;
    platform::Currency VL_FCP_ST_COMPL;
    TRegistro1255List Registro1255;
};
using TRegistro1250List = TRegistroList<TRegistro1250>;

class TRegistro1320 {
public:
    QString NUM_BICO;
    QString NR_INTERV;
    QString MOT_INTERV;
    QString NOM_INTERV;
    QString CNPJ_INTERV;
    QString CPF_INTERV;
    double VAL_FECHA = 0;
    double VAL_ABERT = 0;
    double VOL_AFERI = 0;
    // The volume sold follows from the meter: VAL_FECHA - VAL_ABERT - VOL_AFERI, so 15000 - 14200
    // - 20 gives 780.
    double VOL_VENDAS = 0;
};
using TRegistro1320List = TRegistroList<TRegistro1320>;

// The volumes of a day's fuel movement, shared by 1300 and 1310.
class TVolumesCombustivel {
public:
    double ESTQ_ABERT = 0;
    double VOL_ENTR = 0;
    double VOL_DISP = 0;
    double VOL_SAIDAS = 0;
    // Stock by the books: VOL_DISP less VOL_SAIDAS, where VOL_DISP is ESTQ_ABERT plus VOL_ENTR.
    // Opening at 1000 and receiving 5000 makes 6000 available; after 2000 leave, 4000 remain.
    double ESTQ_ESCR = 0;
    double VAL_AJ_PERDA = 0;
    double VAL_AJ_GANHO = 0;
    // Measured stock, not a calculated one. With 4000 on the books and 3990 in the tank, the 10
    // missing go to VAL_AJ_PERDA; VAL_AJ_GANHO takes the opposite case.
    double FECH_FISICO = 0;
};

// One tank's share of the parent's day. Tanks opening at 600 and 400 go with an ESTQ_ABERT of 1000
// in the 1300 row, so a change to one level's volumes has to be carried to the other.
class TRegistro1310 : public TVolumesCombustivel {
public:
    QString NUM_TANQUE;
    int CAP_TANQUE = 0; // the tank's capacity, up to 6 digits (from layout 020)
    TRegistro1320List Registro1320;
};
using TRegistro1310List = TRegistroList<TRegistro1310>;

// Shares its base with 1310, so code written for TVolumesCombustivel serves both levels. The base
// has no virtual destructor: never delete a row through a base pointer.
class TRegistro1300 : public TVolumesCombustivel {
public:
    QString COD_ITEM;
    platform::TDateTime DT_FECH = 0;
    TRegistro1310List Registro1310;
};
using TRegistro1300List = TRegistroList<TRegistro1300>;

class TRegistro1360 {
public:
    QString NUM_LACRE;
    platform::TDateTime DT_APLICACAO = 0;
};
using TRegistro1360List = TRegistroList<TRegistro1360>;

// Ties a nozzle to its product and tank by value only. The numbers have to be spelled as in
// NUM_BICO of 1320 and NUM_TANQUE of 1310, since no pointer links the rows.
class TRegistro1370 {
public:
    QString NUM_BICO;
    QString COD_ITEM;
    QString NUM_TANQUE;
};
using TRegistro1370List = TRegistroList<TRegistro1370>;

class TRegistro1350 {
public:
    QString SERIE;
    QString FABRICANTE;
    QString MODELO;
    TMedicao TIPO_MEDICAO{};
    TRegistro1360List Registro1360;
    TRegistro1370List Registro1370;
};
using TRegistro1350List = TRegistroList<TRegistro1350>;

class TRegistro1391 {
public:
    platform::TDateTime DT_REGISTRO = 0;
    // The production figures use Currency although they are quantities, not money, while the
    // residue quantities further down are doubles; a sum across both mixes the two types.
    platform::Currency QTD_MOID;
    platform::Currency ESTQ_INI;
    platform::Currency QTD_PRODUZ;
    platform::Currency ENT_ANID_HID;
    platform::Currency OUTR_ENTR;
    platform::Currency PERDA;
    platform::Currency CONS;
    platform::Currency SAI_ANI_HID;
    platform::Currency SAIDAS;
    platform::Currency ESTQ_FIN;
    platform::Currency ESTQ_INI_MEL;
    platform::Currency PROD_DIA_MEL;
    platform::Currency UTIL_MEL;
    platform::Currency PROD_ALC_MEL;
    QString OBS;
    QString COD_ITEM;
    // A plain int, so the compiler accepts numbers that the layout does not define; the caller has
    // to supply a valid code.
    int TP_RESIDUO = 0;
    double QTD_RESIDUO = 0;
    double QTD_RESIDUO_DDG = 0;  // from layout 018
    double QTD_RESIDUO_WDG = 0;  // from layout 018
    double QTD_RESIDUO_CANA = 0; // from layout 018
};
using TRegistro1391List = TRegistroList<TRegistro1391>;

class TRegistro1390 {
public:
    QString COD_PROD;
    TRegistro1391List Registro1391;
};
using TRegistro1390List = TRegistroList<TRegistro1390>;

class TRegistro1400 {
public:
    QString COD_ITEM;
    QString MUN;
    platform::Currency VALOR;
};
using TRegistro1400List = TRegistroList<TRegistro1400>;

class TRegistro1510 {
public:
    QString NUM_ITEM;
    QString COD_ITEM;
    QString COD_CLASS;
    double QTD = 0;
    QString UNID;
    platform::Currency VL_ITEM;
    platform::Currency VL_DESC;
    QString CST_ICMS;
    QString CFOP;
    platform::Currency VL_BC_ICMS;
    // A percentage, not an amount, though it shares the Currency type with the values around it.
    platform::Currency ALIQ_ICMS;
    platform::Currency VL_ICMS;
    platform::Currency VL_BC_ICMS_ST;
    platform::Currency ALIQ_ST;
    platform::Currency VL_ICMS_ST;
    TIndRec IND_REC{};
    QString COD_PART;
    platform::Currency VL_PIS;
    platform::Currency VL_COFINS;
    QString COD_CTA;
};
using TRegistro1510List = TRegistroList<TRegistro1510>;

class TRegistro1500 {
public:
    // IND_OPER and IND_EMIT are text here, so the caller sets the very characters wanted, while
    // block B's B020 writes the ordinals of its own pair.
    QString IND_OPER;
    QString IND_EMIT;
    QString COD_PART;
    QString COD_MOD;
    TCodSit COD_SIT{};
    QString SER;
    QString SUB;
    TClasseConsumo COD_CONS{};
    QString NUM_DOC;
    platform::TDateTime DT_DOC = 0;
    platform::TDateTime DT_E_S = 0;
    platform::Currency VL_DOC;
    platform::Currency VL_DESC;
    platform::Currency VL_FORN;
    platform::Currency VL_SERV_NT;
    platform::Currency VL_TERC;
    platform::Currency VL_DA;
    platform::Currency VL_BC_ICMS;
    platform::Currency VL_ICMS;
    platform::Currency VL_BC_ICMS_ST;
    platform::Currency VL_ICMS_ST;
    QString COD_INF;
    platform::Currency VL_PIS;
    platform::Currency VL_COFINS;
    TTpLigacao TP_LIGACAO{};
    TGrupoTensao COD_GRUPO_TENSAO{};
    TRegistro1510List Registro1510;
};
using TRegistro1500List = TRegistroList<TRegistro1500>;

// A stretch of numbers inside the parent's NUM_DOC_INI to NUM_DOC_FIN. A parent covering 1 to 500
// can hold a row for 120 to 125, which is six documents because both ends count.
class TRegistro1710 {
public:
    QString NUM_DOC_INI;
    QString NUM_DOC_FIN;
};
using TRegistro1710List = TRegistroList<TRegistro1710>;

class TRegistro1700 {
public:
    TDispositivo COD_DISP{};
    QString COD_MOD;
    QString SER;
    QString SUB;
    QString NUM_DOC_INI;
    QString NUM_DOC_FIN;
    QString NUM_AUT;
    TRegistro1710List Registro1710;
};
using TRegistro1700List = TRegistroList<TRegistro1700>;

class TRegistro1800 {
public:
    platform::Currency VL_CARGA;
    platform::Currency VL_PASS;
    platform::Currency VL_FAT;
    // A ratio for apportioning, not money, so it keeps only as many decimals as Currency does.
    platform::Currency IND_RAT;
    platform::Currency VL_ICMS_ANT;
    platform::Currency VL_BC_ICMS;
    platform::Currency VL_ICMS_APUR;
    platform::Currency VL_BC_ICMS_APUR;
    platform::Currency VL_DIF;
};
using TRegistro1800List = TRegistroList<TRegistro1800>;

class TRegistro1922 {
public:
    QString NUM_DA;
    QString NUM_PROC;
    QString IND_PROC;
    QString PROC;
    QString TXT_COMPL;
};
using TRegistro1922List = TRegistroList<TRegistro1922>;

class TRegistro1923 {
public:
    QString COD_PART;
    QString COD_MOD;
    QString SER;
    QString SUB;
    QString NUM_DOC;
    platform::TDateTime DT_DOC = 0;
    QString COD_ITEM;
    platform::Currency VL_AJ_ITEM;
    QString CHV_DOCe;
};
using TRegistro1923List = TRegistroList<TRegistro1923>;

// One adjustment with two independent lists of support: 1922 for payment documents and
// proceedings, 1923 for fiscal documents and items.
class TRegistro1921 {
public:
    QString COD_AJ_APUR;
    QString DESCR_COMPL_AJ;
    platform::Currency VL_AJ_APUR;
    TRegistro1922List Registro1922;
    TRegistro1923List Registro1923;
};
using TRegistro1921List = TRegistroList<TRegistro1921>;

class TRegistro1925 {
public:
    QString COD_INF_ADIC;
    platform::Currency VL_INF_ADIC;
    QString DESCR_COMPL_AJ;
};
using TRegistro1925List = TRegistroList<TRegistro1925>;

class TRegistro1926 {
public:
    QString COD_OR;
    platform::Currency VL_OR;
    platform::TDateTime DT_VCTO = 0;
    QString COD_REC;
    QString NUM_PROC;
    QString IND_PROC;
    QString PROC;
    QString TXT_COMPL;
    // A month rather than a day, hence text and not TDateTime.
    QString MES_REF;
};
using TRegistro1926List = TRegistroList<TRegistro1926>;

class TRegistro1920 {
public:
    platform::Currency VL_TOT_TRANSF_DEBITOS_OA;
    platform::Currency VL_TOT_AJ_DEBITOS_OA;
    platform::Currency VL_ESTORNOS_CRED_OA;
    platform::Currency VL_TOT_TRANSF_CREDITOS_OA;
    platform::Currency VL_TOT_AJ_CREDITOS_OA;
    platform::Currency VL_ESTORNOS_DEB_OA;
    platform::Currency VL_SLD_CREDOR_ANT_OA;
    // Debits less credits, the previous credit balance counting as a credit. Debit fields of 500,
    // 100 and 50 against credits of 200, 80, 20 and a previous balance of 50 leave 300.
    platform::Currency VL_SLD_APURADO_OA;
    platform::Currency VL_TOT_DED;
    // What remains of the balance after deductions: 300 less a VL_TOT_DED of 40 gives 260.
    platform::Currency VL_ICMS_RECOLHER_OA;
    platform::Currency VL_SLD_CREDOR_TRANSP_OA;
    platform::Currency DEB_ESP_OA;
    TRegistro1921List Registro1921;
    TRegistro1925List Registro1925;
    TRegistro1926List Registro1926;
};
using TRegistro1920List = TRegistroList<TRegistro1920>;

class TRegistro1910 {
public:
    platform::TDateTime DT_INI = 0;
    platform::TDateTime DT_FIN = 0;
    TRegistro1920List Registro1920;
};
using TRegistro1910List = TRegistroList<TRegistro1910>;

class TRegistro1900 {
public:
    QString IND_APUR_ICMS;
    QString DESCR_COMPL_OUT_APUR;
    TRegistro1910List Registro1910;
};
using TRegistro1900List = TRegistroList<TRegistro1900>;

class TRegistro1960 {
public:
    QString IND_AP;
    // Separate members rather than an array, so code that sums or writes them has to name each
    // one.
    platform::Currency G1_01, G1_02, G1_03, G1_04, G1_05, G1_06, G1_07, G1_08, G1_09, G1_10, G1_11;
};
using TRegistro1960List = TRegistroList<TRegistro1960>;

class TRegistro1975 {
public:
    platform::Currency ALIQ_IMP_BASE;
    platform::Currency G3_10;
    platform::Currency G3_11;
    platform::Currency G3_12;
};
using TRegistro1975List = TRegistroList<TRegistro1975>;

class TRegistro1970 {
public:
    QString IND_AP;
    // G3_T stands between G3_07 and G3_08, so the order is not purely numeric. The numbering goes
    // on in the 1975 children with G3_10 to G3_12.
    platform::Currency G3_01, G3_02, G3_03, G3_04, G3_05, G3_06, G3_07, G3_T, G3_08, G3_09;
    TRegistro1975List Registro1975;
};
using TRegistro1970List = TRegistroList<TRegistro1970>;

class TRegistro1980 {
public:
    QString IND_AP;
    platform::Currency G4_01, G4_02, G4_03, G4_04, G4_05, G4_06, G4_07, G4_08, G4_09, G4_10, G4_11, G4_12;
};
using TRegistro1980List = TRegistroList<TRegistro1980>;

} // namespace efd
