// The NFS-e folder import of files of the national layout (NFS-e, DPS,
// event requests and registered events, tests/data/nfse-nacional) against a
// real embedded Firebird database: what is stored, named or applied.

#include "../nfse/nfseteste.h"
#include "nfeteste.h"

#include "imports/importacaonfse.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace importacao;
using nfeteste::kLoja;
using testsupport::ScriptedUI;

namespace {

// QUORIX_SOURCE_DIR must expand to a string literal, since it is joined to the rest of the path at
// compile time. The closing slash is needed because fixture() appends a bare file name.
const QString kPasta = QStringLiteral(QUORIX_SOURCE_DIR "/tests/data/nfse-nacional/");
const QString kTomador = QStringLiteral("99888777000166");
// The keys must match those inside the fixture files, because the expected log lines quote them
// whole. Each has its provider's CNPJ within it: 11222333000181 in the keys of 12 and 14,
// 33000167000101 in that of 15, the NFS-e of the other provider.
const QString kChave12 = QStringLiteral("17021092211222333000181000000000001224030001000123");
const QString kChave14 = QStringLiteral("17021092211222333000181000000000001424030001000149");
const QString kChave15 = QStringLiteral("17021092233000167000101000000000001524030002000151");

// Gives the bytes as they are on disk, with no line-end translation. A file that does not open
// fails the expectation but does not stop the caller, which goes on with an empty array.
QByteArray fixture(const char* nome) {
    QFile f(kPasta + QLatin1String(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

// The NFS-e 12 of the authority's test environment.
QByteArray deHomologacao() {
    // The replacement needs the tag written exactly like this in the fixture. If it were not
    // found, the bytes would come back unchanged and the case would import an ordinary NFS-e 12.
    return fixture("imp-nfse-100.xml").replace("<tpAmb>1</tpAmb>", "<tpAmb>2</tpAmb>");
}

// An event of NFS-e 12 of the group `grupo` (its element, whole) instead of
// the cancellation.
QByteArray outroEvento(const QByteArray& grupo, const QByteArray& codigo) {
    // Both positions are taken before anything is replaced, so they still fit the text when the
    // group is cut out. The fixture must hold both tags, as a search that finds nothing gives -1.
    QByteArray e = fixture("imp-evento-cancelamento.xml");
    const qsizetype de = e.indexOf("<e101101>");
    // The 10 is the length of "</e101101>", so the cut takes in the closing tag and `grupo` has to
    // bring its own.
    const qsizetype ate = e.indexOf("</e101101>") + 10;
    // The nine-digit code follows the group: with `codigo` 305101, "101101001" becomes "305101001"
    // wherever it stands, so that the event's other mentions of its type agree with the new
    // element.
    return e.replace(de, ate - de, grupo).replace("101101001", codigo + "001");
}

// The cancellation of NFS-e 12 by the tax office instead of its provider.
QByteArray cancelamentoDeOficio() {
    // The author's CNPJ changes as well, so the event no longer comes from 11222333000181, the
    // provider in the key. The case that uses it still expects the same notice and the same
    // CANCELADA row as for the provider's own cancellation.
    return outroEvento("<e305101><xDesc>Cancelamento de NFS-e por Ofício</xDesc><CPFAgTrib>52998224725</CPFAgTrib>"
                       "<nProcAdm>2024000123</nProcAdm><xProcAdm>Serviço declarado em duplicidade</xProcAdm>"
                       "</e305101>",
                       "305101")
        .replace("<CNPJAutor>11222333000181</CNPJAutor>", "<CNPJAutor>00394460000141</CNPJAutor>");
}

// One file to be written into a case's folder. The name matters: cases name their files a, b, c to
// set which is read first, and some expected log lines quote it.
struct Arquivo {
    QString nome;
    QByteArray dados;
};

// The folders of a case go into one database, so a later one meets what the earlier ones stored.
// `resultado` and `linhas` speak of the last import alone, while `gravadas` is the whole table
// after all of them, in the order of gravadas().
struct Caso {
    const char* nome;
    std::vector<std::vector<Arquivo>> pastas; // imported one after another
    TResultadoImportacaoNFSe resultado;       // of the last
    QStringList linhas;                       // log of the last, without date and time
    QStringList gravadas;                     // Numero|Situacao|Valor|CNPJ_CPF|Razao_Social
};

// googletest finds this by argument lookup, so it must stay in the namespace of Caso. Without it a
// failure would print the raw bytes of the struct.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

// The prefix has to equal the one the test passes to Registra, or the opening line would not
// match.
QString S(const QString& t) {
    return QStringLiteral("- ") + t;
}

// This line comes from the test's own call to Registra and not from ImportaPasta, which is why the
// test of the stopped import does not expect it.
const QString kInicio = S(TImportacaoNFSe::LinhaInicial());
// Written without S(): this line has no space after its dash, and the comparison is exact.
const QString kErros = QStringLiteral("-Processo concluido com erros");

QString sucesso(const QString& contagem) {
    return S(QStringLiteral("Processo concluido...XMLs NFS-e importado com sucesso: ") + contagem);
}
// Goes with ComErros and follows kErros, even when documents were stored. An error need not be a
// file left out: the NFS-e of another provider ends here with "1 documento gravado" and "0
// arquivos não importados".
QString comErro(const QString& contagem) {
    return S(QStringLiteral("Processo concluido...XMLs NFS-e importado com erro: ") + contagem);
}
// `arquivo` is the bare name, without the temporary folder's path, which changes from run to run.
QString leitura(const QString& arquivo, const QString& motivo) {
    return S(QStringLiteral("Erro na leitura do arquivo ") + arquivo + QStringLiteral(": ") + motivo);
}

// Builds a row in the very form gravadas() gives it, so the two must change together. For 12,
// AUTORIZADA and 963.50 it is "12|AUTORIZADA|963.50|99888777000166|Tomador 99888777000166".
QString linha(const QString& numero, const QString& situacao, const QString& valor) {
    return QStringList{numero, situacao, valor, kTomador, QStringLiteral("Tomador ") + kTomador}.join(QLatin1Char('|'));
}
const QString kAut = QStringLiteral("AUTORIZADA");
// A notice of what happened to NFS-e 12, expected between the opening and closing lines. It is no
// error: the cases that expect it still end in Sucesso.
QString aviso12(const QString& o) {
    return S(QStringLiteral("NFS-e nº 12 de 15/03/2024, tomador 99888777000166, ") + o);
}

// Each case gives its name, folders, result, log and rows, in that order. The fixtures are read
// once here and shared; a case that needs one altered edits a copy, as the originals are const.
std::vector<Caso> casos() {
    const QByteArray n100 = fixture("imp-nfse-100.xml");
    const QByteArray n101 = fixture("imp-nfse-101-retida.xml");
    const QByteArray substituta = fixture("imp-nfse-substituta.xml");
    const QByteArray cancelamento = fixture("imp-evento-cancelamento.xml");
    const QByteArray substituicao = fixture("imp-evento-substituicao.xml");
    const QString cancelada = aviso12(QStringLiteral("cancelada por evento: gravada como CANCELADA"));
    // The same text is expected whether the replacement is learned from the substitute itself or
    // from the substitution event, since both name the key of 14.
    const QString substituida = aviso12(QStringLiteral("substituída pela NFS-e de chave ") + kChave14 +
                                        QStringLiteral(": gravada como SUBSTITUIDO"));
    // 12: 1000.00 less PIS 6.50 and COFINS 30.00 withheld; 13: net 950.00 and
    // the ISS 50.00 the taker withheld; 14: 1000.00.
    const QString g12 = linha(QStringLiteral("12"), kAut, QStringLiteral("963.50"));
    const QString g13 = linha(QStringLiteral("13"), kAut, QStringLiteral("1000.00"));
    const QString g14 = linha(QStringLiteral("14"), kAut, QStringLiteral("1000.00"));
    // The value and the taker come from the defaults of nfseteste::Nfse, of which the case sets
    // the number alone. Its row is expected after that of 13 because Numero sorts as text, where
    // "13" comes before "7".
    const QString municipal = QStringList{QStringLiteral("7"), kAut, QStringLiteral("1000.00"), kTomador,
                                          QStringLiteral("Tomador ") + kTomador}
                                  .join(QLatin1Char('|'));
    nfseteste::Nfse sete;
    sete.numero = QStringLiteral("7");
    // The counts tell apart what an event did. Applied, it adds "1 cancelamento aplicado"; read
    // again when the NFS-e is already cancelled, it counts as "1 já gravado" and gives no notice;
    // with no NFS-e to act on, its file counts as not imported and the result is ComErros.
    return {
        {"versoes_100_e_101_com_e_sem_retencao",
         {{{"a.xml", n100}, {"b.xml", n101}}},
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio, sucesso(QStringLiteral("2 documentos gravados, 0 já gravados, 0 arquivos não importados"))},
         {g12, g13}},
        // The walk of a folder of municipal answers reads the national files too.
        {"municipal_e_nacional_na_mesma_pasta",
         {{{"a.xml", nfseteste::Arquivo(sete)}, {"b.xml", n101}}},
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio, sucesso(QStringLiteral("2 documentos gravados, 0 já gravados, 0 arquivos não importados"))},
         {g13, municipal}},
        {"varias_nfse_num_arquivo",
         {{{"lista.xml", n100 + "\n" + n101 + "\n" + substituta}}},
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio, substituida,
          sucesso(QStringLiteral("3 documentos gravados, 0 já gravados, 1 cancelamento aplicado, 0 arquivos não "
                                 "importados"))},
         {linha(QStringLiteral("12"), QStringLiteral("SUBSTITUIDO"), QStringLiteral("963.50")), g13, g14}},
        // The substitute stored as authorised, the one it replaces as replaced.
        {"substituta",
         {{{"a.xml", n100}}, {{"b.xml", substituta}}},
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio, substituida,
          sucesso(QStringLiteral("1 documento gravado, 0 já gravados, 1 cancelamento aplicado, 0 arquivos não "
                                 "importados"))},
         {linha(QStringLiteral("12"), QStringLiteral("SUBSTITUIDO"), QStringLiteral("963.50")), g14}},
        {"dps_sozinha",
         {{{"a.xml", fixture("imp-dps.xml")}}},
         TResultadoImportacaoNFSe::ComErros,
         {kInicio,
          leitura(
              QStringLiteral("a.xml"),
              QStringLiteral("o documento é uma DPS (nº 12), a declaração da qual a NFS-e é gerada, e não uma NFS-e: "
                             "importe o XML da NFS-e")),
          kErros, comErro(QStringLiteral("0 documentos gravados, 0 já gravados, 1 arquivo não importado"))},
         {}},
        {"pedido_de_evento_sozinho",
         {{{"a.xml", fixture("imp-pedregevento.xml")}}},
         TResultadoImportacaoNFSe::ComErros,
         {kInicio,
          leitura(QStringLiteral("a.xml"),
                  QStringLiteral("o documento é um pedido de registro de evento (e101101) da NFS-e de chave ") +
                      kChave12 + QStringLiteral(", e não um evento registrado: importe o XML do evento")),
          kErros, comErro(QStringLiteral("0 documentos gravados, 0 já gravados, 1 arquivo não importado"))},
         {}},
        {"ambiente_de_homologacao",
         {{{"a.xml", deHomologacao()}, {"b.xml", n101}}},
         TResultadoImportacaoNFSe::ComErros,
         {kInicio,
          leitura(QStringLiteral("a.xml"),
                  QStringLiteral("a NFS-e (nº 12) é do ambiente de homologação (tpAmb 2), um documento de teste sem "
                                 "valor fiscal: não foi importada")),
          kErros, comErro(QStringLiteral("1 documento gravado, 0 já gravados, 1 arquivo não importado"))},
         {g13}},
        // A situation that is no NFS-e generated by the national system.
        {"situacao_nao_gerada",
         {{{"a.xml", QByteArray(n100).replace("<cStat>100</cStat>", "<cStat>108</cStat>")}, {"b.xml", n101}}},
         TResultadoImportacaoNFSe::ComErros,
         {kInicio,
          leitura(QStringLiteral("a.xml"), QStringLiteral("a NFS-e (nº 12) tem a situação de geração cStat 108, que "
                                                          "não é de NFS-e gerada: não foi importada")),
          kErros, comErro(QStringLiteral("1 documento gravado, 0 já gravados, 1 arquivo não importado"))},
         {g13}},
        {"outro_prestador",
         {{{"a.xml", fixture("imp-nfse-outro-prestador.xml")}, {"b.xml", n101}}},
         TResultadoImportacaoNFSe::ComErros,
         {kInicio,
          S(QStringLiteral(
              "Atenção! NFS-e de outro prestador na importação de saída - Nº NFS-e: 15 - Prestador: 33000167000101")),
          kErros, comErro(QStringLiteral("1 documento gravado, 0 já gravados, 0 arquivos não importados"))},
         {g13}},
        // The event read before its NFS-e acts once the folder is stored.
        {"cancelamento_antes_da_nfse",
         {{{"a.xml", cancelamento}, {"b.xml", n100}, {"c.xml", n101}}},
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio, cancelada,
          sucesso(QStringLiteral("2 documentos gravados, 0 já gravados, 1 cancelamento aplicado, 0 arquivos não "
                                 "importados"))},
         {linha(QStringLiteral("12"), QStringLiteral("CANCELADA"), QStringLiteral("963.50")), g13}},
        // Imported again, the event finds its NFS-e cancelled already.
        {"cancelamento_depois_da_nfse_e_de_novo",
         {{{"a.xml", n100}}, {{"e.xml", cancelamento}}, {{"e.xml", cancelamento}}},
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio, sucesso(QStringLiteral("0 documentos gravados, 1 já gravado, 0 arquivos não importados"))},
         {linha(QStringLiteral("12"), QStringLiteral("CANCELADA"), QStringLiteral("963.50"))}},
        {"cancelamento_de_oficio",
         {{{"a.xml", n100}}, {{"e.xml", cancelamentoDeOficio()}}},
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio, cancelada,
          sucesso(QStringLiteral("0 documentos gravados, 0 já gravados, 1 cancelamento aplicado, 0 arquivos não "
                                 "importados"))},
         {linha(QStringLiteral("12"), QStringLiteral("CANCELADA"), QStringLiteral("963.50"))}},
        // The substitution event alone, its substitute not imported: it names it.
        {"substituicao_por_evento",
         {{{"a.xml", n100}, {"b.xml", substituicao}}},
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio, substituida,
          sucesso(QStringLiteral("1 documento gravado, 0 já gravados, 1 cancelamento aplicado, 0 arquivos não "
                                 "importados"))},
         {linha(QStringLiteral("12"), QStringLiteral("SUBSTITUIDO"), QStringLiteral("963.50"))}},
        // With its substitute beside it the NFS-e is replaced once.
        {"substituicao_por_evento_e_substituta",
         {{{"a.xml", substituicao}, {"b.xml", n100}, {"c.xml", substituta}}},
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio, substituida,
          sucesso(QStringLiteral("2 documentos gravados, 0 já gravados, 1 cancelamento aplicado, 0 arquivos não "
                                 "importados"))},
         {linha(QStringLiteral("12"), QStringLiteral("SUBSTITUIDO"), QStringLiteral("963.50")), g14}},
        // An event of the test environment, and one that neither cancels nor
        // replaces: the NFS-e stays as it is.
        {"evento_de_homologacao",
         {{{"a.xml", n100}, {"b.xml", QByteArray(cancelamento).replace("<tpAmb>1</tpAmb>", "<tpAmb>2</tpAmb>")}}},
         TResultadoImportacaoNFSe::ComErros,
         {kInicio,
          leitura(QStringLiteral("b.xml"), QStringLiteral("o documento é um evento (e101101) da NFS-e de chave ") +
                                               kChave12 +
                                               QStringLiteral(" do ambiente de homologação (tpAmb 2), sem valor "
                                                              "fiscal: não foi aplicado")),
          kErros, comErro(QStringLiteral("1 documento gravado, 0 já gravados, 1 arquivo não importado"))},
         {g12}},
        {"evento_que_nao_cancela",
         {{{"a.xml", n100},
           {"b.xml", outroEvento("<e202201><xDesc>Confirmação do Prestador</xDesc></e202201>", "202201")}}},
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio,
          S(QStringLiteral("Arquivo b.xml: o evento (e202201) da NFS-e de chave ") + kChave12 +
            QStringLiteral(" não cancela nem substitui a NFS-e: nada foi alterado")),
          sucesso(QStringLiteral("1 documento gravado, 0 já gravados, 0 arquivos não importados"))},
         {g12}},
        {"evento_de_outro_prestador",
         {{{"a.xml", n100}, {"b.xml", fixture("imp-evento-outro-prestador.xml")}}},
         TResultadoImportacaoNFSe::ComErros,
         {kInicio,
          S(QStringLiteral("Atenção! Evento de NFS-e de outro prestador na importação de saída - Chave NFS-e: ") +
            kChave15 + QStringLiteral(" - Autor: 33000167000101 - arquivo b.xml")),
          kErros, comErro(QStringLiteral("1 documento gravado, 0 já gravados, 0 arquivos não importados"))},
         {g12}},
        {"cancelamento_de_nfse_nao_importada",
         {{{"e.xml", cancelamento}}},
         TResultadoImportacaoNFSe::ComErros,
         {kInicio,
          S(QStringLiteral("Cancelamento de NFS-e não importada - Chave NFS-e: ") + kChave12 +
            QStringLiteral(" - arquivo e.xml")),
          kErros, comErro(QStringLiteral("0 documentos gravados, 0 já gravados, 1 arquivo não importado"))},
         {}},
    };
}

