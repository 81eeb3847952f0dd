#include "FullScreen.h"

#include "ChangeRes.h"
#include "app/MoviePlayer.h"
#include "app/WindowState.h"
#include "frmFullScreen.h"

FullScreen::FullScreen(QWidget& mainWindow, MoviePlayer& player, ChangeRes& changeRes, WindowState& state)
    : m_mainWindow(mainWindow), m_player(player), m_changeRes(changeRes), m_state(state) {}

FullScreen::~FullScreen() = default;

void FullScreen::mfullscreen_Click() {
    if (m_state.onFullScreen()) {
        // Given again while on (from the main window brought forward): only
        // the display goes back; the full-screen window stays until Escape.
        m_changeRes.RestoreResolution();
        m_state.setOnFullScreen(false);
        return;
    }
    enter();
}

void FullScreen::enter() {
    if (!m_window) {
        // Made once and afterwards only hidden, so its first showing is its load.
        m_window = std::make_unique<frmFullScreen>(new MoviePlayer(m_player.sharedPlayback()));
        connect(m_window.get(), &frmFullScreen::leaveRequested, this, &FullScreen::Command1_Click);
    }
    m_window->showOver(&m_mainWindow);
    // The window's own view is covered now: it stops drawing the frames the
    // full-screen view draws, so the movie is rendered once per frame.
    m_player.setUpdatesEnabled(false);
    m_changeRes.SetFullScreenResolution();
    m_state.setOnFullScreen(true);
    m_window->FullScreenPlayer()->setFocus();
}

void FullScreen::Command1_Click() {
    if (!m_window)
        return;
    m_changeRes.RestoreResolution();
    m_state.setOnFullScreen(false);
    m_window->hide();
    m_player.setUpdatesEnabled(true);
    m_mainWindow.activateWindow();
    m_player.setFocus();
}
