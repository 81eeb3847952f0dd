#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <swf/render/Shape.h>

namespace swf::render {

// A DefineMorphShape 1 or 2 as parsed: paired styles and both edge lists.
struct MorphShape {
    MorphStyleSet styles;
    std::vector<ShapeRecord> start;
    std::vector<ShapeRecord> end;
    bool valid = false;
};

MorphShape parseMorphShape(uint16_t tagCode, std::span<const uint8_t> body);

// The shape at ratio t (0 = start, 1 = end). Start and end edges pair up in
// order; a straight edge paired with a curve becomes a curve.
PreparedShape buildMorph(const MorphShape& morph, double t);

} // namespace swf::render
