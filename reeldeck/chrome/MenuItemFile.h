#pragma once

#include "MenuControl.h"

// The File menu: "Open swf", "Open from internet", "Quit Reel Deck". The two
// open entries are greyed while the portal panel is shown, checked each time
// the menu opens.
class MenuItemFile : public MenuControl {
    Q_OBJECT

  public:
    MenuItemFile(frmPlayer& window, QWidget* parent);

  protected:
    void titleClicked() override;
};
