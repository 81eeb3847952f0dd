#pragma once

#include <cstdint>

namespace glidebar {

// The enumerations have fixed values. Setters store any value of the
// underlying type without a range test, as the control always has.
enum SLIDER_ORIENTATION : std::int32_t {
    gbLeftRight = 0,
    gbRightLeft = 1,
    gbTopBottom = 2,
    gbBottomTop = 3,
};

enum WHAT_STYLE : std::int32_t {
    gbStyleAnalog = 0,
    gbStyleDiscrete = 1,
};

enum BACKSTYLE_TO : std::int32_t {
    gbTransparent = 0,
    gbOpaque = 1,
};

enum DISABLED_STYLE : std::int32_t {
    gbShowLighter = 0,
    gbShowDarker = 1,
};

// gbLeftRight and gbRightLeft lie horizontally; every other value vertically.
inline constexpr bool isHorizontal(SLIDER_ORIENTATION o) {
    return o == gbLeftRight || o == gbRightLeft;
}

} // namespace glidebar
