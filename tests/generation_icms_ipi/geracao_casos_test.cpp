// The run's checks, switches, block H choices, register 1601, block C
// failures and the E110 settlement, against a real embedded Firebird database.

#include "geracaoteste.h"

#include "platform/errors.h"
#include "support/testdb.h"

#include <QDir>
#include <functional>

using namespace geracaoteste;
using geracao::TCampoGeracao;
using icms_ipi::TGeracaoICMSIPI;
using icms_ipi::TOpcoesGeracaoICMSIPI;
using icms_ipi::TResultadoGeracao;
using testsupport::ScriptedUI;

namespace {

// Runs the generator against a seeded January 2024 and reads the written file back, mostly
// comparing its lines by register prefix. Each test gets its own database, program folder and log,
// because the test framework builds a new fixture object per test. Several tests keep the bytes of
// an untouched run as a reference, change rows or options, and then check whether the file stays
// identical. The scripted user interface stands outside the fixture, so its recorded messages must
// be reset before a run whose boxes are checked.
class GeracaoCasos : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUI::current().reset();
        PreparaMes(db.db());
    }

    // Builds the path from the start date and store 001 without asking a generator object, so a
    // test can also look for the file of a run that failed or threw.
    QString Caminho(const TOpcoesGeracaoICMSIPI& o) const {
        return TGeracaoICMSIPI::PastaSaida() + "/" + TGeracaoICMSIPI::NomeArquivo(o.Inicio, "001");
    }

    // Uses EXPECT, so the file is read even when the result is wrong. After a failed run the bytes
    // returned are those an earlier run left, which the failure tests rely on.
    QByteArray Gera(TGeracaoICMSIPI& g, const TOpcoesGeracaoICMSIPI& o, TResultadoGeracao esperado,
                    const icms_ipi::TLojaGeracaoICMSIPI& loja = Loja()) {
        EXPECT_EQ(g.Executa(o, loja), esperado);
        return LeArquivo(Caminho(o));
    }

    // Creates a new generator for each call, so nothing held in memory by an earlier run can shape
    // this file.
    QByteArray Gera(const TOpcoesGeracaoICMSIPI& o) {
        TGeracaoICMSIPI g(db.db(), &log);
        return Gera(g, o, TResultadoGeracao::Concluido);
    }

    // The importer writes to its own log, which keeps the fixture's log free for the generator's
    // lines. A failed ASSERT leaves only this helper; the calling test goes on.
    void Importa(const char* pasta) {
        nfeteste::LogMemoria l;
        importacao::TImportacaoNFe imp(db.db(), l);
        ASSERT_EQ(
            imp.ImportaPasta(importacao::TTipoImportacao::Entrada, {1, nfeteste::kLoja}, PastaFixtures() + "/" + pasta),
            importacao::TResultadoImportacao::Sucesso);
    }

    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
    LogGeracao log;
};

