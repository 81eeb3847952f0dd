// What scripts draw: the geometry built edge by edge, its bounds and hit
// tests, and its place under a clip's children.
#include <gtest/gtest.h>

#include <functional>

#include <swf/geometry/Drawing.h>

#include "StageFixture.h"

namespace swf::geometry::test {
namespace {

FillStyle solid(uint8_t r, uint8_t g, uint8_t b) {
    FillStyle fill;
    fill.color = Rgba{r, g, b, 255};
    return fill;
}

LineStyle line(double width) {
    LineStyle style;
    style.width = width;
    return style;
}

// Draws three edges only and leaves the pen at x, y + size. The fourth edge, back to the start,
// exists only if a fill closes the contour.
void square(Drawing& d, double x, double y, double size) {
    d.moveTo({x, y});
    d.lineTo({x + size, y});
    d.lineTo({x + size, y + size});
    d.lineTo({x, y + size});
}

// Two edges of a filled right triangle under a 40-twip line; the third
// edge, back to 0,0, is left to whatever closes the fill.
void openTriangle(Drawing& d) {
    d.setLineStyle(line(40));
    d.beginFill(solid(1, 2, 3));
    d.moveTo({0, 0});
    d.lineTo({1000, 0});
    d.lineTo({1000, 1000});
}

// What a drawing must measure and hit. A Box reads xMin, yMin, xMax, yMax and then its empty flag;
// the points are tested against the shape itself, so one may lie within the bounds and still be
// outside.
struct Expected {
    Box bounds;
    std::vector<Point> inside;
    std::vector<Point> outside;
};

// Each case draws on a fresh Drawing, so no pen position, line style or open fill carries over
// from the case before.
TEST(Drawing, BuildsShapesWithTheirBoundsAndArea) {
    struct Case {
        const char* what;
        std::function<void(Drawing&)> draw;
        Expected expected;
    };
    const Case cases[] = {
        {"a filled square closes itself",
         [](Drawing& d) {
             d.beginFill(solid(255, 0, 0));
             square(d, 0, 0, 100);
             d.endFill();
         },
         {{0, 0, 100, 100, false}, {{50, 50}, {1, 99}}, {{150, 50}, {-1, 50}}}},
        {"a fill left open is still filled",
         [](Drawing& d) {
             // The shape is read with no endFill before it, so reading must take in the fill still
             // open, including its missing fourth edge.
             d.beginFill(solid(255, 0, 0));
             square(d, 0, 0, 100);
         },
         {{0, 0, 100, 100, false}, {{50, 50}}, {{150, 50}}}},
        {"lines alone are widened by half their width",
         [](Drawing& d) {
             // Half of 20 is 10, added past the ends as well as to the sides: x runs from 90 to
             // 310, which is why 305,100 hits although the line stops at 300.
             d.setLineStyle(line(20));
             d.moveTo({100, 100});
             d.lineTo({300, 100});
         },
         {{90, 90, 310, 110, false}, {{200, 105}, {305, 100}}, {{200, 120}, {200, 0}}}},
        {"a curve's box holds its control point",
         [](Drawing& d) {
             d.beginFill(solid(0, 0, 255));
             d.moveTo({0, 0});
             // The curve itself peaks at y = 100, half the height of its control point, but the
             // box reaches 200. The point 100,150 is therefore inside the bounds and outside the
             // shape.
             d.curveTo({100, 200}, {200, 0});
             d.endFill();
         },
         {{0, 0, 200, 200, false}, {{100, 50}}, {{100, 150}, {10, 100}}}},
        {"moving the pen starts another contour and overlaps cancel out",
         [](Drawing& d) {
             d.beginFill(solid(0, 255, 0));
             square(d, 0, 0, 300);
             // Both squares run the same way round, so counting windings would fill the overlap.
             // The point 150,150 lies in two contours and is left out because fills go by even and
             // odd crossings.
             square(d, 100, 100, 100);
             d.endFill();
         },
         {{0, 0, 300, 300, false}, {{50, 50}, {250, 250}}, {{150, 150}}}},
        {"a fill without edges leaves nothing",
         [](Drawing& d) {
             d.beginFill(solid(0, 255, 0));
             d.endFill();
         },
         {{}, {}, {{0, 0}}}},
        {"moves alone draw nothing",
         [](Drawing& d) {
             d.setLineStyle(line(20));
             d.moveTo({100, 100});
             d.moveTo({200, 200});
         },
         {{}, {}, {{100, 100}, {200, 200}}}},
        {"edges without a line style or a fill draw nothing",
         [](Drawing& d) { square(d, 0, 0, 100); },
         {{}, {}, {{50, 50}, {0, 0}}}},
        {"clear forgets the drawing and the line style",
         [](Drawing& d) {
             d.setLineStyle(line(20));
             d.beginFill(solid(1, 2, 3));
             square(d, 0, 0, 100);
             d.clear();
             // With the line style gone this edge leaves no trace; 250,250 would be the middle of
             // a line from 0,0 to here.
             d.lineTo({500, 500});
         },
         {{}, {}, {{50, 50}, {250, 250}}}},
        {"the closing edge of a fill is stroked",
         [](Drawing& d) {
             // The closing edge runs along y = x, with the fill below it in y < x. The point
             // 500,515 is off the fill but about 10.6 from that edge, within the stroke's half
             // width of 20, so only a stroked closing edge can hit it.
             openTriangle(d);
             d.endFill();
         },
         {{-20, -20, 1020, 1020, false}, {{500, 515}, {800, 200}}, {{200, 800}}}},
        {"a jump of the pen closes the fill's contour with a stroke",
         [](Drawing& d) {
             openTriangle(d);
             // The contour closes back to 0,0, not to the new pen position, and the move alone
             // adds nothing to the bounds, which stay at 1020.
             d.moveTo({5000, 5000});
         },
         {{-20, -20, 1020, 1020, false}, {{500, 515}, {800, 200}}, {{200, 800}, {5000, 5000}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drawing d;
        c.draw(d);
        const Box& box = d.shape().bounds;
        EXPECT_EQ(box.empty, c.expected.bounds.empty);
        // Coordinates mean something only when both boxes hold an area; a mismatch in emptiness
        // has already been reported by the line above.
        if (!box.empty && !c.expected.bounds.empty) {
            EXPECT_DOUBLE_EQ(box.xMin, c.expected.bounds.xMin);
            EXPECT_DOUBLE_EQ(box.yMin, c.expected.bounds.yMin);
            EXPECT_DOUBLE_EQ(box.xMax, c.expected.bounds.xMax);
            EXPECT_DOUBLE_EQ(box.yMax, c.expected.bounds.yMax);
        }
        for (Point p : c.expected.inside)
            EXPECT_TRUE(d.shape().contains(p)) << p.x << "," << p.y;
        for (Point p : c.expected.outside)
            EXPECT_FALSE(d.shape().contains(p)) << p.x << "," << p.y;
    }
}

TEST(Drawing, LaterFillsAndLinesLieAboveEarlierOnes) {
    Drawing d;
    d.setLineStyle(line(20));
    d.beginFill(solid(255, 0, 0));
    square(d, 0, 0, 100);
    d.beginFill(solid(0, 0, 255)); // ends the red fill
    square(d, 50, 50, 100);
    d.endFill();
    // The line style outlives endFill, so this edge is stroked although no fill is open.
    d.lineTo({500, 500});
    const auto& layers = d.shape().layers;
    // Stops the test here on a wrong count, since the checks below index the layers directly.
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].styles.fills.at(0).color.r, 255);
    EXPECT_EQ(layers[1].styles.fills.at(0).color.b, 255);
    // Each fill's outline is stroked in its own layer, over it.
    EXPECT_EQ(layers[0].lines.size(), 1u);
    EXPECT_EQ(layers[1].lines.size(), 1u);
    // The line after the fills lies above both, as a layer without fills.
    EXPECT_TRUE(layers[2].fills.empty());
    EXPECT_EQ(layers[2].lines.size(), 1u);
}

TEST(Drawing, EveryEditChangesTheVersionAndACopyIsAnotherDrawing) {
    Drawing d;
    uint64_t seen = d.version();
    // The edits run in this order on one drawing, so the edges come after a line style is set and
    // the curve falls inside an open fill. Moves and style changes must change the version too,
    // though they add no edge themselves.
    const std::function<void()> edits[] = {[&] {
                                               d.moveTo({1, 1});
                                           },
                                           [&] { d.setLineStyle(line(1)); },
                                           [&] {
                                               d.lineTo({5, 5});
                                           },
                                           [&] { d.beginFill(solid(0, 0, 0)); },
                                           [&] {
                                               d.curveTo({1, 9}, {9, 9});
                                           },
                                           [&] { d.endFill(); },
                                           [&] { d.clear(); }};
    for (const auto& edit : edits) {
        edit();
        EXPECT_NE(d.version(), seen);
        // Compares each edit with the one just before it, not with the untouched drawing.
        seen = d.version();
    }
    Drawing copy = d;
    EXPECT_NE(copy.id(), d.id());
}

TEST(Drawing, ASpritesDrawingCountsInItsBoundsAndHitsUnderItsChildren) {
    Stage s;
    s.defineBox(1, {0, 100, 0, 100});
    s.defineSprite(2);
    DisplayObject& sprite = s.place(1, 2, translate(1000, 0));
    // The drawing belongs to the sprite's display list and uses the sprite's own space: its x from
    // 200 to 300 shows up at 1200 to 1300 in the parent.
    Drawing& d = sprite.children->draw();
    d.beginFill(solid(0, 0, 0));
    square(d, 200, 200, 100);
    d.endFill();
    Box box = s.geometry().bounds(sprite, sprite.matrix);
    EXPECT_DOUBLE_EQ(box.xMin, 1200);
    EXPECT_DOUBLE_EQ(box.xMax, 1300);
    // The child covers 1000 to 1100 in the parent, so the union now starts at 1000 while the
    // drawing still sets the far edges.
    s.place(*sprite.children, 1, 1);
    box = s.geometry().bounds(sprite, sprite.matrix);
    EXPECT_DOUBLE_EQ(box.xMin, 1000);
    EXPECT_DOUBLE_EQ(box.yMax, 300);
    EXPECT_TRUE(s.geometry().contains(sprite, Point{1250, 250}));
    EXPECT_TRUE(s.geometry().contains(sprite, Point{1050, 50}));
    // In the sprite's space this is 150,150, between the child, which ends at 100, and the square,
    // which starts at 200. It is inside the united box, so a hit test by bounds alone would
    // wrongly accept it.
    EXPECT_FALSE(s.geometry().contains(sprite, Point{1150, 150}));
    // The root's own drawing measures and hits as well.
    Drawing& rootDrawing = s.root().draw();
    rootDrawing.beginFill(solid(0, 0, 0));
    square(rootDrawing, 5000, 5000, 10);
    EXPECT_TRUE(s.geometry().listContains(s.root(), Point{5005, 5005}));
    // The root's square ends at 5000 + 10, far beyond the sprite's 1300, so this edge can come
    // only from the root's drawing.
    EXPECT_DOUBLE_EQ(s.geometry().listBounds(s.root(), Matrix{}).xMax, 5010);
}

} // namespace
} // namespace swf::geometry::test
