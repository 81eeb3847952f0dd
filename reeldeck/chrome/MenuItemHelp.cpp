/*
 * Fills the "?" panel with four entries that forward to window commands; opening, closing and
 * masking are left to the base class.
 */
#include "MenuItemHelp.h"

#include "../app/WindowCommands.h"

MenuItemHelp::MenuItemHelp(WindowCommands& commands, QWidget* parent)
    : MenuControl(commands, QStringLiteral("ReelDeck.MenuItemHelp"), QStringLiteral("?"), parent) {
    // Wider than the File and Extras panels, as its rows are 2415 twips wide and end at 480 + 2415
    // = 2895. The height is the last row's 1680 + 375 = 2055.
    createPanel(3135, 2055);
    addItem(panel(), QStringLiteral("menu1"), QStringLiteral("Copyrights and license"), 480, 120, 2415,
            [this] { m_commands.mcopyrights_Click(); });
    addItem(panel(), QStringLiteral("menu2"), QStringLiteral("Update"), 480, 600, 2415,
            [this] { m_commands.mupdate_Click(); });
    addItem(panel(), QStringLiteral("menu3"), QStringLiteral("About the movie player"), 480, 1080, 2415,
            [this] { m_commands.mplayerlink_Click(); });
    addItem(panel(), QStringLiteral("Label2"), QStringLiteral("Help"), 480, 1680, 2415,
            [this] { m_commands.mhtmlhelp_Click(); });
    addIcon(panel(), QStringLiteral("Image1"), 120, QStringLiteral("menu-copyright"));
    addIcon(panel(), QStringLiteral("Image2"), 600, QStringLiteral("menu-update"));
    addIcon(panel(), QStringLiteral("Image3"), 1080, QStringLiteral("menu-player"));
    addIcon(panel(), QStringLiteral("Image4"), 1680, QStringLiteral("menu-help"));
    // Drawn between the third row, which ends at 1455, and "Help" at 1680.
    addSeparator(panel(), QStringLiteral("Line1"), 120, 1560, 3000);
}
