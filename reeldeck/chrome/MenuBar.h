#pragma once

#include <QObject>

#include <array>

class MenuControl;
class MenuItemView;
class QWidget;
class WindowCommands;
class WindowState;

// The main window's side of its menus: places the four menu controls above
// everything else of the window and keeps at most one of them open.
class MenuBar : public QObject {
    Q_OBJECT

  public:
    MenuBar(QWidget& window, WindowCommands& commands, const WindowState& state);

    // Puts the four controls on top of the window's other children, File
    // topmost; run once every other control exists.
    void raiseAll();
    // Closes all four menus.
    void closeAll();

    MenuControl* MenuItemFile1() const { return m_menus[0]; }
    MenuItemView* MenuItemView1() const;
    MenuControl* MenuItemExtras1() const { return m_menus[2]; }
    MenuControl* MenuItemHelp1() const { return m_menus[3]; }
    const std::array<MenuControl*, 4>& menus() const { return m_menus; }

  private:
    void closeOthers(MenuControl* clicked);

    std::array<MenuControl*, 4> m_menus{};
};
