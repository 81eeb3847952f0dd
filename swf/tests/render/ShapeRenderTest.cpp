#include "RenderFixture.h"

#include <swf/Reader.h>
#include <swf/geometry/Shape.h>

namespace swf::render::test {
namespace {

const Rgba kRed{255, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rect kBounds{0, 2000, 0, 2000};

TEST(ShapeRender, SolidFillInEveryShapeVersion) {
    for (int version = 1; version <= 4; ++version) {
        SCOPED_TRACE(version);
        Scene scene;
        ShapeBody shape(version);
        shape.fills.push_back(solidFill(kRed, version));
        shape.rect(200, 200, 1000, 1000, 1);
        scene.define(1, shape.tagCode(), shape.body(1, kBounds));
        scene.place(1, 1);
        QImage image = scene.render();
        EXPECT_TRUE(pixelNear(image, 30, 30, Qt::red));
        EXPECT_TRUE(pixelNear(image, 5, 5, Qt::white));
        EXPECT_TRUE(pixelNear(image, 60, 30, Qt::white));
    }
}

TEST(ShapeRender, AlphaOfShape3FillsBlends) {
    Scene scene;
    ShapeBody shape(3);
    shape.fills.push_back(solidFill(Rgba{0, 0, 0, 128}));
    shape.rect(0, 0, 2000, 2000, 1);
    scene.define(1, 32, shape.body(1, kBounds));
    scene.place(1, 1);
    EXPECT_TRUE(pixelNear(scene.render(), 50, 50, QColor(127, 127, 127)));
}

// Two squares sharing their middle edge, described the way authoring tools
// write them: the shared edge carries fill 1 on one side and fill 2 on the other,
// and each outer edge only one of them, on either side.
TEST(ShapeRender, BothSidesOfEdgesFormClosedFills) {
    Scene scene;
    ShapeBody shape;
    shape.fills = {solidFill(kRed), solidFill(kBlue)};
    // Left square's outer edges, counter-clockwise with the fill on their left (fill0).
    shape.styles(1, 0, 0).moveTo(1000, 0).lineTo(0, 0).lineTo(0, 1000).lineTo(1000, 1000);
    // The shared edge going up: red on its left... in y-down coordinates walking up
    // from (1000,1000) to (1000,0), the right-hand side is x > 1000 (blue).
    shape.styles(1, 2, 0).lineTo(1000, 0);
    // Right square's outer edges, clockwise with fill on the right (fill1).
    shape.styles(0, 2, 0).lineTo(2000, 0).lineTo(2000, 1000).lineTo(1000, 1000);
    scene.define(1, 32, shape.body(1, kBounds));
    scene.place(1, 1);
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 25, 25, Qt::red));
    EXPECT_TRUE(pixelNear(image, 75, 25, Qt::blue));
    EXPECT_TRUE(pixelNear(image, 50, 75, Qt::white));
}

TEST(ShapeRender, EdgesOutOfOrderStillChainIntoOneContour) {
    // The four sides of a square given in a scrambled order with moves between them.
    Scene scene;
    ShapeBody shape;
    shape.fills = {solidFill(kGreen)};
    shape.styles(0, 1, 0).moveTo(1000, 1000).lineTo(0, 1000);
    shape.moveTo(0, 0).lineTo(1000, 0);
    shape.moveTo(0, 1000).lineTo(0, 0);
    shape.moveTo(1000, 0).lineTo(1000, 1000);
    scene.define(1, 32, shape.body(1, kBounds));
    scene.place(1, 1);
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 25, 25, Qt::green));
    EXPECT_TRUE(pixelNear(image, 75, 75, Qt::white));
}

TEST(ShapeRender, HoleByEvenOddContours) {
    Scene scene;
    ShapeBody shape;
    shape.fills = {solidFill(kRed)};
    shape.rect(0, 0, 2000, 2000, 1);
    shape.rect(500, 500, 1500, 1500, 1);
    scene.define(1, 32, shape.body(1, kBounds));
    scene.place(1, 1);
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 10, 10, Qt::red));
    EXPECT_TRUE(pixelNear(image, 50, 50, Qt::white));
}

