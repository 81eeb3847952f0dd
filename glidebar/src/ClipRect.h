#pragma once

#include <algorithm>
#include <cstdint>

namespace glidebar::detail {

// The part of a width x height rectangle, in offsets from its top-left, that
// lies inside both the destination (at x, y) and the source (at sourceX,
// sourceY). Computed in 64 bits so no corner can overflow.
struct ClipRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool empty() const { return left >= right || top >= bottom; }
};

inline ClipRect clipRect(std::int32_t destWidth, std::int32_t destHeight, std::int32_t x, std::int32_t y,
                         std::int32_t width, std::int32_t height, std::int32_t sourceWidth,
                         std::int32_t sourceHeight, std::int32_t sourceX, std::int32_t sourceY) {
    auto axis = [](std::int64_t length, std::int64_t destLength, std::int64_t at, std::int64_t sourceLength,
                   std::int64_t sourceAt, std::int32_t& from, std::int32_t& to) {
        std::int64_t lo = std::max<std::int64_t>({0, -at, -sourceAt});
        std::int64_t hi = std::min<std::int64_t>({length, destLength - at, sourceLength - sourceAt});
        from = static_cast<std::int32_t>(std::clamp<std::int64_t>(lo, 0, length < 0 ? 0 : length));
        to = static_cast<std::int32_t>(std::clamp<std::int64_t>(hi, 0, length < 0 ? 0 : length));
    };
    ClipRect clip;
    axis(width, destWidth, x, sourceWidth, sourceX, clip.left, clip.right);
    axis(height, destHeight, y, sourceHeight, sourceY, clip.top, clip.bottom);
    return clip;
}

} // namespace glidebar::detail
