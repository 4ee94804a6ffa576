// The month's generation for N stored NFC-e of five items each plus N/20
// received NF-e on an embedded Firebird database (run with FIREBIRD_LOCK set
// to a private folder). The generation and its floor (the month's stored XML
// read back and each text streamed through libxml2 on as many threads as the
// generation's walk takes, `fios`) are measured alike in interleaved rounds
// in the same process (QUORIX_BENCH_RODADAS, default 5; the first round is
// the generation's first run in the process): the minimum and the median of
// each (geracao_min_ms, geracao_med_ms, piso_min_ms, piso_med_ms) and their
// ratios (razao_min, razao_med); geracao_ms, leitura_fluxo_ms and razao_piso
// (also geracao_por_fluxo) are the minima and their ratio. Beside them the
// least processor time of both and their ratio (razao_cpu_piso), razao_piso
// of the same benchmark run again in a process of its own pinned to one core
// and to two (razao_piso_1nucleo, razao_piso_2nucleos), where the walk takes
// the threads those cores give, and the process's peak memory.

#include "benchsupport.h"
#include "fios_da_geracao.h"

#include "generation/icms_ipi/geracao_icms_ipi.h"
#include "platform/programfolder.h"
#include "sped/efd/efdblocos.h"
#include "support/testdb.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_GeracaoMes(benchmark::State& state) {
    const int nfce = static_cast<int>(state.range(0));
    testsupport::FirebirdTestDb db;
    importacao::TTabelaImportada tabela(db.db());
    const QString modeloNfce = benchsupport::LeArquivo(QStringLiteral(QUORIX_FIXTURES_DIR "/saida/s5001.xml"));
    const QString modeloEntrada = benchsupport::LeArquivo(QStringLiteral(QUORIX_FIXTURES_DIR "/entrada/e101.xml"));
    // issued on day 1 + number % 28 of January
    const auto dia = [](int numero) { return QDate(2024, 1, 1 + numero % 28); };
    // the month stored in one transaction (the table set up first): quick
    // also in the processes pinned to some cores, which store it again
    tabela.AtualizaEstrutura();
    const bool emTransacao = db.db().transaction();
    for (int i = 0; i < nfce; ++i)
        benchsupport::Guarda(tabela, QStringLiteral("Saida"), 65, QString::number(10000 + i),
                             benchsupport::NfceCincoItens(modeloNfce, i), dia(10000 + i));
    for (int i = 0; i < nfce / 20; ++i) {
        QString x = modeloEntrada;
        x.replace(QStringLiteral("<cProd>123</cProd>"), QStringLiteral("<cProd>R%1</cProd>").arg(i % 300));
        benchsupport::Guarda(tabela, QStringLiteral("Entrada"), 55, QString::number(100 + i), x, dia(100 + i));
    }
    if (!emTransacao || !db.db().commit()) {
        state.SkipWithError("o mês não foi gravado");
        return;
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
    o.Perfil = QStringLiteral("A");
    o.Finalidade = QStringLiteral("0 - Arquivo Sped Fiscal Original");
    o.Inicio = QDate(2024, 1, 1);
    o.Final = QDate(2024, 1, 31);
    // the layout of the month's period, as the window chooses it
    o.VersaoLeiaute = efd::TextoLeiaute(*efd::LeiauteParaOPeriodo(o.Inicio));
    icms_ipi::TLojaGeracaoICMSIPI loja;
    loja.COD_LOJA = 1;
    loja.LOJAQUORIX = QStringLiteral("001");
    loja.CNPJ_COMPLETO = QStringLiteral("11222333000181");
    loja.UF_COMPLETO = QStringLiteral("TO");
    loja.COD_MUNICIPIO_COMPLETO = QStringLiteral("1702109");
    loja.RAZAO_SOCIAL_CONTABIL_COMPLETO = QStringLiteral("CONTADOR");
    loja.COD_MUNICIPIO_CONTABIL_COMPLETO = QStringLiteral("1702109");
    icms_ipi::TGeracaoICMSIPI g(db.db());
    const int fios = benchsupport::FiosDaGeracao();
    benchsupport::TRodadas medidas;
    for (auto _ : state)
        medidas = benchsupport::MedeEmRodadas(
            benchsupport::VariavelInteira("QUORIX_BENCH_RODADAS", 5),
            [&] {
                if (g.Executa(o, loja) != icms_ipi::TResultadoGeracao::Concluido)
                    state.SkipWithError("a geração falhou");
            },
            [&] {
                if (benchsupport::LeMesEmFluxo(db.db(), o.Inicio, o.Final, loja.COD_LOJA, fios) != nfce + nfce / 20)
                    state.SkipWithError("a leitura do XML guardado não leu todos os documentos");
            });
    benchsupport::RelataGeracao(state, medidas, "geracao_ms", "leitura_fluxo_ms");
    state.counters["fios"] = fios;
    state.counters["geracao_por_fluxo"] = state.counters["razao_piso"];
    state.counters["documentos"] = nfce + nfce / 20;
    state.counters["pico_MB"] = benchsupport::PicoMemoriaMB();
    benchsupport::RelataEmNucleos(state, QStringLiteral("BM_GeracaoMes/%1").arg(nfce));
}
BENCHMARK(BM_GeracaoMes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return benchsupport::Executa(argc, argv);
}
