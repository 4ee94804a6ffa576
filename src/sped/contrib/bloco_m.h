/*
 * Models block M as a tree of records under TRegistroM001 and declares the block object that
 * fills, writes and counts it. The PIS/Pasep half and the COFINS half have the same shape, and
 * their common fields sit in base classes so that one formatting method can serve both. Callers
 * fill the tree through the builders, parent before child, because a child is attached to the
 * latest parent. WriteRegistroM001 then walks the tree, WriteRegistroM990 closes the block, and
 * the counters gathered on the way feed RegistrosBloco9. M200, M350 and M600 exist once per
 * opener, while the other direct children of the opener are lists.
 */
#pragma once

// Block M: the assessment of the PIS/Pasep and COFINS contributions.
// The block object with its opener, closer, counters and 9900 table; the
// registers below M001 come family by family, each family's classes here
// and its writers in a file of its own.

#include "registros.h"

#include <QVariant>

namespace contrib {

// --- twins: the PIS/Pasep register and its COFINS counterpart share the
// field class and the line writer ---

// M110, M220, M510, M620.
class TCamposAjuste {
public:
    // A record whose indicator is never set counts as a reduction, so an increase has to be stated
    // by the caller.
    TIndAJ IND_AJ = TIndAJ::indAjReducao;
    Currency VL_AJ;
    // This default is a real code, not a blank one, so a forgotten assignment would not stand out
    // in the output.
    TCodAj COD_AJ = TCodAj::codAjAcaoJudicial;
    QString NUM_DOC;
    QString DESCR_AJ;
    TDateTime DT_REF = 0;
};

// M115, M225, M515, M625 without their CST.
class TCamposDetalheAjuste {
public:
    // The CST is kept out of this class because the two contributions use different enum types for
    // it. CamposDetalheAjuste receives it as text beside the record.
    Currency DET_VALOR_AJ;
    Currency DET_BC_CRED;
    Currency DET_ALIQ;
    TDateTime DT_OPER_AJ = 0;
    QString DESC_AJ;
    QString COD_CTA;
    QString INFO_COMPL;
};

// M200, M600.
class TCamposTotalContribuicao {
public:
    // These twelve amounts are all that the M200 and M600 lines need, so CamposTotalContribuicao
    // takes this class alone, with no extra arguments.
    Currency VL_TOT_CONT_NC_PER;
    Currency VL_TOT_CRED_DESC;
    Currency VL_TOT_CRED_DESC_ANT;
    Currency VL_TOT_CONT_NC_DEV;
    Currency VL_RET_NC;
    Currency VL_OUT_DED_NC;
    Currency VL_CONT_NC_REC;
    Currency VL_TOT_CONT_CUM_PER;
    Currency VL_RET_CUM;
    Currency VL_OUT_DED_CUM;
    Currency VL_CONT_CUM_REC;
    Currency VL_TOT_CONT_REC;
};

// M205, M605.
class TCamposDebito {
public:
    // Text, not a number, so a code such as "08" keeps its leading zero.
    QString NUM_CAMPO;
    QString COD_REC;
    Currency VL_DEBITO;
};

// M210 and M610 without their PIS/Pasep or COFINS fields.
class TCamposContribuicao {
public:
    // Callers must set the code for any other kind of contribution, as each new record starts with
    // this one.
    TCodCont COD_CONT = TCodCont::ccNaoAcumAliqBasica;
    Currency VL_REC_BRT;
    Currency VL_BC_CONT;
    Currency VL_BC_CONT_AJUS;
    Currency VL_CONT_APUR;
    Currency VL_AJUS_ACRES;
    Currency VL_AJUS_REDUC;
    // A QVariant can be left without a value, which a plain Currency cannot express; an unset
    // amount therefore stays distinct from an amount of zero.
    QVariant VL_CONT_DIFER;
    QVariant VL_CONT_DIFER_ANT;
    Currency VL_CONT_PER;
};

// M211, M611.
class TCamposCooperativa {
public:
    // Starts as an agricultural production cooperative; any other type has to be assigned through
    // the record that RegistroM211New or RegistroM611New returns.
    TIndTipCoop IND_TIP_COOP = TIndTipCoop::itcProdAgropecuaria;
    Currency VL_BC_CONT_ANT_EXC_COOP;
    Currency VL_EXC_COOP_GER;
    Currency VL_EXC_ESP_COOP;
    Currency VL_BC_CONT;
};

// M215, M615.
class TCamposAjusteBase {
public:
    // As with IND_AJ, an adjustment of the base is a reduction until the caller says otherwise.
    TIndAJ IND_AJ_BC = TIndAJ::indAjReducao;
    Currency VL_AJ_BC;
    // Another default that is a valid code: check that it is assigned for adjustments other than
    // cancelled sales.
    TTabCodAjBaseCalcContrib COD_AJ_BC = TTabCodAjBaseCalcContrib::tcaVendasCanceladas;
    QString NUM_DOC;
    QString DESCR_AJ_BC;
    TDateTime DT_REF = 0;
    QString COD_CTA;
    QString CNPJ;
    QString INFO_COMPL;
};

// M230, M630.
class TCamposDiferimento {
public:
    QString CNPJ;
    Currency VL_VEND;
    Currency VL_NAO_RECEB;
    Currency VL_CONT_DIF;
    Currency VL_CRED_DIF;
    // Held as text, so nothing in the type limits it to a set of known codes.
    QString COD_CRED;
};

// M300, M700.
class TCamposContribuicaoDiferida {
public:
    TCodCont COD_CONT = TCodCont::ccNaoAcumAliqBasica;
    Currency VL_CONT_APUR_DIFER;
    // Together with COD_CONT above, this gives a new record two valid codes from the start; both
    // need setting when the basic rate does not apply.
    TNatCredDesc NAT_CRED_DESC = TNatCredDesc::ncdAliqBasica;
    Currency VL_CRED_DESC_DIFER;
    Currency VL_CONT_DIFER_ANT;
    // The period is text and not a TDateTime, so the caller supplies it already in the form to be
    // written.
    QString PER_APUR;
    TDateTime DT_RECEB = 0;
};

// M400 and M800 without their CST; M410, M810.
class TCamposReceitaSemContribuicao {
public:
    // As with the adjustment details, the CST lives in M400 and M800, where each has its own enum
    // type.
    Currency VL_TOT_REC;
    QString COD_CTA;
    QString DESC_COMPL;
};
// NAT_REC, COD_CTA and DESC_COMPL together identify a record in the lookups of M400 and M800;
// VL_REC is the amount and takes no part in the match.
class TCamposReceitaNatureza {
public:
    QString NAT_REC;
    Currency VL_REC;
    QString COD_CTA;
    QString DESC_COMPL;
};

// M100 and M500 without their PIS/Pasep or COFINS fields.
class TCamposCredito {
public:
    QString COD_CRED;
    // Credits start as coming from the company's own operations, so one of another origin must be
    // marked by the caller.
    TIndCredOri IND_CRED_ORI = TIndCredOri::icoOperProprias;
    Currency VL_CRED;
    Currency VL_AJUS_ACRES;
    Currency VL_AJUS_REDUC;
    Currency VL_CRED_DISP;
    // Starts as full use of the credit. VL_CRED_DESC below starts without a value and is not
    // derived from this choice.
    TIndDescCred IND_DESC_CRED = TIndDescCred::idcTotal;
    QVariant VL_CRED_DESC;
    Currency SLD_CRED;
};

// M105 and M505 without their PIS/Pasep or COFINS fields.
class TCamposBaseCredito {
public:
    // Shared by M105 and M505; the bases and quantities stay in those classes because their names
    // differ between the contributions.
    TNatBcCred NAT_BC_CRED = TNatBcCred::bccVazio;
    QString DESC_CRED;
};

// --- PIS/Pasep: M100 to M410 ---

class TRegistroM105 : public TCamposBaseCredito {
public:
    // Begins as the normal-rate code, so credits under any other CST need it set on each M105.
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    // The six bases and quantities can each be left unset, so a record based on value need not
    // pretend to have a quantity of zero, or the other way round.
    QVariant VL_BC_PIS_TOT;
    QVariant VL_BC_PIS_CUM;
    QVariant VL_BC_PIS_NC;
    QVariant VL_BC_PIS;
    QVariant QUANT_BC_PIS_TOT;
    QVariant QUANT_BC_PIS;
};
using TRegistroM105List = TRegistroList<TRegistroM105>;

class TRegistroM115 : public TCamposDetalheAjuste {
public:
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
};
using TRegistroM115List = TRegistroList<TRegistroM115>;

class TRegistroM110 : public TCamposAjuste {
public:
    // Details belong to one adjustment and live as long as it does, so an M115 cannot exist
    // without its M110.
    TRegistroM115List RegistroM115;
};
using TRegistroM110List = TRegistroList<TRegistroM110>;

class TRegistroM100 : public TCamposCredito {
public:
    // The base, the rate and their quantity counterparts are passed one by one to CamposCredito,
    // since the base class cannot see fields whose names differ between M100 and M500.
    QVariant VL_BC_PIS;
    QVariant ALIQ_PIS;
    QVariant QUANT_BC_PIS;
    QVariant ALIQ_PIS_QUANT;
    // The M500 counterpart is called VL_CRED_DIFER; both fit the AVL_CRED_DIF parameter of
    // CamposCredito.
    Currency VL_CRED_DIF;
    TRegistroM105List RegistroM105;
    TRegistroM110List RegistroM110;
};
using TRegistroM100List = TRegistroList<TRegistroM100>;

// Adds no fields, but a type of its own keeps M205 and M605 lists apart at compile time, so a
// record cannot land in the wrong half.
class TRegistroM205 : public TCamposDebito {};
using TRegistroM205List = TRegistroList<TRegistroM205>;
// Has no list type because it is embedded in the M210 and not added to a list.
class TRegistroM211 : public TCamposCooperativa {};
class TRegistroM215 : public TCamposAjusteBase {};
using TRegistroM215List = TRegistroList<TRegistroM215>;

class TRegistroM225 : public TCamposDetalheAjuste {
public:
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
};
using TRegistroM225List = TRegistroList<TRegistroM225>;

class TRegistroM220 : public TCamposAjuste {
public:
    // RegistroM225New reaches this list through the latest M220 of the latest M210.
    TRegistroM225List RegistroM225;
};
using TRegistroM220List = TRegistroList<TRegistroM220>;

class TRegistroM230 : public TCamposDiferimento {};
using TRegistroM230List = TRegistroList<TRegistroM230>;

class TRegistroM210 : public TCamposContribuicao {
public:
    // The two adjustments of the base and the three fields after them are the part
    // CamposContribuicao takes as separate arguments.
    Currency VL_AJUS_ACRES_BC_PIS;
    Currency VL_AJUS_REDUC_BC_PIS;
    QVariant ALIQ_PIS;
    QVariant QUANT_BC_PIS;
    QVariant ALIQ_PIS_QUANT;
    // It exists for other companies too, but its line is meant for cooperatives, which Cooperativa
    // decides.
    TRegistroM211 RegistroM211; // every M210 has one
    TRegistroM215List RegistroM215;
    TRegistroM220List RegistroM220;
    TRegistroM230List RegistroM230;
};
using TRegistroM210List = TRegistroList<TRegistroM210>;

// There is one per opener, held by value, so its M205 and M210 lists are ready for use as soon as
// the opener exists.
class TRegistroM200 : public TCamposTotalContribuicao {
public:
    TRegistroM205List RegistroM205;
    TRegistroM210List RegistroM210;
};

class TRegistroM300 : public TCamposContribuicaoDiferida {};
using TRegistroM300List = TRegistroList<TRegistroM300>;

// The one register here without a COFINS twin, which is why its fields are declared directly and
// not taken from a shared base.
class TRegistroM350 {
public:
    Currency VL_TOT_FOL;
    Currency VL_EXC_BC;
    Currency VL_TOT_BC;
    Currency ALIQ_PIS_FOL;
    Currency VL_TOT_CONT_FOL;
};

class TRegistroM410 : public TCamposReceitaNatureza {};
using TRegistroM410List = TRegistroList<TRegistroM410>;

class TRegistroM400 : public TCamposReceitaSemContribuicao {
public:
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    TRegistroM410List RegistroM410;

