#pragma once

// The launches of register 1601 (sped_lancamentos): the amount a store
// received through a financial institution on a date, in one of three value
// columns by the kind of operation; saved, listed by period and deleted.

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <utility>

namespace registers {

enum class TOperacao1601 {
    Produto, // goods: Lancamentos_Valor_ICMS
    Servico, // services: Lancamentos_Valor_ISS
    Outros,  // other: Lancamentos_Valor_OUTROS
};

struct TLancamento {
    QDate Data;
    QString Nome; // the lookup's shown text
    QString CNPJ; // the lookup's key
    double Valor = 0;
    TOperacao1601 Operacao = TOperacao1601::Produto;
};

class TLancamentos {
public:
    TLancamentos(QSqlDatabase db, int codLoja) : m_db(std::move(db)), m_codLoja(codLoja) {}

    // Inserts the launch for the store: name and CNPJ trimmed for goods,
    // as they stand for the other two.
    void Grava(const TLancamento& l) const;
    // Every store's launches of the period in date order, with their amount
    // as "Valor" (a missing value counting as zero).
    QSqlQuery Lista(const QDate& inicial, const QDate& final) const;
    // Deletes the launch when it is the store's; false when nothing was
    // deleted (another store's launch, or gone).
    bool Exclui(int idLancamento) const;

    // The list's proposed period: the month of `hoje`, first to last day.
    static std::pair<QDate, QDate> PeriodoPadrao(const QDate& hoje);

private:
    QSqlDatabase m_db;
    int m_codLoja;
};

} // namespace registers
