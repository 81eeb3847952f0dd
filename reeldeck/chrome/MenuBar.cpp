/*
 * Creates the four menus as children of the window, places them and enforces that opening one
 * closes the rest. A title click arrives as the Click signal, which closes the other menus before
 * the clicked one toggles itself.
 */
#include "MenuBar.h"

#include "MenuItemExtras.h"
#include "MenuItemFile.h"
#include "MenuItemHelp.h"
#include "MenuItemView.h"

#include "../app/Twips.h"
#include "../app/WindowCommands.h"

#include <QWidget>

MenuBar::MenuBar(QWidget& window, WindowCommands& commands, const WindowState& state) : QObject(&window) {
    m_menus = {new MenuItemFile(commands, state, &window), new MenuItemView(commands, &window),
               new MenuItemExtras(commands, &window), new MenuItemHelp(commands, &window)};
    // Rectangles of the placed controls: they overlap each other and the
    // toolbar, which is harmless since a closed menu shows only its title.
    struct Placement {
        const char* name;
        QRect twips;
    };
    const Placement placements[] = {{"MenuItemFile1", {120, 600, 4575, 2775}},
                                    {"MenuItemView1", {960, 600, 5295, 4575}},
                                    {"MenuItemExtras1", {1800, 600, 4695, 3615}},
                                    {"MenuItemHelp1", {2640, 600, 4215, 3495}}};
    // Menus and placements are matched by index, so both lists must keep the same order.
    for (std::size_t i = 0; i < m_menus.size(); ++i) {
        const QRect& r = placements[i].twips;
        m_menus[i]->setObjectName(QLatin1String(placements[i].name));
        m_menus[i]->setGeometry(twipsRect(r.x(), r.y(), r.width(), r.height()));
        MenuControl* menu = m_menus[i];
        connect(menu, &MenuControl::Click, this, [this, menu] { closeOthers(menu); });
    }
}

MenuItemView* MenuBar::MenuItemView1() const {
    // The cast is unchecked and relies on the constructor putting the View menu at index 1.
    return static_cast<MenuItemView*>(m_menus[1]);
}

void MenuBar::raiseAll() {
    // Each raise() puts its menu on top of the ones before, so going backwards from Help leaves
    // File topmost.
    for (auto it = m_menus.rbegin(); it != m_menus.rend(); ++it)
        (*it)->raise();
}

void MenuBar::closeAll() {
    for (MenuControl* menu : m_menus)
        menu->CloseMenu();
}

// The clicked menu is left alone: closing it here would make its own toggle open it again.
void MenuBar::closeOthers(MenuControl* clicked) {
    for (MenuControl* menu : m_menus) {
        if (menu != clicked)
            menu->CloseMenu();
    }
}
