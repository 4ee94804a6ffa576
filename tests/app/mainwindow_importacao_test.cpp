// The main window's import commands: what the buttons run, the log and the
// message boxes, the gauge, the message tab and the commands disabled while
// an import runs.

#include "apptest.h"

#include "app/aplicacao.h"
#include "app/inicializacao.h"
#include "app/tf_sped_fsical.h"
#include "imports/nfeteste.h"
#include "uicomsair.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace app;
using testsupport::ScriptedUI;

namespace {

// Drives the import buttons of the real main window against a test database and checks the memo,
// the boxes, the gauge and the stored rows. Each test creates the windows, writes XML files into a
// temporary folder, queues the file the scripted open dialog will return and clicks a button. An
// import takes the whole folder of the chosen file, so one queued name stands for all the notes
// written there. Store and settings file must exist before the windows are created, and the
// dialog's answer must be queued before the click, because click() returns when the import has
// ended.
class JanelaImportacao : public apptest::BancoFixture {
protected:
    // Base fixture first, then the store, then the settings file, whose folder has to exist before
    // it can be written. The windows are left to each test, so a test can change the settings
    // before creating them. A failed ASSERT here makes googletest skip the test body.
    void SetUp() override {
        apptest::BancoFixture::SetUp();
        criaLojaUmComRetaguarda();
        QDir(pasta.path()).mkpath(QStringLiteral("dados/nf-e"));
        apptest::escreve(pasta.filePath(QStringLiteral("dados/nf-e/Nfe-000.ini")),
                         "[Geral]\r\nPathSalvar=/xml/notas\r\n");
        ASSERT_TRUE(xmls.isValid());
    }
    // The windows go before the base fixture is torn down, the reverse of the set-up order. The
    // release has to accept a call with nothing left to free: the dialog folder test has already
    // released its windows when this runs.
    void TearDown() override {
        LiberaProgramaEJanelas();
        apptest::BancoFixture::TearDown();
    }
    // Writes document i as nota<i>.xml and queues nota0.xml as the next file dialog answer. Two
    // documents therefore give nota0.xml and nota1.xml, one dialog and "2 arquivos na pasta". A
    // later reset() of the scripted interface also drops the queued name, and a second call in the
    // same test would overwrite the same file names.
    void gravaDocumentos(const std::vector<nfeteste::Documento>& docs) {
        for (size_t i = 0; i < docs.size(); ++i)
            nfeteste::grava(xmls.filePath(QStringLiteral("nota%1.xml").arg(i)), modelos.monta(docs[i]));
        ScriptedUI::current().files.push_back(xmls.filePath(QStringLiteral("nota0.xml")));
    }
    // A document the store issued to a customer.
    static nfeteste::Documento emitida(int nNF = 1) {
        // A default Documento goes the other way, from a supplier to the store, and suits the
        // entry import. Setting both parties turns it into an exit document; nNF keeps two of them
        // apart.
        nfeteste::Documento d;
        d.nNF = nNF;
        d.emitente = nfeteste::kLoja;
        d.dest = nfeteste::kCliente;
        return d;
    }
    // The memo's lines without their leading stamp, so that expectations don't depend on when the
    // test runs. What remains still starts with the message's own mark, such as ": " or "-".
    QStringList log() const {
        // The stamp's length is measured on a line built from empty texts, which holds as long as
        // the stamp has the same width on every line.
        const int n = static_cast<int>(importacao::LinhaLog(QString(), QString()).size());
        QStringList r;
        // Splitting an empty memo gives one empty entry, not an empty list.
        for (const QString& l : F_sped_fsical->MemoLog->toPlainText().split(QLatin1Char('\n')))
            r << l.mid(n);
        return r;
    }
    // Counts the whole table, with no filter on store, model or direction, so entry and exit
    // documents add up.
    int linhas() const {
        return banco->scalar(QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada")).toInt();
    }

    // Kept apart from the fixture's own folder, which holds the settings and the log, so the
    // folder counts in the messages cover just the notes a test wrote. googletest builds a new
    // fixture for each test, so no file carries over to the next one.
    QTemporaryDir xmls;
    nfeteste::Modelos modelos{QStringLiteral(QUORIX_SOURCE_DIR "/tests/imports/fixtures")};
};

TEST_F(JanelaImportacao, EntradaPeloBotaoComandosDesligadosDuranteAImportacao) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    gravaDocumentos({nfeteste::Documento{}, nfeteste::Documento{55, 1, 2}});
    w.ConectaGeracaoIcmsIpi([] {});
    // Both flags start at the value that fails the test, so a timer that never fires during the
    // import is noticed.
    bool ligadosDurante = true;
    bool gaugeDurante = false;
    // Posted before the click: the zero timer can fire only when events are processed, which here
    // happens inside the import. The lambda therefore sees the window in mid-import, while click()
    // has not yet returned.
    QTimer::singleShot(0, &w, [&] {
        // Joined with "or", so a single control left enabled is enough to make the flag true.
        ligadosDurante = w.cxButton1->isEnabled() || w.cxButton2->isEnabled() || w.Btn_ImportaSaidaPis->isEnabled() ||
                         w.Button_Gerar->isEnabled() || w.LimpartabelasdeXMLdeNFeNFCe1->isEnabled() ||
                         w.CbEmpresa->isEnabled();
        // This window is never shown, so isVisible() would be false in any case; isVisibleTo()
        // tells whether the gauge itself is hidden. The maximum of 2 matches the two documents.
        gaugeDurante = w.Gauge1->isVisibleTo(&w) && w.Gauge1->maximum() == 2;
        EXPECT_TRUE(w.Importando());
    });
    w.cxButton1->click();
    EXPECT_FALSE(ligadosDurante);
    EXPECT_TRUE(gaugeDurante);
    EXPECT_FALSE(w.Gauge1->isVisibleTo(&w));
    EXPECT_TRUE(w.cxButton1->isEnabled() && w.Button_Gerar->isEnabled() && w.CbEmpresa->isEnabled());
    EXPECT_TRUE(w.Btn_ImportaNfse->isEnabled());
    EXPECT_EQ(log(), (QStringList{": Processo iniciado... SPED ICMS/IPI importação XMLs de entrada",
                                  ": Processo concluido...XMLs entrada importado com sucesso: 2 arquivos na pasta: 2 "
                                  "documentos gravados, 0 já gravados, 0 arquivos não importados"}));
    // The box repeats the last log line without its ": " and adds the line about the log.
    EXPECT_EQ(ScriptedUI::current().texts(),
              QStringList{QStringLiteral("Processo concluido...XMLs entrada importado com sucesso: 2 arquivos na "
                                         "pasta: 2 documentos gravados, 0 já gravados, 0 arquivos não importados") +
                          apptest::LinhaDoLog(pasta.path())});
    EXPECT_EQ(ScriptedUI::current().fileDialogFolders, QStringList{QStringLiteral("/xml/notas")});
    EXPECT_EQ(linhas(), 2);
    // A successful import leaves the user on the tab in use; the failing ones below bring tab 2
    // forward.
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
}

// The entry and the exit dialogs open at their own folder when the NF-e
// settings file names one (as the demo set-up writes it), else at PathSalvar.
TEST_F(JanelaImportacao, DialogosAbremNaPastaDeCadaImportacao) {
    struct Caso {
        const char* ini;
        QStringList pastas; // entry, exit
    };
    const Caso casos[] = {
        {"[Geral]\r\nPathSalvar=/xml/notas\r\n", {"/xml/notas", "/xml/notas"}},
        {"[Geral]\r\nPathSalvar=/demo/nfe\r\nPathEntrada=/demo/nfe/entrada\r\nPathSaida=/demo/nfe/saida\r\n",
         {"/demo/nfe/entrada", "/demo/nfe/saida"}},
    };
    // Windows are created and released in each round, after the settings file is rewritten, so
    // every case starts from its own settings.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ini);
        apptest::escreve(pasta.filePath(QStringLiteral("dados/nf-e/Nfe-000.ini")), c.ini);
        ASSERT_TRUE(CriaProgramaEJanelas(config));
        // Also empties the recorded folders, so each case is compared with exactly its own two
        // dialogs, entry first and exit second.
        ScriptedUI::current().reset(); // no file: each dialog is cancelled
        F_sped_fsical->cxButton1->click();
        F_sped_fsical->cxButton2->click();
        EXPECT_EQ(ScriptedUI::current().fileDialogFolders, c.pastas);
        LiberaProgramaEJanelas();
    }
}

