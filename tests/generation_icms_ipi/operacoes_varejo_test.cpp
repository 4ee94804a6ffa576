// Retail operations in the month's file, against a real embedded Firebird
// database: an NF-e issued for an NFC-e's operation, purchases under ICMS-ST
// by the store's conversion rows, and each state's E210 from its documents.
// Every file written is read by the layouts' checker.

#include "geracaoteste.h"

#include "support/testdb.h"
#include "support/verificador.h"

using namespace geracaoteste;
using icms_ipi::TGeracaoICMSIPI;
using icms_ipi::TOpcoesGeracaoICMSIPI;
using testsupport::ScriptedUI;

namespace {

QString PastaVarejo() {
    return QStringLiteral(QUORIX_TEST_DIR "/fixtures/varejo");
}

// The store's rows for the fixtures' suppliers' CFOPs.
struct TConversao {
    const char* saida;
    const char* entrada;
    const char* cst; // nullptr: NULL
};

class OperacoesVarejo : public ::testing::Test {
protected:
    void SetUp() override { ScriptedUI::current().reset(); }

    // Imports the fixture files `arquivos` ("entrada/e601.xml"), each side
    // in the order given, through the import class.
    void Importa(const QStringList& arquivos) {
        static const char* const nomes[] = {"a.xml", "b.xml", "c.xml", "d.xml", "e.xml"};
        for (const char* lado : {"entrada", "saida"}) {
            nfeteste::ArquivosDaPasta pasta;
            for (const QString& a : arquivos)
                if (a.startsWith(QLatin1String(lado)))
                    pasta.emplace_back(nomes[pasta.size()],
                                       nfeteste::leFixture(PastaVarejo(), a.toLatin1().constData()));
            if (pasta.empty())
                continue;
            nfeteste::LogMemoria l;
            const auto tipo = QLatin1String(lado) == QLatin1String("entrada") ? importacao::TTipoImportacao::Entrada
                                                                              : importacao::TTipoImportacao::Saida;
            ASSERT_EQ(nfeteste::ImportaArquivos(db.db(), tipo, pasta, l), importacao::TResultadoImportacao::Sucesso)
                << l.linhas.join('\n').toStdString();
        }
    }

    void Converte(std::initializer_list<TConversao> linhas) {
        Executa(db.db(), "DELETE FROM sped_cfopconversao");
        for (const TConversao& c : linhas)
            Executa(db.db(), "INSERT INTO sped_cfopconversao (CfopSaida, CfopEntrada, CST_ICMS) VALUES (?, ?, ?)",
                    {c.saida, c.entrada,
                     c.cst ? QVariant(QString::fromLatin1(c.cst)) : QVariant(QMetaType::fromType<QString>())});
    }

    static TOpcoesGeracaoICMSIPI Novembro() {
        TOpcoesGeracaoICMSIPI o = Opcoes();
        o.VersaoLeiaute = QStringLiteral("020 - A partir de 01/01/2026");
        o.Inicio = QDate(2026, 11, 1);
        o.Final = QDate(2026, 11, 30);
        o.Bloco1601 = false;
        return o;
    }

    // The month's file, checked by the layouts' checker; `g` may carry the
    // balances brought forward.
    QByteArray Gera(TGeracaoICMSIPI& g) {
        log.linhas.clear();
        InformaSaldoAnterior(db.db(), Novembro().Inicio); // October's balance: no warning of its lack
        EXPECT_EQ(g.Executa(Novembro(), Loja()), icms_ipi::TResultadoGeracao::Concluido)
            << ScriptedUI::current().texts().join('\n').toStdString();
        const testsupport::TVerificador verificador;
        if (verificador.Presente()) {
            int codigo = -1;
            const QString achados = verificador.Verifica(g.CaminhoArquivo(), codigo);
            EXPECT_EQ(codigo, 0) << achados.toStdString();
        }
        return LeArquivo(g.CaminhoArquivo());
    }
    QByteArray Gera() {
        TGeracaoICMSIPI g(db.db(), &log);
        return Gera(g);
    }

