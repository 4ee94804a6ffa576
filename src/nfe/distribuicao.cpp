// The documents of an answer of the distribution service: each docZip
// decoded (base64, then gzip by zlib) within the bound, and told by its
// document element.

#include "nfe/distribuicao.h"

#include <QXmlStreamReader>

#include <zlib.h>

#include <array>

namespace nfe {

namespace {

constexpr qint64 kMB = 1024 * 1024;

// Whole megabytes are told as such: 2097152 gives "2 MB", while 1500000 gives "1500000 bytes".
QString textoLimite(qint64 limite) {
    return limite % kMB == 0 ? QStringLiteral("%1 MB").arg(limite / kMB) : QStringLiteral("%1 bytes").arg(limite);
}

// One docZip as the answer gives it.
struct TEntrada {
    QString nsu;
    QString schema;
    QByteArray base64;
};

// Only Inteiro comes with output; a failure to start zlib is also told as Corrompido.
enum class TInflado { Inteiro, Corrompido, Grande };

// The gzip bytes inflated into `saida`, never past `limite` bytes; `erro`
// says why they do not inflate.
TInflado inflaGzip(const QByteArray& gzip, qint64 limite, QByteArray& saida, QString& erro) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer, not its own
    // format. Nothing needs inflateEnd when this call fails.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
        erro = QStringLiteral("falha ao iniciar a descompactação");
        return TInflado::Corrompido;
    }
    // zlib's next_in is not a pointer to const in every build, hence the cast; inflate only reads
    // the input.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.constData()));
    z.avail_in = static_cast<uInt>(gzip.size());
    std::array<char, 64 * 1024> bloco{};
    TInflado r = TInflado::Inteiro;
    // The whole input is given once and each turn offers an empty 64 KiB block, so a Z_BUF_ERROR
    // can only mean that the input ran out before the stream's end.
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(bloco.data());
        z.avail_out = static_cast<uInt>(bloco.size());
        const int status = inflate(&z, Z_NO_FLUSH);
        const qsizetype feitos = static_cast<qsizetype>(bloco.size() - z.avail_out);
        // Tested before the append, so `saida` never grows past the bound: with a limit of 100000,
        // a first full block of 65536 is kept and a second, which would make 131072, ends the
        // loop. Output of exactly `limite` bytes still passes.
        if (saida.size() + feitos > limite) {
            r = TInflado::Grande;
            break;
        }
        saida.append(bloco.data(), feitos);
        if (status == Z_STREAM_END)
            break;
        if (status != Z_OK) {
            erro = status == Z_BUF_ERROR ? QStringLiteral("os dados terminam antes do fim")
                                         : QStringLiteral("os dados não são gzip válido");
            r = TInflado::Corrompido;
            break;
        }
    }
    // The loop is left by break alone, so that zlib's state is released here on each outcome.
    inflateEnd(&z);
    if (r != TInflado::Inteiro)
        saida.clear();
    return r;
}

