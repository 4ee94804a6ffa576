// An import whose connection to the database server is lost half-way: a
// server that stops answering (the network cut after the last packet, played
// by a proxy on 127.0.0.1 that stops forwarding), on MariaDB and on a
// Firebird server; a MariaDB session ended by KILL; on Firebird an
// attachment ended by another one. The import ends within the connection's
// time limit with what it stored, and a later import through a working
// connection stores the rest: nothing lost, nothing twice. A generation cut
// while it reads a stored XML says that the connection was lost.

#include "bancoantigo.h"
#include "generation_contrib/geracao_pis_cofins_teste.h"
#include "nfeteste.h"

#include "app/conexao.h"
#include "generation/comum/consultas.h"
#include "imports/importacaonfe.h"
#include "imports/tabelaimportada.h"
#include "platform/consulta.h"
#include "platform/vigia.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

#ifdef Q_OS_UNIX
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>
#endif

using namespace importacao;
using namespace nfeteste;
using testsupport::ScriptedUI;

namespace {

const QString kInicio = QStringLiteral(": Processo iniciado... SPED ICMS/IPI importação XMLs de entrada");
const QString kFimErros = QStringLiteral(": Processo concluido...XMLs entrada importado com erros: ");

// The log of an import that runs `corte` once it has stored `depois` files.
class LogComCorte : public LogMemoria {
public:
    LogComCorte(int depois, std::function<void()> corte) : m_depois(depois), m_corte(std::move(corte)) {}
    void AvancaProgresso() override {
        LogMemoria::AvancaProgresso();
        if (gaugePosicao == m_depois)
            m_corte();
    }

private:
    int m_depois;
    std::function<void()> m_corte;
};

// Received NF-e 1 to `n` of supplier A, one a file ("1.xml" ...).
void gravaNotas(const QTemporaryDir& pasta, int n) {
    const Modelos modelos{QStringLiteral(QUORIX_TEST_DIR "/fixtures")};
    for (int i = 1; i <= n; ++i) {
        Documento d;
        d.nNF = i;
        grava(pasta.filePath(QStringLiteral("%1.xml").arg(i)), modelos.monta(d));
    }
}

QStringList numeros(int de, int ate) {
    QStringList r;
    for (int i = de; i <= ate; ++i)
        r << QStringLiteral("%1|AUTORIZADA").arg(i);
    return r;
}

// What the import says on its lost connection, in the log and in its box:
// the reason as a sentence of its own line, and the end line with the
// counts of the files read out of the folder's.
void confereConexaoPerdida(const LogMemoria& log, const QString& motivo, const QString& contagem) {
    const QStringList l = log.textos();
    ASSERT_EQ(l.size(), 4) << l.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(l[0], kInicio);
    EXPECT_EQ(l[1], QStringLiteral(": ") + motivo);
    EXPECT_EQ(l[2], QStringLiteral("-Processo concluido com erros"));
    EXPECT_EQ(l[3], kFimErros + contagem);
    EXPECT_FALSE(log.gaugeVisivel);
    EXPECT_TRUE(log.abaMensagens);
    ASSERT_EQ(ScriptedUI::current().messages.size(), 1u);
    EXPECT_EQ(ScriptedUI::current().messages[0].text, l[3].mid(2) + QStringLiteral("\n") + motivo);
}

// The same folder imported again on a working connection stores the rest.
void importaDeNovo(const QSqlDatabase& db, const QTemporaryDir& pasta, int total) {
    ScriptedUI::current().reset();
    LogMemoria log;
    TImportacaoNFe importacao(db, log);
    EXPECT_EQ(importacao.ImportaPasta(TTipoImportacao::Entrada, {1, kLoja}, pasta.path()),
              TResultadoImportacao::Sucesso)
        << log.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Gravadas(db), numeros(1, total));
}

