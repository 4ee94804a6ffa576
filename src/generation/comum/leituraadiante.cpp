#include "leituraadiante.h"

#include "consultas.h"
#include "platform/consulta.h"

#include <QSqlRecord>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <system_error>

namespace geracao {

namespace {

// The cores this process may run on (its affinity), not only the machine's.
int TrabalhadoresDaMaquina() {
    const int nucleos = QThread::idealThreadCount();
    return nucleos <= 1 ? 0 : std::min(nucleos - 1, 3);
}

// How long the walk waits for a row a thread is reading before it reads the
// row itself: twice what its own readings took for as many bytes, never less
// than a thread's wake-up takes, and before the walk has read a row itself
// a millisecond.
constexpr double kEsperaMinimaNs = 20'000;
constexpr double kEsperaSemMedidaNs = 1'000'000;
// Rows are fetched in runs: once fewer than m_adiante rows are ahead of the
// walk, this many more, or fewer when their XML comes to kBytesPorRajada
// (a run always takes one). Fetched one by one between the walk's readings,
// each fetch found the database's code and pages gone from the processor's
// caches and took about twice as long as in a run.
constexpr std::size_t kLinhasPorRajada = 16;
constexpr qsizetype kBytesPorRajada = 1 << 20;
// The rows a thread found behind the walk first waits to be handed rows again.
constexpr std::size_t kPausaMinima = 16;
// Over so many rows handed to them, the threads ran beside the walk when
// the walk's processor time and theirs on their readings came to this much
// more than the walk took (a thread that only takes turns with the walk on
// one core adds none); else no rows are handed to them for the next 256 rows
// at least. Each thread's time is its own clock's: the process's clock counts
// the time of threads still running only every few milliseconds, about as
// long as the walk takes over these rows, so that it missed their readings
// and turned the threads off on machines where they paid.
constexpr std::size_t kLinhasDaMedida = 64;
constexpr double kParaleloMinimo = 1.2;
constexpr std::size_t kPausaSemFiosMinima = 256;

// The processor time of the calling thread, in ms.
double CpuDaThread() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

qsizetype BytesDoXml(const QVariant& xml) {
    // a copy of either type shares the column's data
    return xml.typeId() == QMetaType::QString ? xml.toString().size() : xml.toByteArray().size();
}

} // namespace

TLinhasAdiante::TLinhasAdiante(QSqlQuery& consulta, int colunaXml, TLer ler, int trabalhadores)
    : TLinhasAdiante(consulta, colunaXml, std::move(ler), trabalhadores, {}) {}

TLinhasAdiante::TLinhasAdiante(QSqlQuery& consulta, int colunaXml, TLer ler, int trabalhadores,
                               TLeitoresGuardados leitores)
    : m_consulta(consulta), m_colunaXml(colunaXml), m_ler(std::move(ler)), m_leitores(std::move(leitores)),
      m_pausaSemFios(kPausaSemFiosMinima),
      m_fios(static_cast<std::size_t>(std::max(trabalhadores < 0 ? TrabalhadoresDaMaquina() : trabalhadores, 0))) {
    m_threads.reserve(m_fios.size());
    for (std::size_t i = 0; i < m_fios.size(); ++i) {
        try {
            m_threads.emplace_back([this, i] { trabalha(static_cast<int>(i)); });
        } catch (const std::system_error&) {
            break; // the system gives no more threads: the walk reads what they do not
        }
    }
    // Without threads a run is fetched when the walk reaches its last row;
    // with them, once fewer rows are ahead than keep each thread busy while
    // the walk treats one.
    m_adiante = m_threads.empty() ? 1 : m_threads.size() * 4;
}

TLinhasAdiante::~TLinhasAdiante() {
    {
        const std::lock_guard<std::mutex> trava(m_mutex);
        m_parar = true;
        m_porLer.clear();
    }
    for (std::size_t i = 0; i < m_threads.size(); ++i)
        m_fios[i].acorda.notify_one();
    for (std::thread& t : m_threads)
        t.join();
}

// Whatever the reading raises (even for want of memory) is kept for the walk,
// so that a row taken for reading is always marked read.
TLinhasAdiante::TLeituras TLinhasAdiante::le(const TLinha& linha, TLeitorGuardado& leitor) {
    TLeituras l;
    if (linha.ler) {
        try {
            l.nfe = std::make_unique<nfe::TNFeComponente>();
            // the generations read the documents' fields, never their text
            l.nfe->NotasFiscais.DefineGuardaXMLOriginal(false);
            const QVariant& xml = linha.valores.at(m_colunaXml);
            l.nfe->NotasFiscais.LoadFromString(xml.isNull() ? QByteArray() : XmlEmBytes(xml), false);
        } catch (...) {
            l.erroDaLeitura = std::current_exception();
        }
    }
    if (m_leitores) {
        try {
            if (!leitor)
                leitor = m_leitores(); // once a thread, at its first row
            l.leitura = leitor(linha.valores, linha.ler && !l.erroDaLeitura ? &l.nfe->NotasFiscais : nullptr);
        } catch (...) {
            l.erroDoLeitor = std::current_exception();
        }
    }
    return l;
}

TLinhasAdiante::TLeituras TLinhasAdiante::leNaCaminhada(const TLinha& linha) {
    const auto inicio = std::chrono::steady_clock::now();
    TLeituras l = le(linha, m_leitorDaCaminhada);
    if (linha.bytes > 0) {
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - inicio).count();
        const double porByte = ns / static_cast<double>(linha.bytes);
        m_nsPorByte = m_nsPorByte == 0 ? porByte : (7 * m_nsPorByte + porByte) / 8;
    }
    return l;
}

