#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QPushButton;
class PictureBox;
class ShapeRect;

// The reminder that the movie player is older than version 7: a small
// borderless window recommending the player download. What its buttons lead
// to is the owner's; the window only reports them.
class frmGetPlayer : public QWidget {
    Q_OBJECT

  public:
    frmGetPlayer();

    QCheckBox* Check1() const { return m_check1; }
    QPushButton* Command1() const { return m_command1; }
    PictureBox* Image2() const { return m_image2; }
    ShapeRect* Shape1() const { return m_shape1; }

  signals:
    // "&OK", with whether "Don't display this message again" is ticked.
    void okClicked(bool dontRemindAgain);
    void downloadClicked();
    // Closed by other means than its buttons (by the window system).
    void closedOtherwise();

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QCheckBox* m_check1 = nullptr;
    QPushButton* m_command1 = nullptr;
    PictureBox* m_image2 = nullptr;
    ShapeRect* m_shape1 = nullptr;
};
