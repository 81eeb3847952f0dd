#pragma once

#include <cstdint>
#include <span>

#include <swf/Result.h>

namespace swf::geometry {

// A bitmap's size in pixels, read from its header without decoding it.
struct BitmapSize {
    int width = 0;
    int height = 0;
};

// DefineBits, DefineBitsJPEG2/3/4 (JPEG, PNG or GIF data) and
// DefineBitsLossless 1/2; body includes the character id. A bitmap placed
// on its own covers width x height pixels of 20 twips.
Result<BitmapSize> readBitmapSize(uint16_t tagCode, std::span<const uint8_t> body);

bool isBitmapTag(uint16_t tagCode);

} // namespace swf::geometry
