#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

// The sizing frame of a borderless window: while it is on, pressing the left
// button within a few pixels of an edge or corner lets the window system
// resize the window from there, as with a native frame, and the cursor shows
// which edge is under it.
class WindowFrame : public QObject {
    Q_OBJECT

public:
    explicit WindowFrame(QWidget* window);
    ~WindowFrame() override;

    void setEnabled(bool enabled);
    bool enabled() const { return m_enabled; }

    // The edges under a point of the window, empty when none.
    Qt::Edges edgesAt(const QPoint& windowPos) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followPointer(const QPoint& globalPos);

    QWidget* m_window;
    bool m_enabled = false;
    bool m_cursorSet = false;
    // Without a window manager nobody answers the system resize request; the
    // frame then resizes the window itself until the button is released.
    Qt::Edges m_dragEdges;
    QPoint m_dragStart;
    QRect m_startGeometry;
};
