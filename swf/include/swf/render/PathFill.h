#pragma once

#include <QBrush>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRegion>
#include <QTransform>

namespace swf::render {

// Fills path (shape coordinates) through shapeToDevice. Without
// anti-aliasing the pixels whose centres the path covers are painted (see
// coveredSpans), so fills sharing an edge meet without seam or overlap.
void fillShapePath(QPainter& painter, const QPainterPath& path, const QBrush& brush,
                   const QTransform& shapeToDevice);

// Strokes path with pen. Without anti-aliasing the stroke's outline is
// filled by the same rule as fills. A cosmetic pen's width is in device pixels.
void strokeShapePath(QPainter& painter, const QPainterPath& path, const QPen& pen,
                     const QTransform& shapeToDevice);

// The pixels an aliased fill of path would paint on painter's device, for
// clipping to a mask the way the mask itself would be drawn.
QRegion aliasedRegion(const QPainter& painter, const QPainterPath& path, const QTransform& shapeToDevice);

} // namespace swf::render
