#pragma once

#include "platform/ui.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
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
    // Recorded in `messages` as it opens. Its answer is taken from `answers`
    // then, like any box's, and given at the end of the `openBoxPasses`-th
    // pass through processEvents after it opened, the work going on
    // meanwhile; with no answer queued it stays open until answerOpenBox or
    // until the program drops it.
    std::unique_ptr<OpenBox> openMessageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons,
                                            std::function<void(Answer)> answered) override;
    void showMessage(const QString& text) override;
    QString openFile(const QString& caption, const QString& initialFolder, const QString& filter) override;
    bool openFolder(const QString& folder) override;
    void processEvents() override;

    // Answers, taken in order; when a queue is empty: Yes/Ok, and an empty
    // file name (the dialog cancelled).
    std::deque<Answer> answers;
    std::deque<QString> files;
    bool folderOpens = true; // what openFolder answers
    int openBoxPasses = 1;

    // Boxes of openMessageBox open now, and the answer to the oldest of them
    // (false when none is open).
    int openBoxes() const;
    bool answerOpenBox(Answer answer);

    std::vector<Shown> messages;   // message boxes and plain messages, in order
    QStringList fileDialogFolders; // initial folder of each file dialog
    QStringList openedFolders;

    QStringList texts() const; // the texts of `messages`
    void reset();

    static ScriptedUI& current(); // the instance installed by the test main

private:
    struct PendingBox {
        std::function<void(Answer)> answered;
        std::optional<Answer> scripted;
        int answerAt = 0; // pass of the scripted answer
        bool open = true;
    };
    class Handle;
    void answer(const std::shared_ptr<PendingBox>& box, Answer a);
    std::vector<std::shared_ptr<PendingBox>> m_open;
    int m_passes = 0;
};

} // namespace testsupport
