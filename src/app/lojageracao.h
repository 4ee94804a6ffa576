#pragma once

// The Current store's fields that both generations read, copied from the
// data module into the part either generation's store struct shares (its
// fields bear the data module's names).

#include "datamodule.h"
#include "generation/comum/lojadageracao.h"

namespace app {

// A store's fields (the Current store's, or those LeDadosLoja read of another).
inline void CopiaLoja(geracao::TLojaDaGeracao& l, int codLoja, const TDadosLoja& d) {
    l.COD_LOJA = codLoja;
    l.CNPJ_COMPLETO = d.CNPJ_COMPLETO;
    l.NOME_RAZAO_SOCIAL_COMPLETO = d.NOME_RAZAO_SOCIAL_COMPLETO;
    l.UF_COMPLETO = d.UF_COMPLETO;
    l.INSC_ESTADUAL_COMPLETO = d.INSC_ESTADUAL_COMPLETO;
    l.COD_MUNICIPIO_COMPLETO = d.COD_MUNICIPIO_COMPLETO;
    l.RAZAO_SOCIAL_CONTABIL_COMPLETO = d.RAZAO_SOCIAL_CONTABIL_COMPLETO;
    l.CNPJ_CONTABIL_COMPLETO = d.CNPJ_CONTABIL_COMPLETO;
    l.CNPJ_SEPARADO_CONTABIL_COMPLETO = d.CNPJ_SEPARADO_CONTABIL_COMPLETO;
    l.CRC_CONTABIL_COMPLETO = d.CRC_CONTABIL_COMPLETO;
    l.CEP_CONTABIL_COMPLETO = d.CEP_CONTABIL_COMPLETO;
    l.ENDERECO_CONTABIL_COMPLETO = d.ENDERECO_CONTABIL_COMPLETO;
    l.NUMERO_CONTABIL_COMPLETO = d.NUMERO_CONTABIL_COMPLETO;
    l.BAIRRO_CONTABIL_COMPLETO = d.BAIRRO_CONTABIL_COMPLETO;
    l.FONE_CONTABIL_COMPLETO = d.FONE_CONTABIL_COMPLETO;
    l.EMAIL_CONTABIL_COMPLETO = d.EMAIL_CONTABIL_COMPLETO;
    l.COD_MUNICIPIO_CONTABIL_COMPLETO = d.COD_MUNICIPIO_CONTABIL_COMPLETO;
    l.TRIBUTACAO_COMPLETO = d.TRIBUTACAO_COMPLETO;
}

inline void CopiaLojaAtual(geracao::TLojaDaGeracao& l) {
    CopiaLoja(l, DM->COD_LOJA, *DM);
}

} // namespace app
