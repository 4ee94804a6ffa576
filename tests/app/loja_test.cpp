#include "apptest.h"

#include "app/lojas.h"
#include "platform/errors.h"
#include "platform/transacao.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace app;
using apptest::BancoFixture;

namespace {
const QString kAviso = QStringLiteral("Atenção...você precisa informar os dados do contador no Quorix Retaguarda");
}

class LojaTest : public BancoFixture {};

TEST_F(LojaTest, ListaApenasLojasAtivas) {
    criaLoja(QStringLiteral("001"), QStringLiteral("Loja Um"));
    criaLoja(QStringLiteral("002"), QStringLiteral("Loja Dois"));
    criaLoja(QStringLiteral("003"), QStringLiteral("Loja Inativa"), QStringLiteral("X"), QStringLiteral("I"));
    QStringList itens = ListaLojas(abreDM());
    itens.sort();
    EXPECT_EQ(itens, (QStringList{QStringLiteral("001 - Loja Um"), QStringLiteral("002 - Loja Dois")}));
}

TEST_F(LojaTest, EscolhaPelaLojaFixadaEPeloCodigo) {
    const QStringList itens = {QStringLiteral("001 - Um"), QStringLiteral("002 - Dois"), QStringLiteral("0012 - Doze")};
    struct Caso {
        QString atual, fixada, texto;
        int cod;
        QString quorix;
    } casos[] = {
        {itens[0], QStringLiteral("002"), itens[1], 2, QStringLiteral("002")}, // snaps back to the pinned store
        {itens[1], QString(), itens[1], 2, QStringLiteral("002")},             // no pin: the chosen one
        {itens[0], QStringLiteral("009"), itens[0], 1, QStringLiteral("001")}, // pin not listed
        {itens[2], QString(), itens[2], 12, QStringLiteral("012")},            // store 12 is 12, not 1
        {itens[0], QStringLiteral("012"), itens[2], 12, QStringLiteral("012")},
    };
    for (const auto& c : casos) {
        const TEscolhaLoja e = EscolheLoja(itens, c.atual, c.fixada);
        EXPECT_EQ(e.texto, c.texto);
        EXPECT_EQ(e.COD_LOJA, c.cod);
        EXPECT_EQ(e.LOJAQUORIX, c.quorix);
    }
    EXPECT_THROW(EscolheLoja(itens, QStringLiteral("ABC - x"), QString()), platform::EConvertError);
    // A pinned item whose code is not a number falls back to the current text.
    const TEscolhaLoja e = EscolheLoja({QStringLiteral("AB1 - x"), itens[1]}, itens[1], QStringLiteral("AB1"));
    EXPECT_EQ(e.COD_LOJA, 2);
}

TEST_F(LojaTest, LojaFixadaLidaDeLojaatual) {
    EXPECT_EQ(LojaFixada(), QString());
    apptest::escreve(pasta.filePath(QStringLiteral("lojaatual.txt")), "[Loja]\r\natual=002\r\n");
    EXPECT_EQ(LojaFixada(), QStringLiteral("002"));
}

