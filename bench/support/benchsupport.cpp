/*
 * Shared tools for benchmarks that compare a piece of work with a floor, the least work that
 * libxml2 and plain SQL need for the same data. Helpers build and store test documents, and two
 * floor routines stream them through LeFluxoLibxml2. MedeEmRodadas times work and floor in turn,
 * and RelataGeracao turns its rounds into counters. RelataEmNucleos runs the program again on one
 * and two cores and copies the "razao_piso" counter from the child's JSON. Executa sets up Qt and
 * the silent user interface before it runs the registered benchmarks.
 */
#include "benchsupport.h"
#include "fluxo_libxml2.h"

#include "imports/arquivoxml.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <linux/magic.h>
#include <mutex>
#include <sched.h>
#include <sys/resource.h>
#include <sys/vfs.h>
#include <thread>
#include <utility>

namespace benchsupport {

// Never waits for a user: the text takes the path of showMessage, which prints it only when
// m_escreve is set, and the answer is Ok whatever buttons were asked for.
platform::UserInterface::Answer SemJanelas::messageBox(const QString& texto, const QString&, Icon, Buttons) {
    showMessage(texto);
    return Answer::Ok;
}

void SemJanelas::showMessage(const QString& texto) {
    if (m_escreve)
        std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
}

// A file that cannot be opened gives an empty string, just as an empty file does, so the caller
// cannot tell them apart by the text.
QString LeArquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Cuts out the item numbered 1, from its opening tag through its closing one (the 6 is the length
// of "</det>"), and puts five copies in its place. Text without that exact opening tag comes back
// unchanged. codigo must be the item's present code, or the copies keep it.
QByteArray CincoItens(const QByteArray& xml, const QByteArray& codigo,
                      const std::function<QByteArray(int)>& codigoDoItem) {
    const qsizetype de = xml.indexOf("<det nItem=\"1\">");
    if (de < 0)
        return xml;
    const qsizetype ate = xml.indexOf("</det>", de) + 6;
    const QByteArray item = xml.mid(de, ate - de);
    const QByteArray tag = "<cProd>" + codigo + "</cProd>";
    QByteArray itens;
    for (int i = 1; i <= 5; ++i) {
        // Each copy starts from the untouched item, because the replacements look for number 1 and
        // the original code, which an already changed copy no longer has.
        QByteArray d = item;
        d.replace("nItem=\"1\"", "nItem=\"" + QByteArray::number(i) + '"');
        d.replace(tag, "<cProd>" + codigoDoItem(i) + "</cProd>");
        itens += d;
    }
    return xml.left(de) + itens + xml.mid(ate);
}

// The codes run on from one document to the next and wrap at 700: n = 1 gives P6 to P10, n = 2
// gives P11 to P15, n = 140 gives P1 to P5. The model must carry code A1 and number 5001 for the
// replacements to take effect.
QString NfceCincoItens(const QString& modelo, int n) {
    QString x = QString::fromUtf8(
        CincoItens(modelo.toUtf8(), "A1", [n](int i) { return "P" + QByteArray::number((n * 5 + i) % 700); }));
    x.replace(QStringLiteral("<nNF>5001</nNF>"), QStringLiteral("<nNF>%1</nNF>").arg(n));
    return x;
}

void Guarda(const importacao::TTabelaImportada& tabela, const QString& origem, int modelo, const QString& numero,
            const QString& xml, const QDate& dia) {
    importacao::TDocumentoImportado d;
    d.Origem = origem;
    d.Modelo = modelo;
    d.Numero = numero;
    d.Data_Emissao = QDateTime(dia, QTime(10, 0));
    d.Situacao = QStringLiteral("AUTORIZADA");
    d.XML = xml;
    d.Loja = 1;
    tabela.Insere(d);
}

// Returns how many texts libxml2 read to the end, or -1 when the query fails. The calling thread
// alone touches the query, since a Qt SQL connection belongs to one thread; fios - 1 helpers parse
// what it queues. Both dates are included in the range.
int LeMesEmFluxo(const QSqlDatabase& db, const QDate& inicio, const QDate& fim, int loja, int fios) {
    QSqlQuery q(db);
    // Forward-only lets the driver drop rows already passed instead of caching a whole month of
    // XML.
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT XML FROM sped_nfe_nfce_nfse_importada WHERE CAST(Data_Emissao AS DATE) "
                                  "BETWEEN CAST(:INI AS DATE) AND CAST(:FIM AS DATE) AND Loja = :LOJA ORDER BY ID")))
        return -1;
    q.bindValue(QStringLiteral(":INI"), inicio.toString(QStringLiteral("yyyy-MM-dd")));
    q.bindValue(QStringLiteral(":FIM"), fim.toString(QStringLiteral("yyyy-MM-dd")));
    q.bindValue(QStringLiteral(":LOJA"), loja);
    if (!q.exec())
        return -1;
    // Atomic because the helpers and the calling thread all count here. A text that libxml2
    // rejects is not counted, so the total then falls below the number of rows.
    std::atomic<int> lidos{0};
    const auto le = [&lidos](const QByteArray& xml) {
        if (bench::LeFluxoLibxml2(xml.constData(), static_cast<int>(xml.size())) > 0)
            ++lidos;
    };
    std::mutex mutex;
    std::condition_variable haLinha;
    std::deque<QByteArray> porLer;
    bool acabou = false;
    std::vector<std::thread> outros;
    for (int i = 1; i < fios; ++i)
        outros.emplace_back([&] {
            for (;;) {
                QByteArray xml;
                {
                    std::unique_lock<std::mutex> trava(mutex);
                    haLinha.wait(trava, [&] { return acabou || !porLer.empty(); });
                    // An empty queue after the wait means that acabou is set. Testing the queue
                    // and not the flag makes the helpers finish the queued texts before they
                    // leave.
                    if (porLer.empty())
                        return;
                    xml = std::move(porLer.front());
                    porLer.pop_front();
                }
                // Parsed after the lock is released, so that other threads can use the queue
                // meanwhile.
                le(xml);
            }
        });
    // At most four waiting texts per helper, which bounds the memory: fios = 4 gives 3 helpers and
    // 12 places. With fios = 1 the limit is 0 and the calling thread parses every text itself.
    const std::size_t limite = outros.size() * 4;
    while (q.next()) {
        const QVariant v = q.value(0);
        // The column may arrive as bytes or as text, depending on the driver; libxml2 gets bytes
        // either way.
        QByteArray xml = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
        bool entregue = false;
        {
            const std::lock_guard<std::mutex> trava(mutex);
            if (porLer.size() < limite) {
                porLer.push_back(std::move(xml));
                entregue = true;
            }
        }
        // With the queue full, the calling thread parses the text instead of waiting for room. It
        // still owns xml then, because the move happens only when there is a place.
        if (entregue)
            haLinha.notify_one();
        else
            le(xml);
    }
    {
        // Set under the mutex: otherwise a helper that has just tested the condition but is not
        // yet asleep could miss the notification and wait forever.
        const std::lock_guard<std::mutex> trava(mutex);
        acabou = true;
    }
    haLinha.notify_all();
    // The helpers use this function's locals by reference, so they must end before it returns;
    // only then is lidos final.
    for (std::thread& t : outros)
        t.join();
    return lidos;
}

