// The month's file from the stored fixture month against a real embedded
// Firebird database: the whole file against a reviewed copy, and the fields
// that the rules derive checked one by one.

#include "geracaoteste.h"

#include "support/testdb.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>

using namespace geracaoteste;
using icms_ipi::TGeracaoICMSIPI;
using icms_ipi::TResultadoGeracao;
using testsupport::ScriptedUI;

namespace {

class GeracaoArquivo : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUI::current().reset();
        PreparaMes(db.db());
    }

    QByteArray Gera(const icms_ipi::TOpcoesGeracaoICMSIPI& opcoes,
                    TResultadoGeracao esperado = TResultadoGeracao::Concluido) {
        InformaSaldoAnterior(db.db(), opcoes.Inicio); // the month opens with a balance, no warning of its lack
        TGeracaoICMSIPI g(db.db(), &log);
        EXPECT_EQ(g.Executa(opcoes, Loja()), esperado);
        return LeArquivo(g.PastaSaida() + "/" + TGeracaoICMSIPI::NomeArquivo(opcoes.Inicio, "001"));
    }

    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
    LogGeracao log;
};

TEST_F(GeracaoArquivo, MonthMatchesTheReviewedCopy) {
    auto o = Opcoes();
    o.MotivoInventario = 0;
    o.DataInventario = QDate(2024, 1, 31);
    const QByteArray arquivo = Gera(o);
    ASSERT_FALSE(arquivo.isEmpty());
    const QString golden = PastaFixtures() + "/esperado_012024.txt";
    if (qEnvironmentVariableIsSet("QUORIX_ATUALIZA_GOLDEN")) {
        QFile f(golden);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(arquivo);
    }
    EXPECT_EQ(QString::fromLatin1(arquivo).toStdString(), QString::fromLatin1(LeArquivo(golden)).toStdString());
    EXPECT_EQ(ScriptedUI::current().openedFolders, QStringList{TGeracaoICMSIPI::PastaSaida()});
    // January 2024 in layout 017: the run warns that the validator refuses it
    // and names 018.
    ASSERT_EQ(log.linhas.size(), 4);
    EXPECT_TRUE(log.linhas[0].endsWith("-Processo iniciado... SPED ICMS/IPI geração arquivo"));
    EXPECT_TRUE(log.linhas[1].endsWith("- " + TGeracaoICMSIPI::AvisoLeiaute(o.VersaoLeiaute, o.Inicio)));
    EXPECT_TRUE(log.linhas[2].endsWith("- Processo concluído... SPED ICMS/IPI geração arquivo (9 documentos no "
                                       "arquivo): 1 aviso (linhas \"Atenção!\" acima)"));
    EXPECT_TRUE(log.linhas[3].endsWith("- Arquivo gravado em: " + TGeracaoICMSIPI::PastaSaida() +
                                       "/SPED_ICMS_IPI_012024_Loja001.txt"))
        << log.linhas[3].toStdString();
}

// The layout a file is written in against its period: the period's own
// layout (018 for 2024, 019 for 2025, 020 for 2026, 017 for 2023) gets no
// warning; another one gets it in the log, before the end line, and in the
// end box below the file's path, naming the layout the period needs: that
// file cannot be transmitted, and the box does not ask to check it before.
// For a period after 2026, whose layout this program does not know, 020 gets
// the advice to check for a newer layout, and the box asks to check the
// warning before transmitting; an older one is refused as above.
struct TCasoLeiaute {
    const char* nome;
    const char* versao;
    QDate inicio;
    const char* aviso;          // the log line's text and the box's paragraph; "" for none
    bool transmissivel = false; // the warning leaves the file to be checked and transmitted
};

void PrintTo(const TCasoLeiaute& c, std::ostream* os) {
    *os << c.nome;
}

