/*
 * Keeps a standard exception thrown in an event handler from ending the program, and offers an
 * immediate exit whose action can be replaced.
 */
#include "aplicacao.h"

#include "platform/errors.h"
#include "platform/ui.h"

#include <QLibraryInfo>
#include <QLocale>

#include <cstdio>
#include <cstdlib>

namespace app {
namespace {
AcaoEncerra& acaoEncerra() {
    static AcaoEncerra a;
    return a;
}
} // namespace

void MostraExcecao(const std::exception& e) {
    platform::ShowException(e, TituloPrograma());
}

TQuorixApplication::TQuorixApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(TituloPrograma());
}

bool TQuorixApplication::notify(QObject* receiver, QEvent* event) {
    try {
        // Only std::exception and its descendants are caught here; any other thrown type passes
        // on.
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        MostraExcecao(e);
    }
    return false;
}

bool InstalaTraducaoQt(QTranslator& tradutor) {
    if (!tradutor.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // Qt does not take ownership: the caller must keep the translator alive while it is installed.
    return QCoreApplication::installTranslator(&tradutor);
}

void EncerraPrograma(int codigo) {
    if (acaoEncerra()) {
        acaoEncerra()(codigo);
        return;
    }
    // _Exit runs no destructors or exit handlers and may leave stdio buffers unwritten, so they
    // are flushed first.
    std::fflush(nullptr);
    std::_Exit(codigo);
}

void SetAcaoEncerra(AcaoEncerra acao) {
    acaoEncerra() = std::move(acao);
}

} // namespace app
