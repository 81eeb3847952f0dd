/*
 * Fills the Extras panel with three entries, each forwarding to a window command and then closing
 * the menu through the base class.
 */
#include "MenuItemExtras.h"

#include "../app/WindowCommands.h"

MenuItemExtras::MenuItemExtras(WindowCommands& commands, QWidget* parent)
    : MenuControl(commands, QStringLiteral("ReelDeck.MenuItemExtras"), QStringLiteral("Extras"), parent) {
    // The height is the last row's top plus the row height: 1320 + 375 = 1695. Another row needs a
    // taller panel.
    createPanel(2895, 1695);
    addItem(panel(), QStringLiteral("menu1"), QStringLiteral("EXE Extractor"), 480, 120, 2295,
            [this] { m_commands.mexeex_Click(); });
    addItem(panel(), QStringLiteral("menu2"), QStringLiteral("Visit Reel Deck portal"), 480, 600, 2295,
            [this] { m_commands.mvisit_Click(); });
    addItem(panel(), QStringLiteral("menu3"), QStringLiteral("Clear history"), 480, 1320, 2295,
            [this] { m_commands.mclearhistory_Click(); });
    addIcon(panel(), QStringLiteral("Image1"), 120, QStringLiteral("menu-extract"));
    addIcon(panel(), QStringLiteral("Image2"), 600, QStringLiteral("menu-portal"));
    addIcon(panel(), QStringLiteral("Image3"), 1320, QStringLiteral("menu-clear"));
    // The line lies in the wider gap between the second row, ending at 975, and the third,
    // starting at 1320.
    addSeparator(panel(), QStringLiteral("Line1"), 120, 1080, 2760);
}