const TCasoLeiaute kCasosLeiaute[] = {
    {"jan_2024_leiaute_017", "017 - A partir de 01/01/2023", QDate(2024, 1, 1),
     "Atenção! O arquivo foi gravado no leiaute 017, que o validador da EFD ICMS/IPI recusa para o período 01/2024, "
     "que pede o leiaute 018 (a partir de 01/01/2024). Este arquivo não pode ser transmitido: escolha \"018 - A partir "
     "de 01/01/2024\" e gere o arquivo novamente."},
    {"nov_2026_leiaute_017", "017 - A partir de 01/01/2023", QDate(2026, 11, 1),
     "Atenção! O arquivo foi gravado no leiaute 017, que o validador da EFD ICMS/IPI recusa para o período 11/2026, "
     "que pede o leiaute 020 (a partir de 01/01/2026). Este arquivo não pode ser transmitido: escolha \"020 - A partir "
     "de 01/01/2026\" e gere o arquivo novamente."},
    {"jan_2024_leiaute_016", "016 - A partir de 01/01/2022", QDate(2024, 1, 1),
     "Atenção! O arquivo foi gravado no leiaute 016, que o validador da EFD ICMS/IPI recusa para o período 01/2024, "
     "que pede o leiaute 018 (a partir de 01/01/2024). Este arquivo não pode ser transmitido: escolha \"018 - A partir "
     "de 01/01/2024\" e gere o arquivo novamente."},
    {"nov_2026_leiaute_019", "019 - A partir de 01/01/2025", QDate(2026, 11, 1),
     "Atenção! O arquivo foi gravado no leiaute 019, que o validador da EFD ICMS/IPI recusa para o período 11/2026, "
     "que pede o leiaute 020 (a partir de 01/01/2026). Este arquivo não pode ser transmitido: escolha \"020 - A partir "
     "de 01/01/2026\" e gere o arquivo novamente."},
    {"dez_2023_leiaute_018", "018 - A partir de 01/01/2024", QDate(2023, 12, 1),
     "Atenção! O arquivo foi gravado no leiaute 018, que o validador da EFD ICMS/IPI recusa para o período 12/2023, "
     "que pede o leiaute 017 (a partir de 01/01/2023). Este arquivo não pode ser transmitido: escolha \"017 - A partir "
     "de 01/01/2023\" e gere o arquivo novamente."},
    {"jan_2027_leiaute_020", "020 - A partir de 01/01/2026", QDate(2027, 1, 1),
     "Atenção! O arquivo foi gravado no leiaute 020, o mais novo que este programa grava, e o período 01/2027 é "
     "posterior aos leiautes que ele conhece (até 31/12/2026): confira se a partir de 01/01/2027 vale um leiaute mais "
     "novo da EFD ICMS/IPI. Se valer, o validador recusa este arquivo, e ele deve ser gerado por uma versão deste "
     "programa que grave o novo leiaute.",
     true},
    {"mar_2028_leiaute_019", "019 - A partir de 01/01/2025", QDate(2028, 3, 1),
     "Atenção! O arquivo foi gravado no leiaute 019, que o validador da EFD ICMS/IPI recusa para o período 03/2028, "
     "que pede o leiaute 020 (a partir de 01/01/2026) ou um mais novo. Este arquivo não pode ser transmitido: escolha "
     "\"020 - A partir de 01/01/2026\" e gere o arquivo novamente."},
    {"dez_2023_leiaute_017", "017 - A partir de 01/01/2023", QDate(2023, 12, 1), ""},
    {"jan_2024_leiaute_018", "018 - A partir de 01/01/2024", QDate(2024, 1, 1), ""},
    {"dez_2025_leiaute_019", "019 - A partir de 01/01/2025", QDate(2025, 12, 1), ""},
    {"nov_2026_leiaute_020", "020 - A partir de 01/01/2026", QDate(2026, 11, 1), ""},
};

class LeiauteDoPeriodo : public GeracaoArquivo, public testing::WithParamInterface<TCasoLeiaute> {};

