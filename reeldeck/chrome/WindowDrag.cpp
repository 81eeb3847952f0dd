/*
 * Lets the user drag a window by an area inside it. DragArea and PressDragArea filter the area's
 * mouse events and call WindowDrag::start, which tries a replaced starter, then the X11 request
 * where it is built in, then Qt's system move, and last PointerMove, which follows the pointer
 * through application-wide mouse events. The filters return false, so the watched widgets still
 * get their events.
 */
#include "WindowDrag.h"

#ifdef REELDECK_X11_MOVE
#include "X11WindowMove.h"
#endif

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

std::function<bool(QWindow*)>& starter() {
    static std::function<bool(QWindow*)> current;
    return current;
}

// Where the window system cannot move windows for us (no window manager, or
// one without interactive moves), the window follows the pointer itself
// until the button is released.
class PointerMove : public QObject {
  public:
    static void begin(QWidget* window, const QPoint& globalPointer) {
        // One static object serves every move, so a new move overwrites the start values of the
        // one before.
        static PointerMove move;
        move.m_window = window;
        move.m_startPointer = globalPointer;
        move.m_startWindow = window->pos();
        qApp->removeEventFilter(&move);
        qApp->installEventFilter(&move);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const auto type = event->type();
        if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The offset is taken from the start, not from the last event, so rounding cannot add up:
        // a window at (300, 200) whose pointer went from (350, 210) to (370, 240) lands at (320,
        // 230).
        if (m_window && (mouse->buttons() & Qt::LeftButton))
            m_window->move(m_startWindow + mouse->globalPosition().toPoint() - m_startPointer);
        // On a release, buttons() no longer holds the released button, so letting go of the left
        // one ends the move and letting go of another does not.
        if (!m_window || !(mouse->buttons() & Qt::LeftButton))
            qApp->removeEventFilter(this);
        return false;
    }

  private:
    QPointer<QWidget> m_window;
    QPoint m_startPointer;
    QPoint m_startWindow;
};

} // namespace

namespace WindowDrag {

bool start(QWidget* window, std::optional<QPoint> pressedAt) {
    if (!window)
        return false;
    QWidget* topLevel = window->window();
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QWindow* handle = topLevel->windowHandle();
    if (!handle)
        return false;
    // A replaced starter's answer is final; no other way is tried after it.
    if (starter())
        return starter()(handle);
#ifdef REELDECK_X11_MOVE
    if (pressedAt && startX11Move(handle, *pressedAt))
        return true;
#endif
    if (handle->startSystemMove())
        return true;
    // With the button already up, no release would come to end a pointer move.
    if (!(QApplication::mouseButtons() & Qt::LeftButton))
        return false;
    PointerMove::begin(topLevel, pressedAt.value_or(QCursor::pos()));
    return true;
}

void setMoveStarter(std::function<bool(QWindow*)> newStarter) {
    starter() = std::move(newStarter);
}

} // namespace WindowDrag

DragArea::DragArea(QWidget* area, std::function<void()> after)
    : QObject(area), m_area(area), m_after(std::move(after)) {
    // Without tracking, movements arrive only while a button is held, and m_after would miss the
    // others.
    area->setMouseTracking(true);
    area->installEventFilter(this);
}

bool DragArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_area && event->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() == Qt::LeftButton)
            WindowDrag::start(m_area);
        if (m_after)
            m_after();
    }
    return false;
}

PressDragArea::PressDragArea(QWidget* area) : QObject(area), m_area(area) {
    area->installEventFilter(this);
}

bool PressDragArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_area)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            m_pressedAt = mouse->globalPosition().toPoint();
        else
            m_pressedAt.reset();
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_pressedAt)
            break;
        // The release went elsewhere, so the remembered press is stale.
        if (!(mouse->buttons() & Qt::LeftButton)) {
            m_pressedAt.reset();
            break;
        }
        const QPoint travelled = mouse->globalPosition().toPoint() - *m_pressedAt;
        // The distance is |dx| + |dy|: with a drag distance of 10, a travel of (6, -4) starts the
        // move.
        if (travelled.manhattanLength() >= QApplication::startDragDistance()) {
            const QPoint pressedAt = *m_pressedAt;
            m_pressedAt.reset();
            WindowDrag::start(m_area, pressedAt);
        }
        break;
    }
    case QEvent::MouseButtonRelease:
    // A second quick press arrives as a double-click, not a press, so holding it and moving starts
    // no drag.
    case QEvent::MouseButtonDblClick:
        m_pressedAt.reset();
        break;
    default:
        break;
    }
    return false;
}
