#pragma once

#include <QObject>

#include <cstdint>

class PictureBox;
class QWidget;

// The grip in the main window's lower right corner. While the pointer moves
// over it with the left button alone held, the window grows or shrinks by
// 200 twips per movement event and direction, measured against a reference
// point taken on the first such movement of the run.
class ResizeGrip : public QObject {
    Q_OBJECT

  public:
    ResizeGrip(QWidget& window, PictureBox& grip);

    std::int16_t x_cord() const { return m_xCord; }
    std::int16_t y_cord() const { return m_yCord; }

    // One movement of the pointer over the grip, in the grip's pixels.
    void gripMoved(Qt::MouseButtons buttons, const QPoint& pos);

  private:
    QWidget& m_window;
    std::int16_t m_xCord = 0;
    std::int16_t m_yCord = 0;
};
