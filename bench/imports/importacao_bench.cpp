// Imports a folder of N issued NFC-e files of five items each (default 10,000;
// QUORIX_BENCH_NOTAS changes it) into an embedded Firebird database, then
// imports it again (all found stored). Run with FIREBIRD_LOCK set to a
// private folder. Beside the first import, the floor of an import
// (benchsupport::PisoImportacao: each file read, streamed through libxml2
// and stored as one row committed on its own) runs on a fresh database of
// its own; the files are taken in parts of 1,000, the import and the floor
// one part after the other, so that both meet the same load. The first
// import and its floor are measured alike in rounds, each on fresh
// databases (QUORIX_BENCH_RODADAS_IMPORTACAO, default 3): the minimum and
// the median of each (importacao_min_s, importacao_med_s, piso_min_s,
// piso_med_s) and their ratios (razao_min, razao_med); razao_piso is the
// ratio of the minima. Also the files per second of the fastest first
// import and of the second import, and the process's peak memory.
//
// A second case imports 1,000 NFC-e into an empty store and the same files
// into a store already holding 300,000 rows of other numbers
// (QUORIX_BENCH_LINHAS changes it), in parts of 100 taken in turn, both
// databases without forced writes, and reports the milliseconds per
// document of each and their ratio (razao_loja_cheia).
//
// A third case, on embedded Firebird and (when MYSQL_TEST_* name a server) on
// MariaDB, imports 1,000 entry NF-e of one supplier, numbers 1 to 100 in
// series 1 to 10, into a store whose numbers repeat: each of them stored for
// 300 other suppliers (QUORIX_BENCH_POR_NUMERO changes it), 30,000 rows of
// an XML of 2 KB; into a store of as many rows whose numbers are none of the
// imported ones, where the look-up
// of a document's number meets its own row alone, as the duplicate look-up
// (number and party) meets it in either store; and into an empty store. The
// parts of 100 go into the three in turn. It reports the milliseconds per
// document of each and razao_numero_repetido, the store of repeated numbers
// against the store of as many rows of other numbers.
//
// A fourth case imports 1,000 NFC-e in one file, a lot, against the same
// NFC-e one per file (razao_lote, time), and the lot again in a process of
// its own that imported nothing before, whose growth of peak memory over the
// file's size is razao_memoria_lote.
//
// Each case's label says where its databases and files are (TMPDIR):
// "tmpfs" or "disco"; scripts/bench.sh runs them on both.

#include "benchsupport.h"

#include "imports/importacaonfe.h"
#include "imports/nfeteste.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ibase.h>
#include <vector>

