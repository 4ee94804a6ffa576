// Re-reading 1,000 stored NFS-e texts with LoadFromString after one
// ConfiguraNFSe on a data module over an embedded Firebird database (run
// with FIREBIRD_LOCK set to a private folder), in four blocks of 250 as the
// generation does. Reports documents per second and the peak memory.

#include "app/datamodule.h"
#include "platform/programfolder.h"
#include "platform/win1252.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

QStringList Textos(int n) {
    QFile f(QStringLiteral(QUORIX_FIXTURES_DIR "/nfse-abrasf202.xml"));
    f.open(QIODevice::ReadOnly);
    const QByteArray modelo = f.readAll();
    QStringList r;
    for (int i = 1; i <= n; ++i)
        r << platform::fromWin1252(
            QByteArray(modelo).replace("<Numero>123</Numero>", "<Numero>" + QByteArray::number(i) + "</Numero>"));
    return r;
}

void BM_LerNfseGuardadas(benchmark::State& state) {
    QTemporaryDir pasta;
    platform::SetProgramFolder(pasta.path());
    testsupport::FirebirdTestDb banco;
    app::TConfiguracao config;
    config.BancoPadrao = banco.path();
    config.SenhaAdministrador = QStringLiteral("masterkey");
    app::TDM dm(config);
    dm.ConfiguraNFSe();
    const QStringList textos = Textos(1000);
    for (auto _ : state) {
        for (int bloco = 0; bloco < 4; ++bloco) {
            dm.NFSeX1.NotasFiscais().Clear();
            for (int i = bloco * 250; i < (bloco + 1) * 250; ++i)
                dm.NFSeX1.NotasFiscais().LoadFromString(textos.at(i));
        }
        benchmark::DoNotOptimize(dm.NFSeX1.NotasFiscais().Count());
    }
    state.counters["docs_por_s"] =
        benchmark::Counter(1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    state.counters["pico_MiB"] = static_cast<double>(uso.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_LerNfseGuardadas)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
