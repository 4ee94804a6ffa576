#pragma once

#include "platform/ui.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

namespace testsupport {

// Records every message, dialog and folder the program asks for and
// answers from queues that a test fills; installed for every test program.
class ScriptedUI : public platform::UserInterface {
public:
    struct Shown {
        QString text;
        QString caption;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
    };

    Answer messageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons) override;
    void showMessage(const QString& text) override;
    QString openFile(const QString& caption, const QString& initialFolder, const QString& filter) override;
    bool openFolder(const QString& folder) override;
    void processEvents() override;

    // Answers, taken in order; when a queue is empty: Yes/Ok, and an empty
    // file name (the dialog cancelled).
    std::deque<Answer> answers;
    std::deque<QString> files;
    bool folderOpens = true; // what openFolder answers

    std::vector<Shown> messages;   // message boxes and plain messages, in order
    QStringList fileDialogFolders; // initial folder of each file dialog
    QStringList openedFolders;

    QStringList texts() const; // the texts of `messages`
    void reset();

    static ScriptedUI& current(); // the instance installed by the test main
};

} // namespace testsupport
