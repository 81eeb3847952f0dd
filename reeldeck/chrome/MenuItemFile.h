#pragma once

#include "MenuControl.h"

class WindowState;

// The File menu: "Open swf", "Open from internet", "Quit Reel Deck". The two
// open entries are greyed while the portal panel is shown, checked each time
// the menu opens.
class MenuItemFile : public MenuControl {
    Q_OBJECT

  public:
    MenuItemFile(WindowCommands& commands, const WindowState& state, QWidget* parent);

  protected:
    void titleClicked() override;

  private:
    const WindowState& m_state;
    MenuLabel* m_openSwf = nullptr;
    MenuLabel* m_openInternet = nullptr;
};