// A connection of the program to `servidor`:`porta` with a limit of
// `limite` seconds (0: the program's own).
void configura(app::TConexao& conexao, const char* driver, const QString& servidor, int porta, const QString& banco,
               const QString& usuario, const QString& senha, int limite = 0) {
    conexao.SetParam(QStringLiteral("DriverID"), QLatin1String(driver));
    conexao.SetParam(QStringLiteral("Server"), servidor);
    conexao.SetParam(QStringLiteral("Port"), QString::number(porta));
    conexao.SetParam(QStringLiteral("Database"), banco);
    conexao.SetParam(QStringLiteral("User_Name"), usuario);
    conexao.SetParam(QStringLiteral("Password"), senha);
    conexao.DefineLimiteResposta(limite);
    conexao.Open();
}

// Imports the five files of `pasta` on `conexao`, running `corte` once the
// third is stored: the import stops at the fourth with the lost-connection
// message and the three stored; returns the milliseconds it took.
qint64 importaAteOCorte(app::TConexao& conexao, const QTemporaryDir& pasta, const std::function<void()>& corte) {
    LogComCorte log(3, corte);
    Registra(log, QStringLiteral(": "), TImportacaoNFe::LinhaInicial(TTipoImportacao::Entrada));
    TImportacaoNFe importacao(conexao.database(), log);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(importacao.ImportaPasta(TTipoImportacao::Entrada, {1, kLoja}, pasta.path()),
              TResultadoImportacao::Interrompida);
    const qint64 ms = t.elapsed();
    confereConexaoPerdida(log,
                          QStringLiteral("A conexão com o servidor do banco de dados foi perdida ao importar o "
                                         "arquivo 4.xml, e a importação parou ali. Antes dele, 3 documentos "
                                         "tinham sido gravados e foram mantidos; o próprio 4.xml pode ter sido "
                                         "gravado ou não. Importe a pasta de novo quando a conexão voltar: ela "
                                         "grava o que faltou, e os já gravados não se repetem."),
                          QStringLiteral("3 de 5 arquivos da pasta lidos: 3 documentos gravados, 0 já gravados, 0 "
                                         "arquivos não importados"));
    EXPECT_EQ(importacao.Gravados(), 3);
    return ms;
}

// Waits (10 s at most) until `contagem` of the session `id` gives 0.
template <typename Banco> void esperaFimDaSessao(const Banco& banco, const QString& contagem, qlonglong id) {
    QElapsedTimer espera;
    espera.start();
    while (banco.scalar(contagem, {id}).toInt() > 0 && espera.elapsed() < 10000)
        QThread::msleep(50);
}

class ConexaoPerdida : public ::testing::Test {
protected:
    void SetUp() override { ScriptedUI::current().reset(); }
    QTemporaryDir pasta;
};

#ifdef Q_OS_UNIX