// Reads the whole table, so a row too many fails a case just as a missing one does.
QStringList gravadas(QSqlDatabase db) {
    QStringList r;
    QSqlQuery q(db);
    // The values are read by position below, so the order of the columns matters. If the query
    // fails, the expectation reports it and the list comes back empty.
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT Numero, Situacao, Valor, CNPJ_CPF, Razao_Social, Origem, Modelo, Loja "
                                      "FROM sped_nfe_nfce_nfse_importada ORDER BY Numero")));
    while (q.next()) {
        // Three columns checked in one comparison: Origem "Saida", Modelo "98" and Loja "1" join
        // into "Saida981". They are the same for every row, so the cases need not repeat them.
        EXPECT_EQ(q.value(5).toString() + q.value(6).toString() + q.value(7).toString(), QStringLiteral("Saida981"));
        // Two decimals are forced so that the text does not depend on how the driver gives the
        // number: 963.5 becomes "963.50", with a point in any locale.
        r << QStringList{q.value(0).toString(), q.value(1).toString(), QString::number(q.value(2).toDouble(), 'f', 2),
                         q.value(3).toString(), q.value(4).toString()}
                 .join(QLatin1Char('|'));
    }
    return r;
}

class ImportacaoNFSeNacional : public ::testing::TestWithParam<Caso> {};

