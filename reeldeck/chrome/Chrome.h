#pragma once

#include <memory>

class HoverButtons;
class MenuBar;
class ResizeGrip;
class WindowCommands;
class WindowState;
struct WindowControls;

// The main window's skinned chrome: the artwork of its pictures, the four
// menus and the rule that keeps one open, the hover buttons and the command
// each reaches, the areas that close menus or switch lit buttons off, the
// title drag and the resize grip. Built once the window's controls exist.
class Chrome {
  public:
    Chrome(const WindowControls& controls, WindowCommands& commands, const WindowState& state);
    ~Chrome();

    MenuBar& menuBar() { return *m_menuBar; }
    HoverButtons& hoverButtons() { return *m_hoverButtons; }
    ResizeGrip& grip() { return *m_grip; }

    void closeAllMenus();
    void DisableSysMenu();

  private:
    void placeArtwork();
    void createHoverButtons();
    void createCloseTriggers();

    const WindowControls& m_controls;
    WindowCommands& m_commands;
    std::unique_ptr<MenuBar> m_menuBar;
    std::unique_ptr<HoverButtons> m_hoverButtons;
    std::unique_ptr<ResizeGrip> m_grip;
};