TEST_F(LojaTest, CarregaDadosDaLojaEDoContadorEGravaSpedEmpresa) {
    criaCidades();
    criaLoja(QStringLiteral("001"), QStringLiteral("Comércio Ação Ltda"));
    TDM& d = abreDM();
    AplicaLoja(d, EscolheLoja({QStringLiteral("001 - Comércio Ação Ltda")}, QStringLiteral("001 - Comércio Ação Ltda"),
                              QString()));
    EXPECT_EQ(d.NOME_RAZAO_SOCIAL_COMPLETO, QStringLiteral("Comércio Ação Ltda"));
    EXPECT_EQ(d.NOME_FANTASIA_COMPLENTO, QStringLiteral("Fantasia 001"));
    EXPECT_EQ(d.CNPJ_COMPLETO, QStringLiteral("11222333000181"));
    EXPECT_EQ(d.UF_COMPLETO, QStringLiteral("TO"));
    EXPECT_EQ(d.ENDERECO_COMPLETO, QStringLiteral("  Rua São João "));
    EXPECT_EQ(d.BAIRRO_COMPLETO, QStringLiteral("Centro"));
    EXPECT_EQ(d.CIDADE_COMPLETO, QStringLiteral("Araguaína"));
    EXPECT_EQ(d.COD_MUNICIPIO_COMPLETO, QStringLiteral("1702109"));
    EXPECT_EQ(d.INSC_ESTADUAL_COMPLETO, QStringLiteral("29456789"));
    EXPECT_EQ(d.RAZAO_SOCIAL_CONTABIL_COMPLETO, QStringLiteral("Ana Contadora"));
    EXPECT_EQ(d.CNPJ_SEPARADO_CONTABIL_COMPLETO, QStringLiteral("11444777000161"));
    EXPECT_EQ(d.CNPJ_CONTABIL_COMPLETO, QStringLiteral("12345678909"));
    EXPECT_EQ(d.BAIRRO_CONTABIL_COMPLETO, QStringLiteral("Setor Água Fria"));
    EXPECT_EQ(d.CIDADE_CONTABIL_COMPLETO, QStringLiteral("Palmas"));
    EXPECT_EQ(d.COD_MUNICIPIO_CONTABIL_COMPLETO, QStringLiteral("1721000"));
    EXPECT_EQ(d.TRIBUTACAO_COMPLETO, 0);
    EXPECT_TRUE(testsupport::ScriptedUI::current().texts().isEmpty());

    // The row was created: company columns written (trimmed), settings empty.
    EXPECT_EQ(banco->scalar(QStringLiteral("SELECT COUNT(*) FROM sped_empresa")).toInt(), 1);
    EXPECT_EQ(banco->scalar(QStringLiteral("SELECT ENDERECO FROM sped_empresa WHERE CODLOJA = 1")).toString(),
              QStringLiteral("Rua São João"));
    EXPECT_EQ(banco->scalar(QStringLiteral("SELECT LOJAQUORIX FROM sped_empresa WHERE CODLOJA = 1")).toString(),
              QStringLiteral("001"));
    EXPECT_EQ(banco->scalar(QStringLiteral("SELECT CODMUNICIPIO_CONTABIL FROM sped_empresa")).toInt(), 1721000);
    EXPECT_TRUE(banco->scalar(QStringLiteral("SELECT TRIBUTACAO FROM sped_empresa")).isNull());

    // Settings kept by the company register survive the next selection;
    // company columns are written again from the back office.
    banco->exec(QStringLiteral("UPDATE sped_empresa SET TRIBUTACAO = 1, TIPOPERFIL_SPED = 2, OBSERVACAO = 'nota', "
                               "CODIGO_RECEITA_REGISTRO_E116 = '1234', NOMERAZAOSOCIAL = 'editado' WHERE CODLOJA = 1"));
    banco->exec(QStringLiteral("UPDATE loja SET Razao = 'Razão Nova' WHERE CdLoja = '001'"));
    d.BUSCAR_DADOS_LOJA_COMPLETO();
    EXPECT_EQ(d.TRIBUTACAO_COMPLETO, 1);
    EXPECT_EQ(d.TIPO_PERFIL_SPED_COMPLETO, 2);
    EXPECT_EQ(d.CODIGO_RECEITA_REGISTRO_E116, QStringLiteral("1234"));
    EXPECT_EQ(banco->scalar(QStringLiteral("SELECT COUNT(*) FROM sped_empresa")).toInt(), 1);
    EXPECT_EQ(banco->scalar(QStringLiteral("SELECT NOMERAZAOSOCIAL FROM sped_empresa")).toString(),
              QStringLiteral("Razão Nova"));
    EXPECT_EQ(banco->scalar(QStringLiteral("SELECT TIPOPERFIL_SPED FROM sped_empresa")).toInt(), 2);
    EXPECT_EQ(QString::fromUtf8(banco->scalar(QStringLiteral("SELECT OBSERVACAO FROM sped_empresa")).toByteArray()),
              QStringLiteral("nota"));
}

