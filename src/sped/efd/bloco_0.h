/*
 * Holds the records of block 0 in memory as a tree and declares the block object that fills,
 * writes and counts them. TBloco_0 owns four roots, 0000, 0001, 0002 and 0990; most of the data
 * hangs under 0001, where 0150, 0200 and 0300 carry child records of their own. Callers obtain
 * records through the New builders, parent before child, and set their public fields directly. The
 * writers then take a parent record and work on what it contains, while the line total sits in the
 * 0990 record itself.
 */
#pragma once

// Block 0: opening of the file, the entity, the accountant, participants,
// units, items, goods, codes, accounts and cost centres.

#include "registros.h"

#include <QVariant>
#include <memory>

namespace efd {

// Every field starts from a default, so a caller that leaves one alone still gets a definite
// value: an original file, profile A, industrial activity. COD_VER does not follow DT_INI or
// DT_FIN by itself; it stays at vlVersao100 until assigned.
class TRegistro0000 {
public:
    TVersaoLeiauteSPEDFiscal COD_VER = TVersaoLeiauteSPEDFiscal::vlVersao100;
    TCodFin COD_FIN = TCodFin::raOriginal;
    platform::TDateTime DT_INI = 0;
    platform::TDateTime DT_FIN = 0;
    QString NOME;
    QString CNPJ;
    // Documents, postal codes and registrations are text throughout these records because leading
    // zeros count: a CEP such as 01001000 would lose its first digit as an int.
    QString CPF;
    QString UF;
    QString IE;
    // Municipality codes have no leading zero, so an int holds them whole; 0 means that none was
    // set.
    int COD_MUN = 0;
    QString IM;
    QString SUFRAMA;
    TIndPerfil IND_PERFIL = TIndPerfil::pfPerfilA;
    TIndAtiv IND_ATIV = TIndAtiv::atIndustrial;
};

// Owned by the block beside 0001, not inside it, because its presence depends on a condition of
// its own, tested by Grava0002.
class TRegistro0002 {
public:
    QString CLAS_ESTAB_IND;
};

class TRegistro0005 {
public:
    QString FANTASIA;
    QString CEP;
    QString ENDERECO;
    QString NUM;
    QString COMPL;
    QString BAIRRO;
    QString FONE;
    QString FAX;
    QString EMAIL;
};

// One row per state where the entity is registered as a tax substitute, hence a list under 0001
// and not a pair of fields in 0000.
class TRegistro0015 {
public:
    QString UF_ST;
    QString IE_ST;
};
using TRegistro0015List = TRegistroList<TRegistro0015>;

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

// One changed field of a participant: NR_CAMPO tells which field, CONT_ANT what it held before,
// and DT_ALT when it changed. A change to two fields therefore takes two rows under the same 0150.
class TRegistro0175 {
public:
    platform::TDateTime DT_ALT = 0;
    QString NR_CAMPO;
    QString CONT_ANT;
};
using TRegistro0175List = TRegistroList<TRegistro0175>;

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
    TRegistro0175List Registro0175;
};
class TRegistro0150List : public TRegistroList<TRegistro0150> {
public:
    // By CNPJ for 14 characters, by CPF for 11, otherwise by COD_PART.
    bool LocalizaRegistro(const QString& ACodigo) const;
};

class TRegistro0190 {
public:
    QString UNID;
    QString DESCR;
};
// The lookup answers only whether the unit is present and does not hand back the record, so it
// suits a check made before Registro0190New to avoid a duplicate.
class TRegistro0190List : public TRegistroList<TRegistro0190> {
public:
    bool LocalizaRegistro(const QString& AUNID) const;
};

// A former description or code of the item, with the period in which it applied. The current
// values stay in the parent 0200.
class TRegistro0205 {
public:
    QString DESCR_ANT_ITEM;
    platform::TDateTime DT_INI = 0;
    platform::TDateTime DT_FIN = 0;
    QString COD_ANT_ITEM;
};
using TRegistro0205List = TRegistroList<TRegistro0205>;

