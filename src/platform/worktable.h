#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstring>
#include <vector>

namespace platform {

// An in-memory working table: typed columns, text columns cut to their
// width, rows kept in insertion order, and an exact, case-sensitive search on
// one key column (a hash beside the rows keeps the search constant-time; with
// equal keys the first row is found; a row is found once its key is set,
// and the empty key is never found).
class TWorkTable {
public:
    enum class TTipoColuna { Texto, Inteiro, Real, Data };
    struct TColuna {
        QString Nome;
        TTipoColuna Tipo = TTipoColuna::Texto;
        int Largura = 20; // text columns only
    };

    TWorkTable(QList<TColuna> colunas, const QString& colunaChave);

    void EmptyDataSet();
    int RecordCount() const { return static_cast<int>(m_linhas.size()); }

    // The row whose key column equals `chave`, or -1.
    int Locate(const QString& chave) const;
    // Appends an empty row (texts empty, numbers 0, dates null); returns its index.
    int Append();

    // The index of a column, resolved once by a loop that reads or writes
    // it for every row; an unknown column raises EArgumentOutOfRange.
    int IndiceColuna(const QString& coluna) const;
    // A column's name, type and width; an unknown index raises EArgumentOutOfRange.
    const TColuna& Coluna(int coluna) const;

    // Stores a value converted to the column's type (texts cut to the width).
    // An unknown column or a row outside the table raises EArgumentOutOfRange.
    void SetValue(int linha, const QString& coluna, const QVariant& valor) {
        SetValue(linha, IndiceColuna(coluna), valor);
    }
    QVariant Value(int linha, const QString& coluna) const { return Value(linha, IndiceColuna(coluna)); }
    QString AsString(int linha, const QString& coluna) const { return Value(linha, coluna).toString(); }
    double AsFloat(int linha, const QString& coluna) const { return Value(linha, coluna).toDouble(); }

    // The same by column index (IndiceColuna); an index or a row outside the
    // table raises EArgumentOutOfRange.
    void SetValue(int linha, int coluna, const QVariant& valor);
    const QVariant& Value(int linha, int coluna) const;
    QString AsString(int linha, int coluna) const { return Value(linha, coluna).toString(); }
    double AsFloat(int linha, int coluna) const { return Value(linha, coluna).toDouble(); }

    // SetValue, but a column that already holds the value (the same type, the
    // same text, the same bits) is left as it is: the rows of a group repeat
    // what the group's key already gave them. The key column too: set again
    // to the key it holds, SetValue changes nothing.
    void SetValueIfChanged(int linha, int coluna, const QString& valor) {
        const QVariant& atual = Value(linha, coluna);
        if (atual.typeId() == QMetaType::QString) {
            const QString& texto = *static_cast<const QString*>(atual.constData());
            if (texto.isNull() == valor.isNull() && texto == valor)
                return;
        }
        SetValue(linha, coluna, valor);
    }
    void SetValueIfChanged(int linha, int coluna, int valor) {
        const QVariant& atual = Value(linha, coluna);
        if (atual.typeId() == QMetaType::Int && *static_cast<const int*>(atual.constData()) == valor)
            return;
        SetValue(linha, coluna, valor);
    }
    void SetValueIfChanged(int linha, int coluna, double valor) {
        const QVariant& atual = Value(linha, coluna);
        if (atual.typeId() == QMetaType::Double && std::memcmp(atual.constData(), &valor, sizeof valor) == 0)
            return;
        SetValue(linha, coluna, valor);
    }

private:
    void confereColuna(int coluna) const;
    void confereLinha(int linha) const;
    QVariant converte(int coluna, const QVariant& valor) const;

    QList<TColuna> m_colunas;
    QHash<QString, int> m_indices;
    int m_chave = 0;
    std::vector<std::vector<QVariant>> m_linhas;
    QHash<QString, int> m_porChave;
};

} // namespace platform
