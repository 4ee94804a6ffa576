#pragma once

// The yardstick of the reader benchmarks: a libxml2 xmlReader stream over one
// XML text, every node read and the name and value of each one touched.

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <chrono>
#include <cstddef>

namespace bench {

// Nodes read; 0 when libxml2 cannot open the text or stops on an error in it
// (so a benchmark never compares with a stream that gave up early).
inline std::size_t LeFluxoLibxml2(const char* dados, int tamanho) {
    xmlTextReaderPtr leitor = xmlReaderForMemory(dados, tamanho, nullptr, nullptr, XML_PARSE_NONET);
    if (leitor == nullptr)
        return 0;
    std::size_t nos = 0;
    int r;
    while ((r = xmlTextReaderRead(leitor)) == 1) {
        ++nos;
        benchmark::DoNotOptimize(xmlTextReaderConstLocalName(leitor));
        const int tipo = xmlTextReaderNodeType(leitor);
        if (tipo == XML_READER_TYPE_TEXT || tipo == XML_READER_TYPE_CDATA)
            benchmark::DoNotOptimize(xmlTextReaderConstValue(leitor));
    }
    xmlFreeTextReader(leitor);
    return r == 0 ? nos : 0;
}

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
