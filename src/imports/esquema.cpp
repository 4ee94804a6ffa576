// The schema's version and the upgrade of an older database: the steps come
// from the stored-document table's lists of columns and indexes and from the
// list of the tables that came later, each run once per database by the one
// station that holds the upgrade's lock (a named lock on MySQL/MariaDB, the
// version's row on Firebird).

#include "esquema.h"
#include "tabelaimportada.h"
#include "travadocumentos.h"

#include "platform/consulta.h"
#include "platform/vigia.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace importacao {

namespace {

const QLatin1String kTabela("sped_nfe_nfce_nfse_importada");

QString tabelaVersao() {
    return QLatin1String(kTabelaVersao);
}

// The first column of the query's first row (none without rows), the query
// ended under the connection's limit.
QVariant primeiro(const QSqlDatabase& db, const QString& sql, const QVariantMap& valores = {}) {
    QSqlQuery q = platform::AbreConsulta(db, sql, valores, true);
    const QVariant v = q.isValid() ? q.value(0) : QVariant();
    platform::TerminaVigiado(q);
    return v;
}

bool conta(const QSqlDatabase& db, const QString& sql, const QVariantMap& valores) {
    return primeiro(db, sql, valores).toInt() > 0;
}

// Whether the catalogue holds the table, the column of the stored-document
// table, or the index (Firebird keeps the names in capitals).
bool temTabela(const QSqlDatabase& db, const QString& tabela) {
    if (ConexaoFirebird(db))
        return conta(db, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :TABELA"),
                     {{QStringLiteral(":TABELA"), tabela.toUpper()}});
    return conta(db,
                 QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
                                "TABLE_NAME = :TABELA"),
                 {{QStringLiteral(":TABELA"), tabela}});
}

bool temIndice(const QSqlDatabase& db, const QString& indice, const QString& tabela = kTabela) {
    if (ConexaoFirebird(db))
        return conta(db, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = :INDICE"),
                     {{QStringLiteral(":INDICE"), indice.toUpper()}});
    return conta(db,
                 QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                                "AND TABLE_NAME = :TABELA AND INDEX_NAME = :INDICE"),
                 {{QStringLiteral(":TABELA"), tabela}, {QStringLiteral(":INDICE"), indice}});
}

// A database of a newer version is refused as it stands.
void recusaMaisNovo(int versao, const QString& nadaFeito) {
    if (versao > kVersaoEsquema)
        throw EBancoMaisNovo(MensagemBancoMaisNovo(versao, nadaFeito));
}

// "importe" -> "Importe", to begin a sentence.
QString comMaiuscula(const QString& texto) {
    return texto.isEmpty() ? texto : texto.left(1).toUpper() + texto.mid(1);
}

// The engine's number of an error: MySQL's code, Firebird's SQLCODE.
int codigoDoMotor(const QSqlError& erro) {
    return erro.nativeErrorCode().trimmed().toInt();
}

// The right a refused statement names: MySQL's "ALTER command denied",
// Firebird's "no permission for ALTER access"; empty for another failure.
QString direitoRecusado(const QSqlError& erro, const QString& direitoDoPasso) {
    const int codigo = codigoDoMotor(erro);
    // 1142: a table's right; 1044/1227: the database's or a global one.
    if (codigo == 1142 || codigo == 1044 || codigo == 1227 ||
        erro.databaseText().contains(QLatin1String("no permission for"), Qt::CaseInsensitive))
        return direitoDoPasso;
    return {};
}

