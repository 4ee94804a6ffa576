// The CST conversion window: rows 1 to 10 and 12, window row 11 written to
// ID 12, all six codes written as loaded or typed, missing IDs skipped.

#include "cadastroteste.h"

#include "registers/janelas/tf_pis_cofins.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using namespace registers;

namespace {

class Cst : public cadastroteste::Cadastro {
protected:
    // Row n holds "n" in two digits in each outgoing code and its incoming
    // codes n + 50 (IPI), n + 60 (PIS) and n + 70 (COFINS).
    void criaLinhas(int ate) {
        for (int n = 1; n <= ate; ++n) {
            const QString s = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            banco.exec(QStringLiteral("INSERT INTO sped_cst_conversao (ID, CST_IPI_SAIDA, CST_IPI_ENTRADA, "
                                      "CST_PIS_SAIDA, CST_PIS_ENTRADA, CST_COFINS_SAIDA, CST_COFINS_ENTRADA) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {n, s, QString::number(n + 50), s, QString::number(n + 60), s, QString::number(n + 70)});
        }
    }
    QStringList codigos(int id) const {
        const auto l = linha(QStringLiteral("SELECT * FROM sped_cst_conversao WHERE ID = ?"), {id});
        QStringList r;
        for (const char* c : TConversaoCst::Colunas())
            r << l.value(QLatin1String(c)).left(2); // the driver pads CHAR(2) to its byte length
        return r;
    }
};

TEST_F(Cst, MostraLinhas1a10E12) {
    criaLinhas(12);
    TF_pis_cofins w(contexto());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Configurações de CST IPI, PIS e COFINS"));
    for (int r = 0; r < 11; ++r) {
        const int id = r < 10 ? r + 1 : 12;
        SCOPED_TRACE(id);
        const QString s = QStringLiteral("%1").arg(id, 2, 10, QLatin1Char('0'));
        QStringList mostrado;
        for (QLineEdit* e : w.Edicoes[r])
            mostrado << e->text();
        EXPECT_EQ(mostrado,
                  (QStringList{s, QString::number(id + 50), s, QString::number(id + 60), s, QString::number(id + 70)}));
        for (int c = 0; c < 6; ++c) {
            EXPECT_EQ(w.Edicoes[r][c]->isEnabled(), c % 2 == 1);
            if (c % 2 == 1) {
                EXPECT_EQ(w.Edicoes[r][c]->maxLength(), 2);
                EXPECT_NE(qobject_cast<const QRegularExpressionValidator*>(w.Edicoes[r][c]->validator()), nullptr);
            }
        }
    }
}

TEST_F(Cst, SalvarEscreveAs11LinhasEPulaAsQueFaltam) {
    criaLinhas(12);
    banco.exec(QStringLiteral("DELETE FROM sped_cst_conversao WHERE ID = 3"));
    TF_pis_cofins w(contexto());
    // changed in the table after loading: written back as loaded
    banco.exec(QStringLiteral("UPDATE sped_cst_conversao SET CST_PIS_SAIDA = '88' WHERE ID = 1"));
    w.Edicoes[10][3]->setText(QStringLiteral("9"));
    w.Edicoes[0][1]->setText(QStringLiteral("00"));
    w.btn_salvar->click();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Alteração no CST de IPI, PIS e COFINS realizada com sucesso")});
    EXPECT_EQ(codigos(12), (QStringList{"12", "62", "12", "9 ", "12", "82"}));
    EXPECT_EQ(codigos(1), (QStringList{"01", "00", "01", "61", "01", "71"}));
    EXPECT_EQ(codigos(11), (QStringList{"11", "61", "11", "71", "11", "81"})); // never shown, never written
    EXPECT_EQ(conta(QStringLiteral("sped_cst_conversao")), 11);
}

TEST_F(Cst, TabelaVaziaMostraEdicoesVazias) {
    TF_pis_cofins w(contexto());
    EXPECT_TRUE(w.Edicoes[0][0]->text().isEmpty());
    w.btn_salvar->click();
    EXPECT_EQ(conta(QStringLiteral("sped_cst_conversao")), 0);
    EXPECT_EQ(mensagens().size(), 1);
}

} // namespace