// A TCP proxy on 127.0.0.1 to the test server. Corta() plays a network cut:
// nothing more is forwarded either way and the sockets stay open, so neither
// end is told. Fecha() closes every socket, as a server that ends the
// session at its idle limit.
class ProxyTcp {
public:
    explicit ProxyTcp(int portaServidor) : m_portaServidor(portaServidor) {
        m_escuta = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (m_escuta < 0 || ::bind(m_escuta, reinterpret_cast<sockaddr*>(&a), n) != 0 || ::listen(m_escuta, 4) != 0 ||
            ::getsockname(m_escuta, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            throw std::runtime_error("proxy: não abriu a porta");
        m_porta = ntohs(a.sin_port);
        m_laco = std::thread([this] { repassa(); });
    }
    ~ProxyTcp() { Fecha(); }
    ProxyTcp(const ProxyTcp&) = delete;
    ProxyTcp& operator=(const ProxyTcp&) = delete;

    int Porta() const { return m_porta; }
    void Corta() { m_cortado = true; }
    // The cut once `bytes` more bytes came from the server: those reach the
    // client, nothing after them.
    void CortaDepoisDe(long long bytes) { m_restante = bytes; }
    void Fecha() {
        m_fim = true;
        if (m_laco.joinable())
            m_laco.join();
        for (const auto& [cliente, servidor] : m_pares) {
            ::close(cliente);
            ::close(servidor);
        }
        m_pares.clear();
        if (m_escuta >= 0)
            ::close(m_escuta);
        m_escuta = -1;
    }

private:
    int conectaServidor() const {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(m_portaServidor));
        if (s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
            return s;
        if (s >= 0)
            ::close(s);
        return -1;
    }

    // Polls every 20 ms until Fecha(); a closed end closes its pair.
    void repassa() {
        while (!m_fim) {
            std::vector<pollfd> fds{{m_escuta, POLLIN, 0}};
            if (!m_cortado)
                for (const auto& [cliente, servidor] : m_pares)
                    fds.push_back({cliente, POLLIN, 0}), fds.push_back({servidor, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), 20) <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                const int cliente = ::accept(m_escuta, nullptr, nullptr);
                const int servidor = cliente >= 0 ? conectaServidor() : -1;
                if (servidor >= 0)
                    m_pares.emplace_back(cliente, servidor);
                else if (cliente >= 0)
                    ::close(cliente);
            }
            for (std::size_t i = 1; i < fds.size(); ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const auto& par = m_pares[(i - 1) / 2];
                const int para = fds[i].fd == par.first ? par.second : par.first;
                char buf[65536];
                ssize_t lidos = ::read(fds[i].fd, buf, sizeof buf);
                if (lidos <= 0) {
                    ::shutdown(para, SHUT_WR);
                    continue;
                }
                if (const long long restante = m_restante; restante >= 0 && fds[i].fd == par.second) {
                    lidos = static_cast<ssize_t>(std::min<long long>(lidos, restante));
                    m_restante = restante - lidos;
                    if (restante == lidos)
                        m_cortado = true;
                }
                for (ssize_t feito = 0; feito < lidos;) {
                    const ssize_t n = ::send(para, buf + feito, static_cast<size_t>(lidos - feito), MSG_NOSIGNAL);
                    if (n <= 0)
                        break;
                    feito += n;
                }
            }
        }
    }

    int m_portaServidor;
    int m_escuta = -1;
    int m_porta = 0;
    std::vector<std::pair<int, int>> m_pares; // client, server
    std::atomic<bool> m_cortado{false};
    std::atomic<long long> m_restante{-1}; // bytes from the server until the cut; -1: no such cut
    std::atomic<bool> m_fim{false};
    std::thread m_laco;
};

// The server stops answering after the third of five files: the fourth
// file's statement waits for the connection's limit (2 s here), then the
// import ends with its message and counts. Once the server has ended that
// session (its locks with it), the folder imported again stores the rest.
TEST_F(ConexaoPerdida, MariaDBServidorQueNaoRespondeEncerraAImportacao) {
    QUORIX_REQUIRE_MYSQL();
    testsupport::MySqlTestDb banco;
    gravaNotas(pasta, 5);
    ProxyTcp proxy(banco.port());
    qlonglong sessao = 0;
    {
        app::TConexao conexao(QStringLiteral("conexao_perdida_mysql"));
        configura(conexao, "MySQL", QStringLiteral("127.0.0.1"), proxy.Porta(), banco.databaseName(), banco.user(),
                  banco.password(), 2);
        sessao = conexao.ExecSQLScalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        const qint64 ms = importaAteOCorte(conexao, pasta, [&] { proxy.Corta(); });
        EXPECT_GE(ms, 2000);
        EXPECT_LT(ms, 10000) << "the import waited past the connection's limit";
    }
    EXPECT_EQ(Gravadas(banco.db()), numeros(1, 3));

    // The server ends the silent session (at its idle limit; here at once).
    proxy.Fecha();
    esperaFimDaSessao(banco, QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ?"),
                      sessao);
    importaDeNovo(banco.db(), pasta, 5);
}

// The same on a Firebird server: the client would wait for ever; the watch of
// the attachment closes it at its limit (2 s here) and the import ends with
// the same message and counts. Once the server has ended the attachment (and
// the marks of its lock), the folder imported again stores the rest.
TEST_F(ConexaoPerdida, FirebirdServidorQueNaoRespondeEncerraAImportacao) {
    QUORIX_REQUIRE_FIREBIRD_SERVIDOR();
    testsupport::FirebirdServidorTestDb banco;
    gravaNotas(pasta, 5);
    ProxyTcp proxy(banco.port());
    qlonglong anexo = 0;
    {
        app::TConexao conexao(QStringLiteral("conexao_perdida_fb_servidor"));
        configura(conexao, "FB", QStringLiteral("127.0.0.1"), proxy.Porta(), banco.file(), QStringLiteral("SYSDBA"),
                  banco.password(), 2);
        EXPECT_EQ(platform::LimiteVigiado(conexao.database()), 2);
        anexo = conexao.ExecSQLScalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();
        const qint64 ms = importaAteOCorte(conexao, pasta, [&] { proxy.Corta(); });
        EXPECT_GE(ms, 2000);
        EXPECT_LT(ms, 10000) << "the import waited past the connection's limit";
        // closing the attachment that was given up waits for nothing
        QElapsedTimer t;
        t.start();
        conexao.Close();
        EXPECT_LT(t.elapsed(), 1000);
    }
    EXPECT_EQ(Gravadas(banco.db()), numeros(1, 3));

    // The server ends the attachment when its socket closes.
    proxy.Fecha();
    esperaFimDaSessao(banco, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), anexo);
    importaDeNovo(banco.db(), pasta, 5);
}

