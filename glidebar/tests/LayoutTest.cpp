/*
 * Drives a control through its setters and checks the geometry in its state, the composed image
 * and what the host is given. The control is as long as slider and pointer together along the
 * direction of travel and as wide as the larger one across it. The face is built from mask colour,
 * slider, left picture and pointer in that order, and the disabled look is applied to the result.
 * Not every setter redraws, so the tests often finish with setCurPosition, which redraws even when
 * the position stays the same.
 */
#include "DisabledLook.h"
#include "SliderFixture.h"

namespace glidebar::testing {
namespace {

using Layout = SliderFixture;

// One row of pictures and the geometry they must give. pointerCross is the pointer's offset across
// the direction of travel: y for the horizontal orientations, x for the others.
struct LayoutCase {
    const char* name;
    std::int32_t sliderW, sliderH, pointerW, pointerH;
    SLIDER_ORIENTATION orientation;
    std::int32_t controlW, controlH, sliderX, sliderY, pointerCross;
};

// The slider starts half a pointer in, and the smaller picture is centred across. Halves go to the
// even number: a pointer 7 wide gives 3.5 and so 4, one 5 wide gives 2.5 and so 2. An orientation
// outside the enumeration is laid out as vertical.
TEST_F(Layout, SizesAndPlacesFromThePictures) {
    const LayoutCase cases[] = {
        {"seek bar", 320, 18, 30, 18, gbLeftRight, 350, 18, 15, 0, 0},
        {"built-in horizontal", 30, 5, 6, 17, gbLeftRight, 36, 17, 3, 6, 0},
        {"built-in vertical", 30, 5, 6, 17, gbTopBottom, 30, 22, 0, 8, 12},
        {"pointer 7 wide", 30, 5, 7, 17, gbLeftRight, 37, 17, 4, 6, 0},
        {"pointer 5 wide", 30, 5, 5, 17, gbRightLeft, 35, 17, 2, 6, 0},
        {"slider taller", 30, 20, 6, 9, gbLeftRight, 36, 20, 3, 0, 6},      // 5.5 -> 6
        {"slider taller even", 30, 20, 6, 7, gbLeftRight, 36, 20, 3, 0, 6}, // 6.5 -> 6
        {"vertical pointer wider", 5, 30, 17, 6, gbBottomTop, 17, 36, 6, 3, 0},
        {"outside the enumeration", 30, 5, 6, 17, static_cast<SLIDER_ORIENTATION>(42), 30, 22, 0, 8, 12},
    };
    for (const auto& c : cases) {
        // The same control is used for every row, so each layout must replace the one before it
        // completely.
        ASSERT_TRUE(control.setImageSlider(solidPicture(c.sliderW, c.sliderH, 0)).ok());
        ASSERT_TRUE(control.setImagePointer(solidPicture(c.pointerW, c.pointerH, 0)).ok());
        ASSERT_TRUE(control.setOrientation(c.orientation).ok());
        EXPECT_EQ(state().controlWidth, c.controlW) << c.name;
        EXPECT_EQ(state().controlHeight, c.controlH) << c.name;
        EXPECT_EQ(state().sliderX, c.sliderX) << c.name;
        EXPECT_EQ(state().sliderY, c.sliderY) << c.name;
        const bool horizontal = c.orientation == gbLeftRight || c.orientation == gbRightLeft;
        EXPECT_EQ(horizontal ? state().pointerY : state().pointerX, c.pointerCross) << c.name;
        EXPECT_EQ(host.sizes.back(), std::make_pair(c.controlW, c.controlH)) << c.name;
        EXPECT_EQ(host.shown.width, c.controlW) << c.name;
        EXPECT_EQ(host.shown.height, c.controlH) << c.name;
        EXPECT_TRUE(host.maskIsPicture);
    }
}

// With equal heights neither picture needs centring, so both offsets across must be 0.
TEST_F(Layout, EqualHeightsTakeTheSecondBranch) {
    ASSERT_TRUE(control.setImageSlider(solidPicture(30, 9, 0)).ok());
    ASSERT_TRUE(control.setImagePointer(solidPicture(6, 9, 0)).ok());
    EXPECT_EQ(state().sliderY, 0);
    EXPECT_EQ(state().pointerY, 0);
    EXPECT_EQ(state().controlHeight, 9);
}

TEST_F(Layout, SeekBarPointerRunsFromZeroToTheSliderLength) {
    makeSeekBar(1000);
    ASSERT_TRUE(control.setCurPosition(0).ok());
    EXPECT_EQ(state().pointerX, 0);
    ASSERT_TRUE(control.setCurPosition(1000).ok());
    EXPECT_EQ(state().pointerX, 320);
    // The position stays at 1000 while the direction turns round, so the far end is now at x 0.
    // The setter alone moves the pointer.
    ASSERT_TRUE(control.setOrientation(gbRightLeft).ok());
    EXPECT_EQ(state().pointerX, 0);
}

// The host calls Relayout from inside the resize callback, so the control is entered again while
// the outer Relayout is still running. Both passes must agree on 36 x 17.
TEST_F(Layout, HostAnsweringTheResizeGetsTheSameResult) {
    int nested = 0;
    std::pair<std::int32_t, std::int32_t> current{0, 0};
    host.onResize = [&](std::int32_t w, std::int32_t h) {
        if (current == std::make_pair(w, h))
            return;
        // The size is stored before the nested call, so that a repeat of the same size returns
        // early instead of recursing without end.
        current = {w, h};
        ++nested;
        ASSERT_TRUE(control.Relayout().ok());
    };
    ASSERT_TRUE(control.Relayout().ok());
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(current, std::make_pair(36, 17));
    EXPECT_EQ(host.shown.width, 36);
}

// Solid pictures make the composition easy to read: slider S, left L,
// pointer P with a see-through column, mask M.
constexpr Colour kS = 0x00000011, kL = 0x00000022, kP = 0x00000033, kM = 0x00C0C0C0;

// Sets up a control of 24 x 6: the slider begins at x 2, half the pointer's width, and at y 1,
// half the height difference of 2. Half-way along, the pointer sits at x 10.
class Composition : public SliderFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(control.setImageSlider(solidPicture(20, 4, kS)).ok());
        ASSERT_TRUE(control.setImageLeft(solidPicture(20, 4, kL)).ok());
        // Pointer 4 x 6 whose second column is the mask colour.
        ASSERT_TRUE(control
                        .setImagePointer(patternPicture(
                            4, 6, [](std::int32_t x, std::int32_t) { return x == 1 ? kM : kP; }))
                        .ok());
    }
    Colour at(std::int32_t x, std::int32_t y) const { return control.image().at(x, y); }
};