TEST(ShapeRender, CurvedEdgesBulge) {
    Scene scene;
    ShapeBody shape;
    shape.fills = {solidFill(kBlue)};
    // A flat bottom and a curve whose control point lies far above.
    shape.styles(0, 1, 0).moveTo(0, 1000).curveTo(1000, -1000, 2000, 1000).lineTo(0, 1000);
    scene.define(1, 32, shape.body(1, kBounds));
    scene.place(1, 1);
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 50, 20, Qt::blue));  // under the curve's apex (y = 0 px at 10 px margin)
    EXPECT_TRUE(pixelNear(image, 10, 20, Qt::white)); // outside near the corners
}

TEST(ShapeRender, AnAliasedCurvedLineFollowsTheCurveAsFillsFlattenIt) {
    // A shallow curve 10 px wide whose middle five segments leave the top of
    // the line at 43.53 px at x = 50 px, where the true curve's would be at
    // 43.45: the row whose centre lies between stays empty, and the row
    // whose centre lies between 53.45 and 53.53 at the bottom is painted.
    Scene scene;
    ShapeBody shape;
    shape.lines = {lineStyle(200, kBlue)};
    shape.styles(0, 0, 1).moveTo(200, 1009).curveTo(1000, 929, 1800, 1009);
    scene.define(1, 32, shape.body(1, kBounds));
    scene.place(1, 1);
    scene.renderer().setAntialiasing(false);
    const QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 50, 43, Qt::white, 0));
    EXPECT_TRUE(pixelNear(image, 50, 44, Qt::blue, 0));
    EXPECT_TRUE(pixelNear(image, 50, 53, Qt::blue, 0));
}

TEST(ShapeRender, NewStylesRecordsStartAnotherLayer) {
    Scene scene;
    ShapeBody shape(2);
    shape.fills = {solidFill(kRed, 2)};
    shape.rect(0, 0, 2000, 2000, 1);
    shape.newStyles({solidFill(kBlue, 2)}, {});
    shape.rect(500, 500, 1500, 1500, 1);
    scene.define(1, 22, shape.body(1, kBounds));
    scene.place(1, 1);
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 10, 10, Qt::red));
    EXPECT_TRUE(pixelNear(image, 50, 50, Qt::blue)); // drawn over, not a hole
}

TEST(ShapeRender, MatrixMovesAndScalesShape) {
    Scene scene;
    ShapeBody shape;
    shape.fills = {solidFill(kRed)};
    shape.rect(0, 0, 200, 200, 1);
    scene.define(1, 32, shape.body(1, kBounds));
    scene.place(1, 1, scale(3, 3, 1000, 1000));
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 55, 55, Qt::red));
    EXPECT_TRUE(pixelNear(image, 45, 45, Qt::white));
    EXPECT_TRUE(pixelNear(image, 85, 85, Qt::white));
}

struct GradientCase {
    const char* name;
    uint8_t type;
    int spread;
    Matrix matrix;
    int x;
    QColor expected;
    int tolerance;
};

// A gradient from red (ratio 0) to blue (255). The gradient square is 32768
// twips wide; scale 2000/32768 spans it over the 100-pixel picture.
const double kSpan = 2000.0 / 32768;
const double kHalf = 1000.0 / 32768;

class GradientTest : public ::testing::TestWithParam<GradientCase> {};

TEST_P(GradientTest, ColourAtPoint) {
    const GradientCase& c = GetParam();
    Scene scene;
    ShapeBody shape;
    shape.fills = {gradientFill(c.type, c.matrix, {{0, kRed}, {255, kBlue}}, c.spread)};
    shape.rect(0, 0, 2000, 2000, 1);
    scene.define(1, 32, shape.body(1, kBounds));
    scene.place(1, 1);
    EXPECT_TRUE(pixelNear(scene.render(), c.x, 50, c.expected, c.tolerance));
}

INSTANTIATE_TEST_SUITE_P(
    Fills, GradientTest,
    ::testing::Values(
        GradientCase{"LinearStart", 0x10, 0, scale(kSpan, kSpan, 1000, 1000), 1, QColor(252, 0, 3), 6},
        GradientCase{"LinearEnd", 0x10, 0, scale(kSpan, kSpan, 1000, 1000), 98, QColor(3, 0, 252), 6},
        GradientCase{"LinearMiddle", 0x10, 0, scale(kSpan, kSpan, 1000, 1000), 50, QColor(127, 0, 128), 6},
        // A half-width gradient centred at x = 25 px: past its end (x >= 50 px)...
        GradientCase{"PadKeepsEndColour", 0x10, 0, scale(kHalf, kHalf, 500, 1000), 75, QColor(0, 0, 255), 3},
        GradientCase{"ReflectMirrors", 0x10, 1, scale(kHalf, kHalf, 500, 1000), 88, QColor(194, 0, 61), 12},
        GradientCase{"RepeatStartsAgain", 0x10, 2, scale(kHalf, kHalf, 500, 1000), 62, QColor(192, 0, 63),
                     12},
        GradientCase{"RadialCentre", 0x12, 0, scale(kSpan, kSpan, 1000, 1000), 50, QColor(255, 0, 0), 6},
        GradientCase{"RadialEdge", 0x12, 0, scale(kSpan, kSpan, 1000, 1000), 1, QColor(5, 0, 250), 10}),
    [](const auto& info) { return std::string(info.param.name); });

