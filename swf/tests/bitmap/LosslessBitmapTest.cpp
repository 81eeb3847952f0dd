// Lossless bitmap bodies read into script pixels: each stored format, rows
// padded to 32 bits, alpha only in the second kind, and broken bodies refused.
#include <gtest/gtest.h>
#include <swf/Tag.h>
#include <zlib.h>

#include <optional>
#include <vector>

#include "bitmap/LosslessBitmap.h"

namespace {

using swf::bitmap::decodeLossless;
using swf::bitmap::Pixels;

// A body: character 1, the format, the size, the colour count when mapped,
// then `data` deflated.
std::vector<uint8_t> body(uint8_t format, int width, int height, const std::vector<uint8_t>& data,
                          int colours = 0) {
    std::vector<uint8_t> b{1,
                           0,
                           format,
                           static_cast<uint8_t>(width),
                           static_cast<uint8_t>(width >> 8),
                           static_cast<uint8_t>(height),
                           static_cast<uint8_t>(height >> 8)};
    // The count byte holds one less than the number of colours, so 2 is stored as 1. A format 3
    // body therefore needs colours to be at least 1.
    if (format == 3)
        b.push_back(static_cast<uint8_t>(colours - 1));
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> packed(size);
    EXPECT_EQ(compress(packed.data(), &size, data.data(), static_cast<uLong>(data.size())), Z_OK);
    // packed has the worst-case length, while compress has set size to the bytes really written,
    // and only those belong in the body.
    b.insert(b.end(), packed.begin(), packed.begin() + static_cast<long>(size));
    return b;
}

std::vector<uint32_t> straight(const Pixels& p) {
    std::vector<uint32_t> out;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            out.push_back(p.getPixel32(x, y));
    return out;
}

// Pixels must match exactly, rounding included: blue 0x40 under alpha 0x80 is 64 * 255 / 128 =
// 127.5, read as 0x7f. The 15-bit bytes 0x7c, 0x1f form 0x7c1f, full red and blue without green,
// which widens to 0xffff00ff, and the two zeros after them pad the row.
TEST(LosslessBitmap, ReadsEachFormat) {
    using swf::TagCode::DefineBitsLossless;
    using swf::TagCode::DefineBitsLossless2;
    struct Case {
        const char* what;
        uint16_t tag;
        std::vector<uint8_t> body;
        // Follows the tag and not the data: the first case has 0x80 in a pixel's leading byte and
        // must still come out opaque.
        bool transparent;
        std::vector<uint32_t> pixels; // straight ARGB, row by row
    };
    const Case cases[] = {
        {"32-bit, the first byte ignored",
         DefineBitsLossless,
         body(5, 2, 1, {0x00, 0x11, 0x22, 0x33, 0x80, 0xff, 0x00, 0x00}),
         false,
         {0xff112233, 0xffff0000}},
        {"32-bit premultiplied with alpha",
         DefineBitsLossless2,
         body(5, 2, 1, {0xff, 0x11, 0x22, 0x33, 0x80, 0x80, 0x00, 0x40}),
         true,
         {0xff112233, 0x80ff007f}},
        {"colour-mapped, rows padded to 4 bytes",
         DefineBitsLossless,
         body(3, 1, 2, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 1, 0, 0, 0, 0, 0, 0, 0}, 2),
         false,
         {0xff405060, 0xff102030}},
        {"colour-mapped with alpha; an index past the table is clear",
         DefineBitsLossless2,
         body(3, 2, 1, {0x00, 0x00, 0x40, 0x40, 0, 5, 0, 0}, 1),
         true,
         {0x400000ff, 0}},
        {"15-bit", DefineBitsLossless, body(4, 1, 1, {0x7c, 0x1f, 0, 0}), false, {0xffff00ff}},
    };
    for (const Case& c : cases) {
        std::optional<Pixels> p = decodeLossless(c.tag, c.body);
        ASSERT_TRUE(p) << c.what;
        EXPECT_EQ(p->transparent(), c.transparent) << c.what;
        // Comparing whole vectors catches a wrong number of pixels as well as a wrong colour.
        EXPECT_EQ(straight(*p), c.pixels) << c.what;
    }
}

TEST(LosslessBitmap, RefusesWhatItCannotRead) {
    using swf::TagCode::DefineBitsLossless;
    std::vector<uint8_t> broken = body(5, 1, 1, {1, 2, 3, 4});
    // Seven header bytes and the first two of the zlib stream remain, so the size can still be
    // read but no pixel can.
    broken.resize(9);
    const std::vector<uint8_t> cases[] = {
        {1, 0, 5, 1},                                  // cut off in the header
        body(7, 1, 1, {1, 2, 3, 4}),                   // no such format
        body(5, 0, 1, {}),                             // empty
        {1, 0, 5, 0xff, 0xff, 0xff, 0xff, 0x78, 0x9c}, // too large
        broken,                                        // nothing inflates
    };
    for (const auto& b : cases)
        EXPECT_FALSE(decodeLossless(DefineBitsLossless, b));
    // The body is well formed, so the tag number alone, one past the second lossless kind, must
    // cause the refusal.
    EXPECT_FALSE(decodeLossless(swf::TagCode::DefineBitsLossless2 + 1, body(5, 1, 1, {1, 2, 3, 4})));
}

} // namespace
