// The financial institutions window: the CNPJ/CPF field's check, the save
// checks, insert then update by code, the search with its CNPJ retry, rows
// drawn by situation, delete.

#include "cadastroteste.h"

#include "registers/janelas/tf_instituicao_financeira.h"
#include "registers/janelas/tf_participante.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace registers;
using cadastroteste::Depois;

namespace {

// Tests the institutions window from the typing of a CNPJ or CPF to the insert, search, update and
// delete of a row, together with the search query behind it. The window's fields are set directly
// or by key strokes, and the effect is read from the table, the messages and the focus. A search
// opens a second window that copies the chosen row back into the first, and the code it brings
// decides that the next save updates. The last test follows an institution's situation into the
// launch window, where only active ones are offered.
class Participante : public cadastroteste::Cadastro {
protected:
    // Only the CNPJ, name and situation vary. The id is left to the database, so the order of the
    // calls decides it, and the search by the code 2 relies on that.
    void criaInstituicao(const QString& cnpj, const QString& nome, const QString& situacao) {
        banco.exec(QStringLiteral("INSERT INTO sped_instituicao_financeira (CNPJ, Nome, Situacao, Tipo, CodMunicipio, "
                                  "Endereco, Bairro, Numero, Cidade, UF) VALUES (?, ?, ?, 'VENDA', 3550308, "
                                  "'AV PAULISTA', 'BELA VISTA', '1000', 'SAO PAULO', 'SP')"),
                   {cnpj, nome, situacao});
    }
    // Fills the eight text fields that a save requires and leaves the code and the situation
    // alone. The apostrophe in the name would break SQL built by joining text, and the spaces
    // around the address are expected to be stored as they are.
    static void preenche(TF_participante& w) {
        w.txt_razao_social->setText(QStringLiteral("BANCO D'OESTE S.A."));
        w.txt_cnpj_cpf->setText(QStringLiteral("60701190000104"));
        w.txt_endereco->setText(QStringLiteral(" AV BRASIL "));
        w.txt_numero->setText(QStringLiteral("10"));
        w.txt_bairro->setText(QStringLiteral("CENTRO"));
        w.txt_cidade->setText(QStringLiteral("SAO PAULO"));
        w.txt_uf->setText(QStringLiteral("SP"));
        w.txt_cod_municipio->setText(QStringLiteral("3550308"));
    }
    QHash<QString, QString> instituicao(const QString& cnpj) const {
        return linha(QStringLiteral("SELECT * FROM sped_instituicao_financeira WHERE CNPJ = ?"), {cnpj});
    }
};

// Typed (or pasted) into the field, then the focus leaves it.
TEST_F(Participante, ChecagemDoCnpjCpfAoSair) {
    struct Caso {
        const char* nome;
        const char* texto;
        bool colado;
        // Also decides where the focus must end: on the next field when the text passes, back on
        // this one when a message appears.
        const char* mensagem; // empty: passes
        const char* depois;   // the field's text afterwards
        bool selecionado;
    };
    // Repeated digits get no special treatment; the check digits decide. For a CPF of ones the
    // weights 10 to 2 sum to 54, and 540 mod 11 is 1, which matches; the second digit also gives
    // 1. For a CNPJ of ones the weights sum to 58, the remainder by 11 is 3, and the digit would
    // be 8, so it fails.
    const Caso casos[] = {
        {"CNPJ válido", "11222333000181", false, "", "11222333000181", false},
        {"CPF válido", "52998224725", false, "", "52998224725", false},
        {"CNPJ de zeros", "00000000000000", false, "", "00000000000000", false},
        {"CPF de uns", "11111111111", false, "", "11111111111", false},
        {"CNPJ de uns", "11111111111111", false, "Atenção! CNPJ inválido...... por favor verificar", "11111111111111",
         false},
        {"CPF errado", "52998224724", false, "Atenção! CPF inválido......por favor verificar", "52998224724", false},
        {"12 dígitos", "123456789012", false, "O CPF tem 11 nº e CNPJ tem 14 nº. Prencha com números", "123456789012",
         true},
        {"letras digitadas somem", "1a1.2b2233300/0181", false, "", "11222333000181", false},
        {"não dígito colado", "112223330001-8", true, "Atenção! é permitido apenas numeros nesse campo", "", false},
    };
    TF_participante w(contexto());
    mostraAtiva(&w);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        testsupport::ScriptedUI::current().reset();
        // One window serves all the cases, and a refused text keeps the focus in the field.
        // Clearing comes first so that no text of the previous case is left to be checked when the
        // focus leaves, and the field is then entered afresh.
        w.txt_cnpj_cpf->clear();
        w.txt_razao_social->setFocus();
        w.txt_cnpj_cpf->setFocus();
        if (c.colado) {
            QApplication::clipboard()->setText(QString::fromUtf8(c.texto));
            // A paste does not arrive key by key, so the dash is answered with a message and an
            // emptied field, whereas typed letters and punctuation are silently dropped.
            w.txt_cnpj_cpf->paste();
        } else {
            QTest::keyClicks(w.txt_cnpj_cpf, QString::fromUtf8(c.texto));
        }
        w.txt_endereco->setFocus();
        QCoreApplication::processEvents(); // the check runs once the focus has moved
        const QString mensagem = QString::fromUtf8(c.mensagem);
        EXPECT_EQ(mensagens(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        if (!mensagem.isEmpty()) {
            EXPECT_EQ(testsupport::ScriptedUI::current().messages.at(0).caption, QStringLiteral("QUORIX SPED"));
        }
        EXPECT_EQ(w.txt_cnpj_cpf->text(), QString::fromUtf8(c.depois));
        EXPECT_EQ(QApplication::focusWidget(), mensagem.isEmpty() ? w.txt_endereco : w.txt_cnpj_cpf);
        // Only the wrong length leaves text selected, ready to be typed over; wrong check digits
        // leave the text unselected.
        EXPECT_EQ(w.txt_cnpj_cpf->hasSelectedText(), c.selecionado);
    }
    // on entering, the text is reduced to its digits; Enter moves on
    w.txt_razao_social->setFocus();
    w.txt_cnpj_cpf->setText(QStringLiteral("11.222.333/0001-81"));
    w.txt_cnpj_cpf->setFocus();
    EXPECT_EQ(w.txt_cnpj_cpf->text(), QStringLiteral("11222333000181"));
    QTest::keyClick(w.txt_cnpj_cpf, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.cb_situacao);
}

TEST_F(Participante, ChecagensDoSalvarEmOrdem) {
    TF_participante w(contexto());
    // Both arrays follow the order in which the window checks its fields, and index i pairs a
    // field with its message. A new required field needs an entry in each, in preenche and in the
    // bounds of 8.
    QLineEdit* campos[] = {w.txt_razao_social, w.txt_cnpj_cpf, w.txt_endereco, w.txt_numero,
                           w.txt_bairro,       w.txt_cidade,   w.txt_uf,       w.txt_cod_municipio};
    const char* esperadas[] = {"Atenção! Nome Razão Social está em branco",
                               "Atenção! CNPJ/CPF está em branco",
                               "Atenção! Endereço está em branco",
                               "Atenção! número está em branco",
                               "Atenção! bairro está em branco",
                               "Atenção! cidade está em branco",
                               "Atenção! uf está em branco",
                               "Atenção! cód. município está em branco"};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(esperadas[i]);
        testsupport::ScriptedUI::current().reset();
        preenche(w);
        // Every field from i on is blank, so several checks would fail and only the first may
        // speak. With i = 2 the name and CNPJ stay filled, the address and all after it are empty,
        // and only the address message is expected.
        for (int j = i; j < 8; ++j)
            campos[j]->clear();
        campos[i]->clear();
        w.btn_salvar->click();
        EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(esperadas[i])});
        EXPECT_TRUE(testsupport::ScriptedUI::current().messages.at(0).caption.isEmpty()); // a plain message
        // A refused save must leave the table empty, whichever field stopped it.
        EXPECT_EQ(conta(QStringLiteral("sped_instituicao_financeira")), 0);
    }
}

