#pragma once

// The register-tree machinery of the EFD-Contribuições file: the shared one
// of sped/txt/blocos.h and the block base of this file, which knows block 0
// (layout version, period) and writes every field through one helper per
// field mark.
//
// How a block is put together (blocks 0 and 1 show it in full):
// - bloco_X.h: the register classes, one per record (TRegistroX100), each
//   field a public member named after its code; a register owns its child
//   lists (TRegistroList) and single children; TBloco_X with the opener,
//   the closer, one RegistroXXXXCount per register, the builders and the
//   writers.
// - bloco_X.cpp: creation and reset, the builders and the 9900 entries;
//   bloco_X_escrita*.cpp: the writers, one file per family of registers.
// - A builder walks down from the opener to the last record of each level
//   (UltimoItem, or UltimoPai where the parent's absence has a message of
//   its own) and appends to that record's list.
// - A writer builds the line field by field in layout order, one helper
//   per mark on each line, adds it (AddLinha), calls its children's
//   writers, and after the loop adds the list's count to its counter
//   (EscreveLista does the loop and the count).

#include "epcblocos.h"

#include "sped/txt/blocos.h"

#include "platform/currency.h"
#include "platform/datetime.h"

#include <QString>
#include <QVariant>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace contrib {

class TBloco_0;

using platform::Currency;
using platform::TDateTime;
using sped::EntradaSeHouver;
using sped::MensagemSemPai;
using sped::Soma;
using sped::TEntradaBloco9;
using sped::TEntradasBloco9;
using sped::TOpenBlocos;
using sped::TRegistroList;
using sped::UltimoItem;
using sped::UltimoPai;

// A register whose fields are a process number and its origin (NUM_PROC,
// IND_PROC), as some twenty registers of the file are.
class TRegistroProcesso {
public:
    QString NUM_PROC;
    TOrigemProcesso IND_PROC = TOrigemProcesso::opJusticaFederal;
};

// The fields of a document item's PIS/Pasep or COFINS detail, as the
// utility and communication documents of blocks C and D hold them
// (C601/D201 and C605/D205; with the credit base's nature, C501/D501 and
// C505/D505).
class TCamposItemPis {
public:
    TCstPis CST_PIS = TCstPis::stpisValorAliquotaNormal;
    Currency VL_ITEM;
    Currency VL_BC_PIS;
    Currency ALIQ_PIS;
    Currency VL_PIS;
    QString COD_CTA;
};
class TCamposItemCofins {
public:
    TCstCofins CST_COFINS = TCstCofins::stcofinsValorAliquotaNormal;
    Currency VL_ITEM;
    Currency VL_BC_COFINS;
    Currency ALIQ_COFINS;
    Currency VL_COFINS;
    QString COD_CTA;
};
class TCamposItemCreditoPis : public TCamposItemPis {
public:
    TNatBcCred NAT_BC_CRED = TNatBcCred::bccVazio;
};
class TCamposItemCreditoCofins : public TCamposItemCofins {
public:
    TNatBcCred NAT_BC_CRED = TNatBcCred::bccVazio;
};

// The PIS/Pasep and COFINS twins (C501 and C505, D201 and D205 ...) hold the
// same fields under the names of their contribution. TGemeoPisCofins<T>
// gives a twin's record code and those fields under one name (CST, VL_BC,
// ALIQ, QUANT_BC, ALIQ_QUANT, VL), so that one template writes both; each
// block declares its twins with CONTRIB_GEMEO. An accessor is compiled only
// where a writer uses it, so a record without quantities is a twin too.
template <typename T> struct TGemeoPisCofins;

template <typename T> struct TCamposGemeoPis {
    static QString CST(const T& r) { return CstPisToStr(r.CST_PIS); }
    static const auto& VL_BC(const T& r) { return r.VL_BC_PIS; }
    static const auto& ALIQ(const T& r) { return r.ALIQ_PIS; }
    static const auto& QUANT_BC(const T& r) { return r.QUANT_BC_PIS; }
    static const auto& ALIQ_QUANT(const T& r) { return r.ALIQ_PIS_QUANT; }
    static const auto& VL(const T& r) { return r.VL_PIS; }
    // The CST of a contribution paid by the supplier as tax substitute.
    static bool PorST(const T& r) { return r.CST_PIS == TCstPis::stpisValorAliquotaPorST; }
};

