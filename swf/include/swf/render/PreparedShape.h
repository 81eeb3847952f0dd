#pragma once

#include <vector>

#include <QPainterPath>
#include <QRectF>

#include <swf/geometry/Box.h>
#include <swf/geometry/Path.h>
#include <swf/geometry/Shape.h>

namespace swf::render {

// The core's geometry as QPainter draws it.
QPainterPath toPainterPath(const geometry::Path& path);
QRectF toRectF(const geometry::Box& box); // a null rectangle for an empty box

// One style set's paths: per fill style a closed path, per line style an
// open path, indices matching the set's arrays.
struct PreparedLayer {
    geometry::StyleSet styles;
    std::vector<QPainterPath> fillPaths;
    std::vector<QPainterPath> linePaths;
};

struct PreparedShape {
    std::vector<PreparedLayer> layers;
    QRectF bounds; // twips
};

PreparedShape prepareShape(const geometry::Shape& shape);

} // namespace swf::render
