#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "Pixels.h"

namespace swf::bitmap {

// The pixels of a DefineBitsLossless or DefineBitsLossless2 body (the
// character id included): colour-mapped, 15-bit or 32-bit. The second kind
// keeps its alpha and makes a transparent bitmap; the first is opaque.
// Nullopt for a body that is broken, too large or of another format.
std::optional<Pixels> decodeLossless(uint16_t tagCode, std::span<const uint8_t> body);

} // namespace swf::bitmap
