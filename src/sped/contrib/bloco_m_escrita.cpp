// Block M: the writers. The PIS/Pasep side (M100 to M410) and the COFINS
// side (M500 to M810) are written in the same pattern; twins share their
// line builder, given the record code.

#include "bloco_m.h"

#include <iterator>

namespace contrib {

namespace {

// COD_AJ of M110, M220, M510, M620: the members of block P have no code here.
const char* const CodigosCodAj[] = {"01", "02", "03", "04", "05", "06"};
// NAT_CRED_DESC of M300, M700.
const char* const CodigosNatCredDesc[] = {"01", "02", "03", "04"};
// Ties the table to the enum at compile time: with four codes, ncdPresAgroindustria must have
// ordinal 3. Inserting a member before it without adding a code here stops the build. CodigosCodAj
// has no such check, because its enum also holds members that have no code in this block.
static_assert(std::size(CodigosNatCredDesc) == Ord(TNatCredDesc::ncdPresAgroindustria) + 1);

} // namespace

// --- the twins' lines ---

QString TBloco_M::CamposAjuste(const TCamposAjuste& r) const {
    // Returns only the fields. The caller puts Reg(code) in front, which is how M110, M220, M510
    // and M620 can all use it. The order of the operands is the order of the fields in the line,
    // and since every operand is text, swapping two of them still compiles.
    return e(IndAJToStr(r.IND_AJ))                     //
           + m(r.VL_AJ)                                //
           + eTabela(CodigosCodAj, r.COD_AJ, "TCodAj") //
           + s(r.NUM_DOC)                              //
           + s(r.DESCR_AJ)                             //
           + d(r.DT_REF);
}

// ACST arrives already converted to text because the record keeps it in CST_PIS on one side and
// CST_COFINS on the other. The callers get it from TLadoM's Cst, so this builder never needs to
// know which tax it is writing.
QString TBloco_M::CamposDetalheAjuste(const TCamposDetalheAjuste& r, const QString& ACST) const {
    return m(r.DET_VALOR_AJ)  //
           + e(ACST)          // CST_PIS / CST_COFINS
           + m(r.DET_BC_CRED) //
           + m(r.DET_ALIQ)    //
           + d(r.DT_OPER_AJ)  //
           + s(r.DESC_AJ)     //
           + s(r.COD_CTA)     //
           + s(r.INFO_COMPL);
}

// Twelve amounts in fixed order: seven for the NC part, four for the CUM part, then the grand
// total. Each is copied from the record and nothing is added up here, so whoever fills M200 or
// M600 must supply totals that agree with the M210 or M610 records below it.
QString TBloco_M::CamposTotalContribuicao(const TCamposTotalContribuicao& r) const {
    return m(r.VL_TOT_CONT_NC_PER)     //
           + m(r.VL_TOT_CRED_DESC)     //
           + m(r.VL_TOT_CRED_DESC_ANT) //
           + m(r.VL_TOT_CONT_NC_DEV)   //
           + m(r.VL_RET_NC)            //
           + m(r.VL_OUT_DED_NC)        //
           + m(r.VL_CONT_NC_REC)       //
           + m(r.VL_TOT_CONT_CUM_PER)  //
           + m(r.VL_RET_CUM)           //
           + m(r.VL_OUT_DED_CUM)       //
           + m(r.VL_CONT_CUM_REC)      //
           + m(r.VL_TOT_CONT_REC);
}

// Used for M211 and M611, which EscreveApuracao writes only when Cooperativa() holds. VL_BC_CONT
// is taken as given; it is not worked out from the exclusions in front of it.
QString TBloco_M::CamposCooperativa(const TCamposCooperativa& r) const {
    return e(IndTipCoopToStr(r.IND_TIP_COOP)) //
           + m(r.VL_BC_CONT_ANT_EXC_COOP)     //
           + m(r.VL_EXC_COOP_GER)             //
           + m(r.VL_EXC_ESP_COOP)             //
           + m(r.VL_BC_CONT);
}

// M215 and M615 hold the same record type, TCamposAjusteBase, so unlike the other adjustment
// builders' callers, theirs have no side-specific value to look up.
QString TBloco_M::CamposAjusteBase(const TCamposAjusteBase& r) const {
    return e(IndAJToStr(r.IND_AJ_BC))              //
           + m(r.VL_AJ_BC)                         //
           + e(TabCodAjBaseCalcToStr(r.COD_AJ_BC)) //
           + s(r.NUM_DOC)                          //
           + s(r.DESCR_AJ_BC)                      //
           + d(r.DT_REF)                           //
           + s(r.COD_CTA)                          //
           + s(r.CNPJ)                             //
           + s(r.INFO_COMPL);
}

// Serves M230 and M630. COD_CRED is plain text here and goes out through s, with no enum
// conversion to reject a wrong code.
QString TBloco_M::CamposDiferimento(const TCamposDiferimento& r) const {
    return s(r.CNPJ)           //
           + m(r.VL_VEND)      //
           + m(r.VL_NAO_RECEB) //
           + m(r.VL_CONT_DIF)  //
           + m(r.VL_CRED_DIF)  //
           + s(r.COD_CRED);
}

// Serves M300 and M700. The two coded fields take different routes: COD_CONT has its own
// conversion function, while NAT_CRED_DESC is looked up in CodigosNatCredDesc, so a new nature of
// credit needs a new entry in that table.
QString TBloco_M::CamposContribuicaoDiferida(const TCamposContribuicaoDiferida& r) const {
    return e(CodContToStr(r.COD_CONT))                                    //
           + m(r.VL_CONT_APUR_DIFER)                                      //
           + eTabela(CodigosNatCredDesc, r.NAT_CRED_DESC, "TNatCredDesc") //
           + m(r.VL_CRED_DESC_DIFER)                                      //
           + m(r.VL_CONT_DIFER_ANT)                                       //
           + s(r.PER_APUR)                                                //
           + d(r.DT_RECEB);
}

// M400 and M800 pass their whole record as r and their CST separately as text, because only the
// CST field differs in name between the two.
QString TBloco_M::CamposReceitaSemContribuicao(const TCamposReceitaSemContribuicao& r, const QString& ACST) const {
    return e(ACST)           // CST_PIS / CST_COFINS
           + m(r.VL_TOT_REC) //
           + s(r.COD_CTA)    //
           + s(r.DESC_COMPL);
}

QString TBloco_M::CamposReceitaNatureza(const TCamposReceitaNatureza& r) const {
    return s(r.NAT_REC)   //
           + m(r.VL_REC)  //
           + s(r.COD_CTA) //
           + s(r.DESC_COMPL);
}

// The parameters are the fields whose names differ between M100 and M500; the rest is read from r.
// Four of them are neighbouring QVariants, so a caller that mixes up their order still compiles
// and puts values in the wrong columns. They stay QVariant up to v and vf, so an unset value
// reaches the formatter as unset instead of being turned into zero on the way.
QString TBloco_M::CamposCredito(const TCamposCredito& r, const QVariant& AVL_BC, const QVariant& AALIQ,
                                const QVariant& AQUANT_BC, const QVariant& AALIQ_QUANT, Currency AVL_CRED_DIF) const {
    // IND_CRED_ORI and IND_DESC_CRED are written as the ordinal of their enum, so the declaration
    // order of those enums is part of the file format. Reordering their members would change the
    // output without any compile error.
    return s(r.COD_CRED)             //
           + i(Ord(r.IND_CRED_ORI))  //
           + v(AVL_BC)               // VL_BC_PIS / VL_BC_COFINS
           + vf(AALIQ, 4)            // ALIQ_PIS / ALIQ_COFINS
           + v(AQUANT_BC)            // QUANT_BC_PIS / QUANT_BC_COFINS
           + vf(AALIQ_QUANT, 4)      // ALIQ_PIS_QUANT / ALIQ_COFINS_QUANT
           + m(r.VL_CRED)            //
           + m(r.VL_AJUS_ACRES)      //
           + m(r.VL_AJUS_REDUC)      //
           + m(AVL_CRED_DIF)         // VL_CRED_DIF / VL_CRED_DIFER
           + m(r.VL_CRED_DISP)       //
           + i(Ord(r.IND_DESC_CRED)) //
           + v(r.VL_CRED_DESC)       //
           + m(r.SLD_CRED);
}

// Serves M105 and M505. The base amounts must be passed in the order TOT, CUM, NC and then the
// plain base, followed by the two quantities; all six have the same type, so the compiler cannot
// catch a swap.
QString TBloco_M::CamposBaseCredito(const TCamposBaseCredito& r, const QString& ACST, const QVariant& AVL_BC_TOT,
                                    const QVariant& AVL_BC_CUM, const QVariant& AVL_BC_NC, const QVariant& AVL_BC,
                                    const QVariant& AQUANT_BC_TOT, const QVariant& AQUANT_BC) const {
    return e(NatBcCredToStr(r.NAT_BC_CRED)) //
           + e(ACST)                        // CST_PIS / CST_COFINS
           + v(AVL_BC_TOT)                  //
           + v(AVL_BC_CUM)                  //
           + v(AVL_BC_NC)                   //
           + v(AVL_BC)                      //
           + vf(AQUANT_BC_TOT, 3)           //
           + vf(AQUANT_BC, 3)               //
           + s(r.DESC_CRED);
}

// Serves M210 and M610, whose number of fields depends on the layout version: 12 after the record
// code before vlVersao310, and 15 from that version on.
QString TBloco_M::CamposContribuicao(const TCamposContribuicao& r, Currency AAJUS_ACRES_BC, Currency AAJUS_REDUC_BC,
                                     const QVariant& AALIQ, const QVariant& AQUANT_BC,
                                     const QVariant& AALIQ_QUANT) const {
    QString ajustesBase;
    // The three base adjustment fields exist only from vlVersao310 on. Before that ajustesBase
    // stays an empty string, and adding it to the line below contributes nothing, not even empty
    // fields, so ALIQ follows VL_BC_CONT directly.
    if (DesdeVersao(TCodVer::vlVersao310))
        ajustesBase = m(AAJUS_ACRES_BC)   // VL_AJUS_ACRES_BC_PIS / _COFINS
                      + m(AAJUS_REDUC_BC) // VL_AJUS_REDUC_BC_PIS / _COFINS
                      + m(r.VL_BC_CONT_AJUS);
    // ajustesBase has to stay between VL_BC_CONT and the rate. Moving it would shift every later
    // column in the newer layout while leaving the older one unchanged, so a test with an old
    // version would not show it.
    return e(CodContToStr(r.COD_CONT)) //
           + m(r.VL_REC_BRT)           //
           + m(r.VL_BC_CONT)           //
           + ajustesBase               //
           + vf(AALIQ, 4)              // ALIQ_PIS / ALIQ_COFINS
           + vf(AQUANT_BC, 3)          // QUANT_BC_PIS / QUANT_BC_COFINS
           + vf(AALIQ_QUANT, 4)        // ALIQ_PIS_QUANT / ALIQ_COFINS_QUANT
           + m(r.VL_CONT_APUR)         //
           + m(r.VL_AJUS_ACRES)        //
           + m(r.VL_AJUS_REDUC)        //
           + v(r.VL_CONT_DIFER)        //
           + v(r.VL_CONT_DIFER_ANT)    //
           + m(r.VL_CONT_PER);
}

// --- the two sides ---

// What tells the PIS/Pasep side (M100, M200 groups) from the COFINS one
// (M500, M600 groups).
template <typename T> struct TLadoM;

// The names declared here are the contract EscreveCreditos compiles against. The primary template
// has no definition, so using a record type without a specialization is a compile error, and so is
// a specialization that lacks a name the writer uses.
template <> struct TLadoM<TRegistroM100> {
    static constexpr const char* Credito = "M100";
    static constexpr const char* Base = "M105";
    static constexpr const char* Ajuste = "M110";
    static constexpr const char* Detalhe = "M115";
    // The counters are pointers to members because they belong to a TBloco_M object and not to the
    // side. The writer applies them with this->*, so each block instance counts its own lines.
    static constexpr int TBloco_M::*ContaCredito = &TBloco_M::RegistroM100Count;
    static constexpr int TBloco_M::*ContaBase = &TBloco_M::RegistroM105Count;
    static constexpr int TBloco_M::*ContaAjuste = &TBloco_M::RegistroM110Count;
    static constexpr int TBloco_M::*ContaDetalhe = &TBloco_M::RegistroM115Count;
    // The list accessors return references, so walking a credit's children copies no list.
    static const TRegistroM105List& Bases(const TRegistroM100& r) { return r.RegistroM105; }
    static const TRegistroM110List& Ajustes(const TRegistroM100& r) { return r.RegistroM110; }
    static const TRegistroM115List& Detalhes(const TRegistroM110& r) { return r.RegistroM115; }
    // Cst is overloaded on the record type: M105 and M115 each have their own CST_PIS, and the
    // writer calls L::Cst for either without naming it.
    static QString Cst(const TRegistroM105& r) { return CstPisToStr(r.CST_PIS); }
    static QString Cst(const TRegistroM115& r) { return CstPisToStr(r.CST_PIS); }
    // These accessors give one common name to fields whose real names carry the tax, such as
    // VL_BC_PIS here and VL_BC_COFINS in the M500 specialization.
    static const QVariant& VL_BC(const TRegistroM100& r) { return r.VL_BC_PIS; }
    static const QVariant& ALIQ(const TRegistroM100& r) { return r.ALIQ_PIS; }
    static const QVariant& QUANT_BC(const TRegistroM100& r) { return r.QUANT_BC_PIS; }
    static const QVariant& ALIQ_QUANT(const TRegistroM100& r) { return r.ALIQ_PIS_QUANT; }
    static Currency VL_CRED_DIF(const TRegistroM100& r) { return r.VL_CRED_DIF; }
    static const QVariant& VL_BC_TOT(const TRegistroM105& r) { return r.VL_BC_PIS_TOT; }
    static const QVariant& VL_BC_CUM(const TRegistroM105& r) { return r.VL_BC_PIS_CUM; }
    static const QVariant& VL_BC_NC(const TRegistroM105& r) { return r.VL_BC_PIS_NC; }
    static const QVariant& VL_BC(const TRegistroM105& r) { return r.VL_BC_PIS; }
    static const QVariant& QUANT_BC_TOT(const TRegistroM105& r) { return r.QUANT_BC_PIS_TOT; }
    static const QVariant& QUANT_BC(const TRegistroM105& r) { return r.QUANT_BC_PIS; }
};

// Must offer the same names as the M100 specialization, each pointing to the matching M5xx record.
// A copied line that still names an M1xx counter would compile, since all counters are int members
// of the same class, and would count the line under the wrong register.
template <> struct TLadoM<TRegistroM500> {
    static constexpr const char* Credito = "M500";
    static constexpr const char* Base = "M505";
    static constexpr const char* Ajuste = "M510";
    static constexpr const char* Detalhe = "M515";
    static constexpr int TBloco_M::*ContaCredito = &TBloco_M::RegistroM500Count;
    static constexpr int TBloco_M::*ContaBase = &TBloco_M::RegistroM505Count;
    static constexpr int TBloco_M::*ContaAjuste = &TBloco_M::RegistroM510Count;
    static constexpr int TBloco_M::*ContaDetalhe = &TBloco_M::RegistroM515Count;
    static const TRegistroM505List& Bases(const TRegistroM500& r) { return r.RegistroM505; }
    static const TRegistroM510List& Ajustes(const TRegistroM500& r) { return r.RegistroM510; }
    static const TRegistroM515List& Detalhes(const TRegistroM510& r) { return r.RegistroM515; }
    static QString Cst(const TRegistroM505& r) { return CstCofinsToStr(r.CST_COFINS); }
    static QString Cst(const TRegistroM515& r) { return CstCofinsToStr(r.CST_COFINS); }
    static const QVariant& VL_BC(const TRegistroM500& r) { return r.VL_BC_COFINS; }
    static const QVariant& ALIQ(const TRegistroM500& r) { return r.ALIQ_COFINS; }
    static const QVariant& QUANT_BC(const TRegistroM500& r) { return r.QUANT_BC_COFINS; }
    static const QVariant& ALIQ_QUANT(const TRegistroM500& r) { return r.ALIQ_COFINS_QUANT; }
    // The record field is called VL_CRED_DIFER on this side and VL_CRED_DIF in M100. The accessor
    // keeps one name for both, so the writer need not know about the difference.
    static Currency VL_CRED_DIF(const TRegistroM500& r) { return r.VL_CRED_DIFER; }
    static const QVariant& VL_BC_TOT(const TRegistroM505& r) { return r.VL_BC_COFINS_TOT; }
    static const QVariant& VL_BC_CUM(const TRegistroM505& r) { return r.VL_BC_COFINS_CUM; }
    static const QVariant& VL_BC_NC(const TRegistroM505& r) { return r.VL_BC_COFINS_NC; }
    static const QVariant& VL_BC(const TRegistroM505& r) { return r.VL_BC_COFINS; }
    static const QVariant& QUANT_BC_TOT(const TRegistroM505& r) { return r.QUANT_BC_COFINS_TOT; }
    static const QVariant& QUANT_BC(const TRegistroM505& r) { return r.QUANT_BC_COFINS; }
};

// Same idea for the M200 group, used by EscreveApuracao. Ajuste and Detalhe also exist in the M100
// specialization but mean M220 and M225 here; which pair applies follows from the type the writer
// was instantiated with.
template <> struct TLadoM<TRegistroM200> {
    static constexpr const char* Total = "M200";
    static constexpr const char* Debito = "M205";
    static constexpr const char* Contribuicao = "M210";
    static constexpr const char* Cooperativa = "M211";
    static constexpr const char* AjusteBase = "M215";
    static constexpr const char* Ajuste = "M220";
    static constexpr const char* Detalhe = "M225";
    static constexpr const char* Diferimento = "M230";
    static constexpr int TBloco_M::*ContaTotal = &TBloco_M::RegistroM200Count;
    static constexpr int TBloco_M::*ContaDebito = &TBloco_M::RegistroM205Count;
    static constexpr int TBloco_M::*ContaContribuicao = &TBloco_M::RegistroM210Count;
    static constexpr int TBloco_M::*ContaCooperativa = &TBloco_M::RegistroM211Count;
    static constexpr int TBloco_M::*ContaAjusteBase = &TBloco_M::RegistroM215Count;
    static constexpr int TBloco_M::*ContaAjuste = &TBloco_M::RegistroM220Count;
    static constexpr int TBloco_M::*ContaDetalhe = &TBloco_M::RegistroM225Count;
    static constexpr int TBloco_M::*ContaDiferimento = &TBloco_M::RegistroM230Count;
    static const TRegistroM205List& Debitos(const TRegistroM200& r) { return r.RegistroM205; }
    static const TRegistroM210List& Contribuicoes(const TRegistroM200& r) { return r.RegistroM210; }
    // Returns a single record and not a list: each M210 owns exactly one M211, which is why the
    // writer handles it outside EscreveLista.
    static const TRegistroM211& Cooperativas(const TRegistroM210& r) { return r.RegistroM211; }
    static const TRegistroM215List& AjustesBase(const TRegistroM210& r) { return r.RegistroM215; }
    static const TRegistroM220List& Ajustes(const TRegistroM210& r) { return r.RegistroM220; }
    static const TRegistroM225List& Detalhes(const TRegistroM220& r) { return r.RegistroM225; }
    static const TRegistroM230List& Diferimentos(const TRegistroM210& r) { return r.RegistroM230; }
    static QString Cst(const TRegistroM225& r) { return CstPisToStr(r.CST_PIS); }
    // The two base adjustments are read for every layout version; CamposContribuicao decides
    // whether they reach the line.
    static Currency VL_AJUS_ACRES_BC(const TRegistroM210& r) { return r.VL_AJUS_ACRES_BC_PIS; }
    static Currency VL_AJUS_REDUC_BC(const TRegistroM210& r) { return r.VL_AJUS_REDUC_BC_PIS; }
    static const QVariant& ALIQ(const TRegistroM210& r) { return r.ALIQ_PIS; }
    static const QVariant& QUANT_BC(const TRegistroM210& r) { return r.QUANT_BC_PIS; }
    static const QVariant& ALIQ_QUANT(const TRegistroM210& r) { return r.ALIQ_PIS_QUANT; }
};

// Twin of the M200 specialization and subject to the same rule: same names, and every code,
// counter and accessor must belong to the M6xx family.
template <> struct TLadoM<TRegistroM600> {
    static constexpr const char* Total = "M600";
    static constexpr const char* Debito = "M605";
    static constexpr const char* Contribuicao = "M610";
    static constexpr const char* Cooperativa = "M611";
    static constexpr const char* AjusteBase = "M615";
    static constexpr const char* Ajuste = "M620";
    static constexpr const char* Detalhe = "M625";
    static constexpr const char* Diferimento = "M630";
    static constexpr int TBloco_M::*ContaTotal = &TBloco_M::RegistroM600Count;
    static constexpr int TBloco_M::*ContaDebito = &TBloco_M::RegistroM605Count;
    static constexpr int TBloco_M::*ContaContribuicao = &TBloco_M::RegistroM610Count;
    static constexpr int TBloco_M::*ContaCooperativa = &TBloco_M::RegistroM611Count;
    static constexpr int TBloco_M::*ContaAjusteBase = &TBloco_M::RegistroM615Count;
    static constexpr int TBloco_M::*ContaAjuste = &TBloco_M::RegistroM620Count;
    static constexpr int TBloco_M::*ContaDetalhe = &TBloco_M::RegistroM625Count;
    static constexpr int TBloco_M::*ContaDiferimento = &TBloco_M::RegistroM630Count;
    static const TRegistroM605List& Debitos(const TRegistroM600& r) { return r.RegistroM605; }
    static const TRegistroM610List& Contribuicoes(const TRegistroM600& r) { return r.RegistroM610; }
    // As with M211, one M611 record per M610.
    static const TRegistroM611& Cooperativas(const TRegistroM610& r) { return r.RegistroM611; }
    static const TRegistroM615List& AjustesBase(const TRegistroM610& r) { return r.RegistroM615; }
    static const TRegistroM620List& Ajustes(const TRegistroM610& r) { return r.RegistroM620; }
    static const TRegistroM625List& Detalhes(const TRegistroM620& r) { return r.RegistroM625; }
    static const TRegistroM630List& Diferimentos(const TRegistroM610& r) { return r.RegistroM630; }
    static QString Cst(const TRegistroM625& r) { return CstCofinsToStr(r.CST_COFINS); }
    static Currency VL_AJUS_ACRES_BC(const TRegistroM610& r) { return r.VL_AJUS_ACRES_BC_COFINS; }
    static Currency VL_AJUS_REDUC_BC(const TRegistroM610& r) { return r.VL_AJUS_REDUC_BC_COFINS; }
    static const QVariant& ALIQ(const TRegistroM610& r) { return r.ALIQ_COFINS; }
    static const QVariant& QUANT_BC(const TRegistroM610& r) { return r.QUANT_BC_COFINS; }
    static const QVariant& ALIQ_QUANT(const TRegistroM610& r) { return r.ALIQ_COFINS_QUANT; }
};

// M100 or M500, each followed by its M105/M505 lines and its M110/M510
// lines, each of those by its M115/M515 lines.
template <typename TCredito> void TBloco_M::EscreveCreditos(const TRegistroList<TCredito>& ALista) {
    using L = TLadoM<TCredito>;
    // The nested lambdas produce the parent and child order of the file. A credit with two bases
    // and two adjustments of one detail each gives M100, M105, M105, M110, M115, M110, M115. Each
    // parent line must be added before its children are walked, since a child carries no key and
    // belongs to the parent line above it.
    EscreveLista(ALista, this->*L::ContaCredito, [&](const TCredito& r) {
        AddLinha(Reg(L::Credito) +
                 CamposCredito(r, L::VL_BC(r), L::ALIQ(r), L::QUANT_BC(r), L::ALIQ_QUANT(r), L::VL_CRED_DIF(r)));
        // The parameter is auto because the element type is TRegistroM105 or TRegistroM505
        // depending on the side; the L accessors pick the matching fields.
        EscreveLista(L::Bases(r), this->*L::ContaBase, [&](const auto& b) {
            AddLinha(Reg(L::Base) + CamposBaseCredito(b, L::Cst(b), L::VL_BC_TOT(b), L::VL_BC_CUM(b), L::VL_BC_NC(b),
                                                      L::VL_BC(b), L::QUANT_BC_TOT(b), L::QUANT_BC(b)));
        });
        EscreveLista(L::Ajustes(r), this->*L::ContaAjuste, [&](const auto& a) {
            AddLinha(Reg(L::Ajuste) + CamposAjuste(a));
            // Runs inside the adjustment's lambda, so the details come right after their own
            // adjustment and not after the whole list of them.
            EscreveLista(L::Detalhes(a), this->*L::ContaDetalhe,
                         [&](const auto& det) { AddLinha(Reg(L::Detalhe) + CamposDetalheAjuste(det, L::Cst(det))); });
        });
    });
}

// M200 or M600 (always written), its M205/M605 lines, then its M210/M610
// lines, each followed by [M211/M611], M215/M615, M220/M620 (each with its
// M225/M625) and M230/M630.
template <typename TTotal> void TBloco_M::EscreveApuracao(const TTotal& ATotal) {
    using L = TLadoM<TTotal>;
    // The total is a single record, not a list, so the line is added directly and is written even
    // when all its amounts are zero.
    AddLinha(Reg(L::Total) + CamposTotalContribuicao(ATotal));
    // The counter is raised by hand because this line does not go through EscreveLista, which is
    // given the counter for list records.
    Soma(this->*L::ContaTotal, 1);
    // Both sides hold TCamposDebito here, so the parameter type can be spelled out and no field
    // accessor is needed.
    EscreveLista(L::Debitos(ATotal), this->*L::ContaDebito, [&](const TCamposDebito& d) {
        AddLinha(Reg(L::Debito) + s(d.NUM_CAMPO, 2) + s(d.COD_REC, 6) + m(d.VL_DEBITO));
    });
    // Asked once before the loop, so every contribution of this total gets the same answer.
    const bool cooperativa = Cooperativa();
    EscreveLista(L::Contribuicoes(ATotal), this->*L::ContaContribuicao, [&](const auto& r) {
        AddLinha(Reg(L::Contribuicao) + CamposContribuicao(r, L::VL_AJUS_ACRES_BC(r), L::VL_AJUS_REDUC_BC(r),
                                                           L::ALIQ(r), L::QUANT_BC(r), L::ALIQ_QUANT(r)));
        // With the condition true each M210 or M610 gets its cooperative line, whether or not the
        // record was filled in. It has to come straight after the contribution line, before the
        // adjustments.
        if (cooperativa) {
            AddLinha(Reg(L::Cooperativa) + CamposCooperativa(L::Cooperativas(r)));
            Soma(this->*L::ContaCooperativa, 1);
        }
        EscreveLista(L::AjustesBase(r), this->*L::ContaAjusteBase,
                     [&](const TCamposAjusteBase& a) { AddLinha(Reg(L::AjusteBase) + CamposAjusteBase(a)); });
        // Works like the adjustments in EscreveCreditos, but here L names M220 and M225, or M620
        // and M625.
        EscreveLista(L::Ajustes(r), this->*L::ContaAjuste, [&](const auto& a) {
            AddLinha(Reg(L::Ajuste) + CamposAjuste(a));
            EscreveLista(L::Detalhes(a), this->*L::ContaDetalhe,
                         [&](const auto& det) { AddLinha(Reg(L::Detalhe) + CamposDetalheAjuste(det, L::Cst(det))); });
        });
        EscreveLista(L::Diferimentos(r), this->*L::ContaDiferimento,
                     [&](const TCamposDiferimento& dif) { AddLinha(Reg(L::Diferimento) + CamposDiferimento(dif)); });
    });
}

// --- PIS/Pasep ---

void TBloco_M::WriteRegistroM100(TRegistroM001* ARegistroM001) {
    // The list's element type, TRegistroM100, is deduced and selects the PIS/Pasep specialization
    // of TLadoM; nothing else tells the template which tax to write.
    EscreveCreditos(ARegistroM001->RegistroM100);
}

void TBloco_M::WriteRegistroM200(TRegistroM001* ARegistroM001) {
    // RegistroM200 is a single record, so TTotal is deduced from the record itself and not from a
    // list's element.
    EscreveApuracao(ARegistroM001->RegistroM200);
}

void TBloco_M::WriteRegistroM300(TRegistroM001* ARegistroM001) {
    // M300 and M700 share one record type and have no children, so the record code and the counter
    // are all that differ, and no TLadoM is needed.
    EscreveLista(ARegistroM001->RegistroM300, RegistroM300Count,
                 [&](const TCamposContribuicaoDiferida& r) { AddLinha(Reg("M300") + CamposContribuicaoDiferida(r)); });
}

void TBloco_M::WriteRegistroM350(TRegistroM001* ARegistroM001) {
    const TRegistroM350& r = ARegistroM001->RegistroM350;
    // The block always has an M350 object, so the payroll total decides whether it is used. With
    // VL_TOT_FOL at zero the function leaves before both AddLinha and Soma, so line and counter
    // stay in step, even if other fields were filled.
    if (r.VL_TOT_FOL.raw() <= 0)
        return;
    AddLinha(Reg("M350")         //
             + m(r.VL_TOT_FOL)   //
             + m(r.VL_EXC_BC)    //
             + m(r.VL_TOT_BC)    //
             + m(r.ALIQ_PIS_FOL) //
             + m(r.VL_TOT_CONT_FOL));
    // Counted by hand, as for M200, because M350 is not a list.
    Soma(RegistroM350Count, 1);
}

void TBloco_M::WriteRegistroM400(TRegistroM001* ARegistroM001) {
    EscreveLista(ARegistroM001->RegistroM400, RegistroM400Count, [&](const TRegistroM400& r) {
        AddLinha(Reg("M400") + CamposReceitaSemContribuicao(r, CstPisToStr(r.CST_PIS)));
        // The M410 lines of one M400 follow it before the next M400 begins. RegistroM410Count runs
        // on across all parents, so it ends as the total for the block.
        EscreveLista(r.RegistroM410, RegistroM410Count,
                     [&](const TCamposReceitaNatureza& n) { AddLinha(Reg("M410") + CamposReceitaNatureza(n)); });
    });
}

// --- COFINS ---

void TBloco_M::WriteRegistroM500(TRegistroM001* ARegistroM001) {
    // Same template as M100; the element type TRegistroM500 switches record codes, counters and
    // field names to the COFINS side.
    EscreveCreditos(ARegistroM001->RegistroM500);
}

void TBloco_M::WriteRegistroM600(TRegistroM001* ARegistroM001) {
    // Deduces TRegistroM600, so M600 is written unconditionally just like M200.
    EscreveApuracao(ARegistroM001->RegistroM600);
}

void TBloco_M::WriteRegistroM700(TRegistroM001* ARegistroM001) {
    EscreveLista(ARegistroM001->RegistroM700, RegistroM700Count,
                 [&](const TCamposContribuicaoDiferida& r) { AddLinha(Reg("M700") + CamposContribuicaoDiferida(r)); });
}

void TBloco_M::WriteRegistroM800(TRegistroM001* ARegistroM001) {
    EscreveLista(ARegistroM001->RegistroM800, RegistroM800Count, [&](const TRegistroM800& r) {
        // Differs from M400 only in the record code and in converting the CST with CstCofinsToStr.
        AddLinha(Reg("M800") + CamposReceitaSemContribuicao(r, CstCofinsToStr(r.CST_COFINS)));
        EscreveLista(r.RegistroM810, RegistroM810Count,
                     [&](const TCamposReceitaNatureza& n) { AddLinha(Reg("M810") + CamposReceitaNatureza(n)); });
    });
}

} // namespace contrib
