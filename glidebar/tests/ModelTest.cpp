/*
 * Tests the slider control's properties and its conversions between position and pixel. The
 * fixture supplies a control wired to a recording host and a recording event sink; a test assigns
 * through the setters or calls a conversion, then checks the control's state against what the
 * recorders caught. The host's records accumulate, so a test that measures one step first clears
 * the list of changed names or notes the current redraw count. Two plain tests need no control and
 * pin the enumeration values and the published names.
 */
#include "SliderFixture.h"

#include <glidebar/TypeLibrary.h>

#include <algorithm>
#include <limits>

namespace glidebar::testing {
namespace {

using Model = SliderFixture;

// True when the name was announced at least once since host.changed was last cleared. It says
// nothing about order or repeats; tests that care about those compare the whole list instead.
bool notified(const RecordingHost& host, const std::string& name) {
    return std::find(host.changed.begin(), host.changed.end(), name) != host.changed.end();
}

// The expected values here are the starting point that later tests rely on, such as the range 0 to
// 10 for clamping and the 30 by 5 slider with a 6 by 17 pointer for layout sums.
TEST_F(Model, FreshControlTakesTheDefaults) {
    EXPECT_TRUE(control.Enabled());
    EXPECT_EQ(control.Orientation(), gbLeftRight);
    EXPECT_EQ(control.CurPosition(), 0);
    EXPECT_EQ(control.Min(), 0);
    EXPECT_EQ(control.Max(), 10);
    EXPECT_EQ(control.Style(), gbStyleAnalog);
    EXPECT_EQ(control.BackStyle(), gbOpaque);
    EXPECT_EQ(control.MaskColor(), 0x00C0C0C0u);
    EXPECT_EQ(control.DisabledStyle(), gbShowLighter);
    EXPECT_EQ(control.DisabledIntense(), 20);
    ASSERT_NE(control.ImageSlider(), nullptr);
    ASSERT_NE(control.ImageLeft(), nullptr);
    ASSERT_NE(control.ImagePointer(), nullptr);
    EXPECT_NE(control.ImageSlider(), control.ImageLeft()); // two holders, two objects
    EXPECT_EQ(state().sliderWidth, 30);
    EXPECT_EQ(state().sliderHeight, 5);
    EXPECT_EQ(state().pointerWidth, 6);
    EXPECT_EQ(state().pointerHeight, 17);
    EXPECT_TRUE(state().isPointerPicSet && state().isSliderLeftPicSet);
    EXPECT_TRUE(state().dragIdleH && state().dragIdleV);
    // Defaults notify nothing and draw nothing, but tell the host the looks.
    EXPECT_TRUE(host.changed.empty());
    EXPECT_EQ(host.showCount, 0);
    EXPECT_TRUE(host.sizes.empty());
    // Comparing the whole list also proves that the host was told exactly once.
    EXPECT_EQ(host.backStyles, std::vector<std::int32_t>{gbOpaque});
    EXPECT_EQ(host.maskColors, std::vector<Colour>{0x00C0C0C0});
}

TEST_F(Model, BuiltInPicturesPixelByPixel) {
    const Picture& track = *control.ImageSlider();
    EXPECT_EQ(track.pixels, control.ImageLeft()->pixels);
    struct Probe {
        std::int32_t x, y;
        Colour colour;
    };
    // The probes sit where the colour changes: a black outer frame, a white inner edge at the top
    // and left, a light grey inner edge at the right and bottom, and mid grey between. The corner
    // pixels of the inner edge matter most: (1,1) is white, while (28,1) and (1,3) already belong
    // to the light grey side.
    const Probe trackProbes[] = {
        {0, 0, 0},         {29, 0, 0}, {0, 1, 0},        {1, 1, 0xFFFFFF}, {27, 1, 0xFFFFFF},
        {28, 1, 0xD0D0D0}, {29, 1, 0}, {1, 2, 0xFFFFFF}, {2, 2, 0x808080}, {27, 2, 0x808080},
        {28, 2, 0xD0D0D0}, {29, 2, 0}, {0, 3, 0},        {1, 3, 0xD0D0D0}, {28, 3, 0xD0D0D0},
        {29, 3, 0},        {15, 4, 0},
    };
    for (const auto& p : trackProbes)
        EXPECT_EQ(track.at(p.x, p.y), p.colour) << p.x << "," << p.y;

    const Picture& pointer = *control.ImagePointer();
    ASSERT_EQ(pointer.width, 6);
    ASSERT_EQ(pointer.height, 17);
    // One row of the pointer, left to right. Rows 2 to 14 all look like this; together with rows
    // 0, 1, 15 and 16 below, all 17 rows are compared in full.
    const Colour expectedMiddle[] = {0, 0xFFFFFF, 0xCACACA, 0xCACACA, 0x808080, 0};
    for (std::int32_t y = 2; y <= 14; ++y)
        for (std::int32_t x = 0; x < 6; ++x)
            EXPECT_EQ(pointer.at(x, y), expectedMiddle[x]) << x << "," << y;
    const Colour row1[] = {0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0};
    const Colour row15[] = {0, 0x808080, 0x808080, 0x808080, 0x808080, 0};
    for (std::int32_t x = 0; x < 6; ++x) {
        EXPECT_EQ(pointer.at(x, 0), 0u);
        EXPECT_EQ(pointer.at(x, 1), row1[x]);
        EXPECT_EQ(pointer.at(x, 15), row15[x]);
        EXPECT_EQ(pointer.at(x, 16), 0u);
    }
}

TEST_F(Model, CurPositionIsClampedSilently) {
    // Pairs of assigned and stored value against the default range 0 to 10, with both ends
    // included as legal values.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{15, 10}, {-3, 0}, {7, 7}, {10, 10}, {0, 0}};
    for (auto [assigned, stored] : cases) {
        ASSERT_TRUE(control.setCurPosition(assigned).ok());
        EXPECT_EQ(control.CurPosition(), stored) << assigned;
    }
    // Assigning the property raises no PositionChanged, not even when the value was clamped.
    EXPECT_TRUE(events.calls.empty());
}

TEST_F(Model, RangeErrorsCarryNumberSourceAndDescription) {
    ASSERT_TRUE(control.setCurPosition(4).ok());
    // Puts a picture on the host first, so that the comparison at the end has real pixels to work
    // with.
    ASSERT_TRUE(control.Relayout().ok());
    // A copy, because a redraw would replace host.shown and a reference would then compare the
    // picture with itself.
    const Picture before = host.shown;
    host.changed.clear();
    const int shows = host.showCount;

    // 10 equals Max and 11 lies beyond it. Equality is refused too, since Max minus Min is the
    // divisor when a position is turned into a pixel.
    for (std::int32_t bad : {10, 11}) {
        Status status = control.setMin(bad);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().number, 513);
        EXPECT_EQ(status.error().source, "GlidebarControl");
        EXPECT_EQ(status.error().description, "Minimum must be less than Maximum");
    }
    // The mirror case: 0 equals Min and -1 lies below it.
    for (std::int32_t bad : {0, -1}) {
        Status status = control.setMax(bad);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().number, 514);
        EXPECT_EQ(status.error().source, "GlidebarControl");
        EXPECT_EQ(status.error().description, "Maximum must be greater than Minimum");
    }
    // A refused assignment must leave no trace: range, position, notifications and the shown
    // picture are all as before.
    EXPECT_EQ(control.Min(), 0);
    EXPECT_EQ(control.Max(), 10);
    EXPECT_EQ(control.CurPosition(), 4);
    EXPECT_TRUE(host.changed.empty());
    EXPECT_EQ(host.showCount, shows);
    EXPECT_EQ(host.shown.pixels, before.pixels);
}