// Each case but the last breaks its own field and at least one checked later, so the single
// message shown proves which check comes first. Clearing both Perfil and Finalidade, for example,
// must complain only of Perfil.
TEST_F(GeracaoCasos, ChecksInOrderEachStopsWithoutFile) {
    struct Caso {
        // Takes the options and the store, because the last checks concern the accountant's data,
        // which is kept in the store record.
        std::function<void(TOpcoesGeracaoICMSIPI&, icms_ipi::TLojaGeracaoICMSIPI&)> muda;
        const char* mensagem;
        TCampoGeracao campo;
    };
    const Caso casos[] = {
        {[](auto& o, auto&) { o = {}; }, "Escolha a versão do Layout!", TCampoGeracao::Versao_Leiaute},
        {[](auto& o, auto&) { o.Perfil.clear(), o.Finalidade.clear(); }, "Escolha o Perfil!", TCampoGeracao::Perfil},
        {[](auto& o, auto&) { o.Finalidade.clear(), o.Inicio = {}; }, "Escolha a Finalidade do Arquivo!",
         TCampoGeracao::Finalidade},
        {[](auto& o, auto&) { o.Inicio = {}, o.Final = {}; }, "Escolha a data inicial!", TCampoGeracao::Inicio},
        {[](auto& o, auto& l) { o.Final = {}, l.RAZAO_SOCIAL_CONTABIL_COMPLETO.clear(); }, "Escolha a data final!",
         TCampoGeracao::Final},
        {[](auto&, auto& l) { l.RAZAO_SOCIAL_CONTABIL_COMPLETO.clear(), l.COD_MUNICIPIO_CONTABIL_COMPLETO.clear(); },
         "Informe dados do contador", TCampoGeracao::Nenhum},
        {[](auto&, auto& l) { l.COD_MUNICIPIO_CONTABIL_COMPLETO.clear(); }, "Informe código do município do contador",
         TCampoGeracao::Nenhum},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        ScriptedUI::current().reset();
        // The log belongs to the fixture and is shared by all cases; without this the count of one
        // line below would fail from the second case on.
        log.linhas.clear();
        TOpcoesGeracaoICMSIPI o = Opcoes();
        auto loja = Loja();
        c.muda(o, loja);
        TGeracaoICMSIPI g(db.db(), &log);
        EXPECT_EQ(g.Executa(o, loja), TResultadoGeracao::CamposInvalidos);
        EXPECT_EQ(ScriptedUI::current().texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(g.Validacao().Campo, c.campo);
        // The start line is logged before the checks, and a failed check adds no closing line.
        // ASSERT guards the index used next.
        ASSERT_EQ(log.linhas.size(), 1);
        EXPECT_TRUE(log.linhas[0].endsWith("-Processo iniciado... SPED ICMS/IPI geração arquivo"));
        // Holds for every case because none of them reaches the point where the output folder is
        // created.
        EXPECT_FALSE(QDir(pasta.caminho() + "/SPED").exists());
    }
}

// The name carries month and year of the start date, so 1 February 2024 gives 022024. The period
// ends on the 29th because 2024 is a leap year.
TEST_F(GeracaoCasos, FileNameFolderAndSecondRunReplacesTheFile) {
    auto o = Opcoes();
    o.Inicio = QDate(2024, 2, 1);
    o.Final = QDate(2024, 2, 29);
    TGeracaoICMSIPI g(db.db(), &log);
    Gera(g, o, TResultadoGeracao::Concluido);
    const QString esperado = pasta.caminho() + "/SPED/ICMS_IPI/SPED_ICMS_IPI_022024_Loja001.txt";
    EXPECT_EQ(QDir::cleanPath(g.CaminhoArquivo()), esperado);
    const QByteArray primeiro = LeArquivo(esperado);
    ASSERT_FALSE(primeiro.isEmpty());
    // The same generator runs twice: text appended to the file, or data left over from the first
    // run, would make the bytes differ.
    Gera(g, o, TResultadoGeracao::Concluido);
    EXPECT_EQ(LeArquivo(esperado), primeiro);
}

TEST_F(GeracaoCasos, OnlyTheStoresDocumentsOfThePeriodEnter) {
    const QByteArray fresco = Gera(Opcoes());
    ASSERT_FALSE(fresco.isEmpty());
    // Copies the stored document 101 with another date and store. MIN(ID) keeps the subquery to
    // one row once several copies share the number, and the CASTs give Firebird the types it
    // cannot infer for parameters in a select list.
    const auto copia = [&](const char* emissao, int loja) {
        Executa(db.db(),
                "INSERT INTO sped_nfe_nfce_nfse_importada (Origem, Modelo, Numero, Data_Emissao, Valor, Situacao, XML, "
                "CNPJ_CPF, Razao_Social, Loja) SELECT Origem, Modelo, Numero, CAST(? AS TIMESTAMP), Valor, Situacao, "
                "XML, CNPJ_CPF, Razao_Social, CAST(? AS INTEGER) FROM sped_nfe_nfce_nfse_importada WHERE ID = (SELECT "
                "MIN(ID) FROM sped_nfe_nfce_nfse_importada WHERE Numero = '101')",
                {emissao, loja});
    };
    copia("2023-12-31 23:59:59", 1); // previous month
    copia("2024-02-01 00:00:00", 1); // next month
    copia("2024-01-15 10:00:00", 2); // another store
    // The three copies lie just outside the period or in another store, so the file must not
    // change by a single byte.
    EXPECT_EQ(Gera(Opcoes()), fresco);
    copia("2024-01-31 23:59:59", 1); // the period's last second
    // The period includes the whole of its last day: the original and the copy of 23:59:59 give
    // two lines.
    EXPECT_EQ(Linhas(Gera(Opcoes()), "|C100|0|1|33000167000101|55|00|1|101|").size(), 2);
}

// Two buyers abroad of one idEstrangeiro are one participant, coded "EX"
// and that identification, with the data of the last document.
TEST_F(GeracaoCasos, BuyersOfOneForeignIdShareOneParticipantWithTheLastData) {
    // Turns document 1001 into an export by swapping the buyer's CNPJ for idEstrangeiro 77 in the
    // XML and renumbering it 7001. Buyer Two is inserted second, which makes its name the one
    // expected in the participant record.
    for (const char* nome : {"Buyer One", "Buyer Two"})
        Executa(db.db(),
                "INSERT INTO sped_nfe_nfce_nfse_importada (Origem, Modelo, Numero, Data_Emissao, Valor, Situacao, XML, "
                "CNPJ_CPF, Razao_Social, Loja) SELECT Origem, Modelo, Numero, Data_Emissao, Valor, Situacao, "
                "REPLACE(REPLACE(XML, '<CNPJ>07526557000100</CNPJ><xNome>Cliente Tocantins Ltda</xNome>', "
                "'<idEstrangeiro>77</idEstrangeiro><xNome>' || CAST(? AS VARCHAR(20)) || '</xNome>'), '<nNF>1001<', "
                "'<nNF>7001<'), CNPJ_CPF, Razao_Social, Loja FROM sped_nfe_nfce_nfse_importada WHERE ID = "
                "(SELECT MIN(ID) FROM sped_nfe_nfce_nfse_importada WHERE Numero = '1001')",
                {nome});
    const QByteArray f = Gera(Opcoes());
    // Only the participant is shared; both documents keep a C100 line of their own, each pointing
    // to EX77.
    EXPECT_EQ(Linhas(f, "|C100|1|0|EX77|55|00|1|7001|").size(), 2);
    EXPECT_TRUE(Linhas(f, "|C100|1|0||55|00|").isEmpty());
    const QStringList exterior = Linhas(f, "|0150|EX77|");
    ASSERT_EQ(exterior.size(), 1);
    EXPECT_TRUE(exterior[0].startsWith("|0150|EX77|Buyer Two|")) << exterior[0].toStdString();
    // A buyer without CNPJ must not produce a participant with an empty code either.
    EXPECT_TRUE(Linhas(f, "|0150||").isEmpty());
}

TEST_F(GeracaoCasos, AccentedTextsOfTheStoredXmlReachTheFile) {
    // Passes the accented texts as bound parameters, so they go through the driver's character
    // conversion and not through the SQL text.
    Executa(db.db(),
            "UPDATE sped_nfe_nfce_nfse_importada SET XML = REPLACE(REPLACE(XML, 'Distribuidora Norte Ltda', "
            "CAST(? AS VARCHAR(40))), '>FEIJAO|CARIOCA<', CAST(? AS VARCHAR(40))) WHERE Numero = '101'",
            {QStringLiteral("Distribuição Açaí Ltda"), QStringLiteral(">FEIJÃO CARIOCA<")});
    const QByteArray f = Gera(Opcoes());
    // A line starts with the separator, so section 0 is empty, 1 is the register, 2 the code and 3
    // the name. If the line is missing, value(0) gives an empty string and the check fails without
    // an invalid index.
    EXPECT_EQ(Linhas(f, "|0150|33000167000101|").value(0).section('|', 3, 3), QStringLiteral("Distribuição Açaí Ltda"));
    EXPECT_EQ(Linhas(f, "|C170|2|").value(0).section('|', 4, 4), QStringLiteral("FEIJÃO CARIOCA"));
}

TEST_F(GeracaoCasos, ZeroMovementKeepsBlockCEmptyAndE110Zero) {
    auto o = Opcoes();
    o.Zerado = true;
    // Motive and date are both filled, and 31 January has inventory rows, so the missing H005
    // below shows that Zerado overrides the inventory choice.
    o.MotivoInventario = 0;
    o.DataInventario = QDate(2024, 1, 31);
    const QByteArray f = Gera(o);
    EXPECT_EQ(Linhas(f, "|C001|"), QStringList{"|C001|1|"});
    EXPECT_TRUE(Linhas(f, "|C100|").isEmpty());
    for (const char* reg : {"|0150|", "|0190|", "|0200|", "|0220|", "|E116|", "|E200|", "|H005|"})
        EXPECT_TRUE(Linhas(f, reg).isEmpty()) << reg;
    // Block E opens with 0, meaning it has data, even without movement, since the zero E110 is
    // still written; blocks C and H open with 1.
    EXPECT_EQ(Linhas(f, "|E001|"), QStringList{"|E001|0|"});
    EXPECT_EQ(Linhas(f, "|E110|"),
              QStringList{"|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"});
    EXPECT_EQ(Linhas(f, "|H001|"), QStringList{"|H001|1|"});
    EXPECT_EQ(Linhas(f, "|0").size(), 5); // 0000, 0001, 0005, 0100, 0990
}

// Block H needs both a motive and a date; either one alone leaves it empty without a question.
// With rows on the day, the three stock items also bring two more products, two more units and one
// conversion into block 0.
TEST_F(GeracaoCasos, InventoryChoicesShapeBlockHAndItems) {
    struct Caso {
        const char* nome;
        // The motive is a position in a list starting at 0, so 0 is a real choice and -1 means
        // none.
        int motivo;
        QDate data;
        int h005, h010, r0200, r0190, r0220;
        bool pergunta; // whether the run asks before declaring no stock
    };
    const QDate fim(2024, 1, 31);
    const Caso casos[] = {
        {"ambos", 4, fim, 1, 3, 7, 5, 1, false},
        {"so motivo", 0, {}, 0, 0, 5, 3, 0, false},
        {"so data", -1, fim, 0, 0, 5, 3, 0, false},
        {"nenhum", -1, {}, 0, 0, 5, 3, 0, false},
        {"data sem inventario", 0, QDate(2024, 1, 30), 1, 0, 5, 3, 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto o = Opcoes();
        o.MotivoInventario = c.motivo;
        o.DataInventario = c.data;
        ScriptedUI::current().reset();
        const QByteArray f = Gera(o);
        // The end box of a 2024 period (it carries the layout warning) comes too.
        QStringList perguntas = ScriptedUI::current().texts();
        perguntas.removeIf([](const QString& t) { return t.startsWith(QStringLiteral("Arquivo gravado em: ")); });
        // Only the case with motive and date but no rows on that day may ask. No answer is
        // scripted here, and the run still goes on to write H005 without H010.
        EXPECT_EQ(perguntas, c.pergunta ? QStringList{TGeracaoICMSIPI::PerguntaSemInventario(c.data)} : QStringList{});
        EXPECT_EQ(Linhas(f, "|H005|").size(), c.h005);
        EXPECT_EQ(Linhas(f, "|H010|").size(), c.h010);
        EXPECT_EQ(Linhas(f, "|0200|").size(), c.r0200);
        EXPECT_EQ(Linhas(f, "|0190|").size(), c.r0190);
        EXPECT_EQ(Linhas(f, "|0220|").size(), c.r0220);
        EXPECT_EQ(Linhas(f, "|H001|"), QStringList{c.h005 ? "|H001|0|" : "|H001|1|"});
    }
    auto o = Opcoes();
    o.MotivoInventario = 4;
    o.DataInventario = fim;
    // Position 4 is written as motive 05, one above the position and padded to two digits. The
    // value 32,00 is the stock total, and it becomes 0,00 on the day without rows.
    EXPECT_EQ(Linhas(Gera(o), "|H005|"), QStringList{"|H005|31012024|32,00|05|"});
    o.DataInventario = QDate(2024, 1, 30);
    EXPECT_EQ(Linhas(Gera(o), "|H005|"), QStringList{"|H005|30012024|0,00|05|"});
}

// Compares the whole list of 1601 lines, which fixes their order as well as the sums:
// 16501555000157 comes before 01027058000191, so they do not ascend by CNPJ.
TEST_F(GeracaoCasos, Register1601SumsOrderAndExclusions) {
    auto o = Opcoes();
    QByteArray f = Gera(o);
    EXPECT_EQ(Linhas(f, "|1010|"), QStringList{"|1010|N|N|N|N|N|N|S|N|N|N|N|N|N|"});
    EXPECT_EQ(Linhas(f, "|1601|"),
              (QStringList{"|1601|16501555000157||10,10|0,00|70,25|", "|1601|01027058000191||100,00|50,00|0,00|"}));
    // The institutions named in 1601 must also exist as participants in 0150, with one line each.
    const QStringList inst = Linhas(f, "|0150|01027058000191|");
    ASSERT_EQ(inst.size(), 1);
    EXPECT_TRUE(inst[0].startsWith("|0150|01027058000191|CIELO S.A.|1058|01027058000191|||3550308|"));
    EXPECT_EQ(Linhas(f, "|0150|16501555000157|").size(), 1);

    // The switch acts in three places: the seventh flag of 1010 turns to N, the 1601 lines go, and
    // so does the participant that only they needed.
    o.Bloco1601 = false;
    f = Gera(o);
    EXPECT_EQ(Linhas(f, "|1010|"), QStringList{"|1010|N|N|N|N|N|N|N|N|N|N|N|N|N|"});
    EXPECT_TRUE(Linhas(f, "|1601|").isEmpty());
    EXPECT_TRUE(Linhas(f, "|0150|01027058000191|").isEmpty());
}

// In the first row 1600 less 1000 gives credits of 600, leaving 400 to pay. In the second the
// credits of 1500 exceed the debit of 1000, so nothing is due and 500 carries over. No row has
// both an amount to pay and a balance to carry.
TEST_F(GeracaoCasos, SettlementTable) {
    struct Caso {
        double D, N, creditos, apurado, recolher, transportar;
    };
    const Caso casos[] = {
        {1000, 1600, 600, 400, 400, 0},  {1000, 2500, 1500, 0, 0, 500}, {1000, 400, -600, 600, 600, 0},
        {1000, 0, -1000, 1000, 1000, 0}, {0, 300, 300, 0, 0, 300},      {0, 0, 0, 0, 0, 0},
        {-5, -2, -2, -5, -5, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.D << " " << c.N);
        const auto a = TGeracaoICMSIPI::ApuraE110(c.D, c.N);
        EXPECT_DOUBLE_EQ(a.VL_TOT_CREDITOS, c.creditos);
        EXPECT_DOUBLE_EQ(a.VL_SLD_APURADO, c.apurado);
        EXPECT_DOUBLE_EQ(a.VL_ICMS_RECOLHER, c.recolher);
        EXPECT_DOUBLE_EQ(a.VL_SLD_CREDOR_TRANSPORTAR, c.transportar);
    }
}

// Ties the totals to the file: 81,50 less the debits of 55,40 gives credits of 26,10, and 55,40
// less 26,10 is the 29,30 of E116. The revenue code comes from the store, so this test passes its
// own copy.
TEST_F(GeracaoCasos, SettlementInTheFileWithRevenueCode) {
    auto loja = Loja();
    loja.CODIGO_RECEITA_REGISTRO_E116 = "123-4";
    TGeracaoICMSIPI g(db.db(), &log);
    const QByteArray f = Gera(g, Opcoes(), TResultadoGeracao::Concluido, loja);
    EXPECT_DOUBLE_EQ(g.sVL_TOT_DEBITOS, 55.4);
    // NF-e 202's ICMS (24,00) is not credited: its row books the purchase under ST with code 60
    EXPECT_DOUBLE_EQ(g.sVL_TOT_CREDITOS_NOVO, 81.5);
    EXPECT_EQ(Linhas(f, "|E116|"), QStringList{"|E116|000|29,30|09022024|123-4|||||012024|"});
}

// Both documents import without error and fail only when block C is built. One names the document
// number, the other the access key.
TEST_F(GeracaoCasos, FailingDocumentStopsTheRunAndTheNextRunIsFresh) {
    struct Caso {
        const char* pasta;
        const char* numero;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"falha_documento", "901", "Erro NF-e/NFC-e: 901.......ORIGEM:  Entrada"},
        {"falha_item", "902", "Erro Chave de Acesso: 17240133000167000101550010000009021000009021"},
    };
    const QByteArray fresco = Gera(Opcoes());
    ASSERT_FALSE(fresco.isEmpty());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pasta);
        Importa(c.pasta);
        TGeracaoICMSIPI g(db.db(), &log);
        // Makes sure an earlier file exists, so that the equality below really shows it was kept.
        ASSERT_FALSE(LeArquivo(Caminho(Opcoes())).isEmpty());
        ScriptedUI::current().reset();
        log.linhas.clear();
        // the file of an earlier run stays as it was
        EXPECT_EQ(Gera(g, Opcoes(), TResultadoGeracao::ErroBlocoC), fresco);
        EXPECT_EQ(ScriptedUI::current().texts(), QStringList{c.mensagem});
        EXPECT_TRUE(ScriptedUI::current().openedFolders.isEmpty());
        ASSERT_FALSE(log.linhas.isEmpty());
        EXPECT_TRUE(log.linhas.last().endsWith("- Processo encerrado com erros... SPED ICMS/IPI geração arquivo"));
        // A failed run also empties the writer and the participant table, so no half-built month
        // stays in memory.
        EXPECT_EQ(g.SPEDFiscal().Bloco_C()->RegistroC001()->RegistroC100.Count(), 0);
        EXPECT_EQ(g.cds_0150.RecordCount(), 0);

        // Removes the bad document before running the same generator again; the file must match
        // the reference, and the next case starts from the seeded month.
        Executa(db.db(), "DELETE FROM sped_nfe_nfce_nfse_importada WHERE Numero = ?", {c.numero});
        EXPECT_EQ(Gera(g, Opcoes(), TResultadoGeracao::Concluido), fresco);
    }
}

