#include "inicializacao.h"

#include "aplicacao.h"
#include "datamodule.h"
#include "qtui.h"
#include "tf_importainventario.h"
#include "tf_sped_fsical.h"
#include "tf_sped_pis_cofins.h"

#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <cstdlib>
#endif

namespace app {

bool CriaProgramaEJanelas(const TConfiguracao& config) {
    try {
        DM = new TDM(config);
    } catch (const std::exception& e) {
        MostraExcecao(e);
        return false;
    }
    // The EFD-Contribuições window, never shown, is made when a command of
    // the main window's second tab first needs it (ConfiguraTelaPis).
    F_sped_fsical = new TF_sped_fsical;
    F_ImportaInventario = new TF_ImportaInventario;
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
