// One EFD-Contribuições file per company: every active store whose CNPJ has
// the current store's root under its own 0140, 0000 from the head office,
// block M for the company.
//
// fixtures/empresa, March 2026, every item taxed under code 01 without ICMS:
// - head office 11222333000181 (store 1): NFC-e 931 sells 100,00; NF-e 932
//   sells 80,00 (1 unit of A1) to the customer 45678901000175; NF-e 941 of
//   the supplier 33444555000181 brings 2 x 30,00 = 60,00;
// - branch 11222333000262 (store 2): NFC-e 951 sells 40,00; the customer's
//   NF-e 961 (15/03, CFOP 5202) returns 932's unit; NF-e 962 of the
//   supplier 55666777000181 brings 40,00;
// - devolucao_matriz: the customer's NF-e 942 (20/03) returns 932's unit
//   again, to the head office;
// - outra_empresa: NFC-e 971 of 99888777000100 (store 3) sells 30,00;
// - compra_filial: NF-e 963 of 55666777000181 brings the branch 10 x 30,00.

#include "geracao_pis_cofins_detalhada_teste.h"
#include "geracao_pis_cofins_teste.h"

#include "generation/contrib/empresa.h"
#include "imports/travadocumentos.h"
#include "support/testdb.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

namespace {

using namespace contribteste;
using geracaoteste::PastaPrograma;
using pis_cofins::TEmpresaPisCofins;
using pis_cofins::TGeracaoPisCofins;
using pis_cofins::TLojaGeracaoPisCofins;
using pis_cofins::TResultadoGeracaoPisCofins;
using testsupport::ScriptedUI;

const QString kMatriz = QStringLiteral("11222333000181");
const QString kFilial = QStringLiteral("11222333000262");
const QString kOutra = QStringLiteral("99888777000100");
const QDate kMarco(2026, 3, 1);

TLojaGeracaoPisCofins LojaDe(int codigo, const QString& cnpj, const TLojaGeracaoPisCofins& base) {
    TLojaGeracaoPisCofins l = base;
    l.COD_LOJA = codigo;
    l.CNPJ_COMPLETO = cnpj;
    if (codigo != 1) {
        l.NOME_RAZAO_SOCIAL_COMPLETO = codigo == 2 ? QStringLiteral("LOJA DEMO FILIAL") : QStringLiteral("OUTRA LTDA");
        l.INSC_ESTADUAL_COMPLETO = codigo == 2 ? QStringLiteral("294567891") : QStringLiteral("294000044");
    }
    return l;
}

// The participants and items under each 0140, by its CNPJ, sorted: "0150
// <code>", "0200 <product>_C" (the item code without its digits).
QMap<QString, QStringList> PorEstabelecimento(const QByteArray& f) {
    QMap<QString, QStringList> r;
    QString atual;
    for (const QString& l : Linhas(f)) {
        const QString codigo = Campos(l).value(0);
        if (l.startsWith(QLatin1String("|0140|")))
            atual = codigo;
        else if (l.startsWith(QLatin1String("|0150|")))
            r[atual] << QStringLiteral("0150 ") + codigo;
        else if (l.startsWith(QLatin1String("|0200|")))
            r[atual] << QStringLiteral("0200 ") + codigo.section(QLatin1Char('_'), 0, 0) + QStringLiteral("_C");
    }
    for (QStringList& l : r)
        l.sort();
    return r;
}

// The first field of each register `reg` of `f`.
QStringList Primeiros(const QByteArray& f, const char* reg) {
    QStringList r;
    for (const QString& l : Registros(f, reg))
        r << l.section(QLatin1Char('|'), 0, 0);
    return r;
}

class EmpresaDeDuasLojas : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUI::current().reset();
        Unidades(db.db());
        Conversoes(db.db());
        Executa(db.db(), "INSERT INTO sped_cfopconversao (CfopSaida, CfopEntrada) VALUES (?, ?)", {"5202", "1202"});
        Importa("matriz", {1, kMatriz});
        Importa("filial", {2, kFilial});
        Importa("outra_empresa", {3, kOutra});
    }

    void Importa(const char* pasta, const importacao::TLojaImportacao& loja) {
        const QDir dir(Fixtures(QStringLiteral("empresa/") + QLatin1String(pasta)));
        for (const auto& [tipo, lado] : {std::pair{importacao::TTipoImportacao::Entrada, "entrada"},
                                         std::pair{importacao::TTipoImportacao::SaidaPis, "saida"}}) {
            if (!dir.exists(QLatin1String(lado)))
                continue;
            nfeteste::LogMemoria log;
            importacao::TImportacaoNFe nfe(db.db(), log);
            EXPECT_EQ(nfe.ImportaPasta(tipo, loja, dir.filePath(QLatin1String(lado))),
                      importacao::TResultadoImportacao::Sucesso)
                << pasta << ": " << log.linhas.join('\n').toStdString();
        }
    }

    // The back office's active stores of `base`'s settings: the head office,
    // the branch and the other company's store.
    static std::vector<TLojaGeracaoPisCofins> Ativas(const TLojaGeracaoPisCofins& base) {
        return {LojaDe(1, kMatriz, base), LojaDe(2, kFilial, base), LojaDe(3, kOutra, base)};
    }

    // The run of `atual` among `ativas`: the file, or empty when none was written.
    QByteArray Gera(int regime, const TLojaGeracaoPisCofins& atual, const std::vector<TLojaGeracaoPisCofins>& ativas,
                    TResultadoGeracaoPisCofins esperado = TResultadoGeracaoPisCofins::Concluido) {
        auto o = Opcoes(kMarco);
        o.RegimeIndice = regime;
        log.linhas.clear();
        TGeracaoPisCofins g(db.db(), &log);
        EXPECT_EQ(g.Executa(o, atual, ativas), esperado) << ScriptedUI::current().texts().join('\n').toStdString();
        caminho = g.CaminhoArquivo();
        if (esperado != TResultadoGeracaoPisCofins::Concluido)
            return {};
        ConfereNoVerificador(caminho);
        return LeArquivo(caminho);
    }

    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
    geracaoteste::LogGeracao log;
    QString caminho;
};

