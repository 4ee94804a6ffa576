#pragma once

#include "platform/ui.h"

namespace app {

// The program's dialogs: Qt message boxes, file dialogs and the desktop's
// file manager.
class TQtUserInterface : public platform::UserInterface {
public:
    Answer messageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons) override;
    // A QMessageBox that is not modal.
    std::unique_ptr<OpenBox> openMessageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons,
                                            std::function<void(Answer)> answered) override;
    void showMessage(const QString& text) override;
    QString openFile(const QString& caption, const QString& initialFolder, const QString& filter) override;
    bool openFolder(const QString& folder) override;
    void processEvents() override;
};

// "Arquivo XML|*.XML||*.*" -> "Arquivo XML (*.XML);;*.*"
QString FiltroQt(const QString& filtro);

} // namespace app
