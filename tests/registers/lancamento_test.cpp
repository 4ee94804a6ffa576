// The register 1601 launch window and its list: each kind's row, the two
// checks, the proposed period, the list's Valor and the store-checked delete.

#include "cadastroteste.h"

#include "registers/janelas/tf_instituicao_financeira.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace registers;
using cadastroteste::Depois;

namespace {

// Drives the register 1601 launch window and its list through their own widgets and checks the
// rows, messages, captions and focus that come out. Each test starts from one seeded institution
// and a fixed current date, so the proposed dates can be foreseen. What a save did is read back by
// SQL, not from the window. Messages pile up in one shared scripted UI, so a test resets it
// wherever the next check compares the whole list of messages.
class Lancamento : public cadastroteste::Cadastro {
protected:
    void SetUp() override {
        Cadastro::SetUp();
        // The spaces around the name and after the CNPJ matter: the ICMS launch is expected to
        // store both trimmed and the other two kinds to keep them, which a tidy fixture could not
        // tell apart.
        banco.exec(QStringLiteral("INSERT INTO sped_instituicao_financeira (CNPJ, Nome, Situacao) VALUES "
                                  "('01027058000191 ', ' CIELO S.A. ', 'ATIVA')"));
    }
    // Hoje is replaced after the base context is built, so the dates the windows propose don't
    // depend on the day of the run. The default store 3 is the last field of the expected rows.
    registers::TContextoCadastro contextoDe(const QDate& hoje, int loja = 3) {
        auto c = contexto(loja, QStringLiteral("003"));
        c.Hoje = hoje;
        return c;
    }
    // Lancamento rows as "date|name|CNPJ|ICMS|ISS|OUTROS|store".
    QStringList lancamentos() const {
        QSqlQuery q(banco.db());
        // The amounts are cast to text in SQL so they compare exactly, with two decimals and no
        // floating-point formatting. Ordering by the id puts the newest launch last.
        EXPECT_TRUE(q.exec(
            QStringLiteral("SELECT Lancamentos_data, Lanc_Nome_Instituicao_Financ, Lanc_CNPJ_Instituicao_Financ, "
                           "CAST(Lancamentos_Valor_ICMS AS VARCHAR(20)), CAST(Lancamentos_Valor_ISS AS VARCHAR(20)), "
                           "CAST(Lancamentos_Valor_OUTROS AS VARCHAR(20)), CodLoja_Lanc FROM sped_lancamentos ORDER BY "
                           "IdLancamento")));
        QStringList r;
        while (q.next()) {
            QStringList l;
            l << q.value(0).toDate().toString(Qt::ISODate);
            // Column 0 is the date, already added in ISO form, so the loop starts at 1. The bound
            // 7 is the number of selected columns and must change together with the SELECT.
            for (int i = 1; i < 7; ++i)
                l << platform::TextoDoCampo(q.value(i));
            r << l.join('|');
        }
        return r;
    }
};

TEST_F(Lancamento, CadaTipoGravaSuaColuna) {
    struct Caso {
        // A pointer to member lets the table name a radio button before any window exists; it is
        // applied to the new window that each case creates.
        QRadioButton* TF_instituicao_financeira::*operacao;
        double valor;
        const char* linha;
    };
    // The amount goes to the column of the chosen kind and the other two hold 0.00, not NULL. The
    // third case shows that a value of zero is still saved.
    const Caso casos[] = {
        {&TF_instituicao_financeira::rb_produto, 1234.56, "2024-01-20|CIELO S.A.|01027058000191|1234.56|0.00|0.00|3"},
        {&TF_instituicao_financeira::rb_servico, 150, "2024-01-20| CIELO S.A. |01027058000191 |0.00|150.00|0.00|3"},
        {&TF_instituicao_financeira::rb_outros, 0, "2024-01-20| CIELO S.A. |01027058000191 |0.00|0.00|0.00|3"},
    };
    QStringList esperadas;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        testsupport::ScriptedUI::current().reset();
        TF_instituicao_financeira w(contextoDe(QDate(2024, 1, 20)));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Sistema de Vendas KOVRAN - [ Instituição Financeira ]"));
        EXPECT_EQ(w.txt_data->date(), QDate(2024, 1, 20));
        w.cb_instituicao->setCurrentIndex(0);
        w.txt_valor->setValue(c.valor);
        (w.*c.operacao)->setChecked(true);
        mostraAtiva(&w);
        w.btn_salvar->click();
        EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Lançamento do registro 1601 realizado com sucesso")});
        EXPECT_FALSE(w.isVisible()); // closed
        esperadas << QString::fromUtf8(c.linha);
        // The expected rows accumulate over the cases, so each pass also proves that the earlier
        // launches were left as they were.
        EXPECT_EQ(lancamentos(), esperadas);
    }
}

