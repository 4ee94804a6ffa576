#pragma once

// The CST conversion table (sped_cst_conversao): the incoming IPI, PIS and
// COFINS codes the generations use for each outgoing one. The rows come with
// the database; only their six codes are rewritten here.

#include <QSqlDatabase>
#include <QString>
#include <array>

namespace registers {

// One row as the window shows it: the six codes in column order (IPI out,
// IPI in, PIS out, PIS in, COFINS out, COFINS in).
struct TLinhaCst {
    bool existe = false; // the table has a row with that ID
    std::array<QString, 6> codigos;
};

class TConversaoCst {
public:
    // Window rows 1 to 10 are the IDs 1 to 10; row 11 is ID 12.
    static constexpr std::array<int, 11> IDs = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12};
    static const std::array<const char*, 6>& Colunas();

    explicit TConversaoCst(QSqlDatabase db) : m_db(std::move(db)) {}

    std::array<TLinhaCst, 11> Carrega() const;
    // Writes the six codes of each window row whose ID has a row, as typed;
    // a missing ID is skipped. Returns the rows written.
    int Grava(const std::array<TLinhaCst, 11>& linhas) const;

private:
    bool existe(int id) const;
    QSqlDatabase m_db;
};

} // namespace registers
