// The company window: loading, the save checks in order, the columns a save
// writes and the ones it leaves, append, search pick, delete and the mends.

#include "cadastroteste.h"

#include "registers/janelas/tf_empresa.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace registers;
using cadastroteste::Depois;

namespace {

// Each test gets a new fixture and with it its own database, which already holds store 1. Rows
// added, changed or deleted by one test are not seen by the next.
class Empresa : public cadastroteste::Cadastro {
protected:
    // Store 1 ("001") with every column set, the never-written ones included.
    void criaEmpresa(int cod, const QString& loja, const QString& razao, const QString& fantasia) {
        // Only the first four columns are bound, by position; the rest are literals in the order
        // of the column list, so a new column needs its value at the same place. The option
        // columns are stored as 1 or 2, never as 0, the index the groups show when no row is
        // found, so a load that failed would be noticed.
        banco.exec(
            QStringLiteral(
                "INSERT INTO sped_empresa (CODLOJA, LOJAQUORIX, NOMERAZAOSOCIAL, NOMEFANTASIA, ENDERECO, BAIRRO, CEP, "
                "NUMERO, CIDADE, UF, FONELOJA, EMAIL, CNPJ, INSCESTADUAL, TRIBUTACAO, CNAE, CODMUNICIPIO, "
                "ALIQUOTAINTERNA, RAZAOSOCIALCONTABIL, CPF_CNPJ_CONTABIL, CRC_CONTABIL, EMAIL_CONTABIL, "
                "ENDERECO_CONTABIL, BAIRRO_CONTABIL, CEP_CONTABIL, NUMERO_CONTABIL, FONE_CONTABIL, CIDADE_CONTABIL, "
                "UF_CONTABIL, CODMUNICIPIO_CONTABIL, CNPJ_CONTABIL, TIPOCONTA_CONTABIL, NOME_CONTA_CONTABIL, "
                "CODCONTA_CONTABIL, TIPOPERFIL_SPED, GERAR_REGISTRO_1601_SPED, REGIMETRIBUTARIOESPECIAL, "
                "TIPO_COMPETENCIA_EFD_CONTRIB, OBSERVACAO, COD_NATUREZARECEITA_REG_M410, "
                "COD_NATUREZARECEITA_REG_M810, CODIGO_RECEITA_REGISTRO_M605, CODIGO_RECEITA_REGISTRO_M205, "
                "CODIGO_RECEITA_REGISTRO_E116) VALUES (?, ?, ?, ?, 'RUA A', 'CENTRO', '77803010', '12', "
                "'ARAGUAINA', 'TO', '6334110000', 'loja@x.com', '11222333000181', '294567890', 2, '4711302', "
                "'1702109', 17.5, 'ANA CONTADORA', '52998224725', 'CRC-TO 1', 'ana@x.com', 'RUA B', 'NORTE', "
                "'77804020', '45', '6334120000', 'PALMAS', 'TO', 1721000, '11444777000161', 1, 'CAIXA', "
                "'1.01', 1, 1, 'NENHUM', 1, 'NOTAS', 'M410', 'M810', 'M605', 'M205', '1234')"),
            {cod, loja, razao, fantasia});
    }
    // The base version clears the recorded messages and must stay: the recorder is shared, so
    // texts of an earlier test would otherwise show up in mensagens().
    void SetUp() override {
        Cadastro::SetUp();
        criaEmpresa(1, QStringLiteral("001"), QStringLiteral("LOJA UM LTDA"), QStringLiteral("LOJA UM"));
    }
    // The whole row as text, used to compare a row before and after a save. A NULL reads "<null>",
    // an empty column reads as empty text, and a missing row gives an empty map.
    QHash<QString, QString> empresa(int cod) const {
        return linha(QStringLiteral("SELECT * FROM sped_empresa WHERE CODLOJA = ?"), {cod});
    }
    // The two values a save checks after "Limpar": the store code and the tax regime. Typed as
    // "7", the code ends up as CODLOJA 7 and LOJAQUORIX "007".
    static void preencheObrigatorios(TF_empresa& w) {
        w.txt_lojaquorix->setText(QStringLiteral("7"));
        w.rg_tributacao->SetItemIndex(2);
    }
};

TEST_F(Empresa, AbreComALinhaDaLoja) {
    TF_empresa w(contexto());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Cadastro de Empresa"));
    EXPECT_EQ(w.PageControl1->tabText(0), QStringLiteral("Dados Empresa"));
    EXPECT_EQ(w.PageControl1->tabText(1), QStringLiteral("Dados Contabilidade"));
    EXPECT_EQ(w.txt_codloja->text(), QStringLiteral("1"));
    // The key is shown but cannot be typed; the window fills it on loading, on a search pick and
    // after an append.
    EXPECT_FALSE(w.txt_codloja->isEnabled());
    EXPECT_EQ(w.txt_lojaquorix->text(), QStringLiteral("001"));
    EXPECT_EQ(w.Edicao("NOMERAZAOSOCIAL")->text(), QStringLiteral("LOJA UM LTDA"));
    EXPECT_EQ(w.Edicao("CODMUNICIPIO_CONTABIL")->text(), QStringLiteral("1721000"));
    EXPECT_EQ(w.Edicao("EMAIL_CONTABIL")->text(), QStringLiteral("ana@x.com"));
    EXPECT_EQ(w.memo_observacao->toPlainText(), QStringLiteral("NOTAS"));
    // The stored number is the item index itself, with no offset: TRIBUTACAO 2 selects item 2.
    EXPECT_EQ(w.rg_tributacao->ItemIndex(), 2);
    EXPECT_EQ(w.rg_tipoconta->ItemIndex(), 1);
    EXPECT_EQ(w.rg_perfil->ItemIndex(), 1);
    EXPECT_EQ(w.rg_registro1601->ItemIndex(), 1);
    EXPECT_EQ(w.rg_tributacao->Item(3)->text(), QStringLiteral("Outros"));
    // maximum lengths and letter case of the edits
    EXPECT_EQ(w.Edicao("CNPJ")->maxLength(), 15);
    EXPECT_EQ(w.Edicao("CEP")->maxLength(), 8);
    // The field takes focus by mouse only, so the Tab key passes over it.
    EXPECT_EQ(w.txt_lojaquorix->focusPolicy(), Qt::ClickFocus);
    // The case is changed on setText too, not only on key presses: upper case here, lower case for
    // the accountant's e-mail. Values loaded from the table are exempt, as
    // AbrirESalvarSemEditarNaoMudaNada shows.
    w.Edicao("CIDADE")->setText(QStringLiteral("palmas"));
    EXPECT_EQ(w.Edicao("CIDADE")->text(), QStringLiteral("PALMAS"));
    w.Edicao("EMAIL_CONTABIL")->setText(QStringLiteral("Ana@X.COM"));
    EXPECT_EQ(w.Edicao("EMAIL_CONTABIL")->text(), QStringLiteral("ana@x.com"));
}

// The back office's company and accountant data are shown read-only under a
// line that says where they are changed; the program's own settings are
// editable. What the user types into a back-office field changes nothing,
// and a save keeps the stored values.
TEST_F(Empresa, DadosDaRetaguardaSoParaLeitura) {
    // Taken before the window exists, so it holds the row as stored and serves as the base of the
    // expected row below.
    const auto antes = empresa(1);
    {
        TF_empresa w(contexto());
        for (const char* nome : {"lbl_retaguarda_empresa", "lbl_retaguarda_contabilidade"}) {
            const auto* linha = w.findChild<QLabel*>(QLatin1String(nome));
            ASSERT_NE(linha, nullptr) << nome;
            EXPECT_TRUE(linha->text().contains(QStringLiteral("alterados lá"))) << nome;
            EXPECT_TRUE(linha->text().contains(QStringLiteral("Quorix Retaguarda"))) << nome;
        }
        // The edits whose columns this window writes. An edit must be read-only exactly when its
        // column is not listed here.
        const QStringList proprias = {"CODIGO_RECEITA_REGISTRO_E116",
                                      "COD_NATUREZARECEITA_REG_M410",
                                      "COD_NATUREZARECEITA_REG_M810",
                                      "CODIGO_RECEITA_REGISTRO_M205",
                                      "CODIGO_RECEITA_REGISTRO_M605",
                                      "NOME_CONTA_CONTABIL",
                                      "CODCONTA_CONTABIL"};
        for (auto it = w.Edicoes.cbegin(); it != w.Edicoes.cend(); ++it)
            EXPECT_EQ(it.value()->isReadOnly(), !proprias.contains(it.key())) << it.key().toStdString();
        // Ties the two lists to the window: an edit added without its column in
        // ColunasDaRetaguarda() or in the list above breaks the sum.
        EXPECT_EQ(ColunasDaRetaguarda().size() + proprias.size(), w.Edicoes.size());
        EXPECT_FALSE(w.memo_observacao->isReadOnly());
        // setFocus gives real keyboard focus only in an active window, so the window is shown and
        // activated first.
        mostraAtiva(&w);
        for (const char* c : {"NOMERAZAOSOCIAL", "CPF_CNPJ_CONTABIL"}) {
            w.Edicao(c)->setFocus();
            QTest::keyClicks(w.Edicao(c), QStringLiteral("99"));
        }
        EXPECT_EQ(w.Edicao("NOMERAZAOSOCIAL")->text(), QStringLiteral("LOJA UM LTDA"));
        EXPECT_EQ(w.Edicao("CPF_CNPJ_CONTABIL")->text(), QStringLiteral("52998224725"));
        // a value put into a back-office field by other means is not saved either
        w.Edicao("RAZAOSOCIALCONTABIL")->setText(QStringLiteral("OUTRO CONTADOR"));
        // setText works on a read-only edit, so the read-only flag alone does not protect the
        // column. The save itself has to leave it out.
        w.Edicao("CPF_CNPJ_CONTABIL")->setText(QStringLiteral("11144477735"));
        // One setting of the program's own is changed as well, so the test also shows that the
        // save did write.
        w.rg_perfil->SetItemIndex(2);
        w.btn_confirmar->click();
    }
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Atenção...dados empresa alterado com sucesso")});
    // The old row with one column replaced. Comparing whole rows also catches a column written by
    // mistake that nobody thought of listing.
    auto esperado = antes;
    esperado[QStringLiteral("TIPOPERFIL_SPED")] = QStringLiteral("2");
    EXPECT_EQ(empresa(1), esperado);
    // after a reopening the window shows what is stored
    TF_empresa denovo(contexto());
    EXPECT_EQ(denovo.Edicao("RAZAOSOCIALCONTABIL")->text(), QStringLiteral("ANA CONTADORA"));
    EXPECT_EQ(denovo.rg_perfil->ItemIndex(), 2);
}

TEST_F(Empresa, AbreSemLinhaComOPrimeiroItemDeCadaGrupo) {
    // Store 9 has no row. The window still opens, with empty edits and without a message box being
    // needed to explain it.
    TF_empresa w(contexto(9, QStringLiteral("009")));
    EXPECT_TRUE(w.txt_codloja->text().isEmpty());
    EXPECT_TRUE(w.txt_lojaquorix->text().isEmpty());
    EXPECT_TRUE(w.Edicao("NOMERAZAOSOCIAL")->text().isEmpty());
    // Index 0 here differs from the state after "Limpar", where the regime has no item selected.
    for (TGrupoOpcoes* g : {w.rg_tributacao, w.rg_tipoconta, w.rg_registro1601, w.rg_perfil})
        EXPECT_EQ(g->ItemIndex(), 0) << g->title().toStdString();
    EXPECT_EQ(w.rg_registro1601->Item(0)->text(), QStringLiteral("NAO"));
    EXPECT_EQ(w.rg_perfil->Item(0)->text(), QStringLiteral("Perfil A"));
}

// "Limpar" clears the regime too; each step passes the check before and
// stops at the next. The back office's fields are not checked: the window
// does not write them.
TEST_F(Empresa, ChecagensEmOrdemAposLimpar) {
    TF_empresa w(contexto());
    w.memo_observacao->setPlainText(QStringLiteral("FICA"));
    w.BitBtn2->click();
    EXPECT_TRUE(w.txt_codloja->text().isEmpty());
    EXPECT_TRUE(w.Edicao("CODMUNICIPIO_CONTABIL")->text().isEmpty());
    // With no item selected the regime must be chosen anew before a save passes. The profile and
    // the notes are not cleared and go into the next row saved.
    EXPECT_EQ(w.rg_tributacao->ItemIndex(), -1);
    EXPECT_EQ(w.rg_perfil->ItemIndex(), 1);
    EXPECT_EQ(w.memo_observacao->toPlainText(), QStringLiteral("FICA"));

    // One step changes the window, then saves and expects one message. The steps run on the same
    // window and build on each other, so their order matters.
    struct Passo {
        std::function<void()> acao;
        const char* mensagem;
    };
    // In the first step both the store code and the regime are missing, yet only the code is
    // reported: the first check that fails ends the save. Regime index 0 is a valid choice; only
    // -1 is refused.
    const Passo passos[] = {
        {[] {}, "Atenção! campo Loja Quorix está em branco"},
        {[&] { w.txt_lojaquorix->setText(QStringLiteral("5")); }, "Atenção! campo tipo de tributação da empresa"},
        {[&] { w.rg_tributacao->SetItemIndex(0); }, "Atenção...dados empresa gravado com sucesso"},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.mensagem);
        // Without the reset the messages of earlier steps would still be in the list.
        testsupport::ScriptedUI::current().reset();
        p.acao();
        w.btn_confirmar->click();
        // Ends the test on a mismatch, since later steps depend on this one and the caption check
        // below reads the first message.
        ASSERT_EQ(mensagens(), QStringList{QString::fromUtf8(p.mensagem)});
        EXPECT_EQ(testsupport::ScriptedUI::current().messages.at(0).caption, QStringLiteral("QUORIX SPED"));
    }
    // the new row holds the settings; its company data come with the next
    // selection of the store
    EXPECT_EQ(empresa(5).value("TRIBUTACAO"), QStringLiteral("0"));
    EXPECT_EQ(empresa(5).value("OBSERVACAO"), QStringLiteral("FICA"));
    // The back-office columns are left NULL in the new row, not filled with the empty text of
    // their edits.
    EXPECT_EQ(empresa(5).value("NOMERAZAOSOCIAL"), QStringLiteral("<null>"));
}

