// The searches and the launch list give the same rows on MariaDB as on
// Firebird (the integer columns matched as text, the Valor sum).

#include "cadastroteste.h"

#include "registers/empresa.h"
#include "registers/instituicao.h"
#include "registers/lancamento.h"

#include <QSqlError>

using namespace registers;

namespace {

// Loads the same rows into a Firebird and a MariaDB database, runs the same company search,
// institution search and launch list on both, and compares the results as lines of text. Turning
// the rows into text hides differences in the types the two drivers return, so only the content
// counts. The lines are also compared with literals, which catches a mistake that both databases
// share.
void executa(QSqlDatabase db, const QString& sql, const QVariantList& valores) {
    QSqlQuery q(db);
    // A fatal assertion leaves only this helper, not its caller, so the fixture goes on filling
    // after a failed statement and later comparisons may fail as well.
    ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores.at(i));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

void preenche(QSqlDatabase db) {
    // The codes 1, 12 and 21 show that an integer column is matched from its start as text: "1"
    // finds 1 and 12 but not 21, and "2" finds only 21. The second column is the code padded to
    // three digits, 12 becoming 012.
    for (const auto& [cod, razao] : {std::pair{1, "LOJA UM"}, {12, "MERCADO DOZE"}, {21, "LOJA VINTE E UM"}})
        executa(db,
                QStringLiteral("INSERT INTO sped_empresa (CODLOJA, LOJAQUORIX, NOMERAZAOSOCIAL, NOMEFANTASIA) VALUES "
                               "(?, ?, ?, ?)"),
                {cod, QStringLiteral("%1").arg(cod, 3, 10, QLatin1Char('0')), QString::fromLatin1(razao),
                 QStringLiteral("FANTASIA")});
    // The insertion order matters: the ids are left to the database, and the expected lines count
    // on 1, 2 and 3 in this order.
    for (const auto& [cnpj, nome] :
         {std::pair{"60701190000104", "ITAÚ UNIBANCO"}, {"01027058000191", "CIELO"}, {"16501555000157", "STONE"}})
        executa(db,
                QStringLiteral("INSERT INTO sped_instituicao_financeira (CNPJ, Nome, Situacao) VALUES (?, ?, 'ATIVA')"),
                {QString::fromLatin1(cnpj), QString::fromUtf8(nome)});
    // Two of the three amounts are NULL, so the 10.50 expected in the list depends on NULL
    // counting as zero.
    executa(db,
            QStringLiteral("INSERT INTO sped_lancamentos (Lancamentos_data, Lanc_Nome_Instituicao_Financ, "
                           "Lancamentos_Valor_ICMS, Lancamentos_Valor_ISS, Lancamentos_Valor_OUTROS, CodLoja_Lanc) "
                           "VALUES (?, 'CIELO', ?, NULL, NULL, 1)"),
            {QDate(2024, 2, 29), QStringLiteral("10.50")});
    TLancamentos(db, 1).Grava(
        {QDate(2024, 2, 1), QStringLiteral("STONE"), QStringLiteral("16501555000157"), 7.25, TOperacao1601::Outros});
    // Dated 1 March, one day after the period that is listed, so it must not appear.
    TLancamentos(db, 2).Grava(
        {QDate(2024, 3, 1), QStringLiteral("STONE"), QStringLiteral("16501555000157"), 1, TOperacao1601::Produto});
}

QStringList colunas(QSqlQuery q, const QStringList& campos) {
    QStringList r;
    while (q.next()) {
        QStringList l;
        for (const QString& c : campos) {
            const QVariant v = q.record().value(c);
            // Valor is a computed sum whose type may differ by driver, so it is fixed to two
            // decimals: 10.5 becomes 10.50 on both sides.
            l << (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                  : c == QLatin1String("Valor")  ? QString::number(v.toDouble(), 'f', 2)
                                                 : platform::TextoDoCampo(v));
        }
        r << l.join('|');
    }
    return r;
}

// Fills the database itself, so it must be called once on an empty one; a second call would add
// the rows again and change the ids.
QStringList resultados(QSqlDatabase db) {
    preenche(db);
    QStringList r;
    const TCadastroEmpresa empresa(db);
    for (const char* t : {"1", "2", "LOJA", "MERC", ""})
        r << QStringLiteral("empresa %1: ").arg(t) +
                 colunas(empresa.Busca(QString::fromLatin1(t)), {"CODLOJA", "NOMERAZAOSOCIAL"}).join(", ");
    const TCadastroInstituicao inst(db);
    // "2" is found as an id and "0102" as the start of a CNPJ. "9" finds nothing although the
    // CNPJs contain that digit, because none begins with it.
    for (const char* t : {"ITA", "2", "0102", "9"})
        r << QStringLiteral("instituição %1: ").arg(t) +
                 colunas(inst.Busca(QString::fromLatin1(t)), {"ID", "Nome", "CNPJ"}).join(", ");
    r << QStringLiteral("lista: ") + colunas(TLancamentos(db, 1).Lista(QDate(2024, 2, 1), QDate(2024, 2, 29)),
                                             {"Lancamentos_data", "Lanc_Nome_Instituicao_Financ", "Valor"})
                                         .join(", ");
    return r;
}

TEST(CadastrosMariaDB, MesmasLinhasQueNoFirebird) {
    QUORIX_REQUIRE_MYSQL();
    QStringList firebird;
    {
        // The inner scope ends the Firebird database before the MariaDB one is created. Only plain
        // strings leave it, so nothing still refers to the closed connection.
        testsupport::FirebirdTestDb fb;
        firebird = resultados(fb.db());
    }
    testsupport::MySqlTestDb my;
    const QStringList mariadb = resultados(my.db());
    EXPECT_EQ(mariadb, firebird);
    // and what both give, written from the fixture
    EXPECT_EQ(firebird, (QStringList{
                            "empresa 1: 1|LOJA UM, 12|MERCADO DOZE",
                            "empresa 2: 21|LOJA VINTE E UM",
                            "empresa LOJA: 1|LOJA UM, 21|LOJA VINTE E UM",
                            "empresa MERC: 12|MERCADO DOZE",
                            "empresa : 1|LOJA UM, 12|MERCADO DOZE, 21|LOJA VINTE E UM",
                            "instituição ITA: 1|ITAÚ UNIBANCO|60701190000104",
                            "instituição 2: 2|CIELO|01027058000191",
                            "instituição 0102: 2|CIELO|01027058000191",
                            "instituição 9: ",
                            "lista: 2024-02-01|STONE|7.25, 2024-02-29|CIELO|10.50",
                        }));
}

} // namespace
