// A company of one store gets the very file it got before the generation
// took every store of the company: the files kept in data/uma_loja were
// written by the generation of one store, for the demo month (both regimes
// of a Lucro Presumido store, the detailed one of a Lucro Real store) and
// for a Lucro Real store's March and April 2024 with customers' returns, the
// April return drawing on what March's credited, and its March and April
// 2026, April taking the credit balance March left. The balances stay the
// store's rows.

#include "geracao_pis_cofins_detalhada_teste.h"
#include "geracao_pis_cofins_teste.h"

#include "support/testdb.h"

#include <QDir>
#include <QFile>

namespace {

using namespace contribteste;
using geracaoteste::PastaPrograma;
using pis_cofins::TGeracaoPisCofins;
using pis_cofins::TResultadoGeracaoPisCofins;
using testsupport::ScriptedUI;

QString Referencia(const QString& nome) {
    return QStringLiteral(QUORIX_TEST_DIR "/data/uma_loja/") + nome;
}

// The month's file against the one kept; a different file is left in the
// test's temporary folder to be looked at.
void ConfereComReferencia(const TGeracaoPisCofins& g, const QString& nome) {
    const QByteArray gerado = LeArquivo(g.CaminhoArquivo());
    QFile f(Referencia(nome));
    const QByteArray esperado = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (gerado != esperado) {
        QFile saida(QDir::temp().filePath(nome));
        if (saida.open(QIODevice::WriteOnly))
            saida.write(gerado);
    }
    EXPECT_TRUE(gerado == esperado) << nome.toStdString() << " differs; written to "
                                    << QDir::temp().filePath(nome).toStdString();
    ConfereNoVerificador(g.CaminhoArquivo());
}

TEST(EmpresaDeUmaLoja, DemoMonthFilesAreTheOnesOfOneStore) {
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
    PreparaMesDemonstracao(db.db());
    const struct {
        const char* nome;
        int regime;
        pis_cofins::TLojaGeracaoPisCofins loja;
    } casos[] = {{"demo_presumido_consolidada.txt", pis_cofins::RegimeConsolidado, Loja()},
                 {"demo_presumido_detalhada.txt", pis_cofins::RegimeDetalhado, Loja()},
                 {"demo_real_detalhada.txt", pis_cofins::RegimeDetalhado, LojaLucroReal()}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto o = Opcoes(QDate(2026, 11, 1));
        o.RegimeIndice = c.regime;
        TGeracaoPisCofins g(db.db());
        ASSERT_EQ(g.Executa(o, c.loja), TResultadoGeracaoPisCofins::Concluido)
            << ScriptedUI::current().texts().join('\n').toStdString();
        ConfereComReferencia(g, QString::fromLatin1(c.nome));
    }
}

TEST(EmpresaDeUmaLoja, LucroRealMonthsWithReturnsAreTheOnesOfOneStore) {
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
    Unidades(db.db());
    Conversoes(db.db());
    Executa(db.db(), "INSERT INTO sped_cfopconversao (CfopSaida, CfopEntrada) VALUES (?, ?)", {"5202", "1202"});
    ImportaCaso(db.db(), Fixtures(QStringLiteral("devolucao_dois_meses")));
    ImportaCaso(db.db(), Fixtures(QStringLiteral("saldos_credito")));
    for (const auto& [inicio, nome] : {std::pair{QDate(2024, 3, 1), "real_devolucoes_032024.txt"},
                                       std::pair{QDate(2024, 4, 1), "real_devolucoes_042024.txt"},
                                       std::pair{QDate(2026, 3, 1), "real_saldos_032026.txt"},
                                       std::pair{QDate(2026, 4, 1), "real_saldos_042026.txt"}}) {
        SCOPED_TRACE(nome);
        auto o = Opcoes(inicio);
        o.RegimeIndice = pis_cofins::RegimeDetalhado;
        TGeracaoPisCofins g(db.db());
        ASSERT_EQ(g.Executa(o, LojaLucroReal()), TResultadoGeracaoPisCofins::Concluido)
            << ScriptedUI::current().texts().join('\n').toStdString();
        ConfereComReferencia(g, QString::fromLatin1(nome));
    }
    // the balances the months left are the store's own rows
    EXPECT_EQ(LojasDosSaldos(db.db()), QStringList{QStringLiteral("1")});
}

} // namespace
