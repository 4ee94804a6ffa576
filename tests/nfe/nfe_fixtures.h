/*
 * Builds the input for the tests: paths into the fixture folder, raw file bytes, Currency values
 * from text, and small documents made in memory.
 */
#pragma once

#include "nfe/notasfiscais.h"
#include "platform/currency.h"

#include <QFile>
#include <QString>

namespace nfetest {

inline QString fixture(const QString& nome) {
    return QStringLiteral(QUORIX_TEST_DIR "/fixtures/") + nome;
}

// A file that can't be opened gives an empty array, so a missing fixture shows up as a failed
// comparison.
inline QByteArray bytesDe(const QString& nome) {
    QFile f(fixture(nome));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline platform::Currency C(const char* texto) {
    return platform::Currency::fromString(QString::fromLatin1(texto));
}

// A document of the given body inside one infNFe of layout 4.00.
inline QByteArray documento(const QString& corpo, const QString& versao = QStringLiteral("4.00")) {
    // The two-argument arg() replaces both marks in one pass, so a %1 inside corpo stays as text.
    return QStringLiteral(
               "<NFe><infNFe versao=\"%1\" Id=\"NFe35261161234578000105550010000048011334455667\">%2</infNFe></NFe>")
        .arg(versao, corpo)
        .toUtf8();
}

} // namespace nfetest
