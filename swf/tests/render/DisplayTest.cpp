#include "RenderFixture.h"

#include <swf/Player.h>
#include <swf/geometry/MorphShape.h>
#include <swf/testing/SwfWriter.h>

namespace swf::render::test {
namespace {

const Rect kBounds{0, 2000, 0, 2000};

// Defines a filled rectangle shape.
void defineRect(Scene& scene, uint16_t id, int x0, int y0, int x1, int y1, Rgba color) {
    ShapeBody shape;
    shape.fills = {solidFill(color)};
    shape.rect(x0, y0, x1, y1, 1);
    scene.define(id, 32, shape.body(id, kBounds));
}

TEST(Mask, ClipDepthMasksTheLayersUpToIt) {
    Scene scene;
    defineRect(scene, 1, 0, 0, 1000, 2000, Rgba{0, 0, 0, 255}); // mask: left half
    defineRect(scene, 2, 0, 0, 2000, 1000, Rgba{255, 0, 0, 255});
    defineRect(scene, 3, 0, 1000, 2000, 2000, Rgba{0, 0, 255, 255});
    scene.place(1, 1).clipDepth = 2;
    scene.place(2, 2); // masked
    scene.place(3, 3); // above the clip depth: not masked
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 25, 25, Qt::red));
    EXPECT_TRUE(pixelNear(image, 75, 25, Qt::white));
    EXPECT_TRUE(pixelNear(image, 25, 75, Qt::blue));
    EXPECT_TRUE(pixelNear(image, 75, 75, Qt::blue));
}

// Without anti-aliasing a one-path mask becomes a clip; masks nest, and a
// mask with several fills still works.
TEST(Mask, AliasedMasksNestAndCombineFills) {
    Scene scene;
    scene.renderer().setAntialiasing(false);
    defineRect(scene, 1, 0, 0, 1000, 2000, Rgba{0, 0, 0, 255}); // left half
    ShapeBody twoFills;
    twoFills.fills = {solidFill(Rgba{0, 0, 0, 255}), solidFill(Rgba{9, 9, 9, 255})};
    twoFills.rect(0, 0, 2000, 500, 1).rect(0, 1500, 2000, 2000, 2); // top and bottom quarters
    scene.define(2, 32, twoFills.body(2, kBounds));
    defineRect(scene, 3, 0, 0, 2000, 2000, Rgba{255, 0, 0, 255});
    defineRect(scene, 4, 0, 0, 2000, 2000, Rgba{0, 0, 255, 255});
    scene.define(10, 39, {10, 0, 1, 0});
    DisplayObject& sprite = scene.place(2, 10);
    sprite.children = std::make_unique<DisplayList>();
    scene.place(*sprite.children, 1, 2).clipDepth = 2; // inner mask: quarters
    scene.place(*sprite.children, 2, 3);
    scene.place(1, 1).clipDepth = 2; // outer mask: left half, over the sprite
    scene.place(3, 4).matrix = Matrix{0.25, 0, 0, 0.25, 1500, 1500};
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 25, 10, Qt::red, 0));
    EXPECT_TRUE(pixelNear(image, 25, 90, Qt::red, 0));
    EXPECT_TRUE(pixelNear(image, 25, 50, Qt::white, 0));
    EXPECT_TRUE(pixelNear(image, 75, 10, Qt::white, 0));
    // Drawn after the masks: not clipped.
    EXPECT_TRUE(pixelNear(image, 80, 80, Qt::blue, 0));
}

TEST(Mask, MaskColourAndAlphaDoNotShow) {
    Scene scene;
    defineRect(scene, 1, 0, 0, 1000, 2000, Rgba{0, 255, 0, 10});
    defineRect(scene, 2, 0, 0, 2000, 2000, Rgba{255, 0, 0, 255});
    scene.place(1, 1).clipDepth = 5;
    scene.place(2, 2);
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 25, 50, Qt::red));
    EXPECT_TRUE(pixelNear(image, 75, 50, Qt::white));
}