TEST_P(LeiauteDoPeriodo, AvisoNoLogENaCaixa) {
    const TCasoLeiaute& c = GetParam();
    ScriptedUI& ui = ScriptedUI::current();
    auto o = Opcoes();
    o.VersaoLeiaute = QString::fromUtf8(c.versao);
    o.Inicio = c.inicio;
    o.Final = QDate(c.inicio.year(), c.inicio.month(), c.inicio.daysInMonth());
    ui.reset(); // the fixture's imports left their end boxes
    const QByteArray gravado = Gera(o);
    ASSERT_FALSE(gravado.isEmpty());
    // the file is written in the layout chosen
    EXPECT_EQ(Linhas(gravado, "|0000|").value(0).split('|').value(2), QString::fromUtf8(c.versao).left(3));
    const QString aviso = QString::fromUtf8(c.aviso);
    const QString arquivo =
        QDir::toNativeSeparators(TGeracaoICMSIPI::PastaSaida() + "/" + TGeracaoICMSIPI::NomeArquivo(o.Inicio, "001"));
    // the fixture's month holds its 9 NF-e and NFC-e; another month none, and
    // the run says so after the layout's warning
    const bool vazio = o.Inicio != QDate(2024, 1, 1);
    QStringList avisos;
    if (!aviso.isEmpty())
        avisos << aviso;
    if (vazio)
        avisos << geracao::AvisoArquivoSemDocumentos();
    const qsizetype n = avisos.size();
    ASSERT_GE(log.linhas.size(), 3 + n);
    EXPECT_EQ(log.linhas.filter(QStringLiteral("- Atenção! ")).size(), n) << log.linhas.join('\n').toStdString();
    for (qsizetype i = 0; i < n; ++i)
        EXPECT_TRUE(log.linhas[log.linhas.size() - 2 - n + i].endsWith("- " + avisos[i]))
            << log.linhas.join('\n').toStdString();
    const QString fim = log.linhas[log.linhas.size() - 2];
    const QString concluido = QStringLiteral("- Processo concluído... SPED ICMS/IPI geração arquivo (") +
                              (vazio ? "0 documentos" : "9 documentos") + " no arquivo)";
    if (n == 0) {
        EXPECT_TRUE(fim.endsWith(concluido)) << fim.toStdString();
        EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join('\n').toStdString();
        return;
    }
    const QString quantos = n == 1 ? QStringLiteral("1 aviso") : QStringLiteral("2 avisos");
    EXPECT_TRUE(fim.endsWith(concluido + ": " + quantos + " (linhas \"Atenção!\" acima)")) << fim.toStdString();
    const bool transmissivel = aviso.isEmpty() || c.transmissivel;
    EXPECT_EQ(ui.texts(), QStringList{"Arquivo gravado em: " + arquivo + "\n\n" + avisos.join("\n\n") +
                                      "\n\nA geração registrou " + quantos + " na aba Mensagens" +
                                      (!transmissivel ? QStringLiteral(".")
                                       : n == 1       ? QStringLiteral(": confira-o antes de transmitir o arquivo.")
                                                : QStringLiteral(": confira-os antes de transmitir o arquivo."))});
}

INSTANTIATE_TEST_SUITE_P(Casos, LeiauteDoPeriodo, testing::ValuesIn(kCasosLeiaute),
                         [](const testing::TestParamInfo<TCasoLeiaute>& i) { return i.param.nome; });

TEST_F(GeracaoArquivo, LogLinesCarryDateAndTimeWithSecondsAsTheImports) {
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto o = Opcoes();
    o.Inicio = QDate(2023, 12, 1); // a month of layout 017: no layout warning, no document
    o.Final = QDate(2023, 12, 31);
    Gera(o);
    QLocale::setDefault(antes);
    ASSERT_EQ(log.linhas.size(), 4);
    const QRegularExpression inicio(QStringLiteral(
        "^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d-Processo iniciado\\.\\.\\. SPED ICMS/IPI geração arquivo$"));
    const QRegularExpression fim(QStringLiteral(
        "^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d- Processo concluído\\.\\.\\. SPED ICMS/IPI geração arquivo \\(0 "
        "documentos no arquivo\\): 1 aviso \\(linhas \"Atenção!\" acima\\)$"));
    EXPECT_TRUE(inicio.match(log.linhas[0]).hasMatch()) << log.linhas[0].toStdString();
    EXPECT_TRUE(fim.match(log.linhas[2]).hasMatch()) << log.linhas[2].toStdString();
}

