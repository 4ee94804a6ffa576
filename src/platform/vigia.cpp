#include "vigia.h"

#include <QSqlDriver>
#include <QVariant>
#include <ibase.h>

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

// A call in progress on a watched attachment.
struct TChamada {
    isc_db_handle Handle = 0;
    Relogio::time_point Prazo;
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

    unsigned long long Arma(const QSqlDriver* driver) {
        std::lock_guard<std::mutex> trava(m_mutex);
        const auto it = m_anexos.find(driver);
        if (it == m_anexos.end())
            return 0;
        const unsigned long long id = ++m_ultima;
        m_chamadas.emplace(id, TChamada{it->second.Handle, Relogio::now() + it->second.Limite});
        m_sinal.notify_all();
        return id;
    }

    void Desarma(unsigned long long id) {
        std::lock_guard<std::mutex> trava(m_mutex);
        m_chamadas.erase(id);
    }

private:
    TVigia() = default;

    void laco() {
        std::unique_lock<std::mutex> trava(m_mutex);
        while (!m_fim) {
            if (m_chamadas.empty()) {
                m_sinal.wait(trava);
                continue;
            }
            Relogio::time_point primeiro = Relogio::time_point::max();
            for (const auto& [id, chamada] : m_chamadas)
                primeiro = std::min(primeiro, chamada.Prazo);
            if (Relogio::now() < primeiro) {
                m_sinal.wait_until(trava, primeiro);
                continue;
            }
            const Relogio::time_point agora = Relogio::now();
            for (auto it = m_chamadas.begin(); it != m_chamadas.end();) {
                if (it->second.Prazo > agora) {
                    ++it;
                    continue;
                }
                // Closes the client's side of the connection: the call that
                // waits gets its error at once (no packet to the server is
                // needed, which may be out of reach).
                ISC_STATUS_ARRAY status{};
                isc_db_handle handle = it->second.Handle;
                fb_cancel_operation(status, &handle, fb_cancel_abort);
                it = m_chamadas.erase(it);
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_sinal;
    std::unordered_map<const QSqlDriver*, TAnexo> m_anexos;
    std::map<unsigned long long, TChamada> m_chamadas;
    unsigned long long m_ultima = 0;
    bool m_fim = false;
    std::thread m_laco;
};

} // namespace

void VigiaAnexo(const QSqlDatabase& db, int segundos) {
    const QSqlDriver* driver = db.driver();
    if (!driver || segundos <= 0 || db.driverName() != QLatin1String("QIBASE") || !db.isOpen())
        return;
    const QVariant handle = driver->handle();
    if (handle.metaType() != QMetaType::fromType<isc_db_handle>())
        return;
    TVigia::Instancia().Vigia(driver, *static_cast<const isc_db_handle*>(handle.constData()), segundos);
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

TChamadaVigiada::TChamadaVigiada(const QSqlDriver* driver) {
    if (driver)
        m_id = TVigia::Instancia().Arma(driver);
}

TChamadaVigiada::~TChamadaVigiada() {
    if (m_id != 0)
        TVigia::Instancia().Desarma(m_id);
}

} // namespace platform
