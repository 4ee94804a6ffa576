#pragma once

// Block K: production and stock control. The registers below K001 are in
// bloco_k_registros.h, the builders in bloco_k_builders.cpp and the writers
// with their checks in bloco_k_escrita.cpp.

#include "bloco_k_registros.h"
#include "registros.h"

#include <memory>

namespace efd {

class TRegistroK010 {
public:
    TIndTipoLeiaute IND_TIPO_LEIAUTE = TIndTipoLeiaute::itlSimplificado;
};

class TRegistroK001 : public TOpenBlocos {
public:
    TRegistroK001();
    TRegistroK010 RegistroK010;
    TRegistroK100List RegistroK100;
};

class TRegistroK990 {
public:
    int QTD_LIN_K = 0;
};

class TBloco_K : public TBlocoEFD {
public:
    TBloco_K();
    ~TBloco_K() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;
    void LimpaRegistros() override;

    TRegistroK001* RegistroK001() const { return FRegistroK001.get(); }
    TRegistroK990* RegistroK990() const { return FRegistroK990.get(); }

    // Builders.
    TRegistroK001* RegistroK001New() { return RegistroK001(); }
    TRegistroK010* RegistroK010New() { return &FRegistroK001->RegistroK010; }
    TRegistroK100* RegistroK100New();
    TRegistroK200* RegistroK200New();
    TRegistroK210* RegistroK210New();
    TRegistroK215* RegistroK215New();
    TRegistroK220* RegistroK220New();
    TRegistroK230* RegistroK230New();
    TRegistroK235* RegistroK235New();
    TRegistroK250* RegistroK250New();
    TRegistroK255* RegistroK255New();
    TRegistroK260* RegistroK260New();
    TRegistroK265* RegistroK265New();
    TRegistroK270* RegistroK270New();
    TRegistroK275* RegistroK275New();
    TRegistroK280* RegistroK280New();
    TRegistroK290* RegistroK290New();
    TRegistroK291* RegistroK291New();
    TRegistroK292* RegistroK292New();
    TRegistroK300* RegistroK300New();
    TRegistroK301* RegistroK301New();
    TRegistroK302* RegistroK302New();

    // The layout type of K010 (itlCompleto without a K010).
    TIndTipoLeiaute TipoLeiaute() const;
    // True for a layout above ordinal 16 whose type is not itlCompleto: the
    // writers of K210, K215, K235, K255, K260, K265, K275, K292 and K302 then
    // write nothing. With the known layouts it is always false.
    bool ValidacaoVersaoeLeiaute() const;

    // Writers called by the component.
    void WriteRegistroK001();
    void WriteRegistroK990();

    TOpenBlocos* Abertura() const override { return FRegistroK001.get(); }
    int& QtdLinhas() override { return FRegistroK990->QTD_LIN_K; }

    // Lines written per register type.
    int RegistroK100Count = 0;
    int RegistroK200Count = 0;
    int RegistroK210Count = 0;
    int RegistroK215Count = 0;
    int RegistroK220Count = 0;
    int RegistroK230Count = 0;
    int RegistroK235Count = 0;
    int RegistroK250Count = 0;
    int RegistroK255Count = 0;
    int RegistroK260Count = 0;
    int RegistroK265Count = 0;
    int RegistroK270Count = 0;
    int RegistroK275Count = 0;
    int RegistroK280Count = 0;
    int RegistroK290Count = 0;
    int RegistroK291Count = 0;
    int RegistroK292Count = 0;
    int RegistroK300Count = 0;
    int RegistroK301Count = 0;
    int RegistroK302Count = 0;

protected:
    void RegistrosBloco9(TEntradasBloco9& AEntradas) const override;

private:
    void ZeraContadores();
    // The last K100, for the builders of its lists (raises AFilho's message
    // when there is none).
    TRegistroK100* UltimoK100(const char* AFilho) const;
    // Decimals of the quantities that follow the layout: 6 from layout 013,
    // 3 before.
    int DecimaisQtd() const;

    void WriteRegistroK100(TRegistroK001* RegK001);
    void WriteRegistroK200(TRegistroK100* RegK100);
    void WriteRegistroK210(TRegistroK100* RegK100);
    void WriteRegistroK215(TRegistroK210* RegK210);
    void WriteRegistroK220(TRegistroK100* RegK100);
    void WriteRegistroK230(TRegistroK100* RegK100);
    void WriteRegistroK235(TRegistroK230* RegK230);
    void WriteRegistroK250(TRegistroK100* RegK100);
    void WriteRegistroK255(TRegistroK250* RegK250);
    void WriteRegistroK260(TRegistroK100* RegK100);
    void WriteRegistroK265(TRegistroK260* RegK260);
    void WriteRegistroK270(TRegistroK100* RegK100);
    void WriteRegistroK275(TRegistroK270* RegK270);
    void WriteRegistroK280(TRegistroK100* RegK100);
    void WriteRegistroK290(TRegistroK100* RegK100);
    void WriteRegistroK291(TRegistroK290* RegK290);
    void WriteRegistroK292(TRegistroK290* RegK290);
    void WriteRegistroK300(TRegistroK100* RegK100);
    void WriteRegistroK301(TRegistroK300* RegK300);
    void WriteRegistroK302(TRegistroK300* RegK300);
    // K291, K292, K301 and K302: an item and a quantity above zero.
    template <typename L> void WriteItemQtd(const L& ALista, const char* ACodigo, int& AContador);

    std::unique_ptr<TRegistroK001> FRegistroK001;
    std::unique_ptr<TRegistroK990> FRegistroK990;
};

} // namespace efd
