#include "scriptedui.h"

#include <QCoreApplication>

namespace testsupport {

using Answer = platform::UserInterface::Answer;

Answer ScriptedUI::messageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons) {
    messages.push_back({text, caption, icon, buttons});
    if (!answers.empty()) {
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

void ScriptedUI::showMessage(const QString& text) {
    messages.push_back({text, QString(), Icon::None, Buttons::Ok});
}

QString ScriptedUI::openFile(const QString&, const QString& initialFolder, const QString&) {
    fileDialogFolders << initialFolder;
    if (files.empty())
        return {};
    const QString f = files.front();
    files.pop_front();
    return f;
}

bool ScriptedUI::openFolder(const QString& folder) {
    openedFolders << folder;
    return folderOpens;
}

void ScriptedUI::processEvents() {
    QCoreApplication::processEvents();
}

QStringList ScriptedUI::texts() const {
    QStringList out;
    for (const auto& m : messages)
        out << m.text;
    return out;
}

void ScriptedUI::reset() {
    answers.clear();
    files.clear();
    folderOpens = true;
    messages.clear();
    fileDialogFolders.clear();
    openedFolders.clear();
}

ScriptedUI& ScriptedUI::current() {
    return static_cast<ScriptedUI&>(platform::UI());
}

} // namespace testsupport
