// The layout an EFD-Contribuições file is written in against its period: the
// file is written in the layout chosen; one that is not the period's (005 is
// the layout of 2019 only, 006 that of every period from 01/01/2020) gets a
// warning in the log, before the end line, and in the end box, which then
// does not ask to check the file before transmitting it. Where the official
// layouts' checker is, it refuses the layout of exactly those files.

#include "geracao_pis_cofins_teste.h"

#include "support/testdb.h"
#include "support/verificador.h"

#include <QDir>

using namespace contribteste;
using pis_cofins::TGeracaoPisCofins;
using pis_cofins::TResultadoGeracaoPisCofins;
using testsupport::ScriptedUI;

namespace {

struct TCasoLeiaute {
    const char* nome;
    const char* versao;
    QDate inicio;
    const char* aviso;    // the log line's text and the box's paragraph; "" for none
    bool verifica = true; // the checker knows the layout (005 and 006)
};

void PrintTo(const TCasoLeiaute& c, std::ostream* os) {
    *os << c.nome;
}

const TCasoLeiaute kCasos[] = {
    {"mar_2019_leiaute_005", "005 - A partir de 01/01/2019", QDate(2019, 3, 1), ""},
    {"mar_2019_leiaute_006", "006 - A partir de 01/01/2020", QDate(2019, 3, 1),
     "Atenção! O arquivo foi gravado no leiaute 006, que o validador da EFD-Contribuições recusa para o período "
     "03/2019, que pede o leiaute 005 (a partir de 01/01/2019). Este arquivo não pode ser transmitido: escolha \"005 "
     "- A partir de 01/01/2019\" e gere o arquivo novamente."},
    {"jan_2020_leiaute_005", "005 - A partir de 01/01/2019", QDate(2020, 1, 1),
     "Atenção! O arquivo foi gravado no leiaute 005, que o validador da EFD-Contribuições recusa para o período "
     "01/2020, que pede o leiaute 006 (a partir de 01/01/2020). Este arquivo não pode ser transmitido: escolha \"006 "
     "- A partir de 01/01/2020\" e gere o arquivo novamente."},
    {"dez_2022_leiaute_005", "005 - A partir de 01/01/2019", QDate(2022, 12, 1),
     "Atenção! O arquivo foi gravado no leiaute 005, que o validador da EFD-Contribuições recusa para o período "
     "12/2022, que pede o leiaute 006 (a partir de 01/01/2020). Este arquivo não pode ser transmitido: escolha \"006 "
     "- A partir de 01/01/2020\" e gere o arquivo novamente."},
    {"jan_2020_leiaute_006", "006 - A partir de 01/01/2020", QDate(2020, 1, 1), ""},
    {"dez_2022_leiaute_006", "006 - A partir de 01/01/2020", QDate(2022, 12, 1), ""},
    {"nov_2026_leiaute_006", "006 - A partir de 01/01/2020", QDate(2026, 11, 1), ""},
    // no later layout is known: 006 stays the period's; but from 2027 the
    // CBS replaces PIS/Pasep and COFINS, and the file is not delivered
    {"jan_2027_leiaute_006", "006 - A partir de 01/01/2020", QDate(2027, 1, 1),
     "Atenção! Período 01/2027: a partir de 01/01/2027 a CBS substitui o PIS/Pasep e a COFINS, e a "
     "EFD-Contribuições não é entregue para os fatos geradores desse período (ela continua somente para retificar "
     "os períodos até 12/2026 e controlar os saldos de créditos deles). Este arquivo não pode ser transmitido: ele "
     "foi gravado somente para conferência."},
    {"mar_2024_leiaute_002", "002 - A partir de 01/01/2016", QDate(2024, 3, 1),
     "Atenção! O arquivo foi gravado no leiaute 002, que o validador da EFD-Contribuições recusa para o período "
     "03/2024, que pede o leiaute 006 (a partir de 01/01/2020). Este arquivo não pode ser transmitido: escolha \"006 "
     "- A partir de 01/01/2020\" e gere o arquivo novamente.",
     false},
    // before the list's first layout nothing is known of the period's
    {"dez_2015_leiaute_002", "002 - A partir de 01/01/2016", QDate(2015, 12, 1), "", false},
};

class LeiauteDoPeriodoPisCofins : public testing::TestWithParam<TCasoLeiaute> {};

TEST_P(LeiauteDoPeriodoPisCofins, AvisoNoLogNaCaixaEDoVerificador) {
    const TCasoLeiaute& c = GetParam();
    ScriptedUI& ui = ScriptedUI::current();
    ui.reset();
    const testsupport::FirebirdTestDb db;
    const geracaoteste::PastaPrograma programa;
    Unidades(db.db());
    auto o = Opcoes(c.inicio); // a month without documents
    o.VersaoLeiaute = QString::fromUtf8(c.versao);
    geracaoteste::LogGeracao log;
    TGeracaoPisCofins g(db.db(), &log);
    ASSERT_EQ(g.Executa(o, Loja()), TResultadoGeracaoPisCofins::Concluido) << ui.texts().join('\n').toStdString();
    const QByteArray gravado = LeArquivo(g.CaminhoArquivo());
    EXPECT_EQ(Linhas(gravado, "|0000|").value(0).split('|').value(2), QString::fromUtf8(c.versao).left(3));

    const QString aviso = QString::fromUtf8(c.aviso);
    const QStringList textos = TextosLog(log);
    ASSERT_GE(textos.size(), 3);
    // the month holds no document: the run says so in its log and its box
    const QString vazio = geracao::AvisoArquivoSemDocumentos();
    const QString fim = kFim + " (0 documentos no arquivo)";
    const QString caixa = "Arquivo gravado em: " + QDir::toNativeSeparators(g.CaminhoArquivo());
    if (aviso.isEmpty()) {
        EXPECT_EQ(textos, (QStringList{kInicio, "- " + vazio, fim + ": 1 aviso (linhas \"Atenção!\" acima)",
                                       Gravado(o.Inicio)}));
        EXPECT_EQ(ui.texts(), QStringList{caixa + "\n\n" + vazio +
                                          "\n\nA geração registrou 1 aviso na aba Mensagens: confira-o antes de "
                                          "transmitir o arquivo."});
    } else {
        EXPECT_EQ(textos, (QStringList{kInicio, "- " + aviso, "- " + vazio,
                                       fim + ": 2 avisos (linhas \"Atenção!\" acima)", Gravado(o.Inicio)}));
        EXPECT_EQ(ui.texts(), QStringList{caixa + "\n\n" + aviso + "\n\n" + vazio +
                                          "\n\nA geração registrou 2 avisos na aba Mensagens."});
    }

    const testsupport::TVerificador verificador;
    if (!c.verifica || !verificador.Presente())
        return;
    int codigo = -1;
    const QString achados = verificador.Verifica(g.CaminhoArquivo(), codigo);
    ASSERT_NE(codigo, -1) << achados.toStdString();
    // the checker refuses the layout the warning names, and nothing else
    const bool doLeiaute = aviso.startsWith(QStringLiteral("Atenção! O arquivo foi gravado no leiaute"));
    EXPECT_EQ(achados.contains(QStringLiteral("[VERSION]")), doLeiaute) << achados.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, LeiauteDoPeriodoPisCofins, testing::ValuesIn(kCasos),
                         [](const testing::TestParamInfo<TCasoLeiaute>& i) { return std::string(i.param.nome); });

} // namespace
