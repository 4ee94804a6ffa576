// From the workbook to the file: an inventory imported from a workbook, then
// the month generated with that inventory date and a motive, gives the H005
// and H010 lines that block H derives from the rows.

#include "registersteste.h"

#include "generation_icms_ipi/geracaoteste.h"
#include "registers/inventarioimportacao.h"

#include <QTemporaryDir>

namespace {

using Answer = platform::UserInterface::Answer;
using testsupport::ScriptedUI;

TEST(InventarioNoArquivo, PlanilhaImportadaDaOsRegistrosDoBlocoH) {
    ScriptedUI& ui = ScriptedUI::current();
    ui.reset();
    const registersteste::Regional regional(registersteste::PtBr());
    testsupport::FirebirdTestDb banco;
    auto conexao = registersteste::ConexaoFirebird(banco);
    geracaoteste::PastaPrograma programa;

    // Costs 2.50, 10.00 and 1.20 of quantities 4, 1 and 10; the first
    // product twice, in two units; one row of another day.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("inventario.xlsx"));
    ASSERT_TRUE(testsupport::EscreveInventario(arquivo, {{2024, 1, 31, "P1", "PRODUTO UM", 2.5, 4, "CX"},
                                                         {2024, 1, 31, "P2", "PRODUTO DOIS", 10, 1, "un"},
                                                         {2024, 1, 31, "P1", "PRODUTO UM", 1.2, 10, "UN"},
                                                         {2023, 12, 31, "P3", "OUTRO DIA", 5, 5, "UN"}}));
    ui.answers.push_back(Answer::Yes);
    ui.files.push_back(arquivo);
    ASSERT_TRUE(registers::TImportacaoInventario(conexao->database(), *conexao, 1).ImportaExcel());

    auto opcoes = geracaoteste::Opcoes();
    opcoes.MotivoInventario = 0;
    opcoes.DataInventario = QDate(2024, 1, 31);
    geracaoteste::LogGeracao log;
    icms_ipi::TGeracaoICMSIPI geracao(banco.db(), &log);
    ASSERT_EQ(geracao.Executa(opcoes, geracaoteste::Loja()), icms_ipi::TResultadoGeracao::Concluido)
        << ui.texts().join(QStringLiteral(" / ")).toStdString();
    const QByteArray f = geracaoteste::LeArquivo(geracao.CaminhoArquivo());
    // VL_INV = 2.50 x 4 + 10.00 x 1 + 1.20 x 10 = 32.00; motive 01.
    EXPECT_EQ(geracaoteste::Linhas(f, QStringLiteral("|H005|")),
              QStringList{QStringLiteral("|H005|31012024|32,00|01|")});
    EXPECT_EQ(geracaoteste::Linhas(f, QStringLiteral("|H010|")),
              (QStringList{QStringLiteral("|H010|P1|CX|4,000|2,500000|10,00|0|||287|10,00|"),
                           QStringLiteral("|H010|P2|un|1,000|10,000000|10,00|0|||287|10,00|"),
                           QStringLiteral("|H010|P1|UN|10,000|1,200000|12,00|0|||287|12,00|")}));
    // The products become items: P1 in its last unit, with the first as conversion.
    EXPECT_EQ(geracaoteste::Linhas(f, QStringLiteral("|0200|P1|")).size(), 1);
    EXPECT_EQ(geracaoteste::Linhas(f, QStringLiteral("|0220|CX|")).size(), 1);
    conexao.reset();
}

} // namespace
