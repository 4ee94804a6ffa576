#pragma once

// The EFD ICMS/IPI generation and the NF-e imports use the shared query and document helpers of
// generation/comum under their own namespace.

#include "generation/comum/consultas.h"

namespace icms_ipi {

using geracao::AbreComProgresso;
using geracao::AbreConsulta;
using geracao::ArquivosXml;
using geracao::CausaDoErro;
using geracao::ChaveNFe;
using geracao::CodigoDeBarras;
using geracao::ColunaData;
using geracao::ColunaInteiro;
using geracao::ColunaReal;
using geracao::ColunaTexto;
using geracao::ConfiguraGravador;
using geracao::CriaPastaSaida;
using geracao::DescricaoUnidade;
using geracao::DescricoesUnidades;
using geracao::DigitosDescricao;
using geracao::EhConexaoPerdida;
using geracao::FiltroPeriodoEmissao;
using geracao::IdentificaDocumento;
using geracao::InteiroDoCampo;
using geracao::PrimeirasLinhas;
using geracao::TCampoGeracao;
using geracao::TextoData;
using geracao::TValidacaoGeracao;
using geracao::XmlDaColuna;
using geracao::XmlEmBytes;

} // namespace icms_ipi
