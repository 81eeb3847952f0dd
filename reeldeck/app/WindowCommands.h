#pragma once

// The main window's public commands as the menus, buttons and dialogs reach
// them: one entry per menu item or button, named as the window names them.
// The window implements it; a subsystem that routes commands takes this
// rather than the window itself.
class WindowCommands {
  public:
    virtual void mloadmovie_Click() = 0;
    virtual void minternet_Click() = 0;
    virtual void mfullscreen_Click() = 0;
    virtual void mnormal_Click() = 0;
    virtual void mstretch_Click() = 0;
    virtual void mexeex_Click() = 0;
    virtual void mvisit_Click() = 0;
    virtual void mclearhistory_Click() = 0;
    virtual void mcopyrights_Click() = 0;
    virtual void mupdate_Click() = 0;
    virtual void mhtmlhelp_Click() = 0;
    virtual void mplayerlink_Click() = 0;
    virtual void VisitRun() = 0;
    virtual void UnloadReelDeck() = 0;
    virtual void symMin_Click() = 0;
    virtual void symMax_Click() = 0;
    virtual void symBack_Click() = 0;
    virtual void symForward_Click() = 0;
    virtual void symPlay_Click() = 0;
    virtual void symPause_Click() = 0;
    virtual void symStop_Click() = 0;

  protected:
    ~WindowCommands() = default;
};