TEST(Mask, OutlinesOfTheMaskDoNotWidenIt) {
    Scene scene;
    ShapeBody mask;
    mask.fills = {solidFill(Rgba{0, 0, 0, 255})};
    mask.lines = {lineStyle(400, Rgba{0, 0, 0, 255})};
    mask.rect(0, 0, 1000, 2000, 1, 1);
    scene.define(1, 32, mask.body(1, kBounds));
    defineRect(scene, 2, 0, 0, 2000, 2000, Rgba{255, 0, 0, 255});
    scene.place(1, 1).clipDepth = 2;
    scene.place(2, 2);
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 48, 50, Qt::red));
    // Half the 20-pixel outline would reach x = 60.
    EXPECT_TRUE(pixelNear(image, 55, 50, Qt::white));
}

// A DefineButton2 whose first up-state record carries a filter list: the
// record after it is read and shown too, and the filter applies.
TEST(Button, RecordsAfterAFilterListAreShown) {
    Scene scene;
    defineRect(scene, 1, 0, 0, 1000, 1000, Rgba{255, 0, 0, 255});
    defineRect(scene, 2, 1000, 1000, 2000, 2000, Rgba{0, 0, 255, 255});
    scene.define(10, 34, {10,   0,                        // button id
                          0,    0,    0,                  // track as menu, no actions
                          0x11, 1,    0,  1, 0,           // up state with filters; character 1 at depth 1
                          0x00, 0x00,                     // identity matrix, no colour transform
                          1,    1,                        // one filter: blur
                          0,    0,    10, 0, 0, 0, 10, 0, // 10 x 10 pixels
                          0x08,                           // one pass
                          0x01, 2,    0,  2, 0,           // up state; character 2 at depth 2
                          0x00, 0x00,                     // identity matrix, no colour transform
                          0x00});                         // end of records
    scene.place(1, 10);
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 75, 75, Qt::blue));
    // Blurred: the red square's corner is soft, and red spreads past its edge.
    EXPECT_FALSE(pixelNear(image, 52, 25, Qt::white, 10));
    EXPECT_FALSE(pixelNear(image, 48, 25, Qt::red, 10));
}

// DefineButton has no colour transforms in its records; a DefineButtonCxform
// for its id colours all of them.
TEST(Button, FirstFormIsColouredByItsColourTransformTag) {
    Scene scene;
    defineRect(scene, 1, 0, 0, 1000, 1000, Rgba{255, 255, 255, 255});
    scene.define(10, 7,
                 {10, 0,            // button id
                  0x01, 1, 0, 1, 0, // up state; character 1 at depth 1
                  0x00,             // identity matrix
                  0x00,             // end of records
                  0x00});           // no actions
    BitWriter cx;
    cx.u16(10).colorTransform(ColorTransform{256, 0, 0, 256, 0, 0, 0, 0}, false);
    scene.attach(10, 23, cx.data());
    scene.place(1, 10);
    EXPECT_TRUE(pixelNear(scene.render(), 25, 25, Qt::red));
}

// A button whose records show the button itself twice: each level doubles
// the objects to draw, and the frame still finishes with what fits.
TEST(Button, MadeOfItselfStillFinishesAFrame) {
    Scene scene;
    defineRect(scene, 1, 0, 0, 1000, 1000, Rgba{255, 0, 0, 255});
    scene.define(10, 34, {10,   0,    0,    0,    0,       // button id, not a menu, no actions
                          0x01, 10,   0,    1,    0, 0x00, // up state: itself at depth 1
                          0x00, 0x01, 10,   0,    2, 0,    // (no colour transform); itself at depth 2
                          0x00, 0x00, 0x01, 1,    0,       // identity, no colour transform; the square
                          3,    0,    0x00, 0x00,          // at depth 3, identity, no colour transform
                          0x00});                          // end of records
    scene.place(1, 10);
    EXPECT_TRUE(pixelNear(scene.render(), 25, 25, Qt::red));
}