template <typename T> struct TCamposGemeoCofins {
    static QString CST(const T& r) { return CstCofinsToStr(r.CST_COFINS); }
    static const auto& VL_BC(const T& r) { return r.VL_BC_COFINS; }
    static const auto& ALIQ(const T& r) { return r.ALIQ_COFINS; }
    static const auto& QUANT_BC(const T& r) { return r.QUANT_BC_COFINS; }
    static const auto& ALIQ_QUANT(const T& r) { return r.ALIQ_COFINS_QUANT; }
    static const auto& VL(const T& r) { return r.VL_COFINS; }
    static bool PorST(const T& r) { return r.CST_COFINS == TCstCofins::stcofinsValorAliquotaPorST; }
};

// T is a twin with the record code REG and the fields of LADO
// (TCamposGemeoPis or TCamposGemeoCofins).
#define CONTRIB_GEMEO(T, REG, LADO)                                                                                    \
    template <> struct TGemeoPisCofins<T> : LADO<T> { static constexpr const char* Reg = REG; };

class TBlocoContrib : public sped::TBlocoSPED {
public:
    TBlocoContrib() = default;

    // Block 0, whose 0000 gives the layout version and the entity's
    // activity. Set by the component; block 0 points to itself.
    TBloco_0* Bloco_0() const { return FBloco_0; }
    void SetBloco_0(TBloco_0* AValue) { FBloco_0 = AValue; }

protected:
    // COD_VER of block 0's 0000 (vlVersao100 without a block 0).
    TCodVer CodVer() const;
    // COD_VER at or after AVersao.
    bool DesdeVersao(TCodVer AVersao) const { return Ord(CodVer()) >= Ord(AVersao); }

    // --- one helper per field mark ---
    // s: the text (trimmed, delimiter removed, as the settings say).
    sped::TCampo s(const QString& AValor) const { return CampoTexto(AValor); }
    // s:N: cut to N characters or left-padded with "0" to N.
    sped::TCampo s(const QString& AValor, int N) const { return CampoTexto(AValor, N); }
    // s:N?: an empty field when the stored text is empty, otherwise s:N.
    sped::TCampo sOpc(const QString& AValor, int N) const {
        return AValor.isEmpty() ? CampoVazio() : CampoTexto(AValor, N);
    }
    // At least N characters: left-padded with "0" when shorter, a longer text kept whole.
    QString sMin(const QString& AValor, int N) const;
    // sMin, an empty field when the stored text is empty.
    QString sMinOpc(const QString& AValor, int N) const { return AValor.isEmpty() ? Delimitador() : sMin(AValor, N); }
    // i, i:N (left-padded with "0" to N, cut to N when longer).
    sped::TCampo i(std::int64_t AValor, int N = 0) const { return CampoInt(AValor, N); }
    // i?, i:N?: an empty field when zero.
    sped::TCampo iOpc(std::int64_t AValor, int N = 0) const { return CampoInt(AValor, N, true); }
    // m: an amount with CurMascara; m"mask": with that mask.
    sped::TCampo m(Currency AValor) const { return CampoMoeda(AValor); }
    sped::TCampo m(Currency AValor, const QString& AMascara) const {
        return CampoMoeda(AValor, 0, 2, false, u'0', AMascara);
    }
    // m?: an empty field when zero.
    sped::TCampo mOpc(Currency AValor) const { return CampoMoeda(AValor, 0, 2, true); }
    // v: an optional number written like m (empty when unset or Null; a
    // value that is not numeric raises).
    sped::TCampo v(const QVariant& AValor) const { return CampoVL(AValor); }
    // v with D decimals (and N digits, left-padded with "0") under the "#" mask.
    sped::TCampo v(const QVariant& AValor, int D, int N = 0) const { return CampoVL(AValor, N, D); }
    // m of an optional number, an unset value written as zero; D decimals under the "#" mask.
    sped::TCampo mVar(const QVariant& AValor, int D = 2) const { return CampoMoeda(Moeda(AValor), 0, D); }
    // m? of an optional number: an empty field when unset or zero.
    sped::TCampo mOpcVar(const QVariant& AValor) const { return mOpc(Moeda(AValor)); }
    // f:D: exactly D decimals with a comma; f:D?: an empty field when zero.
    sped::TCampo f(Currency AValor, int D) const { return CampoFixo(AValor, D); }
    sped::TCampo f(double AValor, int D) const { return CampoFixo(AValor, D); }
    sped::TCampo fOpc(Currency AValor, int D) const { return CampoFixo(AValor, D, true); }
    // vf:D: an optional number with exactly D decimals, empty when unset or Null.
    sped::TCampo vf(const QVariant& AValor, int D) const { return CampoVD(AValor, D); }
    // d: "ddmmyyyy", an empty field when zero; d!: always written.
    sped::TCampo d(TDateTime AValor) const { return CampoData(AValor, QStringLiteral("ddmmyyyy"), true); }
    sped::TCampo dSempre(TDateTime AValor) const { return CampoData(AValor, QStringLiteral("ddmmyyyy"), false); }
    // e: the code a mapping gives an enumeration member.
    sped::TCampo e(const QString& ACodigo) const { return CampoTexto(ACodigo); }
    // e by a table with one code per member, in member order; a member
    // beyond the table raises "Valor informado inválido para ser convertido
    // em <ATipo>".
    template <std::size_t N, typename E>
    sped::TCampo eTabela(const char* const (&ACodigos)[N], E AValor, const char* ATipo) const {
        const auto n = static_cast<std::size_t>(Ord(AValor));
        if (n >= N)
            throw sped::ESPEDException(
                QStringLiteral("Valor informado inválido para ser convertido em %1").arg(QString::fromLatin1(ATipo)));
        return e(QString::fromLatin1(ACodigos[n]));
    }
    // :empty — a field left empty whatever the record holds.
    sped::TCampo vazio() const { return CampoVazio(); }

