// The schema's version and the upgrade of a database made by an earlier
// version, on embedded Firebird, a Firebird server and MariaDB: db/*.sql
// agree with the stored-document table's column list and the tables that
// came later, and are at the program's version; the version is read and
// written; two stations upgrading one old database at the same moment both
// go on, every old row filled and the later tables made; one that finds another upgrading waits its bound and says so;
// a row that another transaction holds is left to it; on MariaDB a session holding the table makes the upgrade wait at
// most its bound and is named; a user without ALTER is refused by naming the right, and both imports end with their end
// line and counts.

#include "../nfse/nfseteste.h"
#include "bancoantigo.h"
#include "nfeteste.h"

#include "generation_contrib/geracao_pis_cofins_teste.h"
#include "imports/esquema.h"
#include "imports/importacaonfe.h"
#include "imports/importacaonfse.h"
#include "imports/limpezaxml.h"
#include "imports/tabelaimportada.h"
#include "registers/saldos.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace importacao;
using bancoantigo::guardaComoAntes;
using bancoantigo::tiraColunasNovas;
using nfeteste::kLoja;
using nfeteste::LogMemoria;
using testsupport::ScriptedUI;

namespace {

// ---- the schema scripts and the column list ---------------------------------

QString script(const char* nome) {
    QFile f(QStringLiteral(QUORIX_SOURCE_DIR "/db/") + QLatin1String(nome));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The columns of the script's CREATE TABLE of the stored-document table, as
// "name type" lines.
QStringList colunasDoScript(const QString& texto) {
    const qsizetype inicio = texto.indexOf(QLatin1String("CREATE TABLE sped_nfe_nfce_nfse_importada ("));
    const qsizetype fim = texto.indexOf(QLatin1String("\n)"), inicio);
    if (inicio < 0 || fim < 0)
        return {};
    QStringList r;
    for (QString linha : texto.mid(inicio, fim - inicio).split(QLatin1Char('\n')).mid(1)) {
        linha = linha.trimmed();
        if (linha.endsWith(QLatin1Char(',')))
            linha.chop(1);
        r << linha;
    }
    return r;
}

// Its indexes, as "name (columns)".
QStringList indicesDoScript(const QString& texto) {
    static const QRegularExpression indice(
        QStringLiteral("CREATE INDEX (\\w+) ON sped_nfe_nfce_nfse_importada \\(([^)]*)\\);"));
    QStringList r;
    for (auto it = indice.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        r << m.captured(1) + QStringLiteral(" (") + m.captured(2) + QLatin1Char(')');
    }
    return r;
}

TEST(Esquema, ScriptsConcordamComAsColunasDaTabela) {
    QStringList indices;
    int ultimaVersao = 0;
    for (const TIndiceImportado& i : IndicesImportados()) {
        indices << QStringLiteral("%1 (%2)").arg(QLatin1String(i.Nome), QLatin1String(i.Colunas));
        ultimaVersao = std::max(ultimaVersao, i.Versao);
    }
    for (const TColunaImportada& c : ColunasImportadas())
        ultimaVersao = std::max(ultimaVersao, c.Versao);
    for (const TTabelaDoSistema& t : TabelasDoSistema())
        ultimaVersao = std::max(ultimaVersao, t.Versao);
    // each version brings something, the last one the program's
    EXPECT_EQ(ultimaVersao, kVersaoEsquema);
    struct TCaso {
        const char* arquivo;
        bool firebird;
    };
    for (const TCaso& caso : {TCaso{"firebird.sql", true}, TCaso{"mysql.sql", false}}) {
        SCOPED_TRACE(caso.arquivo);
        const QString texto = script(caso.arquivo);
        ASSERT_FALSE(texto.isEmpty());
        QStringList colunas;
        for (const TColunaImportada& c : ColunasImportadas())
            colunas << QLatin1String(c.Nome) + QLatin1Char(' ') +
                           QLatin1String(caso.firebird ? c.TipoFirebird : c.TipoMySql);
        const QString fecho = caso.firebird ? QString() : QStringLiteral(" ENGINE=InnoDB");
        EXPECT_EQ(colunasDoScript(texto), colunas);
        EXPECT_EQ(indicesDoScript(texto), indices);
        EXPECT_TRUE(texto.contains(QStringLiteral("CREATE TABLE %1 (\n  ID INTEGER NOT NULL PRIMARY KEY,\n  Versao "
                                                  "INTEGER NOT NULL\n)%2;")
                                       .arg(QLatin1String(kTabelaVersao), fecho)));
        EXPECT_TRUE(texto.contains(QStringLiteral("INSERT INTO %1 (ID, Versao) VALUES (1, %2);")
                                       .arg(QLatin1String(kTabelaVersao))
                                       .arg(kVersaoEsquema)));
        // the tables that came later, as their step makes them
        for (const TTabelaDoSistema& t : TabelasDoSistema()) {
            EXPECT_TRUE(texto.contains(CriacaoDaTabela(t, caso.firebird) + QLatin1Char(';'))) << t.Nome;
            EXPECT_TRUE(texto.contains(CriacaoDoIndice(t) + QLatin1Char(';'))) << t.Nome;
        }
    }
}

// ---- the three engines --------------------------------------------------------

enum class Motor { Embarcado, Servidor, MariaDB };

struct TMotor {
    const char* nome;
    Motor motor;
};

const TMotor kMotores[] = {
    {"FirebirdEmbarcado", Motor::Embarcado}, {"FirebirdServidor", Motor::Servidor}, {"MariaDB", Motor::MariaDB}};

void PrintTo(const TMotor& m, std::ostream* os) {
    *os << m.nome;
}

// A test database of one engine.
class TBanco {
public:
    explicit TBanco(Motor motor) {
        switch (motor) {
        case Motor::Embarcado:
            m_embarcado = std::make_unique<testsupport::FirebirdTestDb>();
            break;
        case Motor::Servidor:
            m_servidor = std::make_unique<testsupport::FirebirdServidorTestDb>();
            break;
        case Motor::MariaDB:
            m_mysql = std::make_unique<testsupport::MySqlTestDb>();
            break;
        }
    }
    QSqlDatabase db() const { return m_embarcado ? m_embarcado->db() : m_servidor ? m_servidor->db() : m_mysql->db(); }
    testsupport::MySqlTestDb* mysql() const { return m_mysql.get(); }

private:
    std::unique_ptr<testsupport::FirebirdTestDb> m_embarcado;
    std::unique_ptr<testsupport::FirebirdServidorTestDb> m_servidor;
    std::unique_ptr<testsupport::MySqlTestDb> m_mysql;
};

class EsquemaNoMotor : public testing::TestWithParam<TMotor> {
protected:
    void SetUp() override {
        ScriptedUI::current().reset();
        if (GetParam().motor == Motor::Servidor && !testsupport::FirebirdServidorTestDb::Available())
            GTEST_SKIP() << "FB_SERVER_DIR/FB_SERVER_PASSWORD not set";
        if (GetParam().motor == Motor::MariaDB && !testsupport::MySqlTestDb::Available())
            GTEST_SKIP() << "MYSQL_TEST_HOST/PORT/USER/PASSWORD not set";
        banco = std::make_unique<TBanco>(GetParam().motor);
    }
    std::unique_ptr<TBanco> banco;
};

// Another connection to the same database, open for the object's life;
// `usuario` and `senha` replace the test's own when given.
class TOutraConexao {
public:
    explicit TOutraConexao(const QSqlDatabase& db, const QString& usuario = {}, const QString& senha = {})
        : m_nome(QStringLiteral("esquema_") + QUuid::createUuid().toString(QUuid::Id128)) {
        QSqlDatabase c = QSqlDatabase::cloneDatabase(db.connectionName(), m_nome);
        if (!usuario.isEmpty()) {
            c.setUserName(usuario);
            c.setPassword(senha);
        }
        if (!c.open())
            ADD_FAILURE() << c.lastError().text().toStdString();
    }
    ~TOutraConexao() {
        QSqlDatabase::database(m_nome, false).close();
        QSqlDatabase::removeDatabase(m_nome);
    }
    TOutraConexao(const TOutraConexao&) = delete;
    TOutraConexao& operator=(const TOutraConexao&) = delete;
    QSqlDatabase db() const { return QSqlDatabase::database(m_nome, false); }

private:
    QString m_nome;
};

QVariant valor(const QSqlDatabase& db, const QString& sql, const QVariantList& valores = {}) {
    QSqlQuery q(db);
    q.prepare(sql);
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores.at(i));
    if (!q.exec() || !q.next())
        return QVariant(QStringLiteral("(falhou: %1)").arg(q.lastError().text()));
    return q.value(0);
}

int semReferencias(const QSqlDatabase& db) {
    return valor(db, QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada WHERE Referencias IS NULL"))
        .toInt();
}

// Received NF-e `de` to `ate` of supplier A in store 1 as rows of an earlier
// version, in one transaction; every tenth references the NF-e before it.
void guardaAntigas(const QSqlDatabase& db, int de, int ate) {
    QSqlDatabase d = db;
    ASSERT_TRUE(d.transaction());
    for (int i = de; i <= ate; ++i) {
        nfeteste::Documento n;
        n.nNF = i;
        TDocumentoImportado doc;
        doc.Origem = QStringLiteral("Entrada");
        doc.Modelo = 55;
        doc.Numero = QString::number(i);
        doc.Data_Emissao = QDateTime(QDate(2024, 1, 15), QTime(10, 0));
        doc.Valor = 10;
        doc.Situacao = QStringLiteral("AUTORIZADA");
        nfeteste::Documento anterior = n;
        anterior.nNF = i - 1;
        doc.XML =
            QStringLiteral("<nfeProc><NFe><infNFe versao=\"4.00\" Id=\"NFe%1\"><ide><nNF>%2</nNF>%3</ide>"
                           "</infNFe></NFe></nfeProc>")
                .arg(nfeteste::chave(n), doc.Numero,
                     i % 10 == 0 ? QStringLiteral("<NFref><refNFe>%1</refNFe></NFref>").arg(nfeteste::chave(anterior))
                                 : QString());
        doc.CNPJ_CPF = nfeteste::kFornecedorA;
        doc.Razao_Social = QStringLiteral("Fornecedor");
        doc.Loja = 1;
        guardaComoAntes(db, doc);
    }
    ASSERT_TRUE(d.commit());
}

// An issued NFS-e `numero` of store 1, with no key.
TDocumentoImportado nfseSemChave(int numero) {
    TDocumentoImportado nfse;
    nfse.Origem = QStringLiteral("Saida");
    nfse.Modelo = 98;
    nfse.Numero = QString::number(numero);
    nfse.Situacao = QStringLiteral("AUTORIZADA");
    nfse.XML = QStringLiteral("<CompNfse/>");
    nfse.Loja = 1;
    return nfse;
}

TEST_P(EsquemaNoMotor, VersaoLidaEGravada) {
    const QSqlDatabase db = banco->db();
    // a new database, made by the scripts, is at the program's version
    EXPECT_EQ(VersaoDoEsquema(db), kVersaoEsquema);
    AtualizaEsquema(db); // nothing to do
    EXPECT_EQ(VersaoDoEsquema(db), kVersaoEsquema);
    tiraColunasNovas(db);
    EXPECT_EQ(VersaoDoEsquema(db), 0);
    GravaVersaoDoEsquema(db, 1); // makes the table
    EXPECT_EQ(VersaoDoEsquema(db), 1);
    GravaVersaoDoEsquema(db, 0);
    EXPECT_EQ(VersaoDoEsquema(db), 0);
    AtualizaEsquema(db);
    EXPECT_EQ(VersaoDoEsquema(db), kVersaoEsquema);
    // the columns are there: a row of this version is stored and read
    const TTabelaImportada tabela(db);
    tabela.Insere(nfseSemChave(1));
    EXPECT_EQ(valor(db, QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada WHERE Documento = '' AND "
                                       "Referencias = ''"))
                  .toInt(),
              1);
    // and the balances' table, with its key
    const QString saldo = QStringLiteral("INSERT INTO sped_saldos (CodLoja, Periodo, Registro, Campo) VALUES (1, "
                                         "202603, 'E110', 'VL_SLD_CREDOR_TRANSPORTAR')");
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(saldo)) << q.lastError().text().toStdString();
    EXPECT_FALSE(q.exec(saldo));
    EXPECT_EQ(valor(db, QStringLiteral("SELECT COUNT(*) FROM sped_saldos WHERE UF = '' AND Saldo = 0 AND Informado = "
                                       "0"))
                  .toInt(),
              1);
}