// The renderer keeps what it made of a movie's characters until the
// player's movie changes, with no call from its owner: a movie loaded in
// its place that defines the same id differently draws as itself.
TEST(Renderer, FollowsThePlayersMovieAcrossLoads) {
    Renderer renderer;
    Player player;
    for (Rgba colour : {Rgba{255, 0, 0, 255}, Rgba{0, 0, 255, 255}}) {
        swf::testing::SwfWriter w(10, Rect{0, 2000, 0, 2000});
        w.defineRectangle(1, Rect{0, 2000, 0, 2000}, colour);
        w.placeObject({.depth = 1, .characterId = 1});
        w.showFrame();
        ASSERT_TRUE(player.load(w.build()));
        QImage image = renderFrame(renderer, player, 100, 100);
        EXPECT_TRUE(pixelNear(image, 50, 50, QColor(colour.r, colour.g, colour.b)));
    }
}

TEST(Mask, MaskOfSpriteChildren) {
    Scene scene;
    defineRect(scene, 1, 1000, 0, 2000, 2000, Rgba{0, 0, 0, 255});
    defineRect(scene, 2, 0, 0, 2000, 2000, Rgba{255, 0, 0, 255});
    scene.define(10, 39, {10, 0, 1, 0});
    DisplayObject& sprite = scene.place(1, 10);
    sprite.clipDepth = 3;
    sprite.children = std::make_unique<DisplayList>();
    scene.place(*sprite.children, 1, 1);
    scene.place(2, 2);
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 25, 50, Qt::white));
    EXPECT_TRUE(pixelNear(image, 75, 50, Qt::red));
}

TEST(ColorTransform, MultiplyAndAddAndNesting) {
    Scene scene;
    defineRect(scene, 1, 0, 0, 2000, 2000, Rgba{200, 100, 50, 255});
    scene.define(10, 39, {10, 0, 1, 0});
    DisplayObject& sprite = scene.place(1, 10);
    sprite.colorTransform = ColorTransform{128, 256, 256, 256, 0, 0, 0, 0}; // red halved
    sprite.children = std::make_unique<DisplayList>();
    DisplayObject& inner = scene.place(*sprite.children, 1, 1);
    inner.colorTransform = ColorTransform{256, 256, 256, 256, 0, 40, -50, 0}; // green +40, blue -50
    EXPECT_TRUE(pixelNear(scene.render(), 50, 50, QColor(100, 140, 0)));
}

TEST(ColorTransform, AlphaMultiplierFadesObject) {
    Scene scene;
    defineRect(scene, 1, 0, 0, 2000, 2000, Rgba{0, 0, 0, 255});
    scene.place(1, 1).colorTransform.aMult = 128;
    EXPECT_TRUE(pixelNear(scene.render(), 50, 50, QColor(127, 127, 127)));
}

TEST(ColorTransform, AppliesToGradientsAndBitmaps) {
    Scene scene;
    ShapeBody shape;
    shape.fills = {gradientFill(0x10, scale(2000.0 / 32768, 1, 1000, 1000),
                                {{0, Rgba{0, 0, 0, 255}}, {255, Rgba{0, 0, 0, 255}}})};
    shape.rect(0, 0, 2000, 2000, 1);
    scene.define(1, 32, shape.body(1, kBounds));
    scene.place(1, 1).colorTransform = ColorTransform{256, 256, 256, 256, 0, 0, 255, 0};
    EXPECT_TRUE(pixelNear(scene.render(), 50, 50, QColor(0, 0, 255)));
}

struct BlendCase {
    const char* name;
    BlendMode mode;
    QColor expected;
};

