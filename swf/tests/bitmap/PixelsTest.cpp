// The script bitmap's pixel core: size limits, premultiplied storage as
// movies read it back, and every operation kept inside the bitmap.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "bitmap/PerlinNoise.h"
#include "AllPixels.h"
#include "bitmap/Pixels.h"

namespace {

using swf::bitmap::test::all;

using swf::bitmap::PixelRect;
using swf::bitmap::Pixels;

Pixels make(int w, int h, bool transparent = true, uint32_t fill = 0) {
    std::optional<Pixels> p = Pixels::create(w, h, transparent, fill);
    EXPECT_TRUE(p.has_value());
    return p ? std::move(*p) : *Pixels::create(1, 1, true, 0);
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
        {true, 0x90808080, 0x907f7f7f},  {true, 0x046a6a6a, 0x047f7f7f}, {true, 0xf7d6d6d6, 0xf7d5d5d5},
        {true, 0x1c444444, 0x1c404040}, // through the 8.8 reciprocal of alpha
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

TEST(Pixels, ColourBoundsOfOnlyTheTopLeftPixelAreEmpty) {
    struct Case {
        std::vector<std::pair<int, int>> green;
        PixelRect differing;
    };
    const Case cases[] = {
        {{{0, 0}}, {}},
        {{{0, 0}, {1, 1}}, {0, 0, 2, 2}},
        {{{1, 1}}, {1, 1, 1, 1}},
        {{{1, 0}}, {1, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        Pixels p = make(3, 3, true, 0xffffffff);
        for (auto [x, y] : c.green)
            p.setPixel32(x, y, 0xff00ff00);
        EXPECT_EQ(p.colorBounds(0xffffffff, 0xffffffff, false), c.differing);
        EXPECT_EQ(p.colorBounds(0xffffffff, 0xffffffff, true), (PixelRect{0, 0, 3, 3}));
    }
}

TEST(Pixels, OpaqueColourBoundsLeaveAlphaOutAndKeepTheWholeColour) {
    struct Case {
        uint32_t mask;
        uint32_t color;
        bool found; // every pixel matches (else none does)
    };
    const Case cases[] = {
        {0, 0x00ff0000, false},         // nothing masked still differs from red
        {0, 0, true},                   // but equals black
        {0xff, 0xdd, true},             // the blue channel alone
        {0xff000000, 0xaa000000, true}, // alpha never counts
        {0xffffffff, 0x00bbccdd, true}, // whatever alpha the colour gives
        {0xffffffff, 0xffbbccde, false},
    };
    Pixels p = make(3, 3, false, 0xaabbccdd);
    for (const Case& c : cases) {
        PixelRect all{0, 0, 3, 3};
        EXPECT_EQ(p.colorBounds(c.mask, c.color, true), c.found ? all : PixelRect{}) << std::hex << c.mask;
        EXPECT_EQ(p.colorBounds(c.mask, c.color, false), c.found ? PixelRect{} : all) << std::hex << c.mask;
    }
}

TEST(Pixels, ColorTransformClampsEachChannel) {
    Pixels p = make(1, 1, true, 0xff804020);
    p.colorTransform({0, 0, 1, 1}, {2, 0.5, 1, 1}, {0, 0, -64, 0});
    EXPECT_EQ(p.getPixel32(0, 0), 0xffff2000u);
}

} // namespace

TEST(Pixels, CopyChannelMovesOneChannelAndIgnoresUnknownFlags) {
    struct Case {
        int from, to;
        uint32_t read;
    };
    const Case cases[] = {
        {2, 4, 0xff112256},  // green into blue
        {8, 1, 0xffff2233},  // alpha into red
        {3, 4, 0xff112200},  // not one channel: reads as 0
        {2, 16, 0xff112233}, // no such destination: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to));
        Pixels dest = make(2, 1, false, 0xff112233);
        Pixels source = make(2, 1, false, 0xff345678);
        dest.copyChannel(source, {0, 0, 1, 1}, 1, 0, c.from, c.to);
        EXPECT_EQ(dest.getPixel32(0, 0), 0xff112233u); // outside the copied area
        EXPECT_EQ(dest.getPixel32(1, 0), c.read);
    }
}

TEST(Pixels, MergeMixesEachChannelByItsMultiplier) {
    Pixels dest = make(1, 1, false, 0xff000000);
    Pixels source = make(1, 1, false, 0xffffffff);
    dest.merge(source, {0, 0, 1, 1}, 0, 0, {256, 128, 0, 256});
    EXPECT_EQ(dest.getPixel32(0, 0), 0xffff7f00u);
    // Multipliers out of range are held to 0..256.
    dest.merge(source, {0, 0, 1, 1}, 0, 0, {-5, 999, 0, 256});
    EXPECT_EQ(dest.getPixel32(0, 0), 0xffffff00u);
}

TEST(Pixels, ThresholdCountsAndPaintsThePixelsThatPass) {
    Pixels source = make(2, 2, false, 0xff000000);
    source.setPixel32(1, 1, 0xffff0000);
    struct Case {
        Pixels::Compare op;
        bool copySource;
        int passed;
        uint32_t at00, at11;
    };
    const Case cases[] = {
        {Pixels::Compare::Equal, false, 1, 0xff0000ff, 0xff00ff00},
        {Pixels::Compare::NotEqual, false, 3, 0xff00ff00, 0xff0000ff},
        {Pixels::Compare::Less, true, 3, 0xff00ff00, 0xffff0000},
        {Pixels::Compare::GreaterOrEqual, true, 1, 0xff000000, 0xff00ff00},
    };
    for (const Case& c : cases) {
        Pixels dest = make(2, 2, false, 0xff0000ff);
        EXPECT_EQ(dest.threshold(source, {0, 0, 2, 2}, 0, 0, c.op, 0xffff0000, 0xff00ff00, 0xffffffff,
                                 c.copySource),
                  c.passed);
        EXPECT_EQ(dest.getPixel32(0, 0), c.at00);
        EXPECT_EQ(dest.getPixel32(1, 1), c.at11);
    }
}

TEST(Pixels, HitTestsSeeAlphaOnlyWhereBothBitmapsOverlap) {
    Pixels solid = make(2, 2, true, 0xff000000);
    Pixels faint = make(2, 2, true, 0x10000000);
    EXPECT_TRUE(solid.overlaps(0, 0, 255, solid, 1, 1, 255));
    EXPECT_FALSE(solid.overlaps(0, 0, 255, solid, 2, 0, 255)); // side by side, no shared pixel
    EXPECT_FALSE(solid.overlaps(0, 0, 1, faint, 0, 0, 0x11));
    EXPECT_TRUE(solid.overlaps(0, 0, 1, faint, 0, 0, 0x10));
    EXPECT_TRUE(solid.anyAlphaIn({1, 1, 5, 5}, 255));
    EXPECT_FALSE(solid.anyAlphaIn({2, 2, 5, 5}, 1));
    EXPECT_EQ(make(1, 1, false, 0).alphaAt(0, 0), 255); // opaque bitmaps hit everywhere
}

TEST(Pixels, DifferenceMarksColourAndAlphaChanges) {
    Pixels a = make(3, 1, true, 0xffffffff);
    Pixels b = make(3, 1, true, 0xffffffff);
    EXPECT_FALSE(a.difference(b).has_value());
    b.setPixel32(1, 0, 0xffef00ff);
    b.setPixel32(2, 0, 0xfeffffff);
    std::optional<Pixels> d = a.difference(b);
    ASSERT_TRUE(d.has_value());
    // Channels subtract modulo 256: this minus the other.
    EXPECT_EQ(all(*d), (std::vector<uint32_t>{0, 0xff10ff00, 0x01ffffff}));
}

TEST(Pixels, AnAlphaBitmapScalesWhatIsCopied) {
    Pixels dest = make(2, 1, true, 0);
    Pixels source = make(2, 1, false, 0xffffffff);
    Pixels mask = make(2, 1, true, 0);
    mask.setPixel32(1, 0, 0x80000000);
    dest.copyPixels(source, {0, 0, 2, 1}, 0, 0, false, {&mask, 0, 0});
    EXPECT_EQ(dest.getPixel32(0, 0), 0u);
    EXPECT_EQ(dest.getPixel32(1, 0) >> 24, 0x7fu);
    // An opaque destination lays a translucent copy over what it has.
    Pixels opaque = make(1, 1, false, 0xff000000);
    Pixels half = make(1, 1, true, 0x80ffffff);
    opaque.copyPixels(half, {0, 0, 1, 1}, 0, 0, false);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xff808080u);
}

TEST(Pixels, AnAlphaBitmapLeavesWhatItDoesNotCoverUntouched) {
    struct Case {
        int alphaX, alphaY;
        std::vector<uint32_t> expected;
    };
    const uint32_t D = 0xff0000ff, W = 0xfeffffff; // white, scaled by the full alpha
    const Case cases[] = {
        {0, 0, {W, W, D, D}},  // the alpha bitmap covers the first two columns
        {1, 0, {W, D, D, D}},  // moved on by one, only one
        {0, 1, {D, D, D, D}},  // below it, nothing
        {-2, 0, {D, D, W, W}}, // from before it, the last two
    };
    for (const Case& c : cases) {
        Pixels dest = make(4, 1, true, D);
        Pixels source = make(4, 1, false, W);
        Pixels mask = make(2, 1, true, 0xffffffff);
        dest.copyPixels(source, {0, 0, 4, 1}, 0, 0, false, {&mask, c.alphaX, c.alphaY});
        EXPECT_EQ(all(dest), c.expected) << c.alphaX << "," << c.alphaY;
    }
}

TEST(Pixels, NoiseRepeatsForTheSameSeedAndStaysInRange) {
    Pixels a = make(8, 8, true, 0), b = make(8, 8, true, 0), c = make(8, 8, true, 0);
    a.noise(7, 10, 20, 1, false);
    b.noise(7, 10, 20, 1, false);
    c.noise(8, 10, 20, 1, false);
    EXPECT_EQ(all(a), all(b));
    EXPECT_NE(all(a), all(c));
    for (uint32_t p : all(a)) {
        uint32_t alpha = p >> 24, red = (p >> 16) & 0xff;
        EXPECT_EQ(alpha, 255u); // alpha was not asked for
        EXPECT_GE(red, 10u);
        EXPECT_LE(red, 20u);
        EXPECT_EQ(p & 0xffff, 0u); // nor green and blue
    }
}

TEST(Pixels, NoiseDrawsTheSeededSequenceRowByRow) {
    // The first pixels of a 3x1 bitmap: what movies rely on for a seed.
    struct Case {
        int32_t seed;
        int low, high, channels;
        bool grayscale, transparent;
        std::vector<uint32_t> pixels;
    };
    const Case cases[] = {
        {1, 0, 255, 7, false, false, {0xffa7f1d9, 0xff2a82c8, 0xffd8fe43}},
        {0, 0, 255, 1, true, false, {0xffa7a7a7, 0xfff1f1f1, 0xffd9d9d9}},  // seed 0 counts as 1
        {-1, 0, 255, 1, true, false, {0xff4e4e4e, 0xffe2e2e2, 0xffb3b3b3}}, // and -1 as 2
        {128, 10, 255, 1, true, false, {0xff242424, 0xff3e3e3e, 0xff3e3e3e}},
        {128, 0, 10, 1, true, false, {0xff040404, 0xff020202, 0xff030303}},
        {128, 10, 2, 15, false, true, {0x0a000000, 0x0a000000, 0x0a000000}},   // a range turned round
        {128, 0, 255, 10, true, true, {0x907f7f7f, 0x3ae0e0e0, 0x1c404040}},   // grey, then alpha
        {128, 0, 255, 1, false, true, {0xff800000, 0xff900000, 0xffe00000}},   // alpha not asked for
        {128, 0, 255, 15, false, false, {0xff8090e0, 0xff3a441c, 0xff0656d6}}, // none drawn for opaque
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        Pixels p = make(3, 1, c.transparent, 0);
        p.noise(c.seed, c.low, c.high, c.channels, c.grayscale);
        EXPECT_EQ(all(p), c.pixels);
    }
}

TEST(Pixels, AFillWithANegativeSizeReachesBackFromItsCorner) {
    Pixels p = make(10, 10, false, 0xff000000);
    p.fillRect({15, 15, -8, -8}, 0xffffffff);
    EXPECT_EQ(p.getPixel32(6, 6), 0xff000000u);
    EXPECT_EQ(p.getPixel32(7, 7), 0xffffffffu);
    EXPECT_EQ(p.getPixel32(9, 9), 0xffffffffu);
    // The far corner of the widest rectangles is found without overflow.
    p.fillRect({INT32_MIN, INT32_MIN, -1, -1}, 0xff00ff00);
    p.fillRect({INT32_MAX, 0, INT32_MIN, 1}, 0xff0000ff);
    EXPECT_EQ(p.getPixel32(0, 0), 0xff0000ffu);
    EXPECT_EQ(p.getPixel32(0, 1), 0xff000000u);
}

namespace {

int countOf(const Pixels& p, uint32_t colour) {
    int n = 0;
    for (uint32_t v : all(p))
        n += v == colour;
    return n;
}

TEST(Pixels, ColorTransformOfAlphaAloneKeepsTheStoredColourAsAlphaRises) {
    struct Case {
        std::array<double, 4> multiplier, offset;
        uint32_t stored; // premultiplied
    };
    const Case cases[] = {
        {{1, 1, 1, 2}, {}, 0xfe7f0000},           // alpha doubles, the stored red stays
        {{1, 1, 1, 0.5}, {}, 0x3f3f0000},         // alpha halves, and the colour with it
        {{1, 1, 1, 2}, {0, 0, 0, 1}, 0xffff0000}, // with any offset the straight colour is kept
        {{2, 1, 1, 2}, {}, 0xfefe0000},           // as with any colour multiplier
    };
    for (const Case& c : cases) {
        Pixels p = make(1, 1, true, 0x7fff0000);
        ASSERT_EQ(p.premultiplied()[0], 0x7f7f0000u);
        p.colorTransform({0, 0, 1, 1}, c.multiplier, c.offset);
        EXPECT_EQ(p.premultiplied()[0], c.stored) << std::hex << c.stored;
    }
}

swf::bitmap::PerlinOptions perlin(int octaves, bool fractal, int channels, bool grayscale = false,
                                  int32_t seed = 100) {
    swf::bitmap::PerlinOptions o;
    o.baseX = 3;
    o.baseY = 3;
    o.octaves = octaves;
    o.seed = seed;
    o.fractal = fractal;
    o.channels = channels;
    o.grayscale = grayscale;
    return o;
}

std::vector<uint32_t> perlinPixels(const swf::bitmap::PerlinOptions& o, bool transparent = false) {
    Pixels p = make(6, 6, transparent, 0xff123456);
    p.perlinNoise(o);
    return p.premultiplied();
}

TEST(Pixels, PerlinNoiseIsZeroOnTheLatticeAndRepeatsForASeed) {
    struct Case {
        bool fractal;
        int octaves;
        uint32_t origin; // the top left pixel, on a lattice point whatever the seed
    };
    const Case cases[] = {
        {false, 1, 0xff000000}, {false, 4, 0xff000000}, {true, 1, 0xff7f7f7f}, {true, 4, 0xff7f7f7f}};
    for (const Case& c : cases)
        for (int32_t seed : {1, 100, -7}) {
            const auto first = perlinPixels(perlin(c.octaves, c.fractal, 7, false, seed));
            EXPECT_EQ(first[0], c.origin) << c.fractal << " " << c.octaves << " " << seed;
            EXPECT_EQ(first, perlinPixels(perlin(c.octaves, c.fractal, 7, false, seed)));
            EXPECT_NE(first, perlinPixels(perlin(c.octaves, c.fractal, 7, false, seed + 1)));
        }
    // No octaves: nothing but the middle (fractal) or nothing at all.
    for (uint32_t p : perlinPixels(perlin(0, true, 7)))
        EXPECT_EQ(p, 0xff7f7f7fu);
    for (uint32_t p : perlinPixels(perlin(0, false, 7)))
        EXPECT_EQ(p, 0xff000000u);
}

TEST(Pixels, PerlinNoiseGivesEachChannelAskedForTheNextField) {
    const auto rgb = perlinPixels(perlin(2, false, 7));
    auto channel = [](const std::vector<uint32_t>& pixels, int shift) {
        std::vector<uint32_t> out;
        for (uint32_t p : pixels)
            out.push_back(p >> shift & 0xff);
        return out;
    };
    const auto first = channel(rgb, 16), second = channel(rgb, 8);
    EXPECT_NE(first, second);
    EXPECT_EQ(channel(perlinPixels(perlin(2, false, 2)), 8), first); // green alone takes the first
    EXPECT_EQ(channel(perlinPixels(perlin(2, false, 4)), 16), std::vector<uint32_t>(36, 0));
    EXPECT_EQ(channel(perlinPixels(perlin(2, false, 6)), 0), second); // blue after green
    // A grey takes the first field for all three colours, whatever the bits.
    for (int channels : {0, 1, 4, 7}) {
        const auto grey = perlinPixels(perlin(2, false, channels, true));
        EXPECT_EQ(channel(grey, 16), first) << channels;
        EXPECT_EQ(channel(grey, 8), first) << channels;
        EXPECT_EQ(channel(grey, 0), first) << channels;
    }
    // Alpha takes the field after the grey's, and no stored colour passes it.
    const auto translucent = perlinPixels(perlin(2, false, 9, true), true);
    EXPECT_EQ(channel(translucent, 24), second);
    for (size_t i = 0; i < translucent.size(); ++i)
        EXPECT_EQ(translucent[i] >> 16 & 0xff, std::min(first[i], second[i])) << i;
    // An opaque bitmap stays opaque.
    EXPECT_EQ(channel(perlinPixels(perlin(2, false, 15)), 24), std::vector<uint32_t>(36, 255));
}

} // namespace

TEST(Pixels, DissolveWalksEveryPixelOfTheAreaOnce) {
    // Each call moves numPixels + 1 pixels from its seed on and answers the
    // seed to go on from, so calls in a row add numPixels each until the
    // area (cut to both bitmaps) is full.
    struct Case {
        int width, height;
        PixelRect area;
        int dx, dy;
        uint32_t numPixels;
        int areaPixels;
    };
    const Case cases[] = {
        {10, 10, {0, 0, 10, 10}, 0, 0, 1, 100}, {10, 10, {0, 0, 10, 10}, 0, 0, 3, 100},
        {150, 2, {0, 0, 150, 2}, 0, 0, 5, 300}, {10, 10, {-1, 3, 4, 8}, 0, 0, 1, 21},
        {10, 10, {0, 0, 3, 7}, 5, 4, 1, 18},    {10, 10, {14, 3, 4, 8}, 0, 0, 1, 0},
    };
    const uint32_t red = 0xffff0000;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " by " +
                     std::to_string(c.numPixels));
        Pixels p = make(c.width, c.height, false, 0xffcccccc);
        int32_t seed = 0;
        int expected = std::min(c.areaPixels, static_cast<int>(c.numPixels) + 1);
        for (int round = 0; round < c.areaPixels + 2; ++round) {
            seed = p.pixelDissolve(p, c.area, c.dx, c.dy, seed, c.numPixels, red);
            EXPECT_EQ(countOf(p, red), expected);
            expected = std::min(c.areaPixels, expected + static_cast<int>(c.numPixels));
        }
    }
    // No pixels asked for: one moved, and the seed comes back as it was.
    Pixels p = make(4, 4, false, 0xffcccccc);
    EXPECT_EQ(p.pixelDissolve(p, {0, 0, 4, 4}, 0, 0, 100, 0, red), 100);
    EXPECT_EQ(countOf(p, red), 1);
    // From another bitmap, its pixels land in the same places.
    Pixels from = make(4, 4, false, 0xff00ff00);
    p.pixelDissolve(from, {0, 0, 2, 2}, 1, 1, 7, 10, red);
    EXPECT_EQ(all(p)[5], 0xff00ff00u);
    EXPECT_EQ(all(p)[10], 0xff00ff00u);
}

