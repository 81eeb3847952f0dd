/*
 * Checks how applyDisabledLook recolours a surface in place. Each channel is shifted up or down by
 * the intensity, or by 2.5 times as much when it is below 128, then rounded and clamped to 0..255.
 * Pixels that equal the mask colour are skipped, and a result that happens to equal it is moved by
 * one, so see-through pixels and drawn pixels cannot swap roles.
 */
#include "DisabledLook.h"

#include <gtest/gtest.h>

#include <limits>

namespace glidebar::detail {
namespace {

struct ChannelCase {
    DISABLED_STYLE style;
    std::int32_t intense;
    std::int32_t value;
    std::int32_t expected;
};

TEST(DisabledLook, ChannelTransform) {
    const ChannelCase cases[] = {
        // Lighter by 20: dark channels move 2.5 times as far; not monotonic at 128.
        {gbShowLighter, 20, 0, 50},
        {gbShowLighter, 20, 100, 150},
        {gbShowLighter, 20, 127, 177},
        {gbShowLighter, 20, 128, 148},
        {gbShowLighter, 20, 255, 255},
        // Darker by 20.
        {gbShowDarker, 20, 200, 180},
        {gbShowDarker, 20, 100, 50},
        {gbShowDarker, 20, 10, 0},
        {gbShowDarker, 20, 128, 108},
        // The limits: halves round to the even neighbour.
        {gbShowLighter, 85, 0, 212},
        {gbShowLighter, 85, 1, 214},
        {gbShowLighter, 1, 0, 2},
        {gbShowLighter, 1, 1, 4},
        {gbShowLighter, 1, 2, 4},
        {gbShowLighter, 1, 3, 6},
        {gbShowDarker, 1, 1, 0}, // 1 - 2.5 = -1.5 -> -2 -> clamped
        {gbShowDarker, 1, 3, 0}, // 0.5 rounds to 0
        {gbShowDarker, 1, 4, 2}, // 1.5 rounds to 2
        {gbShowLighter, 0, 77, 77},
        // Any style value but gbShowDarker lightens.
        {static_cast<DISABLED_STYLE>(7), 20, 0, 50},
    };
    for (const auto& c : cases) {
        // Multiplying by 0x010101 puts the same value in all three channels. No input or expected
        // value in the table is 192, so the mask 0x00C0C0C0 never comes into play.
        Surface surface(1, 1, static_cast<Colour>(c.value) * 0x010101);
        applyDisabledLook(surface, 0x00C0C0C0, c.style, c.intense);
        const Colour expected = static_cast<Colour>(c.expected) * 0x010101;
        EXPECT_EQ(surface.row(0)[0], expected)
            << "style " << c.style << " intense " << c.intense << " value " << c.value;
    }
}

TEST(DisabledLook, WholePixels) {
    struct Case {
        Colour before;
        Colour after;
    };
    // In the last case the channels differ: 0xFF stays at the limit, 0x64 (100) goes to 150, which
    // is 0x96, and 0 goes to 50, which is 0x32. Each channel is therefore treated on its own.
    const Case cases[] = {
        {0x00000000, 0x00323232},
        {0x00808080, 0x00949494},
        {0x00FFFFFF, 0x00FFFFFF},
        {0x00FF6400, 0x00FF9632},
    };
    for (const auto& c : cases) {
        Surface surface(1, 1, c.before);
        applyDisabledLook(surface, 0x00C0C0C0, gbShowLighter, 20);
        EXPECT_EQ(surface.row(0)[0], c.after) << std::hex << c.before;
    }
}

// If it were not skipped, the mask pixel would become 0x00D43232 and a see-through area would turn
// solid.
TEST(DisabledLook, MaskPixelsStaySeeThrough) {
    Surface surface(2, 1, 0x00C00000);
    surface.row(0)[1] = 0x00000000;
    applyDisabledLook(surface, 0x00C00000, gbShowLighter, 20);
    EXPECT_EQ(surface.row(0)[0], 0x00C00000u);
    EXPECT_EQ(surface.row(0)[1], 0x00323232u);
}

// Black lightened by 20 is exactly this mask. Left alone, the drawn pixel would vanish in a later
// masked copy, so it gets one more in the lowest byte.
TEST(DisabledLook, AResultEqualToTheMaskIsNudged) {
    Surface surface(1, 1, 0x00000000);
    applyDisabledLook(surface, 0x00323232, gbShowLighter, 20);
    EXPECT_EQ(surface.row(0)[0], 0x00323233u);
}

TEST(DisabledLook, NudgeOfWhiteStaysInsideTheColourRange) {
    // 240 + 20 clamps to 255: white equals the mask, and +1 would leave the
    // 24 bits, so the pixel steps down instead.
    Surface surface(1, 1, 0x00F0F0F0);
    applyDisabledLook(surface, 0x00FFFFFF, gbShowLighter, 20);
    EXPECT_EQ(surface.row(0)[0], 0x00FFFFFEu);
}

// A negative intensity turns the direction round: the lowest 32-bit value makes the lighter style
// black and the darker style white. The large values overshoot the channel range and must end at
// its limits, for example 128 + 200 at 255.
TEST(DisabledLook, UncheckedIntensitiesFromSavedStateStayDefined) {
    for (std::int32_t intense :
         {200, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}) {
        Surface lighter(1, 1, 0x00808080);
        applyDisabledLook(lighter, 0x00C0C0C0, gbShowLighter, intense);
        Surface darker(1, 1, 0x00808080);
        applyDisabledLook(darker, 0x00C0C0C0, gbShowDarker, intense);
        EXPECT_EQ(lighter.row(0)[0], intense > 0 ? 0x00FFFFFFu : 0x00000000u) << intense;
        EXPECT_EQ(darker.row(0)[0], intense > 0 ? 0x00000000u : 0x00FFFFFFu) << intense;
    }
}

} // namespace
} // namespace glidebar::detail
