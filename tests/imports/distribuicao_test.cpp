// Answers of the tax authority's distribution service (retDistDFeInt, each
// docZip the base64 of a document's gzip bytes) through the received import:
// each complete document read as a document of the file, every other entry
// named with its NSU.

#include "nfeteste.h"

#include "imports/importacaonfe.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

#include <zlib.h>

using namespace importacao;
using namespace nfeteste;
using testsupport::ScriptedUI;

namespace {

// Builds distribution-service answers in memory, runs each through ImportaArquivos as the only
// file of a folder, and compares the result, log lines, message boxes and stored rows with fixed
// expectations. Documents from the fixtures are gzipped and base64-encoded into entries, resposta
// joins the entries into one XML answer, and casos pairs each answer with what the import must
// report. The test loop shares one database and the global ScriptedUI among the cases, so it
// empties the table and clears the messages at set points between imports.
const QString kErros = QStringLiteral("-Processo concluido com erros");

// The gzip bytes of `dados`, at the fastest level (one entry is 64 MB).
QByteArray gzip(const QByteArray& dados) {
    // Value initialisation leaves zalloc, zfree and opaque null, which makes zlib use its own
    // allocator; deflateInit2 reads these fields.
    z_stream z{};
    // Adding 16 to MAX_WBITS makes zlib write a gzip header and trailer instead of the zlib ones.
    // The checks here are EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(deflateInit2(&z, 1, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the largest size the output can take with these settings, so it has to
    // come after deflateInit2. With that much room a single deflate call with Z_FINISH can end the
    // stream, and no loop is needed.
    QByteArray r(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(dados.size()))), '\0');
    // The cast only satisfies zlib's non-const next_in; deflate does not write to its input.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = static_cast<uInt>(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(r.data());
    z.avail_out = static_cast<uInt>(r.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    // avail_out now counts the bytes left unused at the end: a buffer of 100 with 30 left is cut
    // to 70.
    r.resize(r.size() - static_cast<qsizetype>(z.avail_out));
    deflateEnd(&z);
    return r;
}

// One docZip: its schema and its text.
struct Entrada {
    const char* schema;
    // Goes into the answer as it stands, so a case can put in text that is valid base64 but not
    // gzip by filling Entrada directly instead of calling zipado.
    QByteArray base64;
};

Entrada zipado(const char* schema, const QByteArray& documento) {
    return {schema, gzip(documento).toBase64()};
}

// The answer with its entries, NSU 101 onwards; in its SOAP envelope when
// `envelope`.
QByteArray resposta(const std::vector<Entrada>& entradas, bool envelope = false) {
    QByteArray lote;
    // Numbers follow the position in the list and are padded to 15 digits: the first entry is
    // 000000000000101 and the fifth 000000000000105. Reordering the entries of a case changes the
    // NSU its expected lines must name.
    int nsu = 101;
    for (const Entrada& e : entradas)
        lote += "<docZip NSU=\"" + QByteArray::number(nsu++).rightJustified(15, '0') + "\" schema=\"" + e.schema +
                "\">" + e.base64 + "</docZip>";
    const QByteArray ret = "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><tpAmb>1"
                           "</tpAmb><verAplic>1.5.11</verAplic><cStat>138</cStat><xMotivo>Documento localizado"
                           "</xMotivo><dhResp>2024-01-20T10:00:00-03:00</dhResp><ultNSU>000000000000120</ultNSU>"
                           "<maxNSU>000000000000120</maxNSU><loteDistDFeInt>" +
                           lote + "</loteDistDFeInt></retDistDFeInt>";
    const QByteArray declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // The declaration stands once at the very start in both forms, since XML allows it nowhere
    // else; ret therefore carries none of its own.
    if (!envelope)
        return declaracao + ret;
    return declaracao +
           "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
           "<nfeDistDFeInteresseResponse xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe\">"
           "<nfeDistDFeInteresseResult>" +
           ret + "</nfeDistDFeInteresseResult></nfeDistDFeInteresseResponse></soap:Body></soap:Envelope>";
}

