#pragma once

#include <array>

namespace nfse {

struct TPais {
    int codigo;        // country code of the fiscal documents
    const char* sigla; // ISO 3166-1 alpha-2
};

extern const std::array<TPais, 248> kPaises;

} // namespace nfse
