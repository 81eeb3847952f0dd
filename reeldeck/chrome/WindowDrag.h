#pragma once

#include <QObject>
#include <QPoint>

#include <functional>
#include <optional>

class QWidget;
class QWindow;

// Moving a borderless window by its own title area: the window system takes
// over and moves the window with the pointer until the button is released,
// as if the user had pressed on a system title bar.
namespace WindowDrag {

// Releases the mouse and starts the move of `window`'s top-level window.
// `pressedAt` is where the button went down (global), when the move starts
// only after the pointer has travelled: the window then keeps the pressed
// point under the pointer. False when the platform cannot move windows
// interactively.
bool start(QWidget* window, std::optional<QPoint> pressedAt = std::nullopt);

// How the move is started; tests replace it (nothing: the window system's).
void setMoveStarter(std::function<bool(QWindow*)> starter);

} // namespace WindowDrag

// For dialogs whose title area moves them while the pointer moves over it
// with the left button alone held. `after` runs after every movement over
// the area, whatever the buttons.
class DragArea : public QObject {
    Q_OBJECT

  public:
    DragArea(QWidget* area, std::function<void()> after = {});

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* m_area;
    std::function<void()> m_after;
};

// For a title area that also takes clicks and double-clicks: a left press
// moves the window only once the pointer has travelled the platform's drag
// distance, so a click or a double-click that does not travel reaches the
// area as it is.
class PressDragArea : public QObject {
    Q_OBJECT

  public:
    explicit PressDragArea(QWidget* area);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* m_area;
    std::optional<QPoint> m_pressedAt;
};
