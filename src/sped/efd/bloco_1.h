/*
 * Declares the in-memory tree of block 1 and the class that owns, fills and writes it.
 * TRegistro1001 holds one list per direct child register, and deeper registers live in lists
 * inside their parents. Callers obtain items from the New methods, fill in their fields and then
 * call the two public writers. The private writers each receive the parent whose list they walk,
 * and share the per-register counters and the output text reached through the base class.
 */
#pragma once

// Block 1: other information of the period. 1010, 1600 and 1601 are here;
// the other registers below 1001 are in bloco_1_registros.h, their builders
// in bloco_1_builders.cpp and their writers in bloco_1_escrita.cpp.

#include "bloco_1_registros.h"
#include "registros.h"

#include "platform/currency.h"

#include <memory>

namespace efd {

// The members stand in output order. Each indicator is plain text with no default, so one the
// caller leaves unset reaches LFill as an empty string.
class TRegistro1010 {
public:
    QString IND_EXP;
    QString IND_CCRF;
    QString IND_COMB;
    QString IND_USINA;
    QString IND_VA;
    QString IND_EE;
    QString IND_CART;
    QString IND_FORM;
    QString IND_AER;
    // The three GIAF fields are ignored before layout 013, and the field after them before layout
    // 014, whatever they hold.
    QString IND_GIAF1;
    QString IND_GIAF3;
    QString IND_GIAF4;
    QString IND_REST_RESSARC_COMPL_ICMS;
};
using TRegistro1010List = TRegistroList<TRegistro1010>;

// Both totals come from the caller; the writer neither derives nor checks them.
class TRegistro1600 {
public:
    QString COD_PART;
    platform::Currency TOT_CREDITO;
    platform::Currency TOT_DEBITO;
};
using TRegistro1600List = TRegistroList<TRegistro1600>;

// Independent of 1600: each of the two lists is written if it holds items, whatever the layout.
class TRegistro1601 {
public:
    QString COD_PART_IP;
    QString COD_PART_IT;
    platform::Currency TOT_VS;
    platform::Currency TOT_ISS;
    platform::Currency TOT_OUTROS;
};
using TRegistro1601List = TRegistroList<TRegistro1601>;

// IND_MOV comes from TOpenBlocos, and that base also lets Abertura hand this object out without
// naming its type.
class TRegistro1001 : public TOpenBlocos {
public:
    TRegistro1001();
    TRegistro1010List Registro1010;
    TRegistro1100List Registro1100;
    TRegistro1200List Registro1200;
    TRegistro1250List Registro1250;
    TRegistro1300List Registro1300;
    TRegistro1350List Registro1350;
    TRegistro1390List Registro1390;
    TRegistro1400List Registro1400;
    TRegistro1500List Registro1500;
    TRegistro1600List Registro1600;
    TRegistro1601List Registro1601;
    TRegistro1700List Registro1700;
    TRegistro1800List Registro1800;
    TRegistro1900List Registro1900;
    // Items in these three lists are written only when TabelasPE is true; otherwise they are
    // skipped and do not count as data.
    TRegistro1960List Registro1960;
    TRegistro1970List Registro1970;
    TRegistro1980List Registro1980;
};

// Starts at zero with each CriaRegistros and can be changed from outside through the reference
// that QtdLinhas returns.
class TRegistro1990 {
public:
    int QTD_LIN_1 = 0;
};

// Construction leaves the block ready for the builders; after LiberaRegistros it is not, until
// CriaRegistros runs.
class TBloco_1 : public TBlocoEFD {
public:
    TBloco_1();
    ~TBloco_1() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;
    void LimpaRegistros() override;

    // The block keeps ownership. The result is null after LiberaRegistros, and a pointer kept
    // across LimpaRegistros or CriaRegistros dangles.
    TRegistro1001* Registro1001() const { return FRegistro1001.get(); }
    TRegistro1990* Registro1990() const { return FRegistro1990.get(); }

    // Builders.
    TRegistro1001* Registro1001New() { return Registro1001(); }
    // The builders below dereference the opener, so it must exist. Registro1001New differs from
    // them: it returns the one existing opener and creates nothing. A returned item stays owned by
    // its list.
    TRegistro1010* Registro1010New() { return Registro1001()->Registro1010.New(); }
    TRegistro1600* Registro1600New() { return Registro1001()->Registro1600.New(); }
    TRegistro1601* Registro1601New() { return Registro1001()->Registro1601.New(); }
    TRegistro1100* Registro1100New();
    // A nested item goes under the most recently added parent, so parents and children have to be
    // created in the order in which they are to be written.
    TRegistro1105* Registro1105New();
    TRegistro1110* Registro1110New();
    TRegistro1200* Registro1200New();
    TRegistro1210* Registro1210New();
    TRegistro1250* Registro1250New();
    TRegistro1255* Registro1255New();
    TRegistro1300* Registro1300New();
    TRegistro1310* Registro1310New();
    TRegistro1320* Registro1320New();
    TRegistro1350* Registro1350New();
    TRegistro1360* Registro1360New();
    TRegistro1370* Registro1370New();
    TRegistro1390* Registro1390New();
    TRegistro1391* Registro1391New();
    TRegistro1400* Registro1400New();
    TRegistro1500* Registro1500New();
    TRegistro1510* Registro1510New();
    TRegistro1700* Registro1700New();
    TRegistro1710* Registro1710New();
    TRegistro1800* Registro1800New();
    TRegistro1900* Registro1900New();
    TRegistro1910* Registro1910New();
    TRegistro1920* Registro1920New();
    TRegistro1921* Registro1921New();
    TRegistro1922* Registro1922New();
    TRegistro1923* Registro1923New();
    TRegistro1925* Registro1925New();
    TRegistro1926* Registro1926New();
    TRegistro1960* Registro1960New();
    TRegistro1970* Registro1970New();
    TRegistro1975* Registro1975New();
    TRegistro1980* Registro1980New();

