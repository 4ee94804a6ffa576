#pragma once

// The text of a pair of rates as a group key writes it: the items of a month
// repeat a few rates, so the texts of the last two pairs are kept and given
// again for the same pair (the same bits: 0 and -0 are told apart).

#include <QString>

#include <cstring>

namespace pis_cofins {

class TTextoDasTaxas {
public:
    // The text `escreve(a, b)` gives for the pair, written once per pair kept.
    template <typename F> QString Texto(double a, double b, F escreve) {
        for (const TPar& p : m_pares)
            if (p.Escrito && mesmosBits(p.A, a) && mesmosBits(p.B, b))
                return p.Texto;
        TPar& p = m_pares[m_proximo];
        m_proximo = 1 - m_proximo;
        p = {a, b, escreve(a, b), true};
        return p.Texto;
    }

private:
    static bool mesmosBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }
    struct TPar {
        double A = 0, B = 0;
        QString Texto;
        bool Escrito = false;
    };
    TPar m_pares[2];
    int m_proximo = 0;
};

} // namespace pis_cofins
