// The same imports and month on MariaDB store the same rows and give the
// same EFD-Contribuições file as on embedded Firebird; the generation's text
// condition in each engine's dialect.

#include "geracao_pis_cofins_teste.h"

#include "generation/comum/consultas.h"
#include "imports/tabelaimportada.h"
#include "platform/consulta.h"
#include "support/testdb.h"

using namespace contribteste;

namespace {

struct Resultado {
    QStringList linhas; // the stored rows, one text each
    QByteArray arquivo;
};

// Runs on one engine everything the two are compared by: the imports, the rows they stored and the
// generated file. Both engines go through this same path, so a difference in the results comes
// from the engine.
Resultado ImportaEGera(QSqlDatabase db) {
    Resultado r;
    Unidades(db);
    ImportaCaso(db, Fixtures("consolidado"));
    QSqlQuery q(db);
    // The order by ID lets the two lists be compared line by line. ID itself is not selected, so
    // engines that number rows differently still match.
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT Origem, Modelo, Numero, Data_Emissao, Valor, Situacao, CNPJ_CPF, "
                                      "Razao_Social, Loja, XML FROM sped_nfe_nfce_nfse_importada ORDER BY ID")));
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < 9; ++i)
            campos << q.value(i).toString();
        // Column 9 is the XML, kept as a hash so that a failed comparison prints short lines. The
        // hash serves only to compare rows within one run of the tests.
        campos << QString::number(qHash(importacao::TextoDaColuna(q.value(9))));
        r.linhas << campos.join('|');
    }
    // The generation writes below this folder, so it is set up before the run and the file is read
    // while it is still in scope.
    geracaoteste::PastaPrograma pasta;
    pis_cofins::TGeracaoPisCofins g(db);
    EXPECT_EQ(g.Executa(Opcoes(), Loja()), pis_cofins::TResultadoGeracaoPisCofins::Concluido);
    r.arquivo = LeArquivo(g.CaminhoArquivo());
    return r;
}

} // namespace

TEST(GeracaoPisCofinsMariaDB, SameRowsAndFileAsFirebird) {
    QUORIX_REQUIRE_MYSQL();
    testsupport::ScriptedUI::current().reset();
    Resultado firebird;
    {
        // The Firebird database lives only in this block; what outlives it is the copied result.
        testsupport::FirebirdTestDb fb;
        firebird = ImportaEGera(fb.db());
    }
    testsupport::MySqlTestDb my;
    const Resultado mariadb = ImportaEGera(my.db());
    // Two empty files would compare equal, so an empty one has to fail first.
    ASSERT_FALSE(firebird.arquivo.isEmpty());
    EXPECT_EQ(mariadb.linhas.join('\n').toStdString(), firebird.linhas.join('\n').toStdString());
    EXPECT_EQ(platform::fromWin1252(mariadb.arquivo).toStdString(),
              platform::fromWin1252(firebird.arquivo).toStdString());
}

namespace {

// The text condition of each engine finds the rows that hold the text as it
// is, "%" and "_" included, and the table's columns are known by name.
void ConfereCondicaoDeTexto(QSqlDatabase db) {
    // The rows come in near pairs: as a bare LIKE pattern, "50%" would also find "CAIXA 50
    // UNIDADES" and "E_A" would also find "PACOTEXA".
    for (const char* d : {"CAIXA 50% OFF", "CAIXA 50 UNIDADES", "PACOTE_A", "PACOTEXA", "!X"})
        geracaoteste::Executa(db, "INSERT INTO sped_unidade (TipoMedida, DescricaoMedida) VALUES ('UN', ?)", {d});
    const struct {
        const char* texto;
        const char* achadas; // the descriptions found, in ID order, joined by "/"
    } casos[] = {
        {"50%", "CAIXA 50% OFF"},
        {"50", "CAIXA 50% OFF/CAIXA 50 UNIDADES"},
        {"E_A", "PACOTE_A"},
        {"!X", "!X"},
        {"OUTRA", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Sql and Valor belong together: the condition names :TEXTO, and the value bound to it
        // must be the one returned here, not the raw text.
        const geracao::TCondicaoTexto condicao = geracao::ColunaContem(
            db, QStringLiteral("DescricaoMedida"), QStringLiteral(":TEXTO"), QString::fromUtf8(c.texto));
        QSqlQuery q = platform::AbreConsulta(db,
                                             QStringLiteral("SELECT DescricaoMedida FROM sped_unidade WHERE ") +
                                                 condicao.Sql + QStringLiteral(" ORDER BY ID"),
                                             {{QStringLiteral(":TEXTO"), condicao.Valor}});
        QStringList achadas;
        while (platform::ProximaLinha(q))
            achadas << q.value(0).toString();
        // For "OUTRA" no row is found, and the empty list joins to the empty text expected.
        EXPECT_EQ(achadas.join(QLatin1Char('/')), QString::fromUtf8(c.achadas));
    }
    EXPECT_TRUE(platform::TemColuna(db, QStringLiteral("sped_nfe_nfce_nfse_importada"), QStringLiteral("Referencias")));
    EXPECT_FALSE(platform::TemColuna(db, QStringLiteral("sped_nfe_nfce_nfse_importada"), QStringLiteral("Nenhuma")));
}

} // namespace

TEST(CondicaoDeTexto, FirebirdContaining) {
    testsupport::FirebirdTestDb db;
    ConfereCondicaoDeTexto(db.db());
}

TEST(CondicaoDeTexto, MariaDbLikeEscapado) {
    QUORIX_REQUIRE_MYSQL();
    testsupport::MySqlTestDb db;
    ConfereCondicaoDeTexto(db.db());
}