// A (200, 100, 50) square drawn with a blend mode over a (100, 150, 200) background square.
class BlendTest : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendTest, CombinesWithWhatIsBelow) {
    const BlendCase& c = GetParam();
    Scene scene;
    defineRect(scene, 1, 0, 0, 2000, 2000, Rgba{100, 150, 200, 255});
    defineRect(scene, 2, 0, 0, 2000, 2000, Rgba{200, 100, 50, 255});
    scene.place(1, 1);
    scene.place(2, 2).blendMode = c.mode;
    EXPECT_TRUE(pixelNear(scene.render(), 50, 50, c.expected, 3));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BlendTest,
    ::testing::Values(BlendCase{"Normal", BlendMode::Normal, QColor(200, 100, 50)},
                      BlendCase{"Layer", BlendMode::Layer, QColor(200, 100, 50)},
                      BlendCase{"Multiply", BlendMode::Multiply, QColor(78, 59, 39)},
                      BlendCase{"Screen", BlendMode::Screen, QColor(222, 191, 211)},
                      BlendCase{"Lighten", BlendMode::Lighten, QColor(200, 150, 200)},
                      BlendCase{"Darken", BlendMode::Darken, QColor(100, 100, 50)},
                      BlendCase{"Difference", BlendMode::Difference, QColor(100, 50, 150)},
                      BlendCase{"Add", BlendMode::Add, QColor(255, 250, 250)},
                      BlendCase{"Subtract", BlendMode::Subtract, QColor(0, 50, 150)},
                      BlendCase{"Invert", BlendMode::Invert, QColor(155, 105, 55)},
                      BlendCase{"Overlay", BlendMode::Overlay, QColor(157, 127, 167)},
                      BlendCase{"Hardlight", BlendMode::Hardlight, QColor(188, 118, 78)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Blend, AlphaAndEraseCutIntoTheParentLayer) {
    for (BlendMode mode : {BlendMode::Alpha, BlendMode::Erase}) {
        Scene scene;
        defineRect(scene, 1, 0, 0, 2000, 2000, Rgba{255, 0, 0, 255});
        defineRect(scene, 2, 0, 0, 1000, 2000, Rgba{0, 0, 0, 255});
        scene.define(10, 39, {10, 0, 1, 0});
        DisplayObject& group = scene.place(1, 10);
        group.blendMode = BlendMode::Layer;
        group.children = std::make_unique<DisplayList>();
        scene.place(*group.children, 1, 1);
        scene.place(*group.children, 2, 2).blendMode = mode;
        QImage image = scene.render();
        bool alpha = mode == BlendMode::Alpha;
        EXPECT_TRUE(pixelNear(image, 25, 50, alpha ? Qt::red : Qt::white));
        // The right half is in the object's bounds but not drawn: left alone.
        EXPECT_TRUE(pixelNear(image, 75, 50, Qt::red));
    }
}

// An object in alpha mode scales the layer's alpha by its own where it draws;
// what it leaves wholly transparent, even inside a fill, keeps the layer.
TEST(Blend, AlphaModeCutsOnlyWhatItDraws) {
    struct Case {
        uint8_t alpha;
        QColor shown;
    };
    for (Case c :
         {Case{255, QColor(255, 0, 0)}, Case{128, QColor(255, 127, 127)}, Case{0, QColor(255, 0, 0)}}) {
        Scene scene;
        defineRect(scene, 1, 0, 0, 2000, 2000, Rgba{255, 0, 0, 255});
        defineRect(scene, 2, 0, 0, 2000, 2000, Rgba{0, 0, 0, c.alpha});
        scene.define(10, 39, {10, 0, 1, 0});
        DisplayObject& group = scene.place(1, 10);
        group.blendMode = BlendMode::Layer;
        group.children = std::make_unique<DisplayList>();
        scene.place(*group.children, 1, 1);
        scene.place(*group.children, 2, 2).blendMode = BlendMode::Alpha;
        EXPECT_TRUE(pixelNear(scene.render(), 50, 50, c.shown, 3)) << int(c.alpha);
    }
}

TEST(Blend, LayerAppliesAlphaToTheWholeGroup) {
    // Two overlapping opaque squares in a half-transparent layer: the overlap
    // shows only the top one, not both through each other.
    Scene scene;
    defineRect(scene, 1, 0, 0, 2000, 2000, Rgba{255, 0, 0, 255});
    defineRect(scene, 2, 0, 0, 2000, 2000, Rgba{0, 0, 255, 255});
    scene.define(10, 39, {10, 0, 1, 0});
    DisplayObject& group = scene.place(1, 10);
    group.blendMode = BlendMode::Layer;
    group.colorTransform.aMult = 128;
    group.children = std::make_unique<DisplayList>();
    scene.place(*group.children, 1, 1);
    scene.place(*group.children, 2, 2);
    EXPECT_TRUE(pixelNear(scene.render(), 50, 50, QColor(127, 127, 255), 3));
}

Filter makeFilter(Filter::Kind kind) {
    Filter f;
    f.kind = kind;
    return f;
}

TEST(Filters, BlurSpreadsPastTheEdge) {
    Scene scene;
    defineRect(scene, 1, 600, 600, 1400, 1400, Rgba{0, 0, 0, 255});
    Filter f = makeFilter(Filter::Kind::Blur);
    f.blurX = f.blurY = 10;
    f.passes = 1;
    scene.place(1, 1).filters.push_back(f);
    QImage image = scene.render();
    int outside = image.pixelColor(27, 50).red(); // 3 px outside the edge
    EXPECT_GT(outside, 150);
    EXPECT_LT(outside, 250);
    EXPECT_TRUE(pixelNear(image, 50, 50, Qt::black, 3));
    EXPECT_TRUE(pixelNear(image, 10, 50, Qt::white));
}

TEST(Filters, DropShadowFallsAtItsAngleAndDistance) {
    Scene scene;
    defineRect(scene, 1, 400, 400, 1200, 1200, Rgba{255, 0, 0, 255});
    Filter f = makeFilter(Filter::Kind::DropShadow);
    f.color = Rgba{0, 0, 0, 255};
    f.distance = 20;
    f.angle = 3.14159265 / 4; // down and to the right
    f.passes = 1;
    scene.place(1, 1).filters.push_back(f);
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 40, 40, Qt::red));
    EXPECT_TRUE(pixelNear(image, 70, 70, Qt::black, 10)); // shadow beyond the square
    EXPECT_TRUE(pixelNear(image, 15, 15, Qt::white));
}

