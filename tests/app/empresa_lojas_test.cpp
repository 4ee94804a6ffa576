// The back office's active stores as the EFD-Contribuições file of the
// Current store's company reads them.

#include "apptest.h"

#include "app/lojas.h"

#include <algorithm>

using namespace app;
using apptest::BancoFixture;

class EmpresaLojasTest : public BancoFixture {};

// Stores 001 (the Current store) and 002 (a branch with its own SPED
// settings) are active, 003 is not, 004 is of another company: the list
// holds 001, 002 and 004, 001 with the data module's fields and 002 with
// its own back-office row and settings; reading them writes nothing.
TEST_F(EmpresaLojasTest, ActiveStoresWithTheirOwnDataAndSettings) {
    criaCidades();
    criaLoja(QStringLiteral("001"), QStringLiteral("Loja Um"));
    criaLoja(QStringLiteral("002"), QStringLiteral("Loja Dois"));
    criaLoja(QStringLiteral("003"), QStringLiteral("Loja Três"), QStringLiteral("Ana"), QStringLiteral("I"));
    criaLoja(QStringLiteral("004"), QStringLiteral("Outra Empresa"));
    banco->exec(
        QStringLiteral("UPDATE loja SET CGC = '11.222.333/0002-62', InscEst = '29000002' WHERE CdLoja = '002'"));
    banco->exec(QStringLiteral("UPDATE loja SET CGC = '99.888.777/0001-00' WHERE CdLoja = '004'"));
    banco->exec(
        QStringLiteral("INSERT INTO sped_empresa (CODLOJA, LOJAQUORIX, TRIBUTACAO, CODIGO_RECEITA_REGISTRO_M205) "
                       "VALUES (2, '002', 1, '691201')"));
    TDM& d = abreDM();
    AplicaLoja(d, EscolheLoja({QStringLiteral("001 - Loja Um")}, QStringLiteral("001 - Loja Um"), QString()));
    d.TRIBUTACAO_COMPLETO = 2; // as the company window left it, not yet read back
    const int linhas = banco->scalar(QStringLiteral("SELECT COUNT(*) FROM sped_empresa")).toInt();

    auto lojas = LojasAtivasPisCofins(d);
    std::sort(lojas.begin(), lojas.end(), [](const auto& a, const auto& b) { return a.COD_LOJA < b.COD_LOJA; });
    ASSERT_EQ(lojas.size(), 3u);
    EXPECT_EQ(lojas[0].COD_LOJA, 1);
    EXPECT_EQ(lojas[0].CNPJ_COMPLETO, QStringLiteral("11222333000181"));
    EXPECT_EQ(lojas[0].TRIBUTACAO_COMPLETO, 2);
    EXPECT_EQ(lojas[1].COD_LOJA, 2);
    EXPECT_EQ(lojas[1].CNPJ_COMPLETO, QStringLiteral("11222333000262"));
    EXPECT_EQ(lojas[1].NOME_RAZAO_SOCIAL_COMPLETO, QStringLiteral("Loja Dois"));
    EXPECT_EQ(lojas[1].INSC_ESTADUAL_COMPLETO, QStringLiteral("29000002"));
    EXPECT_EQ(lojas[1].COD_MUNICIPIO_COMPLETO, QStringLiteral("1702109"));
    EXPECT_EQ(lojas[1].CNPJ_CONTABIL_COMPLETO, QStringLiteral("12345678909"));
    EXPECT_EQ(lojas[1].TRIBUTACAO_COMPLETO, 1);
    EXPECT_EQ(lojas[1].CODIGO_RECEITA_REGISTRO_M205, QStringLiteral("691201"));
    EXPECT_EQ(lojas[2].COD_LOJA, 4);
    EXPECT_EQ(lojas[2].CNPJ_COMPLETO, QStringLiteral("99888777000100"));
    EXPECT_EQ(banco->scalar(QStringLiteral("SELECT COUNT(*) FROM sped_empresa")).toInt(), linhas);
    // the Current store's own fields were not touched
    EXPECT_EQ(d.CNPJ_COMPLETO, QStringLiteral("11222333000181"));
    EXPECT_EQ(d.NOME_RAZAO_SOCIAL_COMPLETO, QStringLiteral("Loja Um"));

    // the company of store 001: itself and the branch, the other company apart
    const pis_cofins::TEmpresaPisCofins e = pis_cofins::EmpresaDaLoja(LojaPisCofinsAtual(d), lojas);
    ASSERT_EQ(e.Lojas.size(), 2u);
    EXPECT_EQ(e.Lojas[1].COD_LOJA, 2);
    EXPECT_EQ(e.Declarante, 0);
    EXPECT_TRUE(e.VariasEmpresas);
    EXPECT_FALSE(e.SemMatriz);
}
