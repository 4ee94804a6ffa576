// The month's EFD-Contribuições file of the consolidated regime from fixture
// documents stored by the real imports into a real embedded Firebird
// database: the whole file against a hand-written copy, the fields the rules
// derive one by one, the checks, a month without documents, repeated runs and
// a run stopped by a document.

#include "geracao_pis_cofins_teste.h"

#include "platform/funcoes.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

using namespace contribteste;
using geracaoteste::LogGeracao;
using geracaoteste::PastaPrograma;
using pis_cofins::TGeracaoPisCofins;
using pis_cofins::TResultadoGeracaoPisCofins;
using testsupport::ScriptedUI;

namespace {

class GeracaoPisCofins : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUI::current().reset();
        Unidades(db.db());
    }

    QString Arquivo(const QDate& inicio = QDate(2024, 1, 1)) const {
        return TGeracaoPisCofins::PastaSaida() + QStringLiteral("/") + TGeracaoPisCofins::NomeArquivo(inicio);
    }

    QByteArray Gera(const pis_cofins::TOpcoesGeracaoPisCofins& opcoes = Opcoes(),
                    TResultadoGeracaoPisCofins esperado = TResultadoGeracaoPisCofins::Concluido) {
        TGeracaoPisCofins g(db.db(), &log);
        EXPECT_EQ(g.Executa(opcoes, Loja()), esperado) << ScriptedUI::current().texts().join('\n').toStdString();
        return LeArquivo(Arquivo(opcoes.Inicio));
    }

    // The lines of the last file whose register is `reg`.
    static QStringList Registros(const QByteArray& arquivo, const char* reg) {
        return Linhas(arquivo, QStringLiteral("|") + QLatin1String(reg) + QStringLiteral("|"));
    }

    QStringList TextosLog() const { return contribteste::TextosLog(log); }

    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
    LogGeracao log;
};

TEST_F(GeracaoPisCofins, ConsolidatedMonthMatchesTheHandWrittenFile) {
    ImportaCaso(db.db(), Fixtures("consolidado"));
    const QByteArray arquivo = Gera();
    ASSERT_FALSE(arquivo.isEmpty());
    const QByteArray esperado = LeArquivo(Fixtures("consolidado/esperado_012024.txt"));
    EXPECT_EQ(platform::fromWin1252(arquivo).toStdString(), platform::fromWin1252(esperado).toStdString());
    EXPECT_EQ(ScriptedUI::current().openedFolders, QStringList{TGeracaoPisCofins::PastaSaida()});
    EXPECT_EQ(TextosLog(),
              (QStringList{kInicio} + AvisosAliquotaZero(QStringLiteral("25,00")) +
               QStringList{kFim + QStringLiteral(" (12 documentos no arquivo): 2 avisos (linhas \"Atenção!\" acima)"),
                           Gravado(Opcoes().Inicio)}));
}