TEST(Filters, GlowSurroundsTheObject) {
    Scene scene;
    defineRect(scene, 1, 600, 600, 1400, 1400, Rgba{255, 0, 0, 255});
    Filter f = makeFilter(Filter::Kind::Glow);
    f.color = Rgba{0, 0, 255, 255};
    f.blurX = f.blurY = 12;
    f.strength = 2;
    scene.place(1, 1).filters.push_back(f);
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 50, 50, Qt::red));
    for (auto [x, y] : {std::pair{28, 50}, {72, 50}, {50, 28}, {50, 72}}) {
        QColor c = image.pixelColor(x, y);
        EXPECT_LT(c.red(), 200) << x << "," << y;
        EXPECT_GT(c.blue(), 200) << x << "," << y;
    }
}

TEST(Filters, ColorMatrixSwapsChannels) {
    Scene scene;
    defineRect(scene, 1, 0, 0, 2000, 2000, Rgba{200, 100, 50, 255});
    Filter f = makeFilter(Filter::Kind::ColorMatrix);
    f.colorMatrix = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    scene.place(1, 1).filters.push_back(f);
    EXPECT_TRUE(pixelNear(scene.render(), 50, 50, QColor(50, 100, 200)));
}

TEST(Filters, BevelLightsOneSideAndShadesTheOther) {
    Scene scene;
    defineRect(scene, 1, 400, 400, 1600, 1600, Rgba{128, 128, 128, 255});
    Filter f = makeFilter(Filter::Kind::Bevel);
    f.highlightColor = Rgba{255, 255, 255, 255};
    f.color = Rgba{0, 0, 0, 255};
    f.blurX = f.blurY = 4;
    f.distance = 4;
    f.angle = 3.14159265 / 4;
    f.strength = 1;
    f.inner = true;
    scene.place(1, 1).filters.push_back(f);
    QImage image = scene.render();
    // Light from the upper left: bright top-left inner edge, dark bottom-right.
    EXPECT_GT(image.pixelColor(21, 21).red(), 180);
    EXPECT_LT(image.pixelColor(78, 78).red(), 80);
    EXPECT_TRUE(pixelNear(image, 50, 50, QColor(128, 128, 128), 3));
}

