// The NFS-e folder import against a real embedded Firebird database and
// hand-written ABRASF 2.02 files in a temporary folder.

#include "../generation_icms_ipi/nfeteste.h"

#include "generation/contrib/importacaonfse.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pis_cofins;
using nfeteste::grava;
using nfeteste::kLoja;
using nfeteste::LogMemoria;
using testsupport::ScriptedUI;

namespace {

// Checks the folder import from four sides: the result it returns, the lines it logs, the message
// boxes it shows and the rows left in the table. Most of the checking is table-driven: `casos()`
// lists folders with their expected outcome, and `Importa` writes each folder to disk, answers the
// file dialog, runs the import once per store and compares. The same table runs on Firebird and on
// MariaDB. The tests after it cover the cancelled dialog, the stored XML and a failing insert; the
// last two call `ImportaPasta` directly, without a dialog. The scripted UI is shared by the tests,
// so it has to be reset before an import starts.
const QString kInicio = QStringLiteral("- Processo iniciado...Sped PIS/COFINS Importação XML NFS-e");
const QString kSucesso = QStringLiteral("Processo concluido...XMLs NFS-e importado com sucesso");
const QString kComErro = QStringLiteral("Processo concluido...XMLs NFS-e importado com erro");
// Has no space after the hyphen, unlike the other log lines, so the cases list it as it stands and
// not through `S()`.
const QString kErros = QStringLiteral("-Processo concluido com erros");
const QString kCnpjTomador = QStringLiteral("99888777000166");
const QString kOutroTomador = QStringLiteral("07526557000100");
const QString kCpfTomador = QStringLiteral("12345678909");

// One NFS-e after the ABRASF 2.02 layout. `tomador` of 11 digits is a CPF,
// of 14 a CNPJ, empty leaves the taker out; `retido` is IssRetido 1 (the
// taker withholds) or 2; `status` is the RPS status (2 cancelled).
struct Nfse {
    // The cases fill these members by position, so a new member belongs at the end; put in the
    // middle it would shift the values of the existing cases.
    QString numero;
    QString tomador = kCnpjTomador;
    // The defaults add up to a round total: 950.00 net plus 50.00 of withheld ISS is the 1000.00
    // expected in the row.
    QString liquido = QStringLiteral("950.00");
    QString iss = QStringLiteral("50.00");
    int retido = 1;
    int status = 1;
};

// The multi-argument `arg` replaces all the places in one pass, so text inside the taker block is
// not scanned again for place markers. It takes strings only, hence the conversion of `status` and
// `retido`. The service value and the base stay at 1000.00 whatever `n` holds, so a case with
// another net value shows that the row's value does not come from them.
QByteArray xml(const Nfse& n) {
    QString doc;
    // Only the length decides: 11 characters give a Cpf element, any other non-empty text a Cnpj,
    // with no check of the digits.
    if (n.tomador.size() == 11)
        doc = QStringLiteral("<Cpf>") + n.tomador + QStringLiteral("</Cpf>");
    else if (!n.tomador.isEmpty())
        doc = QStringLiteral("<Cnpj>") + n.tomador + QStringLiteral("</Cnpj>");
    // Without a taker the whole TomadorServico element is missing, not present and empty. The name
    // is "Tomador " plus the document, which `linha()` rebuilds for the expected row.
    const QString tomador =
        n.tomador.isEmpty()
            ? QString()
            : QStringLiteral("<TomadorServico><IdentificacaoTomador><CpfCnpj>%1</CpfCnpj></IdentificacaoTomador>"
                             "<RazaoSocial>Tomador %2</RazaoSocial></TomadorServico>")
                  .arg(doc, n.tomador);
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Nfse versao=\"2.02\"><InfNfse Id=\"nfse%1\">"
               "<Numero>%1</Numero><CodigoVerificacao>ABC</CodigoVerificacao>"
               "<DataEmissao>2024-03-15T10:20:30-03:00</DataEmissao>"
               "<ValoresNfse><BaseCalculo>1000.00</BaseCalculo><Aliquota>0.05</Aliquota><ValorIss>%2</ValorIss>"
               "<ValorLiquidoNfse>%3</ValorLiquidoNfse></ValoresNfse>"
               "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico Id=\"rps%1\">"
               "<Rps><IdentificacaoRps><Numero>%1</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
               "<DataEmissao>2024-03-15</DataEmissao><Status>%4</Status></Rps><Competencia>2024-03-15</Competencia>"
               "<Servico><Valores><ValorServicos>1000.00</ValorServicos><ValorIss>%2</ValorIss>"
               "<Aliquota>5.00</Aliquota></Valores><IssRetido>%5</IssRetido><ItemListaServico>1701</ItemListaServico>"
               "<Discriminacao>Assessoria</Discriminacao><CodigoMunicipio>1702109</CodigoMunicipio>"
               "<ExigibilidadeISS>1</ExigibilidadeISS></Servico>"
               "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj></Prestador>%6"
               "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>")
        .arg(n.numero, n.iss, n.liquido, QString::number(n.status), QString::number(n.retido), tomador)
        .toUtf8();
}