TEST_F(Composition, LeftToRightLayersSliderLeftAndPointer) {
    ASSERT_TRUE(control.setCurPosition(5).ok()); // pointer at x 10
    ASSERT_EQ(state().sliderX, 2);
    ASSERT_EQ(state().sliderY, 1);
    ASSERT_EQ(state().pointerX, 10);
    for (std::int32_t x = 0; x < 24; ++x) {
        // The left picture ends at x 12, which is slider start 2 plus pointer offset 10 and lies
        // under the middle of the pointer. Columns 0, 1, 22 and 23 are margin.
        Colour expected = x < 2 || x >= 22 ? kM : x < 12 ? kL : kS;
        // Column 11 is the pointer's see-through one, so it keeps the colour of the left picture
        // beneath.
        if (x >= 10 && x < 14)
            expected = x == 11 ? expected : kP;
        EXPECT_EQ(at(x, 2), expected) << x;
        // Rows above and below the slider show only the pointer.
        EXPECT_EQ(at(x, 0), x >= 10 && x < 14 && x != 11 ? kP : kM) << x;
    }
}

struct OrientationCase {
    SLIDER_ORIENTATION orientation;
    std::int32_t position;
    // Probes along the slider's middle line: slider offset -> expected colour.
    std::vector<std::pair<std::int32_t, Colour>> probes;
};

// Position 2 of 10 on 20 pixels is an offset of 4. Going forward, the left picture covers offsets
// 0 to 3; in the reverse orientations the pointer is at 16, and it covers 16 to 19.
TEST_F(Composition, LeftPictureCoversTheSideBeforeThePointer) {
    const OrientationCase cases[] = {
        {gbLeftRight, 2, {{0, kL}, {3, kL}, {4, kS}, {19, kS}}},
        {gbRightLeft, 2, {{0, kS}, {15, kS}, {16, kL}, {19, kL}}},
        {gbTopBottom, 2, {{0, kL}, {3, kL}, {4, kS}, {19, kS}}},
        {gbBottomTop, 2, {{0, kS}, {15, kS}, {16, kL}, {19, kL}}},
    };
    for (const auto& c : cases) {
        // Square pictures give the same length of 20 in both directions, so one set of probes can
        // serve horizontal and vertical cases.
        ASSERT_TRUE(control.setImageSlider(solidPicture(20, 20, kS)).ok());
        ASSERT_TRUE(control.setImageLeft(solidPicture(20, 20, kL)).ok());
        ASSERT_TRUE(control.setImagePointer(nullptr).ok()); // keep the pointer out of the probes
        ASSERT_TRUE(control.setOrientation(c.orientation).ok());
        ASSERT_TRUE(control.setCurPosition(c.position).ok());
        const bool horizontal = c.orientation == gbLeftRight || c.orientation == gbRightLeft;
        for (auto [offset, colour] : c.probes) {
            const std::int32_t x = horizontal ? state().sliderX + offset : state().sliderX + 10;
            const std::int32_t y = horizontal ? state().sliderY + 10 : state().sliderY + offset;
            EXPECT_EQ(at(x, y), colour) << c.orientation << " offset " << offset;
        }
    }
}

