#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "StageFixture.h"

namespace swf::geometry::test {
namespace {

using Depths = std::vector<uint16_t>;

// An L-shaped fill: 0..2000 square without its top-right quarter.
ShapeBuilder lShape() {
    ShapeBuilder b;
    b.setStyles(0, b.addSolidFill(kRed), 0)
        .moveTo(0, 0)
        .lineTo(1000, 0)
        .lineTo(1000, 1000)
        .lineTo(2000, 1000)
        .lineTo(2000, 2000)
        .lineTo(0, 2000)
        .lineTo(0, 0);
    return b;
}

TEST(HitTest, ConcaveShapeIsHitByItsAreaNotItsBox) {
    Stage s;
    s.defineShape(1, lShape());
    s.place(1, 1);
    EXPECT_EQ(s.pickDepths(500, 500), Depths{1});
    EXPECT_EQ(s.pickDepths(1500, 1500), Depths{1});
    EXPECT_EQ(s.pickDepths(1500, 500), Depths{}); // inside the box, outside the shape
}

TEST(HitTest, HoleOfAFillIsNotPartOfIt) {
    Stage s;
    ShapeBuilder b;
    const int fill = b.addSolidFill(kRed);
    b.rectangle({0, 3000, 0, 3000}, fill).rectangle({1000, 2000, 1000, 2000}, fill);
    s.defineShape(1, b);
    s.place(1, 1);
    EXPECT_EQ(s.pickDepths(500, 1500), Depths{1});
    EXPECT_EQ(s.pickDepths(1500, 1500), Depths{});
}

TEST(HitTest, LinesAreHitAlongTheirStrokeOnly) {
    Stage s;
    ShapeBuilder b;
    b.setStyles(0, 0, b.addLineStyle(100, kRed)).moveTo(0, 0).lineTo(2000, 0).lineTo(2000, 2000);
    s.defineShape(1, b);
    s.place(1, 1, translate(1000, 1000));
    EXPECT_EQ(s.pickDepths(2000, 1040), Depths{1}); // within half the width
    EXPECT_EQ(s.pickDepths(2000, 1060), Depths{});
    EXPECT_EQ(s.pickDepths(3030, 2000), Depths{1}); // second edge
    EXPECT_EQ(s.pickDepths(2000, 2000), Depths{});  // between the edges
}

TEST(HitTest, TopmostDepthWinsAndInvisibleObjectsAreSkipped) {
    Stage s;
    s.defineBox(1, {0, 2000, 0, 2000});
    s.place(1, 1);
    s.place(5, 1, translate(1000, 0));
    EXPECT_EQ(s.pickDepths(1500, 500), Depths{5});
    EXPECT_EQ(s.pickDepths(500, 500), Depths{1});
    s.root().at(5)->visible = false;
    EXPECT_EQ(s.pickDepths(1500, 500), Depths{1});
    EXPECT_EQ(s.pickDepths(2500, 500), Depths{});
}

TEST(HitTest, NestedSpritesMapThePointThroughEachMatrix) {
    Stage s;
    s.defineBox(1, {0, 100, 0, 100});
    s.defineSprite(2);
    s.defineSprite(3);
    DisplayObject& outer = s.place(3, 3, scale(2, 2, 1000, 1000));
    DisplayObject& inner = s.place(*outer.children, 7, 2, translate(500, 0));
    s.place(*inner.children, 4, 1, scale(3, 1));
    // The box covers x 1000 + 2 * (500 + 3 * 0..100) = 2000..2600, y 1000..1200.
    EXPECT_EQ(s.pickDepths(2300, 1100), (Depths{3, 7, 4}));
    EXPECT_EQ(s.pickDepths(1900, 1100), Depths{});
    EXPECT_EQ(s.pickDepths(2300, 1250), Depths{});
    // The same through the containment test, point in the stage's space.
    EXPECT_TRUE(s.geometry().contains(outer, {2599, 1199}));
    EXPECT_FALSE(s.geometry().contains(outer, {2601, 1199}));
}

TEST(HitTest, MaskHidesWhatItCoversOutsideItsArea) {
    Stage s;
    s.defineBox(1, {0, 1000, 0, 2000}); // the mask: left half
    s.defineBox(2, {0, 2000, 0, 2000}); // content: whole square
    s.place(1, 1).clipDepth = 3;
    s.place(2, 2);
    s.place(3, 2);
    s.place(4, 2, translate(0, 4000)); // beyond the clip depth, unmasked
    EXPECT_EQ(s.pickDepths(500, 500), Depths{3});
    EXPECT_EQ(s.pickDepths(1500, 500), Depths{}); // masked away; the mask itself is never picked
    EXPECT_EQ(s.pickDepths(1500, 4500), Depths{4});
    EXPECT_TRUE(s.geometry().listContains(s.root(), {500, 500}));
    EXPECT_FALSE(s.geometry().listContains(s.root(), {1500, 500}));
    // An invisible mask still masks.
    s.root().at(1)->visible = false;
    EXPECT_EQ(s.pickDepths(500, 500), Depths{3});
    EXPECT_EQ(s.pickDepths(1500, 500), Depths{});
}

TEST(HitTest, MaskAreaIsItsFillsNotItsLines) {
    Stage s;
    ShapeBuilder mask;
    mask.rectangle({0, 1000, 0, 1000}, mask.addSolidFill(kRed), mask.addLineStyle(400, kRed));
    s.defineShape(1, mask);
    s.defineBox(2, {-1000, 3000, -1000, 3000});
    s.place(1, 1).clipDepth = 2;
    s.place(2, 2);
    EXPECT_EQ(s.pickDepths(500, 500), Depths{2});
    EXPECT_EQ(s.pickDepths(1100, 500), Depths{}); // on the mask's outline only
}

TEST(HitTest, MasksInsideASpriteApplyInItsSpace) {
    Stage s;
    s.defineBox(1, {0, 1000, 0, 1000});
    s.defineSprite(2);
    DisplayObject& sprite = s.place(1, 2, translate(5000, 0));
    s.place(*sprite.children, 1, 1).clipDepth = 2;
    s.place(*sprite.children, 2, 1, scale(2, 2));
    EXPECT_EQ(s.pickDepths(5500, 500), (Depths{1, 2}));
    EXPECT_EQ(s.pickDepths(6500, 500), Depths{});
}

// Hooks as the input side uses them: some clips take the mouse whole,
// others are looked through or left out.
class RoleHooks : public HitHooks {
  public:
    std::map<uint16_t, Role> roles;
    std::optional<bool> areaAnswer;
    Role role(const DisplayObject& o) const override {
        auto it = roles.find(o.depth);
        return it == roles.end() ? HitHooks::role(o) : it->second;
    }
    std::optional<bool> hitAreaContains(const DisplayObject& o, Point) const override {
        return o.depth == 9 ? areaAnswer : std::nullopt;
    }
};

TEST(HitTest, HooksChooseTargetsContainersAndIgnoredObjects) {
    Stage s;
    s.defineBox(1, {0, 1000, 0, 1000});
    s.defineSprite(2);
    s.place(1, 1);
    DisplayObject& clip = s.place(9, 2);
    s.place(*clip.children, 3, 1);
    RoleHooks hooks;
    EXPECT_EQ(s.pickDepths(500, 500, hooks), (Depths{9, 3}));
    hooks.roles[9] = HitHooks::Role::Target; // a clip with mouse handlers
    EXPECT_EQ(s.pickDepths(500, 500, hooks), Depths{9});
    EXPECT_EQ(s.pickDepths(1500, 500, hooks), Depths{});
    hooks.areaAnswer = false; // its hit area lies elsewhere
    EXPECT_EQ(s.pickDepths(500, 500, hooks), Depths{1});
    hooks.areaAnswer = true;
    EXPECT_EQ(s.pickDepths(1500, 500, hooks), Depths{9});
    hooks.areaAnswer.reset();
    hooks.roles[9] = HitHooks::Role::Ignore; // disabled
    EXPECT_EQ(s.pickDepths(500, 500, hooks), Depths{1});
    hooks.roles[1] = HitHooks::Role::Ignore; // plain graphics let the mouse through
    EXPECT_EQ(s.pickDepths(500, 500, hooks), Depths{});
}

// DefineButton2 with records (states, character, depth, matrix).
std::vector<uint8_t> button2(uint16_t id,
                             std::initializer_list<std::tuple<uint8_t, uint16_t, uint16_t, Matrix>> records) {
    BitWriter w;
    w.u16(id).u8(0).u16(0);
    for (const auto& [states, character, depth, matrix] : records)
        w.u8(states).u16(character).u16(depth).matrix(matrix).colorTransform(ColorTransform{}, true);
    w.u8(0);
    return w.data();
}

TEST(HitTest, ButtonsAnswerByTheirHitStateShapes) {
    Stage s;
    s.defineBox(1, {0, 1000, 0, 1000});
    s.define(2, TagCode::DefineButton2,
             button2(2, {{0x07, 1, 1, Matrix{}}, {0x08, 1, 2, translate(3000, 0)}}));
    s.place(1, 2);
    EXPECT_EQ(s.pickDepths(500, 500), Depths{}); // shows there but is not hit there
    EXPECT_EQ(s.pickDepths(3500, 500), Depths{1});
    // Its bounds are those of what it shows.
    const Box box = s.geometry().bounds(*s.root().at(1), Matrix{});
    EXPECT_EQ(box.xMax, 1000);
}

// Each level doubles the records to visit: without a bound on the work of
// one query this would not finish.
TEST(HitTest, ButtonsMadeOfThemselvesAnswerWithinABoundedEffort) {
    Stage s;
    s.defineBox(1, {0, 1000, 0, 1000});
    s.define(2, TagCode::DefineButton2,
             button2(2, {{0x0f, 2, 1, Matrix{}}, {0x0f, 2, 2, translate(10, 0)}, {0x0f, 1, 3, Matrix{}}}));
    s.place(1, 2);
    EXPECT_EQ(s.pickDepths(500, 500), Depths{1});
    EXPECT_EQ(s.pickDepths(-500, 500), Depths{});
    EXPECT_FALSE(s.geometry().bounds(*s.root().at(1), Matrix{}).empty);
}

// DefineFont2 5 with one glyph (a 512-unit square at the left of the em,
// above the baseline) and DefineText 6 in it: height 1024 twips (scale 1),
// the glyph at x 0 and 1000, baseline y 1000, box 0..2000 by 0..1000.
void defineSquareText(Stage& s) {
    ShapeBuilder glyph;
    glyph.setStyles(0, glyph.addSolidFill(kRed), 0)
        .moveTo(0, -512)
        .lineTo(512, -512)
        .lineTo(512, 0)
        .lineTo(0, 0)
        .lineTo(0, -512);
    std::vector<uint8_t> glyphBytes = glyph.encode(1);
    // A glyph is a bare SHAPE: drop the style arrays (fill count, one solid
    // RGB fill, line count) that encode() writes first.
    glyphBytes.erase(glyphBytes.begin(), glyphBytes.begin() + 6);
    BitWriter font;
    font.u16(5).u8(0).u8(0).u8(0).u16(1).u16(4).u16(static_cast<uint16_t>(4 + glyphBytes.size()));
    font.bytes(glyphBytes).u8('A');
    s.define(5, TagCode::DefineFont2, font.data());
    BitWriter text;
    text.u16(6).rect({0, 2000, 0, 1000}).matrix(Matrix{}).u8(8).u8(16);
    text.u8(0x8f).u16(5).rgb(kRed).s16(0).s16(1000).u16(1024).u8(2);
    text.ub(0, 8).sb(1000, 16).ub(0, 8).sb(1000, 16);
    text.u8(0);
    s.define(6, TagCode::DefineText, text.data());
}

TEST(HitTest, StaticTextIsHitByItsGlyphsAndTextFieldsByTheirBox) {
    Stage s;
    defineSquareText(s);
    s.place(1, 6);
    EXPECT_EQ(s.pickDepths(250, 750), Depths{1});
    EXPECT_EQ(s.pickDepths(1250, 750), Depths{1});
    EXPECT_EQ(s.pickDepths(750, 750), Depths{}); // between the glyphs, inside the text's box
    // DefineEditText: only bounds and flags.
    BitWriter field;
    field.u16(7).rect({0, 2000, 0, 500}).u8(0).u8(0).cString("");
    s.define(7, TagCode::DefineEditText, field.data());
    s.place(2, 7, translate(0, 3000));
    EXPECT_EQ(s.pickDepths(1900, 3400), Depths{2});
    EXPECT_EQ(s.pickDepths(2100, 3400), Depths{});
}

TEST(HitTest, AdvancedTextIsHitOverItsBoxAsItsParentSeesIt) {
    // Turned 45 degrees: the box's corners land at (0,0), (1414,1414),
    // (-707,707) and (707,2121).
    const double k = std::sqrt(0.5);
    const Matrix turned{k, k, -k, k, 0, 0};
    struct Case {
        const char* name;
        Point point;
        bool plain;    // drawn as outlines: hit by its glyphs
        bool advanced; // the advanced renderer: by its turned box's bounds
    };
    const Case cases[] = {
        {"on a glyph", {-345, 707}, true, true},
        {"between the glyphs", {0, 1060}, false, true},
        {"outside the turned box, inside its bounds", {1200, 300}, false, true},
        {"outside the bounds", {-800, 300}, false, false},
    };
    for (const bool advanced : {false, true}) {
        Stage s;
        defineSquareText(s);
        if (advanced) {
            BitWriter hints; // id, renderer 1 and grid fitting 0, thickness, sharpness, reserved
            hints.u16(6).u8(0x40).u32(0).u32(0).u8(0);
            s.attach(6, TagCode::CsmTextSettings, hints.data());
        }
        s.place(1, 6, turned);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (advanced ? ", advanced" : ", plain"));
            EXPECT_EQ(s.geometry().listContains(s.root(), c.point), advanced ? c.advanced : c.plain);
        }
    }
}

TEST(HitTest, DegenerateMatricesAndUnknownCharactersAreMisses) {
    Stage s;
    s.defineBox(1, {0, 1000, 0, 1000});
    s.define(2, TagCode::DefineSound, {2, 0, 1, 2, 3});
    s.place(1, 1, scale(0, 0));
    s.place(2, 2);
    EXPECT_EQ(s.pickDepths(0, 0), Depths{});
    EXPECT_EQ(s.pickDepths(500, 500), Depths{});
}

} // namespace
} // namespace swf::geometry::test
