// The tax authority's answers voiding numbers (inutilização) in the issued
// imports, against a real embedded Firebird database and real files: each
// number stored once, a number the store holds as a document left and named,
// and every other answer refused by name.

#include "nfeteste.h"

#include "imports/importacaonfe.h"
#include "imports/limpezaxml.h"
#include "imports/tabelaimportada.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace importacao;
using namespace nfeteste;
using testsupport::ScriptedUI;

namespace {

// Runs the folder import on answers built in memory and checks three things after a run: the
// result, the log's text and the rows left in the table. The tests share a fixture whose Importa
// passes named files to ImportaArquivos, with Linhas flattening the stored rows into comparable
// strings and Fim giving the closing summary. Several tests import twice into one database, so the
// order of the calls matters: the second run is judged against what the first one stored.
const QString kFimSaida = QStringLiteral("Processo concluido...XMLs de Saída importado com sucesso: ");
const QString kFimSaidaErros = QStringLiteral("Processo concluido...XMLs de Saída importado com erros: ");
// Tail of the end line when all three numbers of the default answer, 3003 to 3005, are stored. A
// run that leaves one out has another wording and spells it out in its own test.
const QString kGravados3 = QStringLiteral("; números inutilizados: 3 gravados (entram só nos arquivos de períodos "
                                          "anteriores a 2023)");

// Origem|Modelo|Numero|Data_Emissao|Valor|Situacao|CNPJ_CPF|Loja|Documento of each row, in the order stored.
QStringList Linhas(const QSqlDatabase& db) {
    QSqlQuery q(db);
    // ORDER BY ID makes the comparison depend on the order of insertion, which the tests rely on.
    // A failed query is reported here but still yields an empty list, so this check is what tells
    // it from an empty table.
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT Origem, Modelo, Numero, Data_Emissao, Valor, Situacao, CNPJ_CPF, Loja, "
                                      "Documento FROM sped_nfe_nfce_nfse_importada ORDER BY ID")));
    QStringList r;
    while (q.next())
        r << QStringList{q.value(0).toString(),
                         q.value(1).toString(),
                         q.value(2).toString(),
                         q.value(3).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                         QString::number(q.value(4).toDouble()),
                         q.value(5).toString(),
                         q.value(6).toString(),
                         q.value(7).toString(),
                         q.value(8).toString()}
                 .join(QLatin1Char('|'));
    return r;
}

// The row of a voided NFC-e of series 1, stored from the answer of 10/03/2022.
QString Inutilizada(int numero) {
    // The last field has 28 digits: CNPJ, model, series in three digits and number padded to nine.
    // Number 3003 gives 11222333000181, 65, 001 and 000003003 run together; without the padding
    // the field would be shorter and match no row.
    return QStringLiteral("Saida|65|%1|2022-03-10 09:15:00|0|INUTILIZADA||1|1122233300018165001%2")
        .arg(numero)
        .arg(numero, 9, 10, QLatin1Char('0'));
}

// GoogleTest builds a new fixture for each test, so rows and log lines pass between the imports of
// one test but not from one test to the next.
class ImportacaoInutilizacao : public ::testing::Test {
protected:
    // The scripted UI is reached through a static accessor and not owned by the fixture, so it is
    // reset before each test.
    void SetUp() override { ScriptedUI::current().reset(); }

    TResultadoImportacao Importa(const ArquivosDaPasta& arquivos, TTipoImportacao tipo = TTipoImportacao::Saida) {
        return ImportaArquivos(db.db(), tipo, arquivos, log);
    }
    // The log's last line, its end line.
    QString Fim() const { return log.textos().last().mid(2); }

    testsupport::FirebirdTestDb db;
    // The expectations read textos() as the lines of the latest import, not of all the runs so
    // far: after two imports a test still finds the second one's message at index 1.
    LogMemoria log;
};

