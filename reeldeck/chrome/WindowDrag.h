#pragma once

#include <QObject>

#include <functional>

class QWidget;
class QWindow;

// Moving a borderless window by its own title area: the window system takes
// over and moves the window with the pointer until the button is released,
// as if the user had pressed on a system title bar.
namespace WindowDrag {

// Releases the mouse and starts the move of `window`'s top-level window.
// False when the platform cannot move windows interactively.
bool start(QWidget* window);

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