// Runs the folders of a case in order through one importer and one database, then compares the
// last result, the last log and the final table.
TEST_P(ImportacaoNFSeNacional, GravaNomeiaEAplica) {
    const Caso& c = GetParam();
    // The scripted interface is shared between tests, so each starts by resetting it.
    ScriptedUI::current().reset();
    // Declared before the importer that uses its connection, so it is destroyed after it.
    testsupport::FirebirdTestDb banco;
    nfeteste::LogMemoria log;
    TImportacaoNFSe importacao(banco.db(), log);
    TResultadoImportacaoNFSe resultado{};
    for (const std::vector<Arquivo>& arquivos : c.pastas) {
        // The folder lives for one turn of the loop and is deleted with its files. A later import
        // can thus find an earlier NFS-e in the database alone, which is what the cases of several
        // folders are about.
        QTemporaryDir pasta;
        for (const Arquivo& a : arquivos)
            nfeteste::grava(pasta.filePath(a.nome), a.dados);
        // Cleared before the opening line is written, so that the log compared below holds the
        // last import and its own first line.
        log.linhas.clear();
        Registra(log, QStringLiteral("- "), TImportacaoNFSe::LinhaInicial());
        resultado = importacao.ImportaPasta({1, kLoja}, pasta.path());
    }
    EXPECT_EQ(resultado, c.resultado);
    // The lines are joined into one standard string because googletest then shows a difference
    // line by line. Order and repetition count: a notice given twice fails.
    EXPECT_EQ(log.textos().join(QLatin1Char('\n')).toStdString(), c.linhas.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(gravadas(banco.db()).join(QLatin1Char('\n')).toStdString(),
              c.gravadas.join(QLatin1Char('\n')).toStdString());
}

// The case's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores. casos() runs when the tests are registered, before the first of them
// starts.
INSTANTIATE_TEST_SUITE_P(Arquivos, ImportacaoNFSeNacional, ::testing::ValuesIn(casos()),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace

namespace {

// A log whose user asks the import to stop once the first file is read.
class LogQueParaNoSegundo : public nfeteste::LogMemoria {
public:
    // At position 0 the first file goes through; from 1 on the answer is yes, so with two files
    // the second is not read.
    bool ParadaPedida() const override { return gaugePosicao >= 1; }
};

// Stopped after the cancellation event, before its NFS-e: the event is not
// named nor its file counted (its NFS-e may be among the files not read);
// the folder imported again whole stores the NFS-e cancelled.
TEST(ImportacaoNFSeNacionalParada, EventoSemSuaNFSeEsperaAProximaImportacao) {
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb banco;
    QTemporaryDir pasta;
    // The names put the event first, so the stop falls between it and the NFS-e it cancels.
    nfeteste::grava(pasta.filePath(QStringLiteral("a.xml")), fixture("imp-evento-cancelamento.xml"));
    nfeteste::grava(pasta.filePath(QStringLiteral("b.xml")), fixture("imp-nfse-100.xml"));
    LogQueParaNoSegundo log;
    TImportacaoNFSe parada(banco.db(), log);
    EXPECT_EQ(parada.ImportaPasta({1, kLoja}, pasta.path()), TResultadoImportacaoNFSe::Parada);
    // The count of files not imported stays at 0 here, whereas the same event alone in a folder
    // read to its end counts as 1.
    EXPECT_EQ(log.textos().join(QLatin1Char('\n')).toStdString(),
              S(TImportacaoNFSe::FimParada() +
                QStringLiteral(": 0 documentos gravados, 0 já gravados, 0 arquivos não importados"))
                  .toStdString());
    EXPECT_EQ(gravadas(banco.db()), QStringList{});

    // An ordinary log, because the first one would still ask for a stop.
    nfeteste::LogMemoria inteiro;
    // A new importer holds nothing of the stopped run, so the event can take effect only by being
    // read from the folder again.
    TImportacaoNFSe importacao(banco.db(), inteiro);
    EXPECT_EQ(importacao.ImportaPasta({1, kLoja}, pasta.path()), TResultadoImportacaoNFSe::Sucesso);
    // The cancellation changes the situation and leaves the value: still 963.50, as for the
    // authorised NFS-e.
    EXPECT_EQ(gravadas(banco.db()),
              QStringList{linha(QStringLiteral("12"), QStringLiteral("CANCELADA"), QStringLiteral("963.50"))});
}

} // namespace