    // An optional number as an amount: unset or Null is zero; a value that is
    // not numeric raises as v does.
    Currency Moeda(const QVariant& AValor) const;

    // NUM_PROC:s IND_PROC:e; with ANumProc above 0, NUM_PROC:s:ANumProc.
    QString CamposProcesso(const TRegistroProcesso& ARegistro, int ANumProc = 0) const {
        return s(ARegistro.NUM_PROC, ANumProc) % e(OrigemProcessoToStr(ARegistro.IND_PROC));
    }

    // The list writer's loop: AEscreve for every record, in list order, then
    // the list's count added to its counter.
    template <typename L, typename F> void EscreveLista(const L& ALista, int& AContador, F AEscreve) {
        for (const auto& r : ALista)
            AEscreve(*r);
        Conta(AContador, ALista.Count());
    }
    // The same for a long list of record groups (a record's line and its
    // children's), formatted on the cores the process may use and added in
    // list order (EscreveGrupos says what AEscreve may do).
    template <typename L, typename F> void EscreveListaNosNucleos(const L& ALista, int& AContador, F AEscreve) {
        EscreveGrupos(ALista.Count(), [&](int k) { AEscreve(*ALista.Items(k)); });
        Conta(AContador, ALista.Count());
    }
    // A list of process registers (NUM_PROC, IND_PROC) under the code AReg,
    // NUM_PROC as CamposProcesso writes it with ANumProc.
    template <typename L> void EscreveProcessos(const char* AReg, const L& ALista, int& AContador, int ANumProc = 0) {
        EscreveLista(ALista, AContador,
                     [&](const TRegistroProcesso& r) { AddLinha(Reg(AReg) + CamposProcesso(r, ANumProc)); });
    }

