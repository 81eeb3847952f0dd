#pragma once

#include <QPoint>

#include <memory>

// The pointer of a test that drives the window as a user's hand would, in
// global screen coordinates with the left button.
class PointerDriver {
  public:
    virtual ~PointerDriver() = default;

    virtual void moveTo(QPoint global) = 0;
    virtual void press() = 0;
    // Does nothing when the button is up.
    virtual void release() = 0;
    virtual void doubleClick() = 0;

    // Input made inside the application, for platforms without a real pointer.
    static std::unique_ptr<PointerDriver> synthesised();
    // The X server's own pointer, moved through its test extension (xdotool),
    // so that a window manager sees the same input as the application.
    static std::unique_ptr<PointerDriver> realX11();
};
