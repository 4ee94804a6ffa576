/*
 * Declares the registers of the block and the class that owns them. The data classes nest as G001,
 * G110, G125, then G126 and G130 side by side, with G140 under G130. TBloco_G holds the two top
 * objects, G001 and G990, and hands out plain pointers to them and to new registers for the caller
 * to fill. The register classes neither compute nor check amounts.
 */
#pragma once

// Block G: ICMS credit on fixed assets.

#include "registros.h"

#include "platform/currency.h"
#include "platform/datetime.h"

#include <QString>
#include <memory>

namespace efd {

class TRegistroG140 {
public:
    QString NUM_ITEM;
    QString COD_ITEM;
    // Quantity and amounts in this class are double, unlike the Currency amounts of the other
    // registers, and reach the file from layout 014 on.
    double QTDE = 0;
    QString UNID;
    double VL_ICMS_OP_APLICADO = 0;
    double VL_ICMS_ST_APLICADO = 0;
    double VL_ICMS_FRT_APLICADO = 0;
    double VL_ICMS_DIF_APLICADO = 0;
};
using TRegistroG140List = TRegistroList<TRegistroG140>;

class TRegistroG130 {
public:
    TIndEmit IND_EMIT{};
    QString COD_PART;
    QString COD_MOD;
    QString SERIE;
    QString NUM_DOC;
    QString CHV_NFE_CTE;
    platform::TDateTime DT_DOC = 0;
    // Written as the last column from layout 014 on.
    QString NUM_DA;
    TRegistroG140List RegistroG140;
};
using TRegistroG130List = TRegistroList<TRegistroG130>;

// Used after layout 003; before that its items stay in the tree without being written.
class TRegistroG126 {
public:
    platform::TDateTime DT_INI = 0;
    platform::TDateTime DT_FIN = 0;
    int NUM_PARC = 0;
    platform::Currency VL_PARC_PASS;
    platform::Currency VL_TRIB_OC;
    platform::Currency VL_TOTAL;
    double IND_PER_SAI = 0;
    platform::Currency VL_PARC_APROP;
};
using TRegistroG126List = TRegistroList<TRegistroG126>;

class TRegistroG125 {
public:
    QString COD_IND_BEM;
    platform::TDateTime DT_MOV = 0;
    TMovimentoBens TIPO_MOV{};
    platform::Currency VL_IMOB_ICMS_OP;
    platform::Currency VL_IMOB_ICMS_ST;
    platform::Currency VL_IMOB_ICMS_FRT;
    platform::Currency VL_IMOB_ICMS_DIF;
    int NUM_PARC = 0;
    platform::Currency VL_PARC_PASS;
    // Written in G125 up to layout 003. Later layouts take the value from G126, so setting it here
    // has no effect on them.
    platform::Currency VL_PARC_APROP;
    TRegistroG130List RegistroG130;
    // Declared after RegistroG130 but written before it; member order does not set the file order.
    TRegistroG126List RegistroG126;
};
using TRegistroG125List = TRegistroList<TRegistroG125>;

class TRegistroG110 {
public:
    platform::TDateTime DT_INI = 0;
    platform::TDateTime DT_FIN = 0;
    // This field and SALDO_FN_ICMS are written up to layout 003.
    QString MODO_CIAP;
    platform::Currency SALDO_IN_ICMS;
    platform::Currency SALDO_FN_ICMS;
    platform::Currency SOM_PARC;
    platform::Currency VL_TRIB_EXP;
    platform::Currency VL_TOTAL;
    double IND_PER_SAI = 0;
    platform::Currency ICMS_APROP;
    platform::Currency SOM_ICMS_OC;
    TRegistroG125List RegistroG125;
};
using TRegistroG110List = TRegistroList<TRegistroG110>;

// IND_MOV comes from TOpenBlocos, and the constructor sets it to imSemDados.
class TRegistroG001 : public TOpenBlocos {
public:
    TRegistroG001();
    TRegistroG110List RegistroG110;
};

class TRegistroG990 {
public:
    int QTD_LIN_G = 0;
};

class TBloco_G : public TBlocoEFD {
public:
    TBloco_G();
    ~TBloco_G() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;
    void LimpaRegistros() override;

    // The block keeps ownership: callers must not delete the result, nor use it after
    // LimpaRegistros or LiberaRegistros.
    TRegistroG001* RegistroG001() const { return FRegistroG001.get(); }
    TRegistroG990* RegistroG990() const { return FRegistroG990.get(); }

    // Builders.
    TRegistroG001* RegistroG001New() { return RegistroG001(); }
    TRegistroG110* RegistroG110New();
    TRegistroG125* RegistroG125New();
    TRegistroG126* RegistroG126New();
    TRegistroG130* RegistroG130New();
    TRegistroG140* RegistroG140New();

    // Writers called by the component.
    void WriteRegistroG001();
    void WriteRegistroG990();

    TOpenBlocos* Abertura() const override { return FRegistroG001.get(); }
    // Returns a reference so that the line total can be updated in place. It dereferences
    // FRegistroG990 without a test and so is valid only while the registers exist.
    int& QtdLinhas() override { return FRegistroG990->QTD_LIN_G; }

    // Lines written per register type.
    int RegistroG110Count = 0;
    // Like the other counters, it grows once per parent written and returns to zero in
    // CriaRegistros. Writing the same tree twice without clearing would count its lines twice.
    int RegistroG125Count = 0;
    int RegistroG126Count = 0;
    int RegistroG130Count = 0;
    int RegistroG140Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    // Has to name all five counters above; see the list in its body when adding one.
    void ZeraContadores();
    void WriteRegistroG110(TRegistroG001* RegG001);
    void WriteRegistroG125(TRegistroG110* RegG110);
    void WriteRegistroG126(TRegistroG125* RegG125);
    void WriteRegistroG130(TRegistroG125* RegG125);
    void WriteRegistroG140(TRegistroG130* RegG130);

    std::unique_ptr<TRegistroG001> FRegistroG001;
    std::unique_ptr<TRegistroG990> FRegistroG990;
};

} // namespace efd