// These errors leave Executa as exceptions, not as a result code. Each row has one bad value and
// keeps the other valid, so the message can come from that value alone.
TEST_F(GeracaoCasos, UnknownLayoutAndBadMunicipalityLeaveTheEarlierFile) {
    struct Caso {
        const char* versao;
        const char* municipio;
        const char* mensagem;
    };
    const Caso casos[] = {
        // a layout after the last one the writer knows (the window offers none)
        {"021 - A partir de 01/01/2027", "1702109",
         "Versão do leiaute \"021\" recusada: o arquivo SPED ICMS/IPI é gravado somente nas versões de leiaute até "
         "020. Nada foi gravado: o arquivo anterior do mês, se havia um, continua como estava."},
        {"017 - A partir de 01/01/2023", "17A",
         "Código do município da empresa inválido: \"17A\" não é um número inteiro."},
    };
    const QByteArray fresco = Gera(Opcoes());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.versao);
        auto o = Opcoes();
        o.VersaoLeiaute = c.versao;
        auto loja = Loja();
        loja.COD_MUNICIPIO_COMPLETO = c.municipio;
        TGeracaoICMSIPI g(db.db(), &log);
        try {
            g.Executa(o, loja);
            // Reached only if Executa returns normally; without it a missing exception would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
        EXPECT_EQ(LeArquivo(Caminho(o)), fresco);
        EXPECT_EQ(g.SPEDFiscal().Bloco_C()->RegistroC001()->RegistroC100.Count(), 0);
        EXPECT_EQ(g.Cds_0200.RecordCount(), 0);
        // The closing error line is logged although the exception travels on to the caller.
        EXPECT_TRUE(log.linhas.last().endsWith("- Processo encerrado com erros... SPED ICMS/IPI geração arquivo"));
        // The generator that threw must still work: with valid options it writes the reference
        // file again.
        EXPECT_EQ(Gera(g, Opcoes(), TResultadoGeracao::Concluido), fresco);
    }
}

} // namespace
