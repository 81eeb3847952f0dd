#pragma once

#include <QWidget>

class PictureBox;
class PortalPanel;
class QLineEdit;
class QPushButton;
struct WindowControls;

// The small borderless "Open from internet" dialog: an address is played as a
// movie when it passes the movie test, otherwise opened in the web panel.
// While it is shown the movie is paused and the main window disabled; every
// way out enables the main window again. Made on its first showing and then
// only hidden, so its load handling runs once per run.
class frmInternet : public QWidget {
    Q_OBJECT

  public:
    frmInternet(const WindowControls& controls, PortalPanel& panel);
    ~frmInternet() override;

    // Shows the dialog over the main window, which it disables.
    void showOver();

    void OpenBTN_Click();
    void CancelBTN_Click();

    QLineEdit* URLTXT() const { return m_urlText; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void createControls();
    // Hides the dialog, gives the main window back its input and the focus.
    void finish();

    const WindowControls& m_controls;
    PortalPanel& m_panel;
    QLineEdit* m_urlText = nullptr;
    PictureBox* m_image3 = nullptr;
    PictureBox* m_symQuit = nullptr;
};
