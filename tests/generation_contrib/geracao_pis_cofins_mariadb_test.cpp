// The same imports and month on MariaDB store the same rows and give the
// same EFD-Contribuições file as on embedded Firebird.

#include "geracao_pis_cofins_teste.h"

#include "imports/tabelaimportada.h"
#include "support/testdb.h"

using namespace contribteste;

namespace {

struct Resultado {
    QStringList linhas; // the stored rows, one text each
    QByteArray arquivo;
};

Resultado ImportaEGera(QSqlDatabase db) {
    Resultado r;
    Unidades(db);
    ImportaCaso(db, Fixtures("consolidado"));
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT Origem, Modelo, Numero, Data_Emissao, Valor, Situacao, CNPJ_CPF, "
                                      "Razao_Social, Loja, XML FROM sped_nfe_nfce_nfse_importada ORDER BY ID")));
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < 9; ++i)
            campos << q.value(i).toString();
        campos << QString::number(qHash(importacao::TextoDaColuna(q.value(9))));
        r.linhas << campos.join('|');
    }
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
        testsupport::FirebirdTestDb fb;
        firebird = ImportaEGera(fb.db());
    }
    testsupport::MySqlTestDb my;
    const Resultado mariadb = ImportaEGera(my.db());
    ASSERT_FALSE(firebird.arquivo.isEmpty());
    EXPECT_EQ(mariadb.linhas.join('\n').toStdString(), firebird.linhas.join('\n').toStdString());
    EXPECT_EQ(platform::fromWin1252(mariadb.arquivo).toStdString(),
              platform::fromWin1252(firebird.arquivo).toStdString());
}
