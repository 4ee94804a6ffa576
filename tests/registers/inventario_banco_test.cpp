// The back-office import: the stock of each active product on a day from its
// movement lines, on embedded Firebird and on MariaDB with the same rows.

#include "registersteste.h"

#include "registers/inventarioimportacao.h"

namespace {

using Answer = platform::UserInterface::Answer;
using registers::TImportacaoInventario;
using testsupport::ScriptedUI;

const QDate kDia(2024, 1, 31);

// Products and movements of store 1 ("001") and others around the day:
// P01 entries 4 + 6, exits 12: stock 0.
// P02 no movement and no unit: 0, unit empty.
// P03 entry 20 on the day, exit 5 before it, an exit written as -3 (its
//     absolute value counts), an entry after the day, one of store 2 and
//     one of lojaorg "1" (not "001"): 20 - 5 - 3 = 12.
// P04 inactive, P05 not a good: left out.
// P06 a unit code without its unit row: unit empty.
// P07 entries 2.5 and exits 1.2: 1.3.
template <typename Banco> void PreencheRetaguarda(const Banco& b) {
    b.exec(QStringLiteral("INSERT INTO unidade (cdund, descrund) VALUES ('1', 'UN')"));
    b.exec(QStringLiteral("INSERT INTO unidade (cdund, descrund) VALUES ('2', 'KG')"));
    b.exec(QStringLiteral("INSERT INTO movim (cdmovim, e_s) VALUES (1, 'E')"));
    b.exec(QStringLiteral("INSERT INTO movim (cdmovim, e_s) VALUES (2, 'S')"));
    b.exec(QStringLiteral("INSERT INTO movim (cdmovim, e_s) VALUES (3, 'E')"));
    struct M {
        const char* codigo;
        const char* descricao;
        const char* custo;
        const char* unidade;
        const char* status;
        const char* tipo;
    };
    const M produtos[] = {{"P07", "Farinha", "3.3333", "2", "A", "P"},  {"P01", "Arroz", "18.9", "1", "A", "P"},
                          {"P02", "Sacola", "0.15", nullptr, "A", "P"}, {"P03", "Feijão", "7.25", "2", "A", "P"},
                          {"P04", "Inativo", "1", "1", "I", "P"},       {"P05", "Serviço", "1", "1", "A", "S"},
                          {"P06", "Sem unidade", "2", "9", "A", "P"}};
    for (const M& m : produtos)
        b.exec(QStringLiteral("INSERT INTO mercad (cdmrc, descrmerc, custo, cdund, status, tipoproduto) VALUES (?, "
                              "?, ?, ?, ?, ?)"),
               {QString::fromUtf8(m.codigo), QString::fromUtf8(m.descricao), QString::fromLatin1(m.custo),
                m.unidade ? QVariant(QString::fromLatin1(m.unidade)) : QVariant(QMetaType::fromType<QString>()),
                QString::fromLatin1(m.status), QString::fromLatin1(m.tipo)});
    struct L {
        int movim;
        const char* codigo;
        const char* quantidade;
        const char* loja;
        const char* data;
    };
    const L linhas[] = {{1, "P01", "4", "001", "2024-01-02"},   {3, "P01", "6", "001", "2023-12-15"},
                        {2, "P01", "12", "001", "2024-01-20"},  {1, "P03", "20", "001", "2024-01-31"},
                        {2, "P03", "5", "001", "2024-01-10"},   {2, "P03", "-3", "001", "2024-01-11"},
                        {1, "P03", "100", "001", "2024-02-01"}, {1, "P03", "50", "002", "2024-01-05"},
                        {1, "P03", "70", "1", "2024-01-05"},    {1, "P07", "2.5", "001", "2024-01-03"},
                        {2, "P07", "1.2", "001", "2024-01-04"}, {1, "P04", "9", "001", "2024-01-04"}};
    for (const L& l : linhas)
        b.exec(QStringLiteral("INSERT INTO lancamovim (cdmovim, cdmrc, quantidade, lojaorg, DtMvMrc) VALUES (?, ?, ?, "
                              "?, CAST(? AS DATE))"),
               {l.movim, QString::fromLatin1(l.codigo), QString::fromLatin1(l.quantidade), QString::fromLatin1(l.loja),
                QString::fromLatin1(l.data)});
}

const QStringList kEsperado{
    QStringLiteral("2024-01-31|P01|Arroz|18.9000|0|1|UN"), QStringLiteral("2024-01-31|P02|Sacola|0.1500|0|1|"),
    QStringLiteral("2024-01-31|P03|Feijão|7.2500|12|1|KG"), QStringLiteral("2024-01-31|P06|Sem unidade|2.0000|0|1|"),
    QStringLiteral("2024-01-31|P07|Farinha|3.3333|1.3|1|KG")};

template <typename Banco> void VerificaImportacao(const Banco& banco, app::TConexao& conexao) {
    ScriptedUI& ui = ScriptedUI::current();
    ui.reset();
    PreencheRetaguarda(banco);
    banco.exec(QStringLiteral("INSERT INTO sped_inventariofiscal (Datainventario, CodProduto, CodLoja_Inventario) "
                              "VALUES (CAST('2023-12-31' AS DATE), 'VELHO', 1)"));
    ui.answers.push_back(Answer::Yes);
    TImportacaoInventario importacao(conexao.database(), conexao, 1);
    EXPECT_TRUE(importacao.ImportaBanco(kDia));
    EXPECT_EQ(registersteste::Inventario(banco.db()), kEsperado);
    EXPECT_EQ(ui.texts(), (QStringList{TImportacaoInventario::Pergunta, TImportacaoInventario::MensagemSucesso}));
    // "No" adds the same rows again after them, in the same order.
    ui.reset();
    ui.answers.push_back(Answer::No);
    EXPECT_TRUE(importacao.ImportaBanco(kDia));
    EXPECT_EQ(registersteste::Inventario(banco.db()), kEsperado + kEsperado);
}

TEST(ImportacaoBanco, EstoqueNoDiaFirebird) {
    testsupport::FirebirdTestDb banco;
    auto conexao = registersteste::ConexaoFirebird(banco);
    VerificaImportacao(banco, *conexao);
}

TEST(ImportacaoBanco, MesmasLinhasNoMariaDb) {
    QUORIX_REQUIRE_MYSQL();
    testsupport::MySqlTestDb banco;
    auto conexao = registersteste::ConexaoMySql(banco);
    VerificaImportacao(banco, *conexao);
}

// Another store reads its own lojaorg ("0012" for store 12).
TEST(ImportacaoBanco, OutraLojaLeSuasLinhas) {
    testsupport::FirebirdTestDb banco;
    auto conexao = registersteste::ConexaoFirebird(banco);
    PreencheRetaguarda(banco);
    banco.exec(QStringLiteral("INSERT INTO lancamovim (cdmovim, cdmrc, quantidade, lojaorg, DtMvMrc) VALUES (1, "
                              "'P02', 8, '0012', CAST('2024-01-01' AS DATE))"));
    const auto linhas = TImportacaoInventario(conexao->database(), *conexao, 12).EstoqueNoDia(kDia);
    ASSERT_EQ(linhas.size(), 5u);
    for (const auto& l : linhas)
        EXPECT_EQ(l.Proestoque, l.CodProduto == QLatin1String("P02") ? 8.0 : 0.0) << l.CodProduto.toStdString();
}

// A failing query (here the movement types are missing) changes nothing.
TEST(ImportacaoBanco, ErroNaConsultaMantemOInventario) {
    testsupport::FirebirdTestDb banco;
    auto conexao = registersteste::ConexaoFirebird(banco);
    ScriptedUI& ui = ScriptedUI::current();
    ui.reset();
    PreencheRetaguarda(banco);
    banco.exec(QStringLiteral("INSERT INTO sped_inventariofiscal (Datainventario, CodProduto, Descricao, Valorcusto, "
                              "Proestoque, CodLoja_Inventario, UNIDADE) VALUES (CAST('2023-12-31' AS DATE), 'VELHO', "
                              "'Velho', 1, 2, 1, 'UN')"));
    banco.exec(QStringLiteral("DROP TABLE movim"));
    ui.answers.push_back(Answer::Yes);
    EXPECT_FALSE(TImportacaoInventario(conexao->database(), *conexao, 1).ImportaBanco(kDia));
    EXPECT_EQ(registersteste::Inventario(banco.db()),
              QStringList{QStringLiteral("2023-12-31|VELHO|Velho|1.0000|2|1|UN")});
    ASSERT_EQ(ui.texts().size(), 2);
    EXPECT_TRUE(ui.texts().at(1).startsWith(TImportacaoInventario::ErroBanco + QLatin1Char('\n')))
        << ui.texts().at(1).toStdString();
    EXPECT_GT(ui.texts().at(1).size(), TImportacaoInventario::ErroBanco.size() + 1);
}

// A cost the inventory cannot hold (Firebird keeps NUMERIC(15,4) in 64 bits,
// so the back office can store more than fifteen digits) ends the import
// naming the product, the column and the value; the inventory stays as it
// was, every column of every row.
TEST(ImportacaoBanco, CustoForaDoIntervaloRecusado) {
    struct Caso {
        const char* custo;
        QString motivo;
    };
    const Caso casos[] = {
        {"500000000000000",
         QStringLiteral("o custo (mercad.custo) \"500000000000000.0000\" passa do maior valor que o inventário guarda "
                        "(99.999.999.999,9999)")},
        {"-0.5", QStringLiteral("o custo (mercad.custo) \"-0.5000\" tem valor negativo")},
    };
    const registersteste::Regional regional(registersteste::PtBr());
    for (const Caso& c : casos) {
        testsupport::FirebirdTestDb banco;
        auto conexao = registersteste::ConexaoFirebird(banco);
        ScriptedUI& ui = ScriptedUI::current();
        ui.reset();
        PreencheRetaguarda(banco);
        banco.exec(QStringLiteral("UPDATE mercad SET custo = ? WHERE cdmrc = 'P03'"), {QString::fromLatin1(c.custo)});
        banco.exec(QStringLiteral("INSERT INTO sped_inventariofiscal (Datainventario, CodProduto, Descricao, "
                                  "Valorcusto, Proestoque, CodLoja_Inventario, UNIDADE) VALUES (CAST('2023-12-31' AS "
                                  "DATE), 'VELHO', 'Velho', 1.25, 2, 1, 'UN')"));
        const QStringList antes = registersteste::InventarioBruto(banco.db());
        ui.answers.push_back(Answer::Yes);
        EXPECT_FALSE(TImportacaoInventario(conexao->database(), *conexao, 1).ImportaBanco(kDia));
        EXPECT_EQ(registersteste::InventarioBruto(banco.db()), antes) << c.custo;
        EXPECT_EQ(ui.texts(),
                  (QStringList{TImportacaoInventario::Pergunta,
                               TImportacaoInventario::ErroBanco + QStringLiteral("\nProduto \"P03\": ") + c.motivo}));
    }
}

} // namespace