TEST_F(Empresa, SalvarEscreveSuasColunasEDeixaAsOutras) {
    const auto antes = empresa(1);
    int recargas = 0;
    {
        auto c = contexto(1);
        // Counts the calls the window makes after writing the row of the store it was opened for.
        // It is set before the window is built from the context.
        c.EmpresaAtualGravada = [&] { ++recargas; };
        TF_empresa atual(c);
        // The apostrophe, ampersand and quotes must reach the table unchanged; only the outer
        // blanks are trimmed.
        atual.Edicao("NOME_CONTA_CONTABIL")->setText(QStringLiteral("  D'ÁVILA & FILHOS \"ME\" "));
        atual.Edicao("CODIGO_RECEITA_REGISTRO_E116")->setText(QStringLiteral("0507"));
        // Trimming cuts the ends only: the line break inside the notes stays.
        atual.memo_observacao->setPlainText(QStringLiteral("  LINHA 1\nLINHA 2  "));
        atual.rg_tributacao->SetItemIndex(1);
        // Unlike the regime, the account type may be saved with nothing selected, and it is stored
        // as -1, not as NULL.
        atual.rg_tipoconta->SetItemIndex(-1);
        atual.rg_perfil->SetItemIndex(2);
        atual.rg_registro1601->SetItemIndex(0);
        atual.btn_confirmar->click();
    }
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Atenção...dados empresa alterado com sucesso")});
    // One save gives one call, not one for each column.
    EXPECT_EQ(recargas, 1);
    auto depois = empresa(1);
    EXPECT_EQ(depois.value("NOME_CONTA_CONTABIL"), QStringLiteral("D'ÁVILA & FILHOS \"ME\""));
    EXPECT_EQ(depois.value("CODIGO_RECEITA_REGISTRO_E116"), QStringLiteral("0507"));
    EXPECT_EQ(depois.value("OBSERVACAO"), QStringLiteral("LINHA 1\nLINHA 2"));
    EXPECT_EQ(depois.value("TRIBUTACAO"), QStringLiteral("1"));
    EXPECT_EQ(depois.value("TIPOCONTA_CONTABIL"), QStringLiteral("-1"));
    EXPECT_EQ(depois.value("TIPOPERFIL_SPED"), QStringLiteral("2"));
    EXPECT_EQ(depois.value("GERAR_REGISTRO_1601_SPED"), QStringLiteral("0"));
    // Columns of different kinds that must not change: back-office data, and the block M codes,
    // which have editable fields here but were not touched.
    for (const char* c :
         {"LOJAQUORIX", "EMAIL", "CNAE", "ALIQUOTAINTERNA", "REGIMETRIBUTARIOESPECIAL", "TIPO_COMPETENCIA_EFD_CONTRIB",
          "COD_NATUREZARECEITA_REG_M410", "COD_NATUREZARECEITA_REG_M810", "CODIGO_RECEITA_REGISTRO_M605",
          "CODIGO_RECEITA_REGISTRO_M205", "NOMEFANTASIA", "CPF_CNPJ_CONTABIL"})
        EXPECT_EQ(depois.value(c), antes.value(c)) << c;
}