    // Lets a caller find an existing record for the same key before adding another. All three
    // texts must match exactly, including case: with a record ("101", "3.1", "") in the list, a
    // search for ("101", "3.2", "") finds nothing. In Qt a null QString equals an empty one, so an
    // unset description matches "".
    TRegistroM410* LocalizaRegistroM410(const QString& ANAT_REC, const QString& ACOD_CTA,
                                        const QString& ADESC_COMPL) const {
        // A linear scan that stops at the first match, so if duplicates were added the earliest
        // wins. The pointer returned is still held by the list: do not delete it, nor use it after
        // the list is cleared.
        for (const auto& r : RegistroM410)
            if (r->NAT_REC == ANAT_REC && r->COD_CTA == ACOD_CTA && r->DESC_COMPL == ADESC_COMPL)
                return r.get();
        // Also the result for an empty list, so callers must test for null before using it.
        return nullptr;
    }
};
using TRegistroM400List = TRegistroList<TRegistroM400>;

// --- COFINS: M500 to M810 ---

class TRegistroM505 : public TCamposBaseCredito {
public:
    // The COFINS code has its own enum type, so the compiler rejects a PIS/Pasep code assigned
    // here by mistake.
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    // Mirrors the six fields of M105 in the same order, which lets both records go through
    // CamposBaseCredito.
    QVariant VL_BC_COFINS_TOT;
    QVariant VL_BC_COFINS_CUM;
    QVariant VL_BC_COFINS_NC;
    QVariant VL_BC_COFINS;
    QVariant QUANT_BC_COFINS_TOT;
    QVariant QUANT_BC_COFINS;
};
using TRegistroM505List = TRegistroList<TRegistroM505>;

class TRegistroM515 : public TCamposDetalheAjuste {
public:
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
};
using TRegistroM515List = TRegistroList<TRegistroM515>;

class TRegistroM510 : public TCamposAjuste {
public:
    // Follows the M110 and M115 pair, with the COFINS CST in the details.
    TRegistroM515List RegistroM515;
};
using TRegistroM510List = TRegistroList<TRegistroM510>;

class TRegistroM500 : public TCamposCredito {
public:
    // These four go to CamposCredito in the same places as the PIS/Pasep fields of M100.
    QVariant VL_BC_COFINS;
    QVariant ALIQ_COFINS;
    QVariant QUANT_BC_COFINS;
    QVariant ALIQ_COFINS_QUANT;
    Currency VL_CRED_DIFER;
    TRegistroM505List RegistroM505;
    TRegistroM510List RegistroM510;
};
using TRegistroM500List = TRegistroList<TRegistroM500>;

class TRegistroM605 : public TCamposDebito {};
using TRegistroM605List = TRegistroList<TRegistroM605>;
// Embedded in M610 as M211 is in M210, hence no list type.
class TRegistroM611 : public TCamposCooperativa {};
class TRegistroM615 : public TCamposAjusteBase {};
using TRegistroM615List = TRegistroList<TRegistroM615>;

class TRegistroM625 : public TCamposDetalheAjuste {
public:
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
};
using TRegistroM625List = TRegistroList<TRegistroM625>;

class TRegistroM620 : public TCamposAjuste {
public:
    TRegistroM625List RegistroM625;
};
using TRegistroM620List = TRegistroList<TRegistroM620>;

class TRegistroM630 : public TCamposDiferimento {};
using TRegistroM630List = TRegistroList<TRegistroM630>;

class TRegistroM610 : public TCamposContribuicao {
public:
    // Counterparts of the M210 fields, in the same order; a change to one class needs the same
    // change in the other while they share CamposContribuicao.
    Currency VL_AJUS_ACRES_BC_COFINS;
    Currency VL_AJUS_REDUC_BC_COFINS;
    QVariant ALIQ_COFINS;
    QVariant QUANT_BC_COFINS;
    QVariant ALIQ_COFINS_QUANT;
    TRegistroM611 RegistroM611; // every M610 has one
    TRegistroM615List RegistroM615;
    TRegistroM620List RegistroM620;
    TRegistroM630List RegistroM630;
};
using TRegistroM610List = TRegistroList<TRegistroM610>;

// Like M200 it is held by value in the opener, so it needs no creation step.
class TRegistroM600 : public TCamposTotalContribuicao {
public:
    TRegistroM605List RegistroM605;
    TRegistroM610List RegistroM610;
};

class TRegistroM700 : public TCamposContribuicaoDiferida {};
using TRegistroM700List = TRegistroList<TRegistroM700>;

class TRegistroM810 : public TCamposReceitaNatureza {};
using TRegistroM810List = TRegistroList<TRegistroM810>;

class TRegistroM800 : public TCamposReceitaSemContribuicao {
public:
    // Part of the key of LocalizaRegistroM800, so set it before searching; a record left with this
    // default is found as a normal-rate one.
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    TRegistroM810List RegistroM810;

