/*
 * Checks the copy that leaves out pixels of the mask colour, which is how see-through parts of a
 * picture are kept. MaskedBlt writes into the destination, clips the rectangle to both surfaces
 * and returns 0 for a negative size. The tests fill small surfaces with known colours, copy once
 * and look at which destination pixels changed.
 */
#include "MaskedBlt.h"

#include <gtest/gtest.h>

namespace glidebar::detail {
namespace {

constexpr Colour kMask = 0x00C0C0C0;
constexpr Colour kDest = 0x00112233;

Surface filled(std::int32_t w, std::int32_t h, Colour c) {
    return Surface(w, h, c);
}

TEST(MaskedBlt, AllMaskSourceLeavesDestinationUnchanged) {
    Surface dest = filled(4, 3, kDest);
    Surface source = filled(4, 3, kMask);
    // Nothing is written, yet the call succeeds: a non-zero return does not mean that pixels
    // changed.
    EXPECT_NE(MaskedBlt(dest, 0, 0, 4, 3, source, 0, 0, kMask), 0);
    for (Colour c : dest.picture().pixels)
        EXPECT_EQ(c, kDest);
}

TEST(MaskedBlt, SourceWithoutMaskIsAPlainCopy) {
    Surface dest = filled(4, 3, kDest);
    Surface source(4, 3, 0);
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 4; ++x)
            source.row(y)[x] = static_cast<Colour>(0x10 * y + x);
    MaskedBlt(dest, 0, 0, 4, 3, source, 0, 0, kMask);
    EXPECT_EQ(dest.picture().pixels, source.picture().pixels);
}

// The match must be exact. Each source is one step away from the mask in a single channel, so a
// comparison with a tolerance, or one that skips a channel, would lose a drawn pixel.
TEST(MaskedBlt, PixelsOffByOneInAnyChannelAreCopied) {
    const Colour nearMask[] = {kMask + 1,     kMask - 1,       kMask + 0x100,
                               kMask - 0x100, kMask + 0x10000, kMask - 0x10000};
    for (Colour near : nearMask) {
        Surface dest = filled(1, 1, kDest);
        Surface source = filled(1, 1, near);
        MaskedBlt(dest, 0, 0, 1, 1, source, 0, 0, kMask);
        EXPECT_EQ(dest.row(0)[0], near) << std::hex << near;
    }
}

TEST(MaskedBlt, MixedSourceCopiesOnlyTheOpaquePixels) {
    Surface dest = filled(3, 1, kDest);
    Surface source(3, 1, 0);
    source.row(0)[0] = 0x00000001;
    source.row(0)[1] = kMask;
    source.row(0)[2] = 0x00FFFFFF;
    MaskedBlt(dest, 0, 0, 3, 1, source, 0, 0, kMask);
    EXPECT_EQ(dest.row(0)[0], 0x00000001u);
    EXPECT_EQ(dest.row(0)[1], kDest);
    EXPECT_EQ(dest.row(0)[2], 0x00FFFFFFu);
}

// The mask's top byte is ignored. If it were compared, the source pixel would not match and would
// overwrite the destination.
TEST(MaskedBlt, MaskComparesTheLowTwentyFourBits) {
    Surface dest = filled(1, 1, kDest);
    Surface source = filled(1, 1, kMask);
    MaskedBlt(dest, 0, 0, 1, 1, source, 0, 0, 0xFF000000 | kMask);
    EXPECT_EQ(dest.row(0)[0], kDest);
}

struct ClipCase {
    const char* name;
    std::int32_t x, y, width, height, sourceX, sourceY;
    int copied; // pixels of the 4 x 4 destination that change
};

// Clipping moves both rectangles together: with a source offset of -1, a 2 x 2 copy loses its
// first row and column and leaves one pixel. In "far away", x + width exceeds 32 bits, so the sum
// must not wrap into the visible range.
TEST(MaskedBlt, RectanglesReachingOutsideEitherSurfaceAreClipped) {
    const ClipCase cases[] = {
        {"inside", 1, 1, 2, 2, 0, 0, 4},
        {"past destination", 3, 3, 5, 5, 0, 0, 1},
        {"negative destination", -1, -1, 3, 3, 0, 0, 4},
        {"past source", 0, 0, 4, 4, 1, 1, 4}, // the 3 x 3 source reaches 2 x 2 of it
        {"negative source", 0, 0, 2, 2, -1, -1, 1},
        {"zero size", 0, 0, 0, 4, 0, 0, 0},
        {"far away", 2147483000, 0, 1000, 1, 0, 0, 0},
        {"huge source offset", 0, 0, 4, 4, -2147483647, 0, 0},
    };
    for (const auto& c : cases) {
        Surface dest = filled(4, 4, kDest);
        Surface source = filled(3, 3, 0x00000001);
        MaskedBlt(dest, c.x, c.y, c.width, c.height, source, c.sourceX, c.sourceY, kMask);
        int changed = 0;
        // The source colour is neither the mask nor kDest, so every copied pixel counts as a
        // change.
        for (Colour p : dest.picture().pixels)
            changed += p != kDest;
        EXPECT_EQ(changed, c.copied) << c.name;
    }
}

// The source has no mask pixels, so any copying at all would show in the destination.
TEST(MaskedBlt, NegativeSizeFailsAndCopiesNothing) {
    Surface dest = filled(2, 2, kDest);
    Surface source = filled(2, 2, 0);
    EXPECT_EQ(MaskedBlt(dest, 0, 0, -1, 2, source, 0, 0, kMask), 0);
    EXPECT_EQ(MaskedBlt(dest, 0, 0, 2, -5, source, 0, 0, kMask), 0);
    for (Colour c : dest.picture().pixels)
        EXPECT_EQ(c, kDest);
}

} // namespace
} // namespace glidebar::detail