// An inner bevel paints over the object without making it more opaque.
TEST(Filters, InnerBevelKeepsTheObjectsAlpha) {
    Scene scene;
    defineRect(scene, 1, 400, 400, 1600, 1600, Rgba{255, 0, 0, 128});
    Filter f = makeFilter(Filter::Kind::Bevel);
    f.highlightColor = Rgba{0, 0, 255, 255};
    f.color = Rgba{0, 0, 0, 255};
    f.blurX = f.blurY = 4;
    f.distance = 4;
    f.angle = 3.14159265 / 4;
    f.strength = 10;
    f.inner = true;
    scene.place(1, 1).filters.push_back(f);
    QImage image = scene.render();
    // Half-covered blue over the white stage, none of the red left.
    EXPECT_TRUE(pixelNear(image, 22, 22, QColor(127, 127, 255), 4));
    EXPECT_TRUE(pixelNear(image, 50, 50, QColor(255, 127, 127), 3));
}

// A morph from a red square at the left to a blue one at the right.
std::vector<uint8_t> morphBody() {
    BitWriter w;
    w.u16(1).rect(kBounds).rect(kBounds);
    ShapeBody start, end;
    start.rect(0, 0, 1000, 1000, 1);
    end.rect(1000, 1000, 2000, 2000, 1);
    auto startRecords = start.encode(false);
    BitWriter styles;
    styles.u8(1).u8(0x00).rgba(Rgba{255, 0, 0, 255}).rgba(Rgba{0, 0, 255, 255}).u8(0);
    auto styleBytes = styles.data();
    w.u32(static_cast<uint32_t>(styleBytes.size() + startRecords.size()));
    w.bytes(styleBytes).bytes(startRecords).bytes(end.encode(false));
    return w.data();
}

TEST(Morph, DrawnAtItsRatio) {
    struct Case {
        uint16_t ratio;
        QPoint inside;
        QColor color;
        QPoint outside;
    };
    for (const Case& c : {Case{0, {25, 25}, Qt::red, {75, 75}}, Case{65535, {75, 75}, Qt::blue, {25, 25}},
                          Case{32768, {50, 50}, QColor(127, 0, 128), {20, 20}}}) {
        SCOPED_TRACE(c.ratio);
        Scene scene;
        scene.define(1, 46, morphBody());
        scene.place(1, 1).ratio = c.ratio;
        QImage image = scene.render();
        EXPECT_TRUE(pixelNear(image, c.inside.x(), c.inside.y(), c.color, 3));
        EXPECT_TRUE(pixelNear(image, c.outside.x(), c.outside.y(), Qt::white));
    }
}

// The ratio is a fraction of 65536 and mixed colours are truncated: a third
// of the way from red to blue is (170, 0, 84), not (170, 0, 85).
TEST(Morph, ColoursMixByFractionsOf65536Truncated) {
    Scene scene;
    scene.define(1, 46, morphBody());
    scene.place(1, 1).ratio = 21845;
    EXPECT_TRUE(pixelNear(scene.render(), 40, 40, QColor(170, 0, 84), 0));
}

TEST(Morph, TruncatedBodiesAreSafe) {
    auto full = morphBody();
    for (size_t n = 0; n < full.size(); ++n) {
        geometry::MorphShape m = geometry::parseMorphShape(46, std::span(full).first(n));
        geometry::buildMorph(m, 0.5);
    }
    EXPECT_TRUE(geometry::parseMorphShape(46, full).valid);
}

