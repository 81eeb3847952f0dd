#include "DisabledLook.h"

#include "Checked.h"

#include <algorithm>
#include <array>

namespace glidebar::detail {

std::int32_t disabledChannel(std::int32_t value, std::int64_t delta) {
    // A loaded DisabledIntense is not range-checked, so work in 64 bits and
    // doubles; the result is clamped to a channel anyway.
    double moved = 0.0;
    if (value >= 128) {
        moved = static_cast<double>(value + delta);
    } else {
        double exact = value + 2.5 * static_cast<double>(delta);
        auto rounded = roundToInt32(std::clamp(exact, -1.0e9, 1.0e9));
        moved = rounded.ok() ? rounded.value() : exact;
    }
    if (moved > 255.0)
        moved = 255.0;
    if (moved < 0.0)
        moved = 0.0;
    return static_cast<std::int32_t>(moved);
}

void applyDisabledLook(Surface& surface, Colour maskColor, DISABLED_STYLE style, std::int32_t intense) {
    const std::int64_t delta = style == gbShowDarker ? -std::int64_t{intense} : std::int64_t{intense};
    // Every channel transforms alike, so one table serves all three.
    std::array<Colour, 256> table{};
    for (std::int32_t v = 0; v < 256; ++v)
        table[v] = static_cast<Colour>(disabledChannel(v, delta));

    const Colour mask = maskColor & kRgbMask;
    for (Colour& pixel : surface.pixels()) {
        const Colour c = pixel & kRgbMask;
        if (c == mask)
            continue;
        Colour result = (table[(c >> 16) & 0xFF] << 16) | (table[(c >> 8) & 0xFF] << 8) | table[c & 0xFF];
        // The +1 would leave the 24 bits for white; step down instead.
        if (result == mask)
            result = result == kRgbMask ? result - 1 : result + 1;
        pixel = result;
    }
}

} // namespace glidebar::detail