TEST_F(Model, MovingTheRangeDragsThePositionAlong) {
    ASSERT_TRUE(control.setCurPosition(5).ok());
    host.changed.clear();
    // Position 5 falls below the new Min of 8 and is pulled up to it.
    ASSERT_TRUE(control.setMin(8).ok());
    EXPECT_EQ(control.CurPosition(), 8);
    // The position follows without a notification of its own.
    EXPECT_EQ(host.changed, std::vector<std::string>{"Min"});
    // Position 8 still lies inside 8 to 9, so it stays.
    ASSERT_TRUE(control.setMax(9).ok());
    EXPECT_EQ(control.CurPosition(), 8);
    // Min has to go down first. With Min still at 8, setMax(-10) would be refused with error 514.
    // Afterwards position 8 lies above the new Max and is pulled down to -10.
    ASSERT_TRUE(control.setMin(-20).ok());
    ASSERT_TRUE(control.setMax(-10).ok());
    EXPECT_EQ(control.CurPosition(), -10);
    EXPECT_FALSE(notified(host, "CurPosition"));
    EXPECT_TRUE(events.calls.empty());
}

TEST_F(Model, DisabledIntenseAcceptsOnlyZeroToEightyFive) {
    // The order of the cases matters, because a refused value leaves the one before it in place:
    // 86 and -1 leave the default 20, and 1000 leaves the 0 stored just before.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{86, 20}, {-1, 20}, {85, 85}, {0, 0}, {1000, 0}};
    for (auto [assigned, stored] : cases) {
        host.changed.clear();
        const int shows = host.showCount;
        // A value out of range is ignored, not reported, so the status is ok either way. Only the
        // missing notification and redraw show that it was refused.
        ASSERT_TRUE(control.setDisabledIntense(assigned).ok());
        EXPECT_EQ(control.DisabledIntense(), stored) << assigned;
        const bool accepted = assigned >= 0 && assigned <= 85;
        EXPECT_EQ(notified(host, "DisabledIntense"), accepted) << assigned;
        EXPECT_EQ(host.showCount, shows + (accepted ? 1 : 0)) << assigned;
    }
}

