/*
 * Models block B as a tree of registers rooted at B001 and declares the class that fills it and
 * writes it out. A caller builds the tree through the New methods, each parent before its
 * children, because B025, B035 and B510 attach to the last B020, B030 or B500 built.
 * WriteRegistroB001 and WriteRegistroB990 are the public entry points for writing, and the private
 * writers handle the registers in between. The block's line total lives in the B990 object, while
 * the counters per register type are plain members of TBloco_B.
 */
#pragma once

// Block B: ISS of the Federal District, written only for a store of the
// Federal District (UF "DF" in record 0000).

#include "registros.h"

#include "platform/currency.h"
#include "platform/datetime.h"

#include <QString>

#include <memory>

namespace efd {

using platform::Currency;
using platform::TDateTime;

// The breakdown of a document per service: B025 and B035.
class TServicoDocumentoISS {
public:
    Currency VL_CONT_P;
    Currency VL_BC_ISS_P;
    Currency ALIQ_ISS;
    Currency VL_ISS_P;
    Currency VL_ISNT_ISS_P;
    QString COD_SERV;
};

// Adds no field of its own. The separate type keeps the lists of B025 and B035 apart, while
// CamposServico takes the common base by reference and so serves both.
class TRegistroB025 : public TServicoDocumentoISS {};
using TRegistroB025List = TRegistroList<TRegistroB025>;

class TRegistroB020 {
public:
    // The empty braces value-initialise the indicators, so a register whose indicator was not
    // assigned holds the zero value and not an indeterminate one.
    TIndOper IND_OPER{};
    TIndEmit IND_EMIT{};
    QString COD_PART;
    QString COD_MOD;
    TCodSit COD_SIT{};
    QString SER;
    QString NUM_DOC;
    QString CHV_NFE;
    TDateTime DT_DOC = 0;
    QString COD_MUN_SERV;
    Currency VL_CONT;
    Currency VL_MAT_TERC;
    Currency VL_SUB;
    Currency VL_ISNT_ISS;
    Currency VL_DED_BC;
    Currency VL_BC_ISS;
    Currency VL_BC_ISS_RT;
    Currency VL_ISS_RT;
    Currency VL_ISS;
    QString COD_INF_OBS;
    // Held by value, so the breakdown lives and dies with its document.
    TRegistroB025List RegistroB025;
};
using TRegistroB020List = TRegistroList<TRegistroB020>;

class TRegistroB035 : public TServicoDocumentoISS {};
using TRegistroB035List = TRegistroList<TRegistroB035>;

class TRegistroB030 {
public:
    QString COD_MOD;
    QString SER;
    QString NUM_DOC_INI;
    QString NUM_DOC_FIN;
    TDateTime DT_DOC = 0;
    // A quantity kept as Currency, like the amounts around it. QTD_OCOR in B350 and QTD_PROF in
    // B500 do the same.
    Currency QTD_CANC;
    Currency VL_CONT;
    Currency VL_ISNT_ISS;
    Currency VL_BC_ISS;
    Currency VL_ISS;
    QString COD_INF_OBS;
    TRegistroB035List RegistroB035;
};
using TRegistroB030List = TRegistroList<TRegistroB030>;

class TRegistroB350 {
public:
    QString COD_CTD;
    QString CTA_ISS;
    QString CTA_COSIF;
    Currency QTD_OCOR;
    QString COD_SERV;
    Currency VL_CONT;
    Currency VL_BC_ISS;
    Currency ALIQ_ISS;
    Currency VL_ISS;
    QString COD_INF_OBS;
};
using TRegistroB350List = TRegistroList<TRegistroB350>;

class TRegistroB420 {
public:
    Currency VL_CONT;
    Currency VL_BC_ISS;
    Currency ALIQ_ISS;
    Currency VL_ISNT_ISS;
    Currency VL_ISS;
    QString COD_SERV;
};
using TRegistroB420List = TRegistroList<TRegistroB420>;

class TRegistroB440 {
public:
    TIndOper IND_OPER{};
    QString COD_PART;
    Currency VL_CONT_RT;
    Currency VL_BC_ISS_RT;
    Currency VL_ISS_RT;
};
using TRegistroB440List = TRegistroList<TRegistroB440>;

class TRegistroB460 {
public:
    TIndicadorDeducao IND_DED{};
    Currency VL_DED;
    QString NUM_PROC;
    TIndicadorProcesso IND_PROC{};
    QString PROC;
    QString COD_INF_OBS;
    TIndicadorObrigacao IND_OBR{};
};
using TRegistroB460List = TRegistroList<TRegistroB460>;

class TRegistroB470 {
public:
    Currency VL_CONT;
    Currency VL_MAT_TERC;
    Currency VL_MAT_PROP;
    Currency VL_SUB;
    Currency VL_ISNT;
    Currency VL_DED_BC;
    Currency VL_BC_ISS;
    Currency VL_BC_ISS_RT;
    Currency VL_ISS;
    Currency VL_ISS_RT;
    Currency VL_DED;
    Currency VL_ISS_REC;
    Currency VL_ISS_ST;
    Currency VL_ISS_REC_UNI;
};
using TRegistroB470List = TRegistroList<TRegistroB470>;

// Declared ahead of B500 because B500 holds a list of these registers as a member.
class TRegistroB510 {
public:
    // The three indicators are free text here, unlike the typed indicators of B020 and B460, so
    // the compiler does not restrict what is stored in them.
    QString IND_PROF;
    QString IND_ESC;
    QString IND_SOC;
    QString CPF;
    QString NOME;
};
using TRegistroB510List = TRegistroList<TRegistroB510>;

class TRegistroB500 {
public:
    Currency VL_REC;
    Currency QTD_PROF;
    Currency VL_OR;
    TRegistroB510List RegistroB510;
};
using TRegistroB500List = TRegistroList<TRegistroB500>;

// Holds only the registers directly below the opening record. B025, B035 and B510 sit one level
// deeper, inside their own parents.
class TRegistroB001 : public TOpenBlocos {
public:
    TRegistroB001();
    TRegistroB020List RegistroB020;
    TRegistroB030List RegistroB030;
    TRegistroB350List RegistroB350;
    TRegistroB420List RegistroB420;
    TRegistroB440List RegistroB440;
    TRegistroB460List RegistroB460;
    TRegistroB470List RegistroB470;
    TRegistroB500List RegistroB500;
};

class TRegistroB990 {
public:
    // QtdLinhas returns a reference to this field, so code that counts lines through it changes
    // the B990 object directly.
    int QTD_LIN_B = 0;
};

class TBloco_B : public TBlocoEFD {
public:
    TBloco_B();
    ~TBloco_B() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;
    void LimpaRegistros() override;

