#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "Pixels.h"

namespace swf::bitmap {

// The pixels of a bitmap character from a movie's library (its tag code and
// body, the character id first), as BitmapData.loadBitmap hands them to
// scripts. Null for a tag that is no bitmap or a body too broken to size.
// FIXME: JPEG, PNG and GIF data are not decoded here: such a bitmap comes
// with its size and is filled opaque black.
std::optional<Pixels> libraryBitmap(uint16_t tagCode, std::span<const uint8_t> body);

} // namespace swf::bitmap