    // A list of PIS/Pasep or COFINS twins of fixed-point amounts: CST
    // VL_ITEM VL_BC ALIQ:f:4 VL COD_CTA (C601/C605, D201/D205) ...
    template <typename T> void EscreveItensContribuicao(const TRegistroList<T>& ALista, int& AContador) {
        using G = TGemeoPisCofins<T>;
        EscreveLista(ALista, AContador, [&](const T& r) {
            AddLinha(Reg(G::Reg)        //
                     + e(G::CST(r))     //
                     + m(r.VL_ITEM)     //
                     + m(G::VL_BC(r))   //
                     + f(G::ALIQ(r), 4) //
                     + m(G::VL(r))      //
                     + s(r.COD_CTA));
        });
    }
    // ... and with NAT_BC_CRED after VL_ITEM (C501/C505, D501/D505).
    template <typename T> void EscreveItensCredito(const TRegistroList<T>& ALista, int& AContador) {
        using G = TGemeoPisCofins<T>;
        EscreveLista(ALista, AContador, [&](const T& r) {
            AddLinha(Reg(G::Reg)                        //
                     + e(G::CST(r))                     //
                     + m(r.VL_ITEM)                     //
                     + e(NatBcCredToStr(r.NAT_BC_CRED)) //
                     + m(G::VL_BC(r))                   //
                     + f(G::ALIQ(r), 4)                 //
                     + m(G::VL(r))                      //
                     + s(r.COD_CTA));
        });
    }

    // A parent list written in several calls (A010, C010): ACont parents are
    // already written. The records added since to the last written one are
    // written first (AGrupos), then each new parent's line (ALinha) with its
    // records; ACont ends at the list's count. AGrupos empties the lists it
    // writes, so a later call writes only what was added after this one.
    template <typename L, typename FL, typename FG>
    void EscreveListaParcial(const L& ALista, int& ACont, FL ALinha, FG AGrupos) {
        const int escritos = ACont;
        if (escritos > 0 && escritos <= ALista.Count())
            AGrupos(*ALista.Items(escritos - 1));
        for (int k = escritos; k < ALista.Count(); ++k) {
            auto& r = *ALista.Items(k);
            ALinha(r);
            AGrupos(r);
        }
        // The count of parents written never goes back.
        ACont = std::max(ACont, ALista.Count());
    }
    // EscreveLista, then the list emptied (its records and their children freed).
    template <typename L, typename F> void EscreveEsvaziando(L& ALista, int& AContador, F AEscreve) {
        EscreveLista(ALista, AContador, AEscreve);
        ALista.Clear();
    }
    // EscreveListaNosNucleos, then the list emptied, each record freed by
    // the thread that wrote its group (EscreveGruposLiberando).
    template <typename L, typename F> void EscreveEsvaziandoNosNucleos(L& ALista, int& AContador, F AEscreve) {
        const int escritos = ALista.Count();
        EscreveGruposLiberando(ALista, AEscreve);
        Conta(AContador, escritos);
        ALista.Clear();
    }

private:
    TBloco_0* FBloco_0 = nullptr;
};

// The part every block object shares: its opener TAbre (IND_MOV) and its
// closer TFecha, whose line count is the member QTD_LIN, created with the
// block's registers and freed with them.
template <typename TAbre, typename TFecha, int TFecha::*QTD_LIN> class TBlocoAberto : public TBlocoContrib {
public:
    TOpenBlocos* Abertura() const override { return FAbertura.get(); }
    int& QtdLinhas() override { return (*FEncerramento).*QTD_LIN; }

    void LimpaRegistros() override {
        LiberaRegistros();
        Conteudo().clear();
        CriaRegistros();
    }

protected:
    void CriaAberturaEncerramento() {
        FAbertura = std::make_unique<TAbre>();
        FEncerramento = std::make_unique<TFecha>();
    }
    void LiberaAberturaEncerramento() {
        FAbertura.reset();
        FEncerramento.reset();
    }
    bool ComDados() const { return FAbertura && FAbertura->IND_MOV == sped::TIndMov::imComDados; }
    // The opener's line: IND_MOV:i ("0" with data, "1" without).
    void EscreveAbertura(const char* AReg) { AddLinha(Reg(AReg) + i(Ord(FAbertura->IND_MOV))); }

    std::unique_ptr<TAbre> FAbertura;
    std::unique_ptr<TFecha> FEncerramento;
};

} // namespace contrib