TEST_F(ImportacaoInutilizacao, CadaNumeroGravadoUmaVezComOXmlDaResposta) {
    const QByteArray arquivo = inutilizacao({});
    ASSERT_EQ(Importa({{"inut.xml", arquivo}}), TResultadoImportacao::Sucesso) << log.linhas.join('\n').toStdString();
    // Two lines are the start and the end: numbers stored normally get no line of their own, and
    // their count appears in the summary.
    EXPECT_EQ(log.textos().size(), 2) << log.linhas.join('\n').toStdString();
    EXPECT_EQ(Fim(), kFimSaida +
                         QStringLiteral("1 arquivo na pasta: 0 documentos gravados, 0 já gravados, 1 arquivo "
                                        "de inutilização gravado, 0 arquivos não importados") +
                         kGravados3);
    // One file makes three rows, one per number of the range, which is why the summary counts
    // files and numbers separately.
    const QStringList esperadas{Inutilizada(3003), Inutilizada(3004), Inutilizada(3005)};
    EXPECT_EQ(Linhas(db.db()), esperadas);
    // Each row keeps the answer as the file gives it, its declaration aside.
    const QString xml =
        TextoDaColuna(db.scalar(QStringLiteral("SELECT XML FROM sped_nfe_nfce_nfse_importada WHERE Numero = '3004'")));
    EXPECT_EQ(xml, QString::fromUtf8(arquivo.mid(arquivo.indexOf("<procInutNFe"))));

    // The same bytes again: the file counts as already stored, its three numbers too, and the run
    // is still a success. The rows must come out identical, neither doubled nor rewritten.
    ASSERT_EQ(Importa({{"inut.xml", arquivo}}), TResultadoImportacao::Sucesso);
    EXPECT_EQ(Fim(), kFimSaida + QStringLiteral("1 arquivo na pasta: 0 documentos gravados, 1 já gravado, 0 arquivos "
                                                "não importados; números inutilizados: 3 já gravados"));
    EXPECT_EQ(Linhas(db.db()), esperadas);

    // The clear command says how many of the rows are voided numbers.
    EXPECT_EQ(PerguntaLimpeza(3, TTabelaImportada(db.db()).ContaInutilizados()),
              QStringLiteral("Serão excluídos 3 documentos importados (NF-e, NFC-e e NFS-e de todas as lojas, 3 deles "
                             "números inutilizados). Deseja continuar?"));
}

TEST_F(ImportacaoInutilizacao, RespostaSozinhaNoEnvelopeDoWebService) {
    Inutilizacao i;
    i.mod = 55;
    i.serie = 2;
    // Equal ends make a range of one number, the smallest there is, and must give exactly one row.
    i.ini = i.fin = 7;
    // One minute before midnight at -03:00 is already 02:59 of 1 December in UTC. The row below
    // expects 2021-11-30 23:59:00, so a conversion to UTC would move the number into the next
    // month.
    i.dhRecbto = QStringLiteral("2021-11-30T23:59:00-03:00");
    // Here the answer comes as a bare retInutNFe, without the procInutNFe around it, and sits
    // below SOAP elements of other namespaces.
    const QByteArray envelope = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                                "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg "
                                "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeInutilizacao4\">" +
                                retInutNFe(i) + "</nfeResultMsg></soap:Body></soap:Envelope>";
    ASSERT_EQ(Importa({{"resposta.xml", envelope}}), TResultadoImportacao::Sucesso)
        << log.linhas.join('\n').toStdString();
    EXPECT_EQ(Linhas(db.db()), QStringList{QStringLiteral("Saida|55|7|2021-11-30 23:59:00|0|INUTILIZADA||1|"
                                                          "1122233300018155002000000007")});
}

