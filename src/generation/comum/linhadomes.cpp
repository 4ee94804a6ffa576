/*
 * Reads the row a TLinhasAdiante stands on into a TLinhaDoMes, whose methods then word the
 * messages about that row. The XML is kept as the driver's value and turned into text again at
 * each call of TextoXml, so nothing decoded is held in the record.
 */
#include "linhadomes.h"

#include "imports/tabelaimportada.h"
#include "leituraadiante.h"
#include "nfe/chavexml.h"

namespace geracao {

QString ColunasDoMes(const QString& marcas) {
    // These five names must stay in the order of TColunaDoMes, since LinhaDoMes reads by position;
    // `marcas` lands at position 5.
    return QStringLiteral("Origem, Modelo, Situacao, Numero, XML, ") + marcas;
}

QString TLinhaDoMes::TextoXml() const {
    return Xml.isNull() ? QString() : importacao::TextoDaColuna(Xml);
}

QString TLinhaDoMes::Identificacao() const {
    return nfe::IdentificaDocumento(Modelo, Numero, TextoXml());
}

QString TLinhaDoMes::MensagemXmlIlegivel(const QString& causa) const {
    // Both values go into one arg call, so a "%2" inside the identification is not taken for a
    // place marker.
    return QStringLiteral(
               "Documento %1: o XML armazenado não pôde ser lido (%2). Importe o XML do documento novamente.")
        .arg(Identificacao(), causa);
}

QString TLinhaDoMes::MensagemXmlSemNFe() const {
    return QStringLiteral("Documento %1: o XML armazenado está vazio, cortado ou não contém NF-e. Importe o XML do "
                          "documento novamente.")
        .arg(Identificacao());
}

TLinhaDoMes LinhaDoMes(const TLinhasAdiante& leitura) {
    TLinhaDoMes l;
    l.Origem = leitura.Valor(ColunaOrigem).toString();
    l.Modelo = leitura.Valor(ColunaModelo).toString().trimmed();
    l.Situacao = leitura.Valor(ColunaSituacao).toString();
    l.Numero = leitura.Valor(ColunaNumero).toString();
    l.Xml = leitura.Valor(ColunaXml);
    l.Marcas = leitura.Valor(ColunaMarcas).toInt();
    return l;
}

} // namespace geracao
