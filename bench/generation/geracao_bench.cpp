// The month's generation for N stored NFC-e of five items each plus N/20
// received NF-e on an embedded Firebird database (run with FIREBIRD_LOCK set
// to a private folder). Reports the run's time and the process's peak memory,
// and beside it the time of reading the month's stored XML back and streaming
// each text through libxml2.

#include "fluxo_libxml2.h"
#include "generation/icms_ipi/geracao_icms_ipi.h"
#include "generation/icms_ipi/tabelaimportada.h"
#include "platform/programfolder.h"
#include "platform/ui.h"
#include "support/testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Messages go to the error output, so a failed run says why.
class SemJanelas : public platform::UserInterface {
public:
    Answer messageBox(const QString& texto, const QString&, Icon, Buttons) override {
        std::fprintf(stderr, "%s\n", qPrintable(texto));
        return Answer::Ok;
    }
    void showMessage(const QString& texto) override { std::fprintf(stderr, "%s\n", qPrintable(texto)); }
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

// The month's stored XML read back as the generation selects it, each text
// streamed through libxml2; the number of texts that libxml2 read.
int LeMesEmFluxo(const QSqlDatabase& db, const QDate& inicio, const QDate& fim, int loja) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT XML FROM sped_nfe_nfce_nfse_importada WHERE CAST(Data_Emissao AS DATE) "
                                  "BETWEEN CAST(:INI AS DATE) AND CAST(:FIM AS DATE) AND Loja = :LOJA ORDER BY ID")))
        return -1;
    q.bindValue(QStringLiteral(":INI"), inicio.toString(QStringLiteral("yyyy-MM-dd")));
    q.bindValue(QStringLiteral(":FIM"), fim.toString(QStringLiteral("yyyy-MM-dd")));
    q.bindValue(QStringLiteral(":LOJA"), loja);
    if (!q.exec())
        return -1;
    int lidos = 0;
    while (q.next()) {
        const QVariant v = q.value(0);
        const QByteArray xml = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
        if (bench::LeFluxoLibxml2(xml.constData(), static_cast<int>(xml.size())) > 0)
            ++lidos;
    }
    return lidos;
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
    // The conversions of the received documents' CFOP and CST, as a store has them.
    const char* cfops[][3] = {{"5102", "1102", nullptr}, {"5405", "1403", "60"}, {"6403", "2403", nullptr}};
    for (const auto& c : cfops)
        db.exec(QStringLiteral("INSERT INTO sped_cfopconversao (CfopSaida, CfopEntrada, CST_ICMS) VALUES (?, ?, ?)"),
                {QString::fromLatin1(c[0]), QString::fromLatin1(c[1]),
                 c[2] ? QVariant(QString::fromLatin1(c[2])) : QVariant(QMetaType::fromType<QString>())});
    db.exec(QStringLiteral("INSERT INTO sped_cst_conversao (CST_IPI_SAIDA, CST_IPI_ENTRADA, CST_PIS_SAIDA, "
                           "CST_PIS_ENTRADA, CST_COFINS_SAIDA, CST_COFINS_ENTRADA) VALUES (?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("99"), QStringLiteral("49"), QStringLiteral("01"), QStringLiteral("50"),
             QStringLiteral("01"), QStringLiteral("50")});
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
    double geracao = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (g.Executa(o, loja) != icms_ipi::TResultadoGeracao::Concluido)
            state.SkipWithError("a geração falhou");
        geracao = t.nsecsElapsed() / 1e6;
    }
    QElapsedTimer t;
    t.start();
    const int lidos = LeMesEmFluxo(db.db(), o.Inicio, o.Final, loja.COD_LOJA);
    const double fluxo = t.nsecsElapsed() / 1e6;
    if (lidos != nfce + nfce / 20)
        state.SkipWithError("a leitura do XML guardado não leu todos os documentos");
    state.counters["geracao_ms"] = geracao;
    state.counters["leitura_fluxo_ms"] = fluxo;
    state.counters["geracao_por_fluxo"] = fluxo > 0 ? geracao / fluxo : 0;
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
