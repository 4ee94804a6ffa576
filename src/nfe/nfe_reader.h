#pragma once

// Reader that fills one TNFe from the text of one NF-e or NFC-e document,
// prepared by the document list (entities decoded, namespace removed), in
// one fixed pass over the tag scanner.

#include "nfe/leitor.h"
#include "nfe/nfe_model.h"

#include <QHash>
#include <QLatin1String>

#include <cstddef>

namespace nfe {

class TNFeR {
public:
    explicit TNFeR(TNFe* AOwner);
    virtual ~TNFeR() = default;
    TNFeR(const TNFeR&) = delete;
    TNFeR& operator=(const TNFeR&) = delete;

    // Fills NFe from Leitor.Arquivo; true when it ends. A document without a
    // usable Id ("Não encontrei o atributo: Id"; an access key without the
    // "NFe" prefix, or an Id without any digit, named as such) or versao, and
    // every conversion failure, raise.
    bool LerXml();

    TLeitor Leitor;
    TNFe* NFe;

private:
    // field reads from the scanner's current group; a tag written in the
    // call is read with its length known, without counting its characters
    template <std::size_t N> QString str(const char (&tag)[N]) { return str(QLatin1String(tag, N - 1)); }
    template <std::size_t N> QString esp(const char (&tag)[N]) { return esp(QLatin1String(tag, N - 1)); }
    template <std::size_t N> int inteiro(const char (&tag)[N]) { return inteiro(QLatin1String(tag, N - 1)); }
    template <std::size_t N> Currency dec(const char (&tag)[N], TpcnTipoCampo tipo = tcDe2) {
        return dec(QLatin1String(tag, N - 1), tipo);
    }
    template <std::size_t N> double real(const char (&tag)[N], TpcnTipoCampo tipo = tcDe10) {
        return real(QLatin1String(tag, N - 1), tipo);
    }
    template <std::size_t N> TDateTime data(const char (&tag)[N], TpcnTipoCampo tipo = tcDat) {
        return data(QLatin1String(tag, N - 1), tipo);
    }
    QString str(QLatin1String tag);
    QString esp(QLatin1String tag);
    int inteiro(QLatin1String tag);
    Currency dec(QLatin1String tag, TpcnTipoCampo tipo);
    double real(QLatin1String tag, TpcnTipoCampo tipo);
    TDateTime data(QLatin1String tag, TpcnTipoCampo tipo);
    template <typename Conv, std::size_t N> auto cod(Conv conversao, const char (&tag)[N]) {
        bool ok = false;
        return conversao(ok, str(tag));
    }
    template <typename Conv> auto codTexto(Conv conversao, const QString& texto) {
        bool ok = false;
        return conversao(ok, texto);
    }

    void lerIdentificacao(double versao);
    void lerEndereco(QStringView parte, QStringView grupo, TEndereco& e);
    void lerEmitente();
    void lerDestinatario(double versao);
    void lerLocais();
    void lerItens(double versao);
    void lerItem(TDetCollectionItem& item, double versao);
    void lerProduto(TProd& prod, double versao);
    void lerCombustivel(TComb& comb);
    void lerImpostos(TDetCollectionItem& item);
    void lerICMS(TICMS& icms);
    void lerTotais(double versao);
    void lerTransporte();
    void lerCobranca();
    void lerPagamento(double versao);
    void lerGruposFinais();

    QChar m_aspas = QLatin1Char('"');
};

} // namespace nfe
