#pragma once

// Block E: ICMS and IPI assessments.
//
// The registers below E001 are in bloco_e_registros.h: the ICMS assessment
// (E100 to E116), the substitution by state (E200 to E250), the rate
// difference and poverty fund by state (E300 to E316) and the IPI (E500 to
// E531).

#include "bloco_e_registros.h"
#include "eventos.h"
#include "registros.h"

#include <memory>

namespace efd {

class TRegistroE001 : public TOpenBlocos {
public:
    TRegistroE001();
    TRegistroE100List RegistroE100;
    TRegistroE200List RegistroE200;
    TRegistroE300List RegistroE300;
    TRegistroE500List RegistroE500;
};

class TRegistroE990 {
public:
    int QTD_LIN_E = 0;
};

class TBloco_E : public TBlocoEFD {
public:
    TBloco_E();
    ~TBloco_E() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;
    void LimpaRegistros() override;

    TRegistroE001* RegistroE001() const { return FRegistroE001.get(); }
    TRegistroE990* RegistroE990() const { return FRegistroE990.get(); }

    // Builders.
    TRegistroE001* RegistroE001New() { return RegistroE001(); }
    TRegistroE100* RegistroE100New();
    TRegistroE110* RegistroE110New(); // the E110 of the last E100; creates nothing
    TRegistroE111* RegistroE111New();
    TRegistroE112* RegistroE112New();
    TRegistroE113* RegistroE113New();
    TRegistroE115* RegistroE115New();
    TRegistroE116* RegistroE116New();
    TRegistroE200* RegistroE200New();
    TRegistroE210* RegistroE210New();
    TRegistroE220* RegistroE220New();
    TRegistroE230* RegistroE230New();
    TRegistroE240* RegistroE240New();
    TRegistroE250* RegistroE250New();
    TRegistroE300* RegistroE300New();
    TRegistroE310* RegistroE310New();
    TRegistroE311* RegistroE311New();
    TRegistroE312* RegistroE312New();
    TRegistroE313* RegistroE313New();
    TRegistroE316* RegistroE316New();
    TRegistroE500* RegistroE500New();
    TRegistroE510* RegistroE510New();
    TRegistroE520* RegistroE520New();
    TRegistroE530* RegistroE530New();
    TRegistroE531* RegistroE531New();

    // Writers called by the component.
    void WriteRegistroE001();
    void WriteRegistroE990();

    TOpenBlocos* Abertura() const override { return FRegistroE001.get(); }
    int& QtdLinhas() override { return FRegistroE990->QTD_LIN_E; }

    // Lines written per register type.
    int RegistroE100Count = 0;
    int RegistroE110Count = 0;
    int RegistroE111Count = 0;
    int RegistroE112Count = 0;
    int RegistroE113Count = 0;
    int RegistroE115Count = 0;
    int RegistroE116Count = 0;
    int RegistroE200Count = 0;
    int RegistroE210Count = 0;
    int RegistroE220Count = 0;
    int RegistroE230Count = 0;
    int RegistroE240Count = 0;
    int RegistroE250Count = 0;
    int RegistroE300Count = 0;
    int RegistroE310Count = 0;
    int RegistroE311Count = 0;
    int RegistroE312Count = 0;
    int RegistroE313Count = 0;
    int RegistroE316Count = 0;
    int RegistroE500Count = 0;
    int RegistroE510Count = 0;
    int RegistroE520Count = 0;
    int RegistroE530Count = 0;
    int RegistroE531Count = 0;

    // Line hooks (set through the component's EventsBloco_E).
    TWriteRegistroEvent OnBeforeWriteRegistroE990, OnWriteRegistroE990, OnAfterWriteRegistroE990;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    // IND_PROC as a number (E112, E230, E312: opOutros and opNenhum give 9)
    // and as text (E116, E250, E316: opNenhum is empty).
    static int ProcNumero(TOrigemProcesso AValue);
    static QString ProcTexto(TOrigemProcesso AValue);

    // The lines of the registers that share their fields (see
    // bloco_e_registros.h): code and fields, MES_REF and CHV_NFE when asked.
    QString LinhaProcesso(const char* AReg, const TCamposProcesso& R) const;
    QString LinhaObrigacao(const char* AReg, const TCamposObrigacao& R, bool AMesRef) const;
    QString LinhaDocumentoAjuste(const char* AReg, const TCamposDocumentoAjuste& R, bool AChave) const;

    void ZeraContadores();
    // Whether a register below E001 would be written.
    bool TemRegistrosAbaixo() const;
    void WriteRegistroE100(TRegistroE001* RegE001);
    void WriteRegistroE110(TRegistroE100* RegE100);
    void WriteRegistroE111(TRegistroE110* RegE110);
    void WriteRegistroE112(TRegistroE111* RegE111);
    void WriteRegistroE113(TRegistroE111* RegE111);
    void WriteRegistroE115(TRegistroE110* RegE110);
    void WriteRegistroE116(TRegistroE110* RegE110);
    void WriteRegistroE200(TRegistroE001* RegE001);
    void WriteRegistroE210(TRegistroE200* RegE200);
    void WriteRegistroE220(TRegistroE210* RegE210);
    void WriteRegistroE230(TRegistroE220* RegE220);
    void WriteRegistroE240(TRegistroE220* RegE220);
    void WriteRegistroE250(TRegistroE210* RegE210);
    void WriteRegistroE300(TRegistroE001* RegE001);
    void WriteRegistroE310(TRegistroE300* RegE300);
    void WriteRegistroE311(TRegistroE310* RegE310);
    void WriteRegistroE312(TRegistroE311* RegE311);
    void WriteRegistroE313(TRegistroE311* RegE311);
    void WriteRegistroE316(TRegistroE310* RegE310);
    void WriteRegistroE500(TRegistroE001* RegE001);
    void WriteRegistroE510(TRegistroE500* RegE500);
    void WriteRegistroE520(TRegistroE500* RegE500);
    void WriteRegistroE530(TRegistroE520* RegE520);
    void WriteRegistroE531(TRegistroE530* RegE530);

    std::unique_ptr<TRegistroE001> FRegistroE001;
    std::unique_ptr<TRegistroE990> FRegistroE990;
};

} // namespace efd