// MySQL: the sessions that may hold the table, as the server shows them to
// this user: those holding a metadata lock of it (when the server lists the
// locks), else those with a transaction open.
QString sessoesQueSeguram(const QSqlDatabase& db) {
    QStringList sessoes;
    try {
        const bool bloqueios = conta(db,
                                     QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                                                    "TABLE_SCHEMA = 'information_schema' AND TABLE_NAME = :T"),
                                     {{QStringLiteral(":T"), QStringLiteral("METADATA_LOCK_INFO")}});
        // A lock of the table when the server lists them, with the table's
        // name bound; else every open transaction.
        QString quais = QStringLiteral("SELECT trx_mysql_thread_id FROM information_schema.INNODB_TRX");
        QVariantMap valores;
        if (bloqueios) {
            quais = QStringLiteral("SELECT THREAD_ID FROM information_schema.METADATA_LOCK_INFO WHERE TABLE_SCHEMA = "
                                   "DATABASE() AND TABLE_NAME = :TABELA");
            valores.insert(QStringLiteral(":TABELA"), QString(kTabela));
        }
        QSqlQuery q = platform::AbreConsulta(
            db,
            QStringLiteral("SELECT ID, USER, HOST, TIME, COALESCE(INFO, COMMAND) FROM information_schema.PROCESSLIST "
                           "WHERE ID <> CONNECTION_ID() AND ID IN (") +
                quais + QStringLiteral(") ORDER BY TIME DESC"),
            valores);
        while (platform::ProximaLinha(q))
            sessoes << QStringLiteral("sessão %1 do usuário %2 em %3, há %4 s (%5)")
                           .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString(), q.value(4).toString().simplified().left(80));
    } catch (const platform::EErroSql& e) {
        if (e.ConexaoPerdida())
            throw;
    }
    return sessoes.join(QStringLiteral("; "));
}

// Why a step failed, for the user; a lost connection goes on as it came.
[[noreturn]] void falhaDoPasso(const QSqlDatabase& db, const QSqlError& erro, const QString& passo,
                               const QString& direito, const TComandoAtualizacao& comando) {
    if (platform::ConexaoPerdida(erro))
        throw platform::EErroSql(erro);
    const QString recusado = direitoRecusado(erro, direito);
    if (!recusado.isEmpty())
        throw EAtualizacaoDoBanco(
            QStringLiteral("O usuário \"%1\" do banco de dados não tem o direito %2, com que o sistema atualiza o "
                           "banco a esta versão (%3, uma vez por banco): %4. Dê a ele os direitos ALTER, INDEX e "
                           "CREATE no banco (GRANT ALL os dá) ou %5 uma vez com um usuário que os tenha. %6")
                .arg(db.userName(), recusado, passo, comando.NadaFeito, comando.Repita, erro.databaseText()));
    if (!ConexaoFirebird(db) && codigoDoMotor(erro) == 1205) {
        const QString sessoes = sessoesQueSeguram(db);
        throw EAtualizacaoDoBanco(
            QStringLiteral("A tabela %1 está em uso por outra sessão do banco de dados%2, e o sistema esperou %3 s "
                           "para atualizá-la a esta versão (%4): %5. Termine a transação dessa sessão (ou feche o "
                           "programa que a abriu) e %6 de novo.")
                .arg(kTabela, sessoes.isEmpty() ? QString() : QStringLiteral(" (") + sessoes + QLatin1Char(')'))
                .arg(kEsperaTabelaSegundos)
                .arg(passo, comando.NadaFeito, comando.Repita));
    }
    throw EAtualizacaoDoBanco(
        QStringLiteral("Não foi possível atualizar o banco de dados a esta versão do sistema (%1): %2. %3")
            .arg(passo, comando.NadaFeito, erro.text()));
}

// Runs a change unless `feita` finds it made; one that fails because another
// station made it meanwhile is no failure. On MySQL its wait for the
// sessions that hold the table is the session's lock_wait_timeout.
void altera(const QSqlDatabase& db, const QString& sql, const QString& passo, const QString& direito,
            const std::function<bool()>& feita, const TComandoAtualizacao& comando) {
    if (feita())
        return;
    QSqlQuery q(db);
    if ((platform::Prepara(q, sql) && platform::Executa(q)) || feita())
        return;
    falhaDoPasso(db, q.lastError(), passo, direito, comando);
}

// Runs a statement of the upgrade; false with its error.
bool executa(QSqlQuery& q, const QString& sql, const QVariantMap& valores = {}) {
    if (!platform::Prepara(q, sql))
        return false;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bindValue(it.key(), it.value());
    return platform::Executa(q);
}

