// The EFD-Contribuições tab's commands: "Importar XML NFS-e" imports the
// chosen folder through the hidden EFD-Contribuições window, "Gerar Arquivo
// SPED IPI/COFINS" writes the month's file; the other commands wait while
// either runs.

#include "apptest.h"

#include "app/inicializacao.h"
#include "app/qtui.h"
#include "app/tf_sped_fsical.h"
#include "app/tf_sped_pis_cofins.h"
#include "imports/importacaoconcorrente.h"
#include "imports/logimportacao.h"
#include "imports/travadocumentos.h"
#include "registers/janelas/tf_empresa.h"
#include "support/arquivosgerados.h"
#include "support/arquivosped.h"
#include "uicomsair.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

using namespace app;
using testsupport::ScriptedUI;

namespace {

const QString kDemo = QStringLiteral(QUORIX_SOURCE_DIR "/demo/");

class JanelaPis : public apptest::BancoFixture {
protected:
    void SetUp() override {
        apptest::BancoFixture::SetUp();
        criaLojaUmComRetaguarda();
    }
    void TearDown() override {
        LiberaProgramaEJanelas();
        apptest::BancoFixture::TearDown();
    }
    // The log without its date and time.
    static QStringList log() {
        const int n = static_cast<int>(importacao::LinhaLog(QString(), QString()).size());
        QStringList r;
        for (const QString& l : F_sped_fsical->MemoLog->toPlainText().split(QLatin1Char('\n')))
            r << l.mid(n);
        return r;
    }
    // Numero|Situacao|Valor|CNPJ_CPF|Razao_Social of the stored NFS-e.
    QStringList nfse() const {
        QStringList r;
        QSqlQuery q(banco->db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT Numero, Situacao, Valor, CNPJ_CPF, Razao_Social FROM "
                                          "sped_nfe_nfce_nfse_importada WHERE Modelo = '98' AND Origem = 'Saida' "
                                          "AND Loja = 1 ORDER BY Numero")));
        while (q.next())
            r << QStringList{q.value(0).toString(), q.value(1).toString(),
                             QString::number(q.value(2).toDouble(), 'f', 2), q.value(3).toString(),
                             q.value(4).toString()}
                     .join(QLatin1Char('|'));
        return r;
    }
    // Whether any command that starts an import, a generation or another
    // window is enabled.
    static bool algumComandoLigado(const TF_sped_fsical& w) {
        for (const QPushButton* b :
             {w.cxButton1, w.cxButton2, w.Button_Gerar, w.Btn_ImportaSaidaPis, w.Btn_ImportaNfse, w.Btn_GeraSpedPis})
            if (b->isEnabled())
                return true;
        return w.LimpartabelasdeXMLdeNFeNFCe1->isEnabled() || w.EnviarSPEDparaContabilidade1->isEnabled() ||
               w.CbEmpresa->isEnabled();
    }
    // The demo month through the buttons: its NFS-e and issued NF-e/NFC-e
    // imported, November 2026 and the consolidated regime chosen.
    void preparaMesDemo(TF_sped_fsical& w) {
        ScriptedUI::current().files = {kDemo + QStringLiteral("nfse/NFSe-000000101.xml"),
                                       kDemo + QStringLiteral("nfe/saida/NFe-000000501.xml")};
        w.Btn_ImportaNfse->click();
        w.Btn_ImportaSaidaPis->click();
        ASSERT_EQ(nfse().size(), 7);
        w.De_InicioPis->setDate(QDate(2026, 11, 1));
        w.DE_FinalPis->setDate(QDate(2026, 11, 30));
        w.txt_tipo_regime->setCurrentIndex(1);
    }
    static bool todosLigados(const TF_sped_fsical& w) {
        return w.cxButton1->isEnabled() && w.cxButton2->isEnabled() && w.Button_Gerar->isEnabled() &&
               w.Btn_ImportaSaidaPis->isEnabled() && w.Btn_ImportaNfse->isEnabled() && w.Btn_GeraSpedPis->isEnabled() &&
               w.CbEmpresa->isEnabled();
    }
};

