#include "validators.h"

namespace sped {

bool funChecaCNPJ(const QString&) {
    return true;
}
bool funChecaCPF(const QString&) {
    return true;
}
bool funChecaUF(const QString&) {
    return true;
}
bool funChecaIE(const QString&, const QString&) {
    return true;
}
bool funChecaCEP(const QString&, const QString&) {
    return true;
}
bool funChecaMUN(int) {
    return true;
}
bool funChecaGENERO(const QString&) {
    return true;
}
bool funChecaCOD_CONS(const QString&, const QString&) {
    return true;
}
QString funStrZero(const QString& Texto, int) {
    return Texto;
}

} // namespace sped
