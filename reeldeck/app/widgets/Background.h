#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// Gives a window or panel a solid background of its own colour.
inline void fillBackground(QWidget& widget, const QColor& colour) {
    widget.setAutoFillBackground(true);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
}
