/*
 * Inserts, lists and deletes the rows of sped_lancamentos, each statement run through the helpers
 * Executa or Abre. The kind of operation selects which of three value columns an insert fills, and
 * the listing adds the three together again as one amount. Inserts and deletes carry the store
 * given to the constructor, while the listing covers all stores.
 */
#include "lancamento.h"

#include "consultas.h"
#include "platform/strings.h"

#include <QStringList>

namespace registers {

void TLancamentos::Grava(const TLancamento& l) const {
    const bool apara = l.Operacao == TOperacao1601::Produto;
    const QString nome = apara ? platform::Trim(l.Nome) : l.Nome;
    const QString cnpj = apara ? platform::Trim(l.CNPJ) : l.CNPJ;
    // the amount as text with two decimals: the column takes it exactly
    const QString valor = QString::number(l.Valor, 'f', 2);
    // Goods are the default. Just one value column is named in the insert; the other two are left
    // out of the statement, and Lista counts a null there as zero.
    QString coluna = QStringLiteral("Lancamentos_Valor_ICMS");
    if (l.Operacao == TOperacao1601::Servico)
        coluna = QStringLiteral("Lancamentos_Valor_ISS");
    else if (l.Operacao == TOperacao1601::Outros)
        coluna = QStringLiteral("Lancamentos_Valor_OUTROS");
    QStringList colunas = {QStringLiteral("Lancamentos_data"), QStringLiteral("Lanc_Nome_Instituicao_Financ"),
                           QStringLiteral("Lanc_CNPJ_Instituicao_Financ"), coluna, QStringLiteral("CodLoja_Lanc")};
    QVariantList valores = {l.Data, nome, cnpj, valor, m_codLoja};
    // the statement of the other operations lists the value second
    if (l.Operacao == TOperacao1601::Outros) {
        // Names and values have to move together, since they are paired by position: data, nome,
        // cnpj, valor, loja becomes data, valor, nome, cnpj, loja.
        colunas.move(3, 1);
        valores.move(3, 1);
    }
    NoRegistro(QStringLiteral("O lançamento de %1 da instituição \"%2\" não foi gravado")
                   .arg(l.Data.toString(QStringLiteral("dd/MM/yyyy")), nome),
               QString(), [&] {
                   return Executa(m_db,
                                  QStringLiteral("INSERT INTO sped_lancamentos (") +
                                      colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES \n(:") +
                                      colunas.join(QStringLiteral(", :")) + QLatin1Char(')'),
                                  valores);
               });
}

QSqlQuery TLancamentos::Lista(const QDate& inicial, const QDate& final) const {
    // The cast drops any time of day, so a launch made during the last day still falls within
    // BETWEEN, which includes both ends. The Id settles the order within equal dates.
    return Abre(m_db,
                QStringLiteral("SELECT l.*, COALESCE(l.Lancamentos_Valor_ICMS, 0) + COALESCE(l.Lancamentos_Valor_ISS, "
                               "0) + COALESCE(l.Lancamentos_Valor_OUTROS, 0) AS Valor FROM sped_lancamentos l WHERE "
                               "CAST(l.Lancamentos_data AS DATE) BETWEEN :Data_inicial AND :Data_final ORDER BY "
                               "l.Lancamentos_data ASC, l.IdLancamento ASC"),
                QVariantList{inicial, final});
}

bool TLancamentos::Exclui(int idLancamento) const {
    return NoRegistro(QStringLiteral("O lançamento de código %1 não foi excluído").arg(idLancamento), QString(), [&] {
               return Executa(
                   m_db,
                   QStringLiteral("DELETE FROM sped_lancamentos WHERE IdLancamento =:ID AND CodLoja_Lanc =:COD_LOJA"),
                   {idLancamento, m_codLoja});
           }) > 0;
}

std::pair<QDate, QDate> TLancamentos::PeriodoPadrao(const QDate& hoje) {
    const QDate inicio(hoje.year(), hoje.month(), 1);
    // Going to the next month and back one day gives the right last day for any length: 10/02/2026
    // yields 01/02 to 28/02/2026.
    return {inicio, inicio.addMonths(1).addDays(-1)};
}

} // namespace registers
