#pragma once

#include <QPoint>

class QWindow;

// On X11 under a window manager that moves windows on request: starts the
// manager's move of `window` as if the left button had gone down at
// `pressedAt` (global). A move that starts only after the pointer travelled
// then keeps the pressed point under the pointer. False when the window is
// not on X11 or no window manager offers the move.
bool startX11Move(QWindow* window, QPoint pressedAt);
