/*
 * Holds the data of the block as a tree of plain classes with public fields and no behaviour. A
 * parent keeps its children in TRegistroList members, and the code that fills the tree sets the
 * fields directly, without any check here. The writers then walk the tree from the top, writing a
 * parent's line before those of its children. Registers with the same columns derive from a common
 * field class, which lets one line builder serve several of them. Field order here does not set
 * the column order; the writers do.
 */
#pragma once

// Registers of block E below E001: the ICMS assessment (E100 to E116), the
// ICMS tax substitution by state (E200 to E250), the rate difference and
// poverty fund by state (E300 to E316) and the IPI assessment (E500 to E531).

#include "registros.h"

#include "platform/currency.h"
#include "platform/datetime.h"

#include <QString>

namespace efd {

// The fields that several registers of the block share, in line order.

// A process behind an adjustment: E112, E230, E312.
class TCamposProcesso {
public:
    // The order matches LinhaProcesso, which names the fields one by one; a field added here is
    // not written until it is added there too.
    QString NUM_DA;
    QString NUM_PROC;
    // The braces start it at the enumerator whose value is 0. ProcNumero turns the value into the
    // number written in E112 and E230.
    TOrigemProcesso IND_PROC{};
    QString PROC;
    QString TXT_COMPL;
};

// An obligation to pay: E116, E250, E316.
class TCamposObrigacao {
public:
    // E116 and E250 pass through LinhaObrigacao, which takes a reference to this base class and
    // therefore sees none of what a derived class might add.
    QString COD_OR;
    platform::Currency VL_OR;
    platform::TDateTime DT_VCTO = 0;
    QString COD_REC;
    QString NUM_PROC;
    // Here opNenhum leaves the column empty, because the obligation lines go through ProcTexto and
    // not straight to ProcNumero.
    TOrigemProcesso IND_PROC{};
    QString PROC;
    QString TXT_COMPL;
    // Reaches the E116 and E250 lines from layout 004 on. Under layout 003 a value set here is
    // ignored.
    QString MES_REF;
};

// A document behind an adjustment: E240, E531.
class TCamposDocumentoAjuste {
public:
    QString COD_PART;
    QString COD_MOD;
    QString SER;
    QString SUB;
    QString NUM_DOC;
    // Initialised explicitly so that a document whose date was not set holds 0 and not an
    // indeterminate value.
    platform::TDateTime DT_DOC = 0;
    QString COD_ITEM;
    platform::Currency VL_AJ_ITEM;
    // Last column of E240 from layout 005 on, and left out of the line before that.
    QString CHV_NFE;
};

// Adds nothing to its base, but as a type of its own it gives E112 its own list type, distinct
// from those of E230 and E312, while all three keep the same fields.
class TRegistroE112 : public TCamposProcesso {};
using TRegistroE112List = TRegistroList<TRegistroE112>;

// Repeats the fields of TCamposDocumentoAjuste without deriving from it. Its line has the key in a
// place that varies, so WriteRegistroE113 builds it and not LinhaDocumentoAjuste.
class TRegistroE113 {
public:
    QString COD_PART;
    QString COD_MOD;
    QString SER;
    QString SUB;
    QString NUM_DOC;
    platform::TDateTime DT_DOC = 0;
    // Declared where layout 003 writes it, before COD_ITEM. In the later form it moves to the end
    // of the line, and in between it is not written.
    QString CHV_NFE;
    QString COD_ITEM;
    platform::Currency VL_AJ_ITEM;
};
using TRegistroE113List = TRegistroList<TRegistroE113>;

// One adjustment with the processes and the documents that support it. Both lists may be empty, in
// which case the E111 line stands alone.
class TRegistroE111 {
public:
    QString COD_AJ_APUR;
    QString DESCR_COMPL_AJ;
    platform::Currency VL_AJ_APUR;
    TRegistroE112List RegistroE112;
    TRegistroE113List RegistroE113;
};
using TRegistroE111List = TRegistroList<TRegistroE111>;

// A leaf: nothing hangs from it, and the writer puts its lines between the E111 group and the E116
// group.
class TRegistroE115 {
public:
    QString COD_INF_ADIC;
    platform::Currency VL_INF_ADIC;
    QString DESCR_COMPL_AJ;
};
using TRegistroE115List = TRegistroList<TRegistroE115>;

// Items may be added under any layout, but WriteRegistroE116 drops them before layout 003.
class TRegistroE116 : public TCamposObrigacao {};
using TRegistroE116List = TRegistroList<TRegistroE116>;

// The assessment of one period. The balances and totals must arrive already worked out, since the
// writer copies them to the line without relating them to the adjustments in RegistroE111.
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
    // Held by value, so it exists as long as its E100 and needs no creation or null test. This is
    // also why an E100 cannot go without an E110 line.
    TRegistroE110 RegistroE110;
};
using TRegistroE100List = TRegistroList<TRegistroE100>;