// Well-formed XML of the same namespace whose root is an Rps with no Nfse inside, so the import
// must fail for lack of an NFS-e and not because of the parsing.
const QByteArray kRps = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Rps xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
                        "<InfDeclaracaoPrestacaoServico Id=\"rps46\"><Rps><IdentificacaoRps><Numero>46</Numero>"
                        "<Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2024-03-16</DataEmissao>"
                        "<Status>1</Status></Rps><Servico><Valores><ValorServicos>200.00</ValorServicos></Valores>"
                        "<IssRetido>2</IssRetido><ItemListaServico>0401</ItemListaServico>"
                        "<Discriminacao>Consulta</Discriminacao><CodigoMunicipio>1702109</CodigoMunicipio></Servico>"
                        "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj></Prestador>"
                        "</InfDeclaracaoPrestacaoServico></Rps>";

struct Arquivo {
    QString nome;
    QByteArray dados;
};

struct Caso {
    const char* nome;
    std::vector<Arquivo> arquivos;
    // Needs at least one store: with an empty list no dialog would open, and `Importa` reads the
    // last dialog at its end.
    std::vector<int> lojas; // one run per store number
    // The same CNPJ is passed in each run, also when the store number changes.
    QString cnpjLoja;
    TResultadoImportacaoNFSe resultado; // of the last run
    QStringList linhas;                 // log of the last run, without date and time; "…*" a prefix
    QStringList mensagens;              // message boxes of the last run; "…*" a prefix
    // The whole table after all the runs, not just what the last one added, in the order
    // `gravadas()` reads it: store, number, taker.
    QStringList gravadas;               // Origem|Modelo|Numero|Situacao|Valor|CNPJ_CPF|Razao_Social|Loja
};

// googletest finds this overload by the argument's type and prints the case's name on a failure
// instead of the bytes of the struct.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

// Builds the text `gravadas()` gives for one row, with the fields in the order of its SELECT. An
// empty taker gives an empty name too, so number 5 ends in "1000.00|||1".
QString linha(const QString& numero, const QString& situacao, const QString& valor, const QString& tomador,
              int loja = 1) {
    const QString razao = tomador.isEmpty() ? QString() : QStringLiteral("Tomador ") + tomador;
    return QStringList{QStringLiteral("Saida"), QStringLiteral("98"), numero, situacao, valor, tomador, razao,
                       QString::number(loja)}
        .join(QLatin1Char('|'));
}

QString S(const QString& t) {
    return QStringLiteral("- ") + t;
}

