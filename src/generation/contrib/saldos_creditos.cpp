/*
 * Spends earlier credit balances, oldest first, on the contribution still due. Expired balances
 * are set aside, the others become control records, and the month's own leftovers are appended
 * last.
 */
#include "saldos_creditos.h"

#include <algorithm>

namespace pis_cofins {

using platform::Currency;

bool SaldoVencido(int origem, int periodo) {
    // From 202001 to 202501 is 60 months, still usable; 202502 makes 61 and expires it.
    const int meses = (periodo / 100 - origem / 100) * 12 + (periodo % 100 - origem % 100);
    return meses > 60;
}

TApuracaoSaldos ApuraSaldos(int periodo, std::vector<TSaldoAnterior> anteriores,
                            const std::vector<TCreditoDoPeriodo>& doPeriodo, const Currency& devido) {
    TApuracaoSaldos r;
    std::stable_sort(anteriores.begin(), anteriores.end(), [](const TSaldoAnterior& a, const TSaldoAnterior& b) {
        return a.Origem != b.Origem ? a.Origem < b.Origem : a.Codigo < b.Codigo;
    });
    const Currency zero;
    Currency restante = devido;
    for (const TSaldoAnterior& s : anteriores) {
        if (!(s.Saldo > zero))
            continue;
        if (SaldoVencido(s.Origem, periodo)) {
            r.Vencidos.push_back(s);
            continue;
        }
        TControleCredito c{s.Origem, s.Codigo, s.Informado, s.Apurado, s.Apurado - s.Saldo, s.Saldo, zero, s.Saldo};
        // With 100 due and balances of 70 and 50, the first gives 70 and the second 30, keeping
        // 20. Once nothing is due, later balances are still recorded, with zero taken.
        c.Descontado = std::min(s.Saldo, restante);
        c.Final = s.Saldo - c.Descontado;
        restante -= c.Descontado;
        r.DescontadoAnterior += c.Descontado;
        r.Controles.push_back(c);
    }
    for (const TCreditoDoPeriodo& p : doPeriodo) {
        const Currency sobra = p.Disponivel - p.Descontado;
        if (sobra > zero)
            r.Controles.push_back({periodo, p.Codigo, false, p.Disponivel, p.Descontado, sobra, zero, sobra});
    }
    return r;
}

} // namespace pis_cofins