// Both stores' documents under their own 0140, in CNPJ order, in the three
// runs the company can make; block M adds up 100,00 + 80,00 + 40,00 = 220,00
// of receipts. Lucro Real: PIS 1,65 % = 3,63 and COFINS 7,60 % = 16,72, less
// the credits of the purchases (60,00 + 40,00, nature 01) and of the return
// at the branch of the head office's sale (80,00, nature 12): 180,00 x 1,65 %
// = 2,97 and x 7,60 % = 13,68. Lucro Presumido: 220,00 x 0,65 % = 1,43 and
// x 3,00 % = 6,60, without credits.
TEST_F(EmpresaDeDuasLojas, EachStoreUnderItsOwn0140AndBlockMForTheCompany) {
    const struct {
        const char* nome;
        int regime;
        TLojaGeracaoPisCofins loja;
        QMap<QString, QStringList> porEstabelecimento;
        const char* m210;
        const char* m610;
        const char* m100;
        const char* m500;
    } casos[] = {
        {"Lucro Real, detalhada",
         pis_cofins::RegimeDetalhado,
         LojaLucroReal(),
         {{kMatriz, {"0150 33444555000181", "0150 45678901000175", "0200 A1_C", "0200 P1_C", "0200 X1_C"}},
          {kFilial, {"0150 45678901000175", "0150 55666777000181", "0200 A1_C", "0200 P2_C", "0200 Y1_C"}}},
         "01|220,00|220,00|0,00|0,00|220,00|1,6500|0,000||3,63|0,00|0,00|0,00|0,00|3,63",
         "01|220,00|220,00|0,00|0,00|220,00|7,6000|0,000||16,72|0,00|0,00|0,00|0,00|16,72",
         "101|0|180,00|1,6500|||2,97|0,00|0,00|0,00|2,97|0|2,97|0,00",
         "101|0|180,00|7,6000|||13,68|0,00|0,00|0,00|13,68|0|13,68|0,00"},
        {"Lucro Presumido, detalhada",
         pis_cofins::RegimeDetalhado,
         Loja(),
         {{kMatriz, {"0150 45678901000175", "0200 A1_C", "0200 P1_C"}}, {kFilial, {"0200 P2_C"}}},
         "51|220,00|220,00|0,00|0,00|220,00|0,6500|0,000||1,43|0,00|0,00|0,00|0,00|1,43",
         "51|220,00|220,00|0,00|0,00|220,00|3,0000|0,000||6,60|0,00|0,00|0,00|0,00|6,60",
         "",
         ""},
        {"Lucro Presumido, consolidada",
         pis_cofins::RegimeConsolidado,
         Loja(),
         {{kMatriz, {"0200 A1_C", "0200 P1_C", "0200 X1_C"}}, {kFilial, {"0200 A1_C", "0200 P2_C", "0200 Y1_C"}}},
         "51|220,00|220,00|0,00|0,00|220,00|0,6500|0,000||1,43|0,00|0,00|0,00|0,00|1,43",
         "51|220,00|220,00|0,00|0,00|220,00|3,0000|0,000||6,60|0,00|0,00|0,00|0,00|6,60",
         "",
         ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ScriptedUI::current().reset();
        const QByteArray f = Gera(c.regime, LojaDe(2, kFilial, c.loja), Ativas(c.loja));
        EXPECT_EQ(Registros(f, "0000").value(0).section(QLatin1Char('|'), 7, 7), kMatriz);
        EXPECT_EQ(Primeiros(f, "0140"), (QStringList{kMatriz, kFilial}));
        EXPECT_EQ(PorEstabelecimento(f), c.porEstabelecimento);
        if (c.regime == pis_cofins::RegimeDetalhado) {
            EXPECT_EQ(Primeiros(f, "C010"), (QStringList{kMatriz, kFilial}));
            // no store has an NFS-e: the head office keeps the block's A010
            EXPECT_EQ(Primeiros(f, "A010"), QStringList{kMatriz});
            EXPECT_EQ(Primeiros(f, "F010"), QStringList{});
        } else {
            EXPECT_EQ(Primeiros(f, "F010"), (QStringList{kMatriz, kFilial}));
            EXPECT_EQ(Registros(f, "F550").size(), 3);
            EXPECT_EQ(Primeiros(f, "1900"), (QStringList{kMatriz, kMatriz, kFilial}));
        }
        EXPECT_EQ(Registros(f, "M210"), QStringList{QString::fromLatin1(c.m210)});
        EXPECT_EQ(Registros(f, "M610"), QStringList{QString::fromLatin1(c.m610)});
        const auto um = [](const char* l) { return *l ? QStringList{QString::fromLatin1(l)} : QStringList{}; };
        EXPECT_EQ(Registros(f, "M100"), um(c.m100));
        EXPECT_EQ(Registros(f, "M500"), um(c.m500));
        // the file's name is the company's: the back office holds another company
        EXPECT_TRUE(caminho.endsWith(QStringLiteral("/PIS_COFINS_11222333_032026.txt"))) << caminho.toStdString();
        // the end box names the stores of the file and their documents
        const QString caixa = ScriptedUI::current().texts().join('\n');
        EXPECT_TRUE(caixa.contains(QStringLiteral("loja 001 (CNPJ 11222333000181): 3 documentos; loja 002 (CNPJ "
                                                  "11222333000262): 3 documentos")))
            << caixa.toStdString();
    }
}

// The branch's return of the head office's sale takes its base, 80,00, once:
// the head office's second return of the same unit finds nothing left and
// is written 98 without credit, its warning naming the branch's return.
TEST_F(EmpresaDeDuasLojas, ReturnAtTheBranchOfASaleOfTheHeadOfficeIsCreditedOnce) {
    Importa("devolucao_matriz", {1, kMatriz});
    const QByteArray f =
        Gera(pis_cofins::RegimeDetalhado, LojaDe(1, kMatriz, LojaLucroReal()), Ativas(LojaLucroReal()));
    QStringList devolucoes;
    QString numero;
    for (const QString& l : Linhas(f)) {
        if (l.startsWith(QLatin1String("|C100|")))
            numero = Campos(l).value(6);
        else if (l.startsWith(QLatin1String("|C170|")) && l.contains(QLatin1String("|1202|")))
            devolucoes << numero + QLatin1Char(' ') + Campos(l).mid(23, 6).join(QLatin1Char('|'));
    }
    EXPECT_EQ(devolucoes, (QStringList{"942 98|0,00|0,0000|||0,00", "961 50|80,00|1,6500|||1,32"}));
    EXPECT_EQ(Registros(f, "M105").filter(QRegularExpression(QStringLiteral("^12\\|"))),
              QStringList{"12|50|80,00|||80,00|||"});
    const QStringList avisos = TextosLog(log).filter(QStringLiteral("Atenção! Devolução de venda sem crédito"));
    ASSERT_EQ(avisos.size(), 1) << TextosLog(log).join('\n').toStdString();
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("à devolução 961, lida antes nesta geração")))
        << avisos[0].toStdString();
}

