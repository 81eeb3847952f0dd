/*
 * Lets a window without native borders be resized by grabbing its edges. While enabled, a filter
 * on the whole application maps each mouse move or press over the window to window coordinates,
 * asks edgesAt which edges lie there, and then sets the cursor or starts a resize. The window
 * system is asked first; if it declines, the drag members hold the state and followPointer sets
 * the geometry on each move until the button is up.
 */
#include "WindowFrame.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int kBorderPixels = 5;

// Expects at least one edge, since an empty set would end up with the vertical cursor. Top-left
// and bottom-right share the falling diagonal, the other corners the rising one.
Qt::CursorShape cursorFor(Qt::Edges edges) {
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool falling = edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

} // namespace

WindowFrame::WindowFrame(QWidget* window) : QObject(window), m_window(window) {}

WindowFrame::~WindowFrame() {
    if (m_enabled)
        qApp->removeEventFilter(this);
}

void WindowFrame::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // Children cover the window's edges, so the frame listens to every mouse
    // event of the application and keeps those that fall on this window.
    if (enabled)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

Qt::Edges WindowFrame::edgesAt(const QPoint& pos) const {
    Qt::Edges edges;
    if (m_window->isMaximized() || m_window->isFullScreen())
        return edges;
    if (pos.x() < kBorderPixels)
        edges |= Qt::LeftEdge;
    // In a window 400 pixels wide, x from 0 to 4 is the left edge and 395 to 399 the right one.
    if (pos.x() >= m_window->width() - kBorderPixels)
        edges |= Qt::RightEdge;
    if (pos.y() < kBorderPixels)
        edges |= Qt::TopEdge;
    if (pos.y() >= m_window->height() - kBorderPixels)
        edges |= Qt::BottomEdge;
    return edges;
}

bool WindowFrame::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // A running drag comes before the checks on the watched object, because the pointer may have
    // left the window or be over another widget.
    if (m_dragEdges && (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonRelease || !(mouse->buttons() & Qt::LeftButton))
            m_dragEdges = {};
        else
            followPointer(mouse->globalPosition().toPoint());
        return true;
    }
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keeps only this window's own widgets, which mapTo below also needs: m_window must be an
    // ancestor of the widget.
    if (!widget || widget->window() != m_window || !widget->isVisible())
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint pos = widget->mapTo(m_window, mouse->position().toPoint());
    const Qt::Edges edges = edgesAt(pos);
    if (type == QEvent::MouseMove && mouse->buttons() == Qt::NoButton) {
        if (edges) {
            m_window->setCursor(cursorFor(edges));
            m_cursorSet = true;
        } else if (m_cursorSet) {
            // Unset only after the frame set a cursor itself, so that one set elsewhere survives
            // ordinary moves.
            m_window->unsetCursor();
            m_cursorSet = false;
        }
        return false;
    }
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && edges &&
        m_window->windowHandle()) {
        if (!m_window->windowHandle()->startSystemResize(edges)) {
            m_dragEdges = edges;
            m_dragStart = mouse->globalPosition().toPoint();
            m_startGeometry = m_window->geometry();
        }
        return true;
    }
    return false;
}

// Works from the geometry at the press, not from the last step, so clamped moves add up no error.
// With left 100, right 399 and a minimum width of 200, dragging the left edge by 150 gives
// min(250, 200) = 200, and the right edge stays at 399.
void WindowFrame::followPointer(const QPoint& globalPos) {
    const QPoint delta = globalPos - m_dragStart;
    const QRect start = m_startGeometry;
    // The moving edge stops where the window reaches its minimum size, so the
    // opposite edge stays where it is; the window system does the same.
    const int minWidth = std::max(m_window->minimumWidth(), 1);
    const int minHeight = std::max(m_window->minimumHeight(), 1);
    QRect geometry = start;
    if (m_dragEdges & Qt::LeftEdge)
        geometry.setLeft(std::min(start.left() + delta.x(), start.right() + 1 - minWidth));
    else if (m_dragEdges & Qt::RightEdge)
        geometry.setRight(std::max(start.right() + delta.x(), start.left() - 1 + minWidth));
    if (m_dragEdges & Qt::TopEdge)
        geometry.setTop(std::min(start.top() + delta.y(), start.bottom() + 1 - minHeight));
    else if (m_dragEdges & Qt::BottomEdge)
        geometry.setBottom(std::max(start.bottom() + delta.y(), start.top() - 1 + minHeight));
    m_window->setGeometry(geometry);
}
