/*
 * Keeps a list of picture pairs and a list of reset areas. Moves over a resting picture show its
 * lit partner, clicks on the partner run the command, and moves over an area, seen through an
 * event filter, hide lit pictures again.
 */
#include "HoverButtons.h"

#include "../app/widgets/PictureBox.h"

#include <QEvent>

HoverButtons::HoverButtons(QWidget& window) : QObject(&window) {}

void HoverButtons::add(Button button) {
    PictureBox* normal = button.normal;
    PictureBox* hover = button.hover;
    if (!normal || !hover)
        return;
    m_pairs.push_back({normal, hover});
    hover->hide();
    connect(normal, &PictureBox::mouseMoved, this, [this, hover, resetFirst = button.resetFirst] {
        if (resetFirst)
            DisableSysMenu();
        hover->show();
        hover->raise();
    });
    // The command runs before the reset, so its button stays lit meanwhile.
    connect(hover, &PictureBox::clicked, this,
            [this, command = std::move(button.command), resetAfter = button.resetAfterClick] {
                if (command)
                    command();
                if (resetAfter)
                    DisableSysMenu();
            });
}

void HoverButtons::addResetArea(QWidget* area, PictureBox* only) {
    if (!area)
        return;
    // Without tracking, Qt sends moves only while a mouse button is held.
    area->setMouseTracking(true);
    area->installEventFilter(this);
    // The flag records that a single picture was named. Should that picture be destroyed, its
    // QPointer turns null and the area then does nothing, instead of resetting every picture.
    m_areas.push_back({area, only != nullptr, only});
}

void HoverButtons::DisableSysMenu() {
    for (const Pair& pair : m_pairs) {
        if (pair.hover)
            pair.hover->hide();
    }
}

bool HoverButtons::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        for (const Area& area : m_areas) {
            if (area.area != watched)
                continue;
            if (!area.onlyOne)
                DisableSysMenu();
            else if (area.only)
                area.only->hide();
        }
    }
    // The event is only observed; the area still handles it itself.
    return false;
}