// The registers the rules derive, field by field (fields after the record code).
TEST_F(GeracaoPisCofins, ConsolidatedMonthFieldByField) {
    ImportaCaso(db.db(), Fixtures("consolidado"));
    const QByteArray arquivo = Gera();
    struct Caso {
        const char* reg;
        QStringList linhas; // each one's fields joined by "|"
    };
    const Caso casos[] = {
        // an ordinary month: no special situation; commerce
        {"0000", {"006|0|||01012024|31012024|LOJA DEMO COMÉRCIO LTDA|11222333000181|TO|1702109||00|2"}},
        // Lucro Presumido, consolidated regime: cumulative, no credit method, regime 2
        {"0110", {"2||1|2"}},
        {"0140", {"11222333000181|LOJA DEMO COMÉRCIO LTDA|11222333000181|TO|294567890|1702109||"}},
        {"0150", {}},
        // units in the order they first appear; a unit without description is its own
        {"0190", {"UN|UN", "CX|CAIXA", "KG|QUILOGRAMA"}},
        // the records name the store's account: a result account of level 3
        {"0500", {"01012024|04|A|3|3.1.01|RECEITA DE VENDAS||11222333000181"}},
        // F550: NF-e items 100.00 + 50.00 of "01"; "04" and "06" receipts with
        // zero bases; the three authorised NFS-e 100 + 200 + 300; CFOP 5949,
        // the cancelled, denied, next-month and other-store documents out
        {"F550",
         {"150,00|01|0,00|150,00|0,6500|0,98|01|0,00|150,00|3,0000|4,50|55|5102|3.1.01|Nota Fiscal de Venda / "
          "Devolução",
          "60,00|04|0,00|0,00|0,0000|0,00|04|0,00|0,00|0,0000|0,00|65|5405|3.1.01|Nota Fiscal de Venda / Devolução",
          "25,00|06|0,00|0,00|0,0000|0,00|06|0,00|0,00|0,0000|0,00|65|5102|3.1.01|Nota Fiscal de Venda / Devolução",
          "600,00|01|0,00|600,00|0,6500|3,90|01|0,00|600,00|3,0000|18,00|98||3.1.01|Nota de Prestação de Serviço"}},
        // 1900: two NF-e in one group; the two NFC-e series apart; the NFS-e
        // without a series; one register per model and series for the denied
        // ("99") and for the cancelled ("02") with their counts
        {"1900",
         {"11222333000181|55|1||00|150,00|2|01|01|5102|Nota Fiscal de Venda / Devolução|3.1.01",
          "11222333000181|65|1||00|40,00|1|04|04|5405|Nota Fiscal de Venda / Devolução|3.1.01",
          "11222333000181|65|1||00|25,00|1|06|06|5102|Nota Fiscal de Venda / Devolução|3.1.01",
          "11222333000181|65|2||00|20,00|1|04|04|5405|Nota Fiscal de Venda / Devolução|3.1.01",
          "11222333000181|98|||00|600,00|3|01|01||Nota de Prestação de Serviço|3.1.01",
          "11222333000181|55|1||99|0,00|1||||Nota Fiscal Denegada|3.1.01",
          "11222333000181|65|1||02|0,00|2||||Nota Fiscal Cancelada|3.1.01",
          "11222333000181|98|||02|0,00|1||||Nota de Serviço Cancelada|3.1.01"}},
        // base 750.00: PIS 4.875, COFINS 22.50; receipts of "04" 60.00 and of "06" 25.00
        {"M205", {"12|810902|4,88"}},
        {"M400", {"04|60,00|3.1.01|", "06|25,00|3.1.01|"}},
        {"M410", {"401|60,00|3.1.01|", "219|25,00|3.1.01|"}},
        {"M605", {"12|217201|22,50"}},
        {"M800", {"04|60,00|3.1.01|", "06|25,00|3.1.01|"}},
        {"M810", {"402|60,00|3.1.01|", "219|25,00|3.1.01|"}},
    };
    for (const Caso& c : casos) {
        QStringList campos;
        for (const QString& l : Registros(arquivo, c.reg))
            campos << Campos(l).join('|');
        EXPECT_EQ(campos.join('\n').toStdString(), c.linhas.join('\n').toStdString()) << c.reg;
    }
}

// The contributions are kept with four decimals: a four-decimal mask shows them.
TEST_F(GeracaoPisCofins, ContributionsKeepFourDecimals) {
    ImportaCaso(db.db(), Fixtures("consolidado"));
    TGeracaoPisCofins g(db.db(), &log);
    g.SpedPisCofins().SetCurMascara(QStringLiteral("#0.0000"));
    ASSERT_EQ(g.Executa(Opcoes(), Loja()), TResultadoGeracaoPisCofins::Concluido);
    const QStringList f550 = Registros(LeArquivo(Arquivo()), "F550");
    ASSERT_FALSE(f550.isEmpty());
    const QStringList campos = Campos(f550[0]);
    EXPECT_EQ(campos[5].toStdString(), "0,9750");  // VL_PIS of 150.00
    EXPECT_EQ(campos[10].toStdString(), "4,5000"); // VL_COFINS
}

// Base 10000.00 of "01" and receipts 2000.00 of "04".
TEST_F(GeracaoPisCofins, BlockMFromBaseAndReceiptsOfCode04) {
    ImportaCaso(db.db(), Fixtures("base_m"));
    const QByteArray arquivo = Gera(Opcoes(QDate(2024, 3, 1)));
    const struct {
        const char* reg;
        const char* campos;
    } casos[] = {
        {"M200", "0,00|0,00|0,00|0,00|0,00|0,00|0,00|65,00|0,00|0,00|65,00|65,00"},
        {"M205", "12|810902|65,00"},
        {"M210", "51|10000,00|10000,00|0,00|0,00|10000,00|0,6500|0,000||65,00|0,00|0,00|0,00|0,00|65,00"},
        {"M400", "04|2000,00|3.1.01|"},
        {"M410", "401|2000,00|3.1.01|"},
        {"M600", "0,00|0,00|0,00|0,00|0,00|0,00|0,00|300,00|0,00|0,00|300,00|300,00"},
        {"M605", "12|217201|300,00"},
        {"M610", "51|10000,00|10000,00|0,00|0,00|10000,00|3,0000|0,000||300,00|0,00|0,00|0,00|0,00|300,00"},
        {"M800", "04|2000,00|3.1.01|"},
        {"M810", "402|2000,00|3.1.01|"},
    };
    for (const auto& c : casos) {
        const QStringList linhas = Registros(arquivo, c.reg);
        ASSERT_EQ(linhas.size(), 1) << c.reg;
        EXPECT_EQ(Campos(linhas[0]).join('|').toStdString(), c.campos) << c.reg;
    }
    EXPECT_FALSE(platform::fromWin1252(arquivo).contains(QStringLiteral("|219|")));
}

