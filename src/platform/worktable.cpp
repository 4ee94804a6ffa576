/*
 * Keeps rows of typed cells in memory and finds a row by the text of its key column. Values pass
 * through converte before they are stored, so a cell holds its column's type whatever the caller
 * gave. Append makes a row of converted nulls, and SetValue then fills it and keeps m_porChave,
 * the key-to-row lookup that Locate reads, in step.
 */
#include "worktable.h"

#include "errors.h"

#include <QDate>

namespace platform {

TWorkTable::TWorkTable(QList<TColuna> colunas, const QString& colunaChave) : m_colunas(std::move(colunas)) {
    for (int i = 0; i < m_colunas.size(); ++i)
        m_indices.insert(m_colunas[i].Nome, i);
    // Needs m_indices filled by the loop above; an unknown key column throws here.
    m_chave = IndiceColuna(colunaChave);
}

void TWorkTable::EmptyDataSet() {
    m_linhas.clear();
    m_porChave.clear();
}

// Gives -1 for an absent key. The text is compared as given, so it must match the key's stored
// form.
int TWorkTable::Locate(const QString& chave) const {
    return m_porChave.value(chave, -1);
}

int TWorkTable::Append() {
    std::vector<QVariant> linha;
    linha.reserve(m_colunas.size());
    for (int i = 0; i < m_colunas.size(); ++i)
        linha.push_back(converte(i, QVariant()));
    m_linhas.push_back(std::move(linha));
    return RecordCount() - 1; // its key is set by SetValue
}

// Example: rows 0, 1, 2 hold keys A, B, A. Setting row 0 to B hands A over to row 2, and B moves
// from row 1 to row 0, the earlier one.
void TWorkTable::SetValue(int linha, int c, const QVariant& valor) {
    confereLinha(linha);
    confereColuna(c);
    QVariant novo = converte(c, valor);
    // A key set again to the value it holds leaves the search as it is: the
    // earliest row of each key is the one found.
    if (c == m_chave && novo.toString() != m_linhas[linha][c].toString()) {
        const QString antiga = m_linhas[linha][c].toString();
        if (!antiga.isEmpty() && m_porChave.value(antiga, -1) == linha) {
            m_porChave.remove(antiga);
            // another row with the old key takes over the search
            for (int i = 0; i < RecordCount(); ++i) {
                // The row being changed still holds the old key at this point, so it has to be
                // skipped.
                if (i != linha && m_linhas[i][c].toString() == antiga) {
                    m_porChave.insert(antiga, i);
                    break;
                }
            }
        }
        const QString chave = novo.toString();
        const int atual = m_porChave.value(chave, -1);
        // Empty keys stay out of the lookup.
        if (!chave.isEmpty() && (atual < 0 || atual > linha))
            m_porChave.insert(chave, linha);
    }
    // Stored last, because the steps above read the old key from this cell.
    m_linhas[linha][c] = std::move(novo);
}

const QVariant& TWorkTable::Value(int linha, int coluna) const {
    confereLinha(linha);
    confereColuna(coluna);
    return m_linhas[linha][coluna];
}

int TWorkTable::IndiceColuna(const QString& coluna) const {
    const int i = m_indices.value(coluna, -1);
    if (i < 0)
        throw EArgumentOutOfRange(QStringLiteral("Campo '%1' não encontrado").arg(coluna));
    return i;
}

const TWorkTable::TColuna& TWorkTable::Coluna(int coluna) const {
    confereColuna(coluna);
    return m_colunas[coluna];
}

void TWorkTable::confereColuna(int coluna) const {
    if (coluna < 0 || coluna >= m_colunas.size())
        throw EArgumentOutOfRange(QStringLiteral("Campo %1 não encontrado").arg(coluna));
}

void TWorkTable::confereLinha(int linha) const {
    if (linha < 0 || linha >= RecordCount())
        throw EArgumentOutOfRange(QStringLiteral("List index out of bounds (%1)").arg(linha));
}

// Null becomes empty text, zero or an invalid date, by column type. The caller checks the column
// index first.
QVariant TWorkTable::converte(int coluna, const QVariant& valor) const {
    const TColuna& c = m_colunas[coluna];
    switch (c.Tipo) {
    case TTipoColuna::Texto:
        return valor.toString().left(c.Largura);
    case TTipoColuna::Inteiro:
        return valor.toInt();
    case TTipoColuna::Real:
        return valor.toDouble();
    case TTipoColuna::Data:
        return valor.toDate();
    }
    return {};
}

} // namespace platform
