// The key, the document and the references of a stored XML text.

#include "nfe/chavexml.h"

#include "nfe/leitor.h"
#include "nfe/nfe_model.h"
#include "nfe/notasfiscais.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace nfe {

namespace {

constexpr qsizetype kTamanhoChave = 44;

// A plain text search, with no XML parse: it takes the first "<infNFe" it finds, so ChaveDoXml
// must first make sure that this one is markup and not part of a comment.
QString chaveDoTexto(const QString& xml) {
    const qsizetype inicio = xml.indexOf(QLatin1String("<infNFe"));
    if (inicio < 0)
        return {};
    const qsizetype fim = xml.indexOf(QLatin1Char('>'), inicio);
    // A tag with no ">" runs to the end of the text, since mid with -1 takes all that is left.
    const QStringView tag = QStringView(xml).mid(inicio, fim < 0 ? -1 : fim - inicio);
    qsizetype id = tag.indexOf(QLatin1String("Id="));
    // "Id=" may also be the tail of a longer attribute name, such as "xId="; only one that follows
    // a blank counts.
    while (id > 0 && !tag.at(id - 1).isSpace())
        id = tag.indexOf(QLatin1String("Id="), id + 1);
    if (id <= 0 || id + 4 >= tag.size())
        return {};
    --id; // position of the blank before the attribute
    // Counted from the blank, "Id=" takes offsets 1 to 3, the quote 4 and the value starts at 5.
    // The value ends at the same kind of quote that opened it, single or double.
    const QChar aspa = tag.at(id + 4);
    const qsizetype fimValor = tag.indexOf(aspa, id + 5);
    if (fimValor < 0)
        return {};
    return tag.mid(id + 5, fimValor - id - 5).mid(3).toString();
}

} // namespace

bool ChaveLiteral(const QString& chave) {
    // The bound of 128 is needed because isLetterOrNumber also accepts accented letters and other
    // scripts.
    return !chave.isEmpty() &&
           std::all_of(chave.cbegin(), chave.cend(), [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
}

QString DocumentoDaChave(const QString& chave) {
    if (chave.size() != kTamanhoChave)
        return {};
    // The 28 characters are 14 of the emitter, 2 of the model, 3 of the series and 9 of the
    // number.
    const QString documento = chave.mid(6, 28);
    return ChaveLiteral(documento) ? documento : QString();
}

QString ChaveDoXml(const QString& xml) {
    const qsizetype infNFe = xml.indexOf(QLatin1String("<infNFe"));
    if (infNFe < 0)
        return {};
    // What is no content (a comment, a CDATA section, a processing
    // instruction, a declaration) starts with "<!" or "<?": when none starts
    // before the end of that tag but the text's leading declaration, the tag
    // is the content's first one as written, and the text need not be read
    // as content.
    const qsizetype fimDaTag = xml.indexOf(QLatin1Char('>'), infNFe);
    const QStringView ate = QStringView(xml).first(fimDaTag < 0 ? xml.size() : fimDaTag);
    qsizetype de = 0;
    // When "?>" is not found, indexOf gives -1 and `de` becomes 1; with no declaration it stays 0.
    // Both fail the `de > 1` test below and take the slower path through TextoDoConteudo.
    if (ate.startsWith(QLatin1String("<?xml ")))
        de = ate.indexOf(QLatin1String("?>")) + 2;
    if (de > 1 && !ate.sliced(de).contains(QLatin1String("<!")) && !ate.sliced(de).contains(QLatin1String("<?")))
        return chaveDoTexto(xml);
    return chaveDoTexto(TextoDoConteudo(xml));
}

QString DocumentoDoXml(const QString& xml) {
    return DocumentoDaChave(ChaveDoXml(xml));
}

QString ReferenciasDoXml(const QString& xml) {
    QStringList chaves;
    if (xml.contains(QLatin1String("refNFe"))) {
        constexpr qsizetype kTamanhoDaColuna = 1000;
        TLeitor leitor;
        leitor.Arquivo = TextoDoConteudo(xml);
        leitor.DecodificarValores = true;
        // Starts at -1 because the first key has no space before it: n keys take 45n - 1
        // characters, so 22 take 989 and a 23rd would make 1034, past the column.
        qsizetype tamanho = -1;
        if (leitor.Extrai(1, u"ide"))
            for (int i = 1; leitor.Extrai(2, u"NFref", {}, i); ++i) {
                const QString chave = leitor.rCampo(tcEsp, QLatin1String("refNFe")).AsString().trimmed();
                // A key skipped here takes no room in the column, and the loop goes on to the next
                // NFref.
                if (chave.size() != kTamanhoChave || !ChaveLiteral(chave) || chaves.contains(chave))
                    continue;
                if (tamanho + 1 + chave.size() > kTamanhoDaColuna)
                    break;
                tamanho += 1 + chave.size();
                chaves << chave;
            }
    }
    return chaves.isEmpty() ? QStringLiteral("") : chaves.join(QLatin1Char(' '));
}

// Searches the raw text with patterns instead of parsing it, so a text that is not well formed can
// still be named; whatever is not found reads "não informada".
QString IdentificaDocumento(const QString& modelo, const QString& numero, const QString& xml) {
    static const QRegularExpression serie(QStringLiteral("<serie>\\s*(\\d+)\\s*</serie>"));
    static const QRegularExpression chNFe(QStringLiteral("<chNFe>\\s*([0-9A-Z]{44})\\s*</chNFe>"));
    static const QRegularExpression id(QStringLiteral("Id\\s*=\\s*[\"']NFe([0-9A-Z]{44})[\"']"));
    const QString desconhecida = QStringLiteral("não informada");
    const QRegularExpressionMatch s = serie.match(xml);
    QRegularExpressionMatch c = chNFe.match(xml);
    // The Id attribute is tried only when the text has no chNFe element with a 44-character key.
    if (!c.hasMatch())
        c = id.match(xml);
    // One arg call with all the values replaces the markers in a single pass, so a "%1" inside a
    // value is left as it is.
    return QStringLiteral("modelo %1, série %2, número %3, chave %4")
        .arg(modelo.trimmed(), s.hasMatch() ? s.captured(1) : desconhecida, numero.trimmed(),
             c.hasMatch() ? c.captured(1) : desconhecida);
}

QString IdentificaDocumento(const TNFe& NFe, const QString& chave) {
    return IdentificaDocumento(NFe.Ide.modelo, NFe.Ide.serie, NFe.Ide.nNF, chave);
}

QString IdentificaDocumento(int modelo, int serie, int numero, const QString& chave) {
    return QStringLiteral("modelo %1, série %2, número %3, chave %4")
        .arg(QString::number(modelo), QString::number(serie), QString::number(numero), chave);
}

} // namespace nfe
