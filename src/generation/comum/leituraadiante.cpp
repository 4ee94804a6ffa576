#include "leituraadiante.h"

#include "consultas.h"
#include "platform/consulta.h"

#include <QSqlRecord>
#include <QThread>
#include <algorithm>
#include <system_error>

namespace geracao {

namespace {

// The cores this process may run on (its affinity), not only the machine's.
int TrabalhadoresDaMaquina() {
    const int nucleos = QThread::idealThreadCount();
    return nucleos <= 1 ? 0 : std::min(nucleos - 1, 3);
}

} // namespace

TLinhasAdiante::TLinhasAdiante(QSqlQuery& consulta, int colunaXml, TLer ler, int trabalhadores)
    : TLinhasAdiante(consulta, colunaXml, std::move(ler), trabalhadores, {}) {}

TLinhasAdiante::TLinhasAdiante(QSqlQuery& consulta, int colunaXml, TLer ler, int trabalhadores,
                               TLeitoresGuardados leitores)
    : m_consulta(consulta), m_colunaXml(colunaXml), m_ler(std::move(ler)), m_leitores(std::move(leitores)) {
    const int n = trabalhadores < 0 ? TrabalhadoresDaMaquina() : trabalhadores;
    m_threads.reserve(static_cast<std::size_t>(std::max(n, 0)));
    m_passadas.resize(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        try {
            m_threads.emplace_back([this, i] { trabalha(i); });
        } catch (const std::system_error&) {
            break; // the system gives no more threads: the walk reads what they do not
        }
    }
    // Without threads a row is fetched when the walk reaches it, as a
    // generation fetching its rows itself does; with them, enough rows
    // ahead to keep each thread busy while the walk treats one.
    m_adiante = m_threads.empty() ? 1 : m_threads.size() * 4;
}

TLinhasAdiante::~TLinhasAdiante() {
    {
        const std::lock_guard<std::mutex> trava(m_mutex);
        m_parar = true;
        m_porLer.clear();
    }
    m_trabalho.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

// Raises nothing: whatever the reading raises (even for want of memory) is
// kept for the walk, so that a row taken for reading is always marked read.
void TLinhasAdiante::le(TLinha& linha, TLeitorGuardado& leitor) {
    if (linha.ler) {
        try {
            linha.nfe = std::make_unique<nfe::TNFeComponente>();
            // the generations read the documents' fields, never their text
            linha.nfe->NotasFiscais.DefineGuardaXMLOriginal(false);
            const QVariant& xml = linha.valores.at(m_colunaXml);
            linha.nfe->NotasFiscais.LoadFromString(xml.isNull() ? QByteArray() : XmlEmBytes(xml), false);
        } catch (...) {
            linha.erroDaLeitura = std::current_exception();
        }
    }
    if (m_leitores) {
        try {
            if (!leitor)
                leitor = m_leitores(); // once a thread, at its first row
            linha.leitura =
                leitor(linha.valores, linha.ler && !linha.erroDaLeitura ? &linha.nfe->NotasFiscais : nullptr);
        } catch (...) {
            linha.erroDoLeitor = std::current_exception();
        }
    }
}

void TLinhasAdiante::trabalha(int fio) {
    TLeitorGuardado leitor;
    std::unique_lock<std::mutex> trava(m_mutex);
    for (;;) {
        ++m_ociosos;
        m_trabalho.wait(trava, [this] { return m_parar || !m_porLer.empty(); });
        --m_ociosos;
        if (m_parar)
            return;
        const std::shared_ptr<TLinha> linha = m_porLer.front();
        m_porLer.pop_front();
        // the documents of the rows this thread read and the walk passed are
        // let go here, by the thread whose memory they took
        std::vector<std::unique_ptr<nfe::TNFeComponente>> passadas;
        passadas.swap(m_passadas[static_cast<std::size_t>(fio)]);
        trava.unlock();
        passadas.clear();
        le(*linha, leitor);
        trava.lock();
        linha->fio = fio;
        linha->lida = true;
        m_lida.notify_all();
    }
}

void TLinhasAdiante::busca() {
    while (!m_fim && m_linhas.size() < m_adiante) {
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
        if ((linha->ler || m_leitores) && !m_threads.empty()) {
            bool acorda = false;
            {
                const std::lock_guard<std::mutex> trava(m_mutex);
                m_porLer.push_back(linha);
                acorda = m_ociosos > 0;
            }
            if (acorda)
                m_trabalho.notify_one();
        }
        m_linhas.push_back(std::move(linha));
    }
}

bool TLinhasAdiante::Proxima() {
    if (m_atual) {
        const std::lock_guard<std::mutex> trava(m_mutex);
        // a row passed without its readings asked for is not read any more
        m_porLer.erase(std::remove(m_porLer.begin(), m_porLer.end(), m_atual), m_porLer.end());
        // (a row still being parsed is let go by its thread; one read here
        // is let go here)
        if (m_atual->lida && m_atual->nfe && m_atual->fio >= 0)
            m_passadas[static_cast<std::size_t>(m_atual->fio)].push_back(std::move(m_atual->nfe));
        m_atual.reset();
    }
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
    // the rows after it start their fetch and parse now
    if (!m_threads.empty())
        busca();
    return true;
}

const QVariant& TLinhasAdiante::Valor(int coluna) const {
    return m_atual->valores.at(coluna);
}

TLinhasAdiante::TLinha& TLinhasAdiante::lida() {
    TLinha& linha = *m_atual;
    if (!m_threads.empty() && (linha.ler || m_leitores)) {
        std::unique_lock<std::mutex> trava(m_mutex);
        const auto it = std::find(m_porLer.begin(), m_porLer.end(), m_atual);
        if (it != m_porLer.end()) {
            // not started by a thread yet: read here rather than wait
            m_porLer.erase(it);
        } else {
            // a thread is reading it: read the rows after it meanwhile
            while (!linha.lida && !m_porLer.empty()) {
                const std::shared_ptr<TLinha> outra = m_porLer.front();
                m_porLer.pop_front();
                trava.unlock();
                le(*outra, m_leitorDaCaminhada);
                trava.lock();
                outra->lida = true;
            }
            m_lida.wait(trava, [&] { return linha.lida; });
        }
    }
    if (!linha.lida) {
        le(linha, m_leitorDaCaminhada);
        linha.lida = true;
    }
    return linha;
}

nfe::TNotasFiscais& TLinhasAdiante::NotasFiscais() {
    const TLinha& linha = lida();
    if (linha.erroDaLeitura)
        std::rethrow_exception(linha.erroDaLeitura);
    return linha.nfe->NotasFiscais;
}

TLinhasAdiante::TLeituraGuardada& TLinhasAdiante::leitura() {
    TLinha& linha = lida();
    if (linha.erroDoLeitor)
        std::rethrow_exception(linha.erroDoLeitor);
    return *linha.leitura;
}

} // namespace geracao
