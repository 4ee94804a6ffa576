// Files of several NF-e (a lot of nfeProc, as a supplier's portal gives them)
// through the three NF-e folder imports: every NF-e of the file is stored,
// judged on its own, and counted in the end line, whose figures add up to the
// folder's files with such a file counted once per NF-e.

#include "nfeteste.h"

#include "imports/importacaonfe.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace importacao;
using namespace nfeteste;
using testsupport::ScriptedUI;

namespace {

const LadoDaImportacao kLados[] = {kLadoEntrada, kLadoSaida, kLadoSaidaPis};

const QString kErros = QStringLiteral("-Processo concluido com erros");

// A case: the folder imported before (its result not looked at), then the
// folder under test, imported `vezes` times, with the last run's result, log
// and box, and the stored rows (number|situation) after it.
struct Caso {
    const char* nome;
    ArquivosDaPasta antes, arquivos;
    int vezes;
    TResultadoImportacao resultado;
    QStringList linhas;
    QStringList caixas;
    QStringList gravadas;
};

// The key of a document with its check digit one off, and the refusal of a
// file that carries it.
struct ChaveErrada {
    QString chave, motivo;
};

ChaveErrada chaveErrada(const Documento& d) {
    const QString certa = chave(d);
    const int digito = certa.right(1).toInt();
    const QString errada = certa.left(43) + QString::number((digito + 1) % 10);
    return {errada, QStringLiteral("a chave de acesso %1 não é válida: o dígito verificador da chave (%2) não confere "
                                   "com os demais algarismos (o certo é %3)")
                        .arg(errada, errada.right(1), certa.right(1))};
}

std::vector<Caso> casos(const LadoDaImportacao& l, const Modelos& m) {
    const auto doc = [&](int n) { return m.monta(l.documento(n)); };
    const auto L = [&](const QString& texto) { return TImportacaoNFe::Separador(l.tipo) + texto; };
    // a cancelled NF-e is stored by the issued imports, left out by the received one
    const bool guardaCancelada = l.tipo != TTipoImportacao::Entrada;
    const auto fim = [&](bool erros, const char* contagem) {
        return (erros ? l.fimErros : l.fim) + QString::fromUtf8(contagem);
    };
    const QString aut = QStringLiteral("|AUTORIZADA"), canc = QStringLiteral("|CANCELADA");
    const QString umArquivo = QStringLiteral("\n1 arquivo não foi importado: veja os erros na aba Mensagens.");

    const Documento errado = l.documento(12);
    const ChaveErrada e = chaveErrada(errado);
    const QByteArray comChaveErrada = doc(12).replace(chave(errado).toLatin1(), e.chave.toLatin1());

    // NF-e 23 under another key (another code in it) than the one stored
    Documento outraChave = l.documento(23);
    outraChave.cNF = 99;
    const QString conflito =
        QStringLiteral("NF-e nº 23 do arquivo lote.xml não importada: a NF-e de chave %1 tem o emitente, o modelo, a "
                       "série e o número (modelo 55, série 1, número 23) da NF-e já gravada nesta loja com a chave "
                       "%2; a SEFAZ não autoriza duas chaves para o mesmo documento, e a gravada foi mantida")
            .arg(chave(outraChave), chave(l.documento(23)));
    const Documento credito = l.documento(24);
    const QString finalidade =
        QStringLiteral("NF-e nº 24 do arquivo lote.xml não importada: a NF-e nº 24 (chave %1) é de finalidade 5 (nota "
                       "de crédito), que o sistema não escritura: o documento não foi importado")
            .arg(chave(credito));

    // the NF-e of another file, whose cancellation comes in the lot
    const Documento alheia = l.documento(39);
    const Documento cancelada = l.documento(32);
    const QString deOutraNFe =
        QStringLiteral("Evento do arquivo lote.xml não aplicado - Chave: %1: a chave não é de nenhuma NF-e do arquivo "
                       "(um evento ao lado de uma NF-e só vale para ela)")
            .arg(chave(alheia));
    const QString recebidaCancelada =
        QStringLiteral("NF-e recebida cancelada, não importada: modelo 55, série 1, número 32, chave %1, emitida em "
                       "15/01/2024")
            .arg(chave(cancelada));

    const Documento recusado = l.recusado(43);
    const QString encerrado = Encerrado(l);

    const char* tres = "1 arquivo na pasta (3 NF-e): 3 documentos gravados, 0 já gravados, 0 arquivos não importados";
    const char* deNovo = "1 arquivo na pasta (3 NF-e): 0 documentos gravados, 3 já gravados, 0 arquivos não importados";
    const char* comUmaRuim = "1 arquivo na pasta: 0 documentos gravados, 0 já gravados, 1 arquivo não importado";
    const char* aoLado = "5 arquivos na pasta (1 com 3 NF-e): 5 documentos gravados, 0 já gravados, 2 arquivos não "
                         "importados";
    const char* julgadas = "1 arquivo na pasta (4 NF-e): 1 documento gravado, 1 já gravado, 2 NF-e não importadas, 0 "
                           "arquivos não importados";
    const char* eventos = guardaCancelada
                              ? "1 arquivo na pasta (2 NF-e): 2 documentos gravados, 0 já gravados, 0 arquivos não "
                                "importados; eventos: 1 evento não aplicado"
                              : "1 arquivo na pasta (2 NF-e): 1 documento gravado, 0 já gravados, 1 NF-e recebida "
                                "cancelada ou denegada, 0 arquivos não importados; eventos: 1 evento não aplicado";
    QStringList linhasEventos{l.inicio, L(deOutraNFe)};
    if (!guardaCancelada)
        linhasEventos << L(recebidaCancelada);
    linhasEventos << L(fim(false, eventos));

    return {
        {"lote_de_tres",
         {},
         {{"lote.xml", emLote({doc(1), doc(2), doc(3)})}},
         1,
         TResultadoImportacao::Sucesso,
         {l.inicio, L(fim(false, tres))},
         {fim(false, tres)},
         {"1" + aut, "2" + aut, "3" + aut}},
        {"lote_importado_de_novo",
         {},
         {{"lote.xml", emLote({doc(1), doc(2), doc(3)})}},
         2,
         TResultadoImportacao::Sucesso,
         {l.inicio, L(fim(false, deNovo))},
         {fim(false, deNovo)},
         {"1" + aut, "2" + aut, "3" + aut}},
        {"lote_com_uma_chave_errada",
         {},
         {{"lote.xml", emLote({doc(11), comChaveErrada, doc(13)})}},
         1,
         TResultadoImportacao::ComErros,
         {l.inicio, L(QStringLiteral("Erro na leitura do arquivo lote.xml: ") + e.motivo), kErros,
          L(fim(true, comUmaRuim))},
         {fim(true, comUmaRuim) + umArquivo},
         {}},
        // a.xml, the lot, a lot refused for one key, a file that is no XML
        // and e.xml: the three files of one, the lot's three NF-e and the
        // two files not imported
        {"lote_ao_lado_de_arquivos",
         {},
         {{"a.xml", doc(1)},
          {"b.xml", emLote({doc(2), doc(3), doc(4)})},
          {"c.xml", emLote({doc(11), comChaveErrada})},
          {"d.xml", "nota fiscal"},
          {"e.xml", doc(5)}},
         1,
         TResultadoImportacao::ComErros,
         {l.inicio, L(QStringLiteral("Erro na leitura do arquivo c.xml: ") + e.motivo),
          L(QStringLiteral("Erro na leitura do arquivo d.xml: XML malformado")), kErros, L(fim(true, aoLado))},
         {fim(true, aoLado) + QStringLiteral("\n2 arquivos não foram importados: veja os erros na aba Mensagens.")},
         {"1" + aut, "2" + aut, "3" + aut, "4" + aut, "5" + aut}},
        // NF-e 22 stored before, 23 stored under another key, a credit note
        // 24: each judged on its own, NF-e 21 stored
        {"lote_julgado_por_nfe",
         {{"a.xml", doc(22)}, {"b.xml", doc(23)}},
         {{"lote.xml", emLote({doc(21), doc(22), m.monta(outraChave),
                               doc(24).replace("<finNFe>1</finNFe>", "<finNFe>5</finNFe>")})}},
         1,
         TResultadoImportacao::ComErros,
         {l.inicio, L(conflito), L(finalidade), kErros, L(fim(true, julgadas))},
         {fim(true, julgadas) +
          QStringLiteral("\n2 NF-e de arquivos com várias não foram importadas: veja os erros na aba Mensagens.")},
         {"22" + aut, "23" + aut, "21" + aut}},
        // the cancellation of the lot's second NF-e is read into it; the one
        // of another file's NF-e beside them acts on nothing
        {"cancelamento_no_lote",
         {},
         {{"lote.xml",
           emLote({doc(31), m.monta(cancelada), eventoCancelamento(cancelada), eventoCancelamento(alheia)})}},
         1,
         TResultadoImportacao::Sucesso,
         linhasEventos,
         {fim(false, eventos)},
         guardaCancelada ? QStringList{"31" + aut, "32" + canc} : QStringList{"31" + aut}},
        // one of the other direction ends the walk after the two before it:
        // its place, the counts (the lot's 3 NF-e reached of 4, 1 of the 2
        // files) and what was left unread
        {"lote_com_nfe_de_outra_direcao",
         {},
         {{"lote.xml", emLote({doc(41), doc(42), m.monta(recusado), doc(44)})}, {"z.xml", doc(45)}},
         1,
         TResultadoImportacao::Recusada,
         {l.inicio, L(l.recusa + chave(recusado)),
          L(QStringLiteral("A importação parou na NF-e 3 de 4 do arquivo lote.xml, que não foi gravada.")), kErros,
          L(encerrado + QStringLiteral(": 1 de 2 arquivos da pasta lidos (3 de 4 NF-e): 2 documentos gravados, 0 já "
                                       "gravados, 1 NF-e não importada, 0 arquivos não importados")),
          L(QStringLiteral("O resto não foi lido: a NF-e seguinte do arquivo lote.xml e o arquivo seguinte da pasta. "
                           "Corrija o arquivo lote.xml ou tire-o da pasta e importe a pasta de novo (os já gravados "
                           "não se repetem)."))},
         {},
         {"41" + aut, "42" + aut}},
    };
}

class LoteNaImportacao : public ::testing::Test {
protected:
    void SetUp() override { ScriptedUI::current().reset(); }

    testsupport::FirebirdTestDb banco;
    const Modelos modelos{QStringLiteral(QUORIX_TEST_DIR "/fixtures")};
};

TEST_F(LoteNaImportacao, CadaNFeDoArquivoGravadaEContada) {
    for (const LadoDaImportacao& l : kLados) {
        for (const Caso& c : casos(l, modelos)) {
            SCOPED_TRACE(std::string(l.nome) + " " + c.nome);
            QSqlQuery(banco.db()).exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
            LogMemoria log;
            ImportaArquivos(banco.db(), l.tipo, c.antes, log);
            TResultadoImportacao resultado{};
            for (int vez = 0; vez < c.vezes; ++vez) {
                ScriptedUI::current().messages.clear();
                resultado = ImportaArquivos(banco.db(), l.tipo, c.arquivos, log);
            }
            EXPECT_EQ(resultado, c.resultado);
            EXPECT_EQ(log.textos(), c.linhas);
            EXPECT_EQ(ScriptedUI::current().texts(), c.caixas);
            EXPECT_EQ(Gravadas(banco.db()), c.gravadas);
        }
    }
}

} // namespace