TEST(Pixels, DrawGoesThroughTheMatrixInsideTheClip) {
    Pixels source = make(50, 50, false, 0xffff0000);
    const std::array<double, 4> same{1, 1, 1, 1}, none{0, 0, 0, 0};
    struct Case {
        swf::Matrix matrix;
        std::optional<PixelRect> clip;
        int x, y;
        uint32_t expected;
    };
    const Case cases[] = {
        {{}, PixelRect{10, 10, 20, 20}, 10, 10, 0xffff0000},
        {{}, PixelRect{10, 10, 20, 20}, 29, 29, 0xffff0000},
        {{}, PixelRect{10, 10, 20, 20}, 9, 9, 0xff0000ff},
        {{}, PixelRect{10, 10, 20, 20}, 30, 30, 0xff0000ff},
        {{1, 0, 0, 1, 45, 45}, std::nullopt, 44, 44, 0xff0000ff}, // moved: nothing before its corner
        {{1, 0, 0, 1, 45, 45}, std::nullopt, 45, 45, 0xffff0000},
        {{0.1, 0, 0, 0.1, 0, 0}, std::nullopt, 4, 4, 0xffff0000}, // shrunk to 5 x 5
        {{0.1, 0, 0, 0.1, 0, 0}, std::nullopt, 5, 5, 0xff0000ff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Pixels target = make(50, 50, false, 0xff0000ff);
        target.draw(source, c.matrix, same, none, c.clip, false);
        EXPECT_EQ(target.getPixel32(c.x, c.y), c.expected);
    }
    // The colour goes through multiplier and offset, and a translucent result is laid over.
    Pixels target = make(1, 1, false, 0xff0000ff);
    target.draw(source, {}, {1, 1, 1, 0.5}, {0, 255, 0, 0}, std::nullopt, false);
    EXPECT_EQ(target.getPixel32(0, 0), 0xff7f7f80u);
}