// The expected value is the net value plus the ISS when the taker withholds it, and the net value
// alone otherwise: 1001 gives 950.00 + 50.00 = 1000.00, while 1002, with 200.00 net, 4.00 of ISS
// and `retido` 2, stays at 200.00. A cancelled NFS-e keeps its value, 300.00 for 1003.
std::vector<Caso> casos() {
    // Runs over stores {1, 1} expect three rows and not six, since the second run meets the same
    // NFS-e again. Number 7 for two takers in stores {1, 2} expects four rows, so neither the
    // number alone nor number and taker alone identify a row.
    const QString aut = QStringLiteral("AUTORIZADA");
    // Followed by the file's name. The cases end the text with "*" where the rest of the message
    // is left open, such as the reason given for the XML cut after 200 bytes.
    const QString erro = QStringLiteral("Processo com erro: arquivo ");
    // A refusal and an interruption both keep the rows stored before the file at fault and do not
    // reach the files after it, but they differ for the user: the refusal, with the store's own
    // CNPJ as taker in the third file, expects no message box, the interruption one starting with
    // "Erro: ". With no taker and a store without a CNPJ both are empty, and that must not count
    // as the store being the taker.
    return {
        {"retida_nao_retida_cancelada_cpf_reimportada",
         {{"a.xml", xml({QStringLiteral("1001")})},
          {"b.xml", xml({QStringLiteral("1002"), kCpfTomador, QStringLiteral("200.00"), QStringLiteral("4.00"), 2})},
          {"c.xml",
           xml({QStringLiteral("1003"), kCnpjTomador, QStringLiteral("300.00"), QStringLiteral("6.00"), 2, 2})}},
         {1, 1},
         kLoja,
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio, S(kSucesso)},
         {kSucesso},
         {linha(QStringLiteral("1001"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("1002"), aut, QStringLiteral("200.00"), kCpfTomador),
          linha(QStringLiteral("1003"), QStringLiteral("CANCELADA"), QStringLiteral("300.00"), kCnpjTomador)}},
        {"mesmo_numero_outro_tomador_e_outra_loja",
         {{"a.xml", xml({QStringLiteral("7")})}, {"b.xml", xml({QStringLiteral("7"), kOutroTomador})}},
         {1, 2},
         kLoja,
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio, S(kSucesso)},
         {kSucesso},
         {linha(QStringLiteral("7"), aut, QStringLiteral("1000.00"), kOutroTomador),
          linha(QStringLiteral("7"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("7"), aut, QStringLiteral("1000.00"), kOutroTomador, 2),
          linha(QStringLiteral("7"), aut, QStringLiteral("1000.00"), kCnpjTomador, 2)}},
        {"numero_alem_de_32_bits",
         {{"a.xml", xml({QStringLiteral("202400000000123")})}},
         {1},
         kLoja,
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio, S(kSucesso)},
         {kSucesso},
         {linha(QStringLiteral("202400000000123"), aut, QStringLiteral("1000.00"), kCnpjTomador)}},
        {"loja_como_tomador_no_terceiro",
         {{"a.xml", xml({QStringLiteral("1")})},
          {"b.xml", xml({QStringLiteral("2")})},
          {"c.xml", xml({QStringLiteral("3"), kLoja})},
          {"d.xml", xml({QStringLiteral("4")})}},
         {1},
         kLoja,
         TResultadoImportacaoNFSe::Recusada,
         {kInicio, S(QStringLiteral("Atenção! NFS-e de entrada na importação de saída - Nº NFS-e: 3")), kErros},
         {},
         {linha(QStringLiteral("1"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("2"), aut, QStringLiteral("1000.00"), kCnpjTomador)}},
        {"tomador_vazio_loja_sem_cnpj",
         {{"a.xml", xml({QStringLiteral("5"), QString()})}},
         {1},
         QString(),
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio, S(kSucesso)},
         {kSucesso},
         {linha(QStringLiteral("5"), aut, QStringLiteral("1000.00"), QString())}},
        {"malformado_mantem_anteriores",
         {{"a.xml", xml({QStringLiteral("1")})},
          {"b.xml", xml({QStringLiteral("2")}).left(200)},
          {"c.xml", xml({QStringLiteral("3")})}},
         {1},
         kLoja,
         TResultadoImportacaoNFSe::Interrompida,
         {kInicio, S(erro + QStringLiteral("b.xml: *")), kErros},
         {QStringLiteral("Erro: arquivo b.xml: *")},
         {linha(QStringLiteral("1"), aut, QStringLiteral("1000.00"), kCnpjTomador)}},
        {"somente_rps_mantem_anteriores",
         {{"a.xml", xml({QStringLiteral("1")})}, {"b.xml", kRps}, {"c.xml", xml({QStringLiteral("3")})}},
         {1},
         kLoja,
         TResultadoImportacaoNFSe::Interrompida,
         {kInicio, S(erro + QStringLiteral("b.xml: o arquivo não contém NFS-e*")), kErros},
         {QStringLiteral("Erro: arquivo b.xml: o arquivo não contém NFS-e*")},
         {linha(QStringLiteral("1"), aut, QStringLiteral("1000.00"), kCnpjTomador)}},
        {"outro_xml",
         {{"a.xml", "<?xml version=\"1.0\"?><nota><numero>1</numero></nota>"}},
         {1},
         kLoja,
         TResultadoImportacaoNFSe::Interrompida,
         {kInicio, S(erro + QStringLiteral("a.xml: *")), kErros},
         {QStringLiteral("Erro: arquivo a.xml: *")},
         {}},
        {"pasta_vazia", {}, {1}, kLoja, TResultadoImportacaoNFSe::Sucesso, {kInicio, S(kSucesso)}, {kSucesso}, {}},
    };
}

