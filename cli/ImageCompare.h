#pragma once

#include <string>

#include <QImage>

namespace cli {

// Compares two images channel by channel: a pixel fails when any of its RGBA
// channels (unpremultiplied) differs by more than tolerance. Returns the
// number of failing pixels, or -1 when the sizes differ.
long countOutliers(const QImage& actual, const QImage& expected, int tolerance);

} // namespace cli
