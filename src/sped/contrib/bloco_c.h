/*
 * Models the records of one SPED block as a tree of plain data classes and declares TBloco_C,
 * which owns the tree, builds it and writes it out. The opener C001 holds a list of C010 records,
 * a C010 holds one list per document group, and the group records hold the lists of their
 * children. A caller fills the tree through the builders, which append under the last record of
 * each level, so a parent has to be added before its children. The writers then walk down from
 * C001, emptying each list of a C010 once written, while the public counters keep the lines
 * written per register. Hooks may alter the C481, C485, C491 and C495 records just before their
 * lines.
 */
#pragma once

// Block C: documents of goods (NF-e, NFC-e, fiscal printers, utility bills and SAT receipts).
// The block object with its opener, closer, counters and 9900 table; the
// registers below C001 come family by family, each family's classes here
// and its writers in a file of its own.

#include "registros.h"

#include <QVariant>
#include <functional>

namespace contrib {

// --- goods documents (C100) ---

class TRegistroC110 {
public:
    QString COD_INF;
    QString TXT_COMPL;
};
using TRegistroC110List = TRegistroList<TRegistroC110>;

// Adds no field to TRegistroProcesso, yet is a type of its own: a C111 list cannot be mixed up
// with the process lists of other groups (C188, C198, C489 and so on), and the compiler rejects a
// record put under the wrong parent.
class TRegistroC111 : public TRegistroProcesso {};
using TRegistroC111List = TRegistroList<TRegistroC111>;

class TRegistroC120 {
public:
    TDoctoImporta COD_DOC_IMP = TDoctoImporta::diImportacao;
    QString NUM_DOC__IMP;
    Currency PIS_IMP;
    Currency COFINS_IMP;
    QString NUM_ACDRAW;
};
using TRegistroC120List = TRegistroList<TRegistroC120>;

// The starting values describe an entry: CST_IPI begins as an entry code, just as IND_OPER of C100
// begins as a purchase. An item of an outgoing document has to set CST_IPI itself, or it keeps the
// entry code.
class TRegistroC170 {
public:
    QString NUM_ITEM;
    QString COD_ITEM;
    QString DESCR_COMPL;
    QVariant QTD;
    QString UNID;
    Currency VL_ITEM;
    Currency VL_DESC;
    TIndMovFisica IND_MOV = TIndMovFisica::mfSim;
    TCstIcms CST_ICMS = TCstIcms::sticmsNenhum;
    QString CFOP;
    QString COD_NAT;
    Currency VL_BC_ICMS;
    Currency ALIQ_ICMS;
    Currency VL_ICMS;
    Currency VL_BC_ICMS_ST;
    Currency ALIQ_ST;
    Currency VL_ICMS_ST;
    TApuracaoIPI IND_APUR = TApuracaoIPI::iaMensal;
    TCstIpi CST_IPI = TCstIpi::stipiEntradaRecuperacaoCredito;
    QString COD_ENQ;
    Currency VL_BC_IPI;
    Currency ALIQ_IPI;
    Currency VL_IPI;
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    // The PIS and COFINS amounts are QVariant so that unset stays distinct from zero, a difference
    // a Currency cannot hold. There are two ways to state the tax: a value base with a percentage
    // rate, or a quantity with a rate per unit.
    QVariant VL_BC_PIS;
    QVariant ALIQ_PIS_PERC;
    QVariant QUANT_BC_PIS;
    QVariant ALIQ_PIS_R;
    QVariant VL_PIS;
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    QVariant VL_BC_COFINS;
    QVariant ALIQ_COFINS_PERC;
    QVariant QUANT_BC_COFINS;
    QVariant ALIQ_COFINS_R;
    QVariant VL_COFINS;
    QString COD_CTA;
};
using TRegistroC170List = TRegistroList<TRegistroC170>;

// Hangs under C100 beside the C170 items but carries no item code. Its rates are named ALIQ_PIS
// and ALIQ_PIS_QUANT where C170 has ALIQ_PIS_PERC and ALIQ_PIS_R, so code templated on these names
// cannot serve both classes.
class TRegistroC175 {
public:
    QString CFOP;
    QVariant VL_OPR;
    QVariant VL_DESC;
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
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
    QString INFO_COMPL;
};
using TRegistroC175List = TRegistroList<TRegistroC175>;

class TRegistroC100 {
public:
    // The defaults make a new record a regular purchase with a document issued by the company
    // itself, paid at sight. A caller that adds a sale, a third party's document or a cancelled
    // one must set IND_OPER, IND_EMIT or COD_SIT, since nothing in the record shows that they were
    // left untouched.
    TIndTipoOper IND_OPER = TIndTipoOper::tpEntradaAquisicao;
    TEmitente IND_EMIT = TEmitente::edEmissaoPropria;
    QString COD_PART;
    QString COD_MOD;
    TCodSit COD_SIT = TCodSit::sdfRegular;
    QString SER;
    QString NUM_DOC;
    QString CHV_NFE;
    TDateTime DT_DOC = 0;
    TDateTime DT_E_S = 0;
    Currency VL_DOC;
    // The code written for this value depends on the date as well as on the enum, so it goes
    // through IndPgtoC100 rather than a fixed table: tpSemPagamento is "9" in June 2012 and "2" in
    // July 2012.
    TIndPgto IND_PGTO = TIndPgto::tpVista;
    Currency VL_DESC;
    Currency VL_ABAT_NT;
    Currency VL_MERC;
    TIndFrt IND_FRT = TIndFrt::tfPorContaEmitente;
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
    // The children are held by value inside the document, so they live and die with it: when the
    // C100 list of a C010 is emptied, pointers to these records go stale together with the pointer
    // to their C100.
    TRegistroC110List RegistroC110;
    TRegistroC111List RegistroC111;
    TRegistroC120List RegistroC120;
    TRegistroC170List RegistroC170;
    TRegistroC175List RegistroC175;
};
using TRegistroC100List = TRegistroList<TRegistroC100>;

// --- consolidated sales (C180) and purchases (C190) by item ---

// The fields C181 and C185 share; the PIS/Pasep or COFINS ones are named in
// each register.
class TCamposVendaConsolidada {
public:
    QString CFOP;
    Currency VL_ITEM;
    QVariant VL_DESC;
};

// PIS/Pasep twin of C185. The field names differ by tax, so the classes share just the leading
// fields through their base, and a writer for both has to pick the tax fields by type.
class TRegistroC181 : public TCamposVendaConsolidada {
public:
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    QVariant VL_BC_PIS;
    QVariant ALIQ_PIS;
    QVariant QUANT_BC_PIS;
    QVariant ALIQ_PIS_QUANT;
    QVariant VL_PIS;
    QString COD_CTA;
};
using TRegistroC181List = TRegistroList<TRegistroC181>;

class TRegistroC185 : public TCamposVendaConsolidada {
public:
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    QVariant VL_BC_COFINS;
    QVariant ALIQ_COFINS;
    QVariant QUANT_BC_COFINS;
    QVariant ALIQ_COFINS_QUANT;
    QVariant VL_COFINS;
    QString COD_CTA;
};
using TRegistroC185List = TRegistroList<TRegistroC185>;

class TRegistroC188 : public TRegistroProcesso {};
using TRegistroC188List = TRegistroList<TRegistroC188>;

// One item over a period, with its total split twice: the same sales are described once in the
// C181 list for PIS/Pasep and once in the C185 list for COFINS. Adding the two lists together
// would count them double.
class TRegistroC180 {
public:
    QString COD_MOD;
    TDateTime DT_DOC_INI = 0;
    TDateTime DT_DOC_FIN = 0;
    QString COD_ITEM;
    QString COD_NCM;
    QString EX_IPI;
    Currency VL_TOT_ITEM;
    TRegistroC181List RegistroC181;
    TRegistroC185List RegistroC185;
    TRegistroC188List RegistroC188;
};
using TRegistroC180List = TRegistroList<TRegistroC180>;

// The fields C191 and C195 share.
class TCamposCompraConsolidada {
public:
    QString CNPJ_CPF_PART;
    // An int here but a QString in TCamposVendaConsolidada. CamposConsolidado starts at VL_ITEM,
    // after this field, so the difference in type stays with the sale and purchase writers, and
    // that is one reason they are two templates and not one.
    int CFOP = 0;
    Currency VL_ITEM;
    QVariant VL_DESC;
};

class TRegistroC191 : public TCamposCompraConsolidada {
public:
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    QVariant VL_BC_PIS;
    QVariant ALIQ_PIS;
    QVariant QUANT_BC_PIS;
    QVariant ALIQ_PIS_QUANT;
    QVariant VL_PIS;
    QString COD_CTA;
};
using TRegistroC191List = TRegistroList<TRegistroC191>;

class TRegistroC195 : public TCamposCompraConsolidada {
public:
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    QVariant VL_BC_COFINS;
    QVariant ALIQ_COFINS;
    QVariant QUANT_BC_COFINS;
    QVariant ALIQ_COFINS_QUANT;
    // A Currency, while VL_PIS of C191 and VL_COFINS of C185 are QVariant. It has no unset state,
    // so an untouched value cannot be told from zero, and CamposConsolidado has to compile with
    // both types.
    Currency VL_COFINS;
    QString COD_CTA;
};
using TRegistroC195List = TRegistroList<TRegistroC195>;

class TRegistroC198 : public TRegistroProcesso {};
using TRegistroC198List = TRegistroList<TRegistroC198>;

// Holds the same kinds of field as C120, but its amounts are named VL_PIS_IMP and VL_COFINS_IMP
// instead of PIS_IMP and COFINS_IMP, so a template that names the fields cannot serve both.
class TRegistroC199 {
public:
    TDoctoImporta COD_DOC_IMP = TDoctoImporta::diImportacao;
    QString NUM_DOC__IMP;
    Currency VL_PIS_IMP;
    Currency VL_COFINS_IMP;
    QString NUM_ACDRAW;
};
using TRegistroC199List = TRegistroList<TRegistroC199>;

class TRegistroC190 {
public:
    QString COD_MOD;
    TDateTime DT_REF_INI = 0;
    TDateTime DT_REF_FIN = 0;
    QString COD_ITEM;
    QString COD_NCM;
    QString EX_IPI;
    Currency VL_TOT_ITEM;
    TRegistroC191List RegistroC191;
    TRegistroC195List RegistroC195;
    TRegistroC198List RegistroC198;
    TRegistroC199List RegistroC199;
};
using TRegistroC190List = TRegistroList<TRegistroC190>;

// --- the establishment ---

// --- retail and fiscal printers: C380 to C499 ---

class TRegistroC381 {
public:
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    QString COD_ITEM;
    Currency VL_ITEM;
    QVariant VL_BC_PIS;
    QVariant ALIQ_PIS;
    QVariant QUANT_BC_PIS;
    QVariant ALIQ_PIS_QUANT;
    QVariant VL_PIS;
    QString COD_CTA;
};
using TRegistroC381List = TRegistroList<TRegistroC381>;

class TRegistroC385 {
public:
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    QString COD_ITEM;
    Currency VL_ITEM;
    QVariant VL_BC_COFINS;
    QVariant ALIQ_COFINS;
    QVariant QUANT_BC_COFINS;
    QVariant ALIQ_COFINS_QUANT;
    QVariant VL_COFINS;
    QString COD_CTA;
};
using TRegistroC385List = TRegistroList<TRegistroC385>;

// Covers a range of documents, from NUM_DOC_INI to NUM_DOC_FIN, within a range of dates. The
// numbers are ints: leading zeros are not kept, and 0 is the starting value of both ends.
class TRegistroC380 {
public:
    QString COD_MOD;
    TDateTime DT_DOC_INI = 0;
    TDateTime DT_DOC_FIN = 0;
    int NUM_DOC_INI = 0;
    int NUM_DOC_FIN = 0;
    Currency VL_DOC;
    Currency VL_DOC_CANC;
    TRegistroC381List RegistroC381;
    TRegistroC385List RegistroC385;
};
using TRegistroC380List = TRegistroList<TRegistroC380>;

// Unlike the twin registers around it, this one carries PIS and COFINS in a single record, and as
// Currency, so none of its amounts can be marked as unset. NAT_BC_CRED starts as bccVazio and not
// as a real credit code, so the caller has to choose one.
class TRegistroC396 {
public:
    QString COD_ITEM;
    Currency VL_ITEM;
    Currency VL_DESC;
    TNatBcCred NAT_BC_CRED = TNatBcCred::bccVazio;
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    Currency VL_BC_PIS;
    Currency ALIQ_PIS;
    Currency VL_PIS;
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    Currency VL_BC_COFINS;
    Currency ALIQ_COFINS;
    Currency VL_COFINS;
    QString COD_CTA;
};
using TRegistroC396List = TRegistroList<TRegistroC396>;

class TRegistroC395 {
public:
    QString COD_MOD;
    QString COD_PART;
    QString SER;
    QString SUB_SER;
    QString NUM_DOC;
    TDateTime DT_DOC = 0;
    Currency VL_DOC;
    TRegistroC396List RegistroC396;
};
using TRegistroC395List = TRegistroList<TRegistroC395>;

// Holds the same PIS fields as C491 but no CFOP, and it hangs under C405, a level deeper than C491
// under C490. One template, EscreveItensEcf, writes both, which works because the fields it needs
// bear the same names.
class TRegistroC481 {
public:
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    Currency VL_ITEM;
    QVariant VL_BC_PIS;
    QVariant ALIQ_PIS;
    QVariant QUANT_BC_PIS;
    QVariant ALIQ_PIS_QUANT;
    QVariant VL_PIS;
    QString COD_ITEM;
    QString COD_CTA;
};
using TRegistroC481List = TRegistroList<TRegistroC481>;

class TRegistroC485 {
public:
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    Currency VL_ITEM;
    QVariant VL_BC_COFINS;
    QVariant ALIQ_COFINS;
    QVariant QUANT_BC_COFINS;
    QVariant ALIQ_COFINS_QUANT;
    QVariant VL_COFINS;
    QString COD_ITEM;
    QString COD_CTA;
};
using TRegistroC485List = TRegistroList<TRegistroC485>;

// One day of one printer. A C481 or C485 added later goes under the last C405 of the last C400, so
// finish the items of a day before adding the next: with two C405 records present, a new C481
// lands in the second.
class TRegistroC405 {
public:
    TDateTime DT_DOC = 0;
    int CRO = 0;
    int CRZ = 0;
    int NUM_COO_FIN = 0;
    Currency GT_FIN;
    Currency VL_BRT;
    TRegistroC481List RegistroC481;
    TRegistroC485List RegistroC485;
};
using TRegistroC405List = TRegistroList<TRegistroC405>;

class TRegistroC489 : public TRegistroProcesso {};
using TRegistroC489List = TRegistroList<TRegistroC489>;
// Declared next to C489 because the two have the same shape, but its list belongs to C490, whereas
// that of C489 belongs to C400.
class TRegistroC499 : public TRegistroProcesso {};
using TRegistroC499List = TRegistroList<TRegistroC499>;

class TRegistroC400 {
public:
    QString COD_MOD;
    QString ECF_MOD;
    QString ECF_FAB;
    int ECF_CX = 0;
    TRegistroC405List RegistroC405;
    TRegistroC489List RegistroC489;
};
using TRegistroC400List = TRegistroList<TRegistroC400>;

class TRegistroC491 {
public:
    QString COD_ITEM;
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    int CFOP = 0;
    Currency VL_ITEM;
    QVariant VL_BC_PIS;
    QVariant ALIQ_PIS;
    QVariant QUANT_BC_PIS;
    QVariant ALIQ_PIS_QUANT;
    QVariant VL_PIS;
    QString COD_CTA;
};
using TRegistroC491List = TRegistroList<TRegistroC491>;

class TRegistroC495 {
public:
    QString COD_ITEM;
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    int CFOP = 0;
    Currency VL_ITEM;
    QVariant VL_BC_COFINS;
    QVariant ALIQ_COFINS;
    QVariant QUANT_BC_COFINS;
    QVariant ALIQ_COFINS_QUANT;
    QVariant VL_COFINS;
    QString COD_CTA;
};
using TRegistroC495List = TRegistroList<TRegistroC495>;

// Covers a whole period without naming a printer, in contrast to C400, which describes one printer
// and holds its days as C405. The two are separate lists of the same C010, and filling one does
// nothing to the other.
class TRegistroC490 {
public:
    TDateTime DT_DOC_INI = 0;
    TDateTime DT_DOC_FIN = 0;
    QString COD_MOD;
    TRegistroC491List RegistroC491;
    TRegistroC495List RegistroC495;
    TRegistroC499List RegistroC499;
};
using TRegistroC490List = TRegistroList<TRegistroC490>;

// --- utility and communication documents (C500, C600) and SAT receipts (C800, C860) ---

class TRegistroC501 : public TCamposItemCreditoPis {};
using TRegistroC501List = TRegistroList<TRegistroC501>;

// Based on the credit variant of the item fields, as C501 is, while C601 and C605 use
// TCamposItemPis and TCamposItemCofins. The bases are different types, so code that takes one does
// not accept the other.
class TRegistroC505 : public TCamposItemCreditoCofins {};
using TRegistroC505List = TRegistroList<TRegistroC505>;

class TRegistroC509 : public TRegistroProcesso {};
using TRegistroC509List = TRegistroList<TRegistroC509>;

class TRegistroC500 {
public:
    QString COD_PART;
    QString COD_MOD;
    TCodSit COD_SIT = TCodSit::sdfRegular;
    QString SER;
    // SUB and NUM_DOC are ints, so text with leading zeros loses them: "000123" ends up as 123. A
    // number too large for an int does not fit here, unlike in C100, where NUM_DOC is text.
    int SUB = 0;
    int NUM_DOC = 0;
    TDateTime DT_DOC = 0;
    TDateTime DT_ENT = 0;
    Currency VL_DOC;
    Currency VL_ICMS;
    QString COD_INF;
    Currency VL_PIS;
    Currency VL_COFINS;
    // Written from layout version 3.20 on.
    QString CHV_DOCe;
    TRegistroC501List RegistroC501;
    TRegistroC505List RegistroC505;
    TRegistroC509List RegistroC509;
};
using TRegistroC500List = TRegistroList<TRegistroC500>;

class TRegistroC601 : public TCamposItemPis {};
using TRegistroC601List = TRegistroList<TRegistroC601>;

class TRegistroC605 : public TCamposItemCofins {};
using TRegistroC605List = TRegistroList<TRegistroC605>;

class TRegistroC609 : public TRegistroProcesso {};
using TRegistroC609List = TRegistroList<TRegistroC609>;

// Consolidates several bills, so it has counts (QTD_CONS, QTD_CANC) and no participant, document
// number or key as C500 has. The counts start at 0 and are filled in by the caller; nothing in
// this class derives them from other records.
class TRegistroC600 {
public:
    QString COD_MOD;
    int COD_MUN = 0;
    QString SER;
    int SUB = 0;
    int COD_CONS = 0;
    int QTD_CONS = 0;
    int QTD_CANC = 0;
    TDateTime DT_DOC = 0;
    Currency VL_DOC;
    Currency VL_DESC;
    int CONS = 0;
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
    TRegistroC605List RegistroC605;
    TRegistroC609List RegistroC609;
};
using TRegistroC600List = TRegistroList<TRegistroC600>;

// The SAT receipts go in one by one (C800, with its items by rate C810 and
// by quantity C820 and its process references C830) or as daily totals per
// equipment (C860).

// The PIS/Pasep and COFINS fields and the account of a SAT receipt's item
// taxed by rate (C810, C870) ...
class TCamposItemSatAliquota {
public:
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    QVariant VL_BC_PIS;
    QVariant ALIQ_PIS;
    QVariant VL_PIS;
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    QVariant VL_BC_COFINS;
    QVariant ALIQ_COFINS;
    QVariant VL_COFINS;
    QString COD_CTA;
};

// ... and per unit of quantity (C820, C880).
class TCamposItemSatQuantidade {
public:
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    QVariant QUANT_BC_PIS;
    QVariant ALIQ_PIS_QUANT;
    QVariant VL_PIS;
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    QVariant QUANT_BC_COFINS;
    QVariant ALIQ_COFINS_QUANT;
    QVariant VL_COFINS;
    QString COD_CTA;
};

// The item fields ahead of those of C810 and C820.
class TCamposItemCupomSat {
public:
    QString CFOP;
    Currency VL_ITEM;
    QString COD_ITEM;
};

// Joins two field groups by inheritance. The bases have no member name in common, which keeps
// r.VL_ITEM or r.COD_CTA unambiguous; adding a field of the same name to both would break each
// plain use of it. The second base is shared with C870, so a C810 and a C870 can both be passed to
// CamposSatAliquota.
class TRegistroC810 : public TCamposItemCupomSat, public TCamposItemSatAliquota {};
using TRegistroC810List = TRegistroList<TRegistroC810>;

class TRegistroC820 : public TCamposItemCupomSat, public TCamposItemSatQuantidade {};
using TRegistroC820List = TRegistroList<TRegistroC820>;

class TRegistroC830 : public TRegistroProcesso {};
using TRegistroC830List = TRegistroList<TRegistroC830>;

class TRegistroC800 {
public:
    QString COD_MOD;
    TCodSit COD_SIT = TCodSit::sdfRegular;
    int NUM_CFE = 0;
    TDateTime DT_DOC = 0;
    // The amounts of the receipt are QVariant, unlike the Currency amounts of C100, so an amount
    // that was not given can be told apart from one that is zero.
    QVariant VL_CFE;
    QVariant VL_PIS;
    QVariant VL_COFINS;
    QString CNPJ_CPF;
    QString NR_SAT;
    QString CHV_CFE;
    QVariant VL_DESC;
    QVariant VL_MERC;
    QVariant VL_OUT_DA;
    QVariant VL_ICMS;
    QVariant VL_PIS_ST;
    QVariant VL_COFINS_ST;
    TRegistroC810List RegistroC810;
    TRegistroC820List RegistroC820;
    TRegistroC830List RegistroC830;
};
using TRegistroC800List = TRegistroList<TRegistroC800>;

// The item fields ahead of those of C870 and C880.
class TCamposItemResumoSat {
public:
    QString COD_ITEM;
    QString CFOP;
    QVariant VL_ITEM;
    QVariant VL_DESC;
};

class TRegistroC870 : public TCamposItemResumoSat, public TCamposItemSatAliquota {};
using TRegistroC870List = TRegistroList<TRegistroC870>;

// Same layout as C870 ahead of the tax fields, but with a quantity and a rate per unit in place of
// a value base and a percentage. An item belongs in one of the two lists, according to how it is
// taxed.
class TRegistroC880 : public TCamposItemResumoSat, public TCamposItemSatQuantidade {};
using TRegistroC880List = TRegistroList<TRegistroC880>;

class TRegistroC890 : public TRegistroProcesso {};
using TRegistroC890List = TRegistroList<TRegistroC890>;

class TRegistroC860 {
public:
    QString COD_MOD;
    // An int here, but a QString in C800. Copying the equipment number between the two needs a
    // conversion, which drops leading zeros in this direction.
    int NR_SAT = 0;
    TDateTime DT_DOC = 0;
    int DOC_INI = 0;
    int DOC_FIM = 0;
    TRegistroC870List RegistroC870;
    TRegistroC880List RegistroC880;
    TRegistroC890List RegistroC890;
};
using TRegistroC860List = TRegistroList<TRegistroC860>;

// Defined after the group classes because it uses their list aliases, which must be known by then;
// a new group has to be declared above this point. It also needs a call in EscreveGruposC010, as
// adding a list here does not by itself get it written.
class TRegistroC010 {
public:
    QString CNPJ;
    TIndEscrituracao IND_ESCRI = TIndEscrituracao::IndEscriConsolidado;
    TRegistroC100List RegistroC100;
    TRegistroC180List RegistroC180;
    TRegistroC190List RegistroC190;
    TRegistroC380List RegistroC380;
    TRegistroC395List RegistroC395;
    TRegistroC400List RegistroC400;
    TRegistroC490List RegistroC490;
    TRegistroC500List RegistroC500;
    TRegistroC600List RegistroC600;
    TRegistroC800List RegistroC800;
    TRegistroC860List RegistroC860;
};
using TRegistroC010List = TRegistroList<TRegistroC010>;

// Gives each twin class its register code and the field class that names its tax side, so that
// shared templates can be written once. Codes ending in 1 go with TCamposGemeoPis and those ending
// in 5 with TCamposGemeoCofins. Choosing the wrong side would point a template at fields the class
// does not have, such as VL_COFINS in C481.
CONTRIB_GEMEO(TRegistroC381, "C381", TCamposGemeoPis)
CONTRIB_GEMEO(TRegistroC385, "C385", TCamposGemeoCofins)
CONTRIB_GEMEO(TRegistroC481, "C481", TCamposGemeoPis)
CONTRIB_GEMEO(TRegistroC485, "C485", TCamposGemeoCofins)
CONTRIB_GEMEO(TRegistroC491, "C491", TCamposGemeoPis)
CONTRIB_GEMEO(TRegistroC495, "C495", TCamposGemeoCofins)
CONTRIB_GEMEO(TRegistroC501, "C501", TCamposGemeoPis)
CONTRIB_GEMEO(TRegistroC505, "C505", TCamposGemeoCofins)
CONTRIB_GEMEO(TRegistroC601, "C601", TCamposGemeoPis)
CONTRIB_GEMEO(TRegistroC605, "C605", TCamposGemeoCofins)

// Hooks called before each C481, C485, C491 or C495 line with the record
// and five flags: a flag left true writes its field empty when the field's
// value is zero. The flags keep their values from one record to the next of
// the same list.
using TWriteRegistroC481Event =
    std::function<void(TRegistroC481* AC481, bool& ANullVL_BC_PIS, bool& ANullALIQ_PIS, bool& ANullQUANT_BC_PIS,
                       bool& ANullALIQ_PIS_QUANT, bool& ANullVL_PIS)>;
using TWriteRegistroC485Event =
    std::function<void(TRegistroC485* AC485, bool& ANullVL_BC_COFINS, bool& ANullALIQ_COFINS,
                       bool& ANullQUANT_BC_COFINS, bool& ANullALIQ_COFINS_QUANT, bool& ANullVL_COFINS)>;
using TWriteRegistroC491Event =
    std::function<void(TRegistroC491* AC491, bool& ANullVL_BC_PIS, bool& ANullALIQ_PIS, bool& ANullQUANT_BC_PIS,
                       bool& ANullALIQ_PIS_QUANT, bool& ANullVL_PIS)>;
using TWriteRegistroC495Event =
    std::function<void(TRegistroC495* AC495, bool& ANullVL_BC_COFINS, bool& ANullALIQ_COFINS,
                       bool& ANullQUANT_BC_COFINS, bool& ANullALIQ_COFINS_QUANT, bool& ANullVL_COFINS)>;

// The root of the tree. The list of C010 records lives in the opener, so whatever hangs below is
// owned through it and goes away when the opener is destroyed.
class TRegistroC001 : public TOpenBlocos {
public:
    TRegistroC010List RegistroC010;
};

class TRegistroC990 {
public:
    // Handed to TBlocoAberto as a pointer to member in the class line of TBloco_C, which lets the
    // generic base reach the line count without knowing this block's field name. Renaming it or
    // changing its type means changing that line too.
    int QTD_LIN_C = 0;
};

class TBloco_C : public TBlocoAberto<TRegistroC001, TRegistroC990, &TRegistroC990::QTD_LIN_C> {
public:
    TBloco_C();
    ~TBloco_C() override;

