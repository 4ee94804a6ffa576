// The month's file from the stored fixture month against a real embedded
// Firebird database: the whole file against a reviewed copy, and the fields
// that the rules derive checked one by one.

#include "geracaoteste.h"

#include "support/testdb.h"

#include <QDir>

using namespace geracaoteste;
using icms_ipi::TGeracaoICMSIPI;
using icms_ipi::TResultadoGeracao;
using testsupport::ScriptedUI;

namespace {

class GeracaoArquivo : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUI::current().reset();
        PreparaMes(db.db());
    }

    QByteArray Gera(const icms_ipi::TOpcoesGeracaoICMSIPI& opcoes,
                    TResultadoGeracao esperado = TResultadoGeracao::Concluido) {
        TGeracaoICMSIPI g(db.db(), &log);
        EXPECT_EQ(g.Executa(opcoes, Loja()), esperado);
        return LeArquivo(g.PastaSaida() + "/" + TGeracaoICMSIPI::NomeArquivo(opcoes.Inicio, "001"));
    }

    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
    LogGeracao log;
};

TEST_F(GeracaoArquivo, MonthMatchesTheReviewedCopy) {
    auto o = Opcoes();
    o.MotivoInventario = 0;
    o.DataInventario = QDate(2024, 1, 31);
    const QByteArray arquivo = Gera(o);
    ASSERT_FALSE(arquivo.isEmpty());
    const QString golden = PastaFixtures() + "/esperado_012024.txt";
    if (qEnvironmentVariableIsSet("QUORIX_ATUALIZA_GOLDEN")) {
        QFile f(golden);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(arquivo);
    }
    EXPECT_EQ(QString::fromLatin1(arquivo).toStdString(), QString::fromLatin1(LeArquivo(golden)).toStdString());
    EXPECT_EQ(ScriptedUI::current().openedFolders, QStringList{TGeracaoICMSIPI::PastaSaida()});
    ASSERT_EQ(log.linhas.size(), 2);
    EXPECT_TRUE(log.linhas[0].endsWith("-Processo iniciado... SPED ICMS/IPI geração arquivo"));
    EXPECT_TRUE(log.linhas[1].endsWith("- Processo concluído... SPED ICMS/IPI geração arquivo"));
}

} // namespace