// A black to white gradient, whose ramp holds grey i at entry i, over the
// 100 pixels: each pixel takes the entry its centre falls in, of 256 equal
// parts of the gradient's length, spread past its end as the fill says.
TEST(ShapeRender, AliasedGradientPixelsTakeTheRampEntryAtTheirCentres) {
    struct Case {
        int spread;
        Matrix matrix;
        int x;
        int grey;
    };
    const Case cases[] = {
        {0, scale(kSpan, kSpan, 1000, 1000), 0, 1},    // 0.5 / 100 * 256
        {0, scale(kSpan, kSpan, 1000, 1000), 10, 26},  // 26.88
        {0, scale(kSpan, kSpan, 1000, 1000), 50, 129}, // 129.28
        {0, scale(kSpan, kSpan, 1000, 1000), 99, 254}, // 254.72
        // Half as wide, from x = 0 to 50 px: 60.5 px is 1.21 of the way along.
        {0, scale(kHalf, kHalf, 500, 1000), 60, 255},
        {1, scale(kHalf, kHalf, 500, 1000), 60, 202}, // back to 0.79
        {2, scale(kHalf, kHalf, 500, 1000), 60, 53},  // again from 0.21
    };
    for (const Case& c : cases) {
        Scene scene;
        ShapeBody shape;
        shape.fills = {gradientFill(0x10, c.matrix,
                                    {{0, Rgba{0, 0, 0, 255}}, {255, Rgba{255, 255, 255, 255}}}, c.spread)};
        shape.rect(0, 0, 2000, 2000, 1);
        scene.define(1, 32, shape.body(1, kBounds));
        scene.place(1, 1);
        scene.renderer().setAntialiasing(false);
        EXPECT_TRUE(pixelNear(scene.render(), c.x, 50, QColor(c.grey, c.grey, c.grey), 0))
            << "spread " << c.spread << " x " << c.x;
    }
}

TEST(ShapeRender, AnAliasedGradientThroughAMaskKeepsItsRampEntries) {
    Scene scene;
    ShapeBody mask;
    mask.fills = {solidFill(Rgba{0, 0, 0, 255})};
    mask.rect(0, 0, 1000, 2000, 1); // the left half
    scene.define(1, 32, mask.body(1, kBounds));
    ShapeBody shape;
    shape.fills = {gradientFill(0x10, scale(kSpan, kSpan, 1000, 1000),
                                {{0, Rgba{0, 0, 0, 255}}, {255, Rgba{255, 255, 255, 255}}})};
    shape.rect(0, 0, 2000, 2000, 1);
    scene.define(2, 32, shape.body(1, kBounds));
    scene.place(1, 1).clipDepth = 2;
    scene.place(2, 2);
    scene.renderer().setAntialiasing(false);
    const QImage image = scene.render(100, 100, QColor(255, 0, 0));
    EXPECT_TRUE(pixelNear(image, 10, 50, QColor(26, 26, 26), 0));
    EXPECT_TRUE(pixelNear(image, 49, 50, QColor(126, 126, 126), 0)); // 49.5 / 100 * 256 = 126.72
    EXPECT_TRUE(pixelNear(image, 60, 50, QColor(255, 0, 0), 0));
}

TEST(ShapeRender, AFocalPointNearTheCircleIsDrawnAt98Hundredths) {
    auto render = [](double focal) {
        Scene scene;
        ShapeBody shape(4);
        shape.fills = {
            gradientFill(0x13, scale(kSpan, kSpan, 1000, 1000), {{0, kRed}, {255, kBlue}}, 0, 0, focal)};
        shape.rect(0, 0, 2000, 2000, 1);
        scene.define(1, 83, shape.body(1, kBounds));
        scene.place(1, 1);
        scene.renderer().setAntialiasing(false);
        return scene.render();
    };
    const QImage at98 = render(0.98);
    EXPECT_EQ(render(1.0), at98);
    EXPECT_EQ(render(-1.0), render(-0.98));
    EXPECT_NE(render(0.97), at98);
}