TEST(Lines, WidthScalesWithTheMatrix) {
    Scene scene;
    ShapeBody shape;
    shape.lines = {lineStyle(100, Rgba{0, 0, 0, 255})}; // 5 px wide
    shape.styles(0, 0, 1).moveTo(0, 500).lineTo(1000, 500);
    scene.define(1, 32, shape.body(1, kBounds));
    scene.place(1, 1, scale(1, 1));
    scene.place(2, 1, scale(2, 4, 0, 0)); // at y = 100 px, 20 px wide
    QImage image = scene.render(100, 120);
    EXPECT_TRUE(pixelNear(image, 20, 25, Qt::black));
    EXPECT_TRUE(pixelNear(image, 20, 29, Qt::white));
    EXPECT_TRUE(pixelNear(image, 20, 92, Qt::black));
    EXPECT_TRUE(pixelNear(image, 20, 108, Qt::black));
    EXPECT_TRUE(pixelNear(image, 20, 113, Qt::white));
}

TEST(Lines, HairlinesStayOnePixel) {
    Scene scene;
    ShapeBody shape;
    shape.lines = {lineStyle(0, Rgba{0, 0, 0, 255})};
    shape.styles(0, 0, 1).moveTo(0, 510).lineTo(2000, 510);
    scene.define(1, 32, shape.body(1, kBounds));
    scene.place(1, 1, scale(1, 1));
    QImage image = scene.render();
    EXPECT_LT(image.pixelColor(50, 25).red(), 100);
    EXPECT_TRUE(pixelNear(image, 50, 23, Qt::white));
    EXPECT_TRUE(pixelNear(image, 50, 27, Qt::white));
}

TEST(Lines, NoScaleKeepsTheStageWidth) {
    Scene scene;
    ShapeBody shape(4);
    shape.lines = {lineStyle2(100, Rgba{0, 0, 0, 255}, 0, 0, true, true)};
    shape.styles(0, 0, 1).moveTo(0, 100).lineTo(200, 100);
    scene.define(1, 83, shape.body(1, kBounds));
    scene.place(1, 1, scale(10, 10)); // line at y = 50 px, still 5 px wide
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 50, 51, Qt::black));
    EXPECT_TRUE(pixelNear(image, 50, 55, Qt::white));
}

TEST(Lines, CapsEndTheLineDifferently) {
    // A 20 px wide line ending at x = 50 px: flat caps stop there, square and
    // round ones run 10 px further (round only on the centre line).
    struct Case {
        int cap;
        QColor atCentre;
        QColor atCorner;
    };
    for (const Case& c :
         {Case{1, Qt::white, Qt::white}, Case{2, Qt::black, Qt::black}, Case{0, Qt::black, Qt::white}}) {
        SCOPED_TRACE(c.cap);
        Scene scene;
        ShapeBody shape(4);
        shape.lines = {lineStyle2(400, Rgba{0, 0, 0, 255}, c.cap, 0)};
        shape.styles(0, 0, 1).moveTo(200, 1000).lineTo(1000, 1000);
        scene.define(1, 83, shape.body(1, kBounds));
        scene.place(1, 1);
        QImage image = scene.render();
        EXPECT_TRUE(pixelNear(image, 30, 50, Qt::black));
        EXPECT_TRUE(pixelNear(image, 54, 50, c.atCentre));
        EXPECT_TRUE(pixelNear(image, 58, 58, c.atCorner, 20));
    }
}

TEST(Lines, FilledLineUsesItsFillStyle) {
    Scene scene;
    ShapeBody shape(4);
    auto fill = solidFill(Rgba{0, 128, 0, 255});
    shape.lines = {lineStyle2(400, Rgba{}, 0, 0, false, false, &fill)};
    shape.styles(0, 0, 1).moveTo(0, 1000).lineTo(2000, 1000);
    scene.define(1, 83, shape.body(1, kBounds));
    scene.place(1, 1);
    EXPECT_TRUE(pixelNear(scene.render(), 50, 50, QColor(0, 128, 0)));
}

