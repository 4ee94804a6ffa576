/*
 * Holds the registers of block D as a tree in memory and turns that tree into the text lines of
 * the file. The builders append to the end of the tree, so the order of the calls decides which
 * parent a child gets, and a parent must be built before its children. The freight writers then
 * walk the tree from D001 downwards, each taking a parent and writing its list of one register
 * type. Their lines pass through AddRegistro, which keeps the counter of the register in step with
 * what was written.
 */
#pragma once

// Block D: transport and communication services. The registers below D001
// are in bloco_d_registros.h, their builders in bloco_d_builders.cpp and the
// writers of each family in bloco_d_escrita_*.cpp.

#include "bloco_d_registros.h"
#include "eventos.h"
#include "registros.h"

#include <memory>

namespace efd {

// Root of the tree, with one list for each register that stands directly under D001. The lists are
// independent of each other, and deeper registers are reached only through the element that holds
// them.
class TRegistroD001 : public TOpenBlocos {
public:
    TRegistroD001();
    TRegistroD100List RegistroD100;
    TRegistroD300List RegistroD300;
    TRegistroD350List RegistroD350;
    TRegistroD400List RegistroD400;
    TRegistroD500List RegistroD500;
    TRegistroD600List RegistroD600;
    TRegistroD695List RegistroD695;
    TRegistroD700List RegistroD700;
    TRegistroD750List RegistroD750;
};

// Carries the line total of the block. QtdLinhas exposes the field by reference, so it serves as
// the running count as well as the value of the closing record.
class TRegistroD990 {
public:
    int QTD_LIN_D = 0;
};

// Owns the tree and the closing record. No current position is stored: each builder finds its
// parent again from the ends of the lists, so a register appended by any route becomes the target
// of the next child.
class TBloco_D : public TBlocoEFD {
public:
    TBloco_D();
    ~TBloco_D() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;
    void LimpaRegistros() override;

    // The block keeps ownership, so callers must not delete the result. It is null while
    // FRegistroD001 is empty, and the builders dereference it unchecked, so the root must exist
    // before the first of them runs. RegistroD001New returns this same object and creates nothing,
    // so calling it twice keeps the registers already added.
    TRegistroD001* RegistroD001() const { return FRegistroD001.get(); }
    TRegistroD990* RegistroD990() const { return FRegistroD990.get(); }

    // Builders.
    TRegistroD001* RegistroD001New() { return RegistroD001(); }
    // This builder and those after it return the element that the list's New() gives, for the
    // caller to fill in.
    TRegistroD100* RegistroD100New();
    TRegistroD101* RegistroD101New();
    TRegistroD110* RegistroD110New(); // raises ESPEDFiscalException without a D100
    // Needs two open levels: the last D100 and, within it, the last D110.
    TRegistroD120* RegistroD120New();
    TRegistroD130* RegistroD130New();
    TRegistroD140* RegistroD140New();
    TRegistroD150* RegistroD150New();
    TRegistroD160* RegistroD160New();
    TRegistroD161* RegistroD161New();
    TRegistroD162* RegistroD162New();
    TRegistroD170* RegistroD170New();
    TRegistroD180* RegistroD180New();
    TRegistroD190* RegistroD190New();
    TRegistroD195* RegistroD195New();
    TRegistroD197* RegistroD197New();
    TRegistroD300* RegistroD300New();
    TRegistroD301* RegistroD301New();
    TRegistroD310* RegistroD310New();
    TRegistroD350* RegistroD350New();
    TRegistroD355* RegistroD355New();
    TRegistroD360* RegistroD360New();
    TRegistroD365* RegistroD365New();
    // Needs three open levels: the last D350, its last D355 and that one's last D365.
    TRegistroD370* RegistroD370New();
    TRegistroD390* RegistroD390New();
    TRegistroD400* RegistroD400New();
    TRegistroD410* RegistroD410New();
    TRegistroD411* RegistroD411New();
    TRegistroD420* RegistroD420New();
    TRegistroD500* RegistroD500New();
    TRegistroD510* RegistroD510New();
    TRegistroD530* RegistroD530New();
    TRegistroD590* RegistroD590New();
    TRegistroD600* RegistroD600New();
    TRegistroD610* RegistroD610New();
    TRegistroD690* RegistroD690New();
    TRegistroD695* RegistroD695New();
    TRegistroD696* RegistroD696New();
    TRegistroD697* RegistroD697New();
    TRegistroD700* RegistroD700New();
    TRegistroD730* RegistroD730New();
    TRegistroD731* RegistroD731New();
    TRegistroD735* RegistroD735New();
    TRegistroD737* RegistroD737New();
    TRegistroD750* RegistroD750New();
    TRegistroD760* RegistroD760New();
    TRegistroD761* RegistroD761New();

