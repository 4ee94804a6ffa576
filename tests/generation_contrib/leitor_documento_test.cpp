// The documents' reader of a reading thread over the month's stored NFS-e:
// a component whose set-up raises is left to no later row. The real NFS-e
// component, set up from a municipality table in the program folder, over
// rows stored by the real import.

#include "geracao_pis_cofins_teste.h"

#include "generation/comum/linhadomes.h"
#include "generation/contrib/leitordocumento.h"
#include "nfse/nfsex.h"
#include "platform/consulta.h"
#include "support/testdb.h"

#include <QFile>
#include <QMap>

namespace {

using namespace contribteste;
using geracaoteste::PastaPrograma;

// The ISS of each NFS-e of the stored month, from its file (the import keeps
// one copy of 201).
const QMap<QString, double> kIssPorNumero{{QStringLiteral("201"), 50.0}, {QStringLiteral("202"), 100.0},
                                          {QStringLiteral("203"), 23.0}, {QStringLiteral("204"), 14.0},
                                          {QStringLiteral("205"), 35.0}, {QStringLiteral("206"), 0.0}};

const char* const kMunicipioAusente = "Código do Município [1702109] não Encontrado.";

class LeitorDocumento : public ::testing::Test {
protected:
    void SetUp() override {
        ImportaMesPresumido(m_db.db());
        EscreveTabela();
    }

    // A municipality table in the program folder without the store's
    // municipality: the component's set-up raises.
    void EscreveTabela() {
        QFile f(m_pasta.caminho() + QStringLiteral("/NFSeXServicos.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=ISSNet\r\nVersao=2.04\r\n");
    }
    void ApagaTabela() { ASSERT_TRUE(QFile::remove(m_pasta.caminho() + QStringLiteral("/NFSeXServicos.ini"))); }

    QSqlQuery Consulta() {
        return platform::AbreConsulta(m_db.db(),
                                      QStringLiteral("SELECT ") + geracao::ColunasDoMes(QStringLiteral("0")) +
                                          QStringLiteral(" FROM sped_nfe_nfce_nfse_importada WHERE Modelo = :SERVICO "
                                                         "ORDER BY ID"),
                                      {{QStringLiteral(":SERVICO"), QStringLiteral("98")}});
    }

    testsupport::FirebirdTestDb m_db;
    PastaPrograma m_pasta;
    nfse::TAjustesNFSe m_ajustes;
};

class LeitorDocumentoEmThreads : public LeitorDocumento, public ::testing::WithParamInterface<int> {};

// Each thread's reader meets the failing set-up at its first NFS-e and again
// at every later one: no row is read with a component half set up.
TEST_P(LeitorDocumentoEmThreads, SetUpQueFalhaFalhaEmCadaNFSe) {
    QSqlQuery q = Consulta();
    geracao::TLeituraAdiante<pis_cofins::TLeituraDoDocumento> leitura(
        q, geracao::ColunaXml, [](const QList<QVariant>&) { return false; }, GetParam(),
        [this] { return pis_cofins::LeitorDocumento(m_ajustes); });
    int linhas = 0;
    while (leitura.Proxima()) {
        SCOPED_TRACE(linhas);
        try {
            leitura.Leitura();
            ADD_FAILURE() << "a NFS-e foi lida por um componente sem configuração";
        } catch (const nfse::ENFSeXException& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(kMunicipioAusente));
        }
        ++linhas;
    }
    EXPECT_EQ(linhas, 6);
}

// Once the table is mended, the next NFS-e of the same reader sets a whole
// component up and reads every document.
TEST_F(LeitorDocumento, NFSeSeguinteConfiguraOComponenteDeNovo) {
    QSqlQuery q = Consulta();
    geracao::TLeituraAdiante<pis_cofins::TLeituraDoDocumento> leitura(
        q, geracao::ColunaXml, [](const QList<QVariant>&) { return false; }, 0,
        [this] { return pis_cofins::LeitorDocumento(m_ajustes); });
    ASSERT_TRUE(leitura.Proxima());
    EXPECT_THROW(leitura.Leitura(), nfse::ENFSeXException);
    ApagaTabela(); // the component's own table
    int lidas = 0;
    while (leitura.Proxima()) {
        const QString numero = geracao::LinhaDoMes(leitura).Numero.trimmed();
        SCOPED_TRACE(numero.toStdString());
        const pis_cofins::TLeituraDoDocumento& lido = leitura.Leitura();
        EXPECT_EQ(lido.ErroNFSe, QString());
        EXPECT_EQ(lido.NFSe.Numero, numero);
        ASSERT_TRUE(kIssPorNumero.contains(numero));
        EXPECT_DOUBLE_EQ(lido.NFSe.ValorIss, kIssPorNumero.value(numero));
        ++lidas;
    }
    EXPECT_EQ(lidas, 5);
}

INSTANTIATE_TEST_SUITE_P(Trabalhadores, LeitorDocumentoEmThreads, ::testing::Values(0, 1, 3),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == 0 ? "SemThreads" : "Threads") + std::to_string(i.param);
                         });

} // namespace
