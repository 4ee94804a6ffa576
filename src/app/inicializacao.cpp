#include "inicializacao.h"

#include "aplicacao.h"
#include "datamodule.h"
#include "qtui.h"
#include "tf_importainventario.h"
#include "tf_sped_fsical.h"
#include "tf_sped_pis_cofins.h"

#include <QSqlDriver>
#include <QThread>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#ifdef Q_OS_UNIX
#include <csignal>
#include <cstdlib>
#endif

namespace app {

namespace {

// The data module made on a thread of its own: opening its connection needs
// no window, so the main window's widgets are made meanwhile. Before the
// thread ends it hands the connection's driver to the thread that started
// it, so that every later use of the connection (QSqlDatabase::database,
// queries, transactions) is that thread's, as when the data module is made
// there. What the construction raises is kept and raised again by Toma, on
// the starting thread. When no thread starts, Toma makes the data module
// itself.
class TDMEmParalelo {
public:
    explicit TDMEmParalelo(const TConfiguracao& config) : m_config(config), m_destino(QThread::currentThread()) {
        try {
            m_fio = std::thread([this] { cria(); });
        } catch (const std::system_error&) {
            // no thread: Toma makes the data module on this one
        }
    }
    ~TDMEmParalelo() {
        if (m_fio.joinable())
            m_fio.join();
    }
    TDMEmParalelo(const TDMEmParalelo&) = delete;
    TDMEmParalelo& operator=(const TDMEmParalelo&) = delete;

    std::unique_ptr<TDM> Toma() {
        if (!m_fio.joinable())
            return std::make_unique<TDM>(m_config);
        m_fio.join();
        if (m_erro)
            std::rethrow_exception(std::exchange(m_erro, nullptr));
        return std::move(m_dm);
    }

private:
    void cria() {
        try {
            auto dm = std::make_unique<TDM>(m_config);
            if (QSqlDriver* driver = dm->conecta.database().driver())
                driver->moveToThread(m_destino);
            m_dm = std::move(dm);
        } catch (...) {
            m_erro = std::current_exception();
        }
    }

    const TConfiguracao& m_config;
    QThread* const m_destino;
    std::unique_ptr<TDM> m_dm;
    std::exception_ptr m_erro;
    std::thread m_fio;
};

} // namespace

bool CriaProgramaEJanelas(const TConfiguracao& config) {
    std::unique_ptr<TF_sped_fsical> janela;
    std::unique_ptr<TF_ImportaInventario> inventario;
    {
        TDMEmParalelo dm(config);
        // While the connection opens, what needs no data: the main window's
        // widgets, polished as its showing would polish them, and the
        // inventory window. The EFD-Contribuições window, never shown, is
        // made when a command of the main window's second tab first needs it
        // (ConfiguraTelaPis).
        janela = std::make_unique<TF_sped_fsical>(TF_sped_fsical::TSemDados{});
        janela->ensurePolished();
        inventario = std::make_unique<TF_ImportaInventario>();
        try {
            DM = dm.Toma().release();
        } catch (const std::exception& e) {
            // The windows, never shown, go before the message, as if they
            // had never been made.
            inventario.reset();
            janela.reset();
            MostraExcecao(e);
            return false;
        }
    }
    janela->FormCreate();
    F_sped_fsical = janela.release();
    F_ImportaInventario = inventario.release();
    return true;
}

bool CriaProgramaComConfiguracao(const QString& arquivo) {
    TConfiguracao config;
    try {
        config = TConfiguracao::CarregaExistente(arquivo);
    } catch (const std::exception& e) {
        MostraExcecao(e);
        return false;
    }
    return CriaProgramaEJanelas(config);
}

void LiberaProgramaEJanelas() {
    delete F_ImportaInventario;
    F_ImportaInventario = nullptr;
    delete F_sped_pis_cofins;
    F_sped_pis_cofins = nullptr;
    delete F_sped_fsical;
    F_sped_fsical = nullptr;
    delete DM;
    DM = nullptr;
}

namespace {

// Ctrl+C or a termination request ends the program, also while the
// database engine holds its own signal handlers.
void instalaSinaisDeTermino() {
#ifdef Q_OS_UNIX
    struct sigaction sa {};
    sa.sa_handler = [](int sinal) { std::_Exit(128 + sinal); };
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
#endif
}

} // namespace

int ExecutaPrograma(int argc, char** argv) {
    TQuorixApplication a(argc, argv);
    QTranslator traducaoQt;
    InstalaTraducaoQt(traducaoQt);
    TQtUserInterface ui;
    platform::SetUI(&ui);
    int rc = 1;
    if (CriaProgramaComConfiguracao(TConfiguracao::NomeArquivo())) {
        instalaSinaisDeTermino();
        F_sped_fsical->show();
        rc = a.exec();
    }
    LiberaProgramaEJanelas();
    platform::SetUI(nullptr);
    return rc;
}

} // namespace app
