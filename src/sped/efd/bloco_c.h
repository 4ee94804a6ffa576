#pragma once

// Block C: documents of goods with their ICMS and IPI details.
//
// Still to come in this block: C100 to C897 with their builders and writers (the counters and the block 9 order are in
// place). Register classes are declared with "class" (eventos.h forward-declares TRegistroC100 for the C100 veto hook).

#include "bloco_c_registros.h"
#include "eventos.h"
#include "registros.h"

#include <memory>

namespace efd {

class TSPEDFiscal;

class TRegistroC001 : public TOpenBlocos {
public:
    TRegistroC001() { IND_MOV = TIndMov::imSemDados; }
    TRegistroC100List RegistroC100;
};

// Freight and payment codes of C100 by the first day of the period.
QString IndFrtText(TIndFrt AValue, platform::TDateTime ADtIni);
QString IndPgtoText(TIndPgto AValue, platform::TDateTime ADtIni);

class TRegistroC990 {
public:
    int QTD_LIN_C = 0;
};

class TBloco_C : public TBlocoEFD {
public:
    explicit TBloco_C(TSPEDFiscal* AOwner = nullptr);
    ~TBloco_C() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;
    void LimpaRegistros() override;

    TRegistroC001* RegistroC001() const { return FRegistroC001.get(); }
    TRegistroC990* RegistroC990() const { return FRegistroC990.get(); }

    // Builders.
    TRegistroC001* RegistroC001New() { return RegistroC001(); }
    // The last item of each level on the path is the parent.
    TRegistroC100* RegistroC100New();
    TRegistroC101* RegistroC101New();
    TRegistroC105* RegistroC105New();
    TRegistroC110* RegistroC110New();
    TRegistroC111* RegistroC111New();
    TRegistroC112* RegistroC112New();
    TRegistroC113* RegistroC113New();
    TRegistroC114* RegistroC114New();
    TRegistroC115* RegistroC115New();
    TRegistroC116* RegistroC116New();
    TRegistroC120* RegistroC120New();
    TRegistroC130* RegistroC130New();
    TRegistroC140* RegistroC140New();
    TRegistroC141* RegistroC141New();
    TRegistroC160* RegistroC160New();
    TRegistroC165* RegistroC165New();
    TRegistroC170* RegistroC170New();
    TRegistroC171* RegistroC171New();
    TRegistroC172* RegistroC172New();
    TRegistroC173* RegistroC173New();
    TRegistroC174* RegistroC174New();
    TRegistroC175* RegistroC175New();
    TRegistroC176* RegistroC176New();
    TRegistroC177* RegistroC177New();
    TRegistroC178* RegistroC178New();
    TRegistroC179* RegistroC179New();
    TRegistroC180* RegistroC180New();
    TRegistroC181* RegistroC181New();
    TRegistroC185* RegistroC185New();
    TRegistroC186* RegistroC186New();
    TRegistroC190* RegistroC190New();
    TRegistroC191* RegistroC191New();
    TRegistroC195* RegistroC195New();
    TRegistroC197* RegistroC197New();

    // Writers called by the component.
    void WriteRegistroC001();
    void WriteRegistroC990();

    TOpenBlocos* Abertura() const override { return FRegistroC001.get(); }
    int& QtdLinhas() override { return FRegistroC990->QTD_LIN_C; }