// Two refused saves in a row: the first has a kind but no institution, the second an institution
// but no kind, because the clearing in between unchecks it. The messages are not reset, so both
// are compared in order.
TEST_F(Lancamento, SemInstituicaoOuSemTipoNadaGrava) {
    TF_instituicao_financeira w(contextoDe(QDate(2024, 1, 20)));
    w.rb_servico->setChecked(true);
    w.btn_salvar->click();
    w.cb_instituicao->setCurrentIndex(0);
    w.btn_excluirClick(); // "Limpar": value 0, no operation; lookup and date stay
    EXPECT_EQ(w.btn_excluir->text(), QStringLiteral("Limpar"));
    EXPECT_FALSE(w.rb_servico->isChecked());
    EXPECT_EQ(w.cb_instituicao->currentIndex(), 0);
    w.btn_salvar->click();
    // Fatal on purpose of the indexing below: at(0) and at(1) need both messages to be there.
    ASSERT_EQ(testsupport::ScriptedUI::current().messages.size(), 2u);
    EXPECT_EQ(mensagens(), (QStringList{QStringLiteral("Atenção! você deve escolher uma instituição financeira"),
                                        QStringLiteral("Você deve escolher um tipo de operação para a instituição")}));
    EXPECT_EQ(testsupport::ScriptedUI::current().messages.at(0).caption, QStringLiteral("QUORIX SPED"));
    EXPECT_EQ(testsupport::ScriptedUI::current().messages.at(1).caption, QStringLiteral("KOVRAN"));
    EXPECT_TRUE(lancamentos().isEmpty());
}

TEST_F(Lancamento, EnterNaInstituicaoENoValorVaiAoSalvar) {
    TF_instituicao_financeira w(contextoDe(QDate(2024, 1, 20)));
    mostraAtiva(&w);
    // The casts give the combo box and the spin box one common type, which the braced list needs
    // for its element type to be deduced.
    for (QWidget* origem : {static_cast<QWidget*>(w.cb_instituicao), static_cast<QWidget*>(w.txt_valor)}) {
        origem->setFocus();
        // The key goes to whichever widget holds the focus, as a real keystroke would. That needs
        // the window shown and active, since Qt reports no focus widget otherwise.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w.btn_salvar);
    }
    // Moving the focus must not save by itself. The single message after the next Enter therefore
    // comes from the save button.
    EXPECT_TRUE(mensagens().isEmpty());
    QTest::keyClick(w.btn_salvar, Qt::Key_Return); // Enter on "Salvar" saves
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Atenção! você deve escolher uma instituição financeira")});
    EXPECT_TRUE(lancamentos().isEmpty());
}

