#pragma once

#include <QPixmap>
#include <QWidget>

// A picture on the window: shows its pixmap (stretched to its size, or at its
// own size) and reports the mouse. Without a pixmap it is a transparent area
// that still takes the mouse, like the window's invisible hot areas.
class PictureBox : public QWidget {
    Q_OBJECT

public:
    PictureBox(const QString& name, QWidget* parent);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }
    void setStretch(bool stretch);
    void setFill(const QColor& fill); // a solid background, for panels drawn as pictures

signals:
    void clicked();
    void doubleClicked();
    void mousePressed(Qt::MouseButton button, Qt::MouseButtons buttons, const QPoint& pos);
    void mouseMoved(Qt::MouseButtons buttons, const QPoint& pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPixmap m_picture;
    QColor m_fill;
    bool m_stretch = true;
    bool m_pressed = false;
};