// Two stations start their first import on one old database at the same
// moment, three times over: neither fails, the database is at the version
// and every old row is filled.
TEST_P(EsquemaNoMotor, DuasEstacoesAtualizamJuntas) {
    constexpr int kLinhas = 1500;
    for (int rodada = 0; rodada < 3; ++rodada) {
        SCOPED_TRACE(rodada);
        TBanco b(GetParam().motor);
        const QSqlDatabase db = b.db();
        tiraColunasNovas(db);
        guardaAntigas(db, 1, kLinhas);
        const QString nome = db.connectionName();
        std::atomic<int> prontas{0};
        QString erros[2];
        int avisos[2] = {};
        std::vector<std::thread> estacoes;
        for (int e = 0; e < 2; ++e)
            estacoes.emplace_back([&, e] {
                const QString propria = QStringLiteral("estacao_%1_%2").arg(e).arg(rodada);
                {
                    QSqlDatabase c = QSqlDatabase::cloneDatabase(nome, propria);
                    if (!c.open()) {
                        erros[e] = c.lastError().text();
                        ++prontas;
                    } else {
                        ++prontas;
                        while (prontas.load() < 2)
                            std::this_thread::yield();
                        try {
                            const TTabelaImportada tabela(c);
                            tabela.AtualizaEstrutura([&](const QString&) { ++avisos[e]; });
                        } catch (const std::exception& x) {
                            erros[e] = QString::fromUtf8(x.what());
                        }
                        c.close();
                    }
                }
                QSqlDatabase::removeDatabase(propria);
            });
        for (std::thread& t : estacoes)
            t.join();
        EXPECT_EQ(erros[0], QString());
        EXPECT_EQ(erros[1], QString());
        EXPECT_GE(avisos[0] + avisos[1], 1); // at least one filled, and said so
        EXPECT_EQ(VersaoDoEsquema(db), kVersaoEsquema);
        EXPECT_EQ(valor(db, QStringLiteral("SELECT COUNT(*) FROM sped_saldos")).toString(), QStringLiteral("0"));
        EXPECT_EQ(semReferencias(db), 0);
        nfeteste::Documento n;
        n.nNF = 20;
        nfeteste::Documento anterior = n;
        anterior.nNF = 19;
        EXPECT_EQ(valor(db, QStringLiteral("SELECT Documento FROM sped_nfe_nfce_nfse_importada WHERE Numero = '20'"))
                      .toString(),
                  nfeteste::chave(n).mid(6, 28));
        EXPECT_EQ(valor(db, QStringLiteral("SELECT Referencias FROM sped_nfe_nfce_nfse_importada WHERE Numero = '20'"))
                      .toString(),
                  nfeteste::chave(anterior));
    }
}