// A file of four NF-e advances the gauge after each NF-e and lets the window
// run its events between them: "Sair", clicked once the first NF-e is
// stored, opens the question at once, and "Sim" stops the import after the
// NF-e stored when it came (the second); the two stay, the log and the end
// box count them of the file's four, and the window closes.
TEST_F(JanelaImportacao, ArquivoDeVariasNFeAvancaOGaugeEAtendeSair) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    // Shown so that the final check that the window is no longer visible proves that it closed.
    w.show();
    std::vector<QByteArray> notas;
    for (int n = 1; n <= 4; ++n)
        notas.push_back(modelos.monta(nfeteste::Documento{55, 1, n}));
    nfeteste::grava(xmls.filePath(QStringLiteral("lote.xml")), nfeteste::emLote(notas));
    const QString fim = QStringLiteral("Processo interrompido...XMLs entrada importado em parte: 1 arquivo na pasta (2 "
                                       "de 4 NF-e): 2 documentos gravados, 0 já gravados, 0 arquivos não importados");
    QList<int> posicoes; // the gauge's position at each pass through the window's events
    int maximo = 0;
    // -1 means that "Sair" has not been clicked yet; a count of rows is never negative.
    int gravadasAoPerguntar = -1;
    {
        apptest::UIComSair ui({}, 0);
        ui.answers = {platform::UserInterface::Answer::Yes};
        // Runs at each pass through the window's events. With the gauge at 1 it clicks "Sair" and
        // counts 1 row; the import then stores the second NF-e before it stops, which gives 2 rows
        // and "2 de 4 NF-e".
        ui.aCadaPassagem = [&](int) {
            posicoes << w.Gauge1->value();
            // The highest maximum seen is kept, since the gauge may be set back once the import is
            // over.
            maximo = std::max(maximo, w.Gauge1->maximum());
            // The second condition keeps later passes that still find the gauge at 1 from clicking
            // again.
            if (w.Gauge1->value() == 1 && gravadasAoPerguntar < 0) {
                w.Button_Sair->click();
                gravadasAoPerguntar = linhas();
            }
        };
        ui.files = {xmls.filePath(QStringLiteral("lote.xml"))};
        w.cxButton1->click();
        EXPECT_EQ(ui.texts(), (QStringList{TF_sped_fsical::PerguntaSairDuranteImportacao(),
                                           fim + apptest::LinhaDoLog(pasta.path())}));
        EXPECT_EQ(ui.openBoxes(), 0);
    }
    // The gauge counts NF-e, not files: one file holding four gives 4.
    EXPECT_EQ(maximo, 4);
    EXPECT_TRUE(posicoes.contains(1) && posicoes.contains(2));
    EXPECT_EQ(gravadasAoPerguntar, 1);
    EXPECT_EQ(linhas(), 2);
    EXPECT_EQ(log().last(), QStringLiteral(": ") + fim);
    EXPECT_FALSE(w.isVisible());
}

