#pragma once

// Searches of a UTF-16 text for the few characters a pass over the whole
// text stops at, eight characters at a time where the processor allows.

#include <QtGlobal>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nfe {

// First position p in [de, n) where d[p] is `a` or `b`; n when there is none.
inline qsizetype ProximoDe(const char16_t* d, qsizetype de, qsizetype n, char16_t a, char16_t b) {
    qsizetype p = de;
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
    for (; p + 8 <= n; p += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + p));
        const unsigned m =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(x, va), _mm_cmpeq_epi16(x, vb))));
        if (m != 0)
            return p + std::countr_zero(m) / 2;
    }
#endif
    for (; p < n; ++p)
        if (d[p] == a || d[p] == b)
            return p;
    return n;
}

// First position p in [de, n) where d[p] is beyond ASCII; n when there is none.
inline qsizetype ProximoForaDoAscii(const char16_t* d, qsizetype de, qsizetype n) {
    qsizetype p = de;
#if defined(__SSE2__)
    const __m128i alto = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    for (; p + 8 <= n; p += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + p));
        const unsigned ascii = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(x, alto), zero)));
        if (ascii != 0xFFFFu)
            return p + std::countr_zero(~ascii & 0xFFFFu) / 2;
    }
#endif
    for (; p < n; ++p)
        if (d[p] >= 0x80)
            return p;
    return n;
}

} // namespace nfe