// Another transaction holds the 50th of 100 rows of an earlier version: the
// fill stores the 49 before it, leaves that one and the rest to it, says so,
// and the import goes on; once that transaction ends the next fill stores
// the rest.
TEST_P(EsquemaNoMotor, LinhaDeOutraTransacaoFicaParaEla) {
    const QSqlDatabase db = banco->db();
    guardaAntigas(db, 1, 100); // a station of an earlier version, on a database of this one
    const int id50 =
        valor(db, QStringLiteral("SELECT ID FROM sped_nfe_nfce_nfse_importada WHERE Numero = '50'")).toInt();
    TOutraConexao outra(db);
    QSqlDatabase o = outra.db();
    ASSERT_TRUE(o.transaction());
    {
        QSqlQuery q(o);
        ASSERT_TRUE(q.prepare(QStringLiteral("UPDATE sped_nfe_nfce_nfse_importada SET Referencias = '' WHERE ID = ?")));
        q.addBindValue(id50);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    QStringList avisos;
    QElapsedTimer t;
    t.start();
    {
        const TTabelaImportada tabela(db);
        EXPECT_NO_THROW(tabela.AtualizaEstrutura([&](const QString& l) { avisos << l; }));
    }
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(avisos,
              (QStringList{QStringLiteral("Completando 100 documento(s) gravado(s) por uma versão anterior do sistema "
                                          "(colunas Documento e Referencias, lidas do XML armazenado)..."),
                           QStringLiteral("51 desses documentos ficaram para outra estação, que os completa ao mesmo "
                                          "tempo.")}));
    EXPECT_EQ(semReferencias(db), 51);
    ASSERT_TRUE(o.rollback());
    const TTabelaImportada proxima(db);
    proxima.AtualizaEstrutura();
    EXPECT_EQ(semReferencias(db), 0);
}

// Another station holds the upgrade's lock (MySQL's named lock, the
// version's row on Firebird) and does not end: the upgrade waits for it its
// bound (2 s here), then says that the database is being updated and
// changes nothing; once the other lets go, it upgrades.
TEST_P(EsquemaNoMotor, OutraEstacaoAtualizandoEsperaLimitada) {
    const QSqlDatabase db = banco->db();
    tiraColunasNovas(db);
    GravaVersaoDoEsquema(db, 0);
    TOutraConexao outra(db);
    QSqlDatabase o = outra.db();
    const bool firebird = GetParam().motor != Motor::MariaDB;
    if (firebird) {
        ASSERT_TRUE(o.transaction());
        EXPECT_EQ(valor(o, QStringLiteral("SELECT Versao FROM sped_versao_esquema WITH LOCK")).toInt(), 0);
    } else {
        EXPECT_EQ(valor(o, QStringLiteral("SELECT GET_LOCK(CONCAT('quorix_', MD5(CONCAT(DATABASE(), '/esquema'))), "
                                          "0)"))
                      .toInt(),
                  1);
    }
    QElapsedTimer t;
    t.start();
    try {
        AtualizaEsquema(db, 2);
        ADD_FAILURE() << "upgraded while another station held the lock";
    } catch (const EAtualizacaoDoBanco& e) {
        EXPECT_EQ(e.message(), QStringLiteral("O banco de dados está sendo atualizado a esta versão do sistema por "
                                              "outra estação, que não terminou em 2 s: nada foi importado. Importe de "
                                              "novo em alguns instantes."));
    }
    EXPECT_GE(t.elapsed(), 2000);
    EXPECT_LT(t.elapsed(), 8000);
    EXPECT_EQ(VersaoDoEsquema(db), 0);
    EXPECT_EQ(valor(db, QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada")).toInt(), 0);
    if (firebird)
        ASSERT_TRUE(o.rollback());
    else
        valor(o, QStringLiteral("SELECT RELEASE_LOCK(CONCAT('quorix_', MD5(CONCAT(DATABASE(), '/esquema'))))"));
    AtualizaEsquema(db, 2);
    EXPECT_EQ(VersaoDoEsquema(db), kVersaoEsquema);
}

INSTANTIATE_TEST_SUITE_P(Motores, EsquemaNoMotor, testing::ValuesIn(kMotores),
                         [](const testing::TestParamInfo<TMotor>& i) { return std::string(i.param.nome); });

// ---- MariaDB: a session that holds the table, a user without ALTER ------------

const QString kFimNFe = QStringLiteral(": Processo concluido...XMLs entrada importado com erros: 0 de 2 arquivos da "
                                       "pasta lidos: 0 documentos gravados, 0 já gravados, 0 arquivos não importados");

// Received NF-e 1 and 2 of supplier A, one a file.
void gravaNotas(const QTemporaryDir& pasta) {
    const nfeteste::Modelos modelos{QStringLiteral(QUORIX_TEST_DIR "/fixtures")};
    for (int i = 1; i <= 2; ++i) {
        nfeteste::Documento d;
        d.nNF = i;
        nfeteste::grava(pasta.filePath(QStringLiteral("%1.xml").arg(i)), modelos.monta(d));
    }
}

// A database that a newer station brought to the next version: every command
// of this station that reads or writes the stored documents or the balances
// is refused naming both versions, and nothing of the database changes.
TEST_P(EsquemaNoMotor, BancoMaisNovoRecusadoSemNadaGravar) {
    const QSqlDatabase db = banco->db();
    // one stored document and one balance, then the newer version
    TTabelaImportada(db).Insere(nfseSemChave(7));
    registers::TSaldoPeriodo saldo;
    saldo.Loja = 1;
    saldo.Periodo = 202603;
    saldo.Registro = registers::TSaldosPeriodo::E110;
    saldo.Saldo = platform::Currency(10);
    registers::TSaldosPeriodo(db).Insere(saldo);
    const int nova = kVersaoEsquema + 1;
    GravaVersaoDoEsquema(db, nova);

    const auto mensagem = [&](const QString& nadaFeito) {
        return QStringLiteral("O banco de dados está na versão %1 das tabelas do sistema, gravada por uma versão mais "
                              "nova do programa, e esta estação é da versão %2: ela não lê nem grava os documentos "
                              "importados e os saldos desse banco, para não estragar o que a versão mais nova guarda "
                              "nele: %3. Atualize o programa desta estação (a mesma versão das outras estações) e "
                              "tente de novo.")
            .arg(nova)
            .arg(kVersaoEsquema)
            .arg(nadaFeito);
    };
    const QString naoImportado = QStringLiteral("Processo com erro: ") + mensagem(QStringLiteral("nada foi importado"));
    try {
        AtualizaEsquema(db);
        ADD_FAILURE() << "upgraded";
    } catch (const EBancoMaisNovo& e) {
        EXPECT_EQ(e.message(), mensagem(QStringLiteral("nada foi importado")));
    }

    // the NF-e import: the reason, then its end line, no file read
    QTemporaryDir pasta;
    gravaNotas(pasta);
    {
        ScriptedUI::current().reset();
        LogMemoria log;
        Registra(log, QStringLiteral(": "), TImportacaoNFe::LinhaInicial(TTipoImportacao::Entrada));
        TImportacaoNFe nfe(db, log);
        EXPECT_EQ(nfe.ImportaPasta(TTipoImportacao::Entrada, {1, kLoja}, pasta.path()),
                  TResultadoImportacao::Interrompida);
        EXPECT_EQ(log.textos().mid(1).join(QLatin1Char('\n')).toStdString(),
                  (QStringList{QStringLiteral(": ") + naoImportado, QStringLiteral("-Processo concluido com erros"),
                               QStringLiteral(": Processo concluido...XMLs entrada importado com erros: 0 de 2 "
                                              "arquivos da pasta lidos: 0 documentos gravados, 0 já gravados, 0 "
                                              "arquivos não importados")})
                      .join(QLatin1Char('\n'))
                      .toStdString());
    }
    // the NFS-e import
    {
        QTemporaryDir pastaNFSe;
        nfeteste::grava(pastaNFSe.filePath(QStringLiteral("a.xml")), nfseteste::Arquivo({QStringLiteral("88")}));
        ScriptedUI::current().reset();
        LogMemoria log;
        Registra(log, QStringLiteral("- "), TImportacaoNFSe::LinhaInicial());
        TImportacaoNFSe importacao(db, log);
        EXPECT_EQ(importacao.ImportaPasta({1, kLoja}, pastaNFSe.path()), TResultadoImportacaoNFSe::Interrompida);
        EXPECT_EQ(log.textos().mid(1).join(QLatin1Char('\n')).toStdString(),
                  (QStringList{QStringLiteral("- ") + naoImportado, QStringLiteral("-Processo concluido com erros"),
                               QStringLiteral("- Processo concluido...XMLs NFS-e importado com erro: 0 documentos "
                                              "gravados, 0 já gravados, 0 arquivos não importados")})
                      .join(QLatin1Char('\n'))
                      .toStdString());
    }
    // "Limpar XML Importado": refused before its question
    {
        ScriptedUI::current().reset();
        ScriptedUI::current().answers.push_back(platform::UserInterface::Answer::Yes);
        geracaoteste::LogGeracao log;
        EXPECT_FALSE(LimpaXmlImportado(db, QStringLiteral("QUORIX SPED"), log));
        const QString motivo = mensagem(QStringLiteral("nenhum documento foi excluído"));
        EXPECT_EQ(ScriptedUI::current().texts(), QStringList{motivo});
        EXPECT_TRUE(contribteste::TextosLog(log).contains(QStringLiteral("- ") + motivo));
    }
    // both generations: the reason and the stopped run's end line, no file
    const QString naoGerado = mensagem(QStringLiteral("nenhum arquivo foi gerado"));
    {
        ScriptedUI::current().reset();
        geracaoteste::LogGeracao log;
        icms_ipi::TGeracaoICMSIPI g(db, &log);
        const QString arquivo =
            icms_ipi::TGeracaoICMSIPI::PastaSaida() + QLatin1Char('/') +
            icms_ipi::TGeracaoICMSIPI::NomeArquivo(geracaoteste::Opcoes().Inicio, geracaoteste::Loja().LOJAQUORIX);
        QFile::remove(arquivo);
        EXPECT_EQ(g.Executa(geracaoteste::Opcoes(), geracaoteste::Loja()), icms_ipi::TResultadoGeracao::BancoMaisNovo);
        EXPECT_EQ(contribteste::TextosLog(log).mid(1),
                  (QStringList{QStringLiteral("- ") + naoGerado,
                               QStringLiteral("- Processo encerrado com erros... SPED ICMS/IPI geração arquivo")}));
        EXPECT_EQ(ScriptedUI::current().texts(), QStringList{naoGerado});
        EXPECT_FALSE(QFile::exists(arquivo));
    }
    {
        ScriptedUI::current().reset();
        geracaoteste::LogGeracao log;
        pis_cofins::TGeracaoPisCofins g(db, &log);
        const QString arquivo = pis_cofins::TGeracaoPisCofins::PastaSaida() + QLatin1Char('/') +
                                pis_cofins::TGeracaoPisCofins::NomeArquivo(contribteste::Opcoes().Inicio);
        QFile::remove(arquivo);
        EXPECT_EQ(g.Executa(contribteste::Opcoes(), contribteste::Loja()),
                  pis_cofins::TResultadoGeracaoPisCofins::BancoMaisNovo);
        EXPECT_EQ(contribteste::TextosLog(log).mid(1),
                  (QStringList{QStringLiteral("- ") + naoGerado, contribteste::kComErros}));
        EXPECT_EQ(ScriptedUI::current().texts(), QStringList{naoGerado});
        EXPECT_FALSE(QFile::exists(arquivo));
    }
    // the balances' table: neither read nor written
    const registers::TSaldosPeriodo saldos(db);
    const QString semSaldos = mensagem(QStringLiteral("nenhum saldo foi lido nem gravado"));
    for (const std::function<void()>& comando : std::vector<std::function<void()>>{
             [&] { saldos.Lista(1); },
             [&] { saldos.Le(1, 202603, registers::TArquivoSaldo::IcmsIpi); },
             [&] { saldos.Insere(saldo); },
             [&] { saldos.Exclui(1, 1); },
         }) {
        try {
            comando();
            ADD_FAILURE() << "not refused";
        } catch (const EBancoMaisNovo& e) {
            EXPECT_EQ(e.message(), semSaldos);
        }
    }

    // nothing written: the one document and the one balance, the version
    EXPECT_EQ(valor(db, QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada")).toInt(), 1);
    EXPECT_EQ(valor(db, QStringLiteral("SELECT COUNT(*) FROM sped_saldos")).toInt(), 1);
    EXPECT_EQ(VersaoDoEsquema(db), nova);
}

// Another session read the table in a transaction it keeps open: the first
// import of the old database waits for it at most kEsperaTabelaSegundos,
// names it, and ends with its end line; once it ends, the import stores the
// folder.
TEST(EsquemaMariaDB, SessaoQueSeguraATabelaENomeada) {
    QUORIX_REQUIRE_MYSQL();
    ScriptedUI::current().reset();
    testsupport::MySqlTestDb banco;
    tiraColunasNovas(banco.db());
    QTemporaryDir pasta;
    gravaNotas(pasta);
    TOutraConexao outra(banco.db());
    QSqlDatabase o = outra.db();
    const qlonglong sessao = valor(o, QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    ASSERT_TRUE(o.transaction());
    EXPECT_EQ(valor(o, QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada")).toInt(), 0);

    LogMemoria log;
    Registra(log, QStringLiteral(": "), TImportacaoNFe::LinhaInicial(TTipoImportacao::Entrada));
    QElapsedTimer t;
    t.start();
    {
        TImportacaoNFe importacao(banco.db(), log);
        EXPECT_EQ(importacao.ImportaPasta(TTipoImportacao::Entrada, {1, kLoja}, pasta.path()),
                  TResultadoImportacao::Interrompida);
    }
    const qint64 ms = t.elapsed();
    EXPECT_GE(ms, kEsperaTabelaSegundos * 1000);
    EXPECT_LT(ms, (kEsperaTabelaSegundos + 5) * 1000);
    const QStringList l = log.textos().mid(1);
    ASSERT_EQ(l.size(), 3) << l.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(l[0].startsWith(QStringLiteral(": Processo com erro: A tabela sped_nfe_nfce_nfse_importada está em "
                                               "uso por outra sessão do banco de dados (sessão %1 do usuário ")
                                    .arg(sessao)))
        << l[0].toStdString();
    EXPECT_TRUE(l[0].contains(QStringLiteral("esperou %1 s").arg(kEsperaTabelaSegundos)));
    EXPECT_EQ(l[1], QStringLiteral("-Processo concluido com erros"));
    EXPECT_EQ(l[2], kFimNFe);
    EXPECT_EQ(valor(banco.db(), QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada")).toInt(), 0);

    ASSERT_TRUE(o.commit());
    ScriptedUI::current().reset();
    LogMemoria depois;
    TImportacaoNFe importacao(banco.db(), depois);
    EXPECT_EQ(importacao.ImportaPasta(TTipoImportacao::Entrada, {1, kLoja}, pasta.path()),
              TResultadoImportacao::Sucesso)
        << depois.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(VersaoDoEsquema(banco.db()), kVersaoEsquema);
    EXPECT_EQ(nfeteste::Gravadas(banco.db()),
              (QStringList{QStringLiteral("1|AUTORIZADA"), QStringLiteral("2|AUTORIZADA")}));
}

// A user with every right but ALTER and INDEX: the first import of an old
// database, NF-e or NFS-e, names the right it lacks and ends with its end
// line; a database at the version needs neither, and takes the documents.
TEST(EsquemaMariaDB, UsuarioSemAlterERecusadoPeloDireito) {
    QUORIX_REQUIRE_MYSQL();
    testsupport::MySqlTestDb banco;
    const QString usuario = QStringLiteral("sem_alter_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString senha = QUuid::createUuid().toString(QUuid::Id128);
    banco.exec(QStringLiteral("CREATE USER '%1'@'127.0.0.1' IDENTIFIED BY '%2'").arg(usuario, senha));
    banco.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE, CREATE ON %1.* TO '%2'@'127.0.0.1'")
                   .arg(banco.databaseName(), usuario));
    struct TRemoveUsuario {
        testsupport::MySqlTestDb& banco;
        QString usuario;
        ~TRemoveUsuario() { banco.exec(QStringLiteral("DROP USER '%1'@'127.0.0.1'").arg(usuario)); }
    } remove{banco, usuario};
    tiraColunasNovas(banco.db());
    QTemporaryDir pasta;
    gravaNotas(pasta);
    QTemporaryDir pastaNFSe;
    nfeteste::grava(pastaNFSe.filePath(QStringLiteral("a.xml")), nfseteste::Arquivo({QStringLiteral("88")}));
    const QString recusa =
        QStringLiteral("Processo com erro: O usuário \"%1\" do banco de dados não tem o direito ALTER, com que o "
                       "sistema atualiza o banco a esta versão (a coluna Documento da tabela "
                       "sped_nfe_nfce_nfse_importada, uma vez por banco): nada foi importado. Dê a ele os direitos "
                       "ALTER, INDEX e CREATE no banco (GRANT ALL os dá) ou importe uma vez com um usuário que os "
                       "tenha. ")
            .arg(usuario);
    {
        TOutraConexao semAlter(banco.db(), usuario, senha);
        ScriptedUI::current().reset();
        LogMemoria log;
        Registra(log, QStringLiteral(": "), TImportacaoNFe::LinhaInicial(TTipoImportacao::Entrada));
        TImportacaoNFe nfe(semAlter.db(), log);
        EXPECT_EQ(nfe.ImportaPasta(TTipoImportacao::Entrada, {1, kLoja}, pasta.path()),
                  TResultadoImportacao::Interrompida);
        const QStringList l = log.textos().mid(1);
        ASSERT_EQ(l.size(), 3) << l.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(l[0].startsWith(QStringLiteral(": ") + recusa)) << l[0].toStdString();
        EXPECT_TRUE(l[0].contains(QStringLiteral("ALTER command denied"))) << l[0].toStdString();
        EXPECT_EQ(l[1], QStringLiteral("-Processo concluido com erros"));
        EXPECT_EQ(l[2], kFimNFe);
        ASSERT_EQ(ScriptedUI::current().messages.size(), 1u);
        EXPECT_TRUE(ScriptedUI::current().messages[0].text.startsWith(l[2].mid(2)));

        ScriptedUI::current().reset();
        LogMemoria logNFSe;
        Registra(logNFSe, QStringLiteral("- "), TImportacaoNFSe::LinhaInicial());
        TImportacaoNFSe nfse(semAlter.db(), logNFSe);
        EXPECT_EQ(nfse.ImportaPasta({1, kLoja}, pastaNFSe.path()), TResultadoImportacaoNFSe::Interrompida);
        const QStringList n = logNFSe.textos().mid(1);
        ASSERT_EQ(n.size(), 3) << n.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(n[0].startsWith(QStringLiteral("- ") + recusa)) << n[0].toStdString();
        EXPECT_EQ(n[1], QStringLiteral("-Processo concluido com erros"));
        EXPECT_EQ(n[2], QStringLiteral("- Processo concluido...XMLs NFS-e importado com erro: 0 documentos gravados, "
                                       "0 já gravados, 0 arquivos não importados"));
    }
    EXPECT_EQ(valor(banco.db(), QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada")).toInt(), 0);

    // upgraded by a user with the rights, the database takes the user's
    // documents
    AtualizaEsquema(banco.db());
    TOutraConexao semAlter(banco.db(), usuario, senha);
    ScriptedUI::current().reset();
    LogMemoria log;
    TImportacaoNFe nfe(semAlter.db(), log);
    EXPECT_EQ(nfe.ImportaPasta(TTipoImportacao::Entrada, {1, kLoja}, pasta.path()), TResultadoImportacao::Sucesso)
        << log.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(nfeteste::Gravadas(banco.db()).size(), 2);
}

} // namespace