// A row that holds the back office's data already is not written again, its
// CHAR columns (UF, UF_CONTABIL) read back padded with spaces; a column that
// differs, by a NULL, another text or a space at the end of a VARCHAR, has
// the row written.
TEST_F(LojaTest, LinhaDaEmpresaQueJaGuardaOsDadosNaoEReescrita) {
    criaCidades();
    criaLoja(QStringLiteral("001"), QStringLiteral("Loja Um"));
    TDM& d = abreDM();
    AplicaLoja(d, EscolheLoja({QStringLiteral("001 - Loja Um")}, QStringLiteral("001 - Loja Um"), QString()));
    const auto versao = [&] {
        return banco->scalar(QStringLiteral("SELECT RDB$RECORD_VERSION FROM sped_empresa WHERE CODLOJA = 1"))
            .toLongLong();
    };
    const qlonglong escrita = versao();
    d.BUSCAR_DADOS_LOJA_COMPLETO();
    EXPECT_EQ(versao(), escrita);

    const struct {
        const char* mudanca;
        const char* leitura;
        QString depois;
    } casos[] = {
        {"UF = 'GO'", "UF || '|'", QStringLiteral("TO|")},
        {"UF_CONTABIL = NULL", "UF_CONTABIL || '|'", QStringLiteral("TO|")},
        {"ENDERECO = 'Rua São João '", "ENDERECO || '|'", QStringLiteral("Rua São João|")},
        {"CODMUNICIPIO_CONTABIL = 1", "CODMUNICIPIO_CONTABIL", QStringLiteral("1721000")},
    };
    for (const auto& c : casos) {
        banco->exec(QStringLiteral("UPDATE sped_empresa SET ") + QString::fromUtf8(c.mudanca));
        const qlonglong mudada = versao();
        d.BUSCAR_DADOS_LOJA_COMPLETO();
        EXPECT_NE(versao(), mudada) << c.mudanca;
        EXPECT_EQ(
            banco->scalar(QStringLiteral("SELECT ") + QLatin1String(c.leitura) + QStringLiteral(" FROM sped_empresa"))
                .toString(),
            c.depois)
            << c.mudanca;
    }
}

// The settings are those of the row of the store's code; the company row
// compared and written is the one of its LOJAQUORIX: a row of that LOJAQUORIX
// under another code gives no settings, and is written with the store's code
// and data, its settings kept, which the next load reads.
TEST_F(LojaTest, ConfiguracaoDoCodigoDaLojaELinhaDoSeuLojaQuorix) {
    criaCidades();
    criaLoja(QStringLiteral("001"), QStringLiteral("Loja Um"));
    banco->exec(QStringLiteral("INSERT INTO sped_empresa (CODLOJA, LOJAQUORIX, TRIBUTACAO, TIPOPERFIL_SPED) VALUES "
                               "(5, '001', 1, 2)"));
    TDM& d = abreDM();
    AplicaLoja(d, EscolheLoja({QStringLiteral("001 - Loja Um")}, QStringLiteral("001 - Loja Um"), QString()));
    EXPECT_EQ(d.TRIBUTACAO_COMPLETO, 0);
    EXPECT_EQ(d.TIPO_PERFIL_SPED_COMPLETO, 0);
    EXPECT_EQ(banco->scalar(QStringLiteral("SELECT COUNT(*) FROM sped_empresa")).toInt(), 1);
    EXPECT_EQ(banco
                  ->scalar(QStringLiteral("SELECT CODLOJA || '|' || NOMERAZAOSOCIAL || '|' || TRIBUTACAO FROM "
                                          "sped_empresa"))
                  .toString(),
              QStringLiteral("1|Loja Um|1"));
    d.BUSCAR_DADOS_LOJA_COMPLETO();
    EXPECT_EQ(d.TRIBUTACAO_COMPLETO, 1);
    EXPECT_EQ(d.TIPO_PERFIL_SPED_COMPLETO, 2);
}

