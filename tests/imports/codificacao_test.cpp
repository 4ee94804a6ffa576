// The NF-e imports keep every character of a file whatever its encoding: a
// file of the ANSI code page, UTF-8 with stray Windows-1252 bytes, UTF-16;
// the party's name and the stored XML come back as the document writes
// them. A file with a document type declaration is not imported.

#include "nfeteste.h"

#include "imports/importacaonfe.h"
#include "imports/tabelaimportada.h"
#include "platform/win1252.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace importacao;
using namespace nfeteste;
using testsupport::ScriptedUI;

namespace {

const LadoDaImportacao kLados[] = {kLadoEntrada, kLadoSaida, kLadoSaidaPis};

// The party whose name the import's rows keep: the emitter of a received
// NF-e, the recipient of an issued one.
QString parteGuardada(const LadoDaImportacao& l, const Documento& d) {
    return l.tipo == TTipoImportacao::Entrada ? d.emitente : d.dest;
}

QString sep(const LadoDaImportacao& l) {
    return TImportacaoNFe::Separador(l.tipo);
}

const QString kNome = QStringLiteral("Pão de Açúcar Ótica Ltda – Filial");
const QByteArray kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

QByteArray utf16(const QByteArray& utf8, QStringEncoder::Encoding codificacao) {
    QStringEncoder e(codificacao, QStringEncoder::Flag::WriteBom);
    QByteArray texto = utf8;
    texto.replace("encoding=\"UTF-8\"", "encoding=\"UTF-16\"");
    return e(QString::fromUtf8(texto));
}

// A text column as the table holds it: the bytes of a blob must be UTF-8.
QString textoGuardado(const QVariant& valor) {
    if (valor.typeId() != QMetaType::QByteArray)
        return valor.toString();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8(valor.toByteArray());
    EXPECT_FALSE(utf8.hasError());
    return texto;
}

class Codificacao : public ::testing::Test {
protected:
    void SetUp() override { ScriptedUI::current().reset(); }

    // The log lines (without date and time) of the import of `arquivos`
    // into an empty table.
    QStringList importa(const LadoDaImportacao& l, const ArquivosDaPasta& arquivos, TResultadoImportacao esperado) {
        banco.exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
        LogMemoria log;
        EXPECT_EQ(ImportaArquivos(banco.db(), l.tipo, arquivos, log), esperado);
        return log.textos();
    }

    // Razao_Social|XML of each stored row, the XML in its UTF-8 bytes.
    std::vector<std::pair<QString, QString>> guardadas() const {
        QSqlQuery q(banco.db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT Razao_Social, XML FROM sped_nfe_nfce_nfse_importada ORDER BY ID")));
        std::vector<std::pair<QString, QString>> r;
        while (q.next())
            r.emplace_back(q.value(0).toString(), textoGuardado(q.value(1)));
        return r;
    }

    testsupport::FirebirdTestDb banco;
    const Modelos modelos{QStringLiteral(QUORIX_TEST_DIR "/fixtures")};
};

// Each file stores its party's name as the document writes it, and its XML
// as the same document in UTF-8, with no replaced character anywhere; the
// bytes read as Windows-1252 are named with the file.
TEST_F(Codificacao, CadaArquivoGuardaONomeEOXml) {
    for (const LadoDaImportacao& l : kLados) {
        const Documento d = l.documento(61);
        const QByteArray utf8 = comNome(modelos.monta(d), parteGuardada(l, d), kNome.toUtf8());
        ASSERT_TRUE(utf8.startsWith(kDeclaracao + "\n"));
        QByteArray umByte = utf8;
        umByte.replace("\xE2\x80\x93", "\x96"); // "–" written as in Windows-1252
        const QString ansi = QString::fromUtf8(utf8);
        // every character outside ASCII is one byte of Windows-1252: the
        // name's five and those of the fixture
        const auto acentos = std::count_if(ansi.cbegin(), ansi.cend(), [](QChar ch) { return ch.unicode() >= 0x80; });
        const QString varios = QStringLiteral("Arquivo p.xml: %1 bytes que não são UTF-8 (o primeiro na linha 2) "
                                              "foram lidos como Windows-1252; o arquivo ")
                                   .arg(acentos);
        const struct {
            const char* nome;
            QByteArray arquivo;
            QString linha; // the line that names the bytes read as Windows-1252
        } casos[] = {
            {"utf8", utf8, {}},
            {"win1252_sem_declaracao", platform::toWin1252(ansi.mid(kDeclaracao.size())),
             varios + QStringLiteral("não declara a sua codificação")},
            {"win1252_declarado_utf8", platform::toWin1252(ansi), varios + QStringLiteral("declara UTF-8")},
            {"utf8_com_um_byte_win1252", umByte,
             QStringLiteral("Arquivo p.xml: 1 byte que não é UTF-8 (na linha 2) foi lido como Windows-1252; o arquivo "
                            "declara UTF-8")},
            {"utf16_le", utf16(utf8, QStringEncoder::Utf16LE), {}},
            {"utf16_be", utf16(utf8, QStringEncoder::Utf16BE), {}},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(l.nome) + " " + c.nome);
            const QStringList linhas = importa(l, {{"p.xml", c.arquivo}}, TResultadoImportacao::Sucesso);
            const QString todas = linhas.join(QLatin1Char('\n'));
            ASSERT_EQ(linhas.size(), c.linha.isEmpty() ? 2 : 3) << todas.toStdString();
            if (!c.linha.isEmpty()) {
                EXPECT_EQ(linhas.at(1).toStdString(), (sep(l) + c.linha).toStdString());
            }
            EXPECT_TRUE(linhas.last().contains(QStringLiteral("1 documento gravado"))) << todas.toStdString();
            const auto linhasGuardadas = guardadas();
            ASSERT_EQ(linhasGuardadas.size(), 1u);
            const auto& [razao, xml] = linhasGuardadas.front();
            EXPECT_EQ(razao, kNome);
            // the document's own element behind the UTF-8 declaration
            EXPECT_EQ(xml, QString::fromUtf8(kDeclaracao + utf8.mid(kDeclaracao.size() + 1)));
            EXPECT_FALSE(razao.contains(QChar(QChar::ReplacementCharacter)));
            EXPECT_FALSE(xml.contains(QChar(QChar::ReplacementCharacter)));
        }
    }
}

// A file of events in the ANSI code page is read as the others: its
// cancellation applies, and its bytes read as Windows-1252 are named.
TEST_F(Codificacao, ArquivoDeEventosEmWin1252) {
    for (const LadoDaImportacao& l : kLados) {
        SCOPED_TRACE(l.nome);
        const Documento d = l.documento(62);
        QByteArray evento = eventoCancelamento(d);
        evento.replace("Pedido cancelado pelo cliente", "Opera\xE7\xE3o cancelada a pedido do cliente");
        const QStringList linhas =
            importa(l, {{"a.xml", modelos.monta(d)}, {"b.xml", evento}}, TResultadoImportacao::Sucesso);
        EXPECT_TRUE(linhas.contains(sep(l) + QStringLiteral("Arquivo b.xml: 2 bytes que não são UTF-8 (o primeiro "
                                                            "na linha 1) foram lidos como Windows-1252; o arquivo "
                                                            "declara UTF-8")))
            << linhas.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Gravadas(banco.db()), QStringList{QStringLiteral("62|CANCELADA")});
    }
}

