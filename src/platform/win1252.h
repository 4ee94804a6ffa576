#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The one Windows-1252 conversion pair of the program (the "ANSI code page").
// Every byte decodes to one character and encodes back to itself; the five
// unassigned bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D map to U+0081 ... U+009D.
// A character with no Windows-1252 form is encoded as '?'.
QString fromWin1252(const QByteArray& bytes);
QByteArray toWin1252(const QString& text);

// The character as it survives a trip through the code page: itself when the
// code page holds it, '?' otherwise. Narrows a whole text the same way.
QChar narrowToWin1252(QChar c);
QString narrowToWin1252(const QString& text);

// True when the character has a Windows-1252 form.
bool hasWin1252Form(QChar c);

} // namespace platform
