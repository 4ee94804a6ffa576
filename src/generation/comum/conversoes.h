#pragma once

// The conversion tables (CFOP, CST) a generation reads once per run into
// memory instead of querying them per item.

#include <QHash>
#include <QString>
#include <vector>

namespace geracao {

// One look-up of a conversion table: the value kept under each key. Rows are
// added in the table's order and the first row of a key wins, as a query for
// that key alone returns it; a key without a row gives an empty value.
template <typename T = QString> class TMapaConversao {
public:
    void Adiciona(const QString& chave, const T& valor) {
        if (!m_valores.contains(chave))
            m_valores.insert(chave, valor);
    }
    bool Contem(const QString& chave) const { return m_valores.contains(chave); }
    T Valor(const QString& chave) const { return m_valores.value(chave); }

private:
    QHash<QString, T> m_valores;
};

// The message of an item whose CFOP has no entry CFOP in sped_cfopconversao:
// it names the CFOP, the item, the document and its emitter, and what to mend.
QString MensagemCfopSemConversao(const QString& cfop, int nItem, const QString& documento, const QString& emitente);

// The received CFOPs of a period that have no entry CFOP in
// sped_cfopconversao, gathered over the whole walk so that one message names
// them all: each supplier's CFOP with the documents that bear it.
class TCfopsSemConversao {
public:
    void Limpa() { m_itens.clear(); }
    // An item of `documento` (emitted by `emitente`) whose CFOP has no row.
    void Registra(const QString& cfop, int nItem, const QString& documento, const QString& emitente);
    bool Vazio() const { return m_itens.empty(); }
    // One item: MensagemCfopSemConversao. More: every CFOP, in the order met,
    // with its documents (each once) and their items, and what to mend.
    QString Mensagem() const;

private:
    struct TItem {
        QString cfop;
        int nItem;
        QString documento;
        QString emitente;
    };
    std::vector<TItem> m_itens;
};

} // namespace geracao