namespace {

constexpr int kPorParte = 1000;

// Writes n files `prefixo`000000.xml, ... (the text of file i given by
// `documento`) in folders of `porParte` files under `raiz`. The folders, in
// order.
std::vector<QString> GravaEmPartes(const QDir& raiz, int n, int porParte, const QString& prefixo,
                                   const std::function<QByteArray(int)>& documento) {
    std::vector<QString> partes;
    for (int i = 0; i < n; ++i) {
        if (i % porParte == 0) {
            partes.push_back(raiz.filePath(QStringLiteral("parte%1").arg(partes.size(), 3, 10, QLatin1Char('0'))));
            raiz.mkpath(partes.back());
        }
        nfeteste::grava(
            QDir(partes.back()).filePath(prefixo + QStringLiteral("%1.xml").arg(i, 6, 10, QLatin1Char('0'))),
            documento(i));
    }
    return partes;
}

// Issued NFC-e i of the demo store: three cash registers, numbers 1 to n/3
// repeated across them, one in ten to an identified consumer, items 1 to 5
// with codes 001 to 005.
QByteArray Nfce(const nfeteste::Modelos& modelos, int i) {
    nfeteste::Documento d;
    d.mod = 65;
    d.serie = 1 + i % 3;
    d.nNF = 1 + i / 3;
    d.emitente = nfeteste::kLoja;
    d.dest = i % 10 == 0 ? QStringLiteral("12345678909") : QString();
    return benchsupport::CincoItens(modelos.monta(d), "001",
                                    [](int item) { return QByteArray::number(item).rightJustified(3, '0'); });
}

// NFC-e 0 to n-1 (Nfce) in folders of `porParte` files under `raiz`. The
// folders, in order.
std::vector<QString> GravaNfce(const QDir& raiz, int n, int porParte) {
    const nfeteste::Modelos modelos(QStringLiteral(QUORIX_FIXTURES_DIR));
    return GravaEmPartes(raiz, n, porParte, QStringLiteral("nfce"), [&modelos](int i) { return Nfce(modelos, i); });
}

void BM_ImportaPastaNfce(benchmark::State& state) {
    state.SetLabel(benchsupport::MeioDosTemporarios());
    const int n = benchsupport::VariavelInteira("QUORIX_BENCH_NOTAS", 10000);
    const int rodadas = benchsupport::VariavelInteira("QUORIX_BENCH_RODADAS_IMPORTACAO", 3);
    QTemporaryDir pasta;
    const std::vector<QString> partes = GravaNfce(QDir(pasta.path()), n, kPorParte);
    for (auto _ : state) {
        std::vector<double> primeiras, pisos;
        double segunda = 0;
        for (int rodada = 0; rodada < rodadas; ++rodada) {
            // each round a first import and its floor, each on a fresh database
            testsupport::FirebirdTestDb banco;
            testsupport::FirebirdTestDb bancoDoPiso;
            nfeteste::LogMemoria log;
            importacao::TImportacaoNFe importacao(banco.db(), log);
            double primeira = 0, piso = 0;
            int gravados = 0, noPiso = 0;
            QElapsedTimer t;
            for (const QString& parte : partes) {
                t.start();
                importacao.ImportaPasta(importacao::TTipoImportacao::Saida, {1, nfeteste::kLoja}, parte);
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
            primeiras.push_back(primeira);
            pisos.push_back(piso);
            if (rodada > 0)
                continue;
            int repetidos = 0;
            for (const QString& parte : partes) {
                t.restart();
                importacao.ImportaPasta(importacao::TTipoImportacao::Saida, {1, nfeteste::kLoja}, parte);
                segunda += t.nsecsElapsed() / 1e9;
                repetidos += importacao.Repetidos();
            }
            if (repetidos != n)
                state.SkipWithError("a segunda importação gravou de novo");
        }
        const double primeira = *std::min_element(primeiras.begin(), primeiras.end());
        const double piso = *std::min_element(pisos.begin(), pisos.end());
        state.SetIterationTime(primeira);
        state.counters["arquivos"] = n;
        benchsupport::RelataContraOPiso(state, "importacao", "s", primeiras, pisos);
        state.counters["razao_piso"] = primeira / piso;
        state.counters["piso_s"] = piso;
        state.counters["rodadas"] = rodadas;
        state.counters["arq_por_s_1a"] = n / primeira;
        state.counters["arq_por_s_2a"] = n / segunda;
    }
    state.counters["pico_MB"] = benchsupport::PicoMemoriaMB();
}
BENCHMARK(BM_ImportaPastaNfce)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// A database that has the columns the import reads from each row's XML
// (Documento, the key's emitter, model, series and number, and Referencias,
// the referenced keys): the rows stored by hand give them a value, which the
// import would otherwise read from each row's XML at its start.
bool TemColunaDocumento(const QSqlDatabase& db) {
    QSqlQuery q(db);
    return q.exec(
        QStringLiteral("SELECT COUNT(Documento), COUNT(Referencias) FROM sped_nfe_nfce_nfse_importada WHERE 1 = 0"));
}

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
        // The block's transaction ends with its query. No row holds an access
        // key nor references one: Documento and Referencias empty, where the
        // table has them.
        const bool documento = TemColunaDocumento(db);
        QSqlQuery bloco(db);
        if (!bloco.exec(QStringLiteral(
                            "EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE n INTEGER; BEGIN n = "
                            "CAST(RDB$GET_CONTEXT('USER_SESSION', 'LINHAS') AS INTEGER); WHILE (i < n) DO BEGIN INSERT "
                            "INTO sped_nfe_nfce_nfse_importada (Origem, Modelo, Numero, Data_Emissao, Valor, Situacao, "
                            "XML, CNPJ_CPF, Razao_Social, Loja%1) VALUES ('Saida', '65', 1000000 + :i, DATEADD(-(:i / "
                            "300) DAY TO TIMESTAMP '2024-01-15 10:30:00'), 49.9, 'AUTORIZADA', '<nfeProc><NFe><infNFe "
                            "Id=\"NFe' || (1000000 + :i) || '\"/></NFe></nfeProc>', IIF(MOD(:i, 10) = 0, "
                            "'12345678909', ''), '', 1%2); i = i + 1; END END")
                            .arg(documento ? QStringLiteral(", Documento, Referencias") : QString(),
                                 documento ? QStringLiteral(", '', ''") : QString())))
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
    state.SetLabel(benchsupport::MeioDosTemporarios());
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
        importacao::TImportacaoNFe naVazia(vazia.db(), logVazia);
        importacao::TImportacaoNFe naCheia(cheia.db(), logCheia);
        double tempoVazia = 0, tempoCheia = 0;
        int gravadosVazia = 0, gravadosCheia = 0;
        // Each part goes into both stores, the first of them in turn.
        for (size_t p = 0; p < partes.size(); ++p) {
            for (int vez = 0; vez < 2; ++vez) {
                const bool naCheiaAgora = (p + vez) % 2 == 1;
                importacao::TImportacaoNFe& importacao = naCheiaAgora ? naCheia : naVazia;
                t.restart();
                importacao.ImportaPasta(importacao::TTipoImportacao::Saida, {1, nfeteste::kLoja}, partes[p]);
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

constexpr int kNotasNumeroRepetido = 1000;
constexpr int kNumerosRepetidos = 100; // the numbers of the imported NF-e, each in 10 series
constexpr int kPorParteNumeroRepetido = 100;
const QString kFornecedoresDoNumero = QStringLiteral("40000000000000"); // the first of them, +1 for each

// n entry NF-e of supplier A to the demo store, numbers 1 to
// kNumerosRepetidos in series 1, 2, ..., in folders of `porParte` files under
// `raiz`. The folders, in order.
std::vector<QString> GravaEntradas(const QDir& raiz, int n, int porParte) {
    const nfeteste::Modelos modelos(QStringLiteral(QUORIX_FIXTURES_DIR));
    return GravaEmPartes(raiz, n, porParte, QStringLiteral("nfe"), [&modelos](int i) {
        nfeteste::Documento d;
        d.nNF = 1 + i % kNumerosRepetidos;
        d.serie = 1 + i / kNumerosRepetidos;
        return modelos.monta(d);
    });
}

// The parts of the rows of the repeated numbers: for numbers 1 to
// `numeros`, one authorised entry NF-e of store 1 for each of `porNumero`
// suppliers (kFornecedoresDoNumero + 0, 1, ...), its key in its XML (code
// the number, check digit 0: no look-up reads it) and 2,000 characters of
// additional information (a small NF-e's size) and, when the table has
// the column, its characters 7 to 34 in Documento. With `outrosNumeros` the
// rows are the same but for their Numero, n + 1,000,000 × (s + 1): each row
// a number of its own, none of the imported ones.
struct TLinhasRepetidas {
    QString chave; // the key as an expression of the number `n` and supplier `s`
    QString colunas;
    QString valores; // of `chave` as `ch`
};

TLinhasRepetidas LinhasRepetidas(bool comDocumento, bool outrosNumeros, const QString& n, const QString& s,
                                 const QString& concatena) {
    // a text of the number's digits alone (Firebird pads a CHAR)
    const QString texto = concatena.isEmpty() ? QStringLiteral("VARCHAR") : QStringLiteral("CHAR");
    // the key, a variable of the block (Firebird) or a column (MySQL)
    const QString variavel = concatena.isEmpty() ? QStringLiteral(":ch") : QStringLiteral("ch");
    const auto junta = [&concatena](const QStringList& partes) {
        return concatena.isEmpty()
                   ? partes.join(QStringLiteral(" || "))
                   : concatena + QLatin1Char('(') + partes.join(QStringLiteral(", ")) + QLatin1Char(')');
    };
    const QString cnpj = QStringLiteral("CAST(%1 + %2 AS %3(14))").arg(kFornecedoresDoNumero, s, texto);
    TLinhasRepetidas r;
    r.chave = junta({QStringLiteral("'172401'"), cnpj, QStringLiteral("'55001'"),
                     QStringLiteral("LPAD(CAST(%1 AS %2(9)), 9, '0')").arg(n, texto), QStringLiteral("'1'"),
                     QStringLiteral("LPAD(CAST(%1 AS %2(8)), 8, '0')").arg(n, texto), QStringLiteral("'0'")});
    r.colunas = QStringLiteral("Origem, Modelo, Numero, Data_Emissao, Valor, Situacao, XML, CNPJ_CPF, Razao_Social, "
                               "Loja");
    r.valores = QStringLiteral("'Entrada', '55', CAST(%1 AS %4(9)), TIMESTAMP '2024-01-10 10:00:00', 49.9, "
                               "'AUTORIZADA', %2, %3, 'Fornecedor', 1")
                    .arg(outrosNumeros ? QStringLiteral("%1 + 1000000 * (%2 + 1)").arg(n, s) : n,
                         junta({QStringLiteral("'<nfeProc><NFe><infNFe versao=\"4.00\" Id=\"NFe'"), variavel,
                                QStringLiteral("'\"><infAdic><infCpl>'"), QStringLiteral("RPAD('', 2000, 'x')"),
                                QStringLiteral("'</infCpl></infAdic></infNFe></NFe></nfeProc>'")}),
                         cnpj, texto);
    if (comDocumento) {
        r.colunas += QStringLiteral(", Documento, Referencias");
        r.valores += QStringLiteral(", SUBSTRING(%1 FROM 7 FOR 28), ''").arg(variavel);
    }
    return r;
}

// Fills the store of repeated numbers on Firebird: one block run in the
// engine, its sizes taken from variables of the connection (as EncheLoja).
bool EncheNumerosRepetidosFirebird(const QSqlDatabase& db, int numeros, int porNumero, bool outrosNumeros) {
    QSqlQuery contexto(db);
    if (!contexto.prepare(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'NUMEROS', ?), "
                                         "RDB$SET_CONTEXT('USER_SESSION', 'POR_NUMERO', ?) FROM RDB$DATABASE")))
        return false;
    contexto.addBindValue(QString::number(numeros));
    contexto.addBindValue(QString::number(porNumero));
    if (!contexto.exec() || !contexto.next())
        return false;
    const TLinhasRepetidas l =
        LinhasRepetidas(TemColunaDocumento(db), outrosNumeros, QStringLiteral(":n"), QStringLiteral(":s"), {});
    QSqlQuery bloco(db);
    if (!bloco.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE n INTEGER = 1; DECLARE s INTEGER; DECLARE numeros "
                                   "INTEGER; DECLARE por INTEGER; DECLARE ch VARCHAR(44); BEGIN numeros = "
                                   "CAST(RDB$GET_CONTEXT('USER_SESSION', 'NUMEROS') AS INTEGER); por = "
                                   "CAST(RDB$GET_CONTEXT('USER_SESSION', 'POR_NUMERO') AS INTEGER); WHILE (n <= "
                                   "numeros) DO BEGIN s = 0; WHILE (s < por) DO BEGIN ch = %1; INSERT INTO "
                                   "sped_nfe_nfce_nfse_importada (%2) VALUES (%3); s = s + 1; END n = n + 1; END END")
                        .arg(l.chave, l.colunas, l.valores))) {
        std::fprintf(stderr, "%s\n", bloco.lastError().text().toLocal8Bit().constData());
        return false;
    }
    return true;
}

