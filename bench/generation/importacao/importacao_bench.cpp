// Imports a folder of N issued NFC-e files of five items each (default 10,000;
// QUORIX_BENCH_NOTAS changes it) into an embedded Firebird database, then
// imports it again (all found stored). Run with FIREBIRD_LOCK set to a private folder. Reports files
// per second of each run and the process's peak memory.

#include "benchsupport.h"

#include "generation/icms_ipi/importacaonfe.h"
#include "generation_icms_ipi/nfeteste.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

int quantidade() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("QUORIX_BENCH_NOTAS", &ok);
    return ok && n > 0 ? n : 10000;
}

void BM_ImportaPastaNfce(benchmark::State& state) {
    const int n = quantidade();
    QTemporaryDir pasta;
    const nfeteste::Modelos modelos(QStringLiteral(QUORIX_FIXTURES_DIR));
    for (int i = 0; i < n; ++i) {
        nfeteste::Documento d;
        d.mod = 65;
        d.serie = 1 + i % 3; // three cash registers, numbers repeated across them
        d.nNF = 1 + i / 3;
        d.emitente = nfeteste::kLoja;
        d.dest = i % 10 == 0 ? QStringLiteral("12345678909") : QString();
        nfeteste::grava(pasta.filePath(QStringLiteral("nfce%1.xml").arg(i, 6, 10, QLatin1Char('0'))),
                        // items 1 to 5 with codes 001 to 005
                        benchsupport::CincoItens(modelos.monta(d), "001", [](int item) {
                            return QByteArray::number(item).rightJustified(3, '0');
                        }));
    }
    for (auto _ : state) {
        testsupport::FirebirdTestDb banco;
        nfeteste::LogMemoria log;
        icms_ipi::TImportacaoNFe importacao(banco.db(), log);
        QElapsedTimer t;
        t.start();
        importacao.ImportaPasta(icms_ipi::TTipoImportacao::Saida, {1, nfeteste::kLoja}, pasta.path());
        const double primeira = t.nsecsElapsed() / 1e9;
        if (importacao.Gravados() != n)
            state.SkipWithError("nem todas as notas foram gravadas");
        t.restart();
        importacao.ImportaPasta(icms_ipi::TTipoImportacao::Saida, {1, nfeteste::kLoja}, pasta.path());
        const double segunda = t.nsecsElapsed() / 1e9;
        if (importacao.Repetidos() != n)
            state.SkipWithError("a segunda importação gravou de novo");
        state.counters["arquivos"] = n;
        state.counters["arq_por_s_1a"] = n / primeira;
        state.counters["arq_por_s_2a"] = n / segunda;
    }
    state.counters["pico_MB"] = benchsupport::PicoMemoriaMB();
}
BENCHMARK(BM_ImportaPastaNfce)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    // the import's closing message says only that it finished: not written
    return benchsupport::Executa(argc, argv, false);
}