// The log of an import that runs `corte` when the import says it fills the
// rows of an earlier version.
class LogQueCortaNoPreenchimento : public LogMemoria {
public:
    explicit LogQueCortaNoPreenchimento(std::function<void()> corte) : m_corte(std::move(corte)) {}
    void AdicionaLinha(const QString& linha) override {
        LogMemoria::AdicionaLinha(linha);
        if (linha.contains(QLatin1String("Completando")))
            m_corte();
    }

private:
    std::function<void()> m_corte;
};

// The first import of a database of an earlier version on a Firebird server
// that stops answering once the upgrade has added the columns and starts on
// the old rows: the fill's read waits for the connection's limit (2 s), and
// the import ends before its first file with the lost-connection message
// and its counts. On a working connection the next import fills the rows
// and stores the folder.
TEST_F(ConexaoPerdida, FirebirdServidorQueNaoRespondeNaAtualizacaoEncerraAImportacao) {
    QUORIX_REQUIRE_FIREBIRD_SERVIDOR();
    testsupport::FirebirdServidorTestDb banco;
    bancoantigo::tiraColunasNovas(banco.db());
    for (int i = 100; i < 120; ++i) {
        Documento d;
        d.nNF = i;
        TDocumentoImportado doc;
        doc.Origem = QStringLiteral("Entrada");
        doc.Modelo = 55;
        doc.Numero = QString::number(i);
        doc.Situacao = QStringLiteral("AUTORIZADA");
        doc.XML = QStringLiteral("<nfeProc><NFe><infNFe versao=\"4.00\" Id=\"NFe%1\"/></NFe></nfeProc>").arg(chave(d));
        doc.CNPJ_CPF = kFornecedorA;
        doc.Loja = 1;
        bancoantigo::guardaComoAntes(banco.db(), doc);
    }
    gravaNotas(pasta, 5);
    ProxyTcp proxy(banco.port());
    qlonglong anexo = 0;
    {
        app::TConexao conexao(QStringLiteral("conexao_perdida_fb_atualizacao"));
        configura(conexao, "FB", QStringLiteral("127.0.0.1"), proxy.Porta(), banco.file(), QStringLiteral("SYSDBA"),
                  banco.password(), 2);
        anexo = conexao.ExecSQLScalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();
        LogQueCortaNoPreenchimento log([&] { proxy.Corta(); });
        Registra(log, QStringLiteral(": "), TImportacaoNFe::LinhaInicial(TTipoImportacao::Entrada));
        TImportacaoNFe importacao(conexao.database(), log);
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(importacao.ImportaPasta(TTipoImportacao::Entrada, {1, kLoja}, pasta.path()),
                  TResultadoImportacao::Interrompida);
        EXPECT_GE(t.elapsed(), 2000);
        EXPECT_LT(t.elapsed(), 10000) << "the import waited past the connection's limit";
        EXPECT_EQ(log.textos(),
                  (QStringList{kInicio,
                               QStringLiteral(": Completando 20 documento(s) gravado(s) por uma versão anterior do "
                                              "sistema (colunas Documento e Referencias, lidas do XML armazenado)..."),
                               QStringLiteral(": A conexão com o servidor do banco de dados foi perdida antes do "
                                              "primeiro arquivo, e a importação parou: nenhum documento tinha sido "
                                              "gravado. Importe a pasta de novo quando a conexão voltar."),
                               QStringLiteral("-Processo concluido com erros"),
                               kFimErros + QStringLiteral("0 de 5 arquivos da pasta lidos: 0 documentos gravados, 0 "
                                                          "já gravados, 0 arquivos não importados")}));
    }
    proxy.Fecha();
    esperaFimDaSessao(banco, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), anexo);
    EXPECT_EQ(banco
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada WHERE Referencias IS "
                                         "NULL"))
                  .toInt(),
              20);
    ScriptedUI::current().reset();
    LogMemoria log;
    TImportacaoNFe importacao(banco.db(), log);
    EXPECT_EQ(importacao.ImportaPasta(TTipoImportacao::Entrada, {1, kLoja}, pasta.path()),
              TResultadoImportacao::Sucesso)
        << log.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(banco
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada WHERE Referencias IS "
                                         "NULL"))
                  .toInt(),
              0);
    EXPECT_EQ(Gravadas(banco.db()).mid(20), numeros(1, 5));
}

