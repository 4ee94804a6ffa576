// Two stations import one folder of NF-e into one store at the same time, on
// MariaDB and on Firebird: each document is stored once, the later import is
// refused at once saying why, and the store's lock goes with the import that
// held it, also when its connection dies.

#include "importacaoconcorrente.h"

#include "imports/importacaonfe.h"
#include "imports/travadocumentos.h"
#include "platform/errors.h"

#include <QElapsedTimer>
#include <functional>
#include <latch>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace concorrencia;

namespace {

constexpr int kNotas = 200;

// The store's NF-e number `n` to a customer.
QByteArray NotaDaLoja(const nfeteste::Modelos& modelos, int n) {
    nfeteste::Documento d;
    d.nNF = n;
    d.emitente = nfeteste::kLoja;
    d.dest = nfeteste::kCliente;
    return modelos.monta(d);
}

class ImportacaoNFeConcorrente : public testing::TestWithParam<TCaso> {};

TEST_P(ImportacaoNFeConcorrente, CadaNFeGravadaUmaVez) {
    if (GetParam().motor == TMotor::MariaDB)
        QUORIX_REQUIRE_MYSQL();
    const nfeteste::Modelos modelos(QStringLiteral(QUORIX_TEST_DIR "/fixtures"));
    auto arquivo = [&](int i) { return NotaDaLoja(modelos, i); };
    auto importa = [](QSqlDatabase db, const QString& pasta, nfeteste::LogMemoria& log, TResultado& r) {
        importacao::TImportacaoNFe importacao(db, log);
        try {
            importacao.ImportaPasta(importacao::TTipoImportacao::Saida, {1, nfeteste::kLoja}, pasta);
        } catch (const platform::Exception& e) {
            r.erro = e.message();
        }
        r.gravados = importacao.Gravados();
        r.repetidos = importacao.Repetidos();
    };
    // The refused import's log: why, then the end line of a refused command
    // with its counts (nothing read of the 200 files).
    const QString motivo = importacao::TTravaDocumentos::MensagemOcupada(1);
    ConfereImportacoesConcorrentes(
        GetParam().motor, GetParam().segundaDepois, kNotas, arquivo, importa, motivo,
        {QStringLiteral(": ") + motivo,
         QStringLiteral(": Processo encerrado com erros... SPED ICMS/IPI importação XMLs de saída: 0 de 200 arquivos "
                        "da pasta lidos: 0 documentos gravados, 0 já gravados, 0 arquivos não importados")});
}

INSTANTIATE_TEST_SUITE_P(Motores, ImportacaoNFeConcorrente, testing::ValuesIn(kCasos), NomeDoCaso);

// Several stores of a chain import one folder at once, each on a connection
// of its own, round after round into the same table: their documents share
// every number, and each store must hold each of them.
struct TCasoLojas {
    const char* nome;
    TMotor motor;
    int lojas;   // stores importing at once
    int rodadas; // rounds, each with stores of its own
};

void PrintTo(const TCasoLojas& c, std::ostream* os) {
    *os << c.nome;
}

constexpr int kNotasPorLoja = 150;

class ImportacaoDeLojasJuntas : public testing::TestWithParam<TCasoLojas> {};

TEST_P(ImportacaoDeLojasJuntas, CadaLojaGravaTodos) {
    const TCasoLojas& c = GetParam();
    if (c.motor == TMotor::MariaDB)
        QUORIX_REQUIRE_MYSQL();
    const TBancoDoCaso b(c.motor);
    const nfeteste::Modelos modelos(QStringLiteral(QUORIX_TEST_DIR "/fixtures"));
    QTemporaryDir pasta;
    for (int i = 1; i <= kNotasPorLoja; ++i) {
        nfeteste::Documento d;
        d.nNF = i;
        d.emitente = nfeteste::kLoja;
        d.dest = nfeteste::kCliente;
        nfeteste::grava(pasta.filePath(QStringLiteral("nfe%1.xml").arg(i, 4, 10, QLatin1Char('0'))), modelos.monta(d));
    }
    const TMensagensConcorrentes mensagens(testsupport::ScriptedUI::current());
    const TBanco banco = b.banco();
    for (int rodada = 0; rodada < c.rodadas; ++rodada) {
        std::vector<TResultado> r(static_cast<size_t>(c.lojas));
        std::latch juntas(c.lojas);
        std::vector<std::thread> estacoes;
        for (int i = 0; i < c.lojas; ++i) {
            estacoes.emplace_back([&, i] {
                banco.ComConexao([&](QSqlDatabase db) {
                    nfeteste::LogMemoria log;
                    importacao::TImportacaoNFe importacao(db, log);
                    juntas.arrive_and_wait();
                    try {
                        importacao.ImportaPasta(importacao::TTipoImportacao::Saida,
                                                {rodada * c.lojas + i + 1, nfeteste::kLoja}, pasta.path());
                    } catch (const platform::Exception& e) {
                        r[static_cast<size_t>(i)].erro = e.message();
                    }
                    r[static_cast<size_t>(i)].gravados = importacao.Gravados();
                });
            });
        }
        for (std::thread& t : estacoes)
            t.join();
        for (int i = 0; i < c.lojas; ++i) {
            const int loja = rodada * c.lojas + i + 1;
            const TResultado& ri = r[static_cast<size_t>(i)];
            EXPECT_TRUE(ri.erro.isEmpty()) << "round " << rodada << ", store " << loja << ": " << ri.erro.toStdString();
            EXPECT_EQ(ri.gravados, kNotasPorLoja) << "round " << rodada << ", store " << loja;
            EXPECT_EQ(b.Linhas(loja), kNotasPorLoja) << "round " << rodada << ", store " << loja;
            EXPECT_EQ(b.Repetidas(loja), 0) << "round " << rodada << ", store " << loja;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, ImportacaoDeLojasJuntas,
                         testing::Values(TCasoLojas{"MariaDB_duas_lojas", TMotor::MariaDB, 2, 4},
                                         TCasoLojas{"MariaDB_quatro_lojas", TMotor::MariaDB, 4, 2},
                                         TCasoLojas{"Firebird_duas_lojas", TMotor::Firebird, 2, 2}),
                         [](const testing::TestParamInfo<TCasoLojas>& i) { return std::string(i.param.nome); });

class TravaImportacao : public testing::TestWithParam<TMotor> {};

// Taking the lock where it is held raises the refusal; true when it was taken.
bool Trava(QSqlDatabase db, int loja, std::optional<importacao::TTravaDocumentos>& trava) {
    try {
        trava.emplace(db, loja);
        return true;
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), importacao::TTravaDocumentos::MensagemOcupada(loja));
        return false;
    }
}

TEST_P(TravaImportacao, UmaImportacaoPorLojaEAConexaoQueCaiSolta) {
    if (GetParam() == TMotor::MariaDB)
        QUORIX_REQUIRE_MYSQL();
    const TBancoDoCaso b(GetParam());
    const TBanco banco = b.banco();
    banco.ComConexao([&](QSqlDatabase primeira) {
        std::optional<importacao::TTravaDocumentos> daPrimeira;
        ASSERT_TRUE(Trava(primeira, 1, daPrimeira));
        std::optional<importacao::TTravaDocumentos> outra;
        EXPECT_FALSE(Trava(primeira, 1, outra)); // a second import on the same connection
        // The clear command on the same connection: the import is seen too.
        const bool firebird = GetParam() == TMotor::Firebird;
        try {
            outra.emplace(primeira);
            ADD_FAILURE() << "the clear command took the lock during an import";
        } catch (const importacao::ETravaOcupada& e) {
            EXPECT_EQ(e.message(), importacao::TTravaDocumentos::Mensagem(
                                       importacao::TComandoTravado::Limpeza,
                                       {importacao::TComandoTravado::Importacao, firebird ? 1 : 0}));
        }
        banco.ComConexao([&](QSqlDatabase segunda) {
            std::optional<importacao::TTravaDocumentos> daSegunda;
            EXPECT_FALSE(Trava(segunda, 1, daSegunda));
            EXPECT_TRUE(Trava(segunda, 2, daSegunda)); // another store
            daSegunda.reset();
            // The first station dies without letting go: the server frees its lock.
            primeira.close();
            bool livre = false;
            QElapsedTimer t;
            t.start();
            while (!livre && t.elapsed() < 5000) {
                try {
                    daSegunda.emplace(segunda, 1);
                    livre = true;
                } catch (const platform::Exception&) {
                    QThread::msleep(50);
                }
            }
            EXPECT_TRUE(livre);
            daSegunda.reset();
            // Nor does it leave the clear command refused.
            std::optional<importacao::TTravaDocumentos> limpeza;
            EXPECT_NO_THROW(limpeza.emplace(segunda));
            limpeza.reset();
            // Let go, the store is free again on the same connection.
            EXPECT_TRUE(Trava(segunda, 1, daSegunda));
        });
        daPrimeira.reset(); // on a closed connection: nothing to let go
    });
}

INSTANTIATE_TEST_SUITE_P(Motores, TravaImportacao, testing::Values(TMotor::MariaDB, TMotor::Firebird),
                         [](const testing::TestParamInfo<TMotor>& i) {
                             return i.param == TMotor::MariaDB ? std::string("MariaDB") : std::string("Firebird");
                         });

// The test's answers, with every plain message (an import's end box) running
// `aoMostrar` before it is answered.
class UIComCaixa : public testsupport::ScriptedUI {
public:
    UIComCaixa() : m_anterior(&platform::UI()) { platform::SetUI(this); }
    ~UIComCaixa() override { platform::SetUI(m_anterior); }
    UIComCaixa(const UIComCaixa&) = delete;
    UIComCaixa& operator=(const UIComCaixa&) = delete;
    void showMessage(const QString& text) override {
        if (aoMostrar)
            aoMostrar();
        ScriptedUI::showMessage(text);
    }
    std::function<void()> aoMostrar;

private:
    platform::UserInterface* m_anterior;
};

// A log whose user asks to stop once the first file is walked.
class LogParaNoPrimeiro : public nfeteste::LogMemoria {
public:
    bool ParadaPedida() const override { return gaugePosicao >= 1; }
};

class CaixaFinalSemTrava : public testing::TestWithParam<TMotor> {};

// While the end box of an import waits for its answer, the store's lock is
// free: another station's import of the store may run. Each way a walk ends
// with a box.
TEST_P(CaixaFinalSemTrava, OutraEstacaoTravaALojaDuranteACaixa) {
    if (GetParam() == TMotor::MariaDB)
        QUORIX_REQUIRE_MYSQL();
    const TBancoDoCaso b(GetParam());
    const nfeteste::Modelos modelos(QStringLiteral(QUORIX_TEST_DIR "/fixtures"));
    auto nota = [&](int n) { return NotaDaLoja(modelos, n); };
    struct C {
        const char* nome;
        std::vector<std::pair<const char*, QByteArray>> arquivos;
        bool para; // the user asks to stop after the first file
        importacao::TResultadoImportacao resultado;
    };
    const C casos[] = {
        {"sucesso", {{"a.xml", nota(1)}}, false, importacao::TResultadoImportacao::Sucesso},
        {"com_erros",
         {{"a.xml", nota(3)}, {"b.xml", "<nfeProc><NFe>"}},
         false,
         importacao::TResultadoImportacao::ComErros},
        {"parada_pelo_usuario",
         {{"a.xml", nota(14)}, {"b.xml", nota(16)}},
         true,
         importacao::TResultadoImportacao::Parada},
    };
    for (const C& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        for (const auto& [nome, dados] : c.arquivos)
            nfeteste::grava(dir.filePath(QLatin1String(nome)), dados);
        UIComCaixa ui;
        int caixas = 0;
        ui.aoMostrar = [&] {
            ++caixas;
            b.banco().ComConexao([&](QSqlDatabase outra) {
                std::optional<importacao::TTravaDocumentos> trava;
                EXPECT_TRUE(Trava(outra, 1, trava)) << "the lock is held while the box waits";
            });
        };
        nfeteste::LogMemoria log;
        LogParaNoPrimeiro logParada;
        nfeteste::LogMemoria& usado = c.para ? logParada : log;
        importacao::Registra(usado, QStringLiteral(": "),
                             importacao::TImportacaoNFe::LinhaInicial(importacao::TTipoImportacao::Saida));
        importacao::TImportacaoNFe importacao(b.db(), usado);
        EXPECT_EQ(importacao.ImportaPasta(importacao::TTipoImportacao::Saida, {1, nfeteste::kLoja}, dir.path()),
                  c.resultado);
        EXPECT_EQ(caixas, 1);
        EXPECT_EQ(importacao.Gravados(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, CaixaFinalSemTrava, testing::Values(TMotor::MariaDB, TMotor::Firebird),
                         [](const testing::TestParamInfo<TMotor>& i) {
                             return i.param == TMotor::MariaDB ? std::string("MariaDB") : std::string("Firebird");
                         });

} // namespace
