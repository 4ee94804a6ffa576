#pragma once

// The SPED files that a test program writes, kept for a byte-for-byte
// comparison between two builds: with QUORIX_TESTES_ARQUIVOS=DIR in the
// environment, each finished generation's file is copied to
// DIR/<Suite.Test>-<n>-<file name> (the n-th file of that test, the '/' of a
// parameterised test's name as '_'), the same names on every run.

#include <QString>

namespace testsupport {

// The folder of QUORIX_TESTES_ARQUIVOS, empty when the variable is not set.
QString PastaArquivosGerados();

// Copies the newest file of `pasta` (the folder a generation shows when it
// has written its file) into PastaArquivosGerados(), when that is set.
void GuardaArquivoGerado(const QString& pasta);

} // namespace testsupport