void TLinhasAdiante::trabalha(int fio) {
    TFio& f = m_fios[static_cast<std::size_t>(fio)];
    TLeitorGuardado leitor;
    std::unique_lock<std::mutex> trava(m_mutex);
    for (;;) {
        while (!m_parar && (m_porLer.empty() || m_passadas < f.volta)) {
            f.ocioso = true;
            f.acorda.wait(trava);
            f.ocioso = false;
        }
        if (m_parar)
            return;
        std::shared_ptr<TLinha> linha = m_porLer.front();
        m_porLer.pop_front();
        linha->fio = fio;
        // the documents of the rows this thread read and the walk passed are
        // let go here, by the thread whose memory they took
        std::vector<std::unique_ptr<nfe::TNFeComponente>> passadas;
        passadas.swap(f.passadas);
        trava.unlock();
        passadas.clear();
        const double cpu = CpuDaThread();
        TLeituras l = le(*linha, leitor);
        const double cpuDaLeitura = CpuDaThread() - cpu;
        trava.lock();
        m_cpuDosFios += cpuDaLeitura;
        if (!linha->daCaminhada) {
            linha->leituras = std::move(l);
            linha->doFio = true;
            linha->lida = true;
            m_lida.notify_one();
        } else {
            // the walk read it meanwhile: this reading is let go here
            trava.unlock();
            l = TLeituras();
            linha.reset();
            trava.lock();
        }
    }
}

void TLinhasAdiante::busca() {
    if (m_fim || m_linhas.size() >= m_adiante)
        return;
    const std::size_t ate = m_adiante + kLinhasPorRajada;
    qsizetype bytes = 0;
    while (!m_fim && m_linhas.size() < ate && bytes < kBytesPorRajada) {
        auto linha = std::make_shared<TLinha>();
        try {
            if (!platform::ProximaLinha(m_consulta)) {
                m_fim = true;
                return;
            }
        } catch (...) {
            // raised when the walk reaches this row, after the rows before it
            linha->erroDaLinha = std::current_exception();
            m_fim = true;
            m_linhas.push_back(std::move(linha));
            return;
        }
        if (m_colunas < 0)
            m_colunas = m_consulta.record().count();
        linha->valores.reserve(m_colunas);
        for (int i = 0; i < m_colunas; ++i)
            linha->valores.append(m_consulta.value(i));
        linha->ler = m_ler(linha->valores);
        linha->bytes = BytesDoXml(linha->valores.at(m_colunaXml));
        bytes += linha->bytes;
        if ((linha->ler || m_leitores) && !m_threads.empty() && m_passadas >= m_comFios) {
            linha->entregue = true;
            TFio* acordar = nullptr;
            {
                const std::lock_guard<std::mutex> trava(m_mutex);
                m_porLer.push_back(linha);
                // an idle thread that is handed rows now
                for (std::size_t i = 0; i < m_threads.size() && !acordar; ++i)
                    if (m_fios[i].ocioso && m_passadas >= m_fios[i].volta) {
                        acordar = &m_fios[i];
                        acordar->ocioso = false;
                    }
            }
            if (acordar)
                acordar->acorda.notify_one();
        }
        m_linhas.push_back(std::move(linha));
    }
}

