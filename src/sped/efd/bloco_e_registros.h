#pragma once

// Registers of block E below E001: the ICMS assessment (E100 to E116) and the
// ICMS tax substitution by state (E200 to E250).

#include "registros.h"

#include "platform/currency.h"
#include "platform/datetime.h"

#include <QString>

namespace efd {

class TRegistroE112 {
public:
    QString NUM_DA;
    QString NUM_PROC;
    TOrigemProcesso IND_PROC{};
    QString PROC;
    QString TXT_COMPL;
};
using TRegistroE112List = TRegistroList<TRegistroE112>;

class TRegistroE113 {
public:
    QString COD_PART;
    QString COD_MOD;
    QString SER;
    QString SUB;
    QString NUM_DOC;
    platform::TDateTime DT_DOC = 0;
    QString CHV_NFE;
    QString COD_ITEM;
    platform::Currency VL_AJ_ITEM;
};
using TRegistroE113List = TRegistroList<TRegistroE113>;

class TRegistroE111 {
public:
    QString COD_AJ_APUR;
    QString DESCR_COMPL_AJ;
    platform::Currency VL_AJ_APUR;
    TRegistroE112List RegistroE112;
    TRegistroE113List RegistroE113;
};
using TRegistroE111List = TRegistroList<TRegistroE111>;

class TRegistroE115 {
public:
    QString COD_INF_ADIC;
    platform::Currency VL_INF_ADIC;
    QString DESCR_COMPL_AJ;
};
using TRegistroE115List = TRegistroList<TRegistroE115>;

class TRegistroE116 {
public:
    QString COD_OR;
    platform::Currency VL_OR;
    platform::TDateTime DT_VCTO = 0;
    QString COD_REC;
    QString NUM_PROC;
    TOrigemProcesso IND_PROC{};
    QString PROC;
    QString TXT_COMPL;
    QString MES_REF;
};
using TRegistroE116List = TRegistroList<TRegistroE116>;

class TRegistroE110 {
public:
    platform::Currency VL_TOT_DEBITOS;
    platform::Currency VL_AJ_DEBITOS;
    platform::Currency VL_TOT_AJ_DEBITOS;
    platform::Currency VL_ESTORNOS_CRED;
    platform::Currency VL_TOT_CREDITOS;
    platform::Currency VL_AJ_CREDITOS;
    platform::Currency VL_TOT_AJ_CREDITOS;
    platform::Currency VL_ESTORNOS_DEB;
    platform::Currency VL_SLD_CREDOR_ANT;
    platform::Currency VL_SLD_APURADO;
    platform::Currency VL_TOT_DED;
    platform::Currency VL_ICMS_RECOLHER;
    platform::Currency VL_SLD_CREDOR_TRANSPORTAR;
    platform::Currency DEB_ESP;
    TRegistroE111List RegistroE111;
    TRegistroE115List RegistroE115;
    TRegistroE116List RegistroE116;
};

// E100 owns its one E110, made with it.
class TRegistroE100 {
public:
    platform::TDateTime DT_INI = 0;
    platform::TDateTime DT_FIN = 0;
    TRegistroE110 RegistroE110;
};
using TRegistroE100List = TRegistroList<TRegistroE100>;

class TRegistroE230 {
public:
    QString NUM_DA;
    QString NUM_PROC;
    TOrigemProcesso IND_PROC{};
    QString PROC;
    QString TXT_COMPL;
};
using TRegistroE230List = TRegistroList<TRegistroE230>;

class TRegistroE240 {
public:
    QString COD_PART;
    QString COD_MOD;
    QString SER;
    QString SUB;
    QString NUM_DOC;
    platform::TDateTime DT_DOC = 0;
    QString COD_ITEM;
    platform::Currency VL_AJ_ITEM;
    QString CHV_NFE;
};
using TRegistroE240List = TRegistroList<TRegistroE240>;

class TRegistroE220 {
public:
    QString COD_AJ_APUR;
    QString DESCR_COMPL_AJ;
    platform::Currency VL_AJ_APUR;
    TRegistroE230List RegistroE230;
    TRegistroE240List RegistroE240;
};
using TRegistroE220List = TRegistroList<TRegistroE220>;

class TRegistroE250 {
public:
    QString COD_OR;
    platform::Currency VL_OR;
    platform::TDateTime DT_VCTO = 0;
    QString COD_REC;
    QString NUM_PROC;
    TOrigemProcesso IND_PROC{};
    QString PROC;
    QString TXT_COMPL;
    QString MES_REF;
};
using TRegistroE250List = TRegistroList<TRegistroE250>;

class TRegistroE210 {
public:
    TMovimentoST IND_MOV_ST{};
    platform::Currency VL_SLD_CRED_ANT_ST;
    platform::Currency VL_DEVOL_ST;
    platform::Currency VL_RESSARC_ST;
    platform::Currency VL_OUT_CRED_ST;
    platform::Currency VL_AJ_CREDITOS_ST;
    platform::Currency VL_RETENCAO_ST;
    platform::Currency VL_OUT_DEB_ST;
    platform::Currency VL_AJ_DEBITOS_ST;
    platform::Currency VL_SLD_DEV_ANT_ST;
    platform::Currency VL_DEDUCOES_ST;
    platform::Currency VL_ICMS_RECOL_ST;
    platform::Currency VL_SLD_CRED_ST_TRANSPORTAR;
    platform::Currency DEB_ESP_ST;
    TRegistroE220List RegistroE220;
    TRegistroE250List RegistroE250;
};
using TRegistroE210List = TRegistroList<TRegistroE210>;

class TRegistroE200 {
public:
    QString UF;
    platform::TDateTime DT_INI = 0;
    platform::TDateTime DT_FIN = 0;
    TRegistroE210List RegistroE210;
};
using TRegistroE200List = TRegistroList<TRegistroE200>;

} // namespace efd
