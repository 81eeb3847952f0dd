/*
 * Adds a second panel with the zoom choices to the basic menu. "Zoom ->" opens it and leaves the
 * menu open; it closes again when the pointer moves over the title or over the control outside
 * both panels, or when the whole menu closes.
 */
#include "MenuItemView.h"

#include "MenuLabel.h"

#include "../app/WindowCommands.h"

#include <QMouseEvent>

MenuItemView::MenuItemView(WindowCommands& commands, QWidget* parent)
    : MenuControl(commands, QStringLiteral("ReelDeck.MenuItemView"), QStringLiteral("View"), parent) {
    setMouseTracking(true);
    // The title is part of the control's own surface outside its panels.
    titleLabel()->setMouseTracking(true);
    // The title receives its own mouse moves, so mouseMoveEvent() can't be relied on to see them;
    // the filter catches them.
    titleLabel()->installEventFilter(this);
    createPanel(2895, 975);
    addItem(panel(), QStringLiteral("menu1"), QStringLiteral("Fullscreen"), 480, 120, 2295,
            [this] { m_commands.mfullscreen_Click(); });
    // The lambda reads m_subPanel when clicked, so the sub-panel may be created further down.
    addItem(
        panel(), QStringLiteral("menu2"), QStringLiteral("Zoom ->"), 480, 600, 2295,
        [this] { setPanelVisible(m_subPanel, true); }, false);
    addIcon(panel(), QStringLiteral("Image1"), 120, QStringLiteral("menu-fullscreen"));

    // Level with "Zoom ->", over the right part of the main panel.
    m_subPanel = createSubPanel(QStringLiteral("Picture2"), 1440, 840, 2895, 975);
    // Choosing a zoom entry calls the CloseMenu() override, which hides both panels.
    addItem(m_subPanel, QStringLiteral("Label4"), QStringLiteral("Normal"), 480, 120, 2295,
            [this] { m_commands.mnormal_Click(); });
    addItem(m_subPanel, QStringLiteral("Label3"), QStringLiteral("Stretch"), 480, 600, 2295,
            [this] { m_commands.mstretch_Click(); });
}

void MenuItemView::CloseMenu() {
    setPanelVisible(m_subPanel, false);
    MenuControl::CloseMenu();
}

// Blocks clicks on the title but doesn't close a menu that is already open.
void MenuItemView::LabelDisable() {
    titleLabel()->setEnabled(false);
}

void MenuItemView::LabelEnable() {
    titleLabel()->setEnabled(true);
}

void MenuItemView::titleClicked() {
    if (isOpen()) {
        CloseMenu();
        return;
    }
    // Every way of closing the panel closed the sub-menu too.
    setPanelVisible(panel(), true);
}

bool MenuItemView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == titleLabel() && event->type() == QEvent::MouseMove)
        setPanelVisible(m_subPanel, false);
    return MenuControl::eventFilter(watched, event);
}

void MenuItemView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Both rectangles are needed: the main panel spans 0 to 2895 twips across and the sub-panel
    // 1440 to 4335, so a pointer at 3500 is over the sub-panel alone.
    const bool overPanel = (!panel()->isHidden() && panel()->geometry().contains(pos)) ||
                           (!m_subPanel->isHidden() && m_subPanel->geometry().contains(pos));
    if (!overPanel)
        setPanelVisible(m_subPanel, false);
    QWidget::mouseMoveEvent(event);
}
