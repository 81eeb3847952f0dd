#pragma once

#include <QString>

class ClickLabel;
class PictureBox;
class QWidget;
class ShapeRect;

// The look the program's small borderless dialogs share: an orange title
// strip with the title text, an invisible area over the strip that drags the
// dialog while the left button is held, and a light orange frame around the
// body below the strip.
struct TitleStrip {
    ShapeRect* strip = nullptr;
    ClickLabel* title = nullptr;
    PictureBox* dragArea = nullptr;
    ShapeRect* frame = nullptr;

    // Adds the parts to `dialog` (width and height in twips) under the given
    // design names: the strip goes on top, the frame beneath everything.
    static TitleStrip add(QWidget* dialog, int widthTwips, int heightTwips, const QString& title,
                          const QString& dragAreaName);
};
