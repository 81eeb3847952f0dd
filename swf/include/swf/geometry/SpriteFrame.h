#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <swf/Types.h>

namespace swf::geometry {

// One character a sprite shows on its first frame, as the frame places it.
struct SpritePart {
    uint16_t depth = 0;
    uint16_t characterId = 0;
    Matrix matrix;
    uint16_t ratio = 0;
    uint16_t clipDepth = 0;
};

// What a DefineSprite (its tag body) shows on its first frame, by depth: the
// picture a sprite with no timeline of its own stands for, such as one in a
// button's state, when it is hit-tested or measured.
std::vector<SpritePart> spriteFirstFrame(std::span<const uint8_t> body);

} // namespace swf::geometry
