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
//
// A second case imports 1,000 NFC-e into an empty store and the same files
// into a store already holding 300,000 rows of other numbers
// (QUORIX_BENCH_LINHAS changes it), in parts of 100 taken in turn, both
// databases without forced writes, and reports the milliseconds per
// document of each and their ratio (razao_loja_cheia).

#include "benchsupport.h"

#include "generation/icms_ipi/importacaonfe.h"
#include "generation_icms_ipi/nfeteste.h"
#include "support/testdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ibase.h>
#include <vector>

namespace {

constexpr int kPorParte = 1000;

// n issued NFC-e of the demo store in folders of `porParte` files under
// `raiz`: three cash registers, numbers 1 to n/3 repeated across them, one
// in ten to an identified consumer. The folders, in order.
std::vector<QString> GravaNfce(const QDir& raiz, int n, int porParte) {
    const nfeteste::Modelos modelos(QStringLiteral(QUORIX_FIXTURES_DIR));
    std::vector<QString> partes;
    for (int i = 0; i < n; ++i) {
        if (i % porParte == 0) {
            partes.push_back(raiz.filePath(QStringLiteral("parte%1").arg(partes.size(), 3, 10, QLatin1Char('0'))));
            raiz.mkpath(partes.back());
        }
        nfeteste::Documento d;
        d.mod = 65;
        d.serie = 1 + i % 3;
        d.nNF = 1 + i / 3;
        d.emitente = nfeteste::kLoja;
        d.dest = i % 10 == 0 ? QStringLiteral("12345678909") : QString();
        nfeteste::grava(QDir(partes.back()).filePath(QStringLiteral("nfce%1.xml").arg(i, 6, 10, QLatin1Char('0'))),
                        // items 1 to 5 with codes 001 to 005
                        benchsupport::CincoItens(modelos.monta(d), "001", [](int item) {
                            return QByteArray::number(item).rightJustified(3, '0');
                        }));
    }
    return partes;
}

void BM_ImportaPastaNfce(benchmark::State& state) {
    const int n = benchsupport::VariavelInteira("QUORIX_BENCH_NOTAS", 10000);
    QTemporaryDir pasta;
    const std::vector<QString> partes = GravaNfce(QDir(pasta.path()), n, kPorParte);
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

// Stores `linhas` authorised NFC-e of store 1, numbered from 1,000,000 (none
// of the imported numbers), 300 a day back from 15 January 2024, 10% to an
// identified consumer, each with a small XML: one block run in the engine.
// False when it fails or the table does not hold them then.
bool EncheLoja(const QSqlDatabase& db, int linhas) {
    // The block takes the number of rows from a variable of the connection:
    // exec(text) hands it to the engine as it stands, where its own
    // variables would be taken for parameters by prepare().
    QSqlQuery conta(db);
    if (!conta.prepare(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'LINHAS', ?) FROM RDB$DATABASE")))
        return false;
    conta.addBindValue(QString::number(linhas));
    if (!conta.exec() || !conta.next()) // the variable is set as the row is read
        return false;
    {
        // The block's transaction ends with its query.
        QSqlQuery bloco(db);
        if (!bloco.exec(QStringLiteral(
                "EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE n INTEGER; BEGIN n = "
                "CAST(RDB$GET_CONTEXT('USER_SESSION', 'LINHAS') AS INTEGER); WHILE (i < n) DO BEGIN INSERT INTO "
                "sped_nfe_nfce_nfse_importada (Origem, Modelo, Numero, Data_Emissao, Valor, Situacao, XML, CNPJ_CPF, "
                "Razao_Social, Loja) VALUES ('Saida', '65', 1000000 + :i, DATEADD(-(:i / 300) DAY TO TIMESTAMP "
                "'2024-01-15 10:30:00'), 49.9, 'AUTORIZADA', '<nfeProc><NFe><infNFe Id=\"NFe' || (1000000 + :i) || "
                "'\"/></NFe></nfeProc>', IIF(MOD(:i, 10) = 0, '12345678909', ''), '', 1); i = i + 1; END END")))
            return false;
    }
    QSqlQuery guardadas(db);
    return guardadas.exec(QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada")) && guardadas.next() &&
           guardadas.value(0).toInt() == linhas;
}

// Turns the database's forced writes off: the engine leaves its page writes
// to the system. Both stores then meet the disk alike, and its flushes, the
// same for either store, no longer outweigh the work compared. False when it
// fails.
bool SemEscritaForcada(const QString& arquivo) {
    const QByteArray nome = QFile::encodeName(arquivo);
    const char dpb[] = {
        isc_dpb_version1, isc_dpb_user_name, 6, 'S', 'Y', 'S', 'D', 'B', 'A', isc_dpb_force_write, 1, 0};
    ISC_STATUS_ARRAY status;
    isc_db_handle banco = 0;
    if (isc_attach_database(status, 0, nome.constData(), &banco, sizeof dpb, dpb))
        return false;
    isc_detach_database(status, &banco);
    return true;
}

constexpr int kNotasLojaCheia = 1000;
constexpr int kPorParteLojaCheia = 100;

void BM_ImportaEmLojaCheia(benchmark::State& state) {
    const int linhas = benchsupport::VariavelInteira("QUORIX_BENCH_LINHAS", 300000);
    QTemporaryDir pasta;
    const std::vector<QString> partes = GravaNfce(QDir(pasta.path()), kNotasLojaCheia, kPorParteLojaCheia);
    for (auto _ : state) {
        testsupport::FirebirdTestDb vazia;
        testsupport::FirebirdTestDb cheia;
        if (!SemEscritaForcada(vazia.path()) || !SemEscritaForcada(cheia.path()))
            state.SkipWithError("a escrita forçada não foi desligada");
        QElapsedTimer t;
        t.start();
        if (!EncheLoja(cheia.db(), linhas))
            state.SkipWithError("a loja cheia não foi preenchida");
        const double enchimento = t.nsecsElapsed() / 1e9;
        nfeteste::LogMemoria logVazia, logCheia;
        icms_ipi::TImportacaoNFe naVazia(vazia.db(), logVazia);
        icms_ipi::TImportacaoNFe naCheia(cheia.db(), logCheia);
        double tempoVazia = 0, tempoCheia = 0;
        int gravadosVazia = 0, gravadosCheia = 0;
        // Each part goes into both stores, the first of them in turn.
        for (size_t p = 0; p < partes.size(); ++p) {
            for (int vez = 0; vez < 2; ++vez) {
                const bool naCheiaAgora = (p + vez) % 2 == 1;
                icms_ipi::TImportacaoNFe& importacao = naCheiaAgora ? naCheia : naVazia;
                t.restart();
                importacao.ImportaPasta(icms_ipi::TTipoImportacao::Saida, {1, nfeteste::kLoja}, partes[p]);
                (naCheiaAgora ? tempoCheia : tempoVazia) += t.nsecsElapsed() / 1e9;
                (naCheiaAgora ? gravadosCheia : gravadosVazia) += importacao.Gravados();
            }
        }
        if (gravadosVazia != kNotasLojaCheia || gravadosCheia != kNotasLojaCheia)
            state.SkipWithError("nem todas as notas foram gravadas");
        state.SetIterationTime(tempoCheia);
        state.counters["linhas_na_loja"] = linhas;
        state.counters["enchimento_s"] = enchimento;
        state.counters["ms_por_nota_vazia"] = tempoVazia * 1000 / kNotasLojaCheia;
        state.counters["ms_por_nota_cheia"] = tempoCheia * 1000 / kNotasLojaCheia;
        state.counters["razao_loja_cheia"] = tempoCheia / tempoVazia;
    }
}
BENCHMARK(BM_ImportaEmLojaCheia)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    // the import's closing message says only that it finished: not written
    return benchsupport::Executa(argc, argv, false);
}