class TRegistro0206 {
public:
    QString COD_COMB;
};
class TRegistro0206List : public TRegistroList<TRegistro0206> {
public:
    bool LocalizaRegistro(const QString& ACOD_COMB) const;
};

// One component used to make the parent item: COD_ITEM_COMP refers to another item by its code,
// not by a pointer.
class TRegistro0210 {
public:
    QString COD_ITEM_COMP;
    double QTD_COMP = 0;
    double PERDA = 0;
};
using TRegistro0210List = TRegistroList<TRegistro0210>;

// FAT_CONV multiplies a quantity in UNID_CONV to give the parent's UNID_INV. For a box of 12
// pieces with stock kept in pieces, the factor is 12, so 3 boxes give 36. The initial 0 is no
// usable factor and has to be replaced.
class TRegistro0220 {
public:
    QString UNID_CONV;
    double FAT_CONV = 0;
    QString COD_BARRA;
};
using TRegistro0220List = TRegistroList<TRegistro0220>;

class TRegistro0221 {
public:
    QString COD_ITEM_ATOMICO;
    double QTDE_CONTIDA = 0;
};
using TRegistro0221List = TRegistroList<TRegistro0221>;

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
    // A QVariant keeps "no rate" apart from a rate of zero, which a plain double starting at 0
    // could not do. Assign 0 only when the rate really is zero.
    QVariant ALIQ_ICMS; // unassigned: no rate
    QString CEST;
    TRegistro0205List Registro0205;
    TRegistro0206List Registro0206;
    TRegistro0210List Registro0210;
    TRegistro0220List Registro0220;
    TRegistro0221List Registro0221;
};
class TRegistro0200List : public TRegistroList<TRegistro0200> {
public:
    bool LocalizaRegistro(const QString& ACOD_ITEM) const;
};

// Where and how long the asset is used. It is a plain member of TRegistro0300, so each asset has
// exactly one and it exists even when nobody fills it.
class TRegistro0305 {
public:
    QString COD_CCUS;
    QString FUNC;
    int VIDA_UTIL = 0;
};

class TRegistro0300 {
public:
    QString COD_IND_BEM;
    int IDENT_MERC = 0;
    QString DESCR_ITEM;
    // Refers by code to the main asset when this record describes a component of it.
    QString COD_PRNC;
    QString COD_CTA;
    double NR_PARC = 0;
    TRegistro0305 Registro0305;
};
class TRegistro0300List : public TRegistroList<TRegistro0300> {
public:
    bool LocalizaRegistro(const QString& ACOD_IND_BEM) const;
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
class TRegistro0450List : public TRegistroList<TRegistro0450> {
public:
    // Overloaded on the argument count: this form reports presence as a bool, the one with ATexto
    // gives a position as text. That text is 1-based, so subtract 1 before using it as a
    // zero-based index.
    bool LocalizaRegistro(const QString& ACOD_INF) const;
    // 1-based position of the first 0450 whose TXT (ATexto true) or COD_INF
    // equals AValor, as text; empty when none.
    QString LocalizaRegistro(const QString& AValor, bool ATexto) const;
};

class TRegistro0460 {
public:
    QString COD_OBS;
    QString TXT;
};
class TRegistro0460List : public TRegistroList<TRegistro0460> {
public:
    bool LocalizaRegistro(const QString& ACOD_OBS) const;
    QString LocalizaRegistro(const QString& AValor, bool ATexto) const;
};

class TRegistro0500 {
public:
    platform::TDateTime DT_ALT = 0;
    QString COD_NAT_CC;
    QString IND_CTA;
    QString NIVEL;
    QString COD_CTA;
    QString NOME_CTA;
};
using TRegistro0500List = TRegistroList<TRegistro0500>;

class TRegistro0600 {
public:
    platform::TDateTime DT_ALT = 0;
    QString COD_CCUS;
    QString CCUS;
};
using TRegistro0600List = TRegistroList<TRegistro0600>;

// Root of most of the block. 0005 and 0100 are single members and the rest are lists, all held by
// value, so destroying this object ends them too.
class TRegistro0001 : public TOpenBlocos {
public:
    TRegistro0001();
    TRegistro0005 Registro0005;
    TRegistro0015List Registro0015;
    TRegistro0100 Registro0100;
    TRegistro0150List Registro0150;
    TRegistro0190List Registro0190;
    TRegistro0200List Registro0200;
    TRegistro0300List Registro0300;
    TRegistro0400List Registro0400;
    TRegistro0450List Registro0450;
    TRegistro0460List Registro0460;
    TRegistro0500List Registro0500;
    TRegistro0600List Registro0600;
};

class TRegistro0990 {
public:
    int QTD_LIN_0 = 0;
};

class TBloco_0 : public TBlocoEFD {
public:
    TBloco_0();
    ~TBloco_0() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;
    void LimpaRegistros() override;