// 0000 and 0110 by purpose, layout and the store's taxation.
TEST_F(GeracaoPisCofins, HeaderAndRegimeByChoicesAndTaxation) {
    struct Caso {
        const char* nome;
        int finalidade;
        const char* leiaute;
        int tributacao;
        int regime;
        const char* r0000; // the fields up to DT_INI
        const char* r0110;
    };
    const int consolidado = pis_cofins::RegimeConsolidado;
    const Caso casos[] = {
        {"original, presumido", 0, "006 - A partir de 01/01/2020", 2, consolidado, "006|0|||01032024", "2||1|2"},
        // a rectifying file whose earlier receipt the store's data doesn't hold
        {"substituto", 1, "006 - A partir de 01/01/2020", 2, consolidado, "006|1|||01032024", "2||1|2"},
        // layout "002" is the writer's version 2.00, whose 0110 has no regime field
        {"leiaute 002", 0, "002 - A partir de 01/01/2016", 2, consolidado, "002|0|||01032024", "2||1"},
        // Lucro Real (detailed bookkeeping): non-cumulative, direct method, no
        // regime, whichever the choice
        {"lucro real", 0, "006 - A partir de 01/01/2020", 1, 2, "006|0|||01032024", "1|1|1|"},
        {"lucro real, caixa", 0, "006 - A partir de 01/01/2020", 1, 0, "006|0|||01032024", "1|1|1|"},
        {"lucro real, não informado", 0, "006 - A partir de 01/01/2020", 1, 3, "006|0|||01032024", "1|1|1|"},
        // every other taxation is cumulative and declares its regime
        {"simples", 0, "006 - A partir de 01/01/2020", 0, consolidado, "006|0|||01032024", "2||1|2"},
        {"outros, detalhada", 0, "006 - A partir de 01/01/2020", 3, 2, "006|0|||01032024", "2||1|9"},
    };
    ImportaCaso(db.db(), Fixtures("base_m"));
    for (const Caso& c : casos) {
        auto o = Opcoes(QDate(2024, 3, 1));
        o.FinalidadeIndice = c.finalidade;
        o.VersaoLeiaute = QString::fromLatin1(c.leiaute);
        o.RegimeIndice = c.regime;
        auto loja = Loja();
        loja.TRIBUTACAO_COMPLETO = c.tributacao;
        log.linhas.clear();
        TGeracaoPisCofins g(db.db(), &log);
        ASSERT_EQ(g.Executa(o, loja), TResultadoGeracaoPisCofins::Concluido) << c.nome;
        // a Simples Nacional company delivers no such file: the log says so
        EXPECT_EQ(TextosLog().filter(QStringLiteral("Simples Nacional: ela não entrega a EFD-Contribuições")).size(),
                  c.tributacao == 0 ? 1 : 0)
            << c.nome;
        const QByteArray arquivo = LeArquivo(Arquivo(o.Inicio));
        const QStringList r0000 = Registros(arquivo, "0000");
        ASSERT_EQ(r0000.size(), 1) << c.nome;
        EXPECT_EQ(Campos(r0000[0]).mid(0, 5).join('|').toStdString(), c.r0000) << c.nome;
        const QStringList r0110 = Registros(arquivo, "0110");
        ASSERT_EQ(r0110.size(), 1) << c.nome;
        EXPECT_EQ(Campos(r0110[0]).join('|').toStdString(), c.r0110) << c.nome;
    }
}

// A store and an accounting office of alphanumeric CNPJ, as the store
// selection keeps them: 0000, 0100 and 0140 carry them with their letters.
TEST_F(GeracaoPisCofins, CnpjAlfanumericoDaLojaEDoContador) {
    ImportaCaso(db.db(), Fixtures("consolidado"));
    auto loja = Loja();
    loja.CNPJ_COMPLETO = QStringLiteral("12ABC34501DE35");
    loja.CNPJ_SEPARADO_CONTABIL_COMPLETO = QStringLiteral("AB123CD4000188");
    TGeracaoPisCofins g(db.db(), &log);
    ASSERT_EQ(g.Executa(Opcoes(), loja), TResultadoGeracaoPisCofins::Concluido)
        << ScriptedUI::current().texts().join('\n').toStdString();
    const QByteArray arquivo = LeArquivo(Arquivo(Opcoes().Inicio));
    const QStringList r0000 = Registros(arquivo, "0000");
    ASSERT_EQ(r0000.size(), 1);
    EXPECT_EQ(Campos(r0000[0]).value(7), QStringLiteral("12ABC34501DE35"));
    const QStringList r0100 = Registros(arquivo, "0100");
    ASSERT_EQ(r0100.size(), 1);
    EXPECT_TRUE(Campos(r0100[0]).contains(QStringLiteral("AB123CD4000188"))) << r0100[0].toStdString();
    const QStringList r0140 = Registros(arquivo, "0140");
    ASSERT_EQ(r0140.size(), 1);
    EXPECT_EQ(Campos(r0140[0]).value(2), QStringLiteral("12ABC34501DE35"));
}

