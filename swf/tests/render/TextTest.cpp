#include "RenderFixture.h"

#include <swf/geometry/Font.h>
#include <swf/geometry/Text.h>
#include <swf/text/FieldSetup.h>

namespace swf::render::test {
namespace {

// A square glyph filling the em box above the baseline (y from -1024 to 0).
std::vector<uint8_t> squareGlyph() {
    ShapeBody glyph;
    glyph.styles(0, 1, 0).moveTo(0, -1024).lineTo(1024, -1024).lineTo(1024, 0).lineTo(0, 0).lineTo(0, -1024);
    return glyph.encode(false);
}

// DefineFont2 (or 3) with one glyph for 'A', with layout.
std::vector<uint8_t> fontBody(uint16_t id, bool font3 = false) {
    auto glyph = squareGlyph();
    BitWriter w;
    w.u16(id).u8(0x80).u8(0).u8(4).bytes(std::vector<uint8_t>{'T', 'e', 's', 't'}).u16(1);
    // Offsets from the start of the offset table: one glyph offset and the code table offset.
    w.u16(4).u16(static_cast<uint16_t>(4 + glyph.size()));
    w.bytes(glyph);
    w.u8('A');
    w.u16(font3 ? 20480 : 1024).u16(0).s16(0).s16(1024);
    w.rect(Rect{0, 1024, -1024, 0});
    w.u16(0); // no kerning
    return w.data();
}

// DefineText with one run: font 2, red, at (x, y), height twips, glyph 0 twice.
std::vector<uint8_t> textBody(uint16_t id, int x, int y, uint16_t height) {
    BitWriter w;
    w.u16(id).rect(Rect{0, 2000, 0, 2000}).matrix(Matrix{});
    w.u8(8).u8(16); // glyph and advance bits
    w.u8(0x8f).u16(2).rgb(Rgba{255, 0, 0, 255}).s16(static_cast<int16_t>(x)).s16(static_cast<int16_t>(y));
    w.u16(height);
    w.u8(2);
    w.ub(0, 8).sb(height * 2, 16).ub(0, 8).sb(height, 16);
    w.u8(0);
    return w.data();
}

TEST(Font, ParsesGlyphsCodesAndAdvances) {
    auto body = fontBody(2);
    geometry::Font font = geometry::parseFont(48, body);
    ASSERT_EQ(font.glyphs.size(), 1u);
    EXPECT_EQ(font.glyphFor('A'), 0);
    EXPECT_EQ(font.glyphFor('B'), -1);
    ASSERT_EQ(font.advances.size(), 1u);
    EXPECT_EQ(font.advances[0], 1024);
    EXPECT_EQ(font.name, "Test");
    const geometry::Box box = font.glyphs[0].controlBox();
    EXPECT_EQ(QRectF(box.xMin, box.yMin, box.width(), box.height()), QRectF(0, -1024, 1024, 1024));
    for (size_t n = 0; n < body.size(); ++n)
        geometry::parseFont(48, std::span(body).first(n)); // never reads past what it has
}

TEST(Text, StaticTextDrawsGlyphsWithAdvances) {
    Scene scene;
    scene.define(2, 48, fontBody(2));
    scene.define(1, 11, textBody(1, 200, 1000, 400));
    scene.place(1, 1);
    QImage image = scene.render();
    // Glyph 1 at x 10..30 px, glyph 2 after an advance of 40 px at 50..70 px; y 30..50 px.
    EXPECT_TRUE(pixelNear(image, 20, 40, Qt::red));
    EXPECT_TRUE(pixelNear(image, 40, 40, Qt::white));
    EXPECT_TRUE(pixelNear(image, 60, 40, Qt::red));
    EXPECT_TRUE(pixelNear(image, 20, 55, Qt::white));
}

TEST(Text, Font3GlyphsAreInTwentiethUnits) {
    Scene scene;
    // The same square glyph read as DefineFont3 is a twentieth of the size.
    scene.define(2, 75, fontBody(2, true));
    scene.define(1, 11, textBody(1, 200, 1000, 4000));
    scene.place(1, 1);
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 15, 45, Qt::red));
    EXPECT_TRUE(pixelNear(image, 15, 35, Qt::white));
    EXPECT_TRUE(pixelNear(image, 25, 45, Qt::white));
}

