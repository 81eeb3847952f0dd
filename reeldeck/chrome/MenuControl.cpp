/*
 * Implements the behaviour the menus share: a title that toggles a panel, items that run a command
 * and then close the menu, and a mask that follows what is shown. Derived constructors call
 * createPanel() first and then fill panel() with items. Visibility changes go through
 * setPanelVisible(), which keeps the mask in step; showing a panel directly would leave it cut off
 * by the old mask.
 */
#include "MenuControl.h"

#include "Artwork.h"
#include "MenuLabel.h"

#include "../app/Twips.h"
#include "../app/widgets/LineItem.h"
#include "../app/widgets/PictureBox.h"

#include <QRegion>

namespace {

constexpr int kItemHeight = 375;
// At 15 twips a pixel, 195 twips are the 13 pixels the icon is rendered at, so the two constants
// must change together.
constexpr int kIconTwips = 195;
constexpr int kIconPixels = 13;

QWidget* whiteBorderedPanel(const QString& name, QWidget* parent, const QRect& twips) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setAttribute(Qt::WA_StyledBackground);
    // The rule selects the panel by its object name so that the border and background don't spread
    // to the labels inside it.
    panel->setStyleSheet(
        QStringLiteral("QWidget#%1 { background: white; border: 1px solid black; }").arg(name));
    panel->setGeometry(twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    panel->hide();
    return panel;
}

} // namespace

MenuControl::MenuControl(WindowCommands& commands, const QString& classId, const QString& title,
                         QWidget* parent)
    : QWidget(parent), m_commands(commands), m_classId(classId) {
    setProperty("classId", classId);
    m_title = new MenuLabel(QStringLiteral("Label1"), title, this);
    m_title->setGeometry(twipsRect(0, 0, 735, 255));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFrameShape(QFrame::Box);
    m_title->setAutoFillBackground(true);
    QPalette palette = m_title->palette();
    // Automatic filling paints with the Window role, so the title takes the colours of a text
    // field by copying Base and Text into the roles a label uses.
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Text));
    m_title->setPalette(palette);
    connect(m_title, &MenuLabel::clicked, this, [this] {
        // Click goes out first so that other menus are closed by the time this one opens.
        emit Click();
        titleClicked();
    });
    updateMask();
}

bool MenuControl::isOpen() const {
    // isHidden() tells the panel's own state; isVisible() would also be false while the window
    // itself isn't shown.
    return m_panel && !m_panel->isHidden();
}

void MenuControl::CloseMenu() {
    setPanelVisible(m_panel, false);
}

void MenuControl::titleClicked() {
    setPanelVisible(m_panel, !isOpen());
}

void MenuControl::createPanel(int width, int height) {
    // The panel overlaps the title's bottom 15 twips.
    m_panel = whiteBorderedPanel(QStringLiteral("Picture1"), this, QRect(0, 240, width, height));
}

QWidget* MenuControl::createSubPanel(const QString& name, int left, int top, int width, int height) {
    return whiteBorderedPanel(name, this, QRect(left, top, width, height));
}

// The caller gives no height, as rows are 375 twips high. Closing calls the virtual CloseMenu(),
// so a derived menu can close further panels as well. An empty command is skipped.
MenuLabel* MenuControl::addItem(QWidget* panel, const QString& name, const QString& caption, int left,
                                int top, int width, std::function<void()> command, bool closeAfter) {
    auto* item = new MenuLabel(name, caption, panel);
    item->setGeometry(twipsRect(left, top, width, kItemHeight));
    item->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(item, &MenuLabel::clicked, this, [this, command = std::move(command), closeAfter] {
        // The command runs first, so a question it asks shows over the open menu.
        if (command)
            command();
        if (closeAfter)
            CloseMenu();
    });
    return item;
}

void MenuControl::addIcon(QWidget* panel, const QString& name, int top, const QString& art) {
    auto* icon = new PictureBox(name, panel);
    icon->setGeometry(twipsRect(120, top, kIconTwips, kIconTwips));
    icon->setPicture(Artwork::pixmap(art, kIconPixels, kIconPixels));
    icon->setMouseTracking(false);
}

void MenuControl::addSeparator(QWidget* panel, const QString& name, int x1, int y, int x2) {
    auto* line = new LineItem(name, panel, Qt::black);
    line->setLine(x1, y, x2, y);
}

void MenuControl::setPanelVisible(QWidget* panel, bool visible) {
    // Returns when there is no panel or nothing would change. For a hidden panel and visible =
    // false, both sides are true and the mask isn't recomputed.
    if (!panel || panel->isHidden() == !visible)
        return;
    panel->setVisible(visible);
    updateMask();
}

// Joins the title's rectangle with those of the direct children that aren't hidden. Sub-panels
// count because they are children of the control, while items are inside their panel's rectangle
// already. The title is added unconditionally, so it stays reachable when the menu is closed.
void MenuControl::updateMask() {
    QRegion region(m_title->geometry());
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child != m_title && !child->isHidden())
            region += child->geometry();
    }
    setMask(region);
}