// The same on MySQL: one INSERT ... SELECT over the numbers and suppliers
// made of digits, its sizes bound.
bool EncheNumerosRepetidosMySql(const QSqlDatabase& db, int numeros, int porNumero, bool outrosNumeros) {
    const QString digitos = QStringLiteral("(SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 "
                                           "UNION ALL SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL "
                                           "SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9)");
    const TLinhasRepetidas l = LinhasRepetidas(TemColunaDocumento(db), outrosNumeros, QStringLiteral("n"),
                                               QStringLiteral("s"), QStringLiteral("CONCAT"));
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("INSERT INTO sped_nfe_nfce_nfse_importada (%1) SELECT %2 FROM (SELECT n, s, %3 AS "
                                  "ch FROM (SELECT 1 + a.d + 10 * b.d + 100 * c.d + 1000 * e.d AS n FROM %4 a, %4 b, "
                                  "%4 c, %4 e) numeros, (SELECT x.d + 10 * y.d + 100 * z.d AS s FROM %4 x, %4 y, %4 "
                                  "z) fornecedores WHERE n <= ? AND s < ?) linhas")
                       .arg(l.colunas, l.valores, l.chave, digitos))) {
        std::fprintf(stderr, "%s\n", q.lastError().text().toLocal8Bit().constData());
        return false;
    }
    q.addBindValue(numeros);
    q.addBindValue(porNumero);
    if (!q.exec()) {
        std::fprintf(stderr, "%s\n", q.lastError().text().toLocal8Bit().constData());
        return false;
    }
    return true;
}