    // The accessors are const but return a modifiable pointer, and ownership stays with the block.
    // Do not delete the result.
    TRegistro0000* Registro0000() const { return FRegistro0000.get(); }
    TRegistro0001* Registro0001() const { return FRegistro0001.get(); }
    TRegistro0002* Registro0002() const { return FRegistro0002.get(); }
    TRegistro0990* Registro0990() const { return FRegistro0990.get(); }

    // Builders.
    TRegistro0000* Registro0000New() { return Registro0000(); }
    // Despite the suffix, the builders for 0000, 0001, 0002, 0005 and 0100 create nothing: they
    // return the one existing object, so a second call yields the same record with the values
    // already set. The list builders call New on their list instead.
    TRegistro0001* Registro0001New() { return Registro0001(); }
    TRegistro0002* Registro0002New() { return Registro0002(); }
    TRegistro0005* Registro0005New() { return &FRegistro0001->Registro0005; }
    TRegistro0100* Registro0100New() { return &FRegistro0001->Registro0100; }
    TRegistro0015* Registro0015New() { return FRegistro0001->Registro0015.New(); }
    TRegistro0150* Registro0150New() { return FRegistro0001->Registro0150.New(); }
    // Takes no parent argument, so the caller cannot name the 0150 that receives the row. Create
    // the participant first, then its 0175 rows, before moving on to the next participant. The
    // same order applies to 0200 and its children.
    TRegistro0175* Registro0175New();
    TRegistro0190* Registro0190New() { return FRegistro0001->Registro0190.New(); }
    TRegistro0200* Registro0200New() { return FRegistro0001->Registro0200.New(); }
    TRegistro0205* Registro0205New();
    TRegistro0206* Registro0206New();
    TRegistro0210* Registro0210New();
    TRegistro0220* Registro0220New();
    TRegistro0221* Registro0221New();
    TRegistro0300* Registro0300New() { return FRegistro0001->Registro0300.New(); }
    // Works on the last 0300 in the list, so at least one must exist. With assets A and B added in
    // that order, this returns B's record, and A's can then be reached only through A itself.
    TRegistro0305* Registro0305New() { return &UltimoItem(FRegistro0001->Registro0300)->Registro0305; }
    TRegistro0400* Registro0400New() { return FRegistro0001->Registro0400.New(); }
    TRegistro0450* Registro0450New() { return FRegistro0001->Registro0450.New(); }
    TRegistro0460* Registro0460New() { return FRegistro0001->Registro0460.New(); }
    TRegistro0500* Registro0500New() { return FRegistro0001->Registro0500.New(); }
    TRegistro0600* Registro0600New() { return FRegistro0001->Registro0600.New(); }

    // Writers called by the component.
    void WriteRegistro0000();
    void WriteRegistro0001();
    void WriteRegistro0990();

