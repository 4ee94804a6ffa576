#pragma once

#include <QHash>
#include <QString>

namespace platform {

// One municipality of the IBGE list.
struct TMunicipioIBGE {
    QString Nome;
    QString UF;
};

// Every municipality of the IBGE list by its seven-digit code, read once
// from the program's resources.
const QHash<int, TMunicipioIBGE>& MunicipiosIBGE();

// The name and state of the code; two empty texts when the first two digits
// are not a state code or the list has no such code. Never raises.
TMunicipioIBGE MunicipioIBGE(int codigo);

} // namespace platform
