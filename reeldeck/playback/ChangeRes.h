#pragma once

#include "DisplayModes.h"

#include <QSize>
#include <QString>

#include <map>

class QWidget;

// Switching the display to 640 x 480 for full screen and back. The desktop
// size is recorded at startup; putting it back happens only where the
// program itself changed a mode, and sets exactly the mode it found.
class ChangeRes {
  public:
    static constexpr QSize kFullScreenSize{640, 480};

    // `window` decides which output is meant: the one its middle lies on.
    ChangeRes(DisplayModes& modes, QWidget& window);

    // Records the mode of the window's output, for the restore.
    void RecordResolution();
    // Sets the window's output to width x height; false when it could not.
    // A platform that wants a restart for it says so in a message.
    bool SetResolution(int width, int height);
    bool SetFullScreenResolution();
    // Puts back the recorded mode on every output the program changed.
    void RestoreResolution();

    int DesktopWidth() const { return m_recorded.width(); }
    int DesktopHeight() const { return m_recorded.height(); }
    // Whether a mode the program set is still in place somewhere.
    bool changedMode() const { return !m_toRestore.empty(); }

  private:
    DisplayModes& m_modes;
    QWidget& m_window;
    QString m_recordedOutput;
    QSize m_recorded;
    // Every output whose mode the program changed, with the mode to put back.
    std::map<QString, QSize> m_toRestore;
};
