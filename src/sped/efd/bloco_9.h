#pragma once

// Block 9: the file's control totals (sped/txt/bloco9.h), on this file's
// block base.

#include "registros.h"

#include "sped/txt/bloco9.h"

namespace efd {

using sped::TRegistro9001;
using sped::TRegistro9900;
using sped::TRegistro9900List;
using sped::TRegistro9990;
using sped::TRegistro9999;

class TBloco_9 : public sped::TBloco9<TBlocoEFD> {};

} // namespace efd
