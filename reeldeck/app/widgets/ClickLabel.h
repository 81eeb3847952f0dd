#pragma once

#include <QLabel>

// A transparent text label that reports the mouse, like the window's caption
// and status line.
class ClickLabel : public QLabel {
    Q_OBJECT

public:
    ClickLabel(const QString& name, QWidget* parent, const QString& text, const QFont& font);

signals:
    void mousePressed(Qt::MouseButton button, Qt::MouseButtons buttons, const QPoint& pos);
    void mouseMoved(Qt::MouseButtons buttons, const QPoint& pos);
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
