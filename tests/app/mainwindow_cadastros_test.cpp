// The main window's register commands: each window's lifetime, the commands
// off while an import or generation runs, the settings reloaded after the
// current store's company row is saved, a launch saved through the
// windows reaching register 1601 of the generated file, and the balances
// between months listed, entered, corrected and deleted.

#include "apptest.h"

#include "app/inicializacao.h"
#include "app/tf_sped_fsical.h"
#include "generation_icms_ipi/geracaoteste.h"
#include "registers/janelas/tf_empresa.h"
#include "registers/janelas/tf_instituicao_financeira.h"
#include "registers/janelas/tf_participante.h"
#include "registers/janelas/tf_pis_cofins.h"
#include "registers/janelas/tf_saldos.h"
#include "registers/saldos.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

using namespace app;
using testsupport::ScriptedUI;

namespace {

// Starts the program on a database with one store and drives the main window's actions. The
// register windows are modal, so trigger() returns only once the window has closed; each test
// therefore queues its steps with depois() first, and they run inside the window's own event loop.
// Results needed afterwards are copied to locals, because most of these windows are destroyed on
// closing.
class JanelaCadastros : public apptest::BancoFixture {
protected:
    void SetUp() override {
        apptest::BancoFixture::SetUp();
        // The store has to exist before the start-up below, which creates the windows on this
        // database.
        criaLojaUmComRetaguarda();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // F_sped_fsical without checking it.
        ASSERT_TRUE(CriaProgramaEJanelas(config));
        // Drops whatever the start-up displayed, so that texts() holds only the messages of the
        // test itself.
        ScriptedUI::current().reset();
    }
    void TearDown() override {
        // The windows and the data module are released while the database they use still exists.
        LiberaProgramaEJanelas();
        apptest::BancoFixture::TearDown();
    }
    // Must be called before the trigger() it serves: called after, it would come too late to close
    // the modal window. The main window is the timer's context, so the step is dropped if that
    // window is destroyed first.
    template <typename F> static void depois(F acao) { QTimer::singleShot(0, F_sped_fsical, acao); }
};

TEST_F(JanelaCadastros, JanelasCriadasAoPedirELiberadasAoFechar) {
    TF_sped_fsical& w = *F_sped_fsical;
    struct Caso {
        QAction* acao;
        // A function rather than a pointer, because the global is null when this table is built
        // and is set only while the window is open.
        std::function<QDialog*()> janela;
        const char* titulo;
    };
    const Caso casos[] = {
        {w.EnviarSPEDparaContabilidade1, [] { return registers::F_empresa; }, "Cadastro de Empresa"},
        {w.CdastrarParticipanetenoBloco16011, [] { return registers::F_participante; },
         "Cadastro de Participante no Bloco 1601"},
        {w.GerarBloco16011, [] { return registers::F_instituicao_financeira; },
         "Sistema de Vendas KOVRAN - [ Instituição Financeira ]"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        // The second round shows that the command creates a window again after the first one was
        // released and its global set back to null.
        for (int vez = 0; vez < 2; ++vez) {
            bool vista = false;
            depois([&] {
                QDialog* j = c.janela();
                // A failed ASSERT inside a lambda leaves only the lambda; vista then stays false
                // and the check after trigger() fails too.
                ASSERT_NE(j, nullptr);
                vista = j->isVisible() && j->isModal() && j->parent() == F_sped_fsical &&
                        j->windowTitle() == QString::fromUtf8(c.titulo);
                // Ends the modal loop; without it trigger() would never return and the test would
                // hang.
                j->close();
            });
            c.acao->trigger();
            EXPECT_TRUE(vista);
            EXPECT_EQ(c.janela(), nullptr);
        }
    }
    // the pop-up menu runs the same handlers
    bool vista = false;
    depois([&] {
        vista = registers::F_empresa != nullptr;
        if (registers::F_empresa)
            registers::F_empresa->close();
    });
    w.AcoesPopup.at(0)->trigger();
    EXPECT_TRUE(vista);
}

// The same CST window all the run: unsaved edits stay, the table is not read again.
TEST_F(JanelaCadastros, JanelaDeCstMantidaComAsEdicoes) {
    // Twelve rows with the same codes, so that a difference seen later can come only from the edit
    // or from the UPDATE below. Row index is ID minus one: Edicoes[10] is ID 11 and Edicoes[0] is
    // ID 1, and column 3 shows CST_PIS_ENTRADA.
    for (int id = 1; id <= 12; ++id)
        banco->exec(QStringLiteral("INSERT INTO sped_cst_conversao (ID, CST_PIS_SAIDA, CST_PIS_ENTRADA) VALUES (?, "
                                   "'01', '50')"),
                    {id});
    registers::TF_pis_cofins* primeira = nullptr;
    depois([&] {
        primeira = registers::F_pis_cofins;
        ASSERT_NE(primeira, nullptr);
        primeira->Edicoes[10][3]->setText(QStringLiteral("7"));
        primeira->btn_buscar->click(); // "Fechar"
    });
    F_sped_fsical->ConfigurarCSTdoPISeCOFINS1->trigger();
    // Unlike the other registers, closing leaves the global set, and the pointer is still valid
    // for the second opening.
    ASSERT_EQ(registers::F_pis_cofins, primeira);
    // Changed behind the window's back: a window that read the table again would show 99 in the
    // first row, while the kept one still shows 50.
    banco->exec(QStringLiteral("UPDATE sped_cst_conversao SET CST_PIS_ENTRADA = '99' WHERE ID = 1"));
    QString mostrado11, mostrado1;
    depois([&] {
        mostrado11 = registers::F_pis_cofins->Edicoes[10][3]->text();
        mostrado1 = registers::F_pis_cofins->Edicoes[0][3]->text();
        registers::F_pis_cofins->close();
    });
    F_sped_fsical->ConfigurarCSTdoPISeCOFINS1->trigger();
    EXPECT_EQ(registers::F_pis_cofins, primeira);
    EXPECT_EQ(mostrado11, QStringLiteral("7"));
    EXPECT_EQ(mostrado1, QStringLiteral("50"));
    // Closing with an unsaved edit neither asks nor warns.
    EXPECT_TRUE(ScriptedUI::current().texts().isEmpty());
}

TEST_F(JanelaCadastros, ComandosDesligadosDuranteUmaImportacao) {
    TF_sped_fsical& w = *F_sped_fsical;
    QAction* acoes[] = {w.EnviarSPEDparaContabilidade1, w.CdastrarParticipanetenoBloco16011, w.GerarBloco16011,
                        w.ConfigurarCSTdoPISeCOFINS1};
    for (QAction* a : acoes)
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    {
        // The commands are off for as long as this object lives: its destructor, at the end of the
        // block, enables them again, which the last loop checks.
        const TF_sped_fsical::TComandosOcupados ocupados(w, TF_sped_fsical::TTrabalho::Importacao);
        for (QAction* a : acoes)
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        for (int i : {0, 1, 2, 5})
            EXPECT_FALSE(w.AcoesPopup.at(i)->isEnabled());
        // a handler reached anyway opens nothing
        w.EnviarSPEDparaContabilidade1Click(nullptr);
        // Calling the handlers directly bypasses the disabled actions, so the handlers need a
        // check of their own. No closing step is queued here, so a window opened by mistake would
        // block the test.
        w.ConfigurarCSTdoPISeCOFINS1Click(nullptr);
        EXPECT_EQ(registers::F_empresa, nullptr);
        EXPECT_EQ(registers::F_pis_cofins, nullptr);
    }
    for (QAction* a : acoes)
        EXPECT_TRUE(a->isEnabled());
}

// From the program's windows to the file: the company's settings, an
// institution and a launch saved through them, then the generation with
// "Bloco 1601" "SIM" carries the launch in its 1601.
TEST_F(JanelaCadastros, LancamentoSalvoChegaAo1601DoArquivo) {
    TF_sped_fsical& w = *F_sped_fsical;
    // The starting value is checked so that the 1 read after saving can come only from the reload.
    EXPECT_EQ(DM->REGISTRO_1601_SPED_COMPLETO, 0);
    depois([] {
        registers::TF_empresa& e = *registers::F_empresa;
        EXPECT_EQ(e.txt_lojaquorix->text(), QStringLiteral("001"));
        e.rg_registro1601->SetItemIndex(1);
        e.rg_tributacao->SetItemIndex(1);
        // The code is text, and its leading zero has to survive the save and the reload.
        e.Edicao("CODIGO_RECEITA_REGISTRO_E116")->setText(QStringLiteral("0507"));
        e.btn_confirmar->click();
        e.btn_fechar->click();
    });
    w.EnviarSPEDparaContabilidade1->trigger();
    EXPECT_EQ(ScriptedUI::current().texts(),
              QStringList{QStringLiteral("Atenção...dados empresa alterado com sucesso")});
    // the data module reads the saved settings; the tab's switch keeps the user's choice
    EXPECT_EQ(DM->REGISTRO_1601_SPED_COMPLETO, 1);
    EXPECT_EQ(DM->TRIBUTACAO_COMPLETO, 1);
    EXPECT_EQ(DM->CODIGO_RECEITA_REGISTRO_E116, QStringLiteral("0507"));
    // Saving the setting as 1 does not move this switch, which is why the test sets it to "SIM"
    // itself before generating.
    EXPECT_EQ(w.txt_bloco_1601->currentText(), QStringLiteral("NAO"));

    depois([] {
        registers::TF_participante& p = *registers::F_participante;
        p.txt_razao_social->setText(QStringLiteral("ITAU UNIBANCO S.A."));
        // This number links the records: it is the participant's key in 0150 and the institution's
        // in 1601.
        p.txt_cnpj_cpf->setText(QStringLiteral("60701190000104"));
        p.txt_endereco->setText(QStringLiteral("PRACA ALFREDO EGYDIO"));
        p.txt_numero->setText(QStringLiteral("100"));
        p.txt_bairro->setText(QStringLiteral("JABAQUARA"));
        p.txt_cidade->setText(QStringLiteral("SAO PAULO"));
        p.txt_uf->setText(QStringLiteral("SP"));
        p.txt_cod_municipio->setText(QStringLiteral("3550308"));
        p.btn_salvar->click();
        p.BitBtn1->click();
    });
    w.CdastrarParticipanetenoBloco16011->trigger();

    depois([] {
        registers::TF_instituicao_financeira& l = *registers::F_instituicao_financeira;
        // The only institution offered is the participant saved just before, so the register must
        // be filled in this order.
        ASSERT_EQ(l.cb_instituicao->count(), 1);
        l.cb_instituicao->setCurrentIndex(0);
        l.txt_data->setDate(QDate(2024, 1, 20));
        l.txt_valor->setValue(150);
        // The service option decides the column: the 150 comes out as the second of the three
        // values of 1601, with 0,00 on both sides.
        l.rb_servico->setChecked(true);
        l.btn_salvar->click(); // saves and closes
    });
    w.GerarBloco16011->trigger();
    // Nothing here called close() on the window; saving alone ended it and released it.
    EXPECT_EQ(registers::F_instituicao_financeira, nullptr);
    EXPECT_EQ(ScriptedUI::current().texts().last(),
              QStringLiteral("Lançamento do registro 1601 realizado com sucesso"));

    // The period must contain the launch's day, 20 January, for it to be carried in the file.
    w.DE_Inicio->setDate(QDate(2024, 1, 1));
    w.DE_Final->setDate(QDate(2024, 1, 31));
    w.txt_bloco_1601->setCurrentText(QStringLiteral("SIM"));
    // Leaves only the generation's messages, which the check below prints if no file was written.
    ScriptedUI::current().reset();
    w.Button_Gerar->click();
    const QByteArray f =
        geracaoteste::LeArquivo(pasta.filePath(QStringLiteral("SPED/ICMS_IPI/SPED_ICMS_IPI_012024_Loja001.txt")));
    ASSERT_FALSE(f.isEmpty()) << ScriptedUI::current().texts().join('\n').toStdString();
    // The seventh indicator is the one that announces 1601, and it is the only S of the line.
    EXPECT_EQ(geracaoteste::Linhas(f, "|1010|"), QStringList{"|1010|N|N|N|N|N|N|S|N|N|N|N|N|N|"});
    EXPECT_EQ(geracaoteste::Linhas(f, "|1601|"), QStringList{"|1601|60701190000104||0,00|150,00|0,00|"});
    // The prefix includes the number, so a size of 1 also shows that the participant is written
    // once.
    const QStringList participante = geracaoteste::Linhas(f, "|0150|60701190000104|");
    ASSERT_EQ(participante.size(), 1);
    EXPECT_TRUE(participante[0].startsWith("|0150|60701190000104|ITAU UNIBANCO S.A.|1058|60701190000104|||3550308|"))
        << participante[0].toStdString();
}

// The grid of "Saldos entre Períodos": period, register, balance and
// situation of each row.
QStringList GradeDeSaldos(const registers::TF_saldos& j) {
    QStringList r;
    for (int i = 0; i < j.Grade->rowCount(); ++i)
        r << QStringList{j.Grade->item(i, 0)->text(), j.Grade->item(i, 2)->text(), j.Grade->item(i, 8)->text(),
                         j.Grade->item(i, 9)->text()}
                 .join('|');
    return r;
}

TEST_F(JanelaCadastros, SaldosEntrePeriodosListaInformaCorrigeEExclui) {
    TF_sped_fsical& w = *F_sped_fsical;
    QMenu* bloco1601 = nullptr;
    // The submenu is looked up by its title in the menu bar, which shows that the command can be
    // reached there and does not merely exist as an action.
    for (QAction* a : w.menuBar()->actions())
        if (a->text() == QStringLiteral("Bloco 1601"))
            bloco1601 = a->menu();
    ASSERT_NE(bloco1601, nullptr);
    EXPECT_TRUE(bloco1601->actions().contains(w.SaldosEntrePeriodos1));
    EXPECT_EQ(w.SaldosEntrePeriodos1->text(), QStringLiteral("Saldos entre Períodos"));

    // what a generation of January 2024 stored
    registers::TSaldoPeriodo gerado;
    gerado.Registro = registers::TSaldosPeriodo::E110;
    gerado.Campo = registers::TSaldosPeriodo::CampoE110;
    gerado.Saldo = platform::Currency(510);
    // Stored for store 1 with the period as year times 100 plus month: 202401 is shown as 01/2024
    // in the grid.
    registers::TSaldosPeriodo(banco->db()).SubstituiGerados(1, 202401, registers::TArquivoSaldo::IcmsIpi, {gerado});

    bool vista = false;
    QStringList inicial, informado, corrigido, final;
    QStringList mensagens;
    depois([&] {
        registers::TF_saldos* j = registers::F_saldos;
        ASSERT_NE(j, nullptr);
        vista = j->isVisible() && j->isModal() && j->windowTitle() == QStringLiteral("Saldos entre Períodos");
        inicial = GradeDeSaldos(*j);

        // December 2023's opening balance, entered
        j->btn_novo->click();
        j->txt_periodo->setDate(QDate(2023, 12, 1));
        j->cb_tipo->setCurrentIndex(0);
        j->txt_saldo->setValue(600);
        j->btn_salvar->click();
        // The latest period comes first whatever the order of entry, so the generated January row
        // stays at index 0 and December takes index 1. The steps below rely on this.
        informado = GradeDeSaldos(*j);

        // a generated row is not deleted; corrected, it becomes entered
        j->Grade->selectRow(0);
        // The buttons act on the line chosen here, which the test does explicitly after selecting
        // the row.
        j->EscolheLinha(0);
        j->btn_excluir->click();
        // The refused deletion leaves the same line chosen, so this value corrects January's 510
        // to 500 instead of adding a third row.
        j->txt_saldo->setValue(500);
        j->btn_salvar->click();
        corrigido = GradeDeSaldos(*j);

        // an entered row is deleted
        j->Grade->selectRow(1);
        j->EscolheLinha(1);
        j->btn_excluir->click();
        final = GradeDeSaldos(*j);
        // Copied before closing, in the order shown: entered, deletion refused, corrected,
        // deleted.
        mensagens = ScriptedUI::current().texts();
        j->close();
    });
    w.SaldosEntrePeriodos1->trigger();
    EXPECT_TRUE(vista);
    EXPECT_EQ(registers::F_saldos, nullptr);
    EXPECT_EQ(inicial, QStringList{"01/2024|E110|510,00|gerado"});
    EXPECT_EQ(informado, (QStringList{"01/2024|E110|510,00|gerado", "12/2023|E110|600,00|informado"}));
    EXPECT_EQ(corrigido, (QStringList{"01/2024|E110|500,00|informado", "12/2023|E110|600,00|informado"}));
    EXPECT_EQ(final, QStringList{"01/2024|E110|500,00|informado"});
    EXPECT_EQ(mensagens,
              (QStringList{"Saldo informado gravado com sucesso.",
                           "Atenção! Um saldo gerado não é excluído: a próxima geração do seu período o grava de "
                           "novo. Para corrigi-lo, altere-o (ele passa a ser informado).",
                           "Saldo informado gravado com sucesso.", "Saldo informado excluído com sucesso."}));

    // what the next generation reads
    const QList<registers::TSaldoPeriodo> linhas = registers::TSaldosPeriodo(banco->db()).Lista(1);
    ASSERT_EQ(linhas.size(), 1);
    // Read from the database through a new object, so the correction was stored and not just
    // displayed: January holds 500 and is marked as entered, and December is gone.
    EXPECT_EQ(linhas[0].Periodo, 202401);
    EXPECT_EQ(linhas[0].Saldo, platform::Currency(500));
    EXPECT_TRUE(linhas[0].Informado);
}

} // namespace
