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

// Replaces accented Portuguese letters by their plain forms (á -> a, Ç -> C).
QString TiraAcentos(const QString& s);

// Pads on the left / right with `c` up to `size`, cutting longer texts.
QString PadLeft(const QString& s, int size, QChar c = QLatin1Char(' '));
QString PadRight(const QString& s, int size, QChar c = QLatin1Char(' '));

// The text of a database column value: text blobs come back from Firebird
// as UTF-8 bytes, from MySQL as text; null gives the empty text.
QString TextoDoCampo(const QVariant& value);

} // namespace platform