// The docZip entries of a retDistDFeInt, and the answer's status; false
// when the text is no well-formed XML, declares a document type, or holds
// no retDistDFeInt.
bool leEntradas(const QByteArray& dados, QList<TEntrada>& entradas, QString& situacao) {
    // On false, `entradas` may already hold some entries; the caller drops them.
    QXmlStreamReader xml(dados);
    // The root counts as 1 and its direct children as 2. That is how cStat and xMotivo are taken
    // only from the answer itself, while a docZip is taken at any depth below it.
    int dentro = 0; // depth inside retDistDFeInt; 0 outside
    bool resposta = false;
    QString cStat, xMotivo;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            return false;
        case QXmlStreamReader::StartElement:
            if (dentro > 0) {
                ++dentro;
                if (xml.name() == QLatin1String("docZip")) {
                    TEntrada e;
                    // The attributes are read before the text, because readElementText moves the
                    // reader on to the end tag.
                    e.nsu = xml.attributes().value(QLatin1String("NSU")).toString();
                    e.schema = xml.attributes().value(QLatin1String("schema")).toString();
                    e.base64 = xml.readElementText().toLatin1();
                    // readElementText has consumed the end tag, so the EndElement case will not
                    // see it and the depth must be lowered here; otherwise it would drift up by
                    // one with each docZip.
                    --dentro;
                    entradas.append(std::move(e));
                } else if (dentro == 2 && xml.name() == QLatin1String("cStat")) {
                    cStat = xml.readElementText().trimmed();
                    --dentro;
                } else if (dentro == 2 && xml.name() == QLatin1String("xMotivo")) {
                    xMotivo = xml.readElementText().trimmed();
                    --dentro;
                }
            } else if (xml.name() == QLatin1String("retDistDFeInt")) {
                dentro = 1;
                resposta = true;
            }
            break;
        case QXmlStreamReader::EndElement:
            if (dentro > 0)
                --dentro;
            break;
        default:
            break;
        }
    }
    // A parse error also makes atEnd true, so it is told apart from a normal end only here.
    if (xml.hasError() || !resposta)
        return false;
    situacao = QStringLiteral("cStat %1%2")
                   .arg(cStat.isEmpty() ? QStringLiteral("não informado") : cStat,
                        xMotivo.isEmpty() ? QString() : QStringLiteral(" - ") + xMotivo);
    return true;
}

// A decoded document: its element's name, and what a summary tells of it.
struct TResumo {
    QString raiz;
    QString chNFe, cnpjCpf, xNome, tpEvento;
};

// False when the bytes are no well-formed XML or declare a document type.
bool leDocumento(const QByteArray& documento, TResumo& r) {
    QXmlStreamReader xml(documento);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::DTD)
            return false;
        if (t != QXmlStreamReader::StartElement)
            continue;
        const QStringView nome = xml.name();
        // The first start element is the root; `r` must therefore come in with an empty `raiz`.
        if (r.raiz.isEmpty()) {
            r.raiz = nome.toString();
            // a complete document is read by the NF-e reader, not here
            if (r.raiz != QLatin1String("resNFe") && r.raiz != QLatin1String("resEvento"))
                break;
            continue;
        }
        QString* campo = nome == QLatin1String("chNFe")                                  ? &r.chNFe
                         : nome == QLatin1String("CNPJ") || nome == QLatin1String("CPF") ? &r.cnpjCpf
                         : nome == QLatin1String("xNome")                                ? &r.xNome
                         : nome == QLatin1String("tpEvento")                             ? &r.tpEvento
                                                                                         : nullptr;
        // Read for unknown elements too, to step over them. An element with children raises a
        // reader error here, and the document is then refused.
        const QString valor = xml.readElementText().trimmed();
        // The first non-empty value stays; a later element of the same name does not replace it.
        if (campo && campo->isEmpty())
            *campo = valor;
    }
    return !xml.hasError() && !r.raiz.isEmpty();
}

// The document without a byte-order mark and its XML declaration.
QByteArray semDeclaracao(QByteArray documento) {
    // The mark goes first: trimmed does not take it for a blank, and it would hide the "<?xml"
    // from the test below.
    if (documento.startsWith("\xEF\xBB\xBF"))
        documento.remove(0, 3);
    const QByteArray inicio = documento.trimmed();
    if (inicio.startsWith("<?xml")) {
        // Searched in `documento`, not in the trimmed copy, so the offset fits the bytes being
        // removed and any blanks before the declaration go with it.
        const qsizetype fim = documento.indexOf("?>");
        if (fim >= 0)
            documento.remove(0, fim + 2);
    }
    return documento.trimmed();
}

} // namespace

