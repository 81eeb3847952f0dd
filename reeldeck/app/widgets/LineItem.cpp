/*
 * Paints a straight line as a thin filled widget whose geometry is derived from twip ends.
 */
#include "LineItem.h"

#include "../Twips.h"

#include <QPainter>

LineItem::LineItem(const QString& name, QWidget* parent, QColor color) : QWidget(parent), m_color(color) {
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineItem::setLine(int x1, int y1, int x2, int y2) {
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    const int left = twipsToPixels(std::min(x1, x2));
    const int top = twipsToPixels(std::min(y1, y2));
    const int right = twipsToPixels(std::max(x1, x2));
    const int bottom = twipsToPixels(std::max(y1, y2));
    // Both end pixels count, hence the + 1: a line from (0, 960) to (8400, 960) has bottom - top =
    // 0 and becomes one pixel high.
    setGeometry(left, top, std::max(1, right - left + 1), std::max(1, bottom - top + 1));
    update();
}

void LineItem::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), m_color);
}