    // Writers called by the component.
    void WriteRegistro1001();
    void WriteRegistro1990();

    TOpenBlocos* Abertura() const override { return FRegistro1001.get(); }
    // Returns a reference so that the line count can be kept directly in QTD_LIN_1. There is no
    // null test: FRegistro1990 must exist.
    int& QtdLinhas() override { return FRegistro1990->QTD_LIN_1; }

    // Lines written per register type.
    int Registro1010Count = 0;
    // Totals run across all parents: two 1100 items with 2 and 3 children under them give
    // Registro1100Count 2 and Registro1105Count 5.
    int Registro1100Count = 0;
    int Registro1105Count = 0;
    int Registro1110Count = 0;
    int Registro1200Count = 0;
    int Registro1210Count = 0;
    int Registro1250Count = 0;
    int Registro1255Count = 0;
    int Registro1300Count = 0;
    int Registro1310Count = 0;
    int Registro1320Count = 0;
    int Registro1350Count = 0;
    int Registro1360Count = 0;
    int Registro1370Count = 0;
    int Registro1390Count = 0;
    int Registro1391Count = 0;
    int Registro1400Count = 0;
    int Registro1500Count = 0;
    int Registro1510Count = 0;
    int Registro1600Count = 0;
    int Registro1601Count = 0;
    int Registro1700Count = 0;
    int Registro1710Count = 0;
    int Registro1800Count = 0;
    int Registro1900Count = 0;
    int Registro1910Count = 0;
    int Registro1920Count = 0;
    int Registro1921Count = 0;
    int Registro1922Count = 0;
    int Registro1923Count = 0;
    int Registro1925Count = 0;
    int Registro1926Count = 0;
    int Registro1960Count = 0;
    int Registro1970Count = 0;
    int Registro1975Count = 0;
    int Registro1980Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    void ZeraContadores();
    // Whether a register below 1001 would be written.
    bool TemRegistrosAbaixo() const;
    // 1960 to 1980: from layout 013, for a Pernambuco informant only.
    bool TabelasPE() const;
    // The eight volumes of 1300 and 1310, each with 3 decimals.
    QString Volumes(const TVolumesCombustivel& AVolumes) const;
    // None of these writers tests its argument for null; their callers pass an existing parent.
    void WriteRegistro1010(TRegistro1001* Reg1001);
    void WriteRegistro1600(TRegistro1001* Reg1001);
    void WriteRegistro1601(TRegistro1001* Reg1001);
    void WriteRegistro1100(TRegistro1001* Reg1001);
    // The parameter type shows the nesting: a writer for a nested register runs once per parent
    // item.
    void WriteRegistro1105(TRegistro1100* Reg1100);
    void WriteRegistro1110(TRegistro1105* Reg1105);
    void WriteRegistro1200(TRegistro1001* Reg1001);
    void WriteRegistro1210(TRegistro1200* Reg1200);
    void WriteRegistro1250(TRegistro1001* Reg1001);
    void WriteRegistro1255(TRegistro1250* Reg1250);
    void WriteRegistro1300(TRegistro1001* Reg1001);
    void WriteRegistro1310(TRegistro1300* Reg1300);
    void WriteRegistro1320(TRegistro1310* Reg1310);
    void WriteRegistro1350(TRegistro1001* Reg1001);
    void WriteRegistro1360(TRegistro1350* Reg1350);
    void WriteRegistro1370(TRegistro1350* Reg1350);
    void WriteRegistro1390(TRegistro1001* Reg1001);
    void WriteRegistro1391(TRegistro1390* Reg1390);
    void WriteRegistro1400(TRegistro1001* Reg1001);
    void WriteRegistro1500(TRegistro1001* Reg1001);
    void WriteRegistro1510(TRegistro1500* Reg1500);
    void WriteRegistro1700(TRegistro1001* Reg1001);
    void WriteRegistro1710(TRegistro1700* Reg1700);
    void WriteRegistro1800(TRegistro1001* Reg1001);
    void WriteRegistro1900(TRegistro1001* Reg1001);
    void WriteRegistro1910(TRegistro1900* Reg1900);
    void WriteRegistro1920(TRegistro1910* Reg1910);
    void WriteRegistro1921(TRegistro1920* Reg1920);
    void WriteRegistro1922(TRegistro1921* Reg1921);
    void WriteRegistro1923(TRegistro1921* Reg1921);
    void WriteRegistro1925(TRegistro1920* Reg1920);
    void WriteRegistro1926(TRegistro1920* Reg1920);
    void WriteRegistro1960(TRegistro1001* Reg1001);
    void WriteRegistro1970(TRegistro1001* Reg1001);
    void WriteRegistro1975(TRegistro1970* Reg1970);
    void WriteRegistro1980(TRegistro1001* Reg1001);

    // Sole owner of the whole tree; the raw pointers given out elsewhere do not own it.
    std::unique_ptr<TRegistro1001> FRegistro1001;
    std::unique_ptr<TRegistro1990> FRegistro1990;
};

} // namespace efd