TEST(ShapeRender, FocalGradientMovesTheBrightSpot) {
    Scene scene;
    ShapeBody shape(4);
    // Focal point at 0.8 of the radius to the right: the start colour sits there.
    shape.fills = {gradientFill(0x13, scale(kSpan, kSpan, 1000, 1000), {{0, kRed}, {255, kBlue}}, 0, 0, 0.8)};
    shape.rect(0, 0, 2000, 2000, 1);
    scene.define(1, 83, shape.body(1, kBounds));
    scene.place(1, 1);
    QImage image = scene.render();
    EXPECT_GT(image.pixelColor(88, 50).red(), 200);
    EXPECT_LT(image.pixelColor(12, 50).red(), 60);
}

TEST(ShapeRender, LinearRgbInterpolationIsBrighterInTheMiddle) {
    int mid[2];
    for (int interp = 0; interp < 2; ++interp) {
        Scene scene;
        ShapeBody shape;
        shape.fills = {gradientFill(0x10, scale(kSpan, kSpan, 1000, 1000),
                                    {{0, Rgba{0, 0, 0, 255}}, {255, Rgba{255, 255, 255, 255}}}, 0, interp)};
        shape.rect(0, 0, 2000, 2000, 1);
        scene.define(1, 32, shape.body(1, kBounds));
        scene.place(1, 1);
        mid[interp] = scene.render().pixelColor(50, 50).red();
    }
    EXPECT_NEAR(mid[0], 128, 6);
    EXPECT_NEAR(mid[1], 188, 10); // half the light, in sRGB terms
}

TEST(ShapeRender, GradientStopsOutOfOrderAreSearchedInFileOrder) {
    // The first stop already covers every ratio up to 255, so the later stop
    // at ratio 0 is never reached: the whole square is blue, not red to blue.
    Scene scene;
    ShapeBody shape;
    shape.fills = {gradientFill(0x10, scale(kSpan, kSpan, 1000, 1000), {{255, kBlue}, {0, kRed}})};
    shape.rect(0, 0, 2000, 2000, 1);
    scene.define(1, 32, shape.body(1, kBounds));
    scene.place(1, 1);
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 1, 50, QColor(0, 0, 255), 2));
    EXPECT_TRUE(pixelNear(image, 98, 50, QColor(0, 0, 255), 2));
}

// Without anti-aliasing a pixel is painted when its centre is inside.
TEST(ShapeRender, AliasedEdgesTakePixelsByTheirCentres) {
    struct Case {
        int x0, x1; // twips
        int first, last;
    } cases[] = {
        {200, 400, 10, 19},
        {211, 409, 11, 19},
        {209, 391, 10, 19},
        {189, 389, 9, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x0);
        Scene scene;
        scene.renderer().setAntialiasing(false);
        ShapeBody shape;
        shape.fills = {solidFill(kRed)};
        shape.rect(c.x0, c.x0, c.x1, c.x1, 1);
        scene.define(1, 32, shape.body(1, kBounds));
        scene.place(1, 1);
        QImage image = scene.render(40, 40);
        for (int i = 5; i < 25; ++i) {
            bool inside = i >= c.first && i <= c.last;
            EXPECT_TRUE(pixelNear(image, i, 15, inside ? Qt::red : Qt::white, 0)) << "column " << i;
            EXPECT_TRUE(pixelNear(image, 15, i, inside ? Qt::red : Qt::white, 0)) << "row " << i;
        }
    }
}

// A one-pixel line on a pixel boundary covers half of two pixels; the
// reference images take the pixel left of (or above) the boundary.
TEST(ShapeRender, AliasedPixelWideLineOnABoundaryTakesThePixelBefore) {
    for (int width : {0, 20}) {
        SCOPED_TRACE(width);
        Scene scene;
        scene.renderer().setAntialiasing(false);
        ShapeBody shape;
        shape.lines = {lineStyle(width, kBlue)};
        shape.styles(0, 0, 1).moveTo(200, 100).lineTo(200, 700).lineTo(600, 700);
        scene.define(1, 32, shape.body(1, kBounds));
        scene.place(1, 1);
        QImage image = scene.render(40, 40);
        EXPECT_TRUE(pixelNear(image, 9, 20, Qt::blue, 0));
        EXPECT_TRUE(pixelNear(image, 10, 20, Qt::white, 0));
        EXPECT_TRUE(pixelNear(image, 20, 34, Qt::blue, 0));
        EXPECT_TRUE(pixelNear(image, 20, 35, Qt::white, 0));
    }
}

