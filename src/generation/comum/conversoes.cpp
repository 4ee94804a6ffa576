/*
 * Gathers the received items whose CFOP has no conversion and turns them into one text for the
 * user. Items are stored flat as they are met; grouping by CFOP and document happens only when the
 * message is asked for, so building it changes nothing and may be repeated.
 */
#include "conversoes.h"

#include <QStringList>

namespace geracao {

QString MensagemCfopSemConversao(const QString& cfop, int nItem, const QString& documento, const QString& emitente) {
    // One call fills every place, so the CFOP lands in both %1 and a percent sign inside a value
    // is not expanded again.
    return QStringLiteral("O CFOP %1 do item %2 do documento %3 (emitente %4) não tem conversão para CFOP de entrada "
                          "na tabela sped_cfopconversao. Cadastre a conversão do CFOP %1 e gere o arquivo novamente.")
        .arg(cfop, QString::number(nItem), documento, emitente);
}

void TCfopsSemConversao::Registra(const QString& cfop, int nItem, const QString& documento, const QString& emitente) {
    m_itens.push_back({cfop, nItem, documento, emitente});
}

QString TCfopsSemConversao::Mensagem() const {
    // An empty list would fall through to the plural text with no CFOP named, so ask Vazio first.
    if (m_itens.size() == 1) {
        const TItem& i = m_itens.front();
        return MensagemCfopSemConversao(i.cfop, i.nItem, i.documento, i.emitente);
    }
    // by CFOP in the order met; under each, its documents in the order met
    QStringList cfops;
    // The hashes keep no order; cfops and each document list carry it.
    QHash<QString, QStringList> documentos;                 // by CFOP
    QHash<QString, QHash<QString, QStringList>> itensDoDoc; // by CFOP, then document
    for (const TItem& i : m_itens) {
        if (!cfops.contains(i.cfop))
            cfops << i.cfop;
        // Both key and printed text: equal numbers from two emitters stay apart.
        const QString doc = QStringLiteral("%1 (emitente %2)").arg(i.documento, i.emitente);
        if (!documentos[i.cfop].contains(doc))
            documentos[i.cfop] << doc;
        // Item numbers are not deduplicated.
        itensDoDoc[i.cfop][doc] << QString::number(i.nItem);
    }
    QString texto = QStringLiteral("Os CFOP abaixo, de documentos recebidos do período, não têm conversão para CFOP de "
                                   "entrada na tabela sped_cfopconversao:");
    for (const QString& cfop : std::as_const(cfops)) {
        texto += QStringLiteral("\n- CFOP %1:").arg(cfop);
        for (const QString& doc : std::as_const(documentos[cfop])) {
            const QStringList& itens = itensDoDoc[cfop][doc];
            // Items 1 and 3 give "itens 1, 3 do documento ...".
            texto += QStringLiteral("\n    %1 %2 do documento %3")
                         .arg(itens.size() == 1 ? QStringLiteral("item") : QStringLiteral("itens"),
                              itens.join(QStringLiteral(", ")), doc);
        }
    }
    texto += QStringLiteral("\nCadastre a conversão de cada CFOP (%1) e gere o arquivo novamente.")
                 .arg(cfops.join(QStringLiteral(", ")));
    return texto;
}

} // namespace geracao
