/*
 * Owns the web panel, the address history and the internet dialog, and passes the main window's
 * commands on to them. Panel and history exist from construction, the dialog from its first use.
 */
#include "Portal.h"

#include "AddressHistory.h"
#include "PortalPanel.h"
#include "frmInternet.h"

#include "../app/MoviePlayer.h"
#include "../app/WindowControls.h"

Portal::Portal(const WindowControls& controls, WindowState& state, MenuItemView& viewMenu,
               std::function<void()> relayout)
    : m_controls(controls),
      m_panel(std::make_unique<PortalPanel>(controls, state, viewMenu, std::move(relayout))),
      m_history(std::make_unique<AddressHistory>(*controls.VisitList, controls.window)) {}

// Members are destroyed in reverse order, so the dialog goes before the panel it was given.
Portal::~Portal() = default;

void Portal::mvisit_Click() {
    m_panel->mvisit_Click();
}

void Portal::VisitRun() {
    m_panel->VisitRun();
}

void Portal::symBack_Click() {
    m_panel->symBack_Click();
}

void Portal::symForward_Click() {
    m_panel->symForward_Click();
}

void Portal::minternet_Click() {
    m_controls.Player->Stop();
    // Created once and then reused for later calls.
    if (!m_internet)
        m_internet = std::make_unique<frmInternet>(m_controls, *m_panel);
    m_internet->showOver();
}

void Portal::mclearhistory_Click() {
    m_history->mclearhistory_Click();
}

bool Portal::LoadEntrysReg() {
    return m_history->LoadEntrysReg();
}

void Portal::SaveEntrysReg() {
    m_history->SaveEntrysReg();
}
