#pragma once

// The EFD ICMS/IPI generation and the NF-e imports use the stored-document table of
// generation/comum under their own namespace.

#include "imports/tabelaimportada.h"

namespace icms_ipi {

using geracao::ChaveDoXml;
using geracao::TDocumentoImportado;
using geracao::TextoDaColuna;
using geracao::TInsercao;
using geracao::TLinhaImportada;
using geracao::TLojaImportacao;
using geracao::TTabelaImportada;

} // namespace icms_ipi