// A stored row shows whole and a save without edits writes it back as it
// was: values longer than what the user may type (a CEP with its dash, a
// CNPJ with its punctuation), letters in the other case, the block M codes.
TEST_F(Empresa, AbrirESalvarSemEditarNaoMudaNada) {
    // Several values exceed what their edit accepts: the CEP has 9 characters for a limit of 8,
    // the CNPJ 18 for a limit of 15. CODMUNICIPIO ends in a blank, which a save that trimmed every
    // field would remove.
    banco.exec(QStringLiteral(
        "UPDATE sped_empresa SET CEP = '77803-010', CNPJ = '11.222.333/0001-81', CEP_CONTABIL = '77804-020', "
        "CPF_CNPJ_CONTABIL = '529.982.247-25', CNPJ_CONTABIL = '11.444.777/0001-61', "
        "NOMERAZAOSOCIAL = 'Supermercado Bom Preço Comércio de Alimentos e Utilidades Domésticas Ltda', "
        "ENDERECO = 'Avenida Presidente Juscelino Kubitschek de Oliveira, Quadra 104 Norte, Lote 7', "
        "EMAIL_CONTABIL = 'Ana.Contadora@Escritorio.COM', CODMUNICIPIO = '1702109 ', "
        "COD_NATUREZARECEITA_REG_M410 = '4011', CODIGO_RECEITA_REGISTRO_M205 = '8109-02' WHERE CODLOJA = 1"));
    const auto antes = empresa(1);
    {
        TF_empresa w(contexto());
        // QLineEdit cuts text to its maximum length, so a plain setText under the limit of 8 would
        // show "77803-01". Loading has to get past the limit for the row to show whole.
        EXPECT_EQ(w.Edicao("CEP")->text(), QStringLiteral("77803-010"));
        EXPECT_EQ(w.Edicao("CNPJ")->text(), QStringLiteral("11.222.333/0001-81"));
        EXPECT_EQ(w.Edicao("EMAIL_CONTABIL")->text(), QStringLiteral("Ana.Contadora@Escritorio.COM"));
        EXPECT_EQ(w.Edicao("COD_NATUREZARECEITA_REG_M410")->text(), QStringLiteral("4011"));
        // a company name or an address is seen whole
        for (const char* c : {"NOMERAZAOSOCIAL", "ENDERECO"})
            EXPECT_GE(w.Edicao(c)->minimumWidth(),
                      w.Edicao(c)->fontMetrics().horizontalAdvance(QStringLiteral("X").repeated(60)) / 2)
                << c;
        w.btn_confirmar->click();
    }
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Atenção...dados empresa alterado com sucesso")});
    // Even the trailing blank and the mixed case survive, so a field that was not edited is not
    // normalised on the way back.
    EXPECT_EQ(empresa(1), antes);

    // what the user types is limited and put in its case
    TF_empresa w(contexto());
    // The loaded "4011" is longer than the limit of 3 and has to be cleared to make room. Of the
    // typed "4019" the first three digits are taken.
    w.Edicao("COD_NATUREZARECEITA_REG_M410")->clear();
    QTest::keyClicks(w.Edicao("COD_NATUREZARECEITA_REG_M410"), QStringLiteral("4019"));
    EXPECT_EQ(w.Edicao("COD_NATUREZARECEITA_REG_M410")->text(), QStringLiteral("401"));
    w.Edicao("NOME_CONTA_CONTABIL")->clear();
    QTest::keyClicks(w.Edicao("NOME_CONTA_CONTABIL"), QStringLiteral("caixa"));
    EXPECT_EQ(w.Edicao("NOME_CONTA_CONTABIL")->text(), QStringLiteral("CAIXA"));
}

