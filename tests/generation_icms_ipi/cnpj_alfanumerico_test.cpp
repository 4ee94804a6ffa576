// The alphanumeric CNPJ wherever the NF-e imports and the EFD ICMS/IPI
// generation read one: a supplier's cancellation by such an emitter cancels
// its purchase (in a file of events alone and beside the NF-e), the
// supplier is a participant of 0150, and a store with such a CNPJ writes it
// in 0000 and cancels its own sale.

#include "geracaoteste.h"
#include "imports/nfeteste.h"

#include "imports/importacaonfe.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace icms_ipi;
using namespace importacao;
using namespace nfeteste;
using testsupport::ScriptedUI;

namespace {

const QString kAlfanumerico = QStringLiteral("12ABC34501DE35");

using Arquivos = std::vector<std::pair<const char*, QByteArray>>;

// One import of a case: its direction and the files of its folder.
struct Passo {
    TTipoImportacao tipo;
    Arquivos arquivos;
};

// A place that reads a CNPJ: the store's CNPJ, the imports, the stored rows
// (number|situation) after them, and lines of the month's file that must be
// there or not.
struct Caso {
    const char* nome;
    QString loja;
    std::vector<Passo> passos;
    QStringList gravadas;
    QStringList presentes, ausentes;
};

class CnpjAlfanumerico : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUI::current().reset();
        // the purchases' CFOP 5102 enters as 1102
        geracaoteste::Executa(banco.db(),
                              "INSERT INTO sped_cfopconversao (CfopSaida, CfopEntrada) VALUES ('5102', '1102')");
    }

    void importa(const QString& cnpjLoja, const Passo& p) {
        QTemporaryDir dir;
        for (const auto& [nome, dados] : p.arquivos)
            grava(dir.filePath(QLatin1String(nome)), dados);
        LogMemoria log;
        TImportacaoNFe importacao(banco.db(), log);
        EXPECT_EQ(importacao.ImportaPasta(p.tipo, {1, cnpjLoja}, dir.path()), TResultadoImportacao::Sucesso)
            << log.linhas.join('\n').toStdString();
    }

    QByteArray arquivoDoMes(const QString& cnpjLoja) {
        geracaoteste::LogGeracao log;
        TGeracaoICMSIPI g(banco.db(), &log);
        TLojaGeracaoICMSIPI loja = geracaoteste::Loja();
        loja.CNPJ_COMPLETO = cnpjLoja;
        EXPECT_EQ(g.Executa(geracaoteste::Opcoes(), loja), TResultadoGeracao::Concluido)
            << log.linhas.join('\n').toStdString();
        return geracaoteste::LeArquivo(g.CaminhoArquivo());
    }

    testsupport::FirebirdTestDb banco;
    geracaoteste::PastaPrograma programa;
    const Modelos modelos{QStringLiteral(QUORIX_SOURCE_DIR "/tests/imports/fixtures")};
};

QByteArray semDeclaracao(const QByteArray& x) {
    return x.mid(x.indexOf("?>") + 2);
}

// The document with ICMS of 18 % on its 100,00: a credit of 18,00 for the
// store that receives it.
QByteArray comIcms(QByteArray xml) {
    return xml.replace("<vICMS>0.00</vICMS>", "<vICMS>18.00</vICMS>");
}

