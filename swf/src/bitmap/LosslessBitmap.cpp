#include "LosslessBitmap.h"

#include <swf/Reader.h>
#include <swf/Tag.h>

#include <algorithm>
#include <vector>

#include "../Decompress.h"

namespace swf::bitmap {
namespace {

constexpr uint8_t kColorMapped = 3;
constexpr uint8_t kRgb15 = 4;
constexpr uint8_t kRgb32 = 5;

// Rows of the stored picture start on 32-bit boundaries.
size_t paddedRow(size_t bytes) {
    return (bytes + 3) & ~size_t{3};
}

} // namespace

std::optional<Pixels> decodeLossless(uint16_t tagCode, std::span<const uint8_t> body) {
    if (tagCode != TagCode::DefineBitsLossless && tagCode != TagCode::DefineBitsLossless2)
        return std::nullopt;
    const bool withAlpha = tagCode == TagCode::DefineBitsLossless2;
    Reader r(body);
    r.u16(); // character id
    const uint8_t format = r.u8();
    const int width = r.u16();
    const int height = r.u16();
    size_t colours = 0;
    if (format == kColorMapped)
        colours = size_t{r.u8()} + 1;
    if (r.failed() || (format != kColorMapped && format != kRgb15 && format != kRgb32))
        return std::nullopt;
    // Made first: it refuses sizes beyond the limits before anything is inflated.
    std::optional<Pixels> made = Pixels::create(width, height, withAlpha, 0);
    if (!made)
        return std::nullopt;
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    const size_t entry = withAlpha ? 4 : 3;
    size_t row = 0, table = 0;
    switch (format) {
    case kColorMapped:
        row = paddedRow(w);
        table = colours * entry;
        break;
    case kRgb15:
        row = paddedRow(w * 2);
        break;
    default:
        row = w * 4;
        break;
    }
    const size_t wanted = table + row * h;
    // A little room past the picture, so that a stream ending exactly on it
    // (or with a few stray bytes) is not taken for an oversized one.
    auto inflated = detail::inflateZlib(r.take(r.remaining()), wanted + 4096);
    if (!inflated.ok())
        return std::nullopt;
    std::vector<uint8_t> data = std::move(inflated.value());
    data.resize(wanted, 0); // a stream that breaks off leaves the rest empty
    std::vector<uint32_t> words(w * h);
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* line = data.data() + table + y * row;
        for (size_t x = 0; x < w; ++x) {
            uint32_t a = 255, red = 0, green = 0, blue = 0;
            if (format == kColorMapped) {
                const size_t index = line[x];
                if (index < colours) {
                    const uint8_t* c = data.data() + index * entry;
                    red = c[0];
                    green = c[1];
                    blue = c[2];
                    if (withAlpha)
                        a = c[3];
                } else {
                    a = withAlpha ? 0 : 255;
                }
            } else if (format == kRgb15) {
                const uint32_t v = uint32_t{line[x * 2]} << 8 | line[x * 2 + 1];
                red = ((v >> 10) & 0x1f) * 255 / 31;
                green = ((v >> 5) & 0x1f) * 255 / 31;
                blue = (v & 0x1f) * 255 / 31;
            } else {
                const uint8_t* p = line + x * 4;
                if (withAlpha)
                    a = p[0];
                red = p[1];
                green = p[2];
                blue = p[3];
            }
            // Stored premultiplied already; a colour above its alpha is held to it.
            if (withAlpha) {
                red = std::min(red, a);
                green = std::min(green, a);
                blue = std::min(blue, a);
            }
            words[y * w + x] = a << 24 | red << 16 | green << 8 | blue;
        }
    }
    return Pixels::fromPremultiplied(width, height, withAlpha, std::move(words));
}

} // namespace swf::bitmap
