#include "MenuItemFile.h"

#include "MenuLabel.h"

#include "../app/frmPlayer.h"

MenuItemFile::MenuItemFile(frmPlayer& window, QWidget* parent)
    : MenuControl(window, QStringLiteral("ReelDeck.MenuItemFile"), QStringLiteral("File"), parent) {
    createPanel(2895, 1455);
    addItem(panel(), QStringLiteral("menu1"), QStringLiteral("Open swf"), 480, 120, 2295,
            [this] { m_window.mloadmovie_Click(); });
    addItem(panel(), QStringLiteral("menu2"), QStringLiteral("Open from internet"), 480, 600, 2295,
            [this] { m_window.minternet_Click(); });
    // Quitting ends the program; nothing is left to close.
    addItem(
        panel(), QStringLiteral("menu3"), QStringLiteral("Quit Reel Deck"), 480, 1080, 2295,
        [this] { m_window.UnloadReelDeck(); }, false);
    addIcon(panel(), QStringLiteral("Image1"), 120, QStringLiteral("menu-open"));
    addIcon(panel(), QStringLiteral("Image2"), 600, QStringLiteral("menu-internet"));
    addIcon(panel(), QStringLiteral("Image3"), 1080, QStringLiteral("menu-quit"));
}

void MenuItemFile::titleClicked() {
    if (isOpen()) {
        CloseMenu();
        return;
    }
    const bool canOpen = !m_window.onWeb;
    panel()->findChild<MenuLabel*>(QStringLiteral("menu1"))->setEnabled(canOpen);
    panel()->findChild<MenuLabel*>(QStringLiteral("menu2"))->setEnabled(canOpen);
    setPanelVisible(panel(), true);
}
