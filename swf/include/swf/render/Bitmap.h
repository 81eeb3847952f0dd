#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <QImage>

#include <swf/Result.h>

namespace swf::render {

// Largest bitmap decoded, in pixels and per side; bigger ones are refused so
// that no file can make us allocate without bound.
inline constexpr int64_t kMaxBitmapPixels = 16 * 1024 * 1024;
inline constexpr int kMaxBitmapSide = 16384;

// Decodes a bitmap character (DefineBits, DefineBitsJPEG2/3/4,
// DefineBitsLossless 1/2) from its tag body, the character id included.
// jpegTables are the movie's shared tables for DefineBits. The image is
// ARGB32 premultiplied.
Result<QImage> decodeBitmap(uint16_t tagCode, std::span<const uint8_t> body,
                            std::span<const uint8_t> jpegTables);

// Inflates a zlib stream into exactly `size` bytes at most; a short stream is
// an error. Never allocates more than `size`.
Result<std::vector<uint8_t>> inflateBounded(std::span<const uint8_t> data, size_t size);

// A JPEG stream with the quirks of movie files undone: an EOI+SOI pair before
// the image data (the erroneous header, or tables glued to the image) is
// removed so that a standard decoder reads it as one image.
std::vector<uint8_t> cleanJpeg(std::span<const uint8_t> data);

} // namespace swf::render
