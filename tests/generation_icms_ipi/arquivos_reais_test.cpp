// Files as issuing systems write them, imported through the import class on
// top of the stored fixture month and generated: documents followed in their
// file by their own cancellation event (issued and received), one without
// protocol beside its cancellation, cancellations arriving after their
// documents, and a received document declared without an encoding whose
// names carry character references.

#include "geracaoteste.h"

#include "support/testdb.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QTemporaryDir>

using namespace geracaoteste;
using icms_ipi::TGeracaoICMSIPI;
using importacao::TResultadoImportacao;
using importacao::TTipoImportacao;
using testsupport::ScriptedUI;

namespace {

QString PastaArquivosReais() {
    return QStringLiteral(QUORIX_TEST_DIR "/fixtures/arquivos_reais");
}

class ArquivosReaisNaGeracao : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUI::current().reset();
        PreparaMes(db.db());
        nfeteste::LogMemoria log;
        importacao::TImportacaoNFe importacao(db.db(), log);
        const importacao::TLojaImportacao loja{1, nfeteste::kLoja};
        ASSERT_EQ(importacao.ImportaPasta(TTipoImportacao::Entrada, loja, PastaArquivosReais() + "/entrada"),
                  TResultadoImportacao::Sucesso)
            << log.linhas.join('\n').toStdString();
        ASSERT_EQ(importacao.ImportaPasta(TTipoImportacao::Saida, loja, PastaArquivosReais() + "/saida"),
                  TResultadoImportacao::Sucesso)
            << log.linhas.join('\n').toStdString();
    }

    // Origem|Situacao|CNPJ_CPF|Razao_Social of the rows of a number.
    QStringList Linhas(int numero) {
        QSqlQuery q(db.db());
        EXPECT_TRUE(q.prepare(QStringLiteral("SELECT Origem, Situacao, CNPJ_CPF, Razao_Social FROM "
                                             "sped_nfe_nfce_nfse_importada WHERE Numero = :NUMERO ORDER BY ID")));
        q.bindValue(QStringLiteral(":NUMERO"), QString::number(numero));
        EXPECT_TRUE(q.exec());
        QStringList r;
        while (q.next())
            r << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}
                     .join('|');
        return r;
    }

    QByteArray Gera() {
        LogGeracao log;
        TGeracaoICMSIPI g(db.db(), &log);
        const auto opcoes = Opcoes();
        EXPECT_EQ(g.Executa(opcoes, Loja()), icms_ipi::TResultadoGeracao::Concluido);
        return LeArquivo(g.PastaSaida() + "/" + TGeracaoICMSIPI::NomeArquivo(opcoes.Inicio, "001"));
    }

    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
};

TEST_F(ArquivosReaisNaGeracao, DocumentoSeguidoDoProprioCancelamentoEGravadoCanceladoEVaiAoC100Curto) {
    // authorised (protNFe 100), then cancelled by the procEventoNFe in the same file
    EXPECT_EQ(Linhas(4001), QStringList{"Saida|CANCELADA|07526557000100|Cliente Tocantins Ltda"});
    // no protocol at all, cancelled by the retEvento beside it: stored, not refused
    EXPECT_EQ(Linhas(4002), QStringList{"Saida|CANCELADA|07526557000100|Cliente Tocantins Ltda"});

    // a received document cancelled in its file is passed over (named in the
    // log), as received cancelled documents are
    EXPECT_EQ(Linhas(4102), QStringList());

    const QByteArray f = Gera();
    EXPECT_EQ(geracaoteste::Linhas(f, "|C100|").filter("|4102|"), QStringList());
    EXPECT_EQ(geracaoteste::Linhas(f, "|C100|1|0||55|02|1|4001|"),
              QStringList{"|C100|1|0||55|02|1|4001|17240111222333000181550010000040011000040010|||||||||||||||||||||"});
    // the key comes from the document's Id when there is no protocol
    EXPECT_EQ(geracaoteste::Linhas(f, "|C100|1|0||55|02|1|4002|"),
              QStringList{"|C100|1|0||55|02|1|4002|17240111222333000181550010000040021000040025|||||||||||||||||||||"});
}

// Cancellations that reach the store after their documents were stored, in
// files of their own: the issued one goes to the short C100 of every
// cancelled document, the received one (a supplier's) leaves the file with
// its items.
TEST_F(ArquivosReaisNaGeracao, CancelamentoChegadoDepoisDoDocumento) {
    const QString emitida = QStringLiteral("17240111222333000181550010000010011000010010");
    const QString recebida = QStringLiteral("17240111444777000161550010000041011000041011");
    ASSERT_EQ(geracaoteste::Linhas(Gera(), "|0200|4001_C").size(), 1);
    QTemporaryDir eventos;
    nfeteste::grava(eventos.filePath(QStringLiteral("a.xml")), nfeteste::eventoCancelamento(emitida, nfeteste::kLoja));
    nfeteste::grava(eventos.filePath(QStringLiteral("b.xml")),
                    nfeteste::eventoCancelamento(recebida, QStringLiteral("11444777000161")));
    nfeteste::LogMemoria log;
    importacao::TImportacaoNFe importacao(db.db(), log);
    ASSERT_EQ(importacao.ImportaPasta(TTipoImportacao::Entrada, {1, nfeteste::kLoja}, eventos.path()),
              TResultadoImportacao::Sucesso)
        << log.linhas.join('\n').toStdString();
    EXPECT_EQ(Linhas(1001).value(0).section('|', 0, 1), QStringLiteral("Saida|CANCELADA"));
    EXPECT_EQ(Linhas(4101).value(0).section('|', 0, 1), QStringLiteral("Entrada|CANCELADA"));

    const QByteArray f = Gera();
    EXPECT_EQ(geracaoteste::Linhas(f, "|C100|").filter("|1001|"),
              QStringList{"|C100|1|0||55|02|1|1001|" + emitida + "|||||||||||||||||||||"});
    EXPECT_EQ(geracaoteste::Linhas(f, "|C100|").filter("|4101|"), QStringList());
    EXPECT_EQ(geracaoteste::Linhas(f, "|0200|4001_C"), QStringList());
}

TEST_F(ArquivosReaisNaGeracao, ReferenciasDecimaisEAcentosSemEncodingChegamAoArquivo) {
    EXPECT_EQ(Linhas(4101), QStringList{u"Entrada|AUTORIZADA|11444777000161|AÇOUGUE SÃO JOÃO & FILHOS"_qs});

    const QByteArray f = Gera();
    EXPECT_EQ(geracaoteste::Linhas(f, "|0150|11444777000161|"),
              QStringList{u"|0150|11444777000161|AÇOUGUE SÃO JOÃO & FILHOS|1058|11444777000161||294567890|1702109||"
                          "Rua São José|10||Centro|"_qs});
    const QString descricao = u"PÃO DE AÇÚCAR Ø 10CM & CIA"_qs;
    const QStringList itens = geracaoteste::Linhas(f, "|0200|4001_C");
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].section('|', 3, 3), descricao);
    const QStringList c170 = geracaoteste::Linhas(f, "|C170|1|4001_C");
    ASSERT_EQ(c170.size(), 1);
    EXPECT_EQ(c170[0].section('|', 4, 4), descricao);
    EXPECT_FALSE(f.contains("&#"));
}

} // namespace