TEST(Text, MissingFontDrawsNothing) {
    Scene scene;
    scene.define(1, 11, textBody(1, 200, 1000, 400));
    scene.place(1, 1);
    EXPECT_TRUE(pixelNear(scene.render(), 20, 40, Qt::white));
}

std::vector<uint8_t> editTextBody(uint16_t id, const Rect& bounds, uint16_t fontId, uint16_t height,
                                  Rgba color, const char* text, bool outlines, bool border, bool html = false,
                                  uint8_t align = 0) {
    BitWriter w;
    w.u16(id).rect(bounds);
    w.u8(0x80 | 0x04 | 0x01); // text, colour, font
    w.u8(static_cast<uint8_t>(0x20 | (border ? 0x08 : 0) | (html ? 0x02 : 0) |
                              (outlines ? 0x01 : 0))); // layout
    w.u16(fontId).u16(height).rgba(color);
    w.u8(align).u16(0).u16(0).u16(0).s16(0);
    w.cString("");
    w.cString(text);
    return w.data();
}

TEST(Text, EditTextWithEmbeddedGlyphs) {
    Scene scene;
    scene.define(2, 48, fontBody(2));
    scene.define(1, 37,
                 editTextBody(1, Rect{0, 2000, 0, 1000}, 2, 400, Rgba{0, 0, 255, 255}, "AA", true, false));
    scene.place(1, 1);
    QImage image = scene.render();
    // 2 px gutter; ascent 1024 units = 20 px: glyphs at y 2..22 px, x 2..22 and 22..42 px.
    EXPECT_TRUE(pixelNear(image, 12, 12, Qt::blue));
    EXPECT_TRUE(pixelNear(image, 32, 12, Qt::blue));
    EXPECT_TRUE(pixelNear(image, 52, 12, Qt::white));
}

TEST(Text, EditTextAlignsRight) {
    Scene scene;
    scene.define(2, 48, fontBody(2));
    scene.define(
        1, 37,
        editTextBody(1, Rect{0, 2000, 0, 1000}, 2, 400, Rgba{0, 0, 255, 255}, "A", true, false, false, 1));
    scene.place(1, 1);
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 88, 12, Qt::blue));
    EXPECT_TRUE(pixelNear(image, 12, 12, Qt::white));
}

TEST(Text, DeviceTextWithBorderAndBackground) {
    Scene scene;
    scene.define(2, 48, fontBody(2));
    scene.define(
        1, 37, editTextBody(1, Rect{200, 1800, 200, 1800}, 2, 400, Rgba{0, 0, 0, 255}, "Hello", false, true));
    scene.place(1, 1);
    QImage image = scene.render(100, 100, QColor(0, 255, 0));
    EXPECT_TRUE(pixelNear(image, 50, 80, Qt::white, 3));    // background inside
    EXPECT_TRUE(pixelNear(image, 5, 5, QColor(0, 255, 0))); // stage outside
    EXPECT_LT(std::min(image.pixelColor(9, 50).red(), image.pixelColor(10, 50).red()), 160); // border line
    int dark = 0;
    for (int y = 12; y < 35; ++y)
        for (int x = 12; x < 80; ++x)
            dark += image.pixelColor(x, y).red() < 128;
    EXPECT_GT(dark, 20); // some text was drawn
}

// Without anti-aliasing the border is the reference's pixel box: lines along
// the top and left run through both corners, the bottom-right corner stays
// empty, and the background fills inside.
TEST(Text, AliasedBorderLeavesTheBottomRightCornerPixel) {
    Scene scene;
    scene.renderer().setAntialiasing(false);
    scene.define(2, 48, fontBody(2));
    scene.define(1, 37,
                 editTextBody(1, Rect{200, 400, 200, 400}, 2, 400, Rgba{0, 0, 0, 255}, "", false, true));
    scene.place(1, 1);
    QImage image = scene.render(40, 40, QColor(0, 255, 0));
    for (int i = 10; i <= 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(pixelNear(image, i, 10, Qt::black, 0));
        EXPECT_TRUE(pixelNear(image, 10, i, Qt::black, 0));
        if (i < 20) {
            EXPECT_TRUE(pixelNear(image, i, 20, Qt::black, 0));
            EXPECT_TRUE(pixelNear(image, 20, i, Qt::black, 0));
        }
    }
    EXPECT_TRUE(pixelNear(image, 20, 20, QColor(0, 255, 0), 0));
    EXPECT_TRUE(pixelNear(image, 15, 15, Qt::white, 0));
    EXPECT_TRUE(pixelNear(image, 21, 15, QColor(0, 255, 0), 0));
}