void ImportaNumeroRepetido(benchmark::State& state, bool firebird) {
    state.SetLabel(benchsupport::MeioDosTemporarios());
    const int porNumero = benchsupport::VariavelInteira("QUORIX_BENCH_POR_NUMERO", 300);
    const int linhas = kNumerosRepetidos * porNumero;
    QTemporaryDir pasta;
    const std::vector<QString> partes =
        GravaEntradas(QDir(pasta.path()), kNotasNumeroRepetido, kPorParteNumeroRepetido);
    for (auto _ : state) {
        if (!firebird && !testsupport::MySqlTestDb::Available()) {
            state.SkipWithError("MYSQL_TEST_HOST/PORT/USER/PASSWORD não definidas: sem MariaDB");
            break;
        }
        std::unique_ptr<testsupport::FirebirdTestDb> fb[3];
        std::unique_ptr<testsupport::MySqlTestDb> my[3];
        QSqlDatabase bancos[3]; // repeated numbers, other numbers, empty
        for (int i = 0; i < 3; ++i) {
            if (firebird) {
                fb[i] = std::make_unique<testsupport::FirebirdTestDb>();
                if (!SemEscritaForcada(fb[i]->path()))
                    state.SkipWithError("a escrita forçada não foi desligada");
                bancos[i] = fb[i]->db();
            } else {
                my[i] = std::make_unique<testsupport::MySqlTestDb>();
                bancos[i] = my[i]->db();
            }
        }
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 2; ++i) {
            const bool cheia = firebird ? EncheNumerosRepetidosFirebird(bancos[i], kNumerosRepetidos, porNumero, i == 1)
                                        : EncheNumerosRepetidosMySql(bancos[i], kNumerosRepetidos, porNumero, i == 1);
            if (!cheia)
                state.SkipWithError("a loja não foi preenchida");
        }
        const double enchimento = t.nsecsElapsed() / 1e9;
        nfeteste::LogMemoria logs[3];
        std::unique_ptr<importacao::TImportacaoNFe> importacoes[3];
        for (int i = 0; i < 3; ++i)
            importacoes[i] = std::make_unique<importacao::TImportacaoNFe>(bancos[i], logs[i]);
        double tempos[3] = {};
        int gravados[3] = {};
        // Each part goes into the three stores, the first of them in turn.
        for (size_t p = 0; p < partes.size(); ++p) {
            for (int vez = 0; vez < 3; ++vez) {
                const size_t i = (p + vez) % 3;
                t.restart();
                importacoes[i]->ImportaPasta(importacao::TTipoImportacao::Entrada, {1, nfeteste::kLoja}, partes[p]);
                tempos[i] += t.nsecsElapsed() / 1e9;
                gravados[i] += importacoes[i]->Gravados();
            }
        }
        if (gravados[0] != kNotasNumeroRepetido || gravados[1] != kNotasNumeroRepetido ||
            gravados[2] != kNotasNumeroRepetido)
            state.SkipWithError("nem todas as notas foram gravadas");
        state.SetIterationTime(tempos[0]);
        state.counters["linhas_na_loja"] = linhas;
        state.counters["linhas_por_numero"] = porNumero;
        state.counters["enchimento_s"] = enchimento;
        state.counters["ms_por_nota_repetido"] = tempos[0] * 1000 / kNotasNumeroRepetido;
        state.counters["ms_por_nota_outros"] = tempos[1] * 1000 / kNotasNumeroRepetido;
        state.counters["ms_por_nota_vazia"] = tempos[2] * 1000 / kNotasNumeroRepetido;
        state.counters["razao_numero_repetido"] = tempos[0] / tempos[1];
        for (auto& i : importacoes)
            i.reset();
    }
}

