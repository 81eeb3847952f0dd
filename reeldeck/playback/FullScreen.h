#pragma once

#include <QObject>
#include <QString>

#include <memory>

class ChangeRes;
class MoviePlayer;
class QWidget;
class WindowState;
class frmFullScreen;

// Full-screen mode: the movie in a black window over the whole screen with
// the display switched to 640 x 480, back to the main window on Escape or
// Enter. The full-screen player is a second view of the main player's
// playback, so frame, play state, sound and the movie's script state are the
// same on both sides by construction: nothing is handed over or reloaded.
class FullScreen : public QObject {
    Q_OBJECT

  public:
    // `state` holds the window's onFullScreen flag, which this sets.
    FullScreen(QWidget& mainWindow, MoviePlayer& player, ChangeRes& changeRes, WindowState& state);
    ~FullScreen() override;

    // The full-screen command: enters, or, while on, only puts the display back.
    void mfullscreen_Click();
    // Leaving full screen (Command1's click: Enter, or Escape).
    void Command1_Click();

    // The full-screen window once it has been made (hidden or shown), else null.
    frmFullScreen* window() const { return m_window.get(); }

  private:
    void enter();

    QWidget& m_mainWindow;
    MoviePlayer& m_player;
    ChangeRes& m_changeRes;
    WindowState& m_state;
    std::unique_ptr<frmFullScreen> m_window;
};