// Each empty choice, in the order of the checks: its message, its control,
// no file, and the log of a stopped run ending with the message.
TEST_F(GeracaoPisCofins, ChecksInOrderWriteNoFile) {
    struct Caso {
        const char* nome;
        void (*muda)(pis_cofins::TOpcoesGeracaoPisCofins&);
        const char* mensagem;
        geracao::TCampoGeracao campo;
    };
    const Caso casos[] = {
        {"tudo vazio", [](pis_cofins::TOpcoesGeracaoPisCofins& o) { o = {}; }, "Escolha a versão do Layout!",
         geracao::TCampoGeracao::Versao_Leiaute},
        {"finalidade e datas",
         [](pis_cofins::TOpcoesGeracaoPisCofins& o) {
             o.Finalidade.clear();
             o.Inicio = o.Final = QDate();
         },
         "Escolha a Finalidade do Arquivo!", geracao::TCampoGeracao::Finalidade},
        {"datas",
         [](pis_cofins::TOpcoesGeracaoPisCofins& o) {
             o.Inicio = QDate();
             o.Final = QDate();
         },
         "Escolha a data inicial!", geracao::TCampoGeracao::Inicio},
        {"data final", [](pis_cofins::TOpcoesGeracaoPisCofins& o) { o.Final = QDate(); }, "Escolha a data final!",
         geracao::TCampoGeracao::Final},
    };
    for (const Caso& c : casos) {
        ScriptedUI::current().reset();
        log.linhas.clear();
        auto o = Opcoes();
        c.muda(o);
        TGeracaoPisCofins g(db.db(), &log);
        EXPECT_EQ(g.Executa(o, Loja()), TResultadoGeracaoPisCofins::CamposInvalidos) << c.nome;
        EXPECT_EQ(ScriptedUI::current().texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.nome;
        EXPECT_EQ(g.Validacao().Campo, c.campo) << c.nome;
        EXPECT_EQ(TextosLog(), (QStringList{kInicio, "- " + QString::fromUtf8(c.mensagem), kComErros})) << c.nome;
        EXPECT_FALSE(QDir(pasta.caminho()).exists(QStringLiteral("SPED/PIS_COFINS"))) << c.nome;
    }
}

TEST_F(GeracaoPisCofins, MonthWithoutDocumentsStillHasBlocks0And1AndM) {
    const QByteArray arquivo = Gera(Opcoes(QDate(2025, 2, 1)));
    ASSERT_FALSE(arquivo.isEmpty());
    EXPECT_TRUE(Registros(arquivo, "0200").isEmpty());
    EXPECT_TRUE(Registros(arquivo, "0190").isEmpty());
    EXPECT_TRUE(Registros(arquivo, "F550").isEmpty());
    EXPECT_EQ(Registros(arquivo, "F001"), QStringList{"|F001|0|"});
    // 1900 even without receipts: one of model 65 at zero, naming the account
    EXPECT_EQ(Registros(arquivo, "1001"), QStringList{"|1001|0|"});
    EXPECT_EQ(Registros(arquivo, "1900"),
              QStringList{"|1900|11222333000181|65|||00|0,00|0||||Sem receita no período|3.1.01|"});
    EXPECT_EQ(Registros(arquivo, "C001"), QStringList{"|C001|1|"});
    EXPECT_EQ(Registros(arquivo, "A001"), QStringList{"|A001|1|"});
    EXPECT_EQ(Registros(arquivo, "M205"), QStringList{"|M205|12|810902|0,00|"});
    EXPECT_TRUE(Registros(arquivo, "M400").isEmpty());
    EXPECT_EQ(Registros(arquivo, "0000").size(), 1);
    EXPECT_EQ(Registros(arquivo, "0500").size(), 1);
}

// Two runs of one generation give the same file, and only that file.
TEST_F(GeracaoPisCofins, TwoRunsGiveOneFileWithTheSameContent) {
    ImportaCaso(db.db(), Fixtures("consolidado"));
    TGeracaoPisCofins g(db.db(), &log);
    ASSERT_EQ(g.Executa(Opcoes(), Loja()), TResultadoGeracaoPisCofins::Concluido);
    const QByteArray primeiro = LeArquivo(Arquivo());
    ASSERT_EQ(g.Executa(Opcoes(), Loja()), TResultadoGeracaoPisCofins::Concluido);
    EXPECT_EQ(LeArquivo(Arquivo()), primeiro);
    EXPECT_EQ(QDir(TGeracaoPisCofins::PastaSaida()).entryList(QDir::Files | QDir::Hidden),
              QStringList{TGeracaoPisCofins::NomeArquivo(QDate(2024, 1, 1))});
}

// An issued item whose code no group maps stops the run naming the document,
// the item and the code; the month's earlier file stays; once the document
// is gone, the same generation gives the file of a fresh one.
TEST_F(GeracaoPisCofins, UnmappedCodeStopsThenAGoodRunEqualsAFreshOne) {
    ImportaCaso(db.db(), Fixtures("consolidado"));
    const QByteArray bom = Gera();
    ASSERT_FALSE(bom.isEmpty());

    ImportaCaso(db.db(), Fixtures("cst_nao_mapeado"));
    ScriptedUI::current().reset();
    log.linhas.clear();
    TGeracaoPisCofins g(db.db(), &log);
    EXPECT_EQ(g.Executa(Opcoes(), Loja()), TResultadoGeracaoPisCofins::ErroDocumento);
    ASSERT_EQ(ScriptedUI::current().texts().size(), 1);
    const QString mensagem = ScriptedUI::current().texts()[0];
    EXPECT_TRUE(mensagem.contains(QStringLiteral("modelo 55, série 1, número 9001"))) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(QStringLiteral("item 2 (Z9 - PRODUTO CST ENTRADA)"))) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(QStringLiteral("CST do PIS \"50\""))) << mensagem.toStdString();
    EXPECT_EQ(TextosLog(), (QStringList{kInicio, kComErros}));
    EXPECT_EQ(LeArquivo(Arquivo()), bom);
    EXPECT_EQ(QDir(TGeracaoPisCofins::PastaSaida()).entryList(QDir::Files | QDir::Hidden),
              QStringList{TGeracaoPisCofins::NomeArquivo(QDate(2024, 1, 1))});
    EXPECT_EQ(g.CdsF550.RecordCount(), 0);
    EXPECT_EQ(g.Cds_0200.RecordCount(), 0);

    db.exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada WHERE Numero = '9001'"));
    ASSERT_EQ(g.Executa(Opcoes(), Loja()), TResultadoGeracaoPisCofins::Concluido);
    EXPECT_EQ(LeArquivo(Arquivo()), bom);
}