    TOpenBlocos* Abertura() const override { return FRegistro0001.get(); }
    // Returns a reference into the 0990 record, so a change made through the base class alters the
    // total directly and no second counter needs to be kept in step. FRegistro0990 must exist when
    // this is called.
    int& QtdLinhas() override { return FRegistro0990->QTD_LIN_0; }
    void EntradasBloco9(TEntradasBloco9& AEntradas) const override;
    // 0002 is written for a period from 2020 of an industrial establishment.
    bool Grava0002() const;

    // Lines written per register type.
    int Registro0005Count = 0;
    // Children are counted for the whole block and not per parent: two items with three 0205 rows
    // each make 6.
    int Registro0015Count = 0;
    int Registro0150Count = 0;
    int Registro0175Count = 0;
    int Registro0190Count = 0;
    int Registro0200Count = 0;
    int Registro0205Count = 0;
    int Registro0206Count = 0;
    int Registro0210Count = 0;
    int Registro0220Count = 0;
    int Registro0221Count = 0;
    int Registro0300Count = 0;
    int Registro0305Count = 0;
    int Registro0400Count = 0;
    int Registro0450Count = 0;
    int Registro0460Count = 0;
    int Registro0500Count = 0;
    int Registro0600Count = 0;

    // Line hooks (set through the component's EventsBloco_0).
    TWriteRegistroEvent OnBeforeWriteRegistro0000, OnWriteRegistro0000, OnAfterWriteRegistro0000;
    TWriteRegistroEvent OnBeforeWriteRegistro0200, OnWriteRegistro0200, OnAfterWriteRegistro0200;
    TWriteRegistroEvent OnBeforeWriteRegistro0206, OnWriteRegistro0206, OnAfterWriteRegistro0206;
    TWriteRegistroEvent OnBeforeWriteRegistro0500, OnWriteRegistro0500, OnAfterWriteRegistro0500;
    TWriteRegistroEvent OnBeforeWriteRegistro0600, OnWriteRegistro0600, OnAfterWriteRegistro0600;
    TWriteRegistroEvent OnBeforeWriteRegistro0990, OnWriteRegistro0990, OnAfterWriteRegistro0990;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    // The parameter type shows the nesting: writers taking a TRegistro0001 handle its direct
    // members, while those taking a 0150, 0200 or 0300 handle the children of that single record.
    void WriteRegistro0005(TRegistro0001* ARegistro0001);
    void WriteRegistro0015(TRegistro0001* ARegistro0001);
    void WriteRegistro0100(TRegistro0001* ARegistro0001);
    void WriteRegistro0150(TRegistro0001* ARegistro0001);
    void WriteRegistro0175(TRegistro0150* ARegistro0150);
    void WriteRegistro0190(TRegistro0001* ARegistro0001);
    void WriteRegistro0200(TRegistro0001* ARegistro0001);
    void WriteRegistro0205(TRegistro0200* ARegistro0200);
    void WriteRegistro0206(TRegistro0200* ARegistro0200);
    void WriteRegistro0210(TRegistro0200* ARegistro0200);
    void WriteRegistro0220(TRegistro0200* ARegistro0200);
    void WriteRegistro0221(TRegistro0200* ARegistro0200);
    void WriteRegistro0300(TRegistro0001* ARegistro0001);
    void WriteRegistro0305(TRegistro0300* ARegistro0300);
    void WriteRegistro0400(TRegistro0001* ARegistro0001);
    void WriteRegistro0450(TRegistro0001* ARegistro0001);
    void WriteRegistro0460(TRegistro0001* ARegistro0001);
    void WriteRegistro0500(TRegistro0001* ARegistro0001);
    void WriteRegistro0600(TRegistro0001* ARegistro0001);

    // Sole owners of the four roots. Pointers given out by the accessors and builders are valid
    // only while the same object stays here, so fetch them again after the records are recreated.
    std::unique_ptr<TRegistro0000> FRegistro0000;
    std::unique_ptr<TRegistro0001> FRegistro0001;
    std::unique_ptr<TRegistro0002> FRegistro0002;
    std::unique_ptr<TRegistro0990> FRegistro0990;
};

} // namespace efd
