#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// The program's pictures are SVG files among its resources (":/art/<name>.svg"),
// rendered at the pixel size each place was designed for.
namespace Artwork {

// The named picture at width x height pixels; a null pixmap when it is missing.
QPixmap pixmap(const QString& name, int width, int height);

// The same picture as an ARGB image, for callers that read its pixels.
QImage image(const QString& resourcePath, int width, int height);

} // namespace Artwork