// The version's table with its row, made when missing (another station
// making them at the same moment is no failure).
void criaTabelaVersao(const QSqlDatabase& db, const TComandoAtualizacao& comando) {
    const QString tabela = tabelaVersao();
    altera(
        db,
        QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY, Versao INTEGER NOT NULL)%2")
            .arg(tabela, ConexaoFirebird(db) ? QString() : QStringLiteral(" ENGINE=InnoDB")),
        QStringLiteral("a tabela %1").arg(tabela), QStringLiteral("CREATE"), [&] { return temTabela(db, tabela); },
        comando);
    const auto temLinha = [&] {
        return primeiro(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = 1").arg(tabela)).toInt() > 0;
    };
    if (temLinha())
        return;
    QSqlQuery q(db);
    if (!executa(q, QStringLiteral("INSERT INTO %1 (ID, Versao) VALUES (1, :VERSAO)").arg(tabela),
                 {{QStringLiteral(":VERSAO"), 0}}) &&
        !temLinha())
        falhaDoPasso(db, q.lastError(), QStringLiteral("a tabela %1").arg(tabela), QStringLiteral("INSERT"), comando);
}

// The steps of one version: its columns, its indexes, then its tables, each
// with its index.
void executaVersao(const QSqlDatabase& db, int versao, const TComandoAtualizacao& comando) {
    const bool firebird = ConexaoFirebird(db);
    for (const TColunaImportada& c : ColunasImportadas()) {
        if (c.Versao != versao)
            continue;
        const QString coluna = QLatin1String(c.Nome);
        altera(
            db,
            QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                .arg(kTabela, coluna, QLatin1String(firebird ? c.TipoFirebird : c.TipoMySql)),
            QStringLiteral("a coluna %1 da tabela %2").arg(coluna, kTabela), QStringLiteral("ALTER"),
            [&] { return platform::TemColuna(db, kTabela, coluna); }, comando);
    }
    for (const TIndiceImportado& i : IndicesImportados()) {
        if (i.Versao != versao)
            continue;
        const QString indice = QLatin1String(i.Nome);
        altera(
            db, QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(indice, kTabela, QLatin1String(i.Colunas)),
            QStringLiteral("o índice %1 da tabela %2").arg(indice, kTabela), QStringLiteral("INDEX"),
            [&] { return temIndice(db, indice); }, comando);
    }
    for (const TTabelaDoSistema& t : TabelasDoSistema()) {
        if (t.Versao != versao)
            continue;
        const QString tabela = QLatin1String(t.Nome);
        const QString indice = QLatin1String(t.Indice);
        altera(
            db, CriacaoDaTabela(t, firebird), QStringLiteral("a tabela %1").arg(tabela), QStringLiteral("CREATE"),
            [&] { return temTabela(db, tabela); }, comando);
        altera(
            db, CriacaoDoIndice(t), QStringLiteral("o índice %1 da tabela %2").arg(indice, tabela),
            QStringLiteral("INDEX"), [&] { return temIndice(db, indice, tabela); }, comando);
    }
}

void executaVersoes(const QSqlDatabase& db, int de, const TComandoAtualizacao& comando) {
    for (int v = de + 1; v <= kVersaoEsquema; ++v)
        executaVersao(db, v, comando);
}

[[noreturn]] void ocupado(int esperaSegundos, const TComandoAtualizacao& comando) {
    throw EAtualizacaoDoBanco(
        QStringLiteral("O banco de dados está sendo atualizado a esta versão do sistema por outra estação, que "
                       "não terminou em %1 s: %2. %3 de novo em alguns instantes.")
            .arg(QString::number(esperaSegundos), comando.NadaFeito, comMaiuscula(comando.Repita)));
}

void gravaVersao(const QSqlDatabase& db, int versao, const TComandoAtualizacao& comando) {
    criaTabelaVersao(db, comando);
    QSqlQuery q(db);
    if (!executa(q, QStringLiteral("UPDATE %1 SET Versao = :VERSAO WHERE ID = 1").arg(tabelaVersao()),
                 {{QStringLiteral(":VERSAO"), versao}}))
        falhaDoPasso(db, q.lastError(), QStringLiteral("a versão do banco"), QStringLiteral("UPDATE"), comando);
}

