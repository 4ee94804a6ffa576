// The lock of the imported documents: the text of every refusal; on MySQL
// more commands of one kind at once than a small set of marks would hold,
// the refusal when every mark is held, and the wait for the lock held while
// another command puts up its mark and looks; on Firebird the check made from
// inside a transaction that has read the monitoring tables already, the
// marks another station leaves while it looks, and the mark of a command
// that goes on; on both, two commands started together (one goes on); and a
// station's connection ended from another, as the store's IT person would,
// which frees its locks at once.

#include "importacaoconcorrente.h"

#include "imports/travadocumentos.h"
#include "platform/errors.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>

#include <array>
#include <functional>
#include <latch>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace concorrencia;
using importacao::ETravaOcupada;
using importacao::TComandoTravado;
using importacao::TOcupante;
using importacao::TTravaDocumentos;

namespace {

// ---- The refusal texts --------------------------------------------------------

struct TCasoTexto {
    const char* nome;
    TComandoTravado pedido;
    TOcupante ocupante;
    const char* texto;
};

void PrintTo(const TCasoTexto& c, std::ostream* os) {
    *os << c.nome;
}

constexpr auto kImp = TComandoTravado::Importacao;
constexpr auto kIcms = TComandoTravado::GeracaoIcmsIpi;
constexpr auto kPis = TComandoTravado::GeracaoPisCofins;
constexpr auto kLimpa = TComandoTravado::Limpeza;

const TCasoTexto kTextos[] = {
    // An import refused.
    {"Importacao_por_importacao",
     kImp,
     {kImp, 0},
     "Uma importação de XML está em andamento (nesta ou em outra estação): aguarde o fim dela e importe de novo. "
     "Nenhum documento foi gravado."},
    {"Importacao_por_importacao_da_loja",
     kImp,
     {kImp, 7},
     "Uma importação de XML da loja 7 está em andamento (nesta ou em outra estação): aguarde o fim dela e importe de "
     "novo. Nenhum documento foi gravado."},
    {"Importacao_por_geracao_icms",
     kImp,
     {kIcms, 0},
     "Uma geração do arquivo SPED ICMS/IPI está em andamento (nesta ou em outra estação): aguarde o fim dela e importe "
     "de novo. Nenhum documento foi gravado."},
    {"Importacao_por_geracao_icms_da_loja",
     kImp,
     {kIcms, 7},
     "Uma geração do arquivo SPED ICMS/IPI da loja 7 está em andamento (nesta ou em outra estação): aguarde o fim dela "
     "e importe de novo. Nenhum documento foi gravado."},
    {"Importacao_por_geracao_pis",
     kImp,
     {kPis, 0},
     "Uma geração do arquivo SPED PIS/COFINS está em andamento (nesta ou em outra estação): aguarde o fim dela e "
     "importe de novo. Nenhum documento foi gravado."},
    {"Importacao_por_geracao_pis_da_loja",
     kImp,
     {kPis, 7},
     "Uma geração do arquivo SPED PIS/COFINS da loja 7 está em andamento (nesta ou em outra estação): aguarde o fim "
     "dela e importe de novo. Nenhum documento foi gravado."},
    {"Importacao_por_desconhecido",
     kImp,
     {std::nullopt, 0},
     "Uma importação de XML ou uma geração está em andamento (nesta ou em outra estação): aguarde o fim dela e importe "
     "de novo. Nenhum documento foi gravado."},
    {"Importacao_por_desconhecido_da_loja",
     kImp,
     {std::nullopt, 7},
     "Uma importação de XML ou uma geração da loja 7 está em andamento (nesta ou em outra estação): aguarde o fim dela "
     "e importe de novo. Nenhum documento foi gravado."},
    {"Importacao_por_limpeza",
     kImp,
     {kLimpa, 0},
     "A limpeza do XML importado (\"Limpar XML Importado\") está em andamento (nesta ou em outra estação): aguarde o "
     "fim dela e importe de novo. Nenhum documento foi gravado."},
    {"Importacao_sem_marca",
     kImp,
     {std::nullopt, 0, true},
     "Todas as 256 marcas das importações de XML estão em uso (256 importações de XML em andamento nesta ou em outras "
     "estações): aguarde o fim de uma delas e importe de novo. Nenhum documento foi gravado."},

    // An EFD ICMS/IPI generation refused.
    {"GeracaoIcms_por_importacao",
     kIcms,
     {kImp, 0},
     "Uma importação de XML está em andamento (nesta ou em outra estação): aguarde o fim dela e gere o arquivo de "
     "novo. Nenhum arquivo foi gravado: o arquivo anterior do mês foi mantido."},
    {"GeracaoIcms_por_importacao_da_loja",
     kIcms,
     {kImp, 7},
     "Uma importação de XML da loja 7 está em andamento (nesta ou em outra estação): aguarde o fim dela e gere o "
     "arquivo de novo. Nenhum arquivo foi gravado: o arquivo anterior do mês foi mantido."},
    {"GeracaoIcms_por_geracao_icms",
     kIcms,
     {kIcms, 0},
     "Uma geração do arquivo SPED ICMS/IPI está em andamento (nesta ou em outra estação): aguarde o fim dela e gere o "
     "arquivo de novo. Nenhum arquivo foi gravado: o arquivo anterior do mês foi mantido."},
    {"GeracaoIcms_por_geracao_icms_da_loja",
     kIcms,
     {kIcms, 7},
     "Uma geração do arquivo SPED ICMS/IPI da loja 7 está em andamento (nesta ou em outra estação): aguarde o fim dela "
     "e gere o arquivo de novo. Nenhum arquivo foi gravado: o arquivo anterior do mês foi mantido."},
    {"GeracaoIcms_por_geracao_pis",
     kIcms,
     {kPis, 0},
     "Uma geração do arquivo SPED PIS/COFINS está em andamento (nesta ou em outra estação): aguarde o fim dela e gere "
     "o arquivo de novo. Nenhum arquivo foi gravado: o arquivo anterior do mês foi mantido."},
    {"GeracaoIcms_por_geracao_pis_da_loja",
     kIcms,
     {kPis, 7},
     "Uma geração do arquivo SPED PIS/COFINS da loja 7 está em andamento (nesta ou em outra estação): aguarde o fim "
     "dela e gere o arquivo de novo. Nenhum arquivo foi gravado: o arquivo anterior do mês foi mantido."},
    {"GeracaoIcms_por_desconhecido",
     kIcms,
     {std::nullopt, 0},
     "Uma importação de XML ou uma geração está em andamento (nesta ou em outra estação): aguarde o fim dela e gere o "
     "arquivo de novo. Nenhum arquivo foi gravado: o arquivo anterior do mês foi mantido."},
    {"GeracaoIcms_por_desconhecido_da_loja",
     kIcms,
     {std::nullopt, 7},
     "Uma importação de XML ou uma geração da loja 7 está em andamento (nesta ou em outra estação): aguarde o fim dela "
     "e gere o arquivo de novo. Nenhum arquivo foi gravado: o arquivo anterior do mês foi mantido."},
    {"GeracaoIcms_por_limpeza",
     kIcms,
     {kLimpa, 0},
     "A limpeza do XML importado (\"Limpar XML Importado\") está em andamento (nesta ou em outra estação): aguarde o "
     "fim dela e gere o arquivo de novo. Nenhum arquivo foi gravado: o arquivo anterior do mês foi mantido."},
    {"GeracaoIcms_sem_marca",
     kIcms,
     {std::nullopt, 0, true},
     "Todas as 256 marcas das gerações do arquivo SPED ICMS/IPI estão em uso (256 gerações do arquivo SPED ICMS/IPI "
     "em andamento nesta ou em outras estações): aguarde o fim de uma delas e gere o arquivo de novo. Nenhum arquivo "
     "foi gravado: o arquivo anterior do mês foi mantido."},

    // An EFD-Contribuições generation refused.
    {"GeracaoPis_por_importacao",
     kPis,
     {kImp, 0},
     "Uma importação de XML está em andamento (nesta ou em outra estação): aguarde o fim dela e gere o arquivo de "
     "novo. Nenhum arquivo foi gravado: o arquivo anterior do mês foi mantido."},
    {"GeracaoPis_por_importacao_da_loja",
     kPis,
     {kImp, 7},
     "Uma importação de XML da loja 7 está em andamento (nesta ou em outra estação): aguarde o fim dela e gere o "
     "arquivo de novo. Nenhum arquivo foi gravado: o arquivo anterior do mês foi mantido."},
    {"GeracaoPis_por_geracao_icms",
     kPis,
     {kIcms, 0},
     "Uma geração do arquivo SPED ICMS/IPI está em andamento (nesta ou em outra estação): aguarde o fim dela e gere o "
     "arquivo de novo. Nenhum arquivo foi gravado: o arquivo anterior do mês foi mantido."},
    {"GeracaoPis_por_geracao_icms_da_loja",
     kPis,
     {kIcms, 7},
     "Uma geração do arquivo SPED ICMS/IPI da loja 7 está em andamento (nesta ou em outra estação): aguarde o fim dela "
     "e gere o arquivo de novo. Nenhum arquivo foi gravado: o arquivo anterior do mês foi mantido."},
    {"GeracaoPis_por_geracao_pis",
     kPis,
     {kPis, 0},
     "Uma geração do arquivo SPED PIS/COFINS está em andamento (nesta ou em outra estação): aguarde o fim dela e gere "
     "o arquivo de novo. Nenhum arquivo foi gravado: o arquivo anterior do mês foi mantido."},
    {"GeracaoPis_por_geracao_pis_da_loja",
     kPis,
     {kPis, 7},
     "Uma geração do arquivo SPED PIS/COFINS da loja 7 está em andamento (nesta ou em outra estação): aguarde o fim "
     "dela e gere o arquivo de novo. Nenhum arquivo foi gravado: o arquivo anterior do mês foi mantido."},
    {"GeracaoPis_por_desconhecido",
     kPis,
     {std::nullopt, 0},
     "Uma importação de XML ou uma geração está em andamento (nesta ou em outra estação): aguarde o fim dela e gere o "
     "arquivo de novo. Nenhum arquivo foi gravado: o arquivo anterior do mês foi mantido."},
    {"GeracaoPis_por_desconhecido_da_loja",
     kPis,
     {std::nullopt, 7},
     "Uma importação de XML ou uma geração da loja 7 está em andamento (nesta ou em outra estação): aguarde o fim dela "
     "e gere o arquivo de novo. Nenhum arquivo foi gravado: o arquivo anterior do mês foi mantido."},
    {"GeracaoPis_por_limpeza",
     kPis,
     {kLimpa, 0},
     "A limpeza do XML importado (\"Limpar XML Importado\") está em andamento (nesta ou em outra estação): aguarde o "
     "fim dela e gere o arquivo de novo. Nenhum arquivo foi gravado: o arquivo anterior do mês foi mantido."},
    {"GeracaoPis_sem_marca",
     kPis,
     {std::nullopt, 0, true},
     "Todas as 256 marcas das gerações do arquivo SPED PIS/COFINS estão em uso (256 gerações do arquivo SPED "
     "PIS/COFINS em andamento nesta ou em outras estações): aguarde o fim de uma delas e gere o arquivo de novo. "
     "Nenhum arquivo foi gravado: o arquivo anterior do mês foi mantido."},

    // The clear command refused.
    {"Limpeza_por_importacao",
     kLimpa,
     {kImp, 0},
     "Uma importação de XML está em andamento (nesta ou em outra estação), e a limpeza exclui os documentos "
     "importados de todas as lojas: aguarde o fim dela e limpe de novo. Nenhum documento foi excluído."},
    {"Limpeza_por_importacao_da_loja",
     kLimpa,
     {kImp, 7},
     "Uma importação de XML da loja 7 está em andamento (nesta ou em outra estação), e a limpeza exclui os documentos "
     "importados de todas as lojas: aguarde o fim dela e limpe de novo. Nenhum documento foi excluído."},
    {"Limpeza_por_geracao_icms",
     kLimpa,
     {kIcms, 0},
     "Uma geração do arquivo SPED ICMS/IPI está em andamento (nesta ou em outra estação), e a limpeza exclui os "
     "documentos importados de todas as lojas: aguarde o fim dela e limpe de novo. Nenhum documento foi excluído."},
    {"Limpeza_por_geracao_icms_da_loja",
     kLimpa,
     {kIcms, 7},
     "Uma geração do arquivo SPED ICMS/IPI da loja 7 está em andamento (nesta ou em outra estação), e a limpeza exclui "
     "os documentos importados de todas as lojas: aguarde o fim dela e limpe de novo. Nenhum documento foi excluído."},
    {"Limpeza_por_geracao_pis",
     kLimpa,
     {kPis, 0},
     "Uma geração do arquivo SPED PIS/COFINS está em andamento (nesta ou em outra estação), e a limpeza exclui os "
     "documentos importados de todas as lojas: aguarde o fim dela e limpe de novo. Nenhum documento foi excluído."},
    {"Limpeza_por_geracao_pis_da_loja",
     kLimpa,
     {kPis, 7},
     "Uma geração do arquivo SPED PIS/COFINS da loja 7 está em andamento (nesta ou em outra estação), e a limpeza "
     "exclui os documentos importados de todas as lojas: aguarde o fim dela e limpe de novo. Nenhum documento foi "
     "excluído."},
    {"Limpeza_por_desconhecido",
     kLimpa,
     {std::nullopt, 0},
     "Uma importação de XML ou uma geração está em andamento (nesta ou em outra estação), e a limpeza exclui os "
     "documentos importados de todas as lojas: aguarde o fim dela e limpe de novo. Nenhum documento foi excluído."},
    {"Limpeza_por_desconhecido_da_loja",
     kLimpa,
     {std::nullopt, 7},
     "Uma importação de XML ou uma geração da loja 7 está em andamento (nesta ou em outra estação), e a limpeza exclui "
     "os documentos importados de todas as lojas: aguarde o fim dela e limpe de novo. Nenhum documento foi excluído."},
    {"Limpeza_por_limpeza",
     kLimpa,
     {kLimpa, 0},
     "A limpeza do XML importado (\"Limpar XML Importado\") está em andamento (nesta ou em outra estação): aguarde o "
     "fim dela. Nenhum documento foi excluído por este pedido."},
};

class TextoDaRecusa : public testing::TestWithParam<TCasoTexto> {};

TEST_P(TextoDaRecusa, ComoEscrito) {
    const TCasoTexto& c = GetParam();
    EXPECT_EQ(TTravaDocumentos::Mensagem(c.pedido, c.ocupante), QString::fromUtf8(c.texto));
    EXPECT_EQ(ETravaOcupada(c.pedido, c.ocupante).message(), QString::fromUtf8(c.texto));
}

INSTANTIATE_TEST_SUITE_P(Textos, TextoDaRecusa, testing::ValuesIn(kTextos),
                         [](const testing::TestParamInfo<TCasoTexto>& i) { return std::string(i.param.nome); });

TEST(TextoDaRecusa, ImportacaoOcupadaDaLoja) {
    EXPECT_EQ(TTravaDocumentos::MensagemOcupada(3),
              QStringLiteral("Uma importação de XML da loja 3 está em andamento (nesta ou em outra estação): aguarde o "
                             "fim dela e importe de novo. Nenhum documento foi gravado."));
}

// ---- Stations -----------------------------------------------------------------

// Connections of their own to the case's database, one per station, in the
// calling thread; closed at the end (every lock taken on them must be gone
// by then).
class TEstacoes {
public:
    TEstacoes(const TBanco& banco, int n) {
        static int serie = 0;
        ++serie;
        for (int i = 0; i < n; ++i) {
            const QString nome = QStringLiteral("estacao_%1_%2").arg(serie).arg(i);
            banco.Abre(nome);
            m_nomes << nome;
        }
    }
    ~TEstacoes() {
        for (const QString& nome : std::as_const(m_nomes)) {
            {
                QSqlDatabase db = QSqlDatabase::database(nome, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(nome);
        }
    }
    TEstacoes(const TEstacoes&) = delete;
    TEstacoes& operator=(const TEstacoes&) = delete;
    QSqlDatabase operator[](int i) const { return QSqlDatabase::database(m_nomes.at(i), false); }

private:
    QStringList m_nomes;
};

QVariant Valor(QSqlDatabase db, const QString& sql, const QVariantList& valores = {}) {
    QSqlQuery q(db);
    EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (const QVariant& v : valores)
        q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    return q.next() ? q.value(0) : QVariant();
}

// The refusal of a lock taken on `db`, or "" when it was taken (and let go).
QString Recusa(const std::function<void()>& toma) {
    try {
        toma();
        return {};
    } catch (const ETravaOcupada& e) {
        return e.message();
    }
}

// ---- MySQL: the marks ---------------------------------------------------------

struct TCasoMarcas {
    const char* nome;
    TComandoTravado comando;
    const char* codigo; // the command's part of its marks' names
};

void PrintTo(const TCasoMarcas& c, std::ostream* os) {
    *os << c.nome;
}

class MarcasMySql : public testing::TestWithParam<TCasoMarcas> {};

// Seventeen stations run the command at once, each for a store of its own;
// the clear command is refused while they run and runs after them.
TEST_P(MarcasMySql, DezesseteComandosDeUmTipoRodamJuntos) {
    QUORIX_REQUIRE_MYSQL();
    constexpr int kEstacoes = 17;
    const TBancoDoCaso b(TMotor::MariaDB);
    const TEstacoes estacoes(b.banco(), kEstacoes + 1);
    {
        std::vector<std::unique_ptr<TTravaDocumentos>> travas;
        for (int i = 0; i < kEstacoes; ++i) {
            try {
                travas.push_back(std::make_unique<TTravaDocumentos>(estacoes[i], i + 1, GetParam().comando));
            } catch (const platform::Exception& e) {
                ADD_FAILURE() << "station " << i + 1 << ": " << e.message().toStdString();
            }
        }
        EXPECT_EQ(travas.size(), static_cast<size_t>(kEstacoes));
        EXPECT_EQ(Recusa([&] { TTravaDocumentos limpeza(estacoes[kEstacoes]); }),
                  TTravaDocumentos::Mensagem(TComandoTravado::Limpeza, {GetParam().comando, 0}));
    }
    EXPECT_EQ(Recusa([&] { TTravaDocumentos limpeza(estacoes[kEstacoes]); }), QString());
}

// Every mark of the command's set is held (taken by their names, worked out
// on the server as the store's IT person would): the command of another
// store is refused for want of a mark, the other commands still run, and one
// mark let go is enough.
TEST_P(MarcasMySql, SemMarcaLivreARecusaDizPorque) {
    QUORIX_REQUIRE_MYSQL();
    const TBancoDoCaso b(TMotor::MariaDB);
    const TEstacoes estacoes(b.banco(), 2);
    const QString marca = QStringLiteral("CONCAT('quorix_', MD5(CONCAT(DATABASE(), '/vaga/%1/', ?)))")
                              .arg(QLatin1String(GetParam().codigo));
    for (int i = 0; i < TTravaDocumentos::kVagas; ++i)
        ASSERT_EQ(Valor(estacoes[0], QStringLiteral("SELECT GET_LOCK(%1, 0)").arg(marca), {i}).toInt(), 1) << i;

    QString recusa;
    try {
        TTravaDocumentos trava(estacoes[1], 5, GetParam().comando);
        ADD_FAILURE() << "taken without a free mark";
    } catch (const ETravaOcupada& e) {
        recusa = e.message();
        EXPECT_TRUE(e.Ocupante().SemMarca);
    }
    EXPECT_EQ(recusa, TTravaDocumentos::Mensagem(GetParam().comando, {std::nullopt, 0, true}));
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("Todas as 256 marcas das "))) << recusa.toStdString();
    for (TComandoTravado outro :
         {TComandoTravado::Importacao, TComandoTravado::GeracaoIcmsIpi, TComandoTravado::GeracaoPisCofins}) {
        if (outro != GetParam().comando) {
            EXPECT_EQ(Recusa([&] { TTravaDocumentos trava(estacoes[1], 5, outro); }), QString());
        }
    }