    QStringList Avisos() const { return log.linhas.filter(QStringLiteral("- Atenção! ")); }

    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
    LogGeracao log;
};

// NF-e 2004, CFOP 5929, issued for the operation of NFC-e 3001 (the same
// item, 100,00 with 18,00 of ICMS): C100 and C190 of COD_SIT 08 without ICMS,
// the month's debits the NFC-e's 18,00 once. Without the NFC-e stored, a
// warning names both documents and nothing is debited.
TEST_F(OperacoesVarejo, NFeEmitidaParaNFCeSemDebitoEmDobro) {
    Importa({"saida/s3001.xml", "saida/s2004.xml"});
    const QString chaveNfe = QStringLiteral("17261111222333000181550010000020041000020042");
    const QString chaveNfce = QStringLiteral("17261111222333000181650010000030011000030019");
    struct Caso {
        const char* nome;
        bool comNfce;
        const char* debitos;
    };
    for (const Caso& c : {Caso{"com a NFC-e", true, "18,00"}, Caso{"sem a NFC-e", false, "0,00"}}) {
        SCOPED_TRACE(c.nome);
        if (!c.comNfce)
            Executa(db.db(), "DELETE FROM sped_nfe_nfce_nfse_importada WHERE Numero = '3001'");
        const QByteArray f = Gera();
        const QStringList c100 = Linhas(f, "|C100|1|0|07526557000100|55|");
        ASSERT_EQ(c100.size(), 1);
        const QStringList campos = c100[0].split('|');
        EXPECT_EQ(campos.value(6), "08") << "COD_SIT";
        EXPECT_EQ(campos.value(9), chaveNfe);
        EXPECT_EQ(campos.value(12), "100,00") << "VL_DOC";
        EXPECT_EQ(campos.value(21), "0,00") << "VL_BC_ICMS";
        EXPECT_EQ(campos.value(22), "0,00") << "VL_ICMS";
        EXPECT_EQ(Linhas(f, "|C190|000|5929|"),
                  QStringList{"|C190|000|5929|18,00|100,00|0,00|0,00|0,00|0,00|0,00|0,00||"});
        EXPECT_EQ(Linhas(f, "|C190|000|5102|").size(), c.comNfce ? 1 : 0);
        EXPECT_EQ(Linhas(f, "|E110|").value(0).split('|').value(2), QString::fromLatin1(c.debitos));
        const QStringList avisos = Avisos();
        if (c.comNfce) {
            EXPECT_TRUE(avisos.isEmpty()) << avisos.join('\n').toStdString();
        } else {
            ASSERT_EQ(avisos.size(), 1) << avisos.join('\n').toStdString();
            for (const QString& p : {QStringLiteral("número 2004"), chaveNfe, QStringLiteral("número 3001"), chaveNfce})
                EXPECT_TRUE(avisos[0].contains(p)) << avisos[0].toStdString() << " / " << p.toStdString();
        }
    }
}

// NF-e 601 from SP, CFOP 6403 with the supplier's CST 10: goods 500,00, ICMS
// 60,00 (12 %), ICMS-ST 80,00 (base 800,00). Booked with code 60 (the row's
// "60" or "060") it carries no ICMS and no ST, the ST in the goods' value
// (580,00). A row that keeps the supplier's code credits the 60,00, still
// without the ST, and a warning names the row and the amount. E210 of SP
// has no ST either way.
TEST_F(OperacoesVarejo, CompraComSubstituicaoDeOutroEstado) {
    Importa({"entrada/e601.xml"});
    struct Caso {
        const char* cst;  // of the row 6403 -> 2403
        const char* c170; // VL_ITEM to VL_ICMS_ST
        const char* c190;
        const char* c100; // VL_MERC to VL_ICMS_ST
        const char* creditos;
        bool aviso;
    };
    const Caso casos[] = {
        {"60", "580,00|0,00|0|060|2403||0,00|0,00|0,00|0,00|0,00|0,00",
         "|C190|060|2403|0,00|580,00|0,00|0,00|0,00|0,00|0,00|0,00||", "580,00|9|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
         "0,00", false},
        {"060", "580,00|0,00|0|060|2403||0,00|0,00|0,00|0,00|0,00|0,00",
         "|C190|060|2403|0,00|580,00|0,00|0,00|0,00|0,00|0,00|0,00||", "580,00|9|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
         "0,00", false},
        {nullptr, "580,00|0,00|0|010|2403||500,00|12,00|60,00|0,00|0,00|0,00",
         "|C190|010|2403|12,00|580,00|500,00|60,00|0,00|0,00|0,00|0,00||",
         "580,00|9|0,00|0,00|0,00|500,00|60,00|0,00|0,00", "60,00", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cst ? c.cst : "NULL");
        Converte({{"6403", "2403", c.cst}});
        const QByteArray f = Gera();
        EXPECT_EQ(Linhas(f, "|C170|").value(0).section('|', 7, 18), QString::fromLatin1(c.c170));
        EXPECT_EQ(Linhas(f, "|C190|"), QStringList{QString::fromLatin1(c.c190)});
        const QString c100 = Linhas(f, "|C100|").value(0);
        EXPECT_EQ(c100.section('|', 12, 12), "580,00") << "VL_DOC";
        EXPECT_EQ(c100.section('|', 16, 24), QString::fromLatin1(c.c100)) << c100.toStdString();
        EXPECT_EQ(Linhas(f, "|E110|").value(0).split('|').value(6), QString::fromLatin1(c.creditos));
        EXPECT_EQ(Linhas(f, "|E200|SP|").size(), 1);
        EXPECT_EQ(Linhas(f, "|E210|"),
                  QStringList{"|E210|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"});
        const QStringList avisos = Avisos();
        ASSERT_EQ(avisos.size(), c.aviso ? 1 : 0) << avisos.join('\n').toStdString();
        if (c.aviso) {
            for (const char* p : {"CFOP 6403", "entrada 2403", "CST_ICMS vazio", "60,00 creditados"})
                EXPECT_TRUE(avisos[0].contains(QString::fromUtf8(p))) << avisos[0].toStdString() << " / " << p;
        }
    }
}

// E210 per state: SP brings 50,00 of ST credit; its customer's return of an
// ST sale (CFOP 6411 -> 2411, 30,00 of ST) is a credit the store keeps (field
// 04), its ST purchase (code 60) gives none, and its ST sale to SP (36,00)
// is retained ST (08): 36,00 - (50,00 + 30,00) leaves 44,00 to carry. GO
// brings 25,00 and has no document: its E200 carries the balance. TO, the
// store's state (the NF-e to a customer of TO), has nothing.
TEST_F(OperacoesVarejo, E210DeCadaEstadoComOSaldoAnterior) {
    Importa({"entrada/e601.xml", "entrada/e602.xml", "saida/s2005.xml", "saida/s3001.xml", "saida/s2004.xml"});
    Converte({{"6403", "2403", "60"}, {"6411", "2411", nullptr}});
    TGeracaoICMSIPI g(db.db(), &log);
    g.SaldoCredorAnteriorST = {{QStringLiteral("SP"), 50.0}, {QStringLiteral("GO"), 25.0}};
    const QByteArray f = Gera(g);
    EXPECT_EQ(Linhas(f, "|C190|010|2411|"),
              QStringList{"|C190|010|2411|12,00|230,00|200,00|24,00|300,00|30,00|0,00|0,00||"});
    EXPECT_EQ(Linhas(f, "|C190|010|6403|"),
              QStringList{"|C190|010|6403|12,00|336,00|300,00|36,00|400,00|36,00|0,00|0,00||"});
    QStringList e200;
    for (const QString& l : Linhas(f, "|E2"))
        e200 << l;
    EXPECT_EQ(e200, (QStringList{"|E200|SP|01112026|30112026|",
                                 "|E210|1|50,00|30,00|0,00|0,00|0,00|36,00|0,00|0,00|0,00|0,00|0,00|44,00|0,00|",
                                 "|E200|TO|01112026|30112026|",
                                 "|E210|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
                                 "|E200|GO|01112026|30112026|",
                                 "|E210|0|25,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|25,00|0,00|"}));
    // the month's ICMS: 18,00 of the NFC-e and 36,00 of the sale to SP
    // debited; 24,00 of the return credited
    EXPECT_EQ(Linhas(f, "|E110|").value(0).section('|', 2, 2), "54,00");
    EXPECT_EQ(Linhas(f, "|E110|").value(0).section('|', 6, 6), "24,00");
    EXPECT_TRUE(Avisos().isEmpty()) << Avisos().join('\n').toStdString();

    // Without SP's balance, 36,00 - 30,00 leaves 6,00 to pay: its E250 (ST
    // retained on sales to another state), due on the 9th of the next month.
    TGeracaoICMSIPI sem(db.db(), &log);
    const QByteArray f2 = Gera(sem);
    EXPECT_EQ(Linhas(f2, "|E210|1|"),
              QStringList{"|E210|1|0,00|30,00|0,00|0,00|0,00|36,00|0,00|0,00|6,00|0,00|6,00|0,00|0,00|"});
    EXPECT_EQ(Linhas(f2, "|E250|"), QStringList{"|E250|002|6,00|09122026|110|||||112026|"});
    EXPECT_TRUE(Avisos().isEmpty()) << Avisos().join('\n').toStdString();
}

// The E210 settlement: what is due when the retained ST passes the credits,
// what is carried otherwise.
TEST(ApuracaoE210, DevidoOuSaldoATransportar) {
    struct Caso {
        double anterior, devolucoes, ressarcimentos, outros, retencao;
        double devedor, recolher, transportar;
    };
    const Caso casos[] = {
        {300, 0, 0, 0, 2000, 1700, 1700, 0}, // 2000 - 300
        {50, 30, 0, 0, 36, 0, 0, 44},        // 36 - 80
        {0, 10, 5, 20, 35, 0, 0, 0},         // 35 - 35
        {25, 0, 0, 0, 0, 0, 0, 25},
    };
    for (const Caso& c : casos) {
        const auto a = TGeracaoICMSIPI::ApuraE210(c.anterior, c.devolucoes, c.ressarcimentos, c.outros, c.retencao);
        EXPECT_DOUBLE_EQ(a.VL_SLD_DEV_ANT_ST, c.devedor);
        EXPECT_DOUBLE_EQ(a.VL_ICMS_RECOL_ST, c.recolher);
        EXPECT_DOUBLE_EQ(a.VL_SLD_CRED_ST_TRANSPORTAR, c.transportar);
    }
}

} // namespace
