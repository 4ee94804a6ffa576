// The closing-inventory import at size, on embedded Firebird:
//  - BM_ImportaPlanilha: a workbook of N rows (default 100,000;
//    QUORIX_BENCH_LINHAS changes it), written with libxlsxwriter's
//    constant-memory mode, read and imported through the whole command;
//  - BM_EstoqueDoBanco: the stock of P products (default 20,000;
//    QUORIX_BENCH_PRODUTOS) over M movement lines (default 1,000,000;
//    QUORIX_BENCH_MOVIMENTOS) computed and stored.
// Run each in its own process (--benchmark_filter) for its peak memory; run
// with FIREBIRD_LOCK set to a private folder.

#include "app/conexao.h"
#include "platform/ui.h"
#include "registers/inventarioimportacao.h"
#include "registers/registersteste.h"
#include "support/planilhateste.h"
#include "support/testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// Answers the import's dialogs without opening a window: yes to a question, arquivo to a file
// choice. Messages are not printed; the last one stays in ultima, where a benchmark finds the text
// for its error.
class SemJanelas : public platform::UserInterface {
public:
    Answer messageBox(const QString&, const QString&, Icon, Buttons) override { return Answer::Yes; }
    void showMessage(const QString& m) override { ultima = m; }
    QString openFile(const QString&, const QString&, const QString&) override { return arquivo; }
    bool openFolder(const QString&) override { return true; }
    QString arquivo;
    QString ultima;
};

// Points to the object in main, which sets it before the benchmarks run. Benchmark functions
// receive only a State, so they reach the dialog answers through this pointer.
SemJanelas* ui = nullptr;

// An unset variable, text that is not an integer, zero and negative numbers all give padrao, so
// "abc" or "-5" leaves the default size.
int tamanho(const char* variavel, int padrao) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(variavel, &ok);
    return ok && n > 0 ? n : padrao;
}

// ru_maxrss is in KiB on Linux, hence the division. It is the highest point of the process so far
// and never goes down.
double picoMB() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return static_cast<double>(uso.ru_maxrss) / 1024.0;
}

std::unique_ptr<app::TConexao> conexao(const testsupport::FirebirdTestDb& banco) {
    return registersteste::ConexaoFirebird(banco);
}

// The workbook is written once, outside the loop. The time the library reports also covers
// creating the database and counting its rows; the counter "segundos" holds the command alone.
void BM_ImportaPlanilha(benchmark::State& state) {
    const int n = tamanho("QUORIX_BENCH_LINHAS", 100000);
    QTemporaryDir pasta;
    ui->arquivo = pasta.filePath(QStringLiteral("inventario.xlsx"));
    const bool escrito = testsupport::EscrevePlanilha(
        ui->arquivo,
        [n](lxw_workbook* wb, lxw_worksheet* ws) {
            lxw_format* data = workbook_add_format(wb);
            // A worksheet stores a date as a plain number; the format is what marks the cell as a
            // date.
            format_set_num_format(data, "dd/mm/yyyy");
            const char* cab[] = {"Data", "Código", "Descrição", "Custo", "Quantidade", "Unidade"};
            for (int c = 0; c < 6; ++c)
                worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), cab[c], nullptr);
            lxw_datetime dia{2024, 1, 31, 0, 0, 0};
            // Row 0 holds the headings, so item i sits in row i. Constant-memory mode flushes a
            // row when a later one begins, so the rows must be written in ascending order.
            for (int i = 1; i <= n; ++i) {
                const lxw_row_t r = static_cast<lxw_row_t>(i);
                worksheet_write_datetime(ws, r, 0, &dia, data);
                worksheet_write_string(ws, r, 1, QByteArray::number(100000 + i).constData(), nullptr);
                worksheet_write_string(ws, r, 2, ("Produto de inventário " + QByteArray::number(i)).constData(),
                                       nullptr);
                worksheet_write_number(ws, r, 3, 1.25 + i % 100, nullptr);
                // Every 37th row has quantity zero, and the row count after the import expects
                // those rows to be stored too.
                worksheet_write_number(ws, r, 4, i % 37, nullptr);
                worksheet_write_string(ws, r, 5, i % 3 ? "UN" : "KG", nullptr);
            }
        },
        true);
    if (!escrito) {
        state.SkipWithError("planilha não escrita");
        return;
    }
    const double antes = picoMB();
    for (auto _ : state) {
        // A new database for each iteration keeps rows of an earlier import out of the count
        // below.
        testsupport::FirebirdTestDb banco;
        auto c = conexao(banco);
        QElapsedTimer t;
        t.start();
        const bool ok = registers::TImportacaoInventario(c->database(), *c, 1).ImportaExcel();
        const double s = t.nsecsElapsed() / 1e9;
        if (!ok)
            state.SkipWithError(ui->ultima.toStdString().c_str());
        if (banco.scalar(QStringLiteral("SELECT COUNT(*) FROM sped_inventariofiscal")).toInt() != n)
            state.SkipWithError("nem todas as linhas foram gravadas");
        state.counters["linhas"] = n;
        state.counters["segundos"] = s;
        state.counters["linhas_por_s"] = n / s;
        c.reset();
    }
    state.counters["pico_MB_antes"] = antes;
    state.counters["pico_MB"] = picoMB();
}
BENCHMARK(BM_ImportaPlanilha)->Iterations(1)->Unit(benchmark::kSecond);