// The demo folder of NFS-e that the store provided in November 2026: any
// file chosen imports the whole folder. Values from the files: 102 had its
// ISS withheld (net 1900.00 + ISS 100.00), 105 was cancelled; of the
// national layout, 1 had its ISS withheld (net 855.00 + ISS 45.00) and 2 is
// cancelled by the folder's event.
TEST_F(JanelaPis, ImportarNfseImportaAPastaEscolhida) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    ASSERT_TRUE(w.Btn_ImportaNfse->isEnabled());
    w.cb_Layout_Pis->setCurrentIndex(3);
    w.MemoLog->setPlainText(QStringLiteral("linha anterior"));
    ScriptedUI::current().reset();
    ScriptedUI::current().files.push_back(kDemo + QStringLiteral("nfse/NFSe-000000103.xml"));
    bool ligadoDurante = true;
    bool importandoDurante = false;
    QTimer::singleShot(0, &w, [&] {
        ligadoDurante = algumComandoLigado(w);
        importandoDurante = w.Importando();
        // pressed again meanwhile: ignored
        w.Btn_ImportaNfseClick(w.Btn_ImportaNfse);
        w.Btn_GeraSpedPisClick(w.Btn_GeraSpedPis);
    });
    w.Btn_ImportaNfse->click();
    EXPECT_FALSE(ligadoDurante);
    EXPECT_TRUE(importandoDurante);
    EXPECT_TRUE(todosLigados(w));
    EXPECT_FALSE(w.Importando());
    // ConfiguraTelaPis ran first
    EXPECT_EQ(F_sped_pis_cofins->CB_Versao_Leiaute->currentIndex(), 3);
    EXPECT_EQ(log(), (QStringList{"- Processo iniciado...Sped PIS/COFINS Importação XML NFS-e",
                                  "- NFS-e nº 2 de 28/11/2026, tomador 23456789000195, cancelada por evento: gravada "
                                  "como CANCELADA",
                                  "- Processo concluido...XMLs NFS-e importado com sucesso: 7 documentos gravados, 0 "
                                  "já gravados, 1 cancelamento aplicado, 0 arquivos não importados"}));
    EXPECT_EQ(ScriptedUI::current().texts(),
              QStringList{QStringLiteral("Processo concluido...XMLs NFS-e importado com sucesso: 7 documentos "
                                         "gravados, 0 já gravados, 1 cancelamento aplicado, 0 arquivos não "
                                         "importados") +
                          apptest::LinhaDoLog(pasta.path())});
    EXPECT_EQ(ScriptedUI::current().fileDialogFolders, QStringList{QString()});
    EXPECT_FALSE(QDir(pasta.filePath(QStringLiteral("SPED"))).exists());
    EXPECT_EQ(nfse(), (QStringList{
                          "1|AUTORIZADA|900.00|45678123000114|Hotel Rio Lontra Ltda",
                          "101|AUTORIZADA|1500.00|23456789000195|Construtora Tocantins Ltda",
                          "102|AUTORIZADA|2000.00|34567812000135|Associação Comercial e Industrial de Araguaína",
                          "103|AUTORIZADA|350.00|52998224725|João Pereira da Silva",
                          "104|AUTORIZADA|1200.00|45678123000114|Hotel Rio Lontra Ltda",
                          "105|CANCELADA|800.00|23456789000195|Construtora Tocantins Ltda",
                          "2|CANCELADA|600.00|23456789000195|Construtora Tocantins Ltda",
                      }));

    // The dialog cancelled: the start line alone, nothing stored again.
    ScriptedUI::current().reset();
    w.Btn_ImportaNfse->click();
    EXPECT_EQ(log(), QStringList{"- Processo iniciado...Sped PIS/COFINS Importação XML NFS-e"});
    EXPECT_TRUE(ScriptedUI::current().texts().isEmpty());
    EXPECT_EQ(nfse().size(), 7);
}