// The company's credit balance is kept under the head office's store code,
// whichever store runs it. With 963, the Lucro Real month's credits are
// (180,00 + 300,00) x 1,65 % = 7,92 and x 7,60 % = 36,48: less the 3,63 and
// 16,72 due, 4,29 and 19,76 are left in 1100/1500 and in the head office's
// rows.
TEST_F(EmpresaDeDuasLojas, CompanyBalanceIsTheHeadOfficesRows) {
    Importa("compra_filial", {2, kFilial});
    const QByteArray f =
        Gera(pis_cofins::RegimeDetalhado, LojaDe(2, kFilial, LojaLucroReal()), Ativas(LojaLucroReal()));
    ASSERT_EQ(Registros(f, "1100").size(), 1);
    EXPECT_TRUE(Registros(f, "1100")[0].endsWith(QLatin1String("|4,29"))) << Registros(f, "1100")[0].toStdString();
    ASSERT_EQ(Registros(f, "1500").size(), 1);
    EXPECT_TRUE(Registros(f, "1500")[0].endsWith(QLatin1String("|19,76"))) << Registros(f, "1500")[0].toStdString();
    EXPECT_EQ(LojasDosSaldos(db.db()), QStringList{QStringLiteral("1")});
}

// Each company of the back office its own file: the other company's run
// does not replace the first one's.
TEST_F(EmpresaDeDuasLojas, TwoCompaniesGiveTwoFiles) {
    const auto ativas = Ativas(Loja());
    const QByteArray primeira = Gera(pis_cofins::RegimeConsolidado, ativas[0], ativas);
    const QString caminhoPrimeira = caminho;
    const QByteArray outra = Gera(pis_cofins::RegimeConsolidado, ativas[2], ativas);
    EXPECT_NE(caminho, caminhoPrimeira);
    EXPECT_TRUE(caminho.endsWith(QStringLiteral("/PIS_COFINS_99888777_032026.txt"))) << caminho.toStdString();
    EXPECT_EQ(LeArquivo(caminhoPrimeira), primeira);
    EXPECT_EQ(Primeiros(outra, "0140"), QStringList{kOutra});
    EXPECT_EQ(Registros(outra, "F550").size(), 1);
}