// A store and an accounting office of alphanumeric CNPJ (issued since July
// 2026), typed formatted and in small letters in the back office: kept with
// their letters, as capitals, without the punctuation.
TEST_F(LojaTest, CnpjAlfanumericoDaLojaEDoContador) {
    criaCidades();
    criaLoja(QStringLiteral("001"), QStringLiteral("Loja Um"));
    banco->exec(QStringLiteral("UPDATE loja SET CGC = '12.abc.345/01de-35', cont_cnpj = 'AB.123.CD4/0001-88'"));
    TDM& d = abreDM();
    AplicaLoja(d, EscolheLoja({QStringLiteral("001 - Loja Um")}, QStringLiteral("001 - Loja Um"), QString()));
    EXPECT_EQ(d.CNPJ_COMPLETO, QStringLiteral("12ABC34501DE35"));
    EXPECT_EQ(d.CNPJ_SEPARADO_CONTABIL_COMPLETO, QStringLiteral("AB123CD4000188"));
    EXPECT_EQ(banco->scalar(QStringLiteral("SELECT CNPJ FROM sped_empresa WHERE CODLOJA = 1")).toString().trimmed(),
              QStringLiteral("12ABC34501DE35"));
}

TEST_F(LojaTest, AvisoDoContadorEmCadaTroca) {
    criaCidades();
    criaLoja(QStringLiteral("001"), QStringLiteral("Sem Contador"), QString());
    TDM& d = abreDM();
    d.COD_LOJA = 1;
    d.LOJAQUORIX = QStringLiteral("001");
    d.BUSCAR_DADOS_LOJA_COMPLETO();
    d.BUSCAR_DADOS_LOJA_COMPLETO();
    EXPECT_EQ(testsupport::ScriptedUI::current().texts(), (QStringList{kAviso, kAviso}));
}

TEST_F(LojaTest, LojaInexistenteGravaCamposVazios) {
    TDM& d = abreDM();
    d.COD_LOJA = 7;
    d.LOJAQUORIX = QStringLiteral("007");
    d.BUSCAR_DADOS_LOJA_COMPLETO();
    EXPECT_EQ(d.CNPJ_COMPLETO, QString());
    EXPECT_EQ(testsupport::ScriptedUI::current().texts(), QStringList{kAviso});
    EXPECT_EQ(banco->scalar(QStringLiteral("SELECT CODLOJA FROM sped_empresa WHERE LOJAQUORIX = '007'")).toInt(), 7);
}

// An inactive store has no company data and keeps its accountant's, with
// the accounting office's own district and city.
TEST_F(LojaTest, LojaInativaTemSoOsDadosDoContador) {
    criaCidades();
    criaLoja(QStringLiteral("003"), QStringLiteral("Loja Inativa"), QStringLiteral("Ana Contadora"),
             QStringLiteral("I"));
    const TDadosLoja d = abreDM().LeDadosLoja(3);
    EXPECT_EQ(d.NOME_RAZAO_SOCIAL_COMPLETO, QString());
    EXPECT_EQ(d.CNPJ_COMPLETO, QString());
    EXPECT_EQ(d.BAIRRO_COMPLETO, QString());
    EXPECT_EQ(d.COD_MUNICIPIO_COMPLETO, QString());
    EXPECT_EQ(d.RAZAO_SOCIAL_CONTABIL_COMPLETO, QStringLiteral("Ana Contadora"));
    EXPECT_EQ(d.BAIRRO_CONTABIL_COMPLETO, QStringLiteral("Setor Água Fria"));
    EXPECT_EQ(d.CIDADE_CONTABIL_COMPLETO, QStringLiteral("Palmas"));
    EXPECT_EQ(d.COD_MUNICIPIO_CONTABIL_COMPLETO, QStringLiteral("1721000"));
}

