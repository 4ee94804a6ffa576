#pragma once

#include <QString>

namespace geracao {

// The store's and its accountant's data of the data module that both files
// read (0000 and 0100 of each); each generation's store adds its own.
struct TLojaDaGeracao {
    int COD_LOJA = 0;
    QString CNPJ_COMPLETO;
    QString NOME_RAZAO_SOCIAL_COMPLETO;
    QString UF_COMPLETO;
    QString INSC_ESTADUAL_COMPLETO;
    QString COD_MUNICIPIO_COMPLETO;
    QString RAZAO_SOCIAL_CONTABIL_COMPLETO;
    QString CNPJ_CONTABIL_COMPLETO;          // the accountant's CPF
    QString CNPJ_SEPARADO_CONTABIL_COMPLETO; // the accounting office's CNPJ
    QString CRC_CONTABIL_COMPLETO;
    QString CEP_CONTABIL_COMPLETO;
    QString ENDERECO_CONTABIL_COMPLETO;
    QString NUMERO_CONTABIL_COMPLETO;
    QString BAIRRO_CONTABIL_COMPLETO;
    QString FONE_CONTABIL_COMPLETO;
    QString EMAIL_CONTABIL_COMPLETO;
    QString COD_MUNICIPIO_CONTABIL_COMPLETO;
    int TRIBUTACAO_COMPLETO = 0; // 0 Simples Nacional, 1 Lucro Real, 2 Lucro Presumido, 3 Outros
};

} // namespace geracao