    ASSERT_EQ(Valor(estacoes[0], QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(marca), {200}).toInt(), 1);
    EXPECT_EQ(Recusa([&] { TTravaDocumentos trava(estacoes[1], 5, GetParam().comando); }), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Comandos, MarcasMySql,
    testing::Values(TCasoMarcas{"Importacao", TComandoTravado::Importacao, "importacao"},
                    TCasoMarcas{"GeracaoIcmsIpi", TComandoTravado::GeracaoIcmsIpi, "geracao_icms_ipi"},
                    TCasoMarcas{"GeracaoPisCofins", TComandoTravado::GeracaoPisCofins, "geracao_pis_cofins"}),
    [](const testing::TestParamInfo<TCasoMarcas>& i) { return std::string(i.param.nome); });

// ---- MySQL: the lock held while a command puts up its mark and looks ----------

// Another station holds that lock (taken by its name, as a station frozen
// while it looked would hold it): a command waits for it, and goes on once
// it is let go; held past the wait (5 s), the command puts up its mark and
// looks without it, and still never goes on beside the command it excludes.
struct TCasoEsperaMarcas {
    const char* nome;
    std::optional<TComandoTravado> comando; // for store 1; none: the clear command
    bool importacaoEmAndamento;             // an import of store 1 holds, taken before
    int soltaEmMs;                          // let go after so long; -1: never
    int minimoMs, maximoMs;                 // how long the command took
    bool tomada;                            // the command goes on
};

void PrintTo(const TCasoEsperaMarcas& c, std::ostream* os) {
    *os << c.nome;
}

class EsperaMarcasMySql : public testing::TestWithParam<TCasoEsperaMarcas> {};

TEST_P(EsperaMarcasMySql, EsperaEVaiAdiante) {
    QUORIX_REQUIRE_MYSQL();
    const TCasoEsperaMarcas& c = GetParam();
    const TBancoDoCaso b(TMotor::MariaDB);
    const TEstacoes estacoes(b.banco(), 2);
    std::optional<TTravaDocumentos> emAndamento;
    if (c.importacaoEmAndamento)
        emAndamento.emplace(estacoes[1], 1);
    TSinal tomou;
    TSinal terminou;
    std::thread alheia([&] {
        b.banco().ComConexao([&](QSqlDatabase db) {
            const QString marcas = QStringLiteral("CONCAT('quorix_', MD5(CONCAT(DATABASE(), '/marcas')))");
            EXPECT_EQ(Valor(db, QStringLiteral("SELECT GET_LOCK(%1, 0)").arg(marcas)).toInt(), 1);
            tomou.Solta();
            if (c.soltaEmMs >= 0) {
                QThread::msleep(static_cast<unsigned long>(c.soltaEmMs));
                EXPECT_EQ(Valor(db, QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(marcas)).toInt(), 1);
            }
            terminou.Espera();
        });
        tomou.Solta();
    });
    tomou.Espera();
    QElapsedTimer t;
    t.start();
    std::optional<TTravaDocumentos> trava;
    const QString recusa = Recusa([&] {
        if (c.comando)
            trava.emplace(estacoes[0], 1, *c.comando);
        else
            trava.emplace(estacoes[0]);
    });
    const qint64 ms = t.elapsed();
    terminou.Solta();
    alheia.join();
    EXPECT_EQ(recusa, c.tomada
                          ? QString()
                          : TTravaDocumentos::Mensagem(TComandoTravado::Limpeza, {TComandoTravado::Importacao, 0}));
    EXPECT_GE(ms, c.minimoMs);
    EXPECT_LT(ms, c.maximoMs);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, EsperaMarcasMySql,
    testing::Values(TCasoEsperaMarcas{"importacao_ate_a_solta", kImp, false, 1000, 800, 4500, true},
                    TCasoEsperaMarcas{"limpeza_ate_a_solta", std::nullopt, false, 1000, 800, 4500, true},
                    TCasoEsperaMarcas{"importacao_sem_ela_ao_fim_da_espera", kImp, false, -1, 4900, 8000, true},
                    TCasoEsperaMarcas{"limpeza_sem_ela_recusada_pela_importacao", std::nullopt, true, -1, 4900, 8000,
                                      false}),
    [](const testing::TestParamInfo<TCasoEsperaMarcas>& i) { return std::string(i.param.nome); });

// ---- Firebird: the check inside an open transaction ---------------------------

struct TCasoTransacao {
    const char* nome;
    bool limpezaSegura; // the clear command holds; else an import of store 1
};

void PrintTo(const TCasoTransacao& c, std::ostream* os) {
    *os << c.nome;
}

class TravaFirebirdEmTransacao : public testing::TestWithParam<TCasoTransacao> {};

// The second station's connection has an open transaction that read the
// monitoring tables before the first station took its lock: its command is
// refused all the same, and its transaction goes on.
TEST_P(TravaFirebirdEmTransacao, OutraEstacaoVista) {
    const TBancoDoCaso b(TMotor::Firebird);
    const TEstacoes estacoes(b.banco(), 2);
    QSqlDatabase segunda = estacoes[1];
    ASSERT_TRUE(segunda.transaction());
    EXPECT_EQ(Valor(segunda, QStringLiteral("SELECT COUNT(*) FROM MON$CONTEXT_VARIABLES")).toInt(), 0);
    {
        std::optional<TTravaDocumentos> primeira;
        if (GetParam().limpezaSegura)
            primeira.emplace(estacoes[0]);
        else
            primeira.emplace(estacoes[0], 1);
        const QString recusa = GetParam().limpezaSegura ? Recusa([&] { TTravaDocumentos trava(segunda, 1); })
                                                        : Recusa([&] { TTravaDocumentos limpeza(segunda); });
        EXPECT_EQ(recusa, GetParam().limpezaSegura
                              ? TTravaDocumentos::Mensagem(TComandoTravado::Importacao, {TComandoTravado::Limpeza, 0})
                              : TTravaDocumentos::Mensagem(TComandoTravado::Limpeza, {TComandoTravado::Importacao, 1}));
    }
    EXPECT_EQ(Valor(segunda, QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada")).toInt(), 0);
    EXPECT_TRUE(segunda.commit());
    // The first let go: the second's command runs, in a transaction too.
    ASSERT_TRUE(segunda.transaction());
    EXPECT_EQ(GetParam().limpezaSegura ? Recusa([&] { TTravaDocumentos trava(segunda, 1); })
                                       : Recusa([&] { TTravaDocumentos limpeza(segunda); }),
              QString());
    EXPECT_TRUE(segunda.commit());
}

INSTANTIATE_TEST_SUITE_P(Casos, TravaFirebirdEmTransacao,
                         testing::Values(TCasoTransacao{"ImportacaoDuranteALimpeza", true},
                                         TCasoTransacao{"LimpezaDuranteAImportacao", false}),
                         [](const testing::TestParamInfo<TCasoTransacao>& i) { return std::string(i.param.nome); });

// ---- A station's connection ended from another --------------------------------

class EstacaoDerrubada : public testing::TestWithParam<TMotor> {};

// The holder of store 1's import is found from another station by the lock's
// name (MySQL) or variable (Firebird) and its connection ended: store 1 is
// free at once.
TEST_P(EstacaoDerrubada, TravasLivresNaHora) {
    const bool mysql = GetParam() == TMotor::MariaDB;
    if (mysql)
        QUORIX_REQUIRE_MYSQL();
    const TBancoDoCaso b(GetParam());
    const TEstacoes estacoes(b.banco(), 2);
    std::optional<TTravaDocumentos> daPrimeira(std::in_place, estacoes[0], 1);
    EXPECT_EQ(Recusa([&] { TTravaDocumentos trava(estacoes[1], 1); }), TTravaDocumentos::MensagemOcupada(1));

    if (mysql) {
        const QVariant dono = Valor(estacoes[1], QStringLiteral("SELECT IS_USED_LOCK(CONCAT('quorix_', "
                                                                "MD5(CONCAT(DATABASE(), '/loja/1'))))"));
        EXPECT_EQ(dono.toLongLong(), Valor(estacoes[0], QStringLiteral("SELECT CONNECTION_ID()")).toLongLong());
        Valor(estacoes[1], QStringLiteral("KILL CONNECTION ?"), {dono});
        // KILL returns before the session has ended; its locks go with its end.
        QElapsedTimer t;
        t.start();
        while (Valor(estacoes[1], QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ?"),
                     {dono})
                       .toInt() > 0 &&
               t.elapsed() < 10000)
            QThread::msleep(20);
    } else {
        const QVariant anexo = Valor(estacoes[1], QStringLiteral("SELECT MON$ATTACHMENT_ID FROM MON$CONTEXT_VARIABLES "
                                                                 "WHERE MON$VARIABLE_NAME = 'QUORIX_LOJA_1'"));
        EXPECT_EQ(anexo.toLongLong(),
                  Valor(estacoes[0], QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong());
        Valor(estacoes[1], QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {anexo});
    }
    EXPECT_EQ(Recusa([&] { TTravaDocumentos trava(estacoes[1], 1); }), QString());
    daPrimeira.reset(); // on an ended connection: nothing to let go
}

INSTANTIATE_TEST_SUITE_P(Motores, EstacaoDerrubada, testing::Values(TMotor::MariaDB, TMotor::Firebird),
                         [](const testing::TestParamInfo<TMotor>& i) {
                             return i.param == TMotor::MariaDB ? std::string("MariaDB") : std::string("Firebird");
                         });

// MySQL: a station that goes silent holds its locks only until its session's
// idle limit (the program sets five minutes; one second here).
TEST(EstacaoSilenciosa, MariaDBTravasLivresAoFimDaEspera) {
    QUORIX_REQUIRE_MYSQL();
    const TBancoDoCaso b(TMotor::MariaDB);
    const TEstacoes estacoes(b.banco(), 2);
    std::optional<TTravaDocumentos> daPrimeira(std::in_place, estacoes[0], 1);
    Valor(estacoes[0], QStringLiteral("SET SESSION wait_timeout = 1"));
    EXPECT_EQ(Recusa([&] { TTravaDocumentos trava(estacoes[1], 1); }), TTravaDocumentos::MensagemOcupada(1));
    QElapsedTimer t;
    t.start();
    QString recusa = QStringLiteral("não tentou");
    while (!recusa.isEmpty() && t.elapsed() < 10000) {
        QThread::msleep(250);
        recusa = Recusa([&] { TTravaDocumentos trava(estacoes[1], 1); });
    }
    EXPECT_EQ(recusa, QString());
    daPrimeira.reset();
}

// ---- Two commands that start together -----------------------------------------

// Two commands that exclude each other, started at the same moment on two
// stations, round after round: one goes on and the other is refused, every
// round (never both, and never neither).
struct TCasoJuntos {
    const char* nome;
    std::optional<TComandoTravado> primeiro, segundo; // none: the clear command
};

void PrintTo(const TCasoJuntos& c, std::ostream* os) {
    *os << c.nome;
}

// `rodadas` rounds of the case's two commands (for store 1), each on a
// connection of its own in a thread of its own, both let loose together
// past any question: every round one goes on and the other is refused. The
// failure counts the rounds that had both refused and both going on.
void UmVaiAdiante(const TBanco& banco, const TCasoJuntos& c, int rodadas) {
    int ambosRecusados = 0;
    int ambosAdiante = 0;
    std::string primeiraFalha;
    for (int rodada = 1; rodada <= rodadas; ++rodada) {
        std::array<QString, 2> recusas;
        std::array<bool, 2> tomou{false, false};
        std::latch juntos(2);
        std::latch decididos(2);
        auto estacao = [&](int i) {
            banco.ComConexao([&](QSqlDatabase db) {
                const std::optional<TComandoTravado> comando = i == 0 ? c.primeiro : c.segundo;
                juntos.arrive_and_wait();
                std::optional<TTravaDocumentos> trava;
                recusas[i] = Recusa([&] {
                    if (comando)
                        trava.emplace(db, 1, *comando);
                    else
                        trava.emplace(db);
                });
                tomou[i] = trava.has_value();
                // The one that goes on holds until the other has its answer.
                decididos.arrive_and_wait();
            });
        };
        std::thread primeira(estacao, 0);
        std::thread segunda(estacao, 1);
        primeira.join();
        segunda.join();
        if (tomou[0] == tomou[1]) {
            ++(tomou[0] ? ambosAdiante : ambosRecusados);
            if (primeiraFalha.empty())
                primeiraFalha = "round " + std::to_string(rodada) + ": " + recusas[0].toStdString() + " | " +
                                recusas[1].toStdString();
        } else {
            EXPECT_FALSE(recusas[tomou[0] ? 1 : 0].isEmpty()) << "round " << rodada;
        }
    }
    EXPECT_EQ(ambosRecusados + ambosAdiante, 0) << "of " << rodadas << " rounds, both refused in " << ambosRecusados
                                                << ", both going on in " << ambosAdiante << "; " << primeiraFalha;
}

class TravaFirebirdJuntas : public testing::TestWithParam<TCasoJuntos> {};

TEST_P(TravaFirebirdJuntas, UmVaiAdianteEOOutroERecusado) {
    const TBancoDoCaso b(TMotor::Firebird);
    UmVaiAdiante(b.banco(), GetParam(), 25);
}

INSTANTIATE_TEST_SUITE_P(Pares, TravaFirebirdJuntas,
                         testing::Values(TCasoJuntos{"duas_importacoes", kImp, kImp},
                                         TCasoJuntos{"importacao_e_geracao", kImp, kIcms},
                                         TCasoJuntos{"limpeza_e_importacao", std::nullopt, kImp},
                                         TCasoJuntos{"duas_limpezas", std::nullopt, std::nullopt}),
                         [](const testing::TestParamInfo<TCasoJuntos>& i) { return std::string(i.param.nome); });

// MySQL: the clear command against a store's import or generation is the
// pair that each puts up a mark and looks for the other's; the others take
// one named lock that only one connection gets.
class TravaMySqlJuntas : public testing::TestWithParam<TCasoJuntos> {};

TEST_P(TravaMySqlJuntas, UmVaiAdianteEOOutroERecusado) {
    QUORIX_REQUIRE_MYSQL();
    const TBancoDoCaso b(TMotor::MariaDB);
    UmVaiAdiante(b.banco(), GetParam(), 40);
}

INSTANTIATE_TEST_SUITE_P(Pares, TravaMySqlJuntas,
                         testing::Values(TCasoJuntos{"limpeza_e_importacao", std::nullopt, kImp},
                                         TCasoJuntos{"limpeza_e_geracao_icms", std::nullopt, kIcms},
                                         TCasoJuntos{"limpeza_e_geracao_pis", std::nullopt, kPis},
                                         TCasoJuntos{"duas_importacoes", kImp, kImp},
                                         TCasoJuntos{"importacao_e_geracao", kImp, kIcms},
                                         TCasoJuntos{"duas_limpezas", std::nullopt, std::nullopt}),
                         [](const testing::TestParamInfo<TCasoJuntos>& i) { return std::string(i.param.nome); });

// ---- Firebird: the marks of the other stations --------------------------------

// A mark of store 1's import put up by hand on another attachment, as a
// station leaves it at each step: still looking (its value begins with "?")
// on a lower or a higher attachment, or going on.
struct TCasoMarcaAlheia {
    const char* nome;
    bool naMaisBaixa;  // the mark's attachment was opened before the lock's
    const char* valor; // the mark's value
    int tiradaEmMs;    // taken down after so long; -1: never
    bool tomada;       // the lock is taken
};

void PrintTo(const TCasoMarcaAlheia& c, std::ostream* os) {
    *os << c.nome;
}

class MarcaFirebirdAlheia : public testing::TestWithParam<TCasoMarcaAlheia> {};

TEST_P(MarcaFirebirdAlheia, TravaConformeAMarca) {
    const TCasoMarcaAlheia& c = GetParam();
    const TBancoDoCaso b(TMotor::Firebird);
    // The other station lives in a thread of its own, on its own connection.
    std::optional<TEstacoes> propria;
    if (!c.naMaisBaixa)
        propria.emplace(b.banco(), 1);
    TSinal marcada;
    TSinal terminou;
    std::thread alheia([&] {
        b.banco().ComConexao([&](QSqlDatabase db) {
            Valor(db, QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'QUORIX_LOJA_1', ?) FROM RDB$DATABASE"),
                  {QString::fromUtf8(c.valor)});
            marcada.Solta();
            if (c.tiradaEmMs >= 0) {
                QThread::msleep(static_cast<unsigned long>(c.tiradaEmMs));
                Valor(db, QStringLiteral(
                              "SELECT RDB$SET_CONTEXT('USER_SESSION', 'QUORIX_LOJA_1', NULL) FROM RDB$DATABASE"));
            }
            terminou.Espera();
        });
        marcada.Solta();
    });
    marcada.Espera();
    if (!propria)
        propria.emplace(b.banco(), 1);
    QElapsedTimer t;
    t.start();
    const QString recusa = Recusa([&] { TTravaDocumentos trava((*propria)[0], 1); });
    const qint64 ms = t.elapsed();
    terminou.Solta();
    alheia.join();
    EXPECT_EQ(recusa, c.tomada ? QString() : TTravaDocumentos::MensagemOcupada(1));
    if (QString::fromUtf8(c.valor) == QStringLiteral("importacao")) {
        EXPECT_LT(ms, 1500) << "a command already going on refuses at once";
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, MarcaFirebirdAlheia,
                         testing::Values(TCasoMarcaAlheia{"mais_alta_olhando_que_recua", false, "?importacao", 300,
                                                          true},
                                         TCasoMarcaAlheia{"mais_alta_olhando_parada", false, "?importacao", -1, false},
                                         TCasoMarcaAlheia{"mais_baixa_olhando", true, "?importacao", -1, false},
                                         TCasoMarcaAlheia{"mais_alta_em_andamento", false, "importacao", -1, false},
                                         TCasoMarcaAlheia{"mais_baixa_em_andamento", true, "importacao", -1, false}),
                         [](const testing::TestParamInfo<TCasoMarcaAlheia>& i) { return std::string(i.param.nome); });

// A command that goes on on a higher attachment, and then a newcomer on a
// lower one. The one going on leaves its mark at its code alone, as the other
// stations see it; so the newcomer, which would keep looking while a higher
// attachment's mark still says "?" (about 100 looks, some 5 s), is refused at
// once, naming it.
struct TCasoAdiante {
    const char* nome;
    std::optional<TComandoTravado> adiante, novo; // for store 1; none: the clear command
    const char* variavel;                         // the mark of the one going on
    const char* valor;                            // and its value
};

void PrintTo(const TCasoAdiante& c, std::ostream* os) {
    *os << c.nome;
}

class MarcaFirebirdAdiante : public testing::TestWithParam<TCasoAdiante> {};

TEST_P(MarcaFirebirdAdiante, SoOCodigoENovoRecusadoNaHora) {
    const TCasoAdiante& c = GetParam();
    const TBancoDoCaso b(TMotor::Firebird);
    const TEstacoes estacoes(b.banco(), 2); // the newcomer's attachment opened first
    const QString anexo = QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    ASSERT_LT(Valor(estacoes[0], anexo).toLongLong(), Valor(estacoes[1], anexo).toLongLong());
    auto toma = [](QSqlDatabase db, const std::optional<TComandoTravado>& comando, std::optional<TTravaDocumentos>& t) {
        if (comando)
            t.emplace(db, 1, *comando);
        else
            t.emplace(db);
    };
    std::optional<TTravaDocumentos> adiante;
    ASSERT_EQ(Recusa([&] { toma(estacoes[1], c.adiante, adiante); }), QString());
    EXPECT_EQ(Valor(estacoes[0],
                    QStringLiteral("SELECT MON$VARIABLE_VALUE FROM MON$CONTEXT_VARIABLES WHERE MON$VARIABLE_NAME = ?"),
                    {QString::fromUtf8(c.variavel)})
                  .toString(),
              QString::fromUtf8(c.valor));

    QElapsedTimer t;
    t.start();
    std::optional<TTravaDocumentos> novo;
    const QString recusa = Recusa([&] { toma(estacoes[0], c.novo, novo); });
    const qint64 ms = t.elapsed();
    EXPECT_EQ(recusa,
              TTravaDocumentos::Mensagem(c.novo.value_or(kLimpa), {c.adiante.value_or(kLimpa), c.adiante ? 1 : 0}));
    EXPECT_LT(ms, 1000) << "a command going on refuses a newcomer at once";
}

INSTANTIATE_TEST_SUITE_P(
    Casos, MarcaFirebirdAdiante,
    testing::Values(TCasoAdiante{"importacao_e_importacao", kImp, kImp, "QUORIX_LOJA_1", "importacao"},
                    TCasoAdiante{"importacao_e_limpeza", kImp, std::nullopt, "QUORIX_LOJA_1", "importacao"},
                    TCasoAdiante{"geracao_pis_e_importacao", kPis, kImp, "QUORIX_LOJA_1", "geracao_pis_cofins"},
                    TCasoAdiante{"limpeza_e_importacao", std::nullopt, kImp, "QUORIX_LIMPEZA", "limpeza"},
                    TCasoAdiante{"limpeza_e_limpeza", std::nullopt, std::nullopt, "QUORIX_LIMPEZA", "limpeza"}),
    [](const testing::TestParamInfo<TCasoAdiante>& i) { return std::string(i.param.nome); });

} // namespace
