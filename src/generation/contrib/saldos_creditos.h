#pragma once

// The PIS/Pasep or COFINS credit a Lucro Real store carries from month to
// month (1100 / 1500): what the month before left of each month of origin
// and credit code, what this month takes of it (M200/M600 field 04) after
// its own credits, and what it leaves, with the month's own credit that was
// not used up.

#include "platform/currency.h"

#include <QString>
#include <vector>

namespace pis_cofins {

// A credit balance the month before left: its month of origin (AAAAMM), its
// credit code, the credit apurado in that month and what is left of it.
struct TSaldoAnterior {
    int Origem = 0;
    QString Codigo;
    platform::Currency Apurado;
    platform::Currency Saldo;
    bool Informado = false; // entered by the user, not left by a generation
};

// A credit type of the month itself (M100 / M500): the credit available
// and what the month deducted of it.
struct TCreditoDoPeriodo {
    QString Codigo;
    platform::Currency Disponivel;
    platform::Currency Descontado;
};

// One 1100 / 1500: a month of origin and code, with what it had, what was
// used of it before this month, what this month took and what is left.
struct TControleCredito {
    int Origem = 0;
    QString Codigo;
    bool Informado = false;        // a balance the user entered (TSaldoAnterior)
    platform::Currency Apurado;    // VL_CRED_APU and VL_TOT_CRED_APU
    platform::Currency UsadoAntes; // VL_CRED_DESC_PA_ANT
    platform::Currency Disponivel; // SD_CRED_DISP_EFD
    platform::Currency Descontado; // VL_CRED_DESC_EFD
    platform::Currency Final;      // SLD_CRED_FIM
};

struct TApuracaoSaldos {
    // By month of origin, then code; the month's own last. Only those with
    // something available.
    std::vector<TControleCredito> Controles;
    platform::Currency DescontadoAnterior; // M200/M600 VL_TOT_CRED_DESC_ANT
    std::vector<TSaldoAnterior> Vencidos;  // older than five years: not taken, not carried
};

// A balance of a month of origin more than five years (60 months) before `periodo`.
bool SaldoVencido(int origem, int periodo);

// The month `periodo` (AAAAMM) takes the earlier balances `anteriores`, the
// oldest month of origin first (then by code), up to `devido` (the
// contribution left after its own credits); the month's own credits left
// (`doPeriodo`) follow, as its own month of origin. Balances of nothing are
// passed over.
TApuracaoSaldos ApuraSaldos(int periodo, std::vector<TSaldoAnterior> anteriores,
                            const std::vector<TCreditoDoPeriodo>& doPeriodo, const platform::Currency& devido);

} // namespace pis_cofins