// The floor of an import: each file is read, streamed once and inserted as one row, with fixed
// values except for the number and the XML. Returns the rows written, or -1 at the first failure.
// It opens no transaction, so the caller decides whether earlier rows are kept.
int PisoImportacao(const QSqlDatabase& db, const QString& pasta, const QString& origem, int modelo) {
    const QDir dir(pasta);
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("INSERT INTO sped_nfe_nfce_nfse_importada (Origem, Modelo, Numero, Data_Emissao, "
                                  "Valor, Situacao, XML, CNPJ_CPF, Razao_Social, Loja) VALUES (:ORIGEM, :MODELO, "
                                  ":NUMERO, :DATA_EMISSAO, :VALOR, :SITUACAO, :XML, :CNPJ_CPF, :RAZAO_SOCIAL, :LOJA)")))
        return -1;
    int gravados = 0;
    for (const QString& nome : importacao::ArquivosXml(pasta)) {
        QFile f(dir.filePath(nome));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray dados = f.readAll();
        // Zero nodes means that libxml2 refused the text; stopping here keeps a stream that ended
        // early from passing as a fast floor.
        if (bench::LeFluxoLibxml2(dados.constData(), static_cast<int>(dados.size())) == 0)
            return -1;
        q.bindValue(QStringLiteral(":ORIGEM"), origem);
        q.bindValue(QStringLiteral(":MODELO"), modelo);
        q.bindValue(QStringLiteral(":NUMERO"), QString::number(gravados + 1));
        q.bindValue(QStringLiteral(":DATA_EMISSAO"), QDateTime(QDate(2024, 1, 10), QTime(10, 0)));
        q.bindValue(QStringLiteral(":VALOR"), 49.9);
        q.bindValue(QStringLiteral(":SITUACAO"), QStringLiteral("AUTORIZADA"));
        q.bindValue(QStringLiteral(":XML"), QString::fromUtf8(dados));
        q.bindValue(QStringLiteral(":CNPJ_CPF"), QStringLiteral("11222333000181"));
        q.bindValue(QStringLiteral(":RAZAO_SOCIAL"), QStringLiteral("LOJA MODELO LTDA"));
        q.bindValue(QStringLiteral(":LOJA"), 1);
        if (!q.exec())
            return -1;
        ++gravados;
    }
    return gravados;
}

