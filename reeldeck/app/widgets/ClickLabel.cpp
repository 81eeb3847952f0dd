/*
 * Turns mouse events on a label into signals, with positions relative to the label.
 */
#include "ClickLabel.h"

#include <QMouseEvent>

ClickLabel::ClickLabel(const QString& name, QWidget* parent, const QString& text, const QFont& font)
    : QLabel(text, parent) {
    setObjectName(name);
    setFont(font);
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
}

// The base handler is not called, so the event stays accepted and the press does not travel on to
// the parent.
void ClickLabel::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button(), event->buttons(), event->position().toPoint());
}

void ClickLabel::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event->buttons(), event->position().toPoint());
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}
