/*
 * Plays the user for the tests: each request is recorded, then answered from queues filled
 * beforehand. A blocking box gets its answer at once, while an open box becomes a PendingBox
 * shared by m_open and the caller's Handle, whose `open` flag tells both sides whether an answer
 * may still come. processEvents counts the passes, delivers the scripted answers that are due and
 * sweeps closed boxes out of m_open.
 */
#include "scriptedui.h"

#include "arquivosgerados.h"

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

// What the program holds of an open box: dropped, the box goes unanswered.
class ScriptedUI::Handle : public OpenBox {
public:
    explicit Handle(std::shared_ptr<PendingBox> box) : m_box(std::move(box)) {}
    ~Handle() override { m_box->open = false; }

private:
    std::shared_ptr<PendingBox> m_box;
};

std::unique_ptr<platform::UserInterface::OpenBox> ScriptedUI::openMessageBox(const QString& text,
                                                                             const QString& caption, Icon icon,
                                                                             Buttons buttons,
                                                                             std::function<void(Answer)> answered) {
    messages.push_back({text, caption, icon, buttons});
    auto box = std::make_shared<PendingBox>();
    box->answered = std::move(answered);
    if (!answers.empty()) {
        box->scripted = answers.front();
        answers.pop_front();
    }
    // With m_passes at 4 and openBoxPasses at 1, the answer falls due in pass 5, the next
    // processEvents.
    box->answerAt = m_passes + openBoxPasses;
    m_open.push_back(box);
    return std::make_unique<Handle>(box);
}

void ScriptedUI::answer(const std::shared_ptr<PendingBox>& box, Answer a) {
    // Closed and emptied before the call, so a callback that drops its Handle or pumps events
    // can't get this box answered twice.
    box->open = false;
    const auto answered = std::move(box->answered);
    if (answered)
        answered(a);
}

int ScriptedUI::openBoxes() const {
    int n = 0;
    for (const auto& b : m_open)
        n += b->open ? 1 : 0;
    return n;
}

bool ScriptedUI::answerOpenBox(Answer a) {
    // m_open keeps the opening order, so the first open box is the oldest; an answer already
    // scripted for it is passed over.
    for (const auto& b : std::vector<std::shared_ptr<PendingBox>>(m_open))
        if (b->open) {
            answer(b, a);
            return true;
        }
    return false;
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
    GuardaArquivoGerado(folder);
    return folderOpens;
}

void ScriptedUI::processEvents() {
    ++m_passes;
    QCoreApplication::processEvents();
    // A callback may open boxes and so reallocate m_open, hence the copy; a box opened here waits
    // for a later pass.
    for (const auto& b : std::vector<std::shared_ptr<PendingBox>>(m_open))
        if (b->open && b->scripted && b->answerAt <= m_passes)
            answer(b, *b->scripted);
    std::erase_if(m_open, [](const auto& b) { return !b->open; });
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
    openBoxPasses = 1;
    // Handles may outlive the reset, so their boxes are closed without calling back. m_passes runs
    // on, as answerAt is relative to it.
    for (const auto& b : m_open)
        b->open = false;
    m_open.clear();
}

ScriptedUI& ScriptedUI::current() {
    return static_cast<ScriptedUI&>(platform::UI());
}

} // namespace testsupport