TEST_F(Participante, InsereEDepoisAlteraPeloCodigo) {
    TF_participante w(contexto());
    preenche(w);
    w.cb_situacao->setCurrentIndex(1);
    w.btn_salvar->click();
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_TRUE(w.txt_razao_social->text().isEmpty());
    // After a save the form is ready for a new entry, with the situation back at its first choice.
    // The INATIVA that was chosen must therefore be looked for in the table.
    EXPECT_EQ(w.cb_situacao->currentText(), QStringLiteral("ATIVA"));
    auto i = instituicao(QStringLiteral("60701190000104"));
    EXPECT_EQ(i.value("NOME"), QStringLiteral("BANCO D'OESTE S.A."));
    EXPECT_EQ(i.value("ENDERECO"), QStringLiteral(" AV BRASIL "));
    // The test sets no type anywhere; the window supplies this value on insert.
    EXPECT_EQ(i.value("TIPO"), QStringLiteral("VENDA"));
    EXPECT_EQ(i.value("SITUACAO"), QStringLiteral("INATIVA"));
    EXPECT_EQ(i.value("CODMUNICIPIO"), QStringLiteral("3550308"));
    // Kept to prove further down that the second save changed this same row.
    const QString id = i.value("ID");

    Depois([&] {
        ASSERT_NE(F_consultarparticipante, nullptr);
        TF_consultarparticipante& b = *F_consultarparticipante;
        EXPECT_EQ(b.windowTitle(), QStringLiteral("Buscar Participante"));
        // Setting the text is enough to run the search, with no button pressed; the row count on
        // the next line depends on it.
        b.txt_pesquisa->setText(QStringLiteral("BANCO"));
        ASSERT_EQ(b.Modelo->rowCount(), 1);
        // Space on the grid picks the current row and ends the search, which lets the click below
        // return.
        QTest::keyClick(b.DBGrid1, Qt::Key_Space);
    });
    w.btn_buscar->click();
    EXPECT_EQ(F_consultarparticipante, nullptr);
    // The code now in the field turns the next save into an update: the table still has one row
    // afterwards, with the same id.
    EXPECT_EQ(w.txt_codigo->text(), id);
    EXPECT_EQ(w.txt_cnpj_cpf->text(), QStringLiteral("60701190000104"));
    EXPECT_EQ(w.cb_situacao->currentText(), QStringLiteral("INATIVA"));
    EXPECT_EQ(w.txt_cod_municipio->text(), QStringLiteral("3550308"));
    w.txt_cidade->setText(QStringLiteral("OSASCO"));
    w.cb_situacao->setCurrentIndex(0);
    w.btn_salvar->click();
    EXPECT_EQ(conta(QStringLiteral("sped_instituicao_financeira")), 1);
    i = instituicao(QStringLiteral("60701190000104"));
    EXPECT_EQ(i.value("ID"), id);
    EXPECT_EQ(i.value("CIDADE"), QStringLiteral("OSASCO"));
    EXPECT_EQ(i.value("SITUACAO"), QStringLiteral("ATIVA"));

    // delete by code; the launches naming it stay
    banco.exec(QStringLiteral("INSERT INTO sped_lancamentos (Lanc_CNPJ_Instituicao_Financ, CodLoja_Lanc) VALUES "
                              "('60701190000104', 1)"));
    w.txt_codigo->setText(id);
    // The delete needs only the code, put straight into the field without a search. The launch
    // with the same CNPJ is not removed along with the institution.
    w.btn_excluir->click();
    EXPECT_EQ(conta(QStringLiteral("sped_instituicao_financeira")), 0);
    EXPECT_EQ(conta(QStringLiteral("sped_lancamentos")), 1);
    EXPECT_TRUE(w.txt_codigo->text().isEmpty());
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(Participante, BuscaPeloInicioDoCnpjNaSegundaConsulta) {
    criaInstituicao(QStringLiteral("60701190000104"), QStringLiteral("ITAU"), QStringLiteral("ATIVA"));
    criaInstituicao(QStringLiteral("01027058000191"), QStringLiteral("CIELO"), QStringLiteral("ATIVA"));
    const TCadastroInstituicao cadastro(banco.db());
    auto nomes = [&](const QString& texto) {
        QSqlQuery q = cadastro.Busca(texto);
        QStringList r;
        while (q.next())
            r << platform::TextoDoCampo(q.value(QStringLiteral("Nome")));
        return r;
    };
    // No code or name begins with 6070, so the row can only come from the start of its CNPJ,
    // 60701190000104.
    EXPECT_EQ(nomes(QStringLiteral("6070")), QStringList{"ITAU"});
    EXPECT_EQ(nomes(QStringLiteral("C")), QStringList{"CIELO"});
    EXPECT_EQ(nomes(QStringLiteral("2")), QStringList{"CIELO"}); // the code 2 first
    // An empty text restricts nothing and gives all the institutions, here in the order of their
    // ids.
    EXPECT_EQ(nomes(QString()), (QStringList{"ITAU", "CIELO"}));
    EXPECT_TRUE(nomes(QStringLiteral("X")).isEmpty());
}

TEST_F(Participante, InativaVermelhaNaBuscaEAusenteDosLancamentos) {
    criaInstituicao(QStringLiteral("60701190000104"), QStringLiteral("ITAU"), QStringLiteral("INATIVA"));
    criaInstituicao(QStringLiteral("01027058000191"), QStringLiteral("CIELO"), QStringLiteral("ATIVA"));
    criaInstituicao(QStringLiteral("16501555000157"), QStringLiteral("STONE"), QStringLiteral("ATIVA"));
    TF_participante w(contexto());
    Depois([&] {
        TF_consultarparticipante& b = *F_consultarparticipante;
        b.txt_pesquisa->setText(QStringLiteral("I"));
        ASSERT_EQ(b.Modelo->rowCount(), 1);
        // The colour is read from the model's foreground role, so it is tested without painting
        // the grid.
        EXPECT_EQ(b.Modelo->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        b.txt_pesquisa->setText(QStringLiteral("C"));
        EXPECT_EQ(b.Modelo->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        // nothing found: the messages of Enter and of "Buscar"
        b.txt_pesquisa->setText(QStringLiteral("NADA"));
        QTest::keyClick(b.txt_pesquisa, Qt::Key_Enter);
        b.btn_buscar->click();
        // Any key such as A picks too, not just Space. With no row to copy, the fields of the
        // first window are blanked.
        QTest::keyClick(b.DBGrid1, Qt::Key_A); // an empty result copies empty texts
    });
    // Without a text here beforehand, the check that the empty result cleared the field would pass
    // even if nothing had been copied.
    w.txt_razao_social->setText(QStringLiteral("ANTES"));
    w.btn_buscar->click();
    EXPECT_EQ(mensagens(), (QStringList{QStringLiteral("Atenção! participante não encontrado"),
                                        QStringLiteral("Atenção! cliente não encontrado")}));
    EXPECT_TRUE(w.txt_razao_social->text().isEmpty());

    TF_instituicao_financeira lancamento(contexto());
    QStringList oferecidas;
    for (int i = 0; i < lancamento.cb_instituicao->count(); ++i)
        oferecidas << lancamento.cb_instituicao->itemText(i) + "=" + lancamento.cb_instituicao->itemData(i).toString();
    // ITAU is inactive and must be missing. Each entry carries its CNPJ as item data beside the
    // name it shows.
    EXPECT_EQ(oferecidas, (QStringList{"CIELO=01027058000191", "STONE=16501555000157"}));
    EXPECT_EQ(lancamento.cb_instituicao->maxVisibleItems(), 2);
    // Nothing is preselected, so the user has to choose an institution before a launch can be
    // saved.
    EXPECT_EQ(lancamento.cb_instituicao->currentIndex(), -1);
}

} // namespace