// A document type declaration (an internal entity the supplier's name
// would be read from, or none) makes the file one not imported, named with
// the declaration; nothing of it is stored.
TEST_F(Codificacao, DeclaracaoDeTipoRecusaOArquivo) {
    for (const LadoDaImportacao& l : kLados) {
        const Documento d = l.documento(63);
        const QByteArray nfe = comNome(modelos.monta(d), parteGuardada(l, d), "&forn;");
        const QByteArray entidade = "<!DOCTYPE nfeProc [<!ENTITY forn \"Fornecedor Ltda\">]>";
        const struct {
            const char* nome;
            QByteArray arquivo;
            QByteArray declaracao;
        } casos[] = {
            {"entidade_interna", QByteArray(nfe).insert(kDeclaracao.size(), entidade), entidade},
            {"sem_entidade", QByteArray(modelos.monta(d)).insert(kDeclaracao.size(), "<!DOCTYPE nfeProc>"),
             "<!DOCTYPE nfeProc>"},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(l.nome) + " " + c.nome);
            const QStringList linhas = importa(l, {{"d.xml", c.arquivo}}, TResultadoImportacao::ComErros);
            EXPECT_TRUE(linhas.contains(
                sep(l) + QStringLiteral("Erro na leitura do arquivo d.xml: o arquivo traz uma declaração <!DOCTYPE "
                                        "(%1), que nenhuma NF-e traz: as entidades e os valores que ela define não "
                                        "seriam lidos, e o arquivo não foi importado")
                             .arg(QString::fromUtf8(c.declaracao))))
                << linhas.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(guardadas().empty());
        }
    }
}

// A stored XML read back from the bytes of a blob takes the rule of the
// imported files: UTF-8, and a byte that is not part of it (a row another
// program wrote) as Windows-1252, never a replaced character.
TEST(TextoDaColuna, BytesPelaRegraDosArquivos) {
    const struct {
        QVariant valor;
        QString texto;
    } casos[] = {
        {QByteArray("<a>P\xC3\xA3o \xE2\x80\x93</a>"), QStringLiteral("<a>Pão –</a>")},
        {QByteArray("<a>P\xE3o \x96</a>"), QStringLiteral("<a>Pão –</a>")},
        {QStringLiteral("<a>Pão –</a>"), QStringLiteral("<a>Pão –</a>")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoDaColuna(c.valor).toStdString(), c.texto.toStdString());
}

} // namespace
