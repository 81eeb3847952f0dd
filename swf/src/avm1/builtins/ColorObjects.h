#pragma once

#include <array>

#include <swf/Types.h>
#include <swf/avm1/Value.h>

namespace swf::avm1 {

class Interpreter;
class Object;

// A flash.geom.ColorTransform's numbers as scripts see them: any number,
// kept exactly (the display's fixed-point form is made only when applied).
struct ColorValues {
    // red, green, blue, alpha
    std::array<double, 4> multiplier{1, 1, 1, 1};
    std::array<double, 4> offset{0, 0, 0, 0};

    // This transform applied after `inner` (ColorTransform.concat's order).
    ColorValues after(const ColorValues& inner) const;
    // The display's 8.8 multipliers and whole offsets, wrapping as 16-bit values do.
    ColorTransform toDisplay() const;
    static ColorValues fromDisplay(const ColorTransform& ct);
};

Object* makeColorTransform(Interpreter& in, const ColorValues& values);
// The values of a ColorTransform object; null for anything else.
const ColorValues* colorValuesOf(const Value& v);

// Wraps a number to a 16-bit field as the display's colour records hold it:
// NaN and infinities give 0.
int16_t wrapToInt16(double v);

} // namespace swf::avm1