class TRegistroE230 : public TCamposProcesso {};
using TRegistroE230List = TRegistroList<TRegistroE230>;

// Uses the shared document fields as they are, because its key has one possible place, at the end.
class TRegistroE240 : public TCamposDocumentoAjuste {};
using TRegistroE240List = TRegistroList<TRegistroE240>;

// Has the shape of TRegistroE111, with E230 and E240 in the roles of E112 and E113.
class TRegistroE220 {
public:
    QString COD_AJ_APUR;
    QString DESCR_COMPL_AJ;
    platform::Currency VL_AJ_APUR;
    TRegistroE230List RegistroE230;
    TRegistroE240List RegistroE240;
};
using TRegistroE220List = TRegistroList<TRegistroE220>;

// Shares with E116 both the fields and the limits by layout.
class TRegistroE250 : public TCamposObrigacao {};
using TRegistroE250List = TRegistroList<TRegistroE250>;

// The substitution assessment of one state and period. Unlike E110 it lives in a list, so it has
// to be added before any line is written for it.
class TRegistroE210 {
public:
    // Written as its ordinal, so the order of the enumerators in TMovimentoST is part of the file
    // format.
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

// UF and the two dates identify the group; the registers below it do not repeat them and depend on
// their place under this one.
class TRegistroE200 {
public:
    QString UF;
    platform::TDateTime DT_INI = 0;
    platform::TDateTime DT_FIN = 0;
    TRegistroE210List RegistroE210;
};
using TRegistroE200List = TRegistroList<TRegistroE200>;

class TRegistroE312 : public TCamposProcesso {};
using TRegistroE312List = TRegistroList<TRegistroE312>;

// Close to E113, but the key is named CHV_DOCe and is declared before DT_DOC, so it fits neither
// TCamposDocumentoAjuste nor its line order.
class TRegistroE313 {
public:
    QString COD_PART;
    QString COD_MOD;
    QString SER;
    QString SUB;
    QString NUM_DOC;
    QString CHV_DOCe;
    platform::TDateTime DT_DOC = 0;
    QString COD_ITEM;
    platform::Currency VL_AJ_ITEM;
};
using TRegistroE313List = TRegistroList<TRegistroE313>;

class TRegistroE311 {
public:
    QString COD_AJ_APUR;
    QString DESCR_COMPL_AJ;
    platform::Currency VL_AJ_APUR;
    TRegistroE312List RegistroE312;
    TRegistroE313List RegistroE313;
};
using TRegistroE311List = TRegistroList<TRegistroE311>;

class TRegistroE316 : public TCamposObrigacao {};
using TRegistroE316List = TRegistroList<TRegistroE316>;

// The line order of E310 depends on the period (see WriteRegistroE310).
class TRegistroE310 {
public:
    TMovimentoDIFAL IND_MOV_DIFAL{};
    // The amounts form two parallel sets, told apart by the suffixes DIFAL or DIF and FCP. The
    // sets are not declared in the same order: DEB_ESP_DIFAL comes before VL_RECOL_DIFAL, while
    // DEB_ESP_FCP closes its set.
    platform::Currency VL_SLD_CRED_ANT_DIF;
    platform::Currency VL_TOT_DEBITOS_DIFAL;
    platform::Currency VL_OUT_DEB_DIFAL;
    platform::Currency VL_TOT_CREDITOS_DIFAL;
    platform::Currency VL_OUT_CRED_DIFAL;
    platform::Currency VL_SLD_DEV_ANT_DIFAL;
    platform::Currency VL_DEDUCOES_DIFAL;
    platform::Currency DEB_ESP_DIFAL;
    platform::Currency VL_RECOL_DIFAL;
    platform::Currency VL_SLD_CRED_TRANSPORTAR_DIFAL;
    platform::Currency VL_SLD_CRED_ANT_FCP;
    platform::Currency VL_TOT_DEB_FCP;
    platform::Currency VL_OUT_DEB_FCP;
    platform::Currency VL_TOT_CRED_FCP;
    platform::Currency VL_OUT_CRED_FCP;
    platform::Currency VL_SLD_DEV_ANT_FCP;
    platform::Currency VL_DEDUCOES_FCP;
    platform::Currency VL_RECOL_FCP;
    platform::Currency VL_SLD_CRED_TRANSPORTAR_FCP;
    platform::Currency DEB_ESP_FCP;
    // This field and the next have no suffix and are separate from VL_RECOL_DIFAL, VL_RECOL_FCP
    // and the two suffixed carried balances. Assigning one does not affect the others.
    platform::Currency VL_RECOL;
    platform::Currency VL_SLD_CRED_TRANSPORTAR;
    TRegistroE311List RegistroE311;
    TRegistroE316List RegistroE316;
};
using TRegistroE310List = TRegistroList<TRegistroE310>;

class TRegistroE300 {
public:
    QString UF;
    platform::TDateTime DT_INI = 0;
    platform::TDateTime DT_FIN = 0;
    TRegistroE310List RegistroE310;
};
using TRegistroE300List = TRegistroList<TRegistroE300>;

class TRegistroE510 {
public:
    QString CFOP;
    QString CST_IPI;
    platform::Currency VL_CONT_IPI;
    platform::Currency VL_BC_IPI;
    platform::Currency VL_IPI;
};
using TRegistroE510List = TRegistroList<TRegistroE510>;

class TRegistroE531 : public TCamposDocumentoAjuste {};
using TRegistroE531List = TRegistroList<TRegistroE531>;

// NUM_DOC here is one number belonging to the adjustment itself; the detailed documents, with
// their own NUM_DOC, go in RegistroE531.
class TRegistroE530 {
public:
    TTipoAjuste IND_AJ{};
    platform::Currency VL_AJ;
    QString COD_AJ;
    TOrigemDocto IND_DOC{};
    QString NUM_DOC;
    QString DESCR_AJ;
    TRegistroE531List RegistroE531;
};
using TRegistroE530List = TRegistroList<TRegistroE530>;

// Its adjustments are in RegistroE530, and nothing here keeps VL_OD_IPI or VL_OC_IPI in step with
// them.
class TRegistroE520 {
public:
    platform::Currency VL_SD_ANT_IPI;
    platform::Currency VL_DEB_IPI;
    platform::Currency VL_CRED_IPI;
    platform::Currency VL_OD_IPI;
    platform::Currency VL_OC_IPI;
    platform::Currency VL_SC_IPI;
    platform::Currency VL_SD_IPI;
    TRegistroE530List RegistroE530;
};
using TRegistroE520List = TRegistroList<TRegistroE520>;

// Two independent branches hang from a period: E510 is a leaf, while E520 leads on to E530 and
// then E531.
class TRegistroE500 {
public:
    TApuracaoIPI IND_APUR{};
    platform::TDateTime DT_INI = 0;
    platform::TDateTime DT_FIN = 0;
    TRegistroE510List RegistroE510;
    TRegistroE520List RegistroE520;
};
using TRegistroE500List = TRegistroList<TRegistroE500>;

} // namespace efd