// A row with NULL columns and an untrimmed name: a save without edits
// leaves every column as it was, an edited control writes its column only.
TEST_F(Empresa, SalvarSemEditarMantemOsNulos) {
    // One edit and its expected effect: coluna is the only column that may change and gravado its
    // new text. A null coluna means the row must stay exactly as it was.
    struct Caso {
        const char* nome;
        std::function<void(TF_empresa&)> edita;
        const char* coluna;
        const char* gravado;
    };
    const Caso casos[] = {
        {"sem edição", [](TF_empresa&) {}, nullptr, nullptr},
        {"regime", [](TF_empresa& w) { w.rg_tributacao->SetItemIndex(2); }, "TRIBUTACAO", "2"},
        {"perfil", [](TF_empresa& w) { w.rg_perfil->SetItemIndex(1); }, "TIPOPERFIL_SPED", "1"},
        {"observação", [](TF_empresa& w) { w.memo_observacao->setPlainText(QStringLiteral(" NOTA ")); }, "OBSERVACAO",
         "NOTA"},
        {"conta", [](TF_empresa& w) { w.Edicao("CODCONTA_CONTABIL")->setText(QStringLiteral("1.01 ")); },
         "CODCONTA_CONTABIL", "1.01"},
        // a back-office value is the back office's: never written here
        {"razão social", [](TF_empresa& w) { w.Edicao("NOMERAZAOSOCIAL")->setText(QStringLiteral("LOJA 2 ")); },
         nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        testsupport::ScriptedUI::current().reset();
        // The row is rebuilt for each case, so the NULLs of one case are not already filled by the
        // one before.
        banco.exec(QStringLiteral("DELETE FROM sped_empresa WHERE CODLOJA = 2"));
        banco.exec(QStringLiteral("INSERT INTO sped_empresa (CODLOJA, LOJAQUORIX, NOMERAZAOSOCIAL, CNPJ, "
                                  "CODMUNICIPIO) VALUES (2, '002', ' LOJA DOIS ', '11222333000181', '1702109')"));
        const auto antes = empresa(2);
        // Confirms the starting point: if a column default filled one of these, the comparison
        // below would no longer prove that NULLs are kept.
        for (const char* nula : {"TRIBUTACAO", "TIPOPERFIL_SPED", "OBSERVACAO", "ENDERECO", "CODMUNICIPIO_CONTABIL"})
            ASSERT_EQ(antes.value(nula), QStringLiteral("<null>")) << nula;
        {
            TF_empresa w(contexto(2, QStringLiteral("002")));
            c.edita(w);
            w.btn_confirmar->click();
        }
        // The save succeeds even with TRIBUTACAO still NULL in the table, so an untouched NULL
        // regime does not stop it.
        EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Atenção...dados empresa alterado com sucesso")});
        // Built from the row before the save, so the untrimmed ' LOJA DOIS ' is expected back with
        // its blanks.
        auto esperado = antes;
        if (c.coluna)
            esperado[QLatin1String(c.coluna)] = QString::fromUtf8(c.gravado);
        EXPECT_EQ(empresa(2), esperado);
    }
}

// The block M codes of the store: their edits beside their labels, typed
// (digits only) and saved trimmed like the E116 code.
TEST_F(Empresa, CodigosDoBlocoMSaoSalvos) {
    TF_empresa w(contexto());
    // digitado is typed key by key and gravado is what the table must hold afterwards.
    struct Caso {
        const char* coluna;
        const char* rotulo;
        const char* digitado;
        const char* gravado;
    };
    // Typing stops at the length limit: "8109021" keeps six digits as "810902", and "401x9" is
    // full after "401".
    const Caso casos[] = {
        {"COD_NATUREZARECEITA_REG_M410", "Código Natureza da Receita no M410:", "401x9", "401"},
        {"COD_NATUREZARECEITA_REG_M810", "Código Natureza da Receita no M810:", "402", "402"},
        {"CODIGO_RECEITA_REGISTRO_M205", "Código Receita no Registro M205:", "8109021", "810902"},
        {"CODIGO_RECEITA_REGISTRO_M605", "Código Receita no Registro M605:", "217201", "217201"},
    };
    for (const Caso& c : casos) {
        QLineEdit* e = w.Edicao(c.coluna);
        ASSERT_NE(e, nullptr) << c.coluna;
        const QList<QLabel*> rotulos = w.findChildren<QLabel*>();
        // The label is recognised by its buddy, the edit it is attached to, and not by position,
        // so a change of layout does not break the test.
        const bool comRotulo = std::any_of(rotulos.cbegin(), rotulos.cend(), [&](const QLabel* l) {
            return l->buddy() == e && l->text() == QString::fromUtf8(c.rotulo);
        });
        EXPECT_TRUE(comRotulo) << c.coluna;
        // The fixture stores 'M410' and the like here, which would take up the room for the typed
        // digits.
        e->clear();
        QTest::keyClicks(e, QString::fromLatin1(c.digitado));
    }
    // One save after the loop writes all four codes, so an edit that overwrote another's column
    // would show in the comparison.
    w.btn_confirmar->click();
    const auto depois = empresa(1);
    for (const Caso& c : casos)
        EXPECT_EQ(depois.value(c.coluna), QString::fromLatin1(c.gravado)) << c.coluna;
}

TEST_F(Empresa, LimparESalvarAcrescentaLinhaComAChave) {
    auto c = contexto(7, QStringLiteral("007"));
    int recargas = 0;
    c.EmpresaAtualGravada = [&] { ++recargas; };
    TF_empresa w(c);
    w.BitBtn2->click();
    preencheObrigatorios(w);
    w.btn_confirmar->click();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Atenção...dados empresa gravado com sucesso")});
    // "Limpar" had emptied this field. After the append it shows the key of the new row.
    EXPECT_EQ(w.txt_codloja->text(), QStringLiteral("7"));
    const auto nova = empresa(7);
    // The typed "7" is stored padded to three digits.
    EXPECT_EQ(nova.value("LOJAQUORIX"), QStringLiteral("007"));
    EXPECT_EQ(nova.value("TRIBUTACAO"), QStringLiteral("2"));
    EXPECT_EQ(recargas, 1); // the window's store: 7
    EXPECT_EQ(conta(QStringLiteral("sped_empresa")), 2);
}

TEST_F(Empresa, AcrescimoComCodigoEmUsoRecusado) {
    // Both spellings mean store 001. Comparing the typed text with the stored one would let "1"
    // through, so the code is brought to one form before the check, and the message shows that
    // form.
    for (const char* codigo : {"1", "001"}) {
        SCOPED_TRACE(codigo);
        testsupport::ScriptedUI::current().reset();
        TF_empresa w(contexto());
        w.BitBtn2->click();
        preencheObrigatorios(w);
        // Replaces the 7 that preencheObrigatorios has just put in; the regime it chose stays.
        w.txt_lojaquorix->setText(QString::fromLatin1(codigo));
        w.btn_confirmar->click();
        EXPECT_EQ(mensagens(), QStringList{QStringLiteral(
                                   "Atenção! já existe uma empresa com a Loja Quorix 001: nada foi gravado")});
        // The refused window still has no key: it has not switched to the store that already uses
        // the code.
        EXPECT_TRUE(w.txt_codloja->text().isEmpty());
        EXPECT_EQ(conta(QStringLiteral("sped_empresa")), 1);
        EXPECT_EQ(empresa(1).value("NOMERAZAOSOCIAL"), QStringLiteral("LOJA UM LTDA"));
    }
}

TEST_F(Empresa, LinhaExcluidaNesseMeioNaoEscreveEmOutra) {
    criaEmpresa(2, QStringLiteral("002"), QStringLiteral("LOJA DOIS"), QStringLiteral("DOIS"));
    TF_empresa w(contexto());
    // Deleted after the window has loaded it, so the window still holds a key that no longer
    // exists.
    banco.exec(QStringLiteral("DELETE FROM sped_empresa WHERE CODLOJA = 1"));
    w.Edicao("NOME_CONTA_CONTABIL")->setText(QStringLiteral("NOVA CONTA"));
    w.btn_confirmar->click();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Atenção! empresa não foi encontrado")});
    // The save neither puts the deleted row back nor falls on store 2, the only row left.
    EXPECT_EQ(conta(QStringLiteral("sped_empresa")), 1);
    EXPECT_EQ(empresa(2).value("NOMERAZAOSOCIAL"), QStringLiteral("LOJA DOIS"));
}

// The pick copies the row but "Loja Quorix"; a save writes the picked row
// and leaves its LOJAQUORIX. Any character key closes, also with no row.
TEST_F(Empresa, BuscaCopiaALinhaEMantemALojaQuorix) {
    criaEmpresa(2, QStringLiteral("002"), QStringLiteral("LOJA DOIS"), QStringLiteral("DOIS"));
    banco.exec(QStringLiteral("UPDATE sped_empresa SET TRIBUTACAO = 3, OBSERVACAO = 'DA DOIS' WHERE CODLOJA = 2"));
    TF_empresa w(contexto());
    bool fechou = false;
    // Queued before the click, because the click opens a modal window and returns only when that
    // closes. The queued steps run inside the modal window's event loop.
    Depois([&] {
        ASSERT_NE(F_consultarempresa, nullptr);
        TF_consultarempresa& b = *F_consultarempresa;
        EXPECT_EQ(b.windowTitle(), QStringLiteral("Buscar Empresa"));
        // Setting the text runs the search by itself, with no press of the search button. "LOJA D"
        // fits "LOJA DOIS" but not "LOJA UM LTDA", so one row is left.
        b.txt_pesquisa->setText(QStringLiteral("loja d"));
        EXPECT_EQ(b.txt_pesquisa->text(), QStringLiteral("LOJA D"));
        ASSERT_EQ(b.Modelo->rowCount(), 1);
        EXPECT_EQ(b.Modelo->headerData(0, Qt::Horizontal).toString(), QStringLiteral("CódLoja"));
        QTest::keyClick(b.DBGrid1, Qt::Key_X);
        // Noted here, while the search window still exists; once the click returns, its global
        // pointer is null.
        fechou = !b.isVisible();
    });
    w.BitBtn1->click();
    EXPECT_TRUE(fechou);
    EXPECT_EQ(F_consultarempresa, nullptr);
    EXPECT_EQ(w.txt_codloja->text(), QStringLiteral("2"));
    // The key now belongs to store 2 while this field still shows store 1's code. The save below
    // goes by the key.
    EXPECT_EQ(w.txt_lojaquorix->text(), QStringLiteral("001"));
    EXPECT_EQ(w.Edicao("NOMERAZAOSOCIAL")->text(), QStringLiteral("LOJA DOIS"));
    EXPECT_EQ(w.rg_tributacao->ItemIndex(), 3);
    EXPECT_EQ(w.memo_observacao->toPlainText(), QStringLiteral("DA DOIS"));
    w.Edicao("NOME_CONTA_CONTABIL")->setText(QStringLiteral("CONTA DOIS"));
    w.btn_confirmar->click();
    EXPECT_EQ(empresa(2).value("NOME_CONTA_CONTABIL"), QStringLiteral("CONTA DOIS"));
    // An update does not write the code on screen: store 2 keeps "002" although the window showed
    // "001".
    EXPECT_EQ(empresa(2).value("LOJAQUORIX"), QStringLiteral("002"));
    EXPECT_EQ(empresa(1).value("NOME_CONTA_CONTABIL"), QStringLiteral("CAIXA"));

    // no row: the messages, then a key closes without copying
    testsupport::ScriptedUI::current().reset();
    // No company matches "NADA", so the grid is empty when the last key arrives. The click below
    // returns only if that key closes the window.
    Depois([&] {
        TF_consultarempresa& b = *F_consultarempresa;
        b.txt_pesquisa->setText(QStringLiteral("NADA"));
        b.btn_buscar->click();
        QTest::keyClick(b.txt_pesquisa, Qt::Key_Return);
        QTest::keyClick(b.DBGrid1, Qt::Key_Return);
    });
    w.BitBtn1->click();
    EXPECT_EQ(mensagens(), (QStringList{QStringLiteral("Atenção! empresa não foi encontrado"),
                                        QStringLiteral("Atenção! empresa não encontrado")}));
    // The earlier pick is still in place: closing with no row selected leaves the window's data
    // alone.
    EXPECT_EQ(w.txt_codloja->text(), QStringLiteral("2"));
}

TEST_F(Empresa, BuscaPeloInicioDoCodigo) {
    // 12 starts with the searched "1", while 21 only contains it and must not be found.
    criaEmpresa(12, QStringLiteral("012"), QStringLiteral("MERCADO"), QStringLiteral("X"));
    criaEmpresa(21, QStringLiteral("021"), QStringLiteral("OUTRO"), QStringLiteral("Y"));
    QSqlQuery q = TCadastroEmpresa(banco.db()).Busca(QStringLiteral("1"));
    QStringList codigos;
    while (q.next())
        codigos << q.value(QStringLiteral("CODLOJA")).toString();
    // Compared as an ordered list, so the sequence of the rows counts as well.
    EXPECT_EQ(codigos, (QStringList{"1", "12"}));
}

TEST_F(Empresa, ExcluirApagaALinhaELimpa) {
    TF_empresa w(contexto());
    // With no key in the window, delete does nothing: no row is removed and no message appears.
    w.txt_codloja->clear();
    w.BitBtn3->click();
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(conta(QStringLiteral("sped_empresa")), 1);

    // A second window is needed because the first has lost its key; this one loads store 1 again.
    TF_empresa outra(contexto());
    outra.BitBtn3->click();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Empresa excluida com sucesso do banco de dados")});
    EXPECT_EQ(conta(QStringLiteral("sped_empresa")), 0);
    EXPECT_TRUE(outra.Edicao("NOMERAZAOSOCIAL")->text().isEmpty());
    // After a delete the window is in the same state as after "Limpar", with no regime chosen.
    EXPECT_EQ(outra.rg_tributacao->ItemIndex(), -1);
}

TEST_F(Empresa, EnterPassaAoProximoControle) {
    TF_empresa w(contexto());
    // Keyboard focus can be read back only from an active window.
    mostraAtiva(&w);
    w.Edicao("CODIGO_RECEITA_REGISTRO_E116")->setFocus();
    QTest::keyClick(w.Edicao("CODIGO_RECEITA_REGISTRO_E116"), Qt::Key_Return);
    // Enter moves on to the next edit as Tab would, here from the E116 code to the first block M
    // code.
    EXPECT_EQ(QApplication::focusWidget(), w.Edicao("COD_NATUREZARECEITA_REG_M410"));
    EXPECT_TRUE(mensagens().isEmpty()); // no default button ran
}

} // namespace