// A field drawing embedded fonts covers most of that corner pixel, in the
// line's colour; a device-font field leaves it as it was.
TEST(Text, AliasedBorderOfAnEmbeddedFontFieldPartlyFillsTheCorner) {
    struct Case {
        bool outlines;
        int cornerGreenMin, cornerGreenMax;
    } cases[] = {{false, 255, 255}, {true, 80, 112}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outlines);
        Scene scene;
        scene.renderer().setAntialiasing(false);
        scene.define(2, 48, fontBody(2));
        scene.define(
            1, 37,
            editTextBody(1, Rect{200, 400, 200, 400}, 2, 400, Rgba{0, 0, 0, 255}, "", c.outlines, true));
        scene.place(1, 1);
        QImage image = scene.render(40, 40, QColor(0, 255, 0));
        const QColor corner = image.pixelColor(20, 20);
        EXPECT_EQ(corner.red(), 0);
        EXPECT_GE(corner.green(), c.cornerGreenMin);
        EXPECT_LE(corner.green(), c.cornerGreenMax);
        EXPECT_TRUE(pixelNear(image, 19, 20, Qt::black, 0));
    }
}

// A field that draws embedded fonts shows nothing of text whose font the
// movie does not hold.
TEST(Text, EmbeddedFontFieldDrawsNothingOfAMissingFont) {
    Scene scene;
    scene.define(1, 37,
                 editTextBody(1, Rect{0, 2000, 0, 1000}, 9, 400, Rgba{0, 0, 0, 255}, "Hello", true, false));
    scene.place(1, 1);
    QImage image = scene.render(100, 50);
    int dark = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            dark += image.pixelColor(x, y).red() < 200;
    EXPECT_EQ(dark, 0);
}

// The caret of a focused field is one whole pixel wide and as tall as the
// line to the fraction: 16.5 px here, from the gutter at row 2.
TEST(Text, CaretRunsOnePixelWideAndShowsItsLastRowInPart) {
    Scene scene;
    scene.define(2, 48, fontBody(2));
    const auto body = editTextBody(1, Rect{0, 2000, 0, 1000}, 2, 330, Rgba{0, 0, 0, 255}, "", true, false);
    scene.define(1, 37, body);
    DisplayObject& field = scene.place(1, 1);
    field.editField = text::makeEditField(geometry::parseEditText(body), nullptr);
    field.editField->focused = true;
    field.editField->editable = true;
    QImage image = scene.render(100, 50);
    EXPECT_TRUE(pixelNear(image, 2, 2, Qt::black, 0));
    EXPECT_TRUE(pixelNear(image, 2, 17, Qt::black, 0));
    EXPECT_TRUE(pixelNear(image, 2, 18, QColor(128, 128, 128), 32));
    EXPECT_TRUE(pixelNear(image, 2, 19, Qt::white, 0));
    EXPECT_TRUE(pixelNear(image, 1, 10, Qt::white, 0));
    EXPECT_TRUE(pixelNear(image, 3, 10, Qt::white, 0));
}

// Embedded glyphs in a field are smoothed even when shapes are drawn on
// whole pixels: a glyph edge halfway across a pixel half covers it.
TEST(Text, EmbeddedGlyphsOfAFieldAreSmoothedWithoutShapeAntialiasing) {
    Scene scene;
    scene.renderer().setAntialiasing(false);
    scene.define(2, 48, fontBody(2));
    scene.define(1, 37,
                 editTextBody(1, Rect{10, 2010, 0, 1000}, 2, 400, Rgba{0, 0, 255, 255}, "A", true, false));
    scene.place(1, 1);
    QImage image = scene.render(100, 50);
    // The glyph runs from 2.5 px (box at 0.5 px, 2 px gutter) to 22.5 px.
    EXPECT_TRUE(pixelNear(image, 12, 12, Qt::blue, 0));
    EXPECT_TRUE(pixelNear(image, 2, 12, QColor(128, 128, 255), 24));
    EXPECT_TRUE(pixelNear(image, 22, 12, QColor(128, 128, 255), 24));
    EXPECT_TRUE(pixelNear(image, 1, 12, Qt::white, 0));
}