void BM_ImportaNumeroRepetido(benchmark::State& state) {
    ImportaNumeroRepetido(state, true);
}
BENCHMARK(BM_ImportaNumeroRepetido)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_ImportaNumeroRepetidoMariaDB(benchmark::State& state) {
    ImportaNumeroRepetido(state, false);
}
BENCHMARK(BM_ImportaNumeroRepetidoMariaDB)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

constexpr char kMemoriaDaImportacao[] = "--memoria-da-importacao";

// What /proc/self/status says of the process's resident memory, in MB: its
// size now (VmRSS) or its peak (VmHWM); -1 when it cannot be read.
double MemoriaMB(const char* campo) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith(campo))
            return linha.mid(static_cast<qsizetype>(std::strlen(campo))).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// The process of its own that measures an import's memory (main, given
// kMemoriaDaImportacao, the folder and the number of NF-e it holds), cold:
// nothing imported before in the process. On a fresh database, once the
// import is set up, it sets its peak back to what it holds, imports the
// folder into store 1 and writes the growth of its peak, in MB, to the
// standard output. A failed step writes why to the standard error and
// returns 1.
int MedeMemoriaDaImportacao(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "uso: %s %s <pasta> <NF-e da pasta>\n", argv[0], kMemoriaDaImportacao);
        return 1;
    }
    QCoreApplication app(argc, argv);
    benchsupport::SemJanelas ui(false);
    platform::SetUI(&ui);
    const QString pasta = QString::fromLocal8Bit(argv[2]);
    const int esperados = QByteArray(argv[3]).toInt();
    int resultado = 1;
    {
        testsupport::FirebirdTestDb banco;
        nfeteste::LogMemoria log;
        importacao::TImportacaoNFe importacao(banco.db(), log);
        QFile limpa(QStringLiteral("/proc/self/clear_refs"));
        if (!limpa.open(QIODevice::WriteOnly) || limpa.write("5") != 1) {
            std::fprintf(stderr, "o pico de memória não pôde ser zerado (/proc/self/clear_refs)\n");
        } else {
            limpa.close();
            const double antes = MemoriaMB("VmRSS:");
            importacao.ImportaPasta(importacao::TTipoImportacao::Saida, {1, nfeteste::kLoja}, pasta);
            const double pico = MemoriaMB("VmHWM:");
            if (esperados <= 0 || importacao.Gravados() != esperados)
                std::fprintf(stderr, "gravados %d de %d\n", importacao.Gravados(), esperados);
            else if (antes < 0 || pico < 0)
                std::fprintf(stderr, "/proc/self/status não diz a memória\n");
            else
                resultado = 0;
            std::printf("%.3f\n", pico - antes);
        }
    }
    platform::SetUI(nullptr);
    return resultado;
}

