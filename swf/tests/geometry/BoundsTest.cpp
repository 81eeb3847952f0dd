/*
 * Checks the boxes the geometry code works out for placed characters, in twips. All tests but the
 * last define characters by id, place them at a depth under a matrix and ask for bounds through a
 * second matrix: the identity gives the object's own space, its own matrix the parent's. The last
 * parses an encoded shape directly and reads the bounds left in it.
 */
#include <gtest/gtest.h>

#include "StageFixture.h"

namespace swf::geometry::test {
namespace {

// An empty box ends only this helper, not the calling test, and its coordinates are then not
// compared.
void expectBox(const Box& box, double xMin, double yMin, double xMax, double yMax) {
    ASSERT_FALSE(box.empty);
    EXPECT_NEAR(box.xMin, xMin, 1e-9);
    EXPECT_NEAR(box.yMin, yMin, 1e-9);
    EXPECT_NEAR(box.xMax, xMax, 1e-9);
    EXPECT_NEAR(box.yMax, yMax, 1e-9);
}

TEST(Bounds, ShapeInItsOwnAndItsParentsSpace) {
    Stage s;
    s.defineBox(1, {0, 2000, 0, 1000});
    // x becomes 5000 - y and y becomes x, so heights 0 to 1000 land on x 4000 to 5000.
    DisplayObject& o = s.place(1, 1, Matrix{0, 1, -1, 0, 5000, 0}); // turned a quarter clockwise
    expectBox(s.geometry().bounds(o, Matrix{}), 0, 0, 2000, 1000);
    expectBox(s.geometry().bounds(o, o.matrix), 4000, 0, 5000, 2000);
}

TEST(Bounds, SpriteUnitesItsChildrenEachMappedOnItsOwn) {
    Stage s;
    s.defineBox(1, {0, 1000, 0, 1000});
    s.defineSprite(2);
    // In the parent the right edge is 2 * 4000 + 100 = 8100, or 2 * 1000 + 100 = 2100 once the far
    // child is left out.
    DisplayObject& sprite = s.place(1, 2, scale(2, 2, 100, 0));
    s.place(*sprite.children, 1, 1);
    DisplayObject& far = s.place(*sprite.children, 2, 1, translate(3000, 500));
    expectBox(s.geometry().bounds(sprite, Matrix{}), 0, 0, 4000, 1500);
    expectBox(s.geometry().bounds(sprite, sprite.matrix), 100, 0, 8100, 3000);
    // Invisible children count unless only what shows is asked for.
    far.visible = false;
    expectBox(s.geometry().bounds(sprite, Matrix{}), 0, 0, 4000, 1500);
    expectBox(s.geometry().bounds(sprite, Matrix{}, true), 0, 0, 1000, 1000);
    expectBox(s.geometry().listBounds(s.root(), Matrix{}, true), 100, 0, 2100, 2000);
}

TEST(Bounds, EmptySpritesAndUnknownCharactersHaveNone) {
    Stage s;
    s.defineSprite(2);
    s.define(3, TagCode::DefineSound, {3, 0});
    EXPECT_TRUE(s.geometry().bounds(s.place(1, 2), Matrix{}).empty);
    EXPECT_TRUE(s.geometry().bounds(s.place(2, 3), Matrix{}).empty);
}

TEST(Bounds, BitmapsCoverTheirPixelsAtTwentyTwipsEach) {
    Stage s;
    s.define(1, TagCode::DefineBitsLossless, {1, 0, 3, 10, 0, 4, 0});
    // 10 by 4 pixels make 200 by 80 twips, here shifted left by 100, so x = 110 misses.
    DisplayObject& o = s.place(1, 1, translate(-100, 0));
    expectBox(s.geometry().bounds(o, o.matrix), -100, 0, 100, 80);
    EXPECT_EQ(s.pickDepths(90, 70), std::vector<uint16_t>{1});
    EXPECT_EQ(s.pickDepths(110, 70), std::vector<uint16_t>{});
}

TEST(Bounds, LinesWidenMeasuredBoundsByHalfTheirWidth) {
    ShapeBuilder b;
    b.setStyles(0, 0, b.addLineStyle(100, kRed)).moveTo(0, 0).lineTo(1000, 0);
    // Declared bounds without any area are replaced by the measured ones.
    BitWriter w;
    w.u16(1).rect({0, 0, 0, 0}).bytes(b.encode(3));
    const Shape shape = parseShape(TagCode::DefineShape3, w.data());
    expectBox(shape.bounds, -50, -50, 1050, 50);
}

} // namespace
} // namespace swf::geometry::test
