// The sheet reader: an .xlsx workbook is a zip of XML parts. The first
// worksheet is found through the workbook's relationships, its shared texts
// and cell formats are read whole (they are small), and the sheet itself is
// streamed in chunks, one cell at a time, into the grid. What a part may
// hold is bounded: its inflated size, its nesting, every piece of markup, the
// sheet's rows and columns; character data that no reading looks at never
// reaches the XML reader, nor does a DTD.

#include "importexcel.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTime>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace registers {

void TGradeTexto::SetTamanho(int linhas, int colunas) {
    m_linhas = std::max(0, linhas);
    m_colunas = std::max(0, colunas);
    m_celulas.resize(static_cast<size_t>(m_linhas));
    for (auto& linha : m_celulas)
        if (linha.size() > static_cast<size_t>(m_colunas))
            linha.resize(static_cast<size_t>(m_colunas));
}

const QString& TGradeTexto::Cells(int coluna, int linha) const {
    static const QString vazio;
    if (linha < 0 || linha >= m_linhas || coluna < 0)
        return vazio;
    const auto& l = m_celulas[static_cast<size_t>(linha)];
    return static_cast<size_t>(coluna) < l.size() ? l[static_cast<size_t>(coluna)] : vazio;
}

void TGradeTexto::SetCells(int coluna, int linha, const QString& texto) {
    if (linha < 0 || coluna < 0)
        return;
    if (linha >= m_linhas) {
        m_linhas = linha + 1;
        m_celulas.resize(static_cast<size_t>(m_linhas));
    }
    if (coluna >= m_colunas)
        m_colunas = coluna + 1;
    auto& l = m_celulas[static_cast<size_t>(linha)];
    if (static_cast<size_t>(coluna) >= l.size())
        l.resize(static_cast<size_t>(coluna) + 1);
    l[static_cast<size_t>(coluna)] = texto;
}

namespace {

QString formatoHora() {
    QString f = QLocale().timeFormat(QLocale::ShortFormat);
    if (!f.contains(QLatin1Char('s')))
        f.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
    return f;
}

// The short date, then the time of day when it is past midnight.
QString textoDataHora(const QDate& data, qint64 msDia) {
    QString texto = QLocale().toString(data, FormatoDataPlanilha());
    if (msDia >= 1000)
        texto +=
            QLatin1Char(' ') +
            QLocale().toString(QTime::fromMSecsSinceStartOfDay(static_cast<int>(msDia - msDia % 1000)), formatoHora());
    return texto;
}

QString naoEhPastaDeTrabalho(const QString& arquivo) {
    return QStringLiteral("O arquivo \"%1\" não é uma pasta de trabalho do Excel no formato .xlsx. Uma planilha "
                          ".xls antiga ou um arquivo CSV deve ser salvo no Excel como \"Pasta de Trabalho do "
                          "Excel (*.xlsx)\" antes de ser importado.")
        .arg(arquivo);
}

QString danificado(const QString& arquivo, const QString& motivo) {
    return QStringLiteral("A pasta de trabalho \"%1\" está danificada e não pode ser lida (%2).").arg(arquivo, motivo);
}

QString grandeDemais(const QString& arquivo, const QString& tamanho) {
    return QStringLiteral("A pasta de trabalho \"%1\" não pode ser lida: planilha grande demais (%2).")
        .arg(arquivo, tamanho);
}

QString megabytes(qint64 bytes) {
    return QStringLiteral("%1 MB").arg((bytes + 1024 * 1024 - 1) / (1024 * 1024));
}

// Deeper than any part of a workbook nests its elements.
constexpr int kProfundidadeMaxima = 64;

bool comecaComoZip(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArrayLiteral("PK\x03\x04");
}

// The zip container of the workbook.
class TZip {
public:
    TZip(const QString& caminho, const QString& arquivo) : m_arquivo(arquivo) {
        int erro = 0;
        m_zip = zip_open(QFile::encodeName(caminho).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erro);
        if (m_zip)
            return;
        switch (erro) {
        case ZIP_ER_NOZIP:
            // A zip's first bytes without its directory: cut short or damaged.
            if (comecaComoZip(caminho))
                throw EExcelError(danificado(arquivo, QStringLiteral("arquivo zip incompleto")));
            throw EExcelError(naoEhPastaDeTrabalho(arquivo));
        case ZIP_ER_NOENT:
            throw EExcelError(QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(arquivo));
        case ZIP_ER_OPEN:
        case ZIP_ER_READ:
            throw EExcelError(QStringLiteral("O arquivo \"%1\" não pôde ser aberto para leitura.").arg(arquivo));
        default:
            throw EExcelError(danificado(arquivo, QStringLiteral("estrutura zip inconsistente")));
        }
    }
    ~TZip() { zip_discard(m_zip); }
    TZip(const TZip&) = delete;
    TZip& operator=(const TZip&) = delete;