// A watched attachment left idle past its limit, and statements each within
// it, go on: the limit counts only while a call waits for the server.
TEST_F(ConexaoPerdida, FirebirdServidorOciosoAlemDoLimiteContinuaAberto) {
    QUORIX_REQUIRE_FIREBIRD_SERVIDOR();
    testsupport::FirebirdServidorTestDb banco;
    app::TConexao conexao(QStringLiteral("conexao_ociosa_fb_servidor"));
    configura(conexao, "FB", banco.host(), banco.port(), banco.file(), QStringLiteral("SYSDBA"), banco.password(), 1);
    ASSERT_EQ(platform::LimiteVigiado(conexao.database()), 1);
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS");
    const QVariant antes = conexao.ExecSQLScalar(sql);
    for (int i = 0; i < 3; ++i) {
        QThread::msleep(700); // 2.1 s idle in all, 0.7 s at a time
        {
            QSqlQuery q = platform::AbreConsulta(conexao.database(), sql);
            QThread::msleep(700); // between the statement and its rows
            ASSERT_TRUE(platform::ProximaLinha(q));
            EXPECT_EQ(q.value(0), antes);
        }
    }
    QThread::msleep(1500);
    EXPECT_TRUE(conexao.Responde());
    EXPECT_EQ(conexao.ExecSQLScalar(sql), antes);
}

// A generation whose network is cut while it reads a stored XML: every
// stored NF-e made 256 KB longer (a comment inside its root), the link stops
// halfway through the bytes of the first one read. The watch closes the
// attachment at its limit (2 s here) and the generation says that the
// connection was lost, never that the stored XML is empty or cut.
enum class TGeracaoCortada { IcmsIpi, PisCofins };

class GeracaoCortadaNoXml : public ::testing::TestWithParam<TGeracaoCortada> {};

