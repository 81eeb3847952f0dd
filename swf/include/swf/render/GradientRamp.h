#pragma once

#include <array>

#include <QGradientStops>
#include <QRgb>

#include <swf/Types.h>
#include <swf/geometry/Styles.h>

namespace swf::render {

using geometry::Gradient;

// A gradient's colours sampled at the 256 ratios 0..255, straight (not
// premultiplied) alpha, colour transform applied.
using GradientRamp = std::array<QRgb, 256>;

// Stops are searched in file order: a ratio takes the span that ends at the
// first stop whose ratio is not below it, so stops whose ratios go backwards
// are skipped over, not sorted. Below the first stop the first colour shows,
// above all of them the last stop's colour. Colours mix on straight values
// (in linear light for linear-RGB gradients).
GradientRamp makeGradientRamp(const Gradient& gradient, const ColorTransform& ct);

// Qt stops that reproduce a ramp: one per ratio, since Qt mixes adjacent
// stops on premultiplied values and the ramp's mix is on straight ones.
QGradientStops rampStops(const GradientRamp& ramp);

} // namespace swf::render
