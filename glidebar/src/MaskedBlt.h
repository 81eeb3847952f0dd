#pragma once

#include "Surface.h"

#include <cstdint>

namespace glidebar::detail {

// Copies the width x height rectangle at (sourceX, sourceY) of `source` to
// (x, y) on `destination`, leaving out every source pixel whose 24 bits equal
// maskColour: there the destination keeps its pixel. Parts of the rectangle
// outside either surface are left out too. Returns non-zero on success; a
// rectangle of negative size copies nothing and returns 0.
std::int32_t MaskedBlt(Surface& destination, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height, const Surface& source, std::int32_t sourceX, std::int32_t sourceY,
                       Colour maskColour);

} // namespace glidebar::detail
