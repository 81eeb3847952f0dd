#pragma once

#include <QObject>
#include <QString>

// The main window's mode flags in one place, with a change signal each, so
// that the subsystems read and watch them without knowing the window.
class WindowState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool onWeb READ onWeb WRITE setOnWeb NOTIFY onWebChanged)
    Q_PROPERTY(bool onFullScreen READ onFullScreen WRITE setOnFullScreen NOTIFY onFullScreenChanged)

  public:
    using QObject::QObject;

    // True while the portal panel is shown; the portal writes it, the menus read it.
    bool onWeb() const { return m_onWeb; }
    void setOnWeb(bool on);

    // True while the movie is shown full screen.
    bool onFullScreen() const { return m_onFullScreen; }
    void setOnFullScreen(bool on);

    // The text form of a flag, "True" or "False", for where it is stored or
    // compared as text.
    static QString flagText(bool flag);

  signals:
    void onWebChanged(bool on);
    void onFullScreenChanged(bool on);

  private:
    bool m_onWeb = false;
    bool m_onFullScreen = false;
};
