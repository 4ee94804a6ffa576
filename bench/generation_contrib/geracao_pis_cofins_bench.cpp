// The month's EFD-Contribuições generation for N stored NFC-e of five items
// each, N/10 NFS-e and 500 received NF-e on an embedded Firebird database
// (run with FIREBIRD_LOCK set to a private folder). The second argument is
// the bookkeeping regime's index (1 consolidated); a detailed regime is the
// month of a Lucro Real store (blocks C and A, purchases by item). The
// generation and its floor (the same stored month read back in one query
// and streamed through libxml2 on as many threads as the generation's walk
// takes, `fios`) are measured alike in interleaved rounds in the same
// process (QUORIX_BENCH_RODADAS, default 5; the first round is the
// generation's first run in the process): the minimum and the median of
// each (geracao_min_ms, geracao_med_ms, piso_min_ms, piso_med_ms) and their
// ratios (razao_min, razao_med); geracao_ms, piso_ms and razao_piso are the
// minima and their ratio. Beside them the least processor time of both and
// their ratio (razao_cpu_piso), razao_piso of the same benchmark in a
// process of its own pinned to one core and to two (razao_piso_1nucleo,
// razao_piso_2nucleos), and the process's peak memory; run one size per
// process for its own peak (--benchmark_filter=.../1000/).

#include "benchsupport.h"
#include "fios_da_geracao.h"

