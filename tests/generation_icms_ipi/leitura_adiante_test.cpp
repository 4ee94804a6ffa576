// The month's rows walked with their NF-e, and a reading of the caller's,
// read ahead by other threads: the same rows, values, documents, readings
// and failures, in the same order, whatever the number of threads and however
// far behind the walk they fall, and a walk left midway ends at once.

#include "generation/comum/leituraadiante.h"
#include "nfe/notasfiscais.h"
#include "platform/consulta.h"
#include "support/testdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <utility>

namespace {

// An NF-e under a prefix the text does not declare: the reader refuses it.
const QString kRecusado =
    QStringLiteral("<x:NFe><x:infNFe Id=\"NFe1\"><x:ide><x:nNF>1</x:nNF></x:ide></x:infNFe></x:NFe>");

QList<QByteArray> NFeDasFixtures() {
    QList<QByteArray> textos;
    const QDir pasta(QStringLiteral(QUORIX_TEST_DIR "/fixtures/geracao/saida"));
    for (const QString& nome : pasta.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        QFile f(pasta.filePath(nome));
        if (f.open(QIODevice::ReadOnly))
            textos.append(f.readAll());
    }
    return textos;
}

// What the row's XML gives when read here: the numbers and item counts of its NF-e.
QString Resumo(const nfe::TNotasFiscais& lista) {
    QString r;
    for (int i = 0; i < lista.Count(); ++i) {
        const nfe::TNFe& n = lista.GetItem(i)->NFe;
        r += QStringLiteral("%1:%2:%3;").arg(n.Ide.nNF).arg(n.Det.Count()).arg(n.Total.ICMSTot.vNF.toDouble());
    }
    return r;
}

QString ResumoDoTexto(const QByteArray& xml) {
    nfe::TNFeComponente c;
    c.NotasFiscais.LoadFromString(xml, false);
    return Resumo(c.NotasFiscais);
}

class LeituraAdiante : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        m_textos = NFeDasFixtures();
        ASSERT_GE(m_textos.size(), 3);
    }

    // `linhas` rows: NF-e of the fixtures in turn, row 17 a text the reader refuses and
    // every tenth an NFS-e that the walk does not read as NF-e.
    void Grava(int linhas) {
        for (int i = 0; i < linhas; ++i) {
            const bool servico = i % 10 == 9;
            const QString xml = i == 17   ? kRecusado
                                : servico ? QStringLiteral("<CompNfse><Nfse/></CompNfse>")
                                          : QString::fromUtf8(m_textos.at(i % m_textos.size()));
            m_db.exec(QStringLiteral("INSERT INTO sped_nfe_nfce_nfse_importada (Origem, Modelo, Numero, XML, Loja) "
                                     "VALUES (?, ?, ?, ?, 1)"),
                      {QStringLiteral("Saida"), servico ? QStringLiteral("98") : QStringLiteral("65"),
                       QString::number(i), xml});
        }
    }

    QSqlQuery Consulta() {
        return platform::AbreConsulta(m_db.db(), QStringLiteral("SELECT Numero, Modelo, XML FROM "
                                                                "sped_nfe_nfce_nfse_importada ORDER BY ID"));
    }

    testsupport::FirebirdTestDb m_db;
    QList<QByteArray> m_textos;
};

TEST_P(LeituraAdiante, LinhasDocumentosEFalhasNaOrdemDaConsulta) {
    constexpr int kLinhas = 60;
    Grava(kLinhas);
    QSqlQuery q = Consulta();
    geracao::TLinhasAdiante leitura(
        q, 2, [](const QList<QVariant>& v) { return v.at(1).toString() != QLatin1String("98"); }, GetParam());
    EXPECT_EQ(leitura.Trabalhadores(), GetParam());
    int linha = 0;
    while (leitura.Proxima()) {
        SCOPED_TRACE(linha);
        ASSERT_EQ(leitura.Valor(0).toString(), QString::number(linha));
        if (leitura.Valor(1).toString() == QLatin1String("98")) {
            ++linha;
            continue;
        }
        if (linha == 17) {
            // the refused text raises at its own row, and the walk goes on
            EXPECT_THROW(leitura.NotasFiscais(), std::exception);
            EXPECT_THROW(leitura.NotasFiscais(), std::exception);
        } else {
            const QString esperado = ResumoDoTexto(m_textos.at(linha % m_textos.size()));
            ASSERT_FALSE(esperado.isEmpty());
            EXPECT_EQ(Resumo(leitura.NotasFiscais()), esperado);
            // asked again, the same list
            EXPECT_EQ(&leitura.NotasFiscais(), &leitura.NotasFiscais());
        }
        ++linha;
    }
    EXPECT_EQ(linha, kLinhas);
    EXPECT_FALSE(leitura.Proxima());
}

// The caller's reading: the row's number, the summary of the NF-e list it was
// given (or "-"), and how many rows this reader read before it; row 23 raises.
class TLeitorDeTeste {
public:
    explicit TLeitorDeTeste(std::atomic<int>& leitores) { ++leitores; }
    QStringList operator()(const QList<QVariant>& v, const nfe::TNotasFiscais* lista) {
        if (v.at(0).toInt() == 23)
            throw std::runtime_error("linha 23");
        return QStringList{v.at(0).toString(), lista ? Resumo(*lista) : QStringLiteral("-"),
                           QString::number(m_lidas++)};
    }

private:
    int m_lidas = 0;
};