void BM_EstoqueDoBanco(benchmark::State& state) {
    const int produtos = tamanho("QUORIX_BENCH_PRODUTOS", 20000);
    const int movimentos = tamanho("QUORIX_BENCH_MOVIMENTOS", 1000000);
    testsupport::FirebirdTestDb banco;
    {
        QSqlDatabase db = banco.db();
        // One transaction around all the inserts spares a commit for each row.
        db.transaction();
        QSqlQuery q(db);
        q.exec(QStringLiteral("INSERT INTO movim (cdmovim, e_s) VALUES (1, 'E')"));
        q.exec(QStringLiteral("INSERT INTO movim (cdmovim, e_s) VALUES (2, 'S')"));
        q.exec(QStringLiteral("INSERT INTO unidade (cdund, descrund) VALUES ('1', 'UN')"));
        q.prepare(QStringLiteral("INSERT INTO mercad (cdmrc, descrmerc, custo, cdund, status, tipoproduto) VALUES "
                                 "(?, ?, ?, '1', 'A', 'P')"));
        for (int i = 0; i < produtos; ++i) {
            q.bindValue(0, QString::number(100000 + i));
            q.bindValue(1, QStringLiteral("Produto %1").arg(i));
            q.bindValue(2, 1.5 + i % 50);
            q.exec();
        }
        QSqlQuery l(db);
        l.prepare(QStringLiteral("INSERT INTO lancamovim (cdmovim, cdmrc, quantidade, lojaorg, DtMvMrc) VALUES (?, ?, "
                                 "?, ?, CAST(? AS DATE))"));
        for (int i = 0; i < movimentos; ++i) {
            // Two entries for each exit: i = 0 and 1 use movement 1 ('E'), i = 2 uses movement 2
            // ('S').
            l.bindValue(0, i % 3 == 2 ? 2 : 1);
            l.bindValue(1, QString::number(100000 + (i * 7919) % produtos));
            l.bindValue(2, 1 + i % 5);
            l.bindValue(3, i % 10 == 0 ? QStringLiteral("002") : QStringLiteral("001"));
            // The dates run from 2023-01-01 to 2024-02-04. Offset 395 is 2024-01-31, the date
            // given to ImportaBanco, so offsets 396 to 399 fall after it.
            l.bindValue(4, QDate(2023, 1, 1).addDays(i % 400).toString(Qt::ISODate));
            l.exec();
        }
        // The commit comes before the command's connection is made, so that its queries can see
        // these rows.
        db.commit();
    }
    auto c = conexao(banco);
    const double antes = picoMB();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const bool ok = registers::TImportacaoInventario(c->database(), *c, 1).ImportaBanco(QDate(2024, 1, 31));
        const double s = t.nsecsElapsed() / 1e9;
        if (!ok)
            state.SkipWithError(ui->ultima.toStdString().c_str());
        state.counters["produtos"] = produtos;
        state.counters["movimentos"] = movimentos;
        state.counters["segundos"] = s;
        state.counters["produtos_por_s"] = produtos / s;
        state.counters["movimentos_por_s"] = movimentos / s;
    }
    state.counters["pico_MB_antes"] = antes;
    state.counters["pico_MB"] = picoMB();
    c.reset();
}
// The database is filled outside the loop, so a second iteration would start from the stock stored
// by the first.
BENCHMARK(BM_EstoqueDoBanco)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    // Qt reads this variable when QApplication is built, so it must be set first. A value from the
    // environment wins; without one, no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SemJanelas semJanelas;
    ui = &semJanelas;
    platform::SetUI(&semJanelas);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
