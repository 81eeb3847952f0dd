#pragma once

#include <QFont>

// The program's one typeface, at a size in points as the windows were designed.
inline QFont verdana(double points) {
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(points);
    return font;
}
