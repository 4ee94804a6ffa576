#include "conversoes.h"

namespace geracao {

QString MensagemCfopSemConversao(const QString& cfop, int nItem, const QString& documento, const QString& emitente) {
    return QStringLiteral("O CFOP %1 do item %2 do documento %3 (emitente %4) não tem conversão para CFOP de entrada "
                          "na tabela sped_cfopconversao. Cadastre a conversão do CFOP %1 e gere o arquivo novamente.")
        .arg(cfop, QString::number(nItem), documento, emitente);
}

} // namespace geracao
