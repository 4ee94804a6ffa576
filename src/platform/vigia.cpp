#include "vigia.h"
#include "consulta.h"

#include <QSqlDriver>
#include <QVariant>
#include <ibase.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace platform {
namespace {

using Relogio = std::chrono::steady_clock;

// A watched attachment: its client handle and its limit.
struct TAnexo {
    isc_db_handle Handle = 0;
    std::chrono::seconds Limite{0};
    QMetaObject::Connection Fim; // the driver's end takes the watch away
};

// A call in progress on a watched attachment, or a limited wait: past its
// time the attachment is closed (fb_cancel_abort) or its statement
// cancelled (fb_cancel_raise).
struct TChamada {
    isc_db_handle Handle = 0;
    Relogio::time_point Prazo;
    int Cancelamento = fb_cancel_abort;
    bool Cancelada = false; // fb_cancel_raise sent, kept until disarmed
};

// One thread for the whole program, started with the first watched
// attachment: it sleeps until the earliest call's limit and closes the
// attachment of each call still in progress past its own. The calls are
// armed and disarmed under the same mutex as the closing, so a disarmed
// call's attachment is never closed afterwards.
class TVigia {
public:
    static TVigia& Instancia() {
        static TVigia vigia;
        return vigia;
    }

    ~TVigia() {
        {
            std::lock_guard<std::mutex> trava(m_mutex);
            m_fim = true;
            for (auto& [driver, anexo] : m_anexos)
                QObject::disconnect(anexo.Fim);
            m_anexos.clear();
        }
        m_sinal.notify_all();
        if (m_laco.joinable())
            m_laco.join();
    }

    void Vigia(const QSqlDriver* driver, isc_db_handle handle, int segundos) {
        std::lock_guard<std::mutex> trava(m_mutex);
        TAnexo& anexo = m_anexos[driver];
        QObject::disconnect(anexo.Fim);
        anexo.Handle = handle;
        anexo.Limite = std::chrono::seconds(segundos);
        anexo.Fim =
            QObject::connect(const_cast<QSqlDriver*>(driver), &QObject::destroyed, [this, driver] { Deixa(driver); });
        if (!m_laco.joinable())
            m_laco = std::thread([this] { laco(); });
    }

    void Deixa(const QSqlDriver* driver) {
        std::lock_guard<std::mutex> trava(m_mutex);
        const auto it = m_anexos.find(driver);
        if (it == m_anexos.end())
            return;
        QObject::disconnect(it->second.Fim);
        m_anexos.erase(it);
    }

    int Limite(const QSqlDriver* driver) {
        std::lock_guard<std::mutex> trava(m_mutex);
        const auto it = m_anexos.find(driver);
        return it == m_anexos.end() ? 0 : static_cast<int>(it->second.Limite.count());
    }

    unsigned long long Acordadas() {
        std::lock_guard<std::mutex> trava(m_mutex);
        return m_acordadas;
    }

    unsigned long long Arma(const QSqlDriver* driver) {
        std::lock_guard<std::mutex> trava(m_mutex);
        const auto it = m_anexos.find(driver);
        if (it == m_anexos.end())
            return 0;
        return arma(TChamada{it->second.Handle, Relogio::now() + it->second.Limite});
    }

    unsigned long long ArmaEspera(isc_db_handle handle, int segundos) {
        std::lock_guard<std::mutex> trava(m_mutex);
        if (!m_laco.joinable())
            m_laco = std::thread([this] { laco(); });
        return arma(TChamada{handle, Relogio::now() + std::chrono::seconds(segundos), fb_cancel_raise});
    }

    void Desarma(unsigned long long id) {
        isc_db_handle cancelada = 0;
        {
            std::lock_guard<std::mutex> trava(m_mutex);
            const auto it = m_chamadas.find(id);
            if (it == m_chamadas.end())
                return;
            if (it->second.Cancelada)
                cancelada = it->second.Handle;
            m_chamadas.erase(it);
        }
        if (cancelada == 0)
            return;
        // The cancellation may have come when the statement had ended: the
        // engine would keep it for the next one. Disabling and enabling the
        // attachment's cancellation drops it.
        ISC_STATUS_ARRAY status{};
        fb_cancel_operation(status, &cancelada, fb_cancel_disable);
        fb_cancel_operation(status, &cancelada, fb_cancel_enable);
    }

private:
    TVigia() = default;

