#include "nfe/notasfiscais.h"

#include "nfe/nfe_conversao.h"
#include "nfe/xml_helpers.h"
#include "platform/errors.h"
#include "platform/strings.h"
#include "platform/win1252.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

namespace nfe {

namespace {

const QByteArray kBOM("\xEF\xBB\xBF");
const QLatin1String kNamespace(" xmlns=\"http://www.portalfiscal.inf.br/nfe\"");

QByteArray semBOM(const QByteArray& dados) {
    return dados.startsWith(kBOM) ? dados.mid(kBOM.size()) : dados;
}

// An XML declaration starts at p: "<?xml" and a blank or "?>" (not another
// processing instruction such as "<?xml-stylesheet").
bool declaracaoEm(const QString& texto, qsizetype p) {
    if (!QStringView(texto).mid(p).startsWith(QLatin1String("<?xml")) || p + 5 >= texto.size())
        return false;
    const QChar depois = texto.at(p + 5);
    return depois.unicode() <= 32 || depois == QLatin1Char('?');
}

// Position of the next "<?xml" at or after `de`, found through its "?"
// (a character that few texts hold elsewhere); -1 when there is none.
qsizetype proximaInstrucao(const QString& texto, qsizetype de) {
    for (qsizetype q = texto.indexOf(QLatin1Char('?'), de + 1); q > 0; q = texto.indexOf(QLatin1Char('?'), q + 1))
        if (texto.at(q - 1) == QLatin1Char('<') && QStringView(texto).mid(q + 1).startsWith(QLatin1String("xml")))
            return q - 1;
    return -1;
}

// The text without its declaration and without the declarations of the
// documents after it (several documents, each behind its own declaration),
// nor the byte-order marks in front of them: the text is decoded as a whole,
// and each document gets the UTF-8 declaration alone when it is stored.
QString semDeclaracoes(QString texto) {
    // the first declaration removed in place: the text is not copied for it
    const QString primeira = ObtemDeclaracaoXML(texto);
    if (!primeira.isEmpty())
        texto.remove(texto.indexOf(primeira), primeira.size());
    QString saida;
    saida.reserve(texto.size());
    qsizetype de = 0;
    for (qsizetype p = proximaInstrucao(texto, 0); p >= 0; p = proximaInstrucao(texto, de)) {
        const qsizetype q = texto.indexOf(QLatin1String("?>"), p + 2);
        if (q < 0)
            break;
        if (declaracaoEm(texto, p)) {
            qsizetype ate = p;
            while (ate > de && texto.at(ate - 1) == QChar(0xFEFF))
                --ate;
            saida += QStringView(texto).mid(de, ate - de);
        } else {
            saida += QStringView(texto).mid(de, q + 2 - de); // another processing instruction
        }
        de = q + 2;
    }
    if (de == 0)
        saida = texto; // no declaration after the first: the text as it is
    else
        saida += QStringView(texto).mid(de);
    qsizetype inicio = 0;
    while (inicio < saida.size() && saida.at(inicio) == QChar(0xFEFF))
        ++inicio;
    return inicio > 0 ? saida.mid(inicio) : saida;
}

// The value of the encoding attribute of the text's leading XML declaration,
// in lower case; empty when the declaration names none. `declarado` tells
// whether the text starts with an XML declaration at all.
QString codificacaoDeclarada(const QString& texto, bool& declarado) {
    qsizetype p = 0;
    while (p < texto.size() && texto.at(p).unicode() <= 32)
        ++p;
    declarado = false;
    if (!declaracaoEm(texto, p))
        return {};
    const qsizetype q = texto.indexOf(QLatin1String("?>"), p);
    if (q < 0)
        return {};
    declarado = true;
    const QString declaracao = texto.mid(p, q - p);
    const qsizetype e = declaracao.indexOf(QLatin1String("encoding"));
    if (e < 0)
        return {};
    qsizetype a = declaracao.indexOf(QLatin1Char('='), e);
    if (a < 0)
        return {};
    ++a;
    while (a < declaracao.size() && declaracao.at(a).unicode() <= 32)
        ++a;
    if (a >= declaracao.size())
        return {};
    const QChar aspas = declaracao.at(a);
    const qsizetype fim = declaracao.indexOf(aspas, a + 1);
    if ((aspas != QLatin1Char('"') && aspas != QLatin1Char('\'')) || fim < 0)
        return {};
    return declaracao.mid(a + 1, fim - a - 1).trimmed().toLower();
}

// Names of the single-byte code pages read through the Windows-1252 table
// (ISO-8859-1 differs from it only in control characters, which no NF-e
// text carries).
bool ehLatin1(QString codificacao) {
    codificacao.remove(QLatin1Char('-'));
    codificacao.remove(QLatin1Char('_'));
    return codificacao == QLatin1String("iso88591") || codificacao == QLatin1String("latin1") ||
           codificacao == QLatin1String("windows1252") || codificacao == QLatin1String("cp1252") ||
           codificacao == QLatin1String("win1252");
}

// The loaded bytes as text, by the text's declaration: declared UTF-8, UTF-8;
// declared ISO-8859-1 or Windows-1252, that code page; an XML declaration
// naming no encoding (XML's UTF-8) or one unknown here, UTF-8 when the bytes
// are valid UTF-8 and Windows-1252 otherwise. Declared texts lose their
// declarations; a text without one is widened as it is.
QString decodificar(const QByteArray& dados) {
    // Whether the text declares UTF-8 is told by its first 50 characters, one
    // per byte: only those are widened for it.
    if (XmlEhUTF8(platform::fromWin1252(dados.left(50))))
        return semDeclaracoes(QString::fromUtf8(dados));
    const QString ansi = platform::fromWin1252(dados);
    bool declarado = false;
    const QString codificacao = codificacaoDeclarada(ansi, declarado);
    if (!declarado)
        return ansi;
    if (ehLatin1(codificacao))
        return semDeclaracoes(ansi);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(dados);
    return semDeclaracoes(utf8.hasError() ? ansi : texto);
}

// Next position of a closing tag at or after an offset, remembered so that a
// text of many documents is searched once.
struct ProximaTag {
    QLatin1String tag;
    qsizetype pos = -2; // -2 not searched yet, -1 none any more
    qsizetype em(const QString& texto, qsizetype de) {
        if (pos != -1 && pos < de)
            pos = texto.indexOf(tag, de);
        return pos;
    }
};

// The text as the code page keeps it: itself (no copy) when every character
// has a Windows-1252 form, else narrowed.
QString comoWin1252(const QString& texto) {
    for (QChar c : texto)
        if (c.unicode() >= 0x80 && !platform::hasWin1252Form(c))
            return platform::narrowToWin1252(texto);
    return texto;
}

// The text without the NF-e namespace declarations, copied once when it
// has any.
QString semNamespace(const QString& texto) {
    qsizetype p = texto.indexOf(kNamespace);
    if (p < 0)
        return texto;
    QString r;
    r.reserve(texto.size());
    qsizetype de = 0;
    for (; p >= 0; p = texto.indexOf(kNamespace, de)) {
        r += QStringView(texto).mid(de, p - de);
        de = p + kNamespace.size();
    }
    r += QStringView(texto).mid(de);
    return r;
}

// "<signature" in the bytes, ASCII letters in any case.
bool contemAssinatura(const QByteArray& xml) {
    static constexpr char kResto[] = "ignature";
    const char* d = xml.constData();
    const qsizetype n = xml.size();
    for (qsizetype p = 0; p + 10 <= n; ++p) {
        if (d[p] != '<' || (d[p + 1] | 0x20) != 's')
            continue;
        qsizetype k = 0;
        while (k < 8 && (d[p + 2 + k] | 0x20) == kResto[k])
            ++k;
        if (k == 8)
            return true;
    }
    return false;
}

void recusarGeracao(bool AGerarNFe) {
    if (AGerarNFe)
        throw platform::Exception(QStringLiteral("A geração do XML da NF-e não está disponível neste sistema."));
}

} // namespace

// ---- NotaFiscal ---------------------------------------------------------------

NotaFiscal::NotaFiscal(const TConfiguracoesNFe& c) {
    NFe.Ide.modelo = ModeloDFToStr(c.ModeloDF).toInt();
    NFe.infNFe.Versao = VersaoDFToDbl(c.VersaoDF);
    NFe.Ide.tpNF = TpcnTipoNFe::tnSaida;
    NFe.Ide.indPag = TpcnIndicadorPagamento::ipVista;
    NFe.Ide.verProc = QStringLiteral("NFeComponente");
    NFe.Ide.tpAmb = c.Ambiente;
    NFe.Ide.tpEmis = c.FormaEmissao;
    NFe.Ide.tpImp = c.TipoDANFE;
    NFe.Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
    NFe.Emit.EnderEmit.cPais = 1058;
    NFe.Emit.EnderEmit.nro = QStringLiteral("SEM NUMERO");
    NFe.Dest.EnderDest.xPais = QStringLiteral("BRASIL");
    NFe.Dest.EnderDest.cPais = 1058;
}

void NotaFiscal::SetXMLOriginal(const QString& AXML) {
    XMLOriginal = ConverteXMLtoUTF8Bytes(AXML);
    XMLAssinado = contemAssinatura(XMLOriginal) ? XMLOriginal : QByteArray();
}

bool NotaFiscal::LerXML(const QString& AXML) {
    SetXMLOriginal(AXML);
    // The reader sees only Windows-1252 characters: a text that declares
    // UTF-8 is decoded and narrowed, any other one narrowed. Its character
    // references stay as written, the tags being found in the text as it is;
    // the reader decodes each value it cuts out.
    QString texto;
    if (XmlEhUTF8(AXML)) {
        texto = platform::narrowToWin1252(QString::fromUtf8(platform::toWin1252(AXML)));
    } else {
        texto = comoWin1252(AXML);
    }
    Leitor.Leitor.Arquivo = semNamespace(texto);
    Leitor.Leitor.DecodificarValores = true;
    const bool lido = Leitor.LerXml();
    // The scanner's copies of the text are of no use once read; a list of
    // thousands of documents would keep them all.
    Leitor.Leitor = TLeitor();
    return lido;
}

// ---- TNotasFiscais ------------------------------------------------------------

TNotasFiscais::TNotasFiscais(TNFeComponente* AOwner) : m_componente(AOwner) {
    if (AOwner == nullptr)
        throw platform::Exception(QStringLiteral("AOwner deve ser do tipo TNFeComponente"));
}

NotaFiscal* TNotasFiscais::Add() {
    m_itens.push_back(std::make_unique<NotaFiscal>(m_componente->Configuracoes));
    return m_itens.back().get();
}

NotaFiscal* TNotasFiscais::GetItem(int Index) const {
    if (Index < 0 || Index >= Count())
        throw platform::EArgumentOutOfRange(
            QStringLiteral("Índice fora dos limites da lista (%1, itens %2)").arg(Index).arg(Count()));
    return m_itens[static_cast<std::size_t>(Index)].get();
}

bool TNotasFiscais::LoadFromFile(const QString& CaminhoArquivo, bool AGerarNFe) {
    recusarGeracao(AGerarNFe);
    QFile arquivo(CaminhoArquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw platform::EFileError(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(CaminhoArquivo, arquivo.errorString()));
    return LoadFromFileData(arquivo.readAll(), CaminhoArquivo);
}

bool TNotasFiscais::LoadFromFileData(const QByteArray& lidos, const QString& CaminhoArquivo) {
    QByteArray dados = semBOM(lidos);
    // A file without a declaration is taken to be UTF-8.
    const qsizetype p = dados.indexOf("<?");
    if (p < 0 || dados.indexOf("?>", p + 2) < 0)
        dados.prepend(platform::toWin1252(CUTF8DeclaracaoXML));
    const int antes = Count();
    const bool resultado = LoadFromString(dados, false);
    if (resultado)
        for (int i = antes; i < Count(); ++i)
            m_itens[static_cast<std::size_t>(i)]->NomeArq = CaminhoArquivo;
    return resultado;
}

bool TNotasFiscais::LoadFromString(const QByteArray& AXMLString, bool AGerarNFe) {
    recusarGeracao(AGerarNFe);
    // Decoded but not narrowed: the stored XML keeps every character; only
    // the reader's text is narrowed to Windows-1252.
    const QString texto = decodificar(semBOM(AXMLString));
    // The events that the text carries beside its documents; a document
    // whose own cancellation is among them is marked.
    const QList<TEventoNFe> eventos = EventosDoTexto(texto);
    m_eventos += eventos;
    QHash<QString, int> cancelamentos;
    for (const TEventoNFe& e : eventos)
        if (CancelaNFe(e))
            cancelamentos.insert(e.chNFe, e.cStat);

    ProximaTag nfe{QLatin1String("</NFe>")};
    ProximaTag nfeProc{QLatin1String("</nfeProc>")};
    ProximaTag procNFe{QLatin1String("</procNFe>")};
    qsizetype de = 0;
    while (de < texto.size() && nfe.em(texto, de) >= 0) {
        qsizetype fim;
        if (const qsizetype a = nfeProc.em(texto, de); a >= 0)
            fim = a + nfeProc.tag.size();
        else if (const qsizetype b = procNFe.em(texto, de); b >= 0)
            fim = b + procNFe.tag.size();
        else
            fim = nfe.pos + nfe.tag.size();
        const QString documento = texto.mid(de, fim - de);
        de = fim;
        while (de < texto.size() && texto.at(de).unicode() <= 32)
            ++de;
        NotaFiscal* nota = Add();
        nota->LerXML(documento);
        nota->NFe.cStatCancelamento = cancelamentos.value(platform::OnlyNumber(nota->NFe.infNFe.ID), 0);
    }
    return Count() > 0;
}

bool TNotasFiscais::LoadFromStream(QIODevice& AStream, bool AGerarNFe) {
    recusarGeracao(AGerarNFe);
    return LoadFromString(AStream.readAll(), false);
}

} // namespace nfe