TEST_F(Model, BackStyleBeyondSixteenBitsIsOverflow) {
    // The first two values are one step outside the signed 16-bit range on either side.
    for (std::int32_t bad : {32768, -32769, std::numeric_limits<std::int32_t>::max()}) {
        Status status = control.setBackStyle(bad);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().number, kErrOverflow);
    }
    EXPECT_EQ(control.BackStyle(), gbOpaque);
    EXPECT_FALSE(notified(host, "BackStyle"));
    // The lowest 16-bit value passes. The setter limits the size of the number only and does not
    // insist on one of the named styles.
    ASSERT_TRUE(control.setBackStyle(-32768).ok());
    EXPECT_EQ(control.BackStyle(), -32768);
    EXPECT_EQ(host.backStyles.back(), -32768);
}

TEST_F(Model, SettersNotifyTheirNameAndTellTheHost) {
    ASSERT_TRUE(control.setEnabled(false).ok());
    ASSERT_TRUE(control.setMaskColor(0x00123456).ok());
    ASSERT_TRUE(control.setBackStyle(gbTransparent).ok());
    ASSERT_TRUE(control.setImageLeft(nullptr).ok());
    ASSERT_TRUE(control.setImagePointer(nullptr).ok());
    ASSERT_TRUE(control.setStyle(gbStyleDiscrete).ok());
    ASSERT_TRUE(control.setOrientation(gbTopBottom).ok());
    ASSERT_TRUE(control.setDisabledStyle(gbShowDarker).ok());
    // ImageLeft and ImagePointer each announce two names, the picture first and then its flag, so
    // eight assignments give ten entries. Comparing the full list fixes both order and number.
    const std::vector<std::string> expected = {
        "Enabled",      "MaskColor",       "BackStyle", "ImageLeft",   "isSliderLeftPicSet",
        "ImagePointer", "isPointerPicSet", "Style",     "Orientation", "DisabledStyle"};
    EXPECT_EQ(host.changed, expected);
    // One entry only: of these setters, just setEnabled switches the host's mouse input.
    EXPECT_EQ(host.mouseInput, std::vector<bool>{false});
    EXPECT_EQ(host.maskColors.back(), 0x00123456u);
    EXPECT_EQ(host.backStyles.back(), gbTransparent);
    EXPECT_FALSE(state().isSliderLeftPicSet);
    EXPECT_FALSE(state().isPointerPicSet);
    // Clearing the pointer picture also sets its size to zero, whereas the slider keeps its size
    // when its picture is cleared.
    EXPECT_EQ(state().pointerWidth, 0);
    EXPECT_EQ(state().pointerHeight, 0);
}