// Exact, or a prefix when the expected text ends with "*".
void Confere(const QStringList& obtido, const QStringList& esperado) {
    // Guards the indexing below. A failed ASSERT leaves only this function, so the caller still
    // runs its remaining checks.
    ASSERT_EQ(obtido.size(), esperado.size()) << obtido.join(QLatin1Char('\n')).toStdString();
    for (qsizetype i = 0; i < esperado.size(); ++i) {
        const QString& e = esperado[i];
        // "Erro: arquivo a.xml: *" accepts any text that starts with "Erro: arquivo a.xml: "; the
        // star itself is dropped before comparing.
        if (e.endsWith(QLatin1Char('*')))
            EXPECT_TRUE(obtido[i].startsWith(e.chopped(1))) << obtido[i].toStdString();
        else
            EXPECT_EQ(obtido[i], e);
    }
}

QStringList gravadas(QSqlDatabase db) {
    QStringList r;
    QSqlQuery q(db);
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. The ORDER BY fixes
    // the order of the rows, which the comparison with the expected list depends on.
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT Origem, Modelo, Numero, Situacao, Valor, CNPJ_CPF, Razao_Social, Loja "
                                      "FROM sped_nfe_nfce_nfse_importada ORDER BY Loja, Numero, CNPJ_CPF")));
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < 8; ++i) {
            // A NULL and an empty text both turn into "" below, so the taker's column is checked
            // for NULL here, while the two can still be told apart.
            if (i == 5) {
                EXPECT_FALSE(q.value(i).isNull()) << "CNPJ_CPF NULL";
            }
            // The value is formatted to two decimals, so 1000 reads "1000.00" however the database
            // driver hands the number over.
            campos << (i == 4 ? QString::number(q.value(i).toDouble(), 'f', 2) : q.value(i).toString());
        }
        r << campos.join(QLatin1Char('|'));
    }
    return r;
}

// Runs the case's imports on `db` and checks the results.
void Importa(QSqlDatabase db, const Caso& c) {
    ScriptedUI::current().reset();
    QTemporaryDir pasta;
    for (const Arquivo& a : c.arquivos)
        grava(pasta.filePath(a.nome), a.dados);
    ScriptedUI& ui = ScriptedUI::current();
    // One log and one import object serve all the runs of a case, yet the lines compared at the
    // end are those of one run: a second run has to begin its log afresh.
    LogMemoria log;
    TImportacaoNFSe importacao(db, log);
    TResultadoImportacaoNFSe resultado{};
    for (int loja : c.lojas) {
        // Boxes of an earlier run would otherwise be counted with those of the last.
        ui.messages.clear();
        // One dialog answer per run. The picked file is not written to the folder: the import
        // needs only the folder of the path.
        ui.files.push_back(pasta.filePath(QStringLiteral("qualquer.txt")));
        resultado = importacao.Executa({loja, c.cnpjLoja});
    }
    EXPECT_EQ(resultado, c.resultado);
    Confere(log.textos(), c.linhas);
    Confere(ui.texts(), c.mensagens);
    EXPECT_EQ(gravadas(db), c.gravadas);
    // The gauge must be hidden again after a failed run as well as after a good one.
    EXPECT_FALSE(log.gaugeVisivel);
    // The messages tab is expected to open exactly in the cases whose log ends with the error
    // line.
    EXPECT_EQ(log.abaMensagens, c.linhas.contains(kErros));
    EXPECT_EQ(ui.fileDialogFolders.back(), QString());
}

class ImportacaoNFSe : public ::testing::TestWithParam<Caso> {};

TEST_P(ImportacaoNFSe, GravaRegistraEMostra) {
    testsupport::FirebirdTestDb banco;
    Importa(banco.db(), GetParam());
}

// The same folders on the MySQL/MariaDB fallback store the same rows.
TEST_P(ImportacaoNFSe, NoMariaDBGravaAsMesmasLinhas) {
    // Comes before the database is created, so that the requirement is settled before a connection
    // is needed.
    QUORIX_REQUIRE_MYSQL();
    testsupport::MySqlTestDb banco;
    Importa(banco.db(), GetParam());
}

