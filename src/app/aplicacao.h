#pragma once

#include <QApplication>
#include <QString>
#include <QTranslator>
#include <exception>
#include <functional>

namespace app {

// The program's title, caption of its message boxes.
inline QString TituloPrograma() {
    return QStringLiteral("QUORIX SPED");
}

// The application's default handler: shows the message of an exception that
// no handler caught in a message box; the action stops, the program goes on.
void MostraExcecao(const std::exception& e);

// The application object: every event handler runs under the default handler.
class TQuorixApplication : public QApplication {
public:
    TQuorixApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Loads Qt's own Brazilian Portuguese texts (file dialog, standard buttons,
// context menus: "qtbase_pt_BR.qm" in Qt's translations folder) into
// `tradutor` and installs it in the running application. False, with
// nothing installed, when the file is missing (package
// qt6-translations-l10n); Qt then keeps its English texts.
bool InstalaTraducaoQt(QTranslator& tradutor);

// Ends the process at once with `codigo` and no further message (the
// settings dialog closed without a connection). Tests replace the action.
using AcaoEncerra = std::function<void(int codigo)>;
void EncerraPrograma(int codigo);
void SetAcaoEncerra(AcaoEncerra acao); // empty restores the default

} // namespace app