TEST_F(Model, PicturePropertiesKeepTheHostsObject) {
    PictureRef picture = solidPicture(40, 6, 0x00102030);
    ASSERT_TRUE(control.setImageSlider(picture).ok());
    // Compares references, so the getter must hand back the very object that was assigned and not
    // an equal copy.
    EXPECT_EQ(control.ImageSlider(), picture);
    EXPECT_EQ(state().sliderWidth, 40);
    EXPECT_EQ(state().sliderHeight, 6);
    ASSERT_TRUE(control.setImageSlider(nullptr).ok());
    EXPECT_EQ(control.ImageSlider(), nullptr);
    // The holder keeps the size it had.
    EXPECT_EQ(state().sliderWidth, 40);
}

TEST_F(Model, MalformedPicturesAreRefused) {
    auto broken = std::make_shared<Picture>();
    broken->width = 10;
    broken->height = 10;
    // A 10 by 10 picture needs 100 pixels; this one is a single pixel short.
    broken->pixels.assign(99, 0);
    auto negative = std::make_shared<Picture>();
    negative->width = -1;
    for (PictureRef bad : {PictureRef(broken), PictureRef(negative)}) {
        // The three picture setters share the same refusal, and after it the old picture stays and
        // nothing is announced.
        EXPECT_EQ(control.setImageSlider(bad).error().number, kErrInvalidPropertyValue);
        EXPECT_EQ(control.setImageLeft(bad).error().number, kErrInvalidPropertyValue);
        EXPECT_EQ(control.setImagePointer(bad).error().number, kErrInvalidPropertyValue);
    }
    EXPECT_NE(control.ImageSlider(), nullptr);
    EXPECT_TRUE(host.changed.empty());
}

// One row of the conversion table: a slider of width by height, the range, and the pixel expected
// for the position. Horizontal orientations measure along the width, vertical ones along the
// height.
struct PixelCase {
    SLIDER_ORIENTATION orientation;
    std::int32_t min, max, width, height, position, pixel;
};

