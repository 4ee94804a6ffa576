#pragma once

// Two imports of one store run at the same time, as two stations would: each
// in a thread of its own on a connection of its own to the same database
// (the MariaDB test server, or one embedded Firebird file), the second
// started together with the first or once the first holds the store (it
// reads its first file) and waits for the second's end there.

#include "nfeteste.h"

#include "platform/ui.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>
#include <utility>

namespace concorrencia {

enum class TMotor { MariaDB, Firebird };

// How a thread opens its own connection to the test database.
struct TBanco {
    QString driver;
    QString host;
    int port = 0;
    QString usuario;
    QString senha;
    QString nome; // database name, or the Firebird file

    static TBanco De(const testsupport::MySqlTestDb& b) {
        return {QStringLiteral("QMYSQL"), b.host(), b.port(), b.user(), b.password(), b.databaseName()};
    }
    static TBanco De(const testsupport::FirebirdTestDb& b) {
        return {QStringLiteral("QIBASE"), {}, 0, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), b.path()};
    }

    // Adds the connection `nomeConexao` to the database and opens it (a
    // failure fails the test); it lives in the calling thread only.
    QSqlDatabase Abre(const QString& nomeConexao) const {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, nomeConexao);
        if (!host.isEmpty()) {
            db.setHostName(host);
            db.setPort(port);
        }
        db.setUserName(usuario);
        db.setPassword(senha);
        db.setDatabaseName(nome);
        if (!db.open())
            ADD_FAILURE() << db.lastError().text().toStdString();
        return db;
    }

    // Runs `usa` on a new connection that lives in the calling thread only.
    void ComConexao(const std::function<void(QSqlDatabase)>& usa) const {
        static std::atomic<int> contador{0};
        const QString nomeConexao = QStringLiteral("concorrente_%1").arg(++contador);
        {
            QSqlDatabase db = Abre(nomeConexao);
            if (db.isOpen())
                usa(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(nomeConexao);
    }
};

// The test database of a case, with the main thread's connection.
class TBancoDoCaso {
public:
    explicit TBancoDoCaso(TMotor motor) {
        if (motor == TMotor::MariaDB)
            m_mysql = std::make_unique<testsupport::MySqlTestDb>();
        else
            m_firebird = std::make_unique<testsupport::FirebirdTestDb>();
    }
    QSqlDatabase db() const { return m_mysql ? m_mysql->db() : m_firebird->db(); }
    TBanco banco() const { return m_mysql ? TBanco::De(*m_mysql) : TBanco::De(*m_firebird); }
    int Linhas(int loja) const {
        const QVariant v = m_mysql ? m_mysql->scalar(kContagem, {loja}) : m_firebird->scalar(kContagem, {loja});
        return v.toInt();
    }
    // Rows of the store that hold the same document as another row.
    int Repetidas(int loja) const {
        const QVariant v = m_mysql ? m_mysql->scalar(kRepetidas, {loja}) : m_firebird->scalar(kRepetidas, {loja});
        return v.toInt();
    }

private:
    inline static const QString kContagem =
        QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada WHERE Loja = ?");
    inline static const QString kRepetidas = QStringLiteral(
        "SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada a WHERE Loja = ? AND EXISTS (SELECT 1 FROM "
        "sped_nfe_nfce_nfse_importada b WHERE b.Loja = a.Loja AND b.Numero = a.Numero AND b.Modelo = a.Modelo AND "
        "b.CNPJ_CPF = a.CNPJ_CPF AND b.Origem = a.Origem AND b.ID <> a.ID)");
    std::unique_ptr<testsupport::MySqlTestDb> m_mysql;
    std::unique_ptr<testsupport::FirebirdTestDb> m_firebird;
};

// What one of the two imports did.
struct TResultado {
    int gravados = 0;
    int repetidos = 0;
    QString erro;          // the import's error: empty when it ran to its end
    QStringList mensagens; // the log's texts, without date and time
};

// The program's messages, from any thread, in place of the test's scripted
// answers while the two imports run.
class TMensagensConcorrentes : public platform::UserInterface {
public:
    explicit TMensagensConcorrentes(platform::UserInterface& anterior) : m_anterior(anterior) { platform::SetUI(this); }
    ~TMensagensConcorrentes() override { platform::SetUI(&m_anterior); }
    Answer messageBox(const QString& text, const QString&, Icon, Buttons) override {
        guarda(text);
        return Answer::Ok;
    }
    void showMessage(const QString& text) override { guarda(text); }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    bool openFolder(const QString&) override { return false; }
    QStringList textos() const {
        const std::lock_guard<std::mutex> l(m_mutex);
        return m_textos;
    }

private:
    void guarda(const QString& t) {
        const std::lock_guard<std::mutex> l(m_mutex);
        m_textos << t;
    }
    platform::UserInterface& m_anterior;
    mutable std::mutex m_mutex;
    QStringList m_textos;
};

// One import of a folder on the connection it is given, reporting to its own log.
using TImporta = std::function<void(QSqlDatabase, const QString& pasta, nfeteste::LogMemoria&, TResultado&)>;

// A log that runs `aoLerOPrimeiro` when the import reads its first file
// (the imports hold the store's lock while they read their files).
class LogComSinal : public nfeteste::LogMemoria {
public:
    std::function<void()> aoLerOPrimeiro;
    void ProcessaEventos() override {
        LogMemoria::ProcessaEventos();
        if (aoLerOPrimeiro)
            std::exchange(aoLerOPrimeiro, {})();
    }
};

// A latch counted down once, however often it is let go.
class TSinal {
public:
    void Solta() {
        std::call_once(m_uma, [this] { m_latch.count_down(); });
    }
    void Espera() { m_latch.wait(); }

private:
    std::once_flag m_uma;
    std::latch m_latch{1};
};

// Runs two imports at once. With `segundaDepois` the second starts when the
// first holds the store, and the first waits there until the second ends.
inline std::array<TResultado, 2> DuasImportacoes(const TBanco& banco, const QString& pasta, bool segundaDepois,
                                                 const TImporta& importa) {
    std::array<TResultado, 2> r;
    std::latch juntos(2);
    TSinal primeiraTrava;
    TSinal segundaTerminou;
    auto estacao = [&](int i) {
        banco.ComConexao([&](QSqlDatabase db) {
            LogComSinal log;
            if (segundaDepois && i == 0)
                log.aoLerOPrimeiro = [&] {
                    primeiraTrava.Solta();
                    segundaTerminou.Espera();
                };
            juntos.arrive_and_wait();
            if (segundaDepois && i == 1)
                primeiraTrava.Espera();
            importa(db, pasta, log, r[i]);
            r[i].mensagens = log.textos();
        });
        // Neither station waits for one that could not start.
        (i == 0 ? primeiraTrava : segundaTerminou).Solta();
    };
    std::thread primeira(estacao, 0);
    std::thread segunda(estacao, 1);
    primeira.join();
    segunda.join();
    return r;
}

// Both imports together stored each of the `n` documents once: one ran to
// its end and stored them all, the other was refused at once, saying why,
// with nothing stored; its log ends with `fimRecusada` (the reason, then the
// end line of a refused command with its counts).
inline void ConfereUmaRecusada(const std::array<TResultado, 2>& r, const TBancoDoCaso& b, int n, const QString& motivo,
                               const QStringList& fimRecusada) {
    EXPECT_EQ(b.Linhas(1), n);
    EXPECT_EQ(b.Repetidas(1), 0);
    const int recusada = r[0].erro.isEmpty() ? 1 : 0;
    const TResultado& outra = r[1 - recusada];
    EXPECT_TRUE(outra.erro.isEmpty()) << outra.erro.toStdString();
    EXPECT_EQ(outra.gravados, n);
    EXPECT_EQ(r[recusada].erro, motivo);
    EXPECT_EQ(r[recusada].gravados, 0);
    EXPECT_EQ(r[recusada].mensagens.mid(r[recusada].mensagens.size() - fimRecusada.size()), fimRecusada)
        << r[recusada].mensagens.join(QLatin1Char('\n')).toStdString();
}

// Writes `n` files (`arquivo` gives the i-th, from 1) into a folder, runs two
// imports of it into store 1 at once, checks that each document was stored
// once, and that an import after them, on the main connection, finds every
// one stored (the lock went with its import). Gives the program's messages.
inline QStringList ConfereImportacoesConcorrentes(TMotor motor, bool segundaDepois, int n,
                                                  const std::function<QByteArray(int)>& arquivo,
                                                  const TImporta& importa, const QString& motivo,
                                                  const QStringList& fimRecusada) {
    const TBancoDoCaso b(motor);
    QTemporaryDir pasta;
    for (int i = 1; i <= n; ++i)
        nfeteste::grava(pasta.filePath(QStringLiteral("doc%1.xml").arg(i, 4, 10, QLatin1Char('0'))), arquivo(i));
    const TMensagensConcorrentes mensagens(testsupport::ScriptedUI::current());
    const std::array<TResultado, 2> r = DuasImportacoes(b.banco(), pasta.path(), segundaDepois, importa);
    ConfereUmaRecusada(r, b, n, motivo, fimRecusada);
    if (segundaDepois) {
        EXPECT_FALSE(r[1].erro.isEmpty()) << "the second import was not refused";
    }

    TResultado depois;
    nfeteste::LogMemoria log;
    importa(b.db(), pasta.path(), log, depois);
    EXPECT_TRUE(depois.erro.isEmpty()) << depois.erro.toStdString();
    EXPECT_EQ(depois.repetidos, n);
    EXPECT_EQ(b.Linhas(1), n);
    return mensagens.textos();
}

struct TCaso {
    const char* nome;
    TMotor motor;
    bool segundaDepois; // the second starts once the first holds the store
};

inline void PrintTo(const TCaso& c, std::ostream* os) {
    *os << c.nome;
}

inline std::string NomeDoCaso(const testing::TestParamInfo<TCaso>& info) {
    return info.param.nome;
}

// The cases every import is run in: both engines, the two started at once
// and the second started while the first holds the store.
inline const std::array<TCaso, 4> kCasos{{{"MariaDB_juntas", TMotor::MariaDB, false},
                                          {"MariaDB_com_a_loja_travada", TMotor::MariaDB, true},
                                          {"Firebird_juntas", TMotor::Firebird, false},
                                          {"Firebird_com_a_loja_travada", TMotor::Firebird, true}}};

} // namespace concorrencia