// A stored text that cannot be read stops the run: the message box names the
// document and the reason, and the log carries the same line before its end.
TEST_F(GeracaoPisCofins, UnreadableStoredTextGivesItsReasonInTheLog) {
    const struct {
        const char* linhas; // the rows whose text is spoilt
        const char* texto;  // their new text, in SQL
        const char* motivo;
    } casos[] = {{"Modelo IN ('55', '65')", "REPLACE(XML, ' Id=\"NFe', ' Ix=\"NFe')",
                  "o XML armazenado não pôde ser lido (Não encontrei o atributo: Id"},
                 {"Modelo IN ('55', '65')", "'<nfeProc>'", "o XML armazenado está vazio, cortado ou não contém NF-e"},
                 {"Modelo = '98'", "'<CompNfse>'", "o XML armazenado não pôde ser lido ("}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.linhas) + " " + c.texto);
        Executa(db.db(), QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
        ImportaCaso(db.db(), Fixtures("consolidado"));
        Executa(db.db(), QStringLiteral("UPDATE sped_nfe_nfce_nfse_importada SET XML = %1 WHERE %2")
                             .arg(QLatin1String(c.texto), QLatin1String(c.linhas)));
        ScriptedUI::current().reset();
        log.linhas.clear();
        TGeracaoPisCofins g(db.db(), &log);
        EXPECT_EQ(g.Executa(Opcoes(), Loja()), TResultadoGeracaoPisCofins::ErroDocumento);
        ASSERT_EQ(ScriptedUI::current().texts().size(), 1);
        const QString caixa = ScriptedUI::current().texts()[0];
        EXPECT_TRUE(caixa.contains(QString::fromUtf8(c.motivo))) << caixa.toStdString();
        const QStringList textos = TextosLog();
        EXPECT_EQ(textos.mid(textos.size() - 2), (QStringList{QStringLiteral("- ") + caixa, kComErros}))
            << log.linhas.join('\n').toStdString();
    }
}

// Another failure (a municipality code that is no number) is thrown on; the
// earlier file stays, the tables and totals are empty, the log says so.
TEST_F(GeracaoPisCofins, OtherFailureIsThrownOnAndLeavesTheEarlierFile) {
    ImportaCaso(db.db(), Fixtures("consolidado"));
    const QByteArray bom = Gera();
    ASSERT_FALSE(bom.isEmpty());
    log.linhas.clear();
    auto loja = Loja();
    loja.COD_MUNICIPIO_COMPLETO = QStringLiteral("17O2109");
    TGeracaoPisCofins g(db.db(), &log);
    try {
        g.Executa(Opcoes(), loja);
        ADD_FAILURE() << "sem exceção";
    } catch (const platform::Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Código do município da empresa")))
            << e.message().toStdString();
    }
    EXPECT_EQ(TextosLog(), (QStringList{kInicio, kComErros}));
    EXPECT_EQ(LeArquivo(Arquivo()), bom);
    EXPECT_EQ(g.CdsF550.RecordCount(), 0);
    EXPECT_EQ(g.TOTAL_ACUMULADO_PIS, 0);
    EXPECT_TRUE(g.TEM_VALOR_F550.isEmpty());
}

