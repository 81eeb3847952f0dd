#pragma once

#include "MenuControl.h"

// The View menu: "Fullscreen" and "Zoom ->", whose sub-menu holds "Normal"
// and "Stretch". Its title can be disabled while the portal panel is shown.
class MenuItemView : public MenuControl {
    Q_OBJECT

  public:
    MenuItemView(WindowCommands& commands, QWidget* parent);

    void CloseMenu() override;
    void LabelDisable();
    void LabelEnable();

    QWidget* subPanel() const { return m_subPanel; }

  protected:
    void titleClicked() override;
    // Movement over the control outside its panels closes the sub-menu.
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* m_subPanel = nullptr;
};
