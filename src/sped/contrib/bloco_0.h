/*
 * Holds the data of block 0 as a tree of records and gives callers the builders that fill it.
 * TBloco_0 owns the 0000 record directly and reaches the others through a single 0001, whose 0140
 * establishments carry their own participants, units, items, natures and texts. The builders take
 * no parent argument: a child goes under the last parent added, so records have to be created in
 * order, a 0140 before its 0200 and a 0200 before its 0205. The counters belong to the block
 * rather than to a record, and RegistrosBloco9 reads them after the writers have run.
 */
#pragma once

// Block 0 of the EFD-Contribuições file: the opening register 0000, the
// accountant, the assessment regimes, the SCP companies, the establishments
// with their participants, units, items, natures and texts, the chart of
// accounts, the cost centres and the revenue composition.

#include "registros.h"

#include <QVariant>
#include <memory>

namespace contrib {

// Kept outside the 0001 tree: the block owns it through its own pointer.
class TRegistro0000 {
public:
    // The enum fields start at a real choice, not at an unset state, so whatever the caller leaves
    // alone stands as a declared value.
    TCodVer COD_VER = TCodVer::vlVersao100;
    TTipoEscrit TIPO_ESCRIT = TTipoEscrit::tpEscrOriginal;
    TIndSitEsp IND_SIT_ESP = TIndSitEsp::indSitAbertura;
    QString NUM_REC_ANTERIOR;
    TDateTime DT_INI = 0;
    TDateTime DT_FIN = 0;
    QString NOME;
    QString CNPJ;
    QString UF;
    int COD_MUN = 0;
    QString SUFRAMA;
    TIndNatPJ IND_NAT_PJ = TIndNatPJ::indNatPJSocEmpresariaGeral;
    TIndAtiv IND_ATIV = TIndAtiv::indAtivIndustrial;
};

class TRegistro0035 {
public:
    QString COD_SCP;
    QString DESC_SCP;
    QString INF_COMP;
};
using TRegistro0035List = TRegistroList<TRegistro0035>;

class TRegistro0100 {
public:
    QString NOME;
    QString CPF;
    QString CRC;
    QString CNPJ;
    QString CEP;
    QString ENDERECO;
    QString NUM;
    QString COMPL;
    QString BAIRRO;
    QString FONE;
    QString FAX;
    QString EMAIL;
    int COD_MUN = 0;
};
using TRegistro0100List = TRegistroList<TRegistro0100>;

// Nothing here adds the amounts up: REC_BRU_TOTAL holds only what the caller assigns, and changing
// one of the other four leaves it as it was.
class TRegistro0111 {
public:
    Currency REC_BRU_NCUM_TRIB_MI;
    Currency REC_BRU_NCUM_NT_MI;
    Currency REC_BRU_NCUM_EXP;
    Currency REC_BRU_CUM;
    Currency REC_BRU_TOTAL;
};

class TRegistro0110 {
public:
    TCodIncTrib COD_INC_TRIB = TCodIncTrib::codEscrOpIncNaoCumulativo;
    TIndAproCred IND_APRO_CRED = TIndAproCred::indMetodoApropriacaoDireta;
    TCodTipoCont COD_TIPO_CONT = TCodTipoCont::codIndTipoConExclAliqBasica;
    TIndRegCum IND_REG_CUM = TIndRegCum::codRegimeCaixa;
    // Held by value, so it exists even when nobody fills it; its presence does not show that the
    // apportionment was supplied.
    TRegistro0111 Registro0111;
};

class TRegistro0120 {
public:
    QString MES_DISPENSA;
    QString INF_COMP;
};
using TRegistro0120List = TRegistroList<TRegistro0120>;

class TRegistro0145 {
public:
    // A text here, while the field of the same name in 0110 is a TCodIncTrib, so the two cannot be
    // assigned to each other without a conversion.
    QString COD_INC_TRIB;
    Currency VL_REC_TOT;
    Currency VL_REC_ATIV;
    Currency VL_REC_DEMAIS_ATIV;
    QString INFO_COMPL;
};

class TRegistro0150 {
public:
    QString COD_PART;
    QString NOME;
    QString COD_PAIS;
    QString CNPJ;
    QString CPF;
    QString IE;
    int COD_MUN = 0;
    QString SUFRAMA;
    QString ENDERECO;
    QString NUM;
    QString COMPL;
    QString BAIRRO;
};
// A class of its own instead of an alias, because it adds a lookup to the common list.
class TRegistro0150List : public TRegistroList<TRegistro0150> {
public:
    // CNPJ for a 14-character text, CPF for 11, COD_PART otherwise.
    bool LocalizaRegistro(const QString& AValor) const;
};

class TRegistro0190 {
public:
    QString UNID;
    QString DESCR;
};
class TRegistro0190List : public TRegistroList<TRegistro0190> {
public:
    // Registro0190New does not consult this, so a caller that wants each unit once must ask before
    // building.
    bool LocalizaRegistro(const QString& AUNID) const;
};

class TRegistro0205 {
public:
    QString DESCR_ANT_ITEM;
    TDateTime DT_INI = 0;
    TDateTime DT_FIM = 0;
    QString COD_ANT_ITEM;
};
using TRegistro0205List = TRegistroList<TRegistro0205>;

class TRegistro0206 {
public:
    QString COD_COMB;
};

class TRegistro0208 {
public:
    // Each item contains a 0208 whether it was filled or not, so only the values tell the two
    // apart; this default is the starting state.
    TIndCodIncidencia COD_TAB = TIndCodIncidencia::codIndiTabNaoTem;
    QString COD_GRU;
    QString MARCA_COM;
};

// An item may carry several 0205 records, hence the list, but one 0206 and one 0208, which are
// embedded and shared by repeated builder calls.
class TRegistro0200 {
public:
    QString COD_ITEM;
    QString DESCR_ITEM;
    QString COD_BARRA;
    QString COD_ANT_ITEM;
    QString UNID_INV;
    TTipoItem TIPO_ITEM = TTipoItem::tiMercadoriaRevenda;
    QString COD_NCM;
    QString EX_IPI;
    QString COD_GEN;
    QString COD_LST;
    QVariant ALIQ_ICMS; // unassigned: no rate
    TRegistro0205List Registro0205;
    TRegistro0206 Registro0206;
    TRegistro0208 Registro0208;
};
class TRegistro0200List : public TRegistroList<TRegistro0200> {
public:
    // Searches the items of one establishment; the same product sold by two of them has to be
    // looked up, and added, under each 0140.
    bool LocalizaRegistro(const QString& ACOD_ITEM) const;
};

class TRegistro0400 {
public:
    QString COD_NAT;
    QString DESCR_NAT;
};
class TRegistro0400List : public TRegistroList<TRegistro0400> {
public:
    bool LocalizaRegistro(const QString& ACOD_NAT) const;
};

class TRegistro0450 {
public:
    QString COD_INF;
    QString TXT;
};
using TRegistro0450List = TRegistroList<TRegistro0450>;

// The parent of most nested data. Its lists are separate for each establishment, so the same
// participant or item code may appear under several of them.
class TRegistro0140 {
public:
    QString COD_EST;
    QString NOME;
    QString CNPJ;
    QString UF;
    QString IE;
    int COD_MUN = 0;
    QString IM;
    QString SUFRAMA;
    TRegistro0145 Registro0145;
    TRegistro0150List Registro0150;
    TRegistro0190List Registro0190;
    TRegistro0200List Registro0200;
    TRegistro0400List Registro0400;
    TRegistro0450List Registro0450;
};
using TRegistro0140List = TRegistroList<TRegistro0140>;

class TRegistro0500 {
public:
    TDateTime DT_ALT = 0;
    TNaturezaConta COD_NAT_CC = TNaturezaConta::ncgAtivo;
    TIndCTA IND_CTA = TIndCTA::indCTASintetica;
    QString NIVEL;
    QString COD_CTA;
    QString NOME_CTA;
    QString COD_CTA_REF;
    QString CNPJ_EST;
};
// Belongs to 0001, so one chart of accounts serves all the establishments; CNPJ_EST is a field of
// the account and not a link to a 0140 object.
class TRegistro0500List : public TRegistroList<TRegistro0500> {
public:
    bool LocalizaRegistro(const QString& ACOD_CTA) const;
};

class TRegistro0600 {
public:
    TDateTime DT_ALT = 0;
    QString COD_CCUS;
    QString CCUS;
};
using TRegistro0600List = TRegistroList<TRegistro0600>;

class TRegistro0900 {
public:
    double REC_TOTAL_BLOCO_A = 0;
    // A QVariant starts invalid, which keeps "not informed" distinct from an informed 0. The
    // double totals beside it start at 0 and cannot make that distinction.
    QVariant REC_NRB_BLOCO_A;
    double REC_TOTAL_BLOCO_C = 0;
    QVariant REC_NRB_BLOCO_C;
    double REC_TOTAL_BLOCO_D = 0;
    QVariant REC_NRB_BLOCO_D;
    double REC_TOTAL_BLOCO_F = 0;
    QVariant REC_NRB_BLOCO_F;
    double REC_TOTAL_BLOCO_I = 0;
    QVariant REC_NRB_BLOCO_I;
    double REC_TOTAL_BLOCO_1 = 0;
    QVariant REC_NRB_BLOCO_1;
    double REC_TOTAL_PERIODO = 0;
    QVariant REC_TOTAL_NRB_PERIODO;
};

// Root of everything in the block except 0000 and 0990; destroying it destroys the establishments
// and all that hangs from them.
class TRegistro0001 : public TOpenBlocos {
public:
    TRegistro0035List Registro0035;
    TRegistro0100List Registro0100;
    TRegistro0110 Registro0110;
    TRegistro0120List Registro0120;
    TRegistro0140List Registro0140;
    TRegistro0500List Registro0500;
    TRegistro0600List Registro0600;
    std::unique_ptr<TRegistro0900> Registro0900; // made by the first Registro0900New
};

class TRegistro0990 {
public:
    int QTD_LIN_0 = 0;
};

// The base class takes the opening type, the closing type and a pointer to the closing member for
// the line total, so renaming QTD_LIN_0 means changing this argument too. FAbertura and
// FEncerramento come from that base.
class TBloco_0 : public TBlocoAberto<TRegistro0001, TRegistro0990, &TRegistro0990::QTD_LIN_0> {
public:
    TBloco_0();
    ~TBloco_0() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    // The block keeps ownership, so callers must not delete the pointer, nor keep it past
    // LiberaRegistros or another CriaRegistros, which replaces the object.
    TRegistro0000* Registro0000() const { return FRegistro0000.get(); }
    TRegistro0001* Registro0001() const { return FAbertura.get(); }
    TRegistro0990* Registro0990() const { return FEncerramento.get(); }

