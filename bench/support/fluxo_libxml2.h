#pragma once

// The yardstick of the reader benchmarks: a libxml2 xmlReader stream over one
// XML text, every node read and the name and value of each one touched.

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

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

} // namespace bench
