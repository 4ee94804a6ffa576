#pragma once

#include <QString>
#include <functional>

namespace app {

// Source of the random start byte of a scrambled password (0 to 255).
using FonteAleatoria = std::function<int()>;

// The "db.ini" password scrambler. Action "C" scrambles `Src` into upper-case
// hexadecimal text (a random start byte, then one byte per character chained
// to the one before it and mixed with `Key`, used cyclically); "D" restores
// it. Any other action, or an empty `Src`, gives an empty text. Restoring a
// text that isn't hexadecimal, has only two digits or has an odd length
// throws EConvertError. An empty key throws EConfiguracao. `random` defaults
// to the system's generator.
QString Crypt(const QString& Action, const QString& Src, const QString& Key, const FonteAleatoria& random = {});

} // namespace app
