/*
 * Checks how a gradient's stops turn into a ramp that is indexed by ratio and holds one
 * straight-alpha colour per step. The table-driven cases build a ramp with an identity colour
 * transform and look at a single entry, allowing a difference of one per channel. The separate
 * tests after them compare exactly, to pin down truncation, the colour transform and the
 * conversion to Qt gradient stops.
 */
#include <gtest/gtest.h>

#include <swf/render/GradientRamp.h>

namespace swf::render::test {
namespace {

using geometry::GradientStop;

const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kClear{0, 0, 0, 0};
const Rgba kWhite{255, 255, 255, 255};

Gradient gradient(std::vector<GradientStop> stops, bool linearRgb = false) {
    Gradient g;
    g.stops = std::move(stops);
    g.linearRgb = linearRgb;
    return g;
}

struct RampCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // characters googletest accepts there.
    const char* name;
    Gradient gradient;
    int ratio;
    QRgb expected;
};

class RampTest : public ::testing::TestWithParam<RampCase> {};

TEST_P(RampTest, ColourAtRatio) {
    const RampCase& c = GetParam();
    GradientRamp ramp = makeGradientRamp(c.gradient, ColorTransform{});
    QRgb got = ramp[c.ratio];
    // The shifts pick alpha, red, green and blue in turn. The tolerance lets a mix of 127.5 match
    // whether it ends up as 127 or 128.
    for (int shift : {24, 16, 8, 0})
        EXPECT_NEAR((got >> shift) & 0xff, (c.expected >> shift) & 0xff, 1)
            << std::hex << "got " << got << " expected " << c.expected;
}

// Ratio 60 in the backward case: the first stop not below it is 80 and the one before that is 31,
// so green is 29/49 of 255, about 151. In linear light an even mix encodes to 188 rather than 128.
INSTANTIATE_TEST_SUITE_P(
    Ramps, RampTest,
    ::testing::Values(
        RampCase{"BelowFirstStop", gradient({{50, kRed}, {200, kBlue}}), 10, qRgba(255, 0, 0, 255)},
        RampCase{"AboveLastStop", gradient({{50, kRed}, {200, kBlue}}), 250, qRgba(0, 0, 255, 255)},
        RampCase{"Halfway", gradient({{0, kRed}, {254, kBlue}}), 127, qRgba(128, 0, 128, 255)},
        // Alpha and colour mix separately (straight alpha): halfway from
        // clear black to white is mid grey at half alpha, not white.
        RampCase{"StraightAlpha", gradient({{0, kClear}, {254, kWhite}}), 127, qRgba(128, 128, 128, 128)},
        RampCase{"LinearLightIsBrighter", gradient({{0, kRed}, {254, kGreen}}, true), 127,
                 qRgba(188, 188, 0, 255)},
        // Stops in file order 31, 80, 50, 100: ratio 90 lies in the span
        // that ends at the first stop not below it (100), starting at 50.
        RampCase{"BackwardStopStartsTheNextSpan",
                 gradient({{31, kRed}, {80, kGreen}, {50, kBlue}, {100, kRed}}), 90, qRgba(204, 0, 51, 255)},
        RampCase{"BackwardStopIsSkippedBeforeIt",
                 gradient({{31, kRed}, {80, kGreen}, {50, kBlue}, {100, kRed}}), 60, qRgba(104, 151, 0, 255)},
        // Past every stop the last stop in file order shows, even when it is
        // not the one with the highest ratio.
        RampCase{"PastAllStopsTakesTheLastInFileOrder", gradient({{0, kRed}, {200, kGreen}, {150, kBlue}}),
                 220, qRgba(0, 0, 255, 255)},
        RampCase{"EqualRatiosMakeAHardEdge", gradient({{0, kRed}, {100, kRed}, {100, kBlue}, {255, kBlue}}),
                 101, qRgba(0, 0, 255, 255)},
        RampCase{"NoStopsIsClear", gradient({}), 128, qRgba(0, 0, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GradientRamp, MixesAreTruncated) {
    const Rgba black{0, 0, 0, 255};
    // A span of 254 puts ratio 127 exactly halfway, at 127 * 255 / 254 = 127.5, where truncating
    // and rounding up give different results.
    GradientRamp ramp = makeGradientRamp(gradient({{0, black}, {254, kWhite}}), ColorTransform{});
    EXPECT_EQ(ramp[127], qRgba(127, 127, 127, 255)); // 127.5
    EXPECT_EQ(ramp[1], qRgba(1, 1, 1, 255));         // 1.004
}

TEST(GradientRamp, ColourTransformAppliesToStops) {
    ColorTransform ct;
    ct.rMult = 128;
    ct.bAdd = 100;
    GradientRamp ramp = makeGradientRamp(gradient({{0, kRed}, {255, kRed}}), ct);
    // A multiplier of 128 is one half: 255 * 128 / 256 = 127.5, cut to 127. Blue starts at 0 and
    // gains the 100.
    EXPECT_EQ(ramp[77], qRgba(127, 0, 100, 255));
}

TEST(GradientRamp, StopsCoverTheRampEvenly) {
    GradientRamp ramp = makeGradientRamp(gradient({{0, kClear}, {255, kWhite}}), ColorTransform{});
    QGradientStops stops = rampStops(ramp);
    ASSERT_EQ(stops.size(), 256);
    EXPECT_DOUBLE_EQ(stops.front().first, 0.0);
    EXPECT_DOUBLE_EQ(stops.back().first, 1.0);
    // Entry 51 is partly transparent, so the comparison also shows that the colour stays
    // unpremultiplied on its way into the stop.
    EXPECT_EQ(stops[51].second.rgba(), ramp[51]);
}

} // namespace
} // namespace swf::render::test
