#pragma once

class MovieOpening;
class QKeyEvent;
class QMimeData;
class QString;
class QWidget;
class Transport;
class WindowState;

// What users of a desktop player expect besides the menus: Space plays and
// pauses, Left and Right step one frame while paused, and a .swf file dropped
// onto the window opens as "Open swf" would open it. None of it acts while the
// portal panel is shown or a dialog is open.
class PlayerShortcuts {
  public:
    PlayerShortcuts(const QWidget& window, const WindowState& state, Transport& transport,
                    MovieOpening& movieOpening);

    // True when the key was one of ours and was handled.
    bool keyPressed(const QKeyEvent& event);
    // The movie file a drop carries, or an empty text when it carries none
    // we take (not exactly one local .swf file, or the window is busy).
    QString droppedMovie(const QMimeData& data) const;
    void drop(const QMimeData& data);

  private:
    bool available() const;

    const QWidget& m_window;
    const WindowState& m_state;
    Transport& m_transport;
    MovieOpening& m_movieOpening;
};