    // Works like LocalizaRegistroM410, within this M800 only: a match under another M800 is not
    // seen.
    TRegistroM810* LocalizaRegistroM810(const QString& ANAT_REC, const QString& ACOD_CTA,
                                        const QString& ADESC_COMPL) const {
        for (const auto& r : RegistroM810)
            if (r->NAT_REC == ANAT_REC && r->COD_CTA == ACOD_CTA && r->DESC_COMPL == ADESC_COMPL)
                return r.get();
        return nullptr;
    }
};
using TRegistroM800List = TRegistroList<TRegistroM800>;

// Root of the tree. It owns the branches, so releasing the opener ends the life of each record
// below it, and pointers obtained from the builders must not be kept past that.
class TRegistroM001 : public TOpenBlocos {
public:
    TRegistroM100List RegistroM100;
    // Held by value, so it is present even when the caller never fills it; the same goes for M350
    // and M600.
    TRegistroM200 RegistroM200;
    TRegistroM300List RegistroM300;
    TRegistroM350 RegistroM350;
    TRegistroM400List RegistroM400;
    TRegistroM500List RegistroM500;
    TRegistroM600 RegistroM600;
    TRegistroM700List RegistroM700;
    TRegistroM800List RegistroM800;

    // The key is the CST, the account and the description; the total is not compared. A caller
    // adding up revenue can look here first and add to the record found, calling RegistroM400New
    // only on null.
    TRegistroM400* LocalizaRegistroM400(TCstPis ACST_PIS, const QString& ACOD_CTA, const QString& ADESC_COMPL) const {
        for (const auto& r : RegistroM400)
            if (r->CST_PIS == ACST_PIS && r->COD_CTA == ACOD_CTA && r->DESC_COMPL == ADESC_COMPL)
                return r.get();
        return nullptr;
    }
    TRegistroM800* LocalizaRegistroM800(TCstCofins ACST_COFINS, const QString& ACOD_CTA,
                                        const QString& ADESC_COMPL) const {
        // Returns the first match in order of insertion, and null when the list is empty or no
        // record has all three values.
        for (const auto& r : RegistroM800)
            if (r->CST_COFINS == ACST_COFINS && r->COD_CTA == ACOD_CTA && r->DESC_COMPL == ADESC_COMPL)
                return r.get();
        return nullptr;
    }
};

class TRegistroM990 {
public:
    // The base class template gets a pointer to this member as an argument, which is how it can
    // reach the line total without knowing the field's name.
    int QTD_LIN_M = 0;
};

// Only declared at this point. Code that uses its members needs a definition or a specialisation
// for the type in view first.
template <typename T> struct TLadoM;

class TBloco_M : public TBlocoAberto<TRegistroM001, TRegistroM990, &TRegistroM990::QTD_LIN_M> {
public:
    TBloco_M();
    ~TBloco_M() override;