TEST_F(ImportacaoInutilizacao, NumeroGravadoComoDocumentoFicaENomeado) {
    const Modelos modelos(QStringLiteral(QUORIX_TEST_DIR "/fixtures"));
    const Documento nfce3004{65, 1, 3004, kLoja, QString()};
    // The document must be stored first, so that the voided range 3003 to 3005 then meets a number
    // already taken in its middle.
    ASSERT_EQ(Importa({{"nfce3004.xml", modelos.monta(nfce3004)}}), TResultadoImportacao::Sucesso);

    ASSERT_EQ(Importa({{"inut.xml", inutilizacao({})}}), TResultadoImportacao::Sucesso);
    const QStringList textos = log.textos();
    // An ASSERT, because textos[1] below would be out of range if the log were shorter.
    ASSERT_EQ(textos.size(), 3) << log.linhas.join('\n').toStdString();
    EXPECT_EQ(textos[1], QStringLiteral(": Número inutilizado não gravado, do arquivo inut.xml: o número 3004 "
                                        "(modelo 65, série 1) já está gravado como documento (modelo 65, série 1, "
                                        "número 3004, chave ") +
                             chave(nfce3004) +
                             QStringLiteral(", situação AUTORIZADA), que foi mantido; a SEFAZ não inutiliza um número "
                                            "que autorizou: confira os dois"));
    // The three numbers split into 2 stored and 1 left. The file still counts as stored and the
    // run as a success, since a number left out is not a file refused.
    EXPECT_EQ(Fim(), kFimSaida + QStringLiteral("1 arquivo na pasta: 0 documentos gravados, 0 já gravados, 1 arquivo "
                                                "de inutilização gravado, 0 arquivos não importados; números "
                                                "inutilizados: 2 gravados (entram só nos arquivos de períodos "
                                                "anteriores a 2023), 1 deixado (já gravado como documento)"));
    // In the 44-digit access key, the 28 digits after the state and year-month are CNPJ, model,
    // series and number, the same form Inutilizada builds for a voided number.
    const QString documento3004 =
        QStringLiteral("Saida|65|3004|2024-01-15 10:30:00|10|AUTORIZADA||1|") + chave(nfce3004).mid(6, 28);
    // The document comes first because it was stored by the earlier import; 3003 and 3005 follow,
    // with no second row for 3004.
    EXPECT_EQ(Linhas(db.db()), (QStringList{documento3004, Inutilizada(3003), Inutilizada(3005)}));

    // An NFC-e of a voided number is refused by name; the same number of
    // another series is another document.
    const Documento nfce3005{65, 1, 3005, kLoja, QString()};
    // Now the order is reversed, with the voided number stored before the document. Both files
    // carry number 3005, but a.xml is of series 1, as voided, and b.xml of series 2.
    ASSERT_EQ(Importa({{"a.xml", modelos.monta(nfce3005)}, {"b.xml", modelos.monta({65, 2, 3005, kLoja, QString()})}}),
              TResultadoImportacao::ComErros);
    EXPECT_TRUE(log.textos().contains(
        QStringLiteral(": Arquivo a.xml não importado: o número da NF-e de chave ") + chave(nfce3005) +
        QStringLiteral(" (modelo 65, série 1, número 3005) está gravado nesta loja como inutilizado, pela resposta da "
                       "SEFAZ à inutilização, que foi mantida; a SEFAZ não autoriza um número inutilizado: confira "
                       "os dois")))
        << log.linhas.join('\n').toStdString();
    EXPECT_EQ(Fim(), kFimSaidaErros + QStringLiteral("2 arquivos na pasta: 1 documento gravado, 0 já gravados, 1 "
                                                     "arquivo não importado"));
    // Three rows from before plus the one of b.xml; a.xml adds none.
    EXPECT_EQ(Linhas(db.db()).size(), 4);
}

