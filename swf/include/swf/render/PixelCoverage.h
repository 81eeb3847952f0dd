#pragma once

#include <vector>

#include <QPainterPath>
#include <QRect>
#include <QTransform>

namespace swf::render {

// The pixels an aliased fill paints, as one-pixel-high spans sorted by row
// and then by column (the order QRegion::setRects wants).
//
// A pixel is painted when its centre lies inside the path. Curves are
// flattened in device pixels and every point is kept to 1/256 pixel, then
// each row's crossings are found exactly. A centre lying on an edge belongs to
// the area right of or below it, so two fills that share an edge share out its
// pixels with neither gap nor overlap.
std::vector<QRect> coveredSpans(const QPainterPath& path, const QTransform& shapeToDevice, const QRect& clip);

// path with its curves replaced by lines in device pixels, straying at most
// a tenth of a pixel from the curves.
QPainterPath flattenedDevicePath(const QPainterPath& path, const QTransform& shapeToDevice);

} // namespace swf::render