    // Also serves as the reset: it clears the counters as well as building the opener and closer,
    // so pointers taken before the call should be treated as stale.
    void CriaRegistros() override;
    void LiberaRegistros() override;

    // Gives a bare pointer to an object the block keeps owning; it may be null, a case the writers
    // also test for.
    TRegistroM001* RegistroM001() const { return FAbertura.get(); }
    TRegistroM990* RegistroM990() const { return FEncerramento.get(); }

    // --- builders ---
    TRegistroM001* RegistroM001New() { return FAbertura.get(); }
    TRegistroM100* RegistroM100New();
    TRegistroM105* RegistroM105New();
    TRegistroM110* RegistroM110New();
    TRegistroM115* RegistroM115New();
    // Returns the embedded object, so repeated calls give the same M200 and do not clear earlier
    // values. It dereferences the opener, which must exist.
    TRegistroM200* RegistroM200New() { return &FAbertura->RegistroM200; }
    TRegistroM205* RegistroM205New();
    TRegistroM210* RegistroM210New();
    TRegistroM211* RegistroM211New(); // the one the last M210 owns
    TRegistroM215* RegistroM215New();
    TRegistroM220* RegistroM220New();
    TRegistroM225* RegistroM225New();
    TRegistroM230* RegistroM230New();
    TRegistroM300* RegistroM300New();
    // Same rule as RegistroM200New: a second call edits the same record and does not add one.
    TRegistroM350* RegistroM350New() { return &FAbertura->RegistroM350; }
    TRegistroM400* RegistroM400New();
    TRegistroM410* RegistroM410New();
    TRegistroM500* RegistroM500New();
    TRegistroM505* RegistroM505New();
    TRegistroM510* RegistroM510New();
    TRegistroM515* RegistroM515New();
    TRegistroM600* RegistroM600New() { return &FAbertura->RegistroM600; }
    TRegistroM605* RegistroM605New();
    TRegistroM610* RegistroM610New();
    TRegistroM611* RegistroM611New(); // the one the last M610 owns
    TRegistroM615* RegistroM615New();
    TRegistroM620* RegistroM620New();
    TRegistroM625* RegistroM625New();
    TRegistroM630* RegistroM630New();
    TRegistroM700* RegistroM700New();
    TRegistroM800* RegistroM800New();
    TRegistroM810* RegistroM810New();