    // Writers called by the component.
    void WriteRegistroD001();
    void WriteRegistroD990();

    // Gives the base class its view of D001 without passing ownership. The result is null while
    // there is no root.
    TOpenBlocos* Abertura() const override { return FRegistroD001.get(); }
    // Whoever changes the result changes QTD_LIN_D itself. The D990 object must exist when this is
    // called, and the reference must not be kept after that object is replaced.
    int& QtdLinhas() override { return FRegistroD990->QTD_LIN_D; }

    // Lines written per register type.
    int RegistroD100Count = 0;
    int RegistroD101Count = 0;
    // Can end below the number of D110 elements: with three of them and a hook that empties one
    // line, it grows by 2.
    int RegistroD110Count = 0;
    int RegistroD120Count = 0;
    int RegistroD130Count = 0;
    int RegistroD140Count = 0;
    int RegistroD150Count = 0;
    int RegistroD160Count = 0;
    int RegistroD161Count = 0;
    int RegistroD162Count = 0;
    int RegistroD170Count = 0;
    int RegistroD180Count = 0;
    int RegistroD190Count = 0;
    int RegistroD195Count = 0;
    int RegistroD197Count = 0;
    int RegistroD300Count = 0;
    int RegistroD301Count = 0;
    int RegistroD310Count = 0;
    int RegistroD350Count = 0;
    int RegistroD355Count = 0;
    int RegistroD360Count = 0;
    int RegistroD365Count = 0;
    int RegistroD370Count = 0;
    int RegistroD390Count = 0;
    int RegistroD400Count = 0;
    int RegistroD410Count = 0;
    int RegistroD411Count = 0;
    int RegistroD420Count = 0;
    int RegistroD500Count = 0;
    int RegistroD510Count = 0;
    int RegistroD530Count = 0;
    int RegistroD590Count = 0;
    int RegistroD600Count = 0;
    int RegistroD610Count = 0;
    int RegistroD690Count = 0;
    int RegistroD695Count = 0;
    int RegistroD696Count = 0;
    int RegistroD697Count = 0;
    int RegistroD700Count = 0;
    int RegistroD730Count = 0;
    int RegistroD731Count = 0;
    int RegistroD735Count = 0;
    int RegistroD737Count = 0;
    int RegistroD750Count = 0;
    int RegistroD760Count = 0;
    int RegistroD761Count = 0;

    // Line hooks (set through the component's EventsBloco_D).
    TWriteRegistroEvent OnBeforeWriteRegistroD100, OnWriteRegistroD100, OnAfterWriteRegistroD100;
    // The before and after hooks surround the D110 list of one D100, not the whole block: with two
    // D100 they are used twice. The middle one applies to each D110 line.
    TWriteRegistroEvent OnBeforeWriteRegistroD110, OnWriteRegistroD110, OnAfterWriteRegistroD110;
    TWriteRegistroEvent OnBeforeWriteRegistroD510, OnWriteRegistroD510, OnAfterWriteRegistroD510;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    void ZeraContadores();
    // Whether any register below D001 would be written.
    bool TemRegistrosAbaixo() const;