// The case's name becomes part of the test's name, so it must be unique and made of ASCII letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pastas, ImportacaoNFSe, ::testing::ValuesIn(casos()),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(ImportacaoNFSeDialogo, CanceladoSoDeixaALinhaInicial) {
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb banco;
    LogMemoria log;
    TImportacaoNFSe importacao(banco.db(), log);
    // No file was queued in the scripted UI, so the dialog comes back without a choice. The run
    // then ends with no end line, no box and no row.
    EXPECT_EQ(importacao.Executa({1, kLoja}), TResultadoImportacaoNFSe::Cancelada);
    EXPECT_EQ(log.textos(), QStringList{kInicio});
    EXPECT_TRUE(ScriptedUI::current().texts().isEmpty());
    EXPECT_EQ(gravadas(banco.db()), QStringList{});
}

} // namespace

namespace {

// The taker's name keeps its accents in the row, and the stored XML reads
// back to the same number, taker and values.
TEST(ImportacaoNFSeXml, XmlGuardadoReleOsMesmosValores) {
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb banco;
    QTemporaryDir pasta;
    const QString nome = QStringLiteral("Comércio São João");
    QByteArray dados = xml({QStringLiteral("88")});
    // Only the name is replaced: the search text includes "Tomador ", so the same digits inside
    // the Cnpj element stay and can be checked further down.
    dados.replace(QByteArray("Tomador ") + kCnpjTomador.toUtf8(), nome.toUtf8());
    grava(pasta.filePath(QStringLiteral("a.xml")), dados);
    LogMemoria log;
    TImportacaoNFSe importacao(banco.db(), log);
    ASSERT_EQ(importacao.ImportaPasta({1, kLoja}, pasta.path()), TResultadoImportacaoNFSe::Sucesso);

    QSqlQuery q(banco.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Razao_Social, XML FROM sped_nfe_nfce_nfse_importada")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), nome);
    nfse::TNFSeX componente;
    // The component is configured before it loads anything, and then reads the column's text as it
    // would a file's.
    nfse::ConfiguraNFSe(componente);
    ASSERT_TRUE(componente.NotasFiscais().LoadFromString(icms_ipi::TextoDaColuna(q.value(1))));
    ASSERT_EQ(componente.NotasFiscais().Count(), 1);
    const nfse::TNFSe& n = componente.NotasFiscais()[0]->NFSe;
    EXPECT_EQ(n.Numero, QStringLiteral("88"));
    EXPECT_EQ(n.Tomador.RazaoSocial, nome);
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, kCnpjTomador);
    // The XML keeps the net value and the ISS apart, 950.00 and 50.00, while the row's value
    // column holds their sum.
    EXPECT_DOUBLE_EQ(n.ValoresNfse.ValorLiquidoNfse, 950.0);
    EXPECT_DOUBLE_EQ(n.ValoresNfse.ValorIss, 50.0);
}

} // namespace

namespace {

// A database error (a number longer than its column) stops the walk
// naming the file; the rows stored before it stay.
TEST(ImportacaoNFSeBanco, ErroDoBancoNomeiaOArquivo) {
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb banco;
    QTemporaryDir pasta;
    grava(pasta.filePath(QStringLiteral("a.xml")), xml({QStringLiteral("1")}));
    // 300 digits still make well-formed XML, so b.xml passes the reading and fails when the row is
    // stored.
    const QByteArray longo = xml({QString(300, QLatin1Char('9'))});
    grava(pasta.filePath(QStringLiteral("b.xml")), longo);
    grava(pasta.filePath(QStringLiteral("c.xml")), xml({QStringLiteral("3")}));
    LogMemoria log;
    // `ImportaPasta` does not log the initial line itself, so the test does it, to compare the
    // same log a run through the dialog leaves.
    icms_ipi::Registra(log, QStringLiteral("- "), TImportacaoNFSe::LinhaInicial());
    TImportacaoNFSe importacao(banco.db(), log);
    EXPECT_EQ(importacao.ImportaPasta({1, kLoja}, pasta.path()), TResultadoImportacaoNFSe::Interrompida);
    Confere(log.textos(), {kInicio, QStringLiteral("- Processo com erro: arquivo b.xml: *"), kErros});
    Confere(ScriptedUI::current().texts(), {QStringLiteral("Erro: arquivo b.xml: *")});
    EXPECT_FALSE(log.gaugeVisivel);
    // Only number 1 is there: b.xml left no row and c.xml, though valid, was not reached.
    EXPECT_EQ(gravadas(banco.db()), QStringList{linha(QStringLiteral("1"), QStringLiteral("AUTORIZADA"),
                                                      QStringLiteral("1000.00"), kCnpjTomador)});
}

} // namespace
