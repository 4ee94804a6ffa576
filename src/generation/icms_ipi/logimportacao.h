#pragma once

// The EFD ICMS/IPI generation and the NF-e imports use the import log of
// generation/comum under their own namespace.

#include "imports/logimportacao.h"

namespace icms_ipi {

using geracao::EncerraImportacao;
using geracao::LinhaLog;
using geracao::MensagemFinal;
using geracao::Registra;
using geracao::RegistraArquivoIgnorado;
using geracao::TemErro;
using geracao::TLogImportacao;

} // namespace icms_ipi
