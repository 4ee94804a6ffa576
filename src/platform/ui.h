#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

namespace platform {

// Message boxes, confirmations, file choices and the shell's "open folder".
// The program installs an implementation that shows Qt dialogs; tests
// install one that records what was asked and answers from a script.
class UserInterface {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Buttons { Ok, YesNo, OkCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~UserInterface() = default;

    // A message box; returns the button pressed.
    virtual Answer messageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons) = 0;

    // A box shown while the caller goes on (a command that lets window
    // messages run keeps working while it is open). `answered` gets the
    // button pressed, once, from the window's messages; when the handle is
    // dropped first, the box goes away unanswered.
    class OpenBox {
    public:
        virtual ~OpenBox() = default;
    };
    // The default shows nothing and never answers.
    virtual std::unique_ptr<OpenBox> openMessageBox(const QString& text, const QString& caption, Icon icon,
                                                    Buttons buttons, std::function<void(Answer)> answered);
    // A plain message (ShowMessage): the program's title as caption.
    virtual void showMessage(const QString& text) = 0;
    // An open-file dialog; returns the chosen file or an empty text on cancel.
    virtual QString openFile(const QString& caption, const QString& initialFolder, const QString& filter) = 0;
    // Opens a folder in the desktop's file manager; false when none answered.
    virtual bool openFolder(const QString& folder) = 0;
    // Lets pending window messages run (long loops call it).
    virtual void processEvents() {}
};

// The installed implementation (never null after the program or a test set it).
UserInterface& UI();
void SetUI(UserInterface* ui); // not owned

// Shortcuts used across the program.
inline void ShowMessage(const QString& text) {
    UI().showMessage(text);
}
inline void ProcessMessages() {
    UI().processEvents();
}
// The default handler's box: the exception's message (platform::Exception's
// Portuguese text, else what()) in an error box with the given caption.
void ShowException(const std::exception& e, const QString& caption);

} // namespace platform
