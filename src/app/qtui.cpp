/*
 * Carries out the program's user interface calls with Qt dialogs. Both kinds of message box are
 * set up by preparaCaixa and have their button translated by resposta. messageBox waits for the
 * answer, while openMessageBox returns at once with a handle and gives the answer to a callback.
 * The box and its handle can each go first, so each is kept from reaching the other once it is
 * gone.
 */
#include "qtui.h"

#include "aplicacao.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>

namespace app {

using Answer = platform::UserInterface::Answer;
using UserInterfaceIcon = platform::UserInterface::Icon;
using UserInterfaceButtons = platform::UserInterface::Buttons;

namespace {

void preparaCaixa(QMessageBox& box, const QString& text, const QString& caption, UserInterfaceIcon icon,
                  UserInterfaceButtons buttons) {
    box.setWindowTitle(caption);
    box.setText(text);
    switch (icon) {
    case UserInterfaceIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case UserInterfaceIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case UserInterfaceIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case UserInterfaceIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case UserInterfaceIcon::None:
        break;
    }
    switch (buttons) {
    case UserInterfaceButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case UserInterfaceButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case UserInterfaceButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    }
}

// The default also takes a box that ended with no button known; a Yes/No question then counts as
// No, so nothing is confirmed by accident.
Answer resposta(int botao, UserInterfaceButtons buttons) {
    switch (botao) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return buttons == UserInterfaceButtons::YesNo ? Answer::No : Answer::Ok;
    }
}

// An open box: dropped before its answer, it closes the box unanswered.
class TCaixaAberta : public platform::UserInterface::OpenBox {
public:
    // A QPointer turns null by itself when the box is destroyed, with its parent window for
    // example, so the destructor does not touch a dead box.
    QPointer<QMessageBox> caixa; // none once answered
    ~TCaixaAberta() override {
        if (caixa) {
            // Disconnected first, so that the finished handler, which holds a plain pointer to
            // this handle, cannot run after it. deleteLater leaves the deletion to the event loop,
            // as the handle may be dropped while an event of the box is being handled.
            caixa->disconnect();
            caixa->hide();
            caixa->deleteLater();
        }
    }
};

} // namespace

Answer TQtUserInterface::messageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons) {
    QMessageBox box(QApplication::activeWindow());
    preparaCaixa(box, text, caption, icon, buttons);
    return resposta(box.exec(), buttons);
}

std::unique_ptr<platform::UserInterface::OpenBox>
TQtUserInterface::openMessageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons,
                                 std::function<void(Answer)> answered) {
    auto* box = new QMessageBox(QApplication::activeWindow());
    preparaCaixa(*box, text, caption, icon, buttons);
    // The box deletes itself when closed; the handle returned only watches it. The caller must
    // keep that handle, since dropping it closes the box.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    auto aberta = std::make_unique<TCaixaAberta>();
    aberta->caixa = box;
    TCaixaAberta* alca = aberta.get();
    // The button is read while the box still exists, and the handle is cleared before `answered`
    // runs, so the callback may destroy the handle without cutting off the box in the middle of
    // its signal.
    QObject::connect(box, &QMessageBox::finished, box, [box, alca, buttons, answered = std::move(answered)] {
        const Answer a = resposta(box->standardButton(box->clickedButton()), buttons);
        alca->caixa = nullptr; // answered: the handle may go from here on
        answered(a);
    });
    box->show();
    return aberta;
}

void TQtUserInterface::showMessage(const QString& text) {
    messageBox(text, TituloPrograma(), Icon::None, Buttons::Ok);
}

// Turns "description|pattern" pairs into Qt's list: "Text|*.txt|All|*.*" becomes "Text
// (*.txt);;All (*.*)". A pair with one side blank gives the other side alone.
QString FiltroQt(const QString& filtro) {
    const QStringList parts = filtro.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts.at(i).trimmed();
        const QString pattern = parts.at(i + 1).trimmed();
        if (pattern.isEmpty() && desc.isEmpty())
            continue;
        if (pattern.isEmpty())
            out << desc;
        else
            out << (desc.isEmpty() ? pattern : desc + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    // An odd count leaves a last part with no partner: it stands as a filter of its own, or is
    // dropped when blank, as after a trailing "|".
    if (parts.size() % 2 == 1 && !parts.last().trimmed().isEmpty())
        out << parts.last().trimmed();
    return out.join(QStringLiteral(";;"));
}

// The result is empty when the user cancels.
QString TQtUserInterface::openFile(const QString& caption, const QString& initialFolder, const QString& filter) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, initialFolder, FiltroQt(filter));
}

bool TQtUserInterface::openFolder(const QString& folder) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// User input is handled here too, so a command can start inside the caller's loop.
void TQtUserInterface::processEvents() {
    QCoreApplication::processEvents();
}

} // namespace app