// An amount or a rate as the file writes it.
QString Decimal(double v, int casas) {
    return QString::number(platform::RoundABNT(v, casas), 'f', casas).replace(QLatin1Char('.'), QLatin1Char(','));
}

// One NF-e of a cumulative store: an item of code 01 at 1.65 / 7.60 and
// items of code 02 at two rates. F550 states the basic rate for 01 and the
// document's for 02, one line per code and rate, each amount base x its
// rate; block M has one M210/M610 per code and rate and 0110 says the file
// has other rates than the basic one.
TEST_F(GeracaoPisCofins, ConsolidatedLinesStateTheRateTheyApply) {
    ImportaCaso(db.db(), Fixtures("aliquotas"));
    const QDate abril(2024, 4, 1);
    const QByteArray arquivo = Gera(Opcoes(abril));
    ASSERT_FALSE(arquivo.isEmpty());

    // the items of the fixture's XML, grouped by code and stated rate
    struct TGrupo {
        QString cst;
        double pis = 0, cofins = 0, base = 0;
    };
    QList<TGrupo> grupos;
    QFile f(Fixtures("aliquotas/saida/s0001.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());
    const QRegularExpression det(QStringLiteral("<det .*?<vProd>([^<]*)</vProd>.*?<PIS>.*?<CST>(\\d\\d)</CST>.*?"
                                                "<pPIS>([^<]*)</pPIS>.*?<pCOFINS>([^<]*)</pCOFINS>.*?</det>"));
    for (auto it = det.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        const QString cst = m.captured(2);
        const bool basica = cst == QLatin1String("01");
        const double pis = basica ? 0.65 : m.captured(3).toDouble();
        const double cofins = basica ? 3.0 : m.captured(4).toDouble();
        auto g = std::find_if(grupos.begin(), grupos.end(),
                              [&](const TGrupo& x) { return x.cst == cst && x.pis == pis && x.cofins == cofins; });
        if (g == grupos.end())
            g = grupos.insert(grupos.end(), TGrupo{cst, pis, cofins, 0});
        g->base += m.captured(1).toDouble();
    }
    ASSERT_EQ(grupos.size(), 3);

    QStringList f550, m210, m610;
    double pis = 0, cofins = 0;
    for (const TGrupo& g : grupos) {
        const QString base = Decimal(g.base, 2);
        const double vPis = g.base * g.pis / 100, vCofins = g.base * g.cofins / 100;
        pis += vPis;
        cofins += vCofins;
        f550 << QStringList{base,
                            g.cst,
                            "0,00",
                            base,
                            Decimal(g.pis, 4),
                            Decimal(vPis, 2),
                            g.cst,
                            "0,00",
                            base,
                            Decimal(g.cofins, 4),
                            Decimal(vCofins, 2),
                            "55",
                            "5102",
                            Loja().CODCONTA_CONTABIL_COMPLETO,
                            QStringLiteral("Nota Fiscal de Venda / Devolução")}
                    .join('|');
        const QString codigo = g.cst == QLatin1String("01") ? QStringLiteral("51") : QStringLiteral("52");
        const QString linha =
            codigo + "|" + base + "|" + base + "|0,00|0,00|" + base + "|%1|0,000||%2|0,00|0,00|0,00|0,00|%2";
        m210 << linha.arg(Decimal(g.pis, 4), Decimal(vPis, 2));
        m610 << linha.arg(Decimal(g.cofins, 4), Decimal(vCofins, 2));
    }
    const auto campos = [&](const char* reg) {
        QStringList r;
        for (const QString& l : Registros(arquivo, reg))
            r << Campos(l).join('|');
        return r.join('\n').toStdString();
    };
    EXPECT_EQ(campos("F550"), f550.join('\n').toStdString());
    EXPECT_EQ(LinhasForaDaAliquota(arquivo), QStringList{});
    EXPECT_EQ(campos("M210"), m210.join('\n').toStdString());
    EXPECT_EQ(campos("M610"), m610.join('\n').toStdString());
    EXPECT_EQ(Campos(Registros(arquivo, "M200").value(0)).value(7), Decimal(pis, 2));
    EXPECT_EQ(Campos(Registros(arquivo, "M600").value(0)).value(7), Decimal(cofins, 2));
    // COD_TIPO_CONT 2: rates other than the basic one
    EXPECT_EQ(campos("0110"), "2||2|2");
    EXPECT_EQ(ConfereReferenciasEOrdem(arquivo), QStringList{});
}

// F550 takes the codes 01, 02, 04 to 09, 49 and 99 only: an issued item of
// code 03 or 98 stops the run naming the document, the item and the code.
TEST_F(GeracaoPisCofins, CodesF550DoesNotTakeStopTheRun) {
    ImportaCaso(db.db(), Fixtures("cst_fora_f550"));
    const struct {
        const char* numero;
        const char* item;
        const char* codigo;
    } casos[] = {{"9101", "item 2 (B2 - PRODUTO POR UNIDADE)", "CST do PIS \"03\""},
                 {"9102", "item 1 (B3 - PRODUTO OUTRAS OPERACOES)", "CST do PIS \"98\""}};
    for (const auto& c : casos) {
        ScriptedUI::current().reset();
        TGeracaoPisCofins g(db.db(), &log);
        EXPECT_EQ(g.Executa(Opcoes(QDate(2024, 4, 1)), Loja()), TResultadoGeracaoPisCofins::ErroDocumento) << c.numero;
        const QString mensagem = ScriptedUI::current().texts().value(0);
        for (const QString& parte : {QStringLiteral("número %1").arg(QLatin1String(c.numero)),
                                     QString::fromUtf8(c.item), QString::fromUtf8(c.codigo)})
            EXPECT_TRUE(mensagem.contains(parte)) << mensagem.toStdString();
        EXPECT_FALSE(QFile::exists(Arquivo(QDate(2024, 4, 1)))) << c.numero;
        db.exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada WHERE Numero = '%1'").arg(c.numero));
    }
}

// The consolidated regime is for a cumulative store: a Lucro Real store's run
// is refused with a message naming the detailed one, the log ends as a
// stopped run's with that message, and the month's earlier file stays as it
// was.
TEST_F(GeracaoPisCofins, LucroRealConsolidatedRunIsRefused) {
    ImportaCaso(db.db(), Fixtures("consolidado"));
    const QByteArray bom = Gera();
    ASSERT_FALSE(bom.isEmpty());
    ScriptedUI::current().reset();
    log.linhas.clear();
    auto loja = Loja();
    loja.TRIBUTACAO_COMPLETO = 1;
    TGeracaoPisCofins g(db.db(), &log);
    EXPECT_EQ(g.Executa(Opcoes(), loja), TResultadoGeracaoPisCofins::CamposInvalidos);
    ASSERT_EQ(ScriptedUI::current().texts().size(), 1);
    const QString mensagem = ScriptedUI::current().texts()[0];
    EXPECT_TRUE(mensagem.contains(QStringLiteral("regime cumulativo"))) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(QStringLiteral("\"Escrituração Detalhada\""))) << mensagem.toStdString();
    EXPECT_EQ(TextosLog(), (QStringList{kInicio, "- " + mensagem, kComErros}));
    EXPECT_EQ(LeArquivo(Arquivo()), bom);
}

// A cumulative store's file books its receipts by accrual, consolidated or
// detailed: "Regime de Caixa" (whose receipts F500/F510 would want by the
// cash received, which this program does not write) and "Escrituração Não
// Informado" (an empty IND_REG_CUM) are refused for every cumulative
// taxation. The box says that no cash-basis file is written, names the
// store's taxation as "Configurar Empresa" does and keeps the two accrual
// regimes for a company that books by accrual (a Simples Nacional store,
// which files none, is only told to correct its taxation); the log ends as a
// stopped run's with the box's text, and the month's earlier file stays as
// it was.
TEST_F(GeracaoPisCofins, CumulativeStoreCashOrNotInformedRunIsRefused) {
    ImportaCaso(db.db(), Fixtures("consolidado"));
    const QByteArray bom = Gera();
    ASSERT_FALSE(bom.isEmpty());
    const struct {
        const char* nome;
        int tributacao;
        int regime;
        const char* escolha;
        const char* empresa;
        bool competencia = true; // the two accrual regimes are offered
    } casos[] = {
        {"presumido, caixa", 2, pis_cofins::RegimeCaixa, "\"Regime de Caixa\" recusado",
         "(tributação \"Lucro Presumido\" em \"Configurar Empresa\")"},
        {"presumido, não informado", 2, 3, "\"Escrituração Não Informado\" recusado",
         "(tributação \"Lucro Presumido\" em \"Configurar Empresa\")"},
        {"simples, caixa", 0, pis_cofins::RegimeCaixa, "\"Regime de Caixa\" recusado",
         "(tributação \"Simples Nacional\" em \"Configurar Empresa\")", false},
        {"outros, caixa", 3, pis_cofins::RegimeCaixa, "\"Regime de Caixa\" recusado",
         "(tributação \"Outros\" em \"Configurar Empresa\")"},
        {"sem tributação, não informado", -1, 3, "\"Escrituração Não Informado\" recusado",
         "(sem tipo de tributação em \"Configurar Empresa\")"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ScriptedUI::current().reset();
        log.linhas.clear();
        auto o = Opcoes();
        o.RegimeIndice = c.regime;
        auto loja = Loja();
        loja.TRIBUTACAO_COMPLETO = c.tributacao;
        TGeracaoPisCofins g(db.db(), &log);
        EXPECT_EQ(g.Executa(o, loja), TResultadoGeracaoPisCofins::CamposInvalidos);
        ASSERT_EQ(ScriptedUI::current().texts().size(), 1);
        const QString mensagem = ScriptedUI::current().texts()[0];
        EXPECT_TRUE(mensagem.startsWith(QString::fromUtf8(c.escolha))) << mensagem.toStdString();
        for (const QString& parte :
             {QStringLiteral("este programa"), QStringLiteral("F500 e F510"), QStringLiteral("regime de caixa"),
              QString::fromUtf8(c.empresa), QStringLiteral("O arquivo anterior do mês foi mantido.")})
            EXPECT_TRUE(mensagem.contains(parte)) << parte.toStdString() << "\n" << mensagem.toStdString();
        EXPECT_EQ(mensagem.contains(QStringLiteral("\"Escrituração Consolidada\" e \"Escrituração Detalhada\" são "
                                                   "para a empresa que apura pelo regime de competência")),
                  c.competencia)
            << mensagem.toStdString();
        EXPECT_FALSE(mensagem.contains(QStringLiteral("os dois regimes que o arquivo escritura")));
        EXPECT_EQ(TextosLog(), (QStringList{kInicio, "- " + mensagem, kComErros}));
        EXPECT_EQ(LeArquivo(Arquivo()), bom);
    }
}

// M205/M605 take the revenue codes of the store's regime: a code of the
// other regime's contributions is written as it stands and the log names
// the codes of the store's own.
TEST_F(GeracaoPisCofins, RevenueCodeOfTheOtherRegimeIsLogged) {
    ImportaCaso(db.db(), Fixtures("base_m"));
    const struct {
        const char* nome;
        int tributacao;
        const char* m205;
        const char* m605;
        int avisos;
        const char* doRegime; // the store's codes that a warning names
    } casos[] = {{"presumido, os seus", 2, "810902", "217201", 0, ""},
                 {"presumido, os do lucro real", 2, "691201", "585601", 2, "810902 (M205, PIS/Pasep) e 217201"},
                 {"lucro real, os seus", 1, "691201", "585601", 0, ""},
                 {"lucro real, os do presumido", 1, "810902", "217201", 2, "691201 (M205, PIS/Pasep) e 585601"},
                 {"lucro real, um do presumido", 1, "691201", "217201", 1, "691201 (M205, PIS/Pasep) e 585601"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        log.linhas.clear();
        auto o = Opcoes(QDate(2024, 3, 1));
        o.RegimeIndice = pis_cofins::RegimeDetalhado;
        auto loja = Loja();
        loja.TRIBUTACAO_COMPLETO = c.tributacao;
        loja.CODIGO_RECEITA_REGISTRO_M205 = QString::fromLatin1(c.m205);
        loja.CODIGO_RECEITA_REGISTRO_M605 = QString::fromLatin1(c.m605);
        TGeracaoPisCofins g(db.db(), &log);
        ASSERT_EQ(g.Executa(o, loja), TResultadoGeracaoPisCofins::Concluido);
        const QByteArray arquivo = LeArquivo(Arquivo(o.Inicio));
        EXPECT_TRUE(Registros(arquivo, "M205").value(0).contains(QStringLiteral("|%1|").arg(c.m205)));
        EXPECT_TRUE(Registros(arquivo, "M605").value(0).contains(QStringLiteral("|%1|").arg(c.m605)));
        const QStringList avisos = TextosLog()
                                       .filter(QStringLiteral("Código de receita"), Qt::CaseInsensitive)
                                       .filter(QStringLiteral("é da contribuição"));
        ASSERT_EQ(avisos.size(), c.avisos) << TextosLog().join('\n').toStdString();
        for (const QString& a : avisos) {
            EXPECT_TRUE(a.startsWith(QStringLiteral("- Atenção!"))) << a.toStdString();
            EXPECT_TRUE(a.contains(QString::fromLatin1(c.doRegime))) << a.toStdString();
            EXPECT_TRUE(a.contains(QStringLiteral("\"Configurar Empresa\""))) << a.toStdString();
        }
    }
}

// 0500 of the store's account: a result account ("04"), analytic, at the
// level of its code's parts, without a referential account.
TEST_F(GeracaoPisCofins, AccountLevelIsThePartsOfItsCode) {
    ImportaCaso(db.db(), Fixtures("consolidado"));
    const struct {
        const char* conta;
        const char* nivel;
    } casos[] = {{"3.1.01.001.0001", "5"}, {"31001", "1"}};
    for (const auto& c : casos) {
        auto loja = Loja();
        loja.CODCONTA_CONTABIL_COMPLETO = QString::fromLatin1(c.conta);
        TGeracaoPisCofins g(db.db(), &log);
        ASSERT_EQ(g.Executa(Opcoes(), loja), TResultadoGeracaoPisCofins::Concluido) << c.conta;
        EXPECT_EQ(Registros(LeArquivo(Arquivo()), "0500"),
                  QStringList{QStringLiteral("|0500|01012024|04|A|%1|%2|RECEITA DE VENDAS||11222333000181|")
                                  .arg(QLatin1String(c.nivel), QLatin1String(c.conta))});
    }
}

} // namespace
