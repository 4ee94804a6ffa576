#include "qtui.h"

#include "aplicacao.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace app {

using Answer = platform::UserInterface::Answer;

Answer TQtUserInterface::messageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    switch (icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::None:
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
}

void TQtUserInterface::showMessage(const QString& text) {
    messageBox(text, TituloPrograma(), Icon::None, Buttons::Ok);
}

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
    if (parts.size() % 2 == 1 && !parts.last().trimmed().isEmpty())
        out << parts.last().trimmed();
    return out.join(QStringLiteral(";;"));
}

QString TQtUserInterface::openFile(const QString& caption, const QString& initialFolder, const QString& filter) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, initialFolder, FiltroQt(filter));
}

bool TQtUserInterface::openFolder(const QString& folder) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void TQtUserInterface::processEvents() {
    QCoreApplication::processEvents();
}

} // namespace app
