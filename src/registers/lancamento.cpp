#include "lancamento.h"

#include "consultas.h"
#include "platform/strings.h"

namespace registers {

void TLancamentos::Grava(const TLancamento& l) const {
    const bool apara = l.Operacao == TOperacao1601::Produto;
    const QString nome = apara ? platform::Trim(l.Nome) : l.Nome;
    const QString cnpj = apara ? platform::Trim(l.CNPJ) : l.CNPJ;
    // the amount as text with two decimals: the column takes it exactly
    const QString valor = QString::number(l.Valor, 'f', 2);
    switch (l.Operacao) {
    case TOperacao1601::Produto:
        Executa(m_db,
                QStringLiteral("INSERT INTO sped_lancamentos (Lancamentos_data, Lanc_Nome_Instituicao_Financ, "
                               "Lanc_CNPJ_Instituicao_Financ, Lancamentos_Valor_ICMS, CodLoja_Lanc) VALUES \n"
                               "(:Lancamentos_data, :Lanc_Nome_Instituicao_Financ, :Lanc_CNPJ_Instituicao_Financ, "
                               ":Lancamentos_Valor_ICMS, :CodLoja_Lanc)"),
                {l.Data, nome, cnpj, valor, m_codLoja});
        break;
    case TOperacao1601::Servico:
        Executa(m_db,
                QStringLiteral("INSERT INTO sped_lancamentos (Lancamentos_data, Lanc_Nome_Instituicao_Financ, "
                               "Lanc_CNPJ_Instituicao_Financ, Lancamentos_Valor_ISS, CodLoja_Lanc) VALUES \n"
                               "(:Lancamentos_data, :Lanc_Nome_Instituicao_Financ, :Lanc_CNPJ_Instituicao_Financ, "
                               ":Lancamentos_Valor_ISS, :CodLoja_Lanc)"),
                {l.Data, nome, cnpj, valor, m_codLoja});
        break;
    case TOperacao1601::Outros:
        Executa(m_db,
                QStringLiteral("INSERT INTO sped_lancamentos (Lancamentos_data, Lancamentos_Valor_OUTROS, "
                               "Lanc_Nome_Instituicao_Financ, Lanc_CNPJ_Instituicao_Financ, CodLoja_Lanc) VALUES \n"
                               "(:Lancamentos_data, :Lancamentos_Valor_OUTROS, :Lanc_Nome_Instituicao_Financ, "
                               ":Lanc_CNPJ_Instituicao_Financ, :CodLoja_Lanc)"),
                {l.Data, valor, nome, cnpj, m_codLoja});
        break;
    }
}

QSqlQuery TLancamentos::Lista(const QDate& inicial, const QDate& final) const {
    return Abre(m_db,
                QStringLiteral("SELECT l.*, COALESCE(l.Lancamentos_Valor_ICMS, 0) + COALESCE(l.Lancamentos_Valor_ISS, "
                               "0) + COALESCE(l.Lancamentos_Valor_OUTROS, 0) AS Valor FROM sped_lancamentos l WHERE "
                               "CAST(l.Lancamentos_data AS DATE) BETWEEN :Data_inicial AND :Data_final ORDER BY "
                               "l.Lancamentos_data ASC, l.IdLancamento ASC"),
                QVariantList{inicial, final});
}

bool TLancamentos::Exclui(int idLancamento) const {
    return Executa(m_db,
                   QStringLiteral("DELETE FROM sped_lancamentos WHERE IdLancamento =:ID AND CodLoja_Lanc =:COD_LOJA"),
                   {idLancamento, m_codLoja}) > 0;
}

std::pair<QDate, QDate> TLancamentos::PeriodoPadrao(const QDate& hoje) {
    const QDate inicio(hoje.year(), hoje.month(), 1);
    return {inicio, inicio.addMonths(1).addDays(-1)};
}

} // namespace registers