TEST_F(LojaTest, LojaDozeELidaComoDoze) {
    criaCidades();
    criaLoja(QStringLiteral("001"), QStringLiteral("Loja Um"));
    criaLoja(QStringLiteral("0012"), QStringLiteral("Loja Doze"));
    TDM& d = abreDM();
    AplicaLoja(d, EscolheLoja({}, QStringLiteral("0012 - Loja Doze"), QString()));
    EXPECT_EQ(d.COD_LOJA, 12);
    EXPECT_EQ(d.NOME_RAZAO_SOCIAL_COMPLETO, QStringLiteral("Loja Doze"));
    EXPECT_EQ(banco->scalar(QStringLiteral("SELECT CODLOJA FROM sped_empresa WHERE LOJAQUORIX = '012'")).toInt(), 12);
}

TEST_F(LojaTest, CodigoDeMunicipioDoContadorInvalidoNaoGrava) {
    criaCidades();
    banco->exec(QStringLiteral("UPDATE cidade SET codnfe = '17A' WHERE codcid = 2"));
    criaLoja(QStringLiteral("001"), QStringLiteral("Loja Um"));
    TDM& d = abreDM();
    d.COD_LOJA = 1;
    d.LOJAQUORIX = QStringLiteral("001");
    EXPECT_THROW(d.BUSCAR_DADOS_LOJA_COMPLETO(), platform::EConvertError);
    EXPECT_EQ(banco->scalar(QStringLiteral("SELECT COUNT(*) FROM sped_empresa")).toInt(), 0);
}

// Two stations: while this one starts (its reads in one transaction, as the
// main window's start-up takes them), the other saves the store's company row.
// This station's load raises no error, keeps what the other saved, and still
// writes the back office's new company data over the row.
TEST_F(LojaTest, OutraEstacaoGravaAEmpresaDuranteOInicio) {
    criaCidades();
    criaLoja(QStringLiteral("001"), QStringLiteral("Loja Um"));
    TDM& d = abreDM();
    const TEscolhaLoja um = EscolheLoja({QStringLiteral("001 - Loja Um")}, QStringLiteral("001 - Loja Um"), QString());
    AplicaLoja(d, um);
    banco->exec(QStringLiteral("UPDATE loja SET Razao = 'Razão Nova' WHERE CdLoja = '001'"));
    {
        platform::TTransacao leitura(d.conecta);
        EXPECT_EQ(ListaLojas(d), QStringList{QStringLiteral("001 - Razão Nova")});
        banco->exec(QStringLiteral("UPDATE sped_empresa SET TRIBUTACAO = 1, CODIGO_RECEITA_REGISTRO_E116 = '1234' "
                                   "WHERE CODLOJA = 1"));
        EXPECT_NO_THROW(AplicaLoja(d, um));
        leitura.Commit();
    }
    EXPECT_EQ(banco->scalar(QStringLiteral("SELECT TRIBUTACAO FROM sped_empresa WHERE CODLOJA = 1")).toInt(), 1);
    EXPECT_EQ(banco->scalar(QStringLiteral("SELECT CODIGO_RECEITA_REGISTRO_E116 FROM sped_empresa")).toString(),
              QStringLiteral("1234"));
    EXPECT_EQ(banco->scalar(QStringLiteral("SELECT NOMERAZAOSOCIAL FROM sped_empresa")).toString(),
              QStringLiteral("Razão Nova"));
    EXPECT_EQ(banco->scalar(QStringLiteral("SELECT COUNT(*) FROM sped_empresa")).toInt(), 1);
}
