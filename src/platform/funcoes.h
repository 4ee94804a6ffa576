#pragma once

#include <QString>
#include <QVariant>

namespace platform {

// Removes every "|" and then the leading and trailing blanks and control
// characters (codes 32 and below).
QString RemoverTracoEmPe(const QString& texto);

// One digit per character: the third character of (upper-case code - 64)
// written with at least three digits and a leading minus when negative
// ("A" -> 1, "J" -> 0, "Z" -> 6, "1" -> 1, " " -> 3, "á" -> 9).
QString ConverteLetrasParaNumeros(const QString& texto);

// `Count` characters taken from the end of the text, starting `Index`
// characters (1-based) from the end, in their order in the text.
QString CopyReverse(const QString& texto, int Index, int Count);

// True when `texto` equals an element of the list value (a QVariantList, or
// a single value). A numeric element is compared with the text read as a
// number: a text that isn't a number then throws EConvertError. A single
// value that is null or not a text gives false.
bool StrInVarArray(const QString& texto, const QVariant& lista);

// Number of directory entries of `pasta` (ending in a separator) that match
// `mascara` (e.g. "*.xml", letter case ignored), hidden and system entries
// and matching folders included; 0 for a missing folder.
int ContaArquivo(const QString& pasta, const QString& mascara);

// The characters "0" to "9" of the text, in order.
QString PegarNumeros(const QString& texto);

} // namespace platform
