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
    const auto* pe = dynamic_cast<const platform::Exception*>(&e);
    const QString text = pe ? pe->message() : QString::fromUtf8(e.what());
    platform::UI().messageBox(text, TituloPrograma(), platform::UserInterface::Icon::Error,
                              platform::UserInterface::Buttons::Ok);
}

TQuorixApplication::TQuorixApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(TituloPrograma());
}

bool TQuorixApplication::notify(QObject* receiver, QEvent* event) {
    try {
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
    return QCoreApplication::installTranslator(&tradutor);
}

void EncerraPrograma(int codigo) {
    if (acaoEncerra()) {
        acaoEncerra()(codigo);
        return;
    }
    std::fflush(nullptr);
    std::_Exit(codigo);
}

void SetAcaoEncerra(AcaoEncerra acao) {
    acaoEncerra() = std::move(acao);
}

} // namespace app
