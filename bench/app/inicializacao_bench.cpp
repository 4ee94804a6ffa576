// Start-up to the main window shown, on the demo store's embedded Firebird
// database (quorix_demo_setup, as scripts/run.sh prepares it, in a temporary
// folder), against its floor measured in the same run: a bare QMainWindow
// shown plus one QIBASE attach of the same database. Each round times one
// start-up (the Qt translation, the settings file, the data module, the
// windows, until the main window is exposed and painted) and one floor;
// reports the minimum and the median of each and their ratios. Run with
// FIREBIRD_LOCK set to a private folder; QUORIX_BENCH_RODADAS sets the rounds
// (default 15).

#include "benchsupport.h"

#include "app/aplicacao.h"
#include "app/configuracao.h"
#include "app/inicializacao.h"
#include "app/tf_sped_fsical.h"
#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTranslator>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Shows the window and runs the events until it is exposed and painted.
void mostra(QWidget& janela) {
    janela.show();
    for (int i = 0; i < 1000 && !(janela.windowHandle() && janela.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The program's start-up up to the main window shown (what ExecutaPrograma
// does before its message loop); the windows are freed afterwards.
double inicio(bool& ok) {
    QElapsedTimer t;
    t.start();
    QTranslator traducaoQt;
    app::InstalaTraducaoQt(traducaoQt);
    ok = app::CriaProgramaComConfiguracao(app::TConfiguracao::NomeArquivo());
    if (ok)
        mostra(*app::F_sped_fsical);
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    app::LiberaProgramaEJanelas();
    return ms;
}

double piso(const app::TConfiguracao& config, bool& ok) {
    const QString nome = QStringLiteral("piso");
    QElapsedTimer t;
    t.start();
    {
        QMainWindow janela;
        mostra(janela);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
        db.setDatabaseName(config.BancoPadrao);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(config.SenhaAdministrador);
        ok = db.open();
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

void BM_InicioAteAJanelaPrincipal(benchmark::State& state) {
    QTemporaryDir pasta;
    const QString demo = pasta.filePath(QStringLiteral("demo"));
    const QString programa = pasta.filePath(QStringLiteral("programa"));
    QDir().mkpath(programa);
    if (QProcess::execute(QStringLiteral(QUORIX_DEMO_SETUP), {demo, programa, QStringLiteral(QUORIX_DEMO_NFE)}) != 0) {
        state.SkipWithError("a preparação da demonstração falhou");
        return;
    }
    platform::SetProgramFolder(programa);
    const app::TConfiguracao config = app::TConfiguracao::Carrega(app::TConfiguracao::NomeArquivo());
    const int n = benchsupport::VariavelInteira("QUORIX_BENCH_RODADAS", 15);
    for (auto _ : state) {
        std::vector<double> inicios, pisos;
        bool ok = true;
        // one round of each first: the first load of Qt's plugins and fonts is in neither
        piso(config, ok);
        inicio(ok);
        for (int i = 0; i < n && ok; ++i) {
            inicios.push_back(inicio(ok));
            pisos.push_back(piso(config, ok));
        }
        if (!ok) {
            state.SkipWithError("o programa ou o piso não abriu o banco da demonstração");
            break;
        }
        benchsupport::RelataContraOPiso(state, "inicio", "ms", inicios, pisos);
    }
    platform::SetProgramFolder(QString());
}
BENCHMARK(BM_InicioAteAJanelaPrincipal)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return benchsupport::Executa(argc, argv);
}
