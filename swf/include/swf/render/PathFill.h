#pragma once

#include <QBrush>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

namespace swf::render {

// Without anti-aliasing the reference images paint the pixels whose centres
// a stroke covers, a centre on the stroke's left or top edge counting as
// inside and one on its right or bottom edge as outside: a one-pixel line on
// a pixel boundary takes the pixel before it. Qt's rasteriser rounds
// coordinates to 1/64 pixel and counts those edges the other way round; a
// path flattened in device pixels, snapped to that grid and moved up and left
// by one step is filled the reference's way.
QPainterPath snappedDevicePath(const QPainterPath& path, const QTransform& shapeToDevice);

// Fills path (shape coordinates) through shapeToDevice. Fills keep Qt's own
// rounding and curve flattening, which agree with the reference images
// (glyphs, ellipses) better than the snapped form does.
void fillShapePath(QPainter& painter, const QPainterPath& path, const QBrush& brush,
                   const QTransform& shapeToDevice);

// Strokes path with pen. Without anti-aliasing the stroke's outline is
// snapped and filled (Qt's own thin-line algorithm also paints pixels that
// only touch a line's corner). A cosmetic pen's width is in device pixels.
void strokeShapePath(QPainter& painter, const QPainterPath& path, const QPen& pen,
                     const QTransform& shapeToDevice);

} // namespace swf::render