// The demo month through the buttons: the NFS-e and the issued NF-e/NFC-e
// imported, then the consolidated file of November 2026. Receipts from the
// files: NFS-e 1500.00 + 1900.00 + 350.00 + 1200.00 (net values; 105 is
// cancelled), NFC-e 35.70 + 64.20 + 12.50, NF-e 480.00 (502 is cancelled).
// The demo month as a new user makes it: the block M codes set in
// "Configurar Empresa", the NFS-e and the issued NF-e imported, the
// consolidated file generated.
TEST_F(JanelaPis, GerarArquivoEscreveOArquivoDoMes) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    QTimer::singleShot(0, &w, [] {
        registers::TF_empresa& e = *registers::F_empresa;
        e.Edicao("COD_NATUREZARECEITA_REG_M410")->setText(QStringLiteral("401"));
        e.Edicao("COD_NATUREZARECEITA_REG_M810")->setText(QStringLiteral("402"));
        e.Edicao("CODIGO_RECEITA_REGISTRO_M205")->setText(QStringLiteral("810902"));
        e.Edicao("CODIGO_RECEITA_REGISTRO_M605")->setText(QStringLiteral("217201"));
        e.btn_confirmar->click();
        e.btn_fechar->click();
    });
    w.EnviarSPEDparaContabilidade1->trigger();
    ASSERT_NO_FATAL_FAILURE(preparaMesDemo(w));
    w.MemoLog->clear();
    ScriptedUI::current().reset();
    bool ligadoDurante = true;
    bool geraDurante = false;
    QTimer::singleShot(0, &w, [&] {
        ligadoDurante = algumComandoLigado(w);
        geraDurante = w.Importando();
        w.Btn_ImportaNfseClick(w.Btn_ImportaNfse); // ignored meanwhile
    });
    w.Btn_GeraSpedPis->click();
    EXPECT_TRUE(geraDurante);
    EXPECT_FALSE(ligadoDurante);
    EXPECT_TRUE(todosLigados(w));
    EXPECT_EQ(F_sped_pis_cofins->DE_Inicio->date(), QDate(2026, 11, 1));

    const QString pastaSaida = pasta.filePath(QStringLiteral("SPED/PIS_COFINS"));
    const QList<QString> linhas =
        spedtest::Linhas(spedtest::LerArquivo(pastaSaida + QStringLiteral("/PIS_COFINS_112026.txt")));
    ASSERT_FALSE(linhas.isEmpty()) << ScriptedUI::current().texts().join('\n').toStdString();
    EXPECT_TRUE(linhas.first().startsWith(QStringLiteral("|0000|"))) << linhas.first().toStdString();
    QMap<QString, QString> recebido; // COD_MOD -> VL_REC_COMP of the F550
    for (const QString& l : linhas)
        if (l.startsWith(QStringLiteral("|F550|"))) {
            const QStringList f = l.split(QLatin1Char('|'));
            recebido[f.value(13)] = f.value(2);
        }
    // NFS-e at their service values: 1500 + 2000 (the ISS withheld by the
    // taker lowers nothing) + 350 + 1200 and the national 1 of 900; 105 and
    // the national 2 are cancelled
    EXPECT_EQ(recebido, (QMap<QString, QString>{{"98", "5950,00"}, {"65", "112,40"}, {"55", "480,00"}}));
    // the codes saved in the company window, in block M; block I; a 0500
    // only for the store's account, which the receipts' records name
    const auto campo = [&](const char* reg, int n) {
        for (const QString& l : linhas)
            if (l.startsWith(QLatin1Char('|') + QLatin1String(reg) + QLatin1Char('|')))
                return l.split(QLatin1Char('|')).value(n);
        return QStringLiteral("<nenhum>");
    };
    EXPECT_EQ(campo("M205", 3), QStringLiteral("810902"));
    EXPECT_EQ(campo("M605", 3), QStringLiteral("217201"));
    // (the demo month has no receipt of code "04": the nature codes reach the
    // store's data that the generation copies into M410/M810)
    EXPECT_EQ(DM->CODIGO_NATUREZA_RECEITA_REGISTRO_M410, QStringLiteral("401"));
    EXPECT_EQ(DM->CODIGO_NATUREZA_RECEITA_REGISTRO_M810, QStringLiteral("402"));
    EXPECT_EQ(campo("I001", 2), QStringLiteral("1"));
    const QString conta = DM->CODCONTA_CONTABIL_COMPLETO.trimmed();
    EXPECT_EQ(campo("F550", 15), conta);
    EXPECT_EQ(campo("0500", 6), conta.isEmpty() ? QStringLiteral("<nenhum>") : conta);
    // the start line, then what the store's data calls for (a Simples
    // Nacional company delivers no such file, and a store without an account
    // is told what the validator refuses), then the end line, which counts
    // those warnings, and the path; the log in front, and a box only when
    // there were warnings
    const QStringList linhasLog = log();
    ASSERT_GE(linhasLog.size(), 3);
    EXPECT_EQ(linhasLog.first(), QStringLiteral("- Processo iniciado... SPED PIS/COFINS geração arquivo"));
    const bool simples = DM->TRIBUTACAO_COMPLETO == 0;
    EXPECT_EQ(linhasLog.filter(QStringLiteral("Simples Nacional: ela não entrega a EFD-Contribuições")).size(),
              simples ? 1 : 0);
    EXPECT_EQ(linhasLog.filter(QStringLiteral("o validador recusa os registros de receita sem conta")).size(),
              conta.isEmpty() ? 1 : 0);
    const int avisos = (simples ? 1 : 0) + (conta.isEmpty() ? 1 : 0);
    EXPECT_EQ(linhasLog.size(), 3 + avisos) << linhasLog.join(QLatin1Char(10)).toStdString();
    const QString quantos = avisos == 1 ? QStringLiteral("1 aviso") : QStringLiteral("2 avisos");
    const QString arquivo = pastaSaida + QStringLiteral("/PIS_COFINS_112026.txt");
    EXPECT_EQ(linhasLog.mid(linhasLog.size() - 2),
              (QStringList{"- Processo concluído... SPED PIS/COFINS geração arquivo (12 documentos no arquivo)" +
                               (avisos == 0 ? QString() : ": " + quantos + " (linhas \"Atenção!\" acima)"),
                           "- Arquivo gravado em: " + arquivo}));
    EXPECT_EQ(w.PageControl1->currentIndex(), 2);
    // the box quotes those warnings, as the log has them
    QString naCaixa;
    for (const QString& l : linhasLog.filter(QRegularExpression(QStringLiteral("^- Atenção! "))))
        naCaixa += QStringLiteral("\n\n") + l.mid(2);
    EXPECT_EQ(ScriptedUI::current().texts(),
              avisos == 0 ? QStringList{}
                          : QStringList{"Arquivo gravado em: " + arquivo + naCaixa + "\n\nA geração registrou " +
                                        quantos + " na aba Mensagens: " +
                                        (avisos == 1 ? QStringLiteral("confira-o") : QStringLiteral("confira-os")) +
                                        " antes de transmitir o arquivo." +
                                        apptest::LinhaDoLog(pasta.path(), QStringLiteral("\n\n"))});
    EXPECT_EQ(ScriptedUI::current().openedFolders, QStringList{pastaSaida});
}