    // --- writers called by the component ---
    void WriteRegistroM001();
    // To be called after WriteRegistroM001, since the closer ends the block.
    void WriteRegistroM990();

    // --- lines written per register ---
    int RegistroM100Count = 0;
    int RegistroM105Count = 0;
    int RegistroM110Count = 0;
    int RegistroM115Count = 0;
    int RegistroM200Count = 0;
    int RegistroM205Count = 0;
    int RegistroM210Count = 0;
    int RegistroM211Count = 0;
    int RegistroM215Count = 0;
    int RegistroM220Count = 0;
    int RegistroM225Count = 0;
    int RegistroM230Count = 0;
    int RegistroM300Count = 0;
    int RegistroM350Count = 0;
    int RegistroM400Count = 0;
    int RegistroM410Count = 0;
    int RegistroM500Count = 0;
    int RegistroM505Count = 0;
    int RegistroM510Count = 0;
    int RegistroM515Count = 0;
    int RegistroM600Count = 0;
    int RegistroM605Count = 0;
    int RegistroM610Count = 0;
    int RegistroM611Count = 0;
    int RegistroM615Count = 0;
    int RegistroM620Count = 0;
    int RegistroM625Count = 0;
    int RegistroM630Count = 0;
    int RegistroM700Count = 0;
    int RegistroM800Count = 0;
    int RegistroM810Count = 0;

protected:
    // Const, as it only reads the counters and adds entries to the table it is given.
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    // M211 and M611 follow every M210 and M610 of a cooperative.
    bool Cooperativa() const;