// Entries fail one by one: each either adds its document to Texto or leaves a line in Avisos, and
// the loop goes on. Resposta stays true even when no entry could be read.
TDistribuicao LeDistribuicao(const QByteArray& dados, qint64 limite) {
    TDistribuicao d;
    // A cheap search of the bytes that spares other files the parse; leEntradas then confirms that
    // the name is really an element.
    if (!dados.contains("retDistDFeInt"))
        return d;
    QList<TEntrada> entradas;
    QString situacao;
    if (!leEntradas(dados, entradas, situacao))
        return d;
    d.Resposta = true;
    if (entradas.isEmpty()) {
        d.Avisos
            << QStringLiteral("a resposta da distribuição de documentos não traz nenhum documento (%1)").arg(situacao);
        return d;
    }
    // XML allows a declaration only at the very start, so this one serves all the documents and
    // semDeclaracao takes off their own.
    d.Texto = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // Counts the inflated bytes of the documents kept, so summaries and refused entries use up
    // nothing. With a limit of 100 MB and 60 and 30 MB kept, the next entry may inflate to 10 MB.
    qint64 total = 0;
    for (const TEntrada& e : std::as_const(entradas)) {
        const QString nsu = QStringLiteral("NSU %1").arg(e.nsu.isEmpty() ? QStringLiteral("não informado") : e.nsu);
        const QString corrompido = nsu + QStringLiteral(": o documento compactado (docZip) não pôde ser lido (%1): "
                                                        "baixe-o de novo do serviço de distribuição");
        QByteArray base64 = e.base64;
        // Blanks and line breaks are legal in the element's text, but the strict decoding below
        // stops at any character outside the base64 alphabet.
        base64.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
        const QByteArray::FromBase64Result gzip =
            QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        // Emptiness is tested apart because an empty text decodes without error.
        if (base64.isEmpty() || !gzip) {
            d.Avisos << corrompido.arg(base64.isEmpty() ? QStringLiteral("está vazio")
                                                        : QStringLiteral("não é base64 válido"));
            continue;
        }
        QByteArray documento;
        QString erro;
        switch (inflaGzip(*gzip, limite - total, documento, erro)) {
        case TInflado::Grande:
            // The message gives the whole limit, although the entry was measured against what the
            // earlier documents left of it.
            d.Avisos << nsu + QStringLiteral(": o documento descompactado passa de %1, o limite de um XML: não foi "
                                             "lido")
                                  .arg(textoLimite(limite));
            // Inside the switch, continue acts on the loop over the entries and goes on to the
            // next one.
            continue;
        case TInflado::Corrompido:
            d.Avisos << corrompido.arg(erro);
            continue;
        case TInflado::Inteiro:
            break;
        }
        TResumo r;
        if (!leDocumento(documento, r)) {
            // The search for "<!DOCTYPE" only chooses the wording; leDocumento has already refused
            // the document.
            d.Avisos << corrompido.arg(documento.contains("<!DOCTYPE")
                                           ? QStringLiteral("traz uma declaração <!DOCTYPE, que nenhum documento "
                                                            "fiscal traz")
                                           : QStringLiteral("o documento descompactado não é XML bem formado"));
            continue;
        }
        const auto ou = [](const QString& v) { return v.isEmpty() ? QStringLiteral("não informado") : v; };
        if (r.raiz == QLatin1String("resNFe")) {
            d.Avisos << nsu + QStringLiteral(": resumo da NF-e %1, emitente %2 (%3): importe o XML completo da "
                                             "NF-e, que o resumo não traz os itens nem os impostos")
                                  .arg(ou(r.chNFe), ou(r.xNome), ou(r.cnpjCpf));
        } else if (r.raiz == QLatin1String("resEvento")) {
            d.Avisos << nsu + QStringLiteral(": resumo do evento %1 da NF-e %2: importe o XML completo do evento")
                                  .arg(ou(r.tpEvento), ou(r.chNFe));
        } else if (r.raiz == QLatin1String("nfeProc") || r.raiz == QLatin1String("procEventoNFe")) {
            // The size is taken before std::move hands the bytes over to semDeclaracao.
            total += documento.size();
            d.Texto += '\n' + semDeclaracao(std::move(documento));
            ++d.Documentos;
        } else {
            d.Avisos << nsu + QStringLiteral(": documento <%1> (schema %2), que a importação de NF-e não lê")
                                  .arg(r.raiz, ou(e.schema));
        }
    }
    // Without a document, Texto would hold a lone declaration, so it is emptied.
    if (d.Documentos == 0)
        d.Texto.clear();
    return d;
}

} // namespace nfe