// Every line the window is given is also appended to the day's log file in
// the program's folder: two imports leave both runs in the file, while the
// window's list shows the last run alone, and the end box names the folder.
TEST_F(JanelaImportacao, CadaImportacaoGuardadaNoLogDoDia) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    gravaDocumentos({nfeteste::Documento{}, nfeteste::Documento{55, 1, 2}});
    w.cxButton1->click();
    // Copied before the second import, which replaces the memo's contents.
    const QString primeira = w.MemoLog->toPlainText();
    // Each dialog uses up one queued file, so the second import needs its own.
    ScriptedUI::current().files.push_back(xmls.filePath(QStringLiteral("nota0.xml")));
    w.cxButton1->click();
    const QString segunda = w.MemoLog->toPlainText();
    // The same two notes again: they are recognised as already stored and counted apart, which is
    // still a success.
    EXPECT_EQ(log(), (QStringList{": Processo iniciado... SPED ICMS/IPI importação XMLs de entrada",
                                  ": Processo concluido...XMLs entrada importado com sucesso: 2 arquivos na pasta: 0 "
                                  "documentos gravados, 2 já gravados, 0 arquivos não importados"}));
    QFile arquivo(pasta.filePath(QStringLiteral("Log/mensagens_") +
                                 QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".log")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // The full lines are compared here, stamps included. The file ends every line with a line feed
    // while the memo's text has none after its last line, hence the one added after each run.
    EXPECT_EQ(QString::fromUtf8(arquivo.readAll()), primeira + QLatin1Char('\n') + segunda + QLatin1Char('\n'));
    EXPECT_EQ(ScriptedUI::current().texts(),
              (QStringList{QStringLiteral("Processo concluido...XMLs entrada importado com sucesso: 2 arquivos na "
                                          "pasta: 2 documentos gravados, 0 já gravados, 0 arquivos não importados") +
                               apptest::LinhaDoLog(pasta.path()),
                           QStringLiteral("Processo concluido...XMLs entrada importado com sucesso: 2 arquivos na "
                                          "pasta: 0 documentos gravados, 2 já gravados, 0 arquivos não importados") +
                               apptest::LinhaDoLog(pasta.path())}));
}

