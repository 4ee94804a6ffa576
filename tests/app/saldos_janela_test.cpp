// The window "Saldos entre Períodos" of menu "Bloco 1601": the current
// store's balances listed as generated or entered, an opening balance
// entered, a generated row corrected (it becomes entered) and kept from
// deletion, an entered row deleted.

#include "apptest.h"

#include "app/inicializacao.h"
#include "app/tf_sped_fsical.h"
#include "registers/janelas/tf_saldos.h"
#include "registers/saldos.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace app;
using platform::Currency;
using registers::TSaldoPeriodo;
using registers::TSaldosPeriodo;
using testsupport::ScriptedUI;

namespace {

// Drives the balances window through its menu action, as a user would, and compares the grid after
// each step. The window is modal, so the steps are queued beforehand and run inside its event
// loop; they store what they see in the test's variables, which are checked once the window has
// closed. The database is read again at the end, to confirm that the grid showed what was really
// stored.
class JanelaSaldos : public apptest::BancoFixture {
protected:
    // The order matters: the base fixture comes first, then the store, then the windows, and the
    // scripted answers are reset last so that start-up messages don't count.
    void SetUp() override {
        apptest::BancoFixture::SetUp();
        criaLojaUmComRetaguarda();
        ASSERT_TRUE(CriaProgramaEJanelas(config));
        ScriptedUI::current().reset();
    }
    // Undoes SetUp in reverse: the windows go before the base fixture is torn down.
    void TearDown() override {
        LiberaProgramaEJanelas();
        apptest::BancoFixture::TearDown();
    }
    // A zero timer runs acao when an event loop next takes events, here the one of the modal
    // window, since trigger() does not return before that window closes.
    template <typename F> static void depois(F acao) { QTimer::singleShot(0, F_sped_fsical, acao); }

    // The grid's rows: period, register, balance and situation.
    static QStringList Grade(const registers::TF_saldos& j) {
        QStringList r;
        for (int i = 0; i < j.Grade->rowCount(); ++i)
            r << QStringList{j.Grade->item(i, 0)->text(), j.Grade->item(i, 2)->text(), j.Grade->item(i, 8)->text(),
                             j.Grade->item(i, 9)->text()}
                     .join('|');
        return r;
    }
};

TEST_F(JanelaSaldos, NoMenuDoBloco1601ListaInformaCorrigeEExclui) {
    TF_sped_fsical& w = *F_sped_fsical;
    QMenu* bloco1601 = nullptr;
    for (QAction* a : w.menuBar()->actions())
        if (a->text() == QStringLiteral("Bloco 1601"))
            bloco1601 = a->menu();
    ASSERT_NE(bloco1601, nullptr);
    EXPECT_TRUE(bloco1601->actions().contains(w.SaldosEntrePeriodos1));
    EXPECT_EQ(w.SaldosEntrePeriodos1->text(), QStringLiteral("Saldos entre Períodos"));

    // what a generation of January 2024 stored
    TSaldoPeriodo gerado;
    gerado.Registro = TSaldosPeriodo::E110;
    gerado.Campo = TSaldosPeriodo::CampoE110;
    gerado.Saldo = Currency(510);
    // The period is year and month as one number, 202401 for January 2024, which the grid shows as
    // 01/2024.
    TSaldosPeriodo(banco->db()).SubstituiGerados(1, 202401, registers::TArquivoSaldo::IcmsIpi, {gerado});

    bool vista = false;
    QStringList inicial, informado, corrigido, final;
    QStringList mensagens;
    // Queued before trigger() below. An ASSERT inside leaves just this lambda, not the test.
    depois([&] {
        registers::TF_saldos* j = registers::F_saldos;
        ASSERT_NE(j, nullptr);
        vista = j->isVisible() && j->isModal() && j->windowTitle() == QStringLiteral("Saldos entre Períodos");
        inicial = Grade(*j);

        // December 2023's opening balance, entered
        j->btn_novo->click();
        j->txt_periodo->setDate(QDate(2023, 12, 1));
        j->cb_tipo->setCurrentIndex(0);
        j->txt_saldo->setValue(600);
        j->btn_salvar->click();
        informado = Grade(*j);

        // a generated row is not deleted; corrected, it becomes entered
        j->Grade->selectRow(0);
        // Row 0 is still January: the December balance entered above was listed after it.
        j->EscolheLinha(0);
        j->btn_excluir->click();
        j->txt_saldo->setValue(500);
        j->btn_salvar->click();
        corrigido = Grade(*j);

        // an entered row is deleted
        j->Grade->selectRow(1);
        // Row 1 is 12/2023, so January's corrected row must be the one that remains.
        j->EscolheLinha(1);
        j->btn_excluir->click();
        final = Grade(*j);
        mensagens = ScriptedUI::current().texts();
        // Ends the modal loop, letting trigger() return and the checks below run.
        j->close();
    });
    w.SaldosEntrePeriodos1->trigger();
    EXPECT_TRUE(vista);
    EXPECT_EQ(registers::F_saldos, nullptr);
    EXPECT_EQ(inicial, QStringList{"01/2024|E110|510,00|gerado"});
    EXPECT_EQ(informado, (QStringList{"01/2024|E110|510,00|gerado", "12/2023|E110|600,00|informado"}));
    EXPECT_EQ(corrigido, (QStringList{"01/2024|E110|500,00|informado", "12/2023|E110|600,00|informado"}));
    EXPECT_EQ(final, QStringList{"01/2024|E110|500,00|informado"});
    // One message for each save or delete, in click order: December saved, January's deletion
    // refused, January saved, December deleted.
    EXPECT_EQ(mensagens,
              (QStringList{"Saldo informado gravado com sucesso.",
                           "Atenção! Um saldo gerado não é excluído: a próxima geração do seu período o grava de "
                           "novo. Para corrigi-lo, altere-o (ele passa a ser informado).",
                           "Saldo informado gravado com sucesso.", "Saldo informado excluído com sucesso."}));

    // what the next generation reads
    const QList<TSaldoPeriodo> linhas = TSaldosPeriodo(banco->db()).Lista(1);
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].Periodo, 202401);
    EXPECT_EQ(linhas[0].Saldo, Currency(500));
    EXPECT_TRUE(linhas[0].Informado);
}

} // namespace