int VariavelInteira(const char* nome, int padrao) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(nome, &ok);
    return ok && n > 0 ? n : padrao;
}

namespace {

// Sorts its own copy, so the caller's rounds keep their order. Needs at least one value. {5, 1, 3}
// gives 3, and {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

} // namespace

// Counter names are built from the arguments: "geracao" and "ms" give geracao_min_ms and
// piso_min_ms. The ratios divide minimum by minimum and median by median, not round by round, so
// the lists may differ in length. With either list empty no counter is set.
void RelataContraOPiso(benchmark::State& state, const std::string& nome, const std::string& unidade,
                       const std::vector<double>& medidas, const std::vector<double>& pisos) {
    if (medidas.empty() || pisos.empty())
        return;
    const double minimo = *std::min_element(medidas.begin(), medidas.end());
    const double minimoPiso = *std::min_element(pisos.begin(), pisos.end());
    const double med = mediana(medidas);
    const double medPiso = mediana(pisos);
    state.counters[nome + "_min_" + unidade] = minimo;
    state.counters[nome + "_med_" + unidade] = med;
    state.counters["piso_min_" + unidade] = minimoPiso;
    state.counters["piso_med_" + unidade] = medPiso;
    state.counters["razao_min"] = minimo / minimoPiso;
    state.counters["razao_med"] = med / medPiso;
}

// Work and floor alternate within each round, so a change in the machine's load reaches both.
// Entry i of all four lists belongs to round i.
TRodadas MedeEmRodadas(int rodadas, const std::function<void()>& passo, const std::function<void()>& piso) {
    TRodadas r;
    const auto mede = [](const std::function<void()>& f, std::vector<double>& ms, std::vector<double>& cpu) {
        QElapsedTimer t;
        t.start();
        const double antes = CpuDoProcessoMs();
        f();
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        // This is CPU time of the whole process, so work on several threads can exceed the elapsed
        // time: two threads busy for 100 ms cost about 200 ms.
        cpu.push_back(CpuDoProcessoMs() - antes);
    };
    for (int i = 0; i < rodadas; ++i) {
        mede(passo, r.passo, r.cpuPasso);
        mede(piso, r.piso, r.cpuPiso);
    }
    return r;
}

void RelataGeracao(benchmark::State& state, const TRodadas& r, const std::string& contadorPasso,
                   const std::string& contadorPiso) {
    if (r.passo.empty())
        return;
    RelataContraOPiso(state, "geracao", "ms", r.passo, r.piso);
    const auto minimo = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    // The four minima are taken separately and may come from different rounds.
    const double passo = minimo(r.passo), piso = minimo(r.piso);
    const double cpuPasso = minimo(r.cpuPasso), cpuPiso = minimo(r.cpuPiso);
    state.counters[contadorPasso] = passo;
    state.counters[contadorPiso] = piso;
    // MedeEmNucleos looks this counter up by name in the child's JSON, so a new name must be
    // changed in RelataEmNucleos as well.
    state.counters["razao_piso"] = piso > 0 ? passo / piso : 0;
    state.counters["cpu_geracao_ms"] = cpuPasso;
    state.counters["cpu_piso_ms"] = cpuPiso;
    state.counters["razao_cpu_piso"] = cpuPiso > 0 ? cpuPasso / cpuPiso : 0;
    state.counters["rodadas"] = static_cast<double>(r.passo.size());
}

double CpuDoProcessoMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

namespace {
constexpr char kNucleosDoProcesso[] = "QUORIX_BENCH_NUCLEOS";
} // namespace

// True in a child started by MedeEmNucleos. Only the variable's presence counts, not its value.
bool ProcessoFixado() {
    return qEnvironmentVariableIsSet(kNucleosDoProcesso);
}