// A border edge halfway between two pixels falls on the lower one.
TEST(Text, AliasedBorderEdgesHalfwayFallOnTheLowerPixel) {
    Scene scene;
    scene.renderer().setAntialiasing(false);
    scene.define(2, 48, fontBody(2));
    // The box runs from 10.5 to 20.5 px each way.
    scene.define(1, 37,
                 editTextBody(1, Rect{210, 410, 210, 410}, 2, 400, Rgba{0, 0, 0, 255}, "", false, true));
    scene.place(1, 1);
    QImage image = scene.render(40, 40, QColor(0, 255, 0));
    EXPECT_TRUE(pixelNear(image, 15, 10, Qt::black, 0));
    EXPECT_TRUE(pixelNear(image, 10, 15, Qt::black, 0));
    EXPECT_TRUE(pixelNear(image, 20, 15, Qt::black, 0));
    EXPECT_TRUE(pixelNear(image, 15, 20, Qt::black, 0));
    EXPECT_TRUE(pixelNear(image, 15, 11, Qt::white, 0));
    EXPECT_TRUE(pixelNear(image, 21, 15, QColor(0, 255, 0), 0));
}

// The far edges lie the box's snapped size past the near ones, not at
// their own snapped places.
TEST(Text, AliasedBorderFarEdgesFollowTheSnappedSize) {
    Scene scene;
    scene.renderer().setAntialiasing(false);
    scene.define(2, 48, fontBody(2));
    // The box runs from 10.4 to 21.7 px each way: 11.3 px, snapped to 11.
    scene.define(1, 37,
                 editTextBody(1, Rect{208, 434, 208, 434}, 2, 400, Rgba{0, 0, 0, 255}, "", false, true));
    scene.place(1, 1);
    QImage image = scene.render(40, 40, QColor(0, 255, 0));
    EXPECT_TRUE(pixelNear(image, 10, 15, Qt::black, 0));
    EXPECT_TRUE(pixelNear(image, 21, 15, Qt::black, 0));
    EXPECT_TRUE(pixelNear(image, 15, 21, Qt::black, 0));
    EXPECT_TRUE(pixelNear(image, 22, 15, QColor(0, 255, 0), 0));
    EXPECT_TRUE(pixelNear(image, 15, 22, QColor(0, 255, 0), 0));
}

// A background without a border fills the same snapped pixel box.
TEST(Text, AliasedBackgroundAloneFillsTheSnappedBox) {
    Scene scene;
    scene.renderer().setAntialiasing(false);
    scene.define(2, 48, fontBody(2));
    const auto body = editTextBody(1, Rect{210, 410, 210, 410}, 2, 400, Rgba{0, 0, 0, 255}, "", false, true);
    scene.define(1, 37, body);
    DisplayObject& field = scene.place(1, 1);
    field.editField = text::makeEditField(geometry::parseEditText(body), nullptr);
    field.editField->text.border = false;
    field.editField->text.background = true;
    field.editField->text.backgroundColor = 0x0000ff;
    QImage image = scene.render(40, 40, QColor(0, 255, 0));
    EXPECT_TRUE(pixelNear(image, 10, 10, Qt::blue, 0));
    EXPECT_TRUE(pixelNear(image, 19, 19, Qt::blue, 0));
    EXPECT_TRUE(pixelNear(image, 20, 15, QColor(0, 255, 0), 0));
    EXPECT_TRUE(pixelNear(image, 15, 20, QColor(0, 255, 0), 0));
}

TEST(Text, HtmlMarkupIsRemoved) {
    EXPECT_EQ(geometry::htmlToPlain("<p align=\"left\"><font face=\"x\">a &amp; b</font></p><p>c<br>d</p>"),
              "a & b\nc\nd");
    EXPECT_EQ(geometry::htmlToPlain("unclosed <b"), "unclosed ");
    auto body = editTextBody(1, Rect{0, 100, 0, 100}, 2, 240, Rgba{}, "<b>x</b>", false, false, true);
    EXPECT_EQ(geometry::parseEditText(body).text, "x");
}

} // namespace
} // namespace swf::render::test