    bool Existe(const QString& parte) const {
        return zip_name_locate(m_zip, parte.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
    }
    // The inflated size the zip declares for the part; -1 when unknown.
    qint64 Tamanho(const QString& parte) const {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(m_zip, parte.toUtf8().constData(), ZIP_FL_NOCASE, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return -1;
        return st.size > static_cast<zip_uint64_t>(std::numeric_limits<qint64>::max())
                   ? std::numeric_limits<qint64>::max()
                   : static_cast<qint64>(st.size);
    }
    zip_file_t* Abre(const QString& parte) const {
        zip_file_t* f = zip_fopen(m_zip, parte.toUtf8().constData(), ZIP_FL_NOCASE);
        if (!f)
            throw EExcelError(danificado(m_arquivo, QStringLiteral("a parte %1 não pode ser aberta").arg(parte)));
        return f;
    }
    const QString& Arquivo() const { return m_arquivo; }

private:
    zip_t* m_zip = nullptr;
    QString m_arquivo;
};

// The instruction that stands where the filter cut a value past
// kBytesDoValor bytes.
const QLatin1StringView kMarcaCorte("valor-cortado");
// More bytes than any value of MaximoCaracteresCelula characters takes as
// written (an escape of the format's own is 7 bytes for one character).
constexpr qsizetype kBytesDoValor = qsizetype{16} * MaximoCaracteresCelula;

// A part written in UTF-16 or UTF-32, by its byte-order mark or by the zero
// bytes of its first '<'; nothing for UTF-8 and the other encodings that
// write their markup in ASCII bytes.
std::optional<QStringConverter::Encoding> codificacaoLarga(const QByteArray& inicio) {
    const std::optional<QStringConverter::Encoding> c = QStringConverter::encodingForData(inicio, u'<');
    return c == QStringConverter::Utf8 ? std::nullopt : c;
}

// A declared encoding of that kind ("UTF-16", "utf-32le", "UCS-2", ...).
bool nomeDeCodificacaoLarga(const QString& nome) {
    static const QRegularExpression larga(QStringLiteral("^(utf-?(16|32)|ucs-?[24]|iso-10646-ucs)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return larga.match(nome).hasMatch();
}

// Stands between the unzipped bytes of a part and the XML reader, so that the
// reader never holds much at once:
// - a part in UTF-16 or UTF-32 is converted to UTF-8 first and its XML
//   declaration made to say so; a part in ASCII bytes that declares one of
//   them is refused;
// - every piece of markup (a tag with its attributes and the blanks between
//   them, a comment, an instruction) is bounded by LimiteBytesMarcacao, and
//   so is what stands before the first one; a DTD, which no part of a
//   workbook carries, is refused, so no entity of one is ever expanded;
// - character data outside <t> and <v> elements (whitespace between rows, a
//   CDATA section, the text of a formula) is dropped: no reading looks at it;
// - inside a value only its characters pass: a comment or an instruction
//   there is dropped, a CDATA section passes as escaped characters, and past
//   kBytesDoValor bytes the rest of the value is dropped and the instruction
//   kMarcaCorte stands in its place, so no value is ever held whole.
// The markup is ASCII, so UTF-8 bytes are walked one by one, in time linear
// in the part's size.
class TFiltroTexto {
public:
    TFiltroTexto(const QString& arquivo, const QString& parte) : m_arquivo(arquivo), m_parte(parte) {}

    QByteArray Filtra(const QByteArray& bruto) {
        if (m_primeiro && !bruto.isEmpty()) {
            m_primeiro = false;
            if (const auto c = codificacaoLarga(bruto))
                m_decodificador.emplace(*c);
            else if (bruto.left(4).contains('\0'))
                recusa(QStringLiteral("a parte %1 não está em UTF-8 nem em UTF-16").arg(m_parte));
        }
        if (!m_decodificador)
            return filtra(bruto);
        QString texto = std::exchange(m_altoRetido, QString());
        texto += m_decodificador->decode(bruto);
        // A surrogate pair cut between two blocks is converted whole.
        if (!texto.isEmpty() && texto.back().isHighSurrogate()) {
            m_altoRetido = texto.back();
            texto.chop(1);
        }
        return filtra(texto.toUtf8());
    }

private:
    enum Estado { Texto, Abertura, Exclamacao, CabecalhoCData, CData, Nome, Marca, Aspas, Comentario, Instrucao };

    QByteArray filtra(const QByteArray& bloco) {
        QByteArray saida;
        saida.reserve(bloco.size());
        const char* p = bloco.constData();
        const char* const fim = p + bloco.size();
        while (p < fim) {
            if (m_estado == Texto) {
                // Character data runs to the next tag.
                const auto* tag = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(fim - p)));
                const char* ate = tag ? tag : fim;
                if (m_noValor) {
                    for (; p < ate && !m_cortado; ++p)
                        caractereDoValor(*p, false, saida);
                } else if (!m_marcaVista) {
                    // What stands before the first markup passes (a
                    // byte-order mark, or what is no XML, for the reader to
                    // refuse), bounded as markup is.
                    m_bytesDaMarca += ate - p;
                    if (m_bytesDaMarca > LimiteBytesMarcacao)
                        recusaMarca();
                    saida.append(p, ate - p);
                }
                p = ate;
                if (!tag)
                    break;
            }
            marca(*p++, saida);
        }
        return saida;
    }

    static bool espaco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    // "t" and "v", with any prefix.
    bool nomeDeValor() const {
        const qsizetype doisPontos = m_nome.lastIndexOf(':');
        const QByteArray local = doisPontos < 0 ? m_nome : m_nome.mid(doisPontos + 1);
        return local == "t" || local == "v";
    }

    // Keeps the last two characters read; true when `c` is the '>' that
    // follows `a` and `b` (`b` alone when `a` is 0).
    bool fechaCom(char c, char a, char b) {
        const bool fim = c == '>' && m_cauda[1] == b && (a == '\0' || m_cauda[0] == a);
        m_cauda[0] = m_cauda[1];
        m_cauda[1] = c;
        return fim;
    }

    // One character of markup. The '<' waits for the next character, which
    // tells a tag (it passes) from a comment, an instruction or a CDATA
    // section, which pass outside a value and follow the value's rules inside
    // one; a tag also ends the text of the value it stands in.
    void marca(char c, QByteArray& saida) {
        if (m_estado != Texto && m_estado != CData && ++m_bytesDaMarca > LimiteBytesMarcacao)
            recusaMarca();
        switch (m_estado) {
        case Texto: // '<'
            m_estado = Abertura;
            m_bytesDaMarca = 1;
            m_marcaNoValor = m_noValor;
            m_declaracaoPossivel = !m_marcaVista;
            m_marcaVista = true;
            m_cauda[0] = m_cauda[1] = '\0';
            break;
        case Abertura:
            if (c == '?') {
                m_estado = Instrucao;
                if (m_marcaNoValor)
                    break;
                if (m_declaracaoPossivel)
                    m_declaracao = "<?";
                else
                    saida += "<?";
            } else if (c == '!') {
                m_estado = Exclamacao;
            } else {
                saida += '<';
                saida += c;
                m_marcaNoValor = false;
                m_fechamento = c == '/';
                m_ultimo = c;
                if (m_fechamento) {
                    m_estado = Marca;
                    m_noValor = false;
                } else {
                    m_estado = Nome;
                    m_nome = QByteArray(1, c);
                }
            }
            break;
        case Exclamacao:
            if (c == '-') {
                m_estado = Comentario;
                if (!m_marcaNoValor)
                    saida += "<!-";
            } else if (c == '[') {
                m_estado = CabecalhoCData;
                m_cabecalhoCData = 0;
            } else {
                recusa(QStringLiteral("a parte %1 traz uma declaração <!DOCTYPE, e as partes de uma pasta de "
                                      "trabalho não trazem DTD")
                           .arg(m_parte));
            }
            break;
        case CabecalhoCData: {
            static constexpr char kCabecalho[] = "CDATA[";
            if (c == kCabecalho[m_cabecalhoCData]) {
                if (++m_cabecalhoCData == 6) {
                    m_estado = CData;
                    m_colchetesRetidos = 0;
                }
                break;
            }
            // No CDATA section: what was read passes, for the XML reader to
            // refuse.
            saida += "<![";
            saida.append(kCabecalho, m_cabecalhoCData);
            saida += c;
            m_estado = Marca;
            m_fechamento = true;
            m_marcaNoValor = false;
            break;
        }
        case CData:
            if (fechaCom(c, ']', ']')) {
                m_estado = Texto;
                m_colchetesRetidos = 0;
            } else if (m_marcaNoValor) {
                cdataDoValor(c, saida);
            }
            break;
        case Nome:
            saida += c;
            if (!espaco(c) && c != '/' && c != '>') {
                if (m_nome.size() < 64)
                    m_nome += c;
                break;
            }
            m_estado = Marca;
            fimDaMarca(c);
            break;
        case Marca:
            saida += c;
            fimDaMarca(c);
            break;
        case Aspas:
            saida += c;
            if (c == m_aspas)
                m_estado = Marca;
            break;
        case Comentario:
            if (!m_marcaNoValor)
                saida += c;
            if (fechaCom(c, '-', '-'))
                m_estado = Texto;
            break;
        case Instrucao:
            if (m_declaracaoPossivel && !m_marcaNoValor)
                m_declaracao += c;
            else if (!m_marcaNoValor)
                saida += c;
            if (fechaCom(c, '\0', '?')) {
                m_estado = Texto;
                if (m_declaracaoPossivel && !m_marcaNoValor)
                    declaracao(saida);
            }
            break;
        }
    }

    // A character of a tag past its name: quotes, and the '>' that ends it
    // (a start tag opens a value unless it closes itself).
    void fimDaMarca(char c) {
        if (c == '"' || c == '\'') {
            m_aspas = c;
            m_estado = Aspas;
        } else if (c == '>') {
            m_noValor = !m_fechamento && m_ultimo != '/' && nomeDeValor();
            m_estado = Texto;
            if (m_noValor) {
                m_bytesDoValor = 0;
                m_cortado = false;
                m_naReferencia = false;
                m_colchetesRetidos = 0;
            }
        }
        if (!espaco(c))
            m_ultimo = c;
    }

    // The part's XML declaration, held whole: a part converted to UTF-8
    // declares UTF-8; a part in ASCII bytes cannot be in the UTF-16 or UTF-32
    // it declares.
    void declaracao(QByteArray& saida) {
        static const QRegularExpression codificacao(
            QStringLiteral("^<\\?xml\\s+version\\s*=\\s*([\"'])[^\"']*\\1\\s+encoding\\s*=\\s*([\"'])([^\"']*)\\2"));
        QString texto = QString::fromLatin1(std::exchange(m_declaracao, QByteArray()));
        if (const QRegularExpressionMatch m = codificacao.match(texto); m.hasMatch()) {
            if (m_decodificador)
                texto.replace(m.capturedStart(3), m.capturedLength(3), QStringLiteral("UTF-8"));
            else if (nomeDeCodificacaoLarga(m.captured(3)))
                recusa(QStringLiteral("a parte %1 declara a codificação %2, mas não está escrita nela")
                           .arg(m_parte, TrechoDoValor(m.captured(3))));
        }
        saida += texto.toLatin1();
    }

    // A character of a CDATA section inside a value. Up to two ']' wait:
    // before '>' they close the section.
    void cdataDoValor(char c, QByteArray& saida) {
        if (c == ']' && m_colchetesRetidos < 2) {
            ++m_colchetesRetidos;
            return;
        }
        if (c != ']') {
            for (; m_colchetesRetidos > 0; --m_colchetesRetidos)
                caractereDoValor(']', true, saida);
        }
        caractereDoValor(c, true, saida);
    }

    // A character of a value, escaped when it comes from a CDATA section.
    // Past kBytesDoValor the value is cut at the next character's start
    // (never inside a character reference or a UTF-8 sequence).
    void caractereDoValor(char c, bool escapado, QByteArray& saida) {
        if (m_cortado)
            return;
        const auto u = static_cast<unsigned char>(c);
        if (m_bytesDoValor >= kBytesDoValor && (!m_naReferencia || m_bytesDoValor - m_inicioReferencia > 16) &&
            (u & 0xC0) != 0x80) {
            saida += "<?";
            saida += QByteArray(kMarcaCorte.data(), kMarcaCorte.size());
            saida += "?>";
            m_cortado = true;
            return;
        }
        ++m_bytesDoValor;
        if (escapado) {
            switch (c) {
            case '<':
                saida += "&lt;";
                return;
            case '>':
                saida += "&gt;";
                return;
            case '&':
                saida += "&amp;";
                return;
            case ']':
                saida += "&#93;";
                return;
            default:
                break;
            }
        } else if (c == '&') {
            m_naReferencia = true;
            m_inicioReferencia = m_bytesDoValor;
        } else if (c == ';') {
            m_naReferencia = false;
        }
        saida += c;
    }

    // Names the kind of markup that passed LimiteBytesMarcacao.
    [[noreturn]] void recusaMarca() const {
        const QString limite = megabytes(LimiteBytesMarcacao);
        switch (m_estado) {
        case Texto:
            recusa(QStringLiteral("a parte %1 tem mais de %2 antes da primeira marcação").arg(m_parte, limite));
        case Comentario:
            recusa(QStringLiteral("a parte %1 tem um comentário de mais de %2").arg(m_parte, limite));
        case Instrucao:
            recusa(QStringLiteral("a parte %1 tem uma instrução de processamento de mais de %2").arg(m_parte, limite));
        default:
            recusa(QStringLiteral("a parte %1 tem uma tag de mais de %2 com seus atributos").arg(m_parte, limite));
        }
    }
    [[noreturn]] void recusa(const QString& motivo) const { throw EExcelError(danificado(m_arquivo, motivo)); }

    QString m_arquivo;
    QString m_parte;
    bool m_primeiro = true;
    std::optional<QStringDecoder> m_decodificador; // a part in UTF-16 or UTF-32
    QString m_altoRetido;                          // its high surrogate at a block's end
    Estado m_estado = Texto;
    bool m_marcaVista = false;         // what stands before the first markup passes
    bool m_declaracaoPossivel = false; // the markup read is the part's first
    bool m_noValor = false;            // inside a <t> or <v>
    bool m_marcaNoValor = false;       // the markup being read began inside a value
    bool m_cortado = false;            // the value passed kBytesDoValor
    bool m_naReferencia = false;       // between a value's '&' and its ';'
    bool m_fechamento = false;
    char m_ultimo = '\0'; // last non-blank character of the tag
    char m_aspas = '"';
    char m_cauda[2] = {'\0', '\0'};
    int m_cabecalhoCData = 0;   // characters of "CDATA[" read
    int m_colchetesRetidos = 0; // ']' of a value's CDATA section not yet passed
    qsizetype m_bytesDaMarca = 0;
    qsizetype m_bytesDoValor = 0;
    qsizetype m_inicioReferencia = 0;
    QByteArray m_nome;
    QByteArray m_declaracao; // the part's first instruction, held whole
};

// One XML part, parsed as it is unzipped in chunks.
class TParteXml {
public:
    TParteXml(const TZip& zip, QString parte)
        : m_zip(zip), m_parte(std::move(parte)), m_filtro(zip.Arquivo(), m_parte) {
        if (const qint64 tamanho = zip.Tamanho(m_parte); tamanho > LimiteParteDescompactada)
            throw EExcelError(grandeDemais(zip.Arquivo(),
                                           QStringLiteral("a parte %1 tem %2 descompactada, e o limite é %3")
                                               .arg(m_parte, megabytes(tamanho), megabytes(LimiteParteDescompactada))));
        m_f = zip.Abre(m_parte);
    }
    ~TParteXml() { zip_fclose(m_f); }
    TParteXml(const TParteXml&) = delete;
    TParteXml& operator=(const TParteXml&) = delete;

    // The next token; false at the end of the part. Throws EExcelError when
    // the part is damaged or not well-formed XML.
    bool Proximo() {
        for (;;) {
            const QXmlStreamReader::TokenType t = m_xml.readNext();
            if (!m_xml.hasError()) {
                if (t == QXmlStreamReader::StartElement) {
                    if (++m_profundidade > kProfundidadeMaxima)
                        throw EExcelError(
                            danificado(m_zip.Arquivo(), QStringLiteral("%1 aninha mais de %2 níveis de elementos")
                                                            .arg(m_parte)
                                                            .arg(kProfundidadeMaxima)));
                    m_raizAberta = true;
                } else if (t == QXmlStreamReader::EndElement) {
                    --m_profundidade;
                } else if (t == QXmlStreamReader::EndDocument) {
                    return false;
                }
                return true;
            }
            if (m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                throw EExcelError(danificado(m_zip.Arquivo(), QStringLiteral("%1, linha %2 de %3")
                                                                  .arg(m_xml.errorString())
                                                                  .arg(m_xml.lineNumber())
                                                                  .arg(m_parte)));
            if (m_fim) {
                if (m_raizAberta && m_profundidade == 0)
                    return false;
                throw EExcelError(danificado(m_zip.Arquivo(), QStringLiteral("%1 termina antes do fim").arg(m_parte)));
            }
            carrega();
        }
    }
    QXmlStreamReader& xml() { return m_xml; }
    bool Inicio(QLatin1StringView nome) const { return m_xml.isStartElement() && m_xml.name() == nome; }
    bool Fim(QLatin1StringView nome) const { return m_xml.isEndElement() && m_xml.name() == nome; }
    QString Atributo(QLatin1StringView nome) const { return m_xml.attributes().value(nome).toString(); }
    // The filter's mark: the value read so far was cut there.
    bool Cortado() const {
        return m_xml.isProcessingInstruction() && m_xml.processingInstructionTarget() == kMarcaCorte;
    }
    const QString& Arquivo() const { return m_zip.Arquivo(); }

private:
    void carrega() {
        QByteArray bloco(64 * 1024, Qt::Uninitialized);
        const zip_int64_t lidos = zip_fread(m_f, bloco.data(), static_cast<zip_uint64_t>(bloco.size()));
        if (lidos < 0)
            throw EExcelError(danificado(
                m_zip.Arquivo(), QStringLiteral("%1: %2").arg(m_parte, QString::fromUtf8(zip_file_strerror(m_f)))));
        if (lidos == 0) {
            m_fim = true;
            return;
        }
        m_lidos += lidos;
        // The zip's declared size may lie: the bytes inflated count.
        if (m_lidos > LimiteParteDescompactada)
            throw EExcelError(grandeDemais(m_zip.Arquivo(), QStringLiteral("a parte %1 passa de %2 descompactada")
                                                                .arg(m_parte, megabytes(LimiteParteDescompactada))));
        bloco.truncate(static_cast<qsizetype>(lidos));
        m_xml.addData(m_filtro.Filtra(bloco));
    }

    const TZip& m_zip;
    QString m_parte;
    zip_file_t* m_f = nullptr;
    TFiltroTexto m_filtro;
    QXmlStreamReader m_xml;
    qint64 m_lidos = 0;
    bool m_fim = false;
    bool m_raizAberta = false;
    int m_profundidade = 0;
};

// The folder of a part ("xl/workbook.xml" -> "xl/") and its relationships part.
QString pastaDe(const QString& parte) {
    const qsizetype barra = parte.lastIndexOf(QLatin1Char('/'));
    return barra < 0 ? QString() : parte.left(barra + 1);
}

QString relacoesDe(const QString& parte) {
    return pastaDe(parte) + QStringLiteral("_rels/") + parte.mid(pastaDe(parte).size()) + QStringLiteral(".rels");
}

// A target relative to the source part's folder, or absolute from the root.
QString resolve(const QString& pasta, const QString& alvo) {
    QString caminho = alvo.startsWith(QLatin1Char('/')) ? alvo.mid(1) : pasta + alvo;
    caminho = QDir::cleanPath(caminho);
    while (caminho.startsWith(QLatin1String("../")))
        caminho = caminho.mid(3);
    return caminho;
}

struct TRelacao {
    QString Tipo; // the type URI's last segment ("worksheet", "styles", ...)
    QString Parte;
};

// Id -> relationship of a part; empty when the part has no relationships.
QHash<QString, TRelacao> leRelacoes(const TZip& zip, const QString& parte) {
    QHash<QString, TRelacao> r;
    const QString arquivo = relacoesDe(parte);
    if (!zip.Existe(arquivo))
        return r;
    TParteXml x(zip, arquivo);
    while (x.Proximo()) {
        if (!x.Inicio(QLatin1StringView("Relationship")) ||
            x.Atributo(QLatin1StringView("TargetMode")).compare(QLatin1String("External"), Qt::CaseInsensitive) == 0)
            continue;
        const QString tipo = x.Atributo(QLatin1StringView("Type"));
        r.insert(x.Atributo(QLatin1StringView("Id")),
                 {tipo.mid(tipo.lastIndexOf(QLatin1Char('/')) + 1),
                  resolve(pastaDe(parte), x.Atributo(QLatin1StringView("Target")))});
    }
    return r;
}

QString parteDoTipo(const QHash<QString, TRelacao>& relacoes, const QString& tipo) {
    for (const TRelacao& r : relacoes)
        if (r.Tipo == tipo)
            return r.Parte;
    return QString();
}

// Texts of OOXML escape "_xHHHH_" the characters XML cannot carry.
QString semEscapes(const QString& s) {
    if (!s.contains(QLatin1String("_x")))
        return s;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString r;
    qsizetype de = 0;
    for (auto it = escape.globalMatch(s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        r += QStringView(s).mid(de, m.capturedStart() - de);
        r += QChar(static_cast<char16_t>(m.captured(1).toUShort(nullptr, 16)));
        de = m.capturedEnd();
    }
    r += QStringView(s).mid(de);
    return r;
}

// A value's text as read, before its escapes: past this many characters it
// cannot come back to MaximoCaracteresCelula.
constexpr qsizetype kCaracteresLidos = qsizetype{7} * MaximoCaracteresCelula;

// Adds what the reader stands on to a value's text; once the value is past
// the cell's limit, or cut by the filter, it is `grande` and nothing is kept.
void juntaAoValor(TParteXml& x, QString& valor, bool& grande) {
    if (x.Cortado())
        grande = true;
    else if (!grande && x.xml().isCharacters())
        valor += x.xml().text();
    if (valor.size() > kCaracteresLidos) {
        grande = true;
        valor.clear();
    }
}

// The text of a string item (<si> or <is>): its <t>, or its runs' <t> joined;
// phonetic runs (<rPh>) are not part of the value. Called on the item's start.
// Nothing when the text passes MaximoCaracteresCelula.
std::optional<QString> textoDoItem(TParteXml& x, QLatin1StringView item) {
    QString texto;
    int foneticos = 0;
    bool emTexto = false;
    bool grande = false;
    while (x.Proximo()) {
        if (x.Fim(item))
            break;
        if (x.Inicio(QLatin1StringView("rPh")))
            ++foneticos;
        else if (x.Fim(QLatin1StringView("rPh")))
            --foneticos;
        else if (x.Inicio(QLatin1StringView("t")))
            emTexto = foneticos == 0;
        else if (x.Fim(QLatin1StringView("t")))
            emTexto = false;
        else if (emTexto)
            juntaAoValor(x, texto, grande);
    }
    if (grande)
        return std::nullopt;
    texto = semEscapes(texto);
    if (texto.size() > MaximoCaracteresCelula)
        return std::nullopt;
    return texto;
}

// The shared texts in order; nothing for one past the cell's limit.
std::vector<std::optional<QString>> leTextosCompartilhados(const TZip& zip, const QString& parte) {
    std::vector<std::optional<QString>> textos;
    if (parte.isEmpty() || !zip.Existe(parte))
        return textos;
    TParteXml x(zip, parte);
    while (x.Proximo())
        if (x.Inicio(QLatin1StringView("si")))
            textos.push_back(textoDoItem(x, QLatin1StringView("si")));
    return textos;
}

// True when a number format shows a date or a time: a d, m, y, h or s outside
// quoted texts and brackets (escaped, padding and fill characters skipped).
bool codigoDeData(const QString& codigo) {
    bool aspas = false;
    bool colchete = false;
    for (qsizetype i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo.at(i);
        if (aspas) {
            aspas = c != QLatin1Char('"');
        } else if (colchete) {
            colchete = c != QLatin1Char(']');
        } else if (c == QLatin1Char('"')) {
            aspas = true;
        } else if (c == QLatin1Char('[')) {
            colchete = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (QStringLiteral("dmyhsDMYHS").contains(c)) {
            return true;
        }
    }
    return false;
}

// For each cell format (<cellXfs> order): whether it shows a date or time.
std::vector<bool> leFormatosDeData(const TZip& zip, const QString& parte) {
    std::vector<bool> data;
    if (parte.isEmpty() || !zip.Existe(parte))
        return data;
    QHash<int, QString> codigos;
    std::vector<int> formatos;
    bool emCellXfs = false;
    TParteXml x(zip, parte);
    while (x.Proximo()) {
        if (x.Inicio(QLatin1StringView("numFmt")))
            codigos.insert(x.Atributo(QLatin1StringView("numFmtId")).toInt(),
                           x.Atributo(QLatin1StringView("formatCode")));
        else if (x.Inicio(QLatin1StringView("cellXfs")))
            emCellXfs = true;
        else if (x.Fim(QLatin1StringView("cellXfs")))
            emCellXfs = false;
        else if (emCellXfs && x.Inicio(QLatin1StringView("xf")))
            formatos.push_back(x.Atributo(QLatin1StringView("numFmtId")).toInt());
    }
    for (int id : formatos) {
        const auto codigo = codigos.constFind(id);
        data.push_back(codigo != codigos.cend() ? codigoDeData(*codigo)
                                                : (id >= 14 && id <= 22) || (id >= 45 && id <= 47));
    }
    return data;
}

// "AB12" -> column 28, row 12; nullopt when it is not a cell reference. A
// column or row past the format's limits comes back one past them, for the
// caller to refuse.
std::optional<std::pair<qint64, qint64>> referencia(const QString& ref) {
    qsizetype i = 0;
    qint64 coluna = 0;
    while (i < ref.size() && ref.at(i).unicode() < 128 && ref.at(i).isLetter()) {
        coluna = std::min<qint64>(coluna * 26 + (ref.at(i).toUpper().unicode() - 'A' + 1), MaximoColunasPlanilha + 1);
        ++i;
    }
    if (i == 0 || i == ref.size())
        return std::nullopt;
    qint64 linha = 0;
    for (; i < ref.size(); ++i) {
        const char16_t d = ref.at(i).unicode();
        if (d < u'0' || d > u'9')
            return std::nullopt;
        linha = std::min<qint64>(linha * 10 + (d - u'0'), MaximoLinhasPlanilha + 1);
    }
    if (linha < 1)
        return std::nullopt;
    return std::make_pair(coluna, linha);
}

// The worksheet, streamed into the grid.
class TLeitorPlanilha {
public:
    TLeitorPlanilha(std::vector<std::optional<QString>> textos, std::vector<bool> datas, bool sistema1904, int colunas)
        : m_textos(std::move(textos)), m_datas(std::move(datas)), m_1904(sistema1904), m_colunas(colunas) {}

    void Le(const TZip& zip, const QString& parte, TGradeTexto& grade, platform::TAcompanhamento& progresso) {
        TParteXml x(zip, parte);
        qint64 linhaAtual = 0;
        qint64 colunaAtual = 0;
        int ultimaLinha = 0;
        int ultimaColuna = 0;
        bool progressoMostrado = false;
        while (x.Proximo()) {
            if (x.Inicio(QLatin1StringView("dimension")) && !progressoMostrado) {
                const QString ref = x.Atributo(QLatin1StringView("ref"));
                const auto fim = referencia(ref.mid(ref.indexOf(QLatin1Char(':')) + 1));
                progresso.MostraProgresso(fim && fim->second <= MaximoLinhasPlanilha ? static_cast<int>(fim->second)
                                                                                     : 0);
                progressoMostrado = true;
            } else if (x.Inicio(QLatin1StringView("row"))) {
                if (!progressoMostrado) {
                    progresso.MostraProgresso(0);
                    progressoMostrado = true;
                }
                progresso.ProcessaEventos();
                bool ok = false;
                const qint64 r = x.Atributo(QLatin1StringView("r")).toLongLong(&ok);
                linhaAtual = ok && r > 0 ? r : linhaAtual + 1;
                colunaAtual = 0;
                confereTamanho(zip, linhaAtual, 1);
            } else if (x.Fim(QLatin1StringView("row"))) {
                progresso.AvancaProgresso();
            } else if (x.Inicio(QLatin1StringView("c"))) {
                const auto ref = referencia(x.Atributo(QLatin1StringView("r")));
                qint64 linha = linhaAtual;
                qint64 coluna = colunaAtual + 1;
                if (ref) {
                    coluna = ref->first;
                    linha = ref->second;
                }
                if (linha < 1)
                    linha = linhaAtual = 1;
                confereTamanho(zip, linha, coluna);
                colunaAtual = coluna;
                if (m_colunas > 0 && coluna > m_colunas) {
                    while (x.Proximo() && !x.Fim(QLatin1StringView("c"))) {
                    }
                    continue;
                }
                ultimaLinha = std::max(ultimaLinha, static_cast<int>(linha));
                ultimaColuna = std::max(ultimaColuna, static_cast<int>(coluna));
                leCelula(x, static_cast<int>(linha), static_cast<int>(coluna), grade);
            }
        }
        grade.SetTamanho(ultimaLinha, ultimaColuna);
    }

private:
    static void confereTamanho(const TZip& zip, qint64 linha, qint64 coluna) {
        if (linha > MaximoLinhasPlanilha)
            throw EExcelError(grandeDemais(
                zip.Arquivo(), QStringLiteral("a linha %1 passa do limite de 1.048.576 linhas").arg(linha)));
        if (coluna > MaximoColunasPlanilha)
            throw EExcelError(grandeDemais(
                zip.Arquivo(),
                QStringLiteral("a linha %1 tem uma célula além da coluna XFD, o limite de 16.384 colunas").arg(linha)));
    }

    // Called on the cell's start element; consumes it to its end.
    void leCelula(TParteXml& x, int linha, int coluna, TGradeTexto& grade) {
        const QString tipo = x.Atributo(QLatin1StringView("t"));
        const int estilo = x.Atributo(QLatin1StringView("s")).toInt();
        QString valor;
        std::optional<QString> textoEmLinha = QString();
        bool temValor = false;
        bool emValor = false;
        bool grande = false;
        while (x.Proximo()) {
            if (x.Fim(QLatin1StringView("c")))
                break;
            if (x.Inicio(QLatin1StringView("v"))) {
                emValor = temValor = true;
            } else if (x.Fim(QLatin1StringView("v"))) {
                emValor = false;
            } else if (x.Inicio(QLatin1StringView("is"))) {
                textoEmLinha = textoDoItem(x, QLatin1StringView("is"));
            } else if (emValor) {
                juntaAoValor(x, valor, grande);
            }
        }
        std::optional<QString> texto;
        try {
            if (!grande)
                texto = textoCelula(tipo, estilo, valor, temValor, textoEmLinha);
        } catch (const platform::EConvertError& e) {
            throw EExcelError(
                QStringLiteral("Erro na linha e coluna: %1/%2\n\n%3").arg(linha).arg(coluna).arg(e.message()));
        }
        if (!texto)
            throw EExcelError(QStringLiteral("A pasta de trabalho \"%1\" não pode ser lida: célula grande demais (a "
                                             "célula da linha %2, coluna %3, passa de 32.767 caracteres, o limite do "
                                             "formato).")
                                  .arg(x.Arquivo())
                                  .arg(linha)
                                  .arg(coluna));
        if (!texto->isEmpty())
            grade.SetCells(coluna - 1, linha - 1, *texto);
    }

    // The cell's text; nothing when its value passes MaximoCaracteresCelula.
    std::optional<QString> textoCelula(const QString& tipo, int estilo, const QString& valor, bool temValor,
                                       const std::optional<QString>& textoEmLinha) const {
        if (tipo == QLatin1String("inlineStr"))
            return textoEmLinha;
        if (tipo == QLatin1String("str")) {
            const QString texto = semEscapes(valor);
            return texto.size() > MaximoCaracteresCelula ? std::nullopt : std::optional<QString>(texto);
        }
        if (valor.size() > MaximoCaracteresCelula)
            return std::nullopt;
        if (!temValor || tipo == QLatin1String("e"))
            return QString();
        if (tipo == QLatin1String("s")) {
            bool ok = false;
            const int i = valor.trimmed().toInt(&ok);
            if (!ok || i < 0 || static_cast<size_t>(i) >= m_textos.size())
                throw platform::EConvertError(
                    QStringLiteral("Referência a um texto compartilhado que não existe: \"%1\"")
                        .arg(TrechoDoValor(valor)));
            return m_textos[static_cast<size_t>(i)];
        }
        if (tipo == QLatin1String("b")) {
            if (valor.trimmed() == QLatin1String("1"))
                return QStringLiteral("True");
            if (valor.trimmed() == QLatin1String("0"))
                return QStringLiteral("False");
            throw platform::EConvertError(QStringLiteral("Valor lógico inválido: \"%1\"").arg(TrechoDoValor(valor)));
        }
        if (tipo == QLatin1String("d")) {
            const QDateTime quando = QDateTime::fromString(valor.trimmed(), Qt::ISODateWithMs);
            if (!quando.isValid())
                throw platform::EConvertError(QStringLiteral("Data inválida: \"%1\"").arg(TrechoDoValor(valor)));
            return textoDataHora(quando.date(), quando.time().msecsSinceStartOfDay());
        }
        bool ok = false;
        const double numero = valor.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(numero))
            throw platform::EConvertError(QStringLiteral("Valor numérico inválido: \"%1\"").arg(TrechoDoValor(valor)));
        if (estilo >= 0 && static_cast<size_t>(estilo) < m_datas.size() && m_datas[static_cast<size_t>(estilo)])
            return TextoDataExcel(numero, m_1904);
        return TextoNumeroExcel(numero);
    }

    std::vector<std::optional<QString>> m_textos;
    std::vector<bool> m_datas;
    bool m_1904;
    int m_colunas;
};

} // namespace

QString TrechoDoValor(const QString& valor) {
    constexpr qsizetype kCaracteres = 40;
    if (valor.size() <= kCaracteres)
        return valor;
    const qsizetype n = valor.at(kCaracteres - 1).isHighSurrogate() ? kCaracteres - 1 : kCaracteres;
    return valor.left(n) + QStringLiteral("…");
}

QString FormatoDataPlanilha() {
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    static const QRegularExpression ano(QStringLiteral("y+"));
    f.replace(ano, QStringLiteral("yyyy"));
    return f;
}

QString TextoNumeroExcel(double valor) {
    if (valor == 0)
        return QStringLiteral("0");
    QString s = QString::number(valor, 'g', 15);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e >= 0)
        s = s.left(e) + QLatin1Char('E') + QString::number(s.mid(e + 1).toInt());
    s.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return s;
}

QString TextoDataExcel(double serial, bool sistema1904) {
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        throw platform::EConvertError(QStringLiteral("Data fora do intervalo válido: %1").arg(serial));
    const qint64 total = std::llround(serial * 86400000.0);
    qint64 dias = total / 86400000;
    const qint64 msDia = total % 86400000;
    // The 1900 system counts a 29 February 1900 that never was: its dates
    // before 1 March 1900 are one day behind the calendar (serial 1 is
    // 1 January 1900; a time alone, serial 0, keeps the day 30 December 1899).
    if (!sistema1904 && dias >= 1 && dias < 60)
        ++dias;
    return textoDataHora((sistema1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30)).addDays(dias), msDia);
}

bool TImportExcel::ExcelParaStringGrid(TGradeTexto& grade, platform::TAcompanhamento* progresso) {
    platform::TAcompanhamento semProgresso;
    platform::TAcompanhamento& p = progresso ? *progresso : semProgresso;
    const QString arquivo = QFileInfo(ExcelFile).fileName();
    if (!QFileInfo(ExcelFile).isFile())
        throw EExcelError(QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(ExcelFile));
    grade.SetTamanho(0, 0);

    const TZip zip(ExcelFile, arquivo);
    const QString pastaDeTrabalho = [&] {
        const QString p = parteDoTipo(leRelacoes(zip, QString()), QStringLiteral("officeDocument"));
        return p.isEmpty() ? QStringLiteral("xl/workbook.xml") : p;
    }();
    if (!zip.Existe(pastaDeTrabalho))
        throw EExcelError(naoEhPastaDeTrabalho(arquivo));
    const QHash<QString, TRelacao> relacoes = leRelacoes(zip, pastaDeTrabalho);

    bool sistema1904 = false;
    QString planilha;
    {
        TParteXml x(zip, pastaDeTrabalho);
        while (x.Proximo()) {
            if (x.Inicio(QLatin1StringView("workbookPr"))) {
                const QString v = x.Atributo(QLatin1StringView("date1904")).trimmed();
                sistema1904 = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            } else if (x.Inicio(QLatin1StringView("sheet")) && planilha.isEmpty()) {
                for (const QXmlStreamAttribute& a : x.xml().attributes()) {
                    if (a.name() != QLatin1String("id") || a.namespaceUri().isEmpty())
                        continue;
                    const auto r = relacoes.constFind(a.value().toString());
                    if (r != relacoes.cend() && r->Tipo == QLatin1String("worksheet"))
                        planilha = r->Parte;
                }
            }
        }
    }
    if (planilha.isEmpty() || !zip.Existe(planilha))
        throw EExcelError(QStringLiteral("A pasta de trabalho \"%1\" não tem nenhuma planilha.").arg(arquivo));

    TLeitorPlanilha leitor(leTextosCompartilhados(zip, parteDoTipo(relacoes, QStringLiteral("sharedStrings"))),
                           leFormatosDeData(zip, parteDoTipo(relacoes, QStringLiteral("styles"))), sistema1904,
                           std::max(0, Colunas));
    leitor.Le(zip, planilha, grade, p);
    p.MostraProgresso(grade.RowCount());
    return true;
}

} // namespace registers