// Runs this same executable under taskset and returns the named counter of its first result. A
// negative value means failure; 0 means that the process may not use enough cores, which is not
// treated as an error.
double MedeEmNucleos(const QString& filtro, int nucleos, const char* contador) {
    cpu_set_t permitidos;
    CPU_ZERO(&permitidos);
    if (sched_getaffinity(0, sizeof permitidos, &permitidos) != 0)
        return -1;
    QStringList lista;
    // Picks from the cores this process is allowed to use, since numbering from 0 could name a
    // forbidden one: with 2, 3 and 5 allowed, two cores give "2,3".
    for (int c = 0; c < CPU_SETSIZE && lista.size() < nucleos; ++c)
        if (CPU_ISSET(c, &permitidos))
            lista << QString::number(c);
    if (lista.size() < nucleos) {
        std::fprintf(stderr, "%s não medido em %d núcleos: o processo só pode usar %lld\n", qPrintable(filtro), nucleos,
                     static_cast<long long>(lista.size()));
        return 0;
    }
    QProcess medida;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Marks the child, so that its own RelataEmNucleos returns at once instead of starting further
    // processes without end.
    ambiente.insert(QLatin1String(kNucleosDoProcesso), QString::number(nucleos));
    medida.setProcessEnvironment(ambiente);
    medida.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The "^" and the "/" fix both ends of the name: filter BM_X runs BM_X/100 but not BM_XY/100.
    // A benchmark whose full name has no "/" part would not match.
    medida.start(QStringLiteral("taskset"),
                 {QStringLiteral("-c"), lista.join(QLatin1Char(',')), QCoreApplication::applicationFilePath(),
                  QStringLiteral("--benchmark_filter=^") + filtro + QLatin1Char('/'),
                  QStringLiteral("--benchmark_format=json")});
    // The -1 removes the time limit, since a benchmark may run longer than the default 30 seconds.
    if (!medida.waitForFinished(-1) || medida.exitStatus() != QProcess::NormalExit || medida.exitCode() != 0) {
        std::fprintf(stderr, "%s em %d núcleos: taskset ou o processo falhou (%s)\n", qPrintable(filtro), nucleos,
                     qPrintable(medida.errorString()));
        return -1;
    }
    // the JSON of the run; a line the program wrote before it is skipped
    const QByteArray saida = medida.readAllStandardOutput();
    const QJsonArray resultados =
        QJsonDocument::fromJson(saida.mid(saida.indexOf('{'))).object().value(QLatin1String("benchmarks")).toArray();
    const QJsonObject r = resultados.isEmpty() ? QJsonObject() : resultados.first().toObject();
    // A benchmark that called SkipWithError still ends the process normally, so the error has to
    // be read from its result.
    if (r.value(QLatin1String("error_occurred")).toBool() || !r.contains(QLatin1String(contador))) {
        std::fprintf(stderr, "%s em %d núcleos: sem o contador %s\n", qPrintable(filtro), nucleos, contador);
        return -1;
    }
    return r.value(QLatin1String(contador)).toDouble();
}

void RelataEmNucleos(benchmark::State& state, const QString& filtro) {
    if (ProcessoFixado())
        return;
    for (const auto& [nucleos, contador] : {std::pair(1, "razao_piso_1nucleo"), std::pair(2, "razao_piso_2nucleos")}) {
        const double razao = MedeEmNucleos(filtro, nucleos, "razao_piso");
        if (razao < 0)
            state.SkipWithError("a medida em núcleos fixados falhou");
        state.counters[contador] = razao;
    }
}

// Tells whether the temporary folder lives in memory or not, which matters when comparing times
// that include file access. Any file system other than tmpfs counts as "disco"; "?" means that the
// query failed.
std::string MeioDosTemporarios() {
    struct statfs meio {};
    if (statfs(QFile::encodeName(QDir::tempPath()).constData(), &meio) != 0)
        return "?";
    return meio.f_type == TMPFS_MAGIC ? "tmpfs" : "disco";
}

// The peak covers the whole life of the process, so a benchmark that runs after a larger one
// reports the larger one's peak.
double PicoMemoriaMB() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return static_cast<double>(uso.ru_maxrss) / 1024.0;
}

int Executa(int argc, char** argv, bool escreveMensagens) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own options out of argc and argv before the benchmark library reads the rest.
    // MedeEmNucleos also needs this object for the path of the executable.
    QApplication app(argc, argv);
    SemJanelas ui(escreveMensagens);
    platform::SetUI(&ui);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // ui is destroyed when this function returns, so the platform layer must let go of the pointer
    // first.
    platform::SetUI(nullptr);
    return 0;
}

} // namespace benchsupport