    // The base's constructor cannot reach these overrides, because a virtual call made during
    // construction runs the version of the class being built. A call that must run them has to
    // come from TBloco_C's own constructor or from later code; the same holds in reverse for the
    // base's destructor.
    void CriaRegistros() override;
    void LiberaRegistros() override;

    // Hands out a pointer without giving up ownership: callers must not delete it. Though the
    // method is const, the record it returns can be changed.
    TRegistroC001* RegistroC001() const { return FAbertura.get(); }
    TRegistroC990* RegistroC990() const { return FEncerramento.get(); }

    // --- builders ---
    // Each appends under the last record of each level. The block writes a
    // C010's lists in several calls and frees what it wrote: a pointer a
    // builder returned for a record under a C010 (every group from C100 to
    // C890, and its children) is no longer valid once its list is written.
    TRegistroC001* RegistroC001New() { return FAbertura.get(); }
    // Starts a new establishment. From this call on, the group builders append to the new record,
    // so the groups of one C010 should be complete before the next is added. RegistroC001New, in
    // contrast, adds nothing and returns the opener already held.
    TRegistroC010* RegistroC010New();
    TRegistroC100* RegistroC100New();
    TRegistroC110* RegistroC110New();
    TRegistroC111* RegistroC111New();
    TRegistroC120* RegistroC120New();
    TRegistroC170* RegistroC170New();
    TRegistroC175* RegistroC175New();
    TRegistroC180* RegistroC180New();
    TRegistroC181* RegistroC181New();
    TRegistroC185* RegistroC185New();
    TRegistroC188* RegistroC188New();
    TRegistroC190* RegistroC190New();
    TRegistroC191* RegistroC191New();
    TRegistroC195* RegistroC195New();
    TRegistroC198* RegistroC198New();
    TRegistroC199* RegistroC199New();
    TRegistroC380* RegistroC380New();
    TRegistroC381* RegistroC381New();
    TRegistroC385* RegistroC385New();
    TRegistroC395* RegistroC395New();
    TRegistroC396* RegistroC396New();
    TRegistroC400* RegistroC400New();
    TRegistroC405* RegistroC405New();
    // Needs a C010, a C400 and a C405 added before it, as the record goes under the last of each.
    TRegistroC481* RegistroC481New();
    TRegistroC485* RegistroC485New();
    TRegistroC489* RegistroC489New();
    TRegistroC490* RegistroC490New();
    TRegistroC491* RegistroC491New();
    TRegistroC495* RegistroC495New();
    TRegistroC499* RegistroC499New();
    TRegistroC500* RegistroC500New();
    TRegistroC501* RegistroC501New();
    TRegistroC505* RegistroC505New();
    TRegistroC509* RegistroC509New();
    TRegistroC600* RegistroC600New();
    TRegistroC601* RegistroC601New();
    TRegistroC605* RegistroC605New();
    TRegistroC609* RegistroC609New();
    TRegistroC800* RegistroC800New();
    TRegistroC810* RegistroC810New();
    TRegistroC820* RegistroC820New();
    TRegistroC830* RegistroC830New();
    TRegistroC860* RegistroC860New();
    TRegistroC870* RegistroC870New();
    TRegistroC880* RegistroC880New();
    TRegistroC890* RegistroC890New();