    // The twins' lines, without the record code.
    QString CamposAjuste(const TCamposAjuste& r) const;
    // ACST is the code already turned into text, which keeps this method free of the two enum
    // types.
    QString CamposDetalheAjuste(const TCamposDetalheAjuste& r, const QString& ACST) const;
    QString CamposTotalContribuicao(const TCamposTotalContribuicao& r) const;
    QString CamposCooperativa(const TCamposCooperativa& r) const;
    QString CamposAjusteBase(const TCamposAjusteBase& r) const;
    QString CamposDiferimento(const TCamposDiferimento& r) const;
    QString CamposContribuicaoDiferida(const TCamposContribuicaoDiferida& r) const;
    // Takes the CST as text for the same reason; M410 and M810 have none, so CamposReceitaNatureza
    // needs only the record.
    QString CamposReceitaSemContribuicao(const TCamposReceitaSemContribuicao& r, const QString& ACST) const;
    QString CamposReceitaNatureza(const TCamposReceitaNatureza& r) const;
    // M100/M500: the shared fields around the four of the contribution.
    QString CamposCredito(const TCamposCredito& r, const QVariant& AVL_BC, const QVariant& AALIQ,
                          const QVariant& AQUANT_BC, const QVariant& AALIQ_QUANT, Currency AVL_CRED_DIF) const;
    // M105/M505.
    QString CamposBaseCredito(const TCamposBaseCredito& r, const QString& ACST, const QVariant& AVL_BC_TOT,
                              const QVariant& AVL_BC_CUM, const QVariant& AVL_BC_NC, const QVariant& AVL_BC,
                              const QVariant& AQUANT_BC_TOT, const QVariant& AQUANT_BC) const;
    // M210/M610: twelve fields before 3.1.0, fifteen from it.
    QString CamposContribuicao(const TCamposContribuicao& r, Currency AAJUS_ACRES_BC, Currency AAJUS_REDUC_BC,
                               const QVariant& AALIQ, const QVariant& AQUANT_BC, const QVariant& AALIQ_QUANT) const;

    // The register writers are private because WriteRegistroM001 calls them in the order the block
    // needs; calling one alone would put its lines out of place.
    void WriteRegistroM100(TRegistroM001* ARegistroM001);
    void WriteRegistroM200(TRegistroM001* ARegistroM001);
    void WriteRegistroM300(TRegistroM001* ARegistroM001);
    void WriteRegistroM350(TRegistroM001* ARegistroM001);
    void WriteRegistroM400(TRegistroM001* ARegistroM001);
    void WriteRegistroM500(TRegistroM001* ARegistroM001);
    void WriteRegistroM600(TRegistroM001* ARegistroM001);
    // The record type is deduced from the list, so a single body can handle both M100 and M500.
    // Being a template, its definition must be visible where it is instantiated.
    template <typename TCredito> void EscreveCreditos(const TRegistroList<TCredito>& ALista);
    // Takes the total by const reference, so writing cannot change it. TTotal can be the M200 or
    // the M600 type, whose different child lists are why a shared base class would not be enough.
    template <typename TTotal> void EscreveApuracao(const TTotal& ATotal);
    void WriteRegistroM700(TRegistroM001* ARegistroM001);
    void WriteRegistroM800(TRegistroM001* ARegistroM001);
};

} // namespace contrib