// A branch whose head office is not in the back office: 0000 is the
// branch's, and the log and the end box say so.
TEST_F(EmpresaDeDuasLojas, BranchWithoutHeadOfficeDeclaresItselfWithAWarning) {
    const TLojaGeracaoPisCofins filial = LojaDe(2, kFilial, Loja());
    const QByteArray f = Gera(pis_cofins::RegimeConsolidado, filial, {filial});
    EXPECT_EQ(Registros(f, "0000").value(0).section(QLatin1Char('|'), 7, 7), kFilial);
    EXPECT_EQ(Primeiros(f, "0140"), QStringList{kFilial});
    EXPECT_TRUE(caminho.endsWith(QStringLiteral("/PIS_COFINS_032026.txt"))) << caminho.toStdString();
    TEmpresaPisCofins empresa = pis_cofins::EmpresaDaLoja(filial, {filial});
    EXPECT_TRUE(TextosLog(log).contains(QStringLiteral("- ") + pis_cofins::AvisoSemMatriz(empresa)))
        << TextosLog(log).join('\n').toStdString();
    EXPECT_TRUE(
        ScriptedUI::current().texts().join('\n').contains(QStringLiteral("A matriz da empresa (CNPJ 11222333/0001)")));
}

// Stores of one company that differ in the settings of block M stop the
// run before any file, the box naming each store and the setting; so does
// a lock held on one of the stores.
TEST_F(EmpresaDeDuasLojas, RefusedRunsWriteNoFile) {
    const QString pasta = TGeracaoPisCofins::PastaSaida() + QLatin1Char('/');
    TLojaGeracaoPisCofins presumida = LojaDe(2, kFilial, Loja());
    Gera(pis_cofins::RegimeDetalhado, LojaDe(1, kMatriz, LojaLucroReal()),
         {LojaDe(1, kMatriz, LojaLucroReal()), presumida}, TResultadoGeracaoPisCofins::CamposInvalidos);
    EXPECT_FALSE(QFile::exists(pasta + TGeracaoPisCofins::NomeArquivo(kMarco)));
    const QString caixa = ScriptedUI::current().texts().join('\n');
    EXPECT_TRUE(
        caixa.contains(QStringLiteral("tipo de tributação (regime cumulativo ou não cumulativo) (loja 001 (CNPJ "
                                      "11222333000181): \"Lucro Real\"; loja 002 (CNPJ 11222333000262): "
                                      "\"Lucro Presumido\")")))
        << caixa.toStdString();

    ScriptedUI::current().reset();
    const auto ativas = Ativas(Loja());
    {
        importacao::TTravaDocumentos importacao(db.db(), 2);
        Gera(pis_cofins::RegimeConsolidado, ativas[0], ativas, TResultadoGeracaoPisCofins::Ocupada);
    }
    EXPECT_FALSE(QFile::exists(pasta + TGeracaoPisCofins::NomeArquivo(kMarco, QStringLiteral("11222333"))));
    // with the branch free, the run writes the file
    Gera(pis_cofins::RegimeConsolidado, ativas[0], ativas);
}

} // namespace
