#pragma once

// Readers of NFS-e XML: one reader object per text, bound to the provider
// whose code tables it uses and to the document it fills.

#include "nfse/leitura_xml.h"
#include "nfse/nfse_model.h"
#include "nfse/nfsex.h"
#include "nfse/xml_documento.h"

#include <QString>
#include <memory>

namespace nfse {

class TXmlReader {
public:
    virtual ~TXmlReader() = default;
    QString Arquivo;
    // The document element of Arquivo when it is already parsed (it stays
    // the caller's): read as it is, Arquivo is not parsed again.
    const TXmlNode* Elemento = nullptr;
    TXmlDocument* Document() const { return FDocument.get(); }
    virtual bool LerXml() = 0;

protected:
    std::unique_ptr<TXmlDocument> FDocument;
};

class TNFSeRClass : public TXmlReader {
public:
    explicit TNFSeRClass(std::shared_ptr<INFSeXProvider> AProvider, TNFSe& ANFSe);
    virtual QString NomeClasse() const { return QStringLiteral("TNFSeRClass"); }

    TNFSe& NFSe;
    TnfseProvedor Provedor{};
    TTipoAmbiente Ambiente{};
    TtpXML tpXML{};
    INFSeXProvider* FpProvider() const { return FProvider.get(); }

    // Raises "<class>.LerXml, não implementado".
    bool LerXml() override;

    // Parses Arquivo into the reader's document (Parsear); the text that
    // parsed becomes Arquivo. With Elemento set nothing is parsed: Arquivo
    // loses its preamble (SemPreambulo) as a parse would take it. The
    // document element to read either way.
    const TXmlNode* NormatizarEParsear();
    // Parses the text as it is, after SemPreambulo; only when that fails,
    // parses it with the entities decoded and every "&" escaped again (the
    // error of that second parse is the one raised). The text that parsed is
    // left in ATexto.
    static void Parsear(TXmlDocument& ADocumento, QString& ATexto);
    // The same of a text's bytes, one byte per character, which reach the
    // parser as they are; the text is made of them only for the fall-back.
    static void Parsear(TXmlDocument& ADocumento, const QByteArray& ABytes);
    // The entity decoding of the fall-back above.
    static QString NormatizarXml(const QString& AXml);
    // True when the text holds the closing tag of InfNfse (prefixes
    // "ns1:" ... "nfse:" removed, case-sensitively, before lower-casing).
    virtual bool TipodeXMLLeitura(const QString& aArquivo) const;
    static QString NormatizarItemListaServico(const QString& Codigo);
    QString ItemListaServicoDescricao(const QString& Codigo) const;
    static double NormatizarAliquota(double Aliquota);
    void VerificarSeConteudoEhLista(const QString& aDiscriminacao);
    void LerListaJson(const QString& aDiscriminacao);
    void LerListaTabulada(const QString& aDiscriminacao);
    void LerCampoLink();
    QString LerLinkURL() const;

protected:
    // The ISS withheld (the ISS when the taker withholds it) and the net
    // value of the service: the service value less the withholdings, the
    // ISS withheld and the discounts.
    void CalcularValores();
    std::shared_ptr<INFSeXProvider> FProvider;
};

class TNFSeR_ABRASFv2 : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    QString NomeClasse() const override { return QStringLiteral("TNFSeR_ABRASFv2"); }
    bool LerXml() override;

protected:
    virtual platform::TDateTime LerDataHoraCancelamento(const TXmlNode* ANode);
    virtual platform::TDateTime LerDataHora(const TXmlNode* ANode);
    virtual platform::TDateTime LerDataEmissao(const TXmlNode* ANode);
    virtual platform::TDateTime LerDataEmissaoRps(const TXmlNode* ANode);
    virtual platform::TDateTime LerCompetencia(const TXmlNode* ANode);
    virtual void LerEnderecoPrestadorServico(const TXmlNode* ANode, const QString& aTag);
    virtual void LerListaServicos(const TXmlNode* ANode);
    virtual void LerServicos(const TXmlNode* ANode);
    virtual void LerEnderecoTomador(const TXmlNode* ANode);
    virtual bool LerXmlNfse(const TXmlNode* ANode);
    bool LerXmlRps(const TXmlNode* ANode);

    void LerInfNfse(const TXmlNode* ANode);
    void LerValoresNfse(const TXmlNode* ANode);
    void LerValores(const TXmlNode* ANode);
    void LerServico(const TXmlNode* ANode);
    void LerTomadorServico(const TXmlNode* ANode);
    void LerIdentificacaoTomador(const TXmlNode* ANode);
    void LerContatoTomador(const TXmlNode* ANode);
    void LerPrestadorServico(const TXmlNode* ANode);
    void LerIdentificacaoPrestador(const TXmlNode* ANode);
    void LerContatoPrestador(const TXmlNode* ANode);
    void LerPrestador(const TXmlNode* ANode);
    void LerInfDeclaracaoPrestacaoServico(const TXmlNode* ANode);
    void LerIntermediarioServico(const TXmlNode* ANode);
    void LerConstrucaoCivil(const TXmlNode* ANode);
    void LerRps(const TXmlNode* ANode);
    void LerIdentificacaoRps(const TXmlNode* ANode);
    void LerRpsSubstituido(const TXmlNode* ANode);
    void LerNfseCancelamento(const TXmlNode* ANode);
    void LerConfirmacao(const TXmlNode* ANode);
    void LerNfseSubstituicao(const TXmlNode* ANode);
};

class TNFSeR_WebISS202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
    QString NomeClasse() const override { return QStringLiteral("TNFSeR_WebISS202"); }
};

} // namespace nfse