TEST_F(Composition, ReverseLeftPictureIsReadUnderItsOwnPlace) {
    // A left picture whose pixels name their column shows, over the covered
    // part, the column of the slider pixel beneath.
    ASSERT_TRUE(control.setImageSlider(solidPicture(320, 18, kS)).ok());
    ASSERT_TRUE(
        control
            .setImageLeft(patternPicture(
                320, 18, [](std::int32_t x, std::int32_t) { return static_cast<Colour>(0x1000 + x); }))
            .ok());
    ASSERT_TRUE(control.setImagePointer(solidPicture(30, 18, kM)).ok()); // invisible pointer
    ASSERT_TRUE(control.setOrientation(gbRightLeft).ok());
    ASSERT_TRUE(control.setCurPosition(5).ok()); // pointer at 160
    // If the copy began at column 0 of the left picture, offset 160 would show 0x1000 instead of
    // 0x10A0. The 15 is the margin left by the pointer, which is 30 wide.
    for (std::int32_t k : {160, 200, 319})
        EXPECT_EQ(at(15 + k, 5), static_cast<Colour>(0x1000 + k)) << k;
    // The pixel just before the pointer offset is still plain slider, so the covered part starts
    // at exactly 160.
    EXPECT_EQ(at(15 + 159, 5), kS);
}

TEST_F(Composition, MissingLeftOrPointerPictureIsNotDrawn) {
    ASSERT_TRUE(control.setCurPosition(5).ok());
    ASSERT_TRUE(control.setImageLeft(nullptr).ok());
    // Removing the left picture does not redraw by itself; setting the same position again does.
    ASSERT_TRUE(control.setCurPosition(5).ok());
    EXPECT_EQ(at(4, 2), kS); // no left picture
    EXPECT_EQ(at(10, 2), kP);
    ASSERT_TRUE(control.setImagePointer(nullptr).ok());
    // The layout reserves a pointer of size 0.
    EXPECT_EQ(state().controlWidth, 20);
    EXPECT_EQ(state().controlHeight, 4);
    for (Colour c : control.image().pixels)
        EXPECT_EQ(c, kS);
}

// Neither setter may touch the host or the image. The image is copied first, so the comparison is
// with the pixels as they were before the calls.
TEST_F(Composition, StyleAndLeftPictureShowOnlyFromTheNextRedraw) {
    ASSERT_TRUE(control.setCurPosition(5).ok());
    const int shows = host.showCount;
    const Picture before = control.image();
    ASSERT_TRUE(control.setImageLeft(solidPicture(20, 4, 0x00000044)).ok());
    ASSERT_TRUE(control.setStyle(gbStyleDiscrete).ok());
    EXPECT_EQ(host.showCount, shows);
    EXPECT_EQ(control.image().pixels, before.pixels);
    ASSERT_TRUE(control.setCurPosition(5).ok());
    EXPECT_EQ(at(4, 2), 0x00000044u);
}

TEST_F(Composition, DisabledLookSparesTheMaskColour) {
    ASSERT_TRUE(control.setCurPosition(5).ok());
    const Picture enabled = control.image();
    ASSERT_TRUE(control.setEnabled(false).ok());
    const Picture& disabled = control.image();
    ASSERT_EQ(disabled.pixels.size(), enabled.pixels.size());
    for (std::size_t i = 0; i < enabled.pixels.size(); ++i) {
        const Colour c = enabled.pixels[i];
        if (c == kM) {
            EXPECT_EQ(disabled.pixels[i], kM);
        } else {
            // Dark channels move 2.5 x 20: 0 becomes 50, red 17 becomes 67 and so on.
            const Colour expectedRed = (c & 0xFF) + 50;
            // Green and blue are 0 in these pictures and become 50, which is 0x32. The red sum is
            // at most 51 + 50, so it cannot carry into the next channel.
            EXPECT_EQ(disabled.pixels[i], 0x00323200u | expectedRed) << i;
        }
    }
    // Unlike setStyle, this setter redraws at once while the control is disabled.
    ASSERT_TRUE(control.setDisabledStyle(gbShowDarker).ok());
    EXPECT_EQ(at(0, 0), kM);
    EXPECT_EQ(at(16, 2), 0u); // darker: 17 - 50 clamps to 0
}

