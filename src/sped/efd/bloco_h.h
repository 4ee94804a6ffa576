/*
 * Declares the inventory registers as nested lists and the block that owns them. Callers fill the
 * fields through the pointers returned by the builders, parent before child, and then call
 * WriteRegistroH001 followed by WriteRegistroH990. The private writers pass down the tree from
 * there and update the public counters.
 */
#pragma once

// Block H: inventory.

#include "registros.h"

#include "platform/currency.h"
#include "platform/datetime.h"

#include <memory>

namespace efd {

class TRegistroH011 {
public:
    QString CNPJ;
};
using TRegistroH011List = TRegistroList<TRegistroH011>;

class TRegistroH020 {
public:
    QString CST_ICMS;
    platform::Currency BC_ICMS;
    platform::Currency VL_ICMS;
};
using TRegistroH020List = TRegistroList<TRegistroH020>;

class TRegistroH030 {
public:
    // These four amounts are plain doubles written with six decimals, unlike the Currency amounts
    // of H020.
    double VL_ICMS_OP = 0;
    double VL_BC_ICMS_ST = 0;
    double VL_ICMS_ST = 0;
    double VL_FCP = 0;
};
using TRegistroH030List = TRegistroList<TRegistroH030>;

class TRegistroH010 {
public:
    QString COD_ITEM;
    QString UNID;
    double QTD = 0;
    double VL_UNIT = 0;
    platform::Currency VL_ITEM;
    // Written as its ordinal, so the order of the enum's values is part of the file format.
    TIndProp IND_PROP = TIndProp::piInformante;
    QString COD_PART;
    QString TXT_COMPL;
    QString COD_CTA;
    // Reaches the file only for periods from 2015 on.
    double VL_ITEM_IR = 0;
    TRegistroH011List RegistroH011;
    TRegistroH020List RegistroH020;
    TRegistroH030List RegistroH030;
};
class TRegistroH010List : public TRegistroList<TRegistroH010> {
public:
    // Whether an H010 of the list has exactly this item code.
    bool LocalizaRegistro(const QString& ACOD_ITEM) const;
};

class TRegistroH005 {
public:
    platform::TDateTime DT_INV = 0;
    platform::Currency VL_INV;
    // Ignored under layout ordinals below 4, where the writer uses a fixed code or leaves the
    // field out.
    TMotInv MOT_INV = TMotInv::miFinalPeriodo;
    TRegistroH010List RegistroH010;
};
using TRegistroH005List = TRegistroList<TRegistroH005>;

class TRegistroH001 : public TOpenBlocos {
public:
    TRegistroH001();
    TRegistroH005List RegistroH005;
};

class TRegistroH990 {
public:
    int QTD_LIN_H = 0;
};

class TBloco_H : public TBlocoEFD {
public:
    TBloco_H();
    ~TBloco_H() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;
    void LimpaRegistros() override;

    // Null between LiberaRegistros and CriaRegistros; the builders use it unchecked.
    TRegistroH001* RegistroH001() const { return FRegistroH001.get(); }
    TRegistroH990* RegistroH990() const { return FRegistroH990.get(); }

    // Builders.
    TRegistroH001* RegistroH001New() { return RegistroH001(); }
    TRegistroH005* RegistroH005New();
    TRegistroH010* RegistroH010New();
    TRegistroH011* RegistroH011New();
    TRegistroH020* RegistroH020New();
    TRegistroH030* RegistroH030New();

    // Writers called by the component.
    void WriteRegistroH001();
    void WriteRegistroH990();

    TOpenBlocos* Abertura() const override { return FRegistroH001.get(); }
    // Returns a reference into H990, so call it only while that register exists.
    int& QtdLinhas() override { return FRegistroH990->QTD_LIN_H; }

    // Lines written per register type.
    int RegistroH005Count = 0;
    int RegistroH010Count = 0;
    int RegistroH011Count = 0;
    int RegistroH020Count = 0;
    int RegistroH030Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    void ZeraContadores();
    TRegistroH010* UltimoH010(const char* AFilho) const;
    void WriteRegistroH005(TRegistroH001* RegH001);
    void WriteRegistroH010(TRegistroH005* RegH005);
    void WriteRegistroH011(TRegistroH010* RegH010);
    void WriteRegistroH020(TRegistroH010* RegH010);
    void WriteRegistroH030(TRegistroH010* RegH010);

    // Sole owner of the whole tree below H001; pointers from the builders must not be deleted by
    // the caller.
    std::unique_ptr<TRegistroH001> FRegistroH001;
    std::unique_ptr<TRegistroH990> FRegistroH990;
};

} // namespace efd
