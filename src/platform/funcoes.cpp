/*
 * Independent helpers that strip, convert, slice and compare text, plus a count of directory
 * entries. They keep no state between calls and leave trimming and digit filtering to the shared
 * string functions. The list lookup is the one with internal steps: it takes the elements one at a
 * time, and the type of the element decides between a numeric and a textual comparison.
 */
#include "funcoes.h"

#include "platform/errors.h"
#include "platform/strings.h"

#include <QDir>
#include <algorithm>

namespace platform {

QString RemoverTracoEmPe(const QString& texto) {
    QString t = texto;
    // Bars go before the trim, so blanks next to an outer bar are trimmed too: "| a |" becomes
    // "a".
    t.remove(QLatin1Char('|'));
    return platform::Trim(t);
}

QString ConverteLetrasParaNumeros(const QString& texto) {
    QString out;
    out.reserve(texto.size());
    for (const QChar ch : texto) {
        const int n = static_cast<int>(ch.toUpper().unicode()) - 64;
        const QString digits = QStringLiteral("%1").arg(n < 0 ? -n : n, 3, 10, QLatin1Char('0'));
        const QString formatted = n < 0 ? QLatin1Char('-') + digits : digits;
        // Padding to three digits guarantees that index 2 exists. A minus shifts it to the tens:
        // "5" has code 53, giving -11, "-011" and the digit 1.
        out += formatted.at(2);
    }
    return out;
}

QString CopyReverse(const QString& texto, int Index, int Count) {
    if (Index < 1 || Count <= 0)
        return QString();
    // Reversing turns a count from the end into a plain mid(), and the second reversal restores
    // the order. "ABCDE" with Index 2 and Count 3: "EDCBA", then "DCB", then "BCD".
    QString rev = texto;
    std::reverse(rev.begin(), rev.end());
    QString piece = rev.mid(Index - 1, Count);
    std::reverse(piece.begin(), piece.end());
    return piece;
}

namespace {

bool isNumeric(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString;
}

bool iguais(const QString& texto, const QVariant& elemento) {
    if (isNumeric(elemento)) {
        bool ok = false;
        const double n = platform::Trim(texto).toDouble(&ok);
        if (!ok)
            throw platform::EConvertError(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
        return n == elemento.toDouble();
    }
    // A null element that isn't numeric matches nothing, not even an empty text.
    if (elemento.isNull())
        return false;
    return texto == elemento.toString();
}

} // namespace

bool StrInVarArray(const QString& texto, const QVariant& lista) {
    if (lista.typeId() == QMetaType::QVariantList) {
        const QVariantList itens = lista.toList();
        // The search stops at the first match, so element order matters for a text that isn't a
        // number: "x" is found in {"x", 5}, but {5, "x"} throws at the 5.
        return std::any_of(itens.cbegin(), itens.cend(), [&](const QVariant& e) { return iguais(texto, e); });
    }
    if (lista.isNull() || !isText(lista))
        return false;
    return texto == lista.toString();
}

int ContaArquivo(const QString& pasta, const QString& mascara) {
    const QDir dir(pasta);
    if (!dir.exists())
        return 0;
    return static_cast<int>(
        dir.entryList({mascara}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size());
}

QString PegarNumeros(const QString& texto) {
    return platform::OnlyNumber(texto);
}

} // namespace platform
