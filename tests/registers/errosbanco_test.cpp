// A write the database refuses reaches the user in Portuguese: what was not
// done to which record and why, the driver's own text after it; on embedded
// Firebird and on MariaDB, through the register classes and a window.

#include "cadastroteste.h"
#include "registersteste.h"

#include "registers/consultas.h"
#include "registers/instituicao.h"
#include "registers/janelas/tf_participante.h"

#include <QLineEdit>
#include <QPushButton>

using namespace registers;

namespace {

const QString kResposta = QStringLiteral(".\nResposta do banco de dados: ");

// The message of `f`'s exception; empty when it throws none.
template <typename F> QString Mensagem(F f) {
    try {
        f();
    } catch (const platform::Exception& e) {
        return e.message();
    }
    return {};
}

// The Portuguese part, then the driver's text (whatever it says).
void ComecaEContinua(const QString& mensagem, const QString& inicio) {
    EXPECT_TRUE(mensagem.startsWith(inicio)) << mensagem.toStdString();
    EXPECT_GT(mensagem.size(), inicio.size()) << "the driver's text follows";
}

TInstituicao Instituicao(const QString& nome) {
    TInstituicao i;
    i.Nome = nome;
    i.CNPJ = QStringLiteral("60701190000104");
    i.Situacao = QStringLiteral("ATIVA");
    i.CodMunicipio = QStringLiteral("3550308");
    i.UF = QStringLiteral("SP");
    return i;
}

template <typename Banco> void VerificaRecusas(const Banco& banco) {
    QSqlDatabase db = banco.db();
    const QString insere = QStringLiteral("INSERT INTO sped_empresa (CODLOJA, LOJAQUORIX) VALUES (?, ?)");
    banco.exec(insere, {123, QStringLiteral("123")});
    // A key stored already: the code is named.
    ComecaEContinua(Mensagem([&] {
                        NoRegistro(QStringLiteral("A empresa de código 123 não foi gravada"), QStringLiteral("123"),
                                   [&] {
                                       return Executa(db, insere, {123, QStringLiteral("123")});
                                   });
                    }),
                    QStringLiteral("A empresa de código 123 não foi gravada: o código 123 já existe") + kResposta);
    // A text longer than its column.
    const QString longo(300, QLatin1Char('N'));
    ComecaEContinua(Mensagem([&] { TCadastroInstituicao(db).Grava(Instituicao(longo)); }),
                    QStringLiteral("A instituição financeira \"") + longo +
                        QStringLiteral("\" não foi gravada: um valor não cabe na sua coluna (texto longo demais ou "
                                       "número grande demais)") +
                        kResposta);
    EXPECT_EQ(banco.scalar(QStringLiteral("SELECT COUNT(*) FROM sped_instituicao_financeira")).toInt(), 0);
}

TEST(ErrosDoBanco, RecusasEmPortuguesNoFirebird) {
    testsupport::FirebirdTestDb banco;
    VerificaRecusas(banco);
}

TEST(ErrosDoBanco, RecusasEmPortuguesNoMariaDb) {
    QUORIX_REQUIRE_MYSQL();
    testsupport::MySqlTestDb banco;
    VerificaRecusas(banco);
}

// A row stored with its own key leaves Firebird's key generator behind: the
// window's save of a new institution then collides with it, and the box
// says so in Portuguese.
class JanelaParticipante : public cadastroteste::Cadastro {};

TEST_F(JanelaParticipante, ChaveRepetidaNaGravacaoMostradaEmPortugues) {
    banco.exec(QStringLiteral("INSERT INTO sped_instituicao_financeira (ID, CNPJ, Nome, Situacao) VALUES (1, "
                              "'01027058000191', 'CIELO', 'ATIVA')"));
    TF_participante w(contexto());
    w.txt_razao_social->setText(QStringLiteral("STONE"));
    w.txt_cnpj_cpf->setText(QStringLiteral("16501555000157"));
    w.txt_endereco->setText(QStringLiteral("AV BRASIL"));
    w.txt_numero->setText(QStringLiteral("10"));
    w.txt_bairro->setText(QStringLiteral("CENTRO"));
    w.txt_cidade->setText(QStringLiteral("SAO PAULO"));
    w.txt_uf->setText(QStringLiteral("SP"));
    w.txt_cod_municipio->setText(QStringLiteral("3550308"));
    w.btn_salvar->click();
    const QStringList vistas = mensagens();
    ASSERT_EQ(vistas.size(), 1);
    ComecaEContinua(vistas.front(), QStringLiteral("A instituição financeira \"STONE\" não foi gravada: já existe um "
                                                   "registro com a mesma chave") +
                                        kResposta);
    EXPECT_EQ(conta(QStringLiteral("sped_instituicao_financeira")), 1);
}

} // namespace