    // --- builders ---
    TRegistro0000* Registro0000New() { return FRegistro0000.get(); }
    // Despite the New in its name this creates nothing: it returns the record that the block
    // already holds.
    TRegistro0001* Registro0001New() { return FAbertura.get(); }
    TRegistro0035* Registro0035New();
    TRegistro0100* Registro0100New();
    TRegistro0110* Registro0110New();
    TRegistro0111* Registro0111New();
    TRegistro0120* Registro0120New();
    TRegistro0140* Registro0140New();
    TRegistro0145* Registro0145New();
    TRegistro0150* Registro0150New();
    TRegistro0190* Registro0190New();
    TRegistro0200* Registro0200New();
    TRegistro0205* Registro0205New();
    // Like 0145 and 0208, this returns a part of the last parent, so it must be called before the
    // next parent is added.
    TRegistro0206* Registro0206New();
    TRegistro0208* Registro0208New();
    TRegistro0400* Registro0400New();
    TRegistro0450* Registro0450New();
    TRegistro0500* Registro0500New();
    TRegistro0600* Registro0600New();
    TRegistro0900* Registro0900New();

    // --- writers called by the component ---
    void WriteRegistro0000();
    void WriteRegistro0001();
    void WriteRegistro0990();

    // --- lines written per register ---
    int Registro0035Count = 0;
    int Registro0100Count = 0;
    int Registro0110Count = 0;
    int Registro0111Count = 0;
    int Registro0120Count = 0;
    int Registro0140Count = 0;
    int Registro0145Count = 0;
    int Registro0150Count = 0;
    int Registro0190Count = 0;
    // One total for the whole block: with 3 item lines under one 0140 and 2 under another, the
    // number to report is 5.
    int Registro0200Count = 0;
    int Registro0205Count = 0;
    int Registro0206Count = 0;
    int Registro0208Count = 0;
    int Registro0400Count = 0;
    int Registro0450Count = 0;
    int Registro0500Count = 0;
    int Registro0600Count = 0;
    int Registro0900Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    // The last 0140, its message naming AFilho when there is none.
    TRegistro0140* Ultimo0140(const char* AFilho) const;