    // The pointer is borrowed: it is valid as long as the block keeps this object, and null while
    // the block holds none.
    TRegistroB001* RegistroB001() const { return FRegistroB001.get(); }
    TRegistroB990* RegistroB990() const { return FRegistroB990.get(); }

    // Builders.
    TRegistroB001* RegistroB001New() { return RegistroB001(); }
    // Like the builders below, it dereferences the root directly, so B001 has to exist before the
    // call.
    TRegistroB020* RegistroB020New() { return FRegistroB001->RegistroB020.New(); }
    // Under the last B020 (an empty list fails with its range error).
    TRegistroB025* RegistroB025New() { return UltimoItem(FRegistroB001->RegistroB020)->RegistroB025.New(); }
    TRegistroB030* RegistroB030New() { return FRegistroB001->RegistroB030.New(); }
    // Under the last B030.
    TRegistroB035* RegistroB035New() { return UltimoItem(FRegistroB001->RegistroB030)->RegistroB035.New(); }
    TRegistroB350* RegistroB350New() { return FRegistroB001->RegistroB350.New(); }
    TRegistroB420* RegistroB420New() { return FRegistroB001->RegistroB420.New(); }
    TRegistroB440* RegistroB440New() { return FRegistroB001->RegistroB440.New(); }
    TRegistroB460* RegistroB460New() { return FRegistroB001->RegistroB460.New(); }
    TRegistroB470* RegistroB470New() { return FRegistroB001->RegistroB470.New(); }
    TRegistroB500* RegistroB500New() { return FRegistroB001->RegistroB500.New(); }
    // Under the last B500.
    TRegistroB510* RegistroB510New() { return UltimoItem(FRegistroB001->RegistroB500)->RegistroB510.New(); }

    // Writers called by the component.
    void WriteRegistroB001();
    void WriteRegistroB990();

    TOpenBlocos* Abertura() const override { return FRegistroB001.get(); }
    // Needs a live B990 object. The reference must not be kept beyond the life of that object.
    int& QtdLinhas() override { return FRegistroB990->QTD_LIN_B; }

    // Lines written per register type.
    int RegistroB020Count = 0;
    int RegistroB025Count = 0;
    int RegistroB030Count = 0;
    int RegistroB035Count = 0;
    int RegistroB350Count = 0;
    int RegistroB420Count = 0;
    int RegistroB440Count = 0;
    int RegistroB460Count = 0;
    int RegistroB470Count = 0;
    int RegistroB500Count = 0;
    int RegistroB510Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    // The counters lie outside the register tree, so replacing the tree does not reset them by
    // itself.
    void ZeraContadores();
    // Whether any register below B001 would be written.
    bool TemRegistrosAbaixo() const;

    // The parameter is the parent register. Types directly below B001 receive the root, while
    // B025, B035 and B510 receive the one B020, B030 or B500 they belong to.
    void WriteRegistroB020(TRegistroB001* RegB001);
    void WriteRegistroB025(TRegistroB020* RegB020);
    void WriteRegistroB030(TRegistroB001* RegB001);
    void WriteRegistroB035(TRegistroB030* RegB030);
    void WriteRegistroB350(TRegistroB001* RegB001);
    void WriteRegistroB420(TRegistroB001* RegB001);
    void WriteRegistroB440(TRegistroB001* RegB001);
    void WriteRegistroB460(TRegistroB001* RegB001);
    void WriteRegistroB470(TRegistroB001* RegB001);
    void WriteRegistroB500(TRegistroB001* RegB001);
    void WriteRegistroB510(TRegistroB500* RegB500);
    // The fields of B025 and B035.
    QString CamposServico(const TServicoDocumentoISS& ARegistro) const;

    // Sole owners of the opening and closing records. The pointers that the getters hand out must
    // not be deleted by the caller.
    std::unique_ptr<TRegistroB001> FRegistroB001;
    std::unique_ptr<TRegistroB990> FRegistroB990;
};

} // namespace efd
