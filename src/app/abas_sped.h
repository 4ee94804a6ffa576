#pragma once

#include <QTabBar>
#include <QTabWidget>

namespace app {

// The owner-drawn tabs of the main window: tab 0 in navy, tab 1 in red, tab 2
// in the colour last set (red); the caption is drawn bold at (left + 5,
// top + 3), then again over its own background at (left + 20, top + 3), bold
// only on the active tab other than tab 2.
class TAbasSped : public QTabBar {
    Q_OBJECT
public:
    explicit TAbasSped(QWidget* parent = nullptr);

    // Font colour of a tab's caption.
    static QColor CorDaAba(int indice);

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize tabSizeHint(int index) const override;
};

// The main window's page control with those tabs.
class TPageControlSped : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControlSped(QWidget* parent = nullptr) : QTabWidget(parent) { setTabBar(new TAbasSped(this)); }
};

} // namespace app
