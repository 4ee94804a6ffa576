/*
 * Google Test finds these printers by argument-dependent lookup, so failed comparisons show the
 * text itself.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

// Readable failures for Qt's text types.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << "bytes[" << b.size() << "] \"" << b.toStdString() << '"';
}
