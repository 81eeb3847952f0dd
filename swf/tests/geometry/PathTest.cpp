#include <gtest/gtest.h>

#include <swf/geometry/Path.h>

namespace swf::geometry::test {
namespace {

// An L: the square 0..100 with its top-right quarter cut away.
Path lShape() {
    Path p;
    p.moveTo({0, 0});
    p.lineTo({50, 0});
    p.lineTo({50, 50});
    p.lineTo({100, 50});
    p.lineTo({100, 100});
    p.lineTo({0, 100});
    p.close();
    return p;
}

TEST(PathFill, ConcaveOutlineLeavesItsNotchOut) {
    const Path p = lShape();
    struct Case {
        Point point;
        bool inside;
    } cases[] =
        {
            {{25, 25}, true},   {{25, 75}, true},    {{75, 75}, true},
            {{75, 25}, false}, // the notch, inside the box
            {{150, 50}, false}, {{-1, 50}, false},   {{50, 101}, false},
            {{49.9, 10}, true}, {{50.1, 10}, false}, {{10, 50}, true}, // level with a vertex
        };
    for (const Case& c : cases)
        EXPECT_EQ(p.fillContains(c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST(PathFill, OpenContoursCloseThemselves) {
    Path p;
    p.moveTo({0, 0});
    p.lineTo({100, 0});
    p.lineTo({100, 100});
    p.lineTo({0, 100}); // no edge back up the left side
    EXPECT_TRUE(p.fillContains({10, 50}));
}

TEST(PathFill, InnerContourIsAHoleUnderEvenOddButNotUnderNonZero) {
    Path p;
    for (double inset : {0.0, 25.0}) {
        // Both clockwise, as a fill's chained contours are.
        p.moveTo({inset, inset});
        p.lineTo({100 - inset, inset});
        p.lineTo({100 - inset, 100 - inset});
        p.lineTo({inset, 100 - inset});
        p.close();
    }
    EXPECT_FALSE(p.fillContains({50, 50}));
    EXPECT_TRUE(p.fillContains({10, 50}));
    p.setFillRule(Path::FillRule::NonZero);
    EXPECT_TRUE(p.fillContains({50, 50}));
}

TEST(PathFill, CurvedEdgeIsFollowedNotItsControlPoint) {
    // A half-disc-like bulge: straight base from (0,100) to (200,100), curve
    // over the top through the control point (100,-100); the curve's top is at y = 0.
    Path p;
    p.moveTo({0, 100});
    p.quadTo({100, -100}, {200, 100});
    p.close();
    EXPECT_TRUE(p.fillContains({100, 5}));
    EXPECT_FALSE(p.fillContains({100, -5})); // inside the control triangle, above the curve
    EXPECT_FALSE(p.fillContains({20, 40}));  // beside the curve's flank
    EXPECT_TRUE(p.fillContains({20, 90}));
    // A curve that turns back in y: the ray crosses it twice.
    Path s;
    s.moveTo({0, 0});
    s.quadTo({200, 100}, {0, 200});
    s.close();
    EXPECT_TRUE(s.fillContains({50, 100}));
    EXPECT_FALSE(s.fillContains({150, 100}));
    EXPECT_FALSE(s.fillContains({50, 10}));
}

TEST(PathStroke, DistanceToEdgesWithinHalfTheWidth) {
    Path p;
    p.moveTo({0, 0});
    p.lineTo({100, 0});
    p.quadTo({200, 0}, {200, 100});
    EXPECT_TRUE(p.strokeContains({50, 4}, 5));
    EXPECT_FALSE(p.strokeContains({50, 6}, 5));
    EXPECT_TRUE(p.strokeContains({-4, 0}, 5));   // round cap
    EXPECT_FALSE(p.strokeContains({50, 50}, 5)); // the area a fill would have
    // On the curve: its point at t = 0.5 is (175, 25).
    EXPECT_TRUE(p.strokeContains({175, 25}, 2));
    EXPECT_FALSE(p.strokeContains({200, 0}, 2)); // the control point
}

TEST(Matrix, InverseUndoesAndDegenerateHasNone) {
    const Matrix m{2, 1, -1, 3, 40, -7};
    Matrix inv;
    ASSERT_TRUE(invert(m, inv));
    const Point p = apply(inv, apply(m, Point{13, -5}));
    EXPECT_NEAR(p.x, 13, 1e-9);
    EXPECT_NEAR(p.y, -5, 1e-9);
    EXPECT_FALSE(invert(Matrix{0, 0, 0, 0, 5, 5}, inv));
    EXPECT_FALSE(invert(Matrix{1, 2, 2, 4, 0, 0}, inv));
}

} // namespace
} // namespace swf::geometry::test
