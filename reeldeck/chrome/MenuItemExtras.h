#pragma once

#include "MenuControl.h"

// The Extras menu: "EXE Extractor", "Visit Reel Deck portal", a separator,
// "Clear history".
class MenuItemExtras : public MenuControl {
    Q_OBJECT

  public:
    MenuItemExtras(WindowCommands& commands, QWidget* parent);
};