TEST_P(GeracaoCortadaNoXml, DizQueAConexaoFoiPerdida) {
    QUORIX_REQUIRE_FIREBIRD_SERVIDOR();
    ScriptedUI::current().reset();
    testsupport::FirebirdServidorTestDb banco;
    const geracaoteste::PastaPrograma programa;
    const bool icms = GetParam() == TGeracaoCortada::IcmsIpi;
    if (icms) {
        geracaoteste::PreparaMes(banco.db());
    } else {
        contribteste::Unidades(banco.db());
        contribteste::ImportaCaso(banco.db(), contribteste::Fixtures(QStringLiteral("consolidado")));
    }
    constexpr int kEnchimento = 256 * 1024;
    const QString comentario =
        QStringLiteral("<!-- ") + QString(kEnchimento, QLatin1Char('x')) + QStringLiteral(" -->");
    {
        QSqlQuery q = platform::AbreConsulta(
            banco.db(),
            QStringLiteral("SELECT ID, XML FROM sped_nfe_nfce_nfse_importada WHERE Modelo IN ('55', '65')"));
        QList<std::pair<QVariant, QString>> linhas;
        while (platform::ProximaLinha(q))
            linhas.append({q.value(0), TextoDaColuna(q.value(1))});
        ASSERT_FALSE(linhas.isEmpty());
        for (auto& [id, xml] : linhas) {
            xml.insert(xml.lastIndexOf(QStringLiteral("</")), comentario);
            banco.exec(QStringLiteral("UPDATE sped_nfe_nfce_nfse_importada SET XML = ? WHERE ID = ?"), {xml, id});
        }
    }

    ScriptedUI::current().reset(); // the imports' boxes
    ProxyTcp proxy(banco.port());
    qlonglong anexo = 0;
    {
        app::TConexao conexao(QStringLiteral("geracao_cortada_no_xml"));
        configura(conexao, "FB", QStringLiteral("127.0.0.1"), proxy.Porta(), banco.file(), QStringLiteral("SYSDBA"),
                  banco.password(), 2);
        anexo = conexao.ExecSQLScalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();
        // What the generation reads before its first XML is a few KB.
        proxy.CortaDepoisDe(kEnchimento / 2);
        geracaoteste::LogGeracao log;
        QElapsedTimer t;
        t.start();
        if (icms) {
            icms_ipi::TGeracaoICMSIPI g(conexao.database(), &log);
            EXPECT_EQ(g.Executa(geracaoteste::Opcoes(), geracaoteste::Loja()),
                      icms_ipi::TResultadoGeracao::ConexaoPerdida);
        } else {
            pis_cofins::TGeracaoPisCofins g(conexao.database(), &log);
            EXPECT_EQ(g.Executa(contribteste::Opcoes(), contribteste::Loja()),
                      pis_cofins::TResultadoGeracaoPisCofins::ConexaoPerdida);
        }
        EXPECT_LT(t.elapsed(), 10000) << "the generation waited past the connection's limit";
        const QString motivo = QStringLiteral("A conexão com o servidor do banco de dados foi perdida: o arquivo do "
                                              "mês não foi gravado. Gere o arquivo de novo quando a conexão voltar.");
        const QStringList linhas = contribteste::TextosLog(log);
        ASSERT_GE(linhas.size(), 2);
        EXPECT_EQ(linhas.at(linhas.size() - 2).toStdString(), (QStringLiteral("- ") + motivo).toStdString())
            << linhas.join('\n').toStdString();
        EXPECT_TRUE(linhas.filter(QStringLiteral("XML armazenado")).isEmpty()) << linhas.join('\n').toStdString();
        EXPECT_EQ(ScriptedUI::current().texts(), QStringList{motivo})
            << ScriptedUI::current().texts().join('\n').toStdString();
    }
    // The server ends the attachment when its socket closes; then the
    // database can be dropped.
    proxy.Fecha();
    esperaFimDaSessao(banco, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), anexo);
}

INSTANTIATE_TEST_SUITE_P(Geracoes, GeracaoCortadaNoXml,
                         ::testing::Values(TGeracaoCortada::IcmsIpi, TGeracaoCortada::PisCofins),
                         [](const ::testing::TestParamInfo<TGeracaoCortada>& i) {
                             return i.param == TGeracaoCortada::IcmsIpi ? "IcmsIpi" : "PisCofins";
                         });

// Runs `sql` with `valores` on a connection of its own to the test server,
// from another thread, after `ms` milliseconds.
std::thread executaDepois(const testsupport::MySqlTestDb& banco, int ms, QString sql, QVariantList valores) {
    return std::thread([&banco, ms, sql = std::move(sql), valores = std::move(valores)] {
        QThread::msleep(static_cast<unsigned long>(ms));
        const QString nome = QStringLiteral("conexao_kill_admin");
        {
            QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nome);
            admin.setHostName(banco.host());
            admin.setPort(banco.port());
            admin.setUserName(banco.user());
            admin.setPassword(banco.password());
            admin.setDatabaseName(banco.databaseName());
            if (admin.open()) {
                QSqlQuery q(admin);
                q.prepare(sql);
                for (int i = 0; i < valores.size(); ++i)
                    q.bindValue(i, valores.at(i));
                q.exec();
            }
            admin.close();
        }
        QSqlDatabase::removeDatabase(nome);
    });
}