TEST_F(JanelaImportacao, SaidaRecusadaMostraAbaDeMensagensSemCaixa) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    const nfeteste::Documento recebida; // issued by a supplier to the store
    gravaDocumentos({recebida});
    w.cxButton2->click();
    // A refused document still ends with the summary line, which counts it as not imported; the
    // database error further down ends without one.
    EXPECT_EQ(
        log(),
        (QStringList{": Processo iniciado... SPED ICMS/IPI importação XMLs de saída",
                     ": Atenção! NF-e/NFC-e de entrada na importação de saída - Chave: " + nfeteste::chave(recebida),
                     ": A importação parou no arquivo nota0.xml, que não foi gravado.", "-Processo concluido com erros",
                     ": Processo encerrado com erros... SPED ICMS/IPI importação XMLs de saída: 1 arquivo "
                     "na pasta: 0 documentos gravados, 0 já gravados, 1 arquivo não importado"}));
    EXPECT_TRUE(ScriptedUI::current().texts().isEmpty());
    EXPECT_EQ(w.PageControl1->currentIndex(), 2);
    EXPECT_FALSE(w.Gauge1->isVisibleTo(&w));
    EXPECT_TRUE(w.TemErro());
    EXPECT_EQ(linhas(), 0);
}

TEST_F(JanelaImportacao, SaidaDaAbaPisEDialogoCanceladoELimpeza) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    gravaDocumentos({emitida()});
    w.Btn_ImportaSaidaPis->click();
    EXPECT_EQ(log(), (QStringList{"- Processo iniciado...Sped PIS/COFINS Importação XML de saída",
                                  "- Processo concluido...XMLs de Saída importado com sucesso: 1 arquivo na pasta: 1 "
                                  "documento gravado, 0 já gravados, 0 arquivos não importados"}));
    EXPECT_EQ(ScriptedUI::current().fileDialogFolders, QStringList{QString()});
    EXPECT_EQ(linhas(), 1);

    ScriptedUI::current().reset(); // no file: the dialog is cancelled
    w.cxButton2->click();
    // The memo is cleared and the start line written even when the dialog is then cancelled; no
    // closing line follows.
    EXPECT_EQ(log(), QStringList{": Processo iniciado... SPED ICMS/IPI importação XMLs de saída"});
    EXPECT_TRUE(ScriptedUI::current().texts().isEmpty());

    // The clear command asks first, with the program's title; "Não" keeps the row.
    const QString pergunta = QStringLiteral(
        "Será excluído 1 documento importado (NF-e, NFC-e e NFS-e de todas as lojas). Deseja continuar?");
    ScriptedUI::current().answers = {platform::UserInterface::Answer::No};
    // Entry 4 of the pop-up menu is the one that clears the imported XML.
    w.AcoesPopup.at(4)->trigger();
    EXPECT_EQ(linhas(), 1);
    ASSERT_EQ(ScriptedUI::current().messages.size(), 1u);
    EXPECT_EQ(ScriptedUI::current().messages[0].text, pergunta);
    EXPECT_EQ(ScriptedUI::current().messages[0].caption, TituloPrograma());
    // Drops the messages of the refused run, so the final list holds one question and one
    // confirmation.
    ScriptedUI::current().reset();
    ScriptedUI::current().answers = {platform::UserInterface::Answer::Yes};
    w.AcoesPopup.at(4)->trigger();
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(ScriptedUI::current().texts(),
              (QStringList{pergunta, QStringLiteral("XML de NF-e/NFC-e foi limpo com sucesso")}));
}

