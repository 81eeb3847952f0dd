/*
 * Builds the decorated top of a dialog from four child widgets and returns pointers to them in a
 * TitleStrip. Stacking decides the order of the steps: the frame is lowered beneath its siblings,
 * then strip, title and drag area are created one above the other, since Qt puts a new child on
 * top.
 */
#include "TitleStrip.h"

#include "../../chrome/WindowDrag.h"
#include "../Twips.h"
#include "ClickLabel.h"
#include "Fonts.h"
#include "PictureBox.h"
#include "ShapeRect.h"

namespace {

constexpr int kStripHeight = 375;
const QColor kStripColour(0xFF, 0x80, 0x00); // &H000080FF&, orange
const QColor kFrameColour(0xFF, 0xC0, 0x80); // &H0080C0FF&, light orange

} // namespace

TitleStrip TitleStrip::add(QWidget* dialog, int widthTwips, int heightTwips, const QString& title,
                           const QString& dragAreaName) {
    TitleStrip parts;
    parts.frame = new ShapeRect(QStringLiteral("Shape3"), dialog, QColor(), kFrameColour);
    // The frame starts 15 twips inside the strip so that no gap shows between them, and still ends
    // at the dialog's bottom: for a height of 3000 it runs from 360 over 2640 twips.
    parts.frame->setGeometry(twipsRect(0, kStripHeight - 15, widthTwips, heightTwips - kStripHeight + 15));
    parts.frame->lower();
    parts.strip = new ShapeRect(QStringLiteral("Shape4"), dialog, kStripColour, QColor());
    parts.strip->setGeometry(twipsRect(0, 0, widthTwips, kStripHeight));
    parts.title = new ClickLabel(QStringLiteral("Label7"), dialog, title, verdana(9.75));
    parts.title->setGeometry(twipsRect(120, 60, widthTwips - 240, 255));
    parts.dragArea = new PictureBox(dragAreaName, dialog);
    parts.dragArea->setGeometry(twipsRect(0, 0, widthTwips, kStripHeight));
    new DragArea(parts.dragArea);
    // The title gets a drag handler of its own besides the one on the area above it.
    new DragArea(parts.title);
    return parts;
}