    // Each private writer receives the record that holds its data, so a nested register is written
    // from the parent passed in and not from the last one added, as the builders do.
    void WriteRegistro0035(TRegistro0001* ARegistro0001);
    void WriteRegistro0100(TRegistro0001* ARegistro0001);
    void WriteRegistro0110(TRegistro0001* ARegistro0001);
    void WriteRegistro0111(TRegistro0110* ARegistro0110);
    void WriteRegistro0120(TRegistro0001* ARegistro0001);
    void WriteRegistro0140(TRegistro0001* ARegistro0001);
    void WriteRegistro0145(TRegistro0140* ARegistro0140);
    void WriteRegistro0150(TRegistro0140* ARegistro0140);
    void WriteRegistro0190(TRegistro0140* ARegistro0140);
    void WriteRegistro0200(TRegistro0140* ARegistro0140);
    void WriteRegistro0205(TRegistro0200* ARegistro0200);
    void WriteRegistro0206(TRegistro0200* ARegistro0200);
    void WriteRegistro0208(TRegistro0200* ARegistro0200);
    void WriteRegistro0400(TRegistro0140* ARegistro0140);
    void WriteRegistro0450(TRegistro0140* ARegistro0140);
    void WriteRegistro0500(TRegistro0001* ARegistro0001);
    void WriteRegistro0600(TRegistro0001* ARegistro0001);
    void WriteRegistro0900(TRegistro0001* ARegistro0001);

    std::unique_ptr<TRegistro0000> FRegistro0000;
};

} // namespace contrib