    // Lines written per register type.
    int RegistroC100Count = 0;
    int RegistroC101Count = 0;
    int RegistroC110Count = 0;
    int RegistroC105Count = 0;
    int RegistroC112Count = 0;
    int RegistroC113Count = 0;
    int RegistroC114Count = 0;
    int RegistroC115Count = 0;
    int RegistroC116Count = 0;
    int RegistroC111Count = 0;
    int RegistroC120Count = 0;
    int RegistroC130Count = 0;
    int RegistroC140Count = 0;
    int RegistroC141Count = 0;
    int RegistroC160Count = 0;
    int RegistroC165Count = 0;
    int RegistroC170Count = 0;
    int RegistroC171Count = 0;
    int RegistroC172Count = 0;
    int RegistroC173Count = 0;
    int RegistroC174Count = 0;
    int RegistroC175Count = 0;
    int RegistroC176Count = 0;
    int RegistroC177Count = 0;
    int RegistroC178Count = 0;
    int RegistroC179Count = 0;
    int RegistroC180Count = 0;
    int RegistroC181Count = 0;
    int RegistroC185Count = 0;
    int RegistroC186Count = 0;
    int RegistroC190Count = 0;
    int RegistroC191Count = 0;
    int RegistroC195Count = 0;
    int RegistroC197Count = 0;
    int RegistroC300Count = 0;
    int RegistroC310Count = 0;
    int RegistroC320Count = 0;
    int RegistroC321Count = 0;
    int RegistroC330Count = 0;
    int RegistroC350Count = 0;
    int RegistroC370Count = 0;
    int RegistroC380Count = 0;
    int RegistroC390Count = 0;
    int RegistroC400Count = 0;
    int RegistroC405Count = 0;
    int RegistroC410Count = 0;
    int RegistroC420Count = 0;
    int RegistroC425Count = 0;
    int RegistroC430Count = 0;
    int RegistroC460Count = 0;
    int RegistroC465Count = 0;
    int RegistroC470Count = 0;
    int RegistroC480Count = 0;
    int RegistroC490Count = 0;
    int RegistroC495Count = 0;
    int RegistroC500Count = 0;
    int RegistroC510Count = 0;
    int RegistroC590Count = 0;
    int RegistroC591Count = 0;
    int RegistroC595Count = 0;
    int RegistroC597Count = 0;
    int RegistroC600Count = 0;
    int RegistroC601Count = 0;
    int RegistroC610Count = 0;
    int RegistroC690Count = 0;
    int RegistroC700Count = 0;
    int RegistroC790Count = 0;
    int RegistroC791Count = 0;
    int RegistroC800Count = 0;
    int RegistroC810Count = 0;
    int RegistroC850Count = 0;
    int RegistroC855Count = 0;
    int RegistroC857Count = 0;
    int RegistroC860Count = 0;
    int RegistroC870Count = 0;
    int RegistroC890Count = 0;
    int RegistroC895Count = 0;
    int RegistroC897Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

    // The component's hook sub-components, fetched at each use (null without a component).
    const TEventsBloco_C* EventsBloco_C() const;
    const TChecksBloco_C* ChecksBloco_C() const;
    // Asks the C100 veto hook; AAbortar carries the flag from one C100 to the next.
    bool VetaRegistroC100(TRegistroC100* ARegistro, bool& AAbortar) const;

private:
    void ZeraContadores();
    TRegistroC100* UltimoC100() const;
    TRegistroC110* UltimoC110() const;
    TRegistroC170* UltimoC170() const;

    void WriteRegistroC100(TRegistroC001* RegC001);
    void WriteRegistroC101(TRegistroC100* RegC100);
    void WriteRegistroC105(TRegistroC100* RegC100);
    void WriteRegistroC110(TRegistroC100* RegC100);
    void WriteRegistroC111(TRegistroC110* RegC110);
    void WriteRegistroC112(TRegistroC110* RegC110);
    void WriteRegistroC113(TRegistroC110* RegC110);
    void WriteRegistroC114(TRegistroC110* RegC110);
    void WriteRegistroC115(TRegistroC110* RegC110);
    void WriteRegistroC116(TRegistroC110* RegC110);
    void WriteRegistroC120(TRegistroC100* RegC100);
    void WriteRegistroC130(TRegistroC100* RegC100);
    void WriteRegistroC140(TRegistroC100* RegC100);
    void WriteRegistroC141(TRegistroC140* RegC140);
    void WriteRegistroC160(TRegistroC100* RegC100);
    void WriteRegistroC165(TRegistroC100* RegC100);
    void WriteRegistroC170(TRegistroC100* RegC100);
    void WriteRegistroC171(TRegistroC170* RegC170);
    void WriteRegistroC172(TRegistroC170* RegC170);
    void WriteRegistroC173(TRegistroC170* RegC170);
    void WriteRegistroC174(TRegistroC170* RegC170);
    void WriteRegistroC175(TRegistroC170* RegC170);
    void WriteRegistroC176(TRegistroC170* RegC170);
    void WriteRegistroC177(TRegistroC170* RegC170);
    void WriteRegistroC178(TRegistroC170* RegC170);
    void WriteRegistroC179(TRegistroC170* RegC170);
    void WriteRegistroC180(TRegistroC100* RegC100, TRegistroC170* RegC170);
    void WriteRegistroC181(TRegistroC100* RegC100, TRegistroC170* RegC170);
    void WriteRegistroC185(TRegistroC100* RegC100);
    void WriteRegistroC186(TRegistroC100* RegC100);
    void WriteRegistroC190(TRegistroC100* RegC100);
    void WriteRegistroC191(TRegistroC190* RegC190);
    void WriteRegistroC195(TRegistroC100* RegC100);
    void WriteRegistroC197(TRegistroC195* RegC195);

    TSPEDFiscal* FOwner = nullptr;
    std::unique_ptr<TRegistroC001> FRegistroC001;
    std::unique_ptr<TRegistroC990> FRegistroC990;
};

} // namespace efd