// MariaDB's KILL of the import's connection (what the README tells the
// store's IT person to do with a station that holds the store), while its
// statement of the fourth file waits for a table another session locked:
// the import ends with the lost-connection message, not as a failure to
// store the file, and the folder imported again stores the rest.
TEST_F(ConexaoPerdida, MariaDBConexaoEncerradaPorKillEncerraAImportacao) {
    QUORIX_REQUIRE_MYSQL();
    testsupport::MySqlTestDb banco;
    gravaNotas(pasta, 5);
    {
        app::TConexao conexao(QStringLiteral("conexao_kill_mysql"));
        configura(conexao, "MySQL", banco.host(), banco.port(), banco.databaseName(), banco.user(), banco.password());
        const qlonglong sessao = conexao.ExecSQLScalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        std::thread kill;
        importaAteOCorte(conexao, pasta, [&] {
            banco.exec(QStringLiteral("START TRANSACTION"));
            banco.exec(QStringLiteral("SELECT ID FROM sped_nfe_nfce_nfse_importada FOR UPDATE"));
            kill = executaDepois(banco, 500, QStringLiteral("KILL CONNECTION ?"), {sessao});
        });
        if (kill.joinable())
            kill.join();
        banco.exec(QStringLiteral("COMMIT"));
    }
    EXPECT_EQ(Gravadas(banco.db()), numeros(1, 3));
    importaDeNovo(banco.db(), pasta, 5);
}

#endif