    // D100 to D197 (bloco_d_escrita_d100.cpp).
    void WriteRegistroD100(TRegistroD001* RegD001);
    void WriteRegistroD101(TRegistroD100* RegD100);
    void WriteRegistroD110(TRegistroD100* RegD100);
    // The parameter is a D110, so this is called from inside the D110 writer and not from the D100
    // one. The same holds for D161 and D162 under D160 and for D197 under D195.
    void WriteRegistroD120(TRegistroD110* RegD110);
    void WriteRegistroD130(TRegistroD100* RegD100);
    void WriteRegistroD140(TRegistroD100* RegD100);
    void WriteRegistroD150(TRegistroD100* RegD100);
    void WriteRegistroD160(TRegistroD100* RegD100);
    void WriteRegistroD161(TRegistroD160* RegD160);
    void WriteRegistroD162(TRegistroD160* RegD160);
    void WriteRegistroD170(TRegistroD100* RegD100);
    void WriteRegistroD180(TRegistroD100* RegD100);
    void WriteRegistroD190(TRegistroD100* RegD100);
    void WriteRegistroD195(TRegistroD100* RegD100);
    void WriteRegistroD197(TRegistroD195* RegD195);
    // D300 to D420 (bloco_d_escrita_d300.cpp).
    void WriteRegistroD300(TRegistroD001* RegD001);
    void WriteRegistroD301(TRegistroD300* RegD300);
    void WriteRegistroD310(TRegistroD300* RegD300);
    void WriteRegistroD350(TRegistroD001* RegD001);
    void WriteRegistroD355(TRegistroD350* RegD350);
    void WriteRegistroD360(TRegistroD355* RegD355);
    void WriteRegistroD365(TRegistroD355* RegD355);
    void WriteRegistroD370(TRegistroD365* RegD365);
    void WriteRegistroD390(TRegistroD355* RegD355);
    void WriteRegistroD400(TRegistroD001* RegD001);
    void WriteRegistroD410(TRegistroD400* RegD400);
    void WriteRegistroD411(TRegistroD410* RegD410);
    void WriteRegistroD420(TRegistroD400* RegD400);
    // D500 to D697 (bloco_d_escrita_d500.cpp).
    void WriteRegistroD500(TRegistroD001* RegD001);
    void WriteRegistroD510(TRegistroD500* RegD500);
    void WriteRegistroD530(TRegistroD500* RegD500);
    void WriteRegistroD590(TRegistroD500* RegD500);
    void WriteRegistroD600(TRegistroD001* RegD001);
    void WriteRegistroD610(TRegistroD600* RegD600);
    void WriteRegistroD690(TRegistroD600* RegD600);
    void WriteRegistroD695(TRegistroD001* RegD001);
    void WriteRegistroD696(TRegistroD695* RegD695);
    void WriteRegistroD697(TRegistroD696* RegD696);
    // D700 to D761 (bloco_d_escrita_d700.cpp).
    void WriteRegistroD700(TRegistroD001* RegD001);
    void WriteRegistroD730(TRegistroD700* RegD700);
    void WriteRegistroD731(TRegistroD730* RegD730);
    void WriteRegistroD735(TRegistroD700* RegD700);
    void WriteRegistroD737(TRegistroD735* RegD735);
    void WriteRegistroD750(TRegistroD001* RegD001);
    void WriteRegistroD760(TRegistroD750* RegD750);
    void WriteRegistroD761(TRegistroD760* RegD760);

    // The fields of the records that share them (see bloco_d_registros.h),
    // each text starting with its delimiter.
    QString Campos(const TCamposObservacao& R) const;
    // The overload is picked at compile time from the record's type, and a register class that
    // derives from one of these types binds to its nearest base. Changing a base class therefore
    // changes the fields written, with no edit at the call.
    QString Campos(const TCamposAjuste& R) const;
    QString Campos(const TCamposDocCancelado& R) const;
    QString Campos(const TCamposMunicipioOrigem& R) const;
    QString Campos(const TCamposTotal& R) const;
    // Writes the TCamposTotal part first and then its own fields. The cast to TCamposTotal in the
    // body is essential: without it the call would pick this same overload again and recurse
    // without end.
    QString Campos(const TCamposAnaliticoUF& R) const;
    QString Campos(const TCamposAnalitico& R) const;
    QString Campos(const TCamposFCP& R) const;

    // Adds a register's line (through its on-write hook, when given) and,
    // when it is written, counts it in the register's counter: a line that
    // the hook empties counts nowhere.
    void AddRegistro(int& AContador, const QString& ALinha, const TWriteRegistroEvent& AOnWrite = {});

    // Situations "02" to "05" (cancelled, cancelled late, denied, number
    // voided), whose documents leave their zero amounts empty.
    static bool SituacaoSemValores(TCodSit ASit);

    // The ordinal of a member, or 9 for the type's member AOutros ("other").
    template <typename E> static int OrdinalOuNove(E AValue, E AOutros) { return AValue == AOutros ? 9 : Ord(AValue); }

    // Resetting this destroys the D001 object and its lists, so any pointer obtained earlier from
    // RegistroD001() is then invalid.
    std::unique_ptr<TRegistroD001> FRegistroD001;
    // Needed as soon as lines are counted, not just when the closing record is written, because
    // QtdLinhas dereferences it.
    std::unique_ptr<TRegistroD990> FRegistroD990;
};

} // namespace efd