// A database error during an import: the file named in the log and in the
// error box, the message tab in front, the gauge hidden, the commands back.
TEST_F(JanelaImportacao, ErroDoBancoNaImportacaoNomeiaOArquivo) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    gravaDocumentos({emitida()});
    // Added by hand beside nota0.xml: a recipient name of 300 characters makes the database reject
    // this second document.
    nfeteste::grava(xmls.filePath(QStringLiteral("nota1.xml")),
                    nfeteste::comNome(modelos.monta(emitida(2)), nfeteste::kCliente, QByteArray(300, 'N')));
    w.cxButton2->click();
    const QStringList l = log();
    // Fatal, because the checks below index the list up to l[2].
    ASSERT_EQ(l.size(), 3) << l.join(QLatin1Char('\n')).toStdString();
    // Drops the leading ": ", leaving the text that the error box must show word for word.
    const QString erro = l[1].mid(2);
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro ao gravar no banco de dados o arquivo nota1.xml: ")))
        << l[1].toStdString();
    EXPECT_EQ(l[2], QStringLiteral("-Processo concluido com erros"));
    ASSERT_EQ(ScriptedUI::current().messages.size(), 1u);
    EXPECT_EQ(ScriptedUI::current().messages[0].text, erro);
    EXPECT_EQ(ScriptedUI::current().messages[0].icon, platform::UserInterface::Icon::Error);
    EXPECT_EQ(w.PageControl1->currentIndex(), 2);
    EXPECT_FALSE(w.Gauge1->isVisibleTo(&w));
    EXPECT_TRUE(w.cxButton1->isEnabled() && w.cxButton2->isEnabled());
    // nota0.xml was stored before the failure and stays: an error does not undo the documents
    // already imported.
    EXPECT_EQ(linhas(), 1);
}

} // namespace

namespace {

// The demo folders shipped with the program import into the demo store
// (CNPJ 11.222.333/0001-81). QUORIX_CAPTURA names a file for a picture of
// the window afterwards.
TEST_F(JanelaImportacao, PastasDeDemonstracao) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    const QString demo = QStringLiteral(QUORIX_SOURCE_DIR "/demo/nfe/");
    // One answer per click, in click order: the entry folder, then the exit folder.
    ScriptedUI::current().files = {demo + QStringLiteral("entrada/NFe-22333444000181-000001201.xml"),
                                   demo + QStringLiteral("saida/NFe-000000501.xml")};
    w.cxButton1->click();
    EXPECT_EQ(linhas(), 3) << "the cancelled received document is passed over";
    EXPECT_EQ(log()
                  .filter(QStringLiteral("NF-e recebida cancelada, não importada: modelo 55, série 2, número 88, "
                                         "chave "))
                  .size(),
              1);
    w.cxButton2->click();
    // 3 entry documents plus the 5 of the exit folder.
    EXPECT_EQ(linhas(), 8);
    // Model 65 is the NFC-e, so the exit folder holds three of them and two NF-e.
    EXPECT_EQ(
        banco->scalar(QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada WHERE Modelo = '65'")).toInt(),
        3);
    EXPECT_EQ(ScriptedUI::current().texts(),
              (QStringList{QStringLiteral("Processo concluido...XMLs entrada importado com sucesso: 4 arquivos na "
                                          "pasta: 3 documentos gravados, 0 já gravados, 1 NF-e recebida cancelada "
                                          "ou denegada, 0 arquivos não importados") +
                               apptest::LinhaDoLog(pasta.path()),
                           QStringLiteral("Processo concluido...XMLs de Saída importado com sucesso: 5 arquivos na "
                                          "pasta: 5 documentos gravados, 0 já gravados, 0 arquivos não importados") +
                               apptest::LinhaDoLog(pasta.path())}));
    const QString captura = qEnvironmentVariable("QUORIX_CAPTURA");
    if (!captura.isEmpty()) {
        w.resize(1000, 640);
        w.PageControl1->setCurrentIndex(2);
        w.show();
        // Lets the pending show, resize and layout events run before the window is drawn into the
        // picture.
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.grab().save(captura));
    }
}

} // namespace

namespace {

// The database server ended the program's connection between two commands:
// the next command opens it again and runs, with no error shown.
TEST_F(JanelaImportacao, ConexaoDerrubadaReabreNoProximoComando) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    // Firebird's number for the current attachment; RDB$DATABASE has a single row, so the query
    // returns one value.
    const QString atual = QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    const qlonglong antes = DM->conecta.ExecSQLScalar(atual).toLongLong();
    // In Firebird, deleting a row of MON$ATTACHMENTS ends that attachment, here the program's own,
    // as a server-side disconnection would.
    banco->exec(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"), {antes});
    gravaDocumentos({nfeteste::Documento{}});
    w.cxButton1->click();
    EXPECT_EQ(ScriptedUI::current().texts(),
              QStringList{QStringLiteral("Processo concluido...XMLs entrada importado com sucesso: 1 arquivo na pasta: "
                                         "1 documento gravado, 0 já gravados, 0 arquivos não importados") +
                          apptest::LinhaDoLog(pasta.path())});
    EXPECT_EQ(linhas(), 1);
    // A different attachment number shows that the connection was really replaced; without this
    // check the test would also pass if the old one had never been ended.
    EXPECT_NE(DM->conecta.ExecSQLScalar(atual).toLongLong(), antes);
}

} // namespace