// A read whose rows stop coming midway (its attachment ended by another
// after two of its rows) fails with a lost connection: the rows read are not
// taken for all of them.
TEST_F(ConexaoPerdida, FirebirdLeituraQueFalhaNoMeioEErro) {
    testsupport::FirebirdTestDb banco;
    for (int i = 1; i <= 5; ++i)
        banco.exec(QStringLiteral("INSERT INTO sped_unidade (TipoMedida, DescricaoMedida) VALUES (?, ?)"),
                   {QStringLiteral("U%1").arg(i), QStringLiteral("Unidade %1").arg(i)});
    const QString nome = QStringLiteral("leitura_interrompida_fb");
    {
        QSqlDatabase vitima = QSqlDatabase::cloneDatabase(banco.db(), nome);
        ASSERT_TRUE(vitima.open());
        const QVariant anexo =
            platform::AbreConsulta(vitima, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"), {}, true)
                .value(0);
        QSqlQuery q = platform::AbreConsulta(vitima, QStringLiteral("SELECT TipoMedida FROM sped_unidade ORDER BY ID"));
        QStringList lidas;
        const auto le = [&] {
            while (platform::ProximaLinha(q)) {
                lidas << q.value(0).toString().trimmed();
                if (lidas.size() == 2)
                    banco.exec(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {anexo});
            }
        };
        try {
            le();
            ADD_FAILURE() << "the read ended with " << lidas.join(QLatin1Char(',')).toStdString();
        } catch (const platform::EErroSql& e) {
            EXPECT_TRUE(e.ConexaoPerdida()) << e.message().toStdString();
        }
        EXPECT_EQ(lidas, (QStringList{QStringLiteral("U1"), QStringLiteral("U2")}));
        q = QSqlQuery();
        vitima.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

// What ends a connection, told apart from what the server refused.
struct TCasoErro {
    const char* nome;
    const char* codigo;
    const char* textoDoBanco;
    bool perdida;
};

void PrintTo(const TCasoErro& c, std::ostream* os) {
    *os << c.nome;
}

class ErroQueEncerraAConexao : public testing::TestWithParam<TCasoErro> {};

TEST_P(ErroQueEncerraAConexao, ConexaoPerdida) {
    const QSqlError erro(QStringLiteral("driver"), QString::fromUtf8(GetParam().textoDoBanco),
                         QSqlError::StatementError, QString::fromLatin1(GetParam().codigo));
    EXPECT_EQ(platform::ConexaoPerdida(erro), GetParam().perdida);
}

const TCasoErro kCasosErro[] = {
    {"MariaDBKill", "1927", "Connection was killed", true},
    {"MariaDBDesligando", "1053", "Server shutdown in progress", true},
    {"MariaDBFoiEmbora", "2006", "MySQL server has gone away", true},
    {"MariaDBPerdidaNaConsulta", "2013", "Lost connection to server during query", true},
    {"MariaDBSessaoOciosa", "4031", "The client was disconnected by the server because of inactivity", true},
    {"MariaDBChaveRepetida", "1062", "Duplicate entry '1' for key 'PRIMARY'", false},
    {"MariaDBConsultaInterrompida", "1317", "Query execution was interrupted", false},
    {"FirebirdLeituraDaConexao", "-902", "Error reading data from the connection.", true},
    {"FirebirdEscritaNaConexao", "-902", "Error writing data to the connection.", true},
    {"FirebirdAnexoEncerrado", "-902", "connection shutdown", true},
    {"FirebirdArquivoCorrompido", "-902", "database file appears corrupt ()", false},
};

INSTANTIATE_TEST_SUITE_P(Erros, ErroQueEncerraAConexao, testing::ValuesIn(kCasosErro),
                         [](const testing::TestParamInfo<TCasoErro>& i) { return std::string(i.param.nome); });

// Another attachment ends the import's after its second of four NF-e
// ("connection shutdown"), of four files or of one file of four: the same
// message, the counts (the files read of the folder's; the NF-e reached of
// those the file holds), and the folder imported again on a working
// connection stores the rest.
TEST_F(ConexaoPerdida, FirebirdAnexoEncerradoEncerraAImportacao) {
    const struct {
        const char* nome;
        bool lote;
        QString arquivo, contagem;
    } casos[] = {
        {"quatro_arquivos", false, QStringLiteral("3.xml"),
         QStringLiteral("2 de 4 arquivos da pasta lidos: 2 documentos gravados, 0 já gravados, 0 arquivos não "
                        "importados")},
        {"arquivo_de_quatro_nfe", true, QStringLiteral("lote.xml"),
         QStringLiteral("1 arquivo na pasta (2 de 4 NF-e): 2 documentos gravados, 0 já gravados, 0 arquivos não "
                        "importados")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ScriptedUI::current().reset();
        testsupport::FirebirdTestDb banco;
        QTemporaryDir dir;
        if (c.lote) {
            const Modelos modelos{QStringLiteral(QUORIX_TEST_DIR "/fixtures")};
            std::vector<QByteArray> notas;
            for (int n = 1; n <= 4; ++n)
                notas.push_back(modelos.monta(Documento{55, 1, n}));
            grava(dir.filePath(QStringLiteral("lote.xml")), emLote(notas));
        } else {
            gravaNotas(dir, 4);
        }
        const QString nome = QStringLiteral("conexao_perdida_fb");
        {
            QSqlDatabase vitima = QSqlDatabase::cloneDatabase(banco.db(), nome);
            ASSERT_TRUE(vitima.open());
            const QVariant anexo = [&] {
                QSqlQuery q(vitima);
                EXPECT_TRUE(q.exec(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")) && q.next());
                return q.value(0);
            }();
            LogComCorte log(2, [&] {
                banco.exec(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {anexo});
            });
            Registra(log, QStringLiteral(": "), TImportacaoNFe::LinhaInicial(TTipoImportacao::Entrada));
            TImportacaoNFe importacao(vitima, log);
            EXPECT_EQ(importacao.ImportaPasta(TTipoImportacao::Entrada, {1, kLoja}, dir.path()),
                      TResultadoImportacao::Interrompida);
            confereConexaoPerdida(log,
                                  QStringLiteral("A conexão com o servidor do banco de dados foi perdida ao importar o "
                                                 "arquivo %1, e a importação parou ali. Antes dele, 2 documentos "
                                                 "tinham sido gravados e foram mantidos; o próprio %1 pode ter sido "
                                                 "gravado ou não. Importe a pasta de novo quando a conexão voltar: ela "
                                                 "grava o que faltou, e os já gravados não se repetem.")
                                      .arg(c.arquivo),
                                  c.contagem);
            vitima.close();
        }
        QSqlDatabase::removeDatabase(nome);
        EXPECT_EQ(Gravadas(banco.db()), numeros(1, 2));
        importaDeNovo(banco.db(), dir, 4);
    }
}

} // namespace