    // --- hooks of the C481, C485, C491 and C495 lines ---
    // Unset at creation and kept through LimpaRegistros. The OnAfter names
    // read and set the same hook as the OnBefore ones: a hook is called
    // before its line only.
    const TWriteRegistroC481Event& OnBeforeWriteRegistroC481() const { return FOnBeforeWriteRegistroC481; }
    // Replaces the former hook, and an empty function removes it. Calling an empty std::function
    // throws std::bad_function_call, so a writer has to test the hook before using it. The hook
    // gets the record itself, so changes it makes reach the line. Its flags carry over: if it
    // clears ANullVL_PIS for the first record, a zero VL_PIS in the second is written as zero too,
    // unless the hook sets the flag again.
    void SetOnBeforeWriteRegistroC481(TWriteRegistroC481Event AValue) {
        FOnBeforeWriteRegistroC481 = std::move(AValue);
    }
    const TWriteRegistroC485Event& OnBeforeWriteRegistroC485() const { return FOnBeforeWriteRegistroC485; }
    void SetOnBeforeWriteRegistroC485(TWriteRegistroC485Event AValue) {
        FOnBeforeWriteRegistroC485 = std::move(AValue);
    }
    const TWriteRegistroC491Event& OnBeforeWriteRegistroC491() const { return FOnBeforeWriteRegistroC491; }
    void SetOnBeforeWriteRegistroC491(TWriteRegistroC491Event AValue) {
        FOnBeforeWriteRegistroC491 = std::move(AValue);
    }
    const TWriteRegistroC495Event& OnBeforeWriteRegistroC495() const { return FOnBeforeWriteRegistroC495; }
    void SetOnBeforeWriteRegistroC495(TWriteRegistroC495Event AValue) {
        FOnBeforeWriteRegistroC495 = std::move(AValue);
    }
    const TWriteRegistroC481Event& OnAfterWriteRegistroC481() const { return FOnBeforeWriteRegistroC481; }
    // Shares its storage with the setter of the OnBefore name, so using both does not install two
    // hooks: the later call replaces the earlier one.
    void SetOnAfterWriteRegistroC481(TWriteRegistroC481Event AValue) {
        SetOnBeforeWriteRegistroC481(std::move(AValue));
    }
    const TWriteRegistroC485Event& OnAfterWriteRegistroC485() const { return FOnBeforeWriteRegistroC485; }
    void SetOnAfterWriteRegistroC485(TWriteRegistroC485Event AValue) {
        SetOnBeforeWriteRegistroC485(std::move(AValue));
    }
    const TWriteRegistroC491Event& OnAfterWriteRegistroC491() const { return FOnBeforeWriteRegistroC491; }
    void SetOnAfterWriteRegistroC491(TWriteRegistroC491Event AValue) {
        SetOnBeforeWriteRegistroC491(std::move(AValue));
    }
    const TWriteRegistroC495Event& OnAfterWriteRegistroC495() const { return FOnBeforeWriteRegistroC495; }
    void SetOnAfterWriteRegistroC495(TWriteRegistroC495Event AValue) {
        SetOnBeforeWriteRegistroC495(std::move(AValue));
    }