    // Under m_mutex. The thread is woken only when the call's limit comes
    // before the time it sleeps until: with equal limits a new call's is
    // never the earliest, and a call armed and disarmed within its limit,
    // as nearly all are, costs the thread nothing. The thread, once woken,
    // sleeps until this limit at the latest (it reads every call armed by
    // then), so calls armed before it runs need not wake it again.
    unsigned long long arma(const TChamada& chamada) {
        const unsigned long long id = ++m_ultima;
        m_chamadas.emplace(id, chamada);
        if (chamada.Prazo < m_acordaEm) {
            m_acordaEm = chamada.Prazo;
            ++m_acordadas;
            m_sinal.notify_all();
        }
        return id;
    }

    void laco() {
        std::unique_lock<std::mutex> trava(m_mutex);
        while (!m_fim) {
            if (m_chamadas.empty()) {
                m_acordaEm = Relogio::time_point::max();
                m_sinal.wait(trava);
                continue;
            }
            Relogio::time_point primeiro = Relogio::time_point::max();
            for (const auto& [id, chamada] : m_chamadas)
                if (!chamada.Cancelada)
                    primeiro = std::min(primeiro, chamada.Prazo);
            if (Relogio::now() < primeiro) {
                m_acordaEm = primeiro;
                if (primeiro == Relogio::time_point::max())
                    m_sinal.wait(trava);
                else
                    m_sinal.wait_until(trava, primeiro);
                m_acordaEm = Relogio::time_point::max();
                continue;
            }
            const Relogio::time_point agora = Relogio::now();
            for (auto it = m_chamadas.begin(); it != m_chamadas.end();) {
                if (it->second.Prazo > agora || it->second.Cancelada) {
                    ++it;
                    continue;
                }
                // fb_cancel_abort closes the client's side of the
                // connection: the call that waits gets its error at once (no
                // packet to the server is needed, which may be out of
                // reach). fb_cancel_raise asks the server to cancel the
                // statement.
                ISC_STATUS_ARRAY status{};
                isc_db_handle handle = it->second.Handle;
                fb_cancel_operation(status, &handle, static_cast<ISC_USHORT>(it->second.Cancelamento));
                if (it->second.Cancelamento == fb_cancel_raise) {
                    it->second.Cancelada = true;
                    ++it;
                } else {
                    it = m_chamadas.erase(it);
                }
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_sinal;
    std::unordered_map<const QSqlDriver*, TAnexo> m_anexos;
    std::map<unsigned long long, TChamada> m_chamadas;
    unsigned long long m_ultima = 0;
    Relogio::time_point m_acordaEm = Relogio::time_point::max(); // while the thread sleeps
    unsigned long long m_acordadas = 0;                          // times an armed call woke the thread
    bool m_fim = false;
    std::thread m_laco;
};

// The client handle of an open QIBASE connection; 0 for another driver.
isc_db_handle handleFirebird(const QSqlDatabase& db) {
    const QSqlDriver* driver = db.driver();
    if (!driver || db.driverName() != QLatin1String("QIBASE") || !db.isOpen())
        return 0;
    const QVariant handle = driver->handle();
    if (handle.metaType() != QMetaType::fromType<isc_db_handle>())
        return 0;
    return *static_cast<const isc_db_handle*>(handle.constData());
}

} // namespace

void VigiaAnexo(const QSqlDatabase& db, int segundos) {
    const isc_db_handle handle = handleFirebird(db);
    if (handle == 0 || segundos <= 0)
        return;
    TVigia::Instancia().Vigia(db.driver(), handle, segundos);
}

void VigiaComo(const QSqlDatabase& copia, const QSqlDatabase& original) {
    if (const int segundos = LimiteVigiado(original); segundos > 0)
        VigiaAnexo(copia, segundos);
}

void DeixaDeVigiar(const QSqlDatabase& db) {
    if (db.driver())
        TVigia::Instancia().Deixa(db.driver());
}

int LimiteVigiado(const QSqlDatabase& db) {
    return LimiteVigiado(db.driver());
}

int LimiteVigiado(const QSqlDriver* driver) {
    return driver ? TVigia::Instancia().Limite(driver) : 0;
}

unsigned long long ChamadasQueAcordaramAVigia() {
    return TVigia::Instancia().Acordadas();
}

bool FirebirdEmServidor(const QString& nomeDoBanco) {
    const QString nome = nomeDoBanco.trimmed();
    for (const char* protocolo : {"inet://", "inet4://", "inet6://", "wnet://", "xnet://"})
        if (nome.startsWith(QLatin1String(protocolo), Qt::CaseInsensitive))
            return QLatin1String(protocolo) != QLatin1String("xnet://");
    // "\\server\file" (Windows' named pipes) names a server too.
    if (nome.startsWith(QLatin1String("\\\\")))
        return true;
    // "host:file" or "host/port:file"; a single letter before the colon is
    // a Windows drive ("C:\x.fdb"), and a path is no host.
    const qsizetype doisPontos = nome.indexOf(QLatin1Char(':'));
    return doisPontos > 1 && !nome.startsWith(QLatin1Char('/')) && !nome.startsWith(QLatin1Char('\\'));
}

TSegundaConexao::TSegundaConexao(const QSqlDatabase& original, const QString& prefixo) {
    static std::atomic<int> contador{0};
    m_nome = prefixo + QString::number(++contador);
    QSqlDatabase copia = QSqlDatabase::cloneDatabase(original, m_nome);
    if (!copia.open()) {
        const QSqlError erro = copia.lastError();
        copia = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nome);
        throw EErroSql(erro);
    }
    VigiaComo(copia, original);
}

TSegundaConexao::~TSegundaConexao() {
    {
        QSqlDatabase copia = QSqlDatabase::database(m_nome, false);
        if (copia.isOpen()) {
            const TChamadaVigiada vigia(copia);
            copia.rollback();
            copia.close();
        }
    }
    QSqlDatabase::removeDatabase(m_nome);
}

TEsperaLimitada::TEsperaLimitada(const QSqlDatabase& db, int segundos) {
    if (const isc_db_handle handle = handleFirebird(db); handle != 0 && segundos > 0)
        m_id = TVigia::Instancia().ArmaEspera(handle, segundos);
}

TEsperaLimitada::~TEsperaLimitada() {
    if (m_id != 0)
        TVigia::Instancia().Desarma(m_id);
}

bool EsperaCancelada(const QSqlError& erro) {
    return erro.databaseText().contains(QLatin1String("operation was cancelled"), Qt::CaseInsensitive);
}

bool IniciaVigiado(QSqlDatabase& db) {
    const TChamadaVigiada vigia(db);
    return db.transaction();
}

bool ConfirmaVigiado(QSqlDatabase& db) {
    const TChamadaVigiada vigia(db);
    return db.commit();
}

bool DesfazVigiado(QSqlDatabase& db) {
    const TChamadaVigiada vigia(db);
    return db.rollback();
}

void TerminaVigiado(QSqlQuery& q) {
    const TChamadaVigiada vigia(q);
    // QIBASE commits the statement's own transaction as the result goes; a
    // query of another driver is kept for its next run.
    if (q.driver() && q.driver()->dbmsType() == QSqlDriver::Interbase)
        q.clear();
    else
        q.finish();
}

TChamadaVigiada::TChamadaVigiada(const QSqlDriver* driver) {
    if (driver)
        m_id = TVigia::Instancia().Arma(driver);
}

TChamadaVigiada::~TChamadaVigiada() {
    if (m_id != 0)
        TVigia::Instancia().Desarma(m_id);
}

} // namespace platform