TEST_F(CnpjAlfanumerico, CadaLugarQueLeUmCnpjGuardaSuasLetras) {
    Documento compra{55, 1, 7004, kAlfanumerico, kLoja};
    compra.vNF = QStringLiteral("100.00");
    Documento outraCompra = compra;
    outraCompra.nNF = 7005;
    Documento venda{55, 1, 7006, kAlfanumerico, kCliente};
    venda.vNF = QStringLiteral("100.00");
    const QByteArray nfeCompra = comIcms(modelos.monta(compra));
    const QByteArray cancelaCompra = eventoCancelamento(compra);
    // the author as a person types it: punctuation and small letters
    const QByteArray cancelaComPontuacao = eventoCancelamento(chave(compra), QStringLiteral("12.abc.345/01de-35"));

    // C100 of a received NF-e of the store: IND_OPER 0, IND_EMIT 1, the
    // supplier as participant, COD_SIT 00, series 1, number 7004, its key; VL_DOC
    // 100,00 and VL_ICMS 18,00 the credit.
    const QString c100Compra = QStringLiteral("|C100|0|1|12ABC34501DE35|55|00|1|7004|") + chave(compra) + u'|';
    const QString creditoDaCompra = QStringLiteral("|E110|0,00|0,00|0,00|0,00|18,00|");
    const QString semCredito = QStringLiteral("|E110|0,00|0,00|0,00|0,00|0,00|");
    const QString participante =
        QStringLiteral("|0150|12ABC34501DE35|") + nomeDe(kAlfanumerico) + QStringLiteral("|1058|12ABC34501DE35||");
    const Caso casos[] = {
        {"cancelamento_num_arquivo_so_de_eventos",
         kLoja,
         {{TTipoImportacao::Entrada, {{"a.xml", nfeCompra}}}, {TTipoImportacao::Entrada, {{"c.xml", cancelaCompra}}}},
         {QStringLiteral("7004|CANCELADA")},
         {semCredito},
         {c100Compra, participante}},
        // a purchase that comes cancelled is no entry: nothing stored
        {"cancelamento_ao_lado_da_nfe",
         kLoja,
         {{TTipoImportacao::Entrada, {{"a.xml", nfeCompra + "\n" + semDeclaracao(cancelaCompra)}}}},
         {},
         {semCredito},
         {c100Compra}},
        {"cancelamento_pelo_cnpj_com_pontuacao",
         kLoja,
         {{TTipoImportacao::Entrada, {{"a.xml", nfeCompra}}},
          {TTipoImportacao::Entrada, {{"c.xml", cancelaComPontuacao}}}},
         {QStringLiteral("7004|CANCELADA")},
         {semCredito},
         {c100Compra}},
        // the supplier of a purchase in force and of one cancelled: one 0150
        {"participante_do_0150",
         kLoja,
         {{TTipoImportacao::Entrada,
           {{"a.xml", nfeCompra}, {"b.xml", modelos.monta(outraCompra)}, {"c.xml", eventoCancelamento(outraCompra)}}}},
         {QStringLiteral("7004|AUTORIZADA"), QStringLiteral("7005|CANCELADA")},
         {participante, c100Compra, creditoDaCompra},
         {}},
        // the store's own sale and its cancellation by the store
        {"cnpj_da_loja",
         kAlfanumerico,
         {{TTipoImportacao::Saida, {{"v.xml", comIcms(modelos.monta(venda))}}},
          {TTipoImportacao::Saida, {{"c.xml", eventoCancelamento(venda)}}}},
         {QStringLiteral("7006|CANCELADA")},
         {QStringLiteral("|0000|017|0|01012024|31012024|LOJA DEMO COMÉRCIO LTDA|12ABC34501DE35||TO|"),
          // a cancelled document: no participant, the series as it stands
          QStringLiteral("|C100|1|0||55|02|1|7006|") + chave(venda) + u'|'},
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QSqlQuery(banco.db()).exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
        for (const Passo& p : c.passos)
            importa(c.loja, p);
        EXPECT_EQ(Gravadas(banco.db()), c.gravadas);
        const QStringList linhas = geracaoteste::Linhas(arquivoDoMes(c.loja));
        for (const QString& l : c.presentes)
            EXPECT_TRUE(std::any_of(linhas.cbegin(), linhas.cend(), [&](const QString& x) { return x.startsWith(l); }))
                << l.toStdString() << "\n"
                << linhas.join('\n').toStdString();
        for (const QString& l : c.ausentes)
            EXPECT_FALSE(std::any_of(linhas.cbegin(), linhas.cend(), [&](const QString& x) { return x.startsWith(l); }))
                << l.toStdString();
    }
}

} // namespace
