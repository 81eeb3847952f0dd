/*
 * Paints a fill, then a border over it, skipping whichever colour is invalid.
 */
#include "ShapeRect.h"

#include <QPainter>

ShapeRect::ShapeRect(const QString& name, QWidget* parent, QColor fill, QColor border)
    : QWidget(parent), m_fill(fill), m_border(border) {
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeRect::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_fill.isValid())
        painter.fillRect(rect(), m_fill);
    if (m_border.isValid()) {
        painter.setPen(m_border);
        // The outline reaches one pixel beyond the given size, so shrinking keeps it inside.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
