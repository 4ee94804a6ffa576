// Imports a folder of N NFS-e files (default 1,000; QUORIX_BENCH_NOTAS
// changes it), each a copy of the demo's first NFS-e with its own number,
// into a fresh embedded Firebird database, against its floor measured in the
// same round on another fresh database: each file read, streamed through
// libxml2 and stored as one row committed on its own. Run with FIREBIRD_LOCK
// set to a private folder; QUORIX_BENCH_RODADAS sets the rounds (default 3).
// Reports the minimum and the median of both, their ratios and the peak
// memory; the label says where the databases and files are (TMPDIR):
// "tmpfs" or "disco".

#include "benchsupport.h"

#include "imports/importacaonfse.h"
#include "imports/nfeteste.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

void BM_ImportaPastaNfse(benchmark::State& state) {
    state.SetLabel(benchsupport::MeioDosTemporarios());
    const int n = benchsupport::VariavelInteira("QUORIX_BENCH_NOTAS", 1000);
    const int rodadas = benchsupport::VariavelInteira("QUORIX_BENCH_RODADAS", 3);
    QTemporaryDir pasta;
    QFile modelo(QStringLiteral(QUORIX_DEMO_NFSE "/NFSe-000000101.xml"));
    if (!modelo.open(QIODevice::ReadOnly)) {
        state.SkipWithError("o modelo da NFS-e não pôde ser lido");
        return;
    }
    const QByteArray texto = modelo.readAll();
    for (int i = 1; i <= n; ++i) {
        QFile f(pasta.filePath(QStringLiteral("NFSe-%1.xml").arg(i, 9, 10, QLatin1Char('0'))));
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("a pasta de NFS-e não pôde ser gravada");
            return;
        }
        f.write(QByteArray(texto).replace("<Numero>101</Numero>", "<Numero>" + QByteArray::number(i) + "</Numero>"));
    }
    for (auto _ : state) {
        std::vector<double> importacoes, pisos;
        for (int r = 0; r < rodadas; ++r) {
            {
                testsupport::FirebirdTestDb banco;
                nfeteste::LogMemoria log;
                importacao::TImportacaoNFSe importacao(banco.db(), log);
                QElapsedTimer t;
                t.start();
                importacao.ImportaPasta({1, nfeteste::kLoja}, pasta.path());
                importacoes.push_back(static_cast<double>(t.nsecsElapsed()) / 1e9);
                if (importacao.Gravados() != n) {
                    state.SkipWithError("nem todas as NFS-e foram gravadas");
                    return;
                }
            }
            {
                testsupport::FirebirdTestDb banco;
                QElapsedTimer t;
                t.start();
                const int gravados =
                    benchsupport::PisoImportacao(banco.db(), pasta.path(), QStringLiteral("Saida"), 98);
                pisos.push_back(static_cast<double>(t.nsecsElapsed()) / 1e9);
                if (gravados != n) {
                    state.SkipWithError("o piso não gravou todos os arquivos");
                    return;
                }
            }
        }
        state.counters["arquivos"] = n;
        benchsupport::RelataContraOPiso(state, "importacao", "s", importacoes, pisos);
    }
    state.counters["pico_MB"] = benchsupport::PicoMemoriaMB();
}
BENCHMARK(BM_ImportaPastaNfse)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    // the import's closing message says only that it finished: not written
    return benchsupport::Executa(argc, argv, false);
}
