#pragma once

// The file helpers of tests/support under the names these tests use.

#include "support/arquivosped.h"

namespace efdtest {

using spedtest::LerArquivo;
using spedtest::Linhas;

using spedtest::ConfereBloco9;

} // namespace efdtest
