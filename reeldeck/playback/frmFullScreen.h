#pragma once

#include <QWidget>

class QPushButton;
class MoviePlayer;

// The full-screen window: black, borderless, covering its screen, with its
// own view of the movie. Escape and Enter ask to leave it, and so does a
// close from the window manager; what leaving means is the owner's.
class frmFullScreen : public QWidget {
    Q_OBJECT

  public:
    // Takes ownership of the view.
    explicit frmFullScreen(MoviePlayer* fullScreenPlayer);

    MoviePlayer* FullScreenPlayer() const { return m_player; }
    QPushButton* Command1() const { return m_command1; }

    // Shows it over the whole screen `onScreenOf` is on.
    void showOver(QWidget* onScreenOf);

  signals:
    // Command1's click (Enter, as the default button) or Escape.
    void leaveRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Form_Load();

    MoviePlayer* m_player;
    QPushButton* m_command1;
    bool m_loaded = false;
    QMetaObject::Connection m_screenConnection;
};
