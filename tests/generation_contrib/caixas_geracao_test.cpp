// What the boxes of the two generations say, each reached through the run
// itself: the end box when no file manager shows the folder, and the refusals
// (by the lock of another station, by the run's own checks) with or without
// the month's file of an earlier run.

#include "geracao_pis_cofins_teste.h"
#include "imports/importacaoconcorrente.h"

#include "generation/icms_ipi/geracao_icms_ipi.h"
#include "imports/travadocumentos.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <string>
#include <vector>

using namespace contribteste;
using testsupport::ScriptedUI;

namespace {

// Runs either generation over one imported month and compares the last box shown with the text
// each case expects. Casos() lists the situations: a folder that does not open, a store locked by
// another connection, and choices of regime and taxation. The test prepares the earlier file if
// asked, runs the generation with or without the lock, then checks the box and what became of the
// month's file.
enum class TGeracao { IcmsIpi, PisCofins };

// One row of the table. An empty escolhas keeps the default options and store, and it is applied
// in PIS/COFINS runs alone. escreve is set where the file's existence is to be checked after the
// run.
struct TCasoCaixa {
    std::string nome;
    TGeracao geracao = TGeracao::PisCofins;
    bool arquivoDoMes = false; // the month's file of an earlier run exists
    bool travada = false;      // another station imports into the store
    std::function<void(pis_cofins::TOpcoesGeracaoPisCofins&, pis_cofins::TLojaGeracaoPisCofins&)> escolhas;
    const char* caixa = ""; // the last box, %1 the month's file, %2 its folder
    bool escreve = false;   // the run writes its file
};

// gtest finds this by argument-dependent lookup and prints the case's name instead of the bytes of
// the struct.
void PrintTo(const TCasoCaixa& c, std::ostream* os) {
    *os << c.nome;
}

// Asks the generators themselves for folder and name, so the test looks where the run writes. The
// ICMS/IPI name also depends on the store, the other on the start date alone.
QString ArquivoDoMes(TGeracao g) {
    if (g == TGeracao::IcmsIpi)
        return icms_ipi::TGeracaoICMSIPI::PastaSaida() + QLatin1Char('/') +
               icms_ipi::TGeracaoICMSIPI::NomeArquivo(geracaoteste::Opcoes().Inicio, geracaoteste::Loja().LOJAQUORIX);
    return pis_cofins::TGeracaoPisCofins::PastaSaida() + QLatin1Char('/') +
           pis_cofins::TGeracaoPisCofins::NomeArquivo(Opcoes().Inicio);
}

// Ends without punctuation, because Casos() closes it in two ways: with a full stop, or with a
// colon and the note that the earlier file was kept.
const char* const kImportacaoEmAndamento = "Uma importação de XML da loja 1 está em andamento (nesta ou em outra "
                                           "estação): aguarde o fim dela e gere o arquivo de novo. Nenhum arquivo "
                                           "foi gravado";

// The lines of the month's zero-rate receipt (25,00) as the box quotes them.
#define AVISO_ALIQUOTA_ZERO(reg)                                                                                       \
    "Atenção! CST 06: a receita de 25,00 foi declarada no registro " reg " sob a natureza genérica 219 (tabela "      \
    "4.3.13). Troque-a pela natureza própria da operação, se houver, antes de transmitir o arquivo.\n\n"
// Macros rather than constants, since the compiler joins adjacent literals and the cases place
// these lines in the middle of a longer text. M410 comes before M810, the order in which the box
// quotes them.
#define AVISOS_ALIQUOTA_ZERO AVISO_ALIQUOTA_ZERO("M410") AVISO_ALIQUOTA_ZERO("M810")

std::vector<TCasoCaixa> Casos() {
    // With 1 in TRIBUTACAO_COMPLETO the run is expected to refuse the consolidated regime as Lucro
    // Real; the two lambdas below set 0, for which the boxes speak of Simples Nacional.
    const auto lucroReal = [](pis_cofins::TOpcoesGeracaoPisCofins& o, pis_cofins::TLojaGeracaoPisCofins& l) {
        o.RegimeIndice = pis_cofins::RegimeConsolidado;
        l.TRIBUTACAO_COMPLETO = 1;
    };
    const auto simplesConsolidada = [](pis_cofins::TOpcoesGeracaoPisCofins& o, pis_cofins::TLojaGeracaoPisCofins& l) {
        o.RegimeIndice = pis_cofins::RegimeConsolidado;
        l.TRIBUTACAO_COMPLETO = 0;
    };
    const auto simplesCaixa = [](pis_cofins::TOpcoesGeracaoPisCofins& o, pis_cofins::TLojaGeracaoPisCofins& l) {
        o.RegimeIndice = pis_cofins::RegimeCaixa;
        l.TRIBUTACAO_COMPLETO = 0;
    };
    const std::string emAndamento = kImportacaoEmAndamento;
    // Static because the cases keep bare pointers from c_str(): local strings would be destroyed
    // when Casos() returns, before the tests read them.
    static const std::string semArquivo = emAndamento + ".";
    static const std::string comArquivo = emAndamento + ": o arquivo anterior do mês foi mantido.";
    // The number of warnings in a box must match the ones quoted in it: 2 for the M410 and M810
    // lines, 3 when the Simples Nacional warning joins them.
    return {
        // the month's zero-rate receipt's two lines
        {"pasta_nao_abre", TGeracao::PisCofins, false, false, nullptr,
         "Arquivo gravado em: %1\n\n" AVISOS_ALIQUOTA_ZERO
         "A geração registrou 2 avisos na aba Mensagens: confira-os antes de transmitir o arquivo.\n\nO arquivo "
         "está na pasta %2."},
        {"trava_pis_sem_arquivo", TGeracao::PisCofins, false, true, nullptr, semArquivo.c_str()},
        {"trava_pis_com_arquivo", TGeracao::PisCofins, true, true, nullptr, comArquivo.c_str()},
        {"trava_icms_sem_arquivo", TGeracao::IcmsIpi, false, true, nullptr, semArquivo.c_str()},
        {"trava_icms_com_arquivo", TGeracao::IcmsIpi, true, true, nullptr, comArquivo.c_str()},
        {"consolidada_lucro_real_sem_arquivo", TGeracao::PisCofins, false, false, lucroReal,
         "A \"Escrituração Consolidada\" é para empresas do regime cumulativo (Lucro Presumido); uma empresa do "
         "Lucro Real escritura suas receitas na \"Escrituração Detalhada\". Escolha-a e gere o arquivo novamente."},
        {"consolidada_lucro_real_com_arquivo", TGeracao::PisCofins, true, false, lucroReal,
         "A \"Escrituração Consolidada\" é para empresas do regime cumulativo (Lucro Presumido); uma empresa do "
         "Lucro Real escritura suas receitas na \"Escrituração Detalhada\". Escolha-a e gere o arquivo novamente. O "
         "arquivo anterior do mês foi mantido."},
        // Written, and its box says why it is not to be delivered, as the
        // log does (the store's one warning).
        {"simples_nacional_consolidada", TGeracao::PisCofins, false, false, simplesConsolidada,
         "Arquivo gravado em: %1\n\nAtenção! Empresa do Simples Nacional: ela não entrega a EFD-Contribuições. O "
         "arquivo foi gerado mesmo assim.\n\n" AVISOS_ALIQUOTA_ZERO
         "A geração registrou 3 avisos na aba Mensagens: confira-os antes de transmitir o arquivo.\n\nO arquivo "
         "está na pasta %2.",
         true},
        {"caixa_simples_nacional_sem_arquivo", TGeracao::PisCofins, false, false, simplesCaixa,
         "\"Regime de Caixa\" recusado: a empresa do Simples Nacional (tributação \"Simples Nacional\" em "
         "\"Configurar Empresa\") não entrega a EFD-Contribuições, e este programa não gera a escrituração pelo "
         "regime de caixa (registros F500 e F510). Se a empresa não é do Simples Nacional, corrija a tributação em "
         "\"Configurar Empresa\"."},
        {"caixa_simples_nacional_com_arquivo", TGeracao::PisCofins, true, false, simplesCaixa,
         "\"Regime de Caixa\" recusado: a empresa do Simples Nacional (tributação \"Simples Nacional\" em "
         "\"Configurar Empresa\") não entrega a EFD-Contribuições, e este programa não gera a escrituração pelo "
         "regime de caixa (registros F500 e F510). Se a empresa não é do Simples Nacional, corrija a tributação em "
         "\"Configurar Empresa\". O arquivo anterior do mês foi mantido."},
    };
}

class CaixasDaGeracao : public testing::TestWithParam<TCasoCaixa> {};

TEST_P(CaixasDaGeracao, TextoDaCaixa) {
    const TCasoCaixa& c = GetParam();
    ScriptedUI& ui = ScriptedUI::current();
    ui.reset();
    // With the folder refused, the end of a successful run has to be told in a box, which is the
    // text compared.
    ui.folderOpens = false;
    const testsupport::FirebirdTestDb db;
    const geracaoteste::PastaPrograma programa;
    Unidades(db.db());
    ImportaCaso(db.db(), Fixtures(QStringLiteral("consolidado")));
    const QString arquivo = ArquivoDoMes(c.geracao);
    // Recognisable content, compared byte for byte after the run to show that a refused generation
    // left the earlier file untouched.
    const QByteArray anterior = "arquivo anterior\r\n";
    if (c.arquivoDoMes) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(arquivo).absolutePath()));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(anterior);
    }
    // The result of Executa is not checked, as many cases expect a refusal; the box and the file
    // tell the outcome.
    const auto gera = [&] {
        geracaoteste::LogGeracao log;
        if (c.geracao == TGeracao::IcmsIpi) {
            icms_ipi::TGeracaoICMSIPI g(db.db(), &log);
            g.Executa(geracaoteste::Opcoes(), geracaoteste::Loja());
            return;
        }
        auto o = Opcoes();
        auto l = Loja();
        // Calling an empty std::function would throw, and the cases with nullptr have none.
        if (c.escolhas)
            c.escolhas(o, l);
        pis_cofins::TGeracaoPisCofins g(db.db(), &log);
        g.Executa(o, l);
    };
    if (c.travada) {
        // The lock is taken on a second connection, as another station would, and lives until this
        // lambda ends, so the whole run on the first connection happens under it.
        concorrencia::TBanco::De(db).ComConexao([&](QSqlDatabase outra) {
            const importacao::TTravaDocumentos trava(outra, 1);
            gera();
        });
    } else {
        gera();
    }
    // Stops here if no box came up, since last() below needs a non-empty list.
    ASSERT_FALSE(ui.texts().isEmpty());
    QString esperada = QString::fromUtf8(c.caixa);
    // The refusals have no markers to fill. Passing both paths in one arg() call replaces %1 and
    // %2 together, so a percent sign in a path is not taken for a marker.
    if (esperada.contains(QStringLiteral("%1")))
        esperada = esperada.arg(QDir::toNativeSeparators(arquivo), QDir::toNativeSeparators(QFileInfo(arquivo).path()));
    EXPECT_EQ(ui.texts().last(), esperada);
    // An earlier file must survive, whatever the reason for the refusal. Without one, a case that
    // writes must leave a file, and one refused by lock or by choices must leave none.
    // pasta_nao_abre matches no branch: its box alone is checked.
    if (c.arquivoDoMes) {
        EXPECT_EQ(geracaoteste::LeArquivo(arquivo), anterior);
    } else if (c.escreve) {
        EXPECT_TRUE(QFileInfo::exists(arquivo));
    } else if (c.travada || c.escolhas) {
        EXPECT_FALSE(QFileInfo::exists(arquivo));
    }
}

// The case names become part of the test names, so they must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Casos, CaixasDaGeracao, testing::ValuesIn(Casos()),
                         [](const testing::TestParamInfo<TCasoCaixa>& i) { return i.param.nome; });

} // namespace
