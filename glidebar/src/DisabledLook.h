#pragma once

#include "Surface.h"

#include <glidebar/Enums.h>

#include <cstdint>

namespace glidebar::detail {

// The disabled look: every pixel except those of maskColor moves lighter
// (any style but gbShowDarker) or darker by `intense` per channel, dark
// channels (below 128) two and a half times as far; a result that would
// equal maskColor is nudged by one so no visible pixel turns see-through.
void applyDisabledLook(Surface& surface, Colour maskColor, DISABLED_STYLE style, std::int32_t intense);

// One channel's new value (exposed for tests).
std::int32_t disabledChannel(std::int32_t value, std::int64_t delta);

} // namespace glidebar::detail
