/*
 * Paints each tab's caption twice over the style's empty tab shape, its bold start at the left and
 * the whole text 20 pixels in, after a size hint that reserves the room.
 */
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
    // Measured in bold, whichever face is drawn later: a 70-pixel caption asks for at least 100,
    // the 20 before the second drawing and 10 after it.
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
        // Cleared so that the style does not draw the caption a third time.
        opt.text.clear();
        p.drawControl(QStyle::CE_TabBarTab, opt);

        const QRect r = tabRect(i);
        QFont fonte = font();
        fonte.setBold(true);
        p.setFont(fonte);
        p.setPen(CorDaAba(i));
        // The second drawing covers the first from left + 20 on, as an opaque
        // text would: only the first one's start stays.
        p.save();
        p.setClipRect(QRect(r.left(), r.top(), 20, r.height()));
        // drawText takes the baseline, so adding the ascent puts the text's top 3 pixels below the
        // tab's.
        p.drawText(r.left() + 5, r.top() + 3 + QFontMetrics(fonte).ascent(), legenda);
        p.restore();

        fonte.setBold(i == currentIndex() && i != 2);
        p.setFont(fonte);
        const QFontMetrics fm(fonte);
        p.drawText(r.left() + 20, r.top() + 3 + fm.ascent(), legenda);
    }
}

} // namespace app
