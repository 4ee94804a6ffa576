#pragma once

// The EFD-Contribuições file as one component: it owns the ten block objects
// with their register trees, spreads the file settings to them, and writes
// the blocks to one text file in the file's order (0, A, C, D, F, I, M, P,
// 1), block 9 last with the control totals. A block the generation left
// empty is written as its opener "1" and its closer; block I is in every
// file of a period from 2013-07-01 on.
//
// The file is written under a temporary name beside the final one and
// replaces it in one step once block 9 is complete: a failed save leaves an
// old file of that name as it was and no temporary file. After SaveFileTXT,
// failed or not, every register tree is empty and blocks A to P and 1 count
// as empty again.

#include "bloco_0.h"
#include "bloco_1.h"
#include "bloco_9.h"
#include "bloco_a.h"
#include "bloco_c.h"
#include "bloco_c_eventos.h"
#include "bloco_d.h"
#include "bloco_f.h"
#include "bloco_i.h"
#include "bloco_m.h"
#include "bloco_p.h"

#include "sped/txt/componente.h"

#include <QString>
#include <memory>

namespace contrib {

class TSPEDPisCofins : public sped::TComponenteSPED {
public:
    TSPEDPisCofins();
    ~TSPEDPisCofins() override;

    // The period also goes to register 0000.
    void SetDT_INI(platform::TDateTime AValue) override;
    void SetDT_FIN(platform::TDateTime AValue) override;

    TBloco_0* Bloco_0() const { return FBloco_0.get(); }
    TBloco_A* Bloco_A() const { return FBloco_A.get(); }
    TBloco_C* Bloco_C() const { return FBloco_C.get(); }
    TBloco_D* Bloco_D() const { return FBloco_D.get(); }
    TBloco_F* Bloco_F() const { return FBloco_F.get(); }
    TBloco_I* Bloco_I() const { return FBloco_I.get(); }
    TBloco_M* Bloco_M() const { return FBloco_M.get(); }
    TBloco_P* Bloco_P() const { return FBloco_P.get(); }
    TBloco_1* Bloco_1() const { return FBloco_1.get(); }
    TBloco_9* Bloco_9() const { return FBloco_9.get(); }
    // The line hooks of block C, read and set on Bloco_C.
    TEventsBloco_C* EventsBloco_C() const { return FEventsBloco_C.get(); }

    // Checks the period and the file name and prepares the blocks; does
    // nothing when a file is already started. A caller writing block by
    // block calls it before WriteBloco_0.
    void IniciaGeracao();
    // Writes the whole file; the trees are empty afterwards, also on failure.
    void SaveFileTXT();
    // Empties every register tree; blocks A to P and 1 count as empty again
    // and 0000 takes the period again.
    void LimpaRegistros() override;

    // Each writes its block after every earlier block of the chain not yet
    // written. FechaBloco False leaves block A or C open for a later call.
    void WriteBloco_0();
    void WriteBloco_A(bool FechaBloco);
    void WriteBloco_C(bool FechaBloco);
    void WriteBloco_D();
    void WriteBloco_F();
    void WriteBloco_I();
    void WriteBloco_M();
    void WriteBloco_P();
    void WriteBloco_1();
    void WriteBloco_9();

protected:
    QList<sped::TBlocoSPED*> Blocos() const override;
    sped::TRegistro9900List& Lista9900() const override { return *FBloco_9->Registro9900(); }
    sped::TRegistro9999& Total9999() const override { return *FBloco_9->Registro9999(); }
    [[noreturn]] void Falha(const QString& AMensagem) const override;

private:
    // The openers of blocks A to P and 1 say "no data".
    void IniciaDados();
    // A block written in one call: opener with its tree, entries, closer.
    template <typename B>
    void EscreveBloco(B* ABloco, const char* ALetra, void (B::*AAbertura)(), void (B::*AEncerramento)());
    // Block A or C: the opener line once, the tree so far, and on closing
    // the entries and the closer.
    template <typename B>
    void EscreveBlocoParcial(B* ABloco, const char* ALetra, bool AFecha, void (B::*AAbertura)(),
                             void (B::*AEncerramento)());

    std::unique_ptr<TBloco_0> FBloco_0;
    std::unique_ptr<TBloco_A> FBloco_A;
    std::unique_ptr<TBloco_C> FBloco_C;
    std::unique_ptr<TBloco_D> FBloco_D;
    std::unique_ptr<TBloco_F> FBloco_F;
    std::unique_ptr<TBloco_I> FBloco_I;
    std::unique_ptr<TBloco_M> FBloco_M;
    std::unique_ptr<TBloco_P> FBloco_P;
    std::unique_ptr<TBloco_1> FBloco_1;
    std::unique_ptr<TBloco_9> FBloco_9;
    std::unique_ptr<TEventsBloco_C> FEventsBloco_C;
};

} // namespace contrib
