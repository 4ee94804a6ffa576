#pragma once

// Hand-written NFS-e after the ABRASF 2.02 layout (the WebISS system of
// Araguaína/TO) and the answers and envelopes municipal systems wrap them
// in, for the tests of the file reading and of the folder import.

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

namespace nfseteste {

inline const QString kAbrasf = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");
inline const QString kPrestador = QStringLiteral("11222333000181"); // the demo store
inline const QString kCnpjTomador = QStringLiteral("99888777000166");
inline const QByteArray kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// One NFS-e: services of 1000.00. `tomador` of 11 digits is a CPF, of 14 a
// CNPJ, empty leaves the taker out; `liquido` empty leaves ValorLiquidoNfse
// out; `retido` is IssRetido 1 (the taker withholds) or 2; `status` is the
// RPS status (2 cancelled); `prestador` empty leaves the provider out.
struct Nfse {
    QString numero;
    QString tomador = kCnpjTomador;
    QString liquido = QStringLiteral("950.00");
    QString iss = QStringLiteral("50.00");
    int retido = 1;
    int status = 1;
    QString prestador = kPrestador;
    QString valores = {}; // more elements of Servico/Valores
    QString depois = {};  // elements after Nfse in the CompNfse
    QString razao = {};   // the taker's name; empty gives "Tomador " and its number
};

// The CompNfse, declaring the ABRASF namespace on itself when `xmlns`.
inline QString CompNfse(const Nfse& n, bool xmlns = true) {
    QString doc;
    if (n.tomador.size() == 11)
        doc = QStringLiteral("<Cpf>") + n.tomador + QStringLiteral("</Cpf>");
    else if (!n.tomador.isEmpty())
        doc = QStringLiteral("<Cnpj>") + n.tomador + QStringLiteral("</Cnpj>");
    const QString razao = n.razao.isEmpty() ? QStringLiteral("Tomador ") + n.tomador : n.razao;
    const QString tomador =
        n.tomador.isEmpty()
            ? QString()
            : QStringLiteral("<TomadorServico><IdentificacaoTomador><CpfCnpj>%1</CpfCnpj></IdentificacaoTomador>"
                             "<RazaoSocial>%2</RazaoSocial></TomadorServico>")
                  .arg(doc, razao.toHtmlEscaped());
    const QString prestador =
        n.prestador.isEmpty()
            ? QString()
            : QStringLiteral("<Prestador><CpfCnpj><Cnpj>%1</Cnpj></CpfCnpj></Prestador>").arg(n.prestador);
    const QString liquido =
        n.liquido.isEmpty() ? QString() : QStringLiteral("<ValorLiquidoNfse>%1</ValorLiquidoNfse>").arg(n.liquido);
    const QString abertura =
        xmlns ? QStringLiteral("<CompNfse xmlns=\"%1\">").arg(kAbrasf) : QStringLiteral("<CompNfse>");
    return abertura +
           QStringLiteral(
               "<Nfse versao=\"2.02\"><InfNfse Id=\"nfse%1\">"
               "<Numero>%1</Numero><CodigoVerificacao>ABC</CodigoVerificacao>"
               "<DataEmissao>2024-03-15T10:20:30-03:00</DataEmissao>"
               "<ValoresNfse><BaseCalculo>1000.00</BaseCalculo><Aliquota>0.05</Aliquota><ValorIss>%2</ValorIss>"
               "%3</ValoresNfse>"
               "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico Id=\"rps%1\">"
               "<Rps><IdentificacaoRps><Numero>%1</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
               "<DataEmissao>2024-03-15</DataEmissao><Status>%4</Status></Rps><Competencia>2024-03-15</Competencia>"
               "<Servico><Valores><ValorServicos>1000.00</ValorServicos>%8<ValorIss>%2</ValorIss>"
               "<Aliquota>5.00</Aliquota></Valores><IssRetido>%5</IssRetido><ItemListaServico>1701</ItemListaServico>"
               "<Discriminacao>Assessoria</Discriminacao><CodigoMunicipio>1702109</CodigoMunicipio>"
               "<ExigibilidadeISS>1</ExigibilidadeISS></Servico>%6%7"
               "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>")
               .arg(n.numero, n.iss, liquido, QString::number(n.status), QString::number(n.retido), prestador, tomador,
                    n.valores) +
           n.depois + QStringLiteral("</CompNfse>");
}

// A file holding the lone CompNfse, as UTF-8.
inline QByteArray Arquivo(const Nfse& n) {
    return kDeclaracao + CompNfse(n).toUtf8();
}

// The cancellation a CompNfse carries after its Nfse.
inline QString Cancelamento() {
    return QStringLiteral("<NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento Id=\"c1\">"
                          "<CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
                          "<DataHora>2024-03-20T08:00:00</DataHora></Confirmacao></NfseCancelamento>");
}

// The substitution a replaced CompNfse carries after its Nfse.
inline QString Substituicao(const QString& substituidora) {
    return QStringLiteral("<NfseSubstituicao><SubstituicaoNfse Id=\"s1\"><NfseSubstituidora>%1</NfseSubstituidora>"
                          "</SubstituicaoNfse></NfseSubstituicao>")
        .arg(substituidora);
}

// An answer of the municipal web service: `raiz` in the ABRASF namespace
// around `corpo`, as UTF-8 with its declaration.
inline QByteArray Resposta(const QString& raiz, const QString& corpo) {
    return kDeclaracao + QStringLiteral("<%1 xmlns=\"%2\">%3</%1>").arg(raiz, kAbrasf, corpo).toUtf8();
}

// Every element of the text written with the prefix, its declaration with it
// ("xmlns=" becomes "xmlns:prefix=").
inline QString ComPrefixo(QString xml, const QString& prefixo) {
    xml.replace(QRegularExpression(QStringLiteral("<(/?)([A-Z])")),
                QStringLiteral("<\\1") + prefixo + QStringLiteral(":\\2"));
    xml.replace(QStringLiteral("xmlns="), QStringLiteral("xmlns:") + prefixo + QLatin1Char('='));
    return xml;
}

// A SOAP 1.1 envelope around the answer of operation `operacao`: given as
// elements, or as escaped text (its declaration included) in the result
// element "outputXML".
inline QByteArray Soap(const QString& operacao, const QByteArray& resposta, bool escapada) {
    QString carga = QString::fromUtf8(resposta);
    if (escapada)
        carga = QStringLiteral("<outputXML>") + carga.toHtmlEscaped() + QStringLiteral("</outputXML>");
    else
        carga.remove(QString::fromUtf8(kDeclaracao));
    return kDeclaracao +
           QStringLiteral("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                          "<%1Response xmlns=\"http://nfse.abrasf.org.br\"><%1Result>%2</%1Result></%1Response>"
                          "</soap:Body></soap:Envelope>")
               .arg(operacao, carga)
               .toUtf8();
}

// An RPS alone, as the store sends it.
inline const QByteArray kRps =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Rps xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
    "<InfDeclaracaoPrestacaoServico Id=\"rps46\"><Rps><IdentificacaoRps><Numero>46</Numero>"
    "<Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2024-03-16</DataEmissao>"
    "<Status>1</Status></Rps><Servico><Valores><ValorServicos>200.00</ValorServicos></Valores>"
    "<IssRetido>2</IssRetido><ItemListaServico>0401</ItemListaServico>"
    "<Discriminacao>Consulta</Discriminacao><CodigoMunicipio>1702109</CodigoMunicipio></Servico>"
    "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj></Prestador>"
    "</InfDeclaracaoPrestacaoServico></Rps>";

// An NFS-e of the national standard.
inline const QByteArray kNacional =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.00\">"
    "<infNFSe Id=\"NFS17021092211222333000181000000000000124031234567890\"><xLocEmi>Araguaína</xLocEmi>"
    "<nNFSe>12</nNFSe><valores><vLiq>500.00</vLiq></valores></infNFSe></NFSe>";

// The error answer of a generation the municipal system refused.
inline const QByteArray kErro =
    Resposta(QStringLiteral("GerarNfseResposta"),
             QStringLiteral("<ListaMensagemRetorno><MensagemRetorno><Codigo>E160</Codigo><Mensagem>Arquivo em "
                            "desacordo com o XML Schema</Mensagem></MensagemRetorno></ListaMensagemRetorno>"));

// The start of a PDF saved with the extension of an XML file.
inline const QByteArray kPdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n";

} // namespace nfseteste