TEST_F(ImportacaoInutilizacao, RecusadasPeloNome) {
    // Builds an answer that differs from the default one just in what the given function changes,
    // so that a refusal can be put down to that change.
    const auto com = [](auto muda) {
        Inutilizacao i;
        muda(i);
        return inutilizacao(i);
    };
    const QByteArray boa = inutilizacao({});
    // The answer without its XML declaration, which is allowed just at the start of a document and
    // would make the wrapped cases malformed for the wrong reason.
    const QByteArray procInut = boa.mid(boa.indexOf("<procInutNFe"));
    struct Caso {
        const char* nome;
        QByteArray arquivo;
        const char* linha; // after ": "
        // Defaults to the issued import; the case of the received one sets it, as there a good
        // answer is refused for the direction alone.
        TTipoImportacao tipo = TTipoImportacao::Saida;
    };
    // The range case sits one past the limit: 1 to 10001 is 10001 numbers against 10000. In the
    // comment and CDATA cases the answer is mere text, not elements, so the file counts as holding
    // no NF-e. The last case loses its final 20 bytes and so is never closed.
    const Caso casos[] = {
        {"outro_cnpj", com([](Inutilizacao& i) { i.cnpj = kFornecedorA; }),
         "Arquivo inut.xml não importado: a inutilização é do CNPJ 33000167000101, e não do da loja (11222333000181): "
         "só a loja que emite inutiliza os seus números"},
        {"outro_cstat", com([](Inutilizacao& i) {
             i.cStat = 241;
             i.xMotivo = QStringLiteral("Rejeicao: Um numero da faixa ja foi utilizado");
         }),
         "Arquivo inut.xml não importado: a SEFAZ não homologou a inutilização (cStat 241, Rejeicao: Um numero da "
         "faixa ja foi utilizado): só a de cStat 102 inutiliza os números"},
        {"pedido_sem_resposta", com([](Inutilizacao& i) { i.resposta = false; }),
         "Arquivo inut.xml não importado: o arquivo traz o pedido de inutilização sem a resposta da SEFAZ (sem "
         "cStat): importe o arquivo da resposta (procInutNFe ou retInutNFe)"},
        {"faixa_grande", com([](Inutilizacao& i) { i.ini = 1, i.fin = 10001; }),
         "Arquivo inut.xml não importado: a faixa de 1 a 10001 tem 10001 números, mais que os 10000 que o sistema "
         "grava de uma inutilização: confira o pedido (uma faixa tão grande costuma ser um número digitado errado)"},
        {"dentro_de_um_cte",
         "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">" + procInut + "</cteProc>",
         "Arquivo inut.xml não importado: a inutilização está dentro de outro documento fiscal, um CT-e (<cteProc>): "
         "não vale para nenhuma NF-e"},
        {"importacao_de_entrada", boa,
         "Erro na leitura do arquivo inut.xml: o arquivo é a resposta da SEFAZ a um pedido de inutilização de "
         "numeração, que é da loja que emite: importe-o com \"Importar XML NF-e/NFC-e Saída\"",
         TTipoImportacao::Entrada},
        {"em_comentario", "<?xml version=\"1.0\"?><arquivo><!-- " + procInut + " --></arquivo>",
         "Erro na leitura do arquivo inut.xml: o arquivo não contém NF-e"},
        {"em_cdata", "<?xml version=\"1.0\"?><arquivo><![CDATA[" + procInut + "]]></arquivo>",
         "Erro na leitura do arquivo inut.xml: o arquivo não contém NF-e"},
        {"malformado", boa.left(boa.size() - 20), "Erro na leitura do arquivo inut.xml: XML malformado"},
    };
    // The cases share one database with no cleaning between them. This works because each must
    // store nothing, which is checked at the end of every turn; a row let in by one case would
    // also fail the ones after it.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Importa({{"inut.xml", c.arquivo}}, c.tipo), TResultadoImportacao::ComErros);
        const QStringList textos = log.textos();
        // A minimum and not an exact count: the refusal is read at index 1 and the summary from
        // the last line, so other lines may stand between them.
        ASSERT_GE(textos.size(), 3) << log.linhas.join('\n').toStdString();
        EXPECT_EQ(textos[1], QStringLiteral(": ") + QString::fromUtf8(c.linha));
        // The received import closes with its own wording, so the expected prefix follows the
        // case's type.
        const QString fim = c.tipo == TTipoImportacao::Entrada
                                ? QStringLiteral("Processo concluido...XMLs entrada importado com erros: ")
                                : kFimSaidaErros;
        // A refused answer counts as one file not imported, and the summary carries no part about
        // voided numbers.
        EXPECT_EQ(Fim(), fim + QStringLiteral("1 arquivo na pasta: 0 documentos gravados, 0 já gravados, 1 arquivo não "
                                              "importado"));
        EXPECT_TRUE(Linhas(db.db()).isEmpty());
    }
}

} // namespace
