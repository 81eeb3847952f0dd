/*
 * Fills the File panel and replaces the plain toggle of the base class with one that updates the
 * two open entries before showing the panel. The window state is kept by reference and must
 * outlive the menu.
 */
#include "MenuItemFile.h"

#include "MenuLabel.h"

#include "../app/WindowCommands.h"
#include "../app/WindowState.h"

MenuItemFile::MenuItemFile(WindowCommands& commands, const WindowState& state, QWidget* parent)
    : MenuControl(commands, QStringLiteral("ReelDeck.MenuItemFile"), QStringLiteral("File"), parent),
      m_state(state) {
    // The last row ends at 1080 + 375 = 1455, the panel's full height.
    createPanel(2895, 1455);
    m_openSwf = addItem(panel(), QStringLiteral("menu1"), QStringLiteral("Open swf"), 480, 120, 2295,
                        [this] { m_commands.mloadmovie_Click(); });
    m_openInternet = addItem(panel(), QStringLiteral("menu2"), QStringLiteral("Open from internet"), 480, 600,
                             2295, [this] { m_commands.minternet_Click(); });
    // Quitting ends the program; nothing is left to close.
    addItem(
        panel(), QStringLiteral("menu3"), QStringLiteral("Quit Reel Deck"), 480, 1080, 2295,
        [this] { m_commands.UnloadReelDeck(); }, false);
    addIcon(panel(), QStringLiteral("Image1"), 120, QStringLiteral("menu-open"));
    addIcon(panel(), QStringLiteral("Image2"), 600, QStringLiteral("menu-internet"));
    addIcon(panel(), QStringLiteral("Image3"), 1080, QStringLiteral("menu-quit"));
}

void MenuItemFile::titleClicked() {
    if (isOpen()) {
        CloseMenu();
        return;
    }
    // The state is read only on opening, so a change while the menu is open shows at the next
    // opening. When onWeb() is true, both entries are disabled.
    const bool canOpen = !m_state.onWeb();
    m_openSwf->setEnabled(canOpen);
    m_openInternet->setEnabled(canOpen);
    setPanelVisible(panel(), true);
}
