/*
 * Holds the data of block D in memory as a tree: a register is a small class of public fields, and
 * where it has subordinate lines it also holds a list for each child type. Code that fills the
 * block sets the fields and adds children under their parent; the WriteRegistro methods then walk
 * the same lists downwards, a parent line before its children. Lists are held by value, so a child
 * class and its list alias stand above the class that holds them. Apart from the CFOP accessors of
 * D190 the classes have no methods; checks such as the model of D700 are made by the writer.
 */
#pragma once

// Registers of block D below D001 and their lists: freight documents (D100 to
// D197), passenger transport (D300 to D420), communication invoices (D500 to
// D590), the consolidations (D600 to D697) and the electronic communication
// invoices (D700 to D761). Fields follow the record layout; the writers in
// bloco_d_escrita_*.cpp give the line order.
//
// Registers of different records that carry the same fields share a base
// holding them (TCamposObservacao, TCamposAjuste ...), and with it one writer
// of those fields.

#include "registros.h"

#include "platform/currency.h"
#include "platform/datetime.h"

#include <QString>

namespace efd {

using platform::Currency;
using platform::TDateTime;

// --- fields shared by several records ---

// D195, D735: an observation of the document.
class TCamposObservacao {
public:
    // This base has no virtual destructor, and neither have the other bases below, so a register
    // has to be destroyed as its own type: a TRegistroD735 through its own list, not through a
    // pointer to TCamposObservacao.
    QString COD_OBS;
    QString TXT_COMPL;
};

// D197, D737: an ICMS adjustment that comes from an observation.
class TCamposAjuste {
public:
    // D197 and D737 add nothing to these seven fields, so a field needed by just one of them
    // belongs in its own class and not here.
    QString COD_AJ;
    QString DESCR_COMPL_AJ;
    QString COD_ITEM;
    Currency VL_BC_ICMS;
    Currency ALIQ_ICMS;
    Currency VL_ICMS;
    Currency VL_OUTROS;
};

// D301, D411: a number cancelled within a range of tickets.
class TCamposDocCancelado {
public:
    // One register holds one number, so a range with three cancelled tickets needs three D301 or
    // D411.
    QString NUM_DOC_CANC;
};

// D310, D420: the services of one municipality of origin.
class TCamposMunicipioOrigem {
public:
    // D370 has these four fields too, but with QTD_BILH in the middle, and therefore does not
    // derive from this class.
    QString COD_MUN_ORIG;
    Currency VL_SERV;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
};

// D590, D696, D730, D760: the opening fields of an analytic total.
class TCamposTotal {
public:
    // Holds just the six fields that open both kinds of total. VL_RED_BC and COD_OBS are common to
    // both as well, but in TCamposAnaliticoUF two other fields come before them, so the derived
    // classes declare them themselves.
    QString CST_ICMS;
    QString CFOP;
    Currency ALIQ_ICMS;
    Currency VL_OPR;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
};

// D590, D696: analytic totals with the ICMS of the other states.
class TCamposAnaliticoUF : public TCamposTotal {
public:
    Currency VL_BC_ICMS_UF;
    Currency VL_ICMS_UF;
    Currency VL_RED_BC;
    QString COD_OBS;
};

// D730, D760: analytic totals of the electronic invoices.
class TCamposAnalitico : public TCamposTotal {
public:
    Currency VL_RED_BC;
    QString COD_OBS;
};

// D731, D761: the poverty fund of one analytic total.
class TCamposFCP {
public:
    // The total it refers to is given by position alone: the register sits in the list of its D730
    // or D760 and holds no key to it.
    Currency VL_FCP_OP;
};

// --- D100 to D197: freight transport documents ---

class TRegistroD101 {
public:
    Currency VL_FCP_UF_DEST;
    Currency VL_ICMS_UF_DEST;
    Currency VL_ICMS_UF_REM;
};
using TRegistroD101List = TRegistroList<TRegistroD101>;

// Stands before TRegistroD110 because the list alias and the member there need it declared.
class TRegistroD120 {
public:
    QString COD_MUN_ORIG;
    QString COD_MUN_DEST;
    QString VEIC_ID;
    QString UF_ID;
};
using TRegistroD120List = TRegistroList<TRegistroD120>;

class TRegistroD110 {
public:
    int NUN_ITEM = 0; // the item number
    QString COD_ITEM;
    Currency VL_SERV;
    Currency VL_OUT;
    TRegistroD120List RegistroD120;
};
using TRegistroD110List = TRegistroList<TRegistroD110>;

class TRegistroD130 {
public:
    QString COD_PART_CONSG;
    QString COD_PART_RED;
    // The empty braces set the value 0, so an enum field that nobody fills is not undefined but
    // counts as the enumerator with that value. Code that adds a register has to set it when
    // another one is meant.
    TTipoFreteRedespacho IND_FRT_RED{};
    QString COD_MUN_ORIG;
    QString COD_MUN_DEST;
    QString VEIC_ID;
    Currency VL_LIQ_FRT;
    Currency VL_SEC_CAT;
    Currency VL_DESP;
    Currency VL_PEDG;
    Currency VL_OUT;
    Currency VL_FRT;
    QString UF_ID;
};
using TRegistroD130List = TRegistroList<TRegistroD130>;

class TRegistroD140 {
public:
    QString COD_PART_CONSG;
    QString COD_MUN_ORIG;
    QString COD_MUN_DEST;
    TTipoVeiculo IND_VEIC{};
    QString VEIC_ID;
    TTipoNavegacao IND_NAV{};
    QString VIAGEM;
    Currency VL_FRT_LIQ;
    Currency VL_DESP_PORT;
    Currency VL_DESP_CAR_DESC;
    Currency VL_OUT;
    Currency VL_FRT_BRT;
    Currency VL_FRT_MM;
};
using TRegistroD140List = TRegistroList<TRegistroD140>;

class TRegistroD150 {
public:
    QString COD_MUN_ORIG;
    QString COD_MUN_DEST;
    QString VEIC_ID;
    QString VIAGEM;
    TTipoTarifa IND_TFA{};
    Currency VL_PESO_TX;
    Currency VL_TX_TERR;
    Currency VL_TX_RED;
    Currency VL_OUT;
    Currency VL_TX_ADV;
};
using TRegistroD150List = TRegistroList<TRegistroD150>;

class TRegistroD161 {
public:
    TTipoTransporte IND_CARGA{};
    QString CNPJ_COL;
    QString IE_COL;
    QString COD_MUN_COL;
    QString CNPJ_ENTG;
    QString IE_ENTG;
    QString COD_MUN_ENTG;
};
using TRegistroD161List = TRegistroList<TRegistroD161>;

class TRegistroD162 {
public:
    QString COD_MOD;
    QString SER;
    QString NUM_DOC;
    // Dates and int fields start at 0, so a register that was just created has defined values; a
    // new member of a plain number or enum type needs its initialiser too.
    TDateTime DT_DOC = 0;
    Currency VL_DOC;
    Currency VL_MERC;
    int QTD_VOL = 0;
    Currency PESO_BRT;
    Currency PESO_LIQ;
};
using TRegistroD162List = TRegistroList<TRegistroD162>;

class TRegistroD160 {
public:
    QString DESPACHO;
    QString CNPJ_CPF_REM;
    QString IE_REM;
    QString COD_MUN_ORI;
    QString CNPJ_CPF_DEST;
    QString IE_DEST;
    QString COD_MUN_DEST;
    TRegistroD161List RegistroD161;
    TRegistroD162List RegistroD162;
};
using TRegistroD160List = TRegistroList<TRegistroD160>;

class TRegistroD170 {
public:
    QString COD_PART_CONSG;
    QString COD_PART_RED;
    QString COD_MUN_ORIG;
    QString COD_MUN_DEST;
    QString OTM;
    TNaturezaFrete IND_NAT_FRT{};
    Currency VL_LIQ_FRT;
    Currency VL_GRIS;
    Currency VL_PDG;
    Currency VL_OUT;
    Currency VL_FRT;
    QString VEIC_ID;
    QString UF_ID;
};
using TRegistroD170List = TRegistroList<TRegistroD170>;

class TRegistroD180 {
public:
    QString NUM_SEQ;
    TIndEmit IND_EMIT{};
    QString CNPJ_EMIT;
    QString UF_EMIT;
    QString IE_EMIT;
    QString COD_MUN_ORIG;
    QString CNPJ_CPF_TOM;
    QString UF_TOM;
    QString IE_TOM;
    QString COD_MUN_DEST;
    QString COD_MOD;
    QString SER;
    QString SUB;
    QString NUM_DOC;
    TDateTime DT_DOC = 0;
    Currency VL_DOC;
};
using TRegistroD180List = TRegistroList<TRegistroD180>;

// Has the same eight fields as TCamposAnalitico but does not derive from it: there CFOP is a
// public member that takes text as it is, here it is private behind SetCFOP. Code that takes a
// TCamposAnalitico cannot be given a D190.
class TRegistroD190 {
public:
    QString CST_ICMS;
    // The CFOP is kept without blanks nor "( ) , - . /": a value that differs
    // from the one held is stored without them.
    const QString& CFOP() const { return FCFOP; }
    // By that rule "5.353" is held as "5353". The comparison is with the value already held, so
    // passing "5.353" again still counts as different and is reduced to the same result.
    void SetCFOP(const QString& AValue);
    Currency ALIQ_ICMS;
    Currency VL_OPR;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    Currency VL_RED_BC;
    QString COD_OBS;

private:
    // Empty until a value is set. CFOP() returns a reference to this member, so the result follows
    // later changes and must not be used once the register is gone.
    QString FCFOP;
};
using TRegistroD190List = TRegistroList<TRegistroD190>;

class TRegistroD197 : public TCamposAjuste {};
using TRegistroD197List = TRegistroList<TRegistroD197>;

class TRegistroD195 : public TCamposObservacao {
public:
    TRegistroD197List RegistroD197;
};
using TRegistroD195List = TRegistroList<TRegistroD195>;

class TRegistroD100 {
public:
    TIndOper IND_OPER{};
    TIndEmit IND_EMIT{};
    QString COD_PART;
    QString COD_MOD;
    TCodSit COD_SIT{};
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
    TIndFrt IND_FRT{};
    Currency VL_SERV;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    Currency VL_NT;
    QString COD_INF;
    QString COD_CTA;
    QString COD_MUN_ORIG;
    QString COD_MUN_DEST;
    // These ten lists hang directly from the document. D120, D161, D162 and D197 are one level
    // lower: D120 under D110, D161 and D162 under D160, and D197 under D195.
    TRegistroD101List RegistroD101;
    TRegistroD110List RegistroD110;
    TRegistroD130List RegistroD130;
    TRegistroD140List RegistroD140;
    TRegistroD150List RegistroD150;
    TRegistroD160List RegistroD160;
    TRegistroD170List RegistroD170;
    TRegistroD180List RegistroD180;
    TRegistroD190List RegistroD190;
    TRegistroD195List RegistroD195;
};
using TRegistroD100List = TRegistroList<TRegistroD100>;

// --- D300 to D420: passenger transport ---

class TRegistroD301 : public TCamposDocCancelado {};
using TRegistroD301List = TRegistroList<TRegistroD301>;

// The empty derived class keeps D310 and D420 apart as types, so that each has its own list type
// although the fields are the same.
class TRegistroD310 : public TCamposMunicipioOrigem {};
using TRegistroD310List = TRegistroList<TRegistroD310>;

// The members stand in the order of the line, but WriteRegistroD300 names each field itself: a
// field added here does not reach the file until it is added there at the right place.
class TRegistroD300 {
public:
    QString COD_MOD;
    QString SER;
    QString SUB;
    QString NUM_DOC_INI;
    QString NUM_DOC_FIN;
    QString CST_ICMS;
    QString CFOP;
    Currency ALIQ_ICMS;
    TDateTime DT_DOC = 0;
    Currency VL_OPR;
    Currency VL_DESC;
    Currency VL_SERV;
    Currency VL_SEG;
    Currency VL_OUT_DESP;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    Currency VL_RED_BC;
    QString COD_OBS;
    QString COD_CTA;
    TRegistroD301List RegistroD301;
    TRegistroD310List RegistroD310;
};
using TRegistroD300List = TRegistroList<TRegistroD300>;

class TRegistroD360 {
public:
    Currency VL_PIS;
    Currency VL_COFINS;
};
using TRegistroD360List = TRegistroList<TRegistroD360>;

class TRegistroD370 {
public:
    QString COD_MUN_ORIG;
    Currency VL_SERV;
    int QTD_BILH = 0;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
};
using TRegistroD370List = TRegistroList<TRegistroD370>;

class TRegistroD365 {
public:
    QString COD_TOT_PAR;
    Currency VLR_ACUM_TOT;
    QString NR_TOT;
    QString DESCR_NR_TOT;
    TRegistroD370List RegistroD370;
};
using TRegistroD365List = TRegistroList<TRegistroD365>;

class TRegistroD390 {
public:
    QString CST_ICMS;
    QString CFOP;
    Currency ALIQ_ICMS;
    Currency VL_OPR;
    Currency VL_BC_ISSQN;
    Currency ALIQ_ISSQN;
    Currency VL_ISSQN;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    QString COD_OBS;
};
using TRegistroD390List = TRegistroList<TRegistroD390>;

class TRegistroD355 {
public:
    TDateTime DT_DOC = 0;
    // The three counters are int and get their width when written: WriteRegistroD355 passes 3 for
    // CRO and 6 for CRZ and NUM_COO_FIN.
    int CRO = 0;
    int CRZ = 0;
    int NUM_COO_FIN = 0;
    Currency GT_FIN;
    Currency VL_BRT;
    // The siblings are written in the order D360, D365, D390 because of the calls in
    // WriteRegistroD355; the order of the members here has no effect on the file.
    TRegistroD360List RegistroD360;
    TRegistroD365List RegistroD365;
    TRegistroD390List RegistroD390;
};
using TRegistroD355List = TRegistroList<TRegistroD355>;

class TRegistroD350 {
public:
    QString COD_MOD;
    QString ECF_MOD;
    QString ECF_FAB;
    QString ECF_CX;
    TRegistroD355List RegistroD355;
};
using TRegistroD350List = TRegistroList<TRegistroD350>;

class TRegistroD411 : public TCamposDocCancelado {};
using TRegistroD411List = TRegistroList<TRegistroD411>;

class TRegistroD410 {
public:
    QString COD_MOD;
    QString SER;
    QString SUB;
    QString NUM_DOC_INI;
    QString NUM_DOC_FIN;
    TDateTime DT_DOC = 0;
    QString CST_ICMS;
    QString CFOP;
    Currency ALIQ_ICMS;
    Currency VL_OPR;
    Currency VL_DESC;
    Currency VL_SERV;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    TRegistroD411List RegistroD411;
};
using TRegistroD410List = TRegistroList<TRegistroD410>;

class TRegistroD420 : public TCamposMunicipioOrigem {};
using TRegistroD420List = TRegistroList<TRegistroD420>;

class TRegistroD400 {
public:
    QString COD_PART;
    QString COD_MOD;
    TCodSit COD_SIT{};
    QString SER;
    QString SUB;
    QString NUM_DOC;
    TDateTime DT_DOC = 0;
    Currency VL_DOC;
    Currency VL_DESC;
    Currency VL_SERV;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    Currency VL_PIS;
    Currency VL_COFINS;
    QString COD_CTA;
    TRegistroD410List RegistroD410;
    TRegistroD420List RegistroD420;
};
using TRegistroD400List = TRegistroList<TRegistroD400>;

// --- D500 to D590: communication services ---

class TRegistroD510 {
public:
    // Text here, while NUN_ITEM of D110 is an int, so leading zeros put in by the caller are kept
    // in the register.
    QString NUM_ITEM;
    QString COD_ITEM;
    QString COD_CLASS;
    Currency QTD;
    QString UNID;
    Currency VL_ITEM;
    Currency VL_DESC;
    QString CST_ICMS;
    QString CFOP;
    Currency VL_BC_ICMS;
    Currency ALIQ_ICMS;
    Currency VL_ICMS;
    Currency VL_BC_ICMS_UF;
    Currency VL_ICMS_UF;
    TIndReceita IND_REC{};
    QString COD_PART;
    Currency VL_PIS;
    Currency VL_COFINS;
    QString COD_CTA;
};
using TRegistroD510List = TRegistroList<TRegistroD510>;

class TRegistroD530 {
public:
    TServicoPrestado IND_SERV{};
    TDateTime DT_INI_SERV = 0;
    TDateTime DT_FIN_SERV = 0;
    QString PER_FISCAL;
    QString COD_AREA;
    QString TERMINAL;
};
using TRegistroD530List = TRegistroList<TRegistroD530>;

class TRegistroD590 : public TCamposAnaliticoUF {};
using TRegistroD590List = TRegistroList<TRegistroD590>;

class TRegistroD500 {
public:
    TIndOper IND_OPER{};
    TIndEmit IND_EMIT{};
    QString COD_PART;
    QString COD_MOD;
    // Also steers the amounts: WriteRegistroD500 derives from it the flag passed with VL_DOC to
    // VL_ICMS. It has to hold its final value before the block is written.
    TCodSit COD_SIT{};
    QString SER;
    QString SUB;
    QString NUM_DOC;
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
    QString COD_CTA;
    // Has the value 0 unless set. Just assNenhum gives an empty text for the line; the other
    // enumerators are written as their ordinal.
    TTpAssinante TP_ASSINANTE{};
    TRegistroD510List RegistroD510;
    TRegistroD530List RegistroD530;
    TRegistroD590List RegistroD590;
};
using TRegistroD500List = TRegistroList<TRegistroD500>;

// --- D600 to D697: consolidations ---

// D600, D610 and D690 hold no data here: each is written as its code alone.
class TRegistroD610 {};
using TRegistroD610List = TRegistroList<TRegistroD610>;

class TRegistroD690 {};
using TRegistroD690List = TRegistroList<TRegistroD690>;

// Has no fields of its own, so the lengths of the two lists are its whole content and decide the
// number of lines under it. WriteRegistroD600 throws for a profile A file as soon as one of these
// registers is in the list.
class TRegistroD600 {
public:
    TRegistroD610List RegistroD610;
    TRegistroD690List RegistroD690;
};
using TRegistroD600List = TRegistroList<TRegistroD600>;

class TRegistroD697 {
public:
    QString UF;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
};
using TRegistroD697List = TRegistroList<TRegistroD697>;

class TRegistroD696 : public TCamposAnaliticoUF {
public:
    TRegistroD697List RegistroD697;
};
using TRegistroD696List = TRegistroList<TRegistroD696>;

class TRegistroD695 {
public:
    QString COD_MOD;
    QString SER;
    int NRO_ORD_INI = 0;
    int NRO_ORD_FIN = 0;
    TDateTime DT_DOC_INI = 0;
    TDateTime DT_DOC_FIN = 0;
    QString NOM_MEST;
    QString CHV_COD_DIG;
    TRegistroD696List RegistroD696;
};
using TRegistroD695List = TRegistroList<TRegistroD695>;

// --- D700 to D761: electronic communication invoices (layout 017) ---

class TRegistroD731 : public TCamposFCP {};
using TRegistroD731List = TRegistroList<TRegistroD731>;

class TRegistroD730 : public TCamposAnalitico {
public:
    TRegistroD731List RegistroD731;
};
using TRegistroD730List = TRegistroList<TRegistroD730>;

class TRegistroD737 : public TCamposAjuste {};
using TRegistroD737List = TRegistroList<TRegistroD737>;

class TRegistroD735 : public TCamposObservacao {
public:
    TRegistroD737List RegistroD737;
};
using TRegistroD735List = TRegistroList<TRegistroD735>;

// The registers do not outlast a completed write under layout 017 or later, because the writer
// clears their list; whatever is still needed from them has to be read before.
class TRegistroD700 {
public:
    TIndOper IND_OPER{};
    TIndEmit IND_EMIT{};
    QString COD_PART;
    QString COD_MOD;
    TCodSit COD_SIT{};
    QString SER;
    QString NUM_DOC;
    TDateTime DT_DOC = 0;
    TDateTime DT_E_S = 0;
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
    QString CHV_DOCe;
    TFinEmissaoFaturaEletronica FIN_DOCe{};
    TTipoFaturamentoDocumentoEletronico TIP_FAT{};
    QString COD_MOD_DOC_REF;
    QString CHV_DOCe_REF;
    QString HASH_DOC_REF;
    QString SER_DOC_REF;
    QString NUM_DOC_REF;
    QString MES_DOC_REF;
    QString COD_MUN_DEST;
    Currency DED; // from layout 019
    TRegistroD730List RegistroD730;
    TRegistroD735List RegistroD735;
};
using TRegistroD700List = TRegistroList<TRegistroD700>;

class TRegistroD761 : public TCamposFCP {};
using TRegistroD761List = TRegistroList<TRegistroD761>;

class TRegistroD760 : public TCamposAnalitico {
public:
    TRegistroD761List RegistroD761;
};
using TRegistroD760List = TRegistroList<TRegistroD760>;

// Holds no document number, participant or situation as D700 does, since it is a consolidation,
// and it has no counterpart of D735: below it come just D760 and D761.
class TRegistroD750 {
public:
    QString COD_MOD;
    QString SER;
    TDateTime DT_DOC = 0;
    // Held as Currency although it is a quantity, where QTD_BILH of D370 is an int; LFill
    // therefore receives it as it receives an amount.
    Currency QTD_CONS;
    TIndicadorFormaPagto IND_PREPAGO{};
    Currency VL_DOC;
    Currency VL_SERV;
    Currency VL_SERV_NT;
    Currency VL_TERC;
    Currency VL_DESC;
    Currency VL_DA;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    Currency VL_PIS;
    Currency VL_COFINS;
    Currency DED; // from layout 019
    TRegistroD760List RegistroD760;
};
using TRegistroD750List = TRegistroList<TRegistroD750>;

} // namespace efd
