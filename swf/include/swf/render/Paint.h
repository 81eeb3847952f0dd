#pragma once

#include <functional>

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPen>
#include <QTransform>

#include <swf/Types.h>
#include <swf/geometry/Styles.h>

namespace swf::render {

using geometry::FillStyle;
using geometry::Gradient;
using geometry::LineStyle;

QTransform toQTransform(const Matrix& m);

// Focal points are drawn no nearer the circle than this share of its
// radius, however near the fill puts them.
constexpr double kMaxFocalRatio = 0.98;
double focalRatioDrawn(double focal);

// channel * mult / 256 + add, clamped, on straight (not premultiplied) colour.
QColor transformColor(const Rgba& color, const ColorTransform& ct);

// A copy of a premultiplied image with the colour transform applied per pixel.
QImage transformImage(const QImage& image, const ColorTransform& ct);

// Finds a decoded bitmap by character id, or null.
using BitmapLookup = std::function<const QImage*(uint16_t)>;

// The brush for a fill style in the shape's own coordinates (twips). A
// missing bitmap gives no brush (Qt::NoBrush).
QBrush makeBrush(const FillStyle& style, const ColorTransform& ct, const BitmapLookup& bitmaps);

// The pen for a line style. shapeToDevice is the full transform in force;
// stageScale is device pixels per twip of the stage (for no-scale lines).
QPen makePen(const LineStyle& style, const ColorTransform& ct, const BitmapLookup& bitmaps,
             const QTransform& shapeToDevice, double stageScale);

} // namespace swf::render