// The outer corner of a one-pixel outline with round joins stays clear: the
// pixel's centre is 0.7 pixels from the corner, beyond the join's radius.
TEST(ShapeRender, AliasedOutlineCornerOnlyTouchingAPixelLeavesIt) {
    Scene scene;
    scene.renderer().setAntialiasing(false);
    ShapeBody shape;
    shape.lines = {lineStyle(20, kBlue)};
    shape.rect(100, 120, 600, 600, 0, 1);
    scene.define(1, 32, shape.body(1, kBounds));
    scene.place(1, 1);
    QImage image = scene.render(40, 40);
    EXPECT_TRUE(pixelNear(image, 4, 5, Qt::white, 0));
    EXPECT_TRUE(pixelNear(image, 4, 6, Qt::blue, 0));
    EXPECT_TRUE(pixelNear(image, 5, 5, Qt::blue, 0));
}

// Two overlapping squares of one fill: even-odd leaves their overlap empty,
// DefineShape4's non-zero winding flag fills it.
TEST(ShapeRender, Shape4WindingFlagFillsOverlaps) {
    for (uint8_t flags : {0x00, 0x04}) {
        SCOPED_TRACE(flags);
        Scene scene;
        ShapeBody shape(4);
        shape.fills = {solidFill(kRed, 4)};
        shape.rect(0, 0, 1200, 1200, 1).rect(800, 800, 2000, 2000, 1);
        scene.define(1, 83, shape.body(1, kBounds, flags));
        scene.place(1, 1);
        QImage image = scene.render();
        EXPECT_TRUE(pixelNear(image, 20, 20, Qt::red));
        EXPECT_TRUE(pixelNear(image, 80, 80, Qt::red));
        EXPECT_TRUE(pixelNear(image, 50, 50, flags ? Qt::red : Qt::white));
    }
}

TEST(ShapeRender, UnknownFillTypeDrawsNothingAndDoesNotCrash) {
    Scene scene;
    ShapeBody shape;
    shape.fills = {std::vector<uint8_t>{0x77, 1, 2, 3}};
    shape.rect(0, 0, 2000, 2000, 1);
    scene.define(1, 32, shape.body(1, kBounds));
    scene.place(1, 1);
    EXPECT_TRUE(pixelNear(scene.render(), 50, 50, Qt::white));
}

TEST(ShapeRender, EveryTruncationOfAShapeIsSafe) {
    ShapeBody shape;
    shape.fills = {solidFill(kRed), gradientFill(0x10, {}, {{0, kRed}, {255, kBlue}})};
    shape.lines = {lineStyle(40, kBlue)};
    shape.rect(0, 0, 2000, 2000, 1, 1).rect(200, 200, 400, 400, 2);
    auto full = shape.body(1, kBounds);
    for (size_t n = 0; n < full.size(); ++n) {
        Scene scene;
        scene.define(1, 32, std::vector<uint8_t>(full.begin(), full.begin() + n));
        scene.place(1, 1);
        scene.render(20, 20);
    }
    // The whole body parses into one fill per style.
    geometry::Shape parsed = geometry::parseShape(32, full);
    ASSERT_EQ(parsed.layers.size(), 1u);
    EXPECT_EQ(parsed.layers[0].fills.size(), 2u);
    EXPECT_FALSE(parsed.layers[0].fills[0].isEmpty());
    EXPECT_FALSE(parsed.layers[0].lines[0].isEmpty());
}

TEST(ShapeRender, StyleIndexBeyondTheArrayIsIgnored) {
    Scene scene;
    ShapeBody shape;
    shape.fills = {solidFill(kRed)};
    shape.rect(0, 0, 1000, 1000, 200).rect(1000, 1000, 2000, 2000, 1);
    scene.define(1, 32, shape.body(1, kBounds));
    scene.place(1, 1);
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 25, 25, Qt::white));
    EXPECT_TRUE(pixelNear(image, 75, 75, Qt::red));
}

} // namespace
} // namespace swf::render::test
