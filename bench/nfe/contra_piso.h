#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

// The time of a benchmark's own work beside the time of its floor, measured
// one after the other in small steps (a document each), so that their ratio
// holds under a changing load. The benchmark uses manual time: each
// iteration counts its work alone.
class TContraPiso {
public:
    template <typename Trabalho> void Mede(Trabalho&& trabalho) { m_iteracao += tempo(trabalho); }
    template <typename Piso> void MedePiso(Piso&& piso) { m_piso += tempo(piso); }
    void FimDaIteracao(benchmark::State& state) {
        state.SetIterationTime(m_iteracao);
        m_trabalho += m_iteracao;
        m_iteracao = 0;
    }
    // Sets the counters "razao_piso" (work / floor) and "piso_ms" (the
    // floor's mean time per iteration).
    void Publica(benchmark::State& state) const {
        if (m_piso > 0)
            state.counters["razao_piso"] = m_trabalho / m_piso;
        if (state.iterations() > 0)
            state.counters["piso_ms"] = m_piso * 1e3 / static_cast<double>(state.iterations());
    }

private:
    template <typename F> static double tempo(F& f) {
        const auto inicio = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    }
    double m_iteracao = 0;
    double m_trabalho = 0;
    double m_piso = 0;
};

} // namespace bench