TEST(Stage, ShowAllScalesAndCentres) {
    Rect stage{0, 2000, 0, 1000}; // 100 x 50 px
    QTransform t = stageTransform(stage, QSizeF(400, 400), ScaleMode::ShowAll);
    EXPECT_EQ(t.map(QPointF(0, 0)), QPointF(0, 100));
    EXPECT_EQ(t.map(QPointF(2000, 1000)), QPointF(400, 300));
    QTransform n = stageTransform(stage, QSizeF(400, 400), ScaleMode::NoScale);
    EXPECT_EQ(n.map(QPointF(0, 0)), QPointF(150, 175));
    EXPECT_EQ(n.map(QPointF(2000, 1000)), QPointF(250, 225));
    // A stage with an offset origin and an empty stage.
    QTransform o = stageTransform(Rect{200, 2200, 200, 1200}, QSizeF(100, 50), ScaleMode::ShowAll);
    EXPECT_EQ(o.map(QPointF(200, 200)), QPointF(0, 0));
    QTransform e = stageTransform(Rect{}, QSizeF(100, 50), ScaleMode::ShowAll);
    EXPECT_TRUE(e.isInvertible());
}

TEST(Stage, AStageWithAFractionOfAPixelIsDrawnUnscaledAtItsWholePixelSize) {
    struct Case {
        Rect stage;
        QSizeF area;
        QPointF origin; // where the stage's corner lands
        double pixel;   // device pixels per stage pixel
    };
    const Case cases[] = {
        {{-13, 2013, -13, 493}, {101, 25}, {0, 0}, 1}, // 101.3 x 25.3 px
        {{0, 2019, 0, 1019}, {100, 50}, {0, 0}, 1},    // 100.95 x 50.95 px
        {{0, 2019, 0, 1019}, {200, 100}, {0, 0}, 2},
        {{0, 2010, 0, 1000}, {100, 100}, {0, 25}, 1},
    };
    for (const Case& c : cases) {
        const QTransform t = stageTransform(c.stage, c.area, ScaleMode::ShowAll);
        EXPECT_EQ(t.map(QPointF(c.stage.xMin, c.stage.yMin)), c.origin);
        EXPECT_DOUBLE_EQ(t.m11() * 20, c.pixel);
        EXPECT_DOUBLE_EQ(t.m22() * 20, c.pixel);
    }
}

TEST(Stage, InvisibleObjectsAreNotDrawn) {
    Scene scene;
    defineRect(scene, 1, 0, 0, 2000, 2000, Rgba{255, 0, 0, 255});
    scene.place(1, 1).visible = false;
    EXPECT_TRUE(pixelNear(scene.render(), 50, 50, Qt::white));
}

// A script's fill left open shows closed, and its closing edge is stroked
// with the line style in force, as endFill would stroke it.
TEST(Display, AnOpenDrawnFillShowsItsClosingEdgeStroked) {
    Scene scene;
    scene.renderer().setAntialiasing(false);
    geometry::Drawing& d = scene.list().draw();
    geometry::LineStyle line;
    line.width = 100;
    line.color = Rgba{0, 0, 255, 255};
    d.setLineStyle(line);
    geometry::FillStyle fill;
    fill.color = Rgba{255, 0, 0, 255};
    d.beginFill(fill);
    d.moveTo({200, 200});
    d.lineTo({1800, 200});
    d.lineTo({1800, 1800});
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 70, 30, Qt::red, 0));
    // On the diagonal back to the start, past the fill's corner.
    EXPECT_TRUE(pixelNear(image, 50, 50, Qt::blue, 0));
    EXPECT_TRUE(pixelNear(image, 30, 70, Qt::white, 0));
    // The drawing itself is still open for more edges.
    EXPECT_TRUE(d.filling());
}

} // namespace
} // namespace swf::render::test
