// The NFS-e document: defaults, the reset before a reading, the list
// setters and the viewing link.

#include "nfse/nfse_model.h"

#include <QLocale>

namespace nfse {

namespace {

// Tests one UTF-16 unit at a time, so accented letters stay while spaces, dots and dashes go:
// "AB12-CD.34" gives "AB12CD34". Empty input gives an empty string.
QString letrasEDigitos(const QString& s) {
    QString r;
    for (QChar c : s)
        if (c.isLetterOrNumber())
            r += c;
    return r;
}

// The shortest general form of the number, with the process's decimal
// separator.
QString numeroGeral(double v) {
    // Fifteen significant digits hide binary rounding noise and drop trailing zeros: 1234.50
    // becomes "1234.5", or "1234,5" under a comma locale. There is no thousands separator, and
    // zero gives "0".
    QString r = QString::number(v, 'g', 15);
    r.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return r;
}

// Rebuilds each item as a new object in the destination, so pointers into the source list do not
// survive the transfer. The two lists must be different objects, because the destination is
// emptied before the source is read.
template <typename L> void tomarItens(L& destino, L& origem) {
    destino.Clear();
    while (!origem.IsEmpty()) {
        auto item =
            std::make_unique<typename std::remove_pointer_t<decltype(origem.First())>>(std::move(*origem.First()));
        // Must follow the move above, since it destroys the object just read. It also shortens the
        // source, which is what ends the loop.
        origem.Delete(0);
        destino.Add(std::move(item));
    }
}

} // namespace

void TDadosServico::SetItemServico(TItemServicoCollection&& lista) {
    tomarItens(ItemServico, lista);
}

void TCondicaoPagamento::SetParcelas(TParcelasCollection&& lista) {
    tomarItens(Parcelas, lista);
}

// The member initialisers only zero the enums. Clear then picks the named defaults, so a new
// document and a reset one agree on those fields.
TNFSe::TNFSe() {
    Clear();
}

// Fields without a line here keep their value. A new field that must not carry over from one
// reading to the next needs its own line.
void TNFSe::Clear() {
    NomeArq.clear();
    IdentificacaoRps.Tipo = TTipoRPS::trRPS;
    DataEmissao = 0;
    NaturezaOperacao = TnfseNaturezaOperacao::no1;
    RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retNenhum;
    OptanteSimplesNacional = TnfseSimNao::snNao;
    OptanteMEISimei = TnfseSimNao::snNao;
    IncentivadorCultural = TnfseSimNao::snNao;
    StatusRps = TStatusRPS::srNormal;
    RpsSubstituido.Numero.clear();
    RpsSubstituido.Serie.clear();
    RpsSubstituido.Tipo = TTipoRPS::trRPS;
    SituacaoNfse = TStatusNFSe::snNormal;
    NfseCancelamento.DataHora = 0;
    NfseSubstituidora.clear();
    Numero.clear();
    CodigoVerificacao.clear();
    Competencia = 0;
    NfseSubstituida.clear();
    OutrasInformacoes.clear();
    InformacoesComplementares.clear();
    ValorCredito = 0;
    TipoEmissao = TTipoEmissao::teNormalNFSe;
    EmpreitadaGlobal = TEmpreitadaGlobal::EgOutros;
    ModeloNFSe.clear();
    Canhoto = TnfseCanhoto::tcNenhum;
    LogradouLocalPrestacaoServico = TLogradouroLocalPrestacaoServico::llpTomador;
    Servico.ItemServico.Clear();
    Servico.Deducao.Clear();
    CondicaoPagamento.Parcelas.Clear();
    Quartos.Clear();
    email.Clear();
    Despesa.Clear();
    Genericos.Clear();
    verAplic.clear();
    OptanteSN = TOptanteSN::osnNaoOptante;
    RegimeApuracaoSN = TRegimeApuracaoSN::raFederaisMunicipalpeloSN;
}

QString TNFSe::LinkNFSe(const TLinkNFSeParam* AParam) const {
    if (!AParam)
        return {};
    // Every marker starts with "%": a link without one is what it is.
    if (const QString& modelo = AParam->Ambiente != 0 ? AParam->HomLinkURL : AParam->ProLinkURL;
        !modelo.contains(QLatin1Char('%')))
        return modelo;
    // Works on a copy, so the fallbacks below do not reach the caller's parameter.
    TLinkNFSeParam p = *AParam;
    if (p.CodVerificacao.isEmpty())
        p.CodVerificacao = CodigoVerificacao;
    if (p.NumNFSe.isEmpty())
        p.NumNFSe = Numero;
    if (p.ChaveAcesso.isEmpty())
        p.ChaveAcesso = ChaveAcesso;
    // The fallback is the net amount, ValorLiquidoNfse, and not ValorServicos.
    if (p.ValorServico.isEmpty())
        p.ValorServico = numeroGeral(Servico.Valores.ValorLiquidoNfse);
    if (p.CNPJ.isEmpty())
        p.CNPJ = Prestador.IdentificacaoPrestador.CpfCnpj;
    if (p.InscMun.isEmpty())
        p.InscMun = Prestador.IdentificacaoPrestador.InscricaoMunicipal;

    QString link = p.Ambiente != 0 ? p.HomLinkURL : p.ProLinkURL;
    link.replace(QLatin1String("%CodVerif%"), p.CodVerificacao);
    // The closing "%" keeps this marker apart from "%CodVerif%", so the replacement before it
    // cannot eat part of this one.
    link.replace(QLatin1String("%CodVerifSoAlfanum%"), letrasEDigitos(p.CodVerificacao));
    link.replace(QLatin1String("%NumeroNFSe%"), p.NumNFSe);
    link.replace(QLatin1String("%ChaveAcesso%"), p.ChaveAcesso);
    link.replace(QLatin1String("%ValorServico%"), p.ValorServico);
    link.replace(QLatin1String("%Cnpj%"), p.CNPJ);
    link.replace(QLatin1String("%InscMunic%"), p.InscMun);
    link.replace(QLatin1String("%xMunicipio%"), letrasEDigitos(p.xMunicipio).toLower());

    const QString marca = QStringLiteral("%DataEmissao:");
    const qsizetype ini = link.indexOf(marca);
    if (ini >= 0) {
        // The search starts after the colon, so the marker's own opening "%" is not taken for its
        // end. Without a closing "%" the text stays as it is.
        const qsizetype fim = link.indexOf(QLatin1Char('%'), ini + marca.size());
        if (fim >= 0) {
            const QString marcador = link.mid(ini, fim - ini + 1);
            // For "%DataEmissao:YYYYMMDD%" at position 4, the prefix is 13 long and fim is 25, so
            // the format is the 8 characters from 17. "%DataEmissao:%" gives length 0 and takes
            // the default format.
            QString formato = link.mid(ini + marca.size(), fim - ini - marca.size());
            if (formato.isEmpty())
                formato = QStringLiteral("DD/MM/YYYY");
            // Replacing by text, not by position, also fills further copies of the same marker.
            link.replace(marcador, platform::FormatDateTime(formato, platform::DateOf(DataEmissao)));
        }
    }
    return link;
}

} // namespace nfse
