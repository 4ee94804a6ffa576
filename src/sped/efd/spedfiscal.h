#pragma once

// The EFD ICMS/IPI file as one component: it owns the ten block objects with
// their register trees, spreads the file settings to them, and writes the
// blocks to one text file in the layout's order (0, B, C, D, E, G, H, K, 1),
// block 9 last with the file's control totals.
//
// The file is written under a temporary name beside the final one and takes
// its final name only once block 9 is complete, so a failed generation leaves
// no file under the final name (an old file of that name is deleted when the
// generation starts). After SaveFileTXT, failed or not, and after
// CancelaGeracao every register tree is empty.

#include "bloco_0.h"
#include "bloco_1.h"
#include "bloco_9.h"
#include "bloco_b.h"
#include "bloco_c.h"
#include "bloco_d.h"
#include "bloco_e.h"
#include "bloco_g.h"
#include "bloco_h.h"
#include "bloco_k.h"
#include "eventos.h"

#include "sped/txt/componente.h"

#include <QString>
#include <memory>

namespace efd {

class TSPEDFiscal : public sped::TComponenteSPED {
public:
    TSPEDFiscal();
    ~TSPEDFiscal() override;

    // --- settings (the others are the shared component's) ---
    void SetPath(const QString& AValue) override; // stored with a trailing "/"; empty raises
    void SetDelimitador(const QString& AValue);   // empty raises
    void SetCurMascara(const QString& AValue);    // empty raises
    void SetDT_INI(platform::TDateTime AValue) override;
    void SetDT_FIN(platform::TDateTime AValue) override;

    // --- blocks and hook sub-components ---
    TBloco_0* Bloco_0() const { return FBloco_0.get(); }
    TBloco_B* Bloco_B() const { return FBloco_B.get(); }
    TBloco_C* Bloco_C() const { return FBloco_C.get(); }
    TBloco_D* Bloco_D() const { return FBloco_D.get(); }
    TBloco_E* Bloco_E() const { return FBloco_E.get(); }
    TBloco_G* Bloco_G() const { return FBloco_G.get(); }
    TBloco_H* Bloco_H() const { return FBloco_H.get(); }
    TBloco_K* Bloco_K() const { return FBloco_K.get(); }
    TBloco_1* Bloco_1() const { return FBloco_1.get(); }
    TBloco_9* Bloco_9() const { return FBloco_9.get(); }
    TEventsBloco_0* EventsBloco_0() const { return FEventsBloco_0.get(); }
    TEventsBloco_B* EventsBloco_B() const { return FEventsBloco_B.get(); }
    TEventsBloco_C* EventsBloco_C() const { return FEventsBloco_C.get(); }
    TChecksBloco_C* ChecksBloco_C() const { return FChecksBloco_C.get(); }
    TEventsBloco_D* EventsBloco_D() const { return FEventsBloco_D.get(); }
    TEventsBloco_E* EventsBloco_E() const { return FEventsBloco_E.get(); }

    // --- generation ---
    // Checks the period and the file name, deletes an old file and prepares
    // the blocks; does nothing when a generation is already started.
    void IniciaGeracao();
    // Writes the whole file; the trees are empty afterwards, also on failure.
    void SaveFileTXT();
    // Empties the trees and ends a started generation (its partial file is deleted).
    void CancelaGeracao();
    // Empties every register tree.
    void LimpaRegistros() override;

    // Each writes its block after every earlier block not yet written.
    void WriteBloco_0();
    void WriteBloco_B();
    void WriteBloco_C(bool FechaBloco);
    void WriteBloco_D();
    void WriteBloco_E();
    void WriteBloco_G();
    void WriteBloco_H();
    void WriteBloco_K();
    void WriteBloco_1();
    void WriteBloco_9();

protected:
    QList<sped::TBlocoSPED*> Blocos() const override;
    sped::TRegistro9900List& Lista9900() const override { return *FBloco_9->Registro9900(); }
    sped::TRegistro9999& Total9999() const override { return *FBloco_9->Registro9999(); }
    [[noreturn]] void Falha(const QString& AMensagem) const override;

private:
    // The wrappers: each calls the block's writer and records the block 9 entries.
    void WriteRegistro0000();
    void WriteRegistro0001();
    void WriteRegistro0990();
    void WriteRegistroC001(bool& FechaBloco);
    void WriteRegistroC990();
    void WriteRegistro9001();
    void WriteRegistro9900();
    void WriteRegistro9990();
    void WriteRegistro9999();
    // Opener and closer of one of blocks B, D, E, G, H, K and 1.
    template <typename B> void WriteAberturaEncerramento(B* ABloco, const char* ALetra);

    std::unique_ptr<TBloco_0> FBloco_0;
    std::unique_ptr<TBloco_1> FBloco_1;
    std::unique_ptr<TBloco_B> FBloco_B;
    std::unique_ptr<TBloco_C> FBloco_C;
    std::unique_ptr<TBloco_D> FBloco_D;
    std::unique_ptr<TBloco_E> FBloco_E;
    std::unique_ptr<TBloco_G> FBloco_G;
    std::unique_ptr<TBloco_H> FBloco_H;
    std::unique_ptr<TBloco_K> FBloco_K;
    std::unique_ptr<TBloco_9> FBloco_9;
    std::unique_ptr<TEventsBloco_0> FEventsBloco_0;
    std::unique_ptr<TEventsBloco_B> FEventsBloco_B;
    std::unique_ptr<TEventsBloco_C> FEventsBloco_C;
    std::unique_ptr<TChecksBloco_C> FChecksBloco_C;
    std::unique_ptr<TEventsBloco_D> FEventsBloco_D;
    std::unique_ptr<TEventsBloco_E> FEventsBloco_E;
};

} // namespace efd