// Two received CFOPs of the month without their conversion rows: the run
// stops before any file with one message that names both, each with every
// document and item that bears it (5102: items 1 of NF-e 101 and 1 and 3 of
// NF-e 303; 6403: item 1 of NF-e 202), in the order the month is read.
TEST_F(GeracaoArquivo, DuasConversoesAusentesNumaSoMensagem) {
    Executa(db.db(), "DELETE FROM sped_cfopconversao WHERE CfopSaida IN ('5102', '6403')");
    ScriptedUI::current().reset(); // the fixture's imports left their end boxes
    EXPECT_TRUE(Gera(Opcoes(), TResultadoGeracao::ErroBlocoC).isEmpty());
    const QString mensagem = QStringLiteral(
        "Os CFOP abaixo, de documentos recebidos do período, não têm conversão para CFOP de entrada na tabela "
        "sped_cfopconversao:\n"
        "- CFOP 5102:\n"
        "    item 1 do documento modelo 55, série 1, número 101, chave 17240133000167000101550010000001011000001011 "
        "(emitente 33000167000101)\n"
        "    itens 1, 3 do documento modelo 55, série 1, número 303, chave "
        "17240119131243000197550010000003031000003032 (emitente 19131243000197)\n"
        "- CFOP 6403:\n"
        "    item 1 do documento modelo 55, série 1, número 202, chave 17240160746948000112550010000002021000002021 "
        "(emitente 60746948000112)\n"
        "Cadastre a conversão de cada CFOP (5102, 6403) e gere o arquivo novamente.");
    EXPECT_EQ(ScriptedUI::current().texts(), QStringList{mensagem});
    ASSERT_GE(log.linhas.size(), 2);
    const QStringList noLog = log.linhas.filter(QStringLiteral("sped_cfopconversao"));
    ASSERT_EQ(noLog.size(), 1) << log.linhas.join('\n').toStdString();
    EXPECT_TRUE(noLog.first().endsWith(mensagem)) << noLog.first().toStdString();
    EXPECT_TRUE(log.linhas.last().endsWith("- Processo encerrado com erros... SPED ICMS/IPI geração arquivo"));
}

// Field n (1-based after the register code) of the first line starting with `inicio`.
QString Campo(const QByteArray& f, const QString& inicio, int n) {
    const QStringList l = Linhas(f, inicio);
    return l.isEmpty() ? QStringLiteral("<sem linha>") : l.first().split('|').value(n + 1);
}

TEST_F(GeracaoArquivo, FieldsTheRulesDerive) {
    const QByteArray f = Gera(Opcoes());
    struct Caso {
        const char* linha;
        int campo;
        const char* valor;
    };
    const Caso casos[] = {
        {"|C100|0|1|33000167000101|55|00|1|101|", 11, "153,00"}, // VL_DOC = vNF
        {"|C100|0|1|33000167000101|55|00|1|101|", 20, "100,00"}, // VL_BC_ICMS without the item of code 60
        {"|C100|0|1|60746948000112|", 12, "1"},                  // IND_PGTO with instalments
        {"|C100|0|1|60746948000112|", 16, "0"},                  // IND_FRT of freight mode 0
        {"|C100|0|1|60746948000112|", 22, "0,00"},               // ST of a purchase without its credit: none
        {"|C100|0|1|60746948000112|", 15, "221,00"},             // VL_MERC: the goods and that ST
        {"|C100|1|0||55|02|1|1003|", 5, "02"},                   // cancelled: short C100
        {"|C100|1|0|07526557000100|55|06|", 7, "1004"},          // complementary
        {"|C100|0|0|07526557000100|55|00|1|1005|", 1, "0"},      // last item CFOP 1202
        {"|C100|1|0||65|", 3, ""},                               // NFC-e without participant
        {"|C170|1|789_C133|", 9, "090"},                         // Simples supplier, CSOSN 102, store not Simples
        {"|C170|2|456_C659|", 9, "060"},                         // code from the conversion table
        {"|C170|2|456_C659|", 10, "1403"},                       // converted CFOP
        {"|C170|1|123_C188|ARROZ TIPO 1|", 19, "49"},            // CST_IPI from the conversion table
        {"|C170|3|791_C912|", 9, "000"}, // Simples supplier without CSOSN: no ICMS code, the run goes on
        {"|C190|020|6102|", 9, "20,00"}, // VL_RED_BC of code 20: vProd - vBC
        {"|C190|000|1102|", 9, "0,00"},
        {"|0150|60746948000112|", 10, "4567890"},       // last seven characters of nro
        {"|0200|123_C188|", 2, "ARROZ TIPO 1 PREMIUM"}, // later item of the same key
        {"|0190|UN|", 2, "UN"},                         // unit without description
        {"|0190|KG|", 2, "QUILOGRAMA"},
        {"|E110|", 1, "55,40"},
        {"|E110|", 5, "26,10"},
        {"|E110|", 12, "29,30"},
        {"|E210|", 1, "0"}, // no state's documents carry ICMS-ST
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Campo(f, c.linha, c.campo), QString::fromUtf8(c.valor)) << c.linha << " campo " << c.campo;
    EXPECT_EQ(Linhas(f, "|0200|123_C188|").size(), 1);
    EXPECT_EQ(Linhas(f, "|0150|01027058000191|").size(), 1); // two launches, one participant
    EXPECT_EQ(Linhas(f, "|E200|").size(), 3);                // TO, SP, PA; the NFC-e has no state
}

} // namespace
