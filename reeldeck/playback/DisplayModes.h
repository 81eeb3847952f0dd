#pragma once

#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

// The display-mode functions of the platform: which output a window is on
// with the mode it shows, and a temporary change of an output's width and
// height (never stored as the user's own display setting). Failure is an
// ordinary answer.
class DisplayModes {
  public:
    enum class Change {
        Done,
        RestartNeeded, // the platform would only change it after a restart
        Failed,
    };

    struct Output {
        QString name; // names the output to setMode
        QSize mode;   // its current width and height, in pixels
    };

    virtual ~DisplayModes() = default;

    // The output the middle of `window` lies on, or nothing when that cannot be told.
    virtual std::optional<Output> outputOf(const QWidget& window) = 0;
    // Sets the output's width and height, keeping everything else of its mode.
    virtual Change setMode(const QString& output, QSize size) = 0;

    // XRandR on an X11 display; elsewhere (Wayland, offscreen) one that always fails.
    static std::unique_ptr<DisplayModes> forPlatform();

    // The service the program uses; the platform's unless a test set another.
    static DisplayModes& instance();
    static void setInstance(std::unique_ptr<DisplayModes> modes);
};

// Where no display mode can be read or set.
class NoDisplayModes final : public DisplayModes {
  public:
    std::optional<Output> outputOf(const QWidget&) override { return std::nullopt; }
    Change setMode(const QString&, QSize) override { return Change::Failed; }
};