TEST_F(Model, PositionToPixelRoundsHalvesToEven) {
    // Forward orientations compute (position - min) x length / (max - min), so 0 in -5 to 5 on 320
    // gives 5 x 320 / 10 = 160. Reversed ones count from max: 3 in 0 to 10 on 100 gives 7 x 100 /
    // 10 = 70. The last row uses an orientation outside the enumeration, which gives 0.
    const PixelCase cases[] = {
        {gbLeftRight, 0, 4, 10, 5, 1, 2}, // 2.5 -> 2
        {gbLeftRight, 0, 4, 10, 5, 3, 8}, // 7.5 -> 8
        {gbLeftRight, 0, 3, 10, 5, 2, 7}, // 6.67 -> 7
        {gbLeftRight, -5, 5, 320, 18, 0, 160},
        {gbRightLeft, 0, 10, 320, 18, 10, 0},
        {gbRightLeft, 0, 10, 320, 18, 0, 320},
        {gbRightLeft, 0, 4, 10, 5, 1, 8}, // 7.5 -> 8
        {gbTopBottom, 0, 4, 5, 10, 1, 2}, // uses the height
        {gbBottomTop, 0, 10, 5, 100, 10, 0},
        {gbBottomTop, 0, 10, 5, 100, 3, 70},
        {static_cast<SLIDER_ORIENTATION>(9), 0, 10, 320, 18, 5, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(control.setImageSlider(solidPicture(c.width, c.height, 0)).ok());
        // Each max in the table is greater than every min in it, so setMax is not refused because
        // of the Min the previous row left behind.
        ASSERT_TRUE(control.setMax(c.max).ok());
        ASSERT_TRUE(control.setMin(c.min).ok());
        ASSERT_TRUE(control.setOrientation(c.orientation).ok());
        auto pixel = control.PositionToPixel(c.position);
        ASSERT_TRUE(pixel.ok());
        EXPECT_EQ(pixel.value(), c.pixel) << c.orientation << " position " << c.position;
    }
}

TEST_F(Model, PositionToPixelProductBeyondThirtyTwoBitsIsOverflow) {
    ASSERT_TRUE(control.setImageSlider(solidPicture(320, 18, 0)).ok());
    // Position is still 0 here, so the new Max alone does not cause an overflow. For position
    // 10,000,000 the final pixel would be just 32; it is the product 3,200,000,000, formed before
    // the division, that exceeds 2,147,483,647.
    ASSERT_TRUE(control.setMax(100000000).ok());
    // (10,000,000 - 0) x 320 does not fit in 32 bits.
    auto pixel = control.PositionToPixel(10000000);
    ASSERT_FALSE(pixel.ok());
    EXPECT_EQ(pixel.error().number, kErrOverflow);
    // Through the setter: stored and notified first, then the error.
    Status status = control.setCurPosition(10000000);
    EXPECT_EQ(status.error().number, kErrOverflow);
    EXPECT_EQ(control.CurPosition(), 10000000);
}

TEST_F(Model, PixelToPositionFollowsTheSliderStart) {
    // Gives a slider 320 long that starts at x 15, with Max 10. A position is then (x - 15) / 320
    // x 10, for example x 47: 32 / 320 x 10 = 1.
    makeSeekBar(10);
    struct Case {
        SLIDER_ORIENTATION orientation;
        float x;
        std::int32_t position;
    };
    const Case cases[] = {
        {gbLeftRight, 31, 0}, // 0.5 -> 0
        {gbLeftRight, 47, 1},
        {gbLeftRight, 63, 2}, // 1.5 -> 2
        {gbLeftRight, 15, 0},
        {gbLeftRight, 335, 10},
        {gbRightLeft, 15, 10},
        {gbRightLeft, 335, 0},
        {gbRightLeft, 63, 8}, // 10 - 1.5 = 8.5 -> 8
        {static_cast<SLIDER_ORIENTATION>(4), 100, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(control.setOrientation(c.orientation).ok());
        // The conversion subtracts the slider's start, so the layout must match the new
        // orientation before a pixel is converted.
        ASSERT_TRUE(control.Relayout().ok());
        // The unknown orientation is laid out vertically, so its slider need not start at x 15.
        if (c.orientation == gbLeftRight || c.orientation == gbRightLeft) {
            ASSERT_EQ(state().sliderX, 15);
        }
        auto position = control.PixelToPosition(c.x);
        ASSERT_TRUE(position.ok());
        EXPECT_EQ(position.value(), c.position) << c.orientation << " x " << c.x;
    }
}

TEST_F(Model, ZeroLengthSliderIsDivisionByZeroNotUndefined) {
    // Zero width with zero pixels is a well-formed picture, so the setter accepts it and the error
    // appears only when a length is divided by.
    ASSERT_TRUE(control.setImageSlider(solidPicture(0, 18, 0)).ok());
    auto position = control.PixelToPosition(3);
    ASSERT_FALSE(position.ok());
    EXPECT_EQ(position.error().number, kErrDivisionByZero);
    // A press needs the same conversion and passes its error on to the caller.
    EXPECT_EQ(control.HandleMouseDown(1, 0, 100, 0).error().number, kErrDivisionByZero);
}

TEST_F(Model, OnlyPositionChangedIsEverRaised) {
    // Overrides all nine handlers, so an event of another kind cannot slip by uncounted.
    struct CountingEvents : SliderEvents {
        int positionChanged = 0, others = 0;
        void PositionChanged(std::int32_t&, std::int32_t&) override { ++positionChanged; }
        void Click() override { ++others; }
        void DblClick() override { ++others; }
        void KeyDown(std::int16_t&, std::int16_t&) override { ++others; }
        void KeyPress(std::int16_t&) override { ++others; }
        void KeyUp(std::int16_t&, std::int16_t&) override { ++others; }
        void MouseDown(std::int16_t&, std::int16_t&, float&, float&) override { ++others; }
        void MouseMove(std::int16_t&, std::int16_t&, float&, float&) override { ++others; }
        void MouseUp(std::int16_t&, std::int16_t&, float&, float&) override { ++others; }
    } counting;
    control.setEventSink(&counting);
    ASSERT_TRUE(control.Relayout().ok());
    ASSERT_TRUE(control.setCurPosition(3).ok());
    // Only the first round raises an event. Position 3 puts the pointer at 9 to 15, so the left
    // press at 30 jumps; the move at 20 finds no drag, and buttons 2 and 4 are ignored.
    for (std::int16_t button : {1, 2, 4}) {
        ASSERT_TRUE(control.HandleMouseDown(button, 0, 30, 5).ok());
        ASSERT_TRUE(control.HandleMouseMove(button, 0, 20, 5).ok());
        ASSERT_TRUE(control.HandleMouseUp(button, 0, 20, 5).ok());
    }
    EXPECT_EQ(counting.positionChanged, 1);
    EXPECT_EQ(counting.others, 0);
}

TEST(Enumerations, HaveTheirFixedValues) {
    // The numbers matter beyond this code: SaveState writes Style, Orientation and DisabledStyle
    // as integers, so renumbering would change the meaning of saved states.
    EXPECT_EQ((std::vector<int>{gbLeftRight, gbRightLeft, gbTopBottom, gbBottomTop}),
              (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ((std::vector<int>{gbStyleAnalog, gbStyleDiscrete}), (std::vector<int>{0, 1}));
    EXPECT_EQ((std::vector<int>{gbTransparent, gbOpaque}), (std::vector<int>{0, 1}));
    EXPECT_EQ((std::vector<int>{gbShowLighter, gbShowDarker}), (std::vector<int>{0, 1}));
}

TEST_F(Model, EnumerationSettersStoreAnyValue) {
    // The enumeration setters do no range check; values without a name are stored and read back
    // unchanged.
    ASSERT_TRUE(control.setOrientation(static_cast<SLIDER_ORIENTATION>(-7)).ok());
    ASSERT_TRUE(control.setStyle(static_cast<WHAT_STYLE>(99)).ok());
    ASSERT_TRUE(control.setDisabledStyle(static_cast<DISABLED_STYLE>(5)).ok());
    EXPECT_EQ(control.Orientation(), -7);
    EXPECT_EQ(control.Style(), 99);
    EXPECT_EQ(control.DisabledStyle(), 5);
    // Laid out vertically, position and pixel both map to 0.
    EXPECT_EQ(state().controlHeight, 22);
    EXPECT_EQ(control.PositionToPixel(7).value(), 0);
    EXPECT_EQ(control.PixelToPosition(20).value(), 0);
}

TEST(TypeLibrary, PublishedNamesAndDescriptions) {
    EXPECT_EQ(kPropertyDescriptions.size(), 13u);
    // Looks entries up by index, so the order of the table is part of what is checked.
    EXPECT_EQ(kPropertyDescriptions[2].name, "CurPosition");
    EXPECT_EQ(kPropertyDescriptions[2].description, "Sets or returns current pointer's position");
    EXPECT_EQ(kPropertyDescriptions[1].description, "");
    EXPECT_EQ(kEventDescriptions[0].description, "Fired when position of pointer is changed");
    EXPECT_EQ(kEventDescriptions.size(), 9u);
}

} // namespace
} // namespace glidebar::testing
