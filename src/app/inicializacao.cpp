#include "inicializacao.h"

#include "aplicacao.h"
#include "conexaoretaguarda.h"
#include "datamodule.h"
#include "platform/ui.h"
#include "qtui.h"
#include "tf_importainventario.h"
#include "tf_sped_fsical.h"
#include "tf_sped_pis_cofins.h"

#include <QApplication>
#include <QFileInfo>
#include <QSqlDriver>
#include <QThread>
#include <exception>
#include <functional>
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

// While the main window, shown before its data, gets it: the first box or
// dialog (a message of the store's load, say) hides the window first, so
// that none opens over a window still without its data; the start-up shows
// it again, with its data, once the creation handler ends.
class TUIQueEscondeAJanela : public platform::UserInterface {
public:
    TUIQueEscondeAJanela(platform::UserInterface& ui, QWidget& janela) : m_ui(ui), m_janela(janela) {}
    Answer messageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons) override {
        esconde();
        return m_ui.messageBox(text, caption, icon, buttons);
    }
    std::unique_ptr<OpenBox> openMessageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons,
                                            std::function<void(Answer)> answered) override {
        esconde();
        return m_ui.openMessageBox(text, caption, icon, buttons, std::move(answered));
    }
    void showMessage(const QString& text) override {
        esconde();
        m_ui.showMessage(text);
    }
    QString openFile(const QString& caption, const QString& initialFolder, const QString& filter) override {
        esconde();
        return m_ui.openFile(caption, initialFolder, filter);
    }
    bool openFolder(const QString& folder) override { return m_ui.openFolder(folder); }
    void processEvents() override { m_ui.processEvents(); }

    bool Escondeu() const { return m_escondeu; }

private:
    void esconde() {
        if (!std::exchange(m_escondeu, true))
            m_janela.hide();
    }

    platform::UserInterface& m_ui;
    QWidget& m_janela;
    bool m_escondeu = false;
};

// The main window's creation handler, for a window shown before it: what it
// shows comes with the window hidden, and the window takes the size its
// first showing would give it with its data.
void CompletaJanelaMostrada(TF_sped_fsical& janela) {
    platform::UserInterface& ui = platform::UI();
    TUIQueEscondeAJanela guarda(ui, janela);
    platform::SetUI(&guarda);
    try {
        janela.FormCreate();
    } catch (...) {
        platform::SetUI(&ui);
        throw;
    }
    platform::SetUI(&ui);
    janela.AjustaAosDados();
    if (guarda.Escondeu())
        janela.show();
}

} // namespace

bool CriaProgramaEJanelas(const TConfiguracao& config) {
    // The main window is shown while the connection opens (its layout, and
    // its first painting where the platform shows it at once, done
    // meanwhile; the data filled in as soon as it is there) when the data
    // comes at once after it: the database is a file of this machine and
    // the back office's is that same one, so no other connection, and no
    // box about one, comes between. Else it is shown with its data, by the
    // caller.
    const bool mostraJa = qobject_cast<QApplication*>(QCoreApplication::instance()) &&
                          QFileInfo(config.BancoPadrao).isFile() && RetaguardaNoBancoPadrao(config);
    std::unique_ptr<TF_sped_fsical> janela;
    std::unique_ptr<TF_ImportaInventario> inventario;
    {
        TDMEmParalelo dm(config);
        // While the connection opens, what needs no data: the main window's
        // widgets and the first steps of its creation handler, and the
        // inventory window. The EFD-Contribuições window, never shown, is
        // made when a command of the main window's second tab first needs it
        // (ConfiguraTelaPis).
        janela = std::make_unique<TF_sped_fsical>(TF_sped_fsical::TSemDados{});
        janela->PreparaSemDados();
        if (mostraJa) {
            janela->show();
            // Its layout, and its first painting when the platform shows it
            // at once, before the inventory window; no user input yet: no
            // command runs before the data module is there.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        } else {
            janela->ensurePolished(); // as its showing would polish it
        }
        inventario = std::make_unique<TF_ImportaInventario>();
        try {
            DM = dm.Toma().release();
        } catch (const std::exception& e) {
            // The windows go before the message, as if they had never been
            // made.
            inventario.reset();
            janela->hide();
            janela.reset();
            MostraExcecao(e);
            return false;
        }
    }
    if (mostraJa)
        CompletaJanelaMostrada(*janela);
    else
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
