/*
 * Sends the program's boxes and messages through one replaceable object, falling back to a console
 * version while none is installed. ShowException takes the same route as other callers, so
 * whatever implementation is installed receives its error boxes too.
 */
#include "ui.h"

#include "errors.h"

#include <cstdio>

namespace platform {
namespace {

// Used until the program or a test installs its own: prints and answers Ok.
class ConsoleUI : public UserInterface {
public:
    Answer messageBox(const QString& text, const QString& caption, Icon, Buttons buttons) override {
        std::fprintf(stderr, "[%s] %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
        // With nobody to ask, a YesNo question counts as declined, while OkCancel goes ahead with
        // Ok.
        return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    void showMessage(const QString& text) override { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    bool openFolder(const QString&) override { return false; }
};

UserInterface* g_ui = nullptr;

} // namespace

std::unique_ptr<UserInterface::OpenBox> UserInterface::openMessageBox(const QString&, const QString&, Icon, Buttons,
                                                                      std::function<void(Answer)>) {
    return std::make_unique<OpenBox>();
}

UserInterface& UI() {
    static ConsoleUI console;
    return g_ui ? *g_ui : console;
}

// Null brings the console fallback back. The object must stay alive until it is replaced here,
// since UI() dereferences the bare pointer.
void SetUI(UserInterface* ui) {
    g_ui = ui;
}

void ShowException(const std::exception& e, const QString& caption) {
    const auto* pe = dynamic_cast<const Exception*>(&e);
    const QString text = pe ? pe->message() : QString::fromUtf8(e.what());
    UI().messageBox(text, caption, UserInterface::Icon::Error, UserInterface::Buttons::Ok);
}

} // namespace platform
