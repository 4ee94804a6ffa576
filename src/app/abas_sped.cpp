#include "abas_sped.h"

#include <QPainter>
#include <QStyleOptionTab>
#include <QStylePainter>

namespace app {

TAbasSped::TAbasSped(QWidget* parent) : QTabBar(parent) {
    setObjectName(QStringLiteral("PageControl1_abas"));
}

QColor TAbasSped::CorDaAba(int indice) {
    return indice == 0 ? QColor(Qt::darkBlue) : QColor(Qt::red);
}

QSize TAbasSped::tabSizeHint(int index) const {
    QFont negrito = font();
    negrito.setBold(true);
    const QFontMetrics fm(negrito);
    const QSize base = QTabBar::tabSizeHint(index);
    return {std::max(base.width(), fm.horizontalAdvance(tabText(index)) + 30),
            std::max(base.height(), fm.height() + 8)};
}

void TAbasSped::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab opt;
        initStyleOption(&opt, i);
        const QString legenda = opt.text;
        opt.text.clear();
        p.drawControl(QStyle::CE_TabBarTab, opt);

        const QRect r = tabRect(i);
        QFont fonte = font();
        fonte.setBold(true);
        p.setFont(fonte);
        p.setPen(CorDaAba(i));
        const int linhaBase = r.top() + 3 + QFontMetrics(fonte).ascent();
        p.drawText(r.left() + 5, linhaBase, legenda);

        fonte.setBold(i == currentIndex() && i != 2);
        p.setFont(fonte);
        const QFontMetrics fm(fonte);
        const QRect fundo(r.left() + 20, r.top() + 3, r.right() - r.left() - 20, fm.height());
        p.fillRect(fundo.intersected(r.adjusted(1, 1, -1, -1)), palette().brush(QPalette::Window));
        p.drawText(r.left() + 20, r.top() + 3 + fm.ascent(), legenda);
    }
}

} // namespace app
