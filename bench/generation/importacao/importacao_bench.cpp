// Imports a folder of N issued NFC-e files of five items each (default 10,000;
// QUORIX_BENCH_NOTAS changes it) into an embedded Firebird database, then
// imports it again (all found stored). Run with FIREBIRD_LOCK set to a
// private folder. Beside the first import, the floor of an import
// (benchsupport::PisoImportacao: each file read, streamed through libxml2
// and stored as one row committed on its own) runs on a fresh database of
// its own; the files are taken in parts of 1,000, the import and the floor
// one part after the other, so that both meet the same load. Reports the
// ratio of the first import to its floor (razao_piso), files per second of
// each run and the process's peak memory.

#include "benchsupport.h"

#include "generation/icms_ipi/importacaonfe.h"
#include "generation_icms_ipi/nfeteste.h"
#include "support/testdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kPorParte = 1000;

void BM_ImportaPastaNfce(benchmark::State& state) {
    const int n = benchsupport::VariavelInteira("QUORIX_BENCH_NOTAS", 10000);
    QTemporaryDir pasta;
    const QDir raiz(pasta.path());
    const nfeteste::Modelos modelos(QStringLiteral(QUORIX_FIXTURES_DIR));
    std::vector<QString> partes;
    for (int i = 0; i < n; ++i) {
        if (i % kPorParte == 0) {
            partes.push_back(raiz.filePath(QStringLiteral("parte%1").arg(partes.size(), 3, 10, QLatin1Char('0'))));
            raiz.mkpath(partes.back());
        }
        nfeteste::Documento d;
        d.mod = 65;
        d.serie = 1 + i % 3; // three cash registers, numbers repeated across them
        d.nNF = 1 + i / 3;
        d.emitente = nfeteste::kLoja;
        d.dest = i % 10 == 0 ? QStringLiteral("12345678909") : QString();
        nfeteste::grava(QDir(partes.back()).filePath(QStringLiteral("nfce%1.xml").arg(i, 6, 10, QLatin1Char('0'))),
                        // items 1 to 5 with codes 001 to 005
                        benchsupport::CincoItens(modelos.monta(d), "001", [](int item) {
                            return QByteArray::number(item).rightJustified(3, '0');
                        }));
    }
    for (auto _ : state) {
        testsupport::FirebirdTestDb banco;
        testsupport::FirebirdTestDb bancoDoPiso;
        nfeteste::LogMemoria log;
        icms_ipi::TImportacaoNFe importacao(banco.db(), log);
        double primeira = 0, piso = 0;
        int gravados = 0, noPiso = 0;
        QElapsedTimer t;
        for (const QString& parte : partes) {
            t.start();
            importacao.ImportaPasta(icms_ipi::TTipoImportacao::Saida, {1, nfeteste::kLoja}, parte);
            primeira += t.nsecsElapsed() / 1e9;
            gravados += importacao.Gravados();
            t.restart();
            const int r = benchsupport::PisoImportacao(bancoDoPiso.db(), parte, QStringLiteral("Saida"), 65);
            piso += t.nsecsElapsed() / 1e9;
            if (r < 0)
                state.SkipWithError("o piso não leu ou não gravou um arquivo");
            noPiso += r;
        }
        if (gravados != n || noPiso != n)
            state.SkipWithError("nem todas as notas foram gravadas");
        double segunda = 0;
        int repetidos = 0;
        for (const QString& parte : partes) {
            t.restart();
            importacao.ImportaPasta(icms_ipi::TTipoImportacao::Saida, {1, nfeteste::kLoja}, parte);
            segunda += t.nsecsElapsed() / 1e9;
            repetidos += importacao.Repetidos();
        }
        if (repetidos != n)
            state.SkipWithError("a segunda importação gravou de novo");
        state.SetIterationTime(primeira);
        state.counters["arquivos"] = n;
        state.counters["razao_piso"] = primeira / piso;
        state.counters["piso_s"] = piso;
        state.counters["arq_por_s_1a"] = n / primeira;
        state.counters["arq_por_s_2a"] = n / segunda;
    }
    state.counters["pico_MB"] = benchsupport::PicoMemoriaMB();
}
BENCHMARK(BM_ImportaPastaNfce)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    // the import's closing message says only that it finished: not written
    return benchsupport::Executa(argc, argv, false);
}
