#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <swf/DisplayList.h>
#include <swf/Types.h>

namespace swf::render {

// The characters a button shows in its up state, from DefineButton (7) or
// DefineButton2 (34).
struct ButtonDef {
    struct Part {
        uint16_t characterId = 0;
        uint16_t depth = 0;
        Matrix matrix;
        ColorTransform colorTransform;
        std::vector<Filter> filters;
        BlendMode blendMode = BlendMode::Normal;
    };
    std::vector<Part> up;
};

ButtonDef parseButton(uint16_t tagCode, std::span<const uint8_t> body);

} // namespace swf::render