bool TLinhasAdiante::Proxima() {
    if (m_atual) {
        const std::lock_guard<std::mutex> trava(m_mutex);
        // a row passed without its readings asked for is not read any more
        m_porLer.erase(std::remove(m_porLer.begin(), m_porLer.end(), m_atual), m_porLer.end());
        // (a row still being read is let go by its thread; one read here is
        // let go here)
        if (m_atual->lida && m_atual->doFio) {
            TFio& f = m_fios[static_cast<std::size_t>(m_atual->fio)];
            f.pausa -= f.pausa / 16; // read ahead of the walk
            if (m_atual->leituras.nfe)
                f.passadas.push_back(std::move(m_atual->leituras.nfe));
        }
        m_atual.reset();
        ++m_passadas;
    }
    mede();
    busca();
    if (m_linhas.empty())
        return false;
    m_atual = std::move(m_linhas.front());
    m_linhas.pop_front();
    if (m_atual->erroDaLinha) {
        const std::exception_ptr erro = m_atual->erroDaLinha;
        m_atual.reset();
        std::rethrow_exception(erro);
    }
    // the rows after it start their fetch and reading now
    if (!m_threads.empty())
        busca();
    return true;
}

void TLinhasAdiante::mede() {
    if (m_threads.empty() || m_passadas < m_comFios)
        return;
    const auto agora = std::chrono::steady_clock::now();
    if (!m_medindo) {
        m_medindo = true;
        m_inicioDaMedida = m_passadas;
        m_relogio = agora;
        m_cpuDaCaminhada = CpuDaThread();
        const std::lock_guard<std::mutex> trava(m_mutex);
        m_cpuDosFios = 0;
        return;
    }
    if (m_passadas - m_inicioDaMedida < kLinhasDaMedida)
        return;
    const double ms = std::chrono::duration<double, std::milli>(agora - m_relogio).count();
    double cpu = CpuDaThread() - m_cpuDaCaminhada;
    {
        const std::lock_guard<std::mutex> trava(m_mutex);
        cpu += m_cpuDosFios;
    }
    m_medindo = false;
    if (ms > 0 && cpu < kParaleloMinimo * ms) {
        m_comFios = m_passadas + m_pausaSemFios;
        m_pausaSemFios *= 2;
    } else {
        m_pausaSemFios = kPausaSemFiosMinima;
    }
}

const QVariant& TLinhasAdiante::Valor(int coluna) const {
    return m_atual->valores.at(coluna);
}

TLinhasAdiante::TLinha& TLinhasAdiante::lida() {
    TLinha& linha = *m_atual;
    if (linha.entregue) {
        std::unique_lock<std::mutex> trava(m_mutex);
        const auto it = std::find(m_porLer.begin(), m_porLer.end(), m_atual);
        if (it != m_porLer.end()) {
            // not taken by a thread yet: read here rather than wait
            m_porLer.erase(it);
        } else if (!linha.lida) {
            // a thread is reading it: read the rows after it meanwhile
            while (!linha.lida && !m_porLer.empty()) {
                const std::shared_ptr<TLinha> outra = m_porLer.front();
                m_porLer.pop_front();
                trava.unlock();
                TLeituras l = leNaCaminhada(*outra);
                trava.lock();
                outra->leituras = std::move(l);
                outra->lida = true;
            }
            const double espera = m_nsPorByte == 0
                                      ? kEsperaSemMedidaNs
                                      : std::max(kEsperaMinimaNs, 2 * m_nsPorByte * static_cast<double>(linha.bytes));
            if (!m_lida.wait_for(trava, std::chrono::duration<double, std::nano>(espera), [&] { return linha.lida; })) {
                // That thread is not ahead of the walk: the walk reads the
                // row itself, and hands it no rows for a while.
                linha.daCaminhada = true;
                TFio& f = m_fios[static_cast<std::size_t>(linha.fio)];
                f.pausa = std::max(kPausaMinima, 2 * f.pausa);
                f.volta = m_passadas + f.pausa;
            }
        }
    }
    if (!linha.lida) {
        linha.leituras = leNaCaminhada(linha);
        linha.lida = true;
    }
    return linha;
}

nfe::TNotasFiscais& TLinhasAdiante::NotasFiscais() {
    const TLinha& linha = lida();
    if (linha.leituras.erroDaLeitura)
        std::rethrow_exception(linha.leituras.erroDaLeitura);
    return linha.leituras.nfe->NotasFiscais;
}

TLinhasAdiante::TLeituraGuardada& TLinhasAdiante::leitura() {
    TLinha& linha = lida();
    if (linha.leituras.erroDoLeitor)
        std::rethrow_exception(linha.leituras.erroDoLeitor);
    return *linha.leituras.leitura;
}

} // namespace geracao
