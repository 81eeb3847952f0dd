/*
 * Turns the body of a bitmap tag into Pixels. libraryBitmap first sizes the picture and fills it,
 * then, for lossless tags alone, inflates the data and has decodeLossless write over the fill.
 * Failure therefore has two levels: without a size there is no result, while bad or short pixel
 * data still gives a picture of the right size that keeps its fill wherever nothing was decoded.
 */
#include "LibraryBitmap.h"

#include <swf/Reader.h>
#include <swf/Tag.h>
#include <swf/geometry/BitmapSize.h>

#include <vector>

#include "../Decompress.h"

namespace swf::bitmap {
namespace {

uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// Lossless data stores colours premultiplied by alpha; Pixels takes them straight.
uint32_t straight(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    // Alpha 0 has no colour to recover, and would divide by zero below.
    if (a == 0)
        return 0;
    // Rounds to nearest: c 64 at alpha 128 gives (16320 + 64) / 128 = 128. A colour above its
    // alpha would pass 255, hence the cap.
    auto up = [a](uint8_t c) { return std::min<uint32_t>(255, (c * 255u + a / 2) / a); };
    return argb(a, up(r), up(g), up(b));
}

// Colour-mapped (3), 15-bit (4) or 32-bit (5) rows, each padded to 4 bytes.
// Pixels the data stops short of stay as they were filled.
void decodeLossless(Pixels& pixels, bool alpha, uint8_t format, int tableSize,
                    std::span<const uint8_t> data) {
    const int w = pixels.width(), h = pixels.height();
    size_t at = 0;
    std::vector<uint32_t> table;
    if (format == 3) {
        // Table entries with alpha keep it last (RGBA), unlike 32-bit pixels, which have it first.
        const size_t entry = alpha ? 4 : 3;
        for (int i = 0; i < tableSize && at + entry <= data.size(); ++i, at += entry)
            table.push_back(alpha ? straight(data[at + 3], data[at], data[at + 1], data[at + 2])
                                  : argb(255, data[at], data[at + 1], data[at + 2]));
    }
    const size_t bytesPerPixel = format == 3 ? 1 : format == 4 ? 2 : 4;
    // Five 8-bit pixels take 8 bytes, and so do three 15-bit ones.
    const size_t row = (static_cast<size_t>(w) * bytesPerPixel + 3) / 4 * 4;
    for (int y = 0; y < h; ++y, at += row) {
        for (int x = 0; x < w; ++x) {
            size_t p = at + static_cast<size_t>(x) * bytesPerPixel;
            if (p + bytesPerPixel > data.size())
                return;
            if (format == 3) {
                // An index past the table is opaque black.
                pixels.setPixel32(x, y, data[p] < table.size() ? table[data[p]] : 0xff000000u);
            } else if (format == 4) {
                // High byte first; the top bit is not used. Scaling maps 31 to 255 and 16 to 131.
                uint32_t v = uint32_t(data[p]) << 8 | data[p + 1];
                auto channel = [v](int shift) { return ((v >> shift) & 0x1f) * 255 / 31; };
                pixels.setPixel32(x, y, argb(255, channel(10), channel(5), channel(0)));
            } else {
                pixels.setPixel32(x, y,
                                  alpha ? straight(data[p], data[p + 1], data[p + 2], data[p + 3])
                                        : argb(255, data[p + 1], data[p + 2], data[p + 3]));
            }
        }
    }
}

} // namespace

std::optional<Pixels> libraryBitmap(uint16_t tagCode, std::span<const uint8_t> body) {
    if (!geometry::isBitmapTag(tagCode))
        return std::nullopt;
    auto size = geometry::readBitmapSize(tagCode, body);
    if (!size.ok())
        return std::nullopt;
    const bool lossless = tagCode == TagCode::DefineBitsLossless || tagCode == TagCode::DefineBitsLossless2;
    const bool alpha = tagCode == TagCode::DefineBitsLossless2 || tagCode == TagCode::DefineBitsJpeg3 ||
                       tagCode == TagCode::DefineBitsJpeg4;
    // Transparent for tags with alpha, opaque black for the others.
    std::optional<Pixels> pixels =
        Pixels::create(size.value().width, size.value().height, alpha, alpha ? 0u : 0xff000000u);
    if (!pixels || !lossless)
        return pixels;
    Reader r(body);
    r.skip(2); // the character id
    uint8_t format = r.u8();
    r.skip(4); // the size, already read
    // Stored as one less than the number of colours, so 255 means 256.
    int tableSize = format == 3 ? r.u8() + 1 : 0;
    if (r.failed() || format < 3 || format > 5 || (format == 4 && alpha))
        return pixels;
    // Room for 4 bytes a pixel, row padding and a full table of 256 four-byte entries; 10 by 10
    // pixels give 560 + 2048 = 2608.
    const size_t most = static_cast<size_t>(pixels->width() + 4) * pixels->height() * 4 + 1024 + 4 * 256;
    // The compressed data starts right after the header: at byte 8 with a table size, else at byte
    // 7.
    auto data = detail::inflateZlib(body.subspan(r.position()), most);
    if (data.ok())
        decodeLossless(*pixels, alpha, format, tableSize, data.value());
    return pixels;
}

} // namespace swf::bitmap