    // --- writers called by the component ---
    // The block may be written in several calls: the opener line only while
    // the block has no line yet; then the C010 records not yet written,
    // after the records added under the last written one since.
    void WriteRegistroC001();
    // Belongs after the last WriteRegistroC001 call, since the closer states how many lines the
    // block has, and records written later would not be in that figure.
    void WriteRegistroC990();

    // --- lines written per register ---
    int RegistroC010Count = 0;
    // Runs on across the several calls that may write the block. If a first call writes two C100
    // records and one more is then added and written, the count reaches 3, although the list
    // itself was emptied in between. Being public, it can also be changed from outside, which
    // would put it out of step with the lines written.
    int RegistroC100Count = 0;
    int RegistroC110Count = 0;
    int RegistroC111Count = 0;
    int RegistroC120Count = 0;
    int RegistroC170Count = 0;
    int RegistroC175Count = 0;
    int RegistroC180Count = 0;
    int RegistroC181Count = 0;
    int RegistroC185Count = 0;
    int RegistroC188Count = 0;
    int RegistroC190Count = 0;
    int RegistroC191Count = 0;
    int RegistroC195Count = 0;
    int RegistroC198Count = 0;
    int RegistroC199Count = 0;
    int RegistroC380Count = 0;
    int RegistroC381Count = 0;
    int RegistroC385Count = 0;
    int RegistroC395Count = 0;
    int RegistroC396Count = 0;
    int RegistroC400Count = 0;
    int RegistroC405Count = 0;
    int RegistroC481Count = 0;
    int RegistroC485Count = 0;
    int RegistroC489Count = 0;
    int RegistroC490Count = 0;
    int RegistroC491Count = 0;
    int RegistroC495Count = 0;
    int RegistroC499Count = 0;
    int RegistroC500Count = 0;
    int RegistroC501Count = 0;
    int RegistroC505Count = 0;
    int RegistroC509Count = 0;
    int RegistroC600Count = 0;
    int RegistroC601Count = 0;
    int RegistroC605Count = 0;
    int RegistroC609Count = 0;
    int RegistroC800Count = 0;
    int RegistroC810Count = 0;
    int RegistroC820Count = 0;
    int RegistroC830Count = 0;
    int RegistroC860Count = 0;
    int RegistroC870Count = 0;
    int RegistroC880Count = 0;
    int RegistroC890Count = 0;

protected:
    // Adds this block's entries to the table passed by reference. It is const, so it can read the
    // counters but not correct them: they must hold their final values when it is called. A new
    // register needs both a counter and an entry here.
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    // Returns a pointer into the tree for the builders to append to, not a copy.
    TRegistroC010* UltimoC010() const { return UltimoItem(FAbertura->RegistroC010); }
    // Follows the pointer from UltimoC010 directly, so a C010 must already exist. With two C010
    // records, it looks into the second, even when only the first has C100 records.
    TRegistroC100* UltimoC100() const { return UltimoItem(UltimoC010()->RegistroC100); }
    TRegistroC180* UltimoC180() const { return UltimoItem(UltimoC010()->RegistroC180); }
    TRegistroC190* UltimoC190() const { return UltimoItem(UltimoC010()->RegistroC190); }

