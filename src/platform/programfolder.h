#pragma once

#include <QString>

namespace platform {

// The folder of the program (where "db.ini", "lojaatual.txt" and the output
// folders live), without a trailing separator. Defaults to the folder of the
// executable; tests and the demo set-up point it elsewhere.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// ProgramFolder() + "/" + relative, with '\' in `relative` read as '/'.
QString ProgramPath(const QString& relative);

} // namespace platform
