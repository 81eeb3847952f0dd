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

// A colour as scripts give it (0xRRGGBB) with an alpha, and back.
inline Rgba rgbaOf(uint32_t rgb, uint8_t alpha) {
    return Rgba{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb),
                alpha};
}
inline uint32_t rgbOf(const Rgba& c) {
    return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

// Wraps a number to a 16-bit field as the display's colour records hold it:
// NaN and infinities give 0.
int16_t wrapToInt16(double v);

} // namespace swf::avm1