// The disabled face must be exactly the disabled look applied to every pixel
// of the enabled face, whatever the pictures, mask colour and strength, and
// must follow every change of them.
TEST_F(Layout, DisabledFaceIsTheLookOfTheEnabledFace) {
    struct Case {
        SLIDER_ORIENTATION orientation;
        Colour mask;
        DISABLED_STYLE style;
        std::int32_t intense;
    };
    // Several masks are chosen to collide with results. Black lightened by 20 becomes 0x00323232,
    // and 0x00F0F0F0 lightened by 85 clamps to white, so the step away from the mask colour is
    // exercised as well.
    const Case cases[] = {
        {gbLeftRight, 0x00C00000, gbShowLighter, 20}, {gbRightLeft, 0x00C00000, gbShowDarker, 20},
        {gbTopBottom, 0x00323232, gbShowLighter, 20}, {gbBottomTop, 0x00FFFFFF, gbShowLighter, 85},
        {gbLeftRight, 0x00000000, gbShowDarker, 1},   {gbRightLeft, 0x00FFFFFE, gbShowLighter, 0},
    };
    // Pictures mixing black, white, greys and see-through pixels of each mask.
    auto colourful = [](std::int32_t w, std::int32_t h, Colour seed, Colour see) {
        return patternPicture(w, h, [=](std::int32_t x, std::int32_t y) {
            // 0x7F and 0x80 lie on either side of the value where the channel shift changes
            // strength.
            const Colour palette[] = {0x00000000, 0x00FFFFFF, 0x00808080, 0x007F7F7F, see, seed, 0x00F0F0F0};
            // As 3 and 7 share no factor, any seven neighbouring columns go through the whole
            // palette.
            return palette[(x * 3 + y + seed) % 7];
        });
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(control.setEnabled(true).ok());
        ASSERT_TRUE(control.setMaskColor(c.mask).ok());
        ASSERT_TRUE(control.setImageSlider(colourful(40, 12, 0x00102030, c.mask)).ok());
        ASSERT_TRUE(control.setImageLeft(colourful(40, 12, 0x00405060, c.mask)).ok());
        ASSERT_TRUE(control.setImagePointer(colourful(8, 16, 0x00708090, c.mask)).ok());
        ASSERT_TRUE(control.setOrientation(c.orientation).ok());
        ASSERT_TRUE(control.setDisabledStyle(c.style).ok());
        ASSERT_TRUE(control.setDisabledIntense(c.intense).ok());
        for (std::int32_t position : {0, 3, 10}) {
            // The control is enabled again for each position, so that its image is the plain face
            // from which the expected result is computed.
            ASSERT_TRUE(control.setEnabled(true).ok());
            ASSERT_TRUE(control.setCurPosition(position).ok());
            // The expected face comes from the same routine applied to a copy of the whole image.
            // The control may build its disabled face in another way, but must match it pixel for
            // pixel.
            detail::Surface expected(control.image().width, control.image().height, 0);
            expected.pixels() = control.image().pixels;
            detail::applyDisabledLook(expected, c.mask, c.style, c.intense);
            ASSERT_TRUE(control.setEnabled(false).ok());
            EXPECT_EQ(control.image().pixels, expected.picture().pixels)
                << "orientation " << c.orientation << " mask " << std::hex << c.mask << " position "
                << position;
            EXPECT_EQ(host.shown.pixels, expected.picture().pixels);
        }
    }
}

TEST_F(Layout, DisabledFaceFollowsChangesWhileDisabled) {
    ASSERT_TRUE(control.setImageSlider(solidPicture(20, 4, 0x00000000)).ok());
    ASSERT_TRUE(control.setImagePointer(nullptr).ok());
    ASSERT_TRUE(control.setImageLeft(nullptr).ok());
    ASSERT_TRUE(control.setEnabled(false).ok());
    EXPECT_EQ(control.image().at(0, 0), 0x00323232u);
    ASSERT_TRUE(control.setDisabledIntense(1).ok());
    EXPECT_EQ(control.image().at(0, 0), 0x00020202u);
    ASSERT_TRUE(control.setDisabledStyle(gbShowDarker).ok());
    EXPECT_EQ(control.image().at(0, 0), 0x00000000u);
    ASSERT_TRUE(control.setImageSlider(solidPicture(20, 4, 0x00808080)).ok());
    EXPECT_EQ(control.image().at(0, 0), 0x007F7F7Fu);
    // The new mask equals the face colour 0x007F7F7F, so the drawn pixels step up by one to stay
    // visible.
    ASSERT_TRUE(control.setMaskColor(0x007F7F7F).ok());
    EXPECT_EQ(control.image().at(0, 0), 0x007F7F80u);
    // Enabling brings back the slider's own colour, so the disabled look must not have altered the
    // stored picture.
    ASSERT_TRUE(control.setEnabled(true).ok());
    EXPECT_EQ(control.image().at(0, 0), 0x00808080u);
}

