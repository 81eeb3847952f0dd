#pragma once

#include <QLabel>

// A label of a menu control, the title or an item: a click (press and
// release on the label with the left button) raises clicked(). A disabled
// label is drawn greyed and takes no clicks. It has no hover highlight, and
// movement over it goes on to the menu control beneath.
class MenuLabel : public QLabel {
    Q_OBJECT

  public:
    MenuLabel(const QString& name, const QString& caption, QWidget* parent);

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool m_pressed = false;
};
