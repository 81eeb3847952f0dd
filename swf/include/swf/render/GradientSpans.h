#pragma once

#include <vector>

#include <QBrush>
#include <QPainter>
#include <QRect>
#include <QTransform>

namespace swf::render {

// Paints the spans (device pixels) with a gradient brush made by makeBrush,
// working out each pixel's colour from its centre: the ratio the gradient
// gives there, spread as the gradient says, picks one of the ramp's 256
// colours. brushToDevice maps the gradient's own square to the device.
// Returns false, painting nothing, where the brush is not such a gradient
// or the painter is not one this can draw on pixel for pixel.
bool paintGradientSpans(QPainter& painter, const std::vector<QRect>& spans, const QBrush& brush,
                        const QTransform& brushToDevice);

} // namespace swf::render
