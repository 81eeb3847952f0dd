#pragma once

#include <cstdint>

namespace glidebar {

// The control's internal state: picture sizes, layout and drag flags, all in
// the control's pixels. A host reads it for the layout numbers; only the
// control writes it.
struct SliderState {
    bool isPointerPicSet = false;    // without a pointer picture it is neither drawn nor usable
    bool isSliderLeftPicSet = false; // without a left picture none is drawn
    std::int32_t sliderWidth = 0;
    std::int32_t sliderHeight = 0;
    std::int32_t sliderX = 0; // top-left of the slider picture inside the control
    std::int32_t sliderY = 0;
    std::int32_t pointerWidth = 0; // 0 x 0 when isPointerPicSet is false
    std::int32_t pointerHeight = 0;
    std::int32_t pointerX = 0; // along the axis: 0 .. slider length; across: from the layout
    std::int32_t pointerY = 0;
    std::int32_t controlWidth = 0;
    std::int32_t controlHeight = 0;
    bool dragIdleH = false; // true while no drag is armed along that axis
    bool dragIdleV = false;
};

} // namespace glidebar
