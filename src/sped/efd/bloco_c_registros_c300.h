/*
 * Holds in memory the block C registers from C300 onwards as plain data, with public fields and
 * nested lists. C300, C350, C400, C495, C500, C600, C700, C800 and C860 are tops of their own
 * trees, held by no class of this header. Registers that share a field set derive from one of four
 * common bases, yet remain distinct types with their own lists where they have one. The one method
 * declared is the printer search in the C400 list; totals and keys are neither calculated nor
 * checked. Children are defined ahead of the parents that hold them.
 */
#pragma once

// Registers of block C from C300 to C897 and their lists: consumer notes
// (C300, C350), fiscal printers (C400, C495), utility bills (C500, C600, C700)
// and SAT tax coupons (C800, C860). Fields follow the record layout; the
// writers in bloco_c_c300.cpp ... bloco_c_c800.cpp give the line order.
// An optional number (std::optional) is written empty while it holds nothing.

#include "registros.h"

#include "platform/currency.h"
#include "platform/datetime.h"

#include <QString>

#include <optional>

namespace efd {

using platform::Currency;
using platform::TDateTime;

// --- C300: daily summary of consumer notes (model 02) ---

class TRegistroC310 {
public:
    // One entry per cancelled number. Being text, it keeps leading zeros: 000123 stays 000123.
    QString NUM_DOC_CANC;
};
using TRegistroC310List = TRegistroList<TRegistroC310>;

// The thirteen complementary unit values of tax substitution of C330, C380,
// C430 and C480.
class TValoresUnitariosST {
public:
    QString COD_MOT_REST_COMPL;
    // Currency here, but long double in TValoresUnitariosSAT, so the two bases cannot share one
    // writer without a conversion.
    Currency QUANT_CONV;
    QString UNID;
    Currency VL_UNIT_CONV;
    Currency VL_UNIT_ICMS_NA_OPERACAO_CONV;
    Currency VL_UNIT_ICMS_OP_CONV;
    Currency VL_UNIT_ICMS_OP_ESTOQUE_CONV;
    Currency VL_UNIT_ICMS_ST_ESTOQUE_CONV;
    Currency VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV;
    // Only these last four values can hold nothing. The five ICMS and FCP values above them are
    // Currency and always hold a number, so for those an unset value cannot be told from zero.
    std::optional<double> VL_UNIT_ICMS_ST_CONV_REST;
    std::optional<double> VL_UNIT_FCP_ST_CONV_REST;
    std::optional<double> VL_UNIT_ICMS_ST_CONV_COMPL;
    std::optional<double> VL_UNIT_FCP_ST_CONV_COMPL;
};

// Adds nothing to the base. CST_ICMS and CFOP are absent because the C320 two levels up already
// carries them, while C380, C430 and C480 have to bring their own.
class TRegistroC330 : public TValoresUnitariosST {};
using TRegistroC330List = TRegistroList<TRegistroC330>;

class TRegistroC321 {
public:
    QString COD_ITEM;
    double QTD = 0;
    QString UNID;
    Currency VL_ITEM;
    Currency VL_DESC;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    Currency VL_PIS;
    Currency VL_COFINS;
    TRegistroC330List RegistroC330;
};
using TRegistroC321List = TRegistroList<TRegistroC321>;

// Groups the items of the day: C300 holds C320, C320 holds C321, and C321 holds C330. VL_OPR and
// the other totals are not summed from the C321 entries.
class TRegistroC320 {
public:
    QString CST_ICMS;
    QString CFOP;
    Currency ALIQ_ICMS;
    Currency VL_OPR;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    Currency VL_RED_BC;
    QString COD_OBS;
    TRegistroC321List RegistroC321;
};
using TRegistroC320List = TRegistroList<TRegistroC320>;

class TRegistroC300 {
public:
    QString COD_MOD;
    QString SER;
    QString SUB;
    // First and last number are strings, so comparing them with < goes character by character: "9"
    // sorts after "10" unless both are padded to the same length.
    QString NUM_DOC_INI;
    QString NUM_DOC_FIN;
    TDateTime DT_DOC = 0;
    Currency VL_DOC;
    Currency VL_PIS;
    Currency VL_COFINS;
    QString COD_CTA;
    TRegistroC310List RegistroC310;
    TRegistroC320List RegistroC320;
};
using TRegistroC300List = TRegistroList<TRegistroC300>;

// --- C350: one consumer note ---

class TRegistroC380 : public TValoresUnitariosST {
public:
    // Neither C370 nor C350 has these two codes, so a C380 can take them from no parent.
    QString CST_ICMS;
    QString CFOP;
};
using TRegistroC380List = TRegistroList<TRegistroC380>;

class TRegistroC370 {
public:
    QString NUM_ITEM;
    QString COD_ITEM;
    double QTD = 0;
    QString UNID;
    Currency VL_ITEM;
    Currency VL_DESC;
    TRegistroC380List RegistroC380;
};
using TRegistroC370List = TRegistroList<TRegistroC370>;

// The same eight fields as C320, but without a child list, because the items of C350 hang from
// C370 beside it.
class TRegistroC390 {
public:
    QString CST_ICMS;
    QString CFOP;
    Currency ALIQ_ICMS;
    Currency VL_OPR;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    Currency VL_RED_BC;
    QString COD_OBS;
};
using TRegistroC390List = TRegistroList<TRegistroC390>;

class TRegistroC350 {
public:
    QString SER;
    QString SUB_SER;
    QString NUM_DOC;
    TDateTime DT_DOC = 0;
    QString CNPJ_CPF;
    Currency VL_MERC;
    Currency VL_DOC;
    Currency VL_DESC;
    Currency VL_PIS;
    Currency VL_COFINS;
    QString COD_CTA;
    TRegistroC370List RegistroC370;
    TRegistroC390List RegistroC390;
};
using TRegistroC350List = TRegistroList<TRegistroC350>;

// --- C400: fiscal printers ---

class TRegistroC410 {
public:
    Currency VL_PIS;
    Currency VL_COFINS;
};
using TRegistroC410List = TRegistroList<TRegistroC410>;

// Carries CST_ICMS and CFOP itself, as none of its ancestors C425, C420, C405 and C400 has them.
class TRegistroC430 : public TValoresUnitariosST {
public:
    QString CST_ICMS;
    QString CFOP;
};
using TRegistroC430List = TRegistroList<TRegistroC430>;

class TRegistroC425 {
public:
    QString COD_ITEM;
    double QTD = 0;
    QString UNID;
    Currency VL_ITEM;
    Currency VL_PIS;
    Currency VL_COFINS;
    TRegistroC430List RegistroC430;
};
using TRegistroC425List = TRegistroList<TRegistroC425>;

class TRegistroC420 {
public:
    QString COD_TOT_PAR;
    Currency VLR_ACUM_TOT;
    // Starts at 0, which a reader cannot tell from an assigned 0; the same holds for the int
    // counters of C405.
    int NR_TOT = 0;
    QString DESCR_NR_TOT;
    TRegistroC425List RegistroC425;
};
using TRegistroC420List = TRegistroList<TRegistroC420>;

class TRegistroC465 {
public:
    QString CHV_CFE;
    QString NUM_CCF;
};
using TRegistroC465List = TRegistroList<TRegistroC465>;

// Has its own CST_ICMS and CFOP although the parent C470 has them too. The two copies are
// independent, so changing one leaves the other as it was.
class TRegistroC480 : public TValoresUnitariosST {
public:
    QString CST_ICMS;
    QString CFOP;
};
using TRegistroC480List = TRegistroList<TRegistroC480>;

class TRegistroC470 {
public:
    QString COD_ITEM;
    double QTD = 0;
    // Kept beside QTD and not subtracted from it. With QTD 5 and QTD_CANC 2 both numbers stay as
    // entered, and VL_ITEM does not change either.
    double QTD_CANC = 0;
    QString UNID;
    Currency VL_ITEM;
    QString CST_ICMS;
    QString CFOP;
    Currency ALIQ_ICMS;
    Currency VL_PIS;
    Currency VL_COFINS;
    TRegistroC480List RegistroC480;
};
using TRegistroC470List = TRegistroList<TRegistroC470>;

class TRegistroC460 {
public:
    QString COD_MOD;
    TCodSit COD_SIT{};
    QString NUM_DOC;
    TDateTime DT_DOC = 0;
    Currency VL_DOC;
    Currency VL_PIS;
    Currency VL_COFINS;
    QString CPF_CNPJ;
    QString NOM_ADQ;
    TRegistroC465List RegistroC465;
    TRegistroC470List RegistroC470;
};
using TRegistroC460List = TRegistroList<TRegistroC460>;

class TRegistroC490 {
public:
    QString CST_ICMS;
    QString CFOP;
    Currency ALIQ_ICMS;
    Currency VL_OPR;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    QString COD_OBS;
};
using TRegistroC490List = TRegistroList<TRegistroC490>;

// One day of one printer. Two branches go down from here: C420, C425, C430 for the totalisers, and
// C460, C470, C480 for the single coupons. C410 and C490 have no children.
class TRegistroC405 {
public:
    TDateTime DT_DOC = 0;
    // These counters are int, so leading zeros are lost on the way in: 000123 is held as 123. Any
    // padding must come from the writer.
    int CRO = 0;
    int CRZ = 0;
    int NUM_COO_FIN = 0;
    Currency GT_FIN;
    Currency VL_BRT;
    TRegistroC410List RegistroC410;
    TRegistroC420List RegistroC420;
    TRegistroC460List RegistroC460;
    TRegistroC490List RegistroC490;
};
using TRegistroC405List = TRegistroList<TRegistroC405>;

class TRegistroC400 {
public:
    QString COD_MOD;
    QString ECF_MOD;
    QString ECF_FAB;
    QString ECF_CX;
    TRegistroC405List RegistroC405;
};

// A class and not an alias like the other lists, because it adds a search. It can be passed where
// a TRegistroList<TRegistroC400> is expected by reference, but such a reference does not offer
// LocalizaRegistro.
class TRegistroC400List : public TRegistroList<TRegistroC400> {
public:
    // Whether a printer of the list has this serial number (exact comparison).
    bool LocalizaRegistro(const QString& AECF_FAB) const;
};

// Belongs to no C400 or C405 in these classes, so it does not say by itself which printer its
// amounts come from.
class TRegistroC495 {
public:
    Currency ALIQ_ICMS;
    QString COD_ITEM;
    double QTD = 0;
    double QTD_CANC = 0;
    QString UNID;
    Currency VL_ITEM;
    Currency VL_DESC;
    Currency VL_CANC;
    Currency VL_ACMO;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    Currency VL_ISEN;
    Currency VL_NT;
    Currency VL_ICMS_ST;
};
using TRegistroC495List = TRegistroList<TRegistroC495>;

// --- C500: electricity, water and gas bills ---

class TRegistroC510 {
public:
    QString NUM_ITEM;
    QString COD_ITEM;
    QString COD_CLASS;
    double QTD = 0;
    QString UNID;
    Currency VL_ITEM;
    Currency VL_DESC;
    QString CST_ICMS;
    QString CFOP;
    Currency VL_BC_ICMS;
    // In C510 the rate follows the base VL_BC_ICMS; in C610 it precedes it. COD_ITEM and COD_CLASS
    // are swapped between the two as well.
    Currency ALIQ_ICMS;
    Currency VL_ICMS;
    Currency VL_BC_ICMS_ST;
    Currency ALIQ_ST;
    Currency VL_ICMS_ST;
    TIndRec IND_REC{};
    QString COD_PART;
    Currency VL_PIS;
    Currency VL_COFINS;
    QString COD_CTA;
};
using TRegistroC510List = TRegistroList<TRegistroC510>;

class TRegistroC591 {
public:
    Currency VL_FCP_OP;
    Currency VL_FCP_ST;
};
using TRegistroC591List = TRegistroList<TRegistroC591>;

class TRegistroC590 {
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
    QString COD_OBS;
    TRegistroC591List RegistroC591;
};
using TRegistroC590List = TRegistroList<TRegistroC590>;

// An adjustment derived from an observation: C597, C857 and C897.
class TAjusteObservacao {
public:
    QString COD_AJ;
    QString DESCR_COMPL_AJ;
    QString COD_ITEM;
    Currency VL_BC_ICMS;
    Currency ALIQ_ICMS;
    Currency VL_ICMS;
    Currency VL_OUTROS;
};

// An empty derived class gives C597 a type of its own: its list cannot be mixed up with those of
// C857 and C897, although all three take their fields from one base.
class TRegistroC597 : public TAjusteObservacao {};
using TRegistroC597List = TRegistroList<TRegistroC597>;

class TRegistroC595 {
public:
    QString COD_OBS;
    QString TXT_COMPL;
    TRegistroC597List RegistroC597;
};
using TRegistroC595List = TRegistroList<TRegistroC595>;

// The bill with three child lists: items in C510, totals in C590 and observations in C595. C590
// and C595 each go one level deeper.
class TRegistroC500 {
public:
    TIndOper IND_OPER{};
    TIndEmit IND_EMIT{};
    QString COD_PART;
    QString COD_MOD;
    TCodSit COD_SIT{};
    QString SER;
    QString SUB;
    QString COD_CONS;
    QString NUM_DOC;
    TDateTime DT_DOC = 0;
    TDateTime DT_E_S = 0;
    Currency VL_DOC;
    Currency VL_DESC;
    Currency VL_FORN;
    Currency VL_SERV_NT;
    Currency VL_TERC;
    Currency VL_DA;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    Currency VL_BC_ICMS_ST;
    Currency VL_ICMS_ST;
    QString COD_INF;
    Currency VL_PIS;
    Currency VL_COFINS;
    TTpLigacao TP_LIGACAO{};
    TGrupoTensao COD_GRUPO_TENSAO{};
    QString CHV_DOCe;
    TFinalidadeEmissaoDocumentoEletronico FIN_DOCe{};
    QString CHV_DOCe_REF;
    TIndicadorDestinatarioAcessante IND_DEST{};
    QString COD_MUN_DEST;
    QString COD_CTA;
    QString COD_MOD_DOC_REF;
    QString HASH_DOC_REF;
    QString SER_DOC_REF;
    QString NUM_DOC_REF;
    QString MES_DOC_REF;
    // Optional, unlike the Currency amounts above, so an assigned 0 stays distinct from a value
    // that was never given.
    std::optional<double> ENER_INJET;
    std::optional<double> OUTRAS_DED;
    TRegistroC510List RegistroC510;
    TRegistroC590List RegistroC590;
    TRegistroC595List RegistroC595;
};
using TRegistroC500List = TRegistroList<TRegistroC500>;

// --- C600: daily consolidation of utility bills ---

class TRegistroC601 {
public:
    QString NUM_DOC_CANC;
};
using TRegistroC601List = TRegistroList<TRegistroC601>;

class TRegistroC610 {
public:
    QString COD_CLASS;
    QString COD_ITEM;
    double QTD = 0;
    QString UNID;
    Currency VL_ITEM;
    Currency VL_DESC;
    QString CST_ICMS;
    QString CFOP;
    Currency ALIQ_ICMS;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    Currency VL_BC_ICMS_ST;
    Currency VL_ICMS_ST;
    Currency VL_PIS;
    Currency VL_COFINS;
    QString COD_CTA;
};
using TRegistroC610List = TRegistroList<TRegistroC610>;

// VL_RED_BC stands before the two ST amounts here and after them in C590 and C790. Writing code
// copied from one of those would put amounts in the wrong fields.
class TRegistroC690 {
public:
    QString CST_ICMS;
    QString CFOP;
    Currency ALIQ_ICMS;
    Currency VL_OPR;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    Currency VL_RED_BC;
    Currency VL_BC_ICMS_ST;
    Currency VL_ICMS_ST;
    QString COD_OBS;
};
using TRegistroC690List = TRegistroList<TRegistroC690>;

class TRegistroC600 {
public:
    QString COD_MOD;
    QString COD_MUN;
    QString SER;
    QString SUB;
    QString COD_CONS;
    // QTD_CONS, QTD_CANC and CONS are quantities held as Currency, whereas QTD in the child C610
    // is a double.
    Currency QTD_CONS;
    Currency QTD_CANC;
    TDateTime DT_DOC = 0;
    Currency VL_DOC;
    Currency VL_DESC;
    Currency CONS;
    Currency VL_FORN;
    Currency VL_SERV_NT;
    Currency VL_TERC;
    Currency VL_DA;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    Currency VL_BC_ICMS_ST;
    Currency VL_ICMS_ST;
    Currency VL_PIS;
    Currency VL_COFINS;
    TRegistroC601List RegistroC601;
    TRegistroC610List RegistroC610;
    TRegistroC690List RegistroC690;
};
using TRegistroC600List = TRegistroList<TRegistroC600>;

// --- C700: consolidation by master file ---

class TRegistroC791 {
public:
    QString UF;
    Currency VL_BC_ICMS_ST;
    Currency VL_ICMS_ST;
};
using TRegistroC791List = TRegistroList<TRegistroC791>;

// Splits its ST amounts further by UF in C791. VL_BC_ICMS_ST and VL_ICMS_ST exist on both levels
// and are not summed from the children.
class TRegistroC790 {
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
    QString COD_OBS;
    TRegistroC791List RegistroC791;
};
using TRegistroC790List = TRegistroList<TRegistroC790>;

class TRegistroC700 {
public:
    QString COD_MOD;
    QString SER;
    // Unlike the string numbers of C300, these limits are int and compare by value, so 9 is below
    // 10. Neither they nor the two dates are checked for order.
    int NRO_ORD_INI = 0;
    int NRO_ORD_FIN = 0;
    TDateTime DT_DOC_INI = 0;
    TDateTime DT_DOC_FIN = 0;
    QString NOM_MEST;
    QString CHV_COD_DIG;
    TRegistroC790List RegistroC790;
};
using TRegistroC700List = TRegistroList<TRegistroC700>;

// --- C800 and C860: SAT tax coupons ---

// The complementary values of tax substitution of one SAT item: C815 and C880.
class TValoresUnitariosSAT {
public:
    QString COD_MOT_REST_COMPL;
    // long double here, while the values below are optional double. A result worked out in long
    // double is narrowed when it is stored in one of them.
    long double QUANT_CONV = 0;
    QString UNID;
    long double VL_UNIT_CONV = 0;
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

// Needs no list alias, since C810 holds it directly by value.
class TRegistroC815 : public TValoresUnitariosSAT {};

// The C815 part exists as soon as the item does. No empty list can signal that it is unused, so
// that must be read from its fields, for instance an empty COD_MOT_REST_COMPL. Copying the item
// copies this part as well.
class TRegistroC810 {
public:
    QString NUM_ITEM;
    QString COD_ITEM;
    long double QTD = 0;
    QString UNID;
    Currency VL_ITEM;
    QString CST_ICMS;
    QString CFOP;
    // Exactly one per item, created and freed with it.
    TRegistroC815 RegistroC815;
};
using TRegistroC810List = TRegistroList<TRegistroC810>;

// The analytic total of a SAT coupon or summary: C850 and C890.
class TAnaliticoSAT {
public:
    QString CST_ICMS;
    QString CFOP;
    Currency ALIQ_ICMS;
    Currency VL_OPR;
    Currency VL_BC_ICMS;
    Currency VL_ICMS;
    QString COD_OBS;
};

// C850 and C890 are separate types with equal fields, so a total cannot land in the list of the
// other by mistake, while code written for the base serves both.
class TRegistroC850 : public TAnaliticoSAT {};
using TRegistroC850List = TRegistroList<TRegistroC850>;

class TRegistroC857 : public TAjusteObservacao {};
using TRegistroC857List = TRegistroList<TRegistroC857>;

class TRegistroC855 {
public:
    QString COD_OBS;
    QString TXT_COMPL;
    TRegistroC857List RegistroC857;
};
using TRegistroC855List = TRegistroList<TRegistroC855>;

class TRegistroC800 {
public:
    QString COD_MOD;
    TCodSit COD_SIT{};
    QString NUM_CFE;
    TDateTime DT_DOC = 0;
    Currency VL_CFE;
    // Optional, as are the two _ST amounts further down, so a coupon can state no value at all;
    // VL_CFE, VL_DESC and VL_ICMS have no such state.
    std::optional<double> VL_PIS;
    std::optional<double> VL_COFINS;
    QString CNPJ_CPF;
    QString NR_SAT;
    QString CHV_CFE;
    Currency VL_DESC;
    Currency VL_MERC;
    Currency VL_OUT_DA;
    Currency VL_ICMS;
    std::optional<double> VL_PIS_ST;
    std::optional<double> VL_COFINS_ST;
    TRegistroC810List RegistroC810;
    TRegistroC850List RegistroC850;
    TRegistroC855List RegistroC855;
};
using TRegistroC800List = TRegistroList<TRegistroC800>;

class TRegistroC880 : public TValoresUnitariosSAT {};

// The item of a summary, with the same one-to-one part as C810. It has no NUM_ITEM and no VL_ITEM,
// since it stands for an item code across coupons and not for a line of one.
class TRegistroC870 {
public:
    QString COD_ITEM;
    long double QTD = 0;
    QString UNID;
    QString CST_ICMS;
    QString CFOP;
    // Exactly one per item, created and freed with it.
    TRegistroC880 RegistroC880;
};
using TRegistroC870List = TRegistroList<TRegistroC870>;

class TRegistroC890 : public TAnaliticoSAT {};
using TRegistroC890List = TRegistroList<TRegistroC890>;

class TRegistroC897 : public TAjusteObservacao {};
using TRegistroC897List = TRegistroList<TRegistroC897>;

class TRegistroC895 {
public:
    QString COD_OBS;
    QString TXT_COMPL;
    TRegistroC897List RegistroC897;
};
using TRegistroC895List = TRegistroList<TRegistroC895>;

// Covers a run of coupons of one device on one day, from DOC_INI to DOC_FIN. The limits are text,
// and none of the three child lists is compared with them.
class TRegistroC860 {
public:
    QString COD_MOD;
    QString NR_SAT;
    TDateTime DT_DOC = 0;
    QString DOC_INI;
    QString DOC_FIN;
    TRegistroC870List RegistroC870;
    TRegistroC890List RegistroC890;
    TRegistroC895List RegistroC895;
};
using TRegistroC860List = TRegistroList<TRegistroC860>;

} // namespace efd