// The pointer field is the expected offset along the direction of travel.
struct DiscreteCase {
    WHAT_STYLE style;
    SLIDER_ORIENTATION orientation;
    std::int32_t position, pointer;
};

// The slider is 10 long and Max is 3. Position 2 is 6.67, which the discrete style cuts to 6 and
// the analog style rounds to 7. The reverse orientations turn the position round before dividing:
// position 1 gives 2 x 10 / 3, cut to 6, and not 10 - 3 = 7.
TEST_F(Layout, DiscreteStyleSnapsWithTruncation) {
    ASSERT_TRUE(control.setImageSlider(solidPicture(10, 10, 0)).ok());
    ASSERT_TRUE(control.setMax(3).ok());
    const DiscreteCase cases[] = {
        {gbStyleDiscrete, gbLeftRight, 1, 3}, {gbStyleDiscrete, gbLeftRight, 2, 6},
        {gbStyleAnalog, gbLeftRight, 1, 3},   {gbStyleAnalog, gbLeftRight, 2, 7},
        {gbStyleDiscrete, gbRightLeft, 3, 0}, {gbStyleDiscrete, gbRightLeft, 0, 10},
        {gbStyleDiscrete, gbRightLeft, 1, 6}, {gbStyleAnalog, gbRightLeft, 1, 7},
        {gbStyleDiscrete, gbTopBottom, 2, 6}, {gbStyleDiscrete, gbBottomTop, 2, 3},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(control.setStyle(c.style).ok());
        ASSERT_TRUE(control.setOrientation(c.orientation).ok());
        // This call comes last because setStyle does not move the pointer.
        ASSERT_TRUE(control.setCurPosition(c.position).ok());
        const bool horizontal = c.orientation == gbLeftRight || c.orientation == gbRightLeft;
        EXPECT_EQ(horizontal ? state().pointerX : state().pointerY, c.pointer)
            << "style " << c.style << " orientation " << c.orientation << " position " << c.position;
    }
}

// The discrete style multiplies position by length in 32 bits before it divides, so the product
// can overflow although the final offset is small. Here it reaches 3,200,000,000, and the host
// must not be shown a new picture.
TEST_F(Layout, DiscreteProductBeyondThirtyTwoBitsIsOverflow) {
    ASSERT_TRUE(control.setImageSlider(solidPicture(100, 18, 0)).ok());
    ASSERT_TRUE(control.setMax(10000000).ok());
    ASSERT_TRUE(control.setStyle(gbStyleDiscrete).ok());
    ASSERT_TRUE(control.setCurPosition(10000000).ok()); // 10,000,000 x 100 still fits
    const int shows = host.showCount;
    // A longer slider keeps the pointer offset, but the drawing's snap
    // multiplies by the new length: 10,000,000 x 320 does not fit.
    EXPECT_EQ(control.setImageSlider(solidPicture(320, 18, 0)).error().number, kErrOverflow);
    EXPECT_EQ(host.showCount, shows);
}

// Each picture is small, with 9000 pixels; only their combination is large, at 81,009,000. The
// setter must therefore return the error from the composition step.
TEST_F(Layout, OversizedCompositionIsRefusedNotAllocated) {
    // 9001 x 9000 pixels exceed the surface limit.
    ASSERT_TRUE(control.setImageSlider(solidPicture(9000, 1, 0)).ok());
    Status status = control.setImagePointer(solidPicture(1, 9000, 0));
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().number, kErrOutOfMemory);
}

// The slider's width alone is the 32-bit maximum, so adding the pointer's width does not fit.
TEST_F(Layout, LayoutSumBeyondThirtyTwoBitsIsOverflow) {
    // A well-formed picture with no rows can still be very wide.
    EXPECT_EQ(control.setImageSlider(solidPicture(2147483647, 0, 0)).error().number, kErrOverflow);
}

} // namespace
} // namespace glidebar::testing