// Opened on 2024-02-10 the list proposes February; Valor is the sum with a
// missing amount counted as zero; the delete keeps another store's launch.
TEST_F(Lancamento, ListaPeriodoValorEExclusao) {
    // Fields are date, ICMS, ISS, OUTROS and store. The 29th is inserted before the 15th, so the
    // order of the list can't be mere insertion order, and the March row lies outside the proposed
    // period.
    const char* linhas[][5] = {{"2024-02-01", "150.00", "0", "0", "3"},
                               {"2024-02-29", nullptr, "1234.5", nullptr, "3"},
                               {"2024-02-15", "0", "0", "7.25", "4"},
                               {"2024-03-01", "9", "0", "0", "3"}};
    for (const auto& l : linhas)
        banco.exec(QStringLiteral("INSERT INTO sped_lancamentos (Lancamentos_data, Lanc_Nome_Instituicao_Financ, "
                                  "Lancamentos_Valor_ICMS, Lancamentos_Valor_ISS, Lancamentos_Valor_OUTROS, "
                                  "CodLoja_Lanc) VALUES (CAST(? AS DATE), 'CIELO', ?, ?, ?, ?)"),
                   {l[0], l[1] ? QVariant(l[1]) : QVariant(QMetaType::fromType<QString>()),
                    l[2] ? QVariant(l[2]) : QVariant(QMetaType::fromType<QString>()),
                    l[3] ? QVariant(l[3]) : QVariant(QMetaType::fromType<QString>()), QString::fromLatin1(l[4])});
    TF_consultarlancamento w(contextoDe(QDate(2024, 2, 10)));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Buscar Lançamento no Registro 1601"));
    EXPECT_EQ(w.DataInicial->date(), QDate(2024, 2, 1));
    // The period is the whole month of Hoje: 10 February 2024 gives the 1st to the 29th, 2024
    // being a leap year.
    EXPECT_EQ(w.DataFinal->date(), QDate(2024, 2, 29));
    w.btn_buscar->click();
    EXPECT_TRUE(mensagens().isEmpty());
    // Reads the grid as the user sees it: the visual position is mapped to the logical column and
    // hidden columns are skipped.
    auto grade = [&] {
        QStringList r;
        for (int i = 0; i < w.Modelo->rowCount(); ++i) {
            QStringList l;
            const QHeaderView* cab = w.DBGrid1->horizontalHeader();
            for (int v = 0; v < cab->count(); ++v)
                if (!cab->isSectionHidden(cab->logicalIndex(v)))
                    l << w.Modelo->index(i, cab->logicalIndex(v)).data().toString();
            r << l.join('|');
        }
        return r;
    };
    // columns in their order: Código, Nome Razão Social, Data, Valor
    const QStringList g = grade();
    // Three of the four launches fall in February. The one of store 4 is among them, so the list
    // is not limited to the current store, although the delete is.
    ASSERT_EQ(g.size(), 3);
    EXPECT_TRUE(g[0].endsWith("|CIELO|01/02/2024|150,00")) << g[0].toStdString();
    EXPECT_TRUE(g[1].endsWith("|CIELO|15/02/2024|7,25")) << g[1].toStdString();
    // NULL + 1234.5 + NULL must give 1.234,50; a plain SQL sum would turn NULL. Only the ending is
    // compared because the leading code is assigned by the database.
    EXPECT_TRUE(g[2].endsWith("|CIELO|29/02/2024|1.234,50")) << g[2].toStdString();
    QHeaderView* cab = w.DBGrid1->horizontalHeader();
    QStringList titulos;
    for (int v = 0; v < cab->count(); ++v)
        if (!cab->isSectionHidden(cab->logicalIndex(v)))
            titulos << w.Modelo->headerData(cab->logicalIndex(v), Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"Código", "Nome Razão Social", "Data", "Valor"}));

    // another store's launch stays, and the message says so
    w.DBGrid1->selectRow(1);
    // Row 1 is the launch of 15/02 from store 4 while the window runs as store 3, so all four rows
    // must survive.
    w.EnviarSPEDparaContabilidade1->trigger();
    EXPECT_EQ(mensagens(),
              QStringList{QStringLiteral("Atenção! lançamento não foi excluido: ele não pertence à loja atual")});
    EXPECT_EQ(conta(QStringLiteral("sped_lancamentos")), 4);
    testsupport::ScriptedUI::current().reset();
    w.DBGrid1->selectRow(0);
    w.EnviarSPEDparaContabilidade1->trigger();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Lançamento excluido com sucesso")});
    EXPECT_EQ(conta(QStringLiteral("sped_lancamentos")), 3);
    // The list follows the delete without a new search: three rows shown less one.
    EXPECT_EQ(w.Modelo->rowCount(), 2);

    testsupport::ScriptedUI::current().reset();
    w.DataInicial->setDate(QDate(2023, 1, 1));
    w.DataFinal->setDate(QDate(2023, 1, 31));
    w.btn_buscar->click();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Atenção! não existe registro nesse período")});
    w.EnviarSPEDparaContabilidade1->trigger(); // nothing listed: nothing happens
    EXPECT_EQ(mensagens().size(), 1);
}

TEST_F(Lancamento, BuscarAbreAListaELimparFechaAsOperacoesAoFechar) {
    TF_instituicao_financeira w(contextoDe(QDate(2024, 2, 10)));
    bool aberta = false;
    // Set up before the click, because the list opens and must be closed while the click is still
    // running. The global pointer is set only while the list is open and is null again afterwards.
    Depois([&] {
        ASSERT_NE(F_consultarlancamento, nullptr);
        aberta = F_consultarlancamento->isVisible();
        F_consultarlancamento->close();
    });
    w.btn_buscar->click();
    EXPECT_TRUE(aberta);
    EXPECT_EQ(F_consultarlancamento, nullptr);
    mostraAtiva(&w);
    EXPECT_TRUE(w.rb_produto->isVisibleTo(&w));
    w.close();
    // isVisibleTo ignores that the window itself is closed, so false here means the radio button
    // was hidden explicitly.
    EXPECT_FALSE(w.rb_produto->isVisibleTo(&w)); // the close handler hides the three choices
}

} // namespace
