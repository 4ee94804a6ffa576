// The month's generation for N stored NFC-e of five items each plus N/20
// received NF-e on an embedded Firebird database (run with FIREBIRD_LOCK set
// to a private folder). Reports the run's time and the process's peak memory.

#include "generation/icms_ipi/geracao_icms_ipi.h"
#include "generation/icms_ipi/tabelaimportada.h"
#include "platform/programfolder.h"
#include "platform/ui.h"
#include "support/testdb.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

class SemJanelas : public platform::UserInterface {
public:
    Answer messageBox(const QString&, const QString&, Icon, Buttons) override { return Answer::Ok; }
    void showMessage(const QString&) override {}
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    void openFolder(const QString&) override {}
};

QString Fixture(const char* nome) {
    QFile f(QStringLiteral(QUORIX_FIXTURES_DIR "/") + QLatin1String(nome));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// An NFC-e with five items, number n.
QString Nfce(const QString& modelo, int n) {
    QString x = modelo;
    static const QRegularExpression det(QStringLiteral("<det nItem=\"1\">.*</det>"));
    const QString item = det.match(x).captured(0);
    QString itens;
    for (int i = 1; i <= 5; ++i) {
        QString d = item;
        d.replace(QStringLiteral("nItem=\"1\""), QStringLiteral("nItem=\"%1\"").arg(i));
        d.replace(QStringLiteral("<cProd>A1</cProd>"), QStringLiteral("<cProd>P%1</cProd>").arg((n * 5 + i) % 700));
        itens += d;
    }
    x.replace(item, itens);
    x.replace(QStringLiteral("<nNF>5001</nNF>"), QStringLiteral("<nNF>%1</nNF>").arg(n));
    return x;
}

void Guarda(const icms_ipi::TTabelaImportada& tabela, const QString& origem, int modelo, int numero,
            const QString& xml) {
    icms_ipi::TDocumentoImportado d;
    d.Origem = origem;
    d.Modelo = modelo;
    d.Numero = QString::number(numero);
    d.Data_Emissao = QDateTime(QDate(2024, 1, 1 + numero % 28), QTime(10, 0));
    d.Situacao = QStringLiteral("AUTORIZADA");
    d.XML = xml;
    d.Loja = 1;
    tabela.Insere(d);
}

void BM_GeracaoMes(benchmark::State& state) {
    const int nfce = static_cast<int>(state.range(0));
    testsupport::FirebirdTestDb db;
    icms_ipi::TTabelaImportada tabela(db.db());
    const QString modeloNfce = Fixture("saida/s5001.xml");
    const QString modeloEntrada = Fixture("entrada/e101.xml");
    for (int i = 0; i < nfce; ++i)
        Guarda(tabela, QStringLiteral("Saida"), 65, 10000 + i, Nfce(modeloNfce, i));
    for (int i = 0; i < nfce / 20; ++i) {
        QString x = modeloEntrada;
        x.replace(QStringLiteral("<cProd>123</cProd>"), QStringLiteral("<cProd>R%1</cProd>").arg(i % 300));
        Guarda(tabela, QStringLiteral("Entrada"), 55, 100 + i, x);
    }
    QTemporaryDir pasta;
    platform::SetProgramFolder(pasta.path());
    icms_ipi::TOpcoesGeracaoICMSIPI o;
    o.VersaoLeiaute = QStringLiteral("017 - A partir de 01/01/2023");
    o.Perfil = QStringLiteral("A");
    o.Finalidade = QStringLiteral("0 - Arquivo Sped Fiscal Original");
    o.Inicio = QDate(2024, 1, 1);
    o.Final = QDate(2024, 1, 31);
    icms_ipi::TLojaGeracaoICMSIPI loja;
    loja.COD_LOJA = 1;
    loja.LOJAQUORIX = QStringLiteral("001");
    loja.CNPJ_COMPLETO = QStringLiteral("11222333000181");
    loja.UF_COMPLETO = QStringLiteral("TO");
    loja.COD_MUNICIPIO_COMPLETO = QStringLiteral("1702109");
    loja.RAZAO_SOCIAL_CONTABIL_COMPLETO = QStringLiteral("CONTADOR");
    loja.COD_MUNICIPIO_CONTABIL_COMPLETO = QStringLiteral("1702109");
    icms_ipi::TGeracaoICMSIPI g(db.db());
    for (auto _ : state) {
        if (g.Executa(o, loja) != icms_ipi::TResultadoGeracao::Concluido)
            state.SkipWithError("a geração falhou");
    }
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    state.counters["documentos"] = nfce + nfce / 20;
    state.counters["pico_MB"] = static_cast<double>(uso.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_GeracaoMes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SemJanelas ui;
    platform::SetUI(&ui);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