// The summary the service gives of an NF-e the store has not acknowledged.
QByteArray resNFe(const Documento& d) {
    // Only the key, the emitter's CNPJ and its name come from `d`; date, value and protocol are
    // fixed. It has no items or taxes, which is the reason the expected log line gives for asking
    // for the complete XML.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
           "versao=\"1.01\"><chNFe>" +
           chave(d).toLatin1() + "</chNFe><CNPJ>" + d.emitente.toLatin1() + "</CNPJ><xNome>" +
           nomeDe(d.emitente).toLatin1() +
           "</xNome><IE>290000001</IE><dhEmi>2024-01-15T10:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>10.00</vNF>"
           "<digVal>AAAA</digVal><dhRecbto>2024-01-15T10:01:00-03:00</dhRecbto><nProt>317240000000009</nProt>"
           "<cSitNFe>1</cSitNFe></resNFe>";
}

struct Caso {
    const char* nome;
    // `antes` is imported first to put rows in the table; `arquivos` is the import whose outcome
    // is checked.
    ArquivosDaPasta antes, arquivos;
    TResultadoImportacao resultado;
    // Lines of the second import alone, though both imports are given the same log.
    QStringList linhas;
    QStringList caixas;
    QStringList gravadas; // number|situation
};

std::vector<Caso> casos(const Modelos& m) {
    const LadoDaImportacao& l = kLadoEntrada;
    // Log lines carry the separator of the import type in front, while message boxes show the bare
    // text. kErros goes into the lists without this prefix.
    const auto L = [&](const QString& texto) { return TImportacaoNFe::Separador(l.tipo) + texto; };
    // The file name is fixed here, so each case that uses it must call its file dist.xml.
    const auto nsu = [](int n) {
        return QStringLiteral("Arquivo dist.xml, NSU %1: ").arg(QString::number(n).rightJustified(15, u'0'));
    };
    const Documento a = l.documento(71), b = l.documento(72), resumida = l.documento(73), gravada = l.documento(74);
    // The two NF-e counted are the complete ones, 71 and 72. The summary and the unreadable entry
    // get their own log lines but do not count as files not imported, so the result is still
    // Sucesso.
    const QString comTudo = QStringLiteral("1 arquivo na pasta (2 NF-e): 1 documento gravado, 0 já gravados, 1 NF-e "
                                           "recebida cancelada ou denegada, 0 arquivos não importados");
    const QString soEvento = QStringLiteral("1 arquivo na pasta: 0 documentos gravados, 0 já gravados, 1 arquivo de "
                                            "eventos aplicado, 0 arquivos não importados; eventos: 1 cancelamento "
                                            "aplicado");
    const QString umGravado =
        QStringLiteral("1 arquivo na pasta: 1 documento gravado, 0 já gravados, 0 arquivos não importados");
    const QString nenhum =
        QStringLiteral("1 arquivo na pasta: 0 documentos gravados, 0 já gravados, 1 arquivo não importado");
    const QString resumo =
        QStringLiteral("resumo da NF-e %1, emitente Empresa 3300 Ltda (%2): importe o XML completo da NF-e, que o "
                       "resumo não traz os itens nem os impostos")
            .arg(chave(resumida), kFornecedorA);
    // Expected lines are in the order the import writes them, not in NSU order: in the first case
    // the lines for NSU 104 and 105 come before the one for the cancelled NF-e 72, which is entry
    // 102 with its event at 103.
    return {
        // A and B complete, B's cancellation (read into B: a cancelled
        // purchase is not stored), a summary and an entry that is no gzip.
        {"nfe_evento_resumo_e_corrompido",
         {},
         {{"dist.xml", resposta({zipado("procNFe_v4.00.xsd", m.monta(a)),
                                 zipado("procNFe_v4.00.xsd", m.monta(b)),
                                 zipado("procEventoNFe_v1.00.xsd", eventoCancelamento(b)),
                                 zipado("resNFe_v1.01.xsd", resNFe(resumida)),
                                 {"procNFe_v4.00.xsd", QByteArray("isto não é gzip").toBase64()}})}},
         TResultadoImportacao::Sucesso,
         {l.inicio, L(nsu(104) + resumo),
          L(nsu(105) + QStringLiteral("o documento compactado (docZip) não pôde ser lido (os dados não são gzip "
                                      "válido): baixe-o de novo do serviço de distribuição")),
          L(QStringLiteral("NF-e recebida cancelada, não importada: modelo 55, série 1, número 72, chave %1, emitida "
                           "em 15/01/2024")
                .arg(chave(b))),
          L(l.fim + comTudo)},
         {l.fim + comTudo},
         {"71|AUTORIZADA"}},
        // The cancellation alone acts on the NF-e stored before.
        {"evento_de_nfe_gravada",
         {{"a.xml", m.monta(gravada)}},
         {{"dist.xml", resposta({zipado("procEventoNFe_v1.00.xsd", eventoCancelamento(gravada))})}},
         TResultadoImportacao::Sucesso,
         {l.inicio,
          L(QStringLiteral("NF-e cancelada: modelo 55, série 1, número 74, chave %1, emitida em 15/01/2024, passou a "
                           "CANCELADA (se o mês já foi entregue, gere e entregue os arquivos dele de novo)")
                .arg(chave(gravada))),
          L(l.fim + soEvento)},
         {l.fim + soEvento},
         {"74|CANCELADA"}},
        // 64 MB and one byte decoded: named, never held; the NF-e after it
        // stored.
        {"acima_do_limite_no_envelope",
         {},
         {{"dist.xml", resposta({zipado("procNFe_v4.00.xsd", QByteArray(LimiteArquivoNFe + 1, ' ')),
                                 zipado("procNFe_v4.00.xsd", m.monta(l.documento(75)))},
                                true)}},
         TResultadoImportacao::Sucesso,
         {l.inicio,
          L(nsu(101) + QStringLiteral("o documento descompactado passa de 64 MB, o limite de um XML: não foi lido")),
          L(l.fim + umGravado)},
         {l.fim + umGravado},
         {"75|AUTORIZADA"}},
        // Summaries alone: a file not imported.
        {"so_um_resumo",
         {},
         {{"dist.xml", resposta({zipado("resNFe_v1.01.xsd", resNFe(resumida))})}},
         TResultadoImportacao::ComErros,
         {l.inicio, L(nsu(101) + resumo),
          L(QStringLiteral("Erro na leitura do arquivo dist.xml: a resposta do serviço de distribuição não traz "
                           "nenhuma NF-e nem evento completo")),
          kErros, L(l.fimErros + nenhum)},
         {l.fimErros + nenhum + QStringLiteral("\n1 arquivo não foi importado: veja os erros na aba Mensagens.")},
         {}},
    };
}

