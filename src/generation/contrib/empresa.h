#pragma once

// The company one EFD-Contribuições file declares: every active store of the
// back office whose CNPJ has the root of the current store's, the store whose
// data 0000 carries, and the settings block M needs that its stores must
// share.

#include "generation/comum/lojadageracao.h"

#include <QString>
#include <vector>

namespace pis_cofins {

// A store's data of the data module that the file reads.
struct TLojaGeracaoPisCofins : geracao::TLojaDaGeracao {
    int TIPO_CONA_CONTABIL_COMPLETO = 0; // 0 synthetic, 1 analytic
    QString CODCONTA_CONTABIL_COMPLETO;
    QString NOME_CONTA_CONTABIL_COMPLETO;
    QString CODIGO_RECEITA_REGISTRO_M205;
    QString CODIGO_RECEITA_REGISTRO_M605;
    QString CODIGO_NATUREZA_RECEITA_REGISTRO_M410;
    QString CODIGO_NATUREZA_RECEITA_REGISTRO_M810;
};

// The root of a CNPJ: its first eight characters, letters included.
QString RaizCnpj(const QString& cnpj);
// A head office's CNPJ: its order (the four characters after the root) is "0001".
bool CnpjDeMatriz(const QString& cnpj);
// "loja 002 (CNPJ 11222333000262)", for a message.
QString IdentificaLoja(const TLojaGeracaoPisCofins& loja);

// The stores of one file, in CNPJ order.
struct TEmpresaPisCofins {
    std::vector<TLojaGeracaoPisCofins> Lojas;
    int Declarante = 0;          // the store of 0000: the head office, else the current store
    bool SemMatriz = false;      // the back office's active stores hold no head office of the company
    bool VariasEmpresas = false; // the back office holds stores of another root too
    QString Raiz;

    const TLojaGeracaoPisCofins& DaDeclaracao() const { return Lojas[static_cast<std::size_t>(Declarante)]; }
    bool UmaLoja() const { return Lojas.size() == 1; }
};

// The company of `atual` among the back office's active stores `ativas`
// (their data as the data module reads them; `atual`'s own row, when there,
// gives way to `atual`, which joins the set when it is missing). An empty
// `ativas` gives the company of `atual` alone.
TEmpresaPisCofins EmpresaDaLoja(const TLojaGeracaoPisCofins& atual, const std::vector<TLojaGeracaoPisCofins>& ativas);

// The warning of a company whose head office is not in the back office: 0000
// carries the current store's data.
QString AvisoSemMatriz(const TEmpresaPisCofins& empresa);

// The settings of the company window that block M reads, which every store
// of the company must share (the taxation, which gives the regime, the
// account of the receipts and the revenue codes): the refusal naming each
// setting on which the stores differ and what each store holds; empty when
// they agree.
QString DivergenciasDaEmpresa(const TEmpresaPisCofins& empresa);

} // namespace pis_cofins