// The program's own dialogs for one command, offscreen: no file manager
// answers there, and each message box is read and closed as it comes up,
// with the tab that was in front at that moment.
class DialogosDoPrograma {
public:
    explicit DialogosDoPrograma(const QTabWidget* abas) : m_roteiro(ScriptedUI::current()) {
        platform::SetUI(&m_qt);
        m_fecha.setInterval(10);
        QObject::connect(&m_fecha, &QTimer::timeout, [this, abas] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa)
                return;
            caixas << caixa->text();
            abaNasCaixas << abas->currentIndex();
            caixa->done(QMessageBox::Ok);
        });
        m_fecha.start();
    }
    ~DialogosDoPrograma() { platform::SetUI(&m_roteiro); }

    QStringList caixas;
    QList<int> abaNasCaixas;

private:
    // The Qt dialogs, the folder of a written file kept as ScriptedUI keeps it.
    class QtGuardaArquivos : public TQtUserInterface {
    public:
        bool openFolder(const QString& folder) override {
            testsupport::GuardaArquivoGerado(folder);
            return TQtUserInterface::openFolder(folder);
        }
    };
    ScriptedUI& m_roteiro;
    QtGuardaArquivos m_qt;
    QTimer m_fecha;
};

// A new store has none of its block M settings: it is of the Simples
// Nacional, without a revenue account nor the revenue codes of M205 and M605.
// The run writes its file and logs a warning for each; its end line and its
// end box say how many warnings the log holds (whichever block logged them),
// the box quotes the first three as the log has them (the Simples Nacional
// first) and counts the others, and the message tab is in front when the box
// comes.
TEST_F(JanelaPis, GerarComAvisosDizQuantosNaLinhaFinalENaCaixa) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    ASSERT_NO_FATAL_FAILURE(preparaMesDemo(w));
    w.PageControl1->setCurrentIndex(1);
    w.MemoLog->clear();
    const QString arquivo = pasta.filePath(QStringLiteral("SPED/PIS_COFINS/PIS_COFINS_112026.txt"));
    DialogosDoPrograma dialogos(w.PageControl1);
    w.Btn_GeraSpedPis->click();

    ASSERT_FALSE(spedtest::Linhas(spedtest::LerArquivo(arquivo)).isEmpty()) << dialogos.caixas.join('\n').toStdString();
    const QStringList l = log();
    const QStringList avisos = l.filter(QRegularExpression(QStringLiteral("^- Atenção! ")));
    for (const char* aviso : {"Empresa do Simples Nacional", "Código da Conta Contábil em branco",
                              "registro M205 em branco", "registro M605 em branco"})
        EXPECT_EQ(avisos.filter(QString::fromUtf8(aviso)).size(), 1) << aviso << "\n" << l.join('\n').toStdString();
    ASSERT_GE(avisos.size(), 4);
    const QString quantos = QString::number(avisos.size()) + QStringLiteral(" avisos");
    EXPECT_EQ(l.mid(l.size() - 2), (QStringList{"- Processo concluído... SPED PIS/COFINS geração arquivo (12 "
                                                "documentos no arquivo): " +
                                                    quantos + " (linhas \"Atenção!\" acima)",
                                                "- Arquivo gravado em: " + arquivo}));
    ASSERT_TRUE(avisos.first().startsWith(QStringLiteral("- Atenção! Empresa do Simples Nacional: ela não entrega a "
                                                         "EFD-Contribuições. O arquivo foi gerado mesmo assim.")))
        << avisos.first().toStdString();
    QString citados;
    for (const QString& a : avisos.mid(0, 3))
        citados += QStringLiteral("\n\n") + a.mid(2);
    EXPECT_EQ(dialogos.caixas,
              QStringList{"Arquivo gravado em: " + arquivo + citados + "\n\nA geração registrou " + quantos +
                          " na aba Mensagens (os 3 acima e mais " + QString::number(avisos.size() - 3) +
                          "): confira-os antes de transmitir o arquivo.\n\nO arquivo está na pasta " +
                          pasta.filePath(QStringLiteral("SPED/PIS_COFINS")) + "." +
                          apptest::LinhaDoLog(pasta.path(), QStringLiteral("\n\n"))});
    EXPECT_EQ(dialogos.abaNasCaixas, QList<int>{2});
    EXPECT_EQ(w.PageControl1->currentIndex(), 2);
    EXPECT_TRUE(todosLigados(w));
}

