#pragma once

#include "MenuControl.h"

// The "?" menu: "Copyrights and license", "Update", "About the movie player",
// a separator, "Help".
class MenuItemHelp : public MenuControl {
    Q_OBJECT

  public:
    MenuItemHelp(WindowCommands& commands, QWidget* parent);
};
