#pragma once

#include <QString>
#include <QVariant>

namespace platform {

// Removes leading and trailing characters whose code is 32 or less.
QString Trim(const QString& s);
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);

// Keeps the characters '0' to '9' of the text, in order.
QString OnlyNumber(const QString& s);

// A CNPJ as the program keeps it: its digits and its letters, in order, the
// letters as capitals; the punctuation of a formatted CNPJ and anything else
// dropped ("12.abc.345/01DE-35" -> "12ABC34501DE35"). A CPF keeps its digits.
QString CNPJAlfanumerico(const QString& s);

// True when every character is a digit or a capital letter, as in an access
// key or an alphanumeric CNPJ (an empty text too).
bool SoAlgarismosEMaiusculas(QStringView s);

// The modulus-11 check digit of a text of digits and capital letters, each
// character worth its code minus 48 (a digit its value, 'A' 17): weights 2
// to `pesoMaximo` from the right, repeated; 0 for a remainder of 0 or 1,
// else 11 minus the remainder. -1 when the text is empty or holds another
// character. A CNPJ's and an access key's digits take weights up to 9, a
// CPF's up to 11.
int DigitoModulo11(QStringView s, int pesoMaximo = 9);

// Replaces accented Portuguese letters by their plain forms (á -> a, Ç -> C).
QString TiraAcentos(const QString& s);

// Pads on the left / right with `c` up to `size`, cutting longer texts.
QString PadLeft(const QString& s, int size, QChar c = QLatin1Char(' '));
QString PadRight(const QString& s, int size, QChar c = QLatin1Char(' '));

// The text of a database column value: text blobs come back from Firebird
// as UTF-8 bytes, from MySQL as text; null gives the empty text.
QString TextoDoCampo(const QVariant& value);

} // namespace platform
