#pragma once

// The warning of a run whose file is written in a layout that is not the one
// of its period, in words both generations share.

#include <QDate>
#include <QString>
#include <optional>

namespace geracao {

// A layout as the window's list offers it.
struct TLeiauteConhecido {
    QString codigo; // "018"
    QDate inicio;   // the first day of its periods
    QString texto;  // the list's entry, "018 - A partir de 01/01/2024"
};

// The "Atenção!" line of a file of `escrituracao` ("EFD ICMS/IPI") written in
// the layout of the list entry `versao` for the period that starts on
// `inicio`, or an empty text when that is the period's layout. `doPeriodo` is
// the period's layout as far as the program knows it (none: a period before
// the list's first layout, no warning); `fimConhecidos`, when given, is the
// last day of the periods whose layout is known: for a later period
// `doPeriodo` is the last layout known, a newer one may apply, and the line
// says to check for it rather than that the file cannot be transmitted.
QString AvisoLeiaute(const QString& escrituracao, const QString& versao, const QDate& inicio,
                     const std::optional<TLeiauteConhecido>& doPeriodo, const QDate& fimConhecidos = {});

} // namespace geracao