// MySQL: the upgrade under a named lock of the database, its changes of the
// table each waiting at most kEsperaTabelaSegundos for the sessions that
// hold it.
void atualizaMySql(const QSqlDatabase& db, int esperaSegundos, const TComandoAtualizacao& comando) {
    const QString nome = QStringLiteral("CONCAT('quorix_', MD5(CONCAT(DATABASE(), '/esquema')))");
    const QVariant pego = primeiro(db, QStringLiteral("SELECT GET_LOCK(%1, :ESPERA)").arg(nome),
                                   {{QStringLiteral(":ESPERA"), esperaSegundos}});
    if (pego.isNull() || pego.toInt() != 1)
        ocupado(esperaSegundos, comando);
    const QVariant antes = primeiro(db, QStringLiteral("SELECT @@SESSION.lock_wait_timeout"));
    const auto restaura = [&] {
        try {
            QSqlQuery r(db);
            executa(r, QStringLiteral("SET SESSION lock_wait_timeout = :V"), {{QStringLiteral(":V"), antes}});
            QSqlQuery s(db);
            executa(s, QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(nome));
            platform::TerminaVigiado(s);
        } catch (const platform::Exception&) {
            // the connection is gone, and the lock with it
        }
    };
    try {
        QSqlQuery q(db);
        if (!executa(q, QStringLiteral("SET SESSION lock_wait_timeout = :V"),
                     {{QStringLiteral(":V"), kEsperaTabelaSegundos}}))
            falhaDoPasso(db, q.lastError(), QStringLiteral("lock_wait_timeout"), QString(), comando);
        const int versao = VersaoDoEsquema(db);
        recusaMaisNovo(versao, comando.NadaFeito);
        if (versao < kVersaoEsquema) {
            executaVersoes(db, versao, comando);
            gravaVersao(db, kVersaoEsquema, comando);
        }
    } catch (...) {
        restaura();
        throw;
    }
    restaura();
}

// Firebird: the upgrade while a second attachment holds the version's row
// (an update of it in a transaction open to the end, waited at most
// kEsperaAtualizacaoSegundos); the changes of the table run on `db` each in
// a transaction of its own, and the version is written by the row's holder.
void atualizaFirebird(const QSqlDatabase& db, int esperaSegundos, const TComandoAtualizacao& comando) {
    criaTabelaVersao(db, comando);
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        const platform::TSegundaConexao trava(db, QStringLiteral("quorix_esquema_"));
        QSqlDatabase t = trava.db();
        if (!platform::IniciaVigiado(t))
            throw platform::EErroSql(t.lastError());
        QSqlQuery q(t);
        bool pego = false;
        {
            const platform::TEsperaLimitada espera(t, esperaSegundos);
            pego = executa(q, QStringLiteral("UPDATE %1 SET Versao = Versao WHERE ID = 1").arg(tabelaVersao()));
        }
        if (!pego) {
            const QSqlError erro = q.lastError();
            if (platform::ConexaoPerdida(erro))
                throw platform::EErroSql(erro);
            if (platform::EsperaCancelada(erro))
                ocupado(esperaSegundos, comando);
            // Another station changed the row after this transaction began:
            // its upgrade ended, read the version again.
            if (VersaoDoEsquema(db) >= kVersaoEsquema)
                return;
            continue;
        }
        const int versao =
            primeiro(t, QStringLiteral("SELECT Versao FROM %1 WHERE ID = 1").arg(tabelaVersao())).toInt();
        recusaMaisNovo(versao, comando.NadaFeito);
        if (versao < kVersaoEsquema) {
            executaVersoes(db, versao, comando);
            QSqlQuery g(t);
            if (!executa(g, QStringLiteral("UPDATE %1 SET Versao = :VERSAO WHERE ID = 1").arg(tabelaVersao()),
                         {{QStringLiteral(":VERSAO"), kVersaoEsquema}}))
                falhaDoPasso(db, g.lastError(), QStringLiteral("a versão do banco"), QStringLiteral("UPDATE"), comando);
        }
        if (!platform::ConfirmaVigiado(t))
            throw platform::EErroSql(t.lastError());
        return;
    }
    ocupado(esperaSegundos, comando);
}

} // namespace

