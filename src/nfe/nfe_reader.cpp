#include "nfe/nfe_reader.h"

#include "platform/errors.h"
#include "platform/strings.h"
#include "platform/win1252.h"

#include <QStringMatcher>
#include <algorithm>
#include <utility>
#include <vector>

namespace nfe {

TNFeR::TNFeR(TNFe* AOwner) : NFe(AOwner) {}

QString TNFeR::str(TTag tag) {
    return Leitor.rCampoFixo(tcStr, tag).AsString();
}
QString TNFeR::esp(TTag tag) {
    return Leitor.rCampoFixo(tcEsp, tag).AsString();
}
int TNFeR::inteiro(TTag tag) {
    return Leitor.rCampoFixo(tcInt, tag).AsInteger();
}
Currency TNFeR::dec(TTag tag, TpcnTipoCampo tipo) {
    return Leitor.rCampoFixo(tipo, tag).AsCurrency();
}
double TNFeR::real(TTag tag, TpcnTipoCampo tipo) {
    return Leitor.rCampoFixo(tipo, tag).AsFloat();
}
TDateTime TNFeR::data(TTag tag, TpcnTipoCampo tipo) {
    return Leitor.rCampoFixo(tipo, tag).AsDateTime();
}

namespace {

const QLatin1String kPrefixoId("NFe");

// Raises when the document's Id cannot be an NF-e's: none, or the prefix
// alone, is not found; an access key without its "NFe" in front, or a text
// without any digit, is named for what it is.
void verificaId(const QString& id) {
    const QString valor = id.trimmed();
    if (valor.isEmpty() || valor == kPrefixoId)
        throw platform::Exception(QStringLiteral("Não encontrei o atributo: Id"));
    if (valor.size() == 44 && platform::SoAlgarismosEMaiusculas(valor))
        throw platform::Exception(
            QStringLiteral("o atributo Id do documento (%1) não começa com o prefixo \"NFe\": o Id de uma NF-e é "
                           "\"NFe\" seguido dos 44 caracteres da chave de acesso")
                .arg(valor));
    if (platform::OnlyNumber(valor).isEmpty())
        throw platform::Exception(
            QStringLiteral("o atributo Id do documento (%1) não é uma chave de acesso: o Id de uma NF-e é \"NFe\" "
                           "seguido dos 44 caracteres da chave de acesso")
                .arg(valor));
}

} // namespace

bool TNFeR::LerXml() {
    Leitor.DefineGrupo(Leitor.Arquivo);
    m_aspas = Leitor.Arquivo.contains(QLatin1String("versao=\"")) ? QLatin1Char('"') : QLatin1Char('\'');

    NFe->infNFe.ID = Leitor.rAtributo(QStringLiteral("Id="), QStringLiteral("infNFe"));
    verificaId(NFe->infNFe.ID);
    double versao = -1;
    if (!LerDecimal(Leitor.rAtributo(QStringLiteral("versao="), QStringLiteral("infNFe")), versao))
        versao = -1;
    if (versao == -1)
        throw platform::Exception(QStringLiteral("Não encontrei o atributo: versao"));
    NFe->infNFe.Versao = versao;
    const double v = NFe->infNFe.GetVersao();

    lerIdentificacao(v);
    lerEmitente();
    lerDestinatario(v);
    lerLocais();
    lerItens(v);
    lerTotais(v);
    lerTransporte();
    lerCobranca();
    lerPagamento(v);
    lerGruposFinais();
    return true;
}

namespace {

// The items of the stretch, one "<det nItem=...</det>" after the other, each
// as [de, ate) of the stretch; false when the text between two items holds a
// '<' (the items are then cut as lerItens cuts them in general).
bool itensSeguidos(QStringView itens, std::vector<std::pair<qsizetype, qsizetype>>& trechos) {
    // the tags' search tables made once for all the items
    const QStringMatcher abre(u"<det nItem=");
    const QStringMatcher fecha(u"</det>");
    qsizetype pos = 0;
    for (;;) {
        const qsizetype de = abre.indexIn(itens, pos);
        const qsizetype f = fecha.indexIn(itens, pos);
        if (de < 0 || f < 0 || f < de)
            return true;
        if (itens.mid(pos, de - pos).contains(QLatin1Char('<')))
            return false;
        pos = f + fecha.pattern().size();
        trechos.emplace_back(de, pos);
    }
}

} // namespace

// The items are cut from the stretch between the first "<det nItem=" and the
// first "<total", one "<det nItem=...</det>" after the other, and each one is
// read on its own text. Items that follow one another with no tag between
// them are read in place, each as a stretch of the document. Otherwise the
// stretch is walked with an offset; the text left between items is kept
// aside and only joined back when it could take part in a search (it holds a
// '<'), so a document reads in time proportional to its size.
void TNFeR::lerItens(double versao) {
    const QString inteiro = Leitor.Arquivo;
    const qsizetype inicio = inteiro.indexOf(QLatin1String("<det nItem="));
    const qsizetype total = inteiro.indexOf(QLatin1String("<total"));
    NFe->Det.Clear();
    if (total < 0 || inicio < 0 || inicio >= total)
        return;

    // The item's number as written ("01" too), from the text after "nItem=".
    const auto numeroDoItem = [this](QStringView atual) {
        const qsizetype n = atual.indexOf(QLatin1String("nItem=")) + 6 + 1;
        const qsizetype fimNumero = atual.indexOf(m_aspas, n);
        return (fimNumero < 0 ? atual.mid(n) : atual.mid(n, fimNumero - n)).toString();
    };
    // The item's group is searched by its number as written.
    const auto marcaDoItem = [this](const QString& numero) {
        return QStringLiteral("det nItem=") + m_aspas + numero + m_aspas;
    };

    // Read in place, an item's text stands as the stretch from the five
    // characters before it: they play the part of the "Item " in front of an
    // item read on its own, which the searches count (no tag can start in
    // them).
    const QStringView itensNoTexto = QStringView(inteiro).mid(inicio, total - inicio);
    const auto semMarcaAntes = [&inteiro, inicio](const std::pair<qsizetype, qsizetype>& t) {
        const qsizetype a = inicio + t.first;
        return a >= 5 && !QStringView(inteiro).mid(a - 5, 5).contains(QLatin1Char('<'));
    };
    std::vector<std::pair<qsizetype, qsizetype>> trechos;
    if (!itensNoTexto.contains(QLatin1Char('\r')) && itensSeguidos(itensNoTexto, trechos) &&
        std::all_of(trechos.begin(), trechos.end(), semMarcaAntes)) {
        for (const auto& [de, ate] : trechos) {
            const QString numero = numeroDoItem(itensNoTexto.mid(de, ate - de));
            Leitor.LimitaArquivo(inicio + de - 5, inicio + ate);
            const int nItem = StrToInt(numero);
            const bool achado = Leitor.Extrai(1, marcaDoItem(numero), u"det");
            TDetCollectionItem* item = NFe->Det.New();
            item->Prod.nItem = nItem;
            if (achado)
                lerItem(*item, versao);
        }
        Leitor.LiberaArquivo();
        return;
    }

    QString itens = inteiro.mid(inicio, total - inicio);
    if (itens.contains(QLatin1Char('\r')))
        itens.remove(QLatin1String("\r\n"));
    const QLatin1String abre("<det nItem=");
    const QLatin1String fecha("</det>");
    QString sobra; // text before the items already read, kept aside
    qsizetype pos = 0;
    auto proximo = [&](qsizetype& de, qsizetype& ate) {
        if (sobra.contains(QLatin1Char('<'))) {
            itens = sobra + itens.mid(pos);
            sobra.clear();
            pos = 0;
        }
        de = itens.indexOf(abre, pos);
        const qsizetype f = itens.indexOf(fecha, pos);
        if (de < 0 || f < 0 || f < de)
            return false;
        ate = f + fecha.size();
        return true;
    };

    qsizetype de = 0, ate = 0;
    bool ha = proximo(de, ate);
    while (ha) {
        const QString atual = itens.mid(de, ate - de);
        Leitor.Arquivo = QStringLiteral("Item ") + atual;
        const QString numero = numeroDoItem(atual);
        const int nItem = StrToInt(numero);

        sobra += QStringView(itens).mid(pos, de - pos);
        pos = ate;
        ha = proximo(de, ate);

        const bool achado = Leitor.Extrai(1, marcaDoItem(numero), u"det");
        TDetCollectionItem* item = NFe->Det.New();
        item->Prod.nItem = nItem;
        if (achado)
            lerItem(*item, versao);
    }
    Leitor.Arquivo = inteiro;
}

// ---- TNFe::SetXMLString -------------------------------------------------------

void TNFe::SetXMLString(const QByteArray& value) {
    TNFeR leitor(this);
    leitor.Leitor.Arquivo = platform::fromWin1252(value);
    leitor.LerXml();
}

} // namespace nfe