// The lot: N issued NFC-e (Nfce; QUORIX_BENCH_LOTE, default 1,000) in one
// file, one <lote> of nfeProc, and the same NFC-e one per file, each
// imported into a fresh database of its own (forced writes off, as in the
// cases above: the comparison is of the import's work), the lot and the
// folder in turn twice. razao_lote: the time of the lot over the time of the
// files (goal meta_lote). Then a process of its own (MedeMemoriaDaImportacao),
// cold, imports the lot: razao_memoria_lote is the growth of its peak memory
// over the file's size (goal meta_memoria_lote).
void BM_ImportaLote(benchmark::State& state) {
    state.SetLabel(benchsupport::MeioDosTemporarios());
    const int n = benchsupport::VariavelInteira("QUORIX_BENCH_LOTE", 1000);
    const nfeteste::Modelos modelos(QStringLiteral(QUORIX_FIXTURES_DIR));
    QTemporaryDir pasta;
    const QDir raiz(pasta.path());
    raiz.mkpath(QStringLiteral("lote"));
    const QString lote = raiz.filePath(QStringLiteral("lote"));
    const QString arquivos =
        GravaEmPartes(raiz, n, n, QStringLiteral("nfce"), [&](int i) { return Nfce(modelos, i); }).front();
    std::vector<QByteArray> documentos;
    for (int i = 0; i < n; ++i)
        documentos.push_back(Nfce(modelos, i));
    const QByteArray texto = nfeteste::emLote(documentos);
    documentos.clear();
    nfeteste::grava(QDir(lote).filePath(QStringLiteral("lote.xml")), texto);
    for (auto _ : state) {
        double tempos[2] = {}; // the lot, the files
        for (int vez = 0; vez < 4; ++vez) {
            const bool doLote = (vez % 3 == 0); // lot, files, files, lot
            testsupport::FirebirdTestDb banco;
            if (!SemEscritaForcada(banco.path()))
                state.SkipWithError("a escrita forçada não foi desligada");
            nfeteste::LogMemoria log;
            importacao::TImportacaoNFe importacao(banco.db(), log);
            QElapsedTimer t;
            t.start();
            importacao.ImportaPasta(importacao::TTipoImportacao::Saida, {1, nfeteste::kLoja}, doLote ? lote : arquivos);
            tempos[doLote ? 0 : 1] += t.nsecsElapsed() / 1e9;
            if (importacao.Gravados() != n)
                state.SkipWithError("nem todas as notas foram gravadas");
        }
        QProcess medida;
        medida.start(QCoreApplication::applicationFilePath(),
                     {QLatin1String(kMemoriaDaImportacao), lote, QString::number(n)});
        if (!medida.waitForFinished(600000) || medida.exitStatus() != QProcess::NormalExit || medida.exitCode() != 0)
            state.SkipWithError("a medida da memória do lote falhou");
        const double crescimento = medida.readAllStandardOutput().trimmed().toDouble();
        const double tamanho = static_cast<double>(texto.size()) / (1024 * 1024);
        state.SetIterationTime(tempos[0] / 2);
        state.counters["notas"] = n;
        state.counters["lote_s"] = tempos[0] / 2;
        state.counters["arquivos_s"] = tempos[1] / 2;
        state.counters["razao_lote"] = tempos[0] / tempos[1];
        state.counters["meta_lote"] = 1.5;
        state.counters["arquivo_MB"] = tamanho;
        state.counters["crescimento_MB"] = crescimento;
        state.counters["razao_memoria_lote"] = crescimento / tamanho;
        state.counters["meta_memoria_lote"] = 4;
    }
}
BENCHMARK(BM_ImportaLote)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kMemoriaDaImportacao) == 0)
        return MedeMemoriaDaImportacao(argc, argv);
    // the import's closing message says only that it finished: not written
    return benchsupport::Executa(argc, argv, false);
}
