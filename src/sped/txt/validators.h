#pragma once

#include <QString>

namespace sped {

// Field validators of the SPED writers. The document ones clean the text
// first (".", "/" and "-" removed, upper case, trimmed).
bool funChecaCNPJ(const QString& Documento);             // empty is valid
bool funChecaCPF(const QString& Documento);              // empty is valid
bool funChecaUF(const QString& UF);                      // the 27 states and "EX"
bool funChecaIE(const QString& IE, const QString& UF);   // "ISENTO" is valid
bool funChecaCEP(const QString& CEP, const QString& UF); // UF may be empty
bool funChecaMUN(int Codigo);                            // IBGE code or 9999999
bool funChecaGENERO(const QString& Genero);              // "00" to "99"
bool funChecaCOD_CONS(const QString& Modelo, const QString& Classe);
QString funStrZero(const QString& Texto, int Tamanho);

// The modulo-11 check digits alone: true when the last two of 14 (CNPJ) or
// 11 (CPF) characters are the ones computed from the others. A CNPJ's first
// twelve may be digits or capital letters (the alphanumeric CNPJ: each
// character worth its code minus 48), a CPF is digits. Nothing else is
// tested: repeated digits such as "00000000000000" pass.
bool DigitosCNPJConferem(const QString& digitos);
bool DigitosCPFConferem(const QString& digitos);

} // namespace sped
