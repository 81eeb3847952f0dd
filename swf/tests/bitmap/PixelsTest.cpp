// The script bitmap's pixel core: size limits, premultiplied storage as
// movies read it back, and every operation kept inside the bitmap.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "bitmap/Pixels.h"

namespace {

using swf::bitmap::PixelRect;
using swf::bitmap::Pixels;

Pixels make(int w, int h, bool transparent = true, uint32_t fill = 0) {
    std::optional<Pixels> p = Pixels::create(w, h, transparent, fill);
    EXPECT_TRUE(p.has_value());
    return p ? std::move(*p) : *Pixels::create(1, 1, true, 0);
}

// Row-major straight ARGB of the whole bitmap.
std::vector<uint32_t> all(const Pixels& p) {
    std::vector<uint32_t> out;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            out.push_back(p.getPixel32(x, y));
    return out;
}

TEST(Pixels, SizesOutsideTheLimitsAreRefused) {
    struct Case {
        int width, height, maxSide;
        bool made;
    };
    const Case cases[] = {
        {1, 1, Pixels::kMaxSide, true},
        {0, 5, Pixels::kMaxSide, false},
        {5, -1, Pixels::kMaxSide, false},
        {8191, 1, Pixels::kMaxSide, true},
        {8192, 1, Pixels::kMaxSide, false},
        {4096, 4096, Pixels::kMaxSide, false}, // one pixel over the area
        {4095, 4096, Pixels::kMaxSide, true},
        {2880, 2880, Pixels::kOldMaxSide, true},
        {2881, 1, Pixels::kOldMaxSide, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(Pixels::create(c.width, c.height, true, 0, c.maxSide).has_value(), c.made);
    }
}

TEST(Pixels, ColoursReadBackAsThePremultipliedStoreLeavesThem) {
    struct Case {
        bool transparent;
        uint32_t written, read;
    };
    const Case cases[] = {
        {true, 0xaabbccdd, 0xaabbccdc}, // translucent: the low bits of a channel are lost
        {true, 0x12345678, 0x12395571}, // very translucent: more of them
        {true, 0x98755432, 0x98755432},  {true, 0xff123456, 0xff123456}, // opaque pixels keep their colour
        {true, 0x00ffffff, 0x00000000},                                  // no alpha, no colour
        {false, 0x12345678, 0xff345678},                                 // an opaque bitmap ignores alpha
    };
    for (const Case& c : cases) {
        Pixels p = make(2, 2, c.transparent);
        p.setPixel32(1, 1, c.written);
        EXPECT_EQ(p.getPixel32(1, 1), c.read) << std::hex << c.written;
        EXPECT_EQ(p.getPixel(1, 1), c.read & 0xffffff);
    }
}

TEST(Pixels, PixelsOutsideReadZeroAndIgnoreWrites) {
    Pixels p = make(3, 3, true, 0xff0000ff);
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 3}}) {
        EXPECT_EQ(p.getPixel32(x, y), 0u);
        p.setPixel32(x, y, 0xffffffff);
    }
    EXPECT_EQ(all(p), std::vector<uint32_t>(9, 0xff0000ff));
}

TEST(Pixels, FillRectIsCutToTheBitmap) {
    Pixels p = make(3, 3);
    p.fillRect({-2, -2, 4, 4}, 0xff00ff00);
    p.fillRect({2, 2, 1000000000, 2000000000}, 0xff0000ff); // edges that overflow int
    const uint32_t G = 0xff00ff00, B = 0xff0000ff;
    EXPECT_EQ(all(p), (std::vector<uint32_t>{G, G, 0, G, G, 0, 0, 0, B}));
}

TEST(Pixels, ScrollKeepsWhatNothingMovesOnto) {
    Pixels p = make(3, 1);
    p.setPixel32(0, 0, 0xff000001);
    p.setPixel32(1, 0, 0xff000002);
    p.setPixel32(2, 0, 0xff000003);
    p.scroll(1, 0);
    EXPECT_EQ(all(p), (std::vector<uint32_t>{0xff000001, 0xff000001, 0xff000002}));
    p.scroll(-5, 0); // everything moves out: nothing changes
    EXPECT_EQ(all(p), (std::vector<uint32_t>{0xff000001, 0xff000001, 0xff000002}));
}

TEST(Pixels, CopyPixelsMergesOrReplacesAlpha) {
    Pixels dst = make(2, 1, true, 0xff0000ff);
    Pixels src = make(1, 1, true, 0x80ff0000);
    dst.copyPixels(src, {0, 0, 1, 1}, 0, 0, false);
    dst.copyPixels(src, {0, 0, 1, 1}, 1, 0, true);
    EXPECT_EQ(dst.getPixel32(0, 0), 0x80ff0000u); // replaced
    EXPECT_EQ(dst.getPixel32(1, 0), 0xff80007fu); // half red over blue
}

TEST(Pixels, FloodFillStopsAtOtherColours) {
    Pixels p = make(3, 3, true, 0xffffffff);
    p.fillRect({1, 0, 1, 3}, 0xff000000); // a wall down the middle
    p.floodFill(0, 0, 0xffff0000);
    const uint32_t R = 0xffff0000, K = 0xff000000, W = 0xffffffff;
    EXPECT_EQ(all(p), (std::vector<uint32_t>{R, K, W, R, K, W, R, K, W}));
    EXPECT_EQ(p.colorBounds(0xffffffff, W, true), (PixelRect{2, 0, 1, 3}));
    EXPECT_EQ(p.colorBounds(0xffffffff, W, false), (PixelRect{0, 0, 2, 3}));
    EXPECT_EQ(p.colorBounds(0xffffffff, 0xff123456, true), (PixelRect{}));
    EXPECT_EQ(p.colorBounds(0x00ff0000, 0x00ff0000, true), (PixelRect{0, 0, 3, 3})); // red and white
    EXPECT_EQ(p.colorBounds(0, 0x00ff0000, false), (PixelRect{})); // all equal under no mask
}

TEST(Pixels, ColorTransformClampsEachChannel) {
    Pixels p = make(1, 1, true, 0xff804020);
    p.colorTransform({0, 0, 1, 1}, {2, 0.5, 1, 1}, {0, 0, -64, 0});
    EXPECT_EQ(p.getPixel32(0, 0), 0xffff2000u);
}

} // namespace