int VersaoDoEsquema(const QSqlDatabase& db) {
    // One statement: the row, where the table is; the engine refuses it as
    // naming no table in a database made before the table (Firebird's SQLCODE
    // -204, MySQL's 1146), and any other refusal goes on as it came.
    QSqlQuery q(db);
    QSqlError erro;
    if (!platform::PreparaEExecuta(q, db, QStringLiteral("SELECT Versao FROM %1 WHERE ID = 1").arg(tabelaVersao()), {},
                                   erro, true)) {
        if (codigoDoMotor(erro) == (ConexaoFirebird(db) ? -204 : 1146))
            return 0;
        throw platform::EErroSql(erro);
    }
    const int versao = platform::ProximaLinha(q) ? q.value(0).toInt() : 0;
    platform::TerminaVigiado(q);
    return versao;
}

void GravaVersaoDoEsquema(const QSqlDatabase& db, int versao) {
    gravaVersao(db, versao, {});
}

QString MensagemBancoMaisNovo(int versaoDoBanco, const QString& nadaFeito) {
    return QStringLiteral("O banco de dados está na versão %1 das tabelas do sistema, gravada por uma versão mais nova "
                          "do programa, e esta estação é da versão %2: ela não lê nem grava os documentos importados e "
                          "os saldos desse banco, para não estragar o que a versão mais nova guarda nele: %3. "
                          "Atualize o programa desta estação (a mesma versão das outras estações) e tente de novo.")
        .arg(versaoDoBanco)
        .arg(kVersaoEsquema)
        .arg(nadaFeito);
}

void ConfereVersaoDoBanco(const QSqlDatabase& db, const QString& nadaFeito) {
    recusaMaisNovo(VersaoDoEsquema(db), nadaFeito);
}

void AtualizaEsquema(const QSqlDatabase& db, int esperaSegundos, const TComandoAtualizacao& comando) {
    const int versao = VersaoDoEsquema(db);
    recusaMaisNovo(versao, comando.NadaFeito);
    if (versao == kVersaoEsquema)
        return;
    if (ConexaoFirebird(db))
        atualizaFirebird(db, esperaSegundos, comando);
    else
        atualizaMySql(db, esperaSegundos, comando);
}

const std::vector<TTabelaDoSistema>& TabelasDoSistema() {
    // What a generation leaves to the next month, per store, month and file
    // (registers::TSaldosPeriodo): one row per key, generated or entered.
    static const std::vector<TTabelaDoSistema> tabelas{
        {"sped_saldos", 3,
         "  CodLoja INTEGER NOT NULL,\n"
         "  Periodo INTEGER NOT NULL,\n"
         "  Registro VARCHAR(4) NOT NULL,\n"
         "  Campo VARCHAR(40) NOT NULL,\n"
         "  UF VARCHAR(2) DEFAULT '' NOT NULL,\n"
         "  PeriodoOrigem INTEGER DEFAULT 0 NOT NULL,\n"
         "  CodCredito VARCHAR(3) DEFAULT '' NOT NULL,\n"
         "  ValorApurado NUMERIC(15,2) DEFAULT 0 NOT NULL,\n"
         "  Saldo NUMERIC(15,2) DEFAULT 0 NOT NULL,\n"
         "  Informado SMALLINT DEFAULT 0 NOT NULL",
         "sped_saldos_chave", "CodLoja, Periodo, Registro, Campo, UF, PeriodoOrigem, CodCredito"},
    };
    return tabelas;
}

QString CriacaoDaTabela(const TTabelaDoSistema& tabela, bool firebird) {
    return QStringLiteral("CREATE TABLE %1 (\n  ID INTEGER %2 PRIMARY KEY,\n%3\n)%4")
        .arg(QLatin1String(tabela.Nome),
             firebird ? QStringLiteral("GENERATED BY DEFAULT AS IDENTITY") : QStringLiteral("NOT NULL AUTO_INCREMENT"),
             QLatin1String(tabela.Colunas),
             firebird ? QString() : QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"));
}

QString CriacaoDoIndice(const TTabelaDoSistema& tabela) {
    return QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
        .arg(QLatin1String(tabela.Indice), QLatin1String(tabela.Nome), QLatin1String(tabela.ColunasIndice));
}

} // namespace importacao