    // --- writers (bloco_c_escrita*.cpp) ---
    void WriteRegistroC010(TRegistroC001* ARegistroC001);
    // The lists a C010 holds, in the file's order, each emptied once written.
    void EscreveGruposC010(TRegistroC010& ARegistroC010);
    // Takes the C010 as non-const because the group list is emptied after writing. That is what
    // allows a later call to return to the same C010: only records added since remain, and none is
    // written twice.
    void WriteRegistroC100(TRegistroC010& ARegistroC010);
    // Takes its parent as const, as it just reads the child list. The children need no clearing of
    // their own, because they vanish with their C100 when that list is emptied.
    void WriteRegistroC120(const TRegistroC100& ARegistroC100);
    void WriteRegistroC170(const TRegistroC100& ARegistroC100);
    void WriteRegistroC175(const TRegistroC100& ARegistroC100);
    void WriteRegistroC180(TRegistroC010& ARegistroC010);
    void WriteRegistroC190(TRegistroC010& ARegistroC010);
    void WriteRegistroC380(TRegistroC010& ARegistroC010);
    void WriteRegistroC395(TRegistroC010& ARegistroC010);
    void WriteRegistroC400(TRegistroC010& ARegistroC010);
    void WriteRegistroC490(TRegistroC010& ARegistroC010);
    void WriteRegistroC500(TRegistroC010& ARegistroC010);
    void WriteRegistroC600(TRegistroC010& ARegistroC010);
    void WriteRegistroC800(TRegistroC010& ARegistroC010);
    void WriteRegistroC860(TRegistroC010& ARegistroC010);
    // The SAT receipts (C800 and C860 with their children) exist in the file
    // from May 2015 on.
    bool ComCuponsSat() const { return DesdeData(2015, 5, 1); }
    // The PIS/Pasep and COFINS fields of a SAT receipt's item and its
    // account: the PIS/Pasep side, then the COFINS one (L: TCamposGemeoPis or
    // TCamposGemeoCofins of the field class).
    QString CamposSatAliquota(const TCamposItemSatAliquota& r) const;
    // Accepts the shared base, so one method serves C820 and C880. PIS/Pasep must come before
    // COFINS, since a line's fields are recognised by position.
    QString CamposSatQuantidade(const TCamposItemSatQuantidade& r) const;
    // The item fields ahead of them: C810 and C820, C870 and C880.
    QString CamposItemCupomSat(const TCamposItemCupomSat& r) const;
    QString CamposItemResumoSat(const TCamposItemResumoSat& r) const;
    // L names the side and cannot be deduced from the argument, so it must be spelled out, while T
    // follows from r: LadoSatAliquota<TCamposGemeoPis>(r) gives the PIS/Pasep part of r.
    template <typename L, typename T> QString LadoSatAliquota(const T& r) const;
    template <typename L, typename T> QString LadoSatQuantidade(const T& r) const;
    // C481/C485 (a C405's) and C491/C495 (a C490's): one writer for the four,
    // its hook consulted before each record.
    template <typename T, typename H>
    void EscreveItensEcf(const TRegistroList<T>& ALista, int& AContador, const H& AGancho);
    // After a hook an unset value counts as zero, and a zero whose flag is
    // set is an empty field.
    bool ZeroAnulado(const QVariant& AValor, bool ANulo) const { return ANulo && Moeda(AValor) == Currency(); }
    // A base or rate after a hook: f:D or empty.
    QString fGancho(const QVariant& AValor, bool ANulo, int D) const {
        // With D = 2, a value of 0 or an unset one gives an empty field when ANulo is true, and a
        // formatted zero when it is false. A value of 1.65 is formatted either way, because the
        // flag matters for zeros alone.
        return ZeroAnulado(AValor, ANulo) ? vazio() : f(Moeda(AValor), D);
    }
    // IND_PGTO of C100: "2" for tpSemPagamento from 2012-07-01, "9" before.
    QString IndPgtoC100(TIndPgto AValor) const;
    // C181/C185 and C191/C195: the fields from VL_ITEM to COD_CTA, and one
    // writer for each pair of twins.
    template <typename T> QString CamposConsolidado(const T& r) const;
    // The caller passes the counter that matches the list, RegistroC181Count with a C181 list or
    // RegistroC185Count with a C185 one. Both are plain ints, so the compiler does not notice a
    // swapped pair, and the totals per register would be wrong.
    template <typename T> void EscreveVendaConsolidada(const TRegistroList<T>& ALista, int& AContador);
    template <typename T> void EscreveCompraConsolidada(const TRegistroList<T>& ALista, int& AContador);

    // Kept in the block and not in the records, so emptying a list after writing does not lose the
    // hook, and it serves the records added later as well.
    TWriteRegistroC481Event FOnBeforeWriteRegistroC481;
    TWriteRegistroC485Event FOnBeforeWriteRegistroC485;
    TWriteRegistroC491Event FOnBeforeWriteRegistroC491;
    TWriteRegistroC495Event FOnBeforeWriteRegistroC495;
};

} // namespace contrib
