#pragma once

// The month's stored rows as both generations walk them: the columns their
// query selects, named once, and each row read into one plain record.

#include <QString>
#include <QVariant>

namespace geracao {

class TLinhasAdiante;

// The columns of the month's query, in this order: the stored row's own
// columns, then the walk's flags (an integer the walk's query computes from
// the row: which of its blocks read it).
enum TColunaDoMes : int { ColunaOrigem, ColunaModelo, ColunaSituacao, ColunaNumero, ColunaXml, ColunaMarcas };

// The list of those columns for a SELECT, `marcas` the walk's flags expression.
QString ColunasDoMes(const QString& marcas);

// One row of the month's query.
struct TLinhaDoMes {
    QString Origem;   // "Entrada" or "Saida"
    QString Modelo;   // trimmed: "55", "65", "98" (NFS-e)
    QString Situacao; // "AUTORIZADA", "CANCELADA", "DENEGADA", ...
    QString Numero;
    QVariant Xml;   // the stored text as the driver gives it; null for none
    int Marcas = 0; // the walk's flags
    // The stored XML's text (empty for none), decoded only to name the row.
    QString TextoXml() const;
    // "modelo 55, série 1, número 101, chave ..." of the row, for a message.
    QString Identificacao() const;
    // The messages of a stored text that the NF-e reader refused (`causa`
    // its message) and of one that holds no NF-e: they name the row and ask
    // for its XML to be imported again.
    QString MensagemXmlIlegivel(const QString& causa) const;
    QString MensagemXmlSemNFe() const;
};

// The walk's current row.
TLinhaDoMes LinhaDoMes(const TLinhasAdiante& leitura);

} // namespace geracao