#include "generation/contrib/geracao_pis_cofins.h"
#include "platform/programfolder.h"
#include "platform/win1252.h"
#include "support/testdb.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_GeracaoPisCofinsMes(benchmark::State& state) {
    const int nfce = static_cast<int>(state.range(0));
    const int nfse = nfce / 10;
    testsupport::FirebirdTestDb db;
    importacao::TTabelaImportada tabela(db.db());
    const QString modeloNfce = benchsupport::LeArquivo(QStringLiteral(QUORIX_FIXTURES_DIR "/saida/s5001.xml"));
    // The NFS-e text as the NFS-e import stores it: the file's bytes taken
    // one character each, as the NFS-e list loads a file.
    QFile arquivoNfse(QStringLiteral(QUORIX_NFSE_FIXTURE));
    const QString modeloNfse =
        arquivoNfse.open(QIODevice::ReadOnly) ? platform::fromWin1252(arquivoNfse.readAll()) : QString();
    const QString modeloEntrada = benchsupport::LeArquivo(QStringLiteral(QUORIX_FIXTURES_DIR "/entrada/e101.xml"));
    if (modeloNfce.isEmpty() || modeloNfse.isEmpty() || modeloEntrada.isEmpty()) {
        state.SkipWithError("modelos de XML ausentes");
        return;
    }
    // the month stored in one transaction (the table set up first): quick
    // also in the processes pinned to some cores, which store it again
    tabela.AtualizaEstrutura();
    const bool emTransacao = db.db().transaction();
    for (int i = 0; i < nfce; ++i)
        benchsupport::Guarda(tabela, QStringLiteral("Saida"), 65, QString::number(10000 + i),
                             benchsupport::NfceCincoItens(modeloNfce, i), QDate(2024, 1, 1 + i % 31));
    for (int i = 0; i < nfse; ++i) {
        QString x = modeloNfse;
        x.replace(QStringLiteral("<Numero>123</Numero>"), QStringLiteral("<Numero>%1</Numero>").arg(5000 + i));
        benchsupport::Guarda(tabela, QStringLiteral("Saida"), 98, QString::number(5000 + i), x,
                             QDate(2024, 1, 1 + i % 31));
    }
    const bool detalhado = state.range(1) != pis_cofins::RegimeConsolidado;
    constexpr int entradas = 500;
    for (int i = 0; i < entradas; ++i) {
        QString x = modeloEntrada;
        x.replace(QStringLiteral("<nNF>101</nNF>"), QStringLiteral("<nNF>%1</nNF>").arg(20000 + i));
        // a different product per ten documents: the purchases group by product
        x.replace(QStringLiteral("<cProd>123</cProd>"), QStringLiteral("<cProd>P%1</cProd>").arg(i / 10));
        benchsupport::Guarda(tabela, QStringLiteral("Entrada"), 55, QString::number(20000 + i), x,
                             QDate(2024, 1, 1 + i % 31));
    }
    if (!emTransacao || !db.db().commit()) {
        state.SkipWithError("o mês não foi gravado");
        return;
    }
    if (detalhado) {
        QSqlQuery q(db.db());
        for (const char* sql :
             {"INSERT INTO sped_cfopconversao (CfopSaida, CfopEntrada) VALUES ('5102', '1102')",
              "INSERT INTO sped_cfopconversao (CfopSaida, CfopEntrada) VALUES ('5405', '1403')",
              "INSERT INTO sped_cst_conversao (CST_IPI_SAIDA, CST_IPI_ENTRADA, CST_PIS_SAIDA, CST_PIS_ENTRADA, "
              "CST_COFINS_SAIDA, CST_COFINS_ENTRADA) VALUES ('99', '49', '01', '50', '01', '50')"})
            if (!q.exec(QString::fromLatin1(sql))) {
                state.SkipWithError("conversões não gravadas");
                return;
            }
    }
    QTemporaryDir pasta;
    platform::SetProgramFolder(pasta.path());
    pis_cofins::TOpcoesGeracaoPisCofins o;
    o.VersaoLeiaute = QStringLiteral("006 - A partir de 01/01/2023");
    o.Finalidade = QStringLiteral("0 - Arquivo Sped Pis e Cofins Original");
    o.FinalidadeIndice = 0;
    o.RegimeIndice = static_cast<int>(state.range(1));
    o.Inicio = QDate(2024, 1, 1);
    o.Final = QDate(2024, 1, 31);
    pis_cofins::TLojaGeracaoPisCofins loja;
    loja.COD_LOJA = 1;
    loja.CNPJ_COMPLETO = QStringLiteral("11222333000181");
    loja.NOME_RAZAO_SOCIAL_COMPLETO = QStringLiteral("LOJA MODELO LTDA");
    loja.UF_COMPLETO = QStringLiteral("TO");
    loja.COD_MUNICIPIO_COMPLETO = QStringLiteral("1702109");
    loja.RAZAO_SOCIAL_CONTABIL_COMPLETO = QStringLiteral("CONTADOR");
    loja.COD_MUNICIPIO_CONTABIL_COMPLETO = QStringLiteral("1702109");
    loja.TRIBUTACAO_COMPLETO = detalhado ? 1 : 2; // Lucro Real in the detailed regime
    pis_cofins::TGeracaoPisCofins g(db.db());
    const int documentos = nfce + nfse + entradas;
    const int fios = benchsupport::FiosDaGeracao();
    benchsupport::TRodadas medidas;
    for (auto _ : state)
        medidas = benchsupport::MedeEmRodadas(
            benchsupport::VariavelInteira("QUORIX_BENCH_RODADAS", 5),
            [&] {
                if (g.Executa(o, loja) != pis_cofins::TResultadoGeracaoPisCofins::Concluido ||
                    !QFile::exists(g.CaminhoArquivo()))
                    state.SkipWithError("a geração falhou");
            },
            [&] {
                if (benchsupport::LeMesEmFluxo(db.db(), o.Inicio, o.Final, loja.COD_LOJA, fios) != documentos)
                    state.SkipWithError("a leitura do XML guardado não leu todos os documentos");
            });
    benchsupport::RelataGeracao(state, medidas, "geracao_ms", "piso_ms");
    state.counters["fios"] = fios;
    state.counters["documentos"] = documentos;
    state.counters["pico_MB"] = benchsupport::PicoMemoriaMB();
    platform::SetProgramFolder(QString());
    benchsupport::RelataEmNucleos(state, QStringLiteral("BM_GeracaoPisCofinsMes/%1/%2").arg(nfce).arg(state.range(1)));
}
// {NFC-e, regime index}: the consolidated and the detailed regime ("Escrituração
// Detalhada", index 2) at 1,000 and 10,000 NFC-e.
BENCHMARK(BM_GeracaoPisCofinsMes)
    ->Args({1000, pis_cofins::RegimeConsolidado})
    ->Args({10000, pis_cofins::RegimeConsolidado})
    ->Args({1000, 2})
    ->Args({10000, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return benchsupport::Executa(argc, argv);
}