// A failed check: its message, the hidden window's control focused, no
// folder, and the log of a stopped run ending with the message.
TEST_F(JanelaPis, GerarSemLeiauteMostraAMensagem) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    w.ConfiguraTelaPis();
    F_sped_pis_cofins->show();
    w.cb_Layout_Pis->setCurrentIndex(-1);
    w.MemoLog->clear();
    ScriptedUI::current().reset();
    w.Btn_GeraSpedPis->click();
    EXPECT_EQ(ScriptedUI::current().texts(), QStringList{QStringLiteral("Escolha a versão do Layout!")});
    EXPECT_EQ(F_sped_pis_cofins->focusWidget(), F_sped_pis_cofins->CB_Versao_Leiaute);
    EXPECT_EQ(log(),
              (QStringList{"- Processo iniciado... SPED PIS/COFINS geração arquivo", "- Escolha a versão do Layout!",
                           "- Processo encerrado com erros... SPED PIS/COFINS geração arquivo"}));
    EXPECT_FALSE(QDir(pasta.filePath(QStringLiteral("SPED"))).exists());
    EXPECT_TRUE(todosLigados(w));
}

// Each refused choice of the tab, after the month's file was written: its
// box comes with the message tab already in front, the log ends as a stopped
// run's with the box's text, and the month's file stays byte for byte.
TEST_F(JanelaPis, EscolhaRecusadaEncerraOLogEMantemOArquivoDoMes) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    ASSERT_NO_FATAL_FAILURE(preparaMesDemo(w));
    DM->TRIBUTACAO_COMPLETO = 2;
    ScriptedUI::current().reset();
    w.Btn_GeraSpedPis->click();
    QFile arquivo(pasta.filePath(QStringLiteral("SPED/PIS_COFINS/PIS_COFINS_112026.txt")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << ScriptedUI::current().texts().join('\n').toStdString();
    const QByteArray anterior = arquivo.readAll();
    arquivo.close();
    ASSERT_FALSE(anterior.isEmpty());

    const struct {
        const char* nome;
        int regime; // the tab's item index
        int tributacao;
        int leiaute;
        const char* inicio; // how the box begins
    } casos[] = {
        {"regime de caixa", 0, 2, 4, "\"Regime de Caixa\" recusado: este programa não gera"},
        {"escrituração não informado", 3, 2, 4, "\"Escrituração Não Informado\" recusado"},
        {"consolidada do lucro real", 1, 1, 4, "A \"Escrituração Consolidada\" é para empresas do regime cumulativo"},
        {"sem leiaute", 1, 2, -1, "Escolha a versão do Layout!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        w.txt_tipo_regime->setCurrentIndex(c.regime);
        w.cb_Layout_Pis->setCurrentIndex(c.leiaute);
        DM->TRIBUTACAO_COMPLETO = c.tributacao;
        w.PageControl1->setCurrentIndex(1);
        w.MemoLog->clear();
        QStringList caixas;
        QList<int> abas;
        {
            DialogosDoPrograma dialogos(w.PageControl1);
            w.Btn_GeraSpedPis->click();
            caixas = dialogos.caixas;
            abas = dialogos.abaNasCaixas;
        }
        ASSERT_EQ(caixas.size(), 1) << caixas.join('\n').toStdString();
        EXPECT_TRUE(caixas[0].startsWith(QString::fromUtf8(c.inicio))) << caixas[0].toStdString();
        EXPECT_EQ(abas, QList<int>{2});
        EXPECT_EQ(log(), (QStringList{"- Processo iniciado... SPED PIS/COFINS geração arquivo", "- " + caixas[0],
                                      "- Processo encerrado com erros... SPED PIS/COFINS geração arquivo"}));
        EXPECT_EQ(w.PageControl1->currentIndex(), 2);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        EXPECT_EQ(arquivo.readAll(), anterior);
        arquivo.close();
        EXPECT_TRUE(todosLigados(w));
    }
}

} // namespace

namespace {

using apptest::UIComSair;

// Whether a second station (another connection to the same database) takes
// the lock of store 1 now; it lets go at once.
bool OutraEstacaoTravaALoja(const testsupport::FirebirdTestDb& banco) {
    bool tomou = false;
    concorrencia::TBanco::De(banco).ComConexao([&](QSqlDatabase outra) {
        try {
            const importacao::TTravaDocumentos trava(outra, 1);
            tomou = true;
        } catch (const importacao::ETravaOcupada&) {
        }
    });
    return tomou;
}

// The program's own box that does not stop its caller, offscreen: shown and
// not modal when openMessageBox returns, its "Sim" answers once; a box whose
// handle is dropped before an answer goes away unanswered.
TEST(CaixaAberta, DoProgramaNaoParaQuemAbreERespondeUmaVez) {
    using UI = platform::UserInterface;
    TQtUserInterface qt;
    std::vector<UI::Answer> respostas;
    const auto procura = [](const QString& texto) -> QMessageBox* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* caixa = qobject_cast<QMessageBox*>(w); caixa && caixa->isVisible() && caixa->text() == texto)
                return caixa;
        return nullptr;
    };
    auto pergunta = qt.openMessageBox(QStringLiteral("Parar?"), QStringLiteral("Título"), UI::Icon::Question,
                                      UI::Buttons::YesNo, [&](UI::Answer a) { respostas.push_back(a); });
    QMessageBox* caixa = procura(QStringLiteral("Parar?"));
    ASSERT_NE(caixa, nullptr);
    EXPECT_FALSE(caixa->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(caixa->windowTitle(), QStringLiteral("Título"));
    caixa->button(QMessageBox::Yes)->click();
    QCoreApplication::processEvents();
    pergunta.reset();
    EXPECT_EQ(respostas, std::vector<UI::Answer>{UI::Answer::Yes});

    auto aviso = qt.openMessageBox(QStringLiteral("Aviso"), QStringLiteral("Título"), UI::Icon::None, UI::Buttons::Ok,
                                   [&](UI::Answer a) { respostas.push_back(a); });
    const QPointer<QMessageBox> aberta = procura(QStringLiteral("Aviso"));
    ASSERT_FALSE(aberta.isNull());
    aviso.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(aberta.isNull() || !aberta->isVisible());
    EXPECT_EQ(respostas.size(), 1u);
}

// "Sair" as the NFS-e import of the demo folder (eight files: seven NFS-e
// and the cancellation event of the last, one document each)
// reaches its second file: the question opens and the import goes on while
// it is open, holding the store only while it works (a second station is
// refused the store then, and takes it once the import let go, the question
// still open). "Sim", given before the fourth file, stops the import there
// (the first three files' NFS-e stay, the log and the end box say so) and
// the window closes; "Não" lets the import run to its end and the window
// stays; with no answer the question goes when the import ends and the
// window stays.
TEST_F(JanelaPis, SairDuranteAImportacaoPerguntaEParaDepoisDoDocumento) {
    using Answer = platform::UserInterface::Answer;
    const QString pergunta = QStringLiteral("Uma importação de XML está em andamento. Parar a importação depois do "
                                            "documento que está sendo gravado e fechar o programa? Os documentos já "
                                            "gravados são mantidos.");
    const QString completa = QStringLiteral("Processo concluido...XMLs NFS-e importado com sucesso: 7 documentos "
                                            "gravados, 0 já gravados, 1 cancelamento aplicado, 0 arquivos não "
                                            "importados");
    const struct {
        const char* nome;
        std::optional<Answer> resposta; // given two passes after the question opened
        int gravados;
        QString fim; // the log's end line and the end box
        QString complemento;
        bool aberta;
    } casos[] = {
        {"sim", Answer::Yes, 3,
         QStringLiteral("Processo interrompido a pedido do usuário...XMLs NFS-e importados até aqui: 3 documentos "
                        "gravados, 0 já gravados, 0 arquivos não importados"),
         QStringLiteral("\nOs documentos gravados foram mantidos; os demais arquivos da pasta não foram lidos: "
                        "importe a pasta de novo para gravá-los."),
         false},
        {"nao", Answer::No, 7, completa, QString(), true},
        {"sem_resposta", std::nullopt, 7, completa, QString(), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        banco->exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
        ASSERT_TRUE(CriaProgramaEJanelas(config));
        TF_sped_fsical& w = *F_sped_fsical;
        w.show();
        int gravadasAoPerguntar = -1;
        int gravadasComAPerguntaAberta = -1;
        bool travadaComAPerguntaAberta = false;
        bool perguntaAbertaNoFim = false;
        bool travadaNoFim = true;
        {
            UIComSair ui(
                [&] {
                    w.Button_Sair->click();
                    gravadasAoPerguntar = static_cast<int>(nfse().size());
                },
                2);
            ui.openBoxPasses = 2;
            if (c.resposta)
                ui.answers = {*c.resposta};
            ui.aCadaPassagem = [&](int passagem) {
                if (passagem != 3)
                    return;
                EXPECT_EQ(ui.openBoxes(), 1);
                gravadasComAPerguntaAberta = static_cast<int>(nfse().size());
                travadaComAPerguntaAberta = !OutraEstacaoTravaALoja(*banco);
            };
            ui.aoTerminar = [&] {
                perguntaAbertaNoFim = ui.openBoxes() == 1;
                travadaNoFim = !OutraEstacaoTravaALoja(*banco);
            };
            ui.files = {kDemo + QStringLiteral("nfse/NFSe-000000101.xml")};
            w.Btn_ImportaNfse->click();
            EXPECT_EQ(ui.texts(), (QStringList{pergunta, c.fim + c.complemento + apptest::LinhaDoLog(pasta.path())}));
            ASSERT_FALSE(ui.messages.empty());
            EXPECT_EQ(ui.messages[0].buttons, platform::UserInterface::Buttons::YesNo);
            EXPECT_EQ(ui.messages[0].icon, platform::UserInterface::Icon::Question);
            EXPECT_EQ(ui.openBoxes(), 0);
        }
        // The question opened after the first file; the second was stored
        // while it was open, the store held by the import meanwhile.
        EXPECT_EQ(gravadasAoPerguntar, 1);
        EXPECT_EQ(gravadasComAPerguntaAberta, 2);
        EXPECT_TRUE(travadaComAPerguntaAberta);
        // The import let go before its end box, the question still open if
        // unanswered.
        EXPECT_EQ(perguntaAbertaNoFim, !c.resposta.has_value());
        EXPECT_FALSE(travadaNoFim);
        // The whole folder read: the event of the national NFS-e 2 cancels it.
        QStringList linhas{"- Processo iniciado...Sped PIS/COFINS Importação XML NFS-e"};
        if (c.fim == completa)
            linhas << "- NFS-e nº 2 de 28/11/2026, tomador 23456789000195, cancelada por evento: gravada como "
                      "CANCELADA";
        EXPECT_EQ(log(), linhas << "- " + c.fim);
        EXPECT_EQ(nfse().size(), c.gravados);
        EXPECT_EQ(w.isVisible(), c.aberta);
        EXPECT_TRUE(todosLigados(w));
        EXPECT_TRUE(OutraEstacaoTravaALoja(*banco));
        LiberaProgramaEJanelas();
    }
}

// "Sair" while the month's file is written: the notice that the program
// closes when the generation ends opens and the generation goes on while it
// is open, holding the store only while it works: the file is written and a
// second station takes the store once the generation let go (before its
// folder opens), the notice still open. Then the window closes and the
// notice goes with it. Its "OK" changes nothing.
TEST_F(JanelaPis, SairDuranteAGeracaoFechaQuandoElaTermina) {
    using Answer = platform::UserInterface::Answer;
    const QString aviso =
        QStringLiteral("Uma geração do arquivo SPED está em andamento: o programa fecha quando ela terminar.");
    const QString arquivo = pasta.filePath(QStringLiteral("SPED/PIS_COFINS/PIS_COFINS_112026.txt"));
    const struct {
        const char* nome;
        std::optional<Answer> resposta; // "OK" on the next pass
    } casos[] = {{"sem_resposta", std::nullopt}, {"ok", Answer::Ok}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        banco->exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
        QFile::remove(arquivo);
        ASSERT_TRUE(CriaProgramaEJanelas(config));
        TF_sped_fsical& w = *F_sped_fsical;
        ASSERT_NO_FATAL_FAILURE(preparaMesDemo(w));
        w.show();
        bool aVistaDepoisDoAviso = false;
        int passagensComOAvisoAberto = 0;
        int livreComOAvisoAberto = 0; // passes with the store free while the generation ran
        bool avisoAbertoNoFim = false;
        bool arquivoNoFim = false;
        bool travadaNoFim = true;
        QStringList caixas;
        {
            UIComSair ui(
                [&] {
                    w.Button_Sair->click();
                    aVistaDepoisDoAviso = w.isVisible();
                },
                1);
            if (c.resposta)
                ui.answers = {*c.resposta};
            ui.aCadaPassagem = [&](int passagem) {
                if (passagem < 2 || ui.openBoxes() == 0)
                    return;
                ++passagensComOAvisoAberto;
                livreComOAvisoAberto += OutraEstacaoTravaALoja(*banco) ? 1 : 0;
            };
            ui.aoTerminar = [&] {
                avisoAbertoNoFim = ui.openBoxes() == 1;
                arquivoNoFim = QFileInfo::exists(arquivo);
                travadaNoFim = !OutraEstacaoTravaALoja(*banco);
            };
            w.Btn_GeraSpedPis->click();
            caixas = ui.texts();
            EXPECT_EQ(ui.openBoxes(), 0);
        }
        ASSERT_FALSE(caixas.isEmpty());
        EXPECT_EQ(caixas.first(), aviso);
        EXPECT_TRUE(aVistaDepoisDoAviso);
        EXPECT_EQ(livreComOAvisoAberto, 0);
        EXPECT_EQ(avisoAbertoNoFim, !c.resposta.has_value());
        EXPECT_TRUE(arquivoNoFim);
        EXPECT_FALSE(travadaNoFim);
        if (!c.resposta) {
            EXPECT_GT(passagensComOAvisoAberto, 0);
        }
        EXPECT_FALSE(spedtest::LerArquivo(arquivo).isEmpty());
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(OutraEstacaoTravaALoja(*banco));
        LiberaProgramaEJanelas();
    }
}

} // namespace
