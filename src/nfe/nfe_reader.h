#pragma once

// Reader that fills one TNFe from the text of one NF-e or NFC-e document,
// prepared by the document list (entities decoded, namespace removed), in
// one fixed pass over the tag scanner.

#include "nfe/leitor.h"
#include "nfe/nfe_model.h"

#include <QHash>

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
    // field reads from the scanner's current group, of a tag written in
    // the call
    using TTag = TLeitor::TTagFixa;
    QString str(TTag tag);
    QString esp(TTag tag);
    int inteiro(TTag tag);
    Currency dec(TTag tag, TpcnTipoCampo tipo = tcDe2);
    double real(TTag tag, TpcnTipoCampo tipo = tcDe10);
    TDateTime data(TTag tag, TpcnTipoCampo tipo = tcDat);
    template <typename Conv> auto cod(Conv conversao, TTag tag) {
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