class DistribuicaoNaImportacao : public ::testing::Test {
protected:
    void SetUp() override { ScriptedUI::current().reset(); }

    // Built once for the single test below, so rows outlive a case unless they are deleted.
    testsupport::FirebirdTestDb banco;
    const Modelos modelos{QStringLiteral(QUORIX_TEST_DIR "/fixtures")};
};

TEST_F(DistribuicaoNaImportacao, CadaDocumentoLidoOuNomeado) {
    for (const Caso& c : casos(modelos)) {
        SCOPED_TRACE(c.nome);
        // Without this, rows stored by an earlier case would show up in Gravadas for the next one.
        QSqlQuery(banco.db()).exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
        LogMemoria log;
        // For most cases `antes` is empty and this import gets no files; evento_de_nfe_gravada
        // needs it so that NF-e 74 is in the table before its cancellation arrives.
        ImportaArquivos(banco.db(), kLadoEntrada.tipo, c.antes, log);
        // Drops the boxes of the preparing import, which would otherwise be compared with
        // c.caixas.
        ScriptedUI::current().messages.clear();
        EXPECT_EQ(ImportaArquivos(banco.db(), kLadoEntrada.tipo, c.arquivos, log), c.resultado);
        EXPECT_EQ(log.textos(), c.linhas);
        EXPECT_EQ(ScriptedUI::current().texts(), c.caixas);
        EXPECT_EQ(Gravadas(banco.db()), c.gravadas);
    }
}

} // namespace
