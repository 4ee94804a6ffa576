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
// The same bytes written at `out`, which has room for text.size() bytes;
// returns the end of what was written.
char* toWin1252(QStringView text, char* out);

// The character as it survives a trip through the code page: itself when the
// code page holds it, '?' otherwise. Narrows a whole text the same way.
QChar narrowToWin1252(QChar c);
QString narrowToWin1252(const QString& text);

// True when the character has a Windows-1252 form.
bool hasWin1252Form(QChar c);

// Bytes of a text that should be UTF-8 but may hold Windows-1252 (a file
// saved in the ANSI code page, or UTF-8 with a stray byte), read by one rule:
// each well-formed UTF-8 sequence is its character (the shortest form of a
// code point up to U+10FFFF that is no surrogate), and every byte that is not
// part of one is the Windows-1252 character of that byte. No character is
// ever replaced. A byte-order mark is read as U+FEFF like any character.
// `win1252Bytes` and `firstWin1252`, when given, receive how many bytes were
// read as Windows-1252 and the offset of the first (0 and -1 for UTF-8).
QString fromUtf8OrWin1252(const QByteArray& bytes, qsizetype* win1252Bytes = nullptr,
                          qsizetype* firstWin1252 = nullptr);

} // namespace platform
