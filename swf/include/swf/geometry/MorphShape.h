#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <swf/geometry/Shape.h>

namespace swf::geometry {

// A DefineMorphShape 1 or 2 as parsed: paired styles and both edge lists.
struct MorphShape {
    MorphStyleSet styles;
    std::vector<ShapeRecord> start;
    std::vector<ShapeRecord> end;
    Box startBounds;
    Box endBounds;
    bool valid = false;
};

MorphShape parseMorphShape(uint16_t tagCode, std::span<const uint8_t> body);

// The shape at ratio t (0 = start, 1 = end). Start and end edges pair up in
// order; a straight edge paired with a curve becomes a curve.
Shape buildMorph(const MorphShape& morph, double t);

// A placed morph's ratio (0..65535) as the t that buildMorph takes: a
// fraction of 65536, as the reference images' mixed colours show.
inline double morphFraction(uint16_t ratio) {
    return ratio / 65536.0;
}

} // namespace swf::geometry