TEST_P(LeituraAdiante, LeituraDoChamadorEmCadaLinhaComLeitoresProprios) {
    constexpr int kLinhas = 60;
    Grava(kLinhas);
    QSqlQuery q = Consulta();
    std::atomic<int> leitores{0};
    geracao::TLeituraAdiante<QStringList> leitura(
        q, 2, [](const QList<QVariant>& v) { return v.at(1).toString() != QLatin1String("98"); }, GetParam(),
        [&] { return TLeitorDeTeste(leitores); });
    int linha = 0;
    int anteriores = 0; // the rows read before this one, by all readers
    while (leitura.Proxima()) {
        SCOPED_TRACE(linha);
        if (linha == 23) {
            EXPECT_THROW(leitura.Leitura(), std::runtime_error);
            EXPECT_THROW(leitura.Leitura(), std::runtime_error);
            ++linha;
            continue;
        }
        const QStringList lido = leitura.Leitura();
        ASSERT_EQ(lido.size(), 3);
        EXPECT_EQ(lido.at(0), QString::number(linha));
        // the list as NotasFiscais gives it; none for an NFS-e or a refused text
        const bool nfe = linha % 10 != 9 && linha != 17;
        EXPECT_EQ(lido.at(1), nfe ? Resumo(leitura.NotasFiscais()) : QStringLiteral("-"));
        if (linha == 17) {
            EXPECT_THROW(leitura.NotasFiscais(), std::exception);
        }
        anteriores += lido.at(2).toInt() == 0 ? 0 : 1;
        ++linha;
    }
    EXPECT_EQ(linha, kLinhas);
    // a reader for each thread that read rows, the walk's own among them
    EXPECT_GE(leitores.load(), 1);
    EXPECT_LE(leitores.load(), GetParam() + 1);
    EXPECT_GE(anteriores, kLinhas - 2 - leitores.load());
}

TEST_P(LeituraAdiante, CaminhadaDeixadaNoMeioTerminaSemEsperarAsOutrasLinhas) {
    Grava(300);
    QElapsedTimer relogio;
    {
        QSqlQuery q = Consulta();
        geracao::TLinhasAdiante leitura(
            q, 2, [](const QList<QVariant>&) { return true; }, GetParam());
        ASSERT_TRUE(leitura.Proxima());
        EXPECT_GT(leitura.NotasFiscais().Count(), 0);
        ASSERT_TRUE(leitura.Proxima()); // passed without its NF-e
        ASSERT_TRUE(leitura.Proxima());
        relogio.start();
    }
    // the rows past the first run fetched were neither fetched nor parsed
    EXPECT_LT(relogio.elapsed(), 2000);
}

// Threads that are never ahead of the walk (each of their readings takes
// longer than the whole walk, as on a machine whose cores are busy, and uses
// no processor time): the walk waits for none of them and reads every row
// itself, in the query's order, those after the first rows without handing
// them to the threads; with no thread, every row is read by the walk's one
// reader.
TEST_P(LeituraAdiante, ThreadsQueNaoEstaoAFrenteNaoAtrasamACaminhada) {
    constexpr int kLinhas = 150;
    Grava(kLinhas);
    QSqlQuery q = Consulta();
    const std::thread::id caminhada = std::this_thread::get_id();
    std::atomic<int> leitores{0};
    QElapsedTimer relogio;
    relogio.start();
    {
        geracao::TLeituraAdiante<std::pair<int, bool>> leitura(
            q, 2, [](const QList<QVariant>& v) { return v.at(1).toString() != QLatin1String("98"); }, GetParam(),
            [&] {
                ++leitores;
                const bool daCaminhada = std::this_thread::get_id() == caminhada;
                return [daCaminhada](const QList<QVariant>& v, const nfe::TNotasFiscais*) {
                    if (!daCaminhada)
                        std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    return std::make_pair(v.at(0).toInt(), daCaminhada);
                };
            });
        EXPECT_EQ(leitura.Trabalhadores(), GetParam());
        int linha = 0;
        while (leitura.Proxima()) {
            SCOPED_TRACE(linha);
            const auto [numero, daCaminhada] = leitura.Leitura();
            EXPECT_EQ(numero, linha);
            EXPECT_TRUE(daCaminhada);
            if (linha % 10 != 9 && linha != 17) {
                EXPECT_EQ(Resumo(leitura.NotasFiscais()), ResumoDoTexto(m_textos.at(linha % m_textos.size())));
            }
            ++linha;
        }
        EXPECT_EQ(linha, kLinhas);
        // a thread's reading would have kept the walk 300 ms on that row
        EXPECT_LT(relogio.elapsed(), 300 * kLinhas / 10);
    }
    if (GetParam() == 0) {
        EXPECT_EQ(leitores.load(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Trabalhadores, LeituraAdiante, ::testing::Values(0, 1, 3),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == 0 ? "SemThreads" : "Threads") + std::to_string(i.param);
                         });

} // namespace
