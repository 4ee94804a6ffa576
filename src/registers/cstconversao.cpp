/*
 * Reads and rewrites the CST conversion rows by position: entry i of the array belongs to IDs[i],
 * and its six codes follow the order of Colunas(). Carrega and Grava share that layout, so a
 * change to the column order must reach the UPDATE text too. Neither adds a row; an ID without one
 * is passed over.
 */
#include "cstconversao.h"

#include "consultas.h"
#include "platform/strings.h"

#include <QSqlRecord>

namespace registers {

const std::array<const char*, 6>& TConversaoCst::Colunas() {
    static const std::array<const char*, 6> c = {"CST_IPI_SAIDA",   "CST_IPI_ENTRADA",  "CST_PIS_SAIDA",
                                                 "CST_PIS_ENTRADA", "CST_COFINS_SAIDA", "CST_COFINS_ENTRADA"};
    return c;
}

namespace {

const QString kSelect = QStringLiteral("SELECT * FROM sped_cst_conversao WHERE ID = :ID");

// A code as its fixed two-character column holds it: Firebird's driver
// pads a CHAR(2) read over a UTF-8 attachment to its byte length.
QString codigo(const QVariant& v) {
    const QString t = platform::TextoDoCampo(v);
    // Only a blank tail is cut: "50" followed by six blanks gives "50", while "501" stays whole.
    return platform::TrimRight(t.mid(2)).isEmpty() ? t.left(2) : t;
}

} // namespace

std::array<TLinhaCst, 11> TConversaoCst::Carrega() const {
    std::array<TLinhaCst, 11> linhas;
    for (size_t i = 0; i < IDs.size(); ++i) {
        QSqlQuery q = Abre(m_db, kSelect, QVariantList{IDs[i]});
        // A missing ID leaves its entry with existe false and empty codes.
        if (!q.next())
            continue;
        linhas[i].existe = true;
        for (size_t c = 0; c < Colunas().size(); ++c)
            linhas[i].codigos[c] = codigo(q.record().value(QLatin1String(Colunas()[c])));
    }
    return linhas;
}

bool TConversaoCst::existe(int id) const {
    return Abre(m_db, kSelect, QVariantList{id}).next();
}

int TConversaoCst::Grava(const std::array<TLinhaCst, 11>& linhas) const {
    int gravadas = 0;
    for (size_t i = 0; i < IDs.size(); ++i) {
        if (!existe(IDs[i]))
            continue;
        QVariantList valores;
        for (const QString& codigo : linhas[i].codigos)
            valores << codigo;
        // Values bind in order, so the ID follows the six codes, as WHERE follows SET.
        valores << IDs[i];
        NoRegistro(QStringLiteral("A conversão de CST de código %1 não foi gravada").arg(IDs[i]), QString(), [&] {
            return Executa(m_db,
                           QStringLiteral("UPDATE sped_cst_conversao SET CST_IPI_SAIDA = :A, CST_IPI_ENTRADA = :B, "
                                          "CST_PIS_SAIDA = :C, CST_PIS_ENTRADA = :D, CST_COFINS_SAIDA = :E, "
                                          "CST_COFINS_ENTRADA = :F WHERE ID = :ID"),
                           valores);
        });
        // Counts the rows existe found, not the UPDATE's affected count; a refusal throws before
        // this and ends the loop.
        ++gravadas;
    }
    return gravadas;
}

} // namespace registers
