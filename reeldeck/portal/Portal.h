#pragma once

#include <functional>
#include <memory>

class AddressHistory;
class MenuItemView;
class PortalPanel;
class WindowState;
class frmInternet;
struct WindowControls;

// The portal subsystem as the main window holds it: the web panel, the
// address history and the open-from-internet dialog, behind the window's
// commands that reach them.
class Portal {
  public:
    Portal(const WindowControls& controls, WindowState& state, MenuItemView& viewMenu,
           std::function<void()> relayout);
    ~Portal();

    void mvisit_Click();
    void VisitRun();
    void symBack_Click();
    void symForward_Click();
    void minternet_Click();
    void mclearhistory_Click();
    bool LoadEntrysReg();
    void SaveEntrysReg();

    PortalPanel& panel() { return *m_panel; }
    AddressHistory& history() { return *m_history; }
    // The dialog once it was first shown; nothing before.
    frmInternet* internetDialog() const { return m_internet.get(); }

  private:
    const WindowControls& m_controls;
    std::unique_ptr<PortalPanel> m_panel;
    std::unique_ptr<AddressHistory> m_history;
    std::unique_ptr<frmInternet> m_internet;
};
